#pragma once
// The item in the accessibility tree, through Qt Quick's private headers:
// Qt 6.4 offers no public call that gives an item a role or a name, and its
// Accessible attached object (Accessible.role and so on in QML) is the one
// way in.

#include <QAccessible>
#include <QPointer>
#include <QString>

class QQuickAccessibleAttached;
class QQuickItem;

namespace plumo {

class TQuickAccessibility {
public:
  // Makes the interface that reads the board's texts for every Board.
  static void InstallFactory();

  // Gives the item a game area's role unless the host gave it another. Once
  // the item is in a window: QML gives an item it makes its QML data after
  // the constructor, and with it new attached objects.
  void SetUp(QQuickItem& Item);
  // The host's own texts (Accessible.name, .description), or none.
  QString HostText(QAccessible::Text Text) const;
  // Tells a screen reader, if one listens, that a text of ours changed.
  void Announce(QQuickItem& Item, QAccessible::Text Text, QAccessible::Event Change) const;

private:
  QPointer<QQuickAccessibleAttached> FAttached;
};

}  // namespace plumo
