// The one list of the board's properties (PLUMO_BOARD_PROPERTIES) against
// every place that has to name each of them: both faces with their change
// signals, defaults, limits and refusals during a game, the Designer
// plugin's new board, tests/package/BoardInFull.qml, the reference of the
// QML example's benchmark and the docs' tables. A failure names the place.

#include <plumo/Board.h>
#include <plumo/BoardProperties.h>
#include <plumo/ZarvoStackle.h>

#include <QFile>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QQuickWindow>
#include <QRegularExpression>
#ifdef PLUMO_DESIGNER_PLUGIN_FILE
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#endif

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using plumo::kBoardProperties;
using plumo::TBoardPropertyInfo;

QString Read(const char* Path) {
  QFile File(QString::fromUtf8(PLUMO_SOURCE_DIR) + QLatin1Char('/') + QLatin1String(Path));
  EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Path;
  return QString::fromUtf8(File.readAll());
}

// The lines of the Markdown table in Text whose header begins with Header.
QString TableOf(const QString& Text, const QString& Header) {
  const qsizetype Start = Text.indexOf(Header);
  if (Start < 0) return {};
  QString Table;
  for (const QString& Line : Text.mid(Start).split(QLatin1Char('\n'))) {
    if (!Line.startsWith(QLatin1Char('|'))) break;
    Table += Line + QLatin1Char('\n');
  }
  return Table;
}

// Whether Pattern, a regular expression, stands in Text as a whole word.
bool HasWord(const QString& Text, const QString& Pattern) {
  return Text.contains(QRegularExpression(QStringLiteral("\\b") + Pattern + QStringLiteral("(?!\\w)")));
}

QString Capitalized(const char* Name) {
  QString Text = QString::fromLatin1(Name);
  Text[0] = Text[0].toUpper();
  return Text;
}

// The property's value as the list holds it, in the face's Qt type; invalid
// for the pieces, whose default is the built-in list.
QVariant ListDefault(const TBoardPropertyInfo& Entry) {
  const QByteArray Type(Entry.Type);
  if (Type == "QColor") return QColor(plumo::ColorToRgb(static_cast<plumo::TColor>(Entry.Default)));
  if (Type == "int") return static_cast<int>(Entry.Default);
  if (Type == "bool") return Entry.Default != 0;
  return {};
}

// A value other than Current that the property keeps when written.
QVariant OtherValue(const TBoardPropertyInfo& Entry, const QVariant& Current) {
  const QByteArray Type(Entry.Type);
  if (Type == "QColor") return Current.value<QColor>() == QColor(1, 2, 3) ? QColor(4, 5, 6) : QColor(1, 2, 3);
  if (Type == "bool") return !Current.toBool();
  if (Type == "int") return static_cast<int>(Current.toInt() == Entry.Lowest ? Entry.Lowest + 1 : Entry.Lowest);
  return QStringList{QStringLiteral("Dot;clRed;1;1")};
}

struct WidgetFace {
  static constexpr const char* kPlace = "the widget (widget/include/plumo/ZarvoStackle.h)";
  plumo::TZarvoStackle Board;
};

struct QuickFace {
  static constexpr const char* kPlace = "the Qt Quick item (quick/include/plumo/Board.h)";
  QQuickWindow Window;
  plumo::Board& Board = *new plumo::Board(Window.contentItem());
};

template <class Face>
class FaceProperties : public testing::Test {};

struct FaceNames {
  template <class Face>
  static std::string GetName(int) {
    return std::is_same_v<Face, WidgetFace> ? "widget" : "quick";
  }
};

using BothFaces = testing::Types<WidgetFace, QuickFace>;
TYPED_TEST_SUITE(FaceProperties, BothFaces, FaceNames);

// Each entry is a property of the face with the list's type, access and
// change signal, and the face has no property of its own that the list
// lacks.
TYPED_TEST(FaceProperties, DeclareEveryPropertyOfTheList) {
  TypeParam F;
  const QMetaObject& Meta = *F.Board.metaObject();
  std::set<std::string> Listed;
  for (const TBoardPropertyInfo& Entry : kBoardProperties) {
    SCOPED_TRACE(testing::Message() << TypeParam::kPlace << ", property " << Entry.Name);
    Listed.insert(Entry.Name);
    const int Index = Meta.indexOfProperty(Entry.Name);
    ASSERT_GE(Index, 0) << "no Q_PROPERTY";
    const QMetaProperty Property = Meta.property(Index);
    const char* Type = std::is_same_v<TypeParam, QuickFace> ? Entry.QuickType : Entry.Type;
    EXPECT_STREQ(Property.typeName(), Type) << "the Q_PROPERTY's type";
    EXPECT_EQ(Property.isWritable(), Entry.Writable) << "the Q_PROPERTY's WRITE";
    ASSERT_TRUE(Property.hasNotifySignal()) << "no NOTIFY signal";
    EXPECT_EQ(Property.notifySignal().name(), QByteArray(Entry.Name) + "Changed") << "the NOTIFY signal";
    // As Qt Widgets' valueChanged(int), the widget's carries the new value;
    // as Qt Quick's own, the item's carries nothing.
    if constexpr (std::is_same_v<TypeParam, WidgetFace>) {
      EXPECT_EQ(Property.notifySignal().parameterCount(), 1) << "the NOTIFY signal's parameters";
      EXPECT_EQ(Property.notifySignal().parameterMetaType(0), Property.metaType()) << "the NOTIFY signal's parameter";
    } else {
      EXPECT_EQ(Property.notifySignal().parameterCount(), 0) << "the NOTIFY signal's parameters";
    }
  }
  for (int Index = Meta.propertyOffset(); Index < Meta.propertyCount(); ++Index)
    EXPECT_TRUE(Listed.count(Meta.property(Index).name()))
        << TypeParam::kPlace << " has the property " << Meta.property(Index).name()
        << ", which PLUMO_BOARD_PROPERTIES (engine/include/plumo/BoardProperties.h) lacks";
}

// A new board holds the list's defaults; an int written beyond its limits
// keeps the nearest limit; during a game a new value is refused where the
// list says so, kept for the next new game where it says Deferred (not
// applied by the game's end), and kept at once everywhere else.
TYPED_TEST(FaceProperties, FollowTheListsDefaultsLimitsAndRefusals) {
  TypeParam F;
  auto& B = F.Board;
  for (const TBoardPropertyInfo& Entry : kBoardProperties) {
    SCOPED_TRACE(testing::Message() << TypeParam::kPlace << ", property " << Entry.Name);
    const QVariant Default = ListDefault(Entry);
    if (Default.isValid()) {
      EXPECT_EQ(B.property(Entry.Name), Default) << "a new board's value";
    }
    if (!Entry.Writable || QByteArray(Entry.Type) != "int") continue;
    const QVariant Held = B.property(Entry.Name);
    for (const std::int64_t Limit : {Entry.Lowest, Entry.Highest}) {
      const std::int64_t Beyond = Limit == Entry.Lowest ? Limit - 1 : Limit + 1;
      if (Beyond < std::numeric_limits<int>::min() || Beyond > std::numeric_limits<int>::max()) continue;
      B.setProperty(Entry.Name, static_cast<int>(Beyond));
      EXPECT_EQ(B.property(Entry.Name).toInt(), Limit) << "written " << Beyond;
    }
    B.setProperty(Entry.Name, Held);
  }

  B.newGame();
  ASSERT_TRUE(B.isRunning());
  std::vector<std::tuple<const TBoardPropertyInfo*, QVariant, QVariant>> Waiting;
  for (const TBoardPropertyInfo& Entry : kBoardProperties) {
    if (!Entry.Writable) continue;
    SCOPED_TRACE(testing::Message() << TypeParam::kPlace << ", property " << Entry.Name << " during a game");
    const QVariant Held = B.property(Entry.Name);
    const QVariant Other = OtherValue(Entry, Held);
    B.setProperty(Entry.Name, Other);
    EXPECT_EQ(B.property(Entry.Name), Entry.RefusedWhileRunning ? Held : Other)
        << (Entry.RefusedWhileRunning ? "the list says refused" : "the list says allowed");
    if (Entry.DeferredWhileRunning) {
      Waiting.emplace_back(&Entry, Held, Other);
    } else {
      B.setProperty(Entry.Name, Held);
    }
  }
  B.stopGame();
  for (const auto& [Entry, Held, Other] : Waiting)
    EXPECT_EQ(B.property(Entry->Name), Held) << TypeParam::kPlace << ", " << Entry->Name << " after the game";
  B.newGame();
  for (const auto& [Entry, Held, Other] : Waiting)
    EXPECT_EQ(B.property(Entry->Name), Other) << TypeParam::kPlace << ", " << Entry->Name << " at the next new game";
}

// The Designer plugin's new board sets exactly the properties that the list
// marks Form, each to the value of a new board.
TEST(DesignerPlugin, NewBoardSetsThePropertiesOfTheList) {
#ifndef PLUMO_DESIGNER_PLUGIN_FILE
  GTEST_SKIP() << "built without the Designer plugin";
#else
  QPluginLoader Plugin(QStringLiteral(PLUMO_DESIGNER_PLUGIN_FILE));
  auto* Widget = qobject_cast<QDesignerCustomWidgetInterface*>(Plugin.instance());
  ASSERT_TRUE(Widget) << qPrintable(Plugin.errorString());
  const QString Xml = Widget->domXml();
  for (const TBoardPropertyInfo& Entry : kBoardProperties) {
    const bool Set = Xml.contains(QStringLiteral("<property name=\"%1\">").arg(QLatin1String(Entry.Name)));
    EXPECT_EQ(Set, Entry.InDesignerForm) << "designer/ZarvoStacklePlugin.cpp: domXml() " << (Set ? "sets " : "lacks ")
                                         << Entry.Name;
  }
#endif
}

// Every property in the QML file that uses Board in full (which qmllint
// checks), in the stand-in of the QML example's benchmark and in both docs'
// tables.
TEST(PropertyList, EveryPlaceThatListsThePropertiesNamesEach) {
  const QString InFull = Read("tests/package/BoardInFull.qml");
  const QString Stand = Read("bench/quick_reference/Board.qml");
  const QString WidgetTable = TableOf(Read("docs/embedding.md"), QStringLiteral("| Property | Type | New board |"));
  const QString QuickTable = TableOf(Read("docs/qml-board.md"), QStringLiteral("| Property | Type | Default |"));
  ASSERT_FALSE(WidgetTable.isEmpty()) << "docs/embedding.md: no table of properties";
  ASSERT_FALSE(QuickTable.isEmpty()) << "docs/qml-board.md: no table of properties";
  for (const TBoardPropertyInfo& Entry : kBoardProperties) {
    const QString Name = QString::fromLatin1(Entry.Name);
    SCOPED_TRACE(Entry.Name);
    if (Entry.Writable) {
      EXPECT_TRUE(HasWord(InFull, Name + QStringLiteral("\\s*:"))) << "tests/package/BoardInFull.qml writes no " << Entry.Name;
    }
    EXPECT_TRUE(HasWord(InFull, QStringLiteral("board\\.") + Name)) << "tests/package/BoardInFull.qml reads no " << Entry.Name;
    EXPECT_TRUE(HasWord(InFull, QStringLiteral("on") + Capitalized(Entry.Name) + QStringLiteral("Changed")))
        << "tests/package/BoardInFull.qml has no on" << qPrintable(Capitalized(Entry.Name)) << "Changed";
    EXPECT_TRUE(HasWord(Stand, Name)) << "bench/quick_reference/Board.qml lacks " << Entry.Name;
    EXPECT_TRUE(WidgetTable.contains(QLatin1Char('`') + Name + QLatin1Char('`')))
        << "docs/embedding.md: the table of properties lacks " << Entry.Name;
    EXPECT_TRUE(QuickTable.contains(QLatin1Char('`') + Name + QLatin1Char('`')))
        << "docs/qml-board.md: the table of properties lacks " << Entry.Name;
  }
}

}  // namespace
