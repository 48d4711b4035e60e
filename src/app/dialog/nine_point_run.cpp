// The nine-point calibration: Set System, its steps, and its end.
#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
#include "calibration/quadrant_solve.h"
#include "calibration/target_run.h"

namespace quorix {

void Dialog::LayoutCalibrationTargets() {
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  quorix::LayoutCalibrationTargets(m_screenWidth, m_screenHeight, g_calibrationTargets);
}

void Dialog::NinePointStep(NinePointRecord record) {
  SelectProcedure(Procedure::NinePoint);
  LayoutCalibrationTargets();
  EnterFullScreen();

  const std::int32_t i = m_ninePoint.target;
  switch (MoveOfStep(i, NINE_POINTS - 1)) {
    case StepMove::None:
      break;
    case StepMove::Next:
      m_ninePoint.target = i + 1;
      m_host.SetCaption(IDC_NINE_POINT_STEP,
                        FormatText(TextId::NinePointStep, m_language, m_ninePoint.target + 2));
      m_host.RequestRepaint();
      break;
    case StepMove::Last:
      m_ninePoint.target = NINE_POINTS - 1;
      m_host.SetCaption(IDC_NINE_POINT_STEP, Text(TextId::NinePointStart, m_language));
      m_host.RequestRepaint();
      break;
    case StepMove::Restart:
      RestartNinePointRun(record);
      break;
  }
}

void Dialog::RestartNinePointRun(NinePointRecord record) {
  if (record == NinePointRecord::Start) {
    StartRecord();
  }
  m_host.Pause(100);
  const bool accepted = SendCommand(CMD_TOUCH_OUTPUT_OFF);
  m_host.Pause(100);
  if (accepted) {
    m_ninePoint.target = 0;
    m_host.SetCaption(IDC_NINE_POINT_STEP, Text(TextId::NinePointSecond, m_language));
    EnterFullScreen();
    m_host.RequestRepaint();
    NoteTouchOutputOff();
  } else {
    m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
    m_ninePoint.Reset();
    LeaveFullScreen();
  }
}

void Dialog::OnSetSystem() {
  m_osChoice = m_host.ReadOsChoice();
  if (m_osChoice < 0) {
    m_host.Message(MessageIcon::None, Text(TextId::ChooseOs, m_language));
    return;
  }
  g_osMode = static_cast<std::uint8_t>(m_osChoice);
  StartRecord();
  if (SendCommand(CMD_STORE_OS_MODE)) {
    for (int id : {IDC_OS_GROUP, IDC_OS_TEXT, IDC_SET_SYSTEM, IDC_OS_XP, IDC_OS_WIN7,
                   IDC_ROTATE_GROUP, IDC_ROTATE_0, IDC_ROTATE_90, IDC_ROTATE_180, IDC_ROTATE_270}) {
      m_host.HideControl(id);
    }
    NinePointStep(NinePointRecord::Started);
  } else {
    m_host.Message(MessageIcon::None, Text(TextId::SetFail, m_language));
  }
}

void Dialog::FinishNinePointRun() {
  const std::span<Point, NINE_POINTS> reference(m_ninePoint.reference.data(), NINE_POINTS);
  ScaleToReference(std::span<const Point, NINE_POINTS>(g_calibrationTargets.data(), NINE_POINTS),
                   ScreenSize{m_screenWidth, m_screenHeight}, reference);
  // Corners out of order or a singular system fail the run instead of sending the sets.
  const bool failed = !SolveQuadrants(m_ninePoint.measured, reference, m_quadCoef);
  m_ninePoint.state = NinePointState::Finished;
  LayoutCalibrationTargets();

  bool sent = false;
  if (!failed) {
    const int accepted =
        SendSequence({CMD_STORE_QUADRANTS_0_2, CMD_STORE_QUADRANTS_1_2, CMD_STORE_QUADRANT_3});
    sent = accepted == 3;
    if (sent) {
      m_storedQuadCoef = m_quadCoef;
      m_quadCoefStored = true;
      m_host.Pause(100);
    } else if (accepted > 0) {
      m_quadCoefStored = false;  // the panel holds a mixture of old and new sets
    }
    if (sent) {
      m_host.Message(MessageIcon::Information,
                     Text(g_osMode == 1 ? TextId::CalDoneWin7 : TextId::CalDoneXp, m_language));
    } else {
      // The mapping did not reach the panel: say so rather than report success.
      m_host.Message(MessageIcon::Error, Text(TextId::CommFail, m_language));
    }
    RestoreTouchOutput();
    KeepRecord(RecordProcedure::NinePoint);
  } else {
    m_host.Message(MessageIcon::Error, Text(TextId::CalFailed, m_language));
  }
  LeaveFullScreen();
  m_host.RequestRepaint();
  if (sent) {
    m_host.NinePointStored(m_storedQuadCoef);
  }
}

}  // namespace quorix
