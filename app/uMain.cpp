#include "uMain.h"

#include <plumo/Application.h>
#include <plumo/Keys.h>
#include <plumo/Paths.h>
#include <plumo/Sound.h>

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

using namespace plumo;

std::int32_t Score = 0, Minutes = 0;
bool Paused = false, BeepOn = false;
std::string AppDir;
TfrmStackle* frmStackle = nullptr;

namespace {

constexpr int kClientWidth = 386;
constexpr int kClientHeight = 555;
constexpr int kFontPixelHeight = 11;

// The board: 24 x 32 cells of 16 pixels, standing at (-1, -1) so that its
// outer top and left grid lines lie outside the window.
constexpr std::int32_t kBoardLeft = -1, kBoardTop = -1, kBoardWidth = 385, kBoardHeight = 513;
constexpr std::uint8_t kBlockSize = 16, kRows = 32, kColumns = 24;
const TStringList kPieceDefinitions = {
    "Stick;clWhite;4;0100010001000100",
    "Block;clRed;2;1111",
    "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",
    "T;clFuchsia;3;010111000",
    "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",
    "Cross;clGray;3;010111010",
    "New Sqaure;clMaroon;3;000010000",
    "Forward Slash;$008000FF;3;001010100",
};

// The status bar and its two texts.
constexpr std::int32_t kPanelLeft = 0, kPanelTop = 514, kPanelWidth = 386, kPanelHeight = 41;
constexpr std::int32_t kTextTop = 2, kTextWidth = 187, kTextHeight = 33;
constexpr std::int32_t kScoreLeft = 2, kMinutesLeft = 193;
constexpr std::int32_t kTextGap = kMinutesLeft - kScoreLeft - kTextWidth;
constexpr std::int32_t kPanelRightMargin = kPanelWidth - kMinutesLeft - kTextWidth;
// The largest numbers that the status texts keep room for.
constexpr std::int32_t kWidestScore = 999999, kWidestMinutes = 999;

// The window's background shows in a strip this wide to the right of the
// cells and in one this high between the cells and the status bar.
constexpr std::int32_t kStrip = 2;
static_assert(kClientWidth == kColumns * kBlockSize + kStrip && kPanelWidth == kClientWidth);
static_assert(kPanelTop == kRows * kBlockSize + kStrip && kClientHeight == kPanelTop + kPanelHeight);
static_assert(kBoardWidth == kColumns * kBlockSize + 1 && kBoardHeight == kRows * kBlockSize + 1);

// Drop speed: the interval starts at 1000 ms and moves in steps of 40 ms.
constexpr std::uint32_t kStartInterval = 1000;
constexpr std::uint32_t kIntervalStep = 40;
constexpr std::uint32_t kMinuteInterval = 60000;

constexpr std::int32_t kPointsPerRowSquared = 10;
constexpr std::uint8_t kClockwise = 1;
constexpr int kEndSteps = 2, kHomeSteps = 4;

constexpr std::uint16_t vkB = 'B', vkE = 'E', vkG = 'G', vkN = 'N', vkP = 'P';
// Keys for placing a piece by ear; they change nothing on the board.
constexpr std::uint16_t vkH = 'H', vkL = 'L';

const char* const kLineDoneWave = PLUMO_LINE_DONE_WAVE;
const char* const kGameOverWave = PLUMO_GAME_OVER_WAVE;

// One step faster; the interval never wraps below 0.
std::uint32_t Faster(std::uint32_t Interval) { return Interval > kIntervalStep ? Interval - kIntervalStep : 0; }

// The top-left corner that centres a window of the given outer size in the
// area; a window that does not fit keeps its title bar and top-left corner
// inside it.
QPoint PlaceInside(const QRect& Area, const QSize& Outer) {
  QRect Window(QPoint(), Outer);
  Window.moveCenter(Area.center());
  return {std::max(Window.left(), Area.left()), std::max(Window.top(), Area.top())};
}

// The sides of the icon's pictures that the window offers; the desktop takes
// larger ones from the installed icon theme.
constexpr int kWindowIconSides[] = {PLUMO_WINDOW_ICON_SIDES};

// A picture of the icon: its pixels lie in the resource :/icons, named
// <side>x<side>.argb, uncompressed and in the format the window system takes,
// so that the picture is the resource's memory itself and is handed over
// without decoding or converting. A null picture when it is not there.
QImage IconPicture(int Side) {
  const QResource Pixels(QStringLiteral(":/icons/%1x%1.argb").arg(Side));
  if (Pixels.compressionAlgorithm() != QResource::NoCompression || Pixels.size() != qint64{Side} * Side * 4) return {};
  return QImage(Pixels.data(), Side, Side, QImage::Format_ARGB32);
}

// The game's icon in the window, the same in every mode and state. The window
// system takes every size once, when the window is made.
class TWindowIcon final : public QIconEngine {
public:
  QIconEngine* clone() const override { return new TWindowIcon(*this); }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> Sizes;
    for (const int Side : kWindowIconSides) Sizes << QSize(Side, Side);
    return Sizes;
  }

  // As Qt's own icons: the smallest picture at least as large as Size, or
  // else the largest, shrunk to fit but never enlarged.
  QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override {
    const int Side = SideFor(Size);
    QSize Actual(Side, Side);
    if (Side > Size.width() || Side > Size.height()) Actual.scale(Size, Qt::KeepAspectRatio);
    return Actual;
  }

  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    const QImage Picture = IconPicture(SideFor(Size));
    const QSize Actual = actualSize(Size, Mode, State);
    if (!Picture.isNull() && Picture.size() != Actual)
      return QPixmap::fromImage(Picture.scaled(Actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                Qt::NoFormatConversion);
    return QPixmap::fromImage(Picture, Qt::NoFormatConversion);
  }

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    Painter->drawPixmap(Rect, pixmap(Rect.size(), Mode, State));
  }

private:
  static int SideFor(const QSize& Size) {
    const int Wanted = std::max(Size.width(), Size.height());
    for (const int Side : kWindowIconSides)
      if (Side >= Wanted) return Side;
    return std::end(kWindowIconSides)[-1];
  }
};

QIcon WindowIcon() { return QIcon(new TWindowIcon); }

QFont StatusFont() {
  QFont Font(QStringLiteral("Sans Serif"));
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(kFontPixelHeight);
  return Font;
}

// The status texts and the end-of-game message, in the user's language. The
// English texts say "Minutes" whatever the count.
QString ScoreText(std::int32_t Score) { return TfrmStackle::tr("Score = %1").arg(Score); }
QString StartMinutesText() { return TfrmStackle::tr("%n Minutes", nullptr, 0); }
QString MinutesPlayingText(std::int32_t Minutes) { return TfrmStackle::tr("%n Minutes Playing", nullptr, Minutes); }
QString GameEndText(std::int32_t Score) { return TfrmStackle::tr("Game Complete, You Scored (%n)", nullptr, Score); }

}  // namespace

std::string ProgramDirectory(const std::string& ExeName) {
  return IncludeTrailingPathDelimiter(ExtractFilePath(ExeName));
}

namespace {

// Assistive technology reads the game's window as a frame named by its title
// (a plain top-level widget reads as a filler), and its panel as the status
// bar.
QAccessibleInterface* GameWindowAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName == QLatin1String("TfrmStackle")) return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
  auto* Form = qobject_cast<TfrmStackle*>(Object->parent());
  if (Form != nullptr && Object == Form->Panel1)
    return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::StatusBar);
  return nullptr;
}

}  // namespace

TfrmStackle::TfrmStackle(QWidget* AOwner) : QWidget(AOwner, Qt::Window) {
  static const bool FactoryInstalled = [] {
    QAccessible::installFactory(GameWindowAccessible);
    return true;
  }();
  (void)FactoryInstalled;
  if (Application.MainForm == nullptr) Application.MainForm = this;
  ApplyStoredSettings();
  // An error here is shown, and the window still opens, without a game.
  Application.Guarded([this] { FormCreate(this); });
}

TfrmStackle::~TfrmStackle() {
  if (Application.MainForm == this) Application.MainForm = nullptr;
  if (frmStackle == this) frmStackle = nullptr;
}

// The window, then each component in turn: its position and size first,
// then its properties in their declared order.
void TfrmStackle::ApplyStoredSettings() {
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowIcon(WindowIcon());
  // A fixed border with only the system menu and the close box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(StatusFont());
  QPalette Background = palette();
  Background.setColor(QPalette::Window, QColor::fromRgb(ColorToRgb(clBtnFace)));
  setPalette(Background);
  // The window gets every key; the board holds the focus inside it, for
  // assistive technology to follow (its keys come up to the window).
  setFocusPolicy(Qt::StrongFocus);

  Stackle1 = new TZarvoStackle(this);
  Stackle1->SetBounds(kBoardLeft, kBoardTop, kBoardWidth, kBoardHeight);
  Stackle1->SetColor(clBlack);
  Stackle1->SetGridColor(clWhite);
  Stackle1->SetBlockSize(kBlockSize);
  Stackle1->SetRows(kRows);
  Stackle1->SetColumns(kColumns);
  Stackle1->SetDrawGrid(false);
  Stackle1->GetPieces() = kPieceDefinitions;
  Stackle1->UseDefaultPieces = false;
  Stackle1->OnLineFull = [this](QObject* Sender, std::int32_t Lines) { Stackle1LineFull(Sender, Lines); };
  Stackle1->OnGameEnd = [this](QObject* Sender) { Stackle1GameEnd(Sender); };
  Stackle1->OnNewPiece = [this](QObject* Sender, std::int32_t Piece) { Stackle1NewPiece(Sender, Piece); };
  Stackle1->setFocus();

  Panel1 = new TPanel(this);
  Panel1->SetBounds(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
  Panel1->SetColor(clBlack);

  st = new TStaticText(Panel1);
  td = new TStaticText(Panel1);
  // For assistive technology: the status bar's texts label the board.
  Panel1->setAccessibleName(tr("Status"));
  st->setBuddy(Stackle1);
  td->setBuddy(Stackle1);
  const struct {
    TStaticText* Text;
    std::int32_t Left;
    QString Caption;
  } StatusTexts[] = {{st, kScoreLeft, ScoreText(0)}, {td, kMinutesLeft, StartMinutesText()}};
  for (const auto& Status : StatusTexts) {
    Status.Text->SetBounds(Status.Left, kTextTop, kTextWidth, kTextHeight);
    Status.Text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Status.Text->SetColor(clBlack);
    Status.Text->SetFontColor(clLime);
    Status.Text->setText(Status.Caption);
  }

  Timer1 = new TTimer(this);
  Timer1->SetInterval(kStartInterval);
  Timer1->SetEnabled(true);
  Timer1->OnTimer = [this](QObject* Sender) { Timer1Timer(Sender); };
  Timer2 = new TTimer(this);
  Timer2->SetInterval(kMinuteInterval);
  Timer2->SetEnabled(true);
  Timer2->OnTimer = [this](QObject* Sender) { tmrGametimer(Sender); };

  wave = new TPlayWav(this);

  FitScreen();
}

// The least width of a status text that shows the widest text a game reaches.
std::int32_t TfrmStackle::StatusTextWidth() const {
  const QFontMetrics Metrics(st->font());
  const int Widest = std::max(Metrics.horizontalAdvance(ScoreText(kWidestScore)),
                              Metrics.horizontalAdvance(MinutesPlayingText(kWidestMinutes)));
  return Widest + st->width() - st->contentsRect().width() + 2 * st->margin();
}

QSize TfrmStackle::ContentSize(std::int32_t Block) const {
  const std::int32_t StatusWidth = kScoreLeft + 2 * StatusTextWidth() + kTextGap + kPanelRightMargin;
  return {std::max(kColumns * Block + kStrip, StatusWidth), kRows * Block + kStrip + kPanelHeight};
}

// Keeps the stored cell size where the window fits the screen's available
// area, title bar included; otherwise takes the largest cell size at which it
// fits, so that the score stays on the screen. Then places the window.
void TfrmStackle::FitScreen() {
  const QScreen* Screen = screen();
  if (Screen == nullptr) return;
  const QRect Area = Screen->availableGeometry();
  const QSize Room = Area.size() - QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
  std::int32_t Block = kBlockSize;
  while (Block > 1 && (ContentSize(Block).width() > Room.width() || ContentSize(Block).height() > Room.height()))
    --Block;
  if (Block != kBlockSize) {
    Stackle1->SetBlockSize(static_cast<std::uint8_t>(Block));
    setFixedSize(ContentSize(Block));
    LayOut();
  }
  // A window on Wayland cannot place itself.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    move(PlaceInside(Area, frameGeometry().size()));
}

// The board and the status bar below it, centred in the window: the window is
// larger than they are only when maximised or full screen, or where the
// status texts need more width than the cells.
void TfrmStackle::LayOut() {
  const std::int32_t Block = Stackle1->BlockSize();
  const QSize Content = ContentSize(Block);
  const QPoint Corner(std::max(0, (width() - Content.width()) / 2), std::max(0, (height() - Content.height()) / 2));
  const std::int32_t Cells = kColumns * Block + kStrip;
  Stackle1->move(Corner + QPoint(kBoardLeft + (Content.width() - Cells) / 2, kBoardTop));
  Panel1->SetBounds(Corner.x() + kPanelLeft, Corner.y() + kRows * Block + kStrip, Content.width(), kPanelHeight);
  const std::int32_t TextWidth = (Content.width() - kScoreLeft - kTextGap - kPanelRightMargin) / 2;
  st->SetBounds(kScoreLeft, kTextTop, TextWidth, kTextHeight);
  td->SetBounds(kScoreLeft + TextWidth + kTextGap, kTextTop, TextWidth, kTextHeight);
}

void TfrmStackle::FormCreate(QObject*) {
  AppDir = ApplicationDirectory();
  Stackle1->InitPieces();
  Stackle1->NewGame();
  Score = 0;
  Minutes = 0;
}

void TfrmStackle::Timer1Timer(QObject*) {
  if (BeepOn) Beep();
  Stackle1->MoveDown();
}

void TfrmStackle::tmrGametimer(QObject*) {
  if (Timer1->Interval() > 1) Timer1->SetInterval(Faster(Timer1->Interval()));
  ++Minutes;
  td->setText(MinutesPlayingText(Minutes));
}

void TfrmStackle::Stackle1LineFull(QObject*, std::int32_t Lines) {
  Score += Lines * Lines * kPointsPerRowSquared;
  st->setText(ScoreText(Score));
  Stackle1->addAnnouncement(ScoreText(Score));
  wave->Play(AppDir + kLineDoneWave);
}

void TfrmStackle::Stackle1GameEnd(QObject*) {
  wave->Play(AppDir + kGameOverWave);
  Stackle1->StopGame();
  Stackle1->addAnnouncement(ScoreText(Score));
  // The box runs its own event loop: drop ticks go on settling pieces at the
  // top meanwhile, but the game is stopped, so none of them ends it again.
  Application.MessageBox(GameEndText(Score).toStdString(), kTitle, mbOKCancel);
}

void TfrmStackle::Stackle1NewPiece(QObject*, std::int32_t) {}

void TfrmStackle::FormKeyDown(QObject*, std::uint16_t& Key, TShiftState) {
  switch (Key) {
    case vkPrior:
      if (Timer1->Interval() > 1) Timer1->SetInterval(Faster(Timer1->Interval()));
      break;
    case vkNext:
      if (Timer1->Interval() < kStartInterval) Timer1->SetInterval(Timer1->Interval() + kIntervalStep);
      break;
    case vkEnd:
      if (!Paused)
        for (int Step = 0; Step < kEndSteps; ++Step) Stackle1->MoveDown();
      break;
    case vkHome:
      if (!Paused)
        for (int Step = 0; Step < kHomeSteps; ++Step) Stackle1->MoveDown();
      break;
    case vkLeft:
      if (!Paused) Stackle1->MoveLeft();
      break;
    case vkUp:
      if (!Paused) Stackle1->Rotate(kClockwise);
      break;
    case vkRight:
      if (!Paused) Stackle1->MoveRight();
      break;
    case vkDown:
      if (!Paused) Stackle1->Drop();
      break;
    case vkB: BeepOn = !BeepOn; break;
    case vkE: close(); break;
    case vkG: Stackle1->SetDrawGrid(!Stackle1->DrawGrid()); break;
    case vkN: StartNewGame(); break;
    case vkP: PauseGame(!Paused); break;
    case vkH: Stackle1->announceHeights(); break;
    case vkL: Stackle1->announceLanding(); break;
    default: break;
  }
}

void TfrmStackle::StartNewGame() {
  Score = 0;
  Minutes = 0;
  st->setText(ScoreText(0));
  Timer1->SetInterval(kStartInterval);
  Stackle1->InitPieces();
  Stackle1->NewGame();
  Paused = false;
}

void TfrmStackle::PauseGame(bool Value) {
  Timer1->SetEnabled(false);
  Timer2->SetEnabled(false);
  Paused = Value;
  // The board's own pause is what assistive technology reads and hears of.
  Stackle1->setPaused(Value);
  // Sleeps until the next event; keys handled here may end the pause.
  while (Paused) Application.HandleMessage();
  Stackle1->setPaused(false);
  Timer1->SetEnabled(true);
  Timer2->SetEnabled(true);
}

// A maximised or full-screen window takes the size that the window system
// gives it, as Wayland demands, with the game centred in it. The maximum is
// lifted as soon as the window asks for the state, before the window system
// answers with the new size; the fixed size returns only once the window
// system has left the state, since a smaller window before that is a
// protocol error on Wayland.
void TfrmStackle::WindowStateChanged(Qt::WindowState State) {
  if (State == Qt::WindowMaximized || State == Qt::WindowFullScreen) setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TfrmStackle::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if (Event->type() != QEvent::WindowStateChange) return;
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  else
    setFixedSize(ContentSize(Stackle1->BlockSize()));
}

void TfrmStackle::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The title bar's maximise button asks the window's handle, not the widget.
  connect(windowHandle(), &QWindow::windowStateChanged, this, &TfrmStackle::WindowStateChanged, Qt::UniqueConnection);
}

void TfrmStackle::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // Qt may resize the window before its contents exist.
  if (td != nullptr) LayOut();
}

// Tab is a game key like any other, never a move of the focus.
bool TfrmStackle::focusNextPrevChild(bool) { return false; }

void TfrmStackle::keyPressEvent(QKeyEvent* Event) {
  Event->accept();
  Application.Guarded([this, Event] {
    std::uint16_t Key = VirtualKeyFromQt(Event->key());
    FormKeyDown(this, Key, ShiftStateFromQt(Event->modifiers()));
  });
}

// Closing only marks the program for ending: during a pause the window stays
// and keeps working until the pause is left and the main loop takes over.
void TfrmStackle::closeEvent(QCloseEvent* Event) {
  Event->ignore();
  Application.Terminate();
}
