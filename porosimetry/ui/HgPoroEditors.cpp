#include "porosimetry/ui/HgPoroEditors.h"
#include "porosimetry/ui/BlankCorrectionCombo.h"

#include <cmath>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileKinds.h"
#include "documents/HrxHub.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/RefFileTableEditor.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "reports/framework/ui/ExportOptionsEditor.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "documents/ui/UserParameterEditor.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/ui/HgPoroBasicSampleEditor.h"
#include "porosimetry/ui/LPEvacEditor.h"
#include "porosimetry/ui/MaterialEditor.h"
#include "porosimetry/ui/NovicePenPropSubEditor.h"
#include "porosimetry/ui/MercuryEditor.h"
#include "porosimetry/ui/ReverberiEditor.h"
#include "porosimetry/ui/PTableGrid.h"
#include "porosimetry/ui/ReportCheckListBoxField.h"
#include "porosimetry/ui/ReportIntrusionOptionsEditor.h"
#include "porosimetry/reports/PorosimetryGraph.h"

namespace NHgPoroUi {

namespace {


CQdNumericEditField<double>* AddNumeric(CQdEditor& page, int id, TFormattedNumeric<double>& value) {
  return page.AddNumericEditField(id, value, id + 1, id + 2);
}

CQdRadioField* AddRadio(CQdEditor& page, uint16_t& member, int first, int last) {
  return static_cast<CQdRadioField*>(page.AddField(new CQdRadioField(first, last, MakeFieldData(&member))));
}

void Titled(CQdEditor& page, unsigned id) {
  CStr t(id);
  t.RemoveAll(CStr(u"&"));
  page.SetTitle(t);
}

// The material and penetrometer panels of an information page.
void AddRecordPanels(CQdEditor& page, CJaxtilSampleInfo& info) {
  if (info.MaterialProp && PageHas(page, CHgPoroSampleInfoEditor::IDC_MATERIAL))
    info.MaterialProp->AddNoviceSubEditor(&page, CHgPoroSampleInfoEditor::IDC_MATERIAL);
  if (info.PenetrometerProp && PageHas(page, CHgPoroSampleInfoEditor::IDC_PENETROMETER))
    CreateNovicePenPropSubEditor(*info.PenetrometerProp, page, CHgPoroSampleInfoEditor::IDC_PENETROMETER);
}

// The program's file selector over the sample folder for a sample or a
// method file to take the method over from.
bool ChooseMethodSource(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CHgPoroSampleInfoEditor::IDS_TAKE_OVER_TITLE);
  params.SetActionTextId(CHgPoroSampleInfoEditor::IDS_TAKE_METHOD);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.SetFileType(1);
  selector.SetFileType(2);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

// Button 1200 takes the method parts over from a sample or method file;
// button 1017 opens the sample log.
void AddSampleButtons(CQdEditor& page, CJaxtilSample* sample) {
  if (!sample) return;
  if (PageHas(page, CHgPoroSampleInfoEditor::IDC_TAKE_METHOD))
    if (auto* b = static_cast<CQdButtonField*>(page.AddField(new CQdButtonField(
            CHgPoroSampleInfoEditor::IDC_TAKE_METHOD, [&page, sample] {
              CFileSpec path;
              if (!ChooseMethodSource(path)) return;
              if (sample->LoadMethodFrom(path, 0) == 0) {
                CSubsetFile* f = sample->GetSubsetFile();
                const int32_t code = f ? f->GetLastError() : 0;
                LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, path.GetDisplayPath(), 2);
                page.UpdateFields();
                return;
              }
              if (CContainer* c = page.GetDocumentFrame()) c->RefreshAll();
              else page.UpdateFields();
              page.SetModified(true);
            }))))
      page.AddStatusField(b, kSettingsMask);
  if (PageHas(page, CHgPoroSampleInfoEditor::IDC_SAMPLE_LOG))
    page.AddField(new CQdButtonField(CHgPoroSampleInfoEditor::IDC_SAMPLE_LOG, [&page, sample] {
      std::shared_ptr<CSampleLog> log = sample->GetSampleLog();
      if (log && log->EditDialog(page.GetWnd())) page.SetModified(true);
    }));
}

}  // namespace

CFileSelectComboField* AddKindCombo(CQdFieldContainerBase& into, int controlId, int32_t kind, CStr& bound,
                                    const CStr& shown) {
  const SFileKindRow& row = FindFileKindRowByKind(kind);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(row.fileType) : nullptr;
  return static_cast<CFileSelectComboField*>(
      into.AddField(new CFileSelectComboField(controlId, dir, &bound, row.pattern, true, shown, 0, false)));
}

bool PageHas(const CQdEditor& page, int controlId) {
  auto t = plat::FindDialogTemplate(page.GetResourceId());
  return t && t->FindControl(controlId);
}

CHgSampleMassSubEditor::CHgSampleMassSubEditor(CQdEditor& page, CJaxtilSampleInfo& info)
    : CSubEditor(&page),
      info_(info),
      shown_(info.GetMass().GetSampleMass()),
      note_([&info] { return CPerGramImportNote::ImportMassOf(info.GetParent()); }, IDS_PER_GRAM_IMPORT,
            [&info] {
              // The penetrometer's correction is a volume of the penetrometer,
              // not of the sample: per gram it is spread over the new mass.
              const CJaxtilPenetrometerProp* pen = info.PenetrometerProp.get();
              const bool corrected =
                  pen && (pen->CorrectionType == CJaxtilPenetrometerProp::kCorrection1 ||
                          (pen->CorrectionType == CJaxtilPenetrometerProp::kBlankRun && pen->BlankAbsolute &&
                           pen->BlankData.GetPointCount() > 0));
              return corrected ? CStr(IDS_PER_GRAM_CORRECTION) : CStr();
            }) {
  if (!PageHas(page, IDC_SAMPLE_MASS)) return;
  field_ = static_cast<CQdNumericEditField<double>*>(AddNumericEditField(
      IDC_SAMPLE_MASS, shown_, PageHas(page, IDC_LABEL) ? IDC_LABEL : 0, PageHas(page, IDC_UNIT) ? IDC_UNIT : 0));
  if (!field_) return;
  // No mass below nothing; the quantity's own upper end.
  field_->SetRange(0.0, shown_.GetFmt().maximum);
  field_->GetChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
    if (field_->HasError()) return 1;
    const double before = info_.GetMass().GetSampleMass().GetValue();
    info_.GetMass().SetSampleMass(shown_.GetValue());
    if (before != info_.GetMass().GetSampleMass().GetValue()) note_.MassChanged(shown_.GetValue());
    return 1;
  }, kEventChanged, this});
}

void CHgSampleMassSubEditor::Refresh() {
  // The record may have been read again behind the page (a method or a
  // sample taken over): the field shows what it holds now.
  shown_ = info_.GetMass().GetSampleMass();
  if (field_ && field_->GetWnd()) field_->Load();
}

CQdEditor* OpenChildPage(CQdEditor& opener, int templateId, const std::function<CQdEditor*(CContainer* child)>& make) {
  auto* container = dynamic_cast<CDocumentContainer*>(opener.GetDocumentFrame());
  if (!container) return nullptr;
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    container->ActivateChild(open);
    CContainer* child = container->GetChild(open);
    return child && !child->GetPages().empty() ? child->GetPages().back() : nullptr;
  }
  if (!GetDialogTemplateSize(templateId).created) return nullptr;
  const int index = container->AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return nullptr;
  CQdEditor* page = make(child);
  if (!page) return nullptr;
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
  return page;
}

bool LoadChosenFile(CQdEditor& page, CFileSelectComboField& combo, CCoordSubset& record, CStr& description) {
  const CStr before = description;
  CFileSpec chosen;
  if (!combo.GetSelectedFile(chosen)) return false;
  description = before;
  return LoadRecordFrom(page, record, chosen);
}

bool LoadRecordFrom(CQdEditor& page, CCoordSubset& record, const CFileSpec& chosen) {
  CDataContainerSnapshot image(record);
  if (record.Load(chosen, HRX_READER) != 0) {
    if (CContainer* frame = page.GetDocumentFrame()) frame->RefreshAll();
    else page.UpdateFields();
    page.SetModified(true);
    return true;
  }
  image.Restore();
  int32_t code = record.GetFileError();
  if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
  page.UpdateFields();
  return false;
}

CFileSelectComboField* AddRecordFileCombo(CQdFieldContainerBase& into, CQdEditor& page, int controlId, int32_t kind,
                                          CCoordSubset& record, CStr& description, std::function<void()> after) {
  CFileSelectComboField* combo = AddKindCombo(into, controlId, kind, description, record.GetDisplayName());
  if (combo)
    combo->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [&page, combo, &record, &description, after](zEvent*) {
      LoadChosenFile(page, *combo, record, description);
      if (after) after();
      return 1;
    }, kEventSelChanged, &page});
  return combo;
}

CFileSelectComboField* AddPenetrometerCombo(CQdFieldContainerBase& into, CQdEditor& page, int controlId,
                                            CJaxtilPenetrometerProp& record, std::function<void()> after) {
  CFileSelectComboField* combo = AddKindCombo(into, controlId, kPenetrometerKind, record.Description,
                                              record.GetDisplayName());
  if (combo)
    combo->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [&page, combo, &record, after](zEvent*) {
      if (LoadChosenFile(page, *combo, record, record.Description)) KeepEnteredVolumes(page, record);
      if (after) after();
      return 1;
    }, kEventSelChanged, &page});
  return combo;
}

void KeepEnteredVolumes(CQdEditor& page, CJaxtilPenetrometerProp& record) {
  auto* data = dynamic_cast<CJaxtilCollectedData*>(record.GetParent());
  auto* sample = data ? dynamic_cast<CJaxtilSample*>(data->GetParent()) : nullptr;
  if (!sample || !sample->KeepEnteredVolumes()) return;
  page.SetModified(true);
  if (sample->TakeKeptVolumesNote()) LogInfoBox(CStr(IDS_ENTERED_VOLUMES_KEPT), nullptr, 2);
}

// ---------------------------------------------------------------- sample information

CHgPoroSampleInfoEditor::CHgPoroSampleInfoEditor(CContainer* parent, CJaxtilSampleInfo* info)
    : SmpInfoEditorBase(parent, info, IDD_SAMPLE_INFO) {
  if (!info || !Exists()) return;
  AddRecordPanels(*this, *info);
  if (auto* f = AddNumericEditField(IDC_ASSEMBLY_MASS, info->AssemblyMass, IDC_ASSEMBLY_LABEL, IDC_ASSEMBLY_UNIT))
    AddStatusField(f, kAssemblyMassMask);
  AddSubEditor(new CHgSampleMassSubEditor(*this, *info));
  if (CQdRadioField* choice = AddRadio(*this, info->StatusChoiceMember(), IDC_CHOICE_FIRST, IDC_CHOICE_LAST)) {
    AddStatusField(choice, kStatusChoiceMask);
    choice->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CHgPoroSampleInfoEditor::OnStatusChoice);
  }
  AttachToDialog(info->UserParameters, *this);
  AddSampleButtons(*this, dynamic_cast<CJaxtilSample*>(info->GetParent()));
  InitFields();
  for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  RefreshSampleStatus(false);
}

int CHgPoroSampleInfoEditor::OnStatusChoice(zEvent*) {
  const CollectedDataType before = GetDataKindCopy();
  OnDataKindChanged();
  // An accepted change dropped the collected data: every page of the sample
  // shows what is left of them.
  if (GetDataKindCopy() != before)
    if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
  // The page asked for the new status itself, so no notice of it comes
  // back: its fields follow at once (the assembly mass is weighed for
  // entered data), not only when the sample is opened again.
  RefreshSampleStatus(false);
  return 1;
}

// ---------------------------------------------------------------- method and default sample

CHgPoroDefaultMethodEditor::CHgPoroDefaultMethodEditor(int templateId, CContainer* parent, CJaxtilSample* sample,
                                                       bool method)
    : SampleIDEditor(parent, sample ? &sample->GetNamingControl() : nullptr,
                     sample ? sample->GetJaxtilSampleInfo() : nullptr, templateId),
      sample_(sample), info_(sample ? sample->GetJaxtilSampleInfo() : nullptr) {
  if (!info_ || !Exists()) return;
  AddRecordPanels(*this, *info_);
  AddSubEditor(new CHgSampleMassSubEditor(*this, *info_));
  AddNumericEditField(CHgPoroSampleInfoEditor::IDC_ASSEMBLY_MASS, info_->AssemblyMass,
                      CHgPoroSampleInfoEditor::IDC_ASSEMBLY_LABEL, CHgPoroSampleInfoEditor::IDC_ASSEMBLY_UNIT);
  // A method always makes samples that are to be analysed.
  if (method) info_->SetDataKind(0);
  CQdRadioField* choice = AddRadio(*this, info_->StatusChoiceMember(), CHgPoroSampleInfoEditor::IDC_CHOICE_FIRST,
                                   CHgPoroSampleInfoEditor::IDC_CHOICE_LAST);
  if (choice && !method) {
    AddStatusField(choice, kStatusChoiceMask);
    choice->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CHgPoroDefaultMethodEditor::OnStatusChoice);
  }
  AttachToDialog(info_->UserParameters, *this);
  AddSampleButtons(*this, sample_);
  InitFields();
  for (CSubEditor* sub : GetSubEditors()) sub->Refresh();
  if (choice && method) choice->Enable(false);
  Titled(*this, method ? static_cast<unsigned>(IDS_PAGE_METHOD) : static_cast<unsigned>(SmpInfoEditorBase::IDS_PAGE_TITLE));
}

int CHgPoroDefaultMethodEditor::OnStatusChoice(zEvent*) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || !info_ || GetKey().IsNull()) return 1;
  const SampleStatus next = info_->GetDataKind() != 0 ? SAMPLE_STATUS_ENTERED : SAMPLE_STATUS_NEW;
  // The choice stays as the user set it; a refused status keeps its value.
  if (hub->SetStatusRequest(this, GetKey(), next) != HRX_ACCEPTED)
    LogMessageBoxId(SmpInfoEditorBase::IDS_DATA_KIND_REFUSED, nullptr, 2);
  return 1;
}

// ---------------------------------------------------------------- penetrometer

CPenPropEditor::CPenPropEditor(CContainer* parent, CJaxtilPenetrometerProp* record)
    : CQdEditor(IDD_PENETROMETER, parent, record, record ? record->GetFileSpec() : CFileSpec()), record_(record) {
  if (!record_ || !Exists()) return;
  // No status locks: a mistyped penetrometer of entered or analysed data
  // is corrected here, and every volume follows it.
  AddPenetrometerCombo(*this, *this, IDC_DESCRIPTION, *record_);
  for (auto [id, value] : {std::pair<int, TFormattedNumeric<double>*>{IDC_CONSTANT, &record_->PenConstant},
                           {IDC_MASS, &record_->AssemblyMass},
                           {IDC_VOLUME, &record_->PenVolume},
                           {IDC_STEM, &record_->StemVolume},
                           {IDC_HEAD, &record_->HeadPressure}})
    AddNumeric(*this, id, *value);
  if (auto* field = dynamic_cast<CQdNumericEditField<double>*>(FindField(IDC_CONSTANT)))
    field->GetChangedServer().AddHandler(SEventRegistration{0, 0, [this, field](zEvent*) {
      if (!field->HasError()) KeepEnteredVolumes(*this, *record_);
      return 1;
    }, kEventChanged, this});
  CQdRadioField* correction = AddRadio(*this, record_->CorrectionType, IDC_CORRECTION_FIRST, IDC_CORRECTION_LAST);
  auto* browse = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_BROWSE, [this] { OnBrowse(); })));
  auto* text = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_BLANK_TEXT)));
  if (correction) {
    correction->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CPenPropEditor::OnCorrection);
    // The blank run is chosen only for the correction that uses it.
    if (browse) correction->EnableWhenSelected(browse, IDC_CORRECTION_FIRST, false);
    if (text) correction->EnableWhenSelected(text, IDC_CORRECTION_FIRST, false);
  }
  InitFields();
  UpdateBlankText();
  Titled(*this, IDS_PAGE_PENETROMETER);
  RefreshSampleStatus(false);
  // Under the record's own key: told when the record reads itself again.
  if (CHrxHub* hub = CHrxHub::Get())
    recordKey_ = hub->HubRegister(this, SUBSET_HGPORO_PENETROMETER, record_->GetFileSpec(), HRX_HOLDER);
}

void CPenPropEditor::OnDataNewValueNotify(const CHrxKey& key) {
  CQdEditor::OnDataNewValueNotify(key);
  if (!recordKey_.IsNull() && key == recordKey_) UpdateFields();
}

void CPenPropEditor::UpdateFields() {
  CQdEditor::UpdateFields();

  UpdateBlankText();
}

void CPenPropEditor::UpdateBlankText() {
  if (!record_) return;
  const CStr text = record_->BlankDescription.IsEmpty() ? CStr(static_cast<unsigned>(IDS_HGPORO_BLANK_NONE))
                                                         : record_->BlankDescription;
  if (plat::Window* w = GetDlgItem(IDC_BLANK_TEXT)) w->SetWindowText(text.View());
}

int CPenPropEditor::OnCorrection(zEvent*) {
  SetModified(true);
  if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
  return 1;
}

void CPenPropEditor::OnBrowse() {
  CFileSpec file;
  if (ChooseBlankSampleFile(file)) TakeBlankFrom(file);
}

bool CPenPropEditor::TakeBlankFrom(const CFileSpec& file) {
  if (!record_ || !record_->SetBlankFromSample(file, true)) return false;
  UpdateBlankText();
  SetModified(true);
  if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
  return true;
}

// ---------------------------------------------------------------- analysis conditions

CAnlCondEditor::CAnlCondEditor(CContainer* parent, CJaxtilAnalysisCond* record)
    : CQdEditor(IDD_ANALYSIS_CONDITIONS, parent, record, record ? record->GetFileSpec() : CFileSpec()), record_(record) {
  if (!record_ || !Exists()) return;
  if (CFileSelectComboField* combo =
          AddKindCombo(*this, IDC_DESCRIPTION, kConditionsKind, record_->Description, record_->GetDisplayName())) {
    AddStatusField(combo, kSettingsMask);
    combo->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this, combo](zEvent*) {
      LoadChosenFile(*this, *combo, *record_, record_->Description);
      UpdateContactAngles();
      UpdateHighPressureFields();
      return 1;
    }, kEventSelChanged, this});
  }
  AddField(new CQdStaticField(IDC_ADVANCING));
  AddField(new CQdStaticField(IDC_RECEDING));
  // The mercury's properties stay correctable whatever the status.
  AddField(new CQdButtonField(IDC_MERCURY, [this] { OnMercury(); }));
  if (auto* b = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_EVACUATION, [this] { OnEvacuation(); }))))
    AddStatusField(b, kSettingsMask);
  if (CQdField* f = AddField(new CQdStaticField(IDC_SETTINGS_TEXT))) AddStatusField(f, kSettingsMask);

  CEquilOptions& low = record_->LowPressureEquil;
  CEquilOptions& high = record_->HighPressureEquil;
  CQdRadioField* lowType = AddRadio(*this, low.equilMode, IDC_LOW_TYPE_FIRST, IDC_LOW_TYPE_LAST);
  auto* lowInterval = static_cast<CQdField*>(
      AddField(new CQdNumericEditField<unsigned short>(IDC_LOW_INTERVAL, low.interval, 0, IDC_LOW_INTERVAL + 1)));
  auto* lowRate = AddNumericEditField(IDC_LOW_RATE, low.rate, 0, IDC_LOW_RATE + 1);
  for (CQdField* f : {static_cast<CQdField*>(lowType), lowInterval, static_cast<CQdField*>(lowRate)})
    if (f) AddStatusField(f, kSettingsMask);
  if (lowType) {
    if (lowInterval) lowType->EnableWhenSelected(lowInterval, IDC_LOW_TYPE_FIRST, false);
    if (lowRate) lowType->EnableWhenSelected(lowRate, IDC_LOW_TYPE_LAST, false);
  }

  CQdRadioField* mode = AddRadio(*this, high.specialMode, IDC_HIGH_MODE_FIRST, IDC_HIGH_MODE_LAST);
  CQdRadioField* highType = AddRadio(*this, high.equilMode, IDC_HIGH_TYPE_FIRST, IDC_HIGH_TYPE_LAST);
  auto* highInterval = static_cast<CQdField*>(
      AddField(new CQdNumericEditField<unsigned short>(IDC_HIGH_INTERVAL, high.interval, 0, IDC_HIGH_INTERVAL + 1)));
  auto* highRate = AddNumericEditField(IDC_HIGH_RATE, high.rate, 0, IDC_HIGH_RATE + 1);
  CQdRadioField* scan = AddRadio(*this, high.specialModeVariant, IDC_SCAN_FIRST, IDC_SCAN_LAST);
  CQdCheckField* useInterval = AddBoolCheckField(record_->UseEquilInterval, IDC_USE_INTERVAL);
  auto* interval = static_cast<CQdField*>(
      AddField(new CQdNumericEditField<unsigned short>(IDC_INTERVAL, record_->EquilInterval, 0, IDC_INTERVAL + 1)));
  for (CQdField* f : {static_cast<CQdField*>(mode), static_cast<CQdField*>(highType), highInterval,
                      static_cast<CQdField*>(highRate), static_cast<CQdField*>(scan),
                      static_cast<CQdField*>(useInterval), interval})
    if (f) AddStatusField(f, kHighPressureMask);
  if (mode) mode->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CAnlCondEditor::OnHighPressure);
  if (highType) highType->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CAnlCondEditor::OnHighPressure);
  if (scan) scan->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CAnlCondEditor::OnScanMode);
  if (interval) EnableWhenChecked(&record_->UseEquilInterval, true, IDC_INTERVAL);

  CQdRadioField* reverberi = AddRadioField(record_->UseReverberi, IDC_REVERBERI_OFF, IDC_REVERBERI_ON);
  if (reverberi) reverberi->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CAnlCondEditor::OnReverberi);

  grid_ = new CPTableGrid(this, IDC_GRID, &record_->PressureTable, high.specialMode, high.specialModeVariant);
  AddSubEditor(grid_);
  auto* range = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_REVERBERI_RANGE, [this] { OnReverberiRange(); })));
  // The range's own page while the analysis runs over it; the table while it runs over the table.
  if (reverberi && range) reverberi->EnableWhenSelected(range, IDC_REVERBERI_ON, false);
  InitFields();
  UpdateFields();
  Titled(*this, IDS_PAGE_CONDITIONS);
  SampleStatus status = SAMPLE_STATUS_NEW;
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_ACCEPTED) {
      status = r.status;
      ApplySampleStatus(r.status, false);
    }
  }
  ApplyStatusToGrid(status);
}

void CAnlCondEditor::ApplyStatusToGrid(SampleStatus status) {
  if (!grid_) return;
  grid_->SetStatusMode(status);
  grid_->SetTableReadOnly(record_->UseReverberi);
}

void CAnlCondEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  UpdateContactAngles();
  UpdateHighPressureFields();
}

void CAnlCondEditor::UpdateContactAngles() {
  if (!record_ || !record_->MercuryProperties) return;
  const CMercuryProperties& hg = *record_->MercuryProperties;
  for (auto [id, text, value] : {std::tuple{IDC_ADVANCING, IDS_ADVANCING, &hg.AdvancingContactAngle},
                                 std::tuple{IDC_RECEDING, IDS_RECEDING, &hg.RecedingContactAngle}}) {
    const CStr shown = FormatStringId(text, {value->FormatWithUnit()});
    if (plat::Window* w = GetDlgItem(id)) w->SetWindowText(shown.View());
  }
}

void CAnlCondEditor::UpdateHighPressureFields() {
  if (!record_) return;
  const CEquilOptions& high = record_->HighPressureEquil;
  const bool scanning = high.specialMode == kHighPressureScanning;
  if (CQdField* f = FindField(IDC_HIGH_INTERVAL)) f->Enable(!scanning && high.equilMode == 0);
  if (CQdField* f = FindField(IDC_HIGH_RATE)) f->Enable(!scanning && high.equilMode == 1);
  if (grid_) grid_->SetScanning(high.specialMode, high.specialModeVariant);
  // The mode's enabling never lifts the lock of the sample's status: an
  // analysed sample's high-pressure set-up stays greyed.
  ReapplySampleStatus();
}

void CAnlCondEditor::OnMercury() {
  auto* container = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!container || !record_ || !record_->MercuryProperties) return;
  const int templateId = CMercuryEditor::GetTemplateId(IsDensityTableModel(record_));
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    container->ActivateChild(open);
    return;
  }
  if (!GetDialogTemplateSize(templateId).created) return;
  const int index = container->AddChild(this, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return;
  auto* page = new CMercuryEditor(child, record_->MercuryProperties.get(), record_->GetFileSpec(), templateId);
  // The contact angles shown here follow what the page changed.
  page->SetClosingCallback([this] { UpdateContactAngles(); });
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
}

void CAnlCondEditor::OnEvacuation() {
  auto* container = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (container && record_) OpenLPEvacEditor(record_->LPEvacuation, *container, *this, record_->GetFileSpec());
}

void CAnlCondEditor::OnReverberiRange() {
  auto* container = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (container && record_) OpenReverberiEditor(*record_, *container, *this);
}

int CAnlCondEditor::OnHighPressure(zEvent*) {
  UpdateHighPressureFields();
  return 1;
}

int CAnlCondEditor::OnScanMode(zEvent*) {
  if (grid_ && record_) grid_->SetScanning(record_->HighPressureEquil.specialMode, record_->HighPressureEquil.specialModeVariant);
  return 1;
}

int CAnlCondEditor::OnReverberi(zEvent*) {
  if (grid_ && record_) grid_->SetTableReadOnly(record_->UseReverberi);
  return 1;
}

void CAnlCondEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  if (GetKey().IsNull() || !(key == GetKey()) || !grid_) return;
  ApplyStatusToGrid(status);
}

// ---------------------------------------------------------------- report options

CReportOptsEditor::CReportOptsEditor(CContainer* parent, CJaxtilReportOptions* record)
    : CQdEditor(IDD_REPORT_OPTIONS, parent, record, record ? record->GetFileSpec() : CFileSpec()), record_(record) {
  if (!record || !Exists()) return;
  if (CFileSelectComboField* combo =
          AddKindCombo(*this, IDC_DESCRIPTION, kReportOptionsKind, record->Description, record->GetDisplayName()))
    combo->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this, combo, record](zEvent*) {
      LoadChosenFile(*this, *combo, *record, record->Description);
      return 1;
    }, kEventSelChanged, this});
  CJaxtilReportParams& p = record->ReportParams;
  AddBoolCheckField(p.KeepNonMonotonicVolumes, IDC_KEEP);
  AddBoolCheckField(p.SmoothDistributions, IDC_SMOOTH);
  AddBoolCheckField(p.CorrectCompressibility, IDC_CORRECT);
  if (AddRadio(*this, p.CompressibilitySource, IDC_SOURCE_FIRST, IDC_SOURCE_LAST))
    EnableWhenChecked(&p.CorrectCompressibility, false, reinterpret_cast<uintptr_t>(&p.CompressibilitySource));
  CreateReptParmsSubEditor(&p, this);
  if (CHgReportListBase* list = record->GetReportList()) {
    intrusion_ = static_cast<CQdButtonField*>(
        AddField(new CQdButtonField(IDC_INTRUSION, [this] { OpenIntrusionOptions(); })));
    edit_ = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_EDIT_REPORT, [this] { EditSelectedReport(); })));
    reports_ = static_cast<CReportCheckListBoxField*>(
        AddField(new CReportCheckListBoxField(IDC_REPORTS, *list, ReportItemText)));
    if (reports_) {
      reports_->setNotifyDoubleClick([this] { EditSelectedReport(); });
      reports_->setNotifySelChanged([this] { UpdateEditButton(); });
    }
  }
  InitFields();
  Titled(*this, IDS_PAGE_REPORT_OPTIONS);
  RefreshSampleStatus(false);
  UpdateEditButton();
}

CReptParmsSubEditor::CReptParmsSubEditor(CQdEditor& editor, CJaxtilReportParams& params)
    : CSubEditor(&editor), editor_(editor), params_(params) {
  auto button = [this](int id, std::function<void()> f) {
    if (editor_.GetDlgItem(id)) AddField(new CQdButtonField(id, std::move(f)));
  };
  button(IDC_OVERLAYS, [this] { ChooseOverlays(); });
  button(IDC_REFERENCE, [this] { OpenFileTable(false); });
  button(IDC_LIMITS, [this] { OpenFileTable(true); });
}

bool CReptParmsSubEditor::ChooseOverlays() {
  // A cancelled choice changes nothing.
  if (!params_.OverlayFiles.ChooseFiles()) return false;
  editor_.SetModified(true);
  return true;
}

CQdEditor* CReptParmsSubEditor::OpenFileTable(bool limits) {
  const int templateId = limits ? IDD_REF_FILES_TWO : IDD_REF_FILES_ONE;
  CJaxtilFileTable& table = limits ? params_.SpecificationFiles : params_.ReferenceFiles;
  const unsigned title = limits ? IDS_LIMITS_TITLE : IDS_REFERENCE_TITLE;
  return OpenChildPage(editor_, templateId, [&table, templateId, title](CContainer* child) -> CQdEditor* {
    auto* page = new CRefFileTableEditor(templateId, child, nullptr);
    if (!page->Exists()) return nullptr;
    // Browse, clear and text controls of the first row; porosimetry samples.
    auto* rows = new CRefFileTableSubEditor(page, title, templateId == IDD_REF_FILES_TWO ? 2202 : 2207,
                                            templateId == IDD_REF_FILES_TWO ? 2204 : 2208,
                                            templateId == IDD_REF_FILES_TWO ? 2200 : 2206, false, 54);
    page->AddSubEditor(rows);
    for (size_t i = 0; i < table.GetCount(); ++i) rows->InsertRow(&table.GetRow(i));
    page->InitFields();
    page->SetTitle(CStr(title));
    return page;
  });
}

CReptParmsSubEditor* CreateReptParmsSubEditor(CJaxtilReportParams* params, CQdEditor* editor) {
  if (!params || !editor) return nullptr;
  auto* sub = new CReptParmsSubEditor(*editor, *params);
  editor->AddSubEditor(sub);
  return sub;
}

bool CReportOptsEditor::ListIsKeptAsStored() const { return record_ && record_->HasStoredReportList(); }

CBaseReport* CReportOptsEditor::SelectedReport() const {
  CHgReportListBase* list = record_ ? record_->GetReportList() : nullptr;
  const int p = reports_ && list ? reports_->SelectedPosition() : -1;
  return p >= 0 ? list->GetReport(static_cast<unsigned>(p)) : nullptr;
}

CQdEditor* CReportOptsEditor::OpenIntrusionOptions() {
  // The ranges of a list kept as stored would not be saved.
  if (ListIsKeptAsStored()) return nullptr;
  CHgReportListBase* list = record_ ? record_->GetReportList() : nullptr;
  auto* graph = list ? dynamic_cast<CPorosimetryGraph*>(list->GetReport(NHgReportList::kPrimaryGraph)) : nullptr;
  if (!graph) return nullptr;
  return OpenChildPage(*this, CReportIntrusionOptionsEditor::IDD, [this, graph](CContainer* child) -> CQdEditor* {
    auto* page = new CReportIntrusionOptionsEditor(child, record_->ReportParams, *graph, record_->GetFileSpec());
    return page->Exists() ? page : nullptr;
  });
}

void CReportOptsEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  UpdateEditButton();
}

void CReportOptsEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  // The button follows the selected report, whatever the status enables.
  UpdateEditButton();
}

void CReportOptsEditor::UpdateEditButton() {
  // A list kept as it was stored shows its reports but takes no changes.
  const bool kept = ListIsKeptAsStored();
  if (reports_ && kept) reports_->Enable(false);
  if (intrusion_ && kept) intrusion_->Enable(false);
  const CBaseReport* r = SelectedReport();
  if (edit_) edit_->Enable(!kept && r && r->HasOptions());
}

void CReportOptsEditor::EditSelectedReport() {
  CBaseReport* r = SelectedReport();
  if (!r || !r->HasOptions() || ListIsKeptAsStored()) return;
  if (!record_->GetReportList()->EditOptions(static_cast<unsigned>(reports_->SelectedPosition()), this))
    LogMessageBox(CStr(static_cast<unsigned>(IDS_NO_OPTIONS_EDITOR)), nullptr, 2);
}

// ---------------------------------------------------------------- pages

namespace {

template <class Page, class Record>
bool OpenPage(int templateId, CContainer* parent, Record* record) {
  if (!parent || !record || !GetDialogTemplateSize(templateId).created) return false;
  // The container owns its pages.
  auto* page = new Page(parent, record);
  return page->Exists();
}

}  // namespace

bool CreateSamplePages(CJaxtilSample& sample, CContainer* parent) {
  if (!parent) return false;
  bool ok = false;
  const bool method = sample.GetTypeId() == SUBSET_HGPORO_METHOD;
  if (method || sample.IsDefaultSample()) {
    const int t = method ? IDD_METHOD : IDD_DEFAULT_SAMPLE;
    if (GetDialogTemplateSize(t).created) ok = (new CHgPoroDefaultMethodEditor(t, parent, &sample, method))->Exists();
  } else {
    ok = OpenPage<CHgPoroSampleInfoEditor>(IDD_SAMPLE_INFO, parent, sample.GetJaxtilSampleInfo());
  }
  ok = OpenPage<CAnlCondEditor>(IDD_ANALYSIS_CONDITIONS, parent, sample.GetAnalysisCond()) && ok;
  ok = OpenPage<CPenPropEditor>(IDD_PENETROMETER, parent, sample.GetPenetrometerProp()) && ok;
  ok = OpenPage<CReportOptsEditor>(IDD_REPORT_OPTIONS, parent, sample.GetReportOptions()) && ok;
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return ok;
}

}  // namespace NHgPoroUi

void InstallHgPoroEditors() {
  using namespace NHgPoroUi;
  CJaxtilSample::SetPageFactory([](CJaxtilSample& sample, CContainer* parent) { return CreateSamplePages(sample, parent); });
  CJaxtilReportOptions::SetChooser([](CJaxtilReportOptions& options) {
    CHgReportListBase* list = options.GetReportList();
    if (!list || options.HasStoredReportList()) return false;
    CReportListDlg dlg(plat::GetMainWindow(), *list);
    return dlg.RunModal();
  });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (operation == 21 || operation == 23) {
          // The overview is the one-page editor, the edit view every page.
          if (auto* sample = dynamic_cast<CJaxtilSample*>(&record))
            return operation == 23 ? CreateHgPoroBasicEditor(*sample, &container) : sample->CreateEditPages(&container);
          // A file of its own: conditions, penetrometer or report options.
          if (!record.GetParent()) {
            if (auto* r = dynamic_cast<CJaxtilAnalysisCond*>(&record))
              return OpenPage<CAnlCondEditor>(IDD_ANALYSIS_CONDITIONS, &container, r);
            if (auto* r = dynamic_cast<CJaxtilPenetrometerProp*>(&record))
              return OpenPage<CPenPropEditor>(IDD_PENETROMETER, &container, r);
            if (auto* r = dynamic_cast<CJaxtilReportOptions*>(&record))
              return OpenPage<CReportOptsEditor>(IDD_REPORT_OPTIONS, &container, r);
            if (auto* r = dynamic_cast<CJaxtilMaterialProp*>(&record))
              return OpenPage<CMaterialEditor>(CMaterialEditor::IDD, &container, r);
          }
        }
        return previous ? previous(container, record, operation, extra) : false;
      });
}

NExportOptions::ExportFn GetHgPoroExportFn() {
  return NExportOptions::GetExportFn(CExportOptionsEditor::IDD_HGPORO, CStr());
}
