// The shadow report: shadow edges found by the panel itself, with the panel's parameters.
#pragma once

#include <cstdint>
#include <span>

#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/shadow_list.h"

namespace quorix {

// Values of the shadow report that each side's list receives (four pairs); values 8 .. 15 stay.
inline constexpr std::size_t SHADOW_REPORT_VALUES = 8;
// An Nled field above this is a negative offset, stored minus 65536.
inline constexpr std::int32_t NLED_NEGATIVE_ABOVE = 65500;

// Big-endian 16-bit field, 0 .. 65535.
constexpr std::int32_t DecodeBigEndian16(std::uint8_t high, std::uint8_t low) {
  return (static_cast<std::int32_t>(high) << 8) | low;
}

// Nled fields: values above 65500 are negative offsets.
constexpr std::int32_t DecodeNled(std::int32_t value) {
  return value > NLED_NEGATIVE_ABOVE ? value - 65536 : value;
}

// Stores the report's shadow values into elements 0 .. 7 of both lists and its parameter fields
// into `panel`; every other field of `panel` and of the lists is left as it was.
void DecodeShadowReport(std::span<const std::uint8_t, REPORT_SIZE> report, ShadowList& left,
                        ShadowList& right, PanelParameters& panel);

}  // namespace quorix
