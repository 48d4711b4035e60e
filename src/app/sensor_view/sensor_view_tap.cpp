/*
 * Carries requests from the view's thread to the reader's thread, and pictures back. Open and
 * RebuildReferences fill m_control under the lock and then raise a generation number; the next
 * Feed on an open tap notices the new number and applies the request to the model before it feeds
 * its read. A sequence number tells TakeLatest whether its caller has already seen the picture.
 */
#include "app/sensor_view/sensor_view_tap.h"

namespace quorix {

void SensorViewTap::Open(const PanelParameters& panel, const QuadrantSets* calibration) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_control.panel = panel;
    m_control.calibrationKnown = calibration != nullptr;
    m_control.calibration = calibration != nullptr ? *calibration : QuadrantSets{};
    m_control.reset = true;
    // A reset builds the references anew anyway, so an older rebuild request is dropped.
    m_control.rebuild = false;
    // Nothing of an earlier opening is shown.
    m_latest = SensorViewPicture{};
    m_latest.panel = panel;
    m_latest.calibrationKnown = m_control.calibrationKnown;
    ++m_sequence;
  }
  m_controlGeneration.fetch_add(1, std::memory_order_release);
  // Set last, so a Feed that sees the tap open also sees the control written above.
  m_open.store(true, std::memory_order_release);
}

void SensorViewTap::RebuildReferences() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_control.rebuild = true;
  }
  m_controlGeneration.fetch_add(1, std::memory_order_release);
}

void SensorViewTap::Close() {
  m_open.store(false, std::memory_order_release);
}

bool SensorViewTap::TakeLatest(SensorViewPicture& out, std::uint64_t& seen) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_sequence == seen) {
    return false;
  }
  out = m_latest;
  seen = m_sequence;
  return true;
}

void SensorViewTap::ApplyControl() {
  Control control;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    control = m_control;
    // Clearing the flags in the same locked step as the copy makes a request apply only once.
    m_control.reset = false;
    m_control.rebuild = false;
  }
  if (control.reset) {
    m_model.Reset(control.panel, control.calibrationKnown ? &control.calibration : nullptr);
  }
  if (control.rebuild) {
    m_model.RebuildReferences();
  }
  // Publishes the model's picture even if the coming read changes nothing in it.
  m_unpublished = true;
}

void SensorViewTap::Feed(const std::uint8_t* data, std::size_t length) {
  if (!m_open.load(std::memory_order_acquire)) {
    return;
  }
  const std::uint32_t generation = m_controlGeneration.load(std::memory_order_acquire);
  if (generation != m_appliedControl) {
    m_appliedControl = generation;
    ApplyControl();
  }
  if (m_model.Feed(data, length)) {
    m_unpublished = true;
  }
  // The window may be copying the picture: then this read does not wait, a later one publishes.
  if (m_unpublished && m_lock.try_lock()) {
    m_latest = m_model.Picture();
    ++m_sequence;
    m_unpublished = false;
    m_lock.unlock();
  }
}

}  // namespace quorix
