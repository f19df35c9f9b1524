#pragma once
/// \file
/// Application services: title, event handling, modal message boxes, the
/// error box, and ending the program.

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <utility>

class QWidget;

namespace plumo {

/// Buttons of a message box.
enum TMsgButtons : unsigned {
  mbOK = 0,       ///< OK alone.
  mbOKCancel = 1  ///< OK and Cancel.
};
/// TApplication::MessageBox(): OK was pressed.
constexpr int idOK = 1;
/// TApplication::MessageBox(): Cancel was pressed, or the box closed otherwise.
constexpr int idCancel = 2;

/// The program's application services; the one object is #Application.
class TApplication {
public:
  /// The program's title: the caption of the error box.
  std::string Title;
  /// The window that a modal box disables while it is shown.
  QWidget* MainForm = nullptr;
  /// When set, errors are passed here instead of being shown in a box.
  std::function<void(const std::string& Message)> OnException;

  /// Handles every event that is waiting, then returns.
  void ProcessMessages();
  /// Hands over one waiting key or mouse event and returns, so that a loop
  /// around it sees its condition between two keys. Keys that wait are
  /// handed over in order, each by a call of its own; other events (paint,
  /// timers, a close request) are handled as they come. Sleeps while nothing
  /// is waiting.
  void HandleMessage();
  /// Handles events until Terminate() is called.
  void Run();
  /// Marks the program for ending. The key and mouse events that wait at
  /// that moment, held back or in the batch that Qt is handling, are never
  /// handed over; those that come later are, to a loop that goes on.
  void Terminate();
  /// True once Terminate() was called.
  bool Terminated() const { return FTerminated; }

  /// A modal box without icon; the main window is disabled while it is shown
  /// and the previously active window is activated again afterwards. Returns
  /// #idOK or #idCancel.
  int MessageBox(const std::string& Text, const std::string& Caption, TMsgButtons Buttons);
  /// The error box: title, the message and OK.
  void ShowException(const std::string& Message);

  /// Runs an entry from Qt into our code: an error shows the error box and
  /// never leaves through Qt's frames.
  template <class F>
  void Guarded(F&& Handler) {
    try {
      std::forward<F>(Handler)();
    } catch (const std::exception& E) {
      ShowException(E.what());
    } catch (...) {
      ShowException("Unknown error.");
    }
  }

private:
  bool FTerminated = false;
};

/// The program's application object.
extern TApplication Application;

}  // namespace plumo
