// quorix-accuracy: how well each touch-screen model calibrates the same realistic virtual panels.
//
//   quorix-accuracy [--seeds N] [--step PIXELS] [--csv FILE]
//
// For every mounting (straight, rotated 1 and 2 degrees, keystoned) and noise level (1 % and
// 3 %) on a 1920 x 1080 screen, N panels (seeds 1 .. N) are each touched once at the nine
// targets of the nine-point run; every model is fitted to those same measured touches. Then a
// finger is held on every point of a grid (every PIXELS pixels, 20 from the screen's edges) and
// each model carries the one panel point measured there to the screen. The floor carries it
// with the panel's true mounting: what is left is the sensors' quantisation through the lens
// tables and the noise. Prints a Markdown table of the error (screen pixels) per model; --csv
// writes every grid error of the first panel of each case for the plot script.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "models.h"
#include "sim/panel_device.h"

namespace {

using quorix::Point;
using quorix::accuracy::Model;
using quorix::accuracy::Sample;
using quorix::sim::PointD;

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr int GRID_MARGIN = 20;
constexpr int TARGET_MARGIN = 40;

struct Mounting {
  const char* name;
  const char* settings;  // key=value settings of the virtual panel
};

// Every mounting also has the scale and offset errors that any calibration corrects.
const Mounting MOUNTINGS[] = {
    {"straight", "scalex=0.98 scaley=1.02 offset=40,-30"},
    {"rotated 1 deg", "scalex=0.98 scaley=1.02 offset=40,-30 rotate=1"},
    {"rotated 2 deg", "scalex=0.98 scaley=1.02 offset=40,-30 rotate=2"},
    {"keystoned", "scalex=0.98 scaley=1.02 offset=40,-30 keystone=0.04"},
};
const double NOISE_LEVELS[] = {0.01, 0.05};

std::vector<PointD> NineTargets() {
  const double l = TARGET_MARGIN;
  const double cx = WIDTH / 2;
  const double r = WIDTH - TARGET_MARGIN;
  const double t = TARGET_MARGIN;
  const double cy = HEIGHT / 2;
  const double b = HEIGHT - TARGET_MARGIN;
  return {{l, t}, {cx, t}, {r, t}, {r, cy}, {cx, cy}, {l, cy}, {l, b}, {cx, b}, {r, b}};
}

quorix::sim::PanelConfig ConfigFor(const Mounting& m, double noise, std::uint64_t seed) {
  quorix::sim::PanelConfig config;
  config.seed = seed;
  config.optics.noise = noise;
  std::string settings = m.settings;
  std::size_t start = 0;
  while (start < settings.size()) {
    std::size_t end = settings.find(' ', start);
    end = end == std::string::npos ? settings.size() : end;
    if (!quorix::sim::SetPanelSetting(config, settings.substr(start, end - start))) {
      std::fprintf(stderr, "quorix-accuracy: bad setting in %s\n", m.settings);
      std::exit(2);
    }
    start = end + 1;
  }
  return config;
}

struct Errors {
  std::vector<double> values;
  int failedFits = 0;
  double Mean() const {
    double sum = 0.0;
    for (double v : values) {
      sum += v;
    }
    return values.empty() ? NAN : sum / static_cast<double>(values.size());
  }
  double Percentile(double q) const {
    if (values.empty()) {
      return NAN;
    }
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
  }
  double Max() const {
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
  }
};

std::vector<std::unique_ptr<Model>> MakeModels() {
  std::vector<std::unique_ptr<Model>> models;
  models.push_back(quorix::accuracy::MakeQuadrantModel());
  models.push_back(quorix::accuracy::MakeAxisAlignedModel());
  models.push_back(quorix::accuracy::MakeLeastSquaresAffineModel());
  models.push_back(quorix::accuracy::MakeExactAffineModel());
  return models;
}

constexpr const char* FLOOR_NAME = "floor (true mounting)";

struct Options {
  int seeds = 5;
  int step = 20;
  std::string csv;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
      o.seeds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc) {
      o.step = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
      o.csv = argv[++i];
    } else {
      std::fprintf(stderr, "usage: quorix-accuracy [--seeds N] [--step PIXELS] [--csv FILE]\n");
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::ofstream csv;
  if (!options.csv.empty()) {
    csv.open(options.csv);
    if (!csv) {
      std::fprintf(stderr, "quorix-accuracy: cannot write %s\n", options.csv.c_str());
      return 1;
    }
    csv << "mounting,noise,model,x,y,error\n";
  }
  const std::vector<PointD> targets = NineTargets();
  std::vector<std::unique_ptr<Model>> models = MakeModels();

  std::printf("| mounting | noise | model | mean | p95 | max | mean / Quorix | p95 / Quorix |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---:|\n");
  for (const Mounting& mounting : MOUNTINGS) {
    for (double noise : NOISE_LEVELS) {
      std::vector<Errors> errors(models.size() + 1);
      int unseen = 0;
      for (int seed = 1; seed <= options.seeds; ++seed) {
        const quorix::sim::PanelConfig config =
            ConfigFor(mounting, noise, static_cast<std::uint64_t>(seed));
        quorix::sim::PanelDevice panel(config);
        std::array<Sample, 9> samples{};
        bool measured = true;
        for (std::size_t k = 0; k < samples.size(); ++k) {
          samples[k].screen = targets[k];
          measured = measured && panel.MeasurePanelPoint(targets[k].x, targets[k].y, WIDTH, HEIGHT,
                                                         samples[k].panel);
        }
        std::vector<bool> fitted(models.size());
        for (std::size_t m = 0; m < models.size(); ++m) {
          fitted[m] = measured && models[m]->Fit(samples, WIDTH, HEIGHT);
          errors[m].failedFits += fitted[m] ? 0 : 1;
        }
        for (int y = GRID_MARGIN; y <= HEIGHT - GRID_MARGIN; y += options.step) {
          for (int x = GRID_MARGIN; x <= WIDTH - GRID_MARGIN; x += options.step) {
            Point p;
            if (!panel.MeasurePanelPoint(x, y, WIDTH, HEIGHT, p)) {
              ++unseen;
              continue;
            }
            auto record = [&](std::size_t m, const std::string& name, PointD at) {
              const double e = std::hypot(at.x - x, at.y - y);
              errors[m].values.push_back(e);
              if (csv && seed == 1) {
                csv << '"' << mounting.name << "\"," << noise << ",\"" << name << "\"," << x << ','
                    << y << ',' << e << '\n';
              }
            };
            for (std::size_t m = 0; m < models.size(); ++m) {
              if (fitted[m]) {
                record(m, models[m]->Name(), models[m]->Map(p));
              }
            }
            record(models.size(), FLOOR_NAME,
                   quorix::sim::PanelToScreen(config.mounting,
                                              {static_cast<double>(p.x), static_cast<double>(p.y)},
                                              WIDTH, HEIGHT));
          }
        }
      }
      const double quorixMean = errors[0].Mean();
      const double quorixP95 = errors[0].Percentile(0.95);
      for (std::size_t m = 0; m <= models.size(); ++m) {
        const std::string name = m < models.size() ? models[m]->Name() : FLOOR_NAME;
        const Errors& e = errors[m];
        std::printf("| %s | %.0f %% | %s | %.2f | %.2f | %.2f | %.2f | %.2f |", mounting.name,
                    noise * 100.0, name.c_str(), e.Mean(), e.Percentile(0.95), e.Max(),
                    e.Mean() / quorixMean, e.Percentile(0.95) / quorixP95);
        if (e.failedFits > 0) {
          std::printf(" %d fits failed", e.failedFits);
        }
        std::printf("\n");
      }
      if (unseen > 0) {
        std::fprintf(stderr, "quorix-accuracy: %s, noise %.2f: %d grid touches not seen once\n",
                     mounting.name, noise, unseen);
      }
    }
  }
  return 0;
}
