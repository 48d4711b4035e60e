// The dialog logic wired to the realistic virtual panel, driven through the dialog's public
// methods only: every output report reaches the panel, every report of a panel frame reaches the
// dialog, in a scratch working directory.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/quorix_dlg.h"
#include "dialog_harness.h"
#include "quiet_platform.h"
#include "scratch_directory.h"
#include "sim/panel_device.h"

namespace quorix::test_support {

class PanelDeviceLink : public IHidLink {
 public:
  explicit PanelDeviceLink(sim::PanelDevice& panel) : m_panel(panel) {}
  std::vector<HidInterfaceInfo> Enumerate() override {
    return {HidInterfaceInfo{0x1737, 0x1129, 0x0100, "virtual"}};
  }
  bool Open(const std::string&) override { return m_open = true; }
  void Close() override { m_open = false; }
  bool Write(const std::uint8_t* report, std::size_t length) override {
    if (m_open) {
      m_panel.Receive(report, length);
    }
    return m_open;
  }

 private:
  sim::PanelDevice& m_panel;
  bool m_open = false;
};

// QuietHost that keeps the texts of its message boxes.
class MessageHost : public QuietHost {
 public:
  void Message(MessageIcon icon, const std::string& text) override {
    QuietHost::Message(icon, text);
    texts.push_back(text);
  }
  std::vector<std::string> texts;
};

class RealisticPanelRig {
 public:
  static constexpr int WIDTH = 1920;
  static constexpr int HEIGHT = 1080;

  explicit RealisticPanelRig(const sim::PanelConfig& config)
      : cwd(scratch.Path()), panel(config), link(panel), dlg(link, host) {
    dlg.OnInitDialog();
  }

  // Fingers held (screen pixels) for `frames` panel frames; none lifts.
  void Hold(std::span<const sim::PointD> fingers, int frames) {
    panel.SetScreenTouches(fingers, WIDTH, HEIGHT);
    for (int k = 0; k < frames; ++k) {
      panel.NextFrame(m_reports);
      for (const sim::Report& r : m_reports) {
        dlg.OnInputReport(r.data(), r.size());
      }
    }
  }
  void Touch(sim::PointD at, int frames) { Hold(std::span(&at, 1), frames); }
  void Lift(int frames) { Hold({}, frames); }

  ScratchDirectory scratch;
  CurrentDirectory cwd;
  sim::PanelDevice panel;
  PanelDeviceLink link;
  MessageHost host;
  CQuorixDlg dlg;

 private:
  std::vector<sim::Report> m_reports;
};

}  // namespace quorix::test_support
