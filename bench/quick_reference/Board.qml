import QtQuick

// The reference of the QML example: in its place of the board, a plain black
// rectangle of the board's size with the board's properties, signals and
// calls, which do nothing but for the shifts and the game's running:
// moveLeft() and moveRight() move a small rectangle one cell, newGame() and
// stopGame() start and stop a game in name, so that the example shows the
// well as it does with the board. bench/measure_quick.sh (start-up) and
// bench/measure_keys.sh (key to screen) build the example's Main.qml with
// this file instead of the module Plumo.
Rectangle {
    id: stand
    property int columns: 9
    property int rows: 20
    property int blockSize: 16
    property color gridColor: "white"
    property bool drawGrid: false
    property var pieces: []
    property bool useDefaultPieces: false
    property int seed: -1
    property bool paused: false
    property bool ghostPiece: false
    readonly property bool running: playing
    property bool playing: false
    readonly property int nextPiece: -1
    readonly property int lines: 0

    signal lineFull(int lines)
    signal gameEnded()
    signal newPiece(int piece)
    signal errorOccurred(string message)

    width: columns * blockSize + 1
    height: rows * blockSize + 1
    color: "black"

    // One cell where the board puts a new piece, at the board's cell size.
    readonly property real cell: Math.max(1, Math.floor(Math.min(width / columns, height / rows)))
    property int column: Math.floor(columns / 2) - 1
    Rectangle {
        x: stand.column * stand.cell
        width: stand.cell
        height: stand.cell
        color: "fuchsia"
    }

    function newGame() { playing = true; paused = false }
    function stopGame() { playing = false; paused = false }
    function moveDown() { return -1 }
    function moveLeft() { column -= 1; return true }
    function moveRight() { column += 1; return true }
    function rotate(direction) { return false }
    function drop() { return false }
    function pieceInfo(piece) { return {} }
}
