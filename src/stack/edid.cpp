#include "stack/edid.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace quorix {
namespace {

constexpr std::size_t BLOCK_SIZE = 128;
constexpr std::uint8_t HEADER[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
constexpr std::size_t FIRST_DESCRIPTOR = 0x36;
constexpr std::size_t DESCRIPTOR_SIZE = 18;
constexpr std::size_t DESCRIPTOR_TEXT = 5;  // where a display descriptor's 13 bytes of text begin
constexpr std::size_t DESCRIPTOR_TEXT_SIZE = 13;
constexpr std::uint8_t PRODUCT_NAME_TAG = 0xfc;
constexpr std::uint8_t SERIAL_TAG = 0xff;

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size()) {
    const auto lead = static_cast<unsigned char>(text[k]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      ++k;
      continue;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      length = 2;
      value = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      value = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      value = lead & 0x07u;
    } else {
      return false;
    }
    if (k + length > text.size()) {
      return false;
    }
    for (std::size_t n = 1; n < length; ++n) {
      const auto next = static_cast<unsigned char>(text[k + n]);
      if ((next & 0xc0u) != 0x80u) {
        return false;
      }
      value = (value << 6) | (next & 0x3fu);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff) {
      return false;
    }
    k += length;
  }
  return true;
}

// A display descriptor's text: up to the line feed that ends it, NULs read as spaces. Spaces
// before the line feed stay: mutter 43 keeps them and compares the key's strings exactly.
std::string DescriptorText(const std::uint8_t* text) {
  std::string out;
  for (std::size_t k = 0; k < DESCRIPTOR_TEXT_SIZE && text[k] != 0x0a; ++k) {
    out += text[k] == 0x00 ? ' ' : static_cast<char>(text[k]);
  }
  return out;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

}  // namespace

std::optional<EdidIdentity> ParseEdid(std::span<const std::uint8_t> edid) {
  if (edid.size() < BLOCK_SIZE || !std::equal(std::begin(HEADER), std::end(HEADER), edid.begin())) {
    return std::nullopt;
  }
  unsigned sum = 0;
  for (std::size_t k = 0; k < BLOCK_SIZE; ++k) {
    sum += edid[k];
  }
  if (sum % 256 != 0) {
    return std::nullopt;
  }

  // The PNP code: three letters of five bits each ('A' is 1) over bytes 8-9, big-endian.
  const unsigned pnp = static_cast<unsigned>(edid[8]) << 8 | edid[9];
  EdidIdentity identity;
  for (const int shift : {10, 5, 0}) {
    identity.vendor += static_cast<char>('A' - 1 + ((pnp >> shift) & 0x1fu));
  }

  std::string name;
  std::string serial;
  for (std::size_t d = 0; d < 4; ++d) {
    const std::uint8_t* descriptor = edid.data() + FIRST_DESCRIPTOR + d * DESCRIPTOR_SIZE;
    if (descriptor[0] != 0 || descriptor[1] != 0) {
      continue;  // a detailed timing, not a display descriptor
    }
    if (descriptor[3] == PRODUCT_NAME_TAG) {
      name = DescriptorText(descriptor + DESCRIPTOR_TEXT);
    } else if (descriptor[3] == SERIAL_TAG) {
      serial = DescriptorText(descriptor + DESCRIPTOR_TEXT);
    }
  }

  const unsigned productCode = static_cast<unsigned>(edid[11]) << 8 | edid[10];
  const unsigned serialNumber = static_cast<unsigned>(edid[15]) << 24 |
                                static_cast<unsigned>(edid[14]) << 16 |
                                static_cast<unsigned>(edid[13]) << 8 | edid[12];
  identity.product = !name.empty() && IsUtf8(name) ? name : Hex(productCode, 4);
  identity.serial = !serial.empty() && IsUtf8(serial) ? serial : Hex(serialNumber, 8);
  return identity;
}

}  // namespace quorix
