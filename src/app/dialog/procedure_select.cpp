// Which procedure collects touches: at most one at a time.
#include "app/quorix_dlg.h"

namespace quorix {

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
  m_pointTaken = 0;
  m_holdFrames = 0;
}

bool CQuorixDlg::ProcedureRunning() const {
  return m_ninePointRunning || m_ninePointCollecting || m_fineTuneActive || m_shortcutActive ||
         m_ledStep < 4 || m_frame.referenceCountLeft > 0 || m_frame.referenceCountRight > 0;
}

void CQuorixDlg::NoteTouchOutputOff() {
  if (m_touchOutputOn == 1) {
    m_host.Pause(100);
    ToggleTouchOutput();
  }
}

void CQuorixDlg::StopCollecting() {
  m_ninePointCollecting = 0;
  m_pointIndex = -1;
  m_shortcutActive = 0;
  m_shortcutIndex = -1;
  m_fineTuneActive = 0;
  m_fineTuneIndex = -1;
  m_pointTaken = 0;
  m_holdFrames = 0;
}

}  // namespace quorix
