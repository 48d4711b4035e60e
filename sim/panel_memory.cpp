/*
 * Decodes the host's output reports into the panel's stored state. The byte after the report ID
 * picks the command and the next one its sub-type. The two switches are set directly, while store
 * commands go on to a decoder that copies their payload into mappings, system mode or parameters.
 * Fields a report does not concern keep their earlier values.
 */
#include "sim/panel_memory.h"

#include <algorithm>
#include <bit>

#include "base/report_format.h"
#include "device/output_report.h"

namespace quorix::sim {
namespace {

constexpr std::size_t PAYLOAD = 5;
constexpr std::size_t BLOCK_VALUES = 12;

std::uint32_t Word(const std::uint8_t* r, std::size_t at) {
  return static_cast<std::uint32_t>(r[at]) << 8 | r[at + 1];
}

// Word is big-endian and unsigned; the 16-bit cast restores the sign, so 0xFF, 0xFE gives -2
// instead of 65534.
std::int32_t SignedWord(const std::uint8_t* r, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(Word(r, at)));
}

// High byte first, taken as the bits of a float: 0x3F, 0x80, 0, 0 gives 1.0.
double Float(const std::uint8_t* r, std::size_t at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(r[at]) << 24 |
                             static_cast<std::uint32_t>(r[at + 1]) << 16 |
                             static_cast<std::uint32_t>(r[at + 2]) << 8 | r[at + 3];
  return static_cast<double>(std::bit_cast<float>(bits));
}

}  // namespace

void PanelMemory::Receive(const std::uint8_t* report, std::size_t length) {
  if (report == nullptr || length < 3) {
    return;
  }
  const std::uint8_t code = report[1];
  const std::uint8_t type = report[2];
  if (code == COMMAND_TOUCH_OUTPUT && type <= 1) {
    touchOutputOn = type == 1;
  } else if (code == COMMAND_AUTO_PARAMETERS && type <= 1) {
    // Sub-type 0 turns this mode on and 1 turns it off, the reverse of the touch output switch.
    profileMode = type == 0;
  } else if (code == COMMAND_STORE && length >= REPORT_SIZE) {
    // ReceiveStore reads fixed offsets without a length check, up to byte 52 for the last float,
    // hence the full-size condition.
    ReceiveStore(type, report);
  }
}

void PanelMemory::ReceiveStore(std::uint8_t type, const std::uint8_t* r) {
  std::array<double, BLOCK_VALUES> v{};
  for (std::size_t j = 0; j < BLOCK_VALUES; ++j) {
    v[j] = Float(r, PAYLOAD + 4 * j);
  }
  switch (type) {
    case STORE_QUADRANTS_0_2:
      // Quadrant 2 is split: its first four coefficients come here, the last four with quadrant 1.
      std::copy_n(v.begin(), 8, quad[0].begin());
      std::copy_n(v.begin() + 8, 4, quad[2].begin());
      break;
    case STORE_QUADRANTS_1_2:
      std::copy_n(v.begin(), 8, quad[1].begin());
      std::copy_n(v.begin() + 8, 4, quad[2].begin() + 4);
      break;
    case STORE_QUADRANT_3:
      std::copy_n(v.begin(), 8, quad[3].begin());
      break;
    case STORE_AREA_0:
    case STORE_AREA_1:
      std::copy_n(v.begin(), 8, area[type - STORE_AREA_0].begin());
      break;
    case STORE_REFERENCE_PIXELS: {
      stored.refPixel_L = static_cast<std::int32_t>(Word(r, 5));
      stored.refPixel_R = static_cast<std::int32_t>(Word(r, 11));
      stored.ledBase_L = static_cast<std::int32_t>(Word(r, 25));
      stored.ledBase_R = static_cast<std::int32_t>(Word(r, 27));
      // Derived, and also set by a parameter block, so the later report wins: pixel 40 with base
      // 25 gives 15.
      stored.Nled_L = stored.refPixel_L - stored.ledBase_L;
      stored.Nled_R = stored.refPixel_R - stored.ledBase_R;
      break;
    }
    case STORE_OS_MODE:
      if (r[6] <= 1) {
        osMode = r[6];
      }
      break;
    case STORE_PANEL_PARAMETERS: {
      const auto l1 = static_cast<std::int32_t>(Word(r, 5));
      const auto h1 = static_cast<std::int32_t>(Word(r, 7));
      // Tested before any write, so a rejected block leaves every stored value as it was.
      if (l1 == 0 || h1 == 0) {
        break;  // no geometry: nothing to triangulate with
      }
      stored.L1 = l1;
      stored.H1 = h1;
      stored.Nled_L = SignedWord(r, 9);
      stored.Nled_R = SignedWord(r, 11);
      for (std::size_t j = 0; j < stored.deviceWords.size(); ++j) {
        stored.deviceWords[j] = static_cast<std::int32_t>(Word(r, 13 + 2 * j));
      }
      stored.L_start = static_cast<std::int32_t>(Word(r, 25));
      stored.L_end = static_cast<std::int32_t>(Word(r, 27));
      stored.R_start = static_cast<std::int32_t>(Word(r, 29));
      stored.R_end = static_cast<std::int32_t>(Word(r, 31));
      break;
    }
    default:
      break;
  }
}

}  // namespace quorix::sim
