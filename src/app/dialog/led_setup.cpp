// The automatic LED parameter setup, led by the four screen corners, and the parameter display.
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
  StopCollecting();
  StartRecord();
  if (!SendCommand(CMD_PARAMETER_MODE_ON)) {
    return;
  }
  m_led.step = LedStep::LeftTop;
  m_led.outcome = LedOutcome::None;
  m_led.leftTopNear = {};
  m_led.rightTopNear = {};
  m_ledPanelBefore = g_panel;
  m_targets.Release();
  StartReferenceBuild(m_frame);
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
  m_led.spanCountLeft = nL;
  m_led.spanCountRight = nR;
  SortShadowList(m_shadowLeft, nL, SortOrder::Descending);
  SortShadowList(m_shadowRight, nR, SortOrder::Descending);

  // The corner seen counts as the finger on the target; a sensor that sees nothing as the finger
  // lifted. The right top corner is the last: its recording ends the setup.
  const int touches = LedCornerSeen(m_led.step, nL, nR) ? 1 : (nL == 0 || nR == 0) ? 0 : 2;
  switch (m_targets.Frame(touches, m_led.step == LedStep::RightTop)) {
    case TargetRun::Step::Recorded:
      RecordLedCorner(nR);
      break;
    case TargetRun::Step::Done:
      RecordLedCorner(nR);
      FinishLedSetup();
      break;
    case TargetRun::Step::Advance:
      NextLedCorner();
      break;
    case TargetRun::Step::None:
      break;
  }
}

void Dialog::RecordLedCorner(int spansRight) {
  const ShadowList& l = m_shadowLeft;
  const ShadowList& r = m_shadowRight;
  // g_panel takes the measured values: they are the panel's again once it reports them.
  m_panelReported = false;
  switch (m_led.step) {
    case LedStep::LeftTop:
      g_panel.R_end = r[1];
      g_panel.refPixel_R = WrapAdd(r[0], r[1]) / 2;
      m_led.leftTopNear = NearShadowOf(l, m_led.spanCountLeft);
      break;
    case LedStep::LeftBottom:
      g_panel.L_end = l[1];
      break;
    case LedStep::RightBottom:
      g_panel.R_start = spansRight == 1 ? r[0] : r[2];
      break;
    case LedStep::RightTop:
      g_panel.L_start = l[0];
      g_panel.refPixel_L = WrapAdd(l[0], l[1]) / 2;
      m_led.rightTopNear = NearShadowOf(r, m_led.spanCountRight);
      break;
    case LedStep::Off:
      break;
  }
  m_host.RequestRepaint();
}

void Dialog::FinishLedSetup() {
  ReadGeometryFile(m_geometryFile, g_panel);
  ComputeLedBases(g_panel);
  if (OffsetUsable(g_panel.Nled_L) && OffsetUsable(g_panel.Nled_R) &&
      TopCornersFitGeometry(g_panel, m_led.leftTopNear, m_led.rightTopNear)) {
    // The geometry is sent whether or not the panel takes it; the rest stops at a refusal.
    m_host.Pause(100);
    SendCommand(CMD_STORE_PANEL_PARAMETERS);
    const int accepted = SendSequence({CMD_STORE_REFERENCE_PIXELS, CMD_PARAMETER_MODE_OFF});
    m_led.outcome = accepted > 0 ? LedOutcome::Stored : LedOutcome::Refused;
  } else {
    // Offsets the panel cannot triangulate with (the corners were not where the geometry file
    // puts them), or corners that no geometry file describes (a screen turned against the
    // sensors' line or shifted sideways: one slope cannot serve both sensors, and the offsets
    // would be off): nothing is stored, the dialog keeps what it had, and the panel leaves its
    // parameter-setting mode.
    g_panel = m_ledPanelBefore;
    m_led.outcome = LedOutcome::Failed;
    m_host.Pause(100);
    SendCommand(CMD_PARAMETER_MODE_OFF);
  }
  KeepRecord(RecordProcedure::LedSetup);
  EndLedSetup();
}

void Dialog::NextLedCorner() {
  m_led.step = static_cast<LedStep>(static_cast<int>(m_led.step) + 1);
}

void Dialog::EndLedSetup() {
  m_led.step = LedStep::Off;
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
  m_host.RequestRepaint();
}

void Dialog::ShowPanelParameters() {
  m_host.Message(MessageIcon::None, FormatPanelParameters(g_panel));
}

}  // namespace quorix
