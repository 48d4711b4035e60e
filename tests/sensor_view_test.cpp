// The sensor view's core: health figures of known profiles, the view's own reader and tracker
// on known frames, the recording reader, and the panel's profile mode kept by the worker on
// every way the view opens and ends.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog/control_ids.h"
#include "app/sensor_view/recording.h"
#include "app/sensor_view/sensor_view_model.h"
#include "app/sensor_view/sensor_view_tap.h"
#include "app/worker/dialog_worker.h"
#include "sensing/sensor_health.h"
#include "support/fake_host.h"
#include "support/fake_link.h"
#include "support/sensor_view_frames.h"

namespace quorix {
namespace {

using test_support::FeedFrames;
using test_support::ProfileFrame;
using test_support::TouchFrame;

// --- Health figures ---

struct HealthCase {
  const char* name;
  // Both ends are included. The untouched case has from 0 and to -1, so the loop that writes the
  // value does not run and all pixels keep 1000.
  int from;
  int to;
  std::int32_t value;  // profile on from .. to (the rest at the reference light, 1000)
  SensorHealth expected;
};

// The mean is cut down to a whole percent. In the finger case 21 pixels at 10 and 979 at 100 give
// 98.11, so 98; ten pixels at 80 give 99.8, which still reads 99. A dim stretch of 200 pixels
// makes the sensor blocked, while one of 149 pixels at the same 30 percent does not. The dip to
// 800 stays above the threshold of 750, so it leaves both pixel runs empty.
TEST(SensorHealth, FiguresOfKnownProfiles) {
  const HealthCase cases[] = {
      {"untouched", 0, -1, 0, {1000, 100, 100, 100, {}, 0, {}, false}},
      {"finger", 400, 420, 100, {1000, 10, 98, 100, {400, 420}, 10, {400, 420}, false}},
      {"shallow dip is not dark", 300, 309, 800, {1000, 80, 99, 100, {}, 0, {}, false}},
      {"wide dim stretch", 200, 399, 300, {1000, 30, 86, 100, {200, 399}, 30, {200, 399}, true}},
      {"dim but narrower than the limit",
       200,
       348,
       300,
       {1000, 30, 89, 100, {200, 348}, 30, {200, 348}, false}},
  };
  std::array<std::int32_t, PROFILE_PIXELS> reference{};
  reference.fill(750);  // the threshold of a pixel whose light is 1000
  for (const HealthCase& c : cases) {
    std::array<std::int32_t, PROFILE_PIXELS> profile{};
    profile.fill(1000);
    for (int p = c.from; p <= c.to; ++p) {
      profile[static_cast<std::size_t>(p)] = c.value;
    }
    SensorHealth h;
    MeasureSensorHealth(profile.data(), reference.data(), PROFILE_PIXELS, h);
    EXPECT_EQ(h, c.expected) << c.name << ": min " << h.minPercent << " mean " << h.meanPercent
                             << " darkest " << h.darkest.start << ".." << h.darkest.end << " dim "
                             << h.widestDim.start << ".." << h.widestDim.end;
  }
}

TEST(SensorHealth, PixelsWithoutReferenceAreLeftOut) {
  std::array<std::int32_t, PROFILE_PIXELS> profile{};
  std::array<std::int32_t, PROFILE_PIXELS> reference{};
  SensorHealth h;
  // With a threshold of 0 everywhere no pixel has a reference to be measured against, so the
  // figures must equal those of a fresh SensorHealth.
  MeasureSensorHealth(profile.data(), reference.data(), PROFILE_PIXELS, h);
  EXPECT_EQ(h, SensorHealth{});

  // Unlit ends (threshold 0) are neither dark nor dim; the darkest run is the deepest one.
  profile.fill(1000);
  // Pixels 100 to 899 get a threshold, which makes the 800 lit pixels expected below.
  for (int p = 100; p < 900; ++p) {
    reference[static_cast<std::size_t>(p)] = 750;
  }
  for (int p = 300; p < 310; ++p) {
    profile[static_cast<std::size_t>(p)] = 400;
  }
  // Deeper but narrower than the run above: 6 pixels at 15 percent against 10 pixels at 40. The
  // darkest run is chosen by depth and the widest dim run by width, so the two results must name
  // different places.
  for (int p = 600; p < 606; ++p) {
    profile[static_cast<std::size_t>(p)] = 150;
  }
  MeasureSensorHealth(profile.data(), reference.data(), PROFILE_PIXELS, h);
  EXPECT_EQ(h.litPixels, 800);
  EXPECT_EQ(h.darkest, (PixelRun{600, 605}));
  EXPECT_EQ(h.darkestPercent, 15);
  EXPECT_EQ(h.widestDim, (PixelRun{300, 309}));
  EXPECT_FALSE(h.blocked);
}

// --- The view's own reader ---

TEST(SensorViewModel, BuildsReferencesThenFindsAndTracksTouches) {
  SensorViewModel model;
  const PanelParameters panel;
  model.Reset(panel, nullptr);
  // Five untouched frames are enough to build the references. They must come before the touch,
  // since spans are found by comparing a frame with them.
  FeedFrames(model, ProfileFrame(), 5);
  EXPECT_TRUE(model.Picture().referencesReady);
  EXPECT_EQ(model.Picture().touchCount, 0);

  const Point at{2400, 1400};
  FeedFrames(model, TouchFrame(at));
  const SensorViewPicture& p = model.Picture();
  EXPECT_EQ(p.source, FrameSource::Profiles);
  // The same threshold that the health cases above use for a light of 1000.
  EXPECT_EQ(p.sensors[0].threshold[500], 750);
  ASSERT_EQ(p.sensors[0].spanCount, 1);
  ASSERT_EQ(p.sensors[1].spanCount, 1);
  // The expected spans come from the simulator's geometry for the same point and panel, not from
  // fixed pixel numbers, so they follow a change of the default panel parameters.
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&at, 1), panel);
  EXPECT_EQ(p.sensors[0].spans[0], spans.left[0]);
  EXPECT_EQ(p.sensors[0].spans[1], spans.left[1]);
  EXPECT_EQ(p.sensors[0].health.darkest, (PixelRun{spans.left[0], spans.left[1]}));
  // Asserted rather than expected, because the checks below read the first touch.
  ASSERT_EQ(p.touchCount, 1);
  EXPECT_EQ(p.touches[0].id, 1);
  EXPECT_NEAR(p.touches[0].panel.x, at.x, 30);
  EXPECT_NEAR(p.touches[0].panel.y, at.y, 30);
  // The rays through the spans' centres meet at the touch.
  const double aL = p.sensors[0].rayAngle[0];
  const double aR = p.sensors[1].rayAngle[0];
  // The left sensor is the origin and the right one lies at x = L1, so each ray must reach the
  // touch's y after the horizontal distance from its own sensor. For a touch at 2400, 1400 the
  // left ray's tangent is about 1400 / 2400 = 0.58.
  EXPECT_NEAR(std::tan(aL) * p.touches[0].panel.x, p.touches[0].panel.y, 30);
  EXPECT_NEAR(std::tan(aR) * (panel.L1 - p.touches[0].panel.x), p.touches[0].panel.y, 30);

  // The same finger keeps its identity; a new one after a lift gets the next.
  FeedFrames(model, TouchFrame({2450, 1400}));
  EXPECT_EQ(model.Picture().touches[0].id, 1);
  // Two frames without a touch end the first finger's track. Its number is not used again, so the
  // next touch gets 2.
  FeedFrames(model, ProfileFrame(), 2);
  EXPECT_EQ(model.Picture().touchCount, 0);
  FeedFrames(model, TouchFrame({1000, 2000}));
  ASSERT_EQ(model.Picture().touchCount, 1);
  EXPECT_EQ(model.Picture().touches[0].id, 2);
  // All frames since the reset count, with or without touches: 5 + 1 + 1 + 2 + 1 = 10.
  EXPECT_EQ(model.Picture().frames, 10u);
}

TEST(SensorViewModel, PlacesTouchesWithTheStoredCalibration) {
  SensorViewModel model;
  QuadrantSets halves{};
  // All the sets are the same, so the result does not depend on which of them the touch falls
  // under. The first 0.2 scales x and the second scales y, with nothing added: a panel x of 2400
  // becomes 480.
  halves.fill(CoefficientSet{0.2, 0, 0, 0, 0.2, 0, 0, 0});  // panel units / 5
  model.Reset(PanelParameters{}, &halves);
  FeedFrames(model, ProfileFrame(), 5);
  FeedFrames(model, TouchFrame({2400, 1400}));
  const ViewTouch& t = model.Picture().touches[0];
  ASSERT_TRUE(t.mapped);
  // Compared with the position the model measured, not with 2400, because that measurement is
  // itself only close to the point.
  EXPECT_DOUBLE_EQ(t.referenceX, t.panel.x * 0.2);
  EXPECT_DOUBLE_EQ(t.referenceY, t.panel.y * 0.2);
}

TEST(SensorViewModel, StartsAtAFramesFirstReportAndTakesShadowReports) {
  SensorViewModel model;
  const std::vector<sim::Report> frame = ProfileFrame();
  // Joining in the middle of a frame: the rest of it is not taken.
  for (std::size_t k = 10; k < 33; ++k) {
    // Feed must not report a finished frame for any of these, as the frame's first report never
    // came.
    EXPECT_FALSE(model.Feed(frame[k].data(), frame[k].size()));
  }
  EXPECT_EQ(model.Picture().referenceFramesLeft, 0);
  // Five whole frames are still enough, so the leftover reports above neither count as a frame nor
  // spoil the one that follows.
  FeedFrames(model, frame, 5);
  EXPECT_TRUE(model.Picture().referencesReady);

  // Shadow reports: the panel's own spans and parameters, no references needed.
  SensorViewModel shadows;
  PanelParameters panel;
  // The model gets no parameters through Reset here; the 5000 has to reach it inside the report.
  panel.L1 = 5000;
  const Point at{2500, 1200};
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&at, 1), panel);
  const sim::Report report = sim::BuildShadowReport(spans.left, spans.right, panel);
  shadows.Feed(report.data(), report.size());
  EXPECT_EQ(shadows.Picture().source, FrameSource::ShadowReports);
  EXPECT_EQ(shadows.Picture().panel.L1, 5000);
  ASSERT_EQ(shadows.Picture().touchCount, 1);
  EXPECT_NEAR(shadows.Picture().touches[0].panel.x, at.x, 30);
}

TEST(SensorViewModel, WarnsOfABlockedSensorOnlyWhenItStaysBlocked) {
  SensorViewModel model;
  FeedFrames(model, ProfileFrame(), 5);
  const ShadowList blocked{100, 300};  // 201 pixels dark on the left sensor
  const std::vector<sim::Report> frame = ProfileFrame(blocked);
  // One frame short of the limit: the health figure already says blocked, but the warning waits.
  // The next blocked frame raises it, on the left sensor only.
  FeedFrames(model, frame, BLOCKED_WARN_FRAMES - 1);
  EXPECT_TRUE(model.Picture().sensors[0].health.blocked);
  EXPECT_FALSE(model.Picture().sensors[0].warning);
  FeedFrames(model, frame);
  EXPECT_TRUE(model.Picture().sensors[0].warning);
  EXPECT_FALSE(model.Picture().sensors[1].warning);
  // A single clear frame is enough to take the warning back.
  FeedFrames(model, ProfileFrame());
  EXPECT_FALSE(model.Picture().sensors[0].warning);
}

TEST(SensorViewTap, KeepsTheLatestPictureOnlyWhileOpen) {
  SensorViewTap tap;
  SensorViewPicture picture;
  // Marks the last picture this reader has taken. TakeLatest compares against it, which is why a
  // second call without new frames returns false.
  std::uint64_t seen = 0;
  FeedFrames(tap, ProfileFrame(), 6);
  EXPECT_FALSE(tap.TakeLatest(picture, seen));  // closed: nothing taken

  tap.Open(PanelParameters{}, nullptr);
  FeedFrames(tap, ProfileFrame(), 5);
  FeedFrames(tap, TouchFrame({2400, 1400}), 3);
  ASSERT_TRUE(tap.TakeLatest(picture, seen));
  EXPECT_EQ(picture.touchCount, 1);
  // 5 + 3 frames: the six fed before Open have left no trace in the count.
  EXPECT_EQ(picture.frames, 8u);
  EXPECT_FALSE(tap.TakeLatest(picture, seen));  // nothing newer

  tap.RebuildReferences();
  // One frame is too few to rebuild the references, but its picture is still handed out, marked as
  // not ready, so a viewer can follow the rebuilding.
  FeedFrames(tap, ProfileFrame());
  ASSERT_TRUE(tap.TakeLatest(picture, seen));
  EXPECT_FALSE(picture.referencesReady);
  tap.Close();
}

// --- Recordings ---

TEST(Recording, ReadsReportLinesAndSkipsTheRest) {
  struct LineCase {
    const char* line;
    RecordingLine kind;
    std::size_t length;
    std::uint64_t count;
  };
  // Repeats multiply when nested: 0x10 is 16, and 16 * 3 gives 48. Bytes may be written with or
  // without spaces between them. A line that starts as a report or a repeat but cannot be finished
  // is malformed, such as an odd number of digits or a repeat with nothing to repeat; a line of
  // some other kind is merely Other.
  const LineCase cases[] = {
      {"report 00 f1 02", RecordingLine::Read, 3, 1},
      {"repeat 12 report 00f102  # twelve", RecordingLine::Read, 3, 12},
      {"repeat 0x10 repeat 3 report 00", RecordingLine::Read, 1, 48},
      {"# quorix-record: hid-0", RecordingLine::Other, 0, 0},
      {"", RecordingLine::Other, 0, 0},
      {"command 1007", RecordingLine::Other, 0, 0},
      {"report 0", RecordingLine::Malformed, 0, 0},
      {"report 0g", RecordingLine::Malformed, 0, 0},
      {"repeat x report 00", RecordingLine::Malformed, 0, 0},
      {"repeat 5", RecordingLine::Malformed, 0, 0},
  };
  for (const LineCase& c : cases) {
    RecordedRead read;
    EXPECT_EQ(ParseRecordingLine(c.line, read), c.kind) << c.line;
    // Length, count and bytes are checked only for lines that gave a read; for the other kinds the
    // table's zeros are fillers.
    if (c.kind == RecordingLine::Read) {
      EXPECT_EQ(read.length, c.length) << c.line;
      EXPECT_EQ(read.count, c.count) << c.line;
      EXPECT_EQ(read.bytes[0], 0x00) << c.line;
    }
  }
  const Recording r = ParseRecording(
      "# header\nreport 01 02\nrepeat 3 report 03\nbad line\n"
      "report zz\nrepeat 0 report 04\n");
  ASSERT_EQ(r.reads.size(), 2u);
  // One read plus three repeated ones. The line that repeats 0 times adds no entry to the reads.
  EXPECT_EQ(r.totalReads, 4u);
  EXPECT_EQ(r.otherLines, 1u);
  EXPECT_EQ(r.firstMalformedLine, 5u);
}

// --- The panel's profile mode, kept by the worker ---

struct WorkerRig {
  // The callback is set before the worker starts, so it is in place for the first event.
  WorkerRig() {
    worker.SetSensorViewCallback([this](const SensorViewNotice& n) { notices.push_back(n); });
    worker.Start();
  }
  // Runs `post` and returns once the worker has handled it.
  template <typename F>
  void Handled(F post) {
    // Takes the counter before posting, because the worker may finish the event before the loop
    // first looks. Any change of the counter ends the wait, so only one event may be outstanding:
    // with an earlier one still queued, this would return too soon.
    const std::uint64_t before = worker.EventsHandled();
    post();
    while (worker.EventsHandled() == before) {
      std::this_thread::yield();
    }
  }
  void View(SensorViewRequest r) {
    Handled([&] { worker.PostSensorView(r); });
  }
  void Command(int id) {
    Handled([&] { worker.PostCommand(id); });
  }
  void Device(DeviceChangeEvent e) {
    Handled([&] { worker.PostDeviceChange(e, "hid-0"); });
  }
  // The type bytes of the (0x02, type) reports written, refused ones too.
  std::vector<int> Modes() const {
    std::vector<int> types;
    for (const auto& report : link.Written()) {
      // Byte 1 is the command and byte 2 its type. Other commands, such as those of a procedure,
      // are left out. In the tests below, type 0x00 enters the profile mode and 0x01 leaves it.
      if (report[1] == 0x02) {
        types.push_back(report[2]);
      }
    }
    return types;
  }
  // The link and the host stand before the worker because members are built in the order they are
  // declared, and the worker is built from these two.
  test_support::FakeLink link;
  test_support::FakeHost host;
  DialogWorker worker{link, host};
  std::vector<SensorViewNotice> notices;  // read only after the worker handled the event
};

TEST(SensorViewSession, EveryWayOfEndingTakesThePanelOutOfItsProfileMode) {
  {  // Closed by the view.
    WorkerRig rig;
    rig.View(SensorViewRequest::OpenProfiles);
    EXPECT_EQ(rig.notices.back().kind, SensorViewNoticeKind::Opened);
    EXPECT_EQ(rig.notices.back().mode, SensorViewMode::Profiles);
    rig.View(SensorViewRequest::Close);
    EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00, 0x01}));
  }
  {  // The program ends.
    WorkerRig rig;
    rig.View(SensorViewRequest::OpenProfiles);
    // Called directly and not through Handled, so the check below relies on Close returning only
    // after the worker has written its last report.
    rig.worker.Close();
    EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00, 0x01}));
  }
  {  // A procedure starts: the view ends first.
    WorkerRig rig;
    rig.View(SensorViewRequest::OpenProfiles);
    rig.Command(IDC_SHORTCUT8);
    EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00, 0x01}));
    bool ended = false;
    // Searches all the notices, so the test does not depend on this one being the last.
    for (const SensorViewNotice& n : rig.notices) {
      ended = ended || n.kind == SensorViewNoticeKind::EndedByProcedure;
    }
    EXPECT_TRUE(ended);
  }
  {  // Unplugged and back while open: the mode again; closed while away: left on its return.
    WorkerRig rig;
    rig.View(SensorViewRequest::OpenProfiles);
    rig.Device(DeviceChangeEvent::RemoveComplete);
    EXPECT_EQ(rig.notices.back().kind, SensorViewNoticeKind::PanelGone);
    // The panel has to be told its mode again after it returns, hence the second 0x00 while the
    // view is still open.
    rig.Device(DeviceChangeEvent::Arrival);
    EXPECT_EQ(rig.notices.back().kind, SensorViewNoticeKind::PanelBack);
    EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00, 0x00}));
    rig.Device(DeviceChangeEvent::RemoveComplete);
    rig.View(SensorViewRequest::Close);
    EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00, 0x00}));  // nothing to write to
    // The close could not be carried out while the panel was away, so the worker still owes the
    // 0x01 and sends it on arrival. The next unplugging must not send it again, or a later return
    // would add a fourth report.
    rig.Device(DeviceChangeEvent::Arrival);
    EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00, 0x00, 0x01}));
    rig.Device(DeviceChangeEvent::RemoveComplete);
    rig.Device(DeviceChangeEvent::Arrival);
    EXPECT_EQ(rig.Modes().size(), 3u);  // once only
  }
}

TEST(SensorViewSession, RefusedWhileAProcedureRunsAndFallsBackToShadowReports) {
  WorkerRig rig;
  rig.Command(IDC_AUTO_SET_PARA);  // the LED setup runs: references are being built
  rig.View(SensorViewRequest::OpenProfiles);
  EXPECT_EQ(rig.notices.back().kind, SensorViewNoticeKind::RefusedBusy);
  // Only one 0x00: had the refused view also written its request, there would be two.
  EXPECT_EQ(rig.Modes(), (std::vector<int>{0x00}));  // the setup's own

  WorkerRig refusing;
  // The request for profiles is written and refused. The view still opens, showing the panel's own
  // shadow reports, and the notice says that profiles were refused.
  refusing.link.refuseAll = true;
  refusing.View(SensorViewRequest::OpenProfiles);
  EXPECT_EQ(refusing.notices.back().kind, SensorViewNoticeKind::Opened);
  EXPECT_EQ(refusing.notices.back().mode, SensorViewMode::ShadowReports);
  EXPECT_TRUE(refusing.notices.back().profilesRefused);
  // Writes work again before the close, so the missing 0x01 is the worker's decision and not
  // another refusal.
  refusing.link.refuseAll = false;
  refusing.View(SensorViewRequest::Close);
  EXPECT_EQ(refusing.Modes(), (std::vector<int>{0x00}));  // never entered: nothing to leave
}

}  // namespace
}  // namespace quorix
