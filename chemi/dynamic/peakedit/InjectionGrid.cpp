#include "chemi/dynamic/peakedit/InjectionGrid.h"

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/GenericQuantities.h"

namespace {

CStr Shown(const CFmtNum& fmt, double v) {
  CStr s = fmt.FormatField(v);
  s.Trim();
  return s;
}

bool HoldsDefaults(const SInjectionEntry& e) {
  return Shown(PhysicalInjectionVolFmt(), e.volume) ==
             Shown(PhysicalInjectionVolFmt(), PhysicalInjectionVolFmt().defaultValue) &&
         Shown(Generic4Fmt(), e.minutes) == Shown(Generic4Fmt(), Generic4Fmt().defaultValue);
}

}  // namespace

CInjectionGrid::CInjectionGrid(CQdEditorBase* parent, std::vector<SInjectionEntry> entries)
    : CQdGridSubEditor(parent, IDC_GRID), entries_(std::move(entries)) {}

std::vector<size_t> CInjectionGrid::RowEntries(const std::vector<SInjectionEntry>& entries) {
  std::vector<size_t> rows;
  if (entries.size() == 1 && HoldsDefaults(entries[0])) return rows;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].continuation) rows.push_back(i);
  return rows;
}

void CInjectionGrid::SetRowVolume(std::vector<SInjectionEntry>& entries, int row, double volume) {
  const std::vector<size_t> rows = RowEntries(entries);
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return;
  const size_t i = rows[static_cast<size_t>(row)];
  entries[i].volume = volume;
  // Only the repeat right after it: a second one keeps its own volume.
  if (i + 1 < entries.size() && entries[i + 1].continuation) entries[i + 1].volume = volume;
}

std::vector<SInjectionEntry> CInjectionGrid::FromExperiment(const CExperiment& x) {
  std::vector<SInjectionEntry> out;
  const std::vector<SStatusEvent> events = x.GetStatusEvents(false);
  const bool repeats = x.IsPeakAnalysisOptionOn() && x.GetStatusEvents(true).size() != events.size();
  const SStatusEvent* previous = nullptr;
  for (const SStatusEvent& e : events) {
    if (e.code != 1 && e.code != 2) continue;
    SInjectionEntry entry;
    entry.minutes = e.minutes;
    entry.volume = PhysicalInjectionVolFmt().defaultValue;
    entry.continuation = repeats && previous && CExperiment::EqualStatusEvents(e, *previous);
    out.push_back(entry);
    previous = &e;
  }
  const std::vector<uint32_t> kinds = x.GetInjectionValues3(false);
  std::vector<uint32_t> positions;
  for (uint32_t k = 0; k < kinds.size(); ++k)
    if (kinds[k] == 0 || kinds[k] == 1) positions.push_back(k);
  if (out.empty()) {
    SInjectionEntry entry;
    entry.volume = PhysicalInjectionVolFmt().defaultValue;
    out.assign(positions.size(), entry);
  }
  for (size_t i = 0; i < out.size() && i < positions.size(); ++i) {
    out[i].position = positions[i];
    out[i].volume = x.GetInjectionVolume(positions[i]);
  }
  return out;
}

void CInjectionGrid::DefineColumns() {
  AddGridNumericColumn(0, CStr(IDS_VOLUME_HEADING), CStr(IDS_VOLUME_STATUS), PhysicalInjectionVolFmt());
  AddGridNumericColumn(1, CStr(IDS_TIME_HEADING), CStr(IDS_TIME_HEADING), Generic4Fmt());
  for (int c = 1; c <= GetDataColumnCount(); ++c) SetColumnWidth(c, 13);
  FillGrid();
}

void CInjectionGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->SetGridRowCount(1);
  const std::vector<size_t> rows = RowEntries(entries_);
  if (!rows.empty()) AddRows(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    const SInjectionEntry& e = entries_[rows[r]];
    SetCellText(static_cast<int>(r), 0, Shown(PhysicalInjectionVolFmt(), e.volume));
    SetCellText(static_cast<int>(r), 1, Shown(Generic4Fmt(), e.minutes));
    SetRowHeader(static_cast<int>(r));
  }
  // The time is the recording's.
  SetColumnReadOnly(1, true);
  g->UpdateErrorMark();
}

void CInjectionGrid::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

void CInjectionGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (col != 0) return;
  TFormattedNumeric<double> v(&PhysicalInjectionVolFmt(), PhysicalInjectionVolFmt().defaultValue);
  CStr t = text;
  t.Trim();
  int end = 0;
  double parsed = 0;
  if (!v.Parse(t, &end, parsed)) return;
  SetRowVolume(entries_, row, parsed);
}
