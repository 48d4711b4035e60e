// The check after a nine-point run as the program wires it: the dialog's worker and window on the
// virtual panel, the mouse as a finger, the display opened when the run's sets are stored.
#include "platform/qt/check/verification_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <memory>
#include <thread>

#include "app/dialog/control_ids.h"
#include "calibration/quadrant_solve.h"
#include "dialog_session.h"
#include "platform/qt/check/verification_texts.h"
#include "sim/calibrated_output.h"
#include "sim/virtual_link.h"
#include "support/fake_link.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::SendMouse;
using test_support::Session;
using test_support::WaitUntil;

// Holds the mouse on `at` until the worker has handled a frame that touches (and, for a target,
// until `done`), then lets go. The window must be the active one first: the mouse's finger lifts
// when its window loses the focus, and a window just shown takes it only when the platform's
// activation has gone round.
void Touch(QWidget& window, DialogWorker& worker, QPoint at, const std::function<bool()>& done) {
  ASSERT_TRUE(WaitUntil([&] { return window.isActiveWindow(); }))
      << "active: "
      << (QApplication::activeWindow() != nullptr
              ? QApplication::activeWindow()->metaObject()->className()
              : "none");
  const std::uint64_t before = worker.LatestTouches().frame;
  SendMouse(window, QEvent::MouseButtonPress, at);
  SendMouse(window, QEvent::MouseMove, at);
  ASSERT_TRUE(WaitUntil([&] {
    const TouchSample t = worker.LatestTouches();
    return t.frame > before + 3 && t.count == 1 && done();
  })) << "frames "
      << before << " -> " << worker.LatestTouches().frame << ", touches "
      << worker.LatestTouches().count << ", active window "
      << (window.isActiveWindow() ? "this one" : "another");
  SendMouse(window, QEvent::MouseButtonRelease, at);
}

TEST(VerificationControllerTest, ANinePointRunIsCheckedOnTheVirtualPanelAndPasses) {
  EnsureApplication();
  test_support::ScratchDirectory scratch;
  test_support::CurrentDirectory cwd(scratch.Path());
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session s(*panel, true, panel.get());
  VerificationController controller(s.worker, s.window, panel.get(), VerificationOptions{},
                                    Language::English);
  s.host.OnNinePointStored([&controller](const auto& sets) { controller.NinePointStored(sets); });
  panel->StartReading(
      [&s](const std::uint8_t* data, std::size_t length) { s.worker.PostReport(data, length); });

  s.Run(IDC_CALIBRATE);
  s.Run(IDC_SET_SYSTEM);
  ASSERT_TRUE(WaitUntil([&] { return s.worker.Snapshot().ninePointCollecting == 1; }));
  const CalibrationTargets targets = s.worker.Snapshot().calibrationTargets;
  for (std::size_t k = 0; k < 9; ++k) {
    Touch(s.window, s.worker, QPoint(targets[k].x, targets[k].y), [&] {
      const PaintState p = s.worker.Snapshot();
      return p.pointTaken == 1 || p.ninePointCollecting == 0;
    });
    ASSERT_TRUE(WaitUntil([&] {
      const PaintState p = s.worker.Snapshot();
      return p.pointTaken == 0 || p.ninePointCollecting == 0;
    })) << k;
  }
  // The display opens over the targets' screen once the sets are stored.
  ASSERT_TRUE(WaitUntil(
      [&] { return controller.Display() != nullptr && controller.Display()->isVisible(); }));
  VerificationWindow& display = *controller.Display();
  EXPECT_EQ(display.geometry(), QGuiApplication::primaryScreen()->geometry());

  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    const ScreenPointD c = display.State().Cross();
    Touch(display, s.worker, QPoint(static_cast<int>(c.x), static_cast<int>(c.y)),
          [] { return true; });
    ASSERT_EQ(display.State().CrossIndex(), k + 1) << "the touch of cross " << k << " counted";
  }
  const VerificationResult& r = display.State().Result();
  EXPECT_TRUE(r.pass) << "worst " << r.worstPx;
  EXPECT_FALSE(r.desktopMovesTouch);
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    EXPECT_TRUE(r.hasPredicted[k]) << "the panel's own touch of cross " << k;
  }

  // Calibrate again: the display goes and a new run starts at its first target.
  display.AgainButton()->click();
  ASSERT_TRUE(WaitUntil([&] {
    const PaintState p = s.worker.Snapshot();
    return controller.Display() == nullptr && p.ninePointCollecting == 1 && p.pointIndex == 0;
  }));
}

// The virtual panel's output (the desktop) and the sets handed to the check disagree by 60 px
// across: every cross is touched where it is, and the check finds the desktop moves the touch.
struct ShiftedCheck {
  std::unique_ptr<sim::VirtualPanelLink> panel = std::make_unique<sim::VirtualPanelLink>();
  Session s{*panel, true, panel.get()};
  VerificationController controller{s.worker, s.window, panel.get(), VerificationOptions{},
                                    Language::English};

  ShiftedCheck() {
    panel->StartReading([this](const std::uint8_t* data, std::size_t length) {
      s.worker.PostReport(data, length);
    });
  }

  // Opens the check and touches its crosses; its display, null when it did not open.
  VerificationWindow* TouchEveryCross() {
    std::array<CoefficientSet, 4> sets = sim::FactoryMappings();
    const double width = QGuiApplication::primaryScreen()->geometry().width();
    for (CoefficientSet& set : sets) {
      set[2] += 60.0 * REFERENCE_MAX_X / width;  // c: 60 px to the right
    }
    controller.NinePointStored(sets);
    if (!WaitUntil([&] { return controller.Display() != nullptr; })) {
      return nullptr;
    }
    VerificationWindow* display = controller.Display();
    for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
      const ScreenPointD c = display->State().Cross();
      Touch(*display, s.worker, QPoint(static_cast<int>(c.x), static_cast<int>(c.y)),
            [] { return true; });
    }
    return display;
  }
};

// The desktop (the panel's output, with the mapping it holds) and the sets handed to the check
// disagree by 60 px across: the check fails, says the desktop moves the touch and shows the stack
// check's answer (no real panel is attached here).
TEST(VerificationControllerTest, WhenTheDesktopMovesTheTouchTheStackCheckAnswers) {
  EnsureApplication();
  ShiftedCheck check;
  VerificationWindow* shown = check.TouchEveryCross();
  ASSERT_NE(shown, nullptr);
  VerificationWindow& display = *shown;
  ASSERT_EQ(display.State().State(), VerificationState::Finished);
  EXPECT_FALSE(display.State().Result().pass);
  EXPECT_TRUE(display.State().Result().desktopMovesTouch);
  const QStringList& lines = display.Picture().lines;
  EXPECT_TRUE(
      lines.contains(VerificationTextFor(VerificationText::DesktopMovesTouch, Language::English)));
  const QString noPanel = VerificationTextFor(VerificationText::StackNoPanel, Language::English);
  ASSERT_TRUE(WaitUntil([&] { return display.Picture().lines.back() == noPanel; }))
      << display.Picture().lines.back().toStdString();
  EXPECT_TRUE(display.MapButton()->isVisible());
}

// "Put the touch on this screen" after a check that failed because the desktop moved the touch:
// the map runs off the GUI thread between two stack checks, the run's record is told what it did,
// and the check runs again by itself; a map that fails says why and leaves the results up.
TEST(VerificationControllerTest, PuttingTheTouchOnTheScreenChecksAgain) {
  EnsureApplication();
  ShiftedCheck check;
  VerificationController& controller = check.controller;
  bool mapped = false;
  controller.SetScan([&mapped](const std::string&) {
    StackScan scan;
    scan.panelFound = true;
    if (mapped) {
      scan.right = {"X input device 12 (Panel): mapped to RIGHT-1, the panel's screen"};
    } else {
      scan.findings = {{"X input device 12 (Panel): spread over the whole desktop", "X",
                        "quorix-ctl map --screen RIGHT-1", true}};
    }
    return scan;
  });
  MapOutcome outcome;
  outcome.status = MAP_NOT_SET;
  outcome.errors = {"no X display answers"};
  std::thread::id mappedOn;
  controller.SetMap([&](const std::string&) {
    mappedOn = std::this_thread::get_id();
    mapped = outcome.status == MAP_DONE;
    return outcome;
  });
  std::optional<RecordDesktopMap> heard;
  controller.SetMapListener([&heard](const RecordDesktopMap& map) { heard = map; });
  VerificationWindow* display = check.TouchEveryCross();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(display->MapButton()->isVisible());

  // Refused: said under the results, which stay up.
  display->MapButton()->click();
  const QString failed = VerificationTextFor(VerificationText::MapFailed, Language::English)
                             .arg("no X display answers");
  ASSERT_TRUE(WaitUntil([&] { return display->Picture().lines.back() == failed; }))
      << display->Picture().lines.back().toStdString();
  EXPECT_EQ(controller.Display(), display);
  EXPECT_TRUE(display->MapButton()->isEnabled());
  EXPECT_FALSE(heard);

  outcome.status = MAP_DONE;
  outcome.errors.clear();
  outcome.lines = {"X11: device 12 (Panel) mapped to RIGHT-1: 0.5 0 0.5 0 1 0 0 0 1"};
  display->MapButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return controller.Display() != nullptr && heard.has_value(); }));
  EXPECT_NE(mappedOn, std::this_thread::get_id());
  EXPECT_EQ(heard->before,
            std::vector<std::string>{"X input device 12 (Panel): spread over the whole desktop"});
  EXPECT_EQ(heard->set, outcome.lines);
  EXPECT_EQ(heard->after, std::vector<std::string>{
                              "X input device 12 (Panel): mapped to RIGHT-1, the panel's screen"});
  // A new check, from its first cross.
  EXPECT_EQ(controller.Display()->State().CrossIndex(), 0u);
  EXPECT_EQ(controller.Display()->State().State(), VerificationState::ShowingCross);
}

TEST(VerificationControllerTest, AProcedureStartedMeanwhileEndsTheCheck) {
  EnsureApplication();
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session s(*panel, true, panel.get());
  VerificationController controller(s.worker, s.window, panel.get(), VerificationOptions{},
                                    Language::English);
  int heard = 0;
  controller.SetResultListener([&heard](const VerificationResult&, bool) { ++heard; });
  controller.NinePointStored(sim::FactoryMappings());
  ASSERT_TRUE(WaitUntil([&] { return controller.Display() != nullptr; }));
  s.window.RunCommand(IDC_FINE_TUNE);
  EXPECT_TRUE(WaitUntil([&] { return controller.Display() == nullptr; }));
  EXPECT_EQ(heard, 0);  // an unfinished check is no result
}

TEST(VerificationControllerTest, NoDisplayWithoutVerifyAndTheListenerHearsTheOutcome) {
  EnsureApplication();
  test_support::FakeLink link;
  Session s(link, true);
  const std::array<CoefficientSet, 4> sets{};
  {
    VerificationOptions off;
    off.enabled = false;
    VerificationController controller(s.worker, s.window, nullptr, off, Language::English);
    std::thread worker([&] { controller.NinePointStored(sets); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.Display(), nullptr);
  }
  VerificationController controller(s.worker, s.window, nullptr, VerificationOptions{},
                                    Language::English);
  int heard = 0;
  bool accepted = false;
  controller.SetResultListener([&](const VerificationResult&, bool a) {
    ++heard;
    accepted = a;
  });
  std::thread worker([&] { controller.NinePointStored(sets); });
  worker.join();
  ASSERT_TRUE(WaitUntil([&] { return controller.Display() != nullptr; }));
  VerificationWindow& display = *controller.Display();
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    const ScreenPointD c = display.State().Cross();
    const QPoint at = display.mapToGlobal(QPoint(static_cast<int>(c.x), static_cast<int>(c.y)));
    SendMouse(display, QEvent::MouseButtonPress, at);
    SendMouse(display, QEvent::MouseButtonRelease, at);
  }
  ASSERT_EQ(display.State().State(), VerificationState::Finished);
  display.AcceptButton()->click();
  EXPECT_TRUE(WaitUntil([&] { return controller.Display() == nullptr; }));
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(accepted);
}

}  // namespace
}  // namespace quorix
