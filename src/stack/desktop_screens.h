// The desktop as the platform reports it: each screen (monitor) with its connector, where it is
// laid out, how it is turned and which monitor it is by its EDID, and the size of the whole. The
// expected mapping of the panel's touches (expected_mapping.h) is computed from these.
#pragma once

#include <string>
#include <vector>

namespace quorix {

// A monitor's identity as GNOME (mutter) names it from the EDID: the three-letter PNP vendor
// code ("DEL"), the product name ("DELL U2415", or the product code as "0x%04x" when the EDID
// has no name) and the serial ("ABC123", or the numeric serial as "0x%08x" when the EDID has no
// serial string). See edid.h.
struct EdidIdentity {
  std::string vendor;
  std::string product;
  std::string serial;

  bool operator==(const EdidIdentity&) const = default;
};

// A screen's rotation as RandR has it: counter-clockwise, so `xrandr --rotate left` is Deg90
// and `--rotate right` is Deg270.
enum class ScreenRotation { Deg0, Deg90, Deg180, Deg270 };

struct DesktopScreen {
  std::string connector;  // the output's name: "DP-1", "HDMI-A-1", "eDP-1"
  // The screen's rectangle in the X root window (the compositor's layout under Wayland), in
  // pixels as laid out: after rotation and scaling, so a 1920x1080 monitor turned to portrait
  // is 1080 wide and 1920 high.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  ScreenRotation rotation = ScreenRotation::Deg0;
  bool reflectX = false;  // RandR's RR_Reflect_X
  bool reflectY = false;  // RandR's RR_Reflect_Y
  double scale = 1.0;     // the compositor's scale (1, 1.5, 2...): already in the rectangle
  EdidIdentity identity;
};

struct Desktop {
  std::vector<DesktopScreen> screens;
  // The X screen (root window) in pixels: what DisplayWidth/DisplayHeight give, which covers
  // every screen's rectangle and may be larger.
  int rootWidth = 0;
  int rootHeight = 0;
};

}  // namespace quorix
