/*
 * Checks how touches are tied to one screen of a desktop: choosing the screen, writing the
 * settings that keep the mapping for several desktop systems, reading connector names and matrices
 * back, and storing the earlier settings in a state file. The tests call functions from values to
 * texts or parsed results, with sample desktops built by two helpers, so no display or panel is
 * needed.
 */
#include "stack/touch_map.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

// Sets no y, so the screen keeps the default of DesktopScreen.
DesktopScreen Screen(const char* connector, int x, int width, int height) {
  DesktopScreen screen;
  screen.connector = connector;
  screen.x = x;
  screen.width = width;
  screen.height = height;
  return screen;
}

// The screens stand side by side: the right one starts at 1920, where the left one ends, and the
// root is 1920 + 1280 = 3200 wide and as high as the taller screen.
Desktop TwoScreens() {
  Desktop desktop;
  desktop.screens = {Screen("LEFT-1", 0, 1920, 1080), Screen("RIGHT-1", 1920, 1280, 800)};
  desktop.rootWidth = 3200;
  desktop.rootHeight = 1080;
  return desktop;
}

TEST(TouchMap, ChoosesTheNamedOrTheOnlyScreen) {
  Desktop one;
  one.screens = {Screen("eDP-1", 0, 1920, 1080)};
  // A case has either an index or a message. Without a name a lone screen is taken, but with two
  // the user is asked to pick; names are matched with their case, so right-1 is refused.
  struct Case {
    Desktop desktop;
    std::optional<std::string> named;
    std::optional<std::size_t> index;
    std::string message;
  };
  const Case cases[] = {
      {TwoScreens(), "RIGHT-1", 1, ""},
      {TwoScreens(), std::nullopt, std::nullopt,
       "name the panel's screen with --screen: LEFT-1, RIGHT-1"},
      {TwoScreens(), "right-1", std::nullopt, "no screen right-1; the screens: LEFT-1, RIGHT-1"},
      {one, std::nullopt, 0, ""},
      {one, "eDP-1", 0, ""},
      {Desktop{}, std::nullopt, std::nullopt, "the desktop has no screen"},
  };
  for (const Case& c : cases) {
    const ScreenChoice choice = ChooseMapScreen(c.desktop, c.named);
    EXPECT_EQ(choice.index, c.index) << c.named.value_or("(none)");
    EXPECT_EQ(choice.message, c.message);
  }
}

TEST(TouchMap, QuotesExecArgumentsAsDesktopEntriesRead) {
  // Two layers of escaping add up. Inside quotes a $ or a quote gets a backslash, and the desktop
  // file's string rule doubles that backslash, so a$b is stored with two. A percent sign is
  // doubled because Exec reads it as a field code, and an empty argument needs quotes to remain an
  // argument.
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/quorix-ctl", "/usr/bin/quorix-ctl"},
      {"RIGHT-1", "RIGHT-1"},
      {"/opt/my tools/quorix-ctl", "\"/opt/my tools/quorix-ctl\""},
      {"/home/a$b/q", "\"/home/a\\\\$b/q\""},
      {"/x/\"q\"", "\"/x/\\\\\"q\\\\\"\""},
      {"/x/50%/q", "/x/50%%/q"},
      {"", "\"\""},
  };
  for (const auto& [argument, value] : cases) {
    EXPECT_EQ(DesktopExecArgument(argument), value) << argument;
  }
  EXPECT_TRUE(IsPlainScreenName("HDMI-A-1"));
  EXPECT_TRUE(IsPlainScreenName("Virtual.1_x"));
  EXPECT_FALSE(IsPlainScreenName(""));
  EXPECT_FALSE(IsPlainScreenName("DP 1"));
  // Written as it is into a quoted value like the one in WestonOutputRule, the quote in this name
  // would end the value early.
  EXPECT_FALSE(IsPlainScreenName("DP-1\"; rm"));
}

TEST(TouchMap, WritesTheTextsThatKeepAMapping) {
  EXPECT_EQ(TouchMapAutostartEntry("/usr/bin/quorix-ctl", "RIGHT-1"),
            "[Desktop Entry]\nType=Application\nName=Quorix touch mapping\n"
            "Comment=Puts the touch panel's touches on its screen, also when it is plugged in "
            "again\nExec=/usr/bin/quorix-ctl map --screen RIGHT-1 --watch\nNoDisplay=true\n"
            "Terminal=false\n");
  const DesktopScreen right = Screen("RIGHT-1", 1920, 1280, 800);
  // The ids are written as four hex digits with the leading zero kept, here and in the Xorg
  // section.
  EXPECT_EQ(WestonOutputRule(0x04f3, 0x3039, right),
            "ACTION==\"add|change\", SUBSYSTEM==\"input\", KERNEL==\"event*\", "
            "ATTRS{idVendor}==\"04f3\", ATTRS{idProduct}==\"3039\", ENV{WL_OUTPUT}=\"RIGHT-1\"\n");
  // In the sample matrix 0.4 is 1280 / 3200, the right screen's share of the TwoScreens width, and
  // 0.6 is 1920 / 3200, its start.
  EXPECT_EQ(XorgTouchMapSection(0x04f3, 0x3039, {0.4, 0, 0.6, 0, 1, 0, 0, 0, 1}),
            "Section \"InputClass\"\n  Identifier \"Quorix touch panel's screen\"\n"
            "  MatchUSBID \"04f3:3039\"\n  MatchIsTouchscreen \"on\"\n"
            "  Option \"TransformationMatrix\" \"0.4 0 0.6 0 1 0 0 0 1\"\nEndSection\n");
  // KDE's groups use decimal ids: 0x04f3 is 1267 and 0x3039 is 12345. The device name has spaces,
  // so the command quotes it for the shell.
  EXPECT_EQ(KdeOutputSetting(0x04f3, 0x3039, "Optical Touch Panel", right),
            (std::vector<std::string>{
                "kcminputrc: [Libinput][1267][12345][Optical Touch Panel] OutputName=RIGHT-1",
                "kwriteconfig6 --file kcminputrc --group Libinput --group 1267 --group 12345 "
                "--group 'Optical Touch Panel' --key OutputName RIGHT-1"}));
}

TEST(TouchMap, ReadsConnectorsAndMatrices) {
  const std::pair<std::string, std::string> connectors[] = {
      {"card0-DP-1", "DP-1"}, {"card12-HDMI-A-2", "HDMI-A-2"},
      {"card0", ""},          {"renderD128", ""},
      {"card-DP-1", ""},      {"card0-", ""},
  };
  // A connector is what follows "card", a number and a dash. If one of these is absent, or nothing
  // follows, the result is empty.
  for (const auto& [sysfs, connector] : connectors) {
    EXPECT_EQ(DrmConnectorName(sysfs), connector) << sysfs;
  }
  const XMatrix half{0.5, 0, 0.5, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(ParseXMatrix("0.5 0 0.5 0 1 0 0 0 1"), half);
  // Commas and spaces both separate the numbers; exactly nine are required, so eight, ten or a
  // word give no matrix.
  EXPECT_EQ(ParseXMatrix("0.500000, 0.000000, 0.500000, 0, 1, 0, 0, 0, 1"), half);
  EXPECT_EQ(ParseXMatrix("1 0 0 0 1 0 0 0"), std::nullopt);
  EXPECT_EQ(ParseXMatrix("1 0 0 0 1 0 0 0 1 0"), std::nullopt);
  EXPECT_EQ(ParseXMatrix("1 0 0 0 one 0 0 0 1"), std::nullopt);
}

TEST(TouchMap, KeepsWhatWasThereInItsStateFile) {
  const TouchMapState cases[] = {
      {},
      {{{"Optical Touch Panel", "1 0 0 0 1 0 0 0 1"},
        {"Optical Touch Panel Pen", "0.5 0 0 0 1 0 0 0 1"}},
       std::nullopt,
       std::nullopt,
       {}},
      {{},
       GnomeSavedOutput{"/org/gnome/desktop/peripherals/touchscreens/04f3:3039/", "['', '', '']"},
       std::nullopt,
       {}},
      {{},
       std::nullopt,
       SwaySetMap{"/run/user/1000/sway-ipc.1000.812.sock",
                  {{"1267:12345:Optical_Touch_Panel", "DP-1"}}},
       {}},
      {{},
       std::nullopt,
       std::nullopt,
       {{"Optical Touch Panel", ""}, {"Optical Touch Panel Pen", "DP-1"}}},
  };
  // Writing and reading back must give an equal state. The empty state has to survive as a state,
  // apart from the nullopt of an unreadable file, and so must a device stored with an empty output
  // name.
  for (const TouchMapState& state : cases) {
    EXPECT_EQ(ParseTouchMapState(TouchMapStateJson(state)), state);
  }
  // A record of another format is refused although it is valid JSON with the same version number.
  EXPECT_EQ(ParseTouchMapState("{\"format\": \"quorix-service-record\", \"version\": 1}"),
            std::nullopt);
  EXPECT_EQ(ParseTouchMapState("{\"format\": \"quorix-touch-map\", \"version\": 1, \"x11\": []}"),
            std::nullopt);
  EXPECT_EQ(ParseTouchMapState("not json"), std::nullopt);
  EXPECT_EQ(
      ParseTouchMapState("{\"format\": \"quorix-touch-map\", \"version\": 1, \"kde\": {\"a\": 1}}"),
      std::nullopt);
}

}  // namespace
}  // namespace quorix
