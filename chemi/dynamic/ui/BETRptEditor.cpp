#include "chemi/dynamic/ui/BETRptEditor.h"

#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/reports/LangmuirRpt.h"
#include "chemi/dynamic/reports/SummaryRpt.h"
#include "chemi/dynamic/reports/TPVRpt.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

namespace {

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

// ------------------------------------------------------------ experiments

CNexilExperimentRows::CNexilExperimentRows(CQdEditor& editor, CNexilReport& report,
                                           const SExperimentListOptions& options, std::initializer_list<unsigned> none)
    : editor_(editor), report_(report) {
  CChemLibCollectedData* data = report_.GetCollectedData();
  if (data && data->GetExperimentCount() > 0 && report_.GetSelectedExperiments()) {
    list_ = new CExperimentListField(data, report_.GetSelectedExperiments().get(), IDC_LIST, options);
    if (!editor_.AddField(list_)) list_ = nullptr;
  }
  if (list_) {
    // The list turns the tick over in the selection; the page only learns
    // that it changed.
    list_->GetCheckedServer().AddHandler(SEventRegistration{0, 0,
                                                            [this](zEvent*) {
                                                              editor_.SetModified(true);
                                                              return 0;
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
  if (!list_ || !list_->GetWnd()) return;
  CChemLibCollectedData* data = report_.GetCollectedData();
  std::shared_ptr<CExperimentList> groups = data ? data->BuildExperimentGroups() : nullptr;
  if (!groups) return;
  CSelectedExperiments& selection = *report_.GetSelectedExperiments();
  selection.SyncExperimentSelection(*groups, report_.GetFileSpec(), true);
  if (firstShowing) firstShowing(selection);
  list_->Load();
}

// ------------------------------------------------------------ BET

CBETRptEditor::CBETRptEditor(CBETRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()), report_(report) {
  if (!report_) return;
  // BET points above 40 % of active gas are past the range of the method.
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report_, SExperimentListOptions::WithThreshold(40.0),
                                                 std::initializer_list<unsigned>{IDS_NO_EXPERIMENTS, IDS_OPEN_SAMPLE});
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
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report,
                                                 SExperimentListOptions::WithTypeFilter(CBETRpt::kExperimentType),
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
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, SExperimentListOptions::WithSelectMax(true),
                                                 std::initializer_list<unsigned>{IDS_NO_SAMPLE, IDS_OPEN_SAMPLE});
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

CSummaryRptEditor::CSummaryRptEditor(CSummaryRpt* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  // Breakthrough experiments only: the list's rules untick the others, so
  // the uptake table counts none that the page does not show.
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report,
                                                 SExperimentListOptions::WithTypeFilter(CSummaryRpt::kExperimentType),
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
