// The panel's geometry, pixel and lens-table parameters, with their values at program start.
#pragma once

#include <array>
#include <cstdint>

namespace quorix {

struct PanelParameters {
  std::int32_t ledBase_L = 11;
  std::int32_t ledBase_R = 889;
  std::int32_t L_end = 999;   // left pixel that sees the bottom-left corner
  std::int32_t L_start = 1;   // left pixel that sees the top-right corner
  std::int32_t R_end = 959;   // right pixel that sees the top-left corner
  std::int32_t R_start = 50;  // right pixel that sees the bottom-right corner
  std::int32_t Lprime = 100;  // "L'" of para1.txt
  std::int32_t L1 = 4800;     // distance between the sensors, panel units
  std::int32_t H1 = 2850;     // height of the touch area, panel units
  std::int32_t Hprime = 160;  // "H'" of para1.txt
  std::int32_t Nled_L = 45;   // left pixel p is lens-table index p - Nled_L
  std::int32_t Nled_R = 26;   // right pixel p is lens-table index p - Nled_R
  std::array<std::int32_t, 6> deviceWords{566, 585, 486, 470, 375, 683};
  std::int32_t refPixel_L = 0;
  std::int32_t refPixel_R = 0;

  friend bool operator==(const PanelParameters&, const PanelParameters&) = default;
};

}  // namespace quorix
