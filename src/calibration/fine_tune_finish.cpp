// The end of the fine tune: evaluate the twelve captures, store the result, tell the user.
#include "app/quorix_dlg.h"
#include "app/texts.h"
#include "sensing/fine_tune_log.h"
#include "sensing/fine_tune_search.h"

namespace quorix {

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
    const int stored = SendCommand(0xF0, 0x02);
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
