import QtQuick

// A button with a word on it, for a finger as much as for the mouse, read
// as a button by screen readers. Dimmed and deaf while not enabled.
Rectangle {
    id: button

    property alias text: label.text
    property int textSize: 15
    signal clicked

    implicitWidth: label.implicitWidth + 2 * textSize
    implicitHeight: label.implicitHeight + textSize
    radius: 4
    color: tap.pressed ? palette.mid : palette.button
    border.color: palette.shadow
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: if (enabled) clicked()

    SystemPalette { id: palette }

    Text {
        id: label
        anchors.centerIn: parent
        color: palette.buttonText
        font.pixelSize: button.textSize
        Accessible.ignored: true
    }
    // Every tap counts, also the second of a quick pair.
    TapHandler {
        id: tap
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
