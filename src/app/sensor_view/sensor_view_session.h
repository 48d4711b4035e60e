// The sensor view's side of the dialog worker: the panel's profile mode while the view is open.
// It runs on the worker thread, the one owner of the link's writes. Opening puts the panel into
// its parameter-setting mode ((0x02, 0x00)), in which it streams its light profiles; every way
// the view ends takes it out again ((0x02, 0x01)): the view closed, a procedure started, the
// program ending, and a panel that was away when the view closed gets it on its return. A panel
// that comes back while the view is open is put into the mode again.
#pragma once

#include <array>
#include <cstdint>

#include "app/dialog/dialog.h"

namespace quorix {

enum class SensorViewRequest : std::uint8_t {
  OpenProfiles,       // open (or switch to) the profiles: the panel's parameter-setting mode
  OpenShadowReports,  // open (or switch to) the spans that the panel reports itself
  Close,
};

enum class SensorViewNoticeKind : std::uint8_t {
  Opened,            // the view is open in `mode` (also after a switch)
  RefusedBusy,       // not opened: a procedure runs
  PanelBack,         // the panel came back: start afresh in `mode`
  PanelGone,         // the panel went away; the view stays open and waits for it
  EndedByProcedure,  // a procedure started: the view has ended
  Closed,
};

enum class SensorViewMode : std::uint8_t { Profiles, ShadowReports };

struct SensorViewNotice {
  SensorViewNoticeKind kind = SensorViewNoticeKind::Closed;
  SensorViewMode mode = SensorViewMode::ShadowReports;
  // Profiles were asked for but the panel did not accept (0x02, 0x00) (or is not there).
  bool profilesRefused = false;
  bool panelOpen = false;
  PanelParameters panel;
  bool calibrationKnown = false;
  std::array<CoefficientSet, 4> calibration{};
};

class SensorViewSession {
 public:
  explicit SensorViewSession(Dialog& dlg) : m_dlg(dlg) {}

  bool IsOpen() const { return m_open; }
  // A request of the view's window.
  SensorViewNotice Handle(SensorViewRequest request);
  // Before the dialog handles command `id`: a command that starts a procedure ends the view
  // first. Returns true (and fills `notice`) when it did.
  bool BeforeCommand(int id, SensorViewNotice& notice);
  // After any event: follows the panel going away and coming back (`wasOpen`: the panel was
  // open before the event). Returns true when the view must hear of it.
  bool AfterEvent(bool wasOpen, SensorViewNotice& notice);
  // Before the dialog's destruction: the panel leaves the profile mode while it can.
  void BeforeDestroy();

 private:
  SensorViewNotice Notice(SensorViewNoticeKind kind) const;
  // Puts the panel into the wanted mode; false when the profile mode was refused.
  void EnterWantedMode();
  void LeaveProfileMode();

  Dialog& m_dlg;
  bool m_open = false;
  bool m_profilesWanted = false;
  bool m_profileMode = false;   // the panel was put into its parameter-setting mode by the view
  bool m_leavePending = false;  // it must leave that mode as soon as it is back
  bool m_profilesRefused = false;
};

}  // namespace quorix
