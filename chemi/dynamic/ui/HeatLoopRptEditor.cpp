#include "chemi/dynamic/ui/HeatLoopRptEditor.h"

#include "chemi/dynamic/HeatRpt.h"
#include "chemi/dynamic/LoopCalRpt.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"

namespace {

bool LoopExperiment(uint16_t type) { return type == CLoopCalRpt::kExperimentType; }

template <class Report, class Editor>
void Install(uint16_t listId) {
  CNexilReport::SetOptionsEditor(listId, [](CNexilReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* typed = dynamic_cast<Report*>(&report);
    if (!frame || !typed || !GetDialogTemplateSize(Editor::IDD_EDITOR).created) return false;
    new Editor(typed, frame);  // the frame owns its pages
    frame->ShowPage(0);
    return true;
  });
}

}  // namespace

CHeatRptEditor::CHeatRptEditor(CHeatRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, &CHeatRpt::IsHeatExperimentType,
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  AddBoolCheckField(report->showTable, IDC_TABLE);
  AddBoolCheckField(report->showGraph, IDC_GRAPH);
  AddBoolCheckField(report->includeOverlays, IDC_OVERLAYS);
  InitFields();
}

CHeatRptEditor::~CHeatRptEditor() = default;

bool CHeatRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

CLoopCalRptEditor::CLoopCalRptEditor(CLoopCalRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, &LoopExperiment,
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  InitFields();
}

CLoopCalRptEditor::~CLoopCalRptEditor() = default;

bool CLoopCalRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

void InstallHeatLoopReportEditors() {
  Install<CHeatRpt, CHeatRptEditor>(CHeatRpt::kListId);
  Install<CLoopCalRpt, CLoopCalRptEditor>(CLoopCalRpt::kListId);
}
