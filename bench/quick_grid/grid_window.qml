import QtQuick

// A window with the well at its top-left corner, a game started: start-up
// and memory of GridWell (bench/measure_quick.sh --grid).
Window {
    width: 560
    height: 620
    visible: true
    color: "white"

    GridWell {
        id: well
        x: 8
        y: 8
    }
    Component.onCompleted: well.newGame()
}
