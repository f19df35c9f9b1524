import QtQuick

// A kind as Board.pieceInfo() describes it: its cells in its colour, in the
// middle of a dark square. Empty while no kind is given.
Rectangle {
    id: preview

    // { name, color, size, cells: [{ x, y }] }, or an empty object.
    property var kind: ({})
    readonly property var cells: kind.cells || []
    readonly property real cell: Math.floor(Math.min(width, height) / 5)

    // Where each cell goes, the middle of their extent in the middle of the square.
    function placed() {
        if (cells.length === 0)
            return []
        const xs = cells.map(c => c.x), ys = cells.map(c => c.y)
        const middleX = (Math.min(...xs) + Math.max(...xs) + 1) / 2
        const middleY = (Math.min(...ys) + Math.max(...ys) + 1) / 2
        return cells.map(c => ({
            x: Math.round(width / 2 + (c.x - middleX) * cell),
            y: Math.round(height / 2 + (c.y - middleY) * cell),
            side: cell - 1,
            color: kind.color
        }))
    }

    color: "black"

    Repeater {
        model: preview.placed()
        Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.side
            height: modelData.side
            color: modelData.color
        }
    }
}
