#include "chemi/static/ui/PreparationEditor.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/StatChemQuantities.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "chemi/static/ui/TaskBaseEditor.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "forms/StaticField.h"
#include "gasads/ui/CondSubPages.h"
#include "platform/ui/DialogTemplate.h"

CTaskSelector::CTaskSelector(plat::Window* parent, const CTaskList& prototypes)
    : CQdFormDialog(parent, IDD_TEMPLATE), prototypes_(prototypes) {
  list_ = AddListBoxField(IDC_LIST);
  if (list_) list_->setNotifyDoubleClick([this] { OnAccept(); });
}

bool CTaskSelector::InitFields() {
  const bool result = CQdFormDialog::InitFields();
  if (list_)
    for (uint16_t i = 0; i < prototypes_.GetCount(); ++i) list_->AddString(prototypes_.GetAt(i)->GetName());
  return result;
}

bool CTaskSelector::CanAccept() {
  chosen_ = list_ ? list_->GetCurSel() : -1;
  if (chosen_ >= prototypes_.GetCount()) chosen_ = -1;
  return true;
}

// ---------------------------------------------------------------------------

CPreparationEditor::CPreparationEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file)
    : CQdEditor(IDD_TEMPLATE, frame, &conditions.preparation, file),
      conditions_(conditions),
      prep_(conditions.preparation) {
  const uint16_t mask = conditions_.GetStatusMask();
  std::vector<CQdField*> fields;
  fields.push_back(AddShortCheckField(reinterpret_cast<short&>(prep_.firstSwitch), IDC_FIRST_SWITCH));
  backfill_ = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_BACKFILL, conditions_.prepBackfillAdsorptive.get());
  // Blends only on the models that can dose them.
  if (backfill_ && !conditions_.GetSubsetOptions().IsOn(kOptBlends)) backfill_->AddAttributeFilter(10, CStr(u"0"), true);
  fields.push_back(backfill_);
  AddEvacuationFields(*this, prep_.evacuation, mask, true);
  CQdCheckField* listSwitch = AddShortCheckField(reinterpret_cast<short&>(prep_.taskListSwitch), IDC_LIST_SWITCH);
  fields.push_back(listSwitch);
  list_ = AddListBoxField(IDC_LIST);
  if (list_) {
    list_->setNotifySelChanged([this] {
      selected_ = list_->GetCurSel();
      ShowDescription();
    });
    list_->setNotifyDoubleClick([this] { EditSelected(); });
  }
  fields.push_back(list_);
  auto button = [&](int id, void (CPreparationEditor::*action)()) {
    CQdButtonField* b = AddButtonField(id);
    if (b) b->setNotifyClicked([this, action] { (this->*action)(); });
    if (b && listSwitch) listSwitch->EnableWhenChecked(b, false);
    return b;
  };
  CQdButtonField* edit = button(IDC_EDIT, &CPreparationEditor::EditSelected);
  fields.push_back(button(IDC_INSERT, &CPreparationEditor::InsertTask));
  fields.push_back(button(IDC_DELETE, &CPreparationEditor::DeleteTask));
  fields.push_back(button(IDC_CLEAR, &CPreparationEditor::ClearTasks));
  if (list_ && listSwitch) listSwitch->EnableWhenChecked(list_, false);
  for (CQdField* f : fields)
    if (f) AddStatusField(f, mask);
  if (edit) AddStatusField(edit, 4);
  // The headings of the list's columns, their units as the user chose them.
  for (int id = IDC_HEADING_FIRST; id <= IDC_PRESSURE_UNIT; ++id)
    if (GetDlgItem(id))
      if (CQdField* heading = AddStaticField(id, CStr())) AddStatusField(heading, 4);
  InitFields();
  if (const auto form = plat::FindDialogTemplate(IDD_TEMPLATE)) SetTitle(CStr(form->caption));
}

void CPreparationEditor::RevertData() {
  CQdEditor::RevertData();
  if (backfill_) backfill_->UpdateList();
}

bool CPreparationEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  // The rows' columns (status, gas, temperature, rate, time, pressure) stand
  // under their headings.
  if (list_ && list_->Exists()) list_->SetTabStops({24, 44, 72, 100, 132});
  if (!conditions_.GetSubsetOptions().IsOn(kOptFirstSwitch)) ShowField(IDC_FIRST_SWITCH, false);
  ShowUnitHeadings();
  RefreshList(selected_);
  RefreshSampleStatus(false);
  return ok;
}

void CPreparationEditor::ShowUnitHeadings() {
  const CStr temperature = DTaskTemperature().GetUnits().GetLabel();
  auto put = [this](int id, const CStr& text) {
    if (plat::Window* w = GetDlgItem(id)) w->SetWindowText(text.Std());
  };
  put(IDC_TEMPERATURE_UNIT, FormatTextWith(CStr(u"(%s)"), temperature.ToWide()));
  put(IDC_RATE_UNIT, FormatTextWith(CStr(u"(%s/%s)"), temperature.ToWide(), CStr(IDS_MINUTES).ToWide()));
  put(IDC_PRESSURE_UNIT, FormatTextWith(CStr(u"(%s)"), PressureAbsFmt().units.GetLabel().ToWide()));
}

void CPreparationEditor::OnUnitSelectionChange() {
  ShowUnitHeadings();
  RefreshList(selected_);
}

void CPreparationEditor::RefreshSampleStatus(bool keepOthers) {
  CQdEditor::RefreshSampleStatus(keepOthers);
  ApplyPreparationStatus(ChemStatPageStatus(*this));
}

void CPreparationEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  if (!GetKey().IsNull() && key == GetKey()) ApplyPreparationStatus(status);
}

void CPreparationEditor::ApplyPreparationStatus(SampleStatus status) {
  status_ = status;
  if (status == SAMPLE_STATUS_ENTERED) {
    if (list_) list_->Enable(false);
    return;
  }
  if (status == 1) {
    autoInsert_ = false;
    if (plat::Window* w = GetDlgItem(IDC_EDIT); w && editCaption_.empty()) editCaption_ = w->GetWindowText();
    if (plat::Window* w = GetDlgItem(IDC_EDIT)) w->SetWindowText(CStr(IDS_VIEW).Std());
    if (prep_.taskListSwitch != 0) {
      if (list_) list_->Enable(true);
      if (CQdField* edit = FindField(IDC_EDIT)) edit->Enable(true);
    }
    return;
  }
  autoInsert_ = true;
  if (plat::Window* w = GetDlgItem(IDC_EDIT); w && !editCaption_.empty()) w->SetWindowText(editCaption_);
  if (list_) list_->Enable(prep_.taskListSwitch != 0);
}

bool CPreparationEditor::TasksReadOnly() const { return status_ == 1 || status_ == SAMPLE_STATUS_ENTERED; }

void CPreparationEditor::UpdateFields() {
  // The list shows the tasks again; that is no change of the user's.
  const bool notify = list_ ? list_->EnableNotify(false) : false;
  CQdEditor::UpdateFields();
  if (list_) list_->EnableNotify(notify);
  RefreshList(selected_);
  // Whatever changed the tasks, the evacuations the gases need around the
  // current row are checked again.
  if (autoInsert_ && prep_.Tasks().GetCount() < CPreparationOptions::kMaxTasks && selected_ >= 0 &&
      selected_ < prep_.Tasks().GetCount()) {
    const uint16_t at = static_cast<uint16_t>(selected_);
    if (const int added = CompleteBetweenGases(at)) {
      SetModified(true);
      RefreshList(at + added);
    }
  }
}

int CPreparationEditor::GetSelectedRow() const { return selected_; }

void CPreparationEditor::RefreshList(int select) {
  if (!list_) return;
  list_->ResetContent();
  const CTaskList& tasks = prep_.Tasks();
  for (uint16_t i = 0; i < tasks.GetCount(); ++i) tasks.GetAt(i)->AddListRow(*list_, i);
  list_->AddString(CStr());  // the end of the list
  selected_ = std::clamp(select, 0, static_cast<int>(tasks.GetCount()));
  // The row chosen by the page itself: filling the list changes nothing in
  // the sample (a refresh after a save left the window marked unsaved).
  const bool notify = list_->EnableNotify(false);
  list_->SetCurSel(selected_, true);
  list_->EnableNotify(notify);
  ShowDescription();
}

void CPreparationEditor::ShowDescription() {
  const CTaskBase* t = selected_ >= 0 ? prep_.Tasks().GetAt(static_cast<size_t>(selected_)) : nullptr;
  if (plat::Window* w = GetDlgItem(IDC_DESCRIPTION)) w->SetWindowText(t ? t->Describe().Std() : std::u16string());
}

bool CPreparationEditor::EditTaskAt(uint16_t n) {
  CTaskList& tasks = prep_.Tasks();
  CTaskBase* task = tasks.GetAt(n);
  if (!task) {
    LogMessageBoxId(IDS_PREP_CHOOSE_TASK, GetWnd(), 2);
    return false;
  }
  STaskNeighbours around;
  if (const CTaskBase* p = n > 0 ? tasks.GetAt(n - 1u) : nullptr) {
    around.previousType = p->GetTypeCode();
    around.previousGas = &p->Gas();
  }
  if (const CTaskBase* x = tasks.GetAt(n + 1u)) {
    around.nextType = x->GetTypeCode();
    around.nextGas = &x->Gas();
  }
  const bool readOnly = TasksReadOnly();
  if (EditTask(*task, GetWnd(), !readOnly, conditions_.GetMaxTaskTemperature(), around) != 0) return false;
  if (readOnly) return false;
  SetModified(true);
  return true;
}

int CPreparationEditor::CompleteBetweenGases(uint16_t n) {
  if (!autoInsert_) return 0;
  int added = 0;
  if (prep_.InsertEvacuationBetweenGases(n)) {
    OpenAddedEvacuation(n);
    ++added;
    ++n;
  }
  if (prep_.InsertEvacuationBetweenGases(n + 1u)) {
    OpenAddedEvacuation(n + 1);
    ++added;
  }
  return added;
}

void CPreparationEditor::OpenAddedEvacuation(int at) {
  if (at < 0 || at >= prep_.Tasks().GetCount()) return;
  SetModified(true);
  RefreshList(at);
  EditTaskAt(static_cast<uint16_t>(at));
  RefreshList(at);
}

void CPreparationEditor::InsertTask() {
  if (const unsigned refused = prep_.CanInsert()) {
    LogMessageBoxId(refused, GetWnd(), 2);
    return;
  }
  CTaskSelector selector(GetWnd(), TaskPrototypeList());
  if (!selector.RunModal() || selector.IsCancelled() || selector.GetChosen() < 0) return;
  const int at = prep_.Tasks().GetCount() == 0 ? 0 : selected_;
  if (at < 0 || at > prep_.Tasks().GetCount()) {
    LogMessageBoxId(IDS_PREP_CHOOSE_ROW, GetWnd(), 2);
    return;
  }
  const uint16_t n = static_cast<uint16_t>(at);
  const CTaskBase* prototype = TaskPrototypeList().GetAt(static_cast<size_t>(selector.GetChosen()));
  if (!prototype || !prep_.Tasks().InsertAt(prototype->Clone(&conditions_), n)) return;
  RefreshList(n);
  if (!EditTaskAt(n)) {
    prep_.Tasks().RemoveAt(n);
    RefreshList(n);
    return;
  }
  uint16_t task = n;
  int added = -1;
  if (prep_.InsertEvacuationBeforeLeak(n, &added)) ++task;
  if (added >= 0) OpenAddedEvacuation(added);
  else CompleteBetweenGases(n);
  RefreshList(task + 1);
}

void CPreparationEditor::DeleteTask() {
  const int n = selected_;
  if (n < 0 || n > prep_.Tasks().GetCount()) {
    LogMessageBoxId(IDS_PREP_CHOOSE_ROW, GetWnd(), 2);
    return;
  }
  if (n == prep_.Tasks().GetCount()) return;  // the end row
  const uint16_t at = static_cast<uint16_t>(n);
  if (const unsigned refused = prep_.CanDelete(at)) {
    if (refused == IDS_PREP_LEAK_NEEDS_EVACUATION) {
      const CTaskBase* leak = prep_.Tasks().GetAt(at + 1u);
      LogMessageBox(CStr(FormatFromStringId(refused) % (leak ? leak->GetName() : CStr()).ToWide()), GetWnd(), 2);
    } else {
      LogMessageBoxId(refused, GetWnd(), 2);
    }
    return;
  }
  int added = -1;
  prep_.DeleteTask(at, &added);
  SetModified(true);
  OpenAddedEvacuation(added);
  RefreshList(n);
}

void CPreparationEditor::EditSelected() {
  if (selected_ < 0) {
    LogMessageBoxId(IDS_PREP_CHOOSE_ROW, GetWnd(), 2);
    return;
  }
  if (selected_ >= prep_.Tasks().GetCount()) return;
  const int row = selected_;
  if (EditTaskAt(static_cast<uint16_t>(row))) {
    CompleteBetweenGases(static_cast<uint16_t>(row));
    RefreshList(row);
  }
}

void CPreparationEditor::ClearTasks() {
  if (!LogYesNoId(IDS_PREP_CLEAR_QUESTION, GetWnd(), 2).IsYes()) return;
  prep_.Tasks().Reset();
  SetModified(true);
  RefreshList(0);
}
