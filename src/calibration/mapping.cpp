#include "calibration/mapping.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/int32_math.h"

namespace quorix {

namespace {

constexpr int SYSTEM_SIZE = 8;
using Matrix8 = std::array<double, SYSTEM_SIZE * SYSTEM_SIZE>;
using Matrix2 = std::array<double, 4>;

// Product of two panel or reference coordinates, formed in 32 bits as the panel firmware does.
double Product(std::int32_t a, std::int32_t b) {
  return static_cast<double>(WrapMul(a, b));
}

}  // namespace

double Determinant(double* m, int n) {
  if (n <= 0) {
    return 1.0;  // the empty product
  }
  const auto at = [m, n](int row, int column) -> double& {
    return m[static_cast<std::ptrdiff_t>(row) * n + column];
  };
  double sign = 1.0;
  double product = 1.0;
  for (int k = 0; k < n - 1; ++k) {
    // Largest entry of the remaining block; the first of equal maxima wins.
    double best = 0.0;
    int pivotRow = k;
    int pivotColumn = k;
    for (int i = k; i < n; ++i) {
      for (int j = k; j < n; ++j) {
        const double magnitude = std::fabs(at(i, j));
        if (magnitude > best) {
          best = magnitude;
          pivotRow = i;
          pivotColumn = j;
        }
      }
    }
    if (best + 1.0 == 1.0) {
      return 0.0;
    }
    if (pivotRow != k) {
      for (int j = k; j < n; ++j) {
        std::swap(at(k, j), at(pivotRow, j));
      }
      sign = -sign;
    }
    if (pivotColumn != k) {
      for (int i = k; i < n; ++i) {
        std::swap(at(i, k), at(i, pivotColumn));
      }
      sign = -sign;
    }
    const double pivot = at(k, k);
    product *= pivot;
    for (int i = k + 1; i < n; ++i) {
      const double ratio = at(i, k) / pivot;
      for (int j = k + 1; j < n; ++j) {
        at(i, j) -= ratio * at(k, j);
      }
    }
  }
  return sign * product * at(n - 1, n - 1);
}

int ComputeMapping(const Point destination[4], const Point source[4], CoefficientSet& result) {
  // a x + b y + c - g x u - h y u = u and d x + e y + f - g x v - h y v = v for every corner.
  Matrix8 matrixA{};
  std::array<double, SYSTEM_SIZE> matrixB{};
  for (int i = 0; i < 4; ++i) {
    const std::int32_t x = source[i].x;
    const std::int32_t y = source[i].y;
    const std::int32_t u = destination[i].x;
    const std::int32_t v = destination[i].y;
    double* rowU = &matrixA[static_cast<std::size_t>(i) * SYSTEM_SIZE];
    double* rowV = &matrixA[static_cast<std::size_t>(4 + i) * SYSTEM_SIZE];
    rowU[0] = x;
    rowU[1] = y;
    rowU[2] = 1.0;
    rowU[6] = -Product(x, u);
    rowU[7] = -Product(y, u);
    rowV[3] = x;
    rowV[4] = y;
    rowV[5] = 1.0;
    rowV[6] = -Product(x, v);
    rowV[7] = -Product(y, v);
    matrixB[static_cast<std::size_t>(i)] = u;
    matrixB[static_cast<std::size_t>(4 + i)] = v;
  }

  // Cramer's rule: numerator k is the determinant with column k replaced by the right-hand side.
  std::array<double, SYSTEM_SIZE> deti{};
  for (int k = 0; k < SYSTEM_SIZE; ++k) {
    Matrix8 work = matrixA;
    for (int row = 0; row < SYSTEM_SIZE; ++row) {
      work[static_cast<std::size_t>(row * SYSTEM_SIZE + k)] =
          matrixB[static_cast<std::size_t>(row)];
    }
    deti[static_cast<std::size_t>(k)] = Determinant(work.data(), SYSTEM_SIZE);
  }
  const double determinant = Determinant(matrixA.data(), SYSTEM_SIZE);
  if (!DeterminantAccepted(determinant)) {
    return MAPPING_SINGULAR;
  }
  for (std::size_t k = 0; k < SYSTEM_SIZE; ++k) {
    result[k] = deti[k] / determinant;
  }

  // Refine g and h from the X equation of corner 0 and the Y equation of corner 1.
  const double a = result[0];
  const double b = result[1];
  const double c = result[2];
  const double d = result[3];
  const double e = result[4];
  const double f = result[5];
  const Point& s0 = source[0];
  const Point& s1 = source[1];
  const std::int32_t u0 = destination[0].x;
  const std::int32_t v1 = destination[1].y;
  const double p00 = Product(s0.x, u0);
  const double p01 = Product(s0.y, u0);
  const double p10 = Product(s1.x, v1);
  const double p11 = Product(s1.y, v1);
  const double rhs0 = a * s0.x + b * s0.y + c - u0;
  const double rhs1 = d * s1.x + e * s1.y + f - v1;

  Matrix2 system{p00, p01, p10, p11};
  const double determinant2 = Determinant(system.data(), 2);
  if (!DeterminantAccepted(determinant2)) {
    return MAPPING_SOLVED;
  }
  Matrix2 forG{rhs0, p01, rhs1, p11};
  Matrix2 forH{p00, rhs0, p10, rhs1};
  result[6] = Determinant(forG.data(), 2) / determinant2;
  result[7] = Determinant(forH.data(), 2) / determinant2;
  return MAPPING_SOLVED;
}

MappedPoint ApplyMapping(const CoefficientSet& s, double x, double y) {
  const double denominator = s[6] * x + s[7] * y + 1.0;
  return {(s[0] * x + s[1] * y + s[2]) / denominator, (s[3] * x + s[4] * y + s[5]) / denominator};
}

}  // namespace quorix
