import QtQuick

// A modal message with one button, over the whole window: while it shows,
// the game's keys do nothing. Enter, Escape or a click on OK closes it.
Rectangle {
    id: box

    property alias text: message.text
    property int textSize: 15
    signal closed()

    anchors.fill: parent
    color: "#80000000"
    visible: false
    // Read out as it appears; not there while hidden.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text
    Accessible.ignored: !visible

    function show(text) {
        message.text = text
        visible = true
        forceActiveFocus()
    }
    function close() {
        visible = false
        closed()
    }

    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Escape)
            close()
        event.accepted = true  // no key reaches the game meanwhile
    }
    MouseArea { anchors.fill: parent }  // nor a click

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(message.implicitWidth, 8 * box.textSize) + 3 * box.textSize
        height: message.implicitHeight + ok.height + 3 * box.textSize
        color: palette.window
        border.color: palette.shadow

        SystemPalette { id: palette }

        Text {
            id: message
            anchors { top: parent.top; topMargin: box.textSize; horizontalCenter: parent.horizontalCenter }
            color: palette.windowText
            font.pixelSize: box.textSize
            Accessible.ignored: true
        }
        TextButton {
            id: ok
            anchors { bottom: parent.bottom; bottomMargin: box.textSize; horizontalCenter: parent.horizontalCenter }
            width: Math.max(implicitWidth, 5 * box.textSize)
            text: "OK"
            textSize: box.textSize
            onClicked: box.close()
        }
    }
}
