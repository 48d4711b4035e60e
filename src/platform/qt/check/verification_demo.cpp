/*
 * Stands in for a user's finger on the verification display: after a first delay, single-shot
 * timers press and release on one cross after another until the display is gone or shows no cross.
 */
#include "platform/qt/check/verification_demo.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "platform/qt/check/verification_controller.h"

namespace quorix {
namespace {

constexpr int FIRST_TOUCH_MS = 1500;
constexpr int HOLD_MS = 200;
constexpr int BETWEEN_MS = 200;

void Click(QWidget& window, QEvent::Type type, QPointF at) {
  QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
}

// Presses on the cross shown, lifts HOLD_MS later, and goes on with the next one.
void TouchNext(QPointer<VerificationWindow> display) {
  if (display == nullptr || display->State().State() != VerificationState::ShowingCross) {
    return;
  }
  const ScreenPointD c = display->State().Cross();
  // Touches 3 pixels right of the cross and 2 above it, about 3.6 pixels away.
  const QPointF at(c.x + 3, c.y - 2);
  Click(*display, QEvent::MouseButtonPress, at);
  // The display is the context object of these timers, so a step still pending is dropped when the
  // display is destroyed, and the lambdas can use the pointer unchecked.
  QTimer::singleShot(HOLD_MS, display, [display, at] {
    Click(*display, QEvent::MouseButtonRelease, at);
    QTimer::singleShot(BETWEEN_MS, display, [display] { TouchNext(display); });
  });
}

}  // namespace

void StartVerificationDemo(VerificationController& controller) {
  controller.Start(std::nullopt);
  QPointer<VerificationWindow> display = controller.Display();
  if (display != nullptr) {
    QTimer::singleShot(FIRST_TOUCH_MS, display, [display] { TouchNext(display); });
  }
}

}  // namespace quorix
