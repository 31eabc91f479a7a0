// CPeakSet: one window of a detector signal fitted as a sum of model curves
// above a straight baseline, while the peak editor works on it. It is bound
// to the experiment's prepared series (times, temperatures, signal), which
// it does not own and which must outlive it; copies share them. The window
// holds the samples whose time t satisfies x1 < t <= x2.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/DataContainer.h"
#include "models/NumParamCurve.h"
#include "models/PeakGenerator.h"

class CPeakSet : public CDataContainer {
 public:
  using Series = std::vector<double>;
  enum EFitState {
    NotFitted = 0,
    Converged = 1,
    // The iterations ran out before the fit settled; the curves keep the
    // best values reached.
    NotConverged = 2,
    // The normal equations were singular: the curves keep their values.
    Failed = 3,
    NoCurves = 4,
  };
  // The iterations of one fit, at most.
  static constexpr int kMaxIterations = 200;

  CPeakSet(const Series* times, const Series* temperatures, const Series* signal);
  CPeakSet(const Series* times, const Series* temperatures, const Series* signal, double x1, double y1, double x2,
           double y2);
  CPeakSet(const CPeakSet&) = default;
  CPeakSet& operator=(const CPeakSet&) = default;
  ~CPeakSet() override = default;

  uint8_t GetVersion() const override { return 1; }
  // Range, window, curves and areas cleared; the series stay bound.
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Sets the baseline and the window; recomputes every area. Answers the
  // number of curves.
  size_t SetRange(double x1, double y1, double x2, double y2);
  double GetBaselineAt(double x) const;
  // Time of window sample i (0 without times).
  double GetTimeAt(size_t i) const;
  // The sum of all curves at window sample i.
  double GetModelAt(size_t i) const;
  // Rectangle sum of curve i over the window with the mean sample spacing;
  // 0 for an empty window or a single sample.
  double GetCurveArea(size_t i) const;
  double GetAmplitude(size_t i) const { return i < curves_.size() ? curves_[i].Parameter(0) : 0.0; }
  // RMS of what the curves leave unexplained over the RMS of the corrected
  // signal; 0 for an empty window or a flat one.
  double GetRelativeResidual() const;

  // A curve seeded at centre with the signal value there, its width from
  // the half-height walk between left and right; curves stay in ascending
  // order of centre. Answers its index, or -1 (nothing changed) when the
  // limits are outside [x1, x2] or left is not below right.
  int AddCurve(double centre, double value, double left, double right, uint16_t type);
  int AddCurveInRange(double centre, double value, uint16_t type) { return AddCurve(centre, value, x1_, x2_, type); }
  void AddCurvesFromPeaks(const std::vector<SPeakRecord>& records, uint16_t type);
  // A curve as it was stored, with its stored area (not recomputed).
  void AppendStoredCurve(const CNumParamCurve& c, double area) {
    curves_.push_back(c);
    areas_.push_back(area);
  }
  void SetCurveType(uint16_t type, size_t i);
  void RemoveCurve(size_t i);
  void ClearCurves();

  // Least squares over the free parameters of every curve; true when the
  // fit converged. A set whose curves are all negative is fitted on the
  // negated signal (amplitudes stay negative, areas come out positive);
  // a set of mixed signs fits signed amplitudes.
  bool Fit();
  EFitState GetFitState() const { return state_; }
  int GetIterations() const { return iterations_; }

  size_t GetCurveCount() const { return curves_.size(); }
  const CNumParamCurve& GetCurve(size_t i) const { return curves_[i]; }
  CNumParamCurve& GetCurve(size_t i) { return curves_[i]; }
  double GetArea(size_t i) const { return i < areas_.size() ? areas_[i] : 0.0; }
  const std::vector<double>& GetAreas() const { return areas_; }
  const std::vector<double>& GetCorrected() const { return corrected_; }
  double GetCorrectedRms() const { return correctedRms_; }
  double GetX1() const { return x1_; }
  double GetX2() const { return x2_; }
  double GetY1() const { return y1_; }
  double GetY2() const { return y2_; }
  uint32_t GetWindowFirst() const { return first_; }
  uint32_t GetWindowEnd() const { return end_; }
  size_t GetWindowLength() const { return end_ - first_; }
  uint32_t GetPointCount() const { return pointCount_; }
  const Series* GetTimes() const { return times_; }
  const Series* GetTemperatures() const { return temperatures_; }
  const Series* GetSignal() const { return signal_; }

 private:
  double SeriesAt(const Series* s, size_t k) const { return s && k < s->size() ? (*s)[k] : 0.0; }
  double CurveAreaOf(const CNumParamCurve& c) const;
  // The window samples where the walk from the apex sample nearest a drops
  // below half of h or leaves [c, d]: (left, one past right).
  std::pair<size_t, size_t> HalfHeightEdges(double a, double h, double c, double d) const;
  double ShapeFor(uint16_t type, double centre, double height, double left, double right) const;

  uint32_t pointCount_ = 0;
  const Series* times_ = nullptr;
  const Series* temperatures_ = nullptr;
  const Series* signal_ = nullptr;
  std::vector<double> corrected_;
  double correctedRms_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
  uint32_t first_ = 0, end_ = 0;
  std::vector<double> areas_;
  std::vector<CNumParamCurve> curves_;
  EFitState state_ = NotFitted;
  int iterations_ = 0;
};
