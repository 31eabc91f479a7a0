#include "porosimetry/reports/PorosimetryTable.h"

#include "core/UnitTypes.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilReportParams.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr PtText(unsigned id) { return CStr(id); }

// The point column of each column type, by type; no column for type 0.
constexpr unsigned PoreTableColumnList[CPorosimetryTable::kColumnTypes] = {
    CPorosityInfo::kNoColumn,        CPorosityInfo::pressure,         CPorosityInfo::poreDiameter,
    CPorosityInfo::meanDiameter,    CPorosityInfo::cumVolume,        CPorosityInfo::incVolume,
    CPorosityInfo::diffVolume,      CPorosityInfo::logDiffVolume,    CPorosityInfo::cumArea,
    CPorosityInfo::incArea,         CPorosityInfo::cumVolumePercent, CPorosityInfo::incVolumePercent,
    CPorosityInfo::particlePercent, CPorosityInfo::particleSize,     CPorosityInfo::apparentDensity,
    CPorosityInfo::cumPoreNumberPercent, CPorosityInfo::incPoreNumberPercent, CPorosityInfo::elapsedMinutes};

// The name of each column type, searched in order.
struct SColumnText {
  uint16_t type;
  unsigned id;
};
constexpr SColumnText PoreTableColumnTextTable[CPorosimetryTable::kColumnTypes] = {
    {0, 19390},  {1, 19391},  {2, 19392},  {3, 19393},  {4, 19394},  {5, 19395},
    {6, 19396},  {7, 19397},  {8, 19398},  {9, 19399},  {10, 19400}, {11, 19401},
    {12, 19402}, {13, 19404}, {14, 19405}, {15, 19406}, {16, 19407}, {17, 19408}};

constexpr unsigned kTypeHeadings[CPorosimetryTable::kColumnTypes] = {
    0, 19454, 19455, 19456, 19457, 19458, 19459, 19461, 19463, 19464, 19465, 19466, 19467, 19470, 19471, 19472,
    19473, 19474};

}  // namespace

CPorosimetryTable::CPorosimetryTable() : CPorosimetryTable(CTabularDataSet::kPressures) {}

CPorosimetryTable::CPorosimetryTable(uint16_t kind) : tabular(kind) {
  SetName(PtText(IDS_NAME));
  CPorosimetryTable::Reset();
}

CPorosimetryTable::CPorosimetryTable(const CPorosimetryTable& o) : CPorosimetryTable(o.tabular.kind) { *this = o; }

CPorosimetryTable& CPorosimetryTable::operator=(const CPorosimetryTable& o) {
  if (this == &o) return *this;
  NHgPoro::CopyReportBase(o, *this);
  dataDef = o.dataDef;
  tabular = o.tabular;
  columns = o.columns;
  summaryTable_ = o.summaryTable_;
  return *this;
}

CPorosimetryTable::~CPorosimetryTable() = default;

void CPorosimetryTable::Reset() {
  CJaxtilReport::Reset();
  if (!summaryTable_) dataDef = kTableMeasuredPoints;
  tabular.Reset();
  if (tabular.GetKind() == CTabularDataSet::kPercents) columns = {10, 1, 2, 4, 5, 8};
  else columns = {1, 2, 4, 5, 8, 9};
}

bool CPorosimetryTable::Read(std::istream& is) {
  if (!CBaseReport::Read(is) || !zad::ReadLE(is, dataDef)) return false;
  for (uint16_t& c : columns)
    if (!zad::ReadLE(is, c)) return false;
  return tabular.Load(is);
}

bool CPorosimetryTable::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE(os, dataDef);
  for (uint16_t c : columns) zad::WriteLE(os, c);
  return tabular.Save(os);
}

CStr CPorosimetryTable::GetColumnName(uint16_t type) {
  if (type >= kColumnTypes) return CStr();
  // The particle fraction is named after the side the "Cumulative" choice
  // counts from.
  if (type == kParticlePercentType && UnitSelection_Cumulative()->GetCurrent() == kCumulativeMirrorChoice)
    return PtText(19403);
  for (const SColumnText& e : PoreTableColumnTextTable)
    if (e.type == type) return PtText(e.id);
  return CStr();
}

unsigned CPorosimetryTable::ColumnOf(uint16_t type) {
  return type < kColumnTypes ? PoreTableColumnList[type] : static_cast<unsigned>(CPorosityInfo::kNoColumn);
}

unsigned CPorosimetryTable::HeadingOf(uint16_t type, bool secondHeading) {
  if (type >= kColumnTypes) return 0;
  if (secondHeading && (type == 6 || type == 7)) return kTypeHeadings[type] + 1;
  return kTypeHeadings[type];
}

CReportDataItemBase* CPorosimetryTable::BuildPage(unsigned, CJaxtilPreparedData& data, CReportPageData& page,
                                                  CReportDataItemBase* anchor) {
  ownCopy_.reset();
  if (dataDef == kTableTabularList) {
    ownCopy_ = std::make_unique<CJaxtilPreparedData>(data, tabular);
    if (ownCopy_->GetState() > 1) ownCopy_->Compute(false);
  }
  CJaxtilPreparedData& E = ownCopy_ ? *ownCopy_ : data;
  if (E.GetState() <= 1) {
    AddMessage(E.GetStatusText());
    return AddMessagesTable(page, anchor);
  }
  if (E.GetSegmentCount() == 0) {
    AddMessageId(IDS_NO_ROWS);
    return AddMessagesTable(page, anchor);
  }
  const unsigned code = E.GetStatus() >> 4;
  if ((dataDef == kTableTabularList && code == 4) || code == 5) {
    // A list the data do not fully cover still gives its table: a note on
    // it, not a failure.
    CReportOptionsTable warn(&page, CFormattedText(FormatText(CStr(u"%s: %s"), {GetName(), PtText(IDS_NOTE)})),
                             75, 775);
    warn.AddTextRow(CStr(), E.GetStatusText());
    anchor = warn.GetItem(anchor);
  }
  uint16_t shown = 0;
  for (uint16_t c : columns)
    if (c >= 1 && c < kColumnTypes) ++shown;
  CReportStdTable t(&page, CFormattedText(GetName()), shown, 75, 775);
  t.SetUnitsContext(GetHgPoroUnitsContext());
  CReportTableData* item = t.GetItem(anchor);
  const CJaxtilReportParams* params = E.GetDataOptions();
  const bool second = params && params->SmoothDistributions;
  uint16_t c = 0;
  for (uint16_t type : columns) {
    if (type < 1 || type >= kColumnTypes) continue;
    const unsigned col = ColumnOf(type);
    t.SetColumnTitle(c, CFormattedText(PtText(HeadingOf(type, second))));
    t.SetColumnFormat(c, CPorosityInfo::ColumnFormat(col));
    for (size_t r = 0; r < E.GetTableSize(); ++r) t.AddColumnNumber(c, E.GetTableRecord(r).Decimal(col));
    // Percent filled or unfilled, as the "Cumulative" choice shows it.
    if (type == kParticlePercentType && t.GetColumn(c))
      t.GetColumn(c)->SetUnitSelection(UnitSelection_Cumulative(), kCumulativeMirrorChoice, 100.0);
    ++c;
  }
  return item;
}

CReportDataItemBase* CPorosimetryTable::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                        CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(GetName()), 75, 775);
  if (!table) return anchor;
  for (int i = 0; i < 6; ++i)
    table->AddTextRow(FormatStringId(IDS_COLUMN_LABEL, {static_cast<int64_t>(i + 1)}), GetColumnName(columns[i]));
  table->AddIdRow(IDS_DATA_DEF, PtText(IDS_DATA_DEF_FIRST + (dataDef ? 1 : 0)));
  CReportDataItemBase* item = table->GetItem(anchor);
  if (dataDef == kTableTabularList) return tabular.AddReportTable(page, withLabels, item);
  return item;
}

bool CPorosimetryTable::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }

namespace {
CHGSummaryPorosimetryTable::SummaryEditorOpener& SummaryEditorOpenerSlot() {
  static CHGSummaryPorosimetryTable::SummaryEditorOpener opener;
  return opener;
}
}  // namespace

void CHGSummaryPorosimetryTable::SetSummaryEditorOpener(SummaryEditorOpener opener) {
  SummaryEditorOpenerSlot() = std::move(opener);
}

bool CHGSummaryPorosimetryTable::EditFromSummary(CQdEditor* summaryEditor, unsigned index) {
  return summaryEditor && index < 3 && SummaryEditorOpenerSlot() && SummaryEditorOpenerSlot()(*this, *summaryEditor, index);
}

CHGSummaryPorosimetryTable::CHGSummaryPorosimetryTable(uint16_t kind) : CPorosimetryTable(kind) {
  summaryTable_ = true;
  dataDef = kTableTabularList;
  if (auto list = tabular.GetCurrentList()) SetName(list->GetTitleText());
  CPorosimetryTable::Reset();
}
