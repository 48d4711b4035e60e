// The main dialog's logic: its state and every procedure, independent of any GUI toolkit.
//
// One Dialog is the whole program's state. It is not thread-safe: exactly one thread owns it
// (the dialog worker in the application, the script loop in quorix-replay) and feeds it input
// reports, commands and device notifications one at a time. What the platform does (HID link,
// window, message boxes, pauses, screen size, language) goes through IHidLink and IDialogHost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>

#include "app/dialog/dialog_host.h"
#include "app/dialog/dialog_state.h"
#include "app/dialog/paint_state.h"
#include "app/dialog/procedure_trace.h"
#include "app/dialog/record_sink.h"
#include "calibration/target_run.h"
#include "device/output_report.h"
#include "records/restore_send.h"

namespace quorix {

// Optional observer of touch handling, used by the replay tool's frame trace.
class ITouchFrameTrace {
 public:
  virtual ~ITouchFrameTrace() = default;
  // Called after each frame's touch handling with the span lists as they were handed over.
  virtual void TouchFrameHandled(const ShadowList& left, const ShadowList& right, int touchCount,
                                 const TouchPoints& touch) = 0;
};

// Height in pixels of the dialog's client area before it is resized at start-up: 318 dialog units
// of the 8-point dialog font (13 pixels per 8 units), rounded.
inline constexpr int DIALOG_CLIENT_HEIGHT = 517;
// Command id of the About entry of the system menu.
inline constexpr int ABOUT_COMMAND_ID = 0x0010;
inline constexpr const char* GEOMETRY_FILE_NAME = "para1.txt";
inline constexpr const char* FINE_TUNE_LOG_NAME = "finetune.txt";

// The procedures a cancel ends, as the user knows them.
enum class RunningProcedure { None, NinePoint, FineTune, Shortcut, LedSetup };

class Dialog : private DialogState {
 public:
  Dialog(IHidLink& link, IDialogHost& host);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // --- What the platform hands it ---
  void OnInitDialog();
  // Routes one command of the dialog (a button, a menu entry) to its handler.
  void OnCommand(int id);
  // True for the commands that start or step a procedure: the nine-point run (Set System and its
  // step), the fine tune, the shortcut runs and the LED parameter setup.
  static bool StartsProcedure(int id);
  // True for the commands that do nothing without the panel: those that start or step a
  // procedure, the touch output switch and the clearing of the shortcut areas.
  static bool NeedsPanel(int id);
  void OnDestroy();
  void OnDeviceChange(DeviceChangeEvent event, const std::string& interfacePath);
  // One read from the panel: data holds length bytes (65 for a complete report).
  void OnInputReport(const std::uint8_t* data, std::size_t length);

  // --- For the sensor view, which leaves the procedures alone ---
  // Builds and writes one output report; true when the panel accepted it.
  bool SendCommand(OutputCommand command);
  bool DeviceOpen() const { return g_deviceOpen; }
  // True while a procedure runs: the nine-point run, the fine tune, a shortcut run or the LED
  // parameter setup (its reference build included).
  bool ProcedureRunning() const;
  // Which procedure runs (None: none).
  RunningProcedure Running() const;
  // Command 1053 (Esc, quorix-ctl cancel): ends the running procedure without storing more, and
  // tells which it was (None: none ran, nothing happened).
  RunningProcedure CancelProcedure();
  // The panel's parameters as the dialog knows them (from the panel's shadow reports and the
  // LED parameter setup).
  const PanelParameters& PanelGeometry() const { return g_panel; }
  // The quadrant sets of the last nine-point run that the panel stored; false when none was
  // stored since the program started.
  bool StoredCalibration(std::array<CoefficientSet, 4>& out) const;
  // Puts back the reports of a service record into the open panel, with the pauses and the stop
  // at the first refusal of any run of reports. Refused (nothing sent) while no panel is open,
  // while a procedure runs, and for a record of another panel unless `force`.
  RestoreOutcome Restore(const RestorePlan& plan, bool force);

  // --- For the painter and the replay tool ---
  PaintState SnapshotForPaint() const;
  TouchSample LatestTouches() const { return {m_touchFrames, m_touchCount, m_touch}; }
  void SetFrameTrace(ITouchFrameTrace* trace) { m_trace = trace; }
  // Who is told of every change of a procedure's state or step (procedure_trace.h); none (null)
  // by default. OnCommand, OnInputReport, OnDeviceChange, OnDestroy, CancelProcedure and Restore
  // tell it at their end; the other entry points leave the procedures alone.
  void SetProcedureTrace(IProcedureTrace* trace) { m_procedureTrace = trace; }
  // Where the procedures' service records go; none (null) by default.
  void SetRecordSink(IRecordSink* sink) { m_recordSink = sink; }
  // The geometry file the LED setup reads: GEOMETRY_FILE_NAME of the current directory by
  // default.
  void SetGeometryFile(std::string path) { m_geometryFile = std::move(path); }

 private:
  friend class DialogTestPeer;

  // --- The entry points' work, which the public ones trace ---
  void RouteCommand(int id);
  void ReadInputReport(const std::uint8_t* data, std::size_t length);
  void FollowDeviceChange(DeviceChangeEvent event, const std::string& interfacePath);
  RunningProcedure CancelRunning();
  RestoreOutcome RestoreReports(const RestorePlan& plan, bool force);

  // --- The procedures' trace (procedure_trace.cpp) ---
  // Each procedure's state and step: what a trace compares.
  struct ProcedureMarks {
    NinePointState ninePoint;
    std::int32_t ninePointTarget;
    FineTuneState fineTune;
    std::int32_t fineTuneTarget;
    ShortcutState shortcut;
    std::int32_t shortcutCorner;
    LedSetupState led;
    LedStep ledCorner;
  };
  ProcedureMarks MarkProcedures() const;
  // Tells the procedure trace, when one is set, of each procedure whose marks differ from
  // `before`.
  void TraceTransitions(const ProcedureMarks& before, DialogEvent event, int command = 0);

  // --- Commands ---
  void OnCalibrate();
  void OnSetSystem();
  void Quit();
  void ShowPanelParameters();
  void OnClearShortcut();

  // --- Device link ---
  void OpenDevice();
  void CloseDevice();
  // Ends whatever procedure runs when the panel goes away.
  void AbandonProcedure();
  // Forgets every procedure's progress; true when one of them showed the full-screen display.
  bool DropProcedures();
  void FrameDispatch();
  // Sends the commands in order, pausing 100 ms before each, and stops at the first refusal.
  // Returns how many were accepted.
  int SendSequence(std::initializer_list<OutputCommand> commands);

  // --- Window modes and the touch output ---
  void EnterFullScreen();
  void LeaveFullScreen();
  // A nine-point run or a fine tune shows its targets on the full-screen display.
  bool TargetsShown() const;
  void ToggleTouchOutput();
  void SetTouchOutputCaption();
  // After an accepted procedure start: the dialog's touch output state follows the panel's.
  void NoteTouchOutputOff();
  // At a procedure's end: the touch output on again unless the user had switched it off.
  void RestoreTouchOutput();

  // --- The procedures: their steps, the frames that drive them, their ends ---
  enum class Procedure { None, NinePoint, FineTune, Shortcut };
  // Makes p the one procedure that collects touches (the shortcut run once its Step follows); the
  // others go back to Idle and forget their target, and what the finger counted is forgotten.
  void SelectProcedure(Procedure p);
  // No procedure collects touches any more, and none has a target; a nine-point run is only
  // interrupted.
  void StopCollecting();
  // The procedure that touch frames go to (at most one runs), or None.
  Procedure TouchProcedure() const;
  void HandleTouchFrame();
  // What a procedure does when the finger asks: record its current target at `at`, end after its
  // last target, go on to the next target.
  void RecordTarget(Procedure p, const Point& at);
  void FinishProcedure(Procedure p);
  void StepProcedure(Procedure p);

  // --- Service records (service_record_fill.cpp) ---
  // A procedure starts: the reports sent from here on go into its record.
  void StartRecord();
  // Notes one report sent, while a record sink is set.
  void NoteSentReport(const std::array<std::uint8_t, REPORT_SIZE>& report, bool accepted);
  // The procedure has sent its store reports: hands its record to the sink, when one is set and
  // a store report was sent, and says so when the sink could not keep it.
  void KeepRecord(RecordProcedure procedure);
  // After a restore: the quadrant sets it put in the panel are the stored calibration.
  void NoteRestoredSets(const RestoreOutcome& outcome);
  // A shadow report came: the panel told its parameters (g_panel holds them now).
  void NotePanelReport();
  // The record of a restore that sent something (procedure "restore").
  void KeepRestoreRecord(const RestorePlan& plan, const RestoreOutcome& outcome);
  RecordPanel RecordedPanel() const;

  void LayoutCalibrationTargets();
  // The nine-point run's step command; a restart starts the run's record unless Set System has.
  void NinePointStep(NinePointRecord record = NinePointRecord::Start);
  void CompleteNinePointRun();
  // Does what the nine-point run's event asked: sends, sets the caption, shows the targets,
  // solves and stores, tells the user, keeps the record.
  void ApplyNinePointEffect(const NinePointEffect& effect);

  void LayoutFineTuneTargets();
  void FineTuneStep();
  void CompleteFineTune();
  // Does what the fine tune's event asked: sends, sets the caption, evaluates and stores, keeps
  // the record.
  void ApplyFineTuneEffect(const FineTuneEffect& effect);
  // Searches the offsets from the twelve captures and logs an accepted result; true when
  // accepted.
  bool FineTuneEvaluate();

  void ShortcutStep8();
  void ShortcutStep4();
  void ShortcutStep(int corners);
  void CompleteShortcutRun();
  // Does what the shortcut run's event asked: sends, sets the caption, stores, keeps the record.
  void ApplyShortcutEffect(const ShortcutEffect& effect);

  void StartLedProcedure();
  void LedProcedureStep();
  // Does what the LED setup's event asked: sends, builds the references, records a corner in the
  // parameters, computes and stores, ends.
  void ApplyLedEffect(const LedEffect& effect);
  // Records the corner's measured shadows in the parameters; returns what the sensor nearer to a
  // top corner saw of the finger there.
  NearCornerShadow RecordLedCorner(LedStep corner);
  // The setup is over: the touch output and an interrupted nine-point run as they should be.
  void EndLedSetup();

  IHidLink& m_link;
  IDialogHost& m_host;
  ITouchFrameTrace* m_trace = nullptr;
  IProcedureTrace* m_procedureTrace = nullptr;
  IRecordSink* m_recordSink = nullptr;
  std::string m_geometryFile = GEOMETRY_FILE_NAME;
  std::mutex m_sendLock;
};

}  // namespace quorix
