// Projective mapping of one screen region: solves the eight coefficients that carry four corners
// measured in panel units onto four corners of the reference space.
#pragma once

#include "base/coefficient_set.h"
#include "base/touch_points.h"

namespace quorix {

// A system whose determinant lies strictly between -0.1 and 0.1 counts as singular.
inline constexpr double DETERMINANT_EPSILON = 0.1;

enum MappingStatus : int { MAPPING_SOLVED = 0, MAPPING_SINGULAR = 1 };

// True when a system determinant is large enough to solve with (both bounds are accepted).
constexpr bool DeterminantAccepted(double determinant) {
  return !(-DETERMINANT_EPSILON < determinant && determinant < DETERMINANT_EPSILON);
}

// Determinant of the n x n matrix m (row-major) by Gaussian elimination with complete pivoting.
// m is the work area and is overwritten.
double Determinant(double* m, int n);

// Solves the mapping that carries source[i] (panel units) onto destination[i] (reference space)
// for the corners top-left, top-right, bottom-right, bottom-left. Returns MAPPING_SINGULAR and
// leaves result unchanged when the corners give no solution (for example three on one line);
// otherwise writes result and returns MAPPING_SOLVED.
int ComputeMapping(const Point destination[4], const Point source[4], CoefficientSet& result);

// Applies a set to a point: X = (a x + b y + c) / (g x + h y + 1), Y = (d x + e y + f) / (...).
struct MappedPoint {
  double x = 0.0;
  double y = 0.0;
};
MappedPoint ApplyMapping(const CoefficientSet& set, double x, double y);

}  // namespace quorix
