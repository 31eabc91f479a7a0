// DFT pore-size distribution of a measured isotherm (or of two isotherms of
// two adsorptives with one common distribution): the kernel is prepared for
// the isotherm and a non-negative least-squares fit gives the incremental
// surface area per kernel column, either directly with a second-difference
// smoothing term or through a smooth B-spline density over log10(width).
// Everything is computed in the constructor.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "models/DFTModel.h"
#include "models/DFTModelSpecBase.h"
#include "models/NumMatrix.h"
#include "models/NumVector.h"

struct SDFTCalcInput {
  CNumVector<double> firstPressures;  // ascending
  CNumVector<double> firstAmounts;    // cm3 STP per g
  CDFTModelSpecBase firstModel;       // valid = a model is chosen; path = the kernel file
  CStr firstAdsorptive;
  double firstTemperature = 0.0;
  CNumVector<double> secondPressures;
  CNumVector<double> secondAmounts;
  CDFTModelSpecBase secondModel;  // valid = a dual fit
  CStr secondAdsorptive;
  double secondTemperature = 0.0;
  double smoothingWeight = 0.0;
  // Automatic regularisation: the fit is made with every candidate weight
  // and the one at the corner of the L-curve is kept (smoothingWeight is then
  // not used); a curve without a corner keeps the smallest weight, and fewer
  // than three successful fits fail the search (status 9). Candidates of 0
  // or below, and repeats, are left out.
  bool automaticRegularization = false;
  std::vector<double> candidateWeights;
  uint8_t logSpacingAdaptation = 1;
  uint8_t splineRepresentation = 0;
};

// Integral over [0, 1] of B_i B_j for the clamped cubic B-spline basis on n
// uniform intervals (n = 4 .. 26, indices 0 .. 28; 0 outside).
double BSplineGram(int n, int i, int j);

// The non-negative least-squares solve of both DFT fits (the kernel columns
// and their smoothing rows, or the projected spline basis): the least
// squares over x >= 0 of |A x - b|. inputValid, when given, says whether
// A and b were finite and of matching size.
CNumVector<double> SolveDFTNonNegative(const CNumMatrix<double>& a, const CNumVector<double>& b,
                                       bool* inputValid = nullptr);

class CDFTCalc {
 public:
  enum EStatus {
    Success = 0,
    NoModel = 1,
    DualFailed = 2,  // also: a degenerate adaptive smoothing weight was replaced by 1
    PrepareFailed = 4,
    FirstAdsorptiveDiffers = 5,
    FirstTemperatureDiffers = 6,
    SecondAdsorptiveDiffers = 7,
    SecondTemperatureDiffers = 8,
    NoSplineOrder = 9,
    // Also 9: the automatic regularisation found no corner to choose.
    AutomaticFailed = 9,
    EqualColumns = 10,
    // The measured amounts or the kernel hold a value that is not finite:
    // no distribution is fitted.
    InvalidInput = 11,
  };

  explicit CDFTCalc(const SDFTCalcInput& input);

  bool IsSuccess() const { return status_ == Success || status_ == EqualColumns; }
  int32_t GetStatus() const { return status_; }
  bool UsesSpline() const { return splineOrder_ > 0; }
  uint16_t GetSplineOrder() const { return splineOrder_; }
  int32_t GetCategory() const { return category_; }
  // The smoothing weight the distribution was fitted with.
  double GetRegularizationParameter() const { return smoothingWeight_; }
  // The weight the automatic regularisation chose (0 when none was chosen).
  bool HasAutomaticChoice() const { return automaticChosen_ != 0; }
  double GetAutomaticChoice() const { return automaticChosen_ ? smoothingWeight_ : 0.0; }
  // The L-curve of the automatic search: per candidate weight tried (in
  // ascending order) the residual norm of the fit and the norm of the
  // solution's second differences.
  struct SLCurvePoint {
    double weight = 0, residualNorm = 0, solutionNorm = 0;
  };
  const std::vector<SLCurvePoint>& GetLCurve() const { return lCurve_; }
  // The corner of an L-curve (points in ascending weight): the point farthest
  // on the origin's side of the chord between the first and the last point in
  // log residual norm against log solution norm; -1 when there is no such
  // point (fewer than three usable points, or no bend towards the origin).
  static int LCurveCorner(const std::vector<SLCurvePoint>& points);

  void GetPoreWidths(CNumVector<double>& out) const { out = widths_; }
  void GetIncrementalArea(CNumVector<double>& out) const { out = incArea_; }
  void GetIncrementalVolume(CNumVector<double>& out) const { out = incVolume_; }
  void GetCumulativeArea(CNumVector<double>& out) const { out = cumArea_; }
  void GetCumulativeVolume(CNumVector<double>& out) const { out = cumVolume_; }
  const CNumVector<double>& GetModelColumns() const { return modelColumns_; }
  void GetAreaDW(CNumVector<double>& out) const { PerWidthStep(incArea_, out); }
  void GetVolumeDW(CNumVector<double>& out) const { PerWidthStep(incVolume_, out); }
  void GetAreaDLogW(CNumVector<double>& out) const { PerLogCell(incArea_, out); }
  void GetVolumeDLogW(CNumVector<double>& out) const { PerLogCell(incVolume_, out); }

  double GetTotalPoreVolume() const { return cumVolume_.IsEmpty() ? 0.0 : cumVolume_.Last(); }
  double GetTotalSurfaceArea() const;
  bool HasAreaAboveRange() const { return areaAbovePresent_ != 0; }
  double GetAreaAboveRange() const { return areaAbove_; }
  bool HasVolumeBelowRange() const { return volumeBelowPresent_ != 0; }
  double GetVolumeBelowRange() const { return volumeBelow_; }
  double GetRoughness() const { return roughness_; }

  int GetFitPointCount() const { return static_cast<int>(fitPressures_.GetCount()); }
  int GetFirstFitPointCount() const { return firstFitPoints_; }
  // A second isotherm is part of the fit.
  bool IsDual() const { return dual_ != 0; }
  const CNumVector<double>& GetFitPressures() const { return fitPressures_; }
  const CNumVector<double>& GetMeasuredAtFitPressures() const { return measured_; }
  const CNumVector<double>& GetFittedAmounts() const { return fitted_; }
  const CNumVector<double>& GetPressures() const { return pressures_; }
  const CNumVector<double>& GetAmounts() const { return amounts_; }
  double GetResidual(int i) const { return measured_[i] - fitted_[i]; }
  double GetRelativeResidual(int i) const;
  double GetRmsResidual() const;

  // Root mean square of the second differences of y (per log10 width step
  // when adaptive, over the widths w); 0 for fewer than three values.
  static double SecondDifferenceRoughness(const CNumVector<double>& w,
                                          const CNumVector<double>& y, bool adaptive);
  // Log10 width of column i's share of the axis (the cell-width rule).
  static double CellWidth(const CNumVector<double>& v, int i);

 private:
  void Compute(const SDFTCalcInput& in);
  void DirectMethod(const CDFTModelBase& k, bool adaptation);
  void AutomaticDirectMethod(const CDFTModelBase& k, bool adaptation, const std::vector<double>& candidates);
  void SplineMethod(const CDFTModelBase& k);
  bool ProjectKernel(const CDFTModelBase& k, const CNumVector<double>& u,
                     const std::vector<int>& cols, int n, CNumMatrix<double>& projected);
  CNumVector<double> SolveNonNegative(const CNumMatrix<double>& a, const CNumVector<double>& b);
  void FittedIsotherm(const CDFTModelBase& k, const CNumMatrix<double>& a,
                      const CNumVector<double>& b, const CNumVector<double>& x);
  void Distributions(const CDFTModelBase& k, const CNumVector<double>& perColumn);
  void Roughness(bool adaptive, const CNumVector<double>& solution);
  void PerWidthStep(const CNumVector<double>& v, CNumVector<double>& out) const;
  void PerLogCell(const CNumVector<double>& v, CNumVector<double>& out) const;

  double smoothingWeight_ = 0.0;
  int32_t category_ = 0;
  uint8_t dual_ = 0;
  int32_t status_ = Success;
  int32_t firstPointCount_ = 0;
  int32_t firstFitPoints_ = 0;
  CNumVector<double> pressures_, amounts_;
  CNumVector<double> fitPressures_, measured_, fitted_;
  CNumVector<double> widths_, incArea_, incVolume_, cumArea_, cumVolume_;
  CNumVector<double> modelColumns_;
  uint8_t areaAbovePresent_ = 0;
  double areaAbove_ = 0.0;
  uint8_t volumeBelowPresent_ = 0;
  double volumeBelow_ = 0.0;
  double roughness_ = 0.0;
  uint16_t splineOrder_ = 0;
  uint8_t automaticChosen_ = 0;
  std::vector<SLCurvePoint> lCurve_;
  // Norms of the last direct fit (data rows; smoothing rows per unit weight).
  double lastResidualNorm_ = 0.0, lastSolutionNorm_ = 0.0;
};
