/*
 * Checks the bytes of the output reports sent to the panel, from single numbers up to complete
 * reports. The encoder tests compare bit patterns for floats and 16-bit words. The report tests
 * build a report from a payload of pointers to coefficient sets and panel parameters, then compare
 * it with an expected report or decode its values again. Buffers are filled with 0xAA beforehand,
 * so a byte the code fails to write shows up as a difference.
 */
#include "device/output_report.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorix {
namespace {

using Report = std::array<std::uint8_t, REPORT_SIZE>;

std::uint32_t EncodedBits(double value) {
  std::uint8_t bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EncodeFloatBE(value, bytes);
  // The bytes are widened to 32 bits before shifting: as a plain int, a first byte of 0x80 or more
  // would be shifted into the sign bit.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// Float j of a calibration block.
std::uint32_t BlockBits(const Report& r, std::size_t j) {
  // The floats follow a five-byte head, four bytes each: float 0 starts at byte 5, and float 11,
  // the last one, fills bytes 49 to 52.
  const std::size_t at = 5 + 4 * j;
  return (std::uint32_t{r[at]} << 24) | (std::uint32_t{r[at + 1]} << 16) |
         (std::uint32_t{r[at + 2]} << 8) | r[at + 3];
}

float BlockValue(const Report& r, std::size_t j) {
  return std::bit_cast<float>(BlockBits(r, j));
}

Report Build(std::uint8_t code, std::uint8_t type, const OutputPayload& payload) {
  Report r;
  r.fill(0xAA);  // every byte a layout does not name must come back 0
  BuildOutputReport(code, type, payload, r);
  return r;
}

// A report that is all zero except for the header and the given bytes.
Report Expect(std::uint8_t code, std::uint8_t type,
              std::vector<std::pair<std::size_t, std::uint8_t>> bytes) {
  // Starting from zeros makes the comparison cover the whole report, so a stray value outside the
  // listed bytes fails as well.
  Report r{};
  r[1] = code;
  r[2] = type;
  for (const auto& [at, value] : bytes) {
    r[at] = value;
  }
  return r;
}

// Payload sources whose every coefficient is distinct: set s, coefficient k holds s.k + 1.
struct Sources {
  std::array<CoefficientSet, 4> quad{};
  CoefficientSet quadReserved{};
  std::array<CoefficientSet, 2> area{};
  CoefficientSet areaReserved{};
  PanelParameters panel{};

  // The number ranges do not overlap, so a value found in a report reveals its origin: 204 can
  // only be quad[2][3], and 707 only area[1][7]. They are whole numbers small enough for a float
  // to hold exactly.
  Sources() {
    for (std::size_t s = 0; s < 4; ++s) {
      for (std::size_t k = 0; k < 8; ++k) {
        quad[s][k] = 100.0 * static_cast<double>(s) + static_cast<double>(k) + 1.0;
      }
    }
    for (std::size_t k = 0; k < 8; ++k) {
      quadReserved[k] = 500.0 + static_cast<double>(k);
      area[0][k] = 600.0 + static_cast<double>(k);
      area[1][k] = 700.0 + static_cast<double>(k);
      areaReserved[k] = 800.0 + static_cast<double>(k);
    }
  }

  OutputPayload Payload(std::uint8_t osMode = 0) const {
    // The payload points into this object, which must therefore outlive it.
    return {&quad, &quadReserved, &area, &areaReserved, &panel, osMode};
  }
};

TEST(EncodeFloatTest, RoundsToNearestSingle) {
  // FLT_MAX is 2^128 - 2^104 and the floats around it lie 2^104 apart, so adding 2^103 gives the
  // exact midpoint to 2^128. FLT_MAX has an odd last bit, hence the tie rounds up to infinity,
  // while the double just below the midpoint still rounds down.
  const double threshold = static_cast<double>(FLT_MAX) + 0x1p103;
  const struct {
    double value;
    std::uint32_t bits;
  } cases[] = {
      {1.0, 0x3F800000},
      {-2.5, 0xC0200000},
      {0.0, 0x00000000},
      {-0.0, 0x80000000},
      {0.1, 0x3DCCCCCD},
      {1.0 + 0x1p-24, 0x3F800000},      // tie goes to even
      {1.0 + 3 * 0x1p-24, 0x3F800002},  // tie goes to even
      {1919.0, 0x44EFE000},
      {0x1p-149, 0x00000001},  // smallest subnormal
      {1e-50, 0x00000000},
      {-1e-50, 0x80000000},
      {static_cast<double>(FLT_MAX), 0x7F7FFFFF},
      // Beyond the single range: up to half a place above FLT_MAX stays FLT_MAX.
      {std::nextafter(threshold, 0.0), 0x7F7FFFFF},
      {-std::nextafter(threshold, 0.0), 0xFF7FFFFF},
      {threshold, 0x7F800000},
      {1e40, 0x7F800000},
      {-1e40, 0xFF800000},
      {DBL_MAX, 0x7F800000},
      {std::numeric_limits<double>::infinity(), 0x7F800000},
      {-std::numeric_limits<double>::infinity(), 0xFF800000},
  };
  for (const auto& c : cases) {
    // Comparing bits instead of values keeps 0.0 and -0.0 apart, which == would treat as equal.
    EXPECT_EQ(EncodedBits(c.value), c.bits) << std::hexfloat << c.value;
  }
}

TEST(EncodeFloatTest, NanKeepsSignAndTopPayloadBits) {
  // A double carries 52 fraction bits and a single 23, so the low 29 are cut off. Here the 23 that
  // remain are all ones, as are sign and exponent.
  EXPECT_EQ(EncodedBits(ClearedCoefficient()), 0xFFFFFFFFu);
  EXPECT_EQ(EncodedBits(std::numeric_limits<double>::quiet_NaN()), 0x7FC00000u);
  EXPECT_EQ(EncodedBits(-std::numeric_limits<double>::quiet_NaN()), 0xFFC00000u);
  // A payload only in the low bits still encodes a NaN, not an infinity.
  EXPECT_EQ(EncodedBits(std::bit_cast<double>(std::uint64_t{0x7FF0000000000001u})), 0x7FC00000u);
  // The payload bit set here is bit 29, the lowest one that survives the cut, so it arrives as bit
  // 0.
  EXPECT_EQ(EncodedBits(std::bit_cast<double>(std::uint64_t{0x7FF8000020000000u})), 0x7FC00001u);
}

TEST(EncodeFloatTest, ClearedCoefficientIsTheAllOnesSingle) {
  const double cleared = ClearedCoefficient();
  EXPECT_TRUE(std::isnan(cleared));
  EXPECT_TRUE(std::signbit(cleared));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(cleared), 0xFFFFFFFFE0000000u);
}

// Values outside 16 bits are cut, not clamped: 0x12345 becomes 0x2345, and the smallest 32-bit
// integer becomes 0. Negative values go out in two's complement, so -35 is 65536 - 35 = 0xFFDD.
TEST(EncodeWordTest, LowSixteenBitsHighByteFirst) {
  const struct {
    std::int32_t value;
    std::uint8_t high;
    std::uint8_t low;
  } cases[] = {
      {500, 0x01, 0xF4},
      {-35, 0xFF, 0xDD},
      {0, 0x00, 0x00},
      {-1, 0xFF, 0xFF},
      {0x12345, 0x23, 0x45},
      {32767, 0x7F, 0xFF},
      {-32768, 0x80, 0x00},
      {std::numeric_limits<std::int32_t>::min(), 0x00, 0x00},
      {std::numeric_limits<std::int32_t>::max(), 0xFF, 0xFF},
  };
  for (const auto& c : cases) {
    std::uint8_t bytes[2] = {0xAA, 0xAA};
    EncodeWordBE(c.value, bytes);
    EXPECT_EQ(bytes[0], c.high) << c.value;
    EXPECT_EQ(bytes[1], c.low) << c.value;
  }
}

TEST(OutputReportTest, CommandsWithoutPayloadCarryTheHeaderOnly) {
  // The sources are fully populated and the mode is 1, so payload leaking into a header-only
  // command would be noticed. The list includes a command code and store types that have no
  // layout.
  const Sources sources;
  const struct {
    std::uint8_t code;
    std::uint8_t type;
  } cases[] = {
      {0x01, 0x00}, {0x01, 0x01}, {0x02, 0x00}, {0x02, 0x01},
      {0xF0, 0x03}, {0xF0, 0x11}, {0xF0, 0xFF}, {0x55, 0x00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c.code, c.type, sources.Payload(1)), Expect(c.code, c.type, {}))
        << std::hex << int{c.code} << " " << int{c.type};
  }
  // The touch-output-off command is 00 01 00 and 62 zero bytes.
  const Report off = Build(0x01, 0x00, sources.Payload());
  EXPECT_EQ(off[0], 0x00);
  EXPECT_EQ(off[1], 0x01);
  EXPECT_EQ(off[2], 0x00);
  for (std::size_t i = 3; i < REPORT_SIZE; ++i) {
    ASSERT_EQ(off[i], 0) << "byte " << i;
  }
}

TEST(OutputReportTest, CalibrationBlocksPlaceTheirSets) {
  const Sources s;
  struct Case {
    std::uint8_t type;
    const CoefficientSet* head;
    const CoefficientSet* tail;
    // A block holds twelve floats: a full set of eight, then four from a second set beginning at
    // this index. One set can thus be split over two reports, as quad[2] is: type 0x00 carries its
    // coefficients 0 to 3 and type 0x01 its coefficients 4 to 7.
    std::size_t tailFirst;
  };
  const Case cases[] = {
      {0x00, &s.quad[0], &s.quad[2], 0},      {0x01, &s.quad[1], &s.quad[2], 4},
      {0x10, &s.quad[3], &s.quadReserved, 0}, {0x14, &s.area[0], &s.areaReserved, 0},
      {0x15, &s.area[1], &s.areaReserved, 4},
  };
  for (const Case& c : cases) {
    const Report r = Build(0xF0, c.type, s.Payload(1));
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0xF0);
    EXPECT_EQ(r[2], c.type);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[4], 0);
    for (std::size_t j = 0; j < 8; ++j) {
      EXPECT_EQ(BlockValue(r, j), (*c.head)[j]) << "type " << int{c.type} << " value " << j;
    }
    for (std::size_t j = 0; j < 4; ++j) {
      // For type 0x01, value 8 is quad[2][4], which holds 205.
      EXPECT_EQ(BlockValue(r, 8 + j), (*c.tail)[c.tailFirst + j])
          << "type " << int{c.type} << " value " << 8 + j;
    }
    // Twelve floats from byte 5 end at byte 52; the rest is padding.
    for (std::size_t i = 53; i < REPORT_SIZE; ++i) {
      EXPECT_EQ(r[i], 0) << "type " << int{c.type} << " byte " << i;
    }
  }
  // The first value is written most significant byte first: 1.0 is 3F 80 00 00.
  Sources ones;
  ones.quad[0][0] = 1.0;
  const Report r = Build(0xF0, 0x00, ones.Payload());
  EXPECT_EQ(r[5], 0x3F);
  EXPECT_EQ(r[6], 0x80);
  EXPECT_EQ(r[7], 0x00);
  EXPECT_EQ(r[8], 0x00);
}

TEST(OutputReportTest, ClearedShortcutAreas) {
  Sources s;
  s.area[0].fill(ClearedCoefficient());
  s.area[1].fill(ClearedCoefficient());
  s.areaReserved.fill(0.0);
  for (std::uint8_t type : {std::uint8_t{0x14}, std::uint8_t{0x15}}) {
    const Report r = Build(0xF0, type, s.Payload());
    for (std::size_t j = 0; j < 8; ++j) {
      // Compared as bits because a cleared coefficient is a NaN, and a NaN is unequal even to
      // itself.
      EXPECT_EQ(BlockBits(r, j), 0xFFFFFFFFu) << "value " << j;
    }
    for (std::size_t j = 8; j < 12; ++j) {
      EXPECT_EQ(BlockBits(r, j), 0u) << "value " << j;
    }
  }
}

TEST(OutputReportTest, ReferencePixelsAndLedBases) {
  Sources s;
  s.panel.refPixel_L = 500;
  s.panel.refPixel_R = 480;
  s.panel.ledBase_L = 400;
  s.panel.ledBase_R = 20;
  // The words go out high byte first: 500 is 01 F4, 480 is 01 E0, 400 is 01 90 and 20 is 00 14.
  // Bytes 29 and 30 are constants of the layout and do not depend on the panel parameters.
  EXPECT_EQ(Build(0xF0, 0x02, s.Payload()), Expect(0xF0, 0x02,
                                                   {{5, 0x01},
                                                    {6, 0xF4},
                                                    {11, 0x01},
                                                    {12, 0xE0},
                                                    {25, 0x01},
                                                    {26, 0x90},
                                                    {27, 0x00},
                                                    {28, 0x14},
                                                    {29, 0x32},
                                                    {30, 0x32}}));
}

TEST(OutputReportTest, PanelParameters) {
  Sources s;
  // A negative offset proves that the sign survives the 16-bit encoding. The report packs fourteen
  // words without gaps, from byte 5 to byte 32.
  s.panel.Nled_L = -35;  // the rest keep their values at program start
  EXPECT_EQ(Build(0xF0, 0x06, s.Payload()),
            Expect(0xF0, 0x06, {{5, 0x12},  {6, 0xC0},      // L1 4800
                                {7, 0x0B},  {8, 0x22},      // H1 2850
                                {9, 0xFF},  {10, 0xDD},     // Nled_L -35
                                {11, 0x00}, {12, 0x1A},     // Nled_R 26
                                {13, 0x02}, {14, 0x36},     // deviceWords 566
                                {15, 0x02}, {16, 0x49},     // 585
                                {17, 0x01}, {18, 0xE6},     // 486
                                {19, 0x01}, {20, 0xD6},     // 470
                                {21, 0x01}, {22, 0x77},     // 375
                                {23, 0x02}, {24, 0xAB},     // 683
                                {25, 0x00}, {26, 0x01},     // L_start 1
                                {27, 0x03}, {28, 0xE7},     // L_end 999
                                {29, 0x00}, {30, 0x32},     // R_start 50
                                {31, 0x03}, {32, 0xBF}}));  // R_end 959
}

TEST(OutputReportTest, OperatingSystemMode) {
  const Sources s;
  // Mode 0 looks just like a report without payload; mode 1 differs only in byte 6.
  EXPECT_EQ(Build(0xF0, 0x05, s.Payload(0)), Expect(0xF0, 0x05, {}));
  EXPECT_EQ(Build(0xF0, 0x05, s.Payload(1)), Expect(0xF0, 0x05, {{6, 0x01}}));
}

TEST(OutputReportTest, MissingSourcesSendZeros) {
  // With no source to point at, a block is sent as zeros rather than read through a null pointer.
  // The two constant bytes of type 0x02 remain.
  const OutputPayload none{};
  for (std::uint8_t type : {0x00, 0x01, 0x10, 0x14, 0x15, 0x06}) {
    EXPECT_EQ(Build(0xF0, type, none), Expect(0xF0, type, {})) << int{type};
  }
  EXPECT_EQ(Build(0xF0, 0x02, none), Expect(0xF0, 0x02, {{29, 0x32}, {30, 0x32}}));
}

}  // namespace
}  // namespace quorix
