#include "chemi/dynamic/ui/SelectExperimentsDlg.h"

#include <memory>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/ui/ExperimentListField.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "platform/ui/Application.h"

CSelectExperimentsDlg::CSelectExperimentsDlg(plat::Window* parent, CChemLibCollectedData* data,
                                             const CFileSpec& sampleFile, CNexilReportOptions* options,
                                             CSelectedExperiments* selection)
    : CMessageFormDlg(parent, IDD_DIALOG), data_(data), sampleFile_(sampleFile), options_(options), selection_(selection) {
  if (!data_ || data_->GetExperimentCount() == 0 || sampleFile_.GetStem().IsEmpty() || !selection_) return;
  savedSelection_ = *selection_;
  if (options_) {
    TrackData(*options_->GetOverlayList());
    savedOverlayFlag_ = options_->GetEditorFlag1();
  }
  selection_->ResetNewSelections();
  // Every type, the overlays' experiments included; the list keeps each
  // tick with its line's entry. The dialog lists the entries itself, so the
  // field is given no collected data to bring in step.
  list_ = new CExperimentListField(nullptr, selection_, IDC_LIST,
                                   SExperimentListOptions::WithTypeFilter(SExperimentListOptions::kNoFilter));
  if (!AddField(list_)) {
    list_ = nullptr;
    return;
  }
  list_->GetCheckedServer().AddHandler(SEventRegistration{0, 0,
                                                          [this](zEvent*) {
                                                            SetModified(true);
                                                            return 0;
                                                          },
                                                          kEventChecked, this});
  if (options_) AddField(new CQdButtonField(IDC_OVERLAYS, [this] { ChooseOverlays(); }));
}

bool CSelectExperimentsDlg::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  // Without a list the dialog stays empty: neither the list nor the button.
  if (!list_) {
    ShowField(IDC_LIST, false);
    ShowField(IDC_OVERLAYS, false);
  } else if (!options_) {
    ShowField(IDC_OVERLAYS, false);
  }
  FillList();
  return ok;
}

void CSelectExperimentsDlg::ChooseOverlays() {
  if (!options_ || !options_->GetOverlayList()->ChooseFiles()) return;
  SetModified(true);
  if (!options_->GetOverlayList()->IsEmpty()) options_->SetEditorFlag1(1);
  FillList();
}

void CSelectExperimentsDlg::Reload(size_t rows) {
  if (!list_ || !list_->GetWnd()) return;
  list_->ResetContent();
  for (size_t i = 0; i < rows && i < selection_->GetCount(); ++i) {
    const CSelectExperiment& e = selection_->GetAt(i);
    list_->AddItem(e.GetLabel(), static_cast<int>(i), e.included != 0);
  }
}

void CSelectExperimentsDlg::FillList() {
  if (!list_ || !selection_ || !data_) return;
  std::shared_ptr<CExperimentList> own = data_->BuildExperimentGroups();
  if (!own) return;
  OverlayList* overlays = options_ ? options_->GetOverlayList() : nullptr;
  const bool withOverlays = options_ && options_->GetEditorFlag1() != 0 && overlays && !overlays->IsEmpty();
  selection_->SyncExperimentSelection(*own, sampleFile_, false, 0);
  selection_->ResetNewSelections();
  selection_->SetSelectionLabelStyle(withOverlays ? 1 : 0);
  size_t n = own->GetCount();
  Reload(n);
  if (!withOverlays) return;
  list_->Enable(false);
  {
    plat::WaitCursor wait;
    for (uint16_t k = 0; k < overlays->GetCount(); ++k) {
      // The window answers the user between two samples; a file that does
      // not open is left out and the next one takes its place.
      plat::ProcessPendingEvents();
      auto* owner = dynamic_cast<CFlowChemSample*>(options_->GetParent());
      std::unique_ptr<CFlowChemSample> sample = owner ? owner->OpenOverlaySample(k) : nullptr;
      CChemLibCollectedData* od = sample ? sample->GetChemCollectedData() : nullptr;
      std::shared_ptr<CExperimentList> list = od ? od->BuildExperimentGroups() : nullptr;
      if (!list) continue;
      selection_->SyncExperimentSelection(*list, sample->GetFileSpec(), false, static_cast<uint16_t>(n));
      n += list->GetCount();
      selection_->SetSelectionLabelStyle(1);
      selection_->ResetNewSelections();
      Reload(n);
    }
  }
  // Entries past the listed experiments belong to overlays no longer named.
  auto& rows = selection_->Rows();
  if (rows.size() > n) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(n), rows.end());
  Reload(n);
  list_->Enable(true);
}

void CSelectExperimentsDlg::OnCancel() {
  if (options_) options_->SetEditorFlag1(savedOverlayFlag_);
  if (savedSelection_) *selection_ = *savedSelection_;
  CMessageFormDlg::OnCancel();
}
