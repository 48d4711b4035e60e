// quorix-touch: prints the input reports in which the virtual panel sends touches, as `report`
// directives for scenario scripts.
//
//   quorix-touch [--nled L R] [--l1 L1] [--profiles] [X Y [X2 Y2]]
//   quorix-touch [--nled L R] --spans LEFT_START LEFT_END RIGHT_START RIGHT_END
//
// Touches are in panel coordinates (left sensor at (0, 0), right sensor at (4800, 0) with the
// panel's start-up geometry). Without a touch it prints a frame in which the sensors see nothing.
// By default one shadow report is printed; with --profiles the 66 profile reports of one frame
// (left then right) with the shadows drawn dark on a lit profile. --spans sends one shadow report
// with the given span on each side. --nled draws the shadows as a panel with those pixel
// offsets sees them (and sends the offsets in the shadow report); --l1 likewise for the distance
// between the sensors.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/virtual_panel.h"

namespace {

void PrintReport(const quorix::sim::Report& r) {
  std::printf("report");
  for (std::size_t i = 0; i < r.size(); ++i) {
    std::printf("%s%02x", i == 0 ? " " : "", r[i]);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool profiles = false;
  bool spansGiven = false;
  quorix::PanelParameters panel;
  std::vector<quorix::Point> touches;
  std::vector<long> numbers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--profiles") == 0) {
      profiles = true;
      continue;
    }
    if (std::strcmp(argv[i], "--spans") == 0) {
      spansGiven = true;
      continue;
    }
    if (std::strcmp(argv[i], "--l1") == 0 && i + 1 < argc) {
      panel.L1 = std::atoi(argv[i + 1]);
      i += 1;
      continue;
    }
    if (std::strcmp(argv[i], "--nled") == 0 && i + 2 < argc) {
      panel.Nled_L = std::atoi(argv[i + 1]);
      panel.Nled_R = std::atoi(argv[i + 2]);
      i += 2;
      continue;
    }
    char* end = nullptr;
    const long v = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || v < -100000 || v > 100000) {
      std::fprintf(stderr, "usage: quorix-touch [--profiles] [X Y [X2 Y2]]\n");
      return 2;
    }
    numbers.push_back(v);
  }
  if (spansGiven) {
    if (numbers.size() != 4 || profiles) {
      std::fprintf(stderr,
                   "usage: quorix-touch --spans LEFT_START LEFT_END RIGHT_START RIGHT_END\n");
      return 2;
    }
    quorix::ShadowList left{};
    quorix::ShadowList right{};
    left[0] = static_cast<std::int32_t>(numbers[0]);
    left[1] = static_cast<std::int32_t>(numbers[1]);
    right[0] = static_cast<std::int32_t>(numbers[2]);
    right[1] = static_cast<std::int32_t>(numbers[3]);
    PrintReport(quorix::sim::BuildShadowReport(left, right, panel));
    return 0;
  }
  if (numbers.size() % 2 != 0 || numbers.size() > 4) {
    std::fprintf(stderr, "usage: quorix-touch [--profiles] [X Y [X2 Y2]]\n");
    return 2;
  }
  for (std::size_t i = 0; i < numbers.size(); i += 2) {
    touches.push_back(
        {static_cast<std::int32_t>(numbers[i]), static_cast<std::int32_t>(numbers[i + 1])});
  }
  const quorix::sim::TouchSpans spans = quorix::sim::SpansForTouches(touches, panel);
  if (!profiles) {
    PrintReport(quorix::sim::BuildShadowReport(spans.left, spans.right, panel));
    return 0;
  }
  std::vector<quorix::sim::Report> reports;
  quorix::sim::BuildProfileReports(quorix::sim::MakeShadowedProfile(spans.left),
                                   quorix::sim::MakeShadowedProfile(spans.right), reports);
  for (const quorix::sim::Report& r : reports) {
    PrintReport(r);
  }
  return 0;
}
