import QtQuick
import Plumo

// Every property, method, enum value and signal of Board, as a QML developer
// writes them: qmllint, given only the module's import path, must have
// nothing to say about any of them (quick_lint).
Item {
    width: 400
    height: 600

    Board {
        id: board

        anchors.fill: parent
        color: "black"
        gridColor: "white"
        blockSize: 16
        rows: 20
        columns: 9
        drawGrid: false
        pieces: ["Block;clRed;2;1111", "T;clFuchsia;3;010111000"]
        useDefaultPieces: false
        seed: -1
        paused: false
        ghostPiece: true

        onLineFull: function (lines) {
            console.log("rows", lines, board.lines)
        }
        onGameEnded: console.log("the end")
        onNewPiece: function (piece) {
            console.log("piece", piece, board.nextPiece, board.pieceInfo(board.nextPiece).name)
        }
        onErrorOccurred: function (message) {
            console.warn(message)
        }
        onColorChanged: console.log(board.color)
        onGridColorChanged: console.log(board.gridColor)
        onBlockSizeChanged: console.log(board.blockSize, board.implicitWidth, board.implicitHeight)
        onRowsChanged: console.log(board.rows)
        onColumnsChanged: console.log(board.columns)
        onDrawGridChanged: console.log(board.drawGrid)
        onPiecesChanged: console.log(board.pieces.length)
        onUseDefaultPiecesChanged: console.log(board.useDefaultPieces)
        onRunningChanged: console.log(board.running)
        onSeedChanged: console.log(board.seed)
        onPausedChanged: console.log(board.paused)
        onNextPieceChanged: console.log(board.nextPiece)
        onLinesChanged: console.log(board.lines)
        onGhostPieceChanged: console.log(board.ghostPiece)

        // A binding that the QML compiler compiles: every type it names
        // resolves (qmllint --compiler warning).
        Timer {
            interval: 1000
            repeat: true
            running: board.running && !board.paused
            onTriggered: board.moveDown()
        }

        Component.onCompleted: {
            board.newGame()
            const steps = [Board.Ended, Board.Landed, Board.Fell, Board.Held]
            if (steps.indexOf(board.moveDown()) >= 0 && board.moveLeft() && board.moveRight())
                board.rotate(1)
            board.drop()
            const kind = board.pieceInfo(0)
            console.log(kind.name, kind.color, kind.size, kind.cells.length)
            board.stopGame()
        }
    }
}
