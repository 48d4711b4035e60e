// The verification display, offscreen, with touch events injected as a touch screen delivers
// them: where the window receives each touch is the desktop's point, the predictor stands for the
// panel's own touch carried by the stored sets.
#include "platform/qt/check/verification_window.h"

#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/qt/check/verification_texts.h"
#include "qt_test_application.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;

constexpr QSize SCREEN{1280, 800};

class VerificationWindowTest : public testing::Test {
 protected:
  VerificationWindowTest() {
    EnsureApplication();
    static QPointingDevice* const device = QTest::createTouchDevice();
    m_device = device;
    VerificationSetup setup;
    setup.screen = SCREEN;
    window = std::make_unique<VerificationWindow>(setup, [this] { return panelTouch; });
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // A finger down at `at` (window pixels) and lifted there, the panel seeing it at `panel`.
  void Tap(QPointF at, std::optional<ScreenPointD> panel) {
    panelTouch = panel;
    QTest::touchEvent(window.get(), m_device).press(0, at.toPoint());
    QTest::touchEvent(window.get(), m_device).release(0, at.toPoint());
    QCoreApplication::processEvents();
  }

  // Each cross touched at cross + shift, the panel's own touch on the cross.
  void TouchEveryCross(QPointF shift) {
    for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
      const ScreenPointD c = window->State().Cross();
      Tap(QPointF(c.x, c.y) + shift, c);
    }
  }

  std::unique_ptr<VerificationWindow> window;
  std::optional<ScreenPointD> panelTouch;
  QPointingDevice* m_device = nullptr;
};

TEST_F(VerificationWindowTest, APerfectChainPasses) {
  QSignalSpy stackCheck(window.get(), &VerificationWindow::StackCheckWanted);
  TouchEveryCross({0, 0});
  ASSERT_EQ(window->State().State(), VerificationState::Finished);
  const VerificationResult& r = window->State().Result();
  EXPECT_TRUE(r.pass);
  EXPECT_LT(r.worstPx, 1.0);
  EXPECT_FALSE(r.desktopMovesTouch);
  EXPECT_TRUE(window->Picture().results);
  EXPECT_EQ(window->Picture().verdict,
            VerificationTextFor(VerificationText::Pass, Language::English));
  EXPECT_TRUE(window->AcceptButton()->isVisible());
  EXPECT_TRUE(window->AgainButton()->isVisible());
  EXPECT_EQ(stackCheck.count(), 0);
  // A line per cross with its error (the offscreen screen reports a physical size: in mm too).
  EXPECT_TRUE(window->Picture().lines.front().startsWith(QStringLiteral("Cross 1: 0.0 px")))
      << window->Picture().lines.front().toStdString();

  // The buttons answer a finger as well.
  QSignalSpy again(window.get(), &VerificationWindow::CalibrateAgain);
  const QPoint button = window->AgainButton()->geometry().center();
  QTest::touchEvent(window.get(), m_device).press(0, button);
  QTest::touchEvent(window.get(), m_device).release(0, button);
  QCoreApplication::processEvents();
  EXPECT_EQ(again.count(), 1);
}

TEST_F(VerificationWindowTest, AChainThatShiftsEveryTouchFailsAndSaysTheDesktopMovesIt) {
  QSignalSpy stackCheck(window.get(), &VerificationWindow::StackCheckWanted);
  TouchEveryCross({20, 0});
  ASSERT_EQ(window->State().State(), VerificationState::Finished);
  const VerificationResult& r = window->State().Result();
  EXPECT_FALSE(r.pass);
  EXPECT_NEAR(r.worstPx, 20.0, 1.0);
  EXPECT_TRUE(r.desktopMovesTouch);
  EXPECT_EQ(window->Picture().verdict,
            VerificationTextFor(VerificationText::Fail, Language::English));
  EXPECT_TRUE(window->Picture().lines.contains(
      VerificationTextFor(VerificationText::DesktopMovesTouch, Language::English)));
  EXPECT_EQ(stackCheck.count(), 1) << "the stack check runs";
  // Its answer takes the place of the line that says it is running.
  window->ShowStackCheck(
      VerificationTextFor(VerificationText::StackNothingFound, Language::English));
  EXPECT_EQ(window->Picture().lines.back(),
            VerificationTextFor(VerificationText::StackNothingFound, Language::English));
  EXPECT_FALSE(window->Picture().lines.contains(
      VerificationTextFor(VerificationText::StackChecking, Language::English)));
}

TEST_F(VerificationWindowTest, AMisclickIsIgnoredAndSaidSo) {
  const ScreenPointD c = window->State().Cross();
  const ScreenPointD far{c.x + 300, c.y + 100};  // the diagonal's 10 %: 151 px
  Tap(QPointF(far.x, far.y), far);
  EXPECT_EQ(window->State().CrossIndex(), 0u);
  EXPECT_EQ(window->State().Result().misclicks, 1);
  EXPECT_EQ(window->Picture().misclick,
            VerificationTextFor(VerificationText::Misclick, Language::English));
  Tap(QPointF(c.x, c.y), c);
  EXPECT_EQ(window->State().CrossIndex(), 1u);
  EXPECT_TRUE(window->Picture().misclick.isEmpty());
}

// The panel saw the finger on a cross, but the desktop delivered no touch to the window (it put
// it on another screen): after a short wait the cross counts as not reached. A desktop event
// that comes a little after the panel's lift is still the touch's own.
TEST_F(VerificationWindowTest, ATouchThatNeverReachesTheWindowCountsAsNotReached) {
  auto waitForCross = [this](std::size_t k) {
    for (int n = 0; n < 200 && window->State().CrossIndex() != k; ++n) {
      QTest::qWait(10);
    }
    return window->State().CrossIndex();
  };
  const ScreenPointD first = window->State().Cross();
  panelTouch = first;
  QTest::qWait(80);
  panelTouch.reset();
  QTest::qWait(100);
  EXPECT_EQ(window->State().CrossIndex(), 0u) << "the desktop's event may still come";
  EXPECT_EQ(waitForCross(1), 1u);

  const ScreenPointD second = window->State().Cross();
  panelTouch = second;
  QTest::qWait(80);
  panelTouch.reset();
  QTest::qWait(200);
  Tap(QPointF(second.x, second.y), std::nullopt);
  QTest::qWait(800);
  EXPECT_EQ(window->State().CrossIndex(), 2u) << "the late event was the touch's own";

  for (std::size_t k = 2; k < VERIFICATION_CROSSES; ++k) {
    const ScreenPointD c = window->State().Cross();
    Tap(QPointF(c.x, c.y), c);
  }
  ASSERT_EQ(window->State().State(), VerificationState::Finished);
  const VerificationResult& r = window->State().Result();
  EXPECT_EQ(r.unreached, 1);
  EXPECT_FALSE(r.reached[0]);
  EXPECT_LT(r.worstPx, 1.0);
  EXPECT_FALSE(r.pass);
  EXPECT_TRUE(r.desktopMovesTouch);
  const QStringList& lines = window->Picture().lines;
  EXPECT_EQ(lines.front(),
            VerificationTextFor(VerificationText::CrossNotReached, Language::English).arg(1));
  EXPECT_TRUE(
      lines.contains(VerificationTextFor(VerificationText::NotReached, Language::English).arg(1)));
  EXPECT_TRUE(window->MapButton()->isVisible());
}

TEST_F(VerificationWindowTest, EscCancels) {
  QSignalSpy cancelled(window.get(), &VerificationWindow::Cancelled);
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(window->State().State(), VerificationState::Cancelled);
}

}  // namespace
}  // namespace quorix
