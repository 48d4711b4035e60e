// Starting and advancing the nine-point calibration and the fine tune, and Set System.
#include "app/control_ids.h"
#include "app/quorix_dlg.h"
#include "app/texts.h"

namespace quorix {

// Screen size and targets are refreshed together because FinishNinePointRun scales these targets
// by the stored m_screenWidth and m_screenHeight; a size read at another moment would skew the
// reference points.
void CQuorixDlg::LayoutCalibrationTargets() {
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  quorix::LayoutCalibrationTargets(m_screenWidth, m_screenHeight, g_calibrationTargets);
}

void CQuorixDlg::LayoutFineTuneTargets() {
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  quorix::LayoutFineTuneTargets(m_screenWidth, m_screenHeight, g_fineTuneTargets);
}

// Leaves p as the one active procedure. The others get their index set back to -1, so their next
// step is a fresh start, while p keeps its own index and can continue from it.
void CQuorixDlg::SelectProcedure(Procedure p) {
  const std::int32_t ninePoint = p == Procedure::NinePoint ? 1 : 0;
  const std::int32_t fineTune = p == Procedure::FineTune ? 1 : 0;
  const std::int32_t shortcut = p == Procedure::Shortcut ? 1 : 0;
  m_ninePointCollecting = ninePoint;
  m_ninePointRunning = ninePoint;
  if (!ninePoint) {
    m_pointIndex = -1;
  }
  m_shortcutActive = shortcut;
  if (!shortcut) {
    m_shortcutIndex = -1;
  }
  m_fineTuneActive = fineTune;
  if (!fineTune) {
    m_fineTuneIndex = -1;
  }
  // Without this reset the next frame without a touch would advance again, since HandleTouchFrame
  // tests m_pointTaken on every such frame; the new target also needs its full hold.
  m_pointTaken = 0;
  m_holdFrames = 0;
}

void CQuorixDlg::NoteTouchOutputOff() {
  if (m_touchOutputOn == 1) {
    m_host.Pause(100);
    ToggleTouchOutput();
  }
}

// Steps by the current m_pointIndex: 0 to 6 go to the next target, 7 goes to the last one, and -1
// or 8 start a run. HandleTouchFrame calls it when the finger leaves a recorded target.
void CQuorixDlg::NinePointStep() {
  SelectProcedure(Procedure::NinePoint);
  LayoutCalibrationTargets();
  EnterFullScreen();

  const std::int32_t i = m_pointIndex;
  if (i >= 0 && i <= 6) {
    m_pointIndex = i + 1;
    // The number shown is that of the target after the current one, counted from 1: moving from
    // index 0 to 1 formats 3, and moving from 6 to 7 formats 9.
    m_host.SetCaption(IDC_NINE_POINT_STEP,
                      FormatText(TextId::NinePointStep, m_language, m_pointIndex + 2));
    m_host.RequestRepaint();
  } else if (i == 7) {
    m_pointIndex = 8;
    m_host.SetCaption(IDC_NINE_POINT_STEP, Text(TextId::NinePointStart, m_language));
    m_host.RequestRepaint();
  } else if (i == 8 || i == -1) {
    m_host.Pause(100);
    const int accepted = SendCommand(0x01, 0x00);
    m_host.Pause(100);
    if (accepted) {
      m_pointIndex = 0;
      m_host.SetCaption(IDC_NINE_POINT_STEP, Text(TextId::NinePointSecond, m_language));
      EnterFullScreen();
      m_host.RequestRepaint();
      NoteTouchOutputOff();
    } else {
      m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
      // Back to idle, so that HandleTouchFrame counts no frames for a run the panel did not accept
      // and the next step is a start again.
      m_ninePointCollecting = 0;
      m_ninePointRunning = 0;
      m_pointIndex = -1;
      LeaveFullScreen();
    }
  }
}

void CQuorixDlg::FineTuneStep() {
  SelectProcedure(Procedure::FineTune);

  const std::int32_t i = m_fineTuneIndex;
  // Twelve targets, 0 to 11, so the last plain step goes from 9 to 10 and shows 12.
  if (i >= 0 && i <= 9) {
    m_fineTuneIndex = i + 1;
    m_host.SetCaption(IDC_FINE_TUNE,
                      FormatText(TextId::FineTuneStep, m_language, m_fineTuneIndex + 2));
    m_host.RequestRepaint();
  } else if (i == 10) {
    m_fineTuneIndex = 11;
    m_host.SetCaption(IDC_FINE_TUNE, Text(TextId::FineTuneStart, m_language));
    m_host.RequestRepaint();
  } else if (i == 11 || i == -1) {
    const int accepted = SendCommand(0x01, 0x00);
    LayoutFineTuneTargets();
    EnterFullScreen();
    if (accepted) {
      // Only the first nine captures are cleared; the last three keep the previous run's lists
      // until they are recorded again.
      for (int k = 0; k < 9; ++k) {
        g_fineTuneShadowLeft[k].fill(0);
        g_fineTuneShadowRight[k].fill(0);
      }
      m_fineTuneIndex = 0;
      m_host.SetCaption(IDC_FINE_TUNE, Text(TextId::FineTuneSecond, m_language));
      m_host.RequestRepaint();
      NoteTouchOutputOff();
    } else {
      m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
      m_fineTuneActive = 0;
    }
  }
}

void CQuorixDlg::OnSetSystem() {
  m_osChoice = m_host.ReadOsChoice();
  // A negative choice must be caught before the cast below, which would turn -1 into 255.
  if (m_osChoice < 0) {
    m_host.Message(MessageIcon::None, Text(TextId::ChooseOs, m_language));
    return;
  }
  g_osMode = static_cast<std::uint8_t>(m_osChoice);
  if (SendCommand(0xF0, 0x05)) {
    for (int id : {IDC_OS_GROUP, IDC_OS_TEXT, IDC_SET_SYSTEM, IDC_OS_XP, IDC_OS_WIN7,
                   IDC_ROTATE_GROUP, IDC_ROTATE_0, IDC_ROTATE_90, IDC_ROTATE_180, IDC_ROTATE_270}) {
      m_host.HideControl(id);
    }
    NinePointStep();
  } else {
    m_host.Message(MessageIcon::None, Text(TextId::SetFail, m_language));
  }
}

}  // namespace quorix
