// The twelve-point fine tune: its steps, the evaluation of the twelve captures, its end.
#include "app/control_ids.h"
#include "app/quorix_dlg.h"
#include "app/texts.h"
#include "sensing/fine_tune_log.h"
#include "sensing/fine_tune_search.h"

namespace quorix {

void CQuorixDlg::LayoutFineTuneTargets() {
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  quorix::LayoutFineTuneTargets(m_screenWidth, m_screenHeight, g_fineTuneTargets);
}

void CQuorixDlg::FineTuneStep() {
  SelectProcedure(Procedure::FineTune);

  const std::int32_t i = m_fineTuneIndex;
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
    const int accepted = SendCommand(CMD_TOUCH_OUTPUT_OFF);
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
      // Back to the normal window, as a refused nine-point start does: no target display is left
      // up without a procedure behind it.
      LeaveFullScreen();
    }
  }
}

int CQuorixDlg::FineTuneEvaluate() {
  const FineTuneOutcome outcome =
      FineTuneSearch(g_panel, g_fineTuneShadowLeft, g_fineTuneShadowRight, m_fineTuneLimit);
  if (!outcome.accepted) {
    return 0;
  }
  std::string error;
  if (!AppendFineTuneLog(FINE_TUNE_LOG_NAME, g_panel.Nled_L, g_panel.Nled_R,
                         static_cast<double>(outcome.spread), &error)) {
    m_host.CaptionedMessage(Text(TextId::LogOpenFailCaption, m_language),
                            FormatLogOpenFailure(FINE_TUNE_LOG_NAME, error));
  }
  return 1;
}

void CQuorixDlg::FinishFineTune() {
  m_fineTuneActive = 0;
  if (FineTuneEvaluate()) {
    const int stored = SendCommand(CMD_STORE_REFERENCE_PIXELS);
    LeaveFullScreen();
    m_host.Pause(100);
    if (stored) {
      m_host.Message(MessageIcon::Information, Text(TextId::FineDone, m_language));
    } else {
      // The new reference pixels did not reach the panel: no success to report.
      m_host.Message(MessageIcon::Error, Text(TextId::CommFail, m_language));
    }
  } else {
    m_host.Message(MessageIcon::Error, Text(TextId::FineFailed, m_language));
  }
  LayoutFineTuneTargets();
}

}  // namespace quorix
