#include "gasads/ui/BackfillEditor.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/Log.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/StaticField.h"
#include "platform/ui/DialogTemplate.h"

std::vector<CStr> CGasAdsAnalysisBackfEditor::GasNames(const CStr& current, const std::vector<CStr>& fileNames) {
  std::vector<CStr> out{CStr(u"He")};
  auto listed = [&out](const CStr& n) {
    for (const CStr& o : out)
      if (o.CollateNoCase(n) == 0) return true;
    return false;
  };
  if (!current.IsEmpty() && !listed(current)) out.push_back(current);
  for (const CStr& n : fileNames)
    if (!n.IsEmpty() && !listed(n)) out.push_back(n);
  return out;
}

CGasAdsAnalysisBackfEditor::CGasAdsAnalysisBackfEditor(int templateId, CGasAdsAnalysisBackf* options,
                                                       CContainer* frame, const CFileSpec& file)
    : CQdEditor(templateId, frame, options, file), options_(options), templateId_(templateId) {
  if (!options_) return;
  const CSubsetOptions& o = options_->GetSubsetOptions();
  mask_ = o.IsOn(8206) ? 5 : 7;
  if (Has(IDC_OPTION)) {
    if (CQdCheckField* f = AddShortCheckField(reinterpret_cast<short&>(options_->BackfillOption), IDC_OPTION)) {
      AddStatusField(f, mask_);
      f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasAdsAnalysisBackfEditor::OnOption);
    }
  }
  CQdCheckField* enabled = nullptr;
  if (Has(IDC_ENABLED)) {
    enabled = AddShortCheckField(reinterpret_cast<short&>(options_->BackfillEnabled), IDC_ENABLED);
    if (enabled) {
      AddStatusField(enabled, mask_);
      enabled->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasAdsAnalysisBackfEditor::OnEnabled);
    }
  }
  if (Has(IDC_GAS_LABEL))
    if (CQdField* label = AddStaticField(IDC_GAS_LABEL, CStr())) {
      AddStatusField(label, mask_);
      if (enabled) enabled->EnableWhenChecked(label, false);
    }
  if (Has(IDC_ADSORPTIVE) && options_->GetBackfillAdsorptive()) {
    adsorptive_ = static_cast<CLocalAdsorptiveCombo*>(
        AddField(new CLocalAdsorptiveCombo(IDC_ADSORPTIVE, options_->GetBackfillAdsorptive())));
    if (adsorptive_) {
      AddStatusField(adsorptive_, 7);
      // Models without their own backfill gas list offer "0" as well.
      if (!o.IsOn(8196)) adsorptive_->SetExtraEntry(CStr(u"0"));
    }
  } else if (Has(IDC_GAS_NAME)) {
    gasName_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_GAS_NAME)));
    if (gasName_) AddStatusField(gasName_, mask_);
  }
  InitFields();
  if (gasName_) {
    gasName_->SetStoreOnSelection(false);
    std::vector<CStr> files;
    for (const auto& a : ListAdsorptiveFiles(HRX_READER)) files.push_back(a->GetName());
    names_ = GasNames(options_->GasName, files);
    int selected = 0;
    for (size_t i = 0; i < names_.size(); ++i) {
      gasName_->AddString(names_[i]);
      if (names_[i].CollateNoCase(options_->GasName) == 0) selected = static_cast<int>(i);
    }
    gasName_->SetCurSel(selected, true);
    gasName_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CGasAdsAnalysisBackfEditor::OnGasName);
  }
  ApplyAdsorptiveState();
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
}

CGasAdsAnalysisBackfEditor::~CGasAdsAnalysisBackfEditor() = default;

bool CGasAdsAnalysisBackfEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  if (t) return t->FindControl(id) != nullptr;
  plat::Window* w = const_cast<CGasAdsAnalysisBackfEditor*>(this)->GetWnd();
  return w && w->GetDlgItem(id);
}

void CGasAdsAnalysisBackfEditor::ApplyAdsorptiveState() {
  if (!adsorptive_) return;
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || GetKey().IsNull()) return;
  const auto answer = hub->GetStatusRequest(this, GetKey());
  if (answer.response == HRX_ACCEPTED && !(answer.status & 2)) adsorptive_->Enable(options_->BackfillEnabled != 0);
}

int CGasAdsAnalysisBackfEditor::OnOption(zEvent*) {
  if (options_->BackfillOption == 0 && !LogYesNoId(IDS_CONFIRM_NO_BACKFILL).IsYes()) {
    options_->BackfillOption = 1;
    UpdateFields();
  }
  return 1;
}

int CGasAdsAnalysisBackfEditor::OnEnabled(zEvent*) {
  ApplyAdsorptiveState();
  return 1;
}

int CGasAdsAnalysisBackfEditor::OnGasName(zEvent*) {
  const int i = gasName_ ? gasName_->GetCurSel() : -1;
  if (i >= 0 && static_cast<size_t>(i) < names_.size()) options_->GasName = names_[static_cast<size_t>(i)];
  return 0;
}

void CGasAdsAnalysisBackfEditor::RevertData() {
  CQdEditor::RevertData();
  if (adsorptive_) adsorptive_->FillList();
}
