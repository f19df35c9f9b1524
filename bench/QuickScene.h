#pragma once
// The board in Qt Quick for the instruction counts: a window that shows one
// item and draws a frame on request, and two other ways of bringing the
// engine's canvas to the scene graph, measured only here, beside the item's
// own tiles: one texture of the whole image per frame, and a painted item.

#include <plumo/Board.h>
#include <plumo/Canvas.h>
#include <plumo/StackleEngine.h>

#include <QCoreApplication>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

// A window of the game's size with one item at (-1, -1), as in the game.
struct QuickScene {
  static constexpr int kWidth = 386, kHeight = 555;
  // A frame that never comes is a failure, not a hang. Generous: under
  // callgrind on a busy machine, OpenGL's first frame (shaders compiled in
  // software) has taken over 10 s.
  static constexpr int kFrameTimeoutMs = 120000;

  QQuickWindow Window;
  bool Swapped = false;
  QTimer Deadline;

  QuickScene() {
    Window.resize(kWidth, kHeight);
    // Called at once with the renderer on this thread, queued from a render thread.
    QObject::connect(&Window, &QQuickWindow::frameSwapped, &Window, [this] { Swapped = true; });
    Deadline.setSingleShot(true);
    Deadline.setInterval(kFrameTimeoutMs);
    QObject::connect(&Deadline, &QTimer::timeout, [] {
      std::fprintf(stderr, "QuickScene: no frame was drawn\n");
      // Not exit(): destructors would run under a render thread still at work.
      std::_Exit(1);
    });
  }

  void Show(QQuickItem& Item) {
    Item.setParentItem(Window.contentItem());
    Item.setPosition(QPointF(-1, -1));
    Window.show();
    Frame();
  }

  // Handles events, waiting for them without spinning, until the window has
  // drawn a frame.
  void Frame() {
    Swapped = false;
    Deadline.start();
    while (!Swapped) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Deadline.stop();
  }
};

// The engine on a canvas of its own; its news goes nowhere.
class TBenchEngine final : public plumo::TStackleEngine {
public:
  TBenchEngine(QObject* Sender, plumo::TCanvas::TShow Show) : TStackleEngine(Sender), FCanvas(std::move(Show)) {}
  const QImage& Image() const { return FCanvas.Image(); }
  void Shown() { FCanvas.Shown(); }

protected:
  plumo::TCanvas& Surface() override {
    FCanvas.Resize(boardSize(), 1);
    return FCanvas;
  }
  QSize ControlSize() const override { return boardSize(); }
  void SetControlSize(QSize) override {}
  void BoardSizeChanged() override {}
  void PropertyChanged(plumo::TBoardProperty) override {}
  void LineFullSignal(std::int32_t) override {}
  void GameEndedSignal() override {}
  void NewPieceSignal(std::int32_t) override {}
  void ErrorSignal(const QString&) override {}

private:
  plumo::TCanvas FCanvas;
};

// Each frame that shows a change uploads the whole image as one texture.
class WholeTextureItem final : public QQuickItem {
public:
  WholeTextureItem() {
    setFlag(ItemHasContents);
    setSize(QSizeF(Engine.boardSize()));
  }
  TBenchEngine Engine{this, [this](const QRect&) { update(); }};

protected:
  QSGNode* updatePaintNode(QSGNode* Old, UpdatePaintNodeData*) override {
    auto* Node = static_cast<QSGImageNode*>(Old);
    if (Node == nullptr) {
      Node = window()->createImageNode();
      Node->setOwnsTexture(true);
      Node->setFiltering(QSGTexture::Nearest);
    }
    QSGTexture* Texture = window()->createTextureFromImage(Engine.Image(), QQuickWindow::TextureIsOpaque);
    Node->setTexture(Texture);
    Node->setRect(QRectF(QPointF(), Engine.Image().size()));
    Node->setSourceRect(QRectF(QPointF(), Texture->textureSize()));
    Engine.Shown();
    return Node;
  }
};

// Draws the image's changed area with QPainter, as Qt Quick's painted items do.
class PaintedItem final : public QQuickPaintedItem {
public:
  PaintedItem() {
    setOpaquePainting(true);
    setSize(QSizeF(Engine.boardSize()));
  }
  TBenchEngine Engine{this, [this](const QRect& Area) { update(Area); }};

  void paint(QPainter* Painter) override {
    Painter->drawImage(0, 0, Engine.Image());
    Engine.Shown();
  }
};
