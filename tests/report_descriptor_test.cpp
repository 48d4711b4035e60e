// Reading HID report descriptors: the panel's two interfaces, look-alikes of its vendor interface,
// and descriptors that are malformed or cut short.
#include "device/report_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "sim/touch_interface.h"
#include "sim/vendor_interface.h"

namespace quorix {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Vendor() {
  const auto d = sim::VendorReportDescriptor();
  return {d.begin(), d.end()};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// A collection with usage page item `page`, an input of `in` and an output of `out` reports of
// the report size that `head` (global or long items) leaves.
Bytes VendorLike(Bytes page, std::uint8_t in, std::uint8_t out, Bytes head = {0x75, 0x08}) {
  return Concat({head,
                 page,
                 {0x09, 0x01, 0xA1, 0x01, 0x95, in, 0x09, 0x01, 0x81, 0x02, 0x95, out, 0x09, 0x01,
                  0x91, 0x02, 0xC0}});
}

TEST(ReportDescriptorTest, ThePanelsTwoInterfacesReadAsTheyAreMeant) {
  const ReportDescriptorInfo vendor = ParseReportDescriptor(Vendor());
  EXPECT_TRUE(vendor.wellFormed);
  EXPECT_FALSE(vendor.numbered);
  ASSERT_EQ(vendor.collectionCount, 1u);
  EXPECT_EQ(vendor.collections[0], 0xFF000001u);
  EXPECT_EQ(ReportBytes(vendor.inputBits[0]), 64u);
  EXPECT_EQ(ReportBytes(vendor.outputBits[0]), 64u);
  EXPECT_TRUE(IsPanelVendorDescriptor(Vendor()));

  const auto touchBytes = sim::TouchReportDescriptor();
  const ReportDescriptorInfo touch = ParseReportDescriptor(touchBytes);
  EXPECT_TRUE(touch.wellFormed);
  EXPECT_TRUE(touch.numbered);
  ASSERT_EQ(touch.collectionCount, 2u);
  EXPECT_EQ(touch.collections[0], 0x000D0004u);  // digitizer: touch screen
  EXPECT_EQ(touch.collections[1], 0x000D0004u);  // the single touch: touch screen
  // The reports the encoder writes, their ID byte not counted, and nothing else.
  EXPECT_EQ(touch.inputBits[sim::TOUCH_REPORT_DIGITIZER], 8 * (sim::DIGITIZER_REPORT_LENGTH - 1));
  EXPECT_EQ(touch.inputBits[sim::TOUCH_REPORT_POINTER], 8 * (sim::POINTER_REPORT_LENGTH - 1));
  EXPECT_EQ(touch.featureBits[sim::TOUCH_FEATURE_MAX_CONTACTS], 8u);
  for (std::size_t id = 0; id < REPORT_IDS; ++id) {
    EXPECT_EQ(touch.outputBits[id], 0u) << id;
    if (id != sim::TOUCH_REPORT_DIGITIZER && id != sim::TOUCH_REPORT_POINTER) {
      EXPECT_EQ(touch.inputBits[id], 0u) << id;
    }
  }
  EXPECT_FALSE(IsPanelVendorDescriptor(touchBytes));
}

TEST(ReportDescriptorTest, OnlyAVendorPageWith64ByteUnnumberedReportsIsThePanels) {
  const Bytes page{0x06, 0x00, 0xFF};
  struct Case {
    const char* what;
    Bytes descriptor;
    bool panel;
  };
  const Case cases[] = {
      {"the last vendor page", VendorLike({0x06, 0xFF, 0xFF}, 64, 64), true},
      {"a four-byte usage names the page",
       Concat({{0x05, 0x01, 0x0B, 0x01, 0x00, 0x00, 0xFF},
               {0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x40, 0x91, 0x02, 0xC0}}),
       true},
      {"a long item is skipped",
       VendorLike(page, 64, 64, {0x75, 0x08, 0xFE, 0x02, 0x10, 0xAA, 0xBB}), true},
      {"push and pop restore the report size",
       VendorLike(page, 64, 64, {0x75, 0x08, 0xA4, 0x75, 0x01, 0xB4}), true},
      {"a pushed report size is not popped",
       VendorLike(page, 64, 64, {0x75, 0x08, 0xA4, 0x75, 0x01}), false},
      {"a generic desktop page", VendorLike({0x05, 0x01}, 64, 64), false},
      {"a page below the vendor range", VendorLike({0x06, 0xFF, 0xFE}, 64, 64), false},
      {"a 63-byte input", VendorLike(page, 63, 64), false},
      {"a 65-byte output", VendorLike(page, 64, 65), false},
      {"numbered reports", VendorLike(page, 64, 64, {0x75, 0x08, 0x85, 0x01}), false},
      {"a touch screen beside it", Concat({Vendor(), {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0xC0}}),
       false},
      {"no collection", Bytes{0x06, 0x00, 0xFF, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x91, 0x02},
       false},
      {"empty", Bytes{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPanelVendorDescriptor(c.descriptor), c.panel) << c.what;
  }
}

TEST(ReportDescriptorTest, MalformedOrCutShortIsNotWellFormedAndNeverThePanels) {
  const Bytes good = Vendor();
  // Cut anywhere it is never the panel's; cut inside an item or inside the collection (which
  // opens at byte 5), it is not well formed. Before that it is a few global items, no more.
  for (std::size_t length = 1; length < good.size(); ++length) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    const bool itemBoundary = length == 3 || length == 5;
    EXPECT_EQ(ParseReportDescriptor(cut).wellFormed, itemBoundary) << length;
    EXPECT_FALSE(IsPanelVendorDescriptor(cut)) << length;
  }
  struct Case {
    const char* what;
    Bytes descriptor;
  };
  const Case cases[] = {
      {"an end without a collection", Concat({good, {0xC0}})},
      {"report ID 0", Concat({{0x85, 0x00}, good})},
      {"a two-byte report ID of 256", Concat({{0x86, 0x00, 0x01}, good})},
      {"a pop without a push", Concat({{0xB4}, good})},
      {"nine pushes", Concat({Bytes(9, 0xA4), good})},
      {"an item of the reserved type", Concat({{0x0C}, good})},
      {"a long item longer than what is left", Concat({good, {0xFE, 0x05, 0x00, 0x01}})},
      {"a long item without its tag", Concat({good, {0xFE}})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseReportDescriptor(c.descriptor).wellFormed) << c.what;
    EXPECT_FALSE(IsPanelVendorDescriptor(c.descriptor)) << c.what;
  }
  // What was read before the fault stays: the collection and its input.
  const ReportDescriptorInfo early = ParseReportDescriptor(Concat({good, {0xC0}}));
  EXPECT_EQ(early.collectionCount, 1u);
  EXPECT_EQ(early.inputBits[0], 512u);
}

TEST(ReportDescriptorTest, HugeSizesSaturateAndManyCollectionsAreCounted) {
  Bytes huge{0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF};  // size, count 2^32 - 1
  for (int k = 0; k < 3; ++k) {
    huge.insert(huge.end(), {0x81, 0x02});
  }
  EXPECT_EQ(ParseReportDescriptor(huge).inputBits[0], std::numeric_limits<std::uint32_t>::max());

  Bytes many;
  for (std::size_t k = 0; k < LISTED_COLLECTIONS + 3; ++k) {
    many.insert(many.end(), {0x06, 0x00, 0xFF, 0x09, static_cast<std::uint8_t>(k), 0xA1, 0x01, 0xA1,
                             0x02, 0xC0, 0xC0});
  }
  const ReportDescriptorInfo info = ParseReportDescriptor(many);
  EXPECT_TRUE(info.wellFormed);
  EXPECT_EQ(info.collectionCount, LISTED_COLLECTIONS + 3);  // nested ones are not top-level
  EXPECT_EQ(info.collections[LISTED_COLLECTIONS - 1], 0xFF000000u + LISTED_COLLECTIONS - 1);
  EXPECT_FALSE(IsPanelVendorDescriptor(many));
}

}  // namespace
}  // namespace quorix
