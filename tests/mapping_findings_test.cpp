// The stack check's look at where the desktop puts the panel's touches, on two screens side by
// side (the panel on the right one) and on one screen.
#include "stack/mapping_findings.h"

#include <gtest/gtest.h>

#include "stack/kwin_mapping.h"

namespace quorix {
namespace {

// The root is as wide as both screens together, 1920 + 1920 = 3840. The matrix cases below depend
// on these sizes, and the GNOME cases on the two identities.
Desktop SideBySide() {
  Desktop d;
  d.rootWidth = 3840;
  d.rootHeight = 1080;
  DesktopScreen left;
  left.connector = "LEFT-1";
  left.width = 1920;
  left.height = 1080;
  left.identity = {"DEL", "DELL U2419H", "ABC123"};
  // The copy is taken after the size is set, so the right screen shares it and differs just in
  // connector, x and identity.
  DesktopScreen right = left;
  right.connector = "RIGHT-1";
  right.x = 1920;
  right.identity = {"AOC", "Touch 22", "0x0000162e"};
  d.screens = {left, right};
  return d;
}

// Keeps LEFT-1. The root has to shrink along with the list: with 3840 left in place, the identity
// matrix would no longer stand for this one screen.
Desktop OneScreen() {
  Desktop d = SideBySide();
  d.rootWidth = 1920;
  d.screens.resize(1);
  return d;
}

// The default calibration is the identity, which gives no finding, so a case has to pass its own
// calibration to be judged on it.
PanelXInputDevice Device(const char* transformation,
                         const char* calibration = "1 0 0 0 1 0 0 0 1") {
  return {12, "Panel Touchscreen", "/dev/input/event5", transformation, calibration};
}

// A matrix scales and shifts a touch given as a fraction of the root. RIGHT-1 begins at 1920 of
// 3840 and is 1920 wide, so its matrix has 0.5 as scale and 0.5 as shift: x 0 lands at 0.5 and x 1
// at 1. LEFT-1 has the same scale and shift 0. The identity covers the whole root, which is a
// fault with two screens and correct with one.
TEST(MappingFindings, TheXMatrixIsJudgedAgainstThePanelsScreen) {
  struct Case {
    const char* name;
    std::optional<Desktop> desktop;
    std::string panelScreen;
    PanelXInputDevice device;
    const char* finding;  // a part of the one finding's text; nullptr for none
    const char* right;    // a part of the one right line; nullptr for none
  };
  // The first case has commas and six decimals while the others have plain numbers, so both ways
  // of writing a matrix must be read. In the last case the two matrices are judged apart: the
  // mapping is right and the calibration is still a finding.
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
    // Stops here when the count is off, so that findings[0] below is not read from an empty list.
    ASSERT_EQ(found.findings.size(), c.finding != nullptr ? 1u : 0u);
    if (c.finding != nullptr) {
      EXPECT_NE(found.findings[0].what.find(c.finding), std::string::npos)
          << found.findings[0].what;
      // A finding about libinput's calibration matrix is not about the mapping, so the map command
      // is not its remedy and the undo text is left unchecked.
      const bool mapping = std::string(c.finding).find("libinput") == std::string::npos;
      if (mapping && c.desktop) {
        // rfind with position 0 tests for a beginning. The screen's name after it is left open, as
        // some cases do not say which screen is the panel's.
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
    // The exit status follows the findings: 1 when there is one, 0 when there are just right lines
    // or nothing to say.
    EXPECT_EQ(StackCheckExitStatus(true, found.findings), c.finding != nullptr ? 1 : 0);
  }
}

TEST(MappingFindings, GnomesOutputNamingThePanelsMonitorIsRightAndAnyOtherAFinding) {
  // The ids go into the path as lower-case hexadecimal, though they are given in upper case here.
  // GNOME would look for its setting under no other spelling, so a map written elsewhere would
  // have no effect.
  const std::string path = GnomeTouchscreenPath(0x29B6, 0xF222);
  EXPECT_EQ(path, "/org/gnome/desktop/peripherals/touchscreens/29b6:f222/");
  struct Case {
    const char* printed;
    std::optional<Desktop> desktop;
    bool finding;
    const char* text;  // a part of the finding, or of the right line
  };
  // Three empty strings and an empty array both mean that no monitor is set, which is not a
  // finding even with two screens. A monitor is recognised by its whole identity, not by its
  // connector. Without a list of screens a set monitor cannot be found among them, so it is
  // reported as not compared.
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
    // at(0) throws when the right line is missing, which fails the test instead of reading past
    // the end.
    const std::string text = c.finding ? found.findings[0].what : found.right.at(0);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    if (c.finding) {
      EXPECT_EQ(found.findings[0].undo, "quorix-ctl map --screen RIGHT-1");
      EXPECT_TRUE(found.findings[0].mapFixes);
    }
  }
}

// Covers where a map can come from and which one wins: one set at run time goes before the config,
// and in the config the device's own identifier goes before type:touch, even when the type:touch
// line comes later.
TEST(MappingFindings, SwaysMapToOutputIsJudgedAgainstThePanelsScreen) {
  const std::string id = "5943:4393:Optical_Touch_Panel";
  struct Case {
    const char* name;
    // No value means the config could not be read; an empty text means it was read and maps
    // nothing. The first gives no verdict when there is no run-time map either, the second means
    // touches are spread over all screens.
    std::optional<std::string> config;
    std::map<std::string, std::string> runTime;
    std::optional<Desktop> desktop;
    std::string panelScreen;
    const char* finding;  // a part of the one finding's text; nullptr for none
    const char* right;    // a part of the one right line; nullptr for none
  };
  // A map to * is the same as no map, and a line that begins with # does not count. With a single
  // output, an unmapped device gives neither a finding nor a right line, since the whole desktop
  // is that output.
  const Case cases[] = {
      {"nothing maps it",
       "xwayland disable\n",
       {},
       SideBySide(),
       "RIGHT-1",
       "spread over the whole desktop of 2 screens (LEFT-1, RIGHT-1), not only the panel's screen "
       "RIGHT-1",
       nullptr},
      {"quorix-ctl map set it",
       "",
       {{id, "RIGHT-1"}},
       SideBySide(),
       "RIGHT-1",
       nullptr,
       "sway input 5943:4393:Optical_Touch_Panel: mapped to RIGHT-1, the panel's screen"},
      {"set at run time, config not read",
       std::nullopt,
       {{id, "LEFT-1"}},
       SideBySide(),
       "RIGHT-1",
       "mapped to LEFT-1, not the panel's screen RIGHT-1",
       nullptr},
      {"the config maps it by its identifier",
       "input \"" + id + "\" map_to_output RIGHT-1\n",
       {},
       SideBySide(),
       "RIGHT-1",
       nullptr,
       "mapped to RIGHT-1, the panel's screen"},
      {"a block maps every touchscreen elsewhere",
       "input type:touch {\n  map_to_output LEFT-1\n}\n",
       {},
       SideBySide(),
       "RIGHT-1",
       "mapped to LEFT-1, not the panel's screen RIGHT-1",
       nullptr},
      {"its identifier goes before type:touch",
       "input " + id + " map_to_output RIGHT-1\ninput type:touch map_to_output LEFT-1\n",
       {},
       SideBySide(),
       "RIGHT-1",
       nullptr,
       "mapped to RIGHT-1, the panel's screen"},
      {"a run-time map goes before the config",
       "input * map_to_output LEFT-1\n",
       {{id, "RIGHT-1"}},
       SideBySide(),
       "RIGHT-1",
       nullptr,
       "mapped to RIGHT-1, the panel's screen"},
      {"mapped to the whole desktop",
       "input type:touch map_to_output *\n",
       {},
       SideBySide(),
       "RIGHT-1",
       "spread over the whole desktop of 2 screens",
       nullptr},
      {"an output sway does not have",
       "# input type:touch map_to_output LEFT-1\ninput " + id + " map_to_output DP-9\n",
       {},
       SideBySide(),
       "RIGHT-1",
       "mapped to DP-9 (an output sway does not have), not the panel's screen RIGHT-1",
       nullptr},
      {"one output, mapped nowhere", "", {}, OneScreen(), "LEFT-1", nullptr, nullptr},
      {"panel's screen not named, spread",
       "",
       {},
       SideBySide(),
       "",
       "spread over the whole desktop of 2 screens (LEFT-1, RIGHT-1)",
       nullptr},
      {"panel's screen not named, mapped",
       "",
       {{id, "LEFT-1"}},
       SideBySide(),
       "",
       nullptr,
       "mapped to LEFT-1"},
      {"nothing read of sway", std::nullopt, {}, SideBySide(), "RIGHT-1", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The panel's touch interface is two input devices of one name, as sway lists it.
    const SwayMappingView sway{{id, id}, c.config, c.runTime};
    const MappingFindings found = FindSwayMappingFindings(sway, {c.desktop, c.panelScreen});
    // The same identifier is listed twice, yet one finding is expected: devices that sway cannot
    // tell apart are reported once.
    ASSERT_EQ(found.findings.size(), c.finding != nullptr ? 1u : 0u);
    if (c.finding != nullptr) {
      EXPECT_NE(found.findings[0].what.find(c.finding), std::string::npos)
          << found.findings[0].what;
      // Just the beginning is compared, because the cases without a named panel screen have no
      // known screen to put after it.
      EXPECT_EQ(found.findings[0].undo.rfind("quorix-ctl map --screen ", 0), 0u);
    }
    ASSERT_EQ(found.right.size(), c.right != nullptr ? 1u : 0u);
    if (c.right != nullptr) {
      EXPECT_NE(found.right[0].find(c.right), std::string::npos) << found.right[0];
    }
  }
}

TEST(MappingFindings, SwaysAnswersAreRead) {
  // As sway 1.7 answers get_outputs -r (shortened): a disabled output is no screen.
  const auto desktop = ParseSwayOutputs(
      R"([{"name": "HEADLESS-1", "active": true, "scale": 1.0,
           "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}},
          {"name": "HEADLESS-2", "active": true, "scale": 1.0,
           "rect": {"x": 1920, "y": 0, "width": 1920, "height": 1080}},
          {"name": "HDMI-A-1", "active": false, "rect": {"x": 0, "y": 0, "width": 0,
           "height": 0}}])");
  // The value must be there before it is dereferenced below.
  ASSERT_TRUE(desktop.has_value());
  ASSERT_EQ(desktop->screens.size(), 2u);
  EXPECT_EQ(desktop->screens[1].connector, "HEADLESS-2");
  // The position has to be read along with the name, as a screen's place in the desktop is what
  // its rect gives.
  EXPECT_EQ(desktop->screens[1].x, 1920);
  // Text that is not JSON, such as an error message, gives no value instead of a desktop without
  // screens.
  EXPECT_EQ(ParseSwayOutputs("Error: no sway"), std::nullopt);
  // The raw string holds a JSON escape of two characters, backslash and n; the expected text has a
  // real newline, so the escape must be decoded.
  EXPECT_EQ(SwayConfigText(R"({"config": "xwayland disable\n"})"), "xwayland disable\n");
  // Valid JSON of another shape is also no answer, not an empty config.
  EXPECT_EQ(SwayConfigText("[]"), std::nullopt);
}

// The reader has to tell an array with empty strings from an empty array and from text that is no
// array. The last of these gives no value, so that a failed gsettings call is not taken for an
// unset monitor.
TEST(MappingFindings, GsettingsStringArraysAreRead) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(ParseGVariantStrings("['', '', '']"), (Strings{"", "", ""}));
  // GVariant writes the type before an empty array, as its elements cannot show it. The prefix and
  // the final newline must both be accepted.
  EXPECT_EQ(ParseGVariantStrings("@as []\n"), Strings{});
  // Either quote may enclose a string, and a backslash escapes the next character: the third item
  // is c, one backslash and d.
  EXPECT_EQ(ParseGVariantStrings(R"(['A\'s', "b", 'c\\d'])"), (Strings{"A's", "b", "c\\d"}));
  EXPECT_EQ(ParseGVariantStrings("'DEL'"), std::nullopt);
  // An array that is not closed is refused as a whole; the strings read so far are not returned.
  EXPECT_EQ(ParseGVariantStrings("['DEL', 'x'"), std::nullopt);
  EXPECT_EQ(ParseGVariantStrings(""), std::nullopt);
}

// The verdicts differ from sway's in one way: with no screen set on two screens, sway spreads the
// touches, which is a finding, while KWin picks a screen, which is reported among the right lines
// with the command that sets it.
TEST(MappingFindings, KWinsOutputNameIsJudgedAgainstThePanelsScreen) {
  struct Case {
    const char* what;
    // Empty means KWin answered that no screen is set; no value means it did not answer for this
    // device, which is judged separately after the loop.
    std::optional<std::string> output;
    Desktop desktop;
    const char* panelScreen;
    std::size_t findings;
    const char* said;  // in the finding, else in the line of what is right
  };
  // When the panel's screen is not known, a set screen is neither right nor wrong, so it goes to
  // the right lines marked as not compared.
  const Case cases[] = {
      {"the panel's screen", "RIGHT-1", SideBySide(), "RIGHT-1", 0,
       "KWin input device event5 (Panel): mapped to RIGHT-1, the panel's screen"},
      {"another screen", "LEFT-1", SideBySide(), "RIGHT-1", 1,
       "mapped to LEFT-1, not the panel's screen RIGHT-1"},
      {"a screen that is gone", "DP-3", SideBySide(), "RIGHT-1", 1,
       "mapped to DP-3 (a screen KWin does not have), not the panel's screen RIGHT-1"},
      {"none, two screens", "", SideBySide(), "RIGHT-1", 0,
       "no screen set; KWin picks one of the 2 screens itself (quorix-ctl map --screen RIGHT-1 "
       "sets the panel's)"},
      {"none, one screen", "", OneScreen(), "LEFT-1", 0, "event5 (Panel): no screen set"},
      {"the panel's screen not known", "LEFT-1", SideBySide(), "", 0,
       "mapped to LEFT-1 (not compared: the panel's screen is not known)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MappingFindings found = FindKdeMappingFindings({{"/dev/input/event5", "Panel", c.output}},
                                                         {c.desktop, c.panelScreen});
    ASSERT_EQ(found.findings.size(), c.findings);
    // The text is looked for in one list or the other, since a device gives either a finding or a
    // right line in these cases.
    const std::string text = c.findings > 0 ? found.findings[0].what : found.right.at(0);
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    if (c.findings > 0) {
      EXPECT_TRUE(found.findings[0].mapFixes);
      // The full command can be compared, as both cases with a finding have RIGHT-1 as the panel's
      // screen.
      EXPECT_EQ(found.findings[0].undo, "quorix-ctl map --screen RIGHT-1");
    }
  }
  // KWin did not answer for the device: nothing judged.
  const MappingFindings silent = FindKdeMappingFindings(
      {{"/dev/input/event5", "Panel", std::nullopt}}, {SideBySide(), "RIGHT-1"});
  // Both lists must be empty: a right line here would claim something that was never read.
  EXPECT_TRUE(silent.findings.empty() && silent.right.empty());
}

// The D-Bus path is built from the last part of the device's path, which is accepted only as
// "event" followed by digits. Anything else gives an empty path.
TEST(MappingFindings, KWinsAnswersAreRead) {
  EXPECT_EQ(KwinInputDevicePath("/dev/input/event12"), "/org/kde/KWin/InputDevice/event12");
  EXPECT_EQ(KwinInputDevicePath("/dev/input/mouse0"), "");
  EXPECT_EQ(KwinInputDevicePath("/dev/input/event"), "");
  // The name begins like a valid one, so a check of its beginning alone would let the rest through
  // into the object path.
  EXPECT_EQ(KwinInputDevicePath("/dev/input/event1/../../x"), "");
  EXPECT_EQ(ParseBusctlString(R"({"type":"s","data":"DP-1"})"), "DP-1");
  // An empty string is a real answer, "no screen set", and has to stay apart from no value.
  EXPECT_EQ(ParseBusctlString(R"({"type":"s","data":""})"), "");
  // The type is checked too: a well-formed answer that holds a boolean is not an output name.
  EXPECT_EQ(ParseBusctlString(R"({"type":"b","data":true})"), std::nullopt);
  EXPECT_EQ(ParseBusctlString("Failed to get property outputName"), std::nullopt);
}

// The device's own output property names RIGHT-1. It is accepted when that is the panel's screen,
// and is a finding when the panel is on another one.
TEST(MappingFindings, AnOutputPropertyNamingThePanelsScreenIsNoFinding) {
  PanelInputDevice d{"/dev/input/event5", "Panel", "", "RIGHT-1"};
  EXPECT_TRUE(FindStackFindings({d}, {}, "RIGHT-1").empty());
  EXPECT_EQ(FindStackFindings({d}, {}, "LEFT-1").size(), 1u);
  // Without a panel screen to compare with, the property stays a finding, as nothing shows that it
  // is the right one.
  EXPECT_EQ(FindStackFindings({d}, {}).size(), 1u);
}

}  // namespace
}  // namespace quorix
