#include "gasads/ui/ReportPressureHooks.h"

#include "core/PressureRange.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/PressureTable.h"
#include "gasads/ui/BETEditor.h"
#include "gasads/ui/ReportPressureDlg.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

namespace {

CPressureTable* CollectedPoints(CReportType& report) {
  CGasAdsSample* sample = FindReportSample(report);
  auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  return data ? &data->GetPressTable().Points() : nullptr;
}

// Only the edited report's bit goes back: the other reports' choices of the
// same points stay as they were.
void StoreReportBit(CPressureTable& collected, const CPressureTable& edited, uint16_t listId) {
  const int32_t bit = collected.GetReportList().IndexOfId(listId);
  if (bit < 0) return;
  for (uint16_t i = 0; i < collected.GetCount() && i < edited.GetCount(); ++i)
    collected.GetRow(i).SetFlag(static_cast<uint32_t>(bit), edited.GetRow(i).TestFlag(static_cast<uint32_t>(bit)));
}

bool RunPressures(CReportType& report, plat::Window* parent, const std::shared_ptr<CReportDataSet>& data,
                  CPressureRange& range, CPressureTable* table, uint16_t* useTable) {
  // The points of the report's data set carry the reduced pressures and
  // quantities (the collected table of an imported isotherm holds only what
  // was imported); without one the collected points are shown.
  auto* gad = dynamic_cast<GAD*>(data.get());
  CPressureTable* collected = gad ? nullptr : CollectedPoints(report);
  CPressureTable* source = gad ? &gad->MainIsotherm() : collected;
  std::unique_ptr<CPressureTable> points = source ? std::make_unique<CPressureTable>(*source) : nullptr;
  CPressureRange edited;
  edited.Assign(range);
  const uint16_t id = report.GetReportListId();
  // Pressures of a high-pressure instrument are shown in its wider format.
  const bool highRange = HighRangePoints(report);
  bool ok;
  if (table) {
    CPressureTable tableCopy(*table);
    uint16_t use = useTable ? *useTable : 0;
    CReportPressuresDialogBET dlg(parent, points.get(), id, report.GetDisplayName(), &edited, &tableCopy, &use,
                                  highRange);
    ok = dlg.RunModal();
    if (ok) {
      *table = tableCopy;
      if (useTable) *useTable = use;
    }
  } else {
    CReportPressuresDialog dlg(parent, CReportPressuresDialog::IDD_PLAIN, points.get(), id, report.GetDisplayName(),
                               &edited, highRange);
    ok = dlg.RunModal();
  }
  if (!ok) return false;
  range.Assign(edited);
  // The data set's exclusions reach the sample through the caller's store.
  if (source && points) StoreReportBit(*source, *points, id);
  return true;
}

}  // namespace

CGasAdsSample* FindReportSample(const CReportType& report) {
  for (CCoordSubset* s = report.GetParent(); s; s = s->GetParent())
    if (auto* sample = dynamic_cast<CGasAdsSample*>(s)) return sample;
  return nullptr;
}

bool HighRangePoints(const CReportType& report) {
  CGasAdsSample* sample = FindReportSample(report);
  auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  return data && (data->IsOptionOn(CGasAdsCollectedData::kOptionInstrumentKind) || data->IsSpecialInstrument());
}

bool EditGasAdsReportPressures(CReportType& report, plat::Window* parent, CPressureTable* table, uint16_t* useTable) {
  bool accepted = false;
  report.EditReportPressures(parent, report.GetPressureRange(), table, useTable, [&accepted] { accepted = true; });
  return accepted;
}

bool RunBETReportPressures(CBETReportType& bet, plat::Window* parent) {
  return EditGasAdsReportPressures(bet, parent, &bet.pressureTable, &bet.pressureTableMode);
}

void InstallGasAdsReportPressureHooks() {
  SGasAdsReportHooks hooks = CReportType::GetFamilyHooks();
  hooks.pressuresDialog = [](CReportType& report, plat::Window* parent, const std::shared_ptr<CReportDataSet>& data,
                             CPressureRange& range, void* table, uint16_t* useTable) {
    return RunPressures(report, parent, data, range, static_cast<CPressureTable*>(table), useTable);
  };
  CReportType::SetFamilyHooks(std::move(hooks));
  CBETDlg::PressuresRunner() = [](CBETReportType& bet, plat::Window* parent) { return RunBETReportPressures(bet, parent); };
}
