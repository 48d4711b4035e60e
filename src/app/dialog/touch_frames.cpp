// The per-frame engine of the guided procedures: triangulate, then let the finger record, finish
// or advance the procedure that collects.
#include "app/dialog/dialog.h"

namespace quorix {

// Turns the current left and right shadows into touch points and lets the shared target run decide
// what they mean for the procedure that owns the finger. Its answer records the first touch,
// records and finishes, or steps to the next target. Both shadow lists must hold the new frame
// before the call, as the fine tune also records from them. The observer hears last, after any
// procedure action.
void Dialog::HandleTouchFrame() {
  ShadowList tracedLeft;
  ShadowList tracedRight;
  // Copied up front so that the trace shows the frame's input even if handling it changes the
  // lists.
  if (m_trace != nullptr) {
    tracedLeft = m_shadowLeft;
    tracedRight = m_shadowRight;
  }
  ++m_touchFrames;
  m_touch = TouchPoints{};
  m_touchCount = Triangulate(g_triangulation, g_panel, m_shadowLeft, m_shadowRight, m_touch);
  if (m_touchCount > 0) {
    // A counted touch never keeps a coordinate of exactly 0; it becomes 1.
    if (m_touch.x1 == 0)
      m_touch.x1 = 1;
    if (m_touch.y1 == 0)
      m_touch.y1 = 1;
  }
  if (m_touchCount > 1) {
    if (m_touch.x2 == 0)
      m_touch.x2 = 1;
    if (m_touch.y2 == 0)
      m_touch.y2 = 1;
  }

  const Procedure procedure = TouchProcedure();
  // An interrupted nine-point run records nothing, but a touch-free frame still moves it on.
  const bool counts = m_touchCount != 1 || procedure != Procedure::NinePoint ||
                      m_ninePoint.View().state == NinePointState::Collecting;
  if (procedure != Procedure::None && counts) {
    std::int32_t target = m_ninePoint.View().target;
    std::int32_t targets = NINE_POINTS;
    if (procedure == Procedure::FineTune) {
      target = m_fineTune.View().target;
      targets = FINE_TUNE_CAPTURES;
    } else if (procedure == Procedure::Shortcut) {
      target = m_shortcut.View().corner;
      targets = m_shortcut.View().corners;
    }
    // The flag marks the last target, where recording also finishes: in a four-corner run, corner
    // 3 gives 3 == 4 - 1.
    switch (m_targets.Frame(m_touchCount, target == targets - 1)) {
      case TargetRun::Step::Recorded:
        RecordTarget(procedure, Point{m_touch.x1, m_touch.y1});
        break;
      case TargetRun::Step::Done:
        RecordTarget(procedure, Point{m_touch.x1, m_touch.y1});
        // Must follow the recording, since completion works from the stored points, the last
        // included.
        FinishProcedure(procedure);
        break;
      case TargetRun::Step::Advance:
        StepProcedure(procedure);
        break;
      case TargetRun::Step::None:
        break;
    }
  }

  if (m_trace != nullptr) {
    m_trace->TouchFrameHandled(tracedLeft, tracedRight, m_touchCount, m_touch);
  }
}

void Dialog::RecordTarget(Procedure p, const Point& at) {
  switch (p) {
    case Procedure::NinePoint:
      m_ninePoint.Target(at);
      break;
    case Procedure::FineTune:
      m_fineTune.Target(at, m_shadowLeft, m_shadowRight);
      break;
    case Procedure::Shortcut:
      m_shortcut.Corner(at);
      break;
    case Procedure::None:
      break;
  }
  m_host.RequestRepaint();
}

void Dialog::FinishProcedure(Procedure p) {
  switch (p) {
    case Procedure::NinePoint:
      CompleteNinePointRun();
      break;
    case Procedure::FineTune:
      CompleteFineTune();
      break;
    case Procedure::Shortcut:
      CompleteShortcutRun();
      break;
    case Procedure::None:
      break;
  }
}

void Dialog::StepProcedure(Procedure p) {
  switch (p) {
    case Procedure::NinePoint:
      NinePointStep();
      break;
    case Procedure::FineTune:
      FineTuneStep();
      break;
    case Procedure::Shortcut:
      // Passing the run's own corner count keeps a four-corner run from continuing as eight.
      ShortcutStep(m_shortcut.View().corners);
      break;
    case Procedure::None:
      break;
  }
}

}  // namespace quorix
