#include <plumo/Application.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace plumo {

TApplication Application;

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void TApplication::Run() {
  while (!FTerminated) HandleMessage();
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
