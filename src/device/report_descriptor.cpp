/*
 * Walks a HID report descriptor item by item and sums up the size of each report, then judges from
 * the result whether the interface is the panel's vendor interface. Global items change a state
 * that lasts, local items a state that the next main item uses up, and main items turn both into
 * sizes and collection usages. The first fault stops the walk, and the caller gets what was
 * gathered so far with wellFormed still false.
 */
#include "device/report_descriptor.h"

#include <limits>

namespace quorix {
namespace {

// Item types of a short item's prefix (bits 2 and 3).
constexpr std::uint8_t TYPE_MAIN = 0;
constexpr std::uint8_t TYPE_GLOBAL = 1;
constexpr std::uint8_t TYPE_LOCAL = 2;
// The prefix of a long item: data size and tag follow in the next two bytes.
constexpr std::uint8_t LONG_ITEM = 0xFE;

// Main item tags.
constexpr std::uint8_t MAIN_INPUT = 0x8;
constexpr std::uint8_t MAIN_OUTPUT = 0x9;
constexpr std::uint8_t MAIN_COLLECTION = 0xA;
constexpr std::uint8_t MAIN_FEATURE = 0xB;
constexpr std::uint8_t MAIN_END_COLLECTION = 0xC;
// Global item tags.
constexpr std::uint8_t GLOBAL_USAGE_PAGE = 0x0;
constexpr std::uint8_t GLOBAL_REPORT_SIZE = 0x7;
constexpr std::uint8_t GLOBAL_REPORT_ID = 0x8;
constexpr std::uint8_t GLOBAL_REPORT_COUNT = 0x9;
constexpr std::uint8_t GLOBAL_PUSH = 0xA;
constexpr std::uint8_t GLOBAL_POP = 0xB;
// Local item tags.
constexpr std::uint8_t LOCAL_USAGE = 0x0;

constexpr std::size_t GLOBAL_STACK = 8;
constexpr std::uint32_t VENDOR_PAGE_FIRST = 0xFF00;
// 64 bytes of data; the constant is in bits because the parser counts in bits.
constexpr std::uint32_t PANEL_REPORT_BITS = 64 * 8;

// What the global items set, as far as the sizes and the collections' usages need it.
struct Globals {
  std::uint32_t usagePage = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint32_t reportId = 0;
};

// Holds the state of a single walk, which Run does not reset, so each descriptor needs a Parser of
// its own.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  ReportDescriptorInfo Run() {
    std::size_t at = 0;
    while (at < m_bytes.size()) {
      if (!Item(at)) {
        return m_info;
      }
    }
    // Set only here, after the last item, so every early return leaves it false. A collection
    // still open at the end also counts as a fault.
    m_info.wellFormed = m_depth == 0;
    return m_info;
  }

 private:
  // Reads the item at `at` and moves past it; false on a fault.
  bool Item(std::size_t& at) {
    const std::uint8_t prefix = m_bytes[at];
    const std::size_t left = m_bytes.size() - at - 1;
    // Tested before the prefix is split up: read as a short item, 0xFE would have the reserved
    // type and end the walk.
    if (prefix == LONG_ITEM) {
      // No long item is defined; its data is skipped.
      if (left < 2 || left - 2 < m_bytes[at + 1]) {
        return false;
      }
      // Prefix, size byte and tag byte make the 3. The check above ensures that the jump ends at
      // most at the end of the bytes.
      at += 3 + m_bytes[at + 1];
      return true;
    }
    // Size codes 0, 1 and 2 are byte counts, but code 3 means four bytes. Prefix 0x75 splits into
    // size 1, type 1 (global) and tag 7 (report size).
    const std::size_t size = (prefix & 3u) == 3 ? 4 : prefix & 3u;
    if (left < size) {
      return false;
    }
    std::uint32_t data = 0;
    for (std::size_t k = 0; k < size; ++k) {
      // Item data is little-endian: the bytes 00 FF give 0xFF00. An item without data reads as 0.
      data |= static_cast<std::uint32_t>(m_bytes[at + 1 + k]) << (8 * k);
    }
    at += 1 + size;
    const auto type = static_cast<std::uint8_t>((prefix >> 2) & 3u);
    const auto tag = static_cast<std::uint8_t>(prefix >> 4);
    switch (type) {
      case TYPE_MAIN:
        return Main(tag);
      case TYPE_GLOBAL:
        return Global(tag, data);
      case TYPE_LOCAL:
        // Only the first usage before a main item is kept, as that is the one that names a
        // collection.
        if (tag == LOCAL_USAGE && !m_usageSeen) {
          // A four-byte usage names its page itself.
          m_usage = size == 4 ? data : data & 0xFFFFu;
          m_usageHasPage = size == 4;
          m_usageSeen = true;
        }
        return true;
      default:
        return false;  // the reserved type
    }
  }

  bool Main(std::uint8_t tag) {
    switch (tag) {
      case MAIN_INPUT:
        Add(m_info.inputBits);
        break;
      case MAIN_OUTPUT:
        Add(m_info.outputBits);
        break;
      case MAIN_FEATURE:
        Add(m_info.featureBits);
        break;
      case MAIN_COLLECTION:
        if (m_depth == 0) {
          // The page is taken when the collection opens, not when the usage was read, so a usage
          // page item between the two still applies. Page 0xFF00 with usage 1 gives 0xFF000001.
          const std::uint32_t usage =
              m_usageHasPage ? m_usage : (m_globals.usagePage & 0xFFFFu) << 16 | m_usage;
          // The count goes on past the list's end, which lets a caller see that some usages are
          // missing from it.
          if (m_info.collectionCount < LISTED_COLLECTIONS) {
            m_info.collections[m_info.collectionCount] = usage;
          }
          ++m_info.collectionCount;
        }
        ++m_depth;
        break;
      case MAIN_END_COLLECTION:
        if (m_depth == 0) {
          return false;
        }
        --m_depth;
        break;
      default:
        break;
    }
    // Local items last until the next main item.
    m_usage = 0;
    // Cleared after every main item, so an input item's usage cannot pass to a collection that
    // follows it.
    m_usageHasPage = false;
    m_usageSeen = false;
    return true;
  }

  bool Global(std::uint8_t tag, std::uint32_t data) {
    switch (tag) {
      case GLOBAL_USAGE_PAGE:
        m_globals.usagePage = data;
        break;
      case GLOBAL_REPORT_SIZE:
        m_globals.reportSize = data;
        break;
      case GLOBAL_REPORT_COUNT:
        m_globals.reportCount = data;
        break;
      case GLOBAL_REPORT_ID:
        // The ID indexes the size arrays in Add, so it must stay below 256.
        if (data == 0 || data >= REPORT_IDS) {
          return false;
        }
        m_globals.reportId = data;
        // Stays set even when a pop brings back report ID 0.
        m_info.numbered = true;
        break;
      case GLOBAL_PUSH:
        if (m_pushed == GLOBAL_STACK) {
          return false;
        }
        m_stack[m_pushed++] = m_globals;
        break;
      case GLOBAL_POP:
        if (m_pushed == 0) {
          return false;
        }
        m_globals = m_stack[--m_pushed];
        break;
      default:
        break;
    }
    return true;
  }

  // Adds the current fields to the current report's total, since one report may be described by
  // several main items. Report size 8 with count 64 adds 512 bits.
  void Add(std::array<std::uint32_t, REPORT_IDS>& bits) const {
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t& total = bits[m_globals.reportId];
    const std::uint64_t sum =
        static_cast<std::uint64_t>(m_globals.reportSize) * m_globals.reportCount + total;
    total = static_cast<std::uint32_t>(sum < MAX ? sum : MAX);
  }

  std::span<const std::uint8_t> m_bytes;
  ReportDescriptorInfo m_info;
  Globals m_globals;
  std::array<Globals, GLOBAL_STACK> m_stack{};
  std::size_t m_pushed = 0;
  std::size_t m_depth = 0;
  std::uint32_t m_usage = 0;
  bool m_usageHasPage = false;
  bool m_usageSeen = false;
};

}  // namespace

ReportDescriptorInfo ParseReportDescriptor(std::span<const std::uint8_t> bytes) {
  return Parser(bytes).Run();
}

bool IsPanelVendorDescriptor(std::span<const std::uint8_t> bytes) {
  const ReportDescriptorInfo info = ParseReportDescriptor(bytes);
  // With more than eight collections some usages are not listed and could not be checked, so such
  // a descriptor is turned down.
  if (!info.wellFormed || info.numbered || info.collectionCount == 0 ||
      info.collectionCount > LISTED_COLLECTIONS) {
    return false;
  }
  for (std::size_t k = 0; k < info.collectionCount; ++k) {
    if (UsagePage(info.collections[k]) < VENDOR_PAGE_FIRST) {
      return false;
    }
  }
  // Without report IDs all sizes are gathered under index 0.
  return info.inputBits[0] == PANEL_REPORT_BITS && info.outputBits[0] == PANEL_REPORT_BITS;
}

}  // namespace quorix
