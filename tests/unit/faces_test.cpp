// What the two faces of the board share, run once over each: the widget and
// the Qt Quick item. Their defaults, properties and change signals, the
// signals of a game, pause, the next piece, the rows removed, the named
// results of gravity, the kinds as pieceInfo() describes them, and what a
// receiver of the board's signals may do: start a new game, or destroy it.

#include "BoardProbe.h"

#include <plumo/Board.h>
#include <plumo/ZarvoStackle.h>

#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The widget, shown at its own size. It lives on the heap, so that a
// receiver may delete it; a probe, so that its own readers can be compared.
struct WidgetFace {
  using Type = plumo::TZarvoStackle;
  static constexpr const char* kName = "widget";
  static constexpr const char* kClass = "plumo::TZarvoStackle";
  QPointer<Probe> Owned = new Probe;
  Probe& Board = *Owned;
  WidgetFace() { Board.show(); }
  ~WidgetFace() { delete Owned; }
  QImage Shot() { return Board.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QSize Size() const { return QSize(Board.Width(), Board.Height()); }

  // The state behind the Qt property Name as the widget's own readers and
  // fields hold it; none for a property that has no such twin.
  QVariant Twin(const QByteArray& Name) const {
    Probe& B = Board;
    if (Name == "color") return QColor(plumo::ColorToRgb(B.Color()));
    if (Name == "gridColor") return QColor(plumo::ColorToRgb(B.GridColor()));
    if (Name == "blockSize") return int(B.BlockSize());
    if (Name == "rows") return int(B.Rows());
    if (Name == "columns") return int(B.Columns());
    if (Name == "drawGrid") return B.DrawGrid();
    if (Name == "useDefaultPieces") return B.UseDefaultPieces;
    if (Name == "seed") return B.FixedSeed() ? int(*B.FixedSeed()) : -1;
    if (Name == "running") return B.FRunning;
    if (Name == "nextPiece") return B.FRunning ? B.FNextIndex : -1;
    if (Name == "pieces") {
      QStringList Lines;  // the lines are kept as UTF-8
      for (const std::string& Line : B.GetPieces()) Lines.append(QString::fromUtf8(Line));
      return Lines;
    }
    return {};
  }
};

// The item at its implicit size, in a window of its own.
struct QuickFace {
  using Type = plumo::Board;
  static constexpr const char* kName = "quick";
  static constexpr const char* kClass = "plumo::Board";
  QQuickWindow Window;
  plumo::Board& Board = *new plumo::Board(Window.contentItem());
  QuickFace() {
    Window.resize(500, 900);
    Window.show();
  }
  QImage Shot() {
    return Window.grabWindow().copy(0, 0, qRound(Board.width()), qRound(Board.height())).convertToFormat(QImage::Format_RGB32);
  }
  QSize Size() const { return QSize(qRound(Board.implicitWidth()), qRound(Board.implicitHeight())); }
  QVariant Twin(const QByteArray&) const { return {}; }
};

// The seven built-in kinds, the default of pieces.
const QStringList kBuiltIn = {"Stick;clWhite;4;0100010001000100", "Block;clRed;2;1111",
                              "Z;clLime;3;110011000",             "S;clAqua;3;011110000",
                              "T;clFuchsia;3;010111000",          "L;clBlue;3;010010011",
                              "Inverse L;clYellow;3;010010110"};

// The well's cells as the face shows them, row by row from the top: '.'
// empty, '#' not.
template <class Face>
std::string WellOf(Face& F) {
  const QImage Image = F.Shot();
  const auto& B = F.Board;
  const int Side = B.blockSize();
  std::string Text;
  for (int Y = 1; Y <= B.rows(); ++Y) {
    for (int X = 1; X <= B.columns(); ++X)
      Text += Image.pixelColor((X - 1) * Side + Side / 2, (Y - 1) * Side + Side / 2) == B.color() ? '.' : '#';
    Text += '\n';
  }
  return Text;
}

template <class Face>
class Faces : public testing::Test {
protected:
  Face F;
  typename Face::Type& B = F.Board;

  std::string Well() { return WellOf(F); }
  int Step() { return static_cast<int>(B.moveDown()); }
  // Drops the piece and lets it land.
  void Land() {
    B.drop();
    while (Step() == 1) {
    }
  }
  // The widget's own readers hold what its Qt properties show.
  void ExpectTwinsAgree() {
    for (const char* Name : {"color", "gridColor", "blockSize", "rows", "columns", "drawGrid", "pieces",
                             "useDefaultPieces", "seed", "running", "nextPiece"}) {
      const QVariant Twin = F.Twin(Name);
      if (Twin.isValid()) {
        EXPECT_EQ(Twin, B.property(Name)) << Name;
      }
    }
  }
};

struct FaceNames {
  template <class Face>
  static std::string GetName(int) {
    return Face::kName;
  }
};

using BothFaces = testing::Types<WidgetFace, QuickFace>;
TYPED_TEST_SUITE(Faces, BothFaces, FaceNames);

// A property's value to compare: the pieces as lines, which the item reads
// as a list of values holding them.
QVariant Comparable(const QVariant& Value) {
  if (Value.metaType() == QMetaType::fromType<QVariantList>()) return Value.toStringList();
  return Value;
}

// The definition lines that a face's pieces() holds.
template <class List>
QStringList LinesOf(const List& Pieces) {
  return QVariant::fromValue(Pieces).toStringList();
}

// The colour in pieceInfo()'s answer.
QColor ColorOf(const QVariant& Info) { return Info.toMap().value("color").value<QColor>(); }

constexpr int kEnded = -1, kLanded = 0, kFell = 1, kHeld = 2;

// Dots in a well two columns wide: every second dot, shifted left, fills the
// bottom row.
void Dots(auto& Board, int Rows = 4) {
  Board.setPieces({"Dot;clRed;1;1"});
  Board.setColumns(2);
  Board.setRows(Rows);
}

}  // namespace

TYPED_TEST(Faces, ConstructedWithDefaults) {
  auto& B = this->B;
  EXPECT_EQ(B.color(), QColor(Qt::black));
  EXPECT_EQ(B.gridColor(), QColor(Qt::white));
  EXPECT_EQ(B.blockSize(), 16);
  EXPECT_EQ(B.rows(), 20);
  EXPECT_EQ(B.columns(), 9);
  EXPECT_FALSE(B.drawGrid());
  EXPECT_EQ(LinesOf(B.pieces()), kBuiltIn);
  EXPECT_FALSE(B.useDefaultPieces());
  EXPECT_FALSE(B.isRunning());
  EXPECT_EQ(B.seed(), -1);
  EXPECT_EQ(this->F.Size(), QSize(9 * 16 + 1, 20 * 16 + 1));
  this->ExpectTwinsAgree();
  B.setColumns(12);
  B.setBlockSize(10);
  EXPECT_EQ(this->F.Size(), QSize(121, 201));
}

// Written through the meta-object, as QML, Designer and uic write them,
// properties keep what their limits allow and read back what they kept; the
// widget's own readers hold the same. The read-only ones refuse writes, pause
// needs a game, and the size and the kinds are locked while one runs.
TYPED_TEST(Faces, PropertiesKeepWhatTheirLimitsAllow) {
  auto& B = this->B;
  EXPECT_STREQ(B.metaObject()->className(), TypeParam::kClass);
  struct Case {
    const char* Name;
    QVariant Written, Kept;
    QSize Size = {};  // the face's size after the write, where it matters
  };
  const QStringList Lines = {"Würfel;clRed;1;1", "B;clLime;2;11"};
  const Case Cases[] = {
      {"columns", 12, 12, {12 * 16 + 1, 321}},
      {"columns", 1000, 30, {30 * 16 + 1, 321}},
      {"rows", 300, 50, {481, 50 * 16 + 1}},
      {"rows", -3, 2, {481, 2 * 16 + 1}},
      {"blockSize", 300, 255, {30 * 255 + 1, 2 * 255 + 1}},
      {"blockSize", -1, 0, {1, 1}},
      {"blockSize", 8, 8, {30 * 8 + 1, 2 * 8 + 1}},
      {"color", QColor(255, 0, 0), QColor(255, 0, 0)},
      {"color", QColor(), QColor(255, 0, 0)},  // an invalid colour is ignored
      {"gridColor", QColor(0, 0x80, 0xFF, 0x10), QColor(0, 0x80, 0xFF)},
      {"drawGrid", true, true},
      {"pieces", Lines, Lines},
      {"useDefaultPieces", true, true},
      {"seed", 7, 7},
      {"seed", -9, -1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Name << " := " << C.Written.toString().toStdString());
    EXPECT_TRUE(B.setProperty(C.Name, C.Written));
    EXPECT_EQ(Comparable(B.property(C.Name)), C.Kept);
    const QVariant Twin = this->F.Twin(C.Name);
    if (Twin.isValid()) {
      EXPECT_EQ(Twin, C.Kept) << "the widget's own reader";
    }
    if (C.Size.isValid()) {
      EXPECT_EQ(this->F.Size(), C.Size);
    }
  }

  for (const char* ReadOnly : {"running", "nextPiece", "lines"})
    EXPECT_FALSE(B.setProperty(ReadOnly, 1)) << ReadOnly;
  EXPECT_FALSE(B.property("running").toBool());
  EXPECT_EQ(B.property("nextPiece").toInt(), -1);
  EXPECT_EQ(B.property("lines").toInt(), 0);
  B.setProperty("paused", true);
  EXPECT_FALSE(B.isPaused()) << "no game to pause";
  this->ExpectTwinsAgree();

  B.newGame();
  EXPECT_TRUE(B.property("running").toBool());
  const int Next = B.property("nextPiece").toInt();
  EXPECT_TRUE(Next >= 0 && Next < kBuiltIn.size()) << Next << ": one of the built-in kinds, which useDefaultPieces loads";
  B.setProperty("paused", true);
  EXPECT_TRUE(B.isPaused());
  this->ExpectTwinsAgree();
  B.setProperty("columns", 9);
  B.setProperty("rows", 10);
  B.setProperty("blockSize", 16);
  B.setProperty("pieces", QStringList{"X;clRed;1;1"});
  EXPECT_EQ(B.columns(), 30);
  EXPECT_EQ(B.rows(), 2);
  EXPECT_EQ(B.blockSize(), 8);
  EXPECT_EQ(LinesOf(B.pieces()), Lines);
  EXPECT_EQ(this->F.Size(), QSize(241, 17));
  this->ExpectTwinsAgree();
}

// Every property announces each real change once, through the signal its
// meta-property names, with the new value; writes of the value held, writes
// the limits turn into it (any negative seed is the clock's -1), and writes
// refused during a game say nothing, the last keeping the value.
TYPED_TEST(Faces, PropertiesAnnounceRealChangesOnly) {
  struct Case {
    const char* Name;
    QVariant Same, Other, Limited, Refused;
  };
  const Case Cases[] = {
      {"color", QColor(Qt::black), QColor(Qt::red), QColor(255, 0, 0, 7), {}},
      {"gridColor", QColor(Qt::white), QColor(Qt::blue), {}, {}},
      {"blockSize", 16, 20, {}, 8},
      {"rows", 20, 50, 60, 10},
      {"columns", 9, 2, -4, 10},
      {"columns", 9, 30, 31, 10},
      {"drawGrid", false, true, {}, {}},
      {"pieces", kBuiltIn, QStringList{"Block;clRed;2;1111"}, {}, QStringList{"Dot;clRed;1;1"}},
      {"useDefaultPieces", false, true, {}, {}},
      {"seed", -1, 7, {}, {}},
      {"seed", -9, 0, {}, {}},
      {"seed", -5, 7, {}, {}},
      {"paused", false, true, {}, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Name << " to " << C.Other.toString().toStdString());
    TypeParam F;
    auto& B = F.Board;
    if (C.Name == std::string("paused")) B.newGame();  // only a game can pause
    const QMetaProperty Property = B.metaObject()->property(B.metaObject()->indexOfProperty(C.Name));
    ASSERT_TRUE(Property.hasNotifySignal());
    EXPECT_EQ(Property.notifySignal().name(), QByteArray(C.Name) + "Changed");
    QSignalSpy Spy(&B, Property.notifySignal());
    B.setProperty(C.Name, C.Same);
    EXPECT_EQ(Spy.count(), 0) << "the value held";
    B.setProperty(C.Name, C.Other);
    ASSERT_EQ(Spy.count(), 1) << "a new value";
    if (!Spy.at(0).isEmpty()) {
      EXPECT_EQ(Spy.at(0).at(0), B.property(C.Name)) << "the widget's signal carries the new value";
    }
    B.setProperty(C.Name, C.Other);
    if (C.Limited.isValid()) B.setProperty(C.Name, C.Limited);
    EXPECT_EQ(Spy.count(), 1) << "the same value again";
    if (C.Refused.isValid()) {
      B.newGame();
      ASSERT_TRUE(B.isRunning());
      B.setProperty(C.Name, C.Refused);
      EXPECT_EQ(Spy.count(), 1) << "refused during a game";
      EXPECT_EQ(Comparable(B.property(C.Name)), C.Other);
    }
  }

  // running: a start and an end each once, however they come.
  auto& B = this->B;
  B.setPieces({"Square;clRed;3;111111111"});
  B.setRows(4);
  B.setColumns(4);
  std::vector<bool> Values;
  QObject::connect(&B, &TypeParam::Type::runningChanged, [&] { Values.push_back(B.isRunning()); });
  B.newGame();
  B.stopGame();
  B.stopGame();
  B.newGame();
  B.newGame();  // over a running game: it stops, then starts
  while (B.isRunning()) this->Land();
  EXPECT_EQ(Values, (std::vector<bool>{true, false, true, false, true, false}));
}

// Dots in a well two columns wide, every second one moved left: every second
// landing fills the bottom row, and the well never fills up.
TYPED_TEST(Faces, SignalsReportEachLanding) {
  using Face = typename TypeParam::Type;
  auto& B = this->B;
  Dots(B, 3);
  B.setSeed(1);
  QSignalSpy Rows(&B, &Face::lineFull), Pieces(&B, &Face::newPiece), Ends(&B, &Face::gameEnded),
      Errors(&B, &Face::errorOccurred);
  B.newGame();
  ASSERT_EQ(Pieces.count(), 1);
  EXPECT_EQ(Pieces.at(0).at(0).toInt(), 0);
  for (int Landing = 0; Landing < 6; ++Landing) {
    if (Landing % 2 == 1) {
      EXPECT_TRUE(B.moveLeft());
    }
    B.drop();
    EXPECT_EQ(this->Step(), kLanded);
  }
  EXPECT_EQ(Pieces.count(), 7);
  ASSERT_EQ(Rows.count(), 3);
  for (const QVariantList& Arguments : Rows) EXPECT_EQ(Arguments.at(0).toInt(), 1);
  EXPECT_EQ(Ends.count(), 0);
  EXPECT_EQ(Errors.count(), 0);
}

// A landing that sticks out of the well and fills a row reports the end
// first, then the row, then the piece placed after it. Ts in a well of three
// by two: the first fills the bottom row, which leaves its top cell there;
// the second stops on that cell, filling the top row and sticking out.
// After the end gravity does nothing.
TYPED_TEST(Faces, LandingThatEndsTheGameReportsTheEndFirst) {
  using Face = typename TypeParam::Type;
  auto& B = this->B;
  B.setPieces({"T;clFuchsia;3;010111000"});
  B.setColumns(3);
  B.setRows(2);
  std::vector<std::string> Log;
  const auto Add = [&Log](const char* Name) {
    return [&Log, Name](auto... Value) { Log.push_back((std::string(Name) + ... + (" " + std::to_string(Value)))); };
  };
  QObject::connect(&B, &Face::gameEnded, Add("gameEnded"));
  QObject::connect(&B, &Face::lineFull, Add("lineFull"));
  QObject::connect(&B, &Face::newPiece, Add("newPiece"));
  QObject::connect(&B, &Face::errorOccurred, [&Log](const QString& Message) { Log.push_back(Message.toStdString()); });
  B.newGame();
  this->Land();
  ASSERT_EQ(Log, (std::vector<std::string>{"newPiece 0", "lineFull 1", "newPiece 0"}));
  ASSERT_TRUE(B.isRunning());
  Log.clear();
  int Result = kFell;
  for (int I = 0; I < 5 && Result == kFell; ++I) Result = this->Step();
  EXPECT_EQ(Result, kEnded);
  EXPECT_EQ(Log, (std::vector<std::string>{"gameEnded", "lineFull 1", "newPiece 0"}));
  EXPECT_FALSE(B.isRunning());

  Log.clear();
  const QImage Ended = this->F.Shot();
  EXPECT_EQ(this->Step(), kEnded);
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(this->F.Shot() == Ended) << "nothing on the board changed";
}

// Without a game every call of gravity and every move answers "nothing done"
// and changes nothing: no piece placed, no signal, the same pixels; before
// the first game and after a stop alike.
TYPED_TEST(Faces, MovesWithoutAGameDoNothing) {
  using Face = typename TypeParam::Type;
  const std::pair<const char*, std::function<int(Face&)>> Calls[] = {
      {"moveDown", [](Face& B) { return static_cast<int>(B.moveDown()); }},
      {"drop", [](Face& B) { return B.drop() ? 1 : kEnded; }},
      {"moveLeft", [](Face& B) { return B.moveLeft() ? 1 : kEnded; }},
      {"moveRight", [](Face& B) { return B.moveRight() ? 1 : kEnded; }},
      {"rotate", [](Face& B) { return B.rotate(1) ? 1 : kEnded; }},
  };
  for (const bool Played : {false, true}) {
    TypeParam F;
    auto& B = F.Board;
    if (Played) {
      B.newGame();
      B.stopGame();
    }
    QSignalSpy Pieces(&B, &Face::newPiece);
    const QImage Before = F.Shot();
    for (const auto& [Name, Call] : Calls)
      for (int Time = 0; Time < 3; ++Time) EXPECT_EQ(Call(B), kEnded) << Name << (Played ? " after a stop" : " before a game");
    EXPECT_EQ(Pieces.count(), 0) << (Played ? "after a stop" : "before a game");
    EXPECT_TRUE(F.Shot() == Before) << (Played ? "after a stop" : "before a game");
  }
}

// The cells of the well by colour, row by row from the top: '.' the well's
// colour, 'P' the piece's, 'g' the two blended half and half, '?' any other.
template <class Face>
std::string GhostWell(Face& F, QColor Piece) {
  const QImage Image = F.Shot();
  const auto& B = F.Board;
  const QColor Well = B.color();
  const QColor Half((Piece.red() + Well.red()) / 2, (Piece.green() + Well.green()) / 2,
                    (Piece.blue() + Well.blue()) / 2);
  const int Side = B.blockSize();
  std::string Text;
  for (int Y = 1; Y <= B.rows(); ++Y) {
    for (int X = 1; X <= B.columns(); ++X) {
      const QColor Cell = Image.pixelColor((X - 1) * Side + Side / 2, (Y - 1) * Side + Side / 2);
      Text += Cell == Well ? '.' : Cell == Piece ? 'P' : Cell == Half ? 'g' : '?';
    }
    Text += '\n';
  }
  return Text;
}

// With ghostPiece on, the landing place shows under the piece in the
// blended colour, follows every move, turn, fall and landing, and goes when
// the game stops; off (as on a new board), the same game shows none.
TYPED_TEST(Faces, GhostPieceShowsTheLandingPlace) {
  auto& B = this->B;
  const QColor Red(0xC0, 0x40, 0x20);
  B.setColor(QColor(0x20, 0x20, 0x60));
  B.setPieces({"L;$002040C0;3;100111000"});
  B.setColumns(5);
  B.setRows(6);
  EXPECT_FALSE(B.ghostPiece());
  B.newGame();
  B.moveDown();
  EXPECT_EQ(GhostWell(this->F, Red), ".P...\n.PPP.\n.....\n.....\n.....\n.....\n") << "off";

  QSignalSpy Changes(&B, &TypeParam::Type::ghostPieceChanged);
  B.setGhostPiece(true);
  EXPECT_EQ(Changes.count(), 1);
  EXPECT_EQ(GhostWell(this->F, Red), ".P...\n.PPP.\n.....\n.....\n.g...\n.ggg.\n") << "turned on";
  const std::pair<const char*, std::function<void()>> Moves[] = {
      {"P....\nPPP..\n.....\n.....\ng....\nggg..\n", [&B] { B.moveLeft(); }},
      {".PP..\n.P...\n.P...\n.gg..\n.g...\n.g...\n", [&B] { B.rotate(1); }},
      {".....\n.PP..\n.P...\n.Pg..\n.g...\n.g...\n", [&B] { B.moveDown(); }},  // the piece over it
      {".....\n.....\n.....\n.PP..\n.P...\n.P...\n", [&B] { B.drop(), B.rotate(-1), B.rotate(1); }},
      {".PPP.\n.g...\n.ggg.\n.PP..\n.P...\n.P...\n", [&B] { B.moveDown(); }},  // landed; the next one
  };
  for (std::size_t Step = 0; Step < std::size(Moves); ++Step) {
    Moves[Step].second();
    EXPECT_EQ(GhostWell(this->F, Red), Moves[Step].first) << "step " << Step;
  }
  B.stopGame();
  EXPECT_EQ(GhostWell(this->F, Red), ".PPP.\n.....\n.....\n.PP..\n.P...\n.P...\n")
      << "stopped: the landing place goes, the piece stays";
  B.newGame();
  B.moveDown();
  B.setGhostPiece(false);
  EXPECT_EQ(GhostWell(this->F, Red), ".P...\n.PPP.\n.....\n.....\n.....\n.....\n") << "turned off";
}

// The warnings given while it lives, the text after the item's "QML
// Board: " where it has one.
struct Warnings {
  static inline QStringList Seen;
  QtMessageHandler Previous = qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    if (Type == QtWarningMsg) Seen.append(Text.section(QStringLiteral("Board: "), -1));
  });
  Warnings() { Seen.clear(); }
  ~Warnings() { qInstallMessageHandler(Previous); }
};

// A definition read otherwise than it says, or a value limited, still loads
// or applies as the rules say, and warns once, naming the definition's
// index (empty lines counted) and the value used.
TYPED_TEST(Faces, DoubtfulValuesWarnOnce) {
  struct Case {
    const char* Name;
    QVariant Value;
    QStringList Expected;
  };
  const Case Cases[] = {
      {"pieces", QStringList{"A;clRed;2;1111", "", "B;clPink;1;1"},
       {"Piece 2: colour \"clPink\" is neither in the colour table nor a number; clWhite is used"}},
      {"pieces", QStringList{"A;$0000FF;7;1", "B;clRed;0;1", "C;clLime;four;1"},
       {"Piece 0: size 7 lies outside 1 to 5; 5 is used", "Piece 1: size 0 lies outside 1 to 5; 1 is used",
        "Piece 2: size \"four\" is no number; 4 is used"}},
      {"pieces", QStringList{"A;clred;5;1", "B;$8000;1;1", "C;12;3;1"}, {}},
      {"rows", 300, {"rows 300 lies outside 2 to 50; 50 is used"}},
      {"columns", 1, {"columns 1 lies outside 2 to 30; 2 is used"}},
      {"blockSize", -4, {"blockSize -4 lies outside 0 to 255; 0 is used"}},
      {"rows", 50, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Name << " := " << C.Value.toStringList().join(" | ").toStdString()
                                    << C.Value.toString().toStdString());
    TypeParam F;
    auto& B = F.Board;
    {
      const Warnings Log;
      B.setProperty(C.Name, C.Value);
      EXPECT_EQ(Log.Seen, C.Expected);
    }
    const Warnings Log;
    B.newGame();
    EXPECT_TRUE(B.isRunning()) << "loaded as the rules say";
    EXPECT_TRUE(Log.Seen.isEmpty()) << "warned once, not by the game: " << Log.Seen.join(", ").toStdString();
  }
}

// A definition that newGame() cannot load arrives as errorOccurred with the
// message for the user, and no game starts.
TYPED_TEST(Faces, BadDefinitionsArriveAsErrors) {
  struct Case {
    const char* Name;
    QStringList Pieces;
    QString Message;
  };
  const Case Cases[] = {
      {"empty shape", {"A;clRed;2;1010", "Bad;clRed;2;0000"}, "Piece 1 defines an empty matrix: \"0000\"."},
      {"no usable line", {""}, "No pieces to initialize."},
      {"no line", {}, "No pieces to initialize."},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TypeParam F;
    F.Board.setPieces(C.Pieces);
    QSignalSpy Errors(&F.Board, &TypeParam::Type::errorOccurred);
    F.Board.newGame();
    ASSERT_EQ(Errors.count(), 1);
    EXPECT_EQ(Errors.at(0).at(0).toString(), C.Message);
    EXPECT_FALSE(F.Board.isRunning());
  }
}

// A receiver of any of the board's signals may destroy it, in the middle of
// a landing, a new game, a drop or a write; the board then stops at once
// (the sanitizers see any later touch).
TYPED_TEST(Faces, SurvivesItsDeletionFromAnySignal) {
  using Face = typename TypeParam::Type;
  using Target = QPointer<Face>;
  struct Case {
    const char* Name;
    std::function<void(Face*, std::function<void()>)> Arm;
    std::function<void(Target&)> Trigger;  // steps until the board is gone
  };
  const auto On = [](auto Signal, std::function<void(Face*)> Before = {}) {
    return [Signal, Before](Face* B, std::function<void()> Kill) {
      if (Before) Before(B);
      QObject::connect(B, Signal, Kill);
    };
  };
  const auto Start = [](Face* B) { B->newGame(); };
  // The well is two by three, of dots. The second dot, moved left, fills
  // the bottom row; without the move the dots pile up until the third one
  // cannot fall.
  const auto RowDone = [](Target& B) {
    for (const auto& Step : std::initializer_list<std::function<void(Face*)>>{
             [](Face* I) { I->drop(); }, [](Face* I) { I->moveDown(); }, [](Face* I) { I->moveLeft(); },
             [](Face* I) { I->drop(); }, [](Face* I) { I->moveDown(); }})
      if (B) Step(B);
  };
  const auto Landing = [](Target& B) {
    B->drop();
    if (B) B->moveDown();
  };
  const auto Fill = [](Target& B) {
    for (int I = 0; I < 20 && B; ++I) B->moveDown();
  };
  const auto Restart = [](Target& B) { B->newGame(); };
  const Case Cases[] = {
      {"newPiece, new game", On(&Face::newPiece), Restart},
      {"newPiece, landing", On(&Face::newPiece, Start), Landing},
      {"nextPieceChanged, new game", On(&Face::nextPieceChanged), Restart},
      {"runningChanged, new game", On(&Face::runningChanged), Restart},
      {"runningChanged, end", On(&Face::runningChanged, Start), Fill},
      // Vertical dominoes in a well of two by two: the second one enters
      // over the first, and a drop lands it there, which ends the game.
      {"runningChanged, drop",
       On(&Face::runningChanged,
          [](Face* B) {
            B->setPieces({"A;clRed;2;1010"});
            B->setRows(2);
            B->newGame();
            B->moveDown();
            B->moveDown();
          }),
       [](Target& B) { B->drop(); }},
      {"gameEnded", On(&Face::gameEnded, Start), Fill},
      {"lineFull", On(&Face::lineFull, Start), RowDone},
      {"linesChanged", On(&Face::linesChanged, Start), RowDone},
      {"errorOccurred, definitions", On(&Face::errorOccurred, [](Face* B) { B->setPieces({"Bad;clRed;2;0000"}); }),
       Restart},
      {"colorChanged", On(&Face::colorChanged), [](Target& B) { B->setColor(Qt::blue); }},
      {"pausedChanged", On(&Face::pausedChanged, Start), [](Target& B) { B->setPaused(true); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TypeParam F;
    Face* Board = &F.Board;
    Dots(*Board, 3);
    Target Watch(Board);
    C.Arm(Board, [Board] { delete Board; });
    C.Trigger(Watch);
    EXPECT_TRUE(Watch.isNull());
  }
}

TYPED_TEST(Faces, StepIsOneEnumWithTheSameNamesAndValues) {
  const QMetaEnum Step = QMetaEnum::fromType<typename TypeParam::Type::Step>();
  ASSERT_TRUE(Step.isValid());
  EXPECT_STREQ(Step.name(), "Step");
  ASSERT_EQ(Step.keyCount(), 4);
  for (const auto& [Key, Value] : {std::pair{"Ended", kEnded}, {"Landed", kLanded}, {"Fell", kFell}, {"Held", kHeld}})
    EXPECT_EQ(Step.keyToValue(Key), Value) << Key;

  // A square of three in a well of four rows: it falls twice, lands, and the
  // second one lands sticking out, which ends the game.
  this->B.setPieces({"Square;clRed;3;111111111"});
  this->B.setRows(4);
  this->B.setColumns(4);
  EXPECT_EQ(this->Step(), kEnded) << "no game";
  this->B.newGame();
  std::vector<int> Steps;
  for (int I = 0; I < 10 && this->B.isRunning(); ++I) Steps.push_back(this->Step());
  EXPECT_EQ(Steps, (std::vector<int>{kFell, kFell, kFell, kLanded, kEnded}));
  EXPECT_EQ(this->Step(), kEnded);
}

TYPED_TEST(Faces, RotateSaysWhetherTheTurnWasAllowed) {
  auto& B = this->B;
  B.setPieces({"Block;clRed;2;1111"});
  EXPECT_FALSE(B.rotate(1)) << "no game";
  B.newGame();
  EXPECT_TRUE(B.rotate(1)) << "a block turns, looking the same";
  B.stopGame();
  // A bar lying in the middle row of its square, in a well three rows high:
  // it turns upright where the rows above and below it are free.
  B.setPieces({"Bar;clRed;3;000111000"});
  B.setRows(3);
  B.newGame();
  EXPECT_TRUE(B.rotate(1));
  EXPECT_TRUE(B.rotate(0));
  B.drop();
  EXPECT_FALSE(B.rotate(1)) << "on the floor, upright it would reach below the well";
}

TYPED_TEST(Faces, PauseHoldsEverythingUntilResumed) {
  auto& B = this->B;
  QSignalSpy Changes(&B, &TypeParam::Type::pausedChanged);
  B.setPaused(true);
  EXPECT_FALSE(B.isPaused()) << "no game to pause";
  EXPECT_EQ(Changes.count(), 0);

  B.setSeed(5);
  B.newGame();
  QSignalSpy Pieces(&B, &TypeParam::Type::newPiece);
  const QImage Before = this->F.Shot();
  B.setPaused(true);
  B.setPaused(true);
  EXPECT_TRUE(B.isPaused());
  EXPECT_EQ(Changes.count(), 1);
  EXPECT_FALSE(B.moveLeft());
  EXPECT_FALSE(B.moveRight());
  EXPECT_FALSE(B.rotate(1));
  EXPECT_FALSE(B.drop());
  for (int I = 0; I < 30; ++I) EXPECT_EQ(this->Step(), kHeld);
  EXPECT_EQ(Pieces.count(), 0);
  EXPECT_TRUE(this->F.Shot() == Before) << "nothing on the board changed";

  // Resumed, the piece goes on from where it was: as many falls as on a
  // twin board that was never paused.
  B.setPaused(false);
  EXPECT_EQ(Changes.count(), 2);
  int Falls = 0;
  while (this->Step() == kFell) ++Falls;
  typename TypeParam::Type Twin;
  Twin.setSeed(5);
  Twin.newGame();
  int TwinFalls = 0;
  while (Twin.moveDown() == kFell) ++TwinFalls;
  EXPECT_EQ(Falls, TwinFalls);

  // A new game, a stop and the end of a game each resume.
  const std::vector<std::pair<const char*, std::function<void()>>> Ends = {
      {"newGame", [&] { B.newGame(); }},
      {"stopGame", [&] { B.stopGame(); }},
      {"the end",
       [&] {
         B.setPaused(false);
         while (B.isRunning()) this->Land();
       }},
  };
  for (const auto& [Name, End] : Ends) {
    if (!B.isRunning()) B.newGame();
    B.setPaused(true);
    Changes.clear();
    End();
    EXPECT_FALSE(B.isPaused()) << Name;
    EXPECT_EQ(Changes.count(), 1) << Name;
  }
}

TYPED_TEST(Faces, NextPieceNamesTheKindOfTheNextNewPiece) {
  auto& B = this->B;
  B.setPieces({"A;clRed;1;1", "B;clLime;1;1", "C;clBlue;1;1", "D;clAqua;1;1"});
  EXPECT_EQ(B.nextPiece(), -1) << "no game";
  int Notified = -1;
  QObject::connect(&B, &TypeParam::Type::nextPieceChanged, [&] { Notified = B.nextPiece(); });
  struct Placed {
    int Piece, Next, Notified;
    bool Running;
  };
  std::vector<Placed> Log;
  QObject::connect(&B, &TypeParam::Type::newPiece,
                   [&](int Piece) { Log.push_back({Piece, B.nextPiece(), Notified, B.isRunning()}); });
  B.newGame();
  while (B.isRunning()) this->Land();
  ASSERT_GE(Log.size(), 10u);
  for (std::size_t I = 0; I < Log.size(); ++I) {
    SCOPED_TRACE(I);
    const Placed& P = Log[I];
    if (I > 0) {
      EXPECT_EQ(P.Piece, Log[I - 1].Next) << "the kind named ahead came";
    }
    EXPECT_EQ(P.Next, P.Notified) << "announced before newPiece";
    if (P.Running) {
      EXPECT_TRUE(P.Next >= 0 && P.Next < 4) << P.Next;
    }
  }
  EXPECT_FALSE(Log.back().Running) << "the last piece came after the end";
  EXPECT_EQ(B.nextPiece(), -1);
  EXPECT_EQ(Notified, -1);
}

TYPED_TEST(Faces, LinesCountEveryRowRemovedSinceTheNewGame) {
  auto& B = this->B;
  Dots(B);
  EXPECT_EQ(B.lines(), 0);
  QSignalSpy Changes(&B, &TypeParam::Type::linesChanged);
  std::vector<int> SeenByLineFull;
  QObject::connect(&B, &TypeParam::Type::lineFull, [&](int) { SeenByLineFull.push_back(B.lines()); });
  B.newGame();
  for (int Landing = 0; Landing < 6; ++Landing) {
    if (Landing % 2 == 1) B.moveLeft();
    this->Land();
  }
  EXPECT_EQ(B.lines(), 3);
  EXPECT_EQ(SeenByLineFull, (std::vector<int>{1, 2, 3})) << "updated before lineFull";
  EXPECT_EQ(Changes.count(), 3);
  B.stopGame();
  EXPECT_EQ(B.lines(), 3) << "kept after the game";
  B.newGame();
  EXPECT_EQ(B.lines(), 0);
  EXPECT_EQ(Changes.count(), 4);
}

TYPED_TEST(Faces, PieceInfoDescribesTheKindsNewGameLoads) {
  auto& B = this->B;
  B.setPieces({"T;clFuchsia;3;010111000", "", "Dot;$00FF8000;1;1", "Night;clBlack;2;1001", "Bad;clRed;2;0000",
               "After;clRed;1;1"});
  const QVariantMap T = B.pieceInfo(0).toMap();
  EXPECT_EQ(T.value("name").toString(), "T");
  EXPECT_EQ(ColorOf(B.pieceInfo(0)), QColor(255, 0, 255));
  EXPECT_EQ(T.value("size").toInt(), 3);
  QVariantList Cells;
  for (const auto& [X, Y] : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 1}}) Cells.append(QVariantMap{{"x", X}, {"y", Y}});
  EXPECT_EQ(T.value("cells").toList(), Cells) << "reading order, from the square's top left";
  EXPECT_EQ(B.pieceInfo(1).toMap().value("name").toString(), "Dot") << "the empty line is skipped";
  EXPECT_EQ(ColorOf(B.pieceInfo(1)), QColor(0, 0x80, 0xFF));
  // Before a game, a kind in the board's colour tells the colour it names.
  EXPECT_EQ(ColorOf(B.pieceInfo(2)), QColor(Qt::black));
  for (const int Index : {3, 4, 5, -1})
    EXPECT_TRUE(B.pieceInfo(Index).toMap().isEmpty()) << "index " << Index << ": a refused line, a line after it, none";

  // While a game runs: the loaded kinds, with the colour they are drawn in.
  B.setPieces({"T;clFuchsia;3;010111000", "Night;clBlack;2;1001"});
  B.newGame();
  const QColor Drawn = ColorOf(B.pieceInfo(1));
  EXPECT_NE(Drawn, B.color()) << "recoloured when loaded";
  EXPECT_TRUE(B.pieceInfo(2).toMap().isEmpty());
}

// A receiver of a landing's Qt signal may start a new game: the landing ends
// there, and the new game runs on an empty well with its first piece placed.
TYPED_TEST(Faces, NewGameFromALandingsSignalEndsTheLanding) {
  using Face = typename TypeParam::Type;
  // A well of two by two. Vertical dominoes enter in column 2, sticking out
  // above the well: the second one cannot fall and ends the game. Dots enter
  // in row 1: the second one, moved left, fills the bottom row.
  const QStringList Dominoes{"A;clRed;2;1010"}, Dots{"Dot;clRed;1;1"};
  const auto EndingLanding = [](Face& B) {
    B.moveDown();
    B.moveDown();
  };
  const auto RowLanding = [](Face& B) {
    B.moveDown();
    B.moveDown();
    B.moveLeft();
    B.moveDown();
  };
  struct Case {
    const char* Name;
    QStringList Pieces;
    std::function<void(Face&)> Arm;
    std::function<QMetaObject::Connection(Face&, std::function<void()>)> Connect;
    int NewPieces;  // during the landing, the new game's own included
  };
  const auto On = [](auto Signal) {
    return [Signal](Face& B, std::function<void()> Slot) { return QObject::connect(&B, Signal, Slot); };
  };
  const Case Cases[] = {
      {"gameEnded", Dominoes, EndingLanding, On(&Face::gameEnded), 1},
      {"runningChanged", Dominoes, EndingLanding, On(&Face::runningChanged), 1},
      {"lineFull", Dots, RowLanding, On(&Face::lineFull), 1},
      {"linesChanged", Dots, RowLanding, On(&Face::linesChanged), 1},
      {"newPiece", Dots, RowLanding, On(&Face::newPiece), 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TypeParam F;
    auto& B = F.Board;
    B.setPieces(C.Pieces);
    B.setColumns(2);
    B.setRows(2);
    B.newGame();
    C.Arm(B);
    auto Once = std::make_shared<QMetaObject::Connection>();
    *Once = C.Connect(B, [&B, Once] {
      QObject::disconnect(*Once);
      B.newGame();
    });
    QSignalSpy Pieces(&B, &Face::newPiece);
    B.moveDown();
    EXPECT_TRUE(B.isRunning()) << "the new game runs";
    EXPECT_EQ(B.lines(), 0);
    EXPECT_EQ(Pieces.count(), C.NewPieces);
    B.setColor(B.color());  // draws the whole board now
    EXPECT_EQ(WellOf(F), ".#\n..\n") << "nothing of the old game is left, the new piece is at the top";
    EXPECT_EQ(static_cast<int>(B.moveDown()), kFell) << "the first piece stands at the top";
  }
}

// Gravity and moves from a receiver while a landing reports change nothing,
// so the landed piece is never written into the well twice.
TYPED_TEST(Faces, MovesWhileALandingReportsAreHeld) {
  using Face = typename TypeParam::Type;
  auto& B = this->B;
  Dots(B);
  B.newGame();
  std::vector<int> Answers;
  QObject::connect(&B, &Face::lineFull, [&] {
    Answers.push_back(static_cast<int>(B.moveDown()));
    Answers.push_back(B.moveLeft() || B.moveRight() || B.rotate(1) || B.drop());
  });
  this->Land();
  B.moveLeft();
  this->Land();
  EXPECT_EQ(Answers, (std::vector<int>{kHeld, 0}));
  EXPECT_EQ(B.lines(), 1);
  EXPECT_EQ(this->Well(), ".#\n..\n..\n..\n") << "the removed row stays empty; the next dot is in row 1";
}
