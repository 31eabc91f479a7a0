#include "gasads/ui/TPlotEditor.h"

#include <algorithm>
#include <cmath>

#include "core/AdsorptionQuantities.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/RawNumericField.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"

// ---------------------------------------------------------------- range rules

namespace NTPlotRange {

SRange LowerChanged(SRange r) {
  if (r.upper > r.lower) return r;
  if (r.lower + kStep > kMaximum) return {kMaximum - kStep, kMaximum};
  return {r.lower, r.lower + kStep};
}

SRange UpperChanged(SRange r) {
  if (r.lower < r.upper) return r;
  if (r.upper - kStep < 0) return {0, kStep};
  return {r.upper - kStep, r.upper};
}

SRange ClampForGraph(SRange r) {
  const CFmtNum& f = ThicknessFmt();
  auto hold = [&f](double v) {
    const double rounded = std::round(v * 1e4) / 1e4;
    return rounded >= f.minimum && rounded <= f.maximum ? std::clamp(v, f.minimum, f.maximum) : v;
  };
  return {hold(r.lower), hold(r.upper)};
}

}  // namespace NTPlotRange

// ---------------------------------------------------------------- field list

namespace {

using TF = CThicknessFunction;

CQdNumericEditField<double>* Number(CQdFieldContainerBase& c, int id, double* value, int width, int decimals,
                                    int label, int unit, const CUnits& units, double lo, double hi) {
  CQdNumericEditField<double>* f = AddRawNumericField(c, id, value, width, decimals, label, unit, units);
  if (f) f->SetRange(lo, hi);
  return f;
}

void Reload(CQdField* f) {
  if (f) f->Load();
}

}  // namespace

STPlotFields BuildTPlotFields(CQdFieldContainerBase& c, CQdEditorBase* editor, CTPlotReportType& t,
                              STPlotHooks hooks) {
  STPlotFields out;
  auto changed = [hooks](auto* f) {
    if (f && hooks.changed) f->setNotifyChanged(hooks.changed);
    return f;
  };
  changed(static_cast<CQdRadioField*>(
      c.AddField(new CQdRadioField(IDC_TPLOT_EQ_FIRST, IDC_TPLOT_EQ_LAST, MakeFieldData(&t.equationType)))));
  if (CQdButtonField* b = c.AddButtonField(IDC_TPLOT_EDIT_EQ))
    b->setNotifyClicked([hooks] {
      if (hooks.editEquation) hooks.editEquation();
    });
  auto* source = changed(static_cast<CQdRadioField*>(c.AddField(
      new CQdRadioField(IDC_TPLOT_SOURCE_BET, IDC_TPLOT_SOURCE_ENTERED, MakeFieldData(&t.totalAreaSource)))));
  const CFmtNum& area = SurfaceAreaFmt();
  auto* entered = changed(Number(c, IDC_TPLOT_AREA, &t.enteredArea, area.editSpec.width, area.editSpec.decimals,
                                 IDC_TPLOT_AREA_LABEL, 0, area.units, area.minimum, area.maximum));
  if (entered) entered->updateImmediately = true;
  auto* factor = changed(Number(c, IDC_TPLOT_FACTOR, &t.correctionFactor, 5, 3, IDC_TPLOT_FACTOR_LABEL, 0, CUnits(),
                                0.1, 1.0));
  if (factor) factor->updateImmediately = true;
  if (CQdButtonField* b = c.AddButtonField(IDC_TPLOT_PRESSURES))
    b->setNotifyClicked([hooks] {
      if (hooks.pressures) hooks.pressures();
    });
  out.lower = Number(c, IDC_TPLOT_LOWER, &t.lowerThickness, 8, 4, IDC_TPLOT_LOWER_LABEL, IDC_TPLOT_LOWER_UNIT,
                     UT_SmallLength(), 0, NTPlotRange::kMaximum);
  out.upper = Number(c, IDC_TPLOT_UPPER, &t.upperThickness, 8, 4, 0, IDC_TPLOT_UPPER_UNIT, UT_SmallLength(), 0,
                     NTPlotRange::kMaximum);
  c.AddShortCheckField(reinterpret_cast<short&>(t.tableFlag), IDC_TPLOT_TABULAR);
  CQdCheckField* plot = c.AddShortCheckField(reinterpret_cast<short&>(t.graphFlag), IDC_TPLOT_PLOT);
  CQdCheckField* overlay = c.AddShortCheckField(reinterpret_cast<short&>(t.plot.Flag(kPlotAllDataSets)),
                                                IDC_TPLOT_OVERLAY);
  CQdCheckField* autoX = c.AddShortCheckField(reinterpret_cast<short&>(t.plot.Flag(kPlotAutoX)), IDC_TPLOT_AUTO_X);
  auto* x0 = Number(c, IDC_TPLOT_X_MIN, &t.plot.Corner(kPlotMinCorner).x, 11, 4, IDC_TPLOT_X_MIN_LABEL, 0,
                    UT_SmallLength(), 0, 99999);
  auto* x1 = Number(c, IDC_TPLOT_X_MAX, &t.plot.Corner(kPlotMaxCorner).x, 11, 4, 0, IDC_TPLOT_X_UNIT, UT_SmallLength(),
                    0, 99999);
  CQdCheckField* autoY = c.AddShortCheckField(reinterpret_cast<short&>(t.plot.Flag(kPlotAutoY)), IDC_TPLOT_AUTO_Y);
  const double yLimit = VolumeAdsFmt().maximum;
  auto* y0 = Number(c, IDC_TPLOT_Y_MIN, &t.plot.Corner(kPlotMinCorner).y, 11, 4, IDC_TPLOT_Y_MIN_LABEL, 0,
                    UT_GasAmountAdsorbed(), -yLimit, yLimit);
  auto* y1 = Number(c, IDC_TPLOT_Y_MAX, &t.plot.Corner(kPlotMaxCorner).y, 11, 4, 0, IDC_TPLOT_Y_UNIT,
                    UT_GasAmountAdsorbed(), -yLimit, yLimit);

  // The entered area counts only while it is the chosen source.
  if (source && entered) source->EnableWhenSelected(entered, IDC_TPLOT_SOURCE_ENTERED, false);
  for (CQdField* f : {static_cast<CQdField*>(overlay), static_cast<CQdField*>(autoX), static_cast<CQdField*>(autoY)})
    if (plot && f) plot->EnableWhenChecked(f, true);
  auto disableWhen = [](CQdCheckField* box, CQdField* a, CQdField* b) {
    if (!box) return;
    if (a) box->DisableWhenChecked(a, false);
    if (b) box->DisableWhenChecked(b, false);
  };
  disableWhen(autoX, x0, x1);
  disableWhen(autoY, y0, y1);
  if (out.lower && out.upper) out.range = c.AddMinMaxSubEditor(editor, out.lower, out.upper, 0);
  if (x0 && x1) c.AddMinMaxSubEditor(editor, x0, x1, 0);
  if (y0 && y1) c.AddMinMaxSubEditor(editor, y0, y1, 0);

  // Each end of the thickness range keeps the other on its side; the new
  // range is used at the next recalculation.
  const STPlotFields fields = out;
  auto apply = [&t, fields](NTPlotRange::SRange r) {
    t.SetThicknessRange(r.lower, r.upper);
    Reload(fields.lower);
    Reload(fields.upper);
    if (fields.range) fields.range->Refresh();
  };
  if (out.lower)
    out.lower->setNotifyChanged([&t, apply] { apply(NTPlotRange::LowerChanged({t.lowerThickness, t.upperThickness})); });
  if (out.upper)
    out.upper->setNotifyChanged([&t, apply] { apply(NTPlotRange::UpperChanged({t.lowerThickness, t.upperThickness})); });
  return out;
}

// ---------------------------------------------------------------- dialog

namespace {

// The report pressures (range and points, no interpolation table) through
// the report type's own operation; the installed runner takes its place.
void EditTPlotPressures(CTPlotReportType& tplot, plat::Window* window, std::function<void()> markModified) {
  if (CTPlotDlg::PressuresRunner()) {
    CTPlotDlg::PressuresRunner()(tplot, window);
    return;
  }
  tplot.EditReportPressures(window, tplot.GetPressureRange(), nullptr, nullptr, markModified);
}

}  // namespace

std::function<void(CTPlotReportType&, plat::Window*)>& CTPlotDlg::PressuresRunner() {
  static std::function<void(CTPlotReportType&, plat::Window*)> runner;
  return runner;
}

CTPlotDlg::CTPlotDlg(CQdEditorBase* editor, CTPlotReportType& tplot)
    : CInteractiveModalDialog(editor, IDD, &tplot), tplot_(tplot) {
  STPlotHooks hooks;
  hooks.editEquation = [this] { EditEquation(); };
  hooks.pressures = [this] { EditTPlotPressures(tplot_, GetWnd(), {}); };
  fields_ = BuildTPlotFields(*this, this, tplot_, hooks);
}

bool CTPlotDlg::EditEquation() {
  const auto kind = tplot_.equationType;
  if (kind < TF::Halsey || kind > TF::KrukJaroniecSayari) return false;
  Equation& eq = tplot_.GetEquation(kind);
  if (kind == TF::UserDefined) {
    return RunThicknessCurveDialog(GetWnd(), GetEditor(), eq);
  }
  CThicknessEqDlg dlg(GetWnd(), GetEditor(), eq);
  return dlg.RunModal();
}

// ---------------------------------------------------------------- form view

TPlotEditor::TPlotEditor(CTPlotReportType& tplot, CContainer* frame, int templateId)
    : CQdEditor(templateId, frame, &tplot, tplot.GetFileSpec()), tplot_(tplot) {
  if (frame && frame->Exists()) frameText_ = CStr(frame->GetWindowText());
  STPlotHooks hooks;
  hooks.editEquation = [this] { EditEquation(); };
  hooks.pressures = [this] { OnReportPressures(); };
  hooks.changed = [this] { OnOptionsChanged(); };
  fields_ = BuildTPlotFields(*this, this, tplot_, hooks);
  InitFields();
  RefreshSampleStatus(false);
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

void TPlotEditor::OnOptionsChanged() {
  if (optionsChanged_) optionsChanged_();
}

void TPlotEditor::OnReportPressures() {
  EditTPlotPressures(tplot_, GetWnd(), [this] { SetModified(true); });
}

int TPlotEditor::EditEquation() {
  return OpenThicknessEquationPage(*this, tplot_, frameText_, [this] { OnOptionsChanged(); }, &equationPage_);
}

int OpenThicknessEquationPage(CQdEditor& owner, CTPlotReportType& tplot, const CStr& frameText,
                              std::function<void()> recalc, CQdEditor** tracked) {
  const auto kind = tplot.equationType;
  const int templateId = NThicknessEq::TemplateId(kind);
  auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame());
  if (!doc || templateId == 0) return -1;
  // One window per equation page: a second press shows the open one.
  if (const int open = doc->FindChildWithPage(templateId); open >= 0) {
    doc->ShowChild(open, true);
    doc->ActivateChild(open);
    return open;
  }
  if (!GetDialogTemplateSize(templateId).created) return -1;
  const int index = doc->AddChild(&owner, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return -1;
  Equation& eq = tplot.GetEquation(kind);
  CQdEditor* page = kind == TF::UserDefined
                        ? CreateThicknessCurvePage(eq, child, frameText, tplot.GetFileSpec(), std::move(recalc))
                        : new EquationEditor(eq, child, tplot.GetFileSpec(), std::move(recalc));
  if (tracked) {
    *tracked = page;
    page->SetClosingCallback([tracked, page] {
      if (*tracked == page) *tracked = nullptr;
    });
  }
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  return index;
}

// ---------------------------------------------------------------- interactive

CTPlotInteractiveEditor::CTPlotInteractiveEditor(plat::Window* host, CTPlotReportType& tplot, CReportType* isotherm,
                                     std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(host, plat::Size{600, 400}, &tplot, isotherm, std::move(data), settings, std::move(hooks)),
      tplot_(tplot) {}

void CTPlotInteractiveEditor::SelectStoredRange() {
  // The range windows keep the axis's stored units (angstroms) and show them
  // in the displayed unit.
  const NTPlotRange::SRange r = NTPlotRange::ClampForGraph({tplot_.lowerThickness, tplot_.upperThickness});
  SetGraphRange(0, r.lower, r.upper);
}

void CTPlotInteractiveEditor::Start() {
  tplot_.DoPlotReport(*GetDataSets(), tplot_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(2, 0.5);
  CreateGraphRangeWin(0, true);
  SelectStoredRange();
  StartEditing(true);
}

void CTPlotInteractiveEditor::OnGraphRangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  // The window reports the range in stored units whatever unit it shows.
  tplot_.SetThicknessRange(low, high);
  if (rangeShown_) rangeShown_();
  MarkModified();
  Recalculate();
}

void CTPlotInteractiveEditor::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

void CTPlotInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) tplot_.BuildEditorGraph(graph, *GetDataSets());
}

void CTPlotInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) tplot_.RefreshCurves(graph, *GetDataSets());
}

void CTPlotInteractiveEditor::FillPageTable(CReportOptionsTable& table) { tplot_.AddResultRows(table, *GetDataSets()); }

void CTPlotInteractiveEditor::OnUnitSelectionChange() {
  SelectStoredRange();
  CInteractiveReport::OnUnitSelectionChange();
}

// ---------------------------------------------------------------- install

void InstallTPlotEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* tplot = dynamic_cast<CTPlotReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!tplot || !container || !GetDialogTemplateSize(TPlotEditor::IDD).created) return false;
    auto* page = new TPlotEditor(*tplot, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    (void)page;
    return true;
  };
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t) {
    if (!dynamic_cast<CTPlotReportType*>(&report)) return false;
    const CStr frameText = parent && parent->Exists() ? CStr(parent->GetWindowText()) : CStr();
    return OpenInteractiveReportPage(
        TPlotEditor::IDD_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [frameText](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto& tplot = static_cast<CTPlotReportType&>(c.report);
          auto editor = std::make_unique<CTPlotInteractiveEditor>(&c.page, tplot, c.isotherm, c.data, c.settings, c.hooks);
          CInteractiveReportPage* page = &c.page;
          STPlotHooks hooks;
          hooks.changed = [page] { page->OnOptionsChanged(); };
          hooks.pressures = [&tplot, page] {
            EditTPlotPressures(tplot, page->GetWnd(), [page] {
              page->SetModified(true);
              page->OnOptionsChanged();
            });
          };
          hooks.editEquation = [&tplot, page, frameText] {
            OpenThicknessEquationPage(*page, tplot, frameText, [page] { page->OnOptionsChanged(); }, nullptr);
          };
          const STPlotFields fields = BuildTPlotFields(c.page, &c.page, tplot, hooks);
          editor->SetRangeShown([fields] {
            Reload(fields.lower);
            Reload(fields.upper);
            if (fields.range) fields.range->Refresh();
          });
          if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) c.page.DisableAllFields();
          editor->Start();
          return editor;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* tplot = dynamic_cast<CTPlotReportType*>(&report);
    if (!tplot || !GetDialogTemplateSize(CTPlotDlg::IDD).created) return false;
    // Over the interactive page: OK marks it modified and its fields show
    // the options as they now are.
    CTPlotDlg dlg(CInteractiveReportPage::Of(editor), *tplot);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CTPlotReportType::kListId, std::move(editors));
}
