// The sensor view's tap on the report path. The panel's reader hands every read to Feed as well
// as to the dialog worker; the tap runs the view's own model on the reader's thread and keeps
// only the latest picture, which the window takes when it draws. The reader never waits: the
// picture is published only when the window is not copying it at that moment (the next frame
// publishes otherwise), and nothing is allocated per read.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "app/sensor_view/sensor_view_model.h"

namespace quorix {

class SensorViewTap {
 public:
  // --- Any one thread that owns the view (the GUI thread) ---
  // Starts taking reads afresh with the panel's parameters and the calibration stored in it
  // (null: none known).
  void Open(const PanelParameters& panel, const QuadrantSets* calibration);
  // Builds the references again from the next profile frames.
  void RebuildReferences();
  // Stops taking reads.
  void Close();
  bool IsOpen() const { return m_open.load(std::memory_order_acquire); }
  // Copies the latest picture into `out` when one newer than `seen` has been published, and
  // updates `seen`; returns false (leaving `out` alone) otherwise.
  bool TakeLatest(SensorViewPicture& out, std::uint64_t& seen);

  // --- The reader's thread (one thread) ---
  void Feed(const std::uint8_t* data, std::size_t length);

 private:
  struct Control {
    PanelParameters panel;
    QuadrantSets calibration{};
    bool calibrationKnown = false;
    bool reset = false;
    bool rebuild = false;
  };
  void ApplyControl();

  // The reader's own: only Feed uses them.
  SensorViewModel m_model;
  std::uint32_t m_appliedControl = 0;
  bool m_unpublished = false;

  std::atomic<bool> m_open{false};
  std::atomic<std::uint32_t> m_controlGeneration{0};
  // Guards m_control, m_latest and m_sequence.
  std::mutex m_lock;
  Control m_control;
  SensorViewPicture m_latest;
  std::uint64_t m_sequence = 0;
};

}  // namespace quorix
