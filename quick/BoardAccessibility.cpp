#include "BoardAccessibility.h"

#include "QuickEngine.h"

#include <plumo/Board.h>

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qtquickglobal_p.h>

namespace plumo {

namespace {

// The item's Accessible attached object, the one QML's Accessible.role and so
// on set. A program of C++ alone has not registered Qt Quick's QML types,
// which the attached object needs: then this does.
QQuickAccessibleAttached* AccessibleOf(QQuickItem& Item) {
  static const QQmlAttachedPropertiesFunc Make = [] {
    const QMetaObject* Type = &QQuickAccessibleAttached::staticMetaObject;
    if (qmlAttachedPropertiesFunction(nullptr, Type) == nullptr) qml_register_types_QtQuick();
    return qmlAttachedPropertiesFunction(nullptr, Type);
  }();
  return qobject_cast<QQuickAccessibleAttached*>(qmlAttachedPropertiesObject(&Item, Make, true));
}

// What assistive technology reads of the item: Qt Quick's own interface,
// with the engine's name and description, made when they are read, unless
// the host set its own.
class TBoardAccessible final : public QAccessibleQuickItem {
public:
  explicit TBoardAccessible(Board* Item) : QAccessibleQuickItem(Item) {}

  QString text(QAccessible::Text Text) const override {
    if (Text != QAccessible::Name && Text != QAccessible::Description) return QAccessibleQuickItem::text(Text);
    const TQuickEngine& Engine = TQuickEngine::Of(*static_cast<Board*>(object()));
    const QString Host = Engine.Accessibility().HostText(Text);
    if (!Host.isEmpty()) return Host;
    return Text == QAccessible::Name ? Engine.defaultAccessibleName() : Engine.stateDescription();
  }

  // The child items, and the announcements' notification last.
  int childCount() const override { return QAccessibleQuickItem::childCount() + (Notice() != nullptr ? 1 : 0); }
  QAccessibleInterface* child(int Index) const override {
    if (Notice() != nullptr && Index == QAccessibleQuickItem::childCount())
      return QAccessible::queryAccessibleInterface(Notice());
    return QAccessibleQuickItem::child(Index);
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    if (Child != nullptr && Notice() != nullptr && Child->object() == Notice())
      return QAccessibleQuickItem::childCount();
    return QAccessibleQuickItem::indexOfChild(Child);
  }

private:
  QObject* Notice() const { return TQuickEngine::Of(*static_cast<Board*>(object())).accessibleNotice(); }
};

QAccessibleInterface* BoardAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String("plumo::Board") || !Object->isQuickItemType()) return nullptr;
  auto* Item = static_cast<Board*>(Object);
  // As Qt Quick has it: only an item with an Accessible attached object.
  if (!QQuickItemPrivate::get(Item)->isAccessible) return nullptr;
  return new TBoardAccessible(Item);
}

}  // namespace

void TQuickAccessibility::InstallFactory() {
  static const bool Installed = [] {
    QAccessible::installFactory(BoardAccessible);
    return true;
  }();
  (void)Installed;
}

void TQuickAccessibility::SetUp(QQuickItem& Item) {
  if (FAttached != nullptr) return;
  FAttached = AccessibleOf(Item);
  if (FAttached != nullptr && FAttached->role() == QAccessible::NoRole) FAttached->setRole(QAccessible::Canvas);
}

QString TQuickAccessibility::HostText(QAccessible::Text Text) const {
  if (FAttached == nullptr) return {};
  return Text == QAccessible::Name ? FAttached->name() : FAttached->description();
}

void TQuickAccessibility::Announce(QQuickItem& Item, QAccessible::Text Text, QAccessible::Event Change) const {
  if (!TStackleEngine::AccessibilityActive() || FAttached == nullptr || !HostText(Text).isEmpty()) return;
  QAccessibleEvent Event(&Item, Change);
  QAccessible::updateAccessibility(&Event);
}

}  // namespace plumo
