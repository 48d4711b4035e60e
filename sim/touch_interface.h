// The panel's touch interface: the HID interface beside the vendor interface through which the
// panel gives the operating system its calibrated touches. In the "Win7+Android" system mode (1)
// it is a multi-touch digitizer of up to two contacts, in the "WinXP" mode (0) a single-touch
// absolute pointer; while its touch output is off it sends nothing but the end of the touches it
// had reported. Positions are those of the output range, 0 .. 1919 x 0 .. 1079, where the
// quadrant mappings stored in the panel carry its touches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/mounting.h"
#include "sim/panel_memory.h"

namespace quorix::sim {

// Report IDs: the digitizer's touches (mode 1), the pointer (mode 0), and the digitizer's
// feature report with its most contacts.
inline constexpr std::uint8_t TOUCH_REPORT_DIGITIZER = 1;
inline constexpr std::uint8_t TOUCH_REPORT_POINTER = 2;
inline constexpr std::uint8_t TOUCH_FEATURE_MAX_CONTACTS = 3;
inline constexpr std::size_t TOUCH_MAX_CONTACTS = 2;

// Lengths with the report ID byte: the digitizer's report is the ID, per contact a byte with the
// tip switch in bit 0, the contact identifier, X and Y (16 bits each, little-endian), then the
// contact count; the pointer's is the ID, the tip switch byte, X and Y.
inline constexpr std::size_t DIGITIZER_REPORT_LENGTH = 1 + TOUCH_MAX_CONTACTS * 6 + 1;
inline constexpr std::size_t POINTER_REPORT_LENGTH = 1 + 1 + 4;
inline constexpr std::size_t TOUCH_REPORT_CAPACITY = DIGITIZER_REPORT_LENGTH;

// The touch interface's HID report descriptor: a Touch Screen application (digitizer page 0x0D)
// with report 1 and feature report 3, and a second Touch Screen application with the single
// touch of report 2 (a finger without a contact identifier).
std::span<const std::uint8_t> TouchReportDescriptor();

// One contact of a report.
struct TouchContact {
  std::uint8_t id = 0;  // 0 or 1
  bool tip = true;      // false in the one report that tells the finger has lifted
  PointD at;            // output range; rounded and held within it
};

struct TouchReport {
  std::array<std::uint8_t, TOUCH_REPORT_CAPACITY> bytes{};
  std::size_t length = 0;  // 0: nothing is sent
  std::span<const std::uint8_t> Bytes() const { return {bytes.data(), length}; }
};

// Mode 1: the digitizer report of the first two contacts. Any other mode: the pointer report of
// the first contact whose tip is down, else of the first contact. No contacts: nothing.
void EncodeTouchReport(std::uint8_t osMode, std::span<const TouchContact> contacts,
                       TouchReport& out);

// Turns the panel's calibrated touches frame by frame into the touch interface's reports: one
// report a frame while fingers are on the panel, numbered by their place in the frame's list;
// once a finger lifts, or the touch output is switched off under it, one report with its tip
// switch up at its last position; nothing while nothing touches or the touch output is off.
class TouchReporter {
 public:
  void Next(const PanelMemory& memory, std::span<const PointD> touches, TouchReport& out);

 private:
  std::array<PointD, TOUCH_MAX_CONTACTS> m_last{};
  std::array<bool, TOUCH_MAX_CONTACTS> m_down{};
};

}  // namespace quorix::sim
