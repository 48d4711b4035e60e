// Per-frame work allocates nothing: every frame, from the report to the touch dispatcher, runs
// on fixed buffers. Global operator new is counted for the whole test binary.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/dialog/dialog_test_peer.h"
#include "app/quorix_dlg.h"
#include "quiet_platform.h"
#include "sensing/reference_build.h"
#include "sim/virtual_panel.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace quorix {
namespace {

TEST(PerFrameWork, AllocatesNothing) {
  test_support::QuietLink link;
  test_support::QuietHost host;
  CQuorixDlg dlg(link, host);
  dlg.OnInitDialog();
  dlg.OnCommand(1026);  // a shortcut run collects: frames count toward recordings

  std::vector<sim::Report> bright;
  sim::BuildProfileReports(sim::Profile{}, sim::Profile{}, bright);
  sim::Profile lit;
  lit.fill(1000);
  sim::BuildProfileReports(lit, lit, bright);
  StartReferenceBuild(DialogTestPeer::State(dlg).m_frame);
  for (int i = 0; i < 5; ++i) {
    for (const sim::Report& r : bright) {
      dlg.OnInputReport(r.data(), r.size());
    }
  }
  const PanelParameters panel;
  const std::vector<Point> touches = {{1500, 900}, {3300, 1900}};
  const sim::TouchSpans one = sim::SpansForTouches(std::span(touches.data(), 1), panel);
  const sim::TouchSpans two = sim::SpansForTouches(touches, panel);
  std::vector<sim::Report> frames;
  sim::BuildProfileReports(sim::MakeShadowedProfile(one.left), sim::MakeShadowedProfile(one.right),
                           frames);
  const sim::Report single = sim::BuildShadowReport(one.left, one.right, panel);
  const sim::Report pair = sim::BuildShadowReport(two.left, two.right, panel);
  const sim::Report shortRead = single;

  const long before = g_allocations.load();
  for (int round = 0; round < 20; ++round) {
    for (const sim::Report& r : frames) {
      dlg.OnInputReport(r.data(), r.size());
    }
    dlg.OnInputReport(single.data(), single.size());
    dlg.OnInputReport(pair.data(), pair.size());
    dlg.OnInputReport(shortRead.data(), 40);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GE(DialogTestPeer::State(dlg).m_touchCount, 1);  // the frames did reach the dispatcher
}

}  // namespace
}  // namespace quorix
