#include "gasads/ui/DubininEditor.h"

#include <algorithm>
#include <cmath>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/QdListField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/GAD.h"
#include "gasads/ui/AdsParamEditor.h"
#include "gasads/ui/ColumnDialog.h"
#include "gasads/ui/DubininPlotEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr int kAdsorbatePage = 5171;

void ShowAndActivate(CDocumentContainer& doc, int index) {
  doc.ShowChild(index, true);
  doc.ActivateChild(index);
}

// The open child window holding a page on templateId (shown), or a new
// one; null when none can be made. checkTemplate: a new child only when the
// template can be measured.
CContainer* ChildFor(CQdEditor& owner, int templateId, bool checkTemplate, int& index, bool& open) {
  open = false;
  auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame());
  if (!doc) return nullptr;
  if ((index = doc->FindChildWithPage(templateId)) >= 0) {
    open = true;
    ShowAndActivate(*doc, index);
    return doc->GetChild(index);
  }
  if (checkTemplate && !GetDialogTemplateSize(templateId).created) return nullptr;
  index = doc->AddChild(&owner, nullptr);
  return index >= 0 ? doc->GetChild(index) : nullptr;
}

void ShowNewPage(CQdEditor& owner, CContainer* child, int index) {
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  if (auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame())) doc->ActivateChild(index);
}

CQdNumericEditField<double>* Number(CQdFieldContainerBase& c, int id, double* value, int width, int decimals,
                                    int label, double lo, double hi) {
  CQdNumericEditField<double>* f = AddRawNumericField(c, id, value, width, decimals, label, 0, CUnits());
  if (f) f->SetRange(lo, hi);
  return f;
}

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

void EditDubininPressures(CDubininReportType& report, plat::Window* window, std::function<void()> markModified) {
  report.EditReportPressures(window, report.GetPressureRange(), nullptr, nullptr, std::move(markModified));
}

}  // namespace

int OpenDubininAdsorbatePage(CQdEditor& owner, CDubininReportType& report, std::function<void()> onChanged) {
  int index = -1;
  bool open = false;
  // A missing template logs its message and leaves nothing open.
  CContainer* child = ChildFor(owner, kAdsorbatePage, true, index, open);
  if (!child || open) return child ? index : -1;
  if (!OpenDubininAdsEditor(report.AdsorbateParameters, child, std::move(onChanged))) return -1;
  ShowNewPage(owner, child, index);
  return index;
}

// ---------------------------------------------------------------- field set

CDubininBaseEditor::CDubininBaseEditor(CQdEditorBase* host, CDubininReportType& report) : host_(host), dub_(report) {}

CDubininBaseEditor::~CDubininBaseEditor() { *alive_ = false; }

std::function<void()> CDubininBaseEditor::Refiller() {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive] {
    if (auto a = alive.lock(); a && *a) FillOutputList();
  };
}

void CDubininBaseEditor::BuildFields(CQdFieldContainerBase& c) {
  auto changed = [this](auto* f) {
    if (f) f->setNotifyChanged([this] { OnOptionChanged(); });
    return f;
  };
  CQdCheckField* search =
      changed(c.AddShortCheckField(AsShort(dub_.MethodFlags[kDUBFitExponent]), IDC_DUB_SEARCH_EXPONENT));
  auto* exponent = changed(Number(c, IDC_DUB_EXPONENT, &dub_.FixedExponent[kDUBExponent], 6, 4,
                                  IDC_DUB_EXPONENT_LABEL, 1.0, 9.9999));
  if (search && exponent) search->DisableWhenChecked(exponent, false);
  if (CQdButtonField* b = c.AddButtonField(IDC_DUB_ADSORBATE)) b->setNotifyClicked([this] { EditAdsorbateParameters(); });
  radushkevich_ = c.AddShortCheckField(AsShort(dub_.MethodFlags[kDUBRadushkevich]), IDC_DUB_RADUSHKEVICH);
  if (radushkevich_) radushkevich_->setNotifyClicked([this] { OnRadushkevichChecked(); });
  astakhov_ = c.AddShortCheckField(AsShort(dub_.MethodFlags[kDUBAstakhov]), IDC_DUB_ASTAKHOV);
  if (astakhov_) {
    astakhov_->setNotifyClicked([this] { OnAstakhovChecked(); });
    if (search) astakhov_->EnableWhenChecked(search, true);
  }
  auto* drLow = Number(c, IDC_DUB_DR_LOWER, &dub_.RadushkevichMin, 8, 6, 0, 0.0, 1.0);
  auto* drHigh = Number(c, IDC_DUB_DR_UPPER, &dub_.RadushkevichMax, 8, 6, 0, 0.0, 1.0);
  auto* daLow = Number(c, IDC_DUB_DA_LOWER, &dub_.AstakhovMin, 8, 6, 0, 0.0, 1.0);
  auto* daHigh = Number(c, IDC_DUB_DA_UPPER, &dub_.AstakhovMax, 8, 6, 0, 0.0, 1.0);
  // Each end of a fit range takes the other with it when typed past it, so
  // a stored range is never reversed.
  auto keepOrdered = [&c, this](CQdNumericEditField<double>* lo, CQdNumericEditField<double>* hi, double* a,
                                double* b) {
    if (!lo || !hi) return;
    CQdMinMaxSubEditor<double>* pair = c.AddMinMaxSubEditor(host_, lo, hi, 0);
    lo->setNotifyChanged([lo, hi, a, b, pair] {
      (void)lo;
      if (*a > *b) {
        *b = *a;
        hi->Load();
      }
      if (pair) pair->Refresh();
    });
    hi->setNotifyChanged([lo, a, b, pair] {
      if (*b < *a) {
        *a = *b;
        lo->Load();
      }
      if (pair) pair->Refresh();
    });
  };
  keepOrdered(drLow, drHigh, &dub_.RadushkevichMin, &dub_.RadushkevichMax);
  keepOrdered(daLow, daHigh, &dub_.AstakhovMin, &dub_.AstakhovMax);
  if (CQdButtonField* b = c.AddButtonField(IDC_DUB_EDIT_OUTPUT)) b->setNotifyClicked([this] { EditSelectedOutput(); });
  outputs_ = static_cast<CQdCheckListBoxField*>(c.AddField(new CQdCheckListBoxField(IDC_DUB_OUTPUTS)));
  if (outputs_) {
    outputs_->setNotifyChecked([this] { OnOutputChecked(); });
    outputs_->setNotifyDoubleClick([this] { EditSelectedOutput(); });
  }
  if (CQdButtonField* b = c.AddButtonField(IDC_DUB_PRESSURES)) b->setNotifyClicked([this] { OnReportPressures(); });
  FillOutputList();
}

void CDubininBaseEditor::FillOutputList() {
  if (!outputs_) return;
  const int position = std::max(outputs_->GetCurSel(), 0);
  const bool was = outputs_->EnableNotify(false);
  outputs_->ResetContent();
  const int count = dub_.MethodFlags[kDUBAstakhov] ? 3 : 2;
  for (int i = 0; i < count; ++i) {
    CStr text(static_cast<unsigned>(IDS_DUB_OUTPUT_FIRST + i));
    if (text.Find(CStr(u"%")) != -1) text = FormatTextWith(text, UT_BJHPoreDim().GetLabel().ToWide());
    outputs_->AddItem(text, i, dub_.ReportFlags[static_cast<size_t>(i)] != 0);
  }
  outputs_->SetCurSel(std::min(position, count - 1), true);
  outputs_->EnableNotify(was);
  outputs_->Load();
}

int CDubininBaseEditor::SelectedOutput() const { return outputs_ ? outputs_->GetCurSel() : -1; }

void CDubininBaseEditor::OnOutputChecked() {
  const int p = SelectedOutput();
  if (p < 0 || p > 2) return;
  dub_.ReportFlags[static_cast<size_t>(p)] = outputs_->IsItemChecked(p) ? 1 : 0;
  if (host_) host_->SetModified(true);
}

// One of the two fits always stays reported: unchecking the last one
// switches the other on.
void CDubininBaseEditor::OnAstakhovChecked() {
  if (!dub_.MethodFlags[kDUBAstakhov] && !dub_.MethodFlags[kDUBRadushkevich]) {
    dub_.MethodFlags[kDUBRadushkevich] = 1;
    if (radushkevich_) radushkevich_->Load();
  }
  FillOutputList();
  OnOptionChanged();
}

void CDubininBaseEditor::OnRadushkevichChecked() {
  if (!dub_.MethodFlags[kDUBAstakhov] && !dub_.MethodFlags[kDUBRadushkevich]) {
    dub_.MethodFlags[kDUBAstakhov] = 1;
    if (astakhov_) {
      astakhov_->Load();
      // The exponent's rule follows the reloaded box.
      astakhov_->ApplyRules();
    }
  }
  FillOutputList();
  OnOptionChanged();
}

void CDubininBaseEditor::OnReportPressures() {
  if (!host_) return;
  CQdEditorBase* host = host_;
  EditDubininPressures(dub_, host_->GetWnd(), [host] { host->SetModified(true); });
}

// ---------------------------------------------------------------- dialog

CDubininDlg::CDubininDlg(CQdEditorBase* owner, CDubininReportType& report)
    : CInteractiveModalDialog(owner, IDD_DUBININ_OPTIONS, &report), CDubininBaseEditor(this, report), owner_(owner) {
  BuildFields(*this);
  SetOpenCallback([this] { FillOutputList(); });
}

CDubininDlg::~CDubininDlg() = default;

void CDubininDlg::EditAdsorbateParameters() {
  // Each value edited in the table reaches the owner's report at once.
  RunDubininAdsDialog(dub_.AdsorbateParameters, owner_, [owner = owner_] {
    if (auto* page = dynamic_cast<CInteractiveReportPage*>(owner)) page->OnOptionsChanged();
  });
}

void CDubininDlg::EditSelectedOutput() {
  const int p = SelectedOutput();
  if (p == 0) {
    if (EditColumns(dub_.Columns, GetWnd(), dub_.GetDisplayName())) SetModified(true);
  } else if (p == 1) {
    CDubininIsoDlg dlg(GetWnd(), owner_, dub_.IsothermPlot);
    dlg.RunModal();
  } else if (p == 2) {
    CDubininPlotDlg dlg(GetWnd(), owner_, dub_.DistributionPlot);
    dlg.RunModal();
  }
}

// ---------------------------------------------------------------- form view

DubininEditor::DubininEditor(CDubininReportType& report, CContainer* frame)
    : CQdEditor(IDD_DUBININ_OPTIONS, frame, &report, report.GetFileSpec()), CDubininBaseEditor(this, report) {
  BuildFields(*this);
  InitFields();
  FillOutputList();
  RefreshSampleStatus(false);
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

DubininEditor::~DubininEditor() = default;

void DubininEditor::EditAdsorbateParameters() { lastChild_ = OpenDubininAdsorbatePage(*this, dub_, {}); }

void DubininEditor::EditSelectedOutput() {
  const int p = SelectedOutput();
  if (p == 0) {
    plat::Window* parent = plat::GetMainWindow();
    if (EditColumns(dub_.Columns, parent ? parent : GetWnd(), dub_.GetDisplayName())) SetModified(true);
    return;
  }
  if (p != 1 && p != 2) return;
  const int templateId = p == 1 ? IDD_DUBININ_ISO_PLOT : IDD_DUBININ_PLOT;
  int index = -1;
  bool open = false;
  CContainer* child = ChildFor(*this, templateId, false, index, open);
  lastChild_ = child ? index : -1;
  if (!child || open) return;
  if (p == 1)
    new DubininIsoEditor(dub_.IsothermPlot, child, dub_.GetFileSpec());
  else
    new DubininPlotEditor(dub_.DistributionPlot, child, dub_.GetFileSpec());
  ShowNewPage(*this, child, index);
}

// ---------------------------------------------------------------- interactive

CDubininInteractiveEditor::CDubininInteractiveEditor(CQdEditor& page, CDubininReportType& report, int mode,
                                                     CReportType* isotherm, std::shared_ptr<GADList> data,
                                                     ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(&page, plat::Size{600, 400}, &report, isotherm, std::move(data), settings, std::move(hooks)),
      CDubininBaseEditor(&page, report),
      page_(page),
      mode_(mode == 1 ? 1 : 0) {}

CDubininInteractiveEditor::~CDubininInteractiveEditor() = default;

void CDubininInteractiveEditor::Start() {
  BuildFields(page_);
  // The Radushkevich fit has no exponent to choose.
  if (mode_ == 0)
    if (plat::Window* w = page_.GetWnd())
      for (int id : {IDC_DUB_SEARCH_EXPONENT, IDC_DUB_EXPONENT_LABEL, IDC_DUB_EXPONENT})
        if (plat::Window* control = w->GetDlgItem(id)) control->ShowWindow(false);
  dub_.DoPlotReport(*GetDataSets(), dub_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(2, 0.5);
  // In the Astakhov view a dragged range is applied only when the window
  // forces it: its x scale moves with every recalculated exponent.
  CreateGraphRangeWin(0, mode_ != 1);
  SelectFitRange();
  StartEditing(mode_ != 1);
}

void CDubininInteractiveEditor::SelectFitRange() {
  const double low = mode_ == 1 ? dub_.AstakhovMin : dub_.RadushkevichMin;
  const double high = mode_ == 1 ? dub_.AstakhovMax : dub_.RadushkevichMax;
  // x falls as the pressure rises.
  SetGraphRange(0, dub_.RelativePressureToX(high, mode_), dub_.RelativePressureToX(low, mode_));
}

void CDubininInteractiveEditor::OnGraphRangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  const double a = dub_.XToRelativePressure(low, mode_);
  const double b = dub_.XToRelativePressure(high, mode_);
  dub_.SetFitRange(mode_, std::min(a, b), std::max(a, b));
  MarkModified();
  Recalculate();
}

void CDubininInteractiveEditor::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
  // The Astakhov graph's x depends on the exponent just computed.
  if (mode_ == 1) SelectFitRange();
}

void CDubininInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) dub_.BuildEditorGraph(graph, *GetDataSets(), mode_);
}

void CDubininInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) dub_.FillEditorGraph(graph, *GetDataSets(), mode_);
}

void CDubininInteractiveEditor::FillPageTable(CReportOptionsTable& table) {
  dub_.AddEditorResultRows(table, *GetDataSets(), mode_);
}

void CDubininInteractiveEditor::OnUnitSelectionChange() {
  SelectFitRange();
  CInteractiveReport::OnUnitSelectionChange();
}

void CDubininInteractiveEditor::EditAdsorbateParameters() {
  OpenDubininAdsorbatePage(page_, dub_, [this] { Recalculate(); });
}

// ---------------------------------------------------------------- install

void InstallDubininEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* dub = dynamic_cast<CDubininReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!dub || !container || !GetDialogTemplateSize(IDD_DUBININ_OPTIONS).created) return false;
    new DubininEditor(*dub, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t view) {
    if (!dynamic_cast<CDubininReportType*>(&report)) return false;
    const int mode = view == 1 ? 1 : 0;
    return OpenInteractiveReportPage(
        IDD_DUBININ_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [mode](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto& dub = static_cast<CDubininReportType&>(c.report);
          auto editor = std::make_unique<CDubininInteractiveEditor>(c.page, dub, mode, c.isotherm, c.data,
                                                                   c.settings, c.hooks);
          if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) c.page.DisableAllFields();
          editor->Start();
          return editor;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* dub = dynamic_cast<CDubininReportType*>(&report);
    if (!dub || !GetDialogTemplateSize(IDD_DUBININ_OPTIONS).created) return false;
    CDubininDlg dlg(CInteractiveReportPage::Of(editor), *dub);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CDubininReportType::kListId, std::move(editors));
}
