#pragma once
// The main window: the board, the status bar with the score and the minutes
// played, the drop and minute timers, the sound player, and the keyboard.

#include "Classes.h"
#include "PlayWav.h"
#include "StdControls.h"
#include "Timer.h"
#include "ZarvoStackle.h"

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

  TZarvoStackle* Stackle1;
  TPanel* Panel1;
  TStaticText* st;
  TStaticText* td;
  TTimer* Timer1;
  TTimer* Timer2;
  TPlayWav* wave;

  void FormCreate(QObject* Sender);
  void FormKeyDown(QObject* Sender, std::uint16_t& Key, TShiftState Shift);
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

private:
  void ApplyStoredSettings();
  void StartNewGame();
};

// The unit's state.
extern std::int32_t Score, Minutes;
extern bool Paused, BeepOn;
extern std::string AppDir;
extern TfrmStackle* frmStackle;

// The program directory of an executable's full path, ending with a separator.
std::string ProgramDirectory(const std::string& ExeName);
