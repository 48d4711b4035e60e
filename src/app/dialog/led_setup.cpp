// The automatic LED parameter setup, led by the four screen corners, and the parameter display.
// The setup itself is LedSetupProcedure; here its effects reach the host, the link, the panel's
// parameters and the records.
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
#include "base/int32_math.h"
#include "sensing/fine_tune_decision.h"
#include "sensing/geometry_file.h"
#include "sensing/led_bases.h"
#include "sensing/reference_build.h"
#include "sensing/top_corner_fit.h"

namespace quorix {

void Dialog::StartLedProcedure() {
  ApplyLedEffect(m_led.Start());
}

namespace {

// Offsets the panel can work with: the range the fine tune holds them to.
bool OffsetUsable(std::int32_t nled) {
  return nled >= FINE_TUNE_LOWEST_OFFSET && nled <= FINE_TUNE_HIGHEST_OFFSET;
}

}  // namespace

void Dialog::LedProcedureStep() {
  const int nL = CountShadowSpans(m_shadowLeft);
  const int nR = CountShadowSpans(m_shadowRight);
  SortShadowList(m_shadowLeft, nL, SortOrder::Descending);
  SortShadowList(m_shadowRight, nR, SortOrder::Descending);
  const int touches = m_led.Frame(nL, nR);
  ApplyLedEffect(m_led.FingerStep(m_targets.Frame(touches, m_led.LastCorner())));
}

void Dialog::ApplyLedEffect(const LedEffect& effect) {
  switch (effect.action) {
    case LedAction::None:
    case LedAction::Repaint:
      break;
    case LedAction::SendStart:
      StopCollecting();
      StartRecord();
      ApplyLedEffect(m_led.StartAccepted(SendCommand(CMD_PARAMETER_MODE_ON)));
      break;
    case LedAction::Started:
      m_ledPanelBefore = g_panel;
      m_targets.Release();
      StartReferenceBuild(m_frame);
      m_host.LedCornerDisplay(true, false);
      break;
    case LedAction::RecordCorner:
      ApplyLedEffect(m_led.Corner(RecordLedCorner(effect.corner)));
      break;
    case LedAction::Finish:
      ReadGeometryFile(m_geometryFile, g_panel);
      ComputeLedBases(g_panel);
      ApplyLedEffect(m_led.Checked(
          OffsetUsable(g_panel.Nled_L) && OffsetUsable(g_panel.Nled_R) &&
          TopCornersFitGeometry(g_panel, m_led.View().leftTopNear, m_led.View().rightTopNear)));
      break;
    case LedAction::Store: {
      // The geometry is sent whether or not the panel takes it; the rest stops at a refusal.
      m_host.Pause(100);
      SendCommand(CMD_STORE_PANEL_PARAMETERS);
      const int accepted = SendSequence({CMD_STORE_REFERENCE_PIXELS, CMD_PARAMETER_MODE_OFF});
      ApplyLedEffect(m_led.StoreResult(accepted > 0));
      break;
    }
    case LedAction::Ended:
      if (effect.outcome == LedOutcome::Failed) {
        // Offsets the panel cannot triangulate with (the corners were not where the geometry
        // file puts them), or corners that no geometry file describes (a screen turned against
        // the sensors' line or shifted sideways: one slope cannot serve both sensors, and the
        // offsets would be off): nothing is stored, the dialog keeps what it had, and the panel
        // leaves its parameter-setting mode.
        g_panel = m_ledPanelBefore;
        m_host.Pause(100);
        SendCommand(CMD_PARAMETER_MODE_OFF);
      }
      KeepRecord(RecordProcedure::LedSetup);
      EndLedSetup();
      break;
  }
}

NearCornerShadow Dialog::RecordLedCorner(LedStep corner) {
  const ShadowList& l = m_shadowLeft;
  const ShadowList& r = m_shadowRight;
  const LedSetup& led = m_led.View();
  NearCornerShadow nearShadow;
  // g_panel takes the measured values: they are the panel's again once it reports them.
  m_panelReported = false;
  switch (corner) {
    case LedStep::LeftTop:
      g_panel.R_end = r[1];
      g_panel.refPixel_R = WrapAdd(r[0], r[1]) / 2;
      nearShadow = NearShadowOf(l, led.spanCountLeft);
      break;
    case LedStep::LeftBottom:
      g_panel.L_end = l[1];
      break;
    case LedStep::RightBottom:
      g_panel.R_start = led.spanCountRight == 1 ? r[0] : r[2];
      break;
    case LedStep::RightTop:
      g_panel.L_start = l[0];
      g_panel.refPixel_L = WrapAdd(l[0], l[1]) / 2;
      nearShadow = NearShadowOf(r, led.spanCountRight);
      break;
    case LedStep::Off:
      break;
  }
  m_host.RequestRepaint();
  return nearShadow;
}

void Dialog::EndLedSetup() {
  // The end of a setup of its own gives the touch output back; within a nine-point run, which
  // starts over, it stays off.
  if (m_ninePoint.Running()) {
    NoteTouchOutputOff();
  } else {
    RestoreTouchOutput();
  }
  // The nine-point run forgets its target; a finished one is idle again. The last corner stays
  // recorded, so the touch-free frame after it starts an interrupted run over.
  m_ninePoint.LedSetupEnded();
  if (!m_ninePoint.Running()) {
    m_targets.Release();
  }
  m_host.LedCornerDisplay(false, TargetsShown());
  m_host.RequestRepaint();
}

void Dialog::ShowPanelParameters() {
  m_host.Message(MessageIcon::None, FormatPanelParameters(g_panel));
}

}  // namespace quorix
