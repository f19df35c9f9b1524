#include "ZarvoStacklePlugin.h"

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
    Painter.fillRect(1 + Column * (kIconCell + 1), 1 + Row * (kIconCell + 1), kIconCell, kIconCell, Fill);
  };
  for (int Column : {0, 1, 2, 3}) Cell(Column, 3, Qt::red);
  Cell(0, 2, Qt::red);
  for (int Row : {0, 1, 2}) Cell(2, Row, Qt::blue);
  Cell(3, 2, Qt::blue);
  return QIcon(Image);
}

}  // namespace

TZarvoStacklePlugin::TZarvoStacklePlugin(QObject* Parent) : QObject(Parent) {}

QString TZarvoStacklePlugin::name() const { return QStringLiteral("plumo::TZarvoStackle"); }
QString TZarvoStacklePlugin::group() const { return QStringLiteral("Plumo"); }
QString TZarvoStacklePlugin::includeFile() const { return QStringLiteral("plumo/ZarvoStackle.h"); }
QIcon TZarvoStacklePlugin::icon() const { return MakeIcon(); }
bool TZarvoStacklePlugin::isContainer() const { return false; }

QString TZarvoStacklePlugin::toolTip() const { return tr("Falling-block board"); }

QString TZarvoStacklePlugin::whatsThis() const {
  return tr("A well of rows and columns in which pieces fall, settle and fill rows. "
            "The host drives it with moveDown() from a timer and the moves from its keys, "
            "and hears of full rows, new pieces and the end through signals.");
}

// The properties as a new board has them, so that the property editor shows
// them from the start.
QString TZarvoStacklePlugin::domXml() const {
  return QStringLiteral(R"(<ui language="c++" displayname="Board">
 <widget class="plumo::TZarvoStackle" name="board">
  <property name="color"><color><red>0</red><green>0</green><blue>0</blue></color></property>
  <property name="gridColor"><color><red>255</red><green>255</green><blue>255</blue></color></property>
  <property name="blockSize"><number>16</number></property>
  <property name="rows"><number>20</number></property>
  <property name="columns"><number>9</number></property>
  <property name="drawGrid"><bool>false</bool></property>
  <property name="useDefaultPieces"><bool>false</bool></property>
 </widget>
</ui>
)");
}

QWidget* TZarvoStacklePlugin::createWidget(QWidget* Parent) { return new TZarvoStackle(Parent); }

bool TZarvoStacklePlugin::isInitialized() const { return FInitialized; }
void TZarvoStacklePlugin::initialize(QDesignerFormEditorInterface*) { FInitialized = true; }

}  // namespace plumo
