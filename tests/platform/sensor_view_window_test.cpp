// The sensor view's window: a known frame drawn (spans and a touch where they belong), the
// panel's profile mode on opening and on every way of closing, the refusal while a procedure
// runs, the mouse as a finger on the virtual panel, the button of --service and quorix-ctl's
// name, and a recording played offline.
#include "platform/qt/sensor_view/sensor_view_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog/control_ids.h"
#include "app/sensor_view/sensor_view_model.h"
#include "dialog_session.h"
#include "platform/control/control_message.h"
#include "platform/qt/sensor_view/sensor_view_painter.h"
#include "platform/qt/sensor_view/sensor_view_texts.h"
#include "platform/qt/shell/launch_options.h"
#include "sim/virtual_link.h"
#include "support/fake_link.h"
#include "support/sensor_view_frames.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::FakeLink;
using test_support::FeedFrames;
using test_support::SendMouse;
using test_support::Session;
using test_support::SessionOptions;
using test_support::WaitUntil;

class SensorViewWindowTest : public ::testing::Test {
 protected:
  // Runs before each test body, because the windows built there are widgets and Qt must have its
  // application object before the first widget.
  void SetUp() override { EnsureApplication(); }
};

// Red has to lead both other channels by more than 40, so a grey such as (230, 230, 230) fails,
// since 230 is not above 270.
bool Reddish(QRgb c) {
  return qRed(c) > qBlue(c) + 40 && qRed(c) > qGreen(c) + 40;
}
// Blue is compared with red alone, so a light blue with much green in it still passes: (60, 160,
// 220) does, as 220 is above 140.
bool Bluish(QRgb c) {
  return qBlue(c) > qRed(c) + 80;
}

TEST_F(SensorViewWindowTest, DrawsTheSpansAndTheTouchOfAKnownFrameWhereTheyBelong) {
  SensorViewModel model;
  const PanelParameters panel;
  // The five frames without a touch go first, as the model needs its references before the touch
  // frame's shadows can stand out from them.
  FeedFrames(model, test_support::ProfileFrame(), 5);
  FeedFrames(model, test_support::TouchFrame({1800, 1500}));
  const SensorViewPicture& picture = model.Picture();
  // Stops the test here if it fails, because touches[0] is read further down.
  ASSERT_EQ(picture.touchCount, 1);

  const QSize size(SENSOR_VIEW_WIDTH, SENSOR_VIEW_HEIGHT);
  QImage image(size, QImage::Format_RGB32);
  {
    // The inner scope ends the painter before any pixel is read. The image is not filled
    // beforehand, so its pixels have no defined value where nothing paints.
    QPainter painter(&image);
    SensorViewPainter().Paint(painter, size, picture, SensorViewOverlay{});
  }
  const SensorViewLayout layout = LayoutSensorView(size);
  const int top = ProfileScaleTop(picture);
  for (std::size_t side = 0; side < 2; ++side) {
    const QRect& plot = layout.plots[side];
    const SensorPicture& s = picture.sensors[side];
    ASSERT_EQ(s.spanCount, 1) << side;
    // One row is read in each plot, a third of the way down: in a plot 300 pixels high, 100 below
    // its top.
    const int y = plot.top() + plot.height() / 3;
    // The span's two edges give its middle. Dividing by 2.0 keeps a half: edges 101 and 104 give
    // 102.5.
    const double centre = (s.spans[0] + s.spans[1]) / 2.0;
    // Only the x of the point is used, so the profile value passed in is simply 0. The row was
    // chosen above.
    const int inside = static_cast<int>(ProfilePoint(plot, centre, 0, top).x());
    EXPECT_TRUE(Reddish(image.pixel(inside, y))) << "side " << side << " x " << inside;
    // The profile, lit on either side of the shadow.
    for (int away : {-40, 40}) {
      // 40 units to either side must be clear of the shadow, so this holds only while the test
      // frame's span is narrower than 80 units about its centre.
      const int x = static_cast<int>(ProfilePoint(plot, centre + away, 0, top).x());
      EXPECT_TRUE(Bluish(image.pixel(x, y))) << "side " << side << " x " << x;
    }
  }
  const ViewTouch& t = picture.touches[0];
  const QPointF at = MapPoint(layout.map, panel, t.panel.x, t.panel.y);
  EXPECT_EQ(image.pixel(at.toPoint()), VIEW_TOUCH.rgb());
  // This point is 500 panel units from the touch (400 across, 300 down). It shows that the touch
  // colour is a local mark and does not fill the map.
  const QPointF away = MapPoint(layout.map, panel, t.panel.x + 400, t.panel.y + 300);
  EXPECT_NE(image.pixel(away.toPoint()), VIEW_TOUCH.rgb());
  // The sensors at the map's top corners.
  EXPECT_EQ(image.pixel(MapPoint(layout.map, panel, 0, 0).toPoint()), qRgb(230, 230, 230));
  EXPECT_EQ(image.pixel(MapPoint(layout.map, panel, panel.L1, 0).toPoint()), qRgb(230, 230, 230));
}

// The (0x02, type) reports written so far.
std::vector<int> Modes(const FakeLink& link) {
  // Keeps the order of writing and skips other reports: (0x02, 0x00), (0x02, 0x01), (0x01, 0x01)
  // gives {0x00, 0x01}. The size is tested first so that w[2] is there to read. In these tests
  // 0x00 goes out when the view opens and 0x01 when profile mode is left.
  std::vector<int> types;
  for (const auto& w : link.Sent()) {
    if (w.size() > 2 && w[1] == 0x02) {
      types.push_back(w[2]);
    }
  }
  return types;
}

// The sensor view's button shows only with this option; the rest stay at their defaults.
SessionOptions Service() {
  SessionOptions options;
  options.service = true;
  return options;
}

// The view may appear some time after the command, hence the wait. A function that returns a value
// cannot use ASSERT, so on a timeout this records a failure and returns null, and each caller must
// check the pointer itself. The pointer must not be used once the view has been closed.
SensorViewWindow* OpenView(Session& s) {
  s.window.RunCommand(IDC_SENSOR_VIEW);
  EXPECT_TRUE(WaitUntil([&] { return s.window.SensorView() != nullptr; }));
  return s.window.SensorView();
}

TEST_F(SensorViewWindowTest, ThePanelLeavesItsProfileModeOnEveryWayOfClosing) {
  {  // The window manager closes the view.
    FakeLink link;
    Session s(link, Service());
    // This block goes through the button itself, the later ones through RunCommand, so both ways
    // of opening are covered.
    static_cast<QPushButton*>(s.window.Control(IDC_SENSOR_VIEW))->click();
    ASSERT_TRUE(WaitUntil([&] { return s.window.SensorView() != nullptr; }));
    // There is no wait here: the mode report must already be written by the time the window hands
    // out its view.
    EXPECT_EQ(Modes(link), (std::vector<int>{0x00}));
    s.window.SensorView()->close();
    // The leaving report may follow the close with a delay, so its arrival is waited for before
    // the order is compared.
    ASSERT_TRUE(WaitUntil([&] { return Modes(link).size() == 2; }));
    EXPECT_EQ(Modes(link), (std::vector<int>{0x00, 0x01}));
    EXPECT_TRUE(WaitUntil([&] { return s.window.SensorView() == nullptr; }));
  }
  {  // The program ends: the mode is left before the touch output is switched back on.
    FakeLink link;
    Session s(link, Service());
    ASSERT_NE(OpenView(s), nullptr);
    s.window.close();
    ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
    // Taken after the session has closed, so the list is complete. The comparison below then also
    // proves that the mode was left exactly once.
    const auto writes = link.Sent();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(Modes(link), (std::vector<int>{0x00, 0x01}));
    // Mode reports carry 0x02 in this byte, so 0x01 in the last write puts the mode report before
    // it.
    EXPECT_EQ(writes.back()[1], 0x01);  // (0x01, 0x01) last
  }
  {  // Unplugged while open and back: the mode again; closed while away: left on its return.
    FakeLink link;
    Session s(link, Service());
    SensorViewWindow* view = OpenView(s);
    ASSERT_NE(view, nullptr);
    s.worker.PostDeviceChange(DeviceChangeEvent::RemoveComplete, "hid-0");
    // The state line shows that the removal has been handled before the return is posted. The view
    // stays open meanwhile.
    ASSERT_TRUE(WaitUntil(
        [&] { return view->StateLine() == ViewTextFor(ViewText::PanelGone, Language::English); }));
    s.worker.PostDeviceChange(DeviceChangeEvent::Arrival, "hid-0");
    // The second report is another 0x00: the view is still open, so the returning panel is put
    // into profile mode again.
    ASSERT_TRUE(WaitUntil([&] { return Modes(link).size() == 2; }));
    s.worker.PostDeviceChange(DeviceChangeEvent::RemoveComplete, "hid-0");
    ASSERT_TRUE(WaitUntil(
        [&] { return view->StateLine() == ViewTextFor(ViewText::PanelGone, Language::English); }));
    view->close();
    s.worker.PostDeviceChange(DeviceChangeEvent::Arrival, "hid-0");
    ASSERT_TRUE(WaitUntil([&] { return Modes(link).size() == 3; }));
    // In order: the opening, the first return with the view open, and the second return after the
    // close. The close itself adds nothing while the panel is away; its 0x01 is owed until the
    // device is back.
    EXPECT_EQ(Modes(link), (std::vector<int>{0x00, 0x00, 0x01}));
  }
}

TEST_F(SensorViewWindowTest, OpensCentredOnTheWindowsScreenAndClosesOnEsc) {
  FakeLink link;
  Session s(link, Service());
  SensorViewWindow* view = OpenView(s);
  ASSERT_NE(view, nullptr);
  const QRect area = s.window.screen()->availableGeometry();
  EXPECT_EQ(view->screen(), s.window.screen());
  // Centred as far as the window's frame, which the window system adds, lets it be.
  const QRect frame = view->frameGeometry();
  // The thickness of the frame on each side, which is zero where the platform draws none. A frame
  // starting at x 100 around contents starting at x 104 gives a left margin of 4.
  const QMargins margins(
      view->geometry().left() - frame.left(), view->geometry().top() - frame.top(),
      frame.right() - view->geometry().right(), frame.bottom() - view->geometry().bottom());
  // The area is widened by those margins, so a frame that sticks out by no more than its own
  // thickness still passes.
  EXPECT_TRUE(area.marginsAdded(margins).contains(frame))
      << frame.x() << ", " << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
      << area.x() << ", " << area.y() << " " << area.width() << "x" << area.height();
  // One pixel is for rounding the centres, the rest for the frame. With margins of 4 left, 30 top,
  // 4 right and 4 bottom, the centre may be off by 31 across and by 35 down.
  const int slack = 1 + std::max({margins.left(), margins.top(), margins.right()});
  EXPECT_LE(std::abs(frame.center().x() - area.center().x()), slack);
  EXPECT_LE(std::abs(frame.center().y() - area.center().y()), slack + margins.bottom());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers at once and leaves ownership with the caller, so the event can live on the
  // stack; postEvent would need one from the heap.
  QCoreApplication::sendEvent(view, &esc);
  ASSERT_TRUE(WaitUntil([&] { return s.window.SensorView() == nullptr; }));
  ASSERT_TRUE(WaitUntil([&] { return Modes(link).size() == 2; }));
  EXPECT_EQ(Modes(link), (std::vector<int>{0x00, 0x01}));
  EXPECT_FALSE(s.closed);  // only the view went, not the program
}

TEST_F(SensorViewWindowTest, OpeningWhileAProcedureRunsIsRefusedWithAReason) {
  FakeLink link;
  Session s(link, Service());
  // The procedure must be running before the view is asked for, or there would be nothing to
  // refuse.
  s.Run(IDC_AUTO_SET_PARA);
  s.window.RunCommand(IDC_SENSOR_VIEW);
  ASSERT_TRUE(WaitUntil([&] { return s.window.SensorViewRefusal() != nullptr; }));
  EXPECT_EQ(s.window.SensorViewRefusal()->text(),
            ViewTextFor(ViewText::RefusedBusy, Language::English));
  EXPECT_EQ(s.window.SensorView(), nullptr);
  EXPECT_EQ(Modes(link), (std::vector<int>{0x00}));  // the LED setup's own
  // Closes the box only after its text has been read.
  s.window.SensorViewRefusal()->accept();
  EXPECT_NE(ViewTextFor(ViewText::RefusedBusy, Language::SimplifiedChinese),
            ViewTextFor(ViewText::RefusedBusy, Language::English));
  EXPECT_NE(ViewTextFor(ViewText::RefusedBusy, Language::TraditionalChinese),
            ViewTextFor(ViewText::RefusedBusy, Language::SimplifiedChinese));
}

TEST_F(SensorViewWindowTest, ShowsLiveFramesAndSwitchesToThePanelsShadows) {
  FakeLink link;
  Session s(link, Service());
  SensorViewWindow* view = OpenView(s);
  ASSERT_NE(view, nullptr);
  // A click on a disabled button does nothing, so the mode switch further down depends on this
  // wait.
  ASSERT_TRUE(WaitUntil([&] { return view->ModeButton()->isEnabled(); }));
  // Only the first 20 characters are compared, so the rest of the line is free to differ.
  EXPECT_EQ(view->StateLine().left(20),
            ViewTextFor(ViewText::BuildingReferences, Language::English).left(20));
  // The reader's reads reach the view through the window's tap.
  FeedFrames(s.window.SensorViewReports(), test_support::ProfileFrame(), 5);
  // The frames go straight into the tap, not through the fake link. The view picks them up in its
  // own time, hence the wait for the touch.
  FeedFrames(s.window.SensorViewReports(), test_support::TouchFrame({2400, 1400}));
  ASSERT_TRUE(WaitUntil([&] { return view->Picture().touchCount == 1; }));
  EXPECT_TRUE(view->StateLine().isEmpty());

  view->ModeButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return Modes(link).size() == 2; }));
  // The same 0x01 as on closing, but here the view stays open and its button now offers the way
  // back to the profiles.
  EXPECT_EQ(Modes(link), (std::vector<int>{0x00, 0x01}));
  ASSERT_TRUE(WaitUntil([&] {
    return view->StateLine() == ViewTextFor(ViewText::PanelSpansMode, Language::English);
  }));
  EXPECT_EQ(view->ModeButton()->text(), ViewTextFor(ViewText::ShowProfiles, Language::English));
}

TEST_F(SensorViewWindowTest, TheMouseOnTheViewTouchesTheVirtualPanel) {
  // A tap of the test's own sees the panel's touches after the view has gone too.
  auto watch = std::make_unique<SensorViewTap>();
  watch->Open(PanelParameters{}, nullptr);
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  SessionOptions options = Service();
  // The session only borrows the panel. The test keeps ownership, so that it can stop the stream
  // itself at the end.
  options.virtualPanel = panel.get();
  Session s(*panel, options);
  SensorViewTap& tap = s.window.SensorViewReports();
  // Each read goes to the worker, the window's tap and the test's tap. All three are captured by
  // reference, so they must outlive the stream.
  panel->StartReading([&s, &tap, &watch](const std::uint8_t* data, std::size_t length) {
    s.worker.PostReport(data, length);
    tap.Feed(data, length);
    watch->Feed(data, length);
  });
  SensorViewWindow* view = OpenView(s);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return view->Picture().referencesReady; }));
  EXPECT_EQ(view->Picture().touchCount, 0);

  // A point in screen coordinates, not in the view's own.
  const QPoint at = QGuiApplication::primaryScreen()->geometry().center();
  SendMouse(*view, QEvent::MouseButtonPress, at);
  ASSERT_TRUE(WaitUntil([&] { return view->Picture().touchCount == 1; }));
  SendMouse(*view, QEvent::MouseMove, at + QPoint(100, 0));
  SendMouse(*view, QEvent::MouseButtonRelease, at + QPoint(100, 0));
  ASSERT_TRUE(WaitUntil([&] { return view->Picture().touchCount == 0; }));

  // Closed with the button held: the finger is lifted. The panel is back to its shadow reports.
  SendMouse(*view, QEvent::MouseButtonPress, at);
  ASSERT_TRUE(WaitUntil([&] { return view->Picture().touchCount == 1; }));
  view->close();
  ASSERT_TRUE(WaitUntil([&] { return s.window.SensorView() == nullptr; }));
  auto seen = std::make_unique<SensorViewPicture>();
  std::uint64_t generation = 0;
  std::uint64_t shadowFrames = 0;
  ASSERT_TRUE(WaitUntil([&] {
    // Pictures from any other source are passed over, so profile frames left from before the close
    // do not count. The wait ends on the sixth shadow picture, and that is the one whose touch
    // count is checked below.
    if (watch->TakeLatest(*seen, generation) && seen->source == FrameSource::ShadowReports) {
      ++shadowFrames;
    }
    return shadowFrames > 5;
  }));
  EXPECT_EQ(seen->touchCount, 0);
  s.window.close();
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  panel.reset();  // the stream stops before the worker and the taps go
}

TEST_F(SensorViewWindowTest, TheButtonAndTheControlCommandOpenTheView) {
  FakeLink link;
  Session plain(link, true);
  EXPECT_FALSE(plain.Visible(IDC_SENSOR_VIEW));  // only with --service
  // The name must be both understood and listed, so that a user can find it.
  EXPECT_EQ(ParseControlRequest("sensor-view"), IDC_SENSOR_VIEW);
  EXPECT_NE(ControlCommandList().find("sensor-view"), std::string::npos);

  FakeLink serviceLink;
  Session s(serviceLink, Service());
  EXPECT_TRUE(s.Visible(IDC_SENSOR_VIEW));
  EXPECT_EQ(s.Caption(IDC_SENSOR_VIEW), "Sensor View");
  const QRect button = s.window.Control(IDC_SENSOR_VIEW)->geometry();
  EXPECT_TRUE(s.window.rect().contains(button));
  EXPECT_EQ(button.y(), s.window.Control(IDC_AUTO_SET_PARA)->y());
}

TEST_F(SensorViewWindowTest, PlaysARecordingOffline) {
  std::string text = "# quorix-record: virtual:panel\n";
  // Writes one line per report: the word report, then each byte in hex. With times at 3 the line
  // would begin with "repeat 3 report".
  auto add = [&text](const std::vector<sim::Report>& frame, int times) {
    for (const sim::Report& r : frame) {
      text += times > 1 ? "repeat " + std::to_string(times) + " report" : std::string("report");
      for (std::uint8_t b : r) {
        static const char* digits = "0123456789abcdef";
        text += ' ';
        // The high half of the byte comes first: 0xa7 is written as "a7".
        text += digits[b >> 4];
        text += digits[b & 15];
      }
      text += '\n';
    }
  };
  for (int k = 0; k < 6; ++k) {
    add(test_support::ProfileFrame(), 1);
  }
  // The touch lasts longer than the most frames one tick of the player plays (ten), so that a
  // late tick on a loaded machine cannot step over it.
  for (int k = 0; k < 12; ++k) {
    add(test_support::TouchFrame({3000, 1000}), 1);
  }
  // Ends the touch, so the final picture has none. The frames now number 6 + 12 + 1 = 19.
  add(test_support::ProfileFrame(), 1);
  text += "garbage\nreport zz\n";
  const LaunchOptions options = ParseLaunchOptions({"quorix", "--sensor-view", "fault.scn"});
  EXPECT_EQ(options.sensorViewFile, "fault.scn");

  SensorViewWindow view(ParseRecording(text), "/tmp/fault.scn", Language::English);
  view.show();
  SensorViewPicture lastTouched;
  ASSERT_TRUE(WaitUntil([&] {
    if (view.Picture().touchCount == 1) {
      // The condition runs again and again while the recording plays, so it can copy the touched
      // picture on the way; by the end the view shows a later one.
      lastTouched = view.Picture();
    }
    return view.PlaybackDone() && view.Picture().frames == 19;
  }));
  EXPECT_TRUE(WaitUntil([&] { return view.Picture().touchCount == 0; }));
  // The file is named without its directory.
  EXPECT_TRUE(view.StateLine().startsWith("Recording fault.scn: frame 19, read 1254 of 1254"));
  EXPECT_TRUE(view.StateLine().contains("Line 1257 ")) << view.StateLine().toStdString();
  // The touch was seen on the way.
  EXPECT_EQ(lastTouched.touchCount, 1);
  EXPECT_NEAR(lastTouched.touches[0].panel.x, 3000, 40);
  // Played again from the start.
  view.ModeButton()->click();
  // Checked without a wait: the click itself must clear the finished state, or the next wait would
  // succeed on the first run's end.
  EXPECT_FALSE(view.PlaybackDone());
  EXPECT_TRUE(WaitUntil([&] { return view.PlaybackDone(); }));
  view.close();
}

}  // namespace
}  // namespace quorix
