// The sound call in a program whose audio output module is missing or is
// not ours (this test is built twice, into directories of their own, with
// the warning expected there).

#include <plumo/Sound.h>

#include <QCoreApplication>
#include <QFileInfo>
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

TEST(SoundModule, EverySoundIsSilenceWithOneWarningNamingTheFile) {
  const QString Beside = QCoreApplication::applicationDirPath() + QStringLiteral("/" PLUMO_AUDIO_MODULE);
  if (!QFileInfo::exists(Beside) && QFileInfo::exists(QStringLiteral(PLUMO_AUDIO_INSTALL_DIR "/" PLUMO_AUDIO_MODULE)))
    GTEST_SKIP() << "an installed audio output module is found in " PLUMO_AUDIO_INSTALL_DIR;
  const QtMessageHandler Previous = qInstallMessageHandler(KeepWarnings);
  PlaySoundAsync("Line Done.wav");
  Beep();
  PlaySoundAsync("Game Over.wav");
  Beep();
  qInstallMessageHandler(Previous);
  ASSERT_EQ(Warnings.size(), 1u);
  const QString Expected = QStringLiteral("plumo: no sound: ") + Beside + QStringLiteral(" " PLUMO_EXPECTED_REASON);
  EXPECT_TRUE(Warnings[0].startsWith(Expected))
      << Warnings[0].toStdString() << "\nexpected: " << Expected.toStdString();
}

}  // namespace
