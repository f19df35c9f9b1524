#pragma once
// The main window: the board, the status bar with the score and the minutes
// played, the drop and minute timers, the sound player, and the keyboard.

#include <plumo/Classes.h>
#include <plumo/PlayWav.h>
#include <plumo/StdControls.h>
#include <plumo/Timer.h>
#include <plumo/ZarvoStackle.h>

#include <QWidget>

#include <cstdint>
#include <string>

// The window's caption, also the title of the program's message boxes.
inline constexpr const char* kTitle = "Plumo";

class TfrmStackle : public QWidget {
  Q_OBJECT
public:
  // Applies the window's stored settings, then runs FormCreate.
  explicit TfrmStackle(QWidget* AOwner = nullptr);
  ~TfrmStackle() override;

  plumo::TZarvoStackle* Stackle1 = nullptr;
  plumo::TPanel* Panel1 = nullptr;
  plumo::TStaticText* st = nullptr;
  plumo::TStaticText* td = nullptr;
  plumo::TTimer* Timer1;
  plumo::TTimer* Timer2;
  plumo::TPlayWav* wave;

  void FormCreate(QObject* Sender);
  void FormKeyDown(QObject* Sender, std::uint16_t& Key, plumo::TShiftState Shift);
  void Timer1Timer(QObject* Sender);
  void tmrGametimer(QObject* Sender);
  void Stackle1LineFull(QObject* Sender, std::int32_t Lines);
  void Stackle1GameEnd(QObject* Sender);
  void Stackle1NewPiece(QObject* Sender, std::int32_t Piece);
  // Enters (true) or leaves (false) the pause; entering returns only when
  // the pause has been left.
  void PauseGame(bool Value);

protected:
  bool focusNextPrevChild(bool Next) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void ApplyStoredSettings();
  void StartNewGame();
  // The window's size and layout for the screen and the window's state.
  void FitScreen();
  void LayOut();
  void WindowStateChanged(Qt::WindowState State);
  // The board and the status bar for cells of Block pixels.
  QSize ContentSize(std::int32_t Block) const;
  std::int32_t StatusTextWidth() const;
};

// The unit's state.
extern std::int32_t Score, Minutes;
extern bool Paused, BeepOn;
extern std::string AppDir;
extern TfrmStackle* frmStackle;

// The program directory of an executable's full path, ending with a separator.
std::string ProgramDirectory(const std::string& ExeName);
