import QtQuick

// The well as a QML developer would write it without the board: a Grid of
// one Rectangle per cell whose colours follow a JavaScript array of the
// well, and a piece (a "T" of four cells) that moves in it. A move writes
// the array, and the colour of each cell whose entry changed; rebinding
// every cell to the array would redraw all of them on each move.
Rectangle {
    id: well

    property int columns: 24
    property int rows: 32
    property int blockSize: 16
    property color pieceColor: "fuchsia"
    property color emptyColor: "black"

    // The colour of each cell, row by row.
    property var cells: []
    property int pieceX: 0
    property int pieceY: 0
    // The "T": its cells from its top-left corner.
    readonly property var shape: [[1, 0], [0, 1], [1, 1], [2, 1]]

    width: columns * blockSize + 1
    height: rows * blockSize + 1
    color: emptyColor

    Grid {
        x: 1
        y: 1
        columns: well.columns
        spacing: 1
        Repeater {
            id: squares
            model: well.columns * well.rows
            Rectangle {
                required property int index
                width: well.blockSize - 1
                height: well.blockSize - 1
                color: well.emptyColor
            }
        }
    }

    function fits(x, y) {
        return shape.every(c => x + c[0] >= 0 && x + c[0] < columns && y + c[1] < rows)
    }
    function write(index, colour) {
        cells[index] = colour
        squares.itemAt(index).color = colour
    }
    function paint(colour) {
        for (const c of shape)
            write((pieceY + c[1]) * columns + pieceX + c[0], colour)
    }
    function moveTo(x, y) {
        if (!fits(x, y))
            return false
        paint(emptyColor)
        pieceX = x
        pieceY = y
        paint(pieceColor)
        return true
    }

    function newGame() {
        cells = new Array(columns * rows)
        for (let index = 0; index < cells.length; ++index)
            write(index, emptyColor)
        pieceX = columns / 2 - 1
        pieceY = 0
        paint(pieceColor)
    }
    function moveLeft() { return moveTo(pieceX - 1, pieceY) }
    function moveRight() { return moveTo(pieceX + 1, pieceY) }
    function moveDown() { return moveTo(pieceX, pieceY + 1) ? 1 : -1 }
}
