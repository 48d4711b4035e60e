// The twelve-point fine tune: its steps, the evaluation of the twelve captures, its end.
#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
#include "calibration/target_run.h"
#include "sensing/fine_tune_log.h"
#include "sensing/fine_tune_search.h"

namespace quorix {
namespace {

// An evaluation is accepted when the spread at the offsets found is at most four times this.
constexpr std::int32_t FINE_TUNE_LIMIT = 1000;

}  // namespace

void Dialog::LayoutFineTuneTargets() {
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  quorix::LayoutFineTuneTargets(m_screenWidth, m_screenHeight, g_fineTuneTargets);
}

void Dialog::FineTuneStep() {
  SelectProcedure(Procedure::FineTune);

  const std::int32_t i = m_fineTune.target;
  switch (MoveOfStep(i, FINE_TUNE_CAPTURES - 1)) {
    case StepMove::None:
      break;
    case StepMove::Next:
      m_fineTune.target = i + 1;
      m_host.SetCaption(IDC_FINE_TUNE,
                        FormatText(TextId::FineTuneStep, m_language, m_fineTune.target + 2));
      m_host.RequestRepaint();
      break;
    case StepMove::Last:
      m_fineTune.target = FINE_TUNE_CAPTURES - 1;
      m_host.SetCaption(IDC_FINE_TUNE, Text(TextId::FineTuneStart, m_language));
      m_host.RequestRepaint();
      break;
    case StepMove::Restart:
      RestartFineTune();
      break;
  }
}

void Dialog::RestartFineTune() {
  const std::int32_t i = m_fineTune.target;
  StartRecord();
  const bool accepted = SendCommand(CMD_TOUCH_OUTPUT_OFF);
  LayoutFineTuneTargets();
  EnterFullScreen();
  if (accepted) {
    // A fresh run: none of an earlier run's captures is kept.
    m_fineTune.points = {};
    m_fineTune.shadowLeft = {};
    m_fineTune.shadowRight = {};
    m_fineTune.target = 0;
    m_host.SetCaption(IDC_FINE_TUNE, Text(TextId::FineTuneSecond, m_language));
    m_host.RequestRepaint();
    NoteTouchOutputOff();
  } else {
    m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
    // Back to where it was (idle, or finished at its last target), and back to the normal
    // window, as a refused nine-point start does: no target display is left up without a
    // procedure behind it.
    m_fineTune.state = i < 0 ? FineTuneState::Idle : FineTuneState::Finished;
    LeaveFullScreen();
  }
}

bool Dialog::FineTuneEvaluate() {
  // The search leaves its offsets in g_panel: they are the panel's again once it reports them.
  m_panelReported = false;
  const FineTuneOutcome outcome =
      FineTuneSearch(g_panel, m_fineTune.shadowLeft, m_fineTune.shadowRight, FINE_TUNE_LIMIT);
  if (!outcome.accepted) {
    return false;
  }
  std::string error;
  if (!AppendFineTuneLog(FINE_TUNE_LOG_NAME, g_panel.Nled_L, g_panel.Nled_R,
                         static_cast<double>(outcome.spread), &error)) {
    m_host.CaptionedMessage(Text(TextId::LogOpenFailCaption, m_language),
                            FormatLogOpenFailure(m_language, FINE_TUNE_LOG_NAME, error));
  }
  return true;
}

void Dialog::FinishFineTune() {
  m_fineTune.state = FineTuneState::Finished;
  if (FineTuneEvaluate()) {
    const bool stored = SendCommand(CMD_STORE_REFERENCE_PIXELS);
    LeaveFullScreen();
    m_host.Pause(100);
    if (stored) {
      m_host.Message(MessageIcon::Information, Text(TextId::FineDone, m_language));
    } else {
      // The new reference pixels did not reach the panel: no success to report.
      m_host.Message(MessageIcon::Error, Text(TextId::CommFail, m_language));
    }
    KeepRecord(RecordProcedure::FineTune);
  } else {
    // A failed evaluation also ends on the normal window, the touch output back as it was.
    LeaveFullScreen();
    m_host.Message(MessageIcon::Error, Text(TextId::FineFailed, m_language));
  }
  LayoutFineTuneTargets();
}

}  // namespace quorix
