import QtQuick
import Plumo

// A program of QML alone, run with Qt's qml tool against the module unpacked
// from qml6-module-plumo: two boards in a row, a game played on one, and
// what it reports printed. Ends with status 0 when everything held.
Item {
    id: root
    width: 420
    height: 340

    Row {
        Board { id: left; width: 200; height: 340; pieces: ["Dot;clRed;1;1"]; columns: 2; rows: 3 }
        Board { id: right; width: 200; height: 340 }
    }

    Component.onCompleted: {
        left.newGame()
        left.paused = true
        const held = left.moveDown() === Board.Held
        left.paused = false
        // Two dots side by side fill the bottom row.
        left.drop(); left.moveDown()
        left.moveLeft(); left.drop(); left.moveDown()
        const next = left.pieceInfo(left.nextPiece)
        const ok = held && left.lines === 1 && next.name === "Dot" && next.cells.length === 1
                   && right.implicitWidth === 145 && !right.running
        console.log("qml-only: held=" + held + " lines=" + left.lines + " next=" + next.name
                    + " ok=" + ok)
        Qt.exit(ok ? 0 : 1)
    }
}
