#include "chemi/dynamic/ui/HeatLoopRptEditor.h"

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/reports/HeatRpt.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/reports/LoopCalRpt.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdListField.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"

namespace {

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
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()), report_(report) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, SExperimentListOptions::WithTypeFilter(13),
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  AddBoolCheckField(report->showTable, IDC_TABLE);
  AddBoolCheckField(report->showGraph, IDC_GRAPH);
  overlays_ = AddBoolCheckField(report->includeOverlays, IDC_OVERLAYS);
  if (overlays_)
    overlays_->setNotifyChanged([this] {
      report_->includeOverlays = overlays_->IsChecked();
      RefreshExperimentList();
      SetModified(true);
    });
  InitFields();
  ownerOptions_ = report_ ? dynamic_cast<CReportOptionsBase*>(report_->GetParent()) : nullptr;
  if (CROBaseEditor* options = FindOptionsEditor()) options->AddOverlaysMonitor(this);
}

// The filler goes before the fields it fills. The options page is looked up
// again: it may have gone first.
CHeatRptEditor::~CHeatRptEditor() {
  if (CROBaseEditor* options = FindOptionsEditor()) options->RemoveOverlaysMonitor(this);
  filler_.reset();
}

CROBaseEditor* CHeatRptEditor::FindOptionsEditor() const {
  return CROBaseEditor::FindEditing(GetDocumentFrame(), ownerOptions_);
}

void CHeatRptEditor::OnOverlaysChanged() {
  RefreshExperimentList();
  SetModified(true);
}

bool CHeatRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) {
    rows_->Fill();
    // Once the list has its window: the overlays' experiments join it.
    CQdCheckListBoxField* list = rows_->GetList();
    if (!overlaysListed_ && list && list->GetWnd() && report_ && report_->includeOverlays) {
      overlaysListed_ = true;
      RefreshExperimentList();
    }
  }
  return ok;
}

void CHeatRptEditor::RefreshExperimentList() {
  CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr;
  if (!list || !list->GetWnd() || !report_) return;
  filler_.reset();
  CChemLibCollectedData* data = report_->GetCollectedData();
  std::shared_ptr<CExperimentList> own = data ? data->BuildExperimentGroups() : nullptr;
  std::shared_ptr<CSelectedExperiments> selection = report_->GetSelectedExperiments();
  if (!own || !selection) return;
  selection->SyncExperimentSelection(*own, report_->GetFileSpec(), false, 0);
  auto* options = dynamic_cast<CReportOptionsBase*>(report_->GetParent());
  const bool overlays = report_->includeOverlays && options && options->GetOverlayList()->GetCount() > 0;
  selection->SetSelectionLabelStyle(overlays ? 1 : 0);
  if (!overlays) {
    // Entries past the sample's own are the overlays' of before.
    auto& rows = selection->Rows();
    if (rows.size() > own->GetCount()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(own->GetCount()), rows.end());
  }
  ListEntries(own->GetCount());
  if (!overlays) return;
  auto* sample = dynamic_cast<CFlowChemSample*>(options->GetParent());
  filler_ = std::make_unique<CExperimentListInterrupt>(this, list, sample, selection, 0, 2,
                                                       [this](size_t count) { ListEntries(count); });
  // Without an idle queue the filler has done its work already.
  if (filler_ && filler_->IsFinished()) filler_.reset();
}

void CHeatRptEditor::OnExperimentListFilled(CExperimentListInterrupt* job) {
  if (job && job == filler_.get()) filler_.reset();
}

void CHeatRptEditor::ListEntries(size_t count) {
  CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr;
  std::shared_ptr<CSelectedExperiments> selection = report_ ? report_->GetSelectedExperiments() : nullptr;
  if (!list || !list->GetWnd() || !selection) return;
  list->ResetContent();
  for (size_t i = 0; i < count && i < selection->GetCount(); ++i) {
    const CSelectExperiment& e = selection->GetAt(i);
    if (!CHeatRpt::IsHeatExperimentType(e.experimentType)) continue;
    list->AddItem(e.GetLabel(), static_cast<int>(i), e.included != 0);
  }
}

CLoopCalRptEditor::CLoopCalRptEditor(CLoopCalRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report,
                                                 SExperimentListOptions::WithTypeFilter(CLoopCalRpt::kExperimentType),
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
