#include "reports/framework/PlotData.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/Units.h"
#include "reports/framework/ReportMeta.h"
#include "reports/framework/ReportTables.h"

namespace {
enum : unsigned {
  IDS_ROW_FIRST = 1905, IDS_ROW_SECOND = 1906, IDS_ROW_AUTO_X = 1907, IDS_ROW_AUTO_Y = 1908, IDS_ROW_ALL = 1909,
  IDS_ROW_X_RANGE = 1910, IDS_ROW_Y_RANGE = 1911, IDS_UNKNOWN = 10400,
};

// "low to high unit", as the other range rows of the reports read, in the
// display unit (a range without a unit keeps the blank before it). Three
// decimals: a relative-pressure limit such as 0.05 must read as it was set.
void AddRangeRow(CReportOptionsTable& table, unsigned labelId, double lo, double hi, const CUnits& units) {
  const CFmtNum& fmt = GetPlainNumberFormat(3);
  CFormattedText text(CStr(u"{%0-v%} to {%1-v%} ") + units.GetLabel());
  text.AddValue(&fmt, units.ToDisplay(lo));
  text.AddValue(&fmt, units.ToDisplay(hi));
  table.AddRow(CFormattedText(CStr(labelId)), text);
}
}  // namespace

void CPlotData::RegisterMeta() {
  if (!NMeta::GetRegistry().count(std::type_index(typeid(CQdPoint))))
    NMeta::Register<CQdPoint>({NMeta::MakeMemberMeta<CQdPoint, double>(NMeta::SMemberLabel(u"X"), &CQdPoint::x),
                               NMeta::MakeMemberMeta<CQdPoint, double>(NMeta::SMemberLabel(u"Y"), &CQdPoint::y)});
  NMeta::Register<CPlotData>({
      NReportMeta::ArrayMeta<uint16_t, kPlotFlagCount>(NMeta::SMemberLabel(uint16_t{3561}),
                                                       NMeta::MemberOffset(&CPlotData::flags_), FlagLabel),
      NReportMeta::ArrayMeta<CQdPoint, kPlotCornerCount>(NMeta::SMemberLabel(uint16_t{3571}),
                                                         NMeta::MemberOffset(&CPlotData::corners_), ScaleLabel),
  }, NMeta::SMemberLabel(uint16_t{3569}));
}

namespace {
[[maybe_unused]] const bool g_plotDataMeta = (CPlotData::RegisterMeta(), true);
}

void CPlotData::SetDefaults() {
  flags_ = {1, 1, 1, 1, 0};
  corners_[kPlotMinCorner] = CQdPoint(0, 0);
  corners_[kPlotMaxCorner] = CQdPoint(1.0, 1000.0);
}

bool CPlotData::Read(std::istream& is) {
  for (auto& f : flags_) zad::ReadLE(is, f);
  for (auto& c : corners_) c.Read(is);
  return static_cast<bool>(is);
}

bool CPlotData::Write(std::ostream& os) {
  for (uint16_t f : flags_) zad::WriteLE(os, f);
  for (auto& c : corners_) c.Write(os);
  return static_cast<bool>(os);
}

void CPlotData::FromLegacy(const SLegacyPlotSettings& old) {
  flags_[kPlotFirstBranch] = (old.branch == 0 || old.branch == 2) ? 1 : 0;
  flags_[kPlotSecondBranch] = (old.branch == 0 || old.branch == 1) ? 1 : 0;
  SetAxisRanges(old.xMin, old.xMax, old.yMin, old.yMax);
}

void CPlotData::SetFromOldRecord(std::span<const uint8_t> r) {
  auto f32 = [&](size_t at) {
    if (at + 4 > r.size()) return 0.0f;
    float f;
    std::memcpy(&f, r.data() + at, 4);
    return f;
  };
  SLegacyPlotSettings old;
  old.branch = r.empty() ? 0 : r[0];
  old.xMin = f32(4);
  old.xMax = f32(8);
  old.yMin = f32(12);
  old.yMax = f32(16);
  FromLegacy(old);
}

void CPlotData::SetAxisRanges(float xMin, float xMax, float yMin, float yMax) {
  if (xMin == 0 && xMax == 0) {
    flags_[kPlotAutoX] = 1;
  } else {
    flags_[kPlotAutoX] = 0;
    corners_[kPlotMinCorner].x = xMin;
    corners_[kPlotMaxCorner].x = xMax;
  }
  if (yMin == 0 && yMax == 0) {
    flags_[kPlotAutoY] = 1;
  } else {
    flags_[kPlotAutoY] = 0;
    corners_[kPlotMinCorner].y = yMin;
    corners_[kPlotMaxCorner].y = yMax;
  }
}

void CPlotData::Assign(const CPlotData& other) {
  CDataContainer::operator=(other);
  flags_ = other.flags_;
  corners_ = other.corners_;
}

int CPlotData::GetPlotMode() const {
  const bool a = flags_[kPlotFirstBranch] != 0, b = flags_[kPlotSecondBranch] != 0;
  if (a && !b) return 1;
  if (b && !a) return 2;
  return 3;
}

CReportTableData* CPlotData::BuildAxisData(CReportPageData& page, CReportDataItemBase* last, const CUnits& xUnits,
                                           const CUnits& yUnits, const CStr& baseTitle, bool branchRows,
                                           bool allDataSetsRow, bool showTitle) const {
  auto table = CReportOptionsTable::CreateWithLabels(showTitle, &page, CFormattedText(baseTitle + u" axis data"), 75, 475);
  CReportTableData* item = table->GetItem(last);
  if (branchRows) {
    table->AddBoolRow(IDS_ROW_FIRST, flags_[kPlotFirstBranch] != 0);
    table->AddBoolRow(IDS_ROW_SECOND, flags_[kPlotSecondBranch] != 0);
  }
  if (allDataSetsRow) table->AddBoolRow(IDS_ROW_ALL, flags_[kPlotAllDataSets] != 0);
  table->AddBoolRow(IDS_ROW_AUTO_X, flags_[kPlotAutoX] != 0);
  if (!flags_[kPlotAutoX])
    AddRangeRow(*table, IDS_ROW_X_RANGE, corners_[kPlotMinCorner].x, corners_[kPlotMaxCorner].x, xUnits);
  table->AddBoolRow(IDS_ROW_AUTO_Y, flags_[kPlotAutoY] != 0);
  if (!flags_[kPlotAutoY])
    AddRangeRow(*table, IDS_ROW_Y_RANGE, corners_[kPlotMinCorner].y, corners_[kPlotMaxCorner].y, yUnits);
  return item;
}

CStr CPlotData::FlagLabel(int i) {
  switch (i) {
    case kPlotFirstBranch: return CStr(3572u);
    case kPlotSecondBranch: return CStr(3524u);
    case kPlotAutoX: return NMeta::CommaLabel(NMeta::SMemberLabel(static_cast<unsigned short>(3573)), NMeta::SMemberLabel(u"X"))();
    case kPlotAutoY: return NMeta::CommaLabel(NMeta::SMemberLabel(static_cast<unsigned short>(3573)), NMeta::SMemberLabel(u"Y"))();
    case kPlotAllDataSets: return CStr(3559u);
    default: return CStr(IDS_UNKNOWN);
  }
}

CStr CPlotData::ScaleLabel(int i) {
  if (i == kPlotMinCorner) return CStr(3574u);
  if (i == kPlotMaxCorner) return CStr(3575u);
  return CStr(IDS_UNKNOWN);
}

CStr CPlotData::XAxisLabel(int i) {
  auto comma = [](unsigned short a, unsigned short b) {
    return NMeta::CommaLabel(NMeta::SMemberLabel(a), NMeta::SMemberLabel(b))();
  };
  switch (i) {
    case 0: return CStr(3593u);
    case 1: return CStr(3594u);
    case 2: return comma(3593, 3544);
    case 3: return comma(3594, 3544);
    case 4: return CStr(3595u);
    default: return CStr(IDS_UNKNOWN);
  }
}
