#include "gasads/reports/DubininReportType.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <istream>
#include <limits>
#include <new>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/OldDubininReportConverter.h"
#include "models/PointTableFit.h"
#include "reports/framework/Report.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = 1e-9;
constexpr double kInterceptCap = 1e10;
constexpr double kLn10 = 2.303;
constexpr double kEnergyFactor = 0.01914808623;  // 2.303 x 8.31441 J/(mol K), in kJ
constexpr double kAvogadro = 6.02214129e23;
constexpr double kMolarVolumeNm2 = 2.2414e22;  // 22414 cm³/mol x 1e18 nm²/m²
constexpr double kWidthConstant = 8969;
constexpr double kAreaConstant = 20000;

// log10(1/p) of a relative pressure. Pressures above saturation count as
// saturation (0), so no power of a negative base ever reaches a fit.
bool PressureTerm(double p, double& u) {
  if (!(p > 0) || !std::isfinite(p)) return false;
  u = std::log10(1.0 / std::min(p, 1.0));
  return std::isfinite(u);
}

// log10 of a quantity; false for a quantity that is not positive.
bool LogQuantity(double v, double& y) {
  if (!(v > 0) || !std::isfinite(v)) return false;
  y = std::log10(v);
  return true;
}

bool InRange(double p, double lo, double hi) { return lo <= p && p <= hi; }

[[maybe_unused]] const bool g_meta = (CDubininReportType::RegisterMeta(), true);

}  // namespace

// ---- small records ---------------------------------------------------------

bool CDubXIsoPlotData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (!CPlotData::Read(is)) return false;
  if (v == 1) {
    double lo = 0, hi = 0;
    if (!ReadLE(is, lo) || !ReadLE(is, hi)) return false;
    legacyLow = lo;
    legacyHigh = hi;
  }
  return static_cast<bool>(is);
}

bool CDubXIsoPlotData::Write(std::ostream& os) { return CPlotData::Write(os); }

void CDUBColumnArray::GetColumnChoices(unsigned, std::vector<CStr>& out) const {
  for (unsigned id = CDubininReportType::IDS_CHOICE_FIRST; id <= CDubininReportType::IDS_CHOICE_FIRST + 7; ++id) {
    if (id == CDubininReportType::IDS_CHOICE_FIRST + 5)
      out.push_back(FormatTextWith(CStr(id), UT_InvRelativePressure().GetLabel().ToWide()));
    else
      out.emplace_back(id);
  }
}

SDubininResult::SDubininResult(uint16_t n) : PointCount(n) {
  const size_t size = static_cast<size_t>(n) + 1;
  try {
    for (std::vector<double>* v : {&PoreWidths, &Distribution, &AstakhovX, &RadushkevichX, &LogQuantity})
      v->assign(size, 0.0);
    AstakhovUsed.assign(size, 0);
    RadushkevichUsed.assign(size, 0);
  } catch (const std::bad_alloc&) {
    AllocationFailed = 1;
  }
}

// ---- construction and settings ---------------------------------------------

CDubininReportType::CDubininReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CDubininReportType::CDubininReportType(CCoordSubset* owner) : CReportType(owner) {
  Init();
  Reset();
}

CDubininReportType::~CDubininReportType() = default;

void CDubininReportType::Init() {
  MethodFlags.fill(0);
  ReportFlags.fill(0);
  FixedExponent.fill(0);
  DistributionPlot.SetDefaults();
  IsothermPlot.SetDefaults();
  IsothermPlot.legacyLow = 0.0001;
  IsothermPlot.legacyHigh = 0.05;
  RadushkevichMin = RadushkevichMax = AstakhovMin = AstakhovMax = 0;
  Columns.kinds.fill(0);
  RadushkevichColumns.kinds.fill(0);
  lastExponent_ = 2.0;
}

CReportTypeBase* CDubininReportType::Clone(CCoordSubset* owner) const {
  return new (std::nothrow) CDubininReportType(owner);
}

CStr CDubininReportType::GetInteractiveViewName(uint16_t index) {
  if (index == 0) return CStr(static_cast<unsigned>(IDS_RADUSHKEVICH_RESULTS));
  if (index == 1) return CStr(static_cast<unsigned>(IDS_ASTAKHOV_RESULTS));
  return CStr();
}

void CDubininReportType::Reset() {
  FixedExponent[kDUBExponent] = 2.0;
  MethodFlags = {1, 0, 1};
  RadushkevichMin = AstakhovMin = 0.0001;
  RadushkevichMax = AstakhovMax = 0.05;
  ReportFlags = {1, 0, 0, 0};
  Columns.SetDefaults();
  AdsorbateParameters.Reset();
  AdsorbateParameters.SetEntry(CStr(u"N2"), 0.33, 0);
  AdsorbateParameters.SetEntry(CStr(u"Ar"), 0.267, 0);
  AdsorbateParameters.SetEntry(CStr(u"CO2"), 0.461, 0);
  DistributionPlot.SetDefaults();
  IsothermPlot.SetDefaults();
  GetPressureRange().Reset();
}

bool CDubininReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 1 || v > 5) return false;
  if (v < 5 && !ReadLegacyReportTitles(is)) return false;
  std::array<uint16_t, kDUBFlagCount> method{};
  std::array<uint16_t, kDUBReportCount> report{};
  for (uint16_t& f : method)
    if (!ReadLE(is, f)) return false;
  for (uint16_t& f : report)
    if (!ReadLE(is, f)) return false;
  MethodFlags = method;
  ReportFlags = report;
  if (v == 1) {
    double exponent = 0;
    std::string spare;
    if (!ReadLE(is, exponent) || !zad::ReadBytesBounded(is, 16, spare)) return false;
    FixedExponent[kDUBExponent] = exponent;
    if (!ReadNestedRecord(is, DistributionPlot)) return false;
    IsothermPlot.SetDefaults();
  } else {
    if (!ReadLE(is, FixedExponent[kDUBExponent])) return false;
    if (!ReadNestedRecord(is, DistributionPlot) || !ReadNestedRecord(is, IsothermPlot)) return false;
    if (v == 2) {
      RadushkevichMin = AstakhovMin = IsothermPlot.legacyLow;
      RadushkevichMax = AstakhovMax = IsothermPlot.legacyHigh;
    } else if (v == 3) {
      double lo = 0, hi = 0;
      if (!ReadLE(is, lo) || !ReadLE(is, hi)) return false;
      RadushkevichMin = AstakhovMin = lo;
      RadushkevichMax = AstakhovMax = hi;
    } else {
      double r[4];
      for (double& x : r)
        if (!ReadLE(is, x)) return false;
      RadushkevichMin = r[0];
      RadushkevichMax = r[1];
      AstakhovMin = r[2];
      AstakhovMax = r[3];
    }
  }
  uint16_t reserved = 0;
  if (!ReadLE(is, reserved)) return false;
  if (!ReadNestedRecord(is, Columns) || !ReadNestedRecord(is, AdsorbateParameters)) return false;
  if (v < 3) GetPressureRange().Reset();
  else if (!ReadNestedRecord(is, GetPressureRange())) return false;
  // This instance's own copy: another sample's record must not decide it.
  recordSummary_ = ReportFlags[kDUBSummary] ? 1 : 0;
  return static_cast<bool>(is);
}

bool CDubininReportType::Write(std::ostream& os) {
  for (uint16_t f : MethodFlags) WriteLE(os, f);
  for (uint16_t f : ReportFlags) WriteLE(os, f);
  WriteLE(os, FixedExponent[kDUBExponent]);
  WriteNestedRecord(os, DistributionPlot);
  WriteNestedRecord(os, IsothermPlot);
  for (double x : {RadushkevichMin, RadushkevichMax, AstakhovMin, AstakhovMax}) WriteLE(os, x);
  WriteLE(os, static_cast<uint16_t>(0));
  WriteNestedRecord(os, Columns);
  WriteNestedRecord(os, AdsorbateParameters);
  WriteNestedRecord(os, GetPressureRange());
  return os.good();
}

COldReportConverter* CDubininReportType::CreateOldSettingsConverter() {
  return new (std::nothrow) COldDubininReportConverter(this);
}

bool CDubininReportType::HasOutputSelected() const {
  return (ReportFlags[kDUBPlot] && IsothermPlot.GetFlag(kPlotAllDataSets)) ||
         (MethodFlags[kDUBAstakhov] && ReportFlags[kDUBPoreDistribution] && DistributionPlot.GetFlag(kPlotAllDataSets));
}

// ---- the run ---------------------------------------------------------------

bool CDubininReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddMessage(CStr(u"1001-  INTERNAL ERROR: No sample data items passed to class ") + GetClassName());
    return false;
  }
  anyFailed_ = 0;
  failed_.fill(0);
  const uint16_t n = static_cast<uint16_t>(std::min<unsigned>(count, kMaxDataSets));
  if (!PrepareDataSets(data, n)) return false;
  for (unsigned i = 0; i < n; ++i) {
    const GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      const CStr t(static_cast<unsigned>(IDS_SAMPLE_NOTE));
      if (t != sampleNotice_) {
        AddMessage(t);
        sampleNotice_ = t;
      }
    } else {
      CStr t(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) t += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayNotices_.begin(), overlayNotices_.end(), t) == overlayNotices_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(t);
        for (CStr& slot : overlayNotices_)
          if (slot.IsEmpty()) {
            slot = t;
            break;
          }
      }
    }
    // A data set that the preparation already found without points is failed.
    const uint16_t ok = failed_[i] ? 0 : ComputeDataSet(gad, inputs_[i].get(), results_[i].get());
    if (ok) {
      const CStr t(static_cast<unsigned>(IDS_SUCCESS));
      if (t != successNotice_) {
        AddMessage(t);
        successNotice_ = t;
      }
    } else {
      anyFailed_ = 1;
      if (i == 0) return false;
      failed_[i] = 1;
    }
  }
  return true;
}

bool CDubininReportType::PrepareDataSets(const GADList& data, uint16_t count) {
  for (auto& r : results_) r.reset();
  const unsigned n = std::min<unsigned>(count, kMaxDataSets);
  for (unsigned i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i > 0) {
      AddMessageId(IDS_OVERLAY_NOTE);
      CStr t(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) t += gad->GetSampleFileSpec().GetCompactPath(54);
      AddMessage(t);
    }
    inputs_[i].reset();
    auto* own = gad ? dynamic_cast<CDubininReportType*>(gad->FindReportType(kListId)) : nullptr;
    if (!own) return false;
    auto input = std::unique_ptr<SDubininInput>(new (std::nothrow) SDubininInput);
    if (!input) {
      AddOutOfMemoryError();
      return false;
    }
    input->Beta = AdsorbateParameters.Find(gad->mnemonic);
    input->DensityFactor = gad->densityConversion;
    input->CrossSection = gad->crossSectionalArea;
    input->Temperature = gad->analysisTemperature;
    input->RadushkevichMin = own->RadushkevichMin;
    input->RadushkevichMax = own->RadushkevichMax;
    input->AstakhovMin = own->AstakhovMin;
    input->AstakhovMax = own->AstakhovMax;
    gad->GetReportPoints(input->RelativePoints, 1, *own);
    gad->GetReportPoints(input->AbsolutePoints, 3, *own);
    // Both tables must describe the same points; never read past the shorter.
    if (input->AbsolutePoints.size() != input->RelativePoints.size())
      input->AbsolutePoints.resize(input->RelativePoints.size(), CQdPoint(kNaN, kNaN));
    if (input->RelativePoints.size() > 65534) input->RelativePoints.resize(65534);
    input->HasPoints = input->RelativePoints.size() >= 2 ? 1 : 0;
    inputs_[i] = std::move(input);
    if (inputs_[i]->HasPoints) {
      results_[i].reset();
      auto result = std::unique_ptr<SDubininResult>(
          new (std::nothrow) SDubininResult(static_cast<uint16_t>(inputs_[i]->RelativePoints.size())));
      if (!result || result->AllocationFailed) {
        AddOutOfMemoryError();
        return false;
      }
      results_[i] = std::move(result);
    } else {
      failed_[i] = 1;
      anyFailed_ = 1;
      AddMessageId(IDS_TOO_FEW_POINTS);
      if (i == 0) {
        AddMessageId(IDS_SAMPLE_FAILED);
        return false;
      }
    }
  }
  return true;
}

uint16_t CDubininReportType::ComputeDataSet(const GAD* data, const SDubininInput* input, SDubininResult* result) {
  if (!input || !result || input->RelativePoints.size() <= 2) {
    AddMessage(CStr(u"1011- (INTERNAL) Cannot calc. Dubinin values for a data set: less than 3 points."));
    return 0;
  }
  auto* own = data ? dynamic_cast<CDubininReportType*>(data->FindReportType(kListId)) : nullptr;
  if (!own) return 0;
  const bool da = FitAstakhov(*input, *result);
  const bool dr = FitRadushkevich(*input, *result);
  return ((da || !own->MethodFlags[kDUBAstakhov]) && (dr || !own->MethodFlags[kDUBRadushkevich])) ? 1 : 0;
}

bool CDubininReportType::FitRadushkevich(const SDubininInput& in, SDubininResult& r) {
  r.RadushkevichCount = 0;
  const size_t n = std::min<size_t>(in.RelativePoints.size(), r.PointCount);
  if (n <= 1) {
    AddMessageId(IDS_DR_TOO_FEW);
    r.AstakhovValid = 0;
    return false;
  }
  if (in.Beta == 0) {
    AddMessageId(IDS_NO_AFFINITY);
    return false;
  }
  std::vector<CQdPoint> work;
  for (size_t i = 0; i < n; ++i) {
    const double p = in.RelativePoints[i].x;
    const double v = i < in.AbsolutePoints.size() ? in.AbsolutePoints[i].y : in.RelativePoints[i].y;
    double u = kTiny, y = kTiny;
    const bool goodU = PressureTerm(p, u);
    const bool goodY = LogQuantity(v, y);
    if (!goodU) u = kTiny;
    if (!goodY) y = kTiny;
    r.RadushkevichX[i] = u * u;
    r.LogQuantity[i] = y;
    // A point without a logarithm has no place on the line.
    const bool used = goodU && goodY && InRange(p, in.RadushkevichMin, in.RadushkevichMax);
    r.RadushkevichUsed[i] = used ? 1 : 0;
    if (used) work.emplace_back(u * u, y);
  }
  r.RadushkevichCount = static_cast<uint16_t>(work.size());
  CPointTableFit fit;
  if (!fit.FitPoints(work)) {
    AddMessage(CStr(u"1017- (INTERNAL) Cannot calculate Radushkevich: bad least squares data."));
    r.AstakhovValid = 0;
    return false;
  }
  const double s = fit.GetSlope(), b = fit.GetIntercept(), eb = fit.GetInterceptError();
  r.RadushkevichCapacity = std::pow(10.0, b);
  r.RadushkevichVolume = r.RadushkevichCapacity * in.DensityFactor;
  r.RadushkevichVolumeError = (std::pow(10.0, eb) - 1.0) * r.RadushkevichVolume;
  r.RadushkevichArea = r.RadushkevichCapacity * in.CrossSection * kAvogadro / kMolarVolumeNm2;
  r.RadushkevichE0 = in.Temperature * kEnergyFactor / std::sqrt(std::fabs(s) * kLn10) / in.Beta;
  r.RadushkevichSlope = s;
  r.RadushkevichSlopeError = fit.GetSlopeError();
  r.RadushkevichIntercept = std::min(b, kInterceptCap);
  r.RadushkevichInterceptError = eb;
  r.RadushkevichCorrelation = std::fabs(fit.GetCorrelation());
  return true;
}

double CDubininReportType::GammaOnePlus(double z) {
  static const double c[] = {1.0,         -0.577191652, 0.988205891, -0.897056937, 0.918206857,
                             -0.756704078, 0.482199394, -0.193527818, 0.035868343};
  double g = 0;
  for (int k = 8; k >= 0; --k) g = g * z + c[k];
  return g;
}

bool CDubininReportType::FitAstakhov(const SDubininInput& in, SDubininResult& r) {
  r.AstakhovCount = 0;
  r.Exponent = lastExponent_;
  const size_t n = std::min<size_t>(in.RelativePoints.size(), r.PointCount);
  if (n <= 1) {
    AddMessage(CStr(u"1015- (INTERNAL) Cannot calculate Dubinin-Astakhov: Fewer than 2 points."));
    r.AstakhovValid = 0;
    return false;
  }
  if (in.Beta == 0) {
    AddMessageId(IDS_NO_AFFINITY);
    return false;
  }
  // The transformed points; a point without a logarithm of either kind is
  // left out of the fit (it used to enter it with a value of 1e-9).
  std::vector<double> us(n, kTiny), ys(n, kTiny);
  std::vector<CQdPoint> work;
  for (size_t i = 0; i < n; ++i) {
    const double p = in.RelativePoints[i].x;
    const bool goodU = PressureTerm(p, us[i]);
    const bool goodY = LogQuantity(in.RelativePoints[i].y, ys[i]);
    if (!goodU) us[i] = kTiny;
    if (!goodY) ys[i] = kTiny;
    const bool used = goodU && goodY && InRange(p, in.AstakhovMin, in.AstakhovMax);
    r.AstakhovUsed[i] = used ? 1 : 0;
    if (used) ++r.AstakhovCount;
  }
  auto transformed = [&](double exponent) {
    work.clear();
    for (size_t i = 0; i < n; ++i)
      if (r.AstakhovUsed[i]) work.emplace_back(std::pow(us[i], exponent), ys[i]);
  };

  CPointTableFit line;
  if (!MethodFlags[kDUBFitExponent]) {
    r.Exponent = FixedExponent[kDUBExponent];
    if (r.AstakhovCount >= 3) {
      transformed(r.Exponent);
      line.FitPoints(work);
      r.AstakhovCorrelation = std::fabs(line.GetCorrelation());
    }
  } else if (r.AstakhovCount < 3) {
    AddMessageId(IDS_DA_RANGE_FEW);
    AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_DA_RANGE)), in.AstakhovMin, in.AstakhovMax));
    r.AstakhovValid = 0;
  } else {
    double bestR = 0, bestN = 0, step = 0.25, start = 1.0, end = 10.0;
    while (step > 7.62939454e-6) {
      for (int k = 0;; ++k) {
        const double e = start + k * step;
        if (!(e <= end)) break;
        if (e == bestN) continue;
        transformed(e);
        CPointTableFit fit;
        if (!fit.FitPoints(work)) {
          AddMessage(CStr(u"1013- (INTERNAL) Cannot calculate Astakhov exponent: Least Squares failed."));
          return false;
        }
        if (std::fabs(fit.GetCorrelation()) > bestR) {
          bestR = std::fabs(fit.GetCorrelation());
          bestN = e;
          line = fit;
        }
      }
      step *= 0.5;
      start = std::max(1.0, bestN - step);
      end = std::min(10.0, bestN + step);
    }
    r.AstakhovCorrelation = bestR;
    r.Exponent = bestN;
    if (bestN == 0) {
      AddMessage(CStr(u"1013- (INTERNAL) Cannot calculate Astakhov exponent: Least Squares failed."));
      return false;
    }
  }

  // V0 = 10^b must stay a finite number: bound the intercept (and its error)
  // by the largest decimal exponent, not the natural one.
  const double lnMax = std::log(DBL_MAX), log10Max = std::log10(DBL_MAX);
  const bool good = line.IsValid() && line.GetSlope() <= lnMax && line.GetIntercept() <= log10Max &&
                    line.GetInterceptError() <= log10Max && r.AstakhovCount >= 3;
  if (good) {
    r.AstakhovSlope = line.GetSlope();
    r.AstakhovSlopeError = line.GetSlopeError();
    r.AstakhovIntercept = std::min(line.GetIntercept(), kInterceptCap);
    r.AstakhovInterceptError = line.GetInterceptError();
  } else {
    AddMessageId(IDS_DA_LINE_BAD);
    r.AstakhovValid = 0;
    r.AstakhovSlope = r.AstakhovSlopeError = r.AstakhovIntercept = r.AstakhovInterceptError = 0;
    r.AstakhovCorrelation = 0;
  }
  const double e = r.Exponent;
  for (size_t i = 0; i < n; ++i) {
    r.AstakhovX[i] = std::pow(us[i], e);
    r.LogQuantity[i] = ys[i];
  }
  if (!good) return false;

  const double s = line.GetSlope(), b = line.GetIntercept(), eb = line.GetInterceptError();
  const double dcf = in.DensityFactor;
  r.AstakhovCapacity = std::pow(10.0, b);
  const double W0 = r.AstakhovCapacity * dcf;
  r.AstakhovVolume = W0;
  r.AstakhovVolumeError = (std::pow(10.0, eb) - 1.0) * W0;
  r.AstakhovE0 = in.Temperature * kEnergyFactor / std::pow(std::fabs(s) * kLn10, 1.0 / e) / in.Beta;
  const double K = kWidthConstant / r.AstakhovE0;
  const double m = 3.0 * e;
  const double G = GammaOnePlus(1.0 / m);
  r.ModeWidth = 2.0 * std::cbrt(std::pow(m / (m + 1.0), 1.0 / e) * K);
  r.DistributionMax = 0.5 * W0 * (m + 1.0) * std::pow((m + 1.0) / m, 1.0 / m) * std::exp(-(m + 1.0) / m) *
                      std::cbrt(1.0 / K);
  r.MeanWidth = 2.0 * std::cbrt(K) / G;
  r.AstakhovArea = W0 * kAreaConstant * std::cbrt(1.0 / K) * G;

  const double Kn = std::pow(K, e);
  for (size_t i = 0; i < n; ++i) {
    const double v = in.RelativePoints[i].y;
    // A quantity of 0 has no filling logarithm (its dW/dx would not be a
    // number): it repeats the previous width like a full or negative one.
    if (dcf * v >= W0 || !(v > 0)) {
      r.PoreWidths[i] = i > 0 ? r.PoreWidths[i - 1] : 0.0;
      r.Distribution[i] = 0;
      continue;
    }
    const double w = 2.0 * std::pow(Kn / -std::log(dcf * v / W0), 1.0 / m);
    const double h = w / 2.0;
    r.PoreWidths[i] = w;
    r.Distribution[i] = 0.5 * m * W0 * Kn * std::pow(h, -(m + 1.0)) * std::exp(-Kn * std::pow(h, -m));
  }
  lastExponent_ = e;
  r.AstakhovValid = 1;
  return true;
}

// ---- bookkeeping -----------------------------------------------------------

uint16_t CDubininReportType::GetSelectedOutputCount() {
  const int A = MethodFlags[kDUBAstakhov] ? 1 : 0, R = MethodFlags[kDUBRadushkevich] ? 1 : 0;
  const int t = ReportFlags[kDUBTabular] ? 1 : 0, g = ReportFlags[kDUBPlot] ? 1 : 0;
  const int d = ReportFlags[kDUBPoreDistribution] ? 1 : 0;
  return static_cast<uint16_t>((A ? t + g + d : 0) + (R ? t + g : 0) + (anyFailed_ ? 1 : 0));
}

int CDubininReportType::GetOutputKind(uint16_t output) const {
  int n = output;
  if (anyFailed_) {
    if (n == 0) return kDUBPageErrors;
    --n;
  }
  const bool A = MethodFlags[kDUBAstakhov] != 0, R = MethodFlags[kDUBRadushkevich] != 0;
  const int per = A && R ? 2 : 1;
  const bool groups[3] = {ReportFlags[kDUBTabular] != 0, ReportFlags[kDUBPlot] != 0,
                          ReportFlags[kDUBPoreDistribution] != 0};
  for (int group = 0; group < 3; ++group) {
    if (!groups[group]) continue;
    if (group == 2) {
      // One distribution page, and only with the Astakhov method.
      if (!A) break;
      if (n == 0) return kDUBPageDistribution;
      break;
    }
    if (!A && !R) break;
    if (n < per) return (n == 1 || (A && !R)) ? 2 * group + 1 : 2 * group;
    n -= per;
  }
  return kDUBPageErrors;
}

double CDubininReportType::MainExponent() const {
  const SDubininResult* r = GetResult(0);
  return r ? r->Exponent : 2.0;
}

double CDubininReportType::RelativePressureToX(double p, int astakhov) const {
  const double n = astakhov ? MainExponent() : 2.0;
  const double q = std::min(std::max(p, kTiny), 1.0);
  return std::pow(-std::log10(q), n);
}

double CDubininReportType::XToRelativePressure(double x, int astakhov) const {
  const double n = astakhov ? MainExponent() : 2.0;
  return std::pow(10.0, -std::pow(std::max(x, 0.0), 1.0 / n));
}

void CDubininReportType::SetFitRange(int astakhov, double low, double high) {
  if (astakhov == 0) {
    RadushkevichMin = low;
    RadushkevichMax = high;
  } else {
    AstakhovMin = low;
    AstakhovMax = high;
  }
}

bool CDubininReportType::RangeCheckFails() const {
  auto L = [](double v) { return v > 0 ? std::log10(v) : kTiny; };
  const double dr = L(RadushkevichMax) - L(RadushkevichMin);
  if (dr < 2) return true;
  const double da = L(AstakhovMax) - L(AstakhovMin);
  return da < 2;
}

DSurfaceArea CDubininReportType::GetSurfaceArea() const {
  const SDubininResult* r = GetResult(0);
  return DSurfaceArea(r && !IsDataSetFailed(0) ? r->AstakhovArea : kNaN);
}

DPoreVolume CDubininReportType::GetPoreVolume() const {
  const SDubininResult* r = GetResult(0);
  return DPoreVolume(r && !IsDataSetFailed(0) ? r->AstakhovVolume : kNaN);
}

DSurfaceArea CDubininReportType::GetSurfaceAreaAlt() const {
  const SDubininResult* r = GetResult(0);
  return DSurfaceArea(r && !IsDataSetFailed(0) ? r->RadushkevichArea : kNaN);
}

DPoreVolume CDubininReportType::GetPoreVolumeAlt() const {
  const SDubininResult* r = GetResult(0);
  return DPoreVolume(r && !IsDataSetFailed(0) ? r->RadushkevichCapacity : kNaN);
}
