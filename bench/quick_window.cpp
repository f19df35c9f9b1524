// Loads one QML file and shows what it makes, as the QML example's program
// does with its Main.qml; measure_quick.sh starts the example's Main.qml and
// its reference through it, so that both are loaded the same way.
//   quick_window IMPORT_DIR QML_FILE

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication App(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: quick_window IMPORT_DIR QML_FILE\n");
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
  return App.exec();
}
