import QtQuick
import QtTest
import Plumo

// The QML type as a QML developer meets it: properties and their change
// signals, bindings, signals, errors, seeds and the pixels it shows.
Item {
    id: root
    width: 400
    height: 600

    Component {
        id: boardComponent
        Board {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Board"
        when: windowShown

        function makeBoard(properties) {
            const board = createTemporaryObject(boardComponent, root, properties || {})
            verify(board !== null, "a board")
            return board
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        // The kinds a board hands out, read through newPiece.
        function kinds(board, count) {
            const seen = []
            const record = function (piece) { seen.push(piece) }
            board.newPiece.connect(record)
            board.newGame()
            for (let i = 0; seen.length < count && i < 10000; ++i)
                board.drop(), board.moveDown()
            board.newPiece.disconnect(record)
            return seen.slice(0, count)
        }

        function test_defaults() {
            const board = makeBoard()
            compare(board.color, Qt.color("black"))
            compare(board.gridColor, Qt.color("white"))
            compare(board.blockSize, 16)
            compare(board.rows, 20)
            compare(board.columns, 9)
            compare(board.drawGrid, false)
            compare(board.pieces.length, 7)
            compare(board.pieces[0], "Stick;clWhite;4;0100010001000100")
            compare(board.pieces[6], "Inverse L;clYellow;3;010010110")
            compare(board.useDefaultPieces, false)
            compare(board.running, false)
            compare(board.seed, -1)
            compare(board.implicitWidth, 9 * 16 + 1)
            compare(board.implicitHeight, 20 * 16 + 1)
            board.columns = 12
            board.blockSize = 10
            compare(board.implicitWidth, 121)
            compare(board.implicitHeight, 201)
        }

        // One change signal per real change; none for a write of the value
        // held, of a value the limits turn into it (any negative seed is the
        // clock's -1), or one refused during a game.
        function test_notify_data() {
            return [
                { tag: "color", same: "black", other: "red" },
                { tag: "gridColor", same: "white", other: "blue" },
                { tag: "blockSize", same: 16, other: 20, refused: 8 },
                { tag: "rows", same: 20, other: 50, limited: 60, refused: 10 },
                { tag: "columns", same: 9, other: 30, limited: 31, refused: 10 },
                { tag: "drawGrid", same: false, other: true },
                { tag: "pieces", same: ["Stick;clWhite;4;0100010001000100", "Block;clRed;2;1111",
                                        "Z;clLime;3;110011000", "S;clAqua;3;011110000",
                                        "T;clFuchsia;3;010111000", "L;clBlue;3;010010011",
                                        "Inverse L;clYellow;3;010010110"],
                  other: ["Block;clRed;2;1111"], refused: ["Dot;clRed;1;1"] },
                { tag: "useDefaultPieces", same: false, other: true },
                { tag: "seed", same: -5, other: 7 },
            ]
        }

        function test_notify(data) {
            const board = makeBoard()
            const changes = spy(board, data.tag + "Changed")
            board[data.tag] = data.same
            compare(changes.count, 0, "the value held")
            board[data.tag] = data.other
            compare(changes.count, 1, "a new value")
            board[data.tag] = data.other
            compare(changes.count, 1, "the same again")
            if (data.limited !== undefined) {
                board[data.tag] = data.limited
                compare(changes.count, 1, "a value limited to the one held")
            }
            if (data.refused !== undefined) {
                board.newGame()
                verify(board.running)
                ignoreWarning(new RegExp("QML Board: " + data.tag + " cannot change while a game runs$"))
                board[data.tag] = data.refused
                compare(changes.count, 1, "refused during a game")
                compare(board[data.tag], data.other)
            }
        }

        function test_running_binding() {
            const board = makeBoard({ pieces: ["Square;clRed;3;111111111"], rows: 4, columns: 4 })
            const follower = Qt.createQmlObject("import QtQuick; QtObject { property bool playing: false }", root)
            follower.playing = Qt.binding(function () { return board.running })
            const changes = spy(board, "runningChanged")
            verify(!follower.playing)
            board.newGame()
            verify(follower.playing)
            compare(changes.count, 1)
            // The second square lands sticking out of the well: the game ends.
            const results = []
            for (let i = 0; i < 10 && board.running; ++i)
                results.push(board.moveDown())
            compare(results, [1, 1, 1, 0, -1])
            verify(!follower.playing)
            compare(changes.count, 2)
            board.newGame()
            board.stopGame()
            verify(!follower.playing)
            compare(changes.count, 4)
            follower.destroy()
        }

        // Dots on a well two columns wide, every second one shifted left: every
        // second landing fills a row, and the well never fills up.
        function test_signals() {
            const board = makeBoard({ pieces: ["Dot;clRed;1;1"], rows: 3, columns: 2, seed: 1 })
            const lines = spy(board, "lineFull")
            const pieces = spy(board, "newPiece")
            const ends = spy(board, "gameEnded")
            const errors = spy(board, "errorOccurred")
            board.newGame()
            compare(pieces.count, 1)
            compare(pieces.signalArguments[0][0], 0)
            for (let landing = 0; landing < 6; ++landing) {
                if (landing % 2 === 1)
                    verify(board.moveLeft())
                board.drop()
                compare(board.moveDown(), 0)
            }
            compare(pieces.count, 7)
            compare(lines.count, 3)
            compare(lines.signalArguments[2][0], 1)
            compare(ends.count, 0)
            compare(errors.count, 0)
        }

        // A kind one row high enters inside the well; once the well is full
        // it lands on settled cells, which ends the game too.
        function test_full_well_ends_the_game() {
            const board = makeBoard({ pieces: ["Bar;clRed;3;000111"], rows: 6 })
            const ends = spy(board, "gameEnded")
            board.newGame()
            let steps = 0
            while (board.running && steps++ < 100)
                board.moveDown()
            verify(!board.running)
            compare(ends.count, 1)
            verify(steps < 100)
        }

        function test_errors_data() {
            return [
                { tag: "empty shape", pieces: ["A;clRed;2;1010", "Bad;clRed;2;0000"],
                  message: "Piece 1 defines an empty matrix: \"0000\"." },
                { tag: "no usable line", pieces: [""], message: "No pieces to initialize." },
                { tag: "no line", pieces: [], message: "No pieces to initialize." },
            ]
        }

        function test_errors(data) {
            const board = makeBoard({ pieces: data.pieces })
            const errors = spy(board, "errorOccurred")
            board.newGame()
            compare(errors.count, 1)
            compare(errors.signalArguments[0][0], data.message)
            verify(!board.running)
        }

        function test_seed_repeats_the_kinds() {
            const board = makeBoard({ seed: 12345 })
            const first = kinds(board, 12)
            const second = kinds(board, 12)
            compare(second, first)
            verify(first.some(function (kind) { return kind !== first[0] }), "more than one kind")
            const other = makeBoard({ seed: 12345 })
            compare(kinds(other, 12), first)
        }

        function test_moveDown_without_a_game() {
            const board = makeBoard()
            const pieces = spy(board, "newPiece")
            compare(board.moveDown(), -1)
            compare(pieces.count, 0)
            board.newGame()
            board.stopGame()
            compare(board.moveDown(), -1)
            compare(pieces.count, 1)
        }

        // The pixels on the screen: settled cells in their kind's colour,
        // lines in the board's colour, a grid dot, the falling piece.
        function test_pixels() {
            const board = makeBoard({ pieces: ["Block;clRed;2;1111", "Dot;$00FF8000;1;1"], rows: 4, columns: 4,
                                      blockSize: 10, drawGrid: true, gridColor: "yellow", seed: 3 })
            board.newGame()
            board.drop()
            board.moveDown()
            waitForRendering(board)
            const image = grabImage(board)
            compare(image.width, 41)
            compare(image.height, 41)
            const colours = [Qt.color("red"), Qt.color("#0080ff")]
            const landed = image.pixel(25, 35)
            verify(Qt.colorEqual(landed, colours[0]) || Qt.colorEqual(landed, colours[1]), "a settled cell: " + landed)
            verify(Qt.colorEqual(image.pixel(0, 0), "black"), "the border")
            verify(Qt.colorEqual(image.pixel(10, 10), "yellow"), "a grid dot")
            verify(Qt.colorEqual(image.pixel(5, 5), "black"), "an empty cell")
            board.color = "navy"
            waitForRendering(board)
            verify(Qt.colorEqual(grabImage(board).pixel(5, 5), "navy"), "repainted in the new colour")
        }
    }
}
