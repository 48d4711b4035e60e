// The main dialog's logic: its state and every procedure, independent of any GUI toolkit.
//
// One CQuorixDlg is the whole program's state. It is not thread-safe: exactly one thread owns it
// (the dialog worker in the application, the script loop in quorix-replay) and feeds it input
// reports, commands and device notifications one at a time. What the platform does (HID link,
// window, message boxes, pauses, screen size, language) goes through IHidLink and IDialogHost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "app/platform_interfaces.h"
#include "base/coefficient_set.h"
#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "screen/target_layout.h"
#include "sensing/fine_tune_search.h"
#include "sensing/triangulation.h"

namespace quorix {

// Optional observer of touch handling, used by the replay tool's frame trace.
class ITouchFrameTrace {
 public:
  virtual ~ITouchFrameTrace() = default;
  // Called after each frame's touch handling with the span lists as they were handed over.
  virtual void TouchFrameHandled(const ShadowList& left, const ShadowList& right, int touchCount,
                                 const TouchPoints& touch) = 0;
};

// Single-touch frames a target must be held before it is recorded (the 51st records).
inline constexpr std::int32_t RECORD_HOLD_FRAMES = 50;
inline constexpr std::int32_t REFERENCE_MAX_X = 1919;
inline constexpr std::int32_t REFERENCE_MAX_Y = 1079;
// Height in pixels of the dialog's client area before it is resized at start-up: 318 dialog units
// of the 8-point dialog font (13 pixels per 8 units), rounded.
inline constexpr int DIALOG_CLIENT_HEIGHT = 517;
// Command id of the About entry of the system menu.
inline constexpr unsigned ABOUT_COMMAND_ID = 0x0010;
inline constexpr const char* GEOMETRY_FILE_NAME = "para1.txt";
inline constexpr const char* FINE_TUNE_LOG_NAME = "finetune.txt";

// Device identifiers: each attribute may take either set's value.
struct DeviceIdentifiers {
  std::array<std::uint16_t, 2> vendorIds{0x1737, 0x29B6};
  std::array<std::uint16_t, 2> productIds{0x1129, 0xF222};
  std::array<std::uint16_t, 2> versionNumbers{0x0100, 0x0100};
};

// True when the interface is the panel's: vendor, product and version each match either set.
bool IsPanelInterface(const DeviceIdentifiers& ids, const HidInterfaceInfo& info);

enum class DeviceChangeEvent { Arrival, RemoveComplete, Other };

// What the target display paints, read in one piece by the painter.
struct PaintState {
  std::int32_t ninePointCollecting = 0;
  std::int32_t pointIndex = -1;
  std::int32_t pointTaken = 0;
  std::int32_t fineTuneActive = 0;
  std::int32_t fineTuneIndex = -1;
  std::int32_t ledStep = 4;
  std::int32_t ledSpanCountLeft = 0;
  std::int32_t ledSpanCountRight = 0;
  std::int32_t drawOffsetY = 0;
  CalibrationTargets calibrationTargets{};
  FineTuneTargets fineTuneTargets{};
};

class CQuorixDlg {
 public:
  CQuorixDlg(IHidLink& link, IDialogHost& host);
  CQuorixDlg(const CQuorixDlg&) = delete;
  CQuorixDlg& operator=(const CQuorixDlg&) = delete;

  // --- Start, commands, end ---
  void OnInitDialog();
  // Routes one command of the dialog (a button, a menu entry) to its handler.
  void OnCommand(int id);
  void OnDestroy();
  void OnCalibrate();
  void Quit();
  // A system-menu command; returns false when it is left to the platform's default handling.
  bool OnSysCommand(unsigned id);

  // --- Device link ---
  void OpenDevice();
  void CloseDevice();
  void OnDeviceChange(DeviceChangeEvent event, const std::string& interfacePath);
  // One read from the panel: data holds length bytes (65 for a complete report).
  void OnInputReport(const std::uint8_t* data, std::size_t length);
  void FrameDispatch();
  int SendCommand(std::uint8_t code, std::uint8_t type);
  bool DeviceOpen() const { return g_deviceOpen == 1; }

  // --- Touch handling and procedures ---
  void HandleTouchFrame();
  int Triangulate(ShadowList& left, ShadowList& right, TouchPoints& touch);
  void NinePointStep();
  void FineTuneStep();
  void OnSetSystem();
  void ToggleTouchOutput();
  void EnterFullScreen();
  void LeaveFullScreen();
  void LayoutCalibrationTargets();
  void LayoutFineTuneTargets();
  int FineTuneEvaluate();
  void StartLedProcedure();
  void LedProcedureStep();
  void ComputeLedBases();
  void ShowPanelParameters();
  void ShortcutStep8();
  void ShortcutStep4();
  void OnClearShortcut();
  void ChooseLanguage();

  PaintState SnapshotForPaint() const;
  void SetFrameTrace(ITouchFrameTrace* trace) { m_trace = trace; }

  // --- State (plain members, named as the rest of the program knows them) ---
  // Program-wide data: one dialog per program, so it lives here.
  PanelParameters g_panel;
  std::uint8_t g_osMode = 0;
  TriangulationState g_triangulation{};
  std::array<Point, 9> g_measuredPoints{};
  std::array<Point, 20> g_referenceTargets{};
  CalibrationTargets g_calibrationTargets{};
  FineTuneTargets g_fineTuneTargets{};
  std::array<Point, FINE_TUNE_CAPTURES> g_fineTunePoints{};
  std::array<ShadowList, FINE_TUNE_CAPTURES> g_fineTuneShadowLeft{};
  std::array<ShadowList, FINE_TUNE_CAPTURES> g_fineTuneShadowRight{};
  std::array<Point, 8> g_areaCorners{};
  DeviceIdentifiers g_deviceIds;
  std::int32_t g_deviceOpen = 0;
  std::string g_devicePath;
  std::int32_t g_writePending = 0;
  std::array<std::uint8_t, 100> g_outputReport{};

  // Dialog members.
  SensorFrame m_frame;
  ShadowList m_shadowLeft{};
  ShadowList m_shadowRight{};
  TouchPoints m_touch{};
  std::int32_t m_touchCount = 0;
  std::int32_t m_ledStep = 4;
  std::int32_t m_ledSpanCountLeft = 0;
  std::int32_t m_ledSpanCountRight = 0;
  std::int32_t m_touchOutputOn = 1;
  std::int32_t m_osChoice = 1;
  std::int32_t m_pointIndex = -1;
  std::int32_t m_ninePointCollecting = 0;
  std::int32_t m_pointTaken = 0;
  std::int32_t m_holdFrames = 0;
  std::int32_t m_ninePointRunning = 0;
  std::int32_t m_shortcutIndex = -1;
  std::int32_t m_shortcutActive = 0;
  std::int32_t m_shortcutCorners = 8;  // corners of the running shortcut run: 8, or 4
  std::int32_t m_fineTuneActive = 0;
  std::int32_t m_fineTuneIndex = -1;
  std::int32_t m_fineTuneLimit = 1000;
  std::array<CoefficientSet, 4> m_quadCoef{};
  CoefficientSet m_quadCoefReserved{};
  std::array<CoefficientSet, 2> m_areaCoef{};
  CoefficientSet m_areaCoefReserved{};
  std::int32_t m_screenWidth = 0;
  std::int32_t m_screenHeight = 0;
  std::int32_t m_drawOffsetY = 0;
  std::int32_t m_savedDrawOffsetY = 0;
  std::int8_t m_language = 0;
  std::string m_message;
  std::string m_caption;

 private:
  enum class Procedure { NinePoint, FineTune, Shortcut };
  // Makes p the one procedure that collects touches; the others stop and forget their target.
  void SelectProcedure(Procedure p);
  // After an accepted procedure start: the dialog's touch output state follows the panel's.
  void NoteTouchOutputOff();
  void ShortcutStep(int corners);
  void FinishNinePointRun();
  void FinishFineTune();
  void RecordShortcutCorner(const Point& p);
  void CompleteShortcutRun();
  void SetTouchOutputCaption();

  IHidLink& m_link;
  IDialogHost& m_host;
  ITouchFrameTrace* m_trace = nullptr;
  bool m_handlesOpen = false;  // the link holds an open interface
  std::mutex m_sendLock;
};

}  // namespace quorix
