// The directives that touch the realistic virtual panel and ask where it reports a touch. The
// session has checked that there is a virtual panel.
#include <cmath>

#include "script.h"

namespace quorix::replay {

// The touches are set once, before the loop, so a count of zero or less still changes them but
// sends the dialog nothing. Nothing here lifts the fingers afterwards.
void Session::Hold(std::span<const sim::PointD> fingers, std::int64_t frames) {
  m_panel->SetScreenTouches(fingers, m_env.screenWidth, m_env.screenHeight);
  for (std::int64_t k = 0; k < frames; ++k) {
    m_panel->NextFrame(m_frame);
    for (const sim::Report& report : m_frame) {
      // Each report is handed over in frame order before the next frame is requested, because
      // m_frame is reused for every frame.
      m_dlg->OnInputReport(report.data(), report.size());
    }
  }
}

void Session::DumpPanel() {
  const PanelParameters& p = m_panel->Stored();
  m_out << "panel offsets " << p.Nled_L << ' ' << p.Nled_R << " references " << p.refPixel_L << ' '
        << p.refPixel_R << " bases " << p.ledBase_L << ' ' << p.ledBase_R << " corners "
        << p.L_start << ' ' << p.L_end << ' ' << p.R_start << ' ' << p.R_end << " geometry " << p.L1
        << ' ' << p.H1 << " words";
  // The words come last, so the fixed fields before them keep their positions on the line.
  for (const std::int32_t w : p.deviceWords) {
    m_out << ' ' << w;
  }
  m_out << '\n';
}

void Session::Probe(double x, double y) {
  const sim::TouchOutput out = m_panel->Probe(x, y, m_env.screenWidth, m_env.screenHeight);
  m_out << "probe " << x << ' ' << y << " -> ";
  switch (out.state) {
    case sim::OutputState::Reported:
      // Halves round away from zero, so 99.5 prints as 100 and -0.5 as -1.
      m_out << std::lround(out.screen.x) << ' ' << std::lround(out.screen.y) << '\n';
      break;
    case sim::OutputState::Unseen:
      m_out << "none\n";
      break;
    case sim::OutputState::Off:
      m_out << "off\n";
      break;
  }
}

}  // namespace quorix::replay
