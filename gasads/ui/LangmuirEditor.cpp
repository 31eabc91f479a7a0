#include "gasads/ui/LangmuirEditor.h"

#include <algorithm>

#include "core/AdsorptionQuantities.h"
#include "core/UnitTypes.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/GAD.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/RawNumericField.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

// The Langmuir transform (pressure over quantity adsorbed) as its number
// format shows it, with both signs.
constexpr double kTransformLimit = 99999.999;

CQdCheckField* Check(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

CQdNumericEditField<double>* Number(CQdFieldContainerBase& c, int id, double* value, int width, int decimals,
                                    int label, int unit, const CUnits& units, double lo, double hi) {
  CQdNumericEditField<double>* f = AddRawNumericField(c, id, value, width, decimals, label, unit, units);
  if (f) f->SetRange(lo, hi);
  return f;
}

}  // namespace

void BuildLangmuirFields(CQdFieldContainerBase& c, CQdEditorBase* editor, CLangmuirReportType& r,
                         std::function<void()> onPressures) {
  using L = CLangmuirReportType;
  const double yLimit = VolumeAdsFmt().maximum;
  Check(c, r.outputs[L::kResultsPage], IDC_LANG_TABULAR);
  CQdCheckField* plot = Check(c, r.outputs[L::kTransformPage], IDC_LANG_PLOT);
  CQdCheckField* plotOverlay = Check(c, r.flags[L::kTransformOverlays], IDC_LANG_PLOT_OVERLAY);
  CQdCheckField* plotAutoX = Check(c, r.flags[L::kTransformAutoX], IDC_LANG_PLOT_AUTO_X);
  CQdCheckField* plotAutoY = Check(c, r.flags[L::kTransformAutoY], IDC_LANG_PLOT_AUTO_Y);
  auto* px0 = Number(c, IDC_LANG_PLOT_X_MIN, &r.scales[L::kTransformX].x, 10, 5, 11057, 0, UT_GasPressure(), 0, 1000);
  auto* px1 = Number(c, IDC_LANG_PLOT_X_MAX, &r.scales[L::kTransformX].y, 10, 5, 0, 11051, UT_GasPressure(), 0, 1000);
  const CUnits transform = UT_GasPressure().Combine(UT_GasAmountAdsorbedInv());
  auto* py0 = Number(c, IDC_LANG_PLOT_Y_MIN, &r.scales[L::kTransformY].x, 9, 3, 11060, 0, transform, -kTransformLimit,
                     kTransformLimit);
  auto* py1 = Number(c, IDC_LANG_PLOT_Y_MAX, &r.scales[L::kTransformY].y, 9, 3, 0, 11052, transform, -kTransformLimit,
                     kTransformLimit);
  CQdCheckField* iso = Check(c, r.outputs[L::kIsothermPage], IDC_LANG_ISO);
  CQdCheckField* isoOverlay = Check(c, r.flags[L::kIsothermOverlays], IDC_LANG_ISO_OVERLAY);
  CQdCheckField* isoAutoX = Check(c, r.flags[L::kIsothermAutoX], IDC_LANG_ISO_AUTO_X);
  CQdCheckField* isoAutoY = Check(c, r.flags[L::kIsothermAutoY], IDC_LANG_ISO_AUTO_Y);
  auto* ix0 = Number(c, IDC_LANG_ISO_X_MIN, &r.scales[L::kIsothermX].x, 10, 5, 11061, 0, UT_GasPressure(), 0, 1000);
  auto* ix1 = Number(c, IDC_LANG_ISO_X_MAX, &r.scales[L::kIsothermX].y, 11, 6, 0, 11053, UT_GasPressure(), 0, 1000);
  auto* iy0 = Number(c, IDC_LANG_ISO_Y_MIN, &r.scales[L::kIsothermY].x, 9, 4, 11062, 0, UT_GasAmountAdsorbed(), -yLimit,
                     yLimit);
  auto* iy1 = Number(c, IDC_LANG_ISO_Y_MAX, &r.scales[L::kIsothermY].y, 9, 4, 0, 11054, UT_GasAmountAdsorbed(), -yLimit,
                     yLimit);
  const CFmtNum& p = PressureAbsFmt();
  auto* f0 = Number(c, IDC_LANG_FIT_LOW, &r.fitMin, p.editSpec.width, p.editSpec.decimals, 0, 0, p.units, 0, 1000);
  auto* f1 = Number(c, IDC_LANG_FIT_HIGH, &r.fitMax, p.editSpec.width, p.editSpec.decimals, 0, IDC_LANG_FIT_UNIT,
                    p.units, 0, 1000);
  if (CQdButtonField* b = c.AddButtonField(IDC_LANG_PRESSURES))
    b->setNotifyClicked([onPressures] {
      if (onPressures) onPressures();
    });

  // A plot's sub-options follow its box; its manual axis range follows the
  // automatic-scale box alone.
  for (CQdField* f : std::initializer_list<CQdField*>{plotOverlay, plotAutoX, plotAutoY})
    if (plot && f) plot->EnableWhenChecked(f, false);
  for (CQdField* f : std::initializer_list<CQdField*>{isoOverlay, isoAutoX, isoAutoY})
    if (iso && f) iso->EnableWhenChecked(f, false);
  auto disableWhen = [](CQdCheckField* box, CQdField* a, CQdField* b) {
    if (!box) return;
    if (a) box->DisableWhenChecked(a, false);
    if (b) box->DisableWhenChecked(b, false);
  };
  disableWhen(plotAutoX, px0, px1);
  disableWhen(plotAutoY, py0, py1);
  disableWhen(isoAutoX, ix0, ix1);
  disableWhen(isoAutoY, iy0, iy1);
  const std::pair<CQdNumericEditField<double>*, CQdNumericEditField<double>*> pairs[] = {
      {px0, px1}, {py0, py1}, {ix0, ix1}, {iy0, iy1}, {f0, f1}};
  for (const auto& [lo, hi] : pairs)
    if (lo && hi) c.AddMinMaxSubEditor(editor, lo, hi, 0);
}

void EditLangmuirPressures(CLangmuirReportType& report, CQdEditorBase& editor) {
  report.EditReportPressures(editor.GetWnd(), report.GetPressureRange(), &report.reportPressures,
                           &report.useReportPressures, [&editor] { editor.SetModified(true); });
}

// ---------------------------------------------------------------- dialog and form

CLangmuirDlg::CLangmuirDlg(CQdEditorBase* editor, CLangmuirReportType& report)
    : CInteractiveModalDialog(editor, IDD, &report), report_(report) {
  BuildLangmuirFields(*this, this, report_, [this] { EditLangmuirPressures(report_, *this); });
}

CLangmuirEditor::CLangmuirEditor(CLangmuirReportType& report, CContainer* frame)
    : CQdEditor(IDD, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  BuildLangmuirFields(*this, this, report_, [this] { EditLangmuirPressures(report_, *this); });
  InitFields();
  if (CHrxHub* hub = CHrxHub::Get()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
}

// ---------------------------------------------------------------- interactive

CLangmuirInteractive::CLangmuirInteractive(plat::Window* host, CLangmuirReportType& report, CReportType* isotherm,
                                           std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, std::move(data), settings, std::move(hooks)),
      report_(report) {}

void CLangmuirInteractive::Start() {
  report_.DoPlotReport(*GetDataSets(), report_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(1, 0.5);
  CreateGraphRangeWin(0, true);
  ShowFitRange();
  StartEditing(true);
}

// The range window holds its ends in the axis's stored unit (mmHg) and draws
// them in the display unit itself: the fit range goes in and out as stored.
void CLangmuirInteractive::ShowFitRange() { SetGraphRange(0, report_.fitMin, report_.fitMax); }

void CLangmuirInteractive::OnGraphRangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  report_.SetFitRange(std::min(low, high), std::max(low, high));
  Recalculate();
  MarkModified();
}

void CLangmuirInteractive::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

void CLangmuirInteractive::OnUnitSelectionChange() {
  ShowFitRange();
  CInteractiveReport::OnUnitSelectionChange();
}

void CLangmuirInteractive::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) report_.SetupEditorGraph(graph, *GetDataSets());
}

void CLangmuirInteractive::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) report_.FillEditorGraph(graph, *GetDataSets());
}

void CLangmuirInteractive::FillPageTable(CReportOptionsTable& table) { report_.FillEditorResults(table, *GetDataSets()); }

// ---------------------------------------------------------------- install

void InstallLangmuirEditors() {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* langmuir = dynamic_cast<CLangmuirReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!langmuir || !container || !GetDialogTemplateSize(CLangmuirEditor::IDD).created) return false;
    return (new CLangmuirEditor(*langmuir, container))->Exists();
  };
  e.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                     std::shared_ptr<void> generator, uint16_t) {
    auto* langmuir = dynamic_cast<CLangmuirReportType*>(&report);
    if (!langmuir) return false;
    return OpenInteractiveReportPage(
        CLangmuirEditor::IDD_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [langmuir](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto editor =
              std::make_unique<CLangmuirInteractive>(&c.page, *langmuir, c.isotherm, c.data, c.settings, c.hooks);
          editor->Start();
          return editor;
        });
  };
  e.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* langmuir = dynamic_cast<CLangmuirReportType*>(&report);
    if (!langmuir) return false;
    CLangmuirDlg dlg(CInteractiveReportPage::Of(editor), *langmuir);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CLangmuirReportType::kListId, std::move(e));
}
