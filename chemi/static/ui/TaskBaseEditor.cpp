#include "chemi/static/ui/TaskBaseEditor.h"

#include <sstream>

#include "adsorptive/GasDescription.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/static/PrepTasks.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"

namespace {

constexpr int kOptGasListExtra = 8196;

bool OptionOn(const CTaskBase& task, int id) { return task.GetSubsetOptions().IsOn(id); }

CQdNumericEditField<double>* AddQuantity(CQdEditorBase& form, int id, TFormattedNumeric<double>& q, int label,
                                         int unit, bool editable) {
  auto* f = static_cast<CQdNumericEditField<double>*>(form.AddField(new CQdNumericEditField<double>(id, q, label, unit)));
  if (!editable) form.EnableField(id, false);
  return f;
}

}  // namespace

CTaskBaseEditor::CTaskBaseEditor(plat::Window* parent, int templateId, CTaskBase& task, bool editable,
                                 double maxTemperature, bool offerDefaultGas, bool hideGas,
                                 const STaskNeighbours& neighbours)
    : CMessageFormDlg(parent, templateId, !editable),
      task_(task),
      editable_(editable),
      maxTemperature_(maxTemperature),
      hideGas_(hideGas),
      neighbours_(neighbours),
      lastGas_(task.Gas().GetName()) {
  gas_ = static_cast<CGasDescriptionComboBox*>(AddField(new CGasDescriptionComboBox(IDC_GAS, &task_.Gas(), offerDefaultGas)));
  if (gas_) {
    if (!OptionOn(task_, kOptGasListExtra)) gas_->AddItem(CStr(u"0"), 10, false);
    gas_->setNotifySelChanged([this] { OnGasChanged(); });
  }
  if (auto* t = AddQuantity(*this, IDC_TEMPERATURE, task_.Temperature(), IDC_TEMPERATURE_LABEL, IDC_TEMPERATURE_UNIT,
                            editable_))
    t->SetRange(task_.Temperature().GetFmt().minimum, maxTemperature_);
  AddQuantity(*this, IDC_HEATING_RATE, task_.HeatingRate(), IDC_RATE_LABEL, IDC_RATE_UNIT, editable_);
}

bool CTaskBaseEditor::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  for (int id : {IDC_GAS, IDC_GAS_LABEL}) {
    if (!editable_) EnableField(id, false);
    if (hideGas_) ShowField(id, false);
  }
  return ok;
}

int CTaskBaseEditor::OnGasChanged() {
  const CStr name = task_.Gas().GetName();
  if (task_.AcceptGas(name)) {
    lastGas_ = name;
  } else {
    task_.Gas().SetName(lastGas_);
    if (gas_) gas_->SelectString(lastGas_, true);
  }
  SetModified(true);
  return 1;
}

bool CTaskBaseEditor::CanCancel() {
  if (!IsModified()) return true;
  const SLogAnswer a =
      LogYesNo(CStr(FormatFromStringId(IDS_TASK_CHANGED_QUESTION) % CStr(GetWindowText()).ToWide()), GetWnd(), 1);
  if (a.IsYes()) {
    OnAccept();
    return false;
  }
  return true;
}

CEvacuationSubEditor::CEvacuationSubEditor(CQdEditorBase* parent, CEvacuationOptions& e, uint16_t mask,
                                           bool editable)
    : CSubEditor(parent), evacuation_(e) {
  CQdFieldContainerBase& form = *this;
  const bool minutes = e.timeUnit == CEvacuationOptions::kMinutes;
  auto* time = new CQdNumericEditField<double>(615, e.time, minutes ? 4 : 6, minutes ? 0 : 2, 616, 617,
                                               minutes ? UT_Time_Minutes() : UT_Time_Hours());
  if (minutes) time->SetRange(5, 1440);
  else time->SetRange(0, 999.99);
  time_ = form.AddField(time);
  std::vector<CQdField*> fields{time_};
  const bool setPoint = e.GetSubsetOptions().IsOn(CEvacuationOptions::kOptVacuumAsSetPoint);
  auto* vacuum = form.AddField(
      new CQdNumericEditField<double>(618, setPoint ? static_cast<TFormattedNumeric<double>&>(e.vacuumSetPoint)
                                                    : static_cast<TFormattedNumeric<double>&>(e.vacuumLevel),
                                      619, 120));
  if (setPoint)
    if (auto* v = dynamic_cast<CQdNumericEditField<double>*>(vacuum))
      v->setNotifyChanged([&e] { e.SetLevelFromSetPoint(e.vacuumSetPoint.GetValue()); });
  fields.push_back(vacuum);
  fields.push_back(form.AddField(new CQdNumericEditField<double>(121, e.rate, 122, 123)));
  CQdCheckField* flag = form.AddShortCheckField(reinterpret_cast<short&>(e.flag), 110);
  CQdField* pressure = form.AddField(new CQdNumericEditField<double>(112, e.pressure, 113, 614));
  // The pressure before the flag: the status refresh enables its fields in
  // turn, and the flag's own enabling then greys the pressure again while
  // the evacuation is unrestricted.
  fields.push_back(pressure);
  fields.push_back(flag);
  if (e.GetSubsetOptions().IsOn(CEvacuationOptions::kOptByRate)) {
    form.ShowField(110, false);
  } else {
    // The pressure limits a restricted evacuation only: it can be entered
    // while the flag is clear.
    if (flag && pressure) flag->DisableWhenChecked(pressure, false);
    form.ShowField(121, false);
    form.ShowField(122, false);
    form.ShowField(123, false);
  }
  for (CQdField* f : fields) {
    if (!f) continue;
    form.AddStatusField(f, mask);
    if (!editable) f->Enable(false);
  }
}

CEvacuationSubEditor* AddEvacuationFields(CQdEditorBase& form, CEvacuationOptions& e, uint16_t mask, bool editable) {
  auto* sub = new CEvacuationSubEditor(&form, e, mask, editable);
  form.AddSubEditor(sub);
  return sub;
}

namespace {

class CEvacuationTaskDlg : public CTaskBaseEditor {
 public:
  CEvacuationTaskDlg(plat::Window* parent, EvacuationTask& task, bool editable, double maxT, const STaskNeighbours& n)
      : CTaskBaseEditor(parent, 13026, task, editable, maxT, true, !task.GetSubsetOptions().IsOn(kOptEvacuationGas), n),
        evac_(task) {
    AddEvacuationFields(*this, evac_.evacuation, 0, editable_);
  }

 private:
  EvacuationTask& evac_;
};

class CLeakTaskDlg : public CTaskBaseEditor {
 public:
  CLeakTaskDlg(plat::Window* parent, LeakTask& task, bool editable, double maxT, const STaskNeighbours& n)
      : CTaskBaseEditor(parent, 13025, task, editable, maxT, false, false, n), leak_(task) {
    AddQuantity(*this, 111, leak_.outgasRate, 112, 113, editable_);
  }
  bool CanAccept() override {
    if (!CMessageFormDlg::CanAccept()) return false;
    if (neighbours_.previousType == kTaskEvacuation) return true;
    return LogYesNoId(IDS_LEAK_WITHOUT_EVACUATION, GetWnd(), 2).IsYes();
  }

 private:
  LeakTask& leak_;
};

// Flow and soak tasks ask before a change of gas between two gas tasks.
bool GasChangeAccepted(const CTaskBase& task, const STaskNeighbours& n, plat::Window* parent) {
  auto differs = [&](uint16_t type, const GasDescription* gas) {
    return (type == kTaskFlow || type == kTaskSoak) && gas && task.Gas().GetName().Collate(gas->GetName()) != 0;
  };
  if (!differs(n.previousType, n.previousGas) && !differs(n.nextType, n.nextGas)) return true;
  return LogYesNoId(IDS_FLOW_GAS_DIFFERS, parent, 2).IsYes();
}

class CFlowTaskDlg : public CTaskBaseEditor {
 public:
  CFlowTaskDlg(plat::Window* parent, FlowTask& task, bool editable, double maxT, const STaskNeighbours& n)
      : CTaskBaseEditor(parent, 13024, task, editable, maxT, false, false, n), flow_(task) {
    AddQuantity(*this, 114, flow_.flowRate, 115, 116, editable_);
    AddQuantity(*this, 111, flow_.duration, 112, 113, editable_);
    AddShortCheckField(reinterpret_cast<short&>(flow_.flowOption), 109);
    if (!editable_) EnableField(109, false);
  }
  bool InitFields() override {
    const bool ok = CTaskBaseEditor::InitFields();
    if (!flow_.GetSubsetOptions().IsOn(kOptFlowRateShown))
      for (int id : {114, 115, 116}) ShowField(id, false);
    if (!flow_.GetSubsetOptions().IsOn(kOptFlowOptionShown)) ShowField(109, false);
    return ok;
  }
  bool CanAccept() override { return CMessageFormDlg::CanAccept() && GasChangeAccepted(task_, neighbours_, GetWnd()); }

 private:
  FlowTask& flow_;
};

class CSoakTaskDlg : public CTaskBaseEditor {
 public:
  CSoakTaskDlg(plat::Window* parent, SoakTask& task, bool editable, double maxT, const STaskNeighbours& n)
      : CTaskBaseEditor(parent, 13023, task, editable, maxT, false, false, n), soak_(task) {
    AddQuantity(*this, 111, soak_.duration, 112, 113, editable_);
    if (auto* p = AddQuantity(*this, 114, soak_.minimumPressure, 115, 116, editable_))
      p->setNotifyChanged([this] { ShowHint(); });
  }
  bool InitFields() override {
    const bool ok = CTaskBaseEditor::InitFields();
    ShowHint();
    return ok;
  }
  bool CanAccept() override { return CMessageFormDlg::CanAccept() && GasChangeAccepted(task_, neighbours_, GetWnd()); }

 private:
  void ShowHint() {
    const CFmtNum& f = soak_.minimumPressure.GetFmt();
    const double p = soak_.minimumPressure.GetValue();
    const CStr hint(FormatFromStringId(IDS_SOAK_HINT) % f.Format(p).ToWide() % f.Format(p + 30).ToWide() %
                    f.units.GetLabel().ToWide());
    if (plat::Window* w = GetDlgItem(117)) w->SetWindowText(hint.Std());
  }
  SoakTask& soak_;
};

}  // namespace

int EditTask(CTaskBase& task, plat::Window* parent, bool editable, double maxT, const STaskNeighbours& n) {
  // The dialog edits the task in place; a cancel puts back its bytes.
  std::stringstream before;
  task.Save(before);
  std::unique_ptr<CTaskBaseEditor> dlg;
  switch (task.GetTypeCode()) {
    case kTaskEvacuation:
      dlg = std::make_unique<CEvacuationTaskDlg>(parent, static_cast<EvacuationTask&>(task), editable, maxT, n);
      break;
    case kTaskLeakTest: dlg = std::make_unique<CLeakTaskDlg>(parent, static_cast<LeakTask&>(task), editable, maxT, n); break;
    case kTaskFlow: dlg = std::make_unique<CFlowTaskDlg>(parent, static_cast<FlowTask&>(task), editable, maxT, n); break;
    case kTaskSoak: dlg = std::make_unique<CSoakTaskDlg>(parent, static_cast<SoakTask&>(task), editable, maxT, n); break;
    default: return 1;
  }
  if (dlg->RunModal() && !dlg->IsCancelled()) return 0;
  before.seekg(0);
  task.Load(before);
  return 1;
}
