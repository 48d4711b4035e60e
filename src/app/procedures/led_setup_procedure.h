// The automatic LED parameter setup (command 1008): the panel's references built afresh, then the
// four screen corners touched in turn, each seen by the sensor that the corner's condition names;
// after the last corner the bases and offsets are computed and stored, or nothing is stored when
// the corners are not where a panel can have them.
//
// A pure state machine: the dialog feeds it the command, the panel's answer, each frame's span
// counts, what the finger did with the frame, what the check of the corners and the stores
// found, a cancel and the panel's loss, and does what the returned effect says (send the start,
// build the references, show the corner display, record a corner's shadows in the parameters,
// compute and store, end). It sends nothing, shows nothing and keeps no record of its own.
#pragma once

#include <cstdint>

#include "calibration/target_run.h"
#include "sensing/top_corner_fit.h"

namespace quorix {

// The corner the LED parameter setup expects, in the order the user touches them; Off while no
// setup runs (also after one has ended).
enum class LedStep : std::uint8_t { LeftTop, LeftBottom, RightBottom, RightTop, Off };
inline constexpr int LED_CORNERS = 4;

// Whether the sensors see the finger where the setup's corner should be seen, from the spans each
// sees: at a top corner the far sensor sees one shadow, at a bottom corner the near sensor one or
// two. The setup records a corner seen; its arrow turns green.
constexpr bool LedCornerSeen(LedStep step, std::int32_t spansLeft, std::int32_t spansRight) {
  switch (step) {
    case LedStep::LeftTop:
      return spansRight == 1;
    case LedStep::LeftBottom:
      return spansLeft >= 1 && spansLeft <= 2;
    case LedStep::RightBottom:
      return spansRight >= 1 && spansRight <= 2;
    case LedStep::RightTop:
      return spansLeft == 1;
    case LedStep::Off:
      break;
  }
  return false;
}

enum class LedSetupState : std::uint8_t {
  Off,  // not started, or ended
  // The start was accepted: the reader sums the panel's profiles into fresh references and
  // publishes no frame until they are built; the left top corner is shown.
  BuildingReference,
  Corners,  // each frame is compared with the corner expected (`step`)
};

// How the last LED setup ended: None while none ended since a procedure started. Stored: the
// panel took the reference pixels and bases; Refused: it refused them; Failed: the offsets came
// out where no panel has them, or the corners are not ones the geometry file can describe, so
// nothing was stored.
enum class LedOutcome : std::uint8_t { None, Stored, Refused, Failed };

// The setup's data. The dialog reads it through LedSetupProcedure::View() and changes it only
// through the events; tests reach it through the dialog's test peer to set corners up.
struct LedSetup {
  LedSetupState state = LedSetupState::Off;
  // The corner expected: LeftTop from the start (while the references build, too); Off exactly
  // while the state is Off.
  LedStep step = LedStep::Off;
  LedOutcome outcome = LedOutcome::None;
  // The spans each sensor saw in the setup's last frame; the arrow at the corner turns green when
  // they meet the corner's condition.
  std::int32_t spanCountLeft = 0;
  std::int32_t spanCountRight = 0;
  // What the sensor nearer to each top corner saw of the finger there when the corner was
  // recorded: whether the corners fit the geometry file shows in it.
  NearCornerShadow leftTopNear;
  NearCornerShadow rightTopNear;

  bool Running() const { return state != LedSetupState::Off; }
  // The corner expected is seen in the last frame.
  bool CornerSeen() const { return LedCornerSeen(step, spanCountLeft, spanCountRight); }
  friend bool operator==(const LedSetup&, const LedSetup&) = default;
};

// What the dialog does after an event.
enum class LedAction : std::uint8_t {
  None,  // nothing, not even a repaint
  // Stop the other procedures' collecting, start the setup's record and send the parameter-mode
  // start (0x02,0x00); StartAccepted takes the panel's answer.
  SendStart,
  // The start was accepted: keep the parameters as they are (a failed setup puts them back),
  // forget what the finger counted, build fresh references and show the corner display.
  Started,
  Repaint,  // the frame changed what the corner's arrow shows
  // Record corner `corner` from the frame's shadows into the parameters and hand Corner what the
  // near sensor saw.
  RecordCorner,
  // The last corner is recorded: read the geometry file, compute the bases and offsets, and let
  // Checked know whether the offsets are usable and the top corners fit the file.
  Finish,
  // Send the panel parameters, then the reference pixels and the parameter-mode end; StoreResult
  // takes whether the panel accepted them.
  Store,
  // The setup is over with `outcome`: after Failed, the parameters as they were and the
  // parameter-mode end sent; the record kept; the touch output as it should be; the corner
  // display gone.
  Ended,
};

struct LedEffect {
  LedAction action = LedAction::None;
  LedStep corner = LedStep::Off;          // RecordCorner
  LedOutcome outcome = LedOutcome::None;  // Ended

  friend bool operator==(const LedEffect&, const LedEffect&) = default;
};

class LedSetupProcedure : public LedSetup {
 public:
  // Command 1008: a setup starts from the start, also one that runs.
  LedEffect Start();
  // The panel's answer to the start: the references build, the left top corner expected; a
  // refused start changes nothing.
  LedEffect StartAccepted(bool accepted);
  // A frame with the spans each sensor sees. The first frame the reader publishes after the
  // start ends the reference build. Returns how many touches the frame counts for the dialog's
  // finger: 1 when the corner is seen, 0 when a sensor sees nothing (the finger lifted), 2
  // otherwise.
  int Frame(std::int32_t spansLeft, std::int32_t spansRight);
  // Whether the corner expected is the last: recording it ends the setup.
  bool LastCorner() const { return step == LedStep::RightTop; }
  // What the finger did with the frame: a corner recorded, or the finger lifted from a recorded
  // corner (the next is expected).
  LedEffect FingerStep(TargetRun::Step move);
  // The corner was recorded, with what the sensor nearer to it saw (a top corner keeps it). The
  // last corner ends the collecting: Finish.
  LedEffect Corner(const NearCornerShadow& nearShadow);
  // After Finish: whether the offsets are usable and the top corners fit the geometry file.
  LedEffect Checked(bool fits);
  // The panel's answer to the stores: accepted (Stored) or not (Refused).
  LedEffect StoreResult(bool accepted);
  // Command 1053, or the panel gone: the setup ends where it is, nothing stored.
  void Cancel();
  // Another procedure starts: the last setup's outcome is forgotten.
  void ForgetOutcome() { outcome = LedOutcome::None; }

  // What the painter, the trace and the record read.
  const LedSetup& View() const { return *this; }

 private:
  LedEffect End(LedOutcome how);
};

}  // namespace quorix
