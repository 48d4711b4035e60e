// The stack check's own part: which udev settings and X input properties on the panel's input
// devices count as findings, what their text says, and the exit status.
#include <gtest/gtest.h>

#include "stack/stack_check.h"

namespace quorix {
namespace {

TEST(StackCheck, IdentityMatrixIsTheOnlyMatrixLeftAlone) {
  struct Case {
    const char* values;
    bool identity;
  };
  const Case cases[] = {
      {"1 0 0 0 1 0", true},
      {"1.0 0.0 0 -0 1.0000000 0", true},
      {"1 0 0 0 1 0 0 0 1", true},
      {"  1 0 0   0 1 0 ", true},
      {"1 0 0.0000001 0 1 0", true},        // within the tolerance
      {"1.02 0 -0.01 0 0.98 0.01", false},  // a calibration on top of the panel's
      {"0 1 0 -1 0 1", false},              // turned by a quarter
      {"1 0 0 0 1 0 0 0 2", false},         // bottom row not 0 0 1
      {"1 0 0 0 1", false},                 // too few
      {"1 0 0 0 1 0 0", false},             // neither six nor nine
      {"1 0 0 0 1 x", false},               // not a number
      {"1 0 0 0 1 nan", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIdentityMatrix(c.values), c.identity) << '"' << c.values << '"';
  }
}

TEST(StackCheck, FindingsNameTheSettingTheDeviceTheRuleAndTheWayBack) {
  const PanelInputDevice touch{"/dev/input/event5", "Panel Touchscreen", "", ""};
  PanelInputDevice crooked = touch;
  crooked.calibrationMatrix = "1.02 0 -0.01 0 0.98 0.01";
  PanelInputDevice identity = touch;
  identity.calibrationMatrix = "1 0 0 0 1 0";
  PanelInputDevice mapped = touch;
  mapped.output = "HDMI-1";
  const UdevRuleFiles rules{{"/etc/udev/rules.d/99-touch.rules"}, {}};

  struct Case {
    const char* name;
    std::vector<PanelInputDevice> devices;
    bool panelFound;
    std::vector<std::string> whats;  // the findings' first lines
    int status;
  };
  const Case cases[] = {
      {"no panel", {}, false, {}, 2},
      {"a panel whose input devices udev does not know", {}, true, {}, 0},
      {"nothing set", {touch, touch}, true, {}, 0},
      {"the identity matrix", {identity}, true, {}, 0},
      {"a matrix",
       {touch, crooked},
       true,
       {"LIBINPUT_CALIBRATION_MATRIX=\"1.02 0 -0.01 0 0.98 0.01\" on /dev/input/event5 "
        "(Panel Touchscreen)"},
       1},
      {"an output and a matrix on one device",
       {[&] {
         PanelInputDevice both = crooked;
         both.output = "HDMI-1";
         return both;
       }()},
       true,
       {"LIBINPUT_CALIBRATION_MATRIX=\"1.02 0 -0.01 0 0.98 0.01\" on /dev/input/event5 "
        "(Panel Touchscreen)",
        "WL_OUTPUT=\"HDMI-1\" on /dev/input/event5 (Panel Touchscreen)"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<StackFinding> findings = FindStackFindings(c.devices, rules);
    std::vector<std::string> whats;
    for (const StackFinding& f : findings) {
      whats.push_back(f.what);
    }
    EXPECT_EQ(whats, c.whats);
    EXPECT_EQ(StackCheckExitStatus(c.panelFound, findings), c.status);
  }

  // Where: the rule file that names the property, else udev itself; the way back reloads udev.
  const std::vector<StackFinding> both = FindStackFindings({crooked, mapped}, rules);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].where, "udev rule /etc/udev/rules.d/99-touch.rules");
  EXPECT_NE(both[0].undo.find("remove the assignment of LIBINPUT_CALIBRATION_MATRIX from "
                              "/etc/udev/rules.d/99-touch.rules"),
            std::string::npos)
      << both[0].undo;
  EXPECT_NE(both[1].where.find("no rule file"), std::string::npos) << both[1].where;
  for (const StackFinding& f : both) {
    EXPECT_NE(f.undo.find("udevadm control --reload && udevadm trigger"), std::string::npos);
  }
  const std::string text = StackCheckText({crooked, mapped}, both);
  EXPECT_EQ(text.rfind("2 settings change the panel's calibrated touches:\n", 0), 0u) << text;
  EXPECT_NE(text.find("  set in: udev rule /etc/udev/rules.d/99-touch.rules\n"), std::string::npos);
  EXPECT_EQ(StackCheckText({touch}, {}),
            "Nothing is applied on top of the panel's touches (1 input device checked).\n");
}

}  // namespace
}  // namespace quorix
