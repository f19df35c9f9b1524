// The sound call in a program without the audio output module beside it
// (this test is built into a directory of its own for that).

#include <plumo/Sound.h>

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plumo;

namespace {

std::vector<QString> Warnings;

void KeepWarnings(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtWarningMsg) Warnings.push_back(Message);
}

TEST(SoundWithoutModule, EverySoundIsSilenceWithOneWarning) {
  const QtMessageHandler Previous = qInstallMessageHandler(KeepWarnings);
  PlaySoundAsync("Line Done.wav");
  Beep();
  PlaySoundAsync("Game Over.wav");
  Beep();
  qInstallMessageHandler(Previous);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_TRUE(Warnings[0].contains(QStringLiteral("plumo_audio"))) << Warnings[0].toStdString();
}

}  // namespace
