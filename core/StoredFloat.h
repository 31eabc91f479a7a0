// Values the instruments record in single precision reach the reports as
// doubles that carry the float's binary tail: 40.04 recorded becomes
// 40.040000915527344. Computations use them as they are; what a report
// hands to a spreadsheet takes the decimal the float was written from.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/ClassicNumber.h"

// A double that is exactly a single-precision number, as the shortest
// decimal of that float (which reads back to the same float); any other
// double unchanged.
inline double AsRecordedDecimal(double v) {
  if (!std::isfinite(v) || v == 0.0 || std::fabs(v) > 3.0e38 || std::fabs(v) < 1.0e-37) return v;
  const float f = static_cast<float>(v);
  if (static_cast<double>(f) != v) return v;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, f);
  if (end.ec != std::errc()) return v;
  // from_chars rounds correctly as strtod does (the same double), without
  // strtod's slow path that a recorded series of a million points feels.
  double d = 0;
  if (std::from_chars(text, end.ptr, d).ec != std::errc()) {
    *end.ptr = '\0';
    return ClassicStrtod(text, nullptr);
  }
  return d;
}
