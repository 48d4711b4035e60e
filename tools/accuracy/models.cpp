/*
 * Implements the calibration models that are compared with each other: each learns from the same
 * nine touches how to carry a panel point to screen pixels. Fit() stores the coefficients and
 * Map() applies them, so Map() is meaningful only after a Fit() that returned true, and a new
 * Fit() replaces the previous result. The quadrant model solves four projective mappings, the
 * axis-aligned one a scale and offset per axis, and the affine one a least-squares system over a
 * chosen list of targets. Callers get them through the factory functions at the end.
 */
#include "models.h"

#include <cmath>

#include "calibration/mapping.h"

namespace quorix::accuracy {
namespace {

// The nine targets in the run's order: top row left to right, middle row right to left,
// bottom row left to right.
constexpr int TOP_LEFT = 0;
constexpr int TOP_RIGHT = 2;
constexpr int CENTRE = 4;
constexpr int BOTTOM_LEFT = 6;
constexpr int BOTTOM_MIDDLE = 7;
constexpr int BOTTOM_RIGHT = 8;

// Converts before any arithmetic, so averages keep their fraction: 3 and 4 average to 3.5.
double Px(const Sample& s) {
  return static_cast<double>(s.panel.x);
}
double Py(const Sample& s) {
  return static_cast<double>(s.panel.y);
}

class QuadrantModel : public Model {
 public:
  std::string Name() const override { return "Quorix (9 points, 4 projective quadrants)"; }

  bool Fit(std::span<const Sample, 9> samples, int width, int height) override {
    // Indices into the run's order, whose rows are 0 1 2, 5 4 3 and 6 7 8. Each set goes clockwise
    // from its quadrant's top left corner, and all four share the centre, 4. Source and
    // destination are filled from the same index, so the corners stay paired.
    static constexpr int CORNERS[4][4] = {{0, 1, 4, 5}, {1, 2, 3, 4}, {5, 4, 7, 6}, {4, 3, 8, 7}};
    m_width = width;
    m_height = height;
    const double sx = sim::OUTPUT_MAX_X / width;
    const double sy = sim::OUTPUT_MAX_Y / height;
    for (std::size_t set = 0; set < 4; ++set) {
      Point destination[4];
      Point source[4];
      for (int k = 0; k < 4; ++k) {
        const Sample& s = samples[static_cast<std::size_t>(CORNERS[set][k])];
        // The mapping is solved towards the output range rather than pixels, and the casts drop
        // the fraction of each target position. Map() scales the result back to pixels.
        destination[k] = {static_cast<std::int32_t>(s.screen.x * sx),
                          static_cast<std::int32_t>(s.screen.y * sy)};
        source[k] = s.panel;
      }
      // One unsolvable quadrant fails the whole fit. Sets solved before it have already been
      // overwritten, so m_sets is then a mixture and must not be used.
      if (ComputeMapping(destination, source, m_sets[set]) != MAPPING_SOLVED) {
        return false;
      }
    }
    return true;
  }

  sim::PointD Map(Point panel) const override {
    const sim::PointD q = sim::ApplyQuadrantMappings(
        m_sets, {static_cast<double>(panel.x), static_cast<double>(panel.y)});
    return {q.x * m_width / sim::OUTPUT_MAX_X, q.y * m_height / sim::OUTPUT_MAX_Y};
  }

 private:
  sim::QuadrantMappings m_sets{};
  int m_width = 1;
  int m_height = 1;
};

class AxisAlignedModel : public Model {
 public:
  std::string Name() const override { return "xinput_calibrator (4 points, axis-aligned)"; }

  bool Fit(std::span<const Sample, 9> s, int, int) override {
    // The clicks of each edge are averaged, then each axis is stretched linearly through the
    // targets' screen positions.
    const double left = (Px(s[TOP_LEFT]) + Px(s[BOTTOM_LEFT])) / 2.0;
    const double right = (Px(s[TOP_RIGHT]) + Px(s[BOTTOM_RIGHT])) / 2.0;
    const double top = (Py(s[TOP_LEFT]) + Py(s[TOP_RIGHT])) / 2.0;
    const double bottom = (Py(s[BOTTOM_LEFT]) + Py(s[BOTTOM_RIGHT])) / 2.0;
    // Guards the two divisions below: with equal averages an axis has no extent to stretch.
    if (right == left || bottom == top) {
      return false;
    }
    // If left is 1000, right is 4680 and the targets lie at 40 and 1880, the scale is 1840 / 3680
    // = 0.5 and the offset 40 - 500 = -460. Map() then takes 1000 to 40 and 4680 to 1880.
    m_scaleX = (s[TOP_RIGHT].screen.x - s[TOP_LEFT].screen.x) / (right - left);
    m_offsetX = s[TOP_LEFT].screen.x - left * m_scaleX;
    m_scaleY = (s[BOTTOM_LEFT].screen.y - s[TOP_LEFT].screen.y) / (bottom - top);
    m_offsetY = s[TOP_LEFT].screen.y - top * m_scaleY;
    return true;
  }

  // Neither axis depends on the other, so a rotation of the panel cannot be expressed and stays in
  // the error.
  sim::PointD Map(Point p) const override {
    return {p.x * m_scaleX + m_offsetX, p.y * m_scaleY + m_offsetY};
  }

 private:
  double m_scaleX = 1.0;
  double m_offsetX = 0.0;
  double m_scaleY = 1.0;
  double m_offsetY = 0.0;
};

// Solves the 3 x 3 system m x = b by Cramer's rule; false when it is singular.
bool Solve3(const double m[3][3], const double b[3], double x[3]) {
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  // Panel points on one line, or coinciding ones, lead to such a determinant. x is left untouched
  // in that case.
  if (std::fabs(d) < 1e-12) {
    return false;
  }
  for (int k = 0; k < 3; ++k) {
    double c[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // Column k is replaced by b in a copy, so m stays intact for the remaining unknowns.
        c[i][j] = j == k ? b[i] : m[i][j];
      }
    }
    x[k] = det(c) / d;
  }
  return true;
}

// An affine transform X = a x + b y + c, Y = d x + e y + f fitted by least squares (exact for
// three samples).
class AffineModel : public Model {
 public:
  AffineModel(std::string name, std::vector<int> targets)
      : m_name(std::move(name)), m_targets(std::move(targets)) {}

  std::string Name() const override { return m_name; }

  bool Fit(std::span<const Sample, 9> samples, int, int) override {
    // Normal equations in the panel point relative to the samples' mean, for conditioning.
    m_cx = 0.0;
    m_cy = 0.0;
    for (int t : m_targets) {
      m_cx += Px(samples[static_cast<std::size_t>(t)]);
      m_cy += Py(samples[static_cast<std::size_t>(t)]);
    }
    // The target list must not be empty; both factories below pass fixed lists.
    m_cx /= static_cast<double>(m_targets.size());
    m_cy /= static_cast<double>(m_targets.size());
    double n[3][3] = {};
    double bx[3] = {};
    double by[3] = {};
    for (int t : m_targets) {
      const Sample& s = samples[static_cast<std::size_t>(t)];
      // The constant 1 yields the offset term. As the other two entries sum to about zero over the
      // samples, the offset comes out as the mean screen position: for targets at x = 40, 1880,
      // 1880, 40 and 960 it is 960.
      const double row[3] = {Px(s) - m_cx, Py(s) - m_cy, 1.0};
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          n[i][j] += row[i] * row[j];
        }
        bx[i] += row[i] * s.screen.x;
        by[i] += row[i] * s.screen.y;
      }
    }
    // Both axes share the matrix and differ only in the right-hand side.
    return Solve3(n, bx, m_x) && Solve3(n, by, m_y);
  }

  sim::PointD Map(Point p) const override {
    // The coefficients hold for points relative to the fitted mean, so the same mean has to be
    // subtracted here.
    const double x = p.x - m_cx;
    const double y = p.y - m_cy;
    return {m_x[0] * x + m_x[1] * y + m_x[2], m_y[0] * x + m_y[1] * y + m_y[2]};
  }

 private:
  std::string m_name;
  std::vector<int> m_targets;
  double m_cx = 0.0;
  double m_cy = 0.0;
  double m_x[3] = {};
  double m_y[3] = {};
};

}  // namespace

std::unique_ptr<Model> MakeQuadrantModel() {
  return std::make_unique<QuadrantModel>();
}

std::unique_ptr<Model> MakeAxisAlignedModel() {
  return std::make_unique<AxisAlignedModel>();
}

std::unique_ptr<Model> MakeLeastSquaresAffineModel() {
  // Five samples give five equations for three unknowns per axis, so the noise of single touches
  // is spread over the fit.
  return std::make_unique<AffineModel>(
      "tslib ts_calibrate (5 points, least-squares affine)",
      std::vector<int>{TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT, CENTRE});
}

std::unique_ptr<Model> MakeExactAffineModel() {
  // Three samples fix the three unknowns of each axis exactly, so touch noise passes straight into
  // the transform. The targets must not lie on one line, hence two top corners and the bottom
  // middle.
  return std::make_unique<AffineModel>("weston (3 points, exact affine)",
                                       std::vector<int>{TOP_LEFT, TOP_RIGHT, BOTTOM_MIDDLE});
}

}  // namespace quorix::accuracy
