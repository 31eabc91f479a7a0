#include "chemi/dynamic/ui/NexilGraphEditor.h"

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/reports/NexilGraph.h"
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
#include "reports/framework/ReportOptionsBase.h"

namespace {

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

// An axis edit shown again for its axis' quantity: the value and the unit
// beside it, none for a quantity without units.
void ReloadAxisEdit(CQdField* f) {
  if (!f) return;
  f->Load();
  if (auto* edit = dynamic_cast<CQdNumericEditField<double>*>(f); edit && edit->GetFormat().units == NoUnits())
    edit->SetUnitText(CStr());
}

}  // namespace

CNexilGraphEditor::CNexilGraphEditor(CNexilGraph* report, CContainer* frame)
    : CQdEditor(report ? static_cast<int>(report->GetOptionsTemplateId()) : IDD_EDITOR, frame, report,
                report ? report->GetFileSpec() : CFileSpec()),
      report_(report) {
  if (!report_) return;
  breakthrough_ = report_->GetSubsetOptions().IsOn(6158);
  report_->BuildSignalTable();
  traceRows_ = breakthrough_ ? 3 : 1;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report_,
                                                 SExperimentListOptions::WithTypeFilter(SExperimentListOptions::kNoFilter),
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  CQdCheckListBoxField* list = rows_->GetList();
  if (!breakthrough_) {
    // With experiments the box is the current experiment's peaks switch,
    // without them the switch new experiments receive.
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
        Title();
        busy_ = false;
      });
  }
  auto axis = [this](CGraphAxisOptions& a, int autoId, int minId, int minLabel, int maxId, int maxLabel,
                     std::array<CQdField*, 5>* keep) {
    CQdCheckField* automatic = AddShortCheckField(a.AutoScalingRef(), autoId);
    // The statics beside the edits carry the unit of the axis' quantity.
    CQdNumericEditField<double>* mn = AddNumericEditField(minId, a.MinimumRef(), 0, minLabel);
    CQdNumericEditField<double>* mx = AddNumericEditField(maxId, a.MaximumRef(), 0, maxLabel);
    if (mn && mx) AddMinMaxSubEditor(this, mn, mx);
    if (keep) {
      // A trace row enables its edits itself: they depend on the trace too.
      (*keep)[2] = automatic;
      (*keep)[3] = mn;
      (*keep)[4] = mx;
      return automatic;
    }
    // The range edits are there only while the range is not automatic.
    axisEdits_.push_back({&a, mn, mx});
    if (automatic) automatic->setNotifyChanged([this] { ShowAxisEdits(); });
    return automatic;
  };
  axis(report_->xAxis, IDC_X_AUTO, IDC_X_MIN, IDC_X_MIN_LABEL, IDC_X_MAX, IDC_X_MAX_LABEL, nullptr);
  if (breakthrough_) {
    CQdCheckField* zoom = AddShortCheckField(AsShort(report_->peakZoom), IDC_ZOOM);
    auto* peak = static_cast<CQdNumericEditField<short>*>(AddField(
        new CQdNumericEditField<short>(IDC_ZOOM_PEAK, report_->peakNumber, 2, 0, 0, 0, NoUnits())));
    if (zoom && peak) zoom->EnableWhenChecked(peak, false);
    // The zoom's own x range: the x edits are usable while it is on.
    if (zoom && !axisEdits_.empty()) {
      if (axisEdits_.front().minimum) zoom->EnableWhenChecked(axisEdits_.front().minimum, false);
      if (axisEdits_.front().maximum) zoom->EnableWhenChecked(axisEdits_.front().maximum, false);
    }
    if (zoom) zoom->setNotifyChanged([this] { Title(); });
    if (peak) peak->setNotifyChanged([this] { Title(); });
  }
  signal_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<uint16_t>(IDC_SIGNAL, &report_->signal)));
  AddRadioField(AsShort(reinterpret_cast<uint16_t&>(report_->yAxis.ScaleRef())), IDC_Y_LINEAR, IDC_Y_LOG);
  axis(report_->yAxis, IDC_Y_AUTO, IDC_Y_MIN, IDC_Y_MIN_LABEL, IDC_Y_MAX, IDC_Y_MAX_LABEL, nullptr);
  if (breakthrough_) normalise_ = AddShortCheckField(AsShort(report_->normalise), IDC_NORMALISE);
  for (size_t k = 0; k < traceRows_; ++k) {
    STraceRow& row = rows3_[k];
    const int i = static_cast<int>(k);
    row.combo = static_cast<CQdComboBoxField*>(
        AddField(new CQdComboBoxTypedField<uint16_t>(IDC_TRACE + i, &report_->traces[k])));
    CQdRadioField* scale = AddRadioField(AsShort(reinterpret_cast<uint16_t&>(report_->traceAxes[k].ScaleRef())),
                                         IDC_TRACE_LINEAR + 2 * i, IDC_TRACE_LINEAR + 2 * i + 1);
    row.fields[0] = scale;
    row.automatic = axis(report_->traceAxes[k], IDC_TRACE_AUTO + i, IDC_TRACE_MIN + i, IDC_TRACE_MIN_LABEL + i,
                         IDC_TRACE_MAX + i, IDC_TRACE_MAX_LABEL + i, &row.fields);
    if (row.automatic) row.automatic->setNotifyChanged([this, k] { RefreshTraceRow(k); });
  }
  if (!breakthrough_) {
    axis(report_->massSpecAxis, IDC_MS_AUTO, IDC_MS_MIN, IDC_MS_MIN_LABEL, IDC_MS_MAX, IDC_MS_MAX_LABEL, nullptr);
    CQdField* peaks = AddField(new CQdButtonField(IDC_PEAKS, [this] { OpenPeakSelection(); }));
    if (peaks && peakShowCheck_) peakShowCheck_->EnableWhenChecked(peaks, false);
  }
  AddField(new CQdButtonField(IDC_EXPERIMENTS, [this] { OpenExperimentSelection(); }));
  FillSignals();
  signalShown_ = report_->signal;
  for (size_t k = 0; k < 3; ++k) traceShown_[k] = report_->traces[k];
  if (signal_) signal_->setNotifyChanged([this] { SignalChanged(); });
  for (size_t k = 0; k < traceRows_; ++k)
    if (rows3_[k].combo) rows3_[k].combo->setNotifyChanged([this, k] { TraceChanged(k); });
  SetTitle(report_->GetReportName());
  InitFields();
  ownerOptions_ = report_ ? dynamic_cast<CReportOptionsBase*>(report_->GetParent()) : nullptr;
  if (CROBaseEditor* options = FindOptionsEditor()) options->AddOverlaysMonitor(this);
}

// The filler goes before the fields it fills. The options page is looked up
// again: it may have gone first.
CNexilGraphEditor::~CNexilGraphEditor() {
  if (CROBaseEditor* options = FindOptionsEditor()) options->RemoveOverlaysMonitor(this);
  filler_.reset();
}

CROBaseEditor* CNexilGraphEditor::FindOptionsEditor() const {
  return CROBaseEditor::FindEditing(GetDocumentFrame(), ownerOptions_);
}

void CNexilGraphEditor::OnOverlaysChanged() {
  RefreshExperimentList();
  SetModified(true);
}

bool CNexilGraphEditor::UsesOverlays() {
  auto* options = dynamic_cast<CNexilReportOptions*>(report_->GetParent());
  // The graph draws the overlay samples whenever the report options name
  // some, so its list offers their experiments as well.
  return options && options->GetOverlayList()->GetCount() != 0;
}

void CNexilGraphEditor::RefreshExperimentList() {
  CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr;
  if (!list || !list->GetWnd()) return;
  filler_.reset();
  CChemLibCollectedData* data = report_->GetCollectedData();
  std::shared_ptr<CExperimentList> own = data ? data->BuildExperimentGroups() : nullptr;
  std::shared_ptr<CSelectedExperiments> selection = report_->GetSelectedExperiments();
  if (!own || !selection) return;
  selection->SyncExperimentSelection(*own, report_->GetFileSpec(), false, 0);
  const bool overlays = UsesOverlays();
  selection->SetSelectionLabelStyle(overlays ? 1 : 0);
  if (!overlays) {
    // Entries past the sample's own are the overlays' of before.
    auto& rows = selection->Rows();
    if (rows.size() > own->GetCount()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(own->GetCount()), rows.end());
  }
  ListEntries(own->GetCount());
  if (overlays) {
    auto* options = dynamic_cast<CReportOptionsBase*>(report_->GetParent());
    auto* sample = options ? dynamic_cast<CFlowChemSample*>(options->GetParent()) : nullptr;
    filler_ = std::make_unique<CExperimentListInterrupt>(this, list, sample, selection, report_->includeNew,
                                                         report_->labelKind, [this](size_t count) { ListEntries(count); });
    // Without an idle queue the filler has done its work already.
    if (filler_->IsFinished()) filler_.reset();
  }
  ExperimentChanged();
}

void CNexilGraphEditor::OnExperimentListFilled(CExperimentListInterrupt* job) {
  if (job && job == filler_.get()) filler_.reset();
}

void CNexilGraphEditor::ListEntries(size_t count) {
  CQdCheckListBoxField* list = rows_ ? rows_->GetList() : nullptr;
  std::shared_ptr<CSelectedExperiments> selection = report_->GetSelectedExperiments();
  if (!list || !list->GetWnd() || !selection) return;
  list->ResetContent();
  for (size_t i = 0; i < count && i < selection->GetCount(); ++i) {
    const CSelectExperiment& e = selection->GetAt(i);
    list->AddItem(e.GetLabel(), static_cast<int>(i), e.included != 0);
  }
}

// A plainly inverted calibration has no concentration to show: the first
// entry of the signal table (the concentration) is not offered then.
size_t CNexilGraphEditor::FirstOfferedSignal() const {
  std::shared_ptr<CSelectedExperiments> selection = report_->GetSelectedExperiments();
  if (selection)
    for (size_t i = 0; i < selection->GetCount(); ++i)
      if (selection->GetAt(i).calibrationPlainInverted) return 1;
  return 0;
}

void CNexilGraphEditor::FillSignals() {
  if (signal_) {
    signal_->ResetContent();
    const std::vector<SGraphSignal>& signals = report_->GetSignals();
    for (size_t i = FirstOfferedSignal(); i < signals.size(); ++i) {
      const SGraphSignal& s = signals[i];
      if (s.id == CNexilGraph::kNoTrace || s.id == CNexilGraph::kOverlayTrace) break;
      signal_->AddItem(CStr(s.label), s.id, s.id == report_->signal);
    }
  }
  RefreshTraces();
}

void CNexilGraphEditor::RefreshTraces() {
  const bool m = breakthrough_;
  for (size_t k = 0; k < traceRows_; ++k) {
    CQdComboBoxField* combo = rows3_[k].combo;
    // The main signal is not drawn twice: a trace that became it is none,
    // with the axis and row of no trace.
    const bool dropped = report_->traces[k] == report_->signal;
    if (dropped) {
      report_->traces[k] = CNexilGraph::kNoTrace;
      traceShown_[k] = CNexilGraph::kNoTrace;
      report_->traceAxes[k] = report_->DefaultYOptions(CNexilGraph::kNoTrace);
    }
    if (!combo) continue;
    combo->ResetContent();
    const std::vector<SGraphSignal>& signals = report_->GetSignals();
    for (size_t i = FirstOfferedSignal(); i < signals.size(); ++i) {
      const SGraphSignal& s = signals[i];
      if (s.id != report_->signal && !(m && s.id == 2)) combo->AddItem(CStr(s.label), s.id, s.id == report_->traces[k]);
    }
    if (dropped && combo->GetWnd()) RefreshTraceRow(k);
  }
}

void CNexilGraphEditor::RefreshTraceRow(size_t k) {
  if (k >= traceRows_) return;
  STraceRow& row = rows3_[k];
  const uint16_t t = report_->traces[k];
  const bool on = t != CNexilGraph::kNoTrace && t != CNexilGraph::kOverlayTrace;
  if (row.automatic) row.automatic->Load();
  for (size_t i = 0; i < 3; ++i)
    if (row.fields[i]) row.fields[i]->Enable(on);
  const bool edits = report_->traceAxes[k].IsAutomatic() == 0;
  for (size_t i = 3; i < 5; ++i)
    if (row.fields[i]) {
      ReloadAxisEdit(row.fields[i]);
      row.fields[i]->Enable(on);
      row.fields[i]->Show(edits);
    }
}

void CNexilGraphEditor::ShowAxisEdits() {
  for (const SAxisEdits& a : axisEdits_) {
    const bool edits = a.axis->IsAutomatic() == 0;
    for (CQdField* f : {a.minimum, a.maximum})
      if (f) {
        ReloadAxisEdit(f);
        f->Show(edits);
      }
  }
}

void CNexilGraphEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  ShowAxisEdits();
  for (size_t k = 0; k < traceRows_; ++k) RefreshTraceRow(k);
}

void CNexilGraphEditor::Title() {
  if (auto* options = dynamic_cast<CReportOptionsBase*>(report_->GetParent())) CNexilGraph::NumberGraphs(*options);
  // The report options' page lists the graphs by these names: it shows the
  // new one (and any renumbering) at once.
  if (CROBaseEditor* options = FindOptionsEditor(); options && options->GetTemplateId() == 21022)
    options->UpdateFields();
  SetTitle(report_->GetReportName());
}

void CNexilGraphEditor::RevertData() {
  // The fields reloaded by the revert set off no signal change: that would
  // put the signal's default axis over the one restored.
  busy_ = true;
  CQdEditor::RevertData();
  signalShown_ = report_->signal;
  // The lists offered follow the signal put back: a trace cannot be chosen
  // as the signal again, and the abandoned signal is offered as a trace.
  FillSignals();
  for (size_t k = 0; k < 3; ++k) traceShown_[k] = report_->traces[k];
  if (normalise_) normalise_->Show(report_->signal == 2);
  UpdateFields();
  for (size_t k = 0; k < traceRows_; ++k) RefreshTraceRow(k);
  busy_ = false;
  Title();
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
  if (normalise_) normalise_->Show(report_->signal == 2);
  if (picked == signalShown_) {
    busy_ = false;
    return;
  }
  signalShown_ = chosen;
  report_->yAxis = report_->DefaultYOptions(report_->signal);
  // Both the signal's list and the traces' are offered again: the signals
  // follow the experiments' calibrations as they are now.
  FillSignals();
  for (size_t k = 0; k < 3; ++k) traceShown_[k] = report_->traces[k];
  UpdateFields();
  for (size_t k = 0; k < traceRows_; ++k) RefreshTraceRow(k);
  Title();
  busy_ = false;
}

void CNexilGraphEditor::TraceChanged(size_t k) {
  CQdComboBoxField* combo = k < traceRows_ ? rows3_[k].combo : nullptr;
  const int at = combo ? combo->GetCurSel() : -1;
  if (at < 0 || busy_) return;
  busy_ = true;
  const auto picked = static_cast<uint16_t>(combo->GetItemData(at));
  uint16_t chosen = picked;
  // As for the main signal, but an auxiliary input the model lacks is no trace.
  if (!report_->GetSubsetOptions().IsOn(6155) && (chosen == 3 || chosen == 4)) chosen = CNexilGraph::kNoTrace;
  report_->traces[k] = chosen;
  for (int i = 0; i < combo->GetCount(); ++i)
    if (combo->GetItemData(i) == chosen && i != at) combo->SetCurSel(i, true);
  if (picked == traceShown_[k]) {
    busy_ = false;
    return;
  }
  const bool overlaysBefore = traceShown_[k] == CNexilGraph::kOverlayTrace;
  traceShown_[k] = chosen;
  report_->traceAxes[k] = report_->DefaultYOptions(chosen);
  RefreshTraceRow(k);
  Title();
  busy_ = false;
  // The overlay samples' trace brings their experiments into the list or takes them out.
  if (overlaysBefore != (chosen == CNexilGraph::kOverlayTrace)) RefreshExperimentList();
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
  // The signals offered follow the experiments' calibrations.
  FillSignals();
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
  ShowAxisEdits();
  for (size_t k = 0; k < traceRows_; ++k) RefreshTraceRow(k);
  if (normalise_) normalise_->Show(report_->signal == 2);
  if (rows_ && rows_->GetList() && rows_->GetList()->GetWnd()) {
    rows_->Fill();
    // Experiments seen for the first time take the graph's switches for new ones.
    report_->GetSelectedExperiments()->InitNewSelections(report_->includeNew, report_->labelKind);
    ExperimentChanged();
    // Once the list has its window: the overlays' experiments join it.
    if (!overlaysListed_ && UsesOverlays()) {
      overlaysListed_ = true;
      RefreshExperimentList();
    }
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
      if (!frame || !graph || !GetDialogTemplateSize(static_cast<int>(graph->GetOptionsTemplateId())).created)
        return false;
      new CNexilGraphEditor(graph, frame);  // the frame owns its pages
      frame->ShowPage(0);
      return true;
    });
}
