import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Qt.labs.settings
import Plumo

// The game in QML: a well of 24 x 32 cells with ten kinds of piece that
// fills the window and follows it, the next kind beside it (below it in a
// window taller than wide) with the score, the best score, the rows removed
// and the minutes played. Played with the game's keys, or by touch and
// mouse: tap to turn, drag sideways to shift, swipe down to drop, and the
// buttons to pause and to start anew. The game pauses when the window
// loses the focus. With a screen reader, the board announces each change;
// H tells the heights of the columns around the piece and L where it would
// land. The example's own texts are English only; the board speaks the
// language of a translation beside this file, i18n/qml_<language>.qm (the
// game's plumo_<language>.qm renamed), where Qt's QML engine looks for one.
Window {
    id: window

    // -1 draws the kinds from the clock; 0 or more replays the same kinds.
    property alias seed: board.seed
    // The well's width, 24 unless set (a narrow well makes rows quick to fill).
    property alias columns: board.columns

    property int score: 0
    property int minutes: 0
    property bool beepOn: false

    readonly property int startInterval: 1000
    readonly property int intervalStep: 40
    // The texts grow and shrink with the window.
    readonly property int textSize: Math.max(11, Math.round(Math.min(width / 28, height / 40)))
    // About the panel's width beside the well, or its height below it.
    readonly property int panelSpan: 10 * textSize
    // The panel goes below the well in a window taller than wide, as soon as
    // the well's cells are larger that way than with the panel beside it.
    readonly property bool portrait: Math.min((width - 16) / board.columns, (height - 24 - panelSpan) / board.rows)
                                     > Math.min((width - 28 - panelSpan) / board.columns, (height - 16) / board.rows)

    width: 560
    height: 620
    minimumWidth: 320
    minimumHeight: 360
    visible: true
    title: "Plumo"
    color: palette.window

    onActiveChanged: {
        if (!active)
            board.paused = true
    }

    SystemPalette {
        id: palette
    }

    // A line of the panel, read out as it is.
    component PanelText: Text {
        color: palette.windowText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Kept between runs, where QSettings keeps the application's settings.
    Settings {
        id: kept
        property int bestScore: 0
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 8
        columns: window.portrait ? 1 : 2
        rowSpacing: 8
        columnSpacing: 12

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
            // Where the falling piece would land, under it.
            ghostPiece: true
            // Colours as $00BBGGRR: each at least 3:1 against the well, and
            // apart from every other also as people with a colour vision
            // deficiency see them (quick_game_test checks both).
            pieces: [
                "Stick;clWhite;4;0100010001000100",
                "Block;$003300CC;2;1111",
                "Z;$00669900;3;110011000",
                "S;$00CCCC00;3;011110000",
                "T;$009900CC;3;010111000",
                "L;$00FF3366;3;010010011",
                "Inverse L;$0000CCFF;3;010010110",
                "Cross;$00009999;3;010111010",
                "New Sqaure;$009966FF;3;000010000",
                "Forward Slash;$00FF66CC;3;001010100",
            ]

            onLineFull: function (lines) {
                window.score += lines * lines * 10
                kept.bestScore = Math.max(kept.bestScore, window.score)
                board.addAnnouncement("Score = " + window.score)
            }
            onGameEnded: {
                board.addAnnouncement("Score = " + window.score)
                message.show("Game Complete, You Scored (" + window.score + ")")
            }
            onErrorOccurred: function (text) {
                message.show(text)
            }

            Keys.onPressed: function (event) {
                window.handleKey(event.key)
            }

            // The side of a drawn cell, for following a finger.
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

            // The pause and the end, over the well: a tap on it goes on, or
            // starts anew. Screen readers hear of them from the board's own
            // description.
            Rectangle {
                anchors.fill: parent
                visible: board.paused || !board.running
                color: "#a0000000"
                Text {
                    anchors.centerIn: parent
                    width: parent.width
                    Accessible.ignored: true
                    text: board.paused ? "Paused\nTap here, Go on or P to go on"
                                       : "Game over\nTap here, New game or N to play again"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: "white"
                    font.pixelSize: Math.round(window.textSize * 1.4)
                }
                TapHandler {
                    enabled: !message.visible
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: board.paused ? board.paused = false : window.newGame()
                }
            }
        }

        // Beside the well, one column; below it, three side by side above
        // the help.
        GridLayout {
            Layout.fillHeight: !window.portrait
            Layout.fillWidth: window.portrait
            Layout.preferredWidth: window.portrait ? -1 : window.panelSpan
            columns: window.portrait ? 3 : 1
            rowSpacing: window.textSize / 2
            columnSpacing: window.textSize

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Text {
                    text: "Next"
                    color: palette.windowText
                    font.bold: true
                    font.pixelSize: window.textSize
                    Accessible.ignored: true
                }
                NextPiece {
                    Layout.preferredWidth: 6 * window.textSize
                    Layout.preferredHeight: 6 * window.textSize
                    kind: board.pieceInfo(board.nextPiece)
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Next: " + (kind.name || "none")
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: window.portrait
                Flow {
                    Layout.fillWidth: true
                    spacing: window.textSize / 2
                    PanelText { text: "Score = " + window.score; font.pixelSize: window.textSize }
                    PanelText { text: "Best = " + kept.bestScore; font.pixelSize: window.textSize }
                }
                PanelText { text: "Rows = " + board.lines; font.pixelSize: window.textSize }
                PanelText { text: window.minutes === 0 ? "0 Minutes" : window.minutes + " Minutes Playing"; font.pixelSize: window.textSize }
                // QML has no system beep: with B, a note flashes on every tick instead.
                Text {
                    id: tick
                    Accessible.ignored: true
                    text: "\u266a"
                    color: palette.windowText
                    font.pixelSize: window.textSize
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
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                TextButton {
                    Layout.fillWidth: true
                    text: "New game"
                    textSize: window.textSize
                    onClicked: window.newGame()
                }
                TextButton {
                    Layout.fillWidth: true
                    text: board.paused ? "Go on" : "Pause"
                    textSize: window.textSize
                    enabled: board.running
                    onClicked: board.paused = !board.paused
                }
            }
            Item {
                Layout.fillHeight: true
                visible: !window.portrait
            }
            Text {
                Layout.fillWidth: true
                Layout.columnSpan: window.portrait ? 3 : 1
                text: "Arrows move, Down drops, P pauses, N starts anew; H and L tell a screen reader the heights and the landing. Tap turns, a drag sideways shifts, a swipe down drops."
                color: palette.windowText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(window.textSize * 0.75)
            }
        }
    }

    MessageBox {
        id: message
        textSize: window.textSize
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
        case Qt.Key_H:
            board.announceHeights()
            break
        case Qt.Key_L:
            board.announceLanding()
            break
        }
    }

    Component.onCompleted: newGame()
}
