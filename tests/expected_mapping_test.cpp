// The expected mapping of the panel's touches on a Linux desktop: the monitor's identity from its
// EDID, the setting each desktop takes to map the panel to its screen, and what a setting found
// on the system means. Expected matrices are worked out by hand from where each screen lies in
// the root window and how the panel, turned with its monitor, sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stack/edid.h"

namespace quorix {
namespace {

// ---- EDID ----

struct Descriptor {
  std::uint8_t tag;  // 0xfc name, 0xff serial, 0x10 unused
  std::string text;  // up to 13 bytes; the rest is filled with spaces
};

// A base block with the given PNP bytes, codes and display descriptors, its checksum made right.
std::vector<std::uint8_t> Edid(std::uint8_t pnpHigh, std::uint8_t pnpLow, std::uint16_t product,
                               std::uint32_t serial, const std::vector<Descriptor>& descriptors) {
  std::vector<std::uint8_t> e(128, 0);
  const std::uint8_t header[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
  std::copy(std::begin(header), std::end(header), e.begin());
  e[8] = pnpHigh;
  e[9] = pnpLow;
  e[10] = product & 0xff;
  e[11] = product >> 8;
  for (int k = 0; k < 4; ++k) {
    e[12 + k] = (serial >> (8 * k)) & 0xff;
  }
  e[18] = 1;  // EDID 1.4
  e[19] = 4;
  for (std::size_t d = 0; d < 4; ++d) {
    const std::size_t at = 0x36 + 18 * d;
    const Descriptor descriptor = d < descriptors.size() ? descriptors[d] : Descriptor{0x10, ""};
    e[at + 3] = descriptor.tag;
    for (std::size_t k = 0; k < 13; ++k) {
      e[at + 5 + k] = k < descriptor.text.size() ? descriptor.text[k] : ' ';
    }
  }
  unsigned sum = 0;
  for (std::size_t k = 0; k < 127; ++k) {
    sum += e[k];
  }
  e[127] = (256 - sum % 256) % 256;
  return e;
}

// Dell's PNP code: D=4 E=5 L=12 in five bits each, 0 00100 00101 01100 = 0x10ac.
std::vector<std::uint8_t> Dell(const std::vector<Descriptor>& descriptors) {
  return Edid(0x10, 0xac, 0xa0b1, 0x01020304, descriptors);
}

TEST(DesktopMappingEdid, NamesTheMonitorAsGnomeDoes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> edid;
    EdidIdentity identity;
  };
  std::vector<std::uint8_t> withExtension = Dell({{0xfc, "DELL U2415\n"}});
  withExtension[126] = 1;  // one extension block; the checksum takes the count in
  withExtension[127] -= 1;
  withExtension.resize(256, 0x5a);
  std::vector<std::uint8_t> timingFirst = Dell({{0x10, ""}, {0xfc, "DELL U2415\n"}});
  timingFirst[0x36] = 0x02;  // a detailed timing whose fourth byte looks like a name tag
  timingFirst[0x37] = 0x3a;
  timingFirst[0x36 + 3] = 0xfc;
  timingFirst[127] -= 0x02 + 0x3a + 0xfc - 0x10;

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
      {"spaces before the line feed", Dell({{0xfc, "PANEL  \n"}}), {"DEL", "PANEL", "0x01020304"}},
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
    ASSERT_TRUE(identity.has_value()) << c.name;
    EXPECT_EQ(*identity, c.identity) << c.name << ": " << identity->vendor << " / "
                                     << identity->product << " / " << identity->serial;
  }
}

TEST(DesktopMappingEdid, RejectsWhatIsNoEdid) {
  const std::vector<std::uint8_t> good = Dell({{0xfc, "DELL U2415\n"}});
  std::vector<std::uint8_t> badHeader = good;
  badHeader[0] = 0xff;
  badHeader[127] -= 0xff;  // the sum still right: only the header is wrong
  std::vector<std::uint8_t> badSum = good;
  badSum[127] ^= 0x01;
  const std::vector<std::uint8_t> cases[] = {
      {}, std::vector<std::uint8_t>(good.begin(), good.begin() + 127), badHeader, badSum};
  for (const std::vector<std::uint8_t>& edid : cases) {
    EXPECT_FALSE(ParseEdid(edid).has_value()) << edid.size() << " bytes";
  }
}

}  // namespace
}  // namespace quorix
