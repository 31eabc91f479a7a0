#include "gasads/ui/HKEditor.h"

#include <algorithm>
#include <cstdio>

#include "core/UserNumber.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/reports/ColumnArray.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/ui/AdsParamEditor.h"
#include "gasads/ui/ColumnDialog.h"
#include "gasads/ui/HKAdsOptionsEditor.h"
#include "gasads/ui/HKPlotEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "models/HKCalc.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"

namespace {

// The column dialog edits a column array; the report keeps its own.
class CHKColumnChoice : public CColumnArrayBase {
 public:
  void GetColumnChoices(unsigned, std::vector<CStr>& out) const override { out = HKColumnArray::GetColumnChoices(); }
};

bool EditHKColumns(CHKReportType& hk, plat::Window* parent) {
  CHKColumnChoice choice;
  for (size_t i = 0; i < CColumnArrayBase::kPositions; ++i) choice.kinds[i] = hk.columns.kinds[i];
  if (!EditColumns(choice, parent, hk.GetDisplayName())) return false;
  for (size_t i = 0; i < CColumnArrayBase::kPositions; ++i) hk.columns.kinds[i] = choice.kinds[i];
  return true;
}

CPhysParameter SelectedAdsorbate(CHKPhysicalParams& p) {
  const int row = p.FindByName(p.AdsorbateName);
  return row >= 0 ? *p.GetAt(static_cast<uint16_t>(row)) : CPhysParameter();
}

}  // namespace

// ---------------------------------------------------------------- field set

CHKBaseEditor::CHKBaseEditor(CQdEditorBase* host, CHKReportType& report) : host_(host), hk_(report) {}

CHKBaseEditor::~CHKBaseEditor() { *alive_ = false; }

std::function<bool(CHKBaseEditor&, bool)>& CHKBaseEditor::PhysicalParametersRunner() {
  static std::function<bool(CHKBaseEditor&, bool)> runner;
  return runner;
}

std::function<void()> CHKBaseEditor::Refiller() {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive] {
    if (auto a = alive.lock(); a && *a) FillOutputList();
  };
}

void CHKBaseEditor::BuildFields(CQdFieldContainerBase& c, bool full) {
  auto changed = [this](auto* f) {
    if (f) f->setNotifyChanged([this] { OnOptionChanged(); });
    return f;
  };
  auto* source = static_cast<CQdRadioField*>(
      c.AddField(new CQdRadioField(IDC_HK_IP_CALCULATED, IDC_HK_IP_ENTERED, MakeFieldData(&hk_.ipChoice))));
  if (source)
    source->setNotifyChanged([this] {
      OnOptionChanged();
      ShowCalculatedParameter();
    });
  shown_ = static_cast<CQdStaticField*>(c.AddField(new CQdStaticField(IDC_HK_IP_SHOWN)));
  CQdField* shownLabel = c.AddField(new CQdStaticField(IDC_HK_IP_SHOWN_LABEL));
  auto* value = changed(static_cast<CQdNumericEditField<double>*>(c.AddField(new CQdNumericEditField<double>(
      IDC_HK_IP_VALUE, hk_.enteredIP, 10, 3, 1, IDC_HK_IP_VALUE_LABEL, 0, CUnits()))));
  if (value) value->SetRange(1e-46, 9.99e-40);
  if (CQdButtonField* b = c.AddButtonField(IDC_HK_PHYSICAL)) b->setNotifyClicked([this] { EditPhysicalParameters(); });
  auto* geometry = changed(static_cast<CQdRadioField*>(
      c.AddField(new CQdRadioField(IDC_HK_SLIT, IDC_HK_SPHERE, MakeFieldData(&hk_.poreModel)))));
  changed(c.AddShortCheckField(reinterpret_cast<short&>(hk_.chengYang), IDC_HK_CHENG_YANG));
  changed(c.AddShortCheckField(reinterpret_cast<short&>(hk_.smoothed), IDC_HK_SMOOTH));
  if (source) {
    if (shown_) source->EnableWhenSelected(shown_, IDC_HK_IP_CALCULATED, false);
    if (shownLabel) source->EnableWhenSelected(shownLabel, IDC_HK_IP_CALCULATED, false);
    if (value) source->EnableWhenSelected(value, IDC_HK_IP_ENTERED, false);
    // The spherical geometry has no entered parameter to choose.
    if (geometry) geometry->DisableWhenSelected(source, IDC_HK_SPHERE, true);
  }
  if (!full) return;
  if (CQdButtonField* b = c.AddButtonField(IDC_HK_PRESSURES)) b->setNotifyClicked([this] { OnReportPressures(); });
  if (CQdButtonField* b = c.AddButtonField(IDC_HK_EDIT_OUTPUT)) b->setNotifyClicked([this] { EditSelectedOutput(); });
  outputs_ = static_cast<CQdCheckListBoxField*>(c.AddField(new CQdCheckListBoxField(IDC_HK_OUTPUTS)));
  if (outputs_) {
    outputs_->setNotifyChecked([this] { OnOutputChecked(); });
    outputs_->setNotifyDoubleClick([this] { EditSelectedOutput(); });
  }
  FillOutputList();
}

void CHKBaseEditor::ShowCalculatedParameter() {
  if (hk_.ipChoice != EHK_IPCalculated || !shown_ || !hk_.physParams) return;
  CHKPhysicalParams& p = *hk_.physParams;
  const CPhysParameter adsorbent = *p.GetParameter(-1);
  const CPhysParameter adsorbate = SelectedAdsorbate(p);
  shown_->SetText(UserPrintf("%8.2e", HKInteractionParameter(adsorbent.Params, adsorbate.Params)));
}

void CHKBaseEditor::FillOutputList() {
  if (!outputs_) return;
  const int position = std::max(outputs_->GetCurSel(), 0);
  const bool was = outputs_->EnableNotify(false);
  outputs_->ResetContent();
  outputs_->AddItem(CStr(static_cast<unsigned>(IDS_HK_TABULAR_ROW)), 0, hk_.reportFlags[0] != 0);
  for (int i = 0; i < HKPlotCount; ++i) {
    const int kind = hk_.plots[static_cast<size_t>(i)].quantity;
    const unsigned text = kind == 2   ? static_cast<unsigned>(IDS_HK_VOLUME_ROW)
                          : kind == 3 ? static_cast<unsigned>(IDS_HK_DIFFERENTIAL_ROW)
                                      : 0u;
    if (text) outputs_->AddItem(CStr(text), i + 1, hk_.reportFlags[static_cast<size_t>(i + 1)] != 0);
  }
  outputs_->SetCurSel(std::min(position, outputs_->GetCount() - 1), true);
  outputs_->EnableNotify(was);
  outputs_->Load();
}

int CHKBaseEditor::SelectedOutput() const { return outputs_ ? outputs_->GetCurSel() : -1; }

void CHKBaseEditor::OnOutputChecked() {
  const int p = SelectedOutput();
  if (p < 0 || p >= outputs_->GetCount()) return;
  const bool checked = outputs_->IsItemChecked(p);
  const int flag = outputs_->GetItemData(p);
  if (flag < 0 || flag > HKPlotCount) return;
  // The list is read-only while the sample's status disables it.
  if (!outputs_->IsEnabled()) {
    outputs_->SetCheckNotify(p, hk_.reportFlags[static_cast<size_t>(flag)] != 0);
    return;
  }
  hk_.reportFlags[static_cast<size_t>(flag)] = checked ? 1 : 0;
  if (host_) host_->SetModified(true);
}

void CHKBaseEditor::EditPhysicalParameters() {
  if (!hk_.physParams || !host_) return;
  const bool editable = hk_.ipChoice == EHK_IPCalculated;
  bool ok;
  if (PhysicalParametersRunner()) {
    ok = PhysicalParametersRunner()(*this, editable);
  } else {
    HKAdsOptionsEditor dlg(host_->GetWnd(), *hk_.physParams, editable, AdsorbateBlendFilter(host_));
    ok = dlg.RunModal();
  }
  if (!ok) return;
  ShowCalculatedParameter();
  OnOptionChanged();
  host_->SetModified(true);
}

void CHKBaseEditor::OnReportPressures() {
  if (!host_) return;
  CQdEditorBase* host = host_;
  hk_.EditReportPressures(host_->GetWnd(), hk_.GetPressureRange(), nullptr, nullptr, [host] { host->SetModified(true); });
}

// ---------------------------------------------------------------- dialog

CHKDlg::CHKDlg(CQdEditorBase* owner, CHKReportType& report)
    : CInteractiveModalDialog(owner, IDD_HK_OPTIONS, &report), CHKBaseEditor(this, report), owner_(owner) {
  BuildFields(*this, true);
  SetOpenCallback([this] {
    FillOutputList();
    ShowCalculatedParameter();
  });
}

CHKDlg::~CHKDlg() = default;

void CHKDlg::EditSelectedOutput() {
  const int p = SelectedOutput();
  if (p < 0 || !outputs_ || p >= outputs_->GetCount()) return;
  const int row = outputs_->GetItemData(p);
  if (row == 0) {
    if (EditHKColumns(hk_, GetWnd())) SetModified(true);
    return;
  }
  if (row < 1 || row > HKPlotCount) return;
  HKPlotData& plot = hk_.plots[static_cast<size_t>(row - 1)];
  CMicroPlotDlg dlg(GetWnd(), owner_, HKPlotKinds(), plot, plot.overlay, plot.quantity, Refiller());
  dlg.RunModal();
}

// ---------------------------------------------------------------- form view

CHKEditor::CHKEditor(CHKReportType& report, CContainer* frame)
    : CQdEditor(IDD_HK_OPTIONS, frame, &report, report.GetFileSpec()), CHKBaseEditor(this, report) {
  BuildFields(*this, true);
  InitFields();
  ShowCalculatedParameter();
  FillOutputList();
  RefreshSampleStatus(false);
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

CHKEditor::~CHKEditor() = default;

void CHKEditor::EditSelectedOutput() {
  const int p = SelectedOutput();
  if (p < 0 || !outputs_ || p >= outputs_->GetCount()) return;
  const int row = outputs_->GetItemData(p);
  if (row == 0) {
    plat::Window* parent = plat::GetMainWindow();
    if (EditHKColumns(hk_, parent ? parent : GetWnd())) SetModified(true);
    return;
  }
  if (row < 1 || row > HKPlotCount) return;
  HKPlotData& plot = hk_.plots[static_cast<size_t>(row - 1)];
  lastChild_ = OpenMicroPlotPage(*this, HKPlotKinds(), plot, plot.overlay, plot.quantity, IDD_HK_PLOT_PAGE_BASE + row,
                                 hk_.GetFileSpec(), Refiller());
}

// ---------------------------------------------------------------- interactive

CHKInteractiveEditor::CHKInteractiveEditor(CQdEditor& page, CHKReportType& report, CReportType* isotherm,
                                           std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(&page, plat::Size{600, 400}, &report, isotherm, std::move(data), settings, std::move(hooks)),
      CHKBaseEditor(&page, report),
      page_(page) {}

CHKInteractiveEditor::~CHKInteractiveEditor() = default;

void CHKInteractiveEditor::Start() {
  BuildFields(page_, false);
  hk_.DoPlotReport(*GetDataSets(), hk_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(2, 0.5);
  // The graph is shown whole: no range to drag.
  CreateGraphWin(0, false);
  StartEditing(true);
  ShowCalculatedParameter();
}

void CHKInteractiveEditor::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

void CHKInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) hk_.BuildEditorGraph(graph, *GetDataSets());
}

void CHKInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) hk_.RefreshEditorGraph(graph, *GetDataSets());
}

void CHKInteractiveEditor::FillPageTable(CReportOptionsTable& table) { hk_.AddResultRows(table); }

// ---------------------------------------------------------------- install

void InstallHKEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* hk = dynamic_cast<CHKReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!hk || !container || !GetDialogTemplateSize(IDD_HK_OPTIONS).created) return false;
    new CHKEditor(*hk, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t) {
    if (!dynamic_cast<CHKReportType*>(&report)) return false;
    return OpenInteractiveReportPage(
        IDD_HK_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto& hk = static_cast<CHKReportType&>(c.report);
          auto editor = std::make_unique<CHKInteractiveEditor>(c.page, hk, c.isotherm, c.data, c.settings, c.hooks);
          if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) c.page.DisableAllFields();
          editor->Start();
          return editor;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* hk = dynamic_cast<CHKReportType*>(&report);
    if (!hk || !GetDialogTemplateSize(IDD_HK_OPTIONS).created) return false;
    CHKDlg dlg(CInteractiveReportPage::Of(editor), *hk);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CHKReportType::kListId, std::move(editors));
}
