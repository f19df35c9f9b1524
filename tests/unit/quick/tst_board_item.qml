import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import QtTest
import Plumo

// What only QML shows of Board: it fills the size it is given, is drawn
// untouched, names its results, describes kinds as JavaScript objects and
// warns with its file and line.
Item {
    id: root
    width: 500
    height: 800

    // Keep this Board on line 18: the warnings name it there.
    Component {
        id: silentComponent
        Board {}
    }

    Component {
        id: boardComponent
        Board {}
    }

    // Two boards side by side, as a two-player window holds them.
    Component {
        id: pairComponent
        RowLayout {
            property alias first: first
            property alias second: second
            anchors.fill: parent
            spacing: 10
            Board { id: first; Layout.fillWidth: true; Layout.fillHeight: true }
            Board { id: second; Layout.fillWidth: true; Layout.fillHeight: true; columns: 12 }
        }
    }

    // Every change handler reads its property by name, as QML developers
    // write them; a change signal with parameters would make each a warning.
    Component {
        id: handlersComponent
        Board {
            property var seen: []
            onColorChanged: seen.push("color " + color)
            onGridColorChanged: seen.push("gridColor " + gridColor)
            onBlockSizeChanged: seen.push("blockSize " + blockSize)
            onRowsChanged: seen.push("rows " + rows)
            onColumnsChanged: seen.push("columns " + columns)
            onDrawGridChanged: seen.push("drawGrid " + drawGrid)
            onPiecesChanged: seen.push("pieces " + pieces.length)
            onUseDefaultPiecesChanged: seen.push("useDefaultPieces " + useDefaultPieces)
            onRunningChanged: seen.push("running " + running)
            onSeedChanged: seen.push("seed " + seed)
            onPausedChanged: seen.push("paused " + paused)
            onNextPieceChanged: seen.push("nextPiece " + nextPiece)
            onLinesChanged: seen.push("lines " + lines)
        }
    }

    // What shows where the board draws nothing.
    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: "#336699"
    }

    TestCase {
        name: "BoardItem"
        when: windowShown

        readonly property real ratio: Screen.devicePixelRatio

        function makeBoard(properties) {
            const board = createTemporaryObject(boardComponent, root, properties || {})
            verify(board !== null, "a board")
            return board
        }

        function same(pixel, colour) {
            return Qt.colorEqual(pixel, colour)
        }

        // The device pixels of the well inside an item of the given size:
        // the largest whole cell that fits with lines as wide as the
        // widget's at this ratio, centred, offsets rounded down.
        function layout(width, height, columns, rows) {
            const line = Math.max(1, Math.round(ratio))
            const w = Math.floor(width * ratio), h = Math.floor(height * ratio)
            const pitch = Math.min(Math.floor((w - line) / columns), Math.floor((h - line) / rows))
            const well = { width: columns * pitch + line, height: rows * pitch + line }
            return { line: line, pitch: pitch, well: well,
                     x: Math.floor((w - well.width) / 2), y: Math.floor((h - well.height) / 2) }
        }

        // Checks the well's edges, a grid dot and the transparent margin,
        // once a new frame shows them unless nothing is to change.
        function checkWell(board, tag, unchanged) {
            if (!unchanged)
                waitForRendering(board)
            const image = grabImage(board)
            const l = layout(board.width, board.height, board.columns, board.rows)
            verify(l.pitch >= 2, tag + ": a well to see")
            const left = l.x, top = l.y, right = l.x + l.well.width - 1, bottom = l.y + l.well.height - 1
            verify(same(image.pixel(left, top), "black"), tag + ": top left corner " + image.pixel(left, top))
            verify(same(image.pixel(right, bottom), "black"), tag + ": bottom right corner")
            verify(same(image.pixel(left + l.pitch, top + l.pitch), "yellow"), tag + ": the first grid dot")
            verify(same(image.pixel(left + l.pitch + l.line, top + l.pitch), "black"), tag + ": beside the dot")
            if (left > 0)
                verify(same(image.pixel(left - 1, top), backdrop.color), tag + ": left of the well")
            if (bottom + 1 < image.height)
                verify(same(image.pixel(right, bottom + 1), backdrop.color), tag + ": below the well")
            if (right + 1 < image.width)
                verify(same(image.pixel(right + 1, bottom), backdrop.color), tag + ": right of the well")
        }

        function test_fills_the_size_it_is_given() {
            const board = makeBoard({ width: 200, height: 380, drawGrid: true, gridColor: "yellow" })
            compare(board.implicitWidth, 145)
            compare(board.implicitHeight, 321)
            checkWell(board, "200 x 380")
            // A new size while a game runs is drawn at once.
            board.newGame()
            board.width = 310
            checkWell(board, "310 x 380, running")
            board.height = 150
            checkWell(board, "310 x 150, running")
            // blockSize sets only the implicit size.
            board.stopGame()
            board.blockSize = 30
            compare(board.implicitWidth, 271)
            checkWell(board, "blockSize 30", true)
            // Back at the implicit size: the widget's pixels, lines one
            // logical pixel wide.
            board.width = Qt.binding(function () { return board.implicitWidth })
            board.height = Qt.binding(function () { return board.implicitHeight })
            waitForRendering(board)
            const image = grabImage(board)
            compare(image.width, Math.round(271 * ratio))
            verify(same(image.pixel(Math.round(30 * ratio), Math.round(30 * ratio)), "yellow"), "a dot at 30, 30")
        }

        function test_boards_fill_a_layout() {
            const pair = createTemporaryObject(pairComponent, root)
            verify(pair !== null)
            waitForRendering(pair)
            compare(pair.first.width + pair.second.width + 10, root.width)
            compare(pair.first.height, root.height)
            for (const board of [pair.first, pair.second]) {
                board.drawGrid = true
                board.gridColor = "yellow"
                checkWell(board, "in the layout, " + board.columns + " columns")
            }
            root.width = 640
            tryCompare(pair.first, "height", root.height)
            verify(pair.first.width + pair.second.width + 10 === 640, "the layout followed the window")
            checkWell(pair.second, "wider")
            root.width = 500
        }

        function test_too_small_to_draw() {
            const board = makeBoard({ width: 10, height: 300 })
            waitForRendering(board)
            const image = grabImage(board)
            verify(same(image.pixel(Math.floor(image.width / 2), Math.floor(image.height / 2)), backdrop.color),
                   "fewer than 2 device pixels a cell: nothing drawn")
        }

        function test_untouched_board_is_drawn() {
            const board = makeBoard()
            waitForRendering(board)
            const image = grabImage(board)
            compare(image.width, Math.round(145 * ratio))
            verify(same(image.pixel(5, 5), "black"), "the well: " + image.pixel(5, 5))
        }

        function test_enum_names() {
            compare(Board.Ended, -1)
            compare(Board.Landed, 0)
            compare(Board.Fell, 1)
            compare(Board.Held, 2)
            const board = makeBoard({ pieces: ["Dot;clRed;1;1"], rows: 2 })
            compare(board.moveDown(), Board.Ended)
            board.newGame()
            compare(board.moveDown(), Board.Fell)
            board.paused = true
            compare(board.moveDown(), Board.Held)
            board.paused = false
            compare(board.moveDown(), Board.Landed)
        }

        function test_pieceInfo_is_a_javascript_object() {
            const board = makeBoard({ pieces: ["T;clFuchsia;3;010111000", "Bad;clRed;2;0000"] })
            const info = board.pieceInfo(0)
            compare(typeof info, "object")
            compare(info.name, "T")
            verify(Qt.colorEqual(info.color, "#ff00ff"), "color: " + info.color)
            compare(info.size, 3)
            compare(info.cells.length, 4)
            compare(info.cells.map(function (c) { return c.x + "," + c.y }).join(" "), "1,0 0,1 1,1 2,1")
            compare(Object.keys(board.pieceInfo(1)).length, 0)
            compare(Object.keys(board.pieceInfo(7)).length, 0)
        }

        // The change signals carry nothing: a handler reads the property.
        function test_change_handlers_read_their_property() {
            failOnWarning(/not declared|Injection of parameters/)
            const board = createTemporaryObject(handlersComponent, root)
            board.color = "red"
            board.gridColor = "blue"
            board.blockSize = 10
            board.rows = 3
            board.columns = 2
            board.drawGrid = true
            board.pieces = ["Dot;clLime;1;1"]
            board.useDefaultPieces = true
            board.useDefaultPieces = false
            board.seed = 4
            board.newGame()
            board.paused = true
            board.paused = false
            board.drop(), board.moveDown()
            board.moveLeft(), board.drop(), board.moveDown()
            compare(board.seen.join(", "), "color #ff0000, gridColor #0000ff, blockSize 10, rows 3, columns 2, "
                    + "drawGrid true, pieces 1, useDefaultPieces true, useDefaultPieces false, seed 4, "
                    + "running true, nextPiece 0, paused true, paused false, lines 1")
        }

        // pieces takes kinds as pieceInfo() describes them among its lines,
        // and reads back lines; a colour becomes $00BBGGRR.
        function test_pieces_take_objects() {
            const board = makeBoard({ pieces: ["T;clFuchsia;3;010111000"] })
            const t = board.pieceInfo(0)
            board.pieces = [
                "Dot;clRed;1;1",
                t,
                { name: "Bar", color: "#102030", size: 2, cells: [{ x: 0, y: 1 }, { x: 1, y: 1 }] },
                { name: "Tab", color: "clTeal", size: "3", cells: [{ x: 2, y: 0 }] },
            ]
            compare(board.pieces.join(" "),
                    "Dot;clRed;1;1 T;$00FF00FF;3;010111000 Bar;$00302010;2;0011 Tab;clTeal;3;001000000")
            compare(typeof board.pieces[0], "string")
            board.newGame()
            verify(board.running)
            const bar = board.pieceInfo(2)
            verify(Qt.colorEqual(bar.color, "#102030"), "Bar's colour " + bar.color)
            compare(JSON.stringify(bar.cells), JSON.stringify([{ x: 0, y: 1 }, { x: 1, y: 1 }]))
            board.stopGame()
            // Read otherwise than it says: a warning naming the kind's index.
            ignoreWarning(/QML Board: Piece 1: cell \(3, 0\) lies outside its square of 2; it is left out$/)
            ignoreWarning(/QML Board: Piece 1: colour "pink-ish" is neither in the colour table nor a number; clWhite is used$/)
            board.pieces = ["Dot;clRed;1;1", { name: "Odd", color: "pink-ish", size: 2, cells: [{ x: 3, y: 0 }, { x: 0, y: 0 }] }]
            compare(board.pieces[1], "Odd;pink-ish;2;1000")
        }

        // An error that nothing receives is a warning at the item's line.
        function test_unreceived_error_warns_with_file_and_line() {
            const board = createTemporaryObject(silentComponent, root, { pieces: [] })
            ignoreWarning(new RegExp("tst_board_item\\.qml:18:\\d+: QML Board: No pieces to initialize\\.$"))
            board.newGame()
            verify(!board.running)
        }

        function test_received_error_does_not_warn() {
            const board = makeBoard({ pieces: [] })
            let received = ""
            board.errorOccurred.connect(function (message) { received = message })
            failOnWarning(/No pieces/)
            board.newGame()
            compare(received, "No pieces to initialize.")
        }

        // The first refused or put-off write to each property in each game
        // warns; the value already held and later writes do not. A size
        // written during a game applies at the next one, the last written.
        function test_writes_during_a_game_warn_once_a_game() {
            const board = createTemporaryObject(silentComponent, root)
            board.newGame()
            for (const name of ["rows", "columns", "blockSize"])
                ignoreWarning(new RegExp("tst_board_item\\.qml:18:\\d+: QML Board: " + name
                                         + " applies at the next new game$"))
            ignoreWarning(/QML Board: pieces cannot change while a game runs$/)
            board.rows = 20
            board.rows = 10
            board.rows = 11
            board.columns = 12
            board.blockSize = 8
            board.pieces = ["Dot;clRed;1;1"]
            compare(board.rows, 20)
            failOnWarning(/cannot change|applies/)
            board.columns = 13
            board.rows = 12
            board.blockSize = 16
            board.stopGame()
            compare([board.rows, board.columns, board.blockSize].join(" "), "20 9 16", "until the next game")
            // A new game takes them and warns again.
            board.newGame()
            compare([board.rows, board.columns, board.blockSize].join(" "), "12 13 16")
            compare(board.implicitWidth, 13 * 16 + 1)
            ignoreWarning(/QML Board: rows applies at the next new game$/)
            board.rows = 10
        }

        // A binding to a size holds during a game and takes effect with the
        // next one; an out-of-range value warns of the value used.
        function test_size_bindings_apply_at_the_next_game() {
            const source = Qt.createQmlObject("import QtQuick; QtObject { property int rows: 20 }", root)
            const board = makeBoard()
            board.rows = Qt.binding(function () { return source.rows })
            board.newGame()
            ignoreWarning(/QML Board: rows applies at the next new game$/)
            source.rows = 15
            compare(board.rows, 20)
            board.newGame()
            compare(board.rows, 15)
            board.stopGame()
            ignoreWarning(/QML Board: rows 90 lies outside 2 to 50; 50 is used$/)
            source.rows = 90
            compare(board.rows, 50)
            source.destroy()
        }

        // newGame() resumes; a Binding that applies to each game as it
        // starts (the recipe of the QML page) keeps a pause bound.
        function test_pause_bound_to_each_game() {
            const board = makeBoard()
            const held = Qt.createQmlObject("import QtQuick; QtObject { property bool on: true }", root)
            const binding = Qt.createQmlObject("import QtQuick; Binding { property: \"paused\"; when: false }", root)
            binding.target = board
            binding.value = Qt.binding(function () { return held.on })
            binding.when = Qt.binding(function () { return board.running })
            board.newGame()
            verify(board.paused, "the first game")
            board.newGame()
            verify(board.paused, "a new game over a running one")
            held.on = false
            verify(!board.paused)
            board.newGame()
            verify(!board.paused)
            binding.destroy()
            held.destroy()
        }
    }
}
