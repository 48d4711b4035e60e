#include "sim/vendor_interface.h"

#include <array>

namespace quorix::sim {
namespace {

constexpr std::array<std::uint8_t, 27> DESCRIPTOR = {
    0x06, 0x00, 0xFF,  // usage page: vendor defined 0xFF00
    0x09, 0x01,        // usage 1
    0xA1, 0x01,        // collection: application
    0x15, 0x00,        //   logical minimum 0
    0x26, 0xFF, 0x00,  //   logical maximum 255
    0x75, 0x08,        //   report size: 8 bits
    0x95, 0x40,        //   report count: 64
    0x09, 0x01,        //   usage 1
    0x81, 0x02,        //   input: data, variable, absolute
    0x95, 0x40,        //   report count: 64
    0x09, 0x01,        //   usage 1
    0x91, 0x02,        //   output: data, variable, absolute
    0xC0,              // end collection
};

}  // namespace

std::span<const std::uint8_t> VendorReportDescriptor() {
  return DESCRIPTOR;
}

}  // namespace quorix::sim
