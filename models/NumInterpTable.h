// CNumInterpTable: reads a value, a slope or the first stationary point off a
// tabulated curve of (x, y) points with strictly increasing x, either with
// straight-line pieces (extended beyond the ends) or with Akima spline pieces
// (held at the end values and never overshooting the bracketing ordinates).
// The last interval found is cached, so a sweep of rising x costs O(1) per
// call; spline coefficients are built once per load on first use. A table is
// therefore not safe for concurrent reads.
#pragma once
#include <cstdint>

#include "models/NumVector.h"

class CNumInterpTable {
 public:
  enum { kLinear = 0, kAkima = 1 };

  explicit CNumInterpTable(int mode = kLinear) : mode_(mode) {}
  CNumInterpTable(const CNumVector<double>& x, const CNumVector<double>& y, int mode);
  CNumInterpTable(uint32_t count, const double* x, const double* y, int mode);

  // Sorting loader: sorts by x (then y), and replaces each run of equal x by
  // one point with the mean y. Points with a NaN abscissa are dropped.
  void SetSortedData(const CNumVector<double>& x, const CNumVector<double>& y);
  void SetSortedPoints(uint32_t count, const double* x, const double* y);
  // Rising-subsequence loaders: keep the first point and then each point whose
  // x exceeds the greatest kept so far; the reversed form walks from the last
  // point back to the first (desorption branches, series stored large to
  // small). An empty input gives an empty table.
  void SetData(const CNumVector<double>& x, const CNumVector<double>& y);
  void SetPoints(uint32_t count, const double* x, const double* y);
  void SetDataReversed(const CNumVector<double>& x, const CNumVector<double>& y);
  void SetPointsReversed(uint32_t count, const double* x, const double* y);

  // Sets the mode and drops the derived arrays; the points stay.
  void Reset(int mode);

  double Evaluate(double x);
  double Derivative(double x);
  // First stationary point of the spline beyond x (the last x when none, and
  // always in straight-line mode).
  double FindTurningPoint(double x);

  int GetMode() const { return mode_; }
  uint32_t GetCount() const { return x_.GetCount(); }
  const CNumVector<double>& GetX() const { return x_; }
  const CNumVector<double>& GetY() const { return y_; }

 private:
  void Invalidate();
  void Build();
  uint32_t FindInterval(double x);
  void LoadRising(uint32_t count, const double* x, const double* y, bool reversed);

  int mode_ = kLinear;
  CNumVector<double> x_;
  CNumVector<double> y_;
  int32_t cached_ = 0;
  bool built_ = false;
  CNumVector<double> slopes_;       // n + 4: secants at 2 .. n, extended ends
  CNumVector<double> derivatives_;  // n: first derivative at each node
};

// An Akima spline through a table of points: the table in its spline mode.
class CAkima : public CNumInterpTable {
 public:
  CAkima() : CNumInterpTable(kAkima) {}
};
