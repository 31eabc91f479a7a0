// The data reduction of the gas-adsorption collected data: relative and
// corrected pressures, quantities adsorbed by the instrument's method, the
// smoothing of the low-pressure region, the mass-spectrometer composition,
// the branches of the data set, and the inverse computation that gives the
// doses of points set from quantities.
#include <algorithm>
#include <cmath>
#include <limits>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/IsothermSmooth.h"
#include "models/FreeSpace.h"
#include "models/GasCompressibilityTable.h"
#include "models/GasLaw.h"
#include "models/NumNNLS.h"
#include "models/PoAndT.h"

namespace {

constexpr double kTranspirationLimit = 0.99;
constexpr int kMaxRowRemovals = 100001;

CNumVector<double> ToNum(const std::vector<double>& v) {
  return CNumVector<double>(static_cast<uint32_t>(v.size()), v.data());
}
std::vector<double> FromNum(const CNumVector<double>& v) { return std::vector<double>(v.GetData(), v.GetData() + v.GetCount()); }

// A relative pressure measured or typed as such (1e-4, 0.03) is stored with
// its row; the absolute pressure made from it and divided by the same Po
// again gives it back only to the last bit or two (9.999999999999999e-05),
// which moves it across a range end equal to it and shows in every table.
// The stored value stands where the division gives it back within those
// bits; a changed Po or pressure moves the quotient further and is taken.
double KeptRelativePressure(double computed, double stored) {
  constexpr double kUlps = 8 * std::numeric_limits<double>::epsilon();
  if (!(stored > 0) || !std::isfinite(computed)) return computed;
  return std::fabs(computed - stored) <= kUlps * std::fabs(stored) ? stored : computed;
}

}  // namespace

CGasCompressibilityTable* CGasAdsCollectedData::ZTable() const {
  // The compressibility factors come from a table; an own source of another
  // kind (the reference-fluid library) serves the density conversion only.
  if (auto* t = dynamic_cast<CGasCompressibilityTable*>(GetCompressibilityTable())) return t;
  return &compressibility_->table;
}

// ---------------------------------------------------------------------------
// Data sets

int CGasAdsCollectedData::FillGAD(GAD& gad) {
  gad.Reset();
  // The data set's copy is reduced in place; the stored rows stay as read.
  gad.CopyRows(pressTable_->Points());
  CPressureTable& rows = gad.MainIsotherm();
  const int code = RecomputeFromOptions(rows);
  const uint16_t a = pressTable_->GetAdsorptionCount();
  gad.adsorptionCount = a;
  gad.analysisTemperature = GetAnalysisTemperature();
  gad.mnemonic = adsorptive_ ? adsorptive_->GetMnemonic() : CStr();
  if (adsorptive_) {
    gad.densityConversion = adsorptive_->GetDensityConversionFactor(gad.analysisTemperature, GetCompressibilityTable());
    gad.crossSectionalArea = adsorptive_->GetCrossSectionalArea();
    gad.hardSphereDiameter = adsorptive_->GetHardSphereDiameter();
  } else {
    gad.densityConversion = gad.crossSectionalArea = gad.hardSphereDiameter = 0;
  }
  gad.dataCode = GetDataCodeLetter();
  const uint16_t n = rows.GetCount();
  uint32_t kept = n;
  if (a < n) {
    std::vector<double> rel(n);
    for (uint16_t i = 0; i < n; ++i) rel[i] = rows.GetRow(i).Value(1);
    size_t peak = 0, valley = 0;
    FindBranchTurns(rel, 0, true, peak, valley);
    if (a > 0 && peak == static_cast<size_t>(a - 1) && valley > peak) kept = static_cast<uint32_t>(valley + 1);
  }
  const int desorption = static_cast<int>(kept) - a + (poAndT_->AdjustmentFlag == 0 ? 1 : 0);
  gad.desorptionCount = static_cast<uint16_t>(std::max(0, desorption));
  CPressureTable& main = rows;
  if (main.GetCount() > kept) {
    gad.BuildSeries(rows);
    for (int i = 0; i < kMaxRowRemovals && main.GetCount() > kept && main.GetCount() > 0; ++i)
      main.RemoveAt(static_cast<uint16_t>(main.GetCount() - 1));
  }
  return code;
}

int CGasAdsCollectedData::RecomputeFromOptions(CPressureTable& rows) const {
  const CGasAdsReportOpt* options = GetReportOptions();
  const bool transpiration = options && options->GetTranspirationCorrection() != 0;
  return ComputeRelativePressures(transpiration, rows);
}

std::vector<double> CGasAdsCollectedData::RecordedPressures(const std::vector<double>& corrected,
                                                            const CPoAndT& source) const {
  const CGasAdsReportOpt* options = GetReportOptions();
  if (!options || options->GetTranspirationCorrection() == 0) return corrected;
  const double tube = options->GetTubeDiameter();
  const double sigma = adsorptive_ ? adsorptive_->GetHardSphereDiameter() : 0.0;
  const double cold = source.GetAnalysisTemperature(), warm = source.GetAmbientTemperature();
  std::vector<double> recorded = corrected;
  // The correction runs point by point until its ratio reaches the limit;
  // the points from there on were taken as recorded.
  for (double& p : recorded) {
    double ratio = 1;
    CorrectThermalTranspiration(p, tube, sigma, cold, warm, &ratio);
    if (ratio >= kTranspirationLimit) break;
    // The ratio changes slowly with the pressure: the fixed point of
    // recorded = corrected / ratio(recorded) is found in a few steps.
    double x = p / ratio;
    for (int i = 0; i < 100; ++i) {
      CorrectThermalTranspiration(x, tube, sigma, cold, warm, &ratio);
      const double next = p / ratio;
      const bool done = std::fabs(next - x) <= 1e-15 * std::fabs(x);
      x = next;
      if (done) break;
    }
    CorrectThermalTranspiration(x, tube, sigma, cold, warm, &ratio);
    // Within a hair of the limit no recorded pressure corrects to this one;
    // it stays as it is and the correction goes on for the next points.
    if (ratio < kTranspirationLimit) p = x;
  }
  return recorded;
}

int CGasAdsCollectedData::ComputeRelativePressures(bool thermalTranspiration, CPressureTable& rows) const {
  const uint16_t n = rows.GetCount();
  std::vector<double> p(n), dosed(n), q(n);
  std::vector<uint32_t> times(n);
  for (uint16_t i = 0; i < n; ++i) {
    const CPressureData& r = rows.GetRow(i);
    p[i] = r.Value(0);
    times[i] = static_cast<uint32_t>(r.minutes) * 60000u;
    dosed[i] = r.Value(2);
    q[i] = r.Value(4);
  }
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  if (!source) return kFillOk;
  int code = poAndT_->TempOption == kTempFromPo && source->GetAnalysisTemperature() < 0 ? kFillNoTemperature : kFillOk;

  std::vector<double> corrected = p;
  const CGasAdsReportOpt* options = GetReportOptions();
  CNumVector<uint32_t> timesMs(n);
  for (uint16_t i = 0; i < n; ++i) timesMs[i] = times[i];
  // Relative pressures were what the points hold (an import of relative
  // pressures): they stay as given, and the absolute pressures are derived
  // from them with the Po of each point's time. No transpiration correction
  // applies: no pressure was read on the warm side of the tube.
  const bool relativeGiven = pressTable_->Points().IsRelativeMode();
  std::vector<double> rel(n, 0.0);
  bool poOk = true;
  if (relativeGiven) {
    CNumVector<double> given(n, 0.0), absolute;
    for (uint16_t i = 0; i < n; ++i) given[i] = rows.GetRow(i).Value(1);
    poOk = AbsolutePressuresFromPo(absolute, given, timesMs, *source) && absolute.GetCount() == n;
    if (poOk) corrected = FromNum(absolute);
    for (uint16_t i = 0; i < n; ++i) rel[i] = given[i];
  }
  if (!relativeGiven && thermalTranspiration && options) {
    CNumVector<double> out;
    CorrectTranspirationUntil(out, ToNum(p), options->GetTubeDiameter(),
                              adsorptive_ ? adsorptive_->GetHardSphereDiameter() : 0.0, *source, kTranspirationLimit);
    corrected = FromNum(out);
  }
  // Relative pressures stop at the first Po that is not positive; that
  // point and all later ones keep the 0 they start with.
  if (!relativeGiven) {
    CNumVector<double> relative(n, 0.0);
    poOk = RelativePressuresFromPo(relative, ToNum(corrected), timesMs, *source);
    for (uint16_t i = 0; i < n; ++i) rel[i] = KeptRelativePressure(relative[i], rows.GetRow(i).Value(1));
  }
  if (!poOk && code != kFillNoTemperature) code = kFillNoPo;

  bool freeSpaceInvalid = false;
  ComputeQuantities(q, corrected, dosed, times, *source, &freeSpaceInvalid);
  if (freeSpaceInvalid && code == kFillOk) code = kFillNoFreeSpace;
  if (options && options->HasExtraFlag()) {
    if (SmoothIsotherm(corrected, q) != 0 && code == kFillOk) code = kFillSmoothing;
  }
  for (uint16_t i = 0; i < n; ++i) {
    CPressureData& r = rows.GetRow(i);
    r.ValueRef(1) = rel[i];
    if (i < corrected.size()) r.ValueRef(3) = corrected[i];
    // A reduced row holds an absolute pressure in column 0 as well: for
    // relative pressures that were measured, the one made from them with the
    // Po of now (the stored one was made with the Po of the import).
    if (relativeGiven && poOk && i < corrected.size()) r.ValueRef(0) = corrected[i];
    r.ValueRef(4) = q[i];
  }
  ComputeComposition(rows);
  return code;
}

// ---------------------------------------------------------------------------
// Quantities

bool CGasAdsCollectedData::ComputeQuantities(std::vector<double>& quantities, const std::vector<double>& pressures,
                                             const std::vector<double>& dosed, const std::vector<uint32_t>& timesMs,
                                             const CPoAndT& source, bool* freeSpaceInvalid) const {
  const double m = GetReductionMass();
  const double rho = GetSampleDensity();
  std::shared_ptr<CFreeSpace> fs = freespace_->MakeCurrentFreeSpace(m, rho, EffectiveFSFactor(), source);
  if (!fs) return false;
  // A zone whose free space is 0 for want of a temperature would leave its
  // gas counted as adsorbed: no quantities rather than wrong ones.
  if (!freespace_->IsFreeSpaceUsable(*fs, m, rho, EffectiveFSFactor(), source)) {
    if (freeSpaceInvalid) *freeSpaceInvalid = true;
    return false;
  }
  const double k = GetNonIdealityFactor();
  const CNumVector<double> P = ToNum(pressures), D = ToNum(dosed);
  CNumVector<double> out;
  if (freespace_->method == kFreeSpaceQuasiEquilibrium) {
    std::vector<double> q;
    freespace_->ComputeQuasiEquilibriumUptake(q, dosed, pressures, timesMs, m, rho, EffectiveFSFactor(), source, k,
                                              EffectiveNonidealityCorrection());
    // Without its table the method gives nothing: the quantities stay.
    if (q.size() != dosed.size()) return false;
    quantities = q;
    return true;
  }
  if (!ComputeQuantitiesAdsorbed(out, D, P, QuantitiesInputs(m, *fs, source))) return false;
  quantities = FromNum(out);
  return true;
}

SQuantitiesAdsorbedInputs CGasAdsCollectedData::QuantitiesInputs(double mass, const CFreeSpace& fs,
                                                                  const CPoAndT& source) const {
  SQuantitiesAdsorbedInputs in;
  in.nonIdealDoses = IsOptionOn(kOptionNonIdealDoses);
  in.alphaRules = IsOptionOn(kOptionAlphaReduction) && freespace_->nonIdealityMode != 0;
  in.mass = mass;
  in.freeSpace = &fs;
  in.temperatures = &source;
  in.nonIdeality = GetNonIdealityFactor();
  in.correction = EffectiveNonidealityCorrection();
  in.table = ZTable();
  // The adsorbed phase's share of the cold free space, when the
  // compressibility data ask for it and the adsorptive gives its density.
  if (compressibility_->CorrectFreeSpace && adsorptive_)
    in.adsorbedPhase =
        adsorptive_->GetDensityConversionFactor(source.GetAnalysisTemperature(), GetCompressibilityTable()) *
        NGasLaw::kMolarVolume;
  return in;
}

bool CGasAdsCollectedData::ComputeDoses(std::vector<double>& dosed, const std::vector<double>& pressures,
                                        const std::vector<double>& quantities, const std::vector<uint32_t>& timesMs,
                                        const CPoAndT& source) const {
  return ComputeDoses(dosed, pressures, quantities, timesMs, source, GetReductionMass());
}

bool CGasAdsCollectedData::ComputeDoses(std::vector<double>& dosed, const std::vector<double>& pressures,
                                        const std::vector<double>& quantities, const std::vector<uint32_t>& timesMs,
                                        const CPoAndT& source, double m) const {
  const double rho = GetSampleDensity();
  std::shared_ptr<CFreeSpace> fs = freespace_->MakeCurrentFreeSpace(m, rho, EffectiveFSFactor(), source);
  if (!fs || !freespace_->IsFreeSpaceUsable(*fs, m, rho, EffectiveFSFactor(), source)) return false;
  const size_t n = quantities.size();
  const double k = GetNonIdealityFactor();
  const CNumVector<double> P = ToNum(pressures), Q = ToNum(quantities);
  CNumVector<double> out;
  if (freespace_->method == kFreeSpaceQuasiEquilibrium) {
    // The quasi-equilibrium uptake of a point is affine in its own dose:
    // read its slope and offset off two evaluations and solve.
    std::vector<double> zero(n, 0.0), one(n, 1.0), q0, q1;
    const double e = EffectiveNonidealityCorrection(), c = EffectiveFSFactor();
    freespace_->ComputeQuasiEquilibriumUptake(q0, zero, pressures, timesMs, m, rho, c, source, k, e);
    freespace_->ComputeQuasiEquilibriumUptake(q1, one, pressures, timesMs, m, rho, c, source, k, e);
    if (q0.size() < n || q1.size() < n) return false;
    dosed.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
      const double slope = q1[i] - q0[i];
      dosed[i] = slope != 0 ? (quantities[i] - q0[i]) / slope : 0.0;
    }
    return true;
  }
  // The inverse of the computation the reduction will use, so that the
  // reduction gives these quantities back.
  if (!ComputeQuantitiesDosed(out, Q, P, QuantitiesInputs(m, *fs, source))) return false;
  dosed = FromNum(out);
  return true;
}

bool CGasAdsCollectedData::RebasePerGramDoses() {
  const double derived = GetPerGramDoseMass(), mass = GetSampleMass();
  if (!(derived > 0) || !(mass > 0) || derived == mass) return false;
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  if (!source) return false;
  CPressureTable& rows = pressTable_->Points();
  const uint16_t n = rows.GetCount();
  std::vector<double> p(n), dosed(n), q(n, 0.0);
  std::vector<uint32_t> times(n);
  for (uint16_t i = 0; i < n; ++i) {
    p[i] = rows.GetRow(i).Value(0);
    dosed[i] = rows.GetRow(i).Value(2);
    times[i] = static_cast<uint32_t>(rows.GetRow(i).minutes) * 60000u;
  }
  // The pressures the reduction computes with, as a report run corrects them.
  const CGasAdsReportOpt* options = GetReportOptions();
  if (options && options->GetTranspirationCorrection() != 0) {
    CNumVector<double> out;
    CorrectTranspirationUntil(out, ToNum(p), options->GetTubeDiameter(),
                              adsorptive_ ? adsorptive_->GetHardSphereDiameter() : 0.0, *source, kTranspirationLimit);
    p = FromNum(out);
  }
  // The quantities as the reduction gives them now, and the doses that give
  // them back for the sample's own mass.
  std::vector<double> again;
  if (!ComputeQuantities(q, p, dosed, times, *source) || q.size() != n) return false;
  if (!ComputeDoses(again, p, q, times, *source, mass) || again.size() != n) return false;
  for (uint16_t i = 0; i < n; ++i) rows.GetRow(i).ValueRef(2) = again[i];
  SetPerGramDoseMass(mass);
  return true;
}

void CGasAdsCollectedData::TakeCompressibilityData(const CStr& note, const CCompressibilityDataContainer& data) {
  KeepStatedQuantitiesThrough([&] { SetCompressibilityData(note, data); });
}

bool CGasAdsCollectedData::KeepStatedQuantitiesThrough(const std::function<void()>& change) {
  CPressureTable& rows = pressTable_->Points();
  const uint16_t n = rows.GetCount();
  if (!(GetPerGramDoseMass() > 0) || n == 0) {
    change();
    return true;
  }
  // The pressures the reduction computes with (relative ones turned into
  // absolute with the Po, transpiration applied), or none without a Po.
  const auto reducedPressures = [&](std::vector<double>& p) {
    CPressureTable copy(rows);
    const int code = RecomputeFromOptions(copy);
    if (code == kFillNoPo || code == kFillNoTemperature) return false;
    p.resize(n);
    for (uint16_t i = 0; i < n; ++i) {
      p[i] = copy.GetRow(i).Value(3);
      if (!std::isfinite(p[i])) return false;
    }
    return true;
  };
  std::vector<double> p, dosed(n), q;
  std::vector<uint32_t> times(n);
  for (uint16_t i = 0; i < n; ++i) {
    dosed[i] = rows.GetRow(i).Value(2);
    times[i] = static_cast<uint32_t>(rows.GetRow(i).minutes) * 60000u;
  }
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  const bool before = source && reducedPressures(p) && ComputeQuantities(q, p, dosed, times, *source) && q.size() == n;
  change();
  if (!before) return false;
  source = poAndT_->GetTemperatureSource();
  std::vector<double> again;
  if (!source || !reducedPressures(p) || !ComputeDoses(again, p, q, times, *source) || again.size() != n) return false;
  for (uint16_t i = 0; i < n; ++i) rows.GetRow(i).ValueRef(2) = again[i];
  return true;
}

void CGasAdsCollectedData::ComputeDosedQuantities(CPressureTable& table, double mass) const {
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  if (!source) return;
  const uint16_t n = table.GetCount();
  std::vector<double> p(n), q(n), dosed;
  std::vector<uint32_t> times(n);
  for (uint16_t i = 0; i < n; ++i) {
    p[i] = table.GetRow(i).Value(3);
    q[i] = table.GetRow(i).Value(4);
    times[i] = static_cast<uint32_t>(table.GetRow(i).minutes) * 60000u;
  }
  if (!ComputeDoses(dosed, p, q, times, *source, mass)) return;
  for (uint16_t i = 0; i < n && i < dosed.size(); ++i) table.GetRow(i).ValueRef(2) = dosed[i];
}

int CGasAdsCollectedData::SmoothIsotherm(std::vector<double>& pressures, std::vector<double>& quantities) const {
  std::vector<CQdPoint> points(pressures.size());
  for (size_t i = 0; i < pressures.size(); ++i)
    points[i] = CQdPoint(pressures[i], i < quantities.size() ? quantities[i] : 0.0);
  CIsothermSmooth smoother;
  const uint16_t done = smoother.Smooth(GetSaturationPressure(), points);
  pressures.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) pressures[i] = points[i].x;
  return done == 1 ? 0 : 2;
}

// ---------------------------------------------------------------------------
// Composition

void CGasAdsCollectedData::ComputeComposition(CPressureTable& rows) const {
  if (adsorptive_) rows.SyncChannels(adsorptive_->GetMassSpecChannels());
  const CMassSpecList& components = rows.GetChannels();
  const uint32_t masses = static_cast<uint32_t>(masses_.size());
  if (signals_.GetRows() != rows.GetCount() || signals_.GetColumns() != masses || masses == 0) return;
  const uint32_t count = static_cast<uint32_t>(std::min<int>(components.GetCount(), kMaxComponents));
  if (count == 0) return;
  CNumMatrix<double> reference(masses, count, 0.0);
  for (uint32_t c = 0; c < count; ++c) {
    const SMassSpecTableEntry& e = components.GetAt(static_cast<int>(c));
    for (uint32_t j = 0; j < masses; ++j) reference(j, c) = e.FractionAtMass(masses_[j]);
  }
  std::vector<double> signal(masses), weights;
  for (uint16_t i = 0; i < rows.GetCount(); ++i) {
    for (uint32_t j = 0; j < masses; ++j) signal[j] = signals_(i, j);
    double misfit = 0;
    FitComposition(reference, signal, weights, misfit);
    CPressureData& r = rows.GetRow(i);
    for (uint32_t c = 0; c < count; ++c) r.ValueRef(static_cast<uint16_t>(kFirstComponentColumn + c)) = weights[c];
    r.ValueRef(kMisfitColumn) = misfit;
  }
}

void CGasAdsCollectedData::FitComposition(const CNumMatrix<double>& reference, const std::vector<double>& signals,
                                          std::vector<double>& weights, double& misfit) {
  const uint32_t m = reference.GetRows(), n = reference.GetColumns();
  const CNumVector<double> b = ToNum(signals);
  CNumNNLS solver(reference, b);
  const CNumVector<double>& x = solver.Solution();
  weights.assign(n, 0.0);
  for (uint32_t c = 0; c < n && c < x.GetCount(); ++c) weights[c] = x[c];
  misfit = 0;
  for (uint32_t j = 0; j < m && j < signals.size(); ++j) {
    double fitted = 0;
    for (uint32_t c = 0; c < n; ++c) fitted += reference(j, c) * weights[c];
    // A mass that measured nothing has no relative misfit to add.
    if (signals[j] != 0) misfit += (fitted - signals[j]) * (fitted - signals[j]) / signals[j];
  }
  double sum = 0;
  for (double w : weights) sum += w;
  if (sum != 0)
    for (double& w : weights) w = 100 * w / sum;
}

// ---------------------------------------------------------------------------
// Branches

void CGasAdsCollectedData::FindBranchTurns(const std::vector<double>& values, size_t start, bool peakFirst,
                                           size_t& peak, size_t& valley) {
  if (values.empty() || start >= values.size()) return;
  const double tolerance = 0.02 * *std::max_element(values.begin(), values.end());
  double c = values[start];
  peak = valley = start;
  size_t i = start + 1;
  auto rise = [&](size_t& top) {
    for (; i < values.size() && !(values[i] < c - tolerance); ++i)
      if (values[i] >= c) {
        top = i;
        c = values[i];
      }
  };
  auto fall = [&](size_t& bottom) {
    for (; i < values.size() && !(values[i] > c + tolerance); ++i)
      if (values[i] <= c) {
        bottom = i;
        c = values[i];
      }
  };
  if (peakFirst) {
    rise(peak);
    valley = peak;
    fall(valley);
  } else {
    fall(valley);
    peak = valley;
    rise(peak);
  }
}
