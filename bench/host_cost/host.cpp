// A window with a label and a button; with WITH_BOARD also a board that
// starts a game, with WITH_SOUND also a sound player that plays on a new piece.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#ifdef WITH_BOARD
#include <plumo/ZarvoStackle.h>
#endif
#ifdef WITH_SOUND
#include <plumo/PlayWav.h>
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("Score: 0"));
  auto* button = new QPushButton(QStringLiteral("New game"));
#ifdef WITH_BOARD
  auto* board = new plumo::TZarvoStackle;
  layout->addWidget(board);
  QObject::connect(button, &QPushButton::clicked, board, &plumo::TZarvoStackle::newGame);
  QObject::connect(board, &plumo::TZarvoStackle::lineFull, label,
                   [label](int rows) { label->setText(QStringLiteral("Rows: %1").arg(rows)); });
#endif
#ifdef WITH_SOUND
  auto* wave = new plumo::TPlayWav(&window);
  QObject::connect(board, &plumo::TZarvoStackle::newPiece, wave, [wave] { wave->Play("piece.wav"); });
#endif
  layout->addWidget(label);
  layout->addWidget(button);
  window.show();
  return app.exec();
}
