// Loads one QML file and shows what it makes, as the QML example's program
// does with its Main.qml; measure_quick.sh starts the example's Main.qml and
// its reference through it, so that both are loaded the same way. With
// --first-frame it quits once its window has drawn its first frame (for
// counting a start-up's instructions).
//   quick_window [--first-frame] IMPORT_DIR QML_FILE

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  QGuiApplication App(argc, argv);
  // As the example's own program: its best score is kept under these names.
  QGuiApplication::setOrganizationName(QStringLiteral("Plumo"));
  QGuiApplication::setOrganizationDomain(QStringLiteral("plumo.github.io"));
  QGuiApplication::setApplicationName(QStringLiteral("quick_game"));
  const bool FirstFrame = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
  if (FirstFrame) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: quick_window [--first-frame] IMPORT_DIR QML_FILE\n");
    return 2;
  }
  QQmlApplicationEngine Engine;
  Engine.addImportPath(QString::fromLocal8Bit(argv[1]));
  QObject::connect(
      &Engine, &QQmlApplicationEngine::objectCreated, &App,
      [](QObject* Object, const QUrl&) {
        if (Object == nullptr) QCoreApplication::exit(1);
      },
      Qt::QueuedConnection);
  Engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
  // A local file is loaded at once: its window is there, not yet drawn.
  if (FirstFrame)
    for (QObject* Object : Engine.rootObjects())
      if (auto* Window = qobject_cast<QQuickWindow*>(Object))
        QObject::connect(Window, &QQuickWindow::frameSwapped, &App, &QCoreApplication::quit, Qt::QueuedConnection);
  return App.exec();
}
