#include "gasads/ui/BJHEditor.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/UnitText.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/ui/AdsParamEditor.h"
#include "gasads/ui/BJHPlotEditor.h"
#include "gasads/ui/BJHTabularEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/RawNumericField.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

using TF = CThicknessFunction;

namespace NBJHRange {

SRange FromDrag(double a, double b) {
  a = std::clamp(a, kMinimum, kMaximum);
  b = std::clamp(b, kMinimum, kMaximum);
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace NBJHRange

// ---------------------------------------------------------------- curves

void CopyCurveToEquation(const Equation& curve, Equation& equation) { equation.CopyFrom(curve); }

bool CopyEquationToCurve(const Equation& equation, Equation& curve) {
  // The record counts the points in 16 bits: a longer table could not be
  // stored whole, and the points past the count would be lost unseen.
  if (equation.Function().GetTablePressures().GetCount() > UserDefinedEquation::kMaxPoints) return false;
  curve.CopyFrom(equation);
  return true;
}

namespace {

void ShowRefusedCurve(CQdEditorBase* editor) {
  if (editor) editor->ShowStatusText(CStr(static_cast<unsigned>(IDS_BJH_CURVE_TOO_LONG)));
}

void ShowAndActivate(CDocumentContainer& doc, int index) {
  doc.ShowChild(index, true);
  doc.ActivateChild(index);
}

// A new child window of the owner's frame for a page on templateId over
// key, or the open one (open is then set); null when none can be made.
CContainer* ChildFor(CQdEditor& owner, int templateId, const void* key, int& index, bool& open) {
  open = false;
  CDocumentContainer* doc = BJHDocumentFrame(owner);
  if (!doc) return nullptr;
  if ((index = NBJHPages::Find(*doc, templateId, key)) >= 0) {
    open = true;
    ShowAndActivate(*doc, index);
    return doc->GetChild(index);
  }
  if (!GetDialogTemplateSize(templateId).created) return nullptr;
  index = doc->AddChild(&owner, nullptr);
  return index >= 0 ? doc->GetChild(index) : nullptr;
}

void ShowNewPage(CQdEditor& owner, CContainer* child, int index) {
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  if (CDocumentContainer* doc = BJHDocumentFrame(owner)) doc->ActivateChild(index);
}

}  // namespace

int OpenBJHThicknessPage(CQdEditor& owner, CBJHBaseReportType& report, const CStr& frameText,
                         std::function<void()> onChanged) {
  const int kind = report.ThicknessType;
  if (kind < TF::Halsey || kind > TF::KrukJaroniecSayari) return -1;
  const int templateId = NThicknessEq::TemplateId(static_cast<TF::EType>(kind));
  int index = -1;
  bool open = false;
  Equation* curve = &report.Curve(kind);
  CContainer* child = ChildFor(owner, templateId, curve, index, open);
  if (!child || open) return child ? index : -1;
  // The page edits a copy in the thickness editors' form, written back to
  // the report at every change; the page's own handler keeps it alive.
  std::shared_ptr<Equation> equation = MakeThicknessEquation(static_cast<TF::EType>(kind));
  CopyCurveToEquation(*curve, *equation);
  CQdEditor* ownerPtr = &owner;
  auto changed = [equation, curve, ownerPtr, onChanged] {
    if (!CopyEquationToCurve(*equation, *curve)) {
      ShowRefusedCurve(ownerPtr);
      return;
    }
    if (onChanged) onChanged();
  };
  CQdEditor* page = kind == TF::UserDefined
                        ? CreateThicknessCurvePage(*equation, child, frameText, report.GetFileSpec(), changed)
                        : new EquationEditor(*equation, child, report.GetFileSpec(), changed);
  NBJHPages::Remember(page, curve);
  ShowNewPage(owner, child, index);
  return index;
}

int OpenBJHAdsorbatePage(CQdEditor& owner, CBJHBaseReportType& report, std::function<void()> onChanged) {
  const bool dh = !report.IsBJH();
  int index = -1;
  bool open = false;
  AdsParameters* table = &report.adsorbateParameters;
  CContainer* child = ChildFor(owner, dh ? IDD_DH_ADS_PARAMS : IDD_BJH_ADS_PARAMS, table, index, open);
  if (!child || open) return child ? index : -1;
  CQdEditor* page = OpenBJHAdsEditor(*table, child, dh, std::move(onChanged));
  if (!page) return -1;
  NBJHPages::Remember(page, table);
  ShowNewPage(owner, child, index);
  return index;
}

// ---------------------------------------------------------------- field set

CBJHBaseEditor::CBJHBaseEditor(CQdEditorBase* host, CBJHBaseReportType& report) : host_(host), bjh_(report) {}

CBJHBaseEditor::~CBJHBaseEditor() { *alive_ = false; }

std::function<void(CBJHBaseReportType&, plat::Window*)>& CBJHBaseEditor::PressuresRunner() {
  static std::function<void(CBJHBaseReportType&, plat::Window*)> runner;
  return runner;
}

std::function<void()> CBJHBaseEditor::Refiller() {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive] {
    if (auto a = alive.lock(); a && *a) FillOutputList();
  };
}

void CBJHBaseEditor::BuildFields(CQdFieldContainerBase& c, bool full) {
  auto changed = [this](auto* f) {
    if (f) f->setNotifyChanged([this] { OnOptionChanged(); });
  };
  auto radio = [&c](int first, int last, auto* member) {
    return static_cast<CQdRadioField*>(c.AddField(new CQdRadioField(first, last, MakeFieldData(member))));
  };
  changed(radio(IDC_BJH_CURVE_FIRST, IDC_BJH_CURVE_LAST, &bjh_.ThicknessType));
  if (CQdButtonField* b = c.AddButtonField(IDC_BJH_EDIT_CURVE)) b->setNotifyClicked([this] { EditThicknessEquation(); });
  changed(c.AddShortCheckField(reinterpret_cast<short&>(bjh_.DerivativeAtBoundaries), IDC_BJH_CAPTIONS));
  if (bjh_.IsBJH()) {
    kelvin_ = AddRawNumericField(c, IDC_BJH_KELVIN, &bjh_.kelvinFraction, 4, 2, IDC_BJH_KELVIN_LABEL, 0, CUnits());
    if (kelvin_ && bjh_.IsAdsorption()) {
      kelvin_->SetRange(0.0, 1.0);
      kelvin_->updateImmediately = true;
      changed(kelvin_);
    }
    changed(radio(IDC_BJH_CORRECTION_FIRST, IDC_BJH_CORRECTION_LAST, &bjh_.correction));
  }
  changed(radio(IDC_BJH_CUM_FIRST, IDC_BJH_CUM_LAST, &bjh_.CumulativeOrder));
  if (CQdButtonField* b = c.AddButtonField(IDC_BJH_ADSORBATE)) b->setNotifyClicked([this] { EditAdsorbateParameters(); });
  if (!full) return;

  const CUnits units = PoreSizeFmt().units;
  auto* lo = AddRawNumericField(c, IDC_BJH_MIN_SIZE, &bjh_.MinPoreWidth, 9, 3, 0, IDC_BJH_MIN_UNIT, units);
  auto* hi = AddRawNumericField(c, IDC_BJH_MAX_SIZE, &bjh_.MaxPoreWidth, 9, 3, 0, IDC_BJH_MAX_UNIT, units);
  if (lo) lo->SetRange(1.0, 99999.8);
  if (hi) hi->SetRange(11.1, 99999.9);
  if (lo && hi) {
    c.AddMinMaxSubEditor(host_, lo, hi, 0);
    KeepPairOrdered(lo, hi, bjh_.MinPoreWidth, bjh_.MaxPoreWidth);
  }
  const bool bjh = bjh_.IsBJH();
  const unsigned minBase = bjh ? IDS_BJH_MIN_RADIUS : IDS_DH_MIN_RADIUS;
  const unsigned maxBase = bjh ? IDS_BJH_MAX_RADIUS : IDS_DH_MAX_RADIUS;
  // Choices 30 radius, 31 diameter, 29 width, in the order of the strings.
  c.AddField(new CUnitText(IDC_BJH_MIN_LABEL, UnitSelection_BJHPoreDim(),
                           {CUnitText::SChoiceText{30, minBase}, {31, minBase + 1}, {29, minBase + 2}}));
  c.AddField(new CUnitText(IDC_BJH_MAX_LABEL, UnitSelection_BJHPoreDim(),
                           {CUnitText::SChoiceText{30, maxBase}, {31, maxBase + 1}, {29, maxBase + 2}}));
  if (CQdButtonField* b = c.AddButtonField(IDC_BJH_EDIT_OUTPUT)) b->setNotifyClicked([this] { EditSelectedOutput(); });
  if (CQdButtonField* b = c.AddButtonField(IDC_BJH_PRESSURES)) b->setNotifyClicked([this] { OnReportPressures(); });
  outputs_ = static_cast<CQdCheckListBoxField*>(c.AddField(new CQdCheckListBoxField(IDC_BJH_OUTPUTS)));
  if (outputs_) {
    outputs_->setNotifyChecked([this] { OnOutputChecked(); });
    outputs_->setNotifyDoubleClick([this] { EditSelectedOutput(); });
  }
}

int CBJHBaseEditor::SelectedOutput() const { return outputs_ ? outputs_->GetCurSel() : -1; }

void CBJHBaseEditor::FillOutputList() {
  if (!outputs_) return;
  const int position = std::max(outputs_->GetCurSel(), 0);
  outputs_->ResetContent();
  const unsigned tabular = bjh_.IsBJH() ? IDS_BJH_TABULAR_ROW : IDS_DH_TABULAR_ROW;
  outputs_->AddItem(CStr(tabular), 0, bjh_.reportFlags[0] != 0);
  for (int i = 0; i < CBJHBaseReportType::kPlotCount; ++i)
    outputs_->AddItem(NBJHPlot::GetOverlayName(bjh_.GetPlotData(i).yData), i + 1,
                      bjh_.reportFlags[static_cast<size_t>(i + 1)] != 0);
  const bool was = outputs_->EnableNotify(false);
  outputs_->SetCurSel(position, true);
  outputs_->EnableNotify(was);
  outputs_->Load();
}

void CBJHBaseEditor::OnOutputChecked() {
  if (!outputs_) return;
  const int p = outputs_->GetCurSel();
  if (p < 0 || p > CBJHBaseReportType::kPlotCount) return;
  bjh_.reportFlags[static_cast<size_t>(p)] = outputs_->IsItemChecked(p) ? 1 : 0;
  if (host_) host_->SetModified(true);
}

void CBJHBaseEditor::ShowKelvinFraction() {
  if (!bjh_.IsBJH() || !host_) return;
  const bool show = bjh_.IsAdsorption();
  if (kelvin_) kelvin_->Show(show);
  if (plat::Window* w = host_->GetWnd())
    if (plat::Window* label = w->GetDlgItem(IDC_BJH_KELVIN_LABEL)) label->ShowWindow(show);
}

void CBJHBaseEditor::OnReportPressures() {
  if (!host_) return;
  if (PressuresRunner()) {
    PressuresRunner()(bjh_, host_->GetWnd());
    return;
  }
  // The report type's own dialog, without an interpolation table; OK marks
  // the host modified.
  CQdEditorBase* host = host_;
  bjh_.EditReportPressures(host_->GetWnd(), bjh_.GetPressureRange(), nullptr, nullptr,
                         [host] { host->SetModified(true); });
}

// ---------------------------------------------------------------- dialog

CBJHDlg::CBJHDlg(CQdEditorBase* owner, CBJHBaseReportType& report)
    : CInteractiveModalDialog(owner, report.GetOptionsTemplateId(), &report),
      CBJHBaseEditor(this, report),
      owner_(owner) {
  BuildFields(*this, true);
  SetOpenCallback([this] {
    SetTitle(FormatTextWith(GetTitle(), CStr(bjh_.GetLongNameId()).ToWide()));
    FillOutputList();
    ShowKelvinFraction();
  });
}

CBJHDlg::~CBJHDlg() = default;

void CBJHDlg::EditThicknessEquation() {
  const int kind = bjh_.ThicknessType;
  if (kind < TF::Halsey || kind > TF::KrukJaroniecSayari) return;
  Equation& curve = bjh_.Curve(kind);
  std::unique_ptr<Equation> copy = MakeThicknessEquation(static_cast<TF::EType>(kind));
  Equation& equation = *copy;
  CopyCurveToEquation(curve, equation);
  bool ok;
  if (kind == TF::UserDefined) {
    ok = RunThicknessCurveDialog(GetWnd(), owner_, equation);
  } else {
    CThicknessEqDlg dlg(GetWnd(), owner_, equation);
    ok = dlg.RunModal();
  }
  if (ok && !CopyEquationToCurve(equation, curve)) ShowRefusedCurve(this);
}

void CBJHDlg::EditAdsorbateParameters() {
  // Each value edited in the table reaches the owner's report at once.
  RunBJHAdsDialog(bjh_.adsorbateParameters, owner_, !bjh_.IsBJH(), [owner = owner_] {
    if (auto* page = dynamic_cast<CInteractiveReportPage*>(owner)) page->OnOptionsChanged();
  });
}

void CBJHDlg::EditSelectedOutput() {
  const int p = SelectedOutput();
  if (p < 0 || p > CBJHBaseReportType::kPlotCount) return;
  if (p == 0) {
    CBJHTabularDlg dlg(GetWnd(), owner_, bjh_);
    dlg.RunModal();
    return;
  }
  CBJHPlotDlg dlg(GetWnd(), owner_, bjh_, bjh_.GetPlotData(p - 1), Refiller());
  dlg.RunModal();
}

// ---------------------------------------------------------------- form view

CBJHEditor::CBJHEditor(CBJHBaseReportType& report, CContainer* frame)
    : CQdEditor(report.GetOptionsTemplateId(), frame, &report, report.GetFileSpec()), CBJHBaseEditor(this, report) {
  if (frame && frame->Exists()) frameText_ = CStr(frame->GetWindowText());
  SetTitle(FormatTextWith(TemplateCaption(static_cast<int>(bjh_.GetOptionsTemplateId())),
                          CStr(bjh_.GetLongNameId()).ToWide()));
  BuildFields(*this, true);
  ShowKelvinFraction();
  InitFields();
  FillOutputList();
  RefreshSampleStatus(false);
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

CBJHEditor::~CBJHEditor() = default;

void CBJHEditor::EditThicknessEquation() { lastChild_ = OpenBJHThicknessPage(*this, bjh_, frameText_, {}); }

void CBJHEditor::EditAdsorbateParameters() { lastChild_ = OpenBJHAdsorbatePage(*this, bjh_, {}); }

void CBJHEditor::EditSelectedOutput() {
  const int p = SelectedOutput();
  if (p < 0 || p > CBJHBaseReportType::kPlotCount) return;
  lastChild_ = p == 0 ? OpenBJHTabularPage(*this, bjh_) : OpenBJHPlotPage(*this, bjh_, p, Refiller());
}

// ---------------------------------------------------------------- interactive

CBJHInteractiveEditor::CBJHInteractiveEditor(CQdEditor& page, CBJHBaseReportType& report, CReportType* isotherm,
                                             std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(&page, plat::Size{600, 400}, &report, isotherm, std::move(data), settings, std::move(hooks)),
      CBJHBaseEditor(&page, report),
      page_(page) {
  if (CContainer* frame = page.GetDocumentFrame(); frame && frame->Exists()) frameText_ = CStr(frame->GetWindowText());
}

CBJHInteractiveEditor::~CBJHInteractiveEditor() = default;

void CBJHInteractiveEditor::SelectStoredRange() {
  // The range windows take the axis's stored unit and show the displayed one.
  const NBJHRange::SRange r = NBJHRange::FromDrag(bjh_.GetMinPoreWidth(), bjh_.GetMaxPoreWidth());
  SetGraphRange(0, r.lower, r.upper);
  SetGraphRange(2, r.lower, r.upper);
}

void CBJHInteractiveEditor::Start() {
  bjh_.DoPlotReport(*GetDataSets(), bjh_.GetDataSetCount(*GetDataSets()));
  CreateGraphRangeWin(0, true);
  CreateGraphRangeWin(2, true);
  SelectStoredRange();
  StartEditing(true);
}

void CBJHInteractiveEditor::OnGraphRangeChanged(int pane, double low, double high) {
  if (pane != 0 && pane != 2) return;
  const NBJHRange::SRange r = NBJHRange::FromDrag(low, high);
  // Both graphs show the range, whichever was dragged.
  SetGraphRange(0, r.lower, r.upper);
  SetGraphRange(2, r.lower, r.upper);
  bjh_.SetPoreWidthRange(r.lower, r.upper);
  MarkModified();
  Recalculate();
}

void CBJHInteractiveEditor::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

namespace {

constexpr int kXAxis = 1;

// Pane 0 shows the pore volume, pane 2 the pore area.
bool VolumePane(int pane) { return pane == 0; }

}  // namespace

void CBJHInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 && pane != 2) return;
  bjh_.BuildInteractiveGraph(VolumePane(pane), graph, *GetDataSets());
  // The range windows work on the axis's stored widths (Å) and show the
  // displayed unit; the axis then adds that unit to its title itself.
  if (CReportGraphAxis* x = graph.GetAxis(kXAxis)) {
    x->SetTitle(CFormattedText(
        FormatTextWith(CStr(static_cast<unsigned>(IDS_BJH_AXIS_PORE)), UnitSelection_BJHPoreDim()->GetChoiceLabel().ToWide())));
    x->SetUnits(PoreSizeFmt().units);
  }
}

void CBJHInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 && pane != 2) return;
  bjh_.FillInteractiveGraphs(VolumePane(pane), graph, *GetDataSets());
  if (CReportGraphAxis* x = graph.GetAxis(kXAxis))
    x->SetTitle(CFormattedText(
        FormatTextWith(CStr(static_cast<unsigned>(IDS_BJH_AXIS_PORE)), UnitSelection_BJHPoreDim()->GetChoiceLabel().ToWide())));
}

void CBJHInteractiveEditor::OnUnitSelectionChange() {
  SelectStoredRange();
  CInteractiveReport::OnUnitSelectionChange();
}

void CBJHInteractiveEditor::EditThicknessEquation() {
  CQdEditor* page = &page_;
  OpenBJHThicknessPage(page_, bjh_, frameText_, [this, page] {
    (void)page;
    Recalculate();
  });
}

void CBJHInteractiveEditor::EditAdsorbateParameters() {
  OpenBJHAdsorbatePage(page_, bjh_, [this] { Recalculate(); });
}

// ---------------------------------------------------------------- install

namespace {

constexpr uint16_t kListIds[] = {106, 107, 120, 121};

int InteractiveTemplate(const CBJHBaseReportType& report) {
  return report.IsBJH() ? IDD_BJH_INTERACTIVE : IDD_DH_INTERACTIVE;
}

}  // namespace

void InstallBJHEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* bjh = dynamic_cast<CBJHBaseReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!bjh || !container || !GetDialogTemplateSize(static_cast<int>(bjh->GetOptionsTemplateId())).created)
      return false;
    new CBJHEditor(*bjh, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t) {
    auto* bjh = dynamic_cast<CBJHBaseReportType*>(&report);
    if (!bjh) return false;
    return OpenInteractiveReportPage(
        InteractiveTemplate(*bjh), report, parent, isotherm, std::move(generator),
        [](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto& r = static_cast<CBJHBaseReportType&>(c.report);
          auto editor = std::make_unique<CBJHInteractiveEditor>(c.page, r, c.isotherm, c.data, c.settings, c.hooks);
          editor->BuildFields(c.page, false);
          editor->ShowKelvinFraction();
          if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) c.page.DisableAllFields();
          editor->Start();
          return editor;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* bjh = dynamic_cast<CBJHBaseReportType*>(&report);
    if (!bjh || !GetDialogTemplateSize(static_cast<int>(bjh->GetOptionsTemplateId())).created) return false;
    // Over the interactive page: OK marks it modified and its fields show
    // the options as they now are.
    CBJHDlg dlg(CInteractiveReportPage::Of(editor), *bjh);
    return dlg.RunModal();
  };
  for (uint16_t id : kListIds) CReportType::SetEditors(id, editors);
}
