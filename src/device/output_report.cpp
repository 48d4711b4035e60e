#include "device/output_report.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace quorix {

namespace {

// Payload offsets of the store command.
constexpr std::size_t PAYLOAD_START = 5;
constexpr std::size_t FLOAT_SIZE = 4;
constexpr std::uint8_t ADJUSTMENT_BASE = 50;  // sent as 50 plus an adjustment that stays 0

// The smallest magnitude that rounds to infinity: FLT_MAX plus half of its last place.
constexpr double SINGLE_OVERFLOW = static_cast<double>(FLT_MAX) + 0x1p103;

std::uint32_t SingleBits(double value) {
  if (std::isnan(value)) {
    // Keep the sign and the top 23 payload bits; set the quiet bit as a hardware conversion does,
    // which also keeps the result a NaN when those bits are all 0.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto sign = static_cast<std::uint32_t>(bits >> 32) & 0x80000000u;
    const auto payload = static_cast<std::uint32_t>(bits >> 29) & 0x007FFFFFu;
    return sign | 0x7F800000u | 0x00400000u | payload;
  }
  const double magnitude = std::fabs(value);
  if (magnitude > static_cast<double>(FLT_MAX)) {
    const std::uint32_t sign = std::signbit(value) ? 0x80000000u : 0u;
    const float limit = magnitude >= SINGLE_OVERFLOW ? INFINITY : FLT_MAX;
    return sign | std::bit_cast<std::uint32_t>(limit);
  }
  return std::bit_cast<std::uint32_t>(static_cast<float>(value));
}

void PutFloats(const double* values, std::size_t count, std::size_t firstValue,
               std::array<std::uint8_t, REPORT_SIZE>& out) {
  for (std::size_t j = 0; j < count; ++j) {
    EncodeFloatBE(values[j], &out[PAYLOAD_START + FLOAT_SIZE * (firstValue + j)]);
  }
}

// Values 0 .. 7 from a whole set, values 8 .. 11 from four coefficients of another set starting
// at coefficient tailFirst. A missing set leaves its values at zero.
void PutCalibrationBlock(const CoefficientSet* head, const CoefficientSet* tail,
                         std::size_t tailFirst, std::array<std::uint8_t, REPORT_SIZE>& out) {
  if (head != nullptr) {
    PutFloats(head->data(), 8, 0, out);
  }
  if (tail != nullptr) {
    PutFloats(tail->data() + tailFirst, 4, 8, out);
  }
}

const CoefficientSet* QuadSet(const OutputPayload& payload, std::size_t index) {
  return payload.quadCoef != nullptr ? &(*payload.quadCoef)[index] : nullptr;
}

const CoefficientSet* AreaSet(const OutputPayload& payload, std::size_t index) {
  return payload.areaCoef != nullptr ? &(*payload.areaCoef)[index] : nullptr;
}

void PutReferencePixels(const PanelParameters* panel, std::array<std::uint8_t, REPORT_SIZE>& out) {
  if (panel != nullptr) {
    EncodeWordBE(panel->refPixel_L, &out[5]);
    EncodeWordBE(panel->refPixel_R, &out[11]);
    EncodeWordBE(panel->ledBase_L, &out[25]);
    EncodeWordBE(panel->ledBase_R, &out[27]);
  }
  out[29] = ADJUSTMENT_BASE;
  out[30] = ADJUSTMENT_BASE;
}

void PutPanelParameters(const PanelParameters& panel, std::array<std::uint8_t, REPORT_SIZE>& out) {
  EncodeWordBE(panel.L1, &out[5]);
  EncodeWordBE(panel.H1, &out[7]);
  EncodeWordBE(panel.Nled_L, &out[9]);
  EncodeWordBE(panel.Nled_R, &out[11]);
  for (std::size_t i = 0; i < panel.deviceWords.size(); ++i) {
    EncodeWordBE(panel.deviceWords[i], &out[13 + 2 * i]);
  }
  EncodeWordBE(panel.L_start, &out[25]);
  EncodeWordBE(panel.L_end, &out[27]);
  EncodeWordBE(panel.R_start, &out[29]);
  EncodeWordBE(panel.R_end, &out[31]);
}

}  // namespace

void BuildOutputReport(std::uint8_t code, std::uint8_t type, const OutputPayload& payload,
                       std::array<std::uint8_t, REPORT_SIZE>& out) {
  out.fill(0);
  out[1] = code;
  out[2] = type;
  if (code != COMMAND_STORE) {
    return;
  }
  switch (type) {
    case STORE_QUADRANTS_0_2:
      PutCalibrationBlock(QuadSet(payload, 0), QuadSet(payload, 2), 0, out);
      break;
    case STORE_QUADRANTS_1_2:
      PutCalibrationBlock(QuadSet(payload, 1), QuadSet(payload, 2), 4, out);
      break;
    case STORE_QUADRANT_3:
      PutCalibrationBlock(QuadSet(payload, 3), payload.quadCoefReserved, 0, out);
      break;
    case STORE_AREA_0:
      PutCalibrationBlock(AreaSet(payload, 0), payload.areaCoefReserved, 0, out);
      break;
    case STORE_AREA_1:
      PutCalibrationBlock(AreaSet(payload, 1), payload.areaCoefReserved, 4, out);
      break;
    case STORE_REFERENCE_PIXELS:
      PutReferencePixels(payload.panel, out);
      break;
    case STORE_OS_MODE:
      out[6] = payload.osMode;
      break;
    case STORE_PANEL_PARAMETERS:
      if (payload.panel != nullptr) {
        PutPanelParameters(*payload.panel, out);
      }
      break;
    default:
      break;
  }
}

void EncodeFloatBE(double value, std::uint8_t* out) {
  const std::uint32_t bits = SingleBits(value);
  out[0] = static_cast<std::uint8_t>(bits >> 24);
  out[1] = static_cast<std::uint8_t>(bits >> 16);
  out[2] = static_cast<std::uint8_t>(bits >> 8);
  out[3] = static_cast<std::uint8_t>(bits);
}

double ClearedCoefficient() {
  // All-ones single: sign 1, exponent all ones, payload 0x7FFFFF; widening keeps the payload in
  // the top 23 bits of the double's.
  return std::bit_cast<double>(std::uint64_t{0xFFFFFFFFE0000000u});
}

void EncodeWordBE(std::int32_t value, std::uint8_t* out) {
  const auto bits = static_cast<std::uint32_t>(value);
  out[0] = static_cast<std::uint8_t>(bits >> 8);
  out[1] = static_cast<std::uint8_t>(bits);
}

}  // namespace quorix
