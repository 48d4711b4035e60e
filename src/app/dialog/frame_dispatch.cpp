// The reader's step for one read from the panel, and the hand-off of completed frames.
#include "app/dialog/dialog.h"
#include "device/input_report.h"
#include "sensing/shadow_detection.h"

namespace quorix {

void Dialog::OnInputReport(const std::uint8_t* data, std::size_t length) {
  // Every report of the stream comes this way: without a trace, nothing is marked.
  if (m_procedureTrace == nullptr) {
    ReadInputReport(data, length);
    return;
  }
  const ProcedureMarks before = MarkProcedures();
  ReadInputReport(data, length);
  TraceTransitions(before, DialogEvent::InputReport);
}

void Dialog::ReadInputReport(const std::uint8_t* data, std::size_t length) {
  // While the panel is closed (or its interface could not be opened) nothing is read.
  if (!g_deviceOpen) {
    return;
  }
  switch (AssembleInputReport(m_frame, data, length, m_shadowLeft, m_shadowRight, g_panel)) {
    case FrameEvent::LeftComplete:
    case FrameEvent::RightComplete:
      FrameDispatch();
      break;
    case FrameEvent::ShadowReport:
      NotePanelReport();
      HandleTouchFrame();
      break;
    case FrameEvent::None:
      break;
  }
}

void Dialog::FrameDispatch() {
  FindShadows(m_frame, m_shadowLeft, m_shadowRight);
  if (!m_led.Running()) {
    HandleTouchFrame();
  } else {
    LedProcedureStep();
    m_host.RequestRepaint();
  }
}

}  // namespace quorix
