// Layout and encoding of the 65-byte output reports that command the panel and store
// calibration data in it.
#pragma once

#include <array>
#include <cstdint>

#include "base/coefficient_set.h"
#include "base/panel_parameters.h"
#include "base/report_format.h"

namespace quorix {

// Command codes and the sub-types of the store command.
inline constexpr std::uint8_t COMMAND_STORE = 0xF0;
inline constexpr std::uint8_t COMMAND_TOUCH_OUTPUT = 0x01;
inline constexpr std::uint8_t COMMAND_AUTO_PARAMETERS = 0x02;

inline constexpr std::uint8_t STORE_QUADRANTS_0_2 = 0x00;  // set 0, then set 2 values 0 .. 3
inline constexpr std::uint8_t STORE_QUADRANTS_1_2 = 0x01;  // set 1, then set 2 values 4 .. 7
inline constexpr std::uint8_t STORE_QUADRANT_3 = 0x10;     // set 3, then reserved 0 .. 3
inline constexpr std::uint8_t STORE_AREA_0 = 0x14;         // area 0, then reserved area 0 .. 3
inline constexpr std::uint8_t STORE_AREA_1 = 0x15;         // area 1, then reserved area 4 .. 7
inline constexpr std::uint8_t STORE_REFERENCE_PIXELS = 0x02;
inline constexpr std::uint8_t STORE_OS_MODE = 0x05;
inline constexpr std::uint8_t STORE_PANEL_PARAMETERS = 0x06;

// One command: its code and sub-type, as bytes 1 and 2 of the report.
struct OutputCommand {
  std::uint8_t code = 0;
  std::uint8_t type = 0;
};

// Every command the program sends.
inline constexpr OutputCommand CMD_TOUCH_OUTPUT_OFF{COMMAND_TOUCH_OUTPUT, 0x00};
inline constexpr OutputCommand CMD_TOUCH_OUTPUT_ON{COMMAND_TOUCH_OUTPUT, 0x01};
inline constexpr OutputCommand CMD_PARAMETER_MODE_ON{COMMAND_AUTO_PARAMETERS, 0x00};
inline constexpr OutputCommand CMD_PARAMETER_MODE_OFF{COMMAND_AUTO_PARAMETERS, 0x01};
inline constexpr OutputCommand CMD_STORE_QUADRANTS_0_2{COMMAND_STORE, STORE_QUADRANTS_0_2};
inline constexpr OutputCommand CMD_STORE_QUADRANTS_1_2{COMMAND_STORE, STORE_QUADRANTS_1_2};
inline constexpr OutputCommand CMD_STORE_QUADRANT_3{COMMAND_STORE, STORE_QUADRANT_3};
inline constexpr OutputCommand CMD_STORE_AREA_0{COMMAND_STORE, STORE_AREA_0};
inline constexpr OutputCommand CMD_STORE_AREA_1{COMMAND_STORE, STORE_AREA_1};
inline constexpr OutputCommand CMD_STORE_REFERENCE_PIXELS{COMMAND_STORE, STORE_REFERENCE_PIXELS};
inline constexpr OutputCommand CMD_STORE_OS_MODE{COMMAND_STORE, STORE_OS_MODE};
inline constexpr OutputCommand CMD_STORE_PANEL_PARAMETERS{COMMAND_STORE, STORE_PANEL_PARAMETERS};

// Where the payload of a store command comes from. A null pointer sends zeros in its place.
struct OutputPayload {
  const std::array<CoefficientSet, 4>* quadCoef = nullptr;
  const CoefficientSet* quadCoefReserved = nullptr;
  const std::array<CoefficientSet, 2>* areaCoef = nullptr;
  const CoefficientSet* areaCoefReserved = nullptr;
  const PanelParameters* panel = nullptr;
  std::uint8_t osMode = 0;
};

// Builds the report for code and type into out: byte 0 report ID 0, byte 1 code, byte 2 type,
// bytes 3 and 4 zero, then the payload of the store sub-type; every byte not named is 0.
// Codes other than 0xF0, and unknown sub-types of 0xF0, carry the header only.
void BuildOutputReport(std::uint8_t code, std::uint8_t type, const OutputPayload& payload,
                       std::array<std::uint8_t, REPORT_SIZE>& out);

// Writes value rounded to the nearest single-precision float as four bytes, most significant
// first. Values beyond the single range become +/-infinity (or +/-FLT_MAX where rounding to
// nearest says so); a NaN keeps its sign and the top bits of its payload.
void EncodeFloatBE(double value, std::uint8_t* out);

// The value that marks a cleared coefficient: the single-precision float whose 32 bits are all
// 1 (a NaN), widened to double. EncodeFloatBE writes it FF FF FF FF.
double ClearedCoefficient();

// Writes the low 16 bits of value, high byte first (two's complement for negative values).
void EncodeWordBE(std::int32_t value, std::uint8_t* out);

}  // namespace quorix
