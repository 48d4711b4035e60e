// The automatic LED parameter setup, led by the four screen corners, and the parameter display.
#include "app/quorix_dlg.h"
#include "app/texts.h"
#include "base/int32_math.h"
#include "sensing/geometry_file.h"
#include "sensing/led_bases.h"
#include "sensing/reference_build.h"

namespace quorix {

void CQuorixDlg::StartLedProcedure() {
  StopCollecting();
  if (!SendCommand(CMD_PARAMETER_MODE_ON)) {
    return;
  }
  m_ledStep = 0;
  m_pointTaken = 0;
  StartReferenceBuild(m_frame);
}

void CQuorixDlg::ComputeLedBases() {
  quorix::ComputeLedBases(g_panel);
}

void CQuorixDlg::LedProcedureStep() {
  const int nL = CountShadowSpans(m_shadowLeft);
  const int nR = CountShadowSpans(m_shadowRight);
  m_ledSpanCountLeft = nL;
  m_ledSpanCountRight = nR;
  SortShadowList(m_shadowLeft, nL, SortOrder::Descending);
  SortShadowList(m_shadowRight, nR, SortOrder::Descending);
  const ShadowList& l = m_shadowLeft;
  const ShadowList& r = m_shadowRight;

  bool seen = false;
  switch (m_ledStep) {
    case 0:
      seen = nR == 1;
      break;
    case 1:
      seen = nL >= 1 && nL <= 2;
      break;
    case 2:
      seen = nR >= 1 && nR <= 2;
      break;
    case 3:
      seen = nL == 1;
      break;
    default:
      break;
  }

  if (seen) {
    if (m_holdFrames != RECORD_HOLD_FRAMES) {
      ++m_holdFrames;
      return;
    }
    switch (m_ledStep) {
      case 0:
        g_panel.R_end = r[1];
        g_panel.refPixel_R = WrapAdd(r[0], r[1]) / 2;
        break;
      case 1:
        g_panel.L_end = l[1];
        break;
      case 2:
        g_panel.R_start = nR == 1 ? r[0] : r[2];
        break;
      case 3:
        g_panel.L_start = l[0];
        g_panel.refPixel_L = WrapAdd(l[0], l[1]) / 2;
        break;
      default:
        break;
    }
    m_pointTaken = 1;
    m_holdFrames = 0;
    m_host.RequestRepaint();
    if (m_ledStep == 3) {
      ReadGeometryFile(GEOMETRY_FILE_NAME, g_panel);
      ComputeLedBases();
      // The geometry is sent whether or not the panel takes it; the rest stops at a refusal.
      m_host.Pause(100);
      SendCommand(CMD_STORE_PANEL_PARAMETERS);
      SendSequence({CMD_STORE_REFERENCE_PIXELS, CMD_PARAMETER_MODE_OFF});
    }
    return;
  }

  if ((nL == 0 || nR == 0) && m_pointTaken == 1) {
    m_pointTaken = 0;
    m_holdFrames = 0;
    ++m_ledStep;
    if (m_ledStep == 4) {
      if (m_touchOutputOn == 1) {
        m_host.Pause(100);
        ToggleTouchOutput();
      }
      m_pointIndex = -1;
    }
  }
}

void CQuorixDlg::ShowPanelParameters() {
  m_message = FormatPanelParameters(g_panel);
  m_host.Message(MessageIcon::None, m_message);
}

}  // namespace quorix
