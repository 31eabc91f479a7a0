#include "gasads/ui/BETEditor.h"

#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/RawNumericField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

constexpr double kTransformLimit = 99.999999;
constexpr double kQuantityLimit = 10000;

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

void BuildBETFields(CQdFieldContainerBase& c, CQdEditorBase* editor, CBETReportType& bet,
                    std::function<void()> onPressures, std::function<void()> onChanged) {
  using T = CBETReportType;
  auto changed = [onChanged](CQdCheckField* f) {
    if (f && onChanged) f->setNotifyChanged(onChanged);
    return f;
  };
  changed(Check(c, bet.outputs[T::kResultsPage], IDC_BET_TABULAR));
  CQdCheckField* plot = changed(Check(c, bet.outputs[T::kTransformPage], IDC_BET_PLOT));
  CQdCheckField* plotOverlay = changed(Check(c, bet.flags[T::kTransformOverlays], IDC_BET_PLOT_OVERLAY));
  CQdCheckField* plotAutoX = changed(Check(c, bet.flags[T::kTransformAutoX], IDC_BET_PLOT_AUTO_X));
  CQdCheckField* plotAutoY = changed(Check(c, bet.flags[T::kTransformAutoY], IDC_BET_PLOT_AUTO_Y));
  auto* px0 = Number(c, IDC_BET_PLOT_X_MIN, &bet.scales[T::kTransformMin].x, 10, 8, 11057, 0, CUnits(), 0, 1.0);
  auto* px1 = Number(c, IDC_BET_PLOT_X_MAX, &bet.scales[T::kTransformMax].x, 10, 8, 0, 11051, UT_RelativePressure(), 0,
                     1.0);
  auto* py0 = Number(c, IDC_BET_PLOT_Y_MIN, &bet.scales[T::kTransformMin].y, 9, 6, 11060, 0, UT_GasAmountAdsorbedInv(),
                     -kTransformLimit, kTransformLimit);
  auto* py1 = Number(c, IDC_BET_PLOT_Y_MAX, &bet.scales[T::kTransformMax].y, 9, 6, 0, 11052, UT_GasAmountAdsorbedInv(),
                     -kTransformLimit, kTransformLimit);
  CQdCheckField* iso = changed(Check(c, bet.outputs[T::kIsothermPage], IDC_BET_ISO));
  CQdCheckField* isoOverlay = changed(Check(c, bet.flags[T::kIsothermOverlays], IDC_BET_ISO_OVERLAY));
  CQdCheckField* isoAutoX = changed(Check(c, bet.flags[T::kIsothermAutoX], IDC_BET_ISO_AUTO_X));
  CQdCheckField* isoAutoY = changed(Check(c, bet.flags[T::kIsothermAutoY], IDC_BET_ISO_AUTO_Y));
  auto* ix0 = Number(c, IDC_BET_ISO_X_MIN, &bet.scales[T::kIsothermMin].x, 11, 9, 11061, 0, CUnits(), 0, 1.0);
  auto* ix1 = Number(c, IDC_BET_ISO_X_MAX, &bet.scales[T::kIsothermMax].x, 11, 9, 0, 11053, UT_RelativePressure(), 0,
                     1.0);
  auto* iy0 = Number(c, IDC_BET_ISO_Y_MIN, &bet.scales[T::kIsothermMin].y, 9, 4, 11062, 0, UT_GasAmountAdsorbed(),
                     -kQuantityLimit, kQuantityLimit);
  auto* iy1 = Number(c, IDC_BET_ISO_Y_MAX, &bet.scales[T::kIsothermMax].y, 9, 4, 0, 11054, UT_GasAmountAdsorbed(),
                     -kQuantityLimit, kQuantityLimit);
  // The BET range in its quantity's own format, limits 0 to 1 included.
  CQdNumericEditField<double>* r0 = c.AddNumericEditField(IDC_BET_RANGE_LOW, bet.betFrom, 0, 0);
  CQdNumericEditField<double>* r1 = c.AddNumericEditField(IDC_BET_RANGE_HIGH, bet.betTo, 0, IDC_BET_RANGE_UNIT);
  // A typed BET range counts as a dragged one: the editor recalculates.
  for (auto* f : {r0, r1})
    if (f && onChanged) f->setNotifyChanged(onChanged);
  if (CQdButtonField* b = c.AddButtonField(IDC_BET_PRESSURES))
    b->setNotifyClicked([onPressures] {
      if (onPressures) onPressures();
    });

  // A plot's sub-options follow its own box. Its manual axis range follows
  // the automatic-scale box alone, also while the plot greys that box: the
  // range shows whether it would be used once the plot is back on.
  for (CQdField* f : {static_cast<CQdField*>(plotOverlay), static_cast<CQdField*>(plotAutoX),
                      static_cast<CQdField*>(plotAutoY)})
    if (plot && f) plot->EnableWhenChecked(f, true);
  for (CQdField* f : {static_cast<CQdField*>(isoOverlay), static_cast<CQdField*>(isoAutoX),
                      static_cast<CQdField*>(isoAutoY)})
    if (iso && f) iso->EnableWhenChecked(f, true);
  auto disableWhen = [](CQdCheckField* box, CQdField* a, CQdField* b) {
    if (!box) return;
    if (a) box->DisableWhenCheckedAlone(a);
    if (b) box->DisableWhenCheckedAlone(b);
  };
  disableWhen(plotAutoX, px0, px1);
  disableWhen(plotAutoY, py0, py1);
  disableWhen(isoAutoX, ix0, ix1);
  disableWhen(isoAutoY, iy0, iy1);
  // Each pair keeps its minimum at or below its maximum.
  const std::pair<CQdNumericEditField<double>*, CQdNumericEditField<double>*> pairs[] = {
      {px0, px1}, {py0, py1}, {ix0, ix1}, {iy0, iy1}, {r0, r1}};
  for (const auto& [lo, hi] : pairs)
    if (lo && hi) c.AddMinMaxSubEditor(editor, lo, hi, 0);
}

// ---------------------------------------------------------------- dialog and form

std::function<bool(CBETReportType&, plat::Window*)>& CBETDlg::PressuresRunner() {
  static std::function<bool(CBETReportType&, plat::Window*)> runner;
  return runner;
}

CBETDlg::CBETDlg(CQdEditorBase* editor, CBETReportType& bet)
    : CInteractiveModalDialog(editor, IDD, &bet), bet_(bet) {
  BuildBETFields(*this, this, bet_, [this] {
    // The dialog's own Cancel still puts the range back; OK there keeps it.
    if (PressuresRunner() && PressuresRunner()(bet_, GetWnd())) UpdateFields();
  }, {});
}

CBETEditor::CBETEditor(CBETReportType& bet, CContainer* frame, int templateId)
    : CQdEditor(templateId, frame, &bet, bet.GetFileSpec()), bet_(bet) {
  BuildBETFields(*this, this, bet_, [this] { OnReportPressures(); }, [this] { OnOptionsChanged(); });
  InitFields();
  RefreshSampleStatus(false);
}

void CBETEditor::OnReportPressures() {
  if (!CBETDlg::PressuresRunner() || !CBETDlg::PressuresRunner()(bet_, GetWnd())) return;
  // The range fields show what the dialog chose; the report is recalculated.
  UpdateFields();
  SetModified(true);
  OnOptionsChanged();
}

// ---------------------------------------------------------------- interactive

CBETInteractiveEditor::CBETInteractiveEditor(plat::Window* host, CBETReportType& bet, CReportType* isotherm,
                                 std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(host, plat::Size{600, 400}, &bet, isotherm, std::move(data), settings, std::move(hooks)),
      bet_(bet) {}

void CBETInteractiveEditor::Start() {
  bet_.DoPlotReport(*GetDataSets(), bet_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(1, 0.5);
  CreateGraphRangeWin(0, true);
  SetGraphRange(0, bet_.betFrom, bet_.betTo);
  CreateGraphRangeWin(2, true);
  SetGraphRange(2, bet_.betFrom, bet_.betTo);
  StartEditing(true);
}

void CBETInteractiveEditor::OnGraphRangeChanged(int pane, double low, double high) {
  bet_.SetBETRange(low, high);
  SetGraphRange(pane == 0 ? 2 : 0, low, high);
  Recalculate();
  MarkModified();
}

void CBETInteractiveEditor::ShowBETRange() {
  SetGraphRange(0, bet_.betFrom, bet_.betTo);
  SetGraphRange(2, bet_.betFrom, bet_.betTo);
}

void CBETInteractiveEditor::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

void CBETInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) bet_.SetupInteractiveTransformGraph(graph, *GetDataSets());
  if (pane == 2) bet_.SetupInteractiveRouquerolGraph(graph, *GetDataSets());
}

void CBETInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) bet_.RefreshTransformGraph(graph, *GetDataSets());
  if (pane == 2) bet_.RefreshRouquerolGraph(graph, *GetDataSets());
}

void CBETInteractiveEditor::FillPageTable(CReportOptionsTable& table) {
  GAD* gad = GetFirstDataSet();
  bet_.AddResultsTable(table, gad ? gad->crossSectionalArea : 0);
}

// ---------------------------------------------------------------- install

void InstallBETEditors() {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* bet = dynamic_cast<CBETReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!bet || !container || !GetDialogTemplateSize(CBETEditor::IDD).created) return false;
    return (new CBETEditor(*bet, container))->Exists();
  };
  e.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                     std::shared_ptr<void> generator, uint16_t) {
    auto* bet = dynamic_cast<CBETReportType*>(&report);
    if (!bet) return false;
    return OpenInteractiveReportPage(
        CBETEditor::IDD_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [bet](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto editor = std::make_unique<CBETInteractiveEditor>(&c.page, *bet, c.isotherm, c.data, c.settings, c.hooks);
          CInteractiveReportPage* page = &c.page;
          CBETInteractiveEditor* live = editor.get();
          BuildBETFields(
              c.page, &c.page, *bet,
              [bet, page, live] {
                if (!CBETDlg::PressuresRunner() || !CBETDlg::PressuresRunner()(*bet, page->GetWnd())) return;
                page->UpdateFields();
                page->SetModified(true);
                // The isotherm graph shows the new report range and points.
                live->ReloadRangeAndExclusions();
              },
              [page, live] {
                live->ShowBETRange();
                page->OnOptionsChanged();
              });
          editor->Start();
          return editor;
        });
  };
  e.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* bet = dynamic_cast<CBETReportType*>(&report);
    if (!bet) return false;
    CBETDlg dlg(CInteractiveReportPage::Of(editor), *bet);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CBETReportType::kListId, std::move(e));
}
