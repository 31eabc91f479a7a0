// CNumStats: running count, sum, sum of squares, minimum and maximum of a
// series, with its mean, population standard deviation and relative standard
// deviation. It holds no values, so it can live on the stack.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

class CNumStats {
 public:
  void Add(double x) {
    maximum = std::max(maximum, x);
    minimum = std::min(minimum, x);
    n += 1;
    sum += x;
    sumOfSquares += x * x;
  }
  double Mean() const { return n <= 0 ? 0 : sum / n; }
  double StdDev() const {
    if (n <= 0) return 0;
    const double m = sum / n;
    return std::sqrt(std::max(0.0, sumOfSquares / n - m * m));
  }
  double RelativeStdDev() const {
    if (n <= 0) return 0;
    const double m = sum / n;
    if (!(m > 0)) return 0;
    return std::sqrt(std::max(0.0, sumOfSquares / n - m * m)) / m;
  }

  double n = 0;
  double sum = 0;
  double sumOfSquares = 0;
  double minimum = std::numeric_limits<double>::max();
  double maximum = std::numeric_limits<double>::lowest();
};
