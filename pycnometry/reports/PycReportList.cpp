#include "pycnometry/reports/PycReportList.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <utility>

#include "core/StreamUtil.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/reports/PycCombinedReport.h"
#include "pycnometry/reports/PycEquilReport.h"
#include "pycnometry/reports/PycFoamReport.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/reports/PycUserReport.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_COMBINED_TABULAR = 25046,
  IDS_FIRST_TABULAR = 25047,
  IDS_SECOND_TABULAR = 25048,
  IDS_REPORT_LIST = 23112,
};
constexpr int kListLeft = 75, kListRight = 775;

CStr Numbered(unsigned formatId, int n) {
  const std::string format = CStr(formatId).ToUtf8();
  std::string out;
  // "%d" in the text takes the number; a text without it gets it appended.
  const size_t at = format.find("%d");
  if (at == std::string::npos) out = format + " " + std::to_string(n);
  else out = format.substr(0, at) + std::to_string(n) + format.substr(at + 2);
  return CStr::FromUtf8(out);
}

void AddTrendEntries(std::vector<std::unique_ptr<CReportZiri>>& into, uint16_t interactive) {
  const uint16_t axes[4][2] = {{0, 2}, {1, 3}, {2, 5}, {0, 3}};
  for (const auto& a : axes) into.push_back(std::make_unique<CTrendPlotDataEdit>(a[0], a[1], interactive));
}

}  // namespace

CReportListZiri::~CReportListZiri() = default;

void CReportListZiri::Add(std::unique_ptr<CReportZiri> entry) { entries_.push_back(std::move(entry)); }

void CReportListZiri::Reset() {
  for (auto& e : entries_)
    if (e) e->Reset();
}

bool CReportListZiri::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, GetCount());
  for (auto& e : entries_) {
    zad::WriteLE<uint16_t>(os, e ? 0 : 1);
    if (e && !e->Save(os)) return false;
  }
  return static_cast<bool>(os);
}

CStr CReportListZiri::GetEntryName(size_t index) const {
  const CReportZiri* e = GetAt(index);
  return e ? e->GetDisplayName() + GetDuplicateSuffix(index) : CStr();
}

CStr CReportListZiri::GetDuplicateSuffix(size_t index) const {
  const CReportZiri* e = GetAt(index);
  if (!e) return CStr();
  const CStr name = e->GetDisplayName();
  int same = 0, before = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i == index || !entries_[i] || !(entries_[i]->GetDisplayName() == name)) continue;
    ++same;
    if (i < index) ++before;
  }
  if (same == 0) return CStr();
  return CStr::FromUtf8(" " + std::to_string(before + 1));
}

int CReportListZiri::CountSelectedPages() const {
  int n = 0;
  for (const auto& e : entries_) {
    if (!e || !e->GetEnabled()) continue;
    // A user-defined report has its pages once its scripts ran.
    const auto* udr = dynamic_cast<const CUDRType*>(e.get());
    n += udr ? std::max(udr->GetPageCount(), udr->CountEnabledSlots()) : e->GetPageCount();
  }
  return n;
}

std::vector<int> CReportListZiri::ListEnabledEntries() const {
  std::vector<int> places;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] && entries_[i]->GetEnabled()) places.push_back(static_cast<int>(i));
  return places;
}

int CReportListZiri::CountEnabledEntries() const { return static_cast<int>(ListEnabledEntries().size()); }

CReportDataItemBase* CReportListZiri::AddReportListTable(CReportPageData& page, bool exportOptions,
                                                         CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, CStr(static_cast<unsigned>(IDS_REPORT_LIST)),
                                                     kListLeft, kListRight);
  CReportDataItemBase* last = table->GetItem(after);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]) table->AddBoolTextRow(GetEntryName(i), entries_[i]->GetEnabled() != 0);
  for (size_t i = 0; i < entries_.size(); ++i) {
    CReportZiri* e = entries_[i].get();
    if (!e || !e->GetEnabled()) continue;
    e->nameSuffix = GetDuplicateSuffix(i);
    last = e->AddOptionsTable(page, exportOptions, last);
  }
  return last;
}

bool CReportListZiri::ReadMapped(std::istream& is, const std::vector<std::vector<uint16_t>>& tables) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 1 || v > tables.size()) return false;
  const std::vector<uint16_t>& table = tables[v - 1];
  Reset();
  stoppedEarly_ = false;
  for (uint16_t i = 0; i < count; ++i) {
    // Entries past the version's table have no reader: the read ends there,
    // with what the table holds. What follows them in the stream cannot be
    // found any more; the owner is told so.
    if (i >= table.size()) {
      stoppedEarly_ = true;
      return static_cast<bool>(is);
    }
    uint16_t marker = 1;
    if (!zad::ReadLE(is, marker) || marker > 1) return false;
    // An entry stored as absent (as the report options wrote their lists
    // before the entries could be stored) keeps its reset state; no record
    // follows its marker, so the stream stays in step.
    if (marker == 1) continue;
    CReportZiri* target = GetAt(table[i]);
    if (!target) return false;
    target->listFormatFlag = v > 1;
    if (!target->Load(is)) return false;
    // A nested list that stopped early leaves the stream where nothing
    // after it can be found: this list stops there too.
    if (auto* combined = dynamic_cast<CCombinedReportDataEdit*>(target); combined && combined->GetList().StoppedEarly()) {
      stoppedEarly_ = true;
      return static_cast<bool>(is);
    }
  }
  return static_cast<bool>(is);
}

CReportListStandard::CReportListStandard() {
  Add(std::make_unique<CCombinedReportDataEdit>());
  Add(std::make_unique<CSummaryReportDataEdit>());
  Add(std::make_unique<CTabularReportDataEdit>(CStr(static_cast<unsigned>(IDS_FIRST_TABULAR)), 0));
  Add(std::make_unique<CTabularReportDataEdit>(CStr(static_cast<unsigned>(IDS_SECOND_TABULAR)), 1));
  AddTrendEntries(entries_, 1);
  Add(std::make_unique<CEquilReportDataEdit>(CEquilReportData::kFirstPressure));
  Add(std::make_unique<CEquilReportDataEdit>(CEquilReportData::kSecondPressure));
  Add(std::make_unique<CUDRType>());
  Add(std::make_unique<COptionsReportDataEdit>());
  Add(std::make_unique<CSampleLogReportDataEdit>());
  CReportListStandard::Reset();
}

void CReportListStandard::Reset() {
  CReportListZiri::Reset();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]) entries_[i]->SetEnabled(i == kSummary || i == kTabular ? 1 : 0);
}

bool CReportListStandard::Read(std::istream& is) {
  static const std::vector<std::vector<uint16_t>> tables = {
      {0, 1, 2, 3, 4, 5, 6, 7, 11, 9, 12},
      {0, 1, 2, 3, 4, 5, 6, 7, 11, 8, 9, 12},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  return ReadMapped(is, tables);
}

CCombinedReportListZiri::CCombinedReportListZiri() {
  Add(std::make_unique<CSummaryReportDataEdit>());
  Add(std::make_unique<CTabularReportDataEdit>(Numbered(IDS_COMBINED_TABULAR, 1), 2));
  Add(std::make_unique<CTabularReportDataEdit>(Numbered(IDS_COMBINED_TABULAR, 2), 2));
  AddTrendEntries(entries_, 0);
  Add(std::make_unique<CEquilReportDataEdit>(CEquilReportData::kFirstPressure));
  Add(std::make_unique<CEquilReportDataEdit>(CEquilReportData::kSecondPressure));
  Add(std::make_unique<CUDRType>());
  Add(std::make_unique<COptionsReportDataEdit>());
  Add(std::make_unique<CSampleLogReportDataEdit>());
  CReportListZiri::Reset();
}

bool CCombinedReportListZiri::Read(std::istream& is) {
  static const std::vector<std::vector<uint16_t>> tables = {
      {0, 1, 2, 3, 4, 5, 6, 10, 8, 11},
      {0, 1, 2, 3, 4, 5, 6, 10, 7, 8, 11},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  return ReadMapped(is, tables);
}

CReportListVezavu::CReportListVezavu() {
  Add(std::make_unique<CReportVezavu>());
  entries_.front()->SetEnabled(1);
}

bool CReportListVezavu::Read(std::istream& is) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  if (count > entries_.size()) entries_.resize(count);
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t marker = 1;
    if (!zad::ReadLE(is, marker)) return false;
    if (marker != 0) {
      entries_[i].reset();
      continue;
    }
    if (!entries_[i]) entries_[i] = std::make_unique<CReportZiri>();
    if (!entries_[i]->Load(is)) return false;
  }
  for (size_t i = count; i < entries_.size(); ++i)
    if (entries_[i]) {
      entries_[i]->Reset();
      entries_[i]->SetEnabled(0);
    }
  return static_cast<bool>(is);
}

CReportListStandard* StandardListOf(const CReportOptionsZiri& options) {
  return dynamic_cast<CReportListStandard*>(options.GetReportList());
}

void InstallPycReportLists() {
  CReportOptionsZiri::SetListFactory([]() -> std::unique_ptr<CPycReportList> {
    return std::make_unique<CReportListStandard>();
  });
}

}  // namespace NPyc
