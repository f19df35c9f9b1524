import QtQuick

// The start-up reference of the QML example: in its place of the board, a
// plain black rectangle of the board's size with the board's properties,
// signals and calls, which do nothing. bench/measure_quick.sh builds the
// example's Main.qml with this file instead of the module Plumo.
Rectangle {
    property int columns: 9
    property int rows: 20
    property int blockSize: 16
    property color gridColor: "white"
    property bool drawGrid: false
    property var pieces: []
    property bool useDefaultPieces: false
    property int seed: -1
    property bool paused: false
    readonly property bool running: false
    readonly property int nextPiece: -1
    readonly property int lines: 0

    signal lineFull(int lines)
    signal gameEnded()
    signal newPiece(int piece)
    signal errorOccurred(string message)

    width: columns * blockSize + 1
    height: rows * blockSize + 1
    color: "black"

    function newGame() {}
    function stopGame() {}
    function moveDown() { return -1 }
    function moveLeft() { return false }
    function moveRight() { return false }
    function rotate(direction) { return false }
    function drop() { return false }
    function pieceInfo(piece) { return {} }
}
