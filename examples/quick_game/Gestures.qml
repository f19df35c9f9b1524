import QtQuick

// A press and its release on the board, by finger or mouse, read as a tap
// (a turn) or a swipe: sideways it shifts by the cells it covers (at least
// one), downwards it drops.
MouseArea {
    id: area

    // The side of a drawn cell, in the area's pixels.
    property real cellSide: 16
    property point start

    signal tapped
    signal shifted(int columns)
    signal dropped

    onPressed: function (mouse) {
        start = Qt.point(mouse.x, mouse.y)
    }
    onReleased: function (mouse) {
        const dx = mouse.x - start.x, dy = mouse.y - start.y
        const still = Application.styleHints.startDragDistance
        if (Math.abs(dx) < still && Math.abs(dy) < still)
            tapped()
        else if (Math.abs(dx) >= Math.abs(dy))
            shifted(dx < 0 ? Math.min(-1, Math.round(dx / cellSide)) : Math.max(1, Math.round(dx / cellSide)))
        else if (dy > 0)
            dropped()
    }
}
