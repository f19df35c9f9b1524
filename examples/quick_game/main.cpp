// The game in QML: everything is in Main.qml and the files beside it.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  // Where QSettings keeps the best score: ~/.config/Plumo/quick_game.conf.
  QGuiApplication::setOrganizationName(QStringLiteral("Plumo"));
  QGuiApplication::setOrganizationDomain(QStringLiteral("plumo.github.io"));
  QGuiApplication::setApplicationName(QStringLiteral("quick_game"));
  QQmlApplicationEngine engine;
  // Where the package installed the module Plumo. Not needed when that is
  // Qt's own QML directory, as for the Debian package.
  engine.addImportPath(QStringLiteral(PLUMO_QML_IMPORT_DIR));
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreated, &app,
      [](QObject* object, const QUrl&) {
        if (object == nullptr) QCoreApplication::exit(1);
      },
      Qt::QueuedConnection);
  engine.load(QUrl(QStringLiteral("qrc:/QuickGame/Main.qml")));
  return app.exec();
}
