import QtQuick

// A finger or the mouse on the board. A press that stays put is a tap (a
// turn). Once it moves further than a tap would, it is a drag sideways or a
// swipe downwards, whichever way it went more: a drag shifts the piece
// column by column as it goes, so that the piece stays under the finger; a
// swipe downwards drops the piece when it lets go.
MouseArea {
    id: area

    // The side of a drawn cell, in the area's pixels.
    property real cellSide: 16
    property point start
    property bool moved: false
    property bool sideways: false
    // The columns shifted since the press.
    property int columns: 0

    signal tapped
    signal shifted(int columns)
    signal dropped

    function follow(x, y) {
        const dx = x - start.x, dy = y - start.y
        if (!moved) {
            const still = Application.styleHints.startDragDistance
            if (Math.abs(dx) < still && Math.abs(dy) < still)
                return
            moved = true
            sideways = Math.abs(dx) >= Math.abs(dy)
        }
        const reached = sideways ? Math.round(dx / cellSide) : 0
        if (reached !== columns) {
            const by = reached - columns
            columns = reached
            shifted(by)
        }
    }

    onPressed: function (mouse) {
        start = Qt.point(mouse.x, mouse.y)
        moved = false
        columns = 0
    }
    onPositionChanged: function (mouse) {
        follow(mouse.x, mouse.y)
    }
    onReleased: function (mouse) {
        follow(mouse.x, mouse.y)
        if (!moved)
            tapped()
        else if (!sideways && mouse.y > start.y)
            dropped()
    }
}
