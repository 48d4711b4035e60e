// The nine-point calibration: Set System, its steps, and its end. The run itself is
// NinePointProcedure; here its effects reach the host, the link and the records.
#include <string>

#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
#include "calibration/quadrant_solve.h"

namespace quorix {

// Asks the host for the screen size on every call, so the targets follow a changed resolution. The
// size is kept because the end of the run needs it beside the targets laid out for it.
void Dialog::LayoutCalibrationTargets() {
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  quorix::LayoutCalibrationTargets(m_screenWidth, m_screenHeight, g_calibrationTargets);
}

// Selecting the procedure comes first, since it sets the others back to Idle. The targets are laid
// out and the full screen is up before the effect is applied, so a refused start has to take the
// full screen down again.
void Dialog::NinePointStep(NinePointRecord record) {
  SelectProcedure(Procedure::NinePoint);
  const NinePointEffect effect = m_ninePoint.Step(record);
  LayoutCalibrationTargets();
  EnterFullScreen();
  ApplyNinePointEffect(effect);
}

void Dialog::CompleteNinePointRun() {
  ApplyNinePointEffect(m_ninePoint.Complete(
      std::span<const Point, NINE_POINTS>(g_calibrationTargets.data(), NINE_POINTS),
      ScreenSize{m_screenWidth, m_screenHeight}));
}

// A negative choice must return before the cast below: -1 would become 255 in the unsigned byte.
void Dialog::OnSetSystem() {
  m_osChoice = m_host.ReadOsChoice();
  if (m_osChoice < 0) {
    m_host.Message(MessageIcon::None, Text(TextId::ChooseOs, m_language));
    return;
  }
  g_osMode = static_cast<std::uint8_t>(m_osChoice);
  // The record starts before the OS mode report so that this report is part of it. Passing Started
  // to the step then keeps the start from opening a second record and losing it.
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

// Some cases report their outcome to m_ninePoint and apply the effect it returns by calling this
// method again. One call can therefore run from the solve through the store to the end, message
// boxes included.
void Dialog::ApplyNinePointEffect(const NinePointEffect& effect) {
  switch (effect.action) {
    case NinePointAction::None:
      break;
    case NinePointAction::SendStart: {
      if (effect.record == NinePointRecord::Start) {
        StartRecord();
      }
      m_host.Pause(100);
      const bool accepted = SendCommand(CMD_TOUCH_OUTPUT_OFF);
      m_host.Pause(100);
      ApplyNinePointEffect(m_ninePoint.StartAccepted(accepted));
      break;
    }
    case NinePointAction::Caption:
      m_host.SetCaption(IDC_NINE_POINT_STEP,
                        effect.number != 0 ? FormatText(effect.text, m_language, effect.number)
                                           : std::string(Text(effect.text, m_language)));
      m_host.RequestRepaint();
      break;
    case NinePointAction::Started:
      m_host.SetCaption(IDC_NINE_POINT_STEP, Text(effect.text, m_language));
      EnterFullScreen();
      m_host.RequestRepaint();
      NoteTouchOutputOff();
      break;
    case NinePointAction::StartRefused:
      m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
      LeaveFullScreen();
      break;
    case NinePointAction::Solve: {
      // Corners out of order or a singular system fail the run instead of sending the sets.
      const NinePointRun& run = m_ninePoint.View();
      // The solve reads the reference points kept in the run, not g_calibrationTargets, so the new
      // layout below cannot disturb it.
      const bool solved = SolveQuadrants(
          run.measured, std::span<const Point, NINE_POINTS>(run.reference.data(), NINE_POINTS),
          m_quadCoef);
      LayoutCalibrationTargets();
      ApplyNinePointEffect(m_ninePoint.Solved(solved));
      break;
    }
    case NinePointAction::Store: {
      const int accepted =
          SendSequence({CMD_STORE_QUADRANTS_0_2, CMD_STORE_QUADRANTS_1_2, CMD_STORE_QUADRANT_3});
      // SendSequence stops at the first refusal, so 3 means every set was taken, while 2 means the
      // last report was refused. The number must match the length of the list above. With 0 the
      // panel took nothing, and an earlier stored calibration still counts.
      const bool sent = accepted == 3;
      if (sent) {
        m_storedQuadCoef = m_quadCoef;
        m_quadCoefStored = true;
        m_host.Pause(100);
      } else if (accepted > 0) {
        m_quadCoefStored = false;  // the panel holds a mixture of old and new sets
      }
      ApplyNinePointEffect(m_ninePoint.StoreResult(sent, g_osMode == 1));
      break;
    }
    case NinePointAction::Ended:
      // The touch output comes back before the box: on a station with no mouse, the panel's
      // touch is the only way to answer it.
      RestoreTouchOutput();
      if (effect.result == NinePointResult::Unsolved) {
        m_host.Message(MessageIcon::Error, Text(effect.text, m_language));
      } else {
        m_host.Message(effect.result == NinePointResult::Stored ? MessageIcon::Information
                                                                : MessageIcon::Error,
                       Text(effect.text, m_language));
        // Only a run that got as far as sending its sets has a record to keep.
        KeepRecord(RecordProcedure::NinePoint);
      }
      LeaveFullScreen();
      m_host.RequestRepaint();
      if (effect.result == NinePointResult::Stored) {
        m_host.NinePointStored(m_storedQuadCoef);
      }
      break;
  }
}

}  // namespace quorix
