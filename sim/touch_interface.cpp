#include "sim/touch_interface.h"

#include <algorithm>
#include <cmath>

namespace quorix::sim {
namespace {

template <std::size_t... N>
constexpr auto Join(const std::array<std::uint8_t, N>&... parts) {
  std::array<std::uint8_t, (N + ...)> out{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N),
   ...);
  return out;
}

// The tip switch in bit 0 of a byte, the other seven bits padding.
constexpr std::array<std::uint8_t, 16> TIP_SWITCH = {
    0x09, 0x42,  // usage: tip switch (page set by the caller: digitizer)
    0x15, 0x00,  // logical minimum 0
    0x25, 0x01,  // logical maximum 1
    0x75, 0x01,  // report size 1
    0x95, 0x01,  // report count 1
    0x81, 0x02,  // input: data, variable, absolute
    0x95, 0x07,  // report count 7
    0x81, 0x03,  // input: constant (padding)
};

// X over 0 .. 1919 and Y over 0 .. 1079, 16 bits each; leaves the generic desktop page set.
constexpr std::array<std::uint8_t, 20> POSITION = {
    0x05, 0x01,        // usage page: generic desktop
    0x26, 0x7F, 0x07,  // logical maximum 1919
    0x75, 0x10,        // report size 16
    0x95, 0x01,        // report count 1
    0x09, 0x30,        // usage: X
    0x81, 0x02,        // input: data, variable, absolute
    0x26, 0x37, 0x04,  // logical maximum 1079
    0x09, 0x31,        // usage: Y
    0x81, 0x02,        // input
};

constexpr auto FINGER = Join(std::array<std::uint8_t, 6>{0x05, 0x0D,   // usage page: digitizer
                                                         0x09, 0x22,   // usage: finger
                                                         0xA1, 0x02},  // collection: logical
                             TIP_SWITCH,
                             std::array<std::uint8_t, 8>{0x09, 0x51,   // usage: contact identifier
                                                         0x75, 0x08,   // report size 8
                                                         0x95, 0x01,   // report count 1
                                                         0x81, 0x02},  // input
                             POSITION, std::array<std::uint8_t, 1>{0xC0});  // end collection

constexpr auto DIGITIZER =
    Join(std::array<std::uint8_t, 8>{0x05, 0x0D,   // usage page: digitizer
                                     0x09, 0x04,   // usage: touch screen
                                     0xA1, 0x01,   // collection: application
                                     0x85, 0x01},  // report ID 1
         FINGER, FINGER,
         std::array<std::uint8_t, 19>{0x05, 0x0D,  // usage page: digitizer
                                      0x09, 0x54,  // usage: contact count
                                      0x25, 0x02,  // logical maximum 2
                                      0x75, 0x08,  // report size 8
                                      0x95, 0x01,  // report count 1
                                      0x81, 0x02,  // input
                                      0x85, 0x03,  // report ID 3
                                      0x09, 0x55,  // usage: contact count maximum
                                      0xB1, 0x02,  // feature: data, variable, absolute
                                      0xC0});      // end collection

// The single touch is a second touch screen application, not a generic desktop pointer: Linux's
// hid-multitouch, which takes the interface for its contact identifiers, maps only touch screen
// (and a few other) applications and ignores a Pointer application on such a device. Without a
// contact identifier the kernel reports it as ABS_X / ABS_Y with BTN_TOUCH.
constexpr auto POINTER = Join(std::array<std::uint8_t, 12>{0x05, 0x0D,   // usage page: digitizer
                                                           0x09, 0x04,   // usage: touch screen
                                                           0xA1, 0x01,   // collection: application
                                                           0x85, 0x02,   // report ID 2
                                                           0x09, 0x22,   // usage: finger
                                                           0xA1, 0x00},  // collection: physical
                              TIP_SWITCH, POSITION, std::array<std::uint8_t, 2>{0xC0, 0xC0});

constexpr auto DESCRIPTOR = Join(DIGITIZER, POINTER);

constexpr std::int32_t MAX_X = static_cast<std::int32_t>(OUTPUT_MAX_X);
constexpr std::int32_t MAX_Y = static_cast<std::int32_t>(OUTPUT_MAX_Y);

std::uint16_t Coordinate(double value, std::int32_t max) {
  if (!(value > 0.0)) {
    return 0;  // below the range, or not a number
  }
  return static_cast<std::uint16_t>(value >= max ? max : std::lround(value));
}

// X and Y, little-endian.
void PutPosition(std::uint8_t* at, PointD p) {
  const std::uint16_t x = Coordinate(p.x, MAX_X);
  const std::uint16_t y = Coordinate(p.y, MAX_Y);
  at[0] = static_cast<std::uint8_t>(x & 0xFF);
  at[1] = static_cast<std::uint8_t>(x >> 8);
  at[2] = static_cast<std::uint8_t>(y & 0xFF);
  at[3] = static_cast<std::uint8_t>(y >> 8);
}

}  // namespace

std::span<const std::uint8_t> TouchReportDescriptor() {
  return DESCRIPTOR;
}

void EncodeTouchReport(std::uint8_t osMode, std::span<const TouchContact> contacts,
                       TouchReport& out) {
  out.bytes.fill(0);
  out.length = 0;
  if (contacts.empty()) {
    return;
  }
  std::uint8_t* const r = out.bytes.data();
  if (osMode == 1) {
    const std::size_t count = std::min(contacts.size(), TOUCH_MAX_CONTACTS);
    for (std::size_t k = 0; k < count; ++k) {
      std::uint8_t* const slot = r + 1 + 6 * k;
      slot[0] = contacts[k].tip ? 1 : 0;
      slot[1] = contacts[k].id;
      PutPosition(slot + 2, contacts[k].at);
    }
    r[0] = TOUCH_REPORT_DIGITIZER;
    r[DIGITIZER_REPORT_LENGTH - 1] = static_cast<std::uint8_t>(count);
    out.length = DIGITIZER_REPORT_LENGTH;
    return;
  }
  const auto down =
      std::find_if(contacts.begin(), contacts.end(), [](const TouchContact& c) { return c.tip; });
  const TouchContact& c = down != contacts.end() ? *down : contacts.front();
  r[0] = TOUCH_REPORT_POINTER;
  r[1] = c.tip ? 1 : 0;
  PutPosition(r + 2, c.at);
  out.length = POINTER_REPORT_LENGTH;
}

void TouchReporter::Next(const PanelMemory& memory, std::span<const PointD> touches,
                         TouchReport& out) {
  // Switched off, the output ends the touches it reported, so that none stays pressed.
  const std::size_t shown = memory.touchOutputOn ? touches.size() : 0;
  std::array<TouchContact, TOUCH_MAX_CONTACTS> contacts{};
  std::size_t count = 0;
  for (std::size_t k = 0; k < TOUCH_MAX_CONTACTS; ++k) {
    const bool down = k < shown;
    if (down) {
      m_last[k] = touches[k];
    }
    if (down || m_down[k]) {
      contacts[count++] = {static_cast<std::uint8_t>(k), down, m_last[k]};
    }
    m_down[k] = down;
  }
  EncodeTouchReport(memory.osMode, std::span<const TouchContact>(contacts.data(), count), out);
}

}  // namespace quorix::sim
