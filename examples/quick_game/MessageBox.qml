import QtQuick

// A modal message with one button, over the whole window: while it shows,
// the game's keys do nothing. Enter, Escape or a click on OK closes it.
Rectangle {
    id: box

    property alias text: message.text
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
        width: Math.max(message.implicitWidth, 120) + 40
        height: message.implicitHeight + ok.height + 50
        color: palette.window
        border.color: palette.shadow

        SystemPalette { id: palette }

        Text {
            id: message
            anchors { top: parent.top; topMargin: 16; horizontalCenter: parent.horizontalCenter }
            color: palette.windowText
            Accessible.ignored: true
        }
        Rectangle {
            id: ok
            anchors { bottom: parent.bottom; bottomMargin: 12; horizontalCenter: parent.horizontalCenter }
            width: 80
            height: 26
            color: palette.button
            border.color: palette.shadow
            Text { anchors.centerIn: parent; text: "OK"; color: palette.buttonText; Accessible.ignored: true }
            MouseArea { anchors.fill: parent; onClicked: box.close() }
            Accessible.role: Accessible.Button
            Accessible.name: "OK"
            Accessible.onPressAction: box.close()
        }
    }
}
