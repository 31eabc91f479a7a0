#include "gasads/ui/PTAnalysisCondEditor.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileKinds.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/StaticField.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/ui/AnlCondNoviceSubEditor.h"
#include "gasads/ui/AnlCondPoTEditor.h"
#include "gasads/ui/SeparatePoAndTEditor.h"
#include "gasads/ui/BackfillEditor.h"
#include "gasads/ui/CondSubPages.h"
#include "gasads/ui/DoseOptionsEditor.h"
#include "gasads/ui/EquilOptionsEditor.h"
#include "gasads/ui/FreeSpaceOptionsEditor.h"
#include "gasads/ui/GasAdsAnalysisPrepEditor.h"
#include "gasads/ui/PressureOptionsEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int32_t kAncKind = 4;
}

CPTAnalysisCondEditor::CPTAnalysisCondEditor(int templateId, CGasAdsAnalysisCond* conditions, CContainer* frame)
    : CGasAdsPressTableEditor(templateId, frame, conditions ? &conditions->PressureTable : nullptr,
                              conditions ? conditions->GetFileSpec() : CFileSpec(), conditions, conditions),
      templateId_(templateId) {
  if (!conditions_) return;
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  if (Has(IDC_DESCRIPTION)) {
    CFileSelectorInfo* dir =
        g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FindFileKindRowByKind(kAncKind).fileType) : nullptr;
    description_ = static_cast<CFileSelectComboField*>(
        AddField(new CFileSelectComboField(IDC_DESCRIPTION, dir, &conditions_->Description,
                                           FindFileKindRowByKind(kAncKind).pattern, true,
                                           conditions_->GetDisplayName(), 0, false)));
    if (description_) {
      AddStatusField(description_, 3);
      description_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this,
                                                     &CPTAnalysisCondEditor::OnDescription);
    }
  }
  // The adsorptive combo lists the adsorptive files; the models without
  // option 8196 also offer "0", an entry that names no file (choosing it
  // loads nothing).
  if (Has(IDC_ADSORPTIVE)) {
    adsorptive_ = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_ADSORPTIVE, conditions_->AnalysisAdsorptive.get());
    if (adsorptive_) {
      if (!conditions_->GetSubsetOptions().IsOn(8196)) adsorptive_->SetExtraEntry(CStr(u"0"));
      AddStatusField(adsorptive_, 7);
    }
  }
  if (Has(IDC_EDIT_ADSORPTIVE)) AddField(new CQdButtonField(IDC_EDIT_ADSORPTIVE, [this] { OnEditAdsorptive(); }));
  if (Has(IDC_STATIC_TEXT))
    if (CQdField* t = AddStaticField(IDC_STATIC_TEXT, CStr())) AddStatusField(t, 7);
  if (Has(IDC_SWITCH1))
    if (CQdCheckField* s = AddShortCheckField(reinterpret_cast<short&>(conditions_->OptionSwitch1), IDC_SWITCH1)) {
      AddStatusField(s, 7);
      s->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CPTAnalysisCondEditor::OnSwitch);
    }
  if (Has(IDC_SWITCH2))
    if (auto* f = AddShortCheckField(reinterpret_cast<short&>(conditions_->OptionSwitch2), IDC_SWITCH2))
      AddStatusField(f, 7);

  auto button = [this](int id, int (CPTAnalysisCondEditor::*open)()) {
    if (Has(id)) AddField(new CQdButtonField(id, [this, open] { (this->*open)(); }));
  };
  button(IDC_PREPARATION, &CPTAnalysisCondEditor::EditPreparation);
  button(IDC_FREE_SPACE, &CPTAnalysisCondEditor::EditFreeSpace);
  button(IDC_PO_AND_T, &CPTAnalysisCondEditor::EditPoAndT);
  button(IDC_EQUILIBRATION, &CPTAnalysisCondEditor::EditEquil);
  // Buttons this model has no sub-editor for are not shown.
  auto optional = [&](int id, int option, int (CPTAnalysisCondEditor::*open)()) {
    if (o.IsOn(option)) button(id, open);
    else if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  };
  optional(IDC_BACKFILL, 1027, &CPTAnalysisCondEditor::EditBackfill);
  optional(IDC_DOSE, 8204, &CPTAnalysisCondEditor::EditDoseOpt);

  InitFields();
  RefreshSampleStatus(false);
  const int status = AskStatus();
  if (status == 1 || status == 2) SetTableReadOnly(true);
  UpdatePoButton();
  adsorptiveWasEnabled_ = adsorptive_ && adsorptive_->IsEnabled();
}

CPTAnalysisCondEditor::~CPTAnalysisCondEditor() {
  // The adsorptive page may outlive this page: it must not call back into it.
  if (adsorptiveEditor_) adsorptiveEditor_->SetClosingCallback(nullptr);
}

int CPTAnalysisCondEditor::OnEditAdsorptive() {
  if (!conditions_ || !conditions_->AnalysisAdsorptive) return -1;
  const int index = NCondPages::OpenAdsorptivePage(
      *this, *conditions_->AnalysisAdsorptive, conditions_->GetSubsetOptions(),
      CStr(NCondPages::IDS_ADSORPTIVE_TITLE), conditions_->GetFileSpec(), adsorptiveEditor_, [this] {
        if (!adsorptive_ || !adsorptiveWasEnabled_) return;
        adsorptive_->FillList();
        adsorptive_->Load();
        adsorptive_->Enable(true);
      });
  if (adsorptiveEditor_ && adsorptive_) adsorptive_->Enable(false);
  return index;
}

bool CPTAnalysisCondEditor::Has(int id) const { return NCondPages::TemplateHasControl(templateId_, id); }

void CPTAnalysisCondEditor::UpdatePoButton() { NCondPages::ShowPoButtonCaption(*this, IDC_PO_AND_T, IDS_PO_BUTTON); }

template <class Make>
int CPTAnalysisCondEditor::OpenSubEditor(int templateId, Make make, CQdEditor** tracked) {
  if (!conditions_) return -1;
  return NCondPages::OpenConditionsSubEditor(*this, conditions_->GetFileSpec(), templateId, make, tracked);
}

int CPTAnalysisCondEditor::EditEquil() {
  const int t = conditions_ && conditions_->GetSubsetOptions().IsOn(1029) ? CGasAdsAnalysisEquilEditor::IDD_EQUIL_SINGLE
                                                                          : CGasAdsAnalysisEquilEditor::IDD_EQUIL_TABLE;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsAnalysisEquilEditor(t, &conditions_->Equilibration, child, file,
                                              conditions_->OptionSwitch1 != 0);
      },
      &equil_);
}

int CPTAnalysisCondEditor::GetDoseTemplateId() const {
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  if (o.IsOn(1046)) return CGasAdsPressureOptEditor::IDD_PRESSURE_1046;
  if (o.IsOn(1040) || o.IsOn(8208)) return o.IsOn(8208) ? 5031 : 5186;
  return CGasAdsPressureOptEditor::IDD_PRESSURE;
}

int CPTAnalysisCondEditor::EditDoseOpt() {
  if (!conditions_) return -1;
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  const int t = GetDoseTemplateId();
  // Models that dose by table edit the dose options; the others the pressure options.
  if (!o.IsOn(1046) && (o.IsOn(1040) || o.IsOn(8208)))
    return OpenSubEditor(
        t,
        [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
          return new CGasAdsDoseOptEditor(t, &conditions_->DoseOptions, &conditions_->PressureOptions, child, file,
                                          conditions_->OptionSwitch1 != 0);
        },
        &dose_);
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsPressureOptEditor(t, &conditions_->PressureOptions, child, file,
                                            conditions_->OptionSwitch1 != 0);
      },
      &pressureOpt_);
}

int CPTAnalysisCondEditor::GetPoAndTTemplateId() const {
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  if (o.IsOn(1048)) return o.IsOn(1053) ? 5219 : 5217;
  if (o.IsOn(1032)) return 5030;
  if (o.IsOn(1024)) return 5222;
  return o.IsOn(1043) ? 5510 : 5216;
}

int CPTAnalysisCondEditor::EditPoAndT() {
  if (!conditions_ || NCondPages::RefusePoAndTForModel(this, *conditions_)) return -1;
  const int t = GetPoAndTTemplateId();
  const int index = OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        // Models that obtain Po and the temperature independently get the
        // page of two groups, on whichever of their forms the model names.
        if (conditions_->GetSubsetOptions().IsOn(1043))
          return new CSeparatePoAndTEditor(t, &conditions_->PoAndT, child, file, conditions_->OptionSwitch1 != 0);
        return new CCombinedPoAndTEditor(t, &conditions_->PoAndT, child, file, conditions_->OptionSwitch1 != 0);
      },
      &poAndT_);
  if (poAndT_)
    if (plat::Window* w = poAndT_->GetDlgItem(IDC_PO_LABEL))
      w->SetWindowText(FormatTextWith(CStr(IDS_PO_LABEL), UT_GasPo().GetLabel().ToWide(), std::wstring(L"p"),
                                      std::wstring(L"t"))
                           .Std());
  return index;
}

int CPTAnalysisCondEditor::EditPreparation() {
  if (!conditions_) return -1;
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  const int t = o.IsOn(1029) ? 5034 : o.IsOn(1041) ? 5482 : 5212;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsAnalysisPrepEditor(t, &conditions_->Preparation, child, file);
      },
      nullptr);
}

int CPTAnalysisCondEditor::EditFreeSpace() {
  if (!conditions_) return -1;
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  const int t = o.IsOn(1031) ? 5279 : o.IsOn(1042) ? 5491 : 5294;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsFreespaceEditor(t, &conditions_->FreeSpace, child, file);
      },
      nullptr);
}

int CPTAnalysisCondEditor::GetBackfillTemplateId() const {
  return conditions_->GetSubsetOptions().IsOn(1047) ? 5580 : 5215;
}

int CPTAnalysisCondEditor::EditBackfill() {
  if (!conditions_) return -1;
  const int t = GetBackfillTemplateId();
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsAnalysisBackfEditor(t, &conditions_->Backfill, child, file);
      },
      nullptr);
}

int CPTAnalysisCondEditor::OnSwitch(zEvent*) {
  if (!conditions_) return 1;
  const bool on = conditions_->OptionSwitch1 != 0;
  ApplyPressureMode(on);
  if (auto* e = dynamic_cast<CGasAdsAnalysisEquilEditor*>(equil_)) e->SetAbsoluteMode(on);
  if (auto* d = dynamic_cast<CGasAdsDoseOptEditor*>(dose_)) d->SetAbsoluteMode(on);
  if (auto* p = dynamic_cast<CCombinedPoAndTEditor*>(poAndT_)) p->SetRestricted(on);
  if (auto* p = dynamic_cast<CSeparatePoAndTEditor*>(poAndT_)) p->SetRestricted(on);
  if (auto* p = dynamic_cast<CGasAdsPressureOptEditor*>(pressureOpt_)) p->ShowHighPressureDelay(on);
  return 1;
}

int CPTAnalysisCondEditor::OnDescription(zEvent*) {
  if (!description_ || !conditions_) return 1;
  LoadChosenConditions(*this, *description_, *conditions_);
  return 1;
}

void CPTAnalysisCondEditor::UpdateFields() {
  CGasAdsPressTableEditor::UpdateFields();
}

void CPTAnalysisCondEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  const bool ours = !GetKey().IsNull() && key == GetKey();
  if (ours && conditions_) {
    if (auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame()))
      for (CQdEditor* page : {equil_, dose_, pressureOpt_, poAndT_})
        for (int i = 0; page && i < doc->GetChildCount(); ++i)
          if (doc->GetChild(i) && doc->GetChild(i)->GetActivePage() == page) {
            doc->DestroyChild(i);
            break;
          }
    if (status == 4) {
      // An analysis has started: the free space and Po are measured from now.
      conditions_->FreeSpace.FreeSpaceType = 2;
      conditions_->PoAndT.PoOption = 0;
      conditions_->PoAndT.TempOption = 0;
    }
    SetTableReadOnly(status == 4);
  }
  CQdEditor::OnEditDisableNotify(key, status);
}

void InstallPTAnalysisCondEditor() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(&record);
        const int t = cond ? static_cast<int>(cond->GetEditorTemplateId()) : 0;
        if (!cond || cond->GetParent() || (operation != 21 && operation != 23) ||
            (t != CPTAnalysisCondEditor::IDD_PT_1046 && t != CPTAnalysisCondEditor::IDD_PT_1040 &&
             t != CPTAnalysisCondEditor::IDD_PT))
          return previous ? previous(container, record, operation, extra) : false;
        if (!GetDialogTemplateSize(t).created) return false;
        new CPTAnalysisCondEditor(t, cond, &container);
        return true;
      });
}
