import QtQuick
import QtQuick.Window
import Plumo

// The game in QML: a well of 24 x 32 cells with ten kinds of piece, the score
// and the minutes played below it, and the keys of the game.
Window {
    id: window

    // Set by main.cpp from --self-test: plays by itself and prints counts.
    property bool selfTest: false

    property int score: 0
    property int minutes: 0
    property bool paused: false
    property bool beepOn: false

    readonly property int startInterval: 1000
    readonly property int intervalStep: 40

    width: 386
    height: 555
    visible: true
    title: "Plumo"
    color: palette.button

    SystemPalette { id: palette }

    Board {
        id: board
        x: -1
        y: -1
        focus: !message.visible
        columns: 24
        rows: 32
        blockSize: 16
        color: "black"
        gridColor: "white"
        pieces: [
            "Stick;clWhite;4;0100010001000100",
            "Block;clRed;2;1111",
            "Z;clLime;3;110011000",
            "S;clAqua;3;011110000",
            "T;clFuchsia;3;010111000",
            "L;clBlue;3;010010011",
            "Inverse L;clYellow;3;010010110",
            "Cross;clGray;3;010111010",
            "New Sqaure;clMaroon;3;000010000",
            "Forward Slash;$008000FF;3;001010100",
        ]

        onLineFull: function (lines) {
            window.score += lines * lines * 10
        }
        onGameEnded: message.show("Game Complete, You Scored (" + window.score + ")")
        onErrorOccurred: function (text) { message.show(text) }

        Keys.onPressed: function (event) { window.handleKey(event.key) }
    }

    // The status bar: the score on the left, the minutes on the right.
    Rectangle {
        x: 0; y: 514; width: 386; height: 41
        color: "black"
        border.color: "#404040"
        Repeater {
            model: [
                { x: 2, text: "Score = " + window.score },
                { x: 193, text: window.minutes === 0 ? "0 Minutes" : window.minutes + " Minutes Playing" },
            ]
            Rectangle {
                x: modelData.x; y: 2; width: 187; height: 33
                color: "black"
                border.color: "#606060"
                Text {
                    anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 2 }
                    text: modelData.text
                    color: "lime"
                    font.pixelSize: 11
                }
            }
        }
        // QML has no system beep: with B, a note flashes on every tick instead.
        Text {
            id: tick
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: "\u266a"
            color: "lime"
            opacity: 0
            NumberAnimation on opacity { id: flash; from: 1; to: 0; duration: 300; running: false }
        }
    }

    MessageBox {
        id: message
        onClosed: board.forceActiveFocus()
    }

    // Gravity, every second at first; faster by 40 ms every minute.
    Timer {
        id: dropTimer
        interval: window.startInterval
        repeat: true
        running: !window.selfTest && !window.paused && interval > 0
        onTriggered: {
            if (window.beepOn)
                flash.restart()
            board.moveDown()
        }
    }
    Timer {
        id: minuteTimer
        interval: 60000
        repeat: true
        running: !window.selfTest && !window.paused
        onTriggered: {
            if (dropTimer.interval > 1)
                dropTimer.interval = Math.max(0, dropTimer.interval - window.intervalStep)
            window.minutes += 1
        }
    }

    function newGame() {
        score = 0
        minutes = 0
        dropTimer.interval = startInterval
        board.newGame()
        paused = false
    }

    // The keys of the game; Shift, Ctrl and Alt make no difference. During
    // the pause the arrows, Home and End do nothing.
    function handleKey(key) {
        const moving = !paused
        switch (key) {
        case Qt.Key_PageUp:
            if (dropTimer.interval > 1)
                dropTimer.interval = Math.max(0, dropTimer.interval - intervalStep)
            break
        case Qt.Key_PageDown:
            if (dropTimer.interval < startInterval)
                dropTimer.interval += intervalStep
            break
        case Qt.Key_End:
            if (moving)
                for (let step = 0; step < 2; ++step) board.moveDown()
            break
        case Qt.Key_Home:
            if (moving)
                for (let step = 0; step < 4; ++step) board.moveDown()
            break
        case Qt.Key_Left: if (moving) board.moveLeft(); break
        case Qt.Key_Right: if (moving) board.moveRight(); break
        case Qt.Key_Up: if (moving) board.rotate(1); break
        case Qt.Key_Down: if (moving) board.drop(); break
        case Qt.Key_B: beepOn = !beepOn; break
        case Qt.Key_E: Qt.quit(); break
        case Qt.Key_G: board.drawGrid = !board.drawGrid; break
        case Qt.Key_N: newGame(); break
        case Qt.Key_P: paused = !paused; break
        }
    }

    Component.onCompleted: {
        if (selfTest)
            Qt.callLater(selfTestPlay)
        else
            newGame()
    }

    // --- --self-test -----------------------------------------------------
    // Plays with the keys above on a fixed seed, without timers, and prints
    // counts for a test to check.
    function selfTestPlay() {
        let landings = 0, rows = 0, lineFulls = 0, newPieces = 0, ends = 0, errors = 0
        board.lineFull.connect(function (lines) { lineFulls += 1; rows += lines })
        board.newPiece.connect(function () { newPieces += 1 })
        board.gameEnded.connect(function () { ends += 1 })
        board.errorOccurred.connect(function () { errors += 1 })
        // A narrow well and two kinds that stand on a base of five cells: one
        // against each wall fills a row.
        board.columns = 10
        board.pieces = ["Bar;clRed;5;0000000000000000000011111", "Plank;clAqua;5;0000000000000000010011111"]
        board.seed = 2024
        handleKey(Qt.Key_N)

        // The pause holds the piece (twenty Home keys would land pieces); the
        // speed keys and the grid still work.
        handleKey(Qt.Key_P)
        const placedBefore = newPieces
        for (let i = 0; i < 20; ++i)
            handleKey(Qt.Key_Home)
        const held = paused && newPieces === placedBefore
        handleKey(Qt.Key_PageUp)
        const faster = dropTimer.interval
        handleKey(Qt.Key_PageDown)
        handleKey(Qt.Key_G)
        handleKey(Qt.Key_P)

        // Each piece against a wall, dropped, then End until it lands.
        function land(side) {
            for (let i = 0; i < board.columns; ++i)
                handleKey(side)
            handleKey(Qt.Key_Down)
            const placed = newPieces
            for (let step = 0; step < 40 && newPieces === placed && board.running; ++step)
                handleKey(Qt.Key_End)
            landings += 1
        }
        while (rows === 0 && landings < 100)
            land(landings % 2 === 0 ? Qt.Key_Left : Qt.Key_Right)
        while (ends === 0 && landings < 200)
            land(Qt.Key_Left)
        const ended = message.visible ? message.text : ""
        message.close()

        console.info("landings=" + landings + " rows=" + rows + " lineFull=" + lineFulls
                     + " newPiece=" + newPieces + " gameEnded=" + ends + " errors=" + errors
                     + " score=" + score + " running=" + (board.running ? 1 : 0)
                     + " held=" + (held ? 1 : 0) + " faster=" + faster + " interval=" + dropTimer.interval
                     + " grid=" + (board.drawGrid ? 1 : 0))
        console.info("ended: " + ended)
        Qt.quit()
    }
}
