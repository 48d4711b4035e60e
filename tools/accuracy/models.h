// The touch-screen models that the accuracy comparison fits to the same measured touches: each
// is fitted from panel points measured at known screen targets and then carries a panel point
// to a screen point.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/touch_points.h"
#include "sim/calibrated_output.h"
#include "sim/mounting.h"

namespace quorix::accuracy {

// One calibration target: where it is shown (screen pixels) and where the panel measured it.
struct Sample {
  sim::PointD screen;
  Point panel;
};

class Model {
 public:
  virtual ~Model() = default;
  virtual std::string Name() const = 0;
  // Fits the model to the nine-point run's samples (the targets in the run's order); each
  // model takes the targets it uses. False when the fit fails.
  virtual bool Fit(std::span<const Sample, 9> samples, int width, int height) = 0;
  virtual sim::PointD Map(Point panel) const = 0;
};

// Quorix: one projective mapping per quadrant from its four targets, solved by the calibration
// library into the reference space 0 .. 1919 x 0 .. 1079, as the nine-point run does.
std::unique_ptr<Model> MakeQuadrantModel();
// xinput_calibrator: x and y scaled and offset separately, from four targets near the corners.
std::unique_ptr<Model> MakeAxisAlignedModel();
// tslib's ts_calibrate: an affine transform fitted by least squares to five targets (the four
// corners and the centre).
std::unique_ptr<Model> MakeLeastSquaresAffineModel();
// weston's touch calibrator: the affine transform through three targets exactly.
std::unique_ptr<Model> MakeExactAffineModel();

}  // namespace quorix::accuracy
