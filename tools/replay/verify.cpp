// The `verify` directive: the verification after a nine-point run, with a finger held on each
// cross of the virtual panel. The panel's calibrated output plays the desktop.
#include <cmath>
#include <cstdio>
#include <optional>

#include "script.h"
#include "sim/finger_verification.h"

namespace quorix::replay {
namespace {

std::string OneDecimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

void Session::Verify() {
  std::optional<std::array<CoefficientSet, 4>> sets;
  std::array<CoefficientSet, 4> stored{};
  if (m_dlg->StoredCalibration(stored)) {
    sets = stored;
  }
  sim::FingerVerification run(
      *m_panel, m_env.screenWidth, m_env.screenHeight, DEFAULT_VERIFICATION_TOLERANCE, sets,
      [this](const sim::Report& r) { m_dlg->OnInputReport(r.data(), r.size()); },
      [this] { return m_dlg->LatestTouches(); });
  // One touch a cross: a misclick or a touch the desktop never got leaves its cross unfinished.
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    const sim::CrossTouch t = run.TouchCross();
    m_out << "verify " << t.cross + 1 << ' ' << std::lround(t.at.x) << ' ' << std::lround(t.at.y)
          << " -> ";
    if (t.outcome == sim::CrossOutcome::Unseen) {
      m_out << "none\n";
      continue;
    }
    m_out << std::lround(t.touch.desktop.x) << ' ' << std::lround(t.touch.desktop.y) << ' ';
    if (t.outcome == sim::CrossOutcome::Misclick) {
      m_out << "misclick\n";
    } else {
      m_out << OneDecimal(Distance(t.touch.desktop, t.at)) << '\n';
    }
  }
  if (run.State().State() != VerificationState::Finished) {
    m_out << "verify unfinished\n";
    return;
  }
  const VerificationResult& r = run.State().Result();
  m_out << "verify " << (r.pass ? "pass " : "fail ") << OneDecimal(r.meanPx) << ' '
        << OneDecimal(r.worstPx) << '\n';
}

}  // namespace quorix::replay
