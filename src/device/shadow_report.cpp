/*
 * Unpacks a shadow report by fixed byte offsets: shadow values go to the left and right lists, the
 * other fields to the panel parameters. Two-byte fields have the high byte first, unlike the pixel
 * values of profile reports.
 */
#include "device/shadow_report.h"

namespace quorix {

namespace {

// Byte offsets of the report's fields.
constexpr std::size_t LEFT_SHADOWS = 2;
constexpr std::size_t L_END = 18;
constexpr std::size_t L_START = 20;  // one byte; byte 21 is not used
constexpr std::size_t L1 = 22;
constexpr std::size_t H1 = 24;
constexpr std::size_t NLED_L = 26;
constexpr std::size_t NLED_R = 28;
constexpr std::size_t R_END = 30;
constexpr std::size_t R_START = 32;  // one byte
// Follows the single byte of R_START directly, hence the odd offset; the eight values take bytes
// 33 .. 48.
constexpr std::size_t RIGHT_SHADOWS = 33;
constexpr std::size_t DEVICE_WORDS = 53;

using Report = std::span<const std::uint8_t, REPORT_SIZE>;

std::int32_t Field16(Report report, std::size_t at) {
  return DecodeBigEndian16(report[at], report[at + 1]);
}

void DecodeShadowValues(Report report, std::size_t at, ShadowList& list) {
  for (std::size_t j = 0; j < SHADOW_REPORT_VALUES; ++j) {
    list[j] = Field16(report, at + 2 * j);
  }
}

}  // namespace

void DecodeShadowReport(Report report, ShadowList& left, ShadowList& right,
                        PanelParameters& panel) {
  DecodeShadowValues(report, LEFT_SHADOWS, left);
  panel.L_end = Field16(report, L_END);
  panel.L_start = report[L_START];
  panel.L1 = Field16(report, L1);
  panel.H1 = Field16(report, H1);
  // A field of 65535 becomes -1, while 65500 stays as it is.
  panel.Nled_L = DecodeNled(Field16(report, NLED_L));
  panel.Nled_R = DecodeNled(Field16(report, NLED_R));
  panel.R_end = Field16(report, R_END);
  panel.R_start = report[R_START];
  DecodeShadowValues(report, RIGHT_SHADOWS, right);
  // The array's size sets the number of words; 53 + 2 * size must not exceed REPORT_SIZE.
  for (std::size_t j = 0; j < panel.deviceWords.size(); ++j) {
    panel.deviceWords[j] = Field16(report, DEVICE_WORDS + 2 * j);
  }
}

}  // namespace quorix
