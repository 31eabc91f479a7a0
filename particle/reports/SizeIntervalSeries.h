// Series of (size, value) pairs over one test's size boundaries for the
// scripts of the user-defined report: interval boundaries built from the
// sizes, each boundary as a size-derived quantity, and per interval the
// amount of the distribution in it or the cumulative value at its boundary.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"

namespace NPartlib {

class CPreparedData;
class CBasePreparedTestData;

class CSizeIntervalSeries {
 public:
  // Copies the sizes; no boundaries yet, stored order.
  void Init(const std::vector<double>& sizes, uint16_t test, const CPreparedData* data);
  // Mode 0: the first n - 1 sizes are the boundaries; 1: all n; 2 and 3:
  // all n and one more, the larger of the test's top size and the last size.
  void Build(int mode, bool reversed);
  int GetIntervalCount() const { return static_cast<int>(boundaries_.size()) - 1; }
  // Boundary i as a size-axis quantity (0 size, 1 projected area, 2 volume,
  // 3 phi size, 4 settling velocity), counted from the other end when reversed.
  double GetBoundary(int i, int kind) const;
  // The amount in interval i for the basis, or with cumulative the value at
  // its boundary (the fraction finer while the "Cumulative" choice says so);
  // not a number without prepared data.
  double GetValue(int i, uint16_t basis, bool cumulative) const;
  // The same in the formats of their kinds: a boundary as a size of a
  // size-axis kind, a value as a distribution amount of (basis, kind).
  TFormattedNumeric<double> GetBoundaryQuantity(int i, int kind) const;
  TFormattedNumeric<double> GetValueQuantity(int i, uint16_t basis, int kind, bool cumulative) const;

 private:
  int Index(int i) const;
  // The one test the selection names; none for the average.
  std::shared_ptr<CBasePreparedTestData> OneTest() const;
  // C(size); at a size of one test's own grid the value stored there (the
  // boundary's position is tried first), elsewhere interpolated.
  double Cumulative(uint16_t basis, double size, int at) const;

  std::vector<double> sizes_;
  std::vector<double> boundaries_;
  uint16_t test_ = 0;
  bool reversed_ = false;
  const CPreparedData* data_ = nullptr;
};

}  // namespace NPartlib
