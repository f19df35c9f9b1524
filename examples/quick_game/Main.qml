import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Plumo

// The game in QML: a well of 24 x 32 cells with ten kinds of piece that
// fills the window and follows it, the next kind beside it with the score,
// the rows removed and the minutes played. Played with the game's keys, or
// by touch and mouse: tap to turn, swipe left or right to shift, swipe down
// to drop.
Window {
    id: window

    property int score: 0
    property int minutes: 0
    property bool beepOn: false

    readonly property int startInterval: 1000
    readonly property int intervalStep: 40

    width: 560
    height: 620
    minimumWidth: 320
    minimumHeight: 360
    visible: true
    title: "Plumo"
    color: palette.window

    SystemPalette {
        id: palette
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12

        Board {
            id: board

            Layout.fillWidth: true
            Layout.fillHeight: true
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
            onErrorOccurred: function (text) {
                message.show(text)
            }

            Keys.onPressed: function (event) {
                window.handleKey(event.key)
            }

            // The side of a drawn cell, for reading swipes.
            readonly property real cellSide: Math.max(1, Math.min(width / columns, height / rows))

            Gestures {
                anchors.fill: parent
                cellSide: board.cellSide
                onTapped: board.rotate(1)
                onShifted: function (columns) {
                    for (let i = 0; i < Math.abs(columns); ++i)
                        columns < 0 ? board.moveLeft() : board.moveRight()
                }
                onDropped: board.drop()
            }

            // The pause, over the well. Screen readers hear of it from the
            // board's own description.
            Rectangle {
                anchors.fill: parent
                visible: board.paused
                color: "#a0000000"
                Text {
                    anchors.centerIn: parent
                    Accessible.ignored: true
                    text: "Paused\nP to go on"
                    horizontalAlignment: Text.AlignHCenter
                    color: "white"
                    font.pixelSize: 22
                }
            }
        }

        ColumnLayout {
            Layout.fillHeight: true
            Layout.fillWidth: false
            Layout.preferredWidth: 150
            spacing: 10

            Text {
                text: "Next"
                color: palette.windowText
                font.bold: true
                Accessible.ignored: true
            }
            NextPiece {
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                kind: board.pieceInfo(board.nextPiece)
                Accessible.role: Accessible.Graphic
                Accessible.name: "Next: " + (kind.name || "none")
            }
            Repeater {
                model: [
                    "Score = " + window.score,
                    "Rows = " + board.lines,
                    window.minutes === 0 ? "0 Minutes" : window.minutes + " Minutes Playing",
                ]
                Text {
                    required property string modelData
                    text: modelData
                    color: palette.windowText
                    font.pixelSize: 15
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            // QML has no system beep: with B, a note flashes on every tick instead.
            Text {
                id: tick
                Accessible.ignored: true
                text: "\u266a"
                color: palette.windowText
                opacity: 0
                NumberAnimation {
                    id: flash
                    target: tick
                    property: "opacity"
                    from: 1
                    to: 0
                    duration: 300
                }
            }
            Item {
                Layout.fillHeight: true
            }
            Text {
                Layout.fillWidth: true
                text: "Arrows move, Down drops, P pauses, N starts anew. Tap turns, a swipe shifts or drops."
                color: palette.windowText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.WordWrap
                font.pixelSize: 11
            }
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
        running: board.running && !board.paused && dropTimer.interval > 0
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
        running: board.running && !board.paused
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
    }

    // The keys of the game; Shift, Ctrl and Alt make no difference. During
    // the pause the board holds every move by itself.
    function handleKey(key) {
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
            for (let step = 0; step < 2; ++step)
                board.moveDown()
            break
        case Qt.Key_Home:
            for (let step = 0; step < 4; ++step)
                board.moveDown()
            break
        case Qt.Key_Left:
            board.moveLeft()
            break
        case Qt.Key_Right:
            board.moveRight()
            break
        case Qt.Key_Up:
            board.rotate(1)
            break
        case Qt.Key_Down:
            board.drop()
            break
        case Qt.Key_B:
            beepOn = !beepOn
            break
        case Qt.Key_E:
            Qt.quit()
            break
        case Qt.Key_G:
            board.drawGrid = !board.drawGrid
            break
        case Qt.Key_N:
            newGame()
            break
        case Qt.Key_P:
            board.paused = !board.paused
            break
        }
    }

    Component.onCompleted: newGame()
}
