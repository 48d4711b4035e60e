// The guidance line over the full-screen displays: present in every language for every target and
// corner, on the screen between the corner arrows, and clear of every target and arrow at the
// common screen sizes.
#include "platform/qt/displays/guidance_line.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <vector>

#include "platform/qt/displays/target_painter.h"
#include "qt_test_application.h"
#include "screen/target_layout.h"

namespace quorix {
namespace {

// One picture to test: the state to paint, a piece of text its guidance line has to contain, and
// the areas that line may not touch.
struct Shown {
  PaintState state;
  QString expected;  // a part the line must carry
  std::vector<QRect> keepClear;
};

// Every state of the three displays at one screen size, with the rectangles that its targets
// or arrow may cover (measured from the layout, 15 pixels around each centre).
std::vector<Shown> Displays(QSize screen) {
  std::vector<Shown> shown;
  PaintState base;
  LayoutCalibrationTargets(screen.width(), screen.height(), base.calibrationTargets);
  LayoutFineTuneTargets(screen.width(), screen.height(), base.fineTuneTargets);
  // The casts drop the fraction before the offset: a centre at x = 100.7 becomes 100, and the 31
  // pixels run from 85 to 115.
  auto around = [](double x, double y) {
    return QRect(static_cast<int>(x) - 15, static_cast<int>(y) - 15, 31, 31);
  };
  std::vector<QRect> nine;
  for (int i = 0; i < 9; ++i) {
    const Point& p = base.calibrationTargets[static_cast<std::size_t>(i)];
    nine.push_back(around(p.x, p.y));
  }
  std::vector<QRect> twelve;
  for (std::size_t i = 0; i < base.fineTuneTargets.size(); ++i) {
    const auto p = ShownFineTuneTarget(base.fineTuneTargets, i);
    twelve.push_back(around(p[0], p[1]));
  }
  for (int k = 0; k < 9; ++k) {
    for (bool taken : {false, true}) {
      PaintState s = base;
      s.ninePointCollecting = true;
      s.pointIndex = k;
      s.pointTaken = taken;
      // Once a target is taken the line already names the next one: k = 3 taken expects "5 ". The
      // ninth has no successor, so k = 8 expects "9 " either way.
      const int current = taken && k < 8 ? k + 1 : k;
      // Set last, because ShownTargets works from the state and needs the index and flags assigned
      // above.
      s.shownTargets = ShownTargets(s);
      shown.push_back({s, QString("%1 ").arg(current + 1), nine});
    }
  }
  for (int j = 0; j < 12; ++j) {
    PaintState s = base;
    s.fineTuneActive = true;
    s.fineTuneIndex = j;
    s.shownTargets = ShownTargets(s);
    // The trailing space keeps "1 " from being found inside "12 ".
    shown.push_back({s, QString("%1 ").arg(j + 1), twelve});
  }
  const int w = screen.width();
  const int h = screen.height();
  // All four corners stay reserved at every step, not just the one in use. At 1366x768 the
  // lower-right square starts at (1318, 720).
  const std::vector<QRect> arrows = {QRect(0, 0, 48, 48), QRect(0, h - 48, 48, 48),
                                     QRect(w - 48, h - 48, 48, 48), QRect(w - 48, 0, 48, 48)};
  for (int step = 0; step < 4; ++step) {
    PaintState s = base;
    s.ledStep = static_cast<LedStep>(step);
    shown.push_back({s, QString(" %1 ").arg(step + 1), arrows});
  }
  return shown;
}

// Paints each state twice, without and with the guidance line, and compares the two images to find
// exactly which pixels the line touched.
TEST(GuidanceLineTest, PresentAndClearOfEveryTargetInEveryLanguage) {
  test_support::EnsureApplication();
  for (QSize screen : {QSize(1920, 1080), QSize(1366, 768), QSize(1024, 768)}) {
    // Neither image is cleared before use, so the comparisons below rely on PaintTargetDisplay
    // covering the whole screen.
    QImage plain(screen, QImage::Format_RGB32);
    QImage guided(screen, QImage::Format_RGB32);
    for (const Shown& display : Displays(screen)) {
      for (Language language :
           {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese}) {
        SCOPED_TRACE(testing::Message()
                     << screen.width() << "x" << screen.height() << " language "
                     << LanguageColumn(language) << " nine " << display.state.pointIndex << " fine "
                     << display.state.fineTuneIndex << " led "
                     << static_cast<int>(display.state.ledStep));
        {
          // The inner blocks end each painter before its image is compared or painted on again; an
          // image takes only one active painter at a time.
          QPainter painter(&plain);
          PaintTargetDisplay(painter, screen, display.state);
        }
        GuidanceLine line;
        {
          QPainter painter(&guided);
          PaintTargetDisplay(painter, screen, display.state);
          line.Paint(painter, screen, display.state, language);
        }
        EXPECT_TRUE(line.Text().contains(display.expected)) << line.Text().toStdString();
        EXPECT_TRUE(line.Text().contains("Esc")) << line.Text().toStdString();
        const QRect place = line.Place();
        // A null rectangle intersects nothing, so the keep-clear checks would pass without testing
        // anything; the test stops here instead.
        ASSERT_FALSE(place.isEmpty());
        EXPECT_TRUE(QRect(48, 0, screen.width() - 96, screen.height()).contains(place))
            << place.x() << " " << place.width();
        for (const QRect& target : display.keepClear) {
          EXPECT_FALSE(place.intersects(target)) << target.x() << ", " << target.y();
        }
        // The line drew something, inside its own rectangle and not one pixel elsewhere.
        EXPECT_NE(plain, guided);
        // Blacking out the line's rectangle in both images leaves only differences outside it.
        // This has to follow the EXPECT_NE above, since it erases the very difference that check
        // looks for.
        QPainter(&plain).fillRect(place, Qt::black);
        QPainter(&guided).fillRect(place, Qt::black);
        EXPECT_EQ(plain, guided);
      }
    }
  }
}

TEST(GuidanceLineTest, NothingOutsideTheProcedures) {
  test_support::EnsureApplication();
  // A default-constructed state has no procedure running, so there must be neither a guidance kind
  // nor a text.
  PaintState idle;
  EXPECT_EQ(GuidanceFor(idle).kind, Guidance::Kind::None);
  EXPECT_TRUE(GuidanceString(GuidanceFor(idle), Language::English).isEmpty());
}

}  // namespace
}  // namespace quorix
