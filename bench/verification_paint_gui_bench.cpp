// Drawing the verification display at 1920 x 1080: a cross with its guidance, and the results of
// a failed check (errors, vectors, what the desktop does, the stack check's answer). Goal: under
// 2 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/check/verification_texts.h"
#include "platform/qt/check/verification_window.h"

namespace quorix {
namespace {

const QSize SCREEN(1920, 1080);

// The window's picture after `touches` touches, each 20 px right of its cross while the panel's
// own touch is on it.
VerificationPicture PictureAfter(std::size_t touches) {
  VerificationSetup setup;
  setup.screen = SCREEN;
  setup.mmPerPixelX = setup.mmPerPixelY = 0.265;
  std::optional<ScreenPointD> panel;
  VerificationWindow window(setup, [&panel] { return panel; });
  for (std::size_t k = 0; k < touches; ++k) {
    const ScreenPointD c = window.State().Cross();
    panel = c;
    const QPointF at(c.x + 20, c.y);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, at, Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(&window, &event);
    }
  }
  window.ShowStackCheck(
      VerificationTextFor(VerificationText::StackNothingFound, Language::English));
  return window.Picture();
}

void Paint(benchmark::State& state, const VerificationPicture& picture) {
  QImage image(SCREEN, QImage::Format_RGB32);
  VerificationPainter painter;
  for (auto _ : state) {
    QPainter onto(&image);
    painter.Paint(onto, SCREEN, picture);
    onto.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_PaintVerificationCross1920x1080(benchmark::State& state) {
  Paint(state, PictureAfter(2));
}
BENCHMARK(BM_PaintVerificationCross1920x1080)->Unit(benchmark::kMillisecond);

void BM_PaintVerificationResults1920x1080(benchmark::State& state) {
  Paint(state, PictureAfter(VERIFICATION_CROSSES));
}
BENCHMARK(BM_PaintVerificationResults1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix
