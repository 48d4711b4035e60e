// Per-frame work allocates nothing: every frame, from the report to the touch dispatcher, runs
// on fixed buffers. Global operator new is counted for the whole test binary.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/dialog/dialog.h"
#include "app/dialog/dialog_test_peer.h"
#include "app/sensor_view/sensor_view_tap.h"
#include "sensing/reference_build.h"
#include "sim/virtual_panel.h"
#include "support/fake_host.h"
#include "support/fake_link.h"
#include "support/sensor_view_frames.h"

namespace {
// Atomic because any thread of the binary may allocate; relaxed order is enough for a plain count.
// Its constant initialisation makes it usable by allocations that happen before main.
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwarding counts an array allocation once and keeps its memory coming from malloc, as the
  // deletes below require.
  return operator new(size);
}
void operator delete(void* p) noexcept {
  // The replaced deletes must hand memory to free, since the replaced operator new takes it from
  // malloc.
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
  test_support::FakeLink link;
  test_support::FakeHost host;
  Dialog dlg(link, host);
  dlg.OnInitDialog();
  dlg.OnCommand(1026);  // a shortcut run collects: frames count toward recordings

  std::vector<sim::Report> bright;
  sim::BuildProfileReports(sim::Profile{}, sim::Profile{}, bright);
  sim::Profile lit;
  lit.fill(1000);
  sim::BuildProfileReports(lit, lit, bright);
  StartReferenceBuild(DialogTestPeer::State(dlg).m_frame);
  // Setup and these warm-up passes may allocate; they run before the count is read.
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

  // Only the difference matters: building the dialog and the report vectors has already raised the
  // counter.
  const long before = g_allocations.load();
  for (int round = 0; round < 20; ++round) {
    for (const sim::Report& r : frames) {
      dlg.OnInputReport(r.data(), r.size());
    }
    dlg.OnInputReport(single.data(), single.size());
    dlg.OnInputReport(pair.data(), pair.size());
    // Passes just the first 40 bytes, so the path for a short read is held to the same rule.
    dlg.OnInputReport(shortRead.data(), 40);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  // Without this, frames dropped early would also give a count of zero and the test would prove
  // nothing.
  EXPECT_GE(DialogTestPeer::State(dlg).m_touchCount, 1);  // the frames did reach the dispatcher
}

// The sensor view's tap on the reader's path: its reader, references, shadows, tracker, health
// figures and the publication of the latest picture.
TEST(PerFrameWork, TheSensorViewTapAllocatesNothing) {
  auto tap = std::make_unique<SensorViewTap>();
  tap->Open(PanelParameters{}, nullptr);
  const std::vector<sim::Report> clean = test_support::ProfileFrame();
  const std::vector<sim::Report> touched = test_support::TouchFrame({1500, 900});
  const std::vector<sim::Report> blocked = test_support::ProfileFrame(ShadowList{100, 300});
  const sim::Report shadow =
      sim::BuildShadowReport(ShadowList{400, 410}, ShadowList{500, 510}, PanelParameters{});
  test_support::FeedFrames(*tap, clean, 5);
  // The picture is created before the count starts and then reused, so TakeLatest is measured
  // without the caller's own allocation.
  auto picture = std::make_unique<SensorViewPicture>();
  std::uint64_t seen = 0;

  const long before = g_allocations.load();
  for (int round = 0; round < 20; ++round) {
    test_support::FeedFrames(*tap, touched);
    test_support::FeedFrames(*tap, blocked);
    tap->Feed(shadow.data(), shadow.size());
    tap->Feed(shadow.data(), 40);
    tap->TakeLatest(*picture, seen);
  }
  // The rebuild and the clean frames after it fall inside the measured stretch too.
  tap->RebuildReferences();
  test_support::FeedFrames(*tap, clean, 6);
  EXPECT_EQ(g_allocations.load() - before, 0);
  tap->TakeLatest(*picture, seen);
  // Confirms that the rebuild measured above actually completed.
  EXPECT_TRUE(picture->referencesReady);
}

}  // namespace
}  // namespace quorix
