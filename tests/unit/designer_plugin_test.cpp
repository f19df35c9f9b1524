// The Designer plugin as QUiLoader meets it: a form that names the board and
// sets its properties becomes a board with those properties. This program
// does not link the board; every board here comes from the plugin.

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kBoardClass = QStringLiteral("plumo::TZarvoStackle");

std::unique_ptr<QWidget> Load(QIODevice& Form) {
  QUiLoader Loader;
  Loader.addPluginPath(QStringLiteral(PLUMO_DESIGNER_PLUGIN_DIR));
  std::unique_ptr<QWidget> Widget(Loader.load(&Form));
  EXPECT_TRUE(Widget) << qPrintable(Loader.errorString());
  return Widget;
}

}  // namespace

TEST(DesignerPlugin, OffersTheBoardUnderPlumo) {
  QPluginLoader Plugin(QStringLiteral(PLUMO_DESIGNER_PLUGIN_FILE));
  auto* Widget = qobject_cast<QDesignerCustomWidgetInterface*>(Plugin.instance());
  ASSERT_TRUE(Widget) << qPrintable(Plugin.errorString());
  EXPECT_EQ(Widget->name(), kBoardClass);
  EXPECT_EQ(Widget->group(), QStringLiteral("Plumo"));
  EXPECT_EQ(Widget->includeFile(), QStringLiteral("plumo/ZarvoStackle.h"));
  EXPECT_FALSE(Widget->isContainer());
  EXPECT_FALSE(Widget->icon().isNull());
  EXPECT_FALSE(Widget->toolTip().isEmpty());
  EXPECT_FALSE(Widget->whatsThis().isEmpty());

  // What the widget box drops on a form is a board as a new one is.
  QByteArray Xml = Widget->domXml().toUtf8();
  QBuffer Buffer(&Xml);
  const std::unique_ptr<QWidget> Dropped = Load(Buffer);
  const std::unique_ptr<QWidget> Fresh(Widget->createWidget(nullptr));
  ASSERT_TRUE(Dropped && Fresh);
  EXPECT_EQ(QString::fromLatin1(Dropped->metaObject()->className()), kBoardClass);
  const QMetaObject& Board = *Fresh->metaObject();
  ASSERT_GT(Board.propertyCount(), Board.propertyOffset());
  for (int Index = Board.propertyOffset(); Index < Board.propertyCount(); ++Index) {
    const char* Name = Board.property(Index).name();
    EXPECT_EQ(Dropped->property(Name), Fresh->property(Name)) << Name;
  }
}

TEST(DesignerPlugin, LoaderBuildsTheBoardOfAForm) {
  QFile Form(QStringLiteral(PLUMO_TEST_FORM));
  ASSERT_TRUE(Form.open(QIODevice::ReadOnly));
  const std::unique_ptr<QWidget> Window = Load(Form);
  ASSERT_TRUE(Window);
  auto* Board = Window->findChild<QWidget*>(QStringLiteral("board"));
  ASSERT_TRUE(Board);
  EXPECT_EQ(QString::fromLatin1(Board->metaObject()->className()), kBoardClass);
  EXPECT_EQ(Board->property("color").value<QColor>(), QColor(0, 0, 128));
  EXPECT_EQ(Board->property("gridColor").value<QColor>(), QColor(255, 255, 0));
  EXPECT_EQ(Board->property("blockSize").toInt(), 10);
  EXPECT_EQ(Board->property("rows").toInt(), 12);
  EXPECT_EQ(Board->property("columns").toInt(), 7);
  EXPECT_TRUE(Board->property("drawGrid").toBool());
  EXPECT_EQ(Board->property("pieces").toStringList(),
            QStringList({QStringLiteral("Bar;clRed;3;111"), QStringLiteral("Dot;$0000FF00;1;1")}));
  // Real properties, not dynamic ones that change nothing.
  EXPECT_TRUE(Board->dynamicPropertyNames().isEmpty());

  // The layout keeps the size that the well asks for.
  Window->show();
  Window->resize(Window->sizeHint() * 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(Board->width(), 7 * 10 + 1);
  EXPECT_EQ(Board->height(), 12 * 10 + 1);
}
