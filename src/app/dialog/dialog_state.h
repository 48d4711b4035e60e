// Everything the main dialog knows: the program-wide data, the frame and its touches, the
// procedures' state machines (procedure_states.h) and the coefficient sets. The dialog holds it
// privately; tests, benchmarks and the replay tool's dumps reach it through DialogTestPeer
// (dialog_test_peer.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialog/procedure_states.h"
#include "app/texts/texts.h"
#include "base/coefficient_set.h"
#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "calibration/target_run.h"
#include "device/hid_interface.h"
#include "device/panel_identity.h"
#include "records/service_record.h"
#include "screen/target_layout.h"
#include "sensing/fine_tune_search.h"
#include "sensing/triangulation.h"

namespace quorix {

struct DialogState {
  // Program-wide data: one dialog per program, so it lives here.
  PanelParameters g_panel;
  std::uint8_t g_osMode = 0;
  TriangulationState g_triangulation{};
  CalibrationTargets g_calibrationTargets{};
  FineTuneTargets g_fineTuneTargets{};
  DeviceIdentifiers g_deviceIds;
  bool g_deviceOpen = false;  // the link holds the panel's interface open
  std::string g_devicePath;
  HidInterfaceInfo g_deviceInfo;  // the interface opened, as enumerated

  // Dialog members.
  SensorFrame m_frame;
  ShadowList m_shadowLeft{};
  ShadowList m_shadowRight{};
  TouchPoints m_touch{};
  std::int32_t m_touchCount = 0;
  std::uint64_t m_touchFrames = 0;  // touch frames handled, for LatestTouches

  // The procedures (procedure_states.h) and the finger on their current target, which they share.
  NinePointProcedure m_ninePoint;
  FineTuneProcedure m_fineTune;
  ShortcutProcedure m_shortcut;
  LedSetupProcedure m_led;
  PanelParameters m_ledPanelBefore;  // what a failed LED setup leaves the parameters at
  TargetRun m_targets;

  bool m_touchOutputOn = true;
  // The touch output as the user left it with command 1011: every procedure's end (cancelled or
  // failed included) brings it back to this.
  bool m_touchOutputWanted = true;
  std::int32_t m_osChoice = 1;  // 0 "WinXP", 1 "Win7+Android", -1 none chosen
  std::array<CoefficientSet, 4> m_quadCoef{};
  // The sets the panel holds from this program's last nine-point run; m_quadCoefStored when it
  // accepted all of them (not before any, nor after a run that it accepted only in part).
  std::array<CoefficientSet, 4> m_storedQuadCoef{};
  bool m_quadCoefStored = false;
  CoefficientSet m_quadCoefReserved{};
  std::array<CoefficientSet, 2> m_areaCoef{};
  CoefficientSet m_areaCoefReserved{};
  std::int32_t m_screenWidth = 0;
  std::int32_t m_screenHeight = 0;
  std::int32_t m_drawOffsetY = 0;
  std::int32_t m_savedDrawOffsetY = 0;
  Language m_language = Language::English;

  // The service record of the running procedure (only while a record sink is set): every report
  // sent since its start, the parameters it started from, and whether a nine-point start goes on
  // from Set System's report.
  std::vector<SentReport> m_recordReports;
  PanelParameters m_recordPanelBefore;
  bool m_recordPanelReported = false;
  // The panel has reported its parameters (a shadow report) since it was opened, and no
  // procedure has changed them in g_panel since: g_panel's reported fields are what it holds.
  bool m_panelReported = false;
};

}  // namespace quorix
