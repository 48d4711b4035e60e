// The twelve-point fine tune: its steps, the evaluation of the twelve captures, its end. The run
// itself is FineTuneProcedure; here its effects reach the host, the link, the log and the records.
#include <string>

#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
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
  ApplyFineTuneEffect(m_fineTune.Step());
}

void Dialog::CompleteFineTune() {
  ApplyFineTuneEffect(m_fineTune.Complete());
}

bool Dialog::FineTuneEvaluate() {
  // The search leaves its offsets in g_panel: they are the panel's again once it reports them.
  m_panelReported = false;
  const FineTuneRun& run = m_fineTune.View();
  const FineTuneOutcome outcome =
      FineTuneSearch(g_panel, run.shadowLeft, run.shadowRight, FINE_TUNE_LIMIT);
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

// The one place where the fine tune's effects reach the host, the link, the log and the records.
void Dialog::ApplyFineTuneEffect(const FineTuneEffect& effect) {
  switch (effect.action) {
    case FineTuneAction::None:
      break;
    case FineTuneAction::SendStart: {
      StartRecord();
      const bool accepted = SendCommand(CMD_TOUCH_OUTPUT_OFF);
      LayoutFineTuneTargets();
      EnterFullScreen();
      ApplyFineTuneEffect(m_fineTune.StartAccepted(accepted));
      break;
    }
    case FineTuneAction::Caption:
      m_host.SetCaption(IDC_FINE_TUNE, effect.number != 0
                                           ? FormatText(effect.text, m_language, effect.number)
                                           : std::string(Text(effect.text, m_language)));
      m_host.RequestRepaint();
      break;
    case FineTuneAction::Started:
      m_host.SetCaption(IDC_FINE_TUNE, Text(effect.text, m_language));
      m_host.RequestRepaint();
      NoteTouchOutputOff();
      break;
    case FineTuneAction::StartRefused:
      m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
      // Back to the normal window, as a refused nine-point start does: no target display is left
      // up without a procedure behind it.
      LeaveFullScreen();
      break;
    case FineTuneAction::Evaluate: {
      FineTuneResult result = FineTuneResult::Rejected;
      if (FineTuneEvaluate()) {
        result = SendCommand(CMD_STORE_REFERENCE_PIXELS) ? FineTuneResult::Stored
                                                         : FineTuneResult::StoreRefused;
      }
      ApplyFineTuneEffect(m_fineTune.Evaluated(result));
      break;
    }
    case FineTuneAction::Ended:
      // Accepted or not, the run ends on the normal window, the touch output back as it was.
      LeaveFullScreen();
      if (effect.result == FineTuneResult::Rejected) {
        m_host.Message(MessageIcon::Error, Text(effect.text, m_language));
      } else {
        m_host.Pause(100);
        m_host.Message(
            effect.result == FineTuneResult::Stored ? MessageIcon::Information : MessageIcon::Error,
            Text(effect.text, m_language));
        KeepRecord(RecordProcedure::FineTune);
      }
      LayoutFineTuneTargets();
      break;
  }
}

}  // namespace quorix
