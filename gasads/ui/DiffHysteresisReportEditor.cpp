#include "gasads/ui/DiffHysteresisReportEditor.h"

#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/ui/DFTModelSpecEdit.h"
#include "adsorptive/ui/DFTRegularizationEdit.h"
#include "core/AdsorptionQuantities.h"
#include "core/UnitTypes.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "models/DFTCalc.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace {

// The instrument family of gas-adsorption samples in the model filter.
constexpr uint16_t kGasAdsFamily = 1;

enum : unsigned {
  IDS_ALL_SERIES = 8885, IDS_NOTE = 3111, IDS_ISOTHERM = 5488, IDS_REL_PRESSURE = 5300,
  IDS_QUANTITY = 6279, IDS_ADSORPTION = 5506, IDS_DESORPTION = 5507,
};

CStr Text(unsigned id) { return CStr(id); }

CQdCheckField* Check(CQdEditorBase& c, bool& member, int id) { return c.AddBoolCheckField(member, id); }

// The sample that owns the report's options, when the report sits in a
// gas-adsorption sample's report options.
CGasAdsSample* OwningSample(CDiffHysteresisReport& report) {
  return dynamic_cast<CGasAdsSample*>(report.GetRootRecord());
}

void SetLegend(CReportGraphData& graph, bool shown) {
  graph.SetViewFlag(shown ? 1 : 0);
}

}  // namespace

SDiffHysteresisFields AddDiffHysteresisFields(CQdEditorBase& editor, CDiffHysteresisReport& report, int templateId,
                                              CModelSpecChangeNotify* notify) {
  SDiffHysteresisFields out;
  if (templateId != CDiffHysteresisReportDlg::IDD) {
    CGasAdsSample* sample = OwningSample(report);
    double temperature = 0;
    CStr gas;
    if (sample) {
      if (auto* collected = dynamic_cast<const CGasAdsCollectedData*>(sample->GetCollectedData()))
        temperature = collected->GetAnalysisTemperature();
      if (sample->GetAdsorptive()) gas = sample->GetAdsorptive()->GetMnemonic();
      // A report without a chosen model shows the one it reduces with: the
      // first made for the sample's gas and temperature, its type and
      // geometry chosen with it.
      report.TakeDefaultModel(gas, temperature);
    }
    out.regularization = CreateDFTRegularizationEdit(report.regularization, editor, notify, true);
    out.model = CreateDFTModelSpecEdit(report.modelSpec, editor,
                                       {IDC_HYST_MODEL_TYPE, IDC_HYST_GEOMETRY, IDC_HYST_GEOMETRY_LABEL, IDC_HYST_MODEL},
                                       notify, true, 0);
    if (out.model && sample) out.model->SetModelSpec(kGasAdsFamily, temperature, gas);
  }
  if (templateId != CDiffHysteresisReportEditor::IDD_INTERACTIVE) {
    Check(editor, report.showSummary, IDC_HYST_SUMMARY);
    Check(editor, report.showSeries, IDC_HYST_SERIES_OUT);
    Check(editor, report.showDensityMap, IDC_HYST_DENSITY_OUT);
    Check(editor, report.showIncrementMap, IDC_HYST_INCREMENT_OUT);
    Check(editor, report.showContourMap, IDC_HYST_CONTOUR_OUT);
  }
  return out;
}

// ---------------------------------------------------------------- form and dialog

CDiffHysteresisReportEditor::CDiffHysteresisReportEditor(CDiffHysteresisReport& report, CContainer* frame)
    : CQdEditor(IDD, frame, &report, report.GetFileSpec()), report_(report) {
  fields_ = AddDiffHysteresisFields(*this, report_, IDD, this);
  InitFields();
  RefreshSampleStatus(false);
}

CDiffHysteresisReportDlg::CDiffHysteresisReportDlg(CQdEditorBase* editor, CDiffHysteresisReport& report)
    : CInteractiveModalDialog(editor, IDD, &report), report_(report) {
  AddDiffHysteresisFields(*this, report_, IDD, this);
}

// ---------------------------------------------------------------- interactive

CDiffHysteresisInteractive::CDiffHysteresisInteractive(plat::Window* host, CDiffHysteresisReport& report,
                                                       std::shared_ptr<GADList> data, ISettingsAccess* settings,
                                                       SHooks hooks)
    // No isotherm range window: the report has no pressure range, and
    // pane 3 draws the series' own isotherms.
    : CInteractiveReport(host, plat::Size{600, 200}, &report, nullptr, std::move(data), settings, std::move(hooks)),
      report_(report) {}

void CDiffHysteresisInteractive::AddFields(CQdEditorBase& form) {
  AddDiffHysteresisFields(form, report_, CDiffHysteresisReportEditor::IDD_INTERACTIVE, this);
  auto* combo = new CQdComboBoxTypedField<int>(IDC_HYST_SERIES, &selection_);
  combo_ = static_cast<CQdComboBoxField*>(form.AddField(combo));
  // The third notification, as the model and regularisation editors use.
  if (combo_) combo_->setNotifyChanged([this] { OnRegularizationChanged(); });
  if (CQdCheckField* c = Check(form, contour_, IDC_HYST_CONTOURS))
    c->setNotifyChanged([this] { OnRegularizationChanged(); });
  if (CQdCheckField* c = Check(form, legend_, IDC_HYST_LEGEND))
    c->setNotifyChanged([this] { OnRegularizationChanged(); });
}

void CDiffHysteresisInteractive::Start() {
  FillSeriesCombo();
  for (int pane : {0, 2, 3}) CreateGraphWin(pane, false);
  ++recalcs_;
  report_.DoPlotReport(*GetDataSets(), report_.GetDataSetCount(*GetDataSets()));
  FillSeriesCombo();
  Redraw();
}

void CDiffHysteresisInteractive::Recalculate() {
  ++recalcs_;
  report_.DoPlotReport(*GetDataSets(), report_.GetDataSetCount(*GetDataSets()));
  FillSeriesCombo();
  Redraw();
}

void CDiffHysteresisInteractive::FillSeriesCombo() {
  if (!combo_) return;
  const int count = static_cast<int>(report_.GetSeriesCalcs().size());
  // A selection past the series that are left shows them all.
  if (selection_ < 0 || selection_ > count) selection_ = 0;
  combo_->ResetContent();
  combo_->AddItem(Text(IDS_ALL_SERIES), 0, selection_ == 0);
  for (int i = 1; i <= count; ++i) combo_->AddItem(CStr::FromUtf8(std::to_string(i)), i, selection_ == i);
}

void CDiffHysteresisInteractive::SetupGraph(int pane, CReportGraphData& graph) {
  if (pane == 0)
    report_.SetupMapAxes(graph, contour_ ? CDiffHysteresisReport::kContourMap : CDiffHysteresisReport::kDensityMap);
  else if (pane == 2)
    report_.SetupSeriesAxes(graph);
  else if (pane == 3)
    SetupIsothermAxes(graph);
}

void CDiffHysteresisInteractive::BuildGraph(int pane, CReportGraphData& graph) {
  SetupGraph(pane, graph);
  if (pane == 0) {
    if (report_.IsComplete()) {
      HideTable(0);
      report_.BuildMapGraph(graph, contour_ ? CDiffHysteresisReport::kContourMap : CDiffHysteresisReport::kDensityMap);
    } else {
      graph.ClearCurves();
      ShowTable(Text(IDS_NOTE), report_.GetStatusText(), 0);
    }
  } else if (pane == 2) {
    if (report_.IsSeriesSetUsable()) {
      HideTable(2);
      report_.BuildSeriesGraph(graph, selection_ - 1);
    } else {
      graph.ClearCurves();
      ShowTable(Text(IDS_NOTE), report_.GetStatusText(), 2);
    }
    SetLegend(graph, legend_);
  } else if (pane == 3) {
    AddIsothermCurves(graph);
    SetLegend(graph, legend_);
  }
}

void CDiffHysteresisInteractive::AddIsothermCurves(CReportGraphData& graph) const {
  graph.ClearCurves();
  const GAD* first = GetFirstDataSet();
  const CStr description = first ? first->GetDescription() : CStr();
  uint16_t added = 0;
  const auto& calcs = report_.GetSeriesCalcs();
  for (size_t i = 0; i < calcs.size(); ++i) {
    const int n = static_cast<int>(i);
    if (!calcs[i] || !(selection_ == 0 || selection_ == n + 1 || selection_ == n + 2)) continue;
    const CStr title = description + CStr(u" : ") + Text(IDS_ADSORPTION) + CStr(u" + ") + Text(IDS_DESORPTION) +
                       CStr(u" ") + CStr::FromUtf8(std::to_string(n + 1));
    CReportGraphCurve* c = graph.AddCurve(title, 1, 2, 0);
    c->ApplySeriesStyle(1, added, 0);
    c->SetPoints(calcs[i]->GetPressures(), calcs[i]->GetAmounts());
    ++added;
  }
}

void CDiffHysteresisInteractive::SetupIsothermAxes(CReportGraphData& graph) {
  graph.SetTitle(CFormattedText(Text(IDS_ISOTHERM)));
  graph.SetUnitsContext(GetGasLibUnitsContext());
  if (CReportGraphAxis* x = graph.AddAxis(0, 1, Text(IDS_REL_PRESSURE))) {
    x->SetUnits(UT_RelativePressure());
    x->SetScale(true, false, false, 0, 1.0);
  }
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, Text(IDS_QUANTITY))) {
    y->SetUnits(VolumeAdsFmt().units);
    y->SetScale(true, false, true, 0, 0);
  }
}

// ---------------------------------------------------------------- install

void InstallDiffHysteresisEditors() {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* hyst = dynamic_cast<CDiffHysteresisReport*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!hyst || !container || !GetDialogTemplateSize(CDiffHysteresisReportEditor::IDD).created) return false;
    return (new CDiffHysteresisReportEditor(*hyst, container))->Exists();
  };
  e.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                     std::shared_ptr<void> generator, uint16_t) {
    auto* hyst = dynamic_cast<CDiffHysteresisReport*>(&report);
    if (!hyst) return false;
    return OpenInteractiveReportPage(
        CDiffHysteresisReportEditor::IDD_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [hyst](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto editor = std::make_unique<CDiffHysteresisInteractive>(&c.page, *hyst, c.data, c.settings, c.hooks);
          editor->AddFields(c.page);
          editor->Start();
          return editor;
        });
  };
  e.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* hyst = dynamic_cast<CDiffHysteresisReport*>(&report);
    if (!hyst) return false;
    CDiffHysteresisReportDlg dlg(CInteractiveReportPage::Of(editor), *hyst);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CDiffHysteresisReport::kListId, std::move(e));
}
