// The sensor view's own reader: it assembles the panel's input reports into a SensorFrame of its
// own, builds its own references, finds the shadows, triangulates with a tracker of its own and
// measures the sensors' health. It shares nothing with the dialog; per report it allocates
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/sensor_view/sensor_view_picture.h"
#include "base/sensor_frame.h"
#include "calibration/quadrant_apply.h"
#include "sensing/triangulation.h"

namespace quorix {

class SensorViewModel {
 public:
  SensorViewModel();

  // Starts afresh with the panel's parameters and, when one is known, the calibration stored in
  // it (null: none). References are built from the first profile frames that follow.
  void Reset(const PanelParameters& panel, const QuadrantSets* calibration);
  // Builds the references again from the next profile frames (nothing may touch the panel).
  void RebuildReferences();

  // One read from the panel (`length` bytes). Returns true when the picture changed.
  bool Feed(const std::uint8_t* data, std::size_t length);

  const SensorViewPicture& Picture() const { return m_picture; }

 private:
  void Analyse(FrameSource source);
  void TrackTouches(int count, const TouchPoints& points);

  SensorFrame m_frame;
  ShadowList m_left{};
  ShadowList m_right{};
  PanelParameters m_panel;
  TriangulationState m_tracker;
  QuadrantSets m_calibration{};
  bool m_referencesWanted = true;
  // A side's reports are taken from its first report 0 on, so no frame is assembled from the
  // middle of one.
  bool m_synced[2] = {false, false};
  std::int32_t m_nextId = 1;
  SensorViewPicture m_picture;
};

}  // namespace quorix
