#include "gasads/ui/GasAdsUDREditorPressures.h"

// Apart from the interactive editor: the points grid's headers and the
// graph windows' do not mix in one file.
#include "core/PressureRange.h"
#include "forms/EditorBase.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/ui/ReportPressureDlg.h"

namespace NGasAds {

CUDREditPressures::CUDREditPressures(CUDRType& report) : report_(report) {}

CUDREditPressures::Runner& CUDREditPressures::DialogRunner() {
  static Runner runner;
  return runner;
}

void CUDREditPressures::Edit(int slot) {
  if (!editor || slot < 0 || slot > 4) return;
  SUDRConfig& config = *report_.GetGasState()->configs[static_cast<size_t>(slot)];
  // The sample's measured points, when the report sits in a sample.
  CGasCollPressTable* table = nullptr;
  if (auto* sample = dynamic_cast<CGasAdsSample*>(report_.GetRootRecord()))
    if (auto* collected = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()))
      table = &collected->GetPressTable();
  std::unique_ptr<CPressureTable> points;
  if (table) {
    points = std::make_unique<CPressureTable>(table->Points());
  }
  CPressureRange range;
  range.Assign(config.range);
  bool ok = false;
  if (DialogRunner()) {
    ok = DialogRunner()(range, points.get());
  } else {
    CStr name;
    report_.GetListName(name);
    CReportPressuresDialog dlg(editor->GetWnd(), CReportPressuresDialog::IDD_PLAIN, points.get(), CUDRType::kListId,
                               name, &range);
    ok = dlg.RunModal();
  }
  if (!ok) return;
  config.range.Assign(range);
  if (table && points) table->Points().Assign(*points);
  editor->SetModified(true);
}

}  // namespace NGasAds
