// The dialog logic wired to the realistic virtual panel, driven through the dialog's public
// methods only: every output report reaches the panel, every report of a panel frame reaches the
// dialog, in a scratch working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/dialog/dialog.h"
#include "sim/panel_device.h"
#include "support/fake_host.h"
#include "support/fake_link.h"
#include "support/scratch_directory.h"

namespace quorix::test_support {

class RealisticPanelRig {
 public:
  static constexpr int WIDTH = 1920;
  static constexpr int HEIGHT = 1080;

  explicit RealisticPanelRig(const sim::PanelConfig& config)
      : cwd(scratch.Path()), panel(config), dlg(link, host) {
    link.device = [this](const std::uint8_t* report, std::size_t length) {
      panel.Receive(report, length);
    };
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
  FakeLink link;
  FakeHost host;
  Dialog dlg;

 private:
  std::vector<sim::Report> m_reports;
};

}  // namespace quorix::test_support
