#include "chemi/dynamic/ui/NexilGraphEditor.h"

#include "chemi/dynamic/NexilGraph.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/ui/PeakSelectionDlg.h"
#include "chemi/dynamic/ui/SelectExperimentsDlg.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

namespace {

bool AnyExperiment(uint16_t) { return true; }
short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

CNexilGraphEditor::CNexilGraphEditor(CNexilGraph* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()), report_(report) {
  if (!report_) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report_, &AnyExperiment,
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  // With experiments the box is the current experiment's peaks switch,
  // without them the switch new experiments receive.
  CQdCheckListBoxField* list = rows_->GetList();
  peakShowCheck_ = AddShortCheckField(AsShort(list ? peakShow_ : report_->includeNew), IDC_INCLUDE_NEW);
  if (list) {
    list->setNotifySelChanged([this] { ExperimentChanged(); });
    if (peakShowCheck_) peakShowCheck_->setNotifyChanged([this] { PeakShowChanged(); });
  }
  if (report_->xKind > 1) report_->xKind = 0;
  if (auto* x = AddRadioField(AsShort(report_->xKind), IDC_X_TIME, IDC_X_TEMPERATURE))
    x->setNotifyChanged([this] {
      if (busy_) return;
      busy_ = true;
      SaveFields();
      report_->xAxis = report_->DefaultXOptions();
      UpdateFields();
      SetTitle(report_->GetReportName());
      busy_ = false;
    });
  auto axis = [this](CGraphAxisOptions& a, int autoId, int minId, int minLabel, int maxId, int maxLabel) {
    CQdCheckField* automatic = AddShortCheckField(a.AutoScalingRef(), autoId);
    CQdNumericEditField<double>* mn = AddNumericEditField(minId, a.MinimumRef(), minLabel, 0);
    CQdNumericEditField<double>* mx = AddNumericEditField(maxId, a.MaximumRef(), maxLabel, 0);
    if (mn && mx) AddMinMaxSubEditor(this, mn, mx);
    if (automatic) {
      if (mn) automatic->DisableWhenChecked(mn, false);
      if (mx) automatic->DisableWhenChecked(mx, false);
    }
  };
  axis(report_->xAxis, IDC_X_AUTO, IDC_X_MIN, IDC_X_MIN_LABEL, IDC_X_MAX, IDC_X_MAX_LABEL);
  signal_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<uint16_t>(IDC_SIGNAL, &report_->signal)));
  AddRadioField(AsShort(reinterpret_cast<uint16_t&>(report_->yAxis.ScaleRef())), IDC_Y_LINEAR, IDC_Y_LOG);
  axis(report_->yAxis, IDC_Y_AUTO, IDC_Y_MIN, IDC_Y_MIN_LABEL, IDC_Y_MAX, IDC_Y_MAX_LABEL);
  trace_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<uint16_t>(IDC_TRACE, &report_->traces[0])));
  CQdField* peaks = AddField(new CQdButtonField(IDC_PEAKS, [this] { OpenPeakSelection(); }));
  if (peaks && peakShowCheck_) peakShowCheck_->EnableWhenChecked(peaks, false);
  AddField(new CQdButtonField(IDC_EXPERIMENTS, [this] { OpenExperimentSelection(); }));
  FillSignals();
  signalShown_ = report_->signal;
  traceShown_ = report_->traces[0];
  if (signal_) signal_->setNotifyChanged([this] { SignalChanged(); });
  if (trace_) trace_->setNotifyChanged([this] { TraceChanged(); });
  SetTitle(report_->GetReportName());
  InitFields();
}

CNexilGraphEditor::~CNexilGraphEditor() = default;

void CNexilGraphEditor::FillSignals() {
  for (const SGraphSignal& s : report_->GetSignals()) {
    const bool extra = s.id == CNexilGraph::kNoTrace || s.id == CNexilGraph::kOverlayTrace;
    if (signal_ && !extra) signal_->AddItem(CStr(s.label), s.id, s.id == report_->signal);
  }
  RefreshTraces();
}

void CNexilGraphEditor::RefreshTraces() {
  if (!trace_) return;
  // The main signal is not drawn twice: a trace that became it is none.
  if (report_->traces[0] == report_->signal) report_->traces[0] = CNexilGraph::kNoTrace;
  trace_->ResetContent();
  const bool m = report_->GetSubsetOptions().IsOn(6158);
  for (const SGraphSignal& s : report_->GetSignals())
    if (s.id != report_->signal && !(m && s.id == 2)) trace_->AddItem(CStr(s.label), s.id, s.id == report_->traces[0]);
}

void CNexilGraphEditor::SignalChanged() {
  const int at = signal_ ? signal_->GetCurSel() : -1;
  if (at < 0 || busy_) return;
  busy_ = true;
  SaveFields();
  const auto picked = static_cast<uint16_t>(signal_->GetItemData(at));
  uint16_t chosen = picked;
  // The auxiliary inputs are drawn only where the model records them.
  const CSubsetOptions& options = report_->GetSubsetOptions();
  if (!options.IsOn(6155) && !options.IsOn(6158) && (chosen == 3 || chosen == 4)) chosen = 2;
  report_->signal = chosen;
  for (int i = 0; i < signal_->GetCount(); ++i)
    if (signal_->GetItemData(i) == chosen && i != at) signal_->SetCurSel(i, true);
  if (picked == signalShown_) {
    busy_ = false;
    return;
  }
  signalShown_ = chosen;
  report_->yAxis = report_->DefaultYOptions(report_->signal);
  RefreshTraces();
  traceShown_ = report_->traces[0];
  UpdateFields();
  SetTitle(report_->GetReportName());
  busy_ = false;
}

void CNexilGraphEditor::TraceChanged() {
  const int at = trace_ ? trace_->GetCurSel() : -1;
  if (at < 0 || busy_) return;
  busy_ = true;
  const auto picked = static_cast<uint16_t>(trace_->GetItemData(at));
  uint16_t chosen = picked;
  // As for the main signal, but an auxiliary input the model lacks is no trace.
  if (!report_->GetSubsetOptions().IsOn(6155) && (chosen == 3 || chosen == 4)) chosen = CNexilGraph::kNoTrace;
  report_->traces[0] = chosen;
  for (int i = 0; i < trace_->GetCount(); ++i)
    if (trace_->GetItemData(i) == chosen && i != at) trace_->SetCurSel(i, true);
  if (picked == traceShown_) {
    busy_ = false;
    return;
  }
  traceShown_ = chosen;
  report_->traceAxes[0] = report_->DefaultYOptions(chosen);
  SetTitle(report_->GetReportName());
  busy_ = false;
}

void CNexilGraphEditor::OpenPeakSelection() {
  CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr;
  if (list && report_->GetCollectedData()) {
    const int line = list->GetCurSel();
    if (line < 0 || line >= list->GetCount()) return;
    const auto at = static_cast<size_t>(list->GetItemData(line));
    CSelectedExperiments& selection = *report_->GetSelectedExperiments();
    if (at >= selection.GetCount()) return;
    CPeakSelectionDlg dlg(GetWnd(), selection.GetAt(at));
    if (dlg.RunModal()) SetModified(true);
    return;
  }
  CPeakSelectionDlg dlg(GetWnd(), report_->labelKind);
  if (dlg.RunModal()) SetModified(true);
}

void CNexilGraphEditor::OpenExperimentSelection() {
  CSelectedExperiments& selection = *report_->GetSelectedExperiments();
  CSelectExperimentsDlg dlg(GetWnd(), report_->GetCollectedData(), report_->GetFileSpec(),
                            dynamic_cast<CNexilReportOptions*>(report_->GetParent()), &selection);
  if (!dlg.RunModal()) return;
  SetModified(true);
  // The page's ticks follow what the dialog chose.
  if (CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr)
    for (int line = 0; line < list->GetCount(); ++line)
      list->SelectRaw(line, selection.IsExperimentIncluded(static_cast<size_t>(list->GetItemData(line))));
}

void CNexilGraphEditor::ExperimentChanged() {
  CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr;
  if (!list || !peakShowCheck_ || !report_->GetCollectedData()) return;
  const int line = list->GetCurSel();
  current_ = line >= 0 && line < list->GetCount() ? list->GetItemData(line) : -1;
  const CSelectedExperiments& selection = *report_->GetSelectedExperiments();
  peakShow_ = current_ >= 0 && static_cast<size_t>(current_) < selection.GetCount()
                  ? selection.GetAt(static_cast<size_t>(current_)).graphFlag
                  : 0;
  peakShowCheck_->Load();
}

void CNexilGraphEditor::PeakShowChanged() {
  CSelectedExperiments& selection = *report_->GetSelectedExperiments();
  if (!report_->GetCollectedData() || current_ < 0 || static_cast<size_t>(current_) >= selection.GetCount()) return;
  selection.GetAt(static_cast<size_t>(current_)).graphFlag = peakShow_;
  SetModified(true);
}

bool CNexilGraphEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_ && rows_->GetList() && rows_->GetList()->GetWnd()) {
    rows_->Fill();
    // Experiments seen for the first time take the graph's switches for new ones.
    report_->GetSelectedExperiments()->InitNewSelections(report_->includeNew, report_->labelKind);
    ExperimentChanged();
  } else if (rows_) {
    rows_->Fill();
  }
  return ok;
}

void InstallNexilGraphEditor() {
  for (uint16_t listId = 2007; listId <= 2016; ++listId)
    CNexilReport::SetOptionsEditor(listId, [](CNexilReport& report, plat::Window* parent) {
      auto* frame = dynamic_cast<CContainer*>(parent);
      auto* graph = dynamic_cast<CNexilGraph*>(&report);
      if (!frame || !graph || graph->GetOptionsDialogId() != CNexilGraphEditor::IDD_EDITOR ||
          !GetDialogTemplateSize(CNexilGraphEditor::IDD_EDITOR).created)
        return false;
      new CNexilGraphEditor(graph, frame);  // the frame owns its pages
      frame->ShowPage(0);
      return true;
    });
}
