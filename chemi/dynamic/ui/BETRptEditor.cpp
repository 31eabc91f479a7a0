#include "chemi/dynamic/ui/BETRptEditor.h"

#include "chemi/dynamic/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/LangmuirRpt.h"
#include "chemi/dynamic/SummaryRpt.h"
#include "chemi/dynamic/TPVRpt.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

namespace {

bool FlowingGas(uint16_t type) { return type == CBETRpt::kExperimentType; }

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

// ------------------------------------------------------------ experiments

bool ExperimentTypeMatches(uint16_t type, uint16_t filter) {
  if (type == filter) return true;
  return filter == 13 && (type <= 2 || type == 5);
}

void CNexilExperimentRows::ApplySelectionRules(CSelectedExperiments& selection, TypeFilter filter,
                                               const SExperimentListOptions& options) {
  // Left out of the list means left out of the report.
  for (size_t i = 0; i < selection.GetCount(); ++i)
    if (filter && !filter(selection.GetAt(i).experimentType)) selection.GetAt(i).included = 0;
  if (!selection.HasOnlyNewSelections()) return;
  if (options.selectMaximum) {
    double best = 0;
    size_t chosen = selection.GetCount();
    for (size_t i = 0; i < selection.GetCount(); ++i) {
      CSelectExperiment& entry = selection.GetAt(i);
      entry.included = 0;
      if (filter && !filter(entry.experimentType)) continue;
      const double c = entry.concentration.GetValue();
      if (c > best && c > 0) {
        best = c;
        chosen = i;
      }
    }
    if (chosen < selection.GetCount()) selection.GetAt(chosen).included = 1;
    return;
  }
  if (options.threshold > 0)
    for (size_t i = 0; i < selection.GetCount(); ++i)
      if (selection.GetAt(i).concentration.GetValue() > options.threshold) selection.GetAt(i).included = 0;
}

CNexilExperimentRows::CNexilExperimentRows(CQdEditor& editor, CNexilReport& report, TypeFilter filter,
                                           std::initializer_list<unsigned> none, SExperimentListOptions options)
    : editor_(editor), report_(report), filter_(filter), options_(options) {
  CChemLibCollectedData* data = report_.GetCollectedData();
  if (data && data->GetExperimentCount() > 0) {
    list_ = new CQdCheckListBoxField(IDC_LIST);
    if (!editor_.AddField(list_)) list_ = nullptr;
  }
  if (list_) {
    list_->GetCheckedServer().AddHandler(SEventRegistration{0, 0,
                                                            [this](zEvent* ev) {
                                                              // The line whose mark changed.
                                                              const int line = ev ? ev->parameter : -1;
                                                              if (line < 0 || line >= list_->GetCount()) return 1;
                                                              const auto at = static_cast<size_t>(list_->GetItemData(line));
                                                              CSelectedExperiments& s = *report_.GetSelectedExperiments();
                                                              if (at < s.GetCount())
                                                                s.GetAt(at).included = list_->IsItemChecked(line) ? 1 : 0;
                                                              editor_.SetModified(true);
                                                              return 1;
                                                            },
                                                            kEventChecked, &editor_});
    editor_.ShowField(IDC_NONE, false);
    return;
  }
  none_ = editor_.AddListBoxField(IDC_NONE);
  if (none_)
    for (unsigned id : none) none_->AddString(CStr(id));
  editor_.ShowField(IDC_LIST, false);
}

void CNexilExperimentRows::Fill() {
  // The note is only read; it is disabled once its window exists.
  if (none_) none_->Disable();
  // Filled once: the ticks are the user's from then on.
  if (filled_ || !list_ || !list_->GetWnd()) return;
  filled_ = true;
  CChemLibCollectedData* data = report_.GetCollectedData();
  std::shared_ptr<CExperimentList> groups = data ? data->BuildExperimentGroups() : nullptr;
  if (!groups) return;
  CSelectedExperiments& selection = *report_.GetSelectedExperiments();
  selection.SyncExperimentSelection(*groups, report_.GetFileSpec(), true);
  if (firstShowing) firstShowing(selection);
  ApplySelectionRules(selection, filter_, options_);
  for (size_t i = 0; i < groups->GetCount(); ++i) {
    CExperiment* e = groups->GetAt(i);
    if (!e || !filter_(e->GetExperimentType())) continue;
    list_->AddItem(e->GetDisplayName(), static_cast<int>(i), selection.IsExperimentIncluded(i));
  }
}

// ------------------------------------------------------------ BET

CBETRptEditor::CBETRptEditor(CBETRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()), report_(report) {
  if (!report_) return;
  // BET points above 40 % of active gas are past the range of the method.
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report_, &FlowingGas,
                                                 std::initializer_list<unsigned>{IDS_NO_EXPERIMENTS, IDS_OPEN_SAMPLE},
                                                 SExperimentListOptions{40.0, false});
  if (report_->mode > CBETRpt::kMultipleAndBest) report_->mode = CBETRpt::kSingle;
  mode_ = new CQdRadioField(IDC_MODE_FIRST, IDC_MODE_LAST, MakeFieldData(&report_->mode));
  if (!AddField(mode_)) mode_ = nullptr;
  if (mode_) mode_->setNotifyChanged([this] { ShowOutputChoices(); });
  static constexpr int ids[3] = {IDC_SUMMARY, IDC_PLOT, IDC_ISOTHERM};
  for (size_t k = 0; k < 3; ++k) outputs_[k] = AddShortCheckField(AsShort(report_->switches[k]), ids[k]);
  InitFields();
}

CBETRptEditor::~CBETRptEditor() = default;

bool CBETRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  ShowOutputChoices();
  return ok;
}

void CBETRptEditor::ShowOutputChoices() {
  if (!report_) return;
  // The mode as the buttons show it, before it is saved into the report.
  const int chosen = mode_ ? mode_->GetValue() : report_->mode;
  const bool multi = chosen == CBETRpt::kMultiple || chosen == CBETRpt::kMultipleAndBest;
  for (CQdCheckField* c : outputs_)
    if (c) c->Show(multi);
}

// ------------------------------------------------------------ Langmuir

CLangmuirRptEditor::CLangmuirRptEditor(CLangmuirRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, &FlowingGas,
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  static constexpr int ids[3] = {IDC_RESULTS, IDC_PLOT, IDC_ISOTHERM};
  for (size_t k = 0; k < 3; ++k) AddShortCheckField(AsShort(report->switches[k]), ids[k]);
  InitFields();
}

CLangmuirRptEditor::~CLangmuirRptEditor() = default;

bool CLangmuirRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

// ------------------------------------------------------------ total pore volume

CTPVRptEditor::CTPVRptEditor(CTPVRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, &FlowingGas,
                                                 std::initializer_list<unsigned>{IDS_NO_SAMPLE, IDS_OPEN_SAMPLE},
                                                 SExperimentListOptions{0.0, true});
  AddField(new CQdNumericEditField<double>(IDC_FACTOR, report->factor, IDC_FACTOR_LABEL));
  InitFields();
}

CTPVRptEditor::~CTPVRptEditor() = default;

bool CTPVRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

// ------------------------------------------------------------ summary

namespace {
// The uptake table counts an experiment of any type, so the page lists
// them all: one it hid could not be left out.
bool AnyType(uint16_t) { return true; }
}  // namespace

CSummaryRptEditor::CSummaryRptEditor(CSummaryRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, &AnyType,
                                                 std::initializer_list<unsigned>{IDS_NO_SAMPLE, IDS_OPEN_SAMPLE});
  rows_->firstShowing = [](CSelectedExperiments& selection) {
    for (size_t i = 0; i < selection.GetCount(); ++i) {
      CSelectExperiment& entry = selection.GetAt(i);
      if (!entry.isNew) continue;
      entry.included = CSummaryRpt::PassesSummaryFilter(entry) ? 1 : 0;
      entry.isNew = 0;
    }
  };
  InitFields();
}

CSummaryRptEditor::~CSummaryRptEditor() = default;

bool CSummaryRptEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

void InstallNexilReportEditors() {
  CNexilReport::SetOptionsEditor(CBETRpt::kListId, [](CNexilReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* bet = dynamic_cast<CBETRpt*>(&report);
    if (!frame || !bet || !GetDialogTemplateSize(CBETRptEditor::IDD_EDITOR).created) return false;
    new CBETRptEditor(bet, frame);  // the frame owns its pages
    frame->ShowPage(0);
    return true;
  });
  CNexilReport::SetOptionsEditor(CLangmuirRpt::kListId, [](CNexilReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* langmuir = dynamic_cast<CLangmuirRpt*>(&report);
    if (!frame || !langmuir || !GetDialogTemplateSize(CLangmuirRptEditor::IDD_EDITOR).created) return false;
    new CLangmuirRptEditor(langmuir, frame);
    frame->ShowPage(0);
    return true;
  });
  CNexilReport::SetOptionsEditor(CSummaryRpt::kListId, [](CNexilReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* summary = dynamic_cast<CSummaryRpt*>(&report);
    if (!frame || !summary || !GetDialogTemplateSize(CSummaryRptEditor::IDD_EDITOR).created) return false;
    new CSummaryRptEditor(summary, frame);
    frame->ShowPage(0);
    return true;
  });
  CNexilReport::SetOptionsEditor(CTPVRpt::kListId, [](CNexilReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* tpv = dynamic_cast<CTPVRpt*>(&report);
    if (!frame || !tpv || !GetDialogTemplateSize(CTPVRptEditor::IDD_EDITOR).created) return false;
    new CTPVRptEditor(tpv, frame);
    frame->ShowPage(0);
    return true;
  });
}
