#include "particle/PeakColumnTable.h"

#include <memory>

#include <cmath>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

struct SSharedDictionary {
  std::unique_ptr<CPeakVariableDictionary> dictionary;
  size_t users = 0;
};

SSharedDictionary& Shared() {
  static SSharedDictionary shared;
  return shared;
}

}  // namespace

CPeakVariableDictionary::CPeakVariableDictionary() {
  entries_.emplace_back(CPeakVariable::kNone, 0);
  for (int32_t type = 2; type <= 13; ++type)
    for (uint16_t option : {0, 1, 2}) entries_.emplace_back(type, option);
}

bool CPeakVariableDictionary::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  uint32_t count = 0;
  if (v <= 1) {
    uint16_t shortCount = 0, skipped = 0;
    CPeakVariable dropped;
    if (!zad::ReadLE(is, shortCount) || !zad::ReadLE(is, skipped) || !dropped.Load(is)) return false;
    count = shortCount;
  } else if (!zad::ReadLE(is, count)) {
    return false;
  }
  // Entries are read one by one, so a damaged count cannot ask for memory
  // the stream does not hold.
  std::vector<CPeakVariable> entries;
  for (uint32_t i = 0; i < count; ++i) {
    CPeakVariable e;
    if (!e.Load(is)) return false;
    entries.push_back(e);
  }
  entries_ = std::move(entries);
  return true;
}

bool CPeakVariableDictionary::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint32_t>(entries_.size()));
  for (CPeakVariable& e : entries_)
    if (!e.Save(os)) return false;
  return static_cast<bool>(os);
}

CPeakVariableDictionary* CPeakVariableDictionary::GetShared() { return Shared().dictionary.get(); }

CPeakVariableDictionary::CUser::CUser() {
  SSharedDictionary& s = Shared();
  if (s.users++ == 0) s.dictionary = std::make_unique<CPeakVariableDictionary>();
}

CPeakVariableDictionary::CUser::~CUser() {
  SSharedDictionary& s = Shared();
  if (--s.users == 0) s.dictionary.reset();
}

const std::vector<CPeakVariable>& PeakVariableCatalogue() {
  static const std::vector<CPeakVariable> none;
  const CPeakVariableDictionary* d = CPeakVariableDictionary::GetShared();
  return d ? d->GetEntries() : none;
}

CPeakColumnTable::CPeakColumnTable() {
  columns_.fill(CPeakVariable(0, 0));
  columns_[0] = CPeakVariable(1, 0);
  SetDefaultMultipliers();
  legacyMinimum_.SetValue(5.0);
}

void CPeakColumnTable::SetDefaultMultipliers() {
  nSigma1_.SetValue(nSigma1_.GetFmt().defaultValue);
  nSigma2_.SetValue(nSigma2_.GetFmt().defaultValue);
  confidence_.SetValue(confidence_.GetFmt().defaultValue);
}

void CPeakColumnTable::Reset() {
  shown_ = 0;
  // A reset record leaves the multipliers and the level to the user: its
  // intervals read 0 until the level is set in the peak-columns editor.
  nSigma1_.SetValue(0.0);
  nSigma2_.SetValue(0.0);
  confidence_.SetValue(0.0);
  legacyMinimum_.SetValue(5.0);
  const std::pair<int32_t, uint16_t> defaults[kColumns] = {{1, 0}, {2, 0}, {3, 0}, {3, 1},
                                                           {5, 0}, {6, 0}, {8, 0}, {9, 0}};
  for (unsigned i = 0; i < kColumns; ++i) columns_[i] = CPeakVariable(defaults[i].first, defaults[i].second);
}

namespace {

bool GetNumber(std::istream& is, double& v) {
  double x = 0;
  if (!zad::ReadLE(is, x)) return false;
  if (std::isfinite(x)) v = x;
  return true;
}

}  // namespace

bool CPeakColumnTable::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  std::array<CPeakVariable, kColumns> columns;
  columns.fill(CPeakVariable(0, 0));
  if (v <= 4) {
    uint16_t count = 0, skipped = 0;
    CPeakVariable dropped;
    if (!zad::ReadLE(is, count) || !zad::ReadLE(is, skipped) || !dropped.Load(is)) return false;
  }
  for (CPeakVariable& c : columns)
    if (!c.Load(is)) return false;
  double minimum = 5.0, second = legacySecond_;
  if ((v <= 3 || v == 6) && !GetNumber(is, minimum)) return false;
  uint16_t shown = 0;
  double n1 = nSigma1_.GetValue(), n2 = nSigma2_.GetValue(), level = 95.0;
  if (!zad::ReadLE(is, shown) || !GetNumber(is, n1) || !GetNumber(is, n2)) return false;
  if (v >= 2 && !GetNumber(is, level)) return false;
  if (v == 3 && !GetNumber(is, second)) return false;
  columns_ = columns;
  legacyMinimum_.SetValue(minimum);
  legacySecond_ = second;
  shown_ = shown;
  nSigma1_.SetValue(n1);
  nSigma2_.SetValue(n2);
  confidence_.SetValue(level);
  return true;
}

bool CPeakColumnTable::Write(std::ostream& os) {
  for (CPeakVariable& c : columns_)
    if (!c.Save(os)) return false;
  zad::WriteLE(os, shown_);
  zad::WriteLE(os, nSigma1_.GetValue());
  zad::WriteLE(os, nSigma2_.GetValue());
  zad::WriteLE(os, confidence_.GetValue());
  return os.good();
}

CReportDataItemBase* CPeakColumnTable::AddOptionsTable(CReportPageData& page, bool showLabels,
                                                       CReportDataItemBase* after) const {
  const CFormattedText title(CStr(16680u));
  auto head = CReportOptionsTable::CreateWithLabels(showLabels, &page, title, 75, 775);
  CReportDataItemBase* last = head->GetItem(after);
  auto columns = CReportOptionsTable::CreateWithLabels(showLabels, &page, title, 75, 775);
  last = columns->GetItem(last);
  for (unsigned i = 0; i < kColumns; ++i)
    columns->AddTextRow(FormatTextWith(CStr(16683u), static_cast<int>(i)),
                        columns_[i].GetOptionsLabel(GetNSigma1(), GetNSigma2(), GetConfidenceLevel()));
  return last;
}

}  // namespace NPartlib
