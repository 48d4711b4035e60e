// Construction, initialisation, command routing and the end of the main dialog.
#include "app/dialog/dialog.h"

#include "app/dialog/control_ids.h"
#include "app/texts/texts.h"

namespace quorix {

// Only stores the link and the host, which must outlive the dialog. The device and the controls
// are first touched in OnInitDialog.
Dialog::Dialog(IHidLink& link, IDialogHost& host) : m_link(link), m_host(host) {}

// Sets up the dialog once the host's window and controls exist. The screen size and language are
// read before OpenDevice, because a failed open shows its message in m_language.
void Dialog::OnInitDialog() {
  if (const char* about = Text(TextId::AboutMenu, m_language); about[0] != '\0') {
    m_host.AddSystemMenuEntry(ABOUT_COMMAND_ID, about);
  }
  m_screenWidth = m_host.ScreenWidth();
  m_screenHeight = m_host.ScreenHeight();
  m_drawOffsetY = m_screenHeight - DIALOG_CLIENT_HEIGHT;
  m_savedDrawOffsetY = m_drawOffsetY;
  m_language = m_host.SystemLanguage();
  LayoutCalibrationTargets();

  // Device start-up: the identifiers are built in (g_deviceIds); the reader and the device
  // notifications are the platform's, which feeds OnInputReport and OnDeviceChange.
  OpenDevice();

  m_host.SetTitle(FormatTitle(m_language));
  const bool english = m_language == Language::English;
  struct InitialCaption {
    int id;
    TextId text;
    bool templateTextInEnglish;
  };
  // The flag marks controls whose creation text already serves in English. An English start
  // therefore sets six of these twelve captions, any other language all of them.
  static constexpr InitialCaption kCaptions[] = {
      {IDC_FINE_TUNE, TextId::FineTuneStart, false},
      {IDC_NINE_POINT_STEP, TextId::NinePointStart, false},
      {IDC_SHORTCUT8, TextId::Shortcut8Start, true},
      {IDC_CLEAR_SHORTCUT, TextId::ClearShortcut, true},
      {IDC_AUTO_SET_PARA, TextId::AutoSet, true},
      {IDC_CALIBRATE, TextId::Calibrate, false},
      {IDC_TOUCH_OUTPUT, TextId::TouchOff, false},
      {IDC_SET_SYSTEM, TextId::SetSystem, false},
      {IDC_DISPLAY_PARA, TextId::DisplayPara, false},
      {IDC_OS_GROUP, TextId::OsGroup, true},
      {IDC_ROTATE_GROUP, TextId::RotateGroup, true},
      {IDC_SHORTCUT4, TextId::Shortcut4Button, true},
  };
  for (const InitialCaption& c : kCaptions) {
    // In English these controls keep the text they were created with.
    if (english && c.templateTextInEnglish) {
      continue;
    }
    m_host.SetCaption(c.id, Text(c.text, m_language));
  }

  // These are disabled as well as hidden, leaving IDC_CALIBRATE as the way into the calibration
  // controls.
  static constexpr int kHiddenAtStart[] = {IDC_DISPLAY_PARA,  IDC_TOUCH_OUTPUT, IDC_NINE_POINT_STEP,
                                           IDC_AUTO_SET_PARA, IDC_SHORTCUT8,    IDC_CLEAR_SHORTCUT,
                                           IDC_FINE_TUNE};
  for (int id : kHiddenAtStart) {
    m_host.HideControl(id);
    m_host.DisableControl(id);
  }
  m_host.ShowControl(IDC_CALIBRATE);
  m_host.HideControl(IDC_SHORTCUT4);
  m_host.RequestRepaint();
}

// The marks must be taken before routing: TraceTransitions compares them with the state the
// command leaves behind.
void Dialog::OnCommand(int id) {
  const ProcedureMarks before = MarkProcedures();
  RouteCommand(id);
  TraceTransitions(before, DialogEvent::Command, id);
}

void Dialog::RouteCommand(int id) {
  switch (id) {
    case IDC_CALIBRATE:
      OnCalibrate();
      break;
    case IDC_OPEN_USB:
      OpenDevice();
      break;
    case IDC_CLOSE_USB:
      CloseDevice();
      break;
    case IDC_TOUCH_OUTPUT:
      ToggleTouchOutput();
      // Records the user's own choice apart from the current state. A device arrival or removal
      // may switch m_touchOutputOn back on without changing this choice.
      m_touchOutputWanted = m_touchOutputOn;
      break;
    case IDC_CANCEL_PROCEDURE:
      // Calls CancelRunning rather than CancelProcedure, because OnCommand already traces the
      // transitions and the cancel would otherwise be traced twice.
      CancelRunning();
      break;
    case IDC_DISPLAY_PARA:
      ShowPanelParameters();
      break;
    case IDC_NINE_POINT_STEP:
      NinePointStep();
      break;
    case IDC_SET_SYSTEM:
      OnSetSystem();
      break;
    case IDC_AUTO_SET_PARA:
      StartLedProcedure();
      break;
    case IDC_FINE_TUNE:
      FineTuneStep();
      break;
    case IDC_SHORTCUT8:
      ShortcutStep8();
      break;
    case IDC_SHORTCUT4:
      ShortcutStep4();
      break;
    case IDC_CLEAR_SHORTCUT:
      OnClearShortcut();
      break;
    case IDC_QUIT:
      Quit();
      break;
    case IDM_ABOUT:
      m_host.ShowAboutBox(FormatAboutVersion(m_language));
      break;
    // Identifiers that the window handles alone, such as IDC_SHOW_WINDOW, have no effect here.
    default:
      break;
  }
}

// Judges by the identifier alone, so a step button counts even when its press would continue a run
// already started. IDC_CALIBRATE is absent because it only asks and reveals controls. A new
// procedure command needs an entry both here and in RouteCommand.
bool Dialog::StartsProcedure(int id) {
  switch (id) {
    case IDC_SET_SYSTEM:
    case IDC_NINE_POINT_STEP:
    case IDC_FINE_TUNE:
    case IDC_SHORTCUT8:
    case IDC_SHORTCUT4:
    case IDC_AUTO_SET_PARA:
      return true;
    default:
      return false;
  }
}

// Besides the procedures, these are the commands that switch the touch output and clear the
// shortcut.
bool Dialog::NeedsPanel(int id) {
  return StartsProcedure(id) || id == IDC_TOUCH_OUTPUT || id == IDC_CLEAR_SHORTCUT;
}

// OpenDevice closes a panel that is already open and chooses the interface afresh. Answering no
// leaves the controls as they were, but the panel stays open.
void Dialog::OnCalibrate() {
  OpenDevice();
  const bool yes = m_host.Question(Text(TextId::AskCalibrateCaption, m_language),
                                   Text(TextId::AskCalibrateText, m_language));
  if (!yes) {
    return;
  }
  m_host.HideControl(IDC_CALIBRATE);
  for (int id : {IDC_OS_GROUP, IDC_OS_TEXT, IDC_SET_SYSTEM, IDC_OS_XP, IDC_OS_WIN7}) {
    m_host.ShowControl(id);
  }
}

// Leaves full screen first, so that the window is not in that state when it is shown again. The
// panel stays open; closing it is left to OnDestroy.
void Dialog::Quit() {
  LeaveFullScreen();
  m_host.WindowHidden();
}

void Dialog::OnDestroy() {
  const ProcedureMarks before = MarkProcedures();
  // Has to go out before CloseDevice, while the link can still carry it. It is sent whatever
  // m_touchOutputOn says, so the panel is not left muted once the program ends.
  SendCommand(CMD_TOUCH_OUTPUT_ON);
  CloseDevice();
  TraceTransitions(before, DialogEvent::Close);
}

// On false, `out` is left untouched, so callers must check the result before reading it.
bool Dialog::StoredCalibration(std::array<CoefficientSet, 4>& out) const {
  if (!m_quadCoefStored) {
    return false;
  }
  out = m_storedQuadCoef;
  return true;
}

// Gathers what painting needs from the procedures and the global target tables into one value,
// without changing any of them.
PaintState Dialog::SnapshotForPaint() const {
  PaintState s;
  s.ninePointCollecting = m_ninePoint.View().state == NinePointState::Collecting;
  s.pointIndex = m_ninePoint.View().target;
  s.pointTaken = m_targets.Recorded();
  s.fineTuneActive = m_fineTune.Collecting();
  s.fineTuneIndex = m_fineTune.View().target;
  s.ledStep = m_led.View().step;
  s.ledCornerSeen = m_led.View().CornerSeen();
  s.drawOffsetY = m_drawOffsetY;
  const ShortcutRun& shortcut = m_shortcut.View();
  s.shortcutCollecting = m_shortcut.Collecting();
  s.shortcutCorners = shortcut.corners;
  s.shortcutCorner = shortcut.corner;
  s.shortcutOutcome = shortcut.outcome;
  s.ledOutcome = m_led.View().outcome;
  s.procedureRunning = ProcedureRunning();
  s.calibrationTargets = g_calibrationTargets;
  s.fineTuneTargets = g_fineTuneTargets;
  // Comes last because ShownTargets works from the snapshot itself: the fields above must be
  // filled in before it is called.
  s.shownTargets = ShownTargets(s);
  return s;
}

}  // namespace quorix
