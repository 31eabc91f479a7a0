#include "chemi/static/ui/ChemStatConditionsEditor.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveQuantities.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "documents/SubsetOptions.h"
#include "gasads/ui/CondSubPages.h"
#include "core/DataContainer.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/HrxHub.h"
#include "forms/EventServer.h"
#include "forms/StaticField.h"
#include "gasads/GasAdsQuantities.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "chemi/static/ui/PreparationEditor.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/PTable.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int32_t kChemStatAncKind = 4;

CFileSelectorInfo* ChemStatAncDirectory() {
  return g_pFileSubsystem
             ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FindFileKindRowByKind(kChemStatAncKind).fileType)
             : nullptr;
}

CFileSelectComboField* AddChemStatAncCombo(CQdFieldContainerBase& form, int controlId, CAnalysisConditions& record) {
  return static_cast<CFileSelectComboField*>(form.AddField(new CFileSelectComboField(
      controlId, ChemStatAncDirectory(), &record.description, FindFileKindRowByKind(kChemStatAncKind).pattern, true,
      record.GetDisplayName(), 0, false)));
}

// The conditions of the combo's chosen file; the combo wrote the file's
// name into the description, which the file's own conditions replace or a
// failed load puts back. True when they were taken over.
bool TakeChosenConditions(CFileSelectComboField& combo, CAnalysisConditions& record, const CStr& before) {
  CFileSpec chosen;
  if (!combo.GetSelectedFile(chosen)) return false;
  record.description = before;
  return LoadChemStatConditionsFrom(record, chosen);
}

bool TemplateHasControl(int templateId, int controlId) {
  const auto form = plat::FindDialogTemplate(templateId);
  if (!form) return false;
  for (const plat::ControlTemplate& c : form->controls)
    if (c.id == controlId) return true;
  return false;
}

}  // namespace

bool ChemStatConditionsUseEquilibrationPage(const CAnalysisConditions& conditions) {
  return TemplateHasControl(static_cast<int>(conditions.GetEditorTemplateId()),
                            CAnalysisConditionsEditor::IDC_EQUILIBRATION);
}

void AdjustChemStatAnalysisGas(CAdsorptiveDataSubset& gas, const CSubsetOptions& options) {
  const uint16_t mode = gas.GetDosingMode();
  if ((mode == kDosingFromPsat && !options.IsOn(8200)) || (mode == kDosingFromSamplePort && !options.IsOn(8201)))
    gas.SetDosingMode(kDosingNormal);
  if (!options.IsOn(8215)) gas.Data().controlVaporTemp = 0;
}

bool LoadChemStatConditionsFrom(CAnalysisConditions& record, const CFileSpec& file) {
  // A damaged file stops reading part way and resets what it had read: the
  // user's conditions are kept aside and put back whole.
  CDataContainerSnapshot before(record);
  for (CDataContainer* gas : {static_cast<CDataContainer*>(record.analysisAdsorptive.get()),
                              static_cast<CDataContainer*>(record.prepBackfillAdsorptive.get()),
                              static_cast<CDataContainer*>(record.termBackfillAdsorptive.get())})
    if (gas) before.Add(*gas);
  record.SetRequireOwnSubset(true);
  const bool loaded = record.Load(file, HRX_READER) != 0;
  record.SetRequireOwnSubset(false);
  if (loaded) return true;
  before.Restore();
  CFileManager* fm = CFileManager::Get();
  int32_t code = record.GetFileError();
  if (code == 0 && fm) code = fm->GetPendingError();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  return false;
}

CAnalysisConditionsEditor::CAnalysisConditionsEditor(CAnalysisConditions& conditions, CContainer* frame,
                                                     const CFileSpec& file)
    : CPressureTableEditor(static_cast<int>(conditions.GetEditorTemplateId()), conditions.pressureTable, frame, file,
                           conditions.GetSubsetOptions().IsOn(kOptDescending),
                           conditions.GetSubsetOptions().IsOn(kOptRowDosing), conditions.GetSubsetOptions()),
      conditions_(conditions) {
  // Revert puts back the whole conditions, not the targets alone.
  TrackData(conditions_);
  const uint16_t mask = conditions_.GetStatusMask();
  std::vector<CQdField*> fields;
  description_ = AddChemStatAncCombo(*this, IDC_DESCRIPTION, conditions_);
  if (description_) {
    AddStatusField(description_, 7);
    description_->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
      OnDescriptionChosen();
      return 1;
    }, kEventSelChanged, this});
  }
  if (TemplateHasControl(static_cast<int>(conditions.GetEditorTemplateId()), IDC_ADSORPTIVE) &&
      conditions_.analysisAdsorptive) {
    adsorptive_ = static_cast<CChemiAdsorptiveCombo*>(
        AddField(new CChemiAdsorptiveCombo(conditions_.analysisAdsorptive.get(), IDC_ADSORPTIVE)));
    if (adsorptive_) {
      // Blends only on the models that can dose them.
      if (!conditions_.GetSubsetOptions().IsOn(8196)) adsorptive_->AddAttributeFilter(10, CStr(u"0"), true);  // attribute 10: blend
      adsorptive_->SetAfterSelection([this] {
        AdjustChemStatAnalysisGas(*conditions_.analysisAdsorptive, conditions_.GetSubsetOptions());
      });
      AddStatusField(adsorptive_, 7);
    }
  }
  if (TemplateHasControl(static_cast<int>(conditions.GetEditorTemplateId()), IDC_EDIT_ADSORPTIVE))
    if (CQdButtonField* b = AddButtonField(IDC_EDIT_ADSORPTIVE)) b->setNotifyClicked([this] { OnEditAdsorptive(); });
  fields.push_back(
      AddNumericEditField(IDC_EVACUATION, conditions_.preAnalysisEvacTime, IDC_EVACUATION_LABEL, IDC_EVACUATION_UNIT));
  CQdCheckField* second = AddShortCheckField(reinterpret_cast<short&>(conditions_.secondEvacuation), IDC_SECOND_SWITCH);
  fields.push_back(second);
  CQdField* time =
      AddNumericEditField(IDC_SECOND_TIME, conditions_.secondEvacuationTime, IDC_SECOND_LABEL, IDC_SECOND_UNIT);
  fields.push_back(time);
  if (second && time) second->EnableWhenChecked(time, false);
  if (CQdButtonField* b = AddButtonField(IDC_PREPARATION)) b->setNotifyClicked([this] { ShowPreparation(); });
  if (CQdButtonField* b = AddButtonField(IDC_DOSING)) b->setNotifyClicked([this] { ShowOptionPage<CDosingEditor>(); });
  if (CQdButtonField* b = AddButtonField(IDC_FREE_SPACE))
    b->setNotifyClicked([this] { ShowOptionPage<CFreeSpaceEditor>(); });
  if (CQdButtonField* b = AddButtonField(IDC_TEMPERATURE))
    b->setNotifyClicked([this] { ShowOptionPage<CTemperatureEditor>(); });
  if (CQdButtonField* b = AddButtonField(IDC_TERMINATION))
    b->setNotifyClicked([this] { ShowOptionPage<CTerminationEditor>(); });
  const int t = static_cast<int>(conditions.GetEditorTemplateId());
  if (TemplateHasControl(t, IDC_EQUILIBRATION)) {
    if (CQdButtonField* b = AddButtonField(IDC_EQUILIBRATION))
      b->setNotifyClicked([this] { ShowOptionPage<CEquilibrationEditor>(); });
  } else if (TemplateHasControl(t, IDC_INTERVAL)) {
    // One interval for every point: row 0 of the equilibration rows.
    auto* interval = new CQdNumericEditField<unsigned short>(IDC_INTERVAL, conditions_.equilibration.rows[0].interval,
                                                             5, 0, 135, 136, UT_Time_Seconds());
    if (CQdField* f = AddField(interval)) {
      interval->SetRange(1, 10000);
      fields.push_back(f);
    }
  }
  for (CQdField* f : fields)
    if (f) AddStatusField(f, mask);
  InitFields();
  adsorptiveWasEnabled_ = adsorptive_ && adsorptive_->IsEnabled();
  if (const auto form = plat::FindDialogTemplate(static_cast<int>(conditions.GetEditorTemplateId())))
    SetTitle(CStr(form->caption));
}

CAnalysisConditionsEditor::~CAnalysisConditionsEditor() {
  // The gas page may outlive this page: it must not call back into it.
  if (adsorptivePage_) adsorptivePage_->SetClosingCallback(nullptr);
}

int CAnalysisConditionsEditor::OnEditAdsorptive() {
  if (!conditions_.analysisAdsorptive) return -1;
  const int index = NCondPages::OpenAdsorptivePage(
      *this, *conditions_.analysisAdsorptive, conditions_.GetSubsetOptions(), CStr(IDS_ADSORPTIVE_PAGE),
      conditions_.GetFileSpec(), adsorptivePage_, [this] {
        if (!adsorptive_ || !adsorptiveWasEnabled_) return;
        adsorptive_->FillList();
        adsorptive_->Load();
        adsorptive_->Enable(true);
      });
  if (adsorptivePage_ && adsorptive_) adsorptive_->Enable(false);
  return index;
}

template <class Page>
void CAnalysisConditionsEditor::ShowOptionPage() {
  CContainer* frame = GetDocumentFrame();
  if (!frame) return;
  const std::vector<CQdEditor*>& pages = frame->GetPages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (dynamic_cast<Page*>(pages[i])) {
      frame->ShowPage(static_cast<int>(i));
      return;
    }
  new Page(conditions_, frame, conditions_.GetFileSpec());
  frame->ShowPage(static_cast<int>(frame->GetPages().size()) - 1);
}

void CAnalysisConditionsEditor::ShowPreparation() { ShowOptionPage<CPreparationEditor>(); }

void CAnalysisConditionsEditor::OnDescriptionChosen() {
  if (!description_) return;
  const CStr before = conditions_.description;
  if (TakeChosenConditions(*description_, conditions_, before)) {
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    SetModified(true);
  } else {
    UpdateFields();
  }
}

CNoviceAnalysisCondSubEditor::CNoviceAnalysisCondSubEditor(CQdEditorBase* parent, CAnalysisConditions& record)
    : CSubEditor(parent), record_(record) {
  if (!parent) return;
  combo_ = AddChemStatAncCombo(*this, IDC_CONDITIONS, record_);
  if (combo_) {
    parent->AddStatusField(combo_, 3);
    combo_->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
      OnFileChosen();
      return 1;
    }, kEventSelChanged, this});
  }
  if (CQdField* text = AddStaticField(IDC_TEXT, CStr())) parent->AddStatusField(text, 3);
}

void CNoviceAnalysisCondSubEditor::OnFileChosen() {
  if (!combo_) return;
  const bool taken = TakeChosenConditions(*combo_, record_, record_.description);
  if (CQdEditorBase* parent = GetParent()) {
    parent->UpdateFields();
    if (taken) parent->SetModified(true);
  }
}

void InstallChemStatConditionsPages() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* conditions = dynamic_cast<CAnalysisConditions*>(&record);
        if (!conditions || conditions->GetParent() || (operation != 21 && operation != 23))
          return previous ? previous(container, record, operation, extra) : false;
        const int t = static_cast<int>(conditions->GetEditorTemplateId());
        for (int page : {t, static_cast<int>(CPreparationEditor::IDD_TEMPLATE),
                         CDosingEditor::TemplateFor(*conditions),
                         static_cast<int>(CEquilibrationEditor::IDD_TEMPLATE)})
          if (!GetDialogTemplateSize(page).created) return false;
        const CFileSpec& file = conditions->GetFileSpec();
        new CAnalysisConditionsEditor(*conditions, &container, file);
        new CPreparationEditor(*conditions, &container, file);
        new CDosingEditor(*conditions, &container, file);
        // The rows of the equilibration page are used only where the page
        // has its button; the other pages open from their buttons.
        if (ChemStatConditionsUseEquilibrationPage(*conditions)) new CEquilibrationEditor(*conditions, &container, file);
        return true;
      });
}
