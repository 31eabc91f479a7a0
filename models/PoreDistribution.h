// Binned pore-size distributions: bin boundaries (diameters, Å) and one
// increment per bin, with cumulative curves and density curves per unit
// diameter or per log10 diameter, optionally smoothed. CBJHPoreDistribution
// holds calculated results (boundaries descending from the largest width);
// CImportedPoreDistribution holds a distribution handed over as boundaries
// and increments together with the start and end value of its cumulative
// curve.
#pragma once
#include "models/NumVector.h"

class CPoreDistribution {
 public:
  CPoreDistribution() = default;
  CPoreDistribution(const CNumVector<double>& boundaries, const CNumVector<double>& increments)
      : boundaries_(boundaries), increments_(increments) {}
  virtual ~CPoreDistribution() = default;

  virtual void GetCumulative(CNumVector<double>& out, bool forward) const;
  virtual void GetDensity(CNumVector<double>& out, bool smoothed) const;
  virtual void GetLogDensity(CNumVector<double>& out, bool smoothed) const;
  virtual bool GetCumulativeCurve(CNumVector<double>& x, CNumVector<double>& y,
                                  bool forward) const;

  bool IsValid() const {
    return boundaries_.GetCount() > 0 && boundaries_.GetCount() == increments_.GetCount() + 1;
  }
  const CNumVector<double>& GetBoundaries() const { return boundaries_; }
  const CNumVector<double>& GetIncrements() const { return increments_; }
  void Set(const CNumVector<double>& boundaries, const CNumVector<double>& increments) {
    boundaries_ = boundaries;
    increments_ = increments;
  }

 protected:
  // Where the smoothed derivative is read: lower bin edges, or midpoints.
  virtual void SmoothingPoints(CNumVector<double>& at) const;
  void Density(CNumVector<double>& out, bool smoothed, bool perLog) const;

  CNumVector<double> boundaries_;
  CNumVector<double> increments_;
};

class CBJHPoreDistribution : public CPoreDistribution {
 public:
  using CPoreDistribution::CPoreDistribution;
};

class CImportedPoreDistribution : public CPoreDistribution {
 public:
  CImportedPoreDistribution() = default;
  // The vectors are taken only when boundaries = increments + 1 (non-zero).
  CImportedPoreDistribution(const CNumVector<double>& boundaries,
                            const CNumVector<double>& increments, double startValue,
                            double endValue);

  void GetCumulative(CNumVector<double>& out, bool forward) const override;
  bool GetCumulativeCurve(CNumVector<double>& x, CNumVector<double>& y,
                          bool forward) const override;
  // Boundaries, and the increments extended by AddEndValue.
  void GetData(CNumVector<double>& boundaries, CNumVector<double>& values) const;
  double GetStartValue() const { return start_; }
  double GetEndValue() const { return end_; }

 protected:
  void SmoothingPoints(CNumVector<double>& at) const override;

 private:
  double start_ = 0;
  double end_ = 0;
};

// Turns a cumulative series y into increments in place; false when x and y
// differ in length or the direction cannot be decided (y unchanged).
bool DetectSeriesOrder(const CNumVector<double>& x, CNumVector<double>& y, double& start,
                       double& end);
// With boundaries = values + 1: start goes in front when start > 0 or end == 0,
// else end is appended.
void AddEndValue(const CNumVector<double>& boundaries, CNumVector<double>& values, double start,
                 double end);
// Running sum in place, from the front (forward) or from the back.
bool CumulativeSum(CNumVector<double>& values, bool forward);
