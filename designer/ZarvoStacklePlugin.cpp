/*
 * Describes the board widget to Qt Designer: how it is listed in the widget box, the XML that a
 * dropped board starts with, and a factory for live instances. The starting properties come from
 * kBoardProperties, where each entry marked for the form is turned into XML by FormValue(). The
 * class name is written out in both name() and domXml(), and the two must agree.
 */
#include "ZarvoStacklePlugin.h"

#include <plumo/BoardProperties.h>
#include <plumo/ZarvoStackle.h>

#include <QPainter>
#include <QPixmap>

namespace plumo {

namespace {

constexpr int kIconSize = 32;
constexpr int kIconCell = 6;

// A well with a few settled cells and an L falling into it.
QIcon MakeIcon() {
  QPixmap Image(kIconSize, kIconSize);
  Image.fill(Qt::black);
  QPainter Painter(&Image);
  const auto Cell = [&](int Column, int Row, QColor Fill) {
    // A cell takes 7 pixels with its gap: column 3 starts at 1 + 3 * 7 = 22 and covers pixels 22
    // to 27, inside the 32-pixel image.
    Painter.fillRect(1 + Column * (kIconCell + 1), 1 + Row * (kIconCell + 1), kIconCell, kIconCell, Fill);
  };
  for (int Column : {0, 1, 2, 3}) Cell(Column, 3, Qt::red);
  Cell(0, 2, Qt::red);
  for (int Row : {0, 1, 2}) Cell(2, Row, Qt::blue);
  Cell(3, 2, Qt::blue);
  return QIcon(Image);
}

// A new board's value of Entry as a form writes it.
QString FormValue(const TBoardPropertyInfo& Entry) {
  // Through QByteArray, == compares the characters of the type name, not pointers.
  const QByteArray Type(Entry.Type);
  if (Type == "QColor") {
    // The default is a TColor, whose red is the low byte; ColorToRgb brings the channels into the
    // order QColor expects.
    const QColor Color = QColor::fromRgb(ColorToRgb(static_cast<TColor>(Entry.Default)));
    return QStringLiteral("<color><red>%1</red><green>%2</green><blue>%3</blue></color>")
        .arg(Color.red())
        .arg(Color.green())
        .arg(Color.blue());
  }
  if (Type == "bool") return Entry.Default != 0 ? QStringLiteral("<bool>true</bool>") : QStringLiteral("<bool>false</bool>");
  // Whatever is neither QColor nor bool ends here, so a type that is not numeric needs a branch of
  // its own above.
  return QStringLiteral("<number>%1</number>").arg(Entry.Default);
}

}  // namespace

TZarvoStacklePlugin::TZarvoStacklePlugin(QObject* Parent) : QObject(Parent) {}

QString TZarvoStacklePlugin::name() const { return QStringLiteral("plumo::TZarvoStackle"); }
QString TZarvoStacklePlugin::group() const { return QStringLiteral("Plumo"); }
QString TZarvoStacklePlugin::includeFile() const { return QStringLiteral("plumo/ZarvoStackle.h"); }
// A QPixmap needs a live QGuiApplication, so the icon is drawn on request and must not become a
// namespace-level static.
QIcon TZarvoStacklePlugin::icon() const { return MakeIcon(); }
bool TZarvoStacklePlugin::isContainer() const { return false; }

QString TZarvoStacklePlugin::toolTip() const { return tr("Falling-block board"); }

QString TZarvoStacklePlugin::whatsThis() const {
  return tr("A well of rows and columns in which pieces fall, settle and fill rows. "
            "The host drives it with moveDown() from a timer and the moves from its keys, "
            "and hears of full rows, new pieces and the end through signals.");
}

// The properties that the list marks for Designer's form, as a new board
// has them, so that the property editor shows them from the start.
QString TZarvoStacklePlugin::domXml() const {
  QString Xml = QStringLiteral("<ui language=\"c++\" displayname=\"Board\">\n"
                               " <widget class=\"plumo::TZarvoStackle\" name=\"board\">\n");
  for (const TBoardPropertyInfo& Entry : kBoardProperties) {
    if (!Entry.InDesignerForm) continue;
    // Both texts go into one arg() call, so a percent sign in the first cannot be taken for the
    // place of the second.
    Xml += QStringLiteral("  <property name=\"%1\">%2</property>\n").arg(QLatin1String(Entry.Name), FormValue(Entry));
  }
  return Xml + QStringLiteral(" </widget>\n</ui>\n");
}

QWidget* TZarvoStacklePlugin::createWidget(QWidget* Parent) { return new TZarvoStackle(Parent); }

bool TZarvoStacklePlugin::isInitialized() const { return FInitialized; }
// Nothing here needs the form editor, and a repeated call changes nothing.
void TZarvoStacklePlugin::initialize(QDesignerFormEditorInterface*) { FInitialized = true; }

}  // namespace plumo
