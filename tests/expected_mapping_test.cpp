// The expected mapping of the panel's touches on a Linux desktop: the monitor's identity from its
// EDID, the setting each desktop takes to map the panel to its screen, and what a setting found
// on the system means. Expected matrices are worked out by hand from where each screen lies in
// the root window and how the panel, turned with its monitor, sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "stack/edid.h"
#include "stack/expected_mapping.h"

namespace quorix {
namespace {

// ---- EDID ----

struct Descriptor {
  // The parser tests lean on these tags to steer the fallbacks: without 0xfc the product code is
  // expected as the product, without 0xff the serial number as the serial.
  std::uint8_t tag;  // 0xfc name, 0xff serial, 0x10 unused
  std::string text;  // up to 13 bytes; the rest is filled with spaces
};

// A base block with the given PNP bytes, codes and display descriptors, its checksum made right.
std::vector<std::uint8_t> Edid(std::uint8_t pnpHigh, std::uint8_t pnpLow, std::uint16_t product,
                               std::uint32_t serial, const std::vector<Descriptor>& descriptors) {
  // Bytes not written below stay zero, among them the extension count at 126, so the block stands
  // alone unless a test changes it.
  std::vector<std::uint8_t> e(128, 0);
  const std::uint8_t header[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
  std::copy(std::begin(header), std::end(header), e.begin());
  e[8] = pnpHigh;
  e[9] = pnpLow;
  // Product and serial are stored low byte first: 0xa0b1 becomes b1 a0, and 0x01020304 becomes 04
  // 03 02 01. The PNP code goes high byte first, which is why it comes in as two separate bytes.
  e[10] = product & 0xff;
  e[11] = product >> 8;
  for (int k = 0; k < 4; ++k) {
    e[12 + k] = (serial >> (8 * k)) & 0xff;
  }
  e[18] = 1;  // EDID 1.4
  e[19] = 4;
  for (std::size_t d = 0; d < 4; ++d) {
    // The four 18-byte slots start at 0x36, 0x48, 0x5a and 0x6c; the last ends at 0x7d, just
    // before the extension count and the checksum.
    const std::size_t at = 0x36 + 18 * d;
    // Slots the caller leaves out become unused descriptors. A fifth descriptor would be left out
    // without notice.
    const Descriptor descriptor = d < descriptors.size() ? descriptors[d] : Descriptor{0x10, ""};
    // The slot's first three bytes stay zero. Zeros in the first two are what tell a display
    // descriptor from a detailed timing, so the tag counts only with them.
    e[at + 3] = descriptor.tag;
    for (std::size_t k = 0; k < 13; ++k) {
      // Longer text is cut at 13 bytes. "DELL U2415\n" has 11, so two spaces follow its line feed,
      // and the parser has to stop at the line feed to get the expected name.
      e[at + 5 + k] = k < descriptor.text.size() ? descriptor.text[k] : ' ';
    }
  }
  unsigned sum = 0;
  for (std::size_t k = 0; k < 127; ++k) {
    sum += e[k];
  }
  // All 128 bytes must add up to 0 modulo 256. The outer modulo covers a sum that is already a
  // multiple of 256, where 256 - 0 would not fit the byte; a sum of 0x1f0 leaves 240 and gives 16.
  e[127] = (256 - sum % 256) % 256;
  return e;
}

// Dell's PNP code: D=4 E=5 L=12 in five bits each, 0 00100 00101 01100 = 0x10ac.
std::vector<std::uint8_t> Dell(const std::vector<Descriptor>& descriptors) {
  // The product code and serial number are fixed, so a case that falls back to them expects
  // "0xa0b1" and "0x01020304".
  return Edid(0x10, 0xac, 0xa0b1, 0x01020304, descriptors);
}

TEST(DesktopMappingEdid, NamesTheMonitorAsGnomeDoes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> edid;
    EdidIdentity identity;
  };
  // The count goes up by one and the checksum down by one, so the first 128 bytes still add up to
  // 0. The added 128 bytes of 0x5a hold no descriptor text, so the name can come only from the
  // base block.
  std::vector<std::uint8_t> withExtension = Dell({{0xfc, "DELL U2415\n"}});
  withExtension[126] = 1;  // one extension block; the checksum takes the count in
  withExtension[127] -= 1;
  withExtension.resize(256, 0x5a);
  // The unused first slot is turned into the timing, which puts it ahead of the real name. A
  // parser going by the tag alone would meet this slot's blank text first.
  std::vector<std::uint8_t> timingFirst = Dell({{0x10, ""}, {0xfc, "DELL U2415\n"}});
  timingFirst[0x36] = 0x02;  // a detailed timing whose fourth byte looks like a name tag
  timingFirst[0x37] = 0x3a;
  timingFirst[0x36 + 3] = 0xfc;
  // The changed bytes were 0, 0 and 0x10, so the sum grew by 2 + 58 + 252 - 16 = 296. Taking that
  // from a byte wraps modulo 256, a net 40, which is just what the checksum needs.
  timingFirst[127] -= 0x02 + 0x3a + 0xfc - 0x10;

  // Product and serial fall back independently of each other: the code as four hex digits, the
  // number as eight, so 123456 becomes "0x0001e240" and zero is still written out. The NUL case
  // gives its length of 6 because a plain literal would end at the NUL.
  const Case cases[] = {
      {"name and serial strings",
       Dell({{0xfc, "DELL U2415\n"}, {0xff, "ABC123\n"}}),
       {"DEL", "DELL U2415", "ABC123"}},
      {"LG's code: G=7 S=19 M=13 is 0x1e6d",
       Edid(0x1e, 0x6d, 0x5b09, 123456, {{0xfc, "LG ULTRAFINE\n"}}),
       {"GSM", "LG ULTRAFINE", "0x0001e240"}},
      {"no serial string: the number",
       Dell({{0xfc, "DELL U2415\n"}}),
       {"DEL", "DELL U2415", "0x01020304"}},
      {"an empty serial string: the number",
       Dell({{0xfc, "DELL U2415\n"}, {0xff, "\n"}}),
       {"DEL", "DELL U2415", "0x01020304"}},
      {"serial number zero", Edid(0x10, 0xac, 0xa0b1, 0, {}), {"DEL", "0xa0b1", "0x00000000"}},
      {"no name: the product code", Dell({{0xff, "ABC123\n"}}), {"DEL", "0xa0b1", "ABC123"}},
      {"thirteen letters, no line feed",
       Dell({{0xfc, "ABCDEFGHIJKLM"}}),
       {"DEL", "ABCDEFGHIJKLM", "0x01020304"}},
      {"spaces before the line feed kept",
       Dell({{0xfc, "PANEL  \n"}}),
       {"DEL", "PANEL  ", "0x01020304"}},
      {"NULs read as spaces",
       Dell({{0xfc, std::string("AB\0CD\n", 6)}}),
       {"DEL", "AB CD", "0x01020304"}},
      {"UTF-8 kept",
       Dell({{0xfc,
              "\xc3\x89"
              "cran\n"}}),
       {"DEL",
        "\xc3\x89"
        "cran",
        "0x01020304"}},
      {"not UTF-8: the product code",
       Dell({{0xfc,
              "\xff"
              "cran\n"}}),
       {"DEL", "0xa0b1", "0x01020304"}},
      {"a detailed timing is no descriptor", timingFirst, {"DEL", "DELL U2415", "0x01020304"}},
      {"extension blocks left aside", withExtension, {"DEL", "DELL U2415", "0x01020304"}},
  };
  for (const Case& c : cases) {
    const std::optional<EdidIdentity> identity = ParseEdid(c.edid);
    // The identity is dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(identity.has_value()) << c.name;
    EXPECT_EQ(*identity, c.identity) << c.name << ": " << identity->vendor << " / "
                                     << identity->product << " / " << identity->serial;
  }
}

TEST(DesktopMappingEdid, RejectsWhatIsNoEdid) {
  // The rejected blocks are made from this valid one, each with a single defect, so that a
  // rejection can be put down to that defect.
  const std::vector<std::uint8_t> good = Dell({{0xfc, "DELL U2415\n"}});
  std::vector<std::uint8_t> badHeader = good;
  badHeader[0] = 0xff;
  badHeader[127] -= 0xff;  // the sum still right: only the header is wrong
  std::vector<std::uint8_t> badSum = good;
  // Flipping the lowest bit moves the sum by exactly one, up or down, so it can't remain a
  // multiple of 256.
  badSum[127] ^= 0x01;
  // The second case is one byte short of a base block; its checksum byte is the one cut off.
  const std::vector<std::uint8_t> cases[] = {
      {}, std::vector<std::uint8_t>(good.begin(), good.begin() + 127), badHeader, badSum};
  for (const std::vector<std::uint8_t>& edid : cases) {
    EXPECT_FALSE(ParseEdid(edid).has_value()) << edid.size() << " bytes";
  }
}

// ---- The X matrix ----

DesktopScreen Screen(const char* connector, int x, int y, int width, int height,
                     ScreenRotation rotation = ScreenRotation::Deg0) {
  // Width and height are those of the rectangle in the root window, so a monitor turned by a
  // quarter is passed as 1080x1920. Identity, scale and mirroring keep their defaults until a
  // caller sets them.
  DesktopScreen s;
  s.connector = connector;
  s.x = x;
  s.y = y;
  s.width = width;
  s.height = height;
  s.rotation = rotation;
  return s;
}

// A matrix is three rows of three, taking the panel's x and y, each from 0 to 1, to fractions of
// the root window: x' = m[0]x + m[1]y + m[2], y' = m[3]x + m[4]y + m[5]. The desktop's two numbers
// after the screens are the root's width and height.
struct Layout {
  const char* name;
  Desktop desktop;
  std::vector<XMatrix> matrices;  // each screen's, in order
};

// Two tests use this table: one compares the computed matrices, the other looks layouts up by name
// and judges printed matrices against their screens. A changed name, rectangle or screen order
// therefore touches both.
std::vector<Layout> Layouts() {
  DesktopScreen hiDpi = Screen("eDP-1", 0, 0, 1920, 1080);  // 3840x2160 at scale 2
  hiDpi.scale = 2;
  DesktopScreen mirrored = Screen("DP-1", 0, 0, 1920, 1080);
  mirrored.reflectX = true;
  // Mirroring replaces x' by 1 - x'. Turned left alone, a screen filling the root has x' = 1 - y;
  // mirrored, that becomes 1 - (1 - y) = y, hence the first row 0, 1, 0.
  DesktopScreen leftMirrored = Screen("DP-1", 0, 0, 1080, 1920, ScreenRotation::Deg90);
  leftMirrored.reflectX = true;
  // Kept as a fraction because the comparison allows only 1e-9; 0.333333 would be off by about
  // 3e-7.
  const double third = 1.0 / 3;
  // To check a turned entry, follow the panel's corners. In "second turned right", (0, 0) goes to
  // (0.64, 1), the bottom left of the second screen, and (1, 1) goes to (1, 0), its top right. The
  // unturned screen beside it takes 1920/3000 = 0.64 of the width and 1080/1920 = 0.5625 of the
  // height.
  return {
      {"one screen",
       {{Screen("DP-1", 0, 0, 1920, 1080)}, 1920, 1080},
       {{1, 0, 0, 0, 1, 0, 0, 0, 1}}},
      {"side by side",
       {{Screen("DP-1", 0, 0, 1920, 1080), Screen("HDMI-A-1", 1920, 0, 1920, 1080)}, 3840, 1080},
       {{0.5, 0, 0, 0, 1, 0, 0, 0, 1}, {0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}}},
      {"stacked",
       {{Screen("DP-1", 0, 0, 1920, 1080), Screen("DP-2", 0, 1080, 1920, 1080)}, 1920, 2160},
       {{1, 0, 0, 0, 0.5, 0, 0, 0, 1}, {1, 0, 0, 0, 0.5, 0.5, 0, 0, 1}}},
      // The root is 1280 high: 1080/1280 = 0.84375, 200/1280 = 0.15625.
      {"second lower by 200",
       {{Screen("DP-1", 0, 0, 1920, 1080), Screen("DP-2", 1920, 200, 1920, 1080)}, 3840, 1280},
       {{0.5, 0, 0, 0, 0.84375, 0, 0, 0, 1}, {0.5, 0, 0.5, 0, 0.84375, 0.15625, 0, 0, 1}}},
      // The root is 4480 wide: 2560 is 4/7 of it, 1920 3/7; 1080 is 3/4 of 1440.
      {"2560x1440 and 1920x1080",
       {{Screen("DP-1", 0, 0, 2560, 1440), Screen("HDMI-A-1", 2560, 0, 1920, 1080)}, 4480, 1440},
       {{4.0 / 7, 0, 0, 0, 1, 0, 0, 0, 1}, {3.0 / 7, 0, 4.0 / 7, 0, 0.75, 0, 0, 0, 1}}},
      // Turned right, the monitor's top edge is on its left: the panel's y runs along the
      // screen's x (1080/3000 = 0.36 wide from 0.64), its x up from the bottom.
      {"second turned right",
       {{Screen("DP-1", 0, 0, 1920, 1080),
         Screen("DP-2", 1920, 0, 1080, 1920, ScreenRotation::Deg270)},
        3000,
        1920},
       {{0.64, 0, 0, 0, 0.5625, 0, 0, 0, 1}, {0, 0.36, 0.64, -1, 0, 1, 0, 0, 1}}},
      // Turned left, the top edge is on the right: the panel's y runs leftwards from the
      // screen's right edge, its x downwards.
      {"second turned left",
       {{Screen("DP-1", 0, 0, 1920, 1080),
         Screen("DP-2", 1920, 0, 1080, 1920, ScreenRotation::Deg90)},
        3000,
        1920},
       {{0.64, 0, 0, 0, 0.5625, 0, 0, 0, 1}, {0, -0.36, 1, 1, 0, 0, 0, 0, 1}}},
      {"upside down",
       {{Screen("DP-1", 0, 0, 1920, 1080, ScreenRotation::Deg180)}, 1920, 1080},
       {{-1, 0, 1, 0, -1, 1, 0, 0, 1}}},
      {"mirrored left to right", {{mirrored}, 1920, 1080}, {{-1, 0, 1, 0, 1, 0, 0, 0, 1}}},
      // Turned left and then mirrored: the panel's y now runs rightwards from the left edge.
      {"turned left and mirrored", {{leftMirrored}, 1080, 1920}, {{0, 1, 0, 1, 0, 0, 0, 0, 1}}},
      // The rectangle is the logical one; the scale does not enter the matrix.
      {"scale 2 beside scale 1",
       {{hiDpi, Screen("DP-1", 1920, 0, 1920, 1080)}, 3840, 1080},
       {{0.5, 0, 0, 0, 1, 0, 0, 0, 1}, {0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}}},
      // Two screens in a root three screens wide (a third switched off).
      {"root wider than the screens",
       {{Screen("DP-1", 0, 0, 1920, 1080), Screen("DP-2", 1920, 0, 1920, 1080)}, 5760, 1080},
       {{third, 0, 0, 0, 1, 0, 0, 0, 1}, {third, 0, third, 0, 1, 0, 0, 0, 1}}},
  };
}

TEST(DesktopMappingX, MatrixIsWhatMapToOutputSets) {
  for (const Layout& layout : Layouts()) {
    // The loop uses one index for both lists, so a layout with a matrix too many or too few must
    // stop here.
    ASSERT_EQ(layout.matrices.size(), layout.desktop.screens.size()) << layout.name;
    for (std::size_t s = 0; s < layout.matrices.size(); ++s) {
      const DesktopScreen& screen = layout.desktop.screens[s];
      const XMatrix m = XMapToOutputMatrix(layout.desktop, screen);
      for (std::size_t k = 0; k < 9; ++k) {
        // The tolerance takes up floating-point rounding in the divisions and lets -0.0 pass for
        // 0.
        EXPECT_NEAR(m[k], layout.matrices[s][k], 1e-9)
            << layout.name << ", " << screen.connector << ", number " << k;
      }
    }
  }
}

TEST(DesktopMappingX, ArgumentsAreNineShortNumbers) {
  struct Case {
    XMatrix matrix;
    const char* arguments;
  };
  // The expected text has up to nine significant digits and no trailing zeros. The -0.0 entry must
  // come out as "0", where ordinary number formatting would keep the sign.
  const Case cases[] = {
      {{0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}, "0.5 0 0.5 0 1 0 0 0 1"},
      {{0, -0.36, 1, 1, -0.0, 0, 0, 0, 1}, "0 -0.36 1 1 0 0 0 0 1"},
      {{3.0 / 7, 0, 4.0 / 7, 0, 0.75, 0, 0, 0, 1}, "0.428571429 0 0.571428571 0 0.75 0 0 0 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XMatrixArguments(c.matrix), c.arguments);
  }
}

// The result refers into the caller's vector, which has to outlive it; passing Layouts() directly
// would leave it dangling.
const Layout& LayoutNamed(const std::vector<Layout>& layouts, std::string_view name) {
  for (const Layout& l : layouts) {
    if (l.name == name) {
      return l;
    }
  }
  // A mistyped layout name in a case then fails the test instead of checking some other layout.
  throw std::logic_error("no layout " + std::string(name));
}

TEST(DesktopMappingX, SetMatrixAgainstThePanelsScreen) {
  const std::vector<Layout> layouts = Layouts();
  struct Case {
    const char* layout;
    // An index into the layout's screens. The expected `screen` below is the connector whose
    // mapping the matrix matches, and is empty when it matches none.
    std::size_t panel;    // the panel's screen
    const char* printed;  // as `xinput list-props` prints it
    MappingVerdict verdict;
    const char* screen;
  };
  const char* identity =
      "1.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, "
      "0.000000, 0.000000, 1.000000";
  // The identity is right only where one screen fills the root; with two it spreads the panel over
  // both. The tolerance has to lie between two cases: 0.428571 is about 4e-7 from 3/7 and passes,
  // while 0.501 for 0.5 does not. Commas and plain spaces both separate numbers, and a list of six
  // or ten numbers, a word or an empty string gives Other.
  const Case cases[] = {
      {"one screen", 0, identity, MappingVerdict::Right, "DP-1"},
      {"side by side", 1, identity, MappingVerdict::SpreadOverDesktop, ""},
      {"side by side", 1,
       "0.500000, 0.000000, 0.500000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, 1.000000",
       MappingVerdict::Right, "HDMI-A-1"},
      {"side by side", 1,
       "0.500000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, 1.000000",
       MappingVerdict::OtherScreen, "DP-1"},
      {"side by side", 0, "0.5 0 0 0 1 0 0 0 1", MappingVerdict::Right, "DP-1"},
      {"side by side", 1, "0.5 0 0.501 0 1 0 0 0 1", MappingVerdict::Other, ""},
      {"stacked", 1, "1 0 0 0 0.5 0 0 0 1", MappingVerdict::OtherScreen, "DP-1"},
      {"second lower by 200", 1, "0.5 0 0.5 0 0.84375 0.15625 0 0 1", MappingVerdict::Right,
       "DP-2"},
      {"second lower by 200", 1, "0.5 0 0.5 0 1 0 0 0 1", MappingVerdict::Other, ""},
      // six decimals are within the tolerance of 3/7 and 4/7
      {"2560x1440 and 1920x1080", 1,
       "0.428571, 0.000000, 0.571429, 0.000000, 0.750000, 0.000000, 0.000000, 0.000000, 1.000000",
       MappingVerdict::Right, "HDMI-A-1"},
      {"second turned right", 1,
       "0.000000, 0.360000, 0.640000, -1.000000, 0.000000, 1.000000, 0.000000, 0.000000, 1.000000",
       MappingVerdict::Right, "DP-2"},
      // mapped as if turned the other way: no screen's mapping
      {"second turned right", 1, "0 -0.36 1 1 0 0 0 0 1", MappingVerdict::Other, ""},
      {"second turned right", 0, "0 0.36 0.64 -1 0 1 0 0 1", MappingVerdict::OtherScreen, "DP-2"},
      {"one screen", 0, "1.02 0 -0.01 0 0.98 0.01 0 0 1", MappingVerdict::Other, ""},
      {"one screen", 0, "1 0 0 0 1 0", MappingVerdict::Other, ""},
      {"one screen", 0, "1 0 0 0 1 0 0 0 1 0", MappingVerdict::Other, ""},
      {"one screen", 0, "1 0 0 0 one 0 0 0 1", MappingVerdict::Other, ""},
      {"one screen", 0, "", MappingVerdict::Other, ""},
  };
  for (const Case& c : cases) {
    const Desktop& desktop = LayoutNamed(layouts, c.layout).desktop;
    // The panel's screen is taken from the same desktop, so its rectangle and the root size belong
    // together.
    const MappingCheck check = CheckXMatrix(c.printed, desktop, desktop.screens[c.panel]);
    EXPECT_EQ(check.verdict, c.verdict) << c.layout << ": " << c.printed;
    EXPECT_EQ(check.screen, c.screen) << c.layout << ": " << c.printed;
  }
}

// ---- GNOME, KDE, sway, weston ----

Desktop TwoMonitors(const EdidIdentity& first, const EdidIdentity& second) {
  // The second screen, HDMI-A-1, plays the panel's in the tests below, which pass `screens.back()`
  // as the panel.
  Desktop d{
      {Screen("DP-1", 0, 0, 1920, 1080), Screen("HDMI-A-1", 1920, 0, 1920, 1080)}, 3840, 1080};
  d.screens[0].identity = first;
  d.screens[1].identity = second;
  return d;
}

TEST(DesktopMappingGnome, OutputValueIsAListOfThreeQuotedStrings) {
  struct Case {
    EdidIdentity identity;
    const char* value;
  };
  const Case cases[] = {
      {{"DEL", "DELL U2415", "ABC123"}, "['DEL', 'DELL U2415', 'ABC123']"},
      {{"GSM", "0x5b09", "0x0001e240"}, "['GSM', '0x5b09', '0x0001e240']"},
      {{"ACR", "Bob's \\ 24\"", "A\tB"}, "['ACR', 'Bob\\'s \\\\ 24\"', 'A\\tB']"},
      {{"", "", ""}, "['', '', '']"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GnomeOutputValue(c.identity), c.value);
  }
}

TEST(DesktopMappingGnome, SetOutputAgainstThePanelsScreen) {
  const EdidIdentity dell{"DEL", "DELL U2415", "ABC123"};
  const EdidIdentity lg{"GSM", "LG ULTRAFINE", "0x0001e240"};
  const Desktop two = TwoMonitors(dell, lg);
  // Both monitors have the same vendor, product and serial, so only the connector can tell which
  // is meant.
  const Desktop twins = TwoMonitors(dell, dell);
  // Dropping the last screen leaves DP-1 as `screens.back()`, so here it is the panel's. The root
  // is narrowed with it, so that the screen still fills it.
  Desktop one = two;
  one.screens.pop_back();
  one.rootWidth = 1920;

  struct Case {
    const char* name;
    const Desktop* desktop;
    // Vendor, product, serial and, optionally, a fourth string with the connector.
    std::vector<std::string> output;
    MappingVerdict verdict;
    const char* screen;
  };
  // Three empty strings mean unset, which is right only when there is no other screen to land on.
  // A monitor that isn't there is reported by its three strings joined with spaces. In the last
  // case the connector names the other screen, but the identity already matches just one monitor
  // and decides.
  const Case cases[] = {
      {"unset, one screen", &one, {"", "", ""}, MappingVerdict::Right, "DP-1"},
      {"unset, two screens", &two, {"", "", ""}, MappingVerdict::DefaultOutput, ""},
      {"too few strings: ignored",
       &two,
       {"GSM", "LG ULTRAFINE"},
       MappingVerdict::DefaultOutput,
       ""},
      {"the panel's",
       &two,
       {"GSM", "LG ULTRAFINE", "0x0001e240"},
       MappingVerdict::Right,
       "HDMI-A-1"},
      {"the other", &two, {"DEL", "DELL U2415", "ABC123"}, MappingVerdict::OtherScreen, "DP-1"},
      {"trailing spaces aside",
       &two,
       {"DEL", "DELL U2415  ", "ABC123"},
       MappingVerdict::OtherScreen,
       "DP-1"},
      {"no such monitor",
       &two,
       {"DEL", "DELL U2415", "XYZ"},
       MappingVerdict::UnknownScreen,
       "DEL DELL U2415 XYZ"},
      {"identical monitors, the other's connector",
       &twins,
       {"DEL", "DELL U2415", "ABC123", "DP-1"},
       MappingVerdict::OtherScreen,
       "DP-1"},
      {"identical monitors, the panel's connector",
       &twins,
       {"DEL", "DELL U2415", "ABC123", "HDMI-A-1"},
       MappingVerdict::Right,
       "HDMI-A-1"},
      {"a connector only tells identical monitors apart",
       &two,
       {"GSM", "LG ULTRAFINE", "0x0001e240", "DP-1"},
       MappingVerdict::Right,
       "HDMI-A-1"},
  };
  for (const Case& c : cases) {
    const MappingCheck check = CheckGnomeOutput(c.output, *c.desktop, c.desktop->screens.back());
    EXPECT_EQ(check.verdict, c.verdict) << c.name;
    EXPECT_EQ(check.screen, c.screen) << c.name;
  }
}

TEST(DesktopMappingOutputName, SetNameAgainstThePanelsScreen) {
  // Empty identities will do, since these settings name a screen by its connector alone.
  const Desktop two = TwoMonitors({}, {});
  Desktop one = two;
  one.screens.pop_back();
  one.rootWidth = 1920;
  struct Case {
    const Desktop* desktop;
    const char* name;
    MappingVerdict verdict;
    const char* screen;
  };
  // An empty name means unset and is right only with a single screen. Names are compared with
  // their case, so "hdmi-a-1" is unknown although HDMI-A-1 exists, and an unknown name is handed
  // back as it was set.
  const Case cases[] = {
      {&one, "", MappingVerdict::Right, "DP-1"},
      {&two, "", MappingVerdict::DefaultOutput, ""},
      {&two, "HDMI-A-1", MappingVerdict::Right, "HDMI-A-1"},
      {&two, "DP-1", MappingVerdict::OtherScreen, "DP-1"},
      {&two, "DP-3", MappingVerdict::UnknownScreen, "DP-3"},
      {&two, "hdmi-a-1", MappingVerdict::UnknownScreen, "hdmi-a-1"},
  };
  for (const Case& c : cases) {
    const MappingCheck check = CheckOutputName(c.name, *c.desktop, c.desktop->screens.back());
    EXPECT_EQ(check.verdict, c.verdict) << '"' << c.name << '"';
    EXPECT_EQ(check.screen, c.screen) << '"' << c.name << '"';
  }
}

TEST(DesktopMappingOutputName, EachDesktopNamesTheConnector) {
  // The connector goes into all three forms unchanged; only the text around it differs. Sway's
  // line also needs the input's identifier, in the form the next test checks.
  const DesktopScreen panel = Screen("HDMI-A-1", 1920, 0, 1920, 1080);
  EXPECT_EQ(KdeOutputName(panel), "HDMI-A-1");
  EXPECT_EQ(WestonOutputProperty(panel), "WL_OUTPUT=HDMI-A-1");
  EXPECT_EQ(SwayMapToOutputLine("1267:12345:Optical_Touch_Panel", panel),
            "input \"1267:12345:Optical_Touch_Panel\" map_to_output HDMI-A-1");
}

TEST(DesktopMappingOutputName, SwayIdentifier) {
  struct Case {
    std::uint16_t vendor;
    std::uint16_t product;
    const char* name;
    const char* identifier;
  };
  // Vendor and product are written in decimal: 0x1234 is 4660 and 0xabcd is 43981. White space at
  // either end of the name is dropped, and a space or tab inside becomes an underscore. The
  // accented letter is two bytes in UTF-8 and gives two underscores, while brackets and # stay. An
  // empty name still leaves the second colon.
  const Case cases[] = {
      {1267, 12345, "Optical Touch Panel", "1267:12345:Optical_Touch_Panel"},
      {0x1234, 0xabcd, "  Panel\tTouch \n", "4660:43981:Panel_Touch"},
      {0x1234, 0xabcd,
       "\xc3\x89"
       "cran",
       "4660:43981:__cran"},
      {0, 0, "Panel (Touch) #2", "0:0:Panel_(Touch)_#2"},
      {65535, 1, "", "65535:1:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwayInputIdentifier(c.vendor, c.product, c.name), c.identifier);
  }
}

}  // namespace
}  // namespace quorix
