#include "gasads/ui/GasAdsAnalysisCondEditor.h"

#include <cmath>
#include <string>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/FormatText.h"
#include "core/Log.h"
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
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/RadioField.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/ui/AnlCondNoviceSubEditor.h"
#include "gasads/ui/AnlCondPoTEditor.h"
#include "gasads/ui/CollPoAndTEditor.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/ui/BackfillEditor.h"
#include "gasads/ui/CondSubPages.h"
#include "gasads/ui/DoseOptionsEditor.h"
#include "gasads/ui/EquilOptionsEditor.h"
#include "gasads/ui/FreeSpaceOptionsEditor.h"
#include "gasads/ui/GasAdsAnalysisPrepEditor.h"
#include "gasads/ui/PressTableEditor.h"
#include "gasads/ui/SeparatePoAndTEditor.h"
#include "gasads/ui/PressureOptionsEditor.h"
#include "gasads/ui/PTAnalysisCondEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int32_t kAncKind = 4;
}

CGasAdsAnalysisCondEditor::CGasAdsAnalysisCondEditor(int templateId, CGasAdsAnalysisCond* conditions,
                                                     CContainer* frame)
    : CQdEditor(templateId, frame, conditions, conditions ? conditions->GetFileSpec() : CFileSpec()),
      conditions_(conditions), templateId_(templateId) {
  if (!conditions_) return;
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  pressureTemplate_ = o.IsOn(1034) ? 5186 : 5031;
  doseTemplate_ = o.IsOn(1034) ? 5200 : 5210;

  if (Has(IDC_AT_TARGETS)) {
    if (conditions_->IsoCollectType > 1) conditions_->IsoCollectType = 0;
    collect_ = static_cast<CQdRadioField*>(AddField(
        new CQdRadioField(IDC_AT_TARGETS, IDC_BY_DOSING, MakeFieldData(&conditions_->IsoCollectType))));
    if (collect_) {
      AddStatusField(collect_, 7);
      collect_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CGasAdsAnalysisCondEditor::OnCollectType);
    }
  }
  if (Has(IDC_SWITCH1)) {
    switch1_ = AddShortCheckField(reinterpret_cast<short&>(conditions_->OptionSwitch1), IDC_SWITCH1);
    if (switch1_) {
      AddStatusField(switch1_, 7);
      switch1_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasAdsAnalysisCondEditor::OnSwitch);
    }
  }
  if (Has(IDC_SWITCH2))
    if (auto* f = AddShortCheckField(reinterpret_cast<short&>(conditions_->OptionSwitch2), IDC_SWITCH2))
      AddStatusField(f, 7);

  auto button = [this](int id, int (CGasAdsAnalysisCondEditor::*open)(), uint16_t mask) {
    if (!Has(id)) return static_cast<CQdButtonField*>(nullptr);
    auto* b = static_cast<CQdButtonField*>(AddField(new CQdButtonField(id, [this, open] { (this->*open)(); })));
    if (b && mask) AddStatusField(b, mask);
    return b;
  };
  if (Has(IDC_PRESSURE_TABLE)) {
    auto* table = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_PRESSURE_TABLE, [this] {
      OpenSubEditor(
          IDD_PRESSURE_TABLE,
          [this](CContainer* child, const CFileSpec& file) -> CQdEditor* {
            return new CGasAdsPressTableEditor(IDD_PRESSURE_TABLE, child, &conditions_->PressureTable, file,
                                               conditions_);
          },
          nullptr);
    })));
    if (table) AddStatusField(table, 4);
    if (collect_ && table) collect_->DisableWhenSelected(table, IDC_BY_DOSING, false);
  }
  CQdButtonField* pressure = button(IDC_PRESSURE_OPTIONS, &CGasAdsAnalysisCondEditor::EditPressureOpt, 4);
  if (collect_ && pressure) collect_->DisableWhenSelected(pressure, IDC_BY_DOSING, false);
  CQdButtonField* dose = collect_ ? button(IDC_DOSE, &CGasAdsAnalysisCondEditor::EditDoseOpt, 4) : nullptr;
  if (collect_ && dose) collect_->DisableWhenSelected(dose, IDC_AT_TARGETS, false);
  button(IDC_PREPARATION, &CGasAdsAnalysisCondEditor::EditPreparation, 4);
  button(IDC_FREE_SPACE, &CGasAdsAnalysisCondEditor::EditFreeSpace, 4);
  button(IDC_EQUILIBRATION, &CGasAdsAnalysisCondEditor::EditEquil, 4);
  button(IDC_PO_AND_T, &CGasAdsAnalysisCondEditor::EditPoAndT, 4);
  button(IDC_BACKFILL, &CGasAdsAnalysisCondEditor::EditBackfill, 4);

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
                                                     &CGasAdsAnalysisCondEditor::OnDescription);
    }
  }
  if (Has(IDC_ADSORPTIVE)) {
    adsorptive_ = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_ADSORPTIVE, conditions_->AnalysisAdsorptive.get());
    // A gas the sample's data do not state stays open to be chosen.
    const auto* gas = conditions_->AnalysisAdsorptive.get();
    if (adsorptive_) AddStatusField(adsorptive_, gas ? gas->GetStatusMask() : 7);
    if (adsorptive_ && gas) {
      gasBefore_ = std::make_unique<CAnalysisCondAdsorptiveData>(static_cast<CCoordSubset*>(nullptr));
      gasBefore_->CopyDataFrom(*gas);
      adsorptive_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this,
                                                    &CGasAdsAnalysisCondEditor::OnGasChosen);
    }
  }
  if (Has(IDC_EDIT_ADSORPTIVE)) AddField(new CQdButtonField(IDC_EDIT_ADSORPTIVE, [this] { OnEditAdsorptive(); }));
  InitFields();
  UpdatePoButton();
  int status = 0;
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response != HRX_REFUSED) {
      status = answer.status;
      ApplySampleStatus(answer.status, answer.response != HRX_ACCEPTED);
    }
  }
  // Applying the status enables the others: the buttons of the collection
  // type not chosen go off again.
  if (collect_ && (status & 4) == 0) {
    auto enable = [this](int id, bool on) {
      if (CQdField* f = FindField(id)) f->Enable(on);
    };
    const bool dosing = conditions_->IsoCollectType != 0;
    enable(IDC_DOSE, dosing);
    enable(IDC_PRESSURE_TABLE, !dosing);
    enable(IDC_PRESSURE_OPTIONS, !dosing);
  }
  // Conditions that came with data imported from the reference-property
  // kind describe that data: they are not chosen again once it is in. The
  // import names where the gas properties came from: the reference library
  // (as older files say) or this program's own equations of state.
  const CStr& described = conditions_->Description;
  if (status == 4 && described.Find(CStr(IDS_IMPORTED_KIND)) >= 0 &&
      (described.Find(CStr(u"NIST")) >= 0 || described.Find(CStr(IDS_OWN_EQUATIONS_OF_STATE)) >= 0)) {
    if (description_) description_->Enable(false);
    if (adsorptive_) adsorptive_->Enable(false);
  }
  adsorptiveWasEnabled_ = adsorptive_ && adsorptive_->IsEnabled();
}

CGasAdsAnalysisCondEditor::~CGasAdsAnalysisCondEditor() {
  // The adsorptive page may outlive this page: it must not call back into it.
  if (adsorptiveEditor_) adsorptiveEditor_->SetClosingCallback(nullptr);
}

int CGasAdsAnalysisCondEditor::OnEditAdsorptive() {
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

bool CGasAdsAnalysisCondEditor::Has(int id) const { return NCondPages::TemplateHasControl(templateId_, id); }

void CGasAdsAnalysisCondEditor::UpdatePoButton() { NCondPages::ShowPoButtonCaption(*this, IDC_PO_AND_T, IDS_PO_BUTTON); }

int CGasAdsAnalysisCondEditor::GetEquilTemplateId() const {
  return conditions_ && conditions_->GetSubsetOptions().IsOn(1029) ? CGasAdsAnalysisEquilEditor::IDD_EQUIL_SINGLE
                                                                   : CGasAdsAnalysisEquilEditor::IDD_EQUIL_TABLE;
}

template <class Make>
int CGasAdsAnalysisCondEditor::OpenSubEditor(int templateId, Make make, CQdEditor** tracked) {
  if (!conditions_) return -1;
  return NCondPages::OpenConditionsSubEditor(*this, conditions_->GetFileSpec(), templateId, make, tracked);
}

int CGasAdsAnalysisCondEditor::EditEquil() {
  const int t = GetEquilTemplateId();
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsAnalysisEquilEditor(t, &conditions_->Equilibration, child, file,
                                              conditions_->OptionSwitch1 != 0);
      },
      &equil_);
}

int CGasAdsAnalysisCondEditor::EditDoseOpt() {
  const int t = doseTemplate_;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsDoseOptEditor(t, &conditions_->DoseOptions, &conditions_->PressureOptions, child, file,
                                        conditions_->OptionSwitch1 != 0);
      },
      &dose_);
}

int CGasAdsAnalysisCondEditor::GetPoAndTTemplateId() const {
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  return o.IsOn(1024) ? 5222 : o.IsOn(1029) ? 5030 : o.IsOn(1053) ? 5219 : 5217;
}

int CGasAdsAnalysisCondEditor::EditPoAndT() {
  if (!conditions_ || NCondPages::RefusePoAndTForModel(this, *conditions_)) return -1;
  // Points imported as text or typed in come with neither Po nor bath
  // temperature: the user gives them here, on the page whose values the
  // points are reduced with (the conditions' own page, locked once the
  // sample holds data, would change nothing of them).
  if (auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame()))
    if (auto* sample = dynamic_cast<CGasAdsSample*>(doc->GetRecord()))
      if (auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
          data && data->GetPerGramDoseMass() > 0)
        return OpenCollectedPoAndTPage(*doc, this, *sample, *data) ? 1 : -1;
  const int t = GetPoAndTTemplateId();
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        // The forms of the Po-tube models hold a Po group and a temperature
        // group, not the one group of pairs: the combined page would bind
        // none of their controls.
        if (NCondPages::IsSeparatePoForm(t))
          return new CSeparatePoAndTEditor(t, &conditions_->PoAndT, child, file, conditions_->OptionSwitch1 != 0);
        return new CCombinedPoAndTEditor(t, &conditions_->PoAndT, child, file, conditions_->OptionSwitch1 != 0);
      },
      &poAndT_);
}

int CGasAdsAnalysisCondEditor::EditPressureOpt() {
  const int t = pressureTemplate_;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsPressureOptEditor(t, &conditions_->PressureOptions, child, file,
                                            conditions_->OptionSwitch1 != 0);
      },
      nullptr);
}

int CGasAdsAnalysisCondEditor::EditPreparation() {
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  const int t = o.IsOn(1029) ? 5034 : o.IsOn(1041) ? 5482 : 5212;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsAnalysisPrepEditor(t, &conditions_->Preparation, child, file);
      },
      nullptr);
}

int CGasAdsAnalysisCondEditor::EditFreeSpace() {
  const CSubsetOptions& o = conditions_->GetSubsetOptions();
  const int t = o.IsOn(1031) ? 5279 : o.IsOn(1042) ? 5491 : 5294;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsFreespaceEditor(t, &conditions_->FreeSpace, child, file);
      },
      nullptr);
}

int CGasAdsAnalysisCondEditor::EditBackfill() {
  const int t = conditions_->GetSubsetOptions().IsOn(1046) ? 5580 : 5215;
  return OpenSubEditor(
      t,
      [this, t](CContainer* child, const CFileSpec& file) -> CQdEditor* {
        return new CGasAdsAnalysisBackfEditor(t, &conditions_->Backfill, child, file);
      },
      nullptr);
}

int CGasAdsAnalysisCondEditor::OnCollectType(zEvent*) {
  auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!doc || !conditions_) return 1;
  std::vector<int> templates;
  uint16_t restore = 0;
  if (conditions_->IsoCollectType == 0) {
    templates = {doseTemplate_};
    restore = 1;
  } else if (conditions_->IsoCollectType == 1) {
    templates = {IDD_PRESSURE_TABLE, pressureTemplate_};
    restore = 0;
  } else {
    return 1;
  }
  std::vector<CContainer*> open;
  for (int t : templates)
    if (const int i = doc->FindChildWithPage(t); i >= 0) open.push_back(doc->GetChild(i));
  if (open.empty()) return 1;
  bool modified = false;
  for (CContainer* c : open) modified = modified || c->IsModified();
  auto closeAll = [&] {
    for (CQdEditor** tracked : {&equil_, &dose_})
      for (CContainer* c : open)
        if (*tracked && c->GetActivePage() == *tracked) *tracked = nullptr;
    for (CContainer* c : open)
      for (int i = 0; i < doc->GetChildCount(); ++i)
        if (doc->GetChild(i) == c) {
          doc->DestroyChild(i);
          break;
        }
  };
  if (!modified) {
    closeAll();
    return 1;
  }
  const SLogAnswer answer = LogYesNoCancel(CStr(IDS_CLOSE_QUESTION), this, 2);
  if (answer.IsYes()) {
    closeAll();
  } else if (answer.IsNo()) {
    for (CContainer* c : open)
      if (CQdEditor* page = c->GetActivePage()) page->RevertData();
    closeAll();
  } else {
    conditions_->IsoCollectType = restore;
    UpdateFields();
  }
  return 1;
}

int CGasAdsAnalysisCondEditor::OnSwitch(zEvent*) {
  const bool on = conditions_->OptionSwitch1 != 0;
  if (auto* e = dynamic_cast<CGasAdsAnalysisEquilEditor*>(equil_)) e->SetAbsoluteMode(on);
  if (auto* d = dynamic_cast<CGasAdsDoseOptEditor*>(dose_)) d->SetAbsoluteMode(on);
  if (auto* p = dynamic_cast<CCombinedPoAndTEditor*>(poAndT_)) p->SetRestricted(on);
  if (auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame()))
    if (const int i = doc->FindChildWithPage(IDD_PRESSURE_TABLE); i >= 0)
      if (auto* t = dynamic_cast<CGasAdsPressTableEditor*>(doc->GetChild(i)->GetActivePage())) t->ApplyPressureMode(on);
  conditions_->PoAndT.ClearPoOption(on);
  return 1;
}

CGasAdsCollectedData* StatedCollectedDataOf(const CQdEditor& page) {
  auto* doc = dynamic_cast<CDocumentContainer*>(page.GetDocumentFrame());
  auto* sample = doc ? dynamic_cast<CGasAdsSample*>(doc->GetRecord()) : nullptr;
  auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  return data && data->GetPerGramDoseMass() > 0 && !data->HasNoPoints() ? data : nullptr;
}

// A gas chosen for points imported as text or typed in: the amounts they
// state stay, and what follows from the gas follows the new one. Such a
// file states no Po: a Po still entered as the import set it becomes the
// new gas's at the bath temperature (and follows that temperature), a Po
// the user typed is kept, and the user is told.
void FollowChosenGas(CQdEditor& page, CGasAdsAnalysisCond& conditions, CAnalysisCondAdsorptiveData& before) {
  CAnalysisCondAdsorptiveData* gas = conditions.AnalysisAdsorptive.get();
  if (!gas || gas->GetMnemonic() == before.GetMnemonic()) return;
  CGasAdsCollectedData* data = StatedCollectedDataOf(page);
  if (!data) {
    before.CopyDataFrom(*gas);
    return;
  }
  CGasCollPoAndT& po = data->GetPoAndT();
  const bool entered = po.PoOption == kPoEntered;
  const double typedPo = po.EnteredPo.GetValue(), importPo = conditions.PoAndT.EnteredPo.GetValue();
  const bool left = importPo > 0 && std::fabs(typedPo - importPo) <= 1e-9 * importPo;
  const bool bring = entered && left && gas->GetSaturationPressure(po.BathTemperature.GetValue()) > 0;
  CAnalysisCondAdsorptiveData chosen(static_cast<CCoordSubset*>(nullptr));
  chosen.CopyDataFrom(*gas);
  gas->CopyDataFrom(before);
  // The non-ideality factor the data took from the gas follows it; one
  // typed on the data's own page stays.
  CGasCollFreespace& fs = data->GetFreespace();
  const double oldFactor = before.GetNonIdeality();
  const bool factorFollows = std::fabs(fs.nonIdealityFactor.GetValue() - oldFactor) <= 1e-12 * std::fabs(oldFactor);
  data->KeepStatedQuantitiesThrough([&] {
    gas->CopyDataFrom(chosen);
    if (factorFollows) fs.nonIdealityFactor.SetValue(gas->GetNonIdeality());
    if (bring) {
      po.PoOption = kPoFromTemperature;
      po.TempOption = kTempEntered;
    }
  });
  before.CopyDataFrom(*gas);
  data->NotifyObservers();
  if (entered && !bring) {
    const DPoPress kept(typedPo);
    const std::wstring text = kept.Format().ToWide() + L" " + kept.GetUnits().GetLabel().ToWide();
    LogMessageBox(FormatTextWith(CStr(left ? CGasAdsAnalysisCondEditor::IDS_GAS_GIVES_NO_PO
                                           : CGasAdsAnalysisCondEditor::IDS_TYPED_PO_KEPT),
                                 text),
                  &page, 2);
  }
}

int CGasAdsAnalysisCondEditor::OnGasChosen(zEvent*) {
  if (conditions_ && gasBefore_) FollowChosenGas(*this, *conditions_, *gasBefore_);
  return 1;
}

int CGasAdsAnalysisCondEditor::OnDescription(zEvent*) {
  if (!description_ || !conditions_) return 1;
  LoadChosenConditions(*this, *description_, *conditions_);
  return 1;
}

void CGasAdsAnalysisCondEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  if (!GetKey().IsNull() && key == GetKey())
    if (auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame())) {
      // The target pressures are the analysis's from now: their grid takes
      // no more edits, and its window goes with the other sub-editors.
      if (const int i = doc->FindChildWithPage(IDD_PRESSURE_TABLE); i >= 0) {
        if (auto* t = dynamic_cast<CGasAdsPressTableEditor*>(doc->GetChild(i)->GetActivePage()))
          t->SetTableReadOnly(true);
        doc->DestroyChild(i);
      }
      for (CQdEditor* page : {equil_, dose_, poAndT_})
        for (int i = 0; page && i < doc->GetChildCount(); ++i)
          if (doc->GetChild(i) && doc->GetChild(i)->GetActivePage() == page) {
            doc->DestroyChild(i);
            break;
          }
    }
  CQdEditor::OnEditDisableNotify(key, status);
  if (GetKey().IsNull() || !(key == GetKey()) || !conditions_) return;
  if (status == 4) {
    // An analysis has started: the free space and Po are measured from now.
    conditions_->FreeSpace.FreeSpaceType = 2;
    conditions_->PoAndT.PoOption = 0;
    conditions_->PoAndT.TempOption = 0;
  } else if (collect_) {
    collect_->Enable(true);
  }
}

void InstallGasAdsAnalysisCondEditor() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(&record);
        if (!cond || cond->GetParent() || (operation != 21 && operation != 23) ||
            cond->GetEditorTemplateId() != CGasAdsAnalysisCondEditor::IDD_CONDITIONS)
          return previous ? previous(container, record, operation, extra) : false;
        if (!GetDialogTemplateSize(CGasAdsAnalysisCondEditor::IDD_CONDITIONS).created) return false;
        new CGasAdsAnalysisCondEditor(CGasAdsAnalysisCondEditor::IDD_CONDITIONS, cond, &container);
        return true;
      });
}

bool CreateAnalysisCondEditorPage(CGasAdsAnalysisCond& conditions, CContainer* container) {
  if (!container) return false;
  const int t = static_cast<int>(conditions.GetEditorTemplateId());
  if (!GetDialogTemplateSize(t).created) return false;
  // The container owns its pages; the page's tab is named for the record,
  // since the model's templates carry no caption.
  CQdEditor* page = nullptr;
  if (t == CGasAdsAnalysisCondEditor::IDD_CONDITIONS) page = new CGasAdsAnalysisCondEditor(t, &conditions, container);
  else page = new CPTAnalysisCondEditor(t, &conditions, container);
  if (page->GetTitle().IsEmpty()) page->SetTitle(CStr(CGasAdsAnalysisCondEditor::IDS_PAGE_TITLE));
  return true;
}
