#include "gasads/GAD.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/FormatText.h"
#include "gasads/GasCollPressTable.h"
#include "models/GasCompressibilityTable.h"
#include "models/NumInterpTable.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {
bool UsesBothBranches(uint16_t id) { return id == 107 || id == 121; }
}  // namespace

GAD::GAD(CGadSampleSource& sample)
    : mnemonic(u"N2"), main_(sample.GetReportList()), all_(sample.GetReportList()), sample_(&sample) {}

GAD::~GAD() = default;

void GAD::Reset() {
  mnemonic = CStr(u"N2");
  densityConversion = crossSectionalArea = hardSphereDiameter = analysisTemperature = 0;
  adsorptionCount = desorptionCount = 0;
  main_.RemoveAll();
  peaks_.clear();
  valleys_.clear();
}

void GAD::CopyRows(const CPressureTable& rows) { main_.Assign(rows); }

uint16_t GAD::Shared() const {
  return static_cast<uint32_t>(adsorptionCount) + desorptionCount != main_.GetCount() ? 1 : 0;
}

uint16_t GAD::GetPointCount(bool adsorptionOnly) const {
  if (adsorptionOnly) return adsorptionCount;
  const int n = adsorptionCount + desorptionCount - Shared();
  return static_cast<uint16_t>(std::max(0, n));
}

uint16_t GAD::GetBranchStart(bool adsorption) const {
  if (adsorption) return 0;
  return static_cast<uint16_t>(std::max(0, adsorptionCount - Shared()));
}

void GAD::BranchRows(int branch, uint32_t& first, uint32_t& end) const {
  const int a = adsorptionCount, d = desorptionCount, s = Shared();
  int f = 0, e = 0;
  switch (branch) {
    case kAdsorption: f = 0, e = a; break;
    case kDesorption: f = a - s, e = a + d - s; break;
    default: f = 0, e = a + d - s; break;
  }
  // Never beyond the rows really held.
  f = std::clamp(f, 0, static_cast<int>(main_.GetCount()));
  e = std::clamp(e, f, static_cast<int>(main_.GetCount()));
  first = static_cast<uint32_t>(f);
  end = static_cast<uint32_t>(e);
}

int32_t GAD::FlagIndex(uint16_t reportId) const {
  const int32_t i = main_.GetReportList().IndexOfId(reportId);
  return i < 0 ? 31 : i;  // an unknown report tests as not excluded
}

void GAD::GetPoints(CQdPointTable& points, int xColumn, uint16_t reportId, const CPressureRange& range, int branch,
                    bool skipNegative) const {
  points.clear();
  const uint32_t flag = static_cast<uint32_t>(FlagIndex(reportId));
  uint32_t first, end;
  BranchRows(branch, first, end);
  for (uint32_t i = first; i < end; ++i) {
    const CPressureData& r = main_.GetRow(static_cast<uint16_t>(i));
    if (r.TestFlag(flag)) continue;
    const double q = r.Value(4), rel = r.Value(1), p = r.Value(3);
    const double x = r.Value(static_cast<uint16_t>(xColumn));
    if (q < 0 && skipNegative) continue;
    const double v = range.IsRelative() ? rel : p;
    if (v < range.GetLower() || v > range.GetUpper()) continue;
    points.emplace_back(x, q);
  }
}

CReportType* GAD::FindReportType(uint16_t reportId) const {
  CReportOptionsBase* options = sample_->GetReportOptions();
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  return list ? dynamic_cast<CReportType*>(list->FindById(reportId)) : nullptr;
}

void GAD::GetReportPoints(CQdPointTable& points, int xColumn, CReportType& report) const {
  const uint16_t id = report.GetReportListId();
  // The sample's own report type holds the range; a report type the sample
  // does not know uses its own.
  CReportType* own = FindReportType(id);
  const CPressureRange& range = own ? own->GetPressureRange() : report.GetPressureRange();
  GetPoints(points, xColumn, id, range, UsesBothBranches(id) ? kBoth : kAdsorption, true);
}

void GAD::GetPointVectors(std::vector<double>& x, std::vector<double>& y, int xColumn, uint16_t reportId,
                          const CPressureRange& range, int branch) const {
  CQdPointTable pts;
  GetPoints(pts, xColumn, reportId, range, branch, true);
  for (const auto& p : pts) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
}

bool GAD::InterpolateAt(double& pressure, double& quantity, uint16_t reportId, const CPressureRange& range,
                        int branch, bool interpolate) const {
  uint32_t first, end;
  BranchRows(branch, first, end);
  double lower = range.GetLower(), upper = range.GetUpper();
  if (lower >= upper)
    if (CReportType* own = FindReportType(reportId)) {
      lower = own->GetPressureRange().GetLower();
      upper = own->GetPressureRange().GetUpper();
    }
  const uint32_t flag = static_cast<uint32_t>(FlagIndex(reportId));
  std::vector<double> xs, ys;
  xs.reserve(main_.GetCount());
  ys.reserve(main_.GetCount());
  bool exact = false, any = false;
  double best = 10.0, bestR = 0, bestQ = 0;
  for (uint32_t i = first; i < end && !exact; ++i) {
    const CPressureData& row = main_.GetRow(static_cast<uint16_t>(i));
    const double r = row.Value(1), q = row.Value(4);
    if (r < lower || r > upper || row.TestFlag(flag)) continue;
    if (r == pressure) {
      quantity = q;
      exact = true;
    } else if (interpolate) {
      xs.push_back(r);
      ys.push_back(q);
    } else if (std::fabs(r - pressure) < best) {
      best = std::fabs(r - pressure);
      bestR = r;
      bestQ = q;
      any = true;
    }
  }
  if (!exact) {
    if (!interpolate) {
      if (any) {
        pressure = bestR;
        quantity = bestQ;
      }
    } else if (xs.size() >= 2) {
      const double a = xs.front(), b = xs.back();
      if ((pressure >= a && pressure <= b) || (pressure >= b && pressure <= a)) {
        CNumInterpTable table(static_cast<uint32_t>(xs.size()), xs.data(), ys.data(), CNumInterpTable::kAkima);
        quantity = table.Evaluate(pressure);
      } else {
        const bool lastNearer = std::fabs(b - pressure) <= std::fabs(a - pressure);
        pressure = lastNearer ? b : a;
        quantity = lastNearer ? ys.back() : ys.front();
      }
    }
  }
  return quantity > 0;
}

CStr GAD::GetDescription() const {
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_LEGEND)), sample_->GetFileSpec().GetStem().ToWide(),
                        sample_->GetDescription().ToWide());
}

void GAD::GetSeriesPoints(CQdPointTable& relative, CQdPointTable& absolute, unsigned n, int part) const {
  relative.clear();
  absolute.clear();
  if (n < 1 || n >= peaks_.size() || n >= valleys_.size()) return;
  int32_t from, to;
  switch (part) {
    case 1: from = peaks_[n], to = valleys_[n]; break;
    case 2: from = valleys_[n - 1], to = valleys_[n]; break;
    default: from = valleys_[n - 1], to = peaks_[n]; break;
  }
  for (int32_t i = from; i <= to; ++i) {
    if (i >= 0 && i < all_.GetCount()) {
      const CPressureData& r = all_.GetRow(static_cast<uint16_t>(i));
      relative.emplace_back(r.Value(1), r.Value(4));
      absolute.emplace_back(r.Value(3), r.Value(4));
    } else {
      relative.emplace_back(0, 0);
      absolute.emplace_back(0, 0);
    }
  }
}

void GAD::GetAllSeriesPoints(CQdPointTable& relative, CQdPointTable& absolute) const {
  relative.clear();
  absolute.clear();
  for (uint16_t i = 0; i < all_.GetCount(); ++i) {
    const CPressureData& r = all_.GetRow(i);
    relative.emplace_back(r.Value(1), r.Value(4));
    absolute.emplace_back(r.Value(3), r.Value(4));
  }
}

void GAD::GetPointExclusions(bool adsorption, uint16_t reportId, std::vector<short>& out) const {
  const uint16_t count = adsorption ? adsorptionCount : desorptionCount;
  const uint16_t start = GetBranchStart(adsorption);
  const uint32_t flag = static_cast<uint32_t>(FlagIndex(reportId));
  out.assign(count, 0);
  for (uint16_t i = 0; i < count; ++i)
    out[i] = main_.GetRow(static_cast<uint16_t>(start + i)).TestFlag(flag) ? 1 : 0;
}

void GAD::SetPointExclusions(bool adsorption, uint16_t reportId, const std::vector<short>& in) {
  const uint16_t start = GetBranchStart(adsorption);
  const int32_t flag = main_.GetReportList().IndexOfId(reportId);
  if (flag < 0) return;
  CGasCollPressTable* collected = sample_->GetCollectedPressTable();
  for (size_t i = 0; i < in.size(); ++i) {
    const size_t row = start + i;
    if (row >= main_.GetCount()) break;
    main_.GetRow(static_cast<uint16_t>(row)).SetFlag(static_cast<uint32_t>(flag), in[i] != 0);
    if (collected && row < collected->Points().GetCount())
      collected->Points().GetRow(static_cast<uint16_t>(row)).SetFlag(static_cast<uint32_t>(flag), in[i] != 0);
  }
}

void GAD::SyncExclusionsToSample(uint16_t reportId) {
  const int32_t flag = main_.GetReportList().IndexOfId(reportId);
  CGasCollPressTable* collected = sample_->GetCollectedPressTable();
  if (flag < 0 || !collected) return;
  for (uint16_t i = 0; i < main_.GetCount() && i < collected->Points().GetCount(); ++i)
    collected->Points().GetRow(i).SetFlag(static_cast<uint32_t>(flag), main_.GetRow(i).TestFlag(static_cast<uint32_t>(flag)));
}

void GAD::SyncExclusionsFromSample(uint16_t reportId) {
  const int32_t flag = main_.GetReportList().IndexOfId(reportId);
  CGasCollPressTable* collected = sample_->GetCollectedPressTable();
  if (flag < 0 || !collected) return;
  for (uint16_t i = 0; i < main_.GetCount() && i < collected->Points().GetCount(); ++i)
    main_.GetRow(i).SetFlag(static_cast<uint32_t>(flag), collected->Points().GetRow(i).TestFlag(static_cast<uint32_t>(flag)));
}

double GAD::CompressibilityAtLastPoint(double* temperatureShift) const {
  if (temperatureShift) *temperatureShift = 0;
  CGasCompressibilityTable* table = sample_->GetCompressibilityTable();
  if (adsorptionCount == 0 || !table) return 0;
  double used = analysisTemperature;
  const double z = table->GetZ(main_.GetRow(static_cast<uint16_t>(adsorptionCount - 1)).Value(3), analysisTemperature, &used);
  if (temperatureShift) *temperatureShift = used - analysisTemperature;
  return z;
}

bool GAD::IsTrimmed() const {
  CGasCollPressTable* collected = sample_->GetCollectedPressTable();
  if (!collected) return false;
  const uint16_t n = collected->Points().GetCount();
  return n > main_.GetCount() && n > all_.GetCount();
}

void GAD::FindBranchTurns(const std::vector<double>& relative, size_t start, size_t& peak, size_t& valley) {
  size_t i = start;
  while (i + 1 < relative.size() && relative[i + 1] >= relative[i]) ++i;
  peak = i;
  while (i + 1 < relative.size() && relative[i + 1] < relative[i]) ++i;
  valley = i;
}

void GAD::BuildSeries(const CPressureTable& rows) {
  all_.Assign(rows);
  std::vector<double> rel(all_.GetCount());
  for (uint16_t i = 0; i < all_.GetCount(); ++i) rel[i] = all_.GetRow(i).Value(1);
  peaks_.clear();
  valleys_.clear();
  const int32_t s = Shared();
  peaks_.push_back(adsorptionCount - 1);
  valleys_.push_back(adsorptionCount + desorptionCount - s - 1);
  const int32_t last = static_cast<int32_t>(rel.size()) - 1;
  int32_t start = adsorptionCount + desorptionCount - s;
  for (int round = 0; round < 9999 && start >= 0 && start <= last; ++round) {
    size_t p = 0, v = 0;
    FindBranchTurns(rel, static_cast<size_t>(start), p, v);
    int32_t peak = std::min(static_cast<int32_t>(p), last);
    int32_t valley = std::min(static_cast<int32_t>(v), last);
    if (valley < peak) valley = peak;
    peaks_.push_back(peak);
    valleys_.push_back(valley);
    multiSeries_ = 1;
    if (peak >= last || valley >= last) break;
    start = valley + 1;
  }
}

// ---- GADList -------------------------------------------------------------

namespace NGasAds {

bool GADList::InsertAt(GAD* const& item, uint16_t index) {
  if (index > items_.size()) return false;
  std::shared_ptr<GAD> p = owns_ ? std::shared_ptr<GAD>(item) : std::shared_ptr<GAD>(item, [](GAD*) {});
  items_.insert(items_.begin() + index, std::move(p));
  return true;
}

bool GADList::RemoveAt(uint16_t index) {
  if (index >= items_.size()) return false;
  items_.erase(items_.begin() + index);
  return true;
}

uint16_t GADList::SetCount(uint16_t n) {
  if (n < items_.size()) items_.resize(n);
  while (items_.size() < n) items_.push_back(nullptr);
  return GetCount();
}

::GADList GADList::ReportData() const {
  ::GADList out;
  for (const auto& p : items_) out.push_back(p);
  return out;
}

}  // namespace NGasAds

CUnitsContext::Ptr GetGasLibUnitsContext() {
  static std::once_flag once;
  static CUnitsContext::Ptr context;
  std::call_once(once, [] { context = CUnitsContext::Create(CStr(u"UnitsContextGasLib"), {}, {}); });
  return context;
}
