// Matches arbitrary text as the geometry line of "para1.txt", whole and cut, and checks that a
// field is stored only when it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sensing/geometry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool cut : {false, true}) {
    quorix::PanelParameters panel;
    const quorix::PanelParameters before = panel;
    const int stored = quorix::ParseGeometryText(text, panel, cut);
    if (stored < 0 || stored > 4 || (stored < 4 && panel.Hprime != before.Hprime) ||
        (stored < 1 && panel.L1 != before.L1) || panel.Nled_L != before.Nled_L) {
      std::abort();
    }
  }
  return 0;
}
