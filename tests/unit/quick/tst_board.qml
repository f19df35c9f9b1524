import QtQuick
import QtTest
import Plumo

// The QML type as a QML developer meets it: a binding to running, SignalSpy
// on its signals, seeds, and the pixels grabImage() shows. What the item
// shares with the widget (defaults, properties and their change signals, the
// game's signals and errors) is checked over both faces in faces_test.cpp.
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

        function test_seed_repeats_the_kinds() {
            const board = makeBoard({ seed: 12345 })
            const first = kinds(board, 12)
            const second = kinds(board, 12)
            compare(second, first)
            verify(first.some(function (kind) { return kind !== first[0] }), "more than one kind")
            const other = makeBoard({ seed: 12345 })
            compare(kinds(other, 12), first)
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
