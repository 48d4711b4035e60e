// The command line: which panel the program uses, and --service.
#include "platform/qt/shell/launch_options.h"

#include <gtest/gtest.h>

#include "platform/hidapi_link.h"
#include "platform/panel_connection.h"
#include "qt_test_application.h"

namespace quorix {
namespace {

TEST(LaunchOptionsTest, PanelChoiceAndService) {
  test_support::EnsureApplication();
  // The first argument is the program name, as in a real command line. With both --demo and
  // --virtual-panel the explicit virtual panel wins, and --command with its value changes neither
  // the panel choice nor the service flag.
  const struct {
    QStringList arguments;
    PanelChoice panel;
    bool service;
  } cases[] = {
      {{"quorix"}, PanelChoice::Panel, false},
      {{"quorix", "--virtual-panel"}, PanelChoice::Virtual, false},
      {{"quorix", "--demo"}, PanelChoice::VirtualWhenAbsent, false},
      {{"quorix", "--demo", "--virtual-panel", "--service"}, PanelChoice::Virtual, true},
      {{"quorix", "--service", "--command", "1008"}, PanelChoice::Panel, true},
  };
  for (const auto& c : cases) {
    const LaunchOptions options = ParseLaunchOptions(c.arguments);
    EXPECT_EQ(options.panel, c.panel) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(options.service, c.service) << c.arguments.join(' ').toStdString();
  }
}

TEST(LaunchOptionsTest, TheCheckAfterANinePointRun) {
  test_support::EnsureApplication();
  // The check is on with 12 pixels by default. --no-verify leaves the tolerance untouched, and the
  // value may follow as a separate argument or after an equals sign.
  const struct {
    QStringList arguments;
    bool enabled;
    double tolerance;
  } cases[] = {
      {{"quorix"}, true, 12.0},
      {{"quorix", "--no-verify"}, false, 12.0},
      {{"quorix", "--tolerance", "7.5"}, true, 7.5},
      {{"quorix", "--tolerance=20", "--demo"}, true, 20.0},
  };
  for (const auto& c : cases) {
    const LaunchOptions options = ParseLaunchOptions(c.arguments);
    EXPECT_EQ(options.verification.enabled, c.enabled) << c.arguments.join(' ').toStdString();
    EXPECT_DOUBLE_EQ(options.verification.tolerancePx, c.tolerance)
        << c.arguments.join(' ').toStdString();
  }
  // Zero, a negative number, a word and "nan" are all refused. The last needs its own case because
  // NaN compares false with everything, so a plain "not above zero" comparison would let it
  // through.
  for (const char* bad : {"0", "-3", "wide", "nan"}) {
    // ParseLaunchOptions ends the process itself on bad input. EXPECT_EXIT runs it in a child
    // process and checks the exit code and the message on stderr, so the loop can go on to the
    // next value.
    EXPECT_EXIT(ParseLaunchOptions({"quorix", "--tolerance", bad}), testing::ExitedWithCode(1),
                "--tolerance takes pixels")
        << bad;
  }
}

TEST(LaunchOptionsTest, RestoreTakesTheRecordAndItsTwoOptions) {
  test_support::EnsureApplication();
  const LaunchOptions plain = ParseLaunchOptions({"quorix", "--restore", "r.json"});
  EXPECT_EQ(plain.restoreFile, "r.json");
  EXPECT_FALSE(plain.restoreBefore || plain.restoreForce);
  // --force comes before --restore here, so the check that the two belong together cannot depend
  // on their order.
  const LaunchOptions both =
      ParseLaunchOptions({"quorix", "--force", "--restore", "r.json", "--before"});
  EXPECT_EQ(both.restoreFile, "r.json");
  EXPECT_TRUE(both.restoreBefore && both.restoreForce);
  EXPECT_EXIT(ParseLaunchOptions({"quorix", "--before"}), ::testing::ExitedWithCode(1),
              "--before and --force go with --restore FILE");
}

// The site and the technician for the records: as given, kept clean (a name from a script may
// carry a line break or an escape sequence), empty when not given.
TEST(LaunchOptionsTest, SiteAndTechnicianForTheRecords) {
  test_support::EnsureApplication();
  const LaunchOptions none = ParseLaunchOptions({"quorix"});
  EXPECT_TRUE(none.site.isEmpty() && none.technician.isEmpty());
  // The line break and the escape character together become one space. The "[2J" behind them stays
  // as ordinary text, harmless without its escape character.
  const LaunchOptions both =
      ParseLaunchOptions({"quorix", "--site", QString::fromUtf8("台北 Harbour Clinic\n\x1b[2J"),
                          "--technician=Mei Lin", "--pdf", "r.json"});
  EXPECT_EQ(both.site, QString::fromUtf8("台北 Harbour Clinic [2J"));
  EXPECT_EQ(both.technician, "Mei Lin");
  EXPECT_EQ(both.pdfRecord, "r.json");
}

TEST(PanelConnectionTest, VirtualPanelAlwaysWhenAskedForAndOtherwiseOnlyWithoutAPanel) {
  // Whether a real panel is attached depends on the machine running the test, so this is looked up
  // first and the demo case is compared with it rather than with a fixed answer.
  const bool attached = PanelPresent(HidapiLink().Enumerate());
  PanelConnection forced(PanelChoice::Virtual);
  EXPECT_NE(forced.VirtualPanel(), nullptr);
  EXPECT_EQ(forced.InitialState(), LinkState::Virtual);

  // Without the virtual panel the state starts as NoPanel whether or not a panel is attached, as
  // nothing has been opened yet.
  PanelConnection panel(PanelChoice::Panel);
  EXPECT_EQ(panel.VirtualPanel(), nullptr);
  EXPECT_EQ(panel.InitialState(), LinkState::NoPanel);

  PanelConnection demo(PanelChoice::VirtualWhenAbsent);
  EXPECT_EQ(demo.VirtualPanel() != nullptr, !attached);
}

}  // namespace
}  // namespace quorix
