#include <plumo/Application.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <deque>
#include <memory>
#include <utility>

namespace plumo {

TApplication Application;

namespace {

bool IsInput(QEvent::Type Type) {
  switch (Type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

// Input from the window system reaches a window (QWindow) before Qt passes
// it on to widgets. While HandleMessage lets Qt handle what is waiting, the
// input is held back here, so that it can be handed over one event at a
// time and in order, outside Qt's own delivery: a handler that waits for
// more events (the pause) then finds the next key here at once.
class TInputQueue : public QObject {
public:
  using QObject::QObject;

  bool Empty() const { return FHeld.empty(); }

  // Lets Qt handle what is waiting, sleeping first when nothing is; the
  // input among it is held back.
  void Collect() {
    const int Outer = FCollectingLevel;
    const unsigned Drops = FDrops;
    FCollectingLevel = QThread::currentThread()->loopLevel();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    FCollectingLevel = Outer;
    // What came behind a Drop() in the same batch goes too.
    if (FDrops != Drops) FHeld.clear();
  }

  // Forgets the input held back, and the input that Qt is yet to hand over
  // along with what it is handling now.
  void Drop() {
    FHeld.clear();
    ++FDrops;
  }

  // Hands the oldest held event to its window.
  void DeliverOne() {
    const auto [Receiver, Event] = std::move(FHeld.front());
    FHeld.pop_front();
    const int Outer = FCollectingLevel;
    FCollectingLevel = kNotCollecting;
    if (Receiver) QCoreApplication::sendEvent(Receiver, Event.get());
    FCollectingLevel = Outer;
  }

protected:
  bool eventFilter(QObject* Receiver, QEvent* Event) override {
    // The event loops of modal boxes opened meanwhile get their input as usual.
    if (!IsInput(Event->type()) || !Receiver->isWindowType() ||
        FCollectingLevel != QThread::currentThread()->loopLevel())
      return false;
    FHeld.emplace_back(Receiver, std::unique_ptr<QEvent>(Event->clone()));
    return true;
  }

private:
  static constexpr int kNotCollecting = -1;
  int FCollectingLevel = kNotCollecting;
  unsigned FDrops = 0;
  std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeld;
};

TInputQueue& Input() {
  static QPointer<TInputQueue> Queue;
  if (!Queue) {
    Queue = new TInputQueue(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(Queue);
  }
  return *Queue;
}

}  // namespace

void TApplication::ProcessMessages() {
  while (!Input().Empty()) Input().DeliverOne();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage() {
  TInputQueue& Queue = Input();
  if (Queue.Empty()) Queue.Collect();
  if (!Queue.Empty()) Queue.DeliverOne();
}

void TApplication::Run() {
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
  FTerminated = true;
  // Input that waits now was meant for a program that went on.
  if (QCoreApplication::instance() != nullptr) Input().Drop();
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, TMsgButtons Buttons) {
  const QMessageBox::StandardButtons Choice =
      Buttons == mbOKCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok;
  QPointer<QWidget> Active = QApplication::activeWindow();
  QPointer<QWidget> Disabled = MainForm;
  QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Caption), QString::fromStdString(Text), Choice, MainForm);
  Box.setDefaultButton(QMessageBox::Ok);
  Box.setWindowModality(Qt::ApplicationModal);
  if (Disabled) Disabled->setEnabled(false);
  // Disabling a window disables its children, the box among them; a window
  // of its own can be enabled again on its own.
  Box.setEnabled(true);
  const int Pressed = Box.exec();
  if (Disabled) Disabled->setEnabled(true);
  if (Active) Active->activateWindow();
  return Pressed == QMessageBox::Ok ? idOK : idCancel;
}

void TApplication::ShowException(const std::string& Message) {
  if (OnException) {
    OnException(Message);
    return;
  }
  QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Title), QString::fromStdString(Message),
                  QMessageBox::Ok, MainForm);
  Box.exec();
}

}  // namespace plumo
