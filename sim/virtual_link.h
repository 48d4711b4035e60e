// The virtual panel as a device link: one HID interface that accepts every output report while
// open (the panel acts on it) and streams input reports for the touches the user makes with the
// pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_link.h"
#include "sim/mounting.h"
#include "sim/panel_config.h"

namespace quorix::sim {

inline constexpr const char* VIRTUAL_PANEL_PATH = "virtual:panel";

class VirtualPanelLink : public IHidLink {
 public:
  // The desktop demonstration's mildly crooked panel.
  VirtualPanelLink();
  explicit VirtualPanelLink(const PanelConfig& config);
  ~VirtualPanelLink() override;  // stops the stream
  VirtualPanelLink(const VirtualPanelLink&) = delete;
  VirtualPanelLink& operator=(const VirtualPanelLink&) = delete;

  std::vector<HidInterfaceInfo> Enumerate() override;
  bool Open(const std::string& path) override;
  void Close() override;
  bool Write(const std::uint8_t* report, std::size_t length) override;

  // Starts the stream thread: while open, one frame of reports every few milliseconds (shadow
  // reports; the 66 profile reports of a frame while the panel is in its parameter-setting mode,
  // between (0x02, 0x00) and (0x02, 0x01)).
  void StartReading(ReportSink sink) override;

  // A touch on the screen (pixels of a width x height screen), or none when down is false. The
  // panel sees it through its mounting, as a real panel over a screen does.
  void SetScreenTouch(bool down, int x, int y, int width, int height);

  // Where the panel's touch interface reports a finger held at screen point (x, y): its
  // calibrated output, which the desktop gets. False when it reports no single touch there (or
  // its touch output is off).
  bool ReportedPoint(double x, double y, int width, int height, PointD& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace quorix::sim
