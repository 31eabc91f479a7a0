#include "chemi/dynamic/ui/AnalysisCondEditor.h"

#include <typeinfo>

#include "chemi/dynamic/ui/BaselineEditor.h"
#include "chemi/dynamic/ui/MSAnlCondEditor.h"

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "chemi/dynamic/program/TvorCalibrationSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/ui/NexilStepEditors.h"
#include "chemi/dynamic/ui/SynopsisField.h"
#include "chemi/dynamic/ui/TvorStepEditors.h"
#include "chemi/dynamic/ui/VostrikStepEditors.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Types.h"

namespace {

constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;

}  // namespace

// ---------------------------------------------------------------- choice

CAvailableTaskDlg::CAvailableTaskDlg(plat::Window* parent, const CChemLibTaskList& list, int position)
    : CQdFormDialog(parent, IDD_TEMPLATE), list_(list), position_(position) {
  field_ = AddListBoxField(IDC_LIST);
  if (field_) field_->setNotifyDoubleClick([this] { OnAccept(); });
}

bool CAvailableTaskDlg::InitFields() {
  // The base answers false once it has put the focus on a field.
  const bool result = CQdFormDialog::InitFields();
  const CChemLibTaskList* protos = list_.GetPrototypes().get();
  if (!field_ || !protos) return result;
  for (const auto& p : *protos)
    if (p->IsValidAtPosition(list_, position_)) field_->AddString(p->GetNameId());
  return result;
}

bool CAvailableTaskDlg::CanAccept() {
  const CChemLibTaskList* protos = list_.GetPrototypes().get();
  const int sel = field_ ? field_->GetCurSel() : -1;
  if (!protos || sel < 0) return false;
  const CStr text = field_->GetText(sel);
  for (int i = 0; i < protos->GetCount(); ++i)
    if (protos->GetItem(i)->GetNameId() == text) {
      chosen_ = i;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- sub-editor

CChemLibAnalysisCondSubEditor::CChemLibAnalysisCondSubEditor(CQdEditor& view, CChemLibAnalysisConditions& record,
                                                             bool readOnly)
    : CSubEditor(&view), view_(view), record_(record), readOnly_(readOnly), statusLocked_(readOnly) {
  model_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_MODEL)));
  AddStaticField(IDC_MODEL_LABEL, CStr());
  if (model_) {
    model_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CChemLibAnalysisCondSubEditor::OnModel);
    UpdateModelChoice();
  }
  tube_ = record_.GetSampleTube() == 1 ? kSecondTube : kFirstTube;
  tubeField_ = AddRadioField(tube_, IDC_TUBE_FIRST, IDC_TUBE_SECOND);
  if (tubeField_) tubeField_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CChemLibAnalysisCondSubEditor::OnTube);
  const bool tubes = record_.GetSubsetOptions().IsOn(6147);
  for (int id : {IDC_TUBE_GROUP, IDC_TUBE_FIRST, IDC_TUBE_SECOND}) ShowField(id, tubes);
  // The tube of an analysed sample is the one it ran in: it stays as it is
  // from the moment the program opens.
  if (tubeField_) tubeField_->Enable(!readOnly_);

  list_ = static_cast<CSynopsisField*>(
      AddField(new CSynopsisField(IDC_LIST, [this](unsigned message, int64_t key, int64_t line) {
        if (message == CSynopsisField::kMoveListBoxEntry) MoveStepByKey(static_cast<int>(key), static_cast<int>(line));
      })));
  if (list_) {
    // Choosing a row changes nothing: the editor marks itself modified when
    // a step is inserted, edited, moved or removed.
    list_->SuppressModifiedNotice();
    list_->setNotifySelChanged([this] { UpdateButtons(); });
    list_->setNotifyDoubleClick([this] {
      if (edit_ && edit_->IsEnabled()) EditStep(GetSelectedRow());
    });
  }
  auto button = [this](int id, int (CChemLibAnalysisCondSubEditor::*handler)(zEvent*)) {
    CQdButtonField* b = AddButtonField(id);
    if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
    return b;
  };
  insert_ = button(IDC_INSERT, &CChemLibAnalysisCondSubEditor::OnInsert);
  remove_ = button(IDC_REMOVE, &CChemLibAnalysisCondSubEditor::OnRemove);
  edit_ = button(IDC_EDIT, &CChemLibAnalysisCondSubEditor::OnEdit);
  reset_ = button(IDC_RESET, &CChemLibAnalysisCondSubEditor::OnReset);
  import_ = button(IDC_IMPORT, &CChemLibAnalysisCondSubEditor::OnImport);
  description_ = AddStaticField(IDC_DESCRIPTION, CStr());
}

CChemLibTaskList& CChemLibAnalysisCondSubEditor::List() const { return *record_.GetTaskList(); }

void CChemLibAnalysisCondSubEditor::UpdateModelChoice() {
  if (!model_) return;
  const CChemLibTaskList* protos = record_.GetPrototypeList();
  // Model Tvor programs change their model only in service mode.
  const bool hide = !protos || protos->GetModelEntries().empty() ||
                    (record_.GetModel() == NFlowTvor::kTvor && !GetDocumentShell().IsServiceMode());
  ShowField(IDC_MODEL, !hide);
  ShowField(IDC_MODEL_LABEL, !hide);
  model_->Enable(!hide && !readOnly_);
  if (model_->Exists() && protos && model_->GetCount() != static_cast<int>(protos->GetModelEntries().size())) {
    model_->ResetContent();
    for (const auto& e : protos->GetModelEntries()) model_->AddItem(e.label, e.id, e.id == record_.GetModel());
  }
}

void CChemLibAnalysisCondSubEditor::Refresh() {
  if (model_ && model_->Exists() && model_->GetCount() == 0)
    if (const CChemLibTaskList* protos = record_.GetPrototypeList())
      for (const auto& e : protos->GetModelEntries()) model_->AddItem(e.label, e.id, e.id == record_.GetModel());
  if (model_ && model_->Exists())
    for (int i = 0; i < model_->GetCount(); ++i)
      if (model_->GetItemData(i) == record_.GetModel()) model_->SetCurSel(i, true);
  tube_ = record_.GetSampleTube() == 1 ? kSecondTube : kFirstTube;
  if (tubeField_) tubeField_->Load();
  RefreshList(List().GetCount() - 1);
  // The program read again may not suit its model.
  ApplyModel(false);
}

int CChemLibAnalysisCondSubEditor::GetSelectedRow() const {
  CSynopsisField* l = list_;
  if (!l || !l->Exists()) return -1;
  const int sel = l->GetCurSel();
  return sel < 0 ? -1 : l->GetItemData(sel);
}

void CChemLibAnalysisCondSubEditor::SelectRow(int row) {
  CSynopsisField* l = list_;
  if (!l || !l->Exists()) return;
  l->SetCurSel(std::clamp(row, 0, std::max(0, l->GetCount() - 1)), true);
  UpdateButtons();
}

void CChemLibAnalysisCondSubEditor::RefreshList(int row) {
  CSynopsisField* l = list_;
  if (!l) return;
  const int top = l->Exists() ? l->GetTopIndex() : 0;
  l->SetTaskList(List());
  if (l->Exists()) {
    l->SetCurSel(std::clamp(row, 0, std::max(0, List().GetCount() - 1)), true);
    l->SetTopIndex(top);
  }
  UpdateButtons();
}

bool CChemLibAnalysisCondSubEditor::MayChangeRow(int row) const {
  // The list knows which steps a running analysis has passed.
  return row >= 0 && list_ && list_->IsRowEditable(row) && !readOnly_ && GetModelCode(record_) != 6;
}

void CChemLibAnalysisCondSubEditor::UpdateButtons() {
  const int row = GetSelectedRow();
  CChemLibTaskBase* step = List().GetItem(row);
  if (!step) {
    for (CQdButtonField* b : {insert_, remove_, edit_, reset_, import_})
      if (b) b->Enable(false);
    if (description_) description_->SetText(CStr());
    ShowField(IDC_CHANGEABLE, false);
    return;
  }
  const bool change = MayChangeRow(row);
  // A program of no instrument model cannot take steps: it says so, and
  // where its steps come from.
  const bool noFamily = GetModelCode(record_) == 6;
  if (insert_) insert_->Enable(change);
  if (edit_) {
    edit_->Enable(step->HasEditor());
    edit_->SetText(CStr(step->HasEditor() && !change ? IDS_VIEW : IDS_EDIT));
  }
  if (remove_) remove_->Enable(change && step->CanRemove(List(), row));
  if (import_) import_->Enable(change && (step->StartsExperiment() || step->IsTermination()));
  if (reset_) reset_->Enable(change && List().GetCount() > 1);
  CStr text = step->BuildDescriptionList(List(), row);
  text.ReplaceAll(CStr(u"&"), CStr(u"&&"));
  if (noFamily && !readOnly_) text = CStr(IDS_NO_FAMILY);
  if (description_) description_->SetText(text);
  ShowField(IDC_CHANGEABLE, change);
}

int CChemLibAnalysisCondSubEditor::OnInsert(zEvent*) {
  InsertStep();
  return 1;
}
int CChemLibAnalysisCondSubEditor::OnRemove(zEvent*) {
  RemoveStep();
  return 1;
}
int CChemLibAnalysisCondSubEditor::OnEdit(zEvent*) {
  EditStep(GetSelectedRow());
  return 1;
}
int CChemLibAnalysisCondSubEditor::OnReset(zEvent*) {
  ResetProgram();
  return 1;
}
int CChemLibAnalysisCondSubEditor::OnImport(zEvent*) {
  ImportSteps();
  return 1;
}
int CChemLibAnalysisCondSubEditor::OnModel(zEvent*) {
  const int sel = model_ ? model_->GetCurSel() : -1;
  if (sel < 0) return 1;
  record_.SetModel(static_cast<uint16_t>(model_->GetItemData(sel)));
  ApplyModel();
  return 1;
}
int CChemLibAnalysisCondSubEditor::OnTube(zEvent*) {
  if (readOnly_) {
    // A click that reached a locked choice changes nothing: the buttons
    // show the stored tube again.
    tube_ = record_.GetSampleTube() == 1 ? kSecondTube : kFirstTube;
    if (tubeField_) tubeField_->Load();
    return 1;
  }
  if (tubeField_) tubeField_->Save();
  record_.SetSampleTube(tube_ == kSecondTube ? 1 : 2);
  view_.SetModified(true);
  return 1;
}

void CChemLibAnalysisCondSubEditor::InsertStep() {
  if (!insert_ || !insert_->IsEnabled()) return;
  const int row = GetSelectedRow();
  if (row < 0 || row > List().GetCount()) {
    // The message ends the insertion: nothing is made or edited.
    LogMessageBoxId(IDS_INSERT_INVALID, nullptr, 2);
    return;
  }
  CAvailableTaskDlg dlg(plat::GetMainWindow(), List(), row);
  if (!dlg.RunModal() || dlg.GetChosen() < 0) return;
  const CChemLibTaskBase* proto = List().GetPrototypes()->GetItem(dlg.GetChosen());
  if (proto->StartsExperiment() && List().GetCount() > 1 &&
      List().CountExperimentsUpTo(List().GetCount() - 1) >= kMaxExperiments) {
    LogMessageBox(FormatTextWith(CStr(IDS_TOO_MANY), kMaxExperiments), nullptr, 2);
    return;
  }
  std::shared_ptr<CChemLibTaskBase> step(proto->CreateNew(List().GetOwner()));
  if (!step) return;
  ApplyPrecedingSettings(List(), *step, row);
  step->SetModel(record_.GetModel());
  List().InsertAt(step, row);
  if (step->HasEditor()) {
    SStepEditRequest request{&view_, record_.GetEditorTemplateId(), true, true, &List(), row};
    editing_ = true;
    const bool accepted = step->Edit(request);
    editing_ = false;
    if (!accepted) {
      List().RemoveAt(row);
      RefreshList(row);
      return;
    }
  }
  step->InsertCompanion(List(), row);
  view_.SetModified(true);
  RefreshList(row + 1 + (IsStartMarker(*step) ? 1 : 0));
}

void CChemLibAnalysisCondSubEditor::RemoveStep() {
  if (!remove_ || !remove_->IsEnabled()) return;
  const int row = GetSelectedRow();
  if (List().IsEmpty() || row >= List().GetCount() - 1 || row < 0) return;
  if (RemoveExperiment(row)) return;
  CChemLibTaskBase* step = List().GetItem(row);
  const int partner = step->FindPartner(List(), row);
  int select = row;
  if (partner >= 0) {
    List().RemoveAt(std::max(partner, row));
    List().RemoveAt(std::min(partner, row));
    if (partner < row) select = row - 1;
  } else {
    List().RemoveAt(row);
  }
  RefreshList(select);
  view_.SetModified(true);
}

bool CChemLibAnalysisCondSubEditor::RemoveExperiment(int position) {
  CChemLibTaskBase* step = List().GetItem(position);
  if (!step) return true;
  if (!step->StartsExperiment()) return false;
  int end = position + 1;
  while (end < List().GetCount() && !List().GetItem(end)->StartsExperiment() && !List().GetItem(end)->IsTermination())
    ++end;
  if (end - position > 1 && !LogYesNoId(IDS_REMOVE_EXPERIMENT, nullptr, 2).IsYes()) return true;
  for (int k = end - 1; k >= position; --k) List().RemoveAt(k);
  RefreshList(position);
  view_.SetModified(true);
  return true;
}

void CChemLibAnalysisCondSubEditor::EditStep(int position) {
  CChemLibTaskBase* step = List().GetItem(position);
  if (!step) {
    LogMessageBoxId(IDS_EDIT_OUTSIDE, nullptr, 2);
    return;
  }
  if (!step->HasEditor()) return;
  SStepEditRequest request{&view_, record_.GetEditorTemplateId(), !readOnly_ && MayChangeRow(position), false,
                           &List(), position};
  editing_ = true;
  const bool accepted = step->Edit(request);
  editing_ = false;
  if (!accepted) return;
  view_.SetModified(true);
  const CSubsetOptions& o = record_.GetSubsetOptions();
  if (!o.IsOn(6144) && !o.IsOn(6145) && !o.IsOn(6147) && step->StartsExperiment())
    for (int k = position + 1; k < List().GetCount(); ++k) {
      CChemLibTaskBase* next = List().GetItem(k);
      if (next->StartsExperiment() || next->IsTermination()) break;
      step->CopyParametersTo(*next, false);
    }
  RefreshList(position);
}

void CChemLibAnalysisCondSubEditor::ResetProgram() {
  if (!LogYesNoId(IDS_RESET_QUESTION, nullptr, 2).IsYes()) return;
  List().Reset();
  record_.ApplyModelToSteps();
  RefreshList(0);
  view_.SetModified(true);
}

void CChemLibAnalysisCondSubEditor::ImportSteps() {
  if (!import_ || !import_->IsEnabled()) return;
  SFileSelectParams params = GetFileSelectParams(4);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  params.SetFilter(CStr(u"*.ANC"));
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(1) : nullptr;
  CFileSelector selector(params, CStr(u"*.ANC"), dir, 0u);
  const std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty()) return;
  std::unique_ptr<CChemLibAnalysisConditions> other = record_.OpenConditionsFile(files.front(), HRX_READER);
  if (!other || !other->IsValid() || !other->GetTaskList()) {
    LogSystemError(other ? other->GetFileError() : 0, files.front().GetDisplayPath(), 2);
    return;
  }
  const CChemLibTaskList& theirs = *other->GetTaskList();
  const CStr foreign = ForeignSteps(theirs);
  if (!foreign.IsEmpty()) {
    // A step the program's family cannot read back would make the saved
    // file unreadable: nothing is imported.
    LogMessageBox(FormatTextWith(CStr(IDS_IMPORT_FOREIGN), files.front().GetDisplayPath(), foreign), nullptr, 2);
    return;
  }
  if (List().CountExperimentsUpTo(List().GetCount() - 1) + theirs.CountExperimentsUpTo(theirs.GetCount() - 1) >
      kMaxExperiments) {
    LogMessageBox(FormatTextWith(CStr(IDS_TOO_MANY), kMaxExperiments), nullptr, 2);
    return;
  }
  // The imported experiments take this sample's metals (not those of the
  // default sample, whose program is a template).
  auto* sample = dynamic_cast<CFlowChemSample*>(record_.GetParent());
  if (sample && !sample->IsDefaultSample()) sample->RefreshStepMetalTables(*other->GetTaskList());
  const int row = std::max(0, GetSelectedRow());
  int at = row;
  for (int i = 0; i + 1 < theirs.GetCount(); ++i) {
    std::shared_ptr<CChemLibTaskBase> copy(theirs.GetItem(i)->CreateNew(List().GetOwner()));
    if (!copy) continue;
    copy->SetModel(record_.GetModel());
    List().InsertAt(copy, at++);
  }
  record_.TakeImportedRecord(std::move(other));
  RefreshList(row);
  view_.SetModified(true);
  ApplyModel();
}

CStr CChemLibAnalysisCondSubEditor::ForeignSteps(const CChemLibTaskList& theirs) const {
  const CChemLibTaskList* protos = List().GetPrototypes().get();
  CStr names;
  CStepNumbering numbering;
  // The closing step is not imported.
  for (int i = 0; i + 1 < theirs.GetCount(); ++i) {
    const CChemLibTaskBase* step = theirs.GetItem(i);
    CStr label = numbering.NextNumber(*step);
    const CChemLibTaskBase* proto = protos ? protos->FindByTypeCode(step->GetTypeCode()) : nullptr;
    // The same code may stand for another family's step of another layout.
    if (proto && typeid(*proto) == typeid(*step)) continue;
    if (!names.IsEmpty()) names += CStr(u"\n");
    if (!label.IsEmpty()) names += label + CStr(u" ");
    names += step->GetNameId();
  }
  return names;
}

int CChemLibAnalysisCondSubEditor::MoveStepByKey(int key, int row) {
  if (readOnly_) return -1;
  // Steps already run, and the current one, stay where they are.
  if (list_ && !list_->IsMovable(row)) return -1;
  CChemLibTaskList& list = List();
  const int i = row;
  CChemLibTaskBase* p = list.GetItem(i);
  if (!p) return -1;
  auto pair = [](const CChemLibTaskBase& a, const CChemLibTaskBase& b, int ka, int kb) {
    return a.GetMarkerKind() == ka && b.GetMarkerKind() == kb;
  };
  int to = -1;
  if (key == kKeyDown) {
    if (i >= list.GetCount() - 2 || p->StartsExperiment()) return -1;
    CChemLibTaskBase* q = list.GetItem(i + 1);
    if (q->StartsExperiment() || p->IsTermination() || q->IsTermination()) return -1;
    if (pair(*p, *q, 1, 2) || pair(*p, *q, 3, 4) || pair(*p, *q, 2, 1) || pair(*p, *q, 4, 3) ||
        (IsStopMarker(*p) && IsStopMarker(*q)))
      return -1;
    if (p->GetMarkerKind() != 0 && IsStartMarker(*q)) {
      for (int k = i + 2; k < list.GetCount() - 1; ++k) {
        CChemLibTaskBase* s = list.GetItem(k);
        if (IsStartMarker(*s)) return -1;
        if (IsStopMarker(*s)) {
          to = k;
          break;
        }
      }
      if (to < 0) return -1;
    } else {
      to = i + 1;
    }
  } else if (key == kKeyUp) {
    if (i == 0 || p->StartsExperiment()) return -1;
    CChemLibTaskBase* q = list.GetItem(i - 1);
    if (q->StartsExperiment() || p->IsTermination() || q->IsTermination()) return -1;
    if (pair(*p, *q, 2, 1) || pair(*p, *q, 4, 3) || pair(*p, *q, 1, 2) || pair(*p, *q, 3, 4) ||
        (IsStartMarker(*p) && IsStartMarker(*q)))
      return -1;
    if (p->GetMarkerKind() != 0 && IsStopMarker(*q)) {
      for (int k = i - 2; k >= 0; --k) {
        CChemLibTaskBase* s = list.GetItem(k);
        if (IsStopMarker(*s)) return -1;
        if (IsStartMarker(*s)) {
          to = k;
          break;
        }
      }
      if (to < 0) return -1;
    } else {
      to = i - 1;
    }
  } else {
    return -1;
  }
  MoveStep(i, to, to);
  return to;
}

void CChemLibAnalysisCondSubEditor::MoveStep(int from, int to, int row) {
  CChemLibTaskList& list = List();
  const int n = list.GetCount();
  const int next = from + (to > from ? 1 : -1);
  if (from < 0 || from >= n || to < 0 || to >= n || next < 0 || next >= n) return;
  std::shared_ptr<CChemLibTaskBase> step = list.GetShared(from);
  list.RemoveAt(from);
  list.InsertAt(step, to);
  view_.SetModified(true);
  RefreshList(row < n ? row : n - 1);
}

void CChemLibAnalysisCondSubEditor::ApplyModel(bool markModified) {
  CheckStepsForModel();
  if (CChemLibTaskList* protos = record_.GetPrototypeList())
    for (const auto& p : *protos) p->SetModel(record_.GetModel());
  record_.ApplyModelToSteps();
  RefreshList(GetSelectedRow());
  view_.ShowStatusText(CStr());
  // A reload changes nothing the user would have to save.
  if (markModified) view_.SetModified(true);
}

bool CChemLibAnalysisCondSubEditor::CheckStepsForModel() {
  using namespace NFlowTvor;
  const uint16_t m = record_.GetModel();
  CStr report;
  CStepNumbering numbering;
  CStr label;
  auto add = [&](unsigned id) { report += FormatTextWith(CStr(id), label); };
  for (const auto& s : List()) {
    label = numbering.NextNumber(*s);
    if (label.IsEmpty()) label = s->GetNameId();
    const uint16_t code = s->GetTypeCode();
    auto* settings = dynamic_cast<const CInstrumentSettingsStep*>(s.get());
    auto* experiment = dynamic_cast<const CExperimentStep*>(s.get());
    if (m != kTvor && m != 3) {
      if ((experiment && experiment->vaporFlag) || code == kCodeVaporCal || code == kCodeVaporCalFlow ||
          (settings && code == kCodeSettings && settings->vaporValve != 0))
        add(21026);
      if (settings && !settings->auxiliaryGas.IsDefault()) add(21027);
    }
    if (m != kRuvk && m != 3 && settings && (settings->blendValve == 2 || settings->blendValve == 3)) add(21028);
    if (m != kNovk && m != kTvor && m != 3 && code == kCodeExperiment && s->GetExperimentType() == 3) add(21030);
    if (auto* zero = dynamic_cast<const CZeroMFCStep*>(s.get())) {
      const std::pair<int, unsigned> checks[] = {{5, 21031}, {4, 21032}, {1, 21033}, {2, 21033}};
      for (const auto& [controller, message] : checks)
        if (!IsControllerAvailable(m, controller) && zero->IsControllerSelected(controller)) add(message);
    }
  }
  // The window of an earlier check gives way to this one.
  check_.reset();
  if (report.IsEmpty()) return true;
  report += FormatTextWith(CStr(21034u), label);
  // The user keeps the list of steps beside the editor while mending them.
  report.ReplaceAll(CStr(u"\r\n"), CStr(u"\n"));
  report.ReplaceAll(CStr(u"\n"), CStr(u"\r\n"));
  check_ = std::make_unique<CModelessOwner>(new CQdPostErrorDlg(plat::GetMainWindow(), report, true, false));
  if (!check_->Create(plat::GetMainWindow())) {
    // Without a window the check still tells its result.
    CQdFormDialog* unshown = check_->GetDialog();
    check_.reset();
    delete unshown;
    LogMessageBox(report, nullptr, 2);
  }
  return false;
}

CQdPostErrorDlg* CChemLibAnalysisCondSubEditor::GetModelCheckDialog() const {
  return check_ ? dynamic_cast<CQdPostErrorDlg*>(check_->GetDialog()) : nullptr;
}

void CChemLibAnalysisCondSubEditor::SetReadOnly(bool readOnly) {
  // What the sample status locked stays locked: only a program that was
  // made read-only otherwise may become editable again.
  readOnly_ = readOnly || statusLocked_;
  UpdateModelChoice();
  if (tubeField_) tubeField_->Enable(!readOnly_);
  UpdateButtons();
}

void CChemLibAnalysisCondSubEditor::LockForStatus() {
  statusLocked_ = true;
  SetReadOnly(true);
}

// ---------------------------------------------------------------- view

CChemLibAnalysisCondEditor::CChemLibAnalysisCondEditor(int templateId, CChemLibAnalysisConditions& record,
                                                       CContainer* frame)
    : CQdEditor(templateId, frame, &record, record.GetFileSpec()), record_(record) {
  // The sample holding the program says whether it was analysed: then its
  // program can only be viewed. A stand-alone file is a new program.
  SampleStatus status = 8;
  bool answered = false;
  if (CHrxHub* hub = CHrxHub::Get()) {
    const CHrxHub::SGetStatusRequest asked = hub->GetStatusRequest(this, GetKey());
    answered = asked.response == HRX_ACCEPTED;
    if (answered) status = asked.status;
  }
  // The sample itself answers for the program it holds.
  if (auto* sample = dynamic_cast<CSampleBase*>(record_.GetParent()); sample && !answered) status = sample->GetStatus();
  if (status != 1 && status != 2 && status != 4) status = 8;
  // The conditions files of the folder: choosing one gives the program its
  // steps (a new sample's program holds only the closing step until then).
  auto* flowRecord = dynamic_cast<NFlowChem::CAnalysisConditions*>(&record_);
  if (const auto form = plat::FindDialogTemplate(templateId); flowRecord && form && form->FindControl(IDC_FILE)) {
    CFileManager* fm = CFileManager::Get();
    // A file of its own shows its name; a sample's program the file it was
    // last taken from, so a page built anew keeps the choice.
    chosenFile_ = record_.GetParent() ? flowRecord->GetLoadedFromName() : record_.GetFileSpec().GetStem();
    // A reopened sample no longer knows the file; a conditions file of the
    // folder named as its description is the one it was taken from.
    if (chosenFile_.IsEmpty() && record_.GetParent()) {
      CFileSpec named;
      if (g_pFileSubsystem) named.SetFolder(g_pFileSubsystem->GetFileTypeFolder(1));
      named.SetFileName(record_.GetDescription() + u".ANC");
      if (!record_.GetDescription().IsEmpty() && named.FileExists()) chosenFile_ = record_.GetDescription();
    }
    CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(1) : nullptr;
    // Only the conditions files of this family are offered.
    file_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
        IDC_FILE, dir, &chosenFile_, CStr(u"*.ANC"), true, fm ? fm->GetAppName(record_.GetTypeId()) : CStr(), 0, false)));
    file_->SetSelectFirst(false);
    file_->ShowBrowseEntry(false);
    AddStatusField(file_, 3);
    if (CQdStaticField* label = AddStaticField(IDC_FILE_LABEL, CStr())) AddStatusField(label, 3);
    file_->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
      CFileSpec chosen;
      if (file_->GetSelectedFile(chosen)) LoadConditionsFile(chosen);
      return 1;
    }, kEventSelChanged, this});
  }
  sub_ = new CChemLibAnalysisCondSubEditor(*this, record_, (status & 0x87) != 0);
  AddSubEditor(sub_);
  // The record's own parameters (the current generation's baseline options).
  if (CSubEditor* params = record_.CreateParamsSubEditor(*this)) AddSubEditor(params);
  InitFields();
  sub_->Refresh();
  // The status the program opens with locks what a later notice of the
  // same status would: nothing waits for the hub to say it again.
  ApplySampleStatus(status, false);
  ApplyStatusLock(status);
  if (const auto form = plat::FindDialogTemplate(templateId)) SetTitle(CStr(form->caption));
}

CChemLibAnalysisCondEditor::~CChemLibAnalysisCondEditor() = default;

bool CChemLibAnalysisCondEditor::LoadConditionsFile(const CFileSpec& path) {
  auto* flow = dynamic_cast<NFlowChem::CAnalysisConditions*>(&record_);
  if (!flow || (sub_ && sub_->IsReadOnly())) return false;
  int32_t error = 0;
  if (!flow->LoadProgramFrom(path, &error)) {
    if (CFileManager* fm = CFileManager::Get(); error == 0 && fm) error = fm->GetPendingError();
    LogSystemError(error ? error : SUBSET_ERR_NO_BLOCK, path.GetDisplayPath(), 2);
    UpdateFields();
    return false;
  }
  chosenFile_ = path.GetStem();
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  else UpdateFields();
  if (sub_) {
    sub_->UpdateModelChoice();
    sub_->Refresh();
    // The program may not suit the model it was written for any longer.
    sub_->ApplyModel();
  }
  SetModified(true);
  return true;
}

void CChemLibAnalysisCondEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  if (key != GetKey()) return;
  ApplyStatusLock(status);
}

void CChemLibAnalysisCondEditor::ApplyStatusLock(SampleStatus status) {
  if (status != 1 && status != 2) return;
  EnableField(IDC_BASELINE, false);
  if (sub_) sub_->LockForStatus();
}

// ---------------------------------------------------------------- new file

CNewConditionsModelDlg::CNewConditionsModelDlg(plat::Window* parent) : CQdFormDialog(parent, IDD_TEMPLATE) {
  field_ = AddListBoxField(IDC_LIST);
  if (field_) field_->setNotifyDoubleClick([this] { OnAccept(); });
}

const std::vector<SNewConditionsModel>& NewConditionsModels() {
  static const std::vector<SNewConditionsModel> models = [] {
    std::vector<SNewConditionsModel> m;
    // The three-model family under one instrument name, told apart by the model word.
    for (uint16_t word : {NFlowTvor::kNovk, NFlowTvor::kRuvk, NFlowTvor::kTvor})
      m.push_back({NFlowChem::CAnalysisConditions::GetModelText(word), CStr(u"Tvor"), word});
    // The other two families have one model per instrument name.
    for (const char16_t* name : {u"Dobz Dynamic Chemi", u"Zorp", u"Zorp Zadoravo", u"Jevk", u"Jevk Zadoravo"})
      m.push_back({CStr(name), CStr(name), -1});
    return m;
  }();
  return models;
}

bool CNewConditionsModelDlg::InitFields() {
  // The base answers false once it has put the focus on a field.
  const bool result = CQdFormDialog::InitFields();
  if (!field_) return result;
  for (const SNewConditionsModel& m : NewConditionsModels()) field_->AddString(m.label);
  field_->SetCurSel(2, true);
  return result;
}

bool CNewConditionsModelDlg::CanAccept() {
  chosen_ = field_ ? field_->GetCurSel() : -1;
  return chosen_ >= 0 && chosen_ < static_cast<int>(NewConditionsModels().size());
}

std::unique_ptr<CCoordSubset> NewAnalysisConditionsDocument(plat::Window* parent) {
  CNewConditionsModelDlg dlg(parent);
  if (!dlg.RunModal() || dlg.GetChosen() < 0) return nullptr;
  const SNewConditionsModel& chosen = NewConditionsModels().at(static_cast<size_t>(dlg.GetChosen()));
  CFileSpec path;
  if (g_pFileSubsystem) path.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  // The next name that is neither on disk nor held by a document still
  // open: a new file not yet saved holds its name too.
  const CFileManager* files = CFileManager::Get();
  for (int n = 1; n < 10000; ++n) {
    path.SetFileName(FormatTextWith(CStr(u"AnlCond%1%.ANC"), n));
    if (!path.FileExists() && !(files && files->FindOpenFile(path))) break;
  }
  auto doc = NFlowChem::CAnalysisConditions::Create(path, HRX_EDIT, chosen.instrument);
  if (!doc || !doc->IsValid()) return doc;
  if (chosen.model >= 0) doc->SetModel(static_cast<uint16_t>(chosen.model));
  if (CChemLibTaskList* protos = doc->GetPrototypeList())
    for (const auto& p : *protos) p->SetModel(doc->GetModel());
  doc->ApplyModelToSteps();
  return doc;
}

namespace NFlowChem {

CAnalysisParamsSubEditor::CAnalysisParamsSubEditor(CChemLibAnalysisCondEditor& parent, CAnalysisConditions& record)
    : CSubEditor(&parent), record_(record) {
  const auto form = plat::FindDialogTemplate(parent.GetResourceId());
  if (form && !form->FindControl(IDC_BASELINE)) return;
  if (CQdButtonField* b = AddButtonField(IDC_BASELINE))
    b->setNotifyClicked([this, &parent] {
      // A program that may not change shows its options without taking edits.
      const bool readOnly = parent.GetSubEditor() && parent.GetSubEditor()->IsReadOnly();
      if (record_.GetBaselineSubset().GetOptions().Edit(plat::GetMainWindow(), readOnly)) parent.SetModified(true);
    });
}

}  // namespace NFlowChem

void InstallAnalysisCondEditor() {
  NFlowChem::CAnalysisConditions::SetParamsSubEditorMaker(
      [](CQdEditorBase& form, NFlowChem::CAnalysisConditions& record) -> CSubEditor* {
        auto* editor = dynamic_cast<CChemLibAnalysisCondEditor*>(&form);
        return editor ? new NFlowChem::CAnalysisParamsSubEditor(*editor, record) : nullptr;
      });
  InstallBaselineEditor();
  NFlowTvor::InstallTvorStepEditors();
  NFlowVostrik::InstallVostrikStepEditors();
  NFlowNexil::InstallNexilStepEditors();
  // The pages of a flow-chemisorption sample's settings that are its
  // program's: the step program, or the acquisition settings of data from
  // a mass spectrometer.
  CFlowChemSample::SSettingsPages& pages = CFlowChemSample::GetSettingsPages();
  pages.massSpec = [](CFlowChemSample& sample, plat::Window* parent) {
    auto* container = dynamic_cast<CContainer*>(parent);
    if (!container || !GetDialogTemplateSize(NFlowChem::CMSAnlCondEditor::IDD_TEMPLATE).created) return false;
    new NFlowChem::CMSAnlCondEditor(container, sample);
    return true;
  };
  pages.conditions = [](CFlowChemSample& sample, plat::Window* parent) {
    auto* container = dynamic_cast<CContainer*>(parent);
    auto* own = dynamic_cast<CChemLibAnalysisConditions*>(sample.GetAnalysisConditions());
    if (!container || !own || !own->GetTaskList() || !GetDialogTemplateSize(own->GetEditorTemplateId()).created)
      return false;
    new CChemLibAnalysisCondEditor(own->GetEditorTemplateId(), *own, container);
    return true;
  };
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* cond = dynamic_cast<CChemLibAnalysisConditions*>(&record);
        if (!cond || cond->GetParent() || (operation != 21 && operation != 23))
          return previous ? previous(container, record, operation, extra) : false;
        const int t = cond->GetEditorTemplateId();
        if (!GetDialogTemplateSize(t).created || !cond->GetTaskList()) return false;
        new CChemLibAnalysisCondEditor(t, *cond, &container);
        return true;
      });
}
