// The stack check's look at where the desktop puts the panel's touches, on two screens side by
// side (the panel on the right one) and on one screen.
#include "stack/mapping_findings.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

Desktop SideBySide() {
  Desktop d;
  d.rootWidth = 3840;
  d.rootHeight = 1080;
  DesktopScreen left;
  left.connector = "LEFT-1";
  left.width = 1920;
  left.height = 1080;
  left.identity = {"DEL", "DELL U2419H", "ABC123"};
  DesktopScreen right = left;
  right.connector = "RIGHT-1";
  right.x = 1920;
  right.identity = {"AOC", "Touch 22", "0x0000162e"};
  d.screens = {left, right};
  return d;
}

Desktop OneScreen() {
  Desktop d = SideBySide();
  d.rootWidth = 1920;
  d.screens.resize(1);
  return d;
}

PanelXInputDevice Device(const char* transformation,
                         const char* calibration = "1 0 0 0 1 0 0 0 1") {
  return {12, "Panel Touchscreen", "/dev/input/event5", transformation, calibration};
}

TEST(MappingFindings, TheXMatrixIsJudgedAgainstThePanelsScreen) {
  struct Case {
    const char* name;
    std::optional<Desktop> desktop;
    std::string panelScreen;
    PanelXInputDevice device;
    const char* finding;  // a part of the one finding's text; nullptr for none
    const char* right;    // a part of the one right line; nullptr for none
  };
  const Case cases[] = {
      // xinput map-to-output RIGHT-1 prints its matrix this way in xinput list-props
      {"mapped to the panel's screen", SideBySide(), "RIGHT-1",
       Device("0.500000, 0.000000, 0.500000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, "
              "1.000000"),
       nullptr, "mapped to RIGHT-1, the panel's screen"},
      {"spread over both screens", SideBySide(), "RIGHT-1", Device("1 0 0 0 1 0 0 0 1"),
       "spread over the whole desktop of 2 screens (LEFT-1, RIGHT-1), not only the panel's screen "
       "RIGHT-1",
       nullptr},
      {"mapped to the other screen", SideBySide(), "RIGHT-1", Device("0.5 0 0 0 1 0 0 0 1"),
       "mapped to LEFT-1, not the panel's screen RIGHT-1", nullptr},
      {"a matrix of no screen", SideBySide(), "RIGHT-1", Device("0.9 0 0.05 0 0.9 0.05 0 0 1"),
       "\"Coordinate Transformation Matrix\" = 0.9 0 0.05 0 0.9 0.05 0 0 1", nullptr},
      {"one screen, the identity", OneScreen(), "LEFT-1", Device("1 0 0 0 1 0 0 0 1"), nullptr,
       "mapped to LEFT-1, the panel's screen"},
      {"panel's screen not named, mapped to one", SideBySide(), "", Device("0.5 0 0.5 0 1 0 0 0 1"),
       nullptr, "mapped to RIGHT-1"},
      {"panel's screen not named, spread", SideBySide(), "", Device("1 0 0 0 1 0 0 0 1"),
       "spread over the whole desktop of 2 screens", nullptr},
      {"no screens known: the identity is fine", std::nullopt, "", Device("1 0 0 0 1 0 0 0 1"),
       nullptr, nullptr},
      {"no screens known: any other matrix", std::nullopt, "", Device("0.5 0 0.5 0 1 0 0 0 1"),
       "\"Coordinate Transformation Matrix\" = 0.5 0 0.5", nullptr},
      {"libinput's own matrix on top of the panel's calibration", SideBySide(), "RIGHT-1",
       Device("0.5 0 0.5 0 1 0 0 0 1", "1.02 0 -0.01 0 0.98 0.01 0 0 1"),
       "\"libinput Calibration Matrix\" = 1.02 0 -0.01", "mapped to RIGHT-1, the panel's screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MappingFindings found = FindXMappingFindings({c.device}, {c.desktop, c.panelScreen});
    ASSERT_EQ(found.findings.size(), c.finding != nullptr ? 1u : 0u);
    if (c.finding != nullptr) {
      EXPECT_NE(found.findings[0].what.find(c.finding), std::string::npos)
          << found.findings[0].what;
      const bool mapping = std::string(c.finding).find("libinput") == std::string::npos;
      if (mapping && c.desktop) {
        EXPECT_EQ(found.findings[0].undo.rfind("quorix-ctl map --screen ", 0), 0u)
            << found.findings[0].undo;
      }
      // The window's map button puts it right only when it knows which screen is the panel's.
      EXPECT_EQ(found.findings[0].mapFixes, mapping && c.desktop && !c.panelScreen.empty());
    }
    ASSERT_EQ(found.right.size(), c.right != nullptr ? 1u : 0u);
    if (c.right != nullptr) {
      EXPECT_NE(found.right[0].find(c.right), std::string::npos) << found.right[0];
    }
    EXPECT_EQ(StackCheckExitStatus(true, found.findings), c.finding != nullptr ? 1 : 0);
  }
}

TEST(MappingFindings, GnomesOutputNamingThePanelsMonitorIsRightAndAnyOtherAFinding) {
  const std::string path = GnomeTouchscreenPath(0x29B6, 0xF222);
  EXPECT_EQ(path, "/org/gnome/desktop/peripherals/touchscreens/29b6:f222/");
  struct Case {
    const char* printed;
    std::optional<Desktop> desktop;
    bool finding;
    const char* text;  // a part of the finding, or of the right line
  };
  const Case cases[] = {
      {"['', '', '']", SideBySide(), false, "no monitor set"},
      {"@as []", SideBySide(), false, "no monitor set"},
      {"['AOC', 'Touch 22', '0x0000162e']", SideBySide(), false,
       "mapped to RIGHT-1, the panel's screen"},
      {"['DEL', 'DELL U2419H', 'ABC123']", SideBySide(), true, "(LEFT-1), not the panel's screen"},
      {"['XYZ', 'Gone', '1']", SideBySide(), true, "a monitor this desktop does not have"},
      {"['DEL', 'DELL U2419H', 'ABC123']", std::nullopt, false, "not compared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    const MappingFindings found = FindGnomeMappingFindings(c.printed, path, {c.desktop, "RIGHT-1"});
    ASSERT_EQ(found.findings.size(), c.finding ? 1u : 0u);
    const std::string text = c.finding ? found.findings[0].what : found.right.at(0);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    if (c.finding) {
      EXPECT_EQ(found.findings[0].undo, "quorix-ctl map --screen RIGHT-1");
      EXPECT_TRUE(found.findings[0].mapFixes);
    }
  }
}

TEST(MappingFindings, GsettingsStringArraysAreRead) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(ParseGVariantStrings("['', '', '']"), (Strings{"", "", ""}));
  EXPECT_EQ(ParseGVariantStrings("@as []\n"), Strings{});
  EXPECT_EQ(ParseGVariantStrings(R"(['A\'s', "b", 'c\\d'])"), (Strings{"A's", "b", "c\\d"}));
  EXPECT_EQ(ParseGVariantStrings("'DEL'"), std::nullopt);
  EXPECT_EQ(ParseGVariantStrings("['DEL', 'x'"), std::nullopt);
  EXPECT_EQ(ParseGVariantStrings(""), std::nullopt);
}

TEST(MappingFindings, AnOutputPropertyNamingThePanelsScreenIsNoFinding) {
  PanelInputDevice d{"/dev/input/event5", "Panel", "", "RIGHT-1"};
  EXPECT_TRUE(FindStackFindings({d}, {}, "RIGHT-1").empty());
  EXPECT_EQ(FindStackFindings({d}, {}, "LEFT-1").size(), 1u);
  EXPECT_EQ(FindStackFindings({d}, {}).size(), 1u);
}

}  // namespace
}  // namespace quorix
