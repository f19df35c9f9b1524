// The main window in-process: stored settings, scoring, the minute timer,
// the keys, the pause, the end of a game, and the window's texts in each
// language.

#include <plumo/Application.h>
#include <plumo/Keys.h>
#include <plumo/Sound.h>
#include "Startup.h"
#include "uMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace plumo;

namespace {

// Single kinds make every new piece predictable.
const TStringList kBlocks = {"Block;clRed;2;1111"};     // enters at columns 12-13, row 1
const TStringList kDashes = {"Dash;clRed;3;111"};       // enters at columns 12-14, row 1
const TStringList kBars = {"Bar;clRed;5;1000010000100001000010000"};  // column 13, rows 1..(-3)

constexpr int kCell = 16;
constexpr int kColumns = 24, kRows = 32;
constexpr int kEntryColumn = 12;
constexpr std::uint32_t kFastTicks = 10;  // ms, so that ticks come while a box is shown
constexpr int kPatienceMs = 5000;
constexpr int kBoxDelayMs = 50;

// Records the keys that reach the window, how deeply their handlers nest
// and how much stack the nesting takes.
struct Window : TfrmStackle {
  std::vector<int> Keys;
  int Depth = 0, MostDepth = 0;
  const char* OuterFrame = nullptr;
  std::ptrdiff_t MostStack = 0;
  // Runs after each key, inside its handler.
  std::function<void(int Key)> AfterKey;
  // Runs after each close request.
  std::function<void()> AfterClose;

  void keyPressEvent(QKeyEvent* Event) override {
    Keys.push_back(Event->key());
    const auto* Frame = static_cast<const char*>(__builtin_frame_address(0));
    if (Depth++ == 0) OuterFrame = Frame;
    MostDepth = std::max(MostDepth, Depth);
    MostStack = std::max(MostStack, OuterFrame - Frame);
    TfrmStackle::keyPressEvent(Event);
    if (AfterKey) AfterKey(Event->key());
    --Depth;
  }

  void closeEvent(QCloseEvent* Event) override {
    TfrmStackle::closeEvent(Event);
    if (AfterClose) AfterClose();
  }

  // Input and close requests as the window system hands them to Qt: they
  // wait until the event loop gets to them.
  void PostKey(Qt::Key Key) {
    QCoreApplication::postEvent(windowHandle(), new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier));
  }
  void PostClose() { QCoreApplication::postEvent(windowHandle(), new QCloseEvent); }
};

// Handles events until Done() holds; false when it never did.
bool WaitUntil(const std::function<bool()>& Done) {
  QElapsedTimer Clock;
  Clock.start();
  while (!Done()) {
    if (Clock.elapsed() > kPatienceMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class Game : public ::testing::Test {
protected:
  void SetUp() override {
    Score = Minutes = 0;
    Paused = BeepOn = false;
    Application.OnException = [this](const std::string& Message) { Errors.push_back(Message); };
    OnPlaySound = [this](const std::string& FileName) { Sounds.push_back(FileName); };
    Form = std::make_unique<Window>();
  }

  void TearDown() override {
    Form.reset();
    Application.OnException = nullptr;
    OnPlaySound = nullptr;
    EXPECT_EQ(Errors, std::vector<std::string>{});
  }

  void Press(std::uint16_t Key) { Form->FormKeyDown(Form.get(), Key, 0); }

  // A new game through the N key, with only the given kinds; the repaint
  // that follows on screen shows its first piece.
  void PlayWith(const TStringList& Kinds) {
    Form->Stackle1->StopGame();
    Form->Stackle1->GetPieces() = Kinds;
    Press('N');
    Form->Stackle1->Paint();
  }

  void Tick() { Form->Timer1Timer(Form->Timer1); }

  QRgb CellColor(int Column, int Row) {
    return Form->Stackle1->Canvas().Image().pixel((Column - 1) * kCell + kCell / 2, (Row - 1) * kCell + kCell / 2) &
           RGB_MASK;
  }

  // The cells that are not black, as a rectangle in board cells (1-based).
  QRect FilledCells() {
    QRect Box;
    for (int X = 1; X <= kColumns; ++X)
      for (int Y = 1; Y <= kRows; ++Y)
        if (CellColor(X, Y) != 0) Box |= QRect(X, Y, 1, 1);
    return Box;
  }

  // Runs Action inside the pause that P starts; Action is to end it. A
  // pause that does not end in time is ended here, as a failure.
  void DuringPause(const std::function<void()>& Action) {
    QTimer::singleShot(0, Form.get(), Action);
    QTimer Rescue;
    Rescue.setSingleShot(true);
    QObject::connect(&Rescue, &QTimer::timeout, [] {
      ADD_FAILURE() << "the pause did not end";
      Paused = false;
    });
    Rescue.start(kPatienceMs);
    Press('P');
    EXPECT_FALSE(Paused);
  }

  std::unique_ptr<Window> Form;
  std::vector<std::string> Errors;
  std::vector<std::string> Sounds;
};

TEST_F(Game, WindowIsBuiltFromItsStoredSettings) {
  EXPECT_EQ(Form->windowTitle(), "Plumo");
  EXPECT_EQ(Form->size(), QSize(386, 555));
  EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
  EXPECT_FALSE(Form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(Form->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(Form->windowIcon().pixmap(32, 32).isNull());
  EXPECT_EQ(Form->Stackle1->geometry(), QRect(-1, -1, 385, 513));
  EXPECT_EQ(Form->Stackle1->PieceCount(), 10);
  EXPECT_EQ(Form->Stackle1->GetPieces()[9], "Forward Slash;$008000FF;3;001010100");
  EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 514, 386, 41));
  EXPECT_EQ(Form->st->geometry(), QRect(2, 2, 187, 33));
  EXPECT_EQ(Form->td->geometry(), QRect(193, 2, 187, 33));
  EXPECT_EQ(Form->st->Caption(), "Score = 0");
  EXPECT_EQ(Form->td->Caption(), "0 Minutes");
  EXPECT_EQ(Form->Timer1->Interval(), 1000u);
  EXPECT_EQ(Form->Timer2->Interval(), 60000u);
  EXPECT_TRUE(Form->Timer1->Enabled() && Form->Timer2->Enabled());
  // The game runs from the start.
  EXPECT_TRUE(Form->Stackle1->CanMove(0, 1));
  // Nothing inside the window can take the focus away from it.
  for (const QWidget* Child : Form->findChildren<QWidget*>()) EXPECT_EQ(Child->focusPolicy(), Qt::NoFocus);
}

TEST_F(Game, ProgramDirectoryEndsWithASeparator) {
  EXPECT_EQ(ProgramDirectory("C:\\Games\\x.exe"), "C:\\Games\\");
  EXPECT_EQ(ProgramDirectory("/opt/plumo/plumo"), "/opt/plumo/");
  EXPECT_EQ(AppDir, QCoreApplication::applicationDirPath().toStdString() + "/");
}

TEST_F(Game, ErrorInFormCreateIsShownAndStopsIt) {
  Form->Stackle1->StopGame();
  Form->Stackle1->GetPieces() = {"Empty;clRed;3;000"};
  Score = 30;
  Application.Guarded([this] { Form->FormCreate(Form.get()); });
  EXPECT_EQ(Errors, std::vector<std::string>{"Piece 0 defines an empty matrix: \"000\"."});
  Errors.clear();
  EXPECT_EQ(Score, 30);
  EXPECT_FALSE(Form->Stackle1->CanMove(0, 1));
}

// The window with its title bar fits the screen's available area: with the
// stored cells where they fit (ctest runs this at scale 1), else with the
// largest cells that fit (and at scale 2, on a screen of 400 x 300), and the
// status bar shows whole texts below the well.
TEST_F(Game, WindowFitsTheScreenBeforeTheFirstGame) {
  const QSize Room =
      Form->screen()->availableGeometry().size() - QSize(0, Form->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  const auto Fits = [&Room](QSize Size) { return Size.boundedTo(Room) == Size; };
  const int Block = Form->Stackle1->BlockSize();
  if (Fits(QSize(386, 555))) {
    EXPECT_EQ(Block, kCell);
    EXPECT_EQ(Form->size(), QSize(386, 555));
  } else {
    EXPECT_LT(Block, kCell);
    EXPECT_TRUE(Fits(Form->size())) << Form->size().width() << "x" << Form->size().height();
    EXPECT_FALSE(Fits(QSize(kColumns * (Block + 1) + 2, kRows * (Block + 1) + 2 + 41)));
  }
  EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
  EXPECT_TRUE(Form->Stackle1->isRunning());
  EXPECT_EQ(Form->Stackle1->size(), QSize(kColumns * Block + 1, kRows * Block + 1));
  EXPECT_EQ(Form->Panel1->geometry().top(), kRows * Block + 2);
  EXPECT_EQ(Form->Panel1->geometry().bottom(), Form->height() - 1);
  EXPECT_EQ(Form->Panel1->width(), Form->width());
  // The widest texts of a game, whole, inside the status bar.
  Score = 999999 - 10;
  Form->Stackle1LineFull(Form.get(), 1);
  Minutes = 998;
  Form->tmrGametimer(Form->Timer2);
  for (const QLabel* Label : {static_cast<QLabel*>(Form->st), static_cast<QLabel*>(Form->td)}) {
    const int Room = Label->contentsRect().width() - 2 * Label->margin();
    EXPECT_LE(QFontMetrics(Label->font()).horizontalAdvance(Label->text()), Room) << qPrintable(Label->text());
    EXPECT_TRUE(Form->Panel1->contentsRect().contains(Label->geometry()));
  }
  EXPECT_LE(Form->st->geometry().right(), Form->td->geometry().left());
}

// Maximised, the window takes what the window system gives it, with the well
// and the status bar centred in it; back to normal, it has its fixed size.
TEST_F(Game, MaximisedWindowCentresTheGame) {
  const QSize Normal = Form->size();
  const QRect Board = Form->Stackle1->geometry(), Panel = Form->Panel1->geometry();
  Form->showMaximized();
  ASSERT_TRUE(WaitUntil([&] { return Form->width() > Normal.width() && Form->height() > Normal.height(); }));
  const QPoint Offset((Form->width() - Normal.width()) / 2, (Form->height() - Normal.height()) / 2);
  EXPECT_EQ(Form->Stackle1->geometry(), Board.translated(Offset));
  EXPECT_EQ(Form->Panel1->geometry(), Panel.translated(Offset));
  Form->showNormal();
  ASSERT_TRUE(WaitUntil([&] { return Form->size() == Normal; }));
  EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
  EXPECT_EQ(Form->Stackle1->geometry(), Board);
  EXPECT_EQ(Form->Panel1->geometry(), Panel);
}

TEST_F(Game, TwoRowsAtOnceScoreFortyAndPlayTheRowSound) {
  PlayWith(kBlocks);
  AppDir = "C:\\Games\\";
  // Twelve blocks side by side fill the two bottom rows.
  for (int Block = 0; Block < kColumns / 2; ++Block) {
    EXPECT_EQ(Score, 0);
    const int Shift = 1 + 2 * Block - kEntryColumn;
    for (int Step = 0; Step < std::abs(Shift); ++Step) Press(Shift < 0 ? vkLeft : vkRight);
    Press(vkDown);
    Tick();
  }
  EXPECT_EQ(Score, 40);
  EXPECT_EQ(Form->st->Caption(), "Score = 40");
  EXPECT_EQ(Sounds, std::vector<std::string>{"C:\\Games\\Line Done.wav"});
  EXPECT_EQ(CellColor(1, kRows), 0u);
  EXPECT_EQ(CellColor(kColumns, kRows - 1), 0u);
}

TEST_F(Game, EveryMinuteSpeedsUpUntilTheIntervalIsZero) {
  const struct {
    int Minute;
    std::uint32_t Interval;
  } Cases[] = {{1, 960}, {3, 880}, {24, 40}, {25, 0}, {26, 0}};
  int Minute = 0;
  for (const auto& Case : Cases) {
    while (Minute < Case.Minute) {
      Form->tmrGametimer(Form->Timer2);
      ++Minute;
    }
    EXPECT_EQ(Form->Timer1->Interval(), Case.Interval) << "after minute " << Minute;
    EXPECT_EQ(Form->td->Caption(), std::to_string(Minute) + " Minutes Playing");
  }
}

TEST_F(Game, SpeedKeysStopAtTheirBounds) {
  const struct {
    std::uint32_t Before;
    std::uint16_t Key;
    std::uint32_t After;
  } Cases[] = {
      {1000, vkNext, 1000}, {960, vkNext, 1000}, {1000, vkPrior, 960},
      {40, vkPrior, 0},     {0, vkPrior, 0},     {0, vkNext, 40},
  };
  for (const auto& Case : Cases) {
    Form->Timer1->SetInterval(Case.Before);
    Press(Case.Key);
    EXPECT_EQ(Form->Timer1->Interval(), Case.After) << "key " << Case.Key << " at " << Case.Before;
  }
  Form->Timer1->SetInterval(1000);
  for (int Step = 0; Step < 25; ++Step) Press(vkPrior);
  EXPECT_EQ(Form->Timer1->Interval(), 0u);
}

// Real key events, with and without modifiers and auto-repeat, in cells of
// a three-cell dash that enters at columns 12-14 of row 1.
TEST_F(Game, KeysMoveThePieceWhateverTheModifiers) {
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool AutoRepeat;
    QRect Cells;
  } Cases[] = {
      {Qt::Key_Left, Qt::NoModifier, false, QRect(11, 1, 3, 1)},
      {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, false, QRect(11, 1, 3, 1)},
      {Qt::Key_Left, Qt::AltModifier, true, QRect(11, 1, 3, 1)},
      {Qt::Key_Right, Qt::KeypadModifier, false, QRect(13, 1, 3, 1)},
      {Qt::Key_Up, Qt::NoModifier, false, QRect(14, 1, 1, 3)},
      {Qt::Key_End, Qt::ShiftModifier, false, QRect(12, 3, 3, 1)},
      {Qt::Key_Home, Qt::NoModifier, true, QRect(12, 5, 3, 1)},
      {Qt::Key_Down, Qt::ControlModifier, false, QRect(12, kRows, 3, 1)},
      {Qt::Key_Tab, Qt::NoModifier, false, QRect(12, 1, 3, 1)},
      {Qt::Key_Backtab, Qt::ShiftModifier, false, QRect(12, 1, 3, 1)},
      {Qt::Key_Space, Qt::NoModifier, false, QRect(12, 1, 3, 1)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(QKeySequence(Case.Key | Case.Modifiers).toString().toStdString());
    PlayWith(kDashes);
    ASSERT_EQ(FilledCells(), QRect(12, 1, 3, 1));
    Form->Keys.clear();
    QKeyEvent Event(QEvent::KeyPress, Case.Key, Case.Modifiers, QString(), Case.AutoRepeat);
    QCoreApplication::sendEvent(Form.get(), &Event);
    EXPECT_EQ(Form->Keys, std::vector<int>{Case.Key});
    EXPECT_EQ(FilledCells(), Case.Cells);
  }
  // Switches act with any modifier too.
  QKeyEvent Grid(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
  QCoreApplication::sendEvent(Form.get(), &Grid);
  EXPECT_TRUE(Form->Stackle1->DrawGrid());
  QKeyEvent Beep(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier);
  QCoreApplication::sendEvent(Form.get(), &Beep);
  EXPECT_TRUE(BeepOn);
  BeepOn = false;
}

TEST_F(Game, PauseIgnoresMovesButNotTheOtherKeys) {
  PlayWith(kDashes);
  DuringPause([this] {
    EXPECT_TRUE(Paused);
    // The board reads as paused to assistive technology.
    EXPECT_TRUE(Form->Stackle1->isPaused());
    EXPECT_TRUE(Form->Stackle1->stateDescription().startsWith("Paused. "));
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_FALSE(Form->Timer2->Enabled());
    const QImage Before = Form->Stackle1->Canvas().Image();
    for (std::uint16_t Key : {vkLeft, vkRight, vkUp, vkDown, vkHome, vkEnd}) Press(Key);
    EXPECT_EQ(Form->Stackle1->Canvas().Image(), Before);
    // The speed keys change the stopped timer; the grid switch repaints.
    Press(vkPrior);
    EXPECT_EQ(Form->Timer1->Interval(), 960u);
    EXPECT_FALSE(Form->Timer1->Enabled());
    Press('G');
    EXPECT_TRUE(Form->Stackle1->DrawGrid());
    EXPECT_NE(Form->Stackle1->Canvas().Image(), Before);
    Press('P');
  });
  EXPECT_TRUE(Form->Timer1->Enabled());
  EXPECT_TRUE(Form->Timer2->Enabled());
  EXPECT_FALSE(Form->Stackle1->isPaused());
  EXPECT_EQ(FilledCells(), QRect(12, 1, 3, 1));
  Press(vkLeft);
  EXPECT_EQ(FilledCells(), QRect(11, 1, 3, 1));
}

// The pause sleeps until an event comes: over its whole length the event
// loop wakes only a handful of times, where polling would wake thousands.
TEST_F(Game, PauseSleepsUntilAnEventComes) {
  constexpr int kPauseMs = 300;
  constexpr int kMostWakeUps = 20;
  int WakeUps = 0;
  const QMetaObject::Connection Counter =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++WakeUps; });
  DuringPause([this] { QTimer::singleShot(kPauseMs, Form.get(), [this] { Press('P'); }); });
  QObject::disconnect(Counter);
  EXPECT_LE(WakeUps, kMostWakeUps);
}

// Presses that queue up reach the window one at a time, in order: the pause
// loop sees each P before the next one comes, so P nests the pause at most
// one deep whatever the count, and the G behind them needs no further event.
TEST_F(Game, QueuedPressesAreHandledOneAtATime) {
  constexpr int kMostDepth = 2;  // the P that pauses, the P that resumes
  constexpr std::ptrdiff_t kMostStack = 64 * 1024;  // one nesting takes a few kilobytes
  Form->show();
  const struct {
    int Presses;
    bool Paused;
  } Cases[] = {{20001, true}, {20000, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Presses);
    Form->Keys.clear();
    Form->MostDepth = 0;
    Form->MostStack = 0;
    const bool Grid = Form->Stackle1->DrawGrid();
    for (int Sent = 0; Sent < Case.Presses; ++Sent) Form->PostKey(Qt::Key_P);
    Form->PostKey(Qt::Key_G);
    // The state once the last key is handled; a pause still open then is
    // left from inside, so that the loop below can end.
    bool PausedAtTheEnd = false;
    Form->AfterKey = [this, &PausedAtTheEnd](int Key) {
      if (Key != Qt::Key_G) return;
      PausedAtTheEnd = Paused;
      if (Paused) Press('P');
    };
    // A pause that waits for anything but the posted keys is ended from
    // here, as a failure, and so is every pause after it.
    bool GaveUp = false;
    QTimer Rescue;
    QObject::connect(&Rescue, &QTimer::timeout, [&GaveUp, &Rescue] {
      GaveUp = true;
      Paused = false;
      Rescue.setInterval(0);
    });
    Rescue.start(kPatienceMs);
    const std::size_t Count = Case.Presses + 1;
    while (Form->Keys.size() < Count && !GaveUp) Application.HandleMessage();
    Form->AfterKey = nullptr;
    ASSERT_FALSE(GaveUp) << Form->Keys.size() << " keys handled";
    EXPECT_EQ(Form->Keys.size(), Count);
    EXPECT_EQ(Form->Keys.back(), Qt::Key_G);
    EXPECT_LE(Form->MostDepth, kMostDepth);
    EXPECT_EQ(PausedAtTheEnd, Case.Paused);
    EXPECT_NE(Form->Stackle1->DrawGrid(), Grid);
    EXPECT_TRUE(Form->Timer1->Enabled() && Form->Timer2->Enabled());
    EXPECT_LT(Form->MostStack, kMostStack);
  }
}

TEST_F(Game, NewGameKeyDuringThePauseEndsIt) {
  PlayWith(kBlocks);
  Press(vkDown);
  Tick();
  ASSERT_NE(CellColor(kEntryColumn, kRows), 0u);
  Score = 70;
  Form->tmrGametimer(Form->Timer2);
  DuringPause([this] { Press('N'); });
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Minutes, 0);
  EXPECT_EQ(Form->st->Caption(), "Score = 0");
  // The minutes text waits for the next minute.
  EXPECT_EQ(Form->td->Caption(), "1 Minutes Playing");
  EXPECT_EQ(Form->Timer1->Interval(), 1000u);
  EXPECT_TRUE(Form->Timer1->Enabled() && Form->Timer2->Enabled());
  EXPECT_EQ(FilledCells(), QRect());
  Form->Stackle1->Paint();
  EXPECT_EQ(FilledCells(), QRect(kEntryColumn, 1, 2, 1));
}

// Closing marks the program for ending (for good: no test runs the main
// loop), but neither ends the pause nor closes the window.
TEST_F(Game, CloseDuringThePauseOnlyMarksTheEnd) {
  Form->show();
  DuringPause([this] {
    Press('E');
    EXPECT_TRUE(Application.Terminated());
    EXPECT_TRUE(Paused);
    EXPECT_TRUE(Form->isVisible());
    Press(vkPrior);
    EXPECT_EQ(Form->Timer1->Interval(), 960u);
    Press('P');
  });
  EXPECT_TRUE(Form->isVisible());
}

// The end, by a close request or E, drops the keys that wait with it, those
// before it as well as those behind it; a key that comes later is handed
// over. A pause goes on until such a key ends it; without a pause, no key
// that waited with the end pauses the game.
TEST_F(Game, TheEndDropsTheKeysThatWaitWithIt) {
  Form->show();
  enum TStep { kP, kE, kClose };
  const struct {
    bool Paused;
    std::vector<TStep> Waiting;
    std::vector<int> Handed;  // the keys handed over, before the later one
  } Cases[] = {
      {false, {kP, kClose}, {}}, {false, {kClose, kP}, {}}, {false, {kE, kP}, {Qt::Key_E}},
      {true, {kP, kClose}, {}},  {true, {kClose, kP}, {}},  {true, {kE, kP}, {Qt::Key_E}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "paused " << Case.Paused << ", case " << (&Case - Cases));
    Form->Keys.clear();
    // What waits, and the later key once the close request has been handled,
    // come from timers, as input comes from the window system: with Qt's
    // plain event dispatcher, an event posted while posted events are handed
    // over would wait for a further event.
    QTimer Waiting, LaterKey;
    for (QTimer* Timer : {&Waiting, &LaterKey}) Timer->setSingleShot(true);
    QObject::connect(&Waiting, &QTimer::timeout, [this, &Case] {
      for (const TStep Step : Case.Waiting) {
        if (Step == kClose) Form->PostClose();
        else Form->PostKey(Step == kP ? Qt::Key_P : Qt::Key_E);
      }
    });
    QObject::connect(&LaterKey, &QTimer::timeout, [this] { Form->PostKey(Qt::Key_G); });
    Form->AfterClose = [&LaterKey] { LaterKey.start(0); };
    bool PausedAtTheLaterKey = false;
    Form->AfterKey = [this, &PausedAtTheLaterKey](int Key) {
      if (Key != Qt::Key_G) return;
      PausedAtTheLaterKey = Paused;
      if (Paused) Press('P');
    };
    if (Case.Paused) {
      DuringPause([&Waiting] { Waiting.start(0); });
    } else {
      Waiting.start(0);
      bool GaveUp = false;
      QTimer Rescue;
      QObject::connect(&Rescue, &QTimer::timeout, [&GaveUp] {
        GaveUp = true;
        Paused = false;
      });
      Rescue.start(kPatienceMs);
      while (std::find(Form->Keys.begin(), Form->Keys.end(), Qt::Key_G) == Form->Keys.end() && !GaveUp)
        Application.HandleMessage();
      EXPECT_FALSE(GaveUp);
    }
    Form->AfterClose = nullptr;
    Form->AfterKey = nullptr;
    std::vector<int> Handed = Case.Handed;
    Handed.push_back(Qt::Key_G);
    EXPECT_EQ(Form->Keys, Handed);
    EXPECT_EQ(PausedAtTheLaterKey, Case.Paused);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_TRUE(Form->isVisible());
  }
}

TEST_F(Game, GameEndShowsTheScoreWhilePiecesKeepSettling) {
  PlayWith(kBars);
  AppDir = "/games/";
  // Six bars of five fill column 1 from row 32 up to row 3; the seventh
  // cannot enter the board wholly and ends the game.
  for (int Bar = 0; Bar < 7; ++Bar) {
    for (int Step = 1; Step < 13; ++Step) Press(vkLeft);
    Press(vkDown);
    if (Bar < 6) Tick();
  }
  Score = 1234;
  Form->Timer1->SetInterval(kFastTicks);
  bool Shown = false;
  // A timer, unlike a posted call, waits for the box's own event loop.
  QTimer::singleShot(kBoxDelayMs, Form.get(), [this, &Shown] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    Shown = true;
    EXPECT_EQ(Box->text(), "Game Complete, You Scored (1234)");
    EXPECT_EQ(Box->windowTitle(), "Plumo");
    EXPECT_EQ(Box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(Box->defaultButton(), Box->button(QMessageBox::Ok));
    EXPECT_EQ(Box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(Sounds, std::vector<std::string>{"/games/Game Over.wav"});
    EXPECT_FALSE(Form->isEnabled());
    EXPECT_TRUE(Box->isEnabled());
    Form->Keys.clear();
    QKeyEvent Grid(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &Grid);
    EXPECT_TRUE(Form->Keys.empty());
    // Drop ticks go on: the next piece settles where it entered.
    EXPECT_TRUE(WaitUntil([this] { return CellColor(13, 1) != 0; }));
    Box->button(QMessageBox::Cancel)->click();
  });
  Tick();
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_FALSE(Form->Stackle1->CanMove(0, 0));
  EXPECT_EQ(Sounds.size(), 1u);
}

// --- The window's texts in each language ----------------------------------------

constexpr std::int32_t kLastRowPoints = 10;  // one row alone

// The texts as each language shows them; English is the texts' own.
struct TLanguageTexts {
  const char* Language;
  const char* NoScore;
  const char* NoMinutes;
  const char* OneMinute;
  const char* TwoMinutes;
  const char* Score;     // after two rows at once
  const char* GameEnd;   // with that score
};
const TLanguageTexts kLanguages[] = {
    {"en", "Score = 0", "0 Minutes", "1 Minutes Playing", "2 Minutes Playing", "Score = 40",
     "Game Complete, You Scored (40)"},
    {"de", "Punkte: 0", "0 Minuten", "1 Minute gespielt", "2 Minuten gespielt", "Punkte: 40",
     "Spiel beendet. Du hast 40 Punkte erzielt."},
    {"fr", "Score\u00a0: 0", "0 minute", "1 minute de jeu", "2 minutes de jeu", "Score\u00a0: 40",
     "Partie terminée. Vous avez marqué 40 points."},
    {"es", "Puntos: 0", "0 minutos", "1 minuto de juego", "2 minutos de juego", "Puntos: 40",
     "Fin de la partida. Has conseguido 40 puntos."},
};

// A window built under a translation, as the program builds it.
class Labels : public ::testing::Test {
protected:
  void SetUp() override {
    Paused = false;
    Application.OnException = [](const std::string& Message) { ADD_FAILURE() << Message; };
    OnPlaySound = [](const std::string&) {};
  }
  void TearDown() override {
    Close();
    Application.OnException = nullptr;
    OnPlaySound = nullptr;
  }

  void Open() {
    QCoreApplication::installTranslator(&Translator);
    Score = Minutes = 0;
    Form = std::make_unique<TfrmStackle>();
  }
  void Close() {
    Form.reset();
    QCoreApplication::removeTranslator(&Translator);
  }

  // Ends the game and looks at the box that tells the score, then closes it.
  void LookAtGameEnd(const std::function<void(QMessageBox& Box)>& Look) {
    bool Shown = false;
    QTimer::singleShot(0, Form.get(), [&Look, &Shown] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(Box, nullptr);
      Shown = true;
      Look(*Box);
      Box->button(QMessageBox::Cancel)->click();
    });
    Form->Stackle1GameEnd(Form.get());
    EXPECT_TRUE(Shown);
  }

  // Every text of the window, in the order a game shows them.
  void ExpectTexts(const TLanguageTexts& Texts) {
    EXPECT_EQ(Form->st->text(), QString::fromUtf8(Texts.NoScore));
    EXPECT_EQ(Form->td->text(), QString::fromUtf8(Texts.NoMinutes));
    Form->tmrGametimer(Form->Timer2);
    EXPECT_EQ(Form->td->text(), QString::fromUtf8(Texts.OneMinute));
    Form->tmrGametimer(Form->Timer2);
    EXPECT_EQ(Form->td->text(), QString::fromUtf8(Texts.TwoMinutes));
    Form->Stackle1LineFull(Form.get(), 2);
    EXPECT_EQ(Form->st->text(), QString::fromUtf8(Texts.Score));
    LookAtGameEnd([&Texts](QMessageBox& Box) { EXPECT_EQ(Box.text(), QString::fromUtf8(Texts.GameEnd)); });
    // A name, the same in every language.
    EXPECT_EQ(Form->windowTitle(), "Plumo");
  }

  QTranslator Translator;
  std::unique_ptr<TfrmStackle> Form;
};

TEST_F(Labels, ShowEachLanguage) {
  for (const TLanguageTexts& Texts : kLanguages) {
    SCOPED_TRACE(Texts.Language);
    ASSERT_TRUE(LoadTranslation(Translator, QLocale(QString::fromLatin1(Texts.Language))));
    Open();
    ExpectTexts(Texts);
    Close();
  }
}

// The end-of-game box's buttons in the language of the game's translation,
// not the system's, where the system has Qt's own translations.
TEST_F(Labels, BoxButtonsSpeakTheGamesLanguage) {
  const struct {
    const char* Language;
    const char* Cancel;
  } Cases[] = {{"en", "Cancel"}, {"de", "Abbrechen"}, {"fr", "Annuler"}, {"es", "Cancelar"}};
  const QString QtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Language);
    if (!QFile::exists(QtTranslations + QStringLiteral("/qtbase_%1.qm").arg(Case.Language)))
      GTEST_SKIP() << "Qt's own translations are not installed";
    ASSERT_TRUE(LoadTranslation(Translator, QLocale(QString::fromLatin1(Case.Language))));
    QTranslator QtTranslator;
    ASSERT_TRUE(LoadQtTranslation(QtTranslator, Translator));
    QCoreApplication::installTranslator(&QtTranslator);
    Open();
    LookAtGameEnd([&Case](QMessageBox& Box) {
      EXPECT_EQ(Box.button(QMessageBox::Cancel)->text().remove('&'), QString::fromUtf8(Case.Cancel));
    });
    Close();
  }
}

// The language that the environment names (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), loaded as the program loads it; ctest runs this once for each
// setting, with the language expected in PLUMO_EXPECTED_LANGUAGE.
TEST_F(Labels, FollowTheUsersLanguage) {
  const QString Expected = qEnvironmentVariable("PLUMO_EXPECTED_LANGUAGE");
  if (Expected.isEmpty()) GTEST_SKIP() << "ctest runs this with a language's settings";
  const auto* Texts = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                   [&Expected](const TLanguageTexts& Texts) { return Expected == Texts.Language; });
  ASSERT_NE(Texts, std::end(kLanguages)) << qPrintable(Expected);
  LoadTranslation(Translator);
  Open();
  ExpectTexts(*Texts);
}

// The widest texts that a game reaches still fit inside the frames of their
// labels, in the labels' own font.
TEST_F(Labels, FitTheirLabelsInEveryLanguage) {
  constexpr std::int32_t kMostScore = 999999, kMostMinutes = 999;
  for (const TLanguageTexts& Texts : kLanguages) {
    SCOPED_TRACE(Texts.Language);
    ASSERT_TRUE(LoadTranslation(Translator, QLocale(QString::fromLatin1(Texts.Language))));
    Open();
    std::vector<std::pair<const QLabel*, QString>> Shown = {{Form->st, Form->st->text()},
                                                            {Form->td, Form->td->text()}};
    Score = kMostScore - kLastRowPoints;
    Form->Stackle1LineFull(Form.get(), 1);
    Minutes = kMostMinutes - 1;
    Form->tmrGametimer(Form->Timer2);
    Shown.insert(Shown.end(), {{Form->st, Form->st->text()}, {Form->td, Form->td->text()}});
    EXPECT_TRUE(Shown[2].second.contains(QString::number(kMostScore))) << qPrintable(Shown[2].second);
    EXPECT_TRUE(Shown[3].second.contains(QString::number(kMostMinutes))) << qPrintable(Shown[3].second);
    for (const auto& [Label, Text] : Shown) {
      const int Room = Label->contentsRect().width() - 2 * Label->margin();
      EXPECT_LE(QFontMetrics(Label->font()).horizontalAdvance(Text), Room) << qPrintable(Text);
    }
    Close();
  }
}

}  // namespace
