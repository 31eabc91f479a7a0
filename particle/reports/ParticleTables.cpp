#include "particle/reports/ParticleTables.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleQuantities.h"
#include "particle/PreparedData.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/RowVariableTexts.h"
#include "particle/reports/TableRow.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

const CRowVariable kNone(0, 0);
CRowVariable Sd(int type) { return CRowVariable(type, 1); }
CRowVariable Col(int type) { return CRowVariable(type, 0); }

// A row variable record takes at least its i16 type and u16 option.
constexpr int64_t kMinVariableBytes = 4;

bool CountFits(std::istream& is, uint64_t count) {
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(count) * kMinVariableBytes > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

}  // namespace

// --- columns ---

bool CTableColumns::Read(std::istream& is) {
  std::vector<CRowVariable> got;
  if (GetStoredVersion() == 1) {
    uint16_t count = 0, ignored = 0;
    if (!zad::ReadLE(is, count) || !zad::ReadLE(is, ignored)) return false;
    CRowVariable skipped;
    if (!skipped.Load(is) || !CountFits(is, count)) return false;
    got.resize(count);
  } else {
    uint32_t count = 0;
    if (!zad::ReadLE(is, count) || !CountFits(is, count)) return false;
    got.resize(count);
  }
  for (CRowVariable& v : got)
    if (!v.Load(is)) {
      v.Reset();
      return false;
    }
  columns_ = std::move(got);
  return true;
}

bool CTableColumns::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint32_t>(columns_.size()));
  for (CRowVariable& v : columns_)
    if (!v.Save(os)) return false;
  return os.good();
}

// --- base ---

CBaseTable::CBaseTable(CPartReportOpt& options, CCoordSubset* link)
    : CParticleReport(link), options_(options), tableOpt_(options, 0) {}

CBaseTable::~CBaseTable() = default;

const std::vector<CRowVariable>& CBaseTable::FirstDictionary() {
  static const std::vector<CRowVariable> d = {kNone,  Col(1),  Col(2),  Col(3),  Col(4),  Col(5),  Sd(4),  Col(6),
                                              Col(7), Col(11), Col(12), Col(13), Col(14), Col(18), Col(19)};
  return d;
}

const std::vector<CRowVariable>& CBaseTable::SecondDictionary() {
  static const std::vector<CRowVariable> d = {kNone,  Col(8),  Col(9),  Col(4),  Col(5),  Sd(4),
                                              Col(6), Col(7), Col(11), Col(12), Col(13), Col(14)};
  return d;
}

const std::vector<CRowVariable>& CBaseTable::GetDictionary() const { return FirstDictionary(); }

void CBaseTable::SetDefaults() {
  SetEnabled(1);
  tableOpt_.Reset();
  columns_.Set({kNone, Col(1), Col(2), Col(3), Col(4), Col(5), Sd(4), kNone});
}

void CBaseTable::SetCombinedDefaults() {
  SetEnabled(1);
  tableOpt_.Reset();
  columns_.Set({Col(2), Col(4), kNone, kNone, kNone, kNone, kNone, kNone});
}

bool CBaseTable::Read(std::istream& is) {
  if (!CParticleReport::Read(is) || !tableOpt_.Load(is) || !columns_.Load(is) || !ReadList(is)) return false;
  // Older files kept the phi size and settling velocity of the class mean
  // where tables now show those of the class's low size.
  for (CRowVariable& v : columns_.Columns()) {
    if (v.GetOption() != 0) continue;
    if (v.GetType() == 17) v = CRowVariable(19, 0);
    else if (v.GetType() == 16) v = CRowVariable(18, 0);
  }
  return true;
}

bool CBaseTable::Write(std::ostream& os) {
  return CParticleReport::Write(os) && tableOpt_.Save(os) && columns_.Save(os) && WriteList(os);
}

CReportDataItemBase* AddParticleMessage(CReportPageData& page, CReportDataItemBase* after, const CStr& text) {
  CReportTextData* t = page.AddText();
  t->SetRect(CRect4{75, 0, 775, 25}, false);
  if (after) t->PlaceAfter(after, 6);
  else t->ClearAnchor();
  t->SetText(CFormattedText(text));
  t->Center();
  t->SetHeightForLines(1);
  t->SetUnitsContext(GetPartLibUnitsContext());
  return t;
}

namespace {

// A comparison file that does not load: its message, and its path when it
// names one.
CReportDataItemBase* AddFileMessage(CReportPageData& page, CReportDataItemBase* after, unsigned id,
                                    const CRefFile& file) {
  after = AddParticleMessage(page, after, CStr(id));
  if (file.NamesFile()) after = AddParticleMessage(page, after, file.File.GetDisplayPath());
  return after;
}

}  // namespace

CReportDataItemBase* CBaseTable::BuildPage(uint16_t, CSampleBase&, CPreparedData& data, CReportPageData& page,
                                    CReportDataItemBase* after) {
  return BuildDataPage(data, page, after);
}

CReportDataItemBase* CBaseTable::BuildDataPage(CPreparedData& data, CReportPageData& page,
                                           CReportDataItemBase* after) {
  CReportDataItemBase* last = after;
  std::vector<CRowVariable> kept;
  std::vector<CRefFile*> locked;
  auto lock = [&](CRefFile& file) {
    if (!file.Lock()) return false;
    locked.push_back(&file);
    return true;
  };
  for (const CRowVariable& v : columns_.Columns()) {
    if (v.GetType() == 0) continue;
    if (v.GetType() == 6) {
      CRefFile& ref = tableOpt_.RefFile();
      if (!lock(ref)) {
        last = AddFileMessage(page, last, 16600, ref);
        continue;
      }
    } else if (v.GetType() == 7) {
      CRefFile& upper = tableOpt_.FirstSpecFile();
      CRefFile& lower = tableOpt_.SecondSpecFile();
      const bool upperOk = lock(upper);
      if (!upperOk) last = AddFileMessage(page, last, 16601, upper);
      const bool lowerOk = lock(lower);
      if (!lowerOk) last = AddFileMessage(page, last, 16602, lower);
      if (!upperOk || !lowerOk) continue;
    }
    kept.push_back(v);
  }
  auto unlockAll = [&] {
    for (CRefFile* f : locked) f->Unlock();
  };
  if (kept.empty()) {
    unlockAll();
    return AddParticleMessage(page, last, CStr(16603u));
  }
  std::unique_ptr<CTableRow> row = CreateRows(data, tableOpt_);
  if (!row) {
    unlockAll();
    return AddParticleMessage(page, last, CStr(16604u));
  }
  const uint16_t basis = tableOpt_.GetDistType();
  const uint16_t n = static_cast<uint16_t>(kept.size());
  CReportStdTable table(&page, CFormattedText(GetTableTitle(basis)), n, 75, 775);
  CReportTableData* item = table.GetItem(last);
  table.SetUnitsContext(GetPartLibUnitsContext());
  for (uint16_t c = 0; c < n; ++c) {
    table.SetColumnTitle(c, kept[c].GetColumnHeader(basis, row->GetTestCount(), row->IsSieveRow()));
    if (kept[c].GetType() == 8) table.LeftAlignColumn(c);
    else table.RightAlignColumn(c);
  }
  const CStdSieveTable* std = CSelectedSieves::GetStdSieveTable();
  // The column headings name the units: a cell holds the number alone.
  auto number = [](const TFormattedNumeric<double>& value) {
    CFormattedText t(CStr(u"{%0-v%}"));
    t.AddValue(value);
    return t;
  };
  do {
    for (uint16_t c = 0; c < n; ++c) {
      const int type = kept[c].GetType();
      if (type == 8) {
        table.AddColumnText(c, std ? std->GetName(row->GetLowDiameter()) : CStr(u"***"));
      } else if (type == 9) {
        table.AddColumnFormattedText(c, number(DParticleSize(row->GetLowDiameter())));
      } else {
        table.AddColumnFormattedText(c, number(row->GetCellValue(kept[c])));
      }
    }
  } while (row->Next());
  last = AddAfterTable(data, page, item);
  unlockAll();
  return last;
}

CReportDataItemBase* CBaseTable::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                   CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->SetUnitsContext(GetPartLibUnitsContext());
  const uint16_t basis = tableOpt_.GetDistType();
  unsigned slot = 0;
  for (const CRowVariable& v : columns_.Columns())
    table->AddRow(CFormattedText(FormatTextWith(CStr(u"%s %u"), CStr(15914u).ToWide(), ++slot)),
                  v.GetColumnHeader(basis));
  table->AddIdRow(15809, CStr(static_cast<unsigned>(15338 + 2 * tableOpt_.GetSorting())));
  table->AddBoolRow(15810, tableOpt_.GetTrimUnchanged() != 0);
  return AddListTable(page, showLabels, last);
}

// --- standard classes ---

CStdClassTable::CStdClassTable(CPartReportOpt& options, CCoordSubset* link) : CBaseTable(options, link) {
  SetName(CStr(15896u));
  SetDefaults();
}

const CParticleSizeList& CStdClassTable::Boundaries() {
  static const CParticleSizeList list = [] {
    CParticleSizeList l;
    const double start = std::log10(0.1);
    l.Add(std::pow(10.0, start - 0.0125));
    for (int k = 0;; ++k) {
      const double x = start + 0.025 * k;
      if (std::pow(10.0, x) > 1000.1) break;
      l.Add(std::pow(10.0, x + 0.0125));
    }
    return l;
  }();
  return list;
}

CStr CStdClassTable::GetTableTitle(uint16_t basis) const { return FormatTextWith(CStr(15897u), BasisName(basis).ToWide()); }

std::unique_ptr<CTableRow> CStdClassTable::CreateRows(CPreparedData& data, CRowOpt& options) {
  return CSizeRow::Create(data, options, Boundaries());
}

// --- sieves ---

CSieveTable::CSieveTable(CPartReportOpt& options, CCoordSubset* link) : CBaseTable(options, link) {
  SetName(CStr(15900u));
  SetDefaults();
}

void CSieveTable::SetDefaults() {
  CBaseTable::SetDefaults();
  columns_.Set({kNone, Col(8), Col(9), Col(4), Col(5), Sd(4), kNone, kNone});
}

void CSieveTable::SetCombinedDefaults() {
  CBaseTable::SetCombinedDefaults();
  columns_.Set({Col(8), Col(4), kNone, kNone, kNone, kNone, kNone, kNone});
}

CStr CSieveTable::GetTableTitle(uint16_t basis) const { return FormatTextWith(CStr(15901u), BasisName(basis).ToWide()); }

std::unique_ptr<CTableRow> CSieveTable::CreateRows(CPreparedData& data, CRowOpt& options) {
  // The table keeps no sieves of its own: it shows the user's current choice.
  const CParticleAppData* app = CParticleAppData::Get();
  sieves_ = app ? app->GetSelectedSieves() : CSelectedSieves();
  if (sieves_.GetCount() == 0) {
    if (const CStdSieveTable* all = CSelectedSieves::GetStdSieveTable()) return CSizeRow::Create(data, options, *all);
  }
  return CSieveRow::Create(data, options, sieves_);
}

// --- sizes ---

CSizeTable::CSizeTable(CPartReportOpt& options, CCoordSubset* link) : CBaseTable(options, link) {
  SetName(CStr(15898u));
  SetDefaults();
}

void CSizeTable::SetDefaults() {
  CBaseTable::SetDefaults();
  sizes_ = CParticleSizeList({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1,  1.5, 2,   3,   4,   5,   6,  8,
                              10,  15,  20,  25,  30,  40,  50,  60, 80,  100, 150, 200, 250, 300});
}

void CSizeTable::SetCombinedDefaults() {
  CBaseTable::SetCombinedDefaults();
  sizes_ = CParticleSizeList({0.1, 0.5, 1, 1.5, 2, 5, 10, 25, 50, 75, 100, 150, 200, 300});
}

CStr CSizeTable::GetTableTitle(uint16_t basis) const { return FormatTextWith(CStr(15899u), BasisName(basis).ToWide()); }

std::unique_ptr<CTableRow> CSizeTable::CreateRows(CPreparedData& data, CRowOpt& options) {
  return CSizeRow::Create(data, options, sizes_);
}

CReportDataItemBase* CSizeTable::AddListTable(CReportPageData& page, bool showLabels, CReportDataItemBase* last) {
  if (sizes_.GetCount() == 0) return last;
  auto list = CReportStdTable::CreateTitled(showLabels, &page, CFormattedText(), 1, 75, 775);
  CReportDataItemBase* item = list->GetItem(last);
  list->SetUnitsContext(GetPartLibUnitsContext());
  list->SetColumnTitle(0, CRowVariable(1, 0).GetColumnHeader(tableOpt_.GetDistType(), 0, false));
  list->RightAlignColumn(0);
  for (unsigned i = 0; i < sizes_.GetCount(); ++i)
    list->AddColumnFormattedText(0, CFormattedText::FromNumber(sizes_.GetSize(i)));
  return item;
}

// --- cumulative values ---

CCumulativeTable::CCumulativeTable(CPartReportOpt& options, CCoordSubset* link) : CBaseTable(options, link) {
  SetDefaults();
}

CStr CCumulativeTable::GetDisplayName() const { return FormatTextWith(CStr(15902u), GetRelationLabel().ToWide()); }

void CCumulativeTable::SetDefaults() {
  CBaseTable::SetDefaults();
  std::vector<double> v;
  for (int k = 19; k >= 1; --k) v.push_back(0.05 * k);
  v.push_back(0.0);
  values_ = CCumulativeList(v);
}

void CCumulativeTable::SetCombinedDefaults() {
  CBaseTable::SetCombinedDefaults();
  values_ = CCumulativeList({0.95, 0.85, 0.75, 0.65, 0.55, 0.45, 0.35, 0.25, 0.15, 0.05, 0.0});
}

CStr CCumulativeTable::GetTableTitle(uint16_t basis) const {
  return FormatTextWith(CStr(15903u), BasisName(basis).ToWide(), GetRelationLabel().ToWide());
}

std::unique_ptr<CTableRow> CCumulativeTable::CreateRows(CPreparedData& data, CRowOpt& options) {
  return CCumulativeRow::Create(data, options, values_);
}

CReportDataItemBase* CCumulativeTable::AddAfterTable(CPreparedData& data, CReportPageData& page,
                                                     CReportDataItemBase* last) {
  const CStr note = GetOutOfRangeNote(data, tableOpt_.GetTestSelection(), tableOpt_.GetDistType(), values_.Values());
  if (note.IsEmpty()) return last;
  return AddParticleMessage(page, last, FormatTextWith(CStr(u"%s: %s"), CStr(3110u).ToWide(), note.ToWide()));
}

CReportDataItemBase* CCumulativeTable::AddListTable(CReportPageData& page, bool showLabels,
                                                    CReportDataItemBase* last) {
  if (values_.GetCount() == 0) return last;
  auto list = CReportStdTable::CreateTitled(showLabels, &page, CFormattedText(), 1, 75, 775);
  CReportDataItemBase* item = list->GetItem(last);
  list->SetUnitsContext(GetPartLibUnitsContext());
  list->SetColumnTitle(0, CFormattedText(CStr(GetRelationChoice() == 4 ? 15915u : 15916u)));
  list->RightAlignColumn(0);
  for (unsigned i = 0; i < values_.GetCount(); ++i)
    list->AddColumnFormattedText(0, CFormattedText::FromNumber(values_.GetCumulative(i)));
  return item;
}

CStr GetOutOfRangeNote(CPreparedData& data, uint16_t test, uint16_t basis, const std::vector<double>& fractions) {
  const unsigned m = data.GetLastSizeCount();
  if (m == 0) return CStr();
  double hi = data.GetCumulative(test, basis, 0), lo = hi;
  for (unsigned i = 1; i < m; ++i) {
    const double c = data.GetCumulative(test, basis, i);
    hi = std::max(hi, c);
    lo = std::min(lo, c);
  }
  const bool mirrored = IsCumulativeMirrored();
  CStr list;
  // Named: a fraction outside the measured range (its size would be an end
  // of the curve), and one the curve does not reach exactly once (a flat
  // stretch gives no single size).
  for (double f : fractions) {
    if (!(f > 0 && f < 1)) continue;
    if (f <= hi && f >= lo && data.IsUniquelyReached(test, basis, f)) continue;
    const DCumulativeValue shown(mirrored ? 1.0 - f : f);
    if (!list.IsEmpty()) list += CStr(u", ");
    list += shown.Format() + CStr(u" ") + shown.GetUnits().GetLabel();
  }
  if (list.IsEmpty()) return list;
  CStr label = UT_Cumulative().GetLabel();
  label.MakeLower();
  return FormatTextWith(CStr(16753u), list.ToWide(), label.ToWide());
}

}  // namespace NPartlib
