// Everything the main dialog knows: plain members, named as the rest of the program knows them.
// The dialog holds it privately; tests and the replay tool's dumps reach it through
// DialogTestPeer (dialog_test_peer.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/dialog/procedure_states.h"
#include "base/coefficient_set.h"
#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "calibration/target_run.h"
#include "device/panel_identity.h"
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

  // The procedures (procedure_states.h) and the finger on their current target, which they share.
  NinePointRun m_ninePoint;
  FineTuneRun m_fineTune;
  ShortcutRun m_shortcut;
  LedSetup m_led;
  TargetRun m_targets;

  std::int32_t m_touchOutputOn = 1;
  std::int32_t m_osChoice = 1;
  std::array<CoefficientSet, 4> m_quadCoef{};
  // The sets the panel holds from this program's last nine-point run; m_quadCoefStored is 1 when
  // it accepted all of them (0 before any, or after a run that it accepted only in part).
  std::array<CoefficientSet, 4> m_storedQuadCoef{};
  std::int32_t m_quadCoefStored = 0;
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
};

}  // namespace quorix
