#include "chemi/static/CAD.h"

#include <algorithm>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/CollectedData.h"
#include "core/AdsorptionQuantities.h"
#include "core/PressureRange.h"
#include "models/GasLaw.h"
#include "models/NumVector.h"
#include "reports/framework/ReportListBase.h"

namespace {

const CReportListBase* ListOf(const CChemStatReportOptions* options) {
  if (options) return const_cast<CChemStatReportOptions*>(options)->GetReportList();
  return ChemStatReportPrototypes();
}

CNumVector<double> Column(const CChemStatPressureTable& t, uint16_t column) {
  CNumVector<double> v(t.GetCount());
  for (uint16_t i = 0; i < t.GetCount(); ++i) v[i] = t.GetRow(i).Value(column);
  return v;
}

}  // namespace

CAD::CAD(const CChemStatReportOptions* options)
    : options_(options), first_(ListOf(options)), repeat_(ListOf(options)), difference_(ListOf(options)) {
  CAD::Reset();
}

void CAD::Reset() {
  first_.Clear();
  repeat_.Clear();
  difference_.Clear();
  firstSource_.clear();
  repeatSource_.clear();
  pairs_.clear();
  temperatureK_ = kKelvinOffset;
  warmEnabled_ = false;
  coldMissing_ = warmMissing_ = true;
  cold_ = warm_ = 0;
  gasName_.Empty();
  blendName_.Empty();
  mnemonic_.Empty();
  area_ = densityFactor_ = hardSphere_ = molecularWeight_ = 0;
}

void CAD::InitFromCollectedData(CAdsorptiveDataSubset* adsorptive, const CollectedData& data) {
  const CChemStatCollFreespace& fs = data.GetFreeSpace();
  cold_ = fs.GetColdFreeSpace().GetValue();
  coldMissing_ = fs.GetMethod() == CChemStatCollFreespace::kMeasured && !fs.HasColdMeasured();
  if (data.IsOptionOn(CollectedData::kOptWarmFreeSpace)) {
    warmEnabled_ = true;
    warm_ = fs.GetWarmFreeSpace().GetValue();
    warmMissing_ = fs.GetMethod() == CChemStatCollFreespace::kMeasured && !fs.HasWarmMeasured();
  }
  temperatureK_ = data.GetAnalysisTemperature() + kKelvinOffset;
  if (adsorptive) {
    gasName_ = adsorptive->GetName();
    if (adsorptive->IsBlend()) blendName_ = adsorptive->GetBlendComponentName();
    mnemonic_ = adsorptive->GetMnemonic();
    area_ = adsorptive->GetCrossSectionalArea();
    hardSphere_ = adsorptive->GetHardSphereDiameter();
    molecularWeight_ = adsorptive->GetMolecularWeight().GetValue();
    densityFactor_ = data.GetDensityConversionFactor();
  }
}

CChemStatPressureTable& CAD::GetTable(int kind) {
  return kind == kRepeat ? repeat_ : kind == kDifference ? difference_ : first_;
}

const CChemStatPressureTable& CAD::GetTable(int kind) const {
  return kind == kRepeat ? repeat_ : kind == kDifference ? difference_ : first_;
}

bool CAD::HasRepeatData() const {
  for (uint16_t i = 0; i < repeat_.GetCount(); ++i)
    if (repeat_.GetRow(i).Value(4) != 0) return true;
  return false;
}

int CAD::GetSourceRow(int kind, uint16_t row) const {
  const std::vector<uint16_t>& s = kind == kRepeat ? repeatSource_ : firstSource_;
  if (kind == kDifference || row >= s.size()) return -1;
  return s[row];
}

void CAD::RemoveDuplicates(CChemStatPressureTable& t, std::vector<uint16_t>& source) {
  source.resize(t.GetCount());
  for (uint16_t i = 0; i < t.GetCount(); ++i) source[i] = i;
  for (int i = t.GetCount() - 1; i >= 1; --i) {
    const CPressureData& r = t.GetRow(static_cast<uint16_t>(i));
    const CPressureData& p = t.GetRow(static_cast<uint16_t>(i - 1));
    if (r.Value(0) != 0 && r.Value(0) == p.Value(0) && r.Value(4) == p.Value(4) && r.Value(2) == p.Value(2) &&
        r.minutes == p.minutes) {
      t.RemoveAt(static_cast<uint16_t>(i));
      source.erase(source.begin() + i);
    }
  }
}

int CAD::Compute(const CChemStatPressureTable& first, const CChemStatPressureTable& repeat, const CollectedData& data) {
  // The data set's tables keep the report list of its options: the flag
  // bits of its rows are those reports'.
  first_.AssignKeepingReports(first);
  repeat_.AssignKeepingReports(repeat);
  RemoveDuplicates(first_, firstSource_);
  RemoveDuplicates(repeat_, repeatSource_);
  // The temperatures follow their rows, so that a removed duplicate does not
  // shift the next point's temperatures onto it.
  auto realign = [](CChemStatPressureTable& t, const CChemStatPressureTable& from, const std::vector<uint16_t>& src) {
    for (uint16_t i = 0; i < src.size() && i < CChemStatPressureTable::kMaxPoints; ++i) {
      t.SetFirstTemperature(i, from.GetFirstTemperature(src[i]));
      t.SetSecondTemperature(i, from.GetSecondTemperature(src[i]));
    }
  };
  realign(first_, first, firstSource_);
  realign(repeat_, repeat, repeatSource_);
  const bool rod = options_ && options_->fillerRod != 0;
  const double diameter = options_ ? options_->fillerRodDiameter.GetValue() : 0.0;
  if (const int rc = data.RecomputeTablePair(first_, repeat_, rod, diameter)) return rc;
  Pair();
  ComputeDifference();
  CopyExclusions();
  if (!options_ || !options_->HasExtraFlag()) return 0;
  if (first_.GetCount() == 0 || !first_.CanSmooth() || !repeat_.CanSmooth()) return 2;
  if (first_.Smooth() != 0) return 2;
  const bool repeatSmoothed = repeat_.Smooth() == 0;
  ComputeDifference();
  return repeatSmoothed ? 0 : 2;
}

void CAD::Pair() {
  pairs_.clear();
  const bool repeatData = HasRepeatData();
  const CNumVector<double> fp = Column(first_, 3), rp = Column(repeat_, 3);
  int last = -1;
  const int nr = repeat_.GetCount();
  for (uint16_t i = 0; i < first_.GetCount(); ++i) {
    if (first_.GetRow(i).IsBlank()) continue;
    const int d = MutualNearestIndex(fp, rp, i);
    if (!repeatData) {
      pairs_.emplace_back(i, -1);
      continue;
    }
    for (int step = 0; step < kPairingStepLimit; ++step) {
      if (d == last + 1) {
        pairs_.emplace_back(i, d);
        last = d;
        break;
      }
      if (last + 1 < nr && fp[i] > rp[last + 1]) {
        if (!repeat_.GetRow(static_cast<uint16_t>(last + 1)).IsBlank()) pairs_.emplace_back(-1, last + 1);
        ++last;
        continue;
      }
      if (d == -1) pairs_.emplace_back(i, -1);
      break;
    }
  }
  for (int j = last + 1; j < nr; ++j)
    if (!repeat_.GetRow(static_cast<uint16_t>(j)).IsBlank()) pairs_.emplace_back(-1, j);
}

void CAD::ComputeDifference() {
  difference_.Clear();
  if (!HasRepeatData()) return;
  // Blank first rows take no part: they are no measured point, and one at
  // pressure 0 could otherwise pass as the repeat isotherm's nearest point.
  std::vector<uint16_t> rows;
  CNumVector<double> x, y;
  for (uint16_t i = 0; i < first_.GetCount(); ++i) {
    if (first_.GetRow(i).IsBlank()) continue;
    rows.push_back(i);
    x.Append(first_.GetRow(i).Value(3));
    y.Append(first_.GetRow(i).Value(4));
  }
  const CNumVector<double> rx = Column(repeat_, 3), ry = Column(repeat_, 4);
  CNumVector<double> outP, outX;
  SubtractReference(outP, outX, x, y, rx, ry);
  for (uint32_t k = 0; k < rows.size() && k < outP.GetCount(); ++k) {
    // A point the subtraction leaves out comes back as (0, 0): it has no
    // difference point.
    if (outX[k] == 0 && outP[k] == 0) continue;
    CPressureData row;
    row.ValueRef(0) = outX[k];
    row.ValueRef(3) = outX[k];
    row.ValueRef(4) = outP[k];
    // A point left out of a report is left out of its difference too.
    row.CopyFlags(first_.GetRow(rows[k]));
    difference_.Add(row);
  }
}

int CAD::ReportIndex(ReportID report) const { return first_.GetReportList().IndexOfId(report); }

void CAD::GetPoints(std::vector<double>& x, std::vector<double>& y, std::vector<double>& w, ReportID report, int kind,
                    const CPressureRange& range1, const CPressureRange& range2, int mode) const {
  x.clear();
  y.clear();
  w.clear();
  const CChemStatPressureTable& t = GetTable(kind);
  const int n = ReportIndex(report);
  for (uint16_t i = 0; i < t.GetCount(); ++i) {
    const CPressureData& r = t.GetRow(i);
    const double p = r.Value(3);
    if (mode >= 0 && mode <= 2) {
      if (n >= 0 && r.TestFlag(static_cast<uint32_t>(n))) continue;
      if (!range1.Contains(p)) continue;
      if (mode == 1 && !range2.Contains(p)) continue;
      if (mode == 2 && range2.Contains(p)) continue;
    }
    x.push_back(p);
    y.push_back(r.Value(4));
    w.push_back(1.0);
  }
}

void CAD::GetPointTable(std::vector<CQdPoint>& points, ReportID report, int kind, const CPressureRange& range1,
                        const CPressureRange& range2, int mode) const {
  points.clear();
  std::vector<double> x, y, w;
  GetPoints(x, y, w, report, kind, range1, range2, mode);
  if (x.size() != y.size()) return;
  for (size_t i = 0; i < x.size(); ++i) points.emplace_back(x[i], y[i]);
}

void CAD::GetExclusionFlags(ReportID report, std::vector<uint16_t>& flags, int kind) const {
  flags.clear();
  const CChemStatPressureTable& t = GetTable(kind);
  const int n = ReportIndex(report);
  for (uint16_t i = 0; i < t.GetCount(); ++i) {
    const CPressureData& r = t.GetRow(i);
    if (kind != kFirst && r.Value(3) == 0) continue;
    flags.push_back(n >= 0 && r.TestFlag(static_cast<uint32_t>(n)) ? 1 : 0);
  }
}

void CAD::SetExclusions(ReportID report, const std::vector<uint16_t>& flags, CollectedData& data) {
  const int n = ReportIndex(report);
  if (n < 0) return;
  for (uint16_t i = 0; i < first_.GetCount() && i < flags.size(); ++i)
    first_.GetRow(i).SetFlag(static_cast<uint32_t>(n), flags[i] != 0);
  CopyExclusions();
  WriteExclusions(report, data);
}

void CAD::CopyExclusions() {
  // The difference is taken at the first isotherm's points, so it follows
  // their exclusions. The repeat isotherm keeps its own: a point the user
  // left out of the first analysis says nothing about the repeat point
  // measured near its pressure.
  if (!HasRepeatData()) return;
  if (difference_.GetCount() == first_.GetCount())
    for (uint16_t i = 0; i < first_.GetCount(); ++i) difference_.GetRow(i).CopyFlags(first_.GetRow(i));
}

void CAD::WriteExclusions(ReportID report, CollectedData& data) const {
  const int n = ReportIndex(report);
  if (n < 0) return;
  // Through the source index: a removed duplicate must not move the flags
  // of the points after it onto their neighbours.
  auto write = [n](const CChemStatPressureTable& from, const std::vector<uint16_t>& src, CChemStatPressureTable& to) {
    for (uint16_t i = 0; i < from.GetCount() && i < src.size(); ++i)
      if (src[i] < to.GetCount()) to.GetRow(src[i]).SetFlag(static_cast<uint32_t>(n), from.GetRow(i).TestFlag(n));
  };
  write(first_, firstSource_, data.GetFirstTable());
  if (HasRepeatData()) write(repeat_, repeatSource_, data.GetRepeatTable());
}

void CAD::SetPairExclusion(size_t pair, uint32_t bit, bool on) {
  if (pair >= pairs_.size()) return;
  const auto [a, b] = pairs_[pair];
  if (a >= 0 && !first_.GetRow(static_cast<uint16_t>(a)).IsBlank()) first_.GetRow(static_cast<uint16_t>(a)).SetFlag(bit, on);
  if (b >= 0 && !repeat_.GetRow(static_cast<uint16_t>(b)).IsBlank()) repeat_.GetRow(static_cast<uint16_t>(b)).SetFlag(bit, on);
}
