#include "gasads/ui/DFTEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "adsorptive/ui/DFTModelSpecEdit.h"
#include "adsorptive/ui/DFTRegularizationEdit.h"
#include "core/FormatText.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdComboField.h"
#include "forms/QdListField.h"
#include "gasads/GAD.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/ui/ColumnDialog.h"
#include "gasads/ui/DFTInteractiveEditor.h"
#include "gasads/ui/DFTResultGraphDlg.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "gasads/reports/DFTResultGraph.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/GraphPointWin.h"
#include "reports/output/GraphRangeWin.h"
#include "services/IniSettings.h"

using plat::testing::UiHarness;
using namespace dfttest;

namespace {

class OwnerEditor : public CQdEditorBase {
 public:
  OwnerEditor() : CQdEditorBase(0) {}
  plat::Window* GetWnd() override { return nullptr; }
};

// The kernels in the program's model list, the three DFT report types of
// a sample with their models chosen, and a sample window to put pages in.
class DFTEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    ASSERT_TRUE(WriteCarbonKernel(dir_.Path(), carbon_));
    ASSERT_TRUE(WriteArgonKernel(dir_.Path(), carbon_, argon_));
    ASSERT_TRUE(WriteEnergyKernel(dir_.Path(), energy_));
    RegisterModels(dir_.Path());
    ChooseModel(sample_.Type(118).modelSpec, carbon_);
    ChooseModel(sample_.Type(125).modelSpec, carbon_);
    ChooseModel(sample_.Type(125).secondModelSpec, argon_);
    ChooseModel(sample_.Type(119).modelSpec, energy_);
    ASSERT_TRUE(main_.Create(u"zadoravo", {0, 0, 1300, 900}));
    plat::SetMainWindow(&main_);
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir_.File("dft.smp")), HRX_EDIT);
    container_ = std::make_unique<CDocumentContainer>(record, true);
    ASSERT_TRUE(container_->Create({0, 0, 1200, 820}, &main_));
    ui_.Show(main_);
    container_->ShowWindow(true);
    ui_.Process();
  }
  // Shows the page made last, as the report options' Edit button does.
  void ShowLastPage() {
    container_->ShowPage(static_cast<int>(container_->GetPages().size()) - 1, true);
    ui_.Process();
  }
  void TearDown() override {
    if (container_) container_->SetModified(false);
    container_.reset();
    main_.DestroyWindow();
    plat::SetMainWindow(nullptr);
    CDFTReportType::SetSecondSampleOpener(nullptr);
    CDFTBaseReportEditor::SecondSampleChooser() = nullptr;
    CDFTModelList::Instance().Clear();
    CDFTModel::ClearCache();
  }

  // A second sample at the path "second.SMP" that opens as a data set; any
  // other path is no readable sample.
  void InstallSecondSample() {
    auto gad = secondSample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9), {},
                                      u"Ar", kArgonTemperature);
    CDFTReportType::SetSecondSampleOpener([gad](const CFileSpec& file) {
      SDFTSecondSample s;
      if (file.GetFileName() == CStr(u"second.SMP")) {
        s.data = gad;
        s.description = CStr(u"Second carbon");
      }
      return s;
    });
  }

  plat::testing::TempDir dir_;
  SKernel carbon_, argon_, energy_;
  CDFTSample sample_;
  CDFTSample secondSample_{"SECOND"};
  UiHarness ui_;
  plat::MainFrame main_;
  std::unique_ptr<CDocumentContainer> container_;
};

}  // namespace

// ---------------------------------------------------------------- dialog

// The sub-report dialog has neither model nor regularisation fields; a row's
// check is the sub-report's included flag at once, and Cancel restores it.
TEST_F(DFTEditorTest, SubReportDialogChecksRowsAndCancelRestores) {
  CDFTReportType& dft = sample_.Type(118);
  ASSERT_GT(dft.GetOutputs().GetCount(), 2u);
  const bool before = dft.GetOutput(1)->IsIncluded();
  OwnerEditor owner;
  CDFTReportDlg dlg(IDD_DFT_SUBREPORTS, &owner, dft);
  EXPECT_EQ(dlg.GetModelEdit(), nullptr);
  EXPECT_EQ(dlg.GetRegularizationEdit(), nullptr);
  ui_.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui_.Has(d, IDC_DFT_MODEL));
    CQdCheckListBoxField* list = dlg.GetSubReportList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), static_cast<int>(dft.GetOutputs().GetCount()));
    list->SetCurSel(1, true);
    list->SetCheckNotify(1, !before);
    EXPECT_EQ(dft.GetOutput(1)->IsIncluded(), !before) << "the flag follows the check before OK";
    // Row 2 is the result graph, which has options; the isotherm table has none.
    list->SetCurSel(2, true);
    EXPECT_TRUE(ui_.IsEnabled(d, IDC_DFT_SUBREPORT_OPTIONS));
    list->SetCurSel(1, true);
    EXPECT_EQ(ui_.IsEnabled(d, IDC_DFT_SUBREPORT_OPTIONS), dft.GetOutput(1)->HasOptions());
    EXPECT_EQ(CStr(d.GetWindowText()), dft.GetEditorTitle());
    ui_.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(dft.GetOutput(1)->IsIncluded(), before);
}

// ---------------------------------------------------------------- form view

// The report options' Edit button opens the form of the report's own
// options template as a page of the sample's window.
TEST_F(DFTEditorTest, InstalledOptionsEditorOpensTheFormOfTheReport) {
  InstallDFTEditors();
  for (uint16_t id : {118, 119, 125}) {
    CDFTReportType& dft = sample_.Type(id);
    ASSERT_EQ(dft.EditWithDialogs(container_.get()), 1) << id;
    auto* page = dynamic_cast<CDFTReportEditor*>(container_->GetPages().back());
    ASSERT_NE(page, nullptr) << id;
    EXPECT_EQ(page->CDFTBaseReportEditor::GetTemplateId(), static_cast<int>(dft.GetOptionsTemplateId())) << id;
    page->SetModified(false);
  }
  container_->SetModified(false);
  for (uint16_t id : {118, 119, 125}) CReportType::SetEditors(id, {});
}

// Each output opens its own options from the form's Options button (and
// its double click): the pore table its column dialog, whose OK marks the
// form modified; a graph its form beside the report's, which a second
// request shows again; an output without options has the button greyed and
// opens nothing.
TEST_F(DFTEditorTest, FormViewOpensTheOptionsOfEachOutput) {
  InstallDFTEditors();
  CDFTReportType& dft = sample_.Type(118);
  auto* page = new CDFTReportEditor(IDD_DFT_PORE_OPTIONS, dft, container_.get());
  ShowLastPage();
  page->SetModified(false);
  CQdCheckListBoxField* list = page->GetSubReportList();
  ASSERT_NE(list, nullptr);
  list->SetCurSel(0, true);
  ASSERT_TRUE(ui_.IsEnabled(*page, IDC_DFT_SUBREPORT_OPTIONS));
  for (int end : {plat::IDCANCEL, plat::IDOK}) {
    bool columns = false;
    ui_.OnNextModal([&](plat::Dialog& d) {
      columns = ui_.Has(d, CColumnArrayDialog::kFirstCombo);
      ui_.Click(d, end);
    });
    ui_.Click(*page, IDC_DFT_SUBREPORT_OPTIONS);
    EXPECT_TRUE(columns) << end;
    EXPECT_EQ(page->IsModified(), end == plat::IDOK) << end;
  }
  page->SetModified(false);

  const size_t unscripted = ui_.Unscripted().size();
  const int children = container_->GetChildCount();
  list->SetCurSel(1, true);
  EXPECT_FALSE(ui_.IsEnabled(*page, IDC_DFT_SUBREPORT_OPTIONS));
  EXPECT_EQ(page->EditSelectedSubReport(), 1);
  EXPECT_EQ(ui_.Unscripted().size(), unscripted);
  EXPECT_EQ(container_->GetChildCount(), children);
  EXPECT_FALSE(page->IsModified());

  // Rows 2 and 6: the cumulative area and the cumulative pore volume graph.
  for (int row : {2, 6, 2}) {
    list->SetCurSel(row, true);
    ui_.Click(*page, IDC_DFT_SUBREPORT_OPTIONS);
    ui_.Process();
  }
  ASSERT_EQ(container_->GetChildCount(), children + 2);
  for (int i = 0; i < 2; ++i) {
    auto* form = dynamic_cast<CDFTResultGraphEditor*>(container_->GetChild(children + i)->GetActivePage());
    ASSERT_NE(form, nullptr) << i;
    EXPECT_EQ(&form->GetGraph(), dft.GetOutput(static_cast<uint16_t>(i ? 6 : 2))) << i;
    form->SetModified(false);
  }
  EXPECT_EQ(ui_.Unscripted().size(), unscripted);
  page->SetModified(false);
  container_->SetModified(false);
}

// In the sub-report dialog each output's options open as a dialog over it:
// after the pore table's columns are accepted the dialog is marked modified
// (not the editor it was opened from); a graph's dialog keeps its settings
// on OK and marks no editor, and the sub-report dialog's own Cancel then
// puts the graph back. An output without options opens nothing.
TEST_F(DFTEditorTest, SubReportDialogOpensTheOptionsOfEachOutput) {
  InstallDFTEditors();
  CDFTReportType& dft = sample_.Type(118);
  auto* graph = dynamic_cast<CDFTResultGraph*>(dft.GetOutput(6));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->plotType, CDFTResultGraph::kLines);
  OwnerEditor owner;
  CDFTReportDlg dlg(IDD_DFT_SUBREPORTS, &owner, dft);
  ui_.OnNextModal([&](plat::Dialog& d) {
    CQdCheckListBoxField* list = dlg.GetSubReportList();
    ASSERT_NE(list, nullptr);
    list->SetCurSel(0, true);
    bool columns = false;
    ui_.OnNextModal([&](plat::Dialog& c) {
      columns = ui_.Has(c, CColumnArrayDialog::kFirstCombo);
      ui_.Click(c, plat::IDOK);
    });
    ui_.Click(d, IDC_DFT_SUBREPORT_OPTIONS);
    EXPECT_TRUE(columns);
    EXPECT_TRUE(dlg.IsModified());
    EXPECT_FALSE(owner.IsModified());
    dlg.SetModified(false);

    list->SetCurSel(6, true);
    bool graphDialog = false;
    ui_.OnNextModal([&](plat::Dialog& g) {
      graphDialog = ui_.Has(g, IDC_DFT_OVERLAY);
      ui_.Click(g, IDC_DFT_BARS);
      ui_.Click(g, plat::IDOK);
    });
    ui_.Click(d, IDC_DFT_SUBREPORT_OPTIONS);
    EXPECT_TRUE(graphDialog);
    EXPECT_EQ(graph->plotType, CDFTResultGraph::kBars);
    EXPECT_FALSE(dlg.IsModified());
    EXPECT_FALSE(owner.IsModified());

    const size_t unscripted = ui_.Unscripted().size();
    list->SetCurSel(1, true);
    EXPECT_EQ(dlg.EditSelectedSubReport(), 1);
    EXPECT_EQ(ui_.Unscripted().size(), unscripted);
    ui_.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(graph->plotType, CDFTResultGraph::kLines);
  EXPECT_FALSE(owner.IsModified());
}

// Which fields each report's form offers: the surface-energy report has no
// branch and no smoothing check; the dual model the second sample's fields.
TEST_F(DFTEditorTest, FormFieldsOfEachReport) {
  struct SCase {
    uint16_t listId;
    bool branch;
    bool flag;
    bool second;
  } cases[] = {{118, true, true, false}, {119, false, false, false}, {125, false, true, true}};
  for (const SCase& c : cases) {
    CDFTReportType& dft = sample_.Type(c.listId);
    auto* page = new CDFTReportEditor(static_cast<int>(dft.GetOptionsTemplateId()), dft, container_.get());
    ShowLastPage();
    EXPECT_NE(page->GetModelEdit(), nullptr) << c.listId;
    EXPECT_NE(page->GetRegularizationEdit(), nullptr) << c.listId;
    EXPECT_EQ(page->FindField(IDC_DFT_BRANCH_ADS) != nullptr, c.branch) << c.listId;
    if (c.branch) { EXPECT_TRUE(ui_.IsVisible(*page, IDC_DFT_BRANCH_ADS)) << c.listId; }
    if (ui_.Has(*page, IDC_DFT_BRANCH_GROUP)) { EXPECT_EQ(ui_.IsVisible(*page, IDC_DFT_BRANCH_GROUP), c.branch) << c.listId; }
    EXPECT_EQ(page->FindField(IDC_DFT_REG_FLAG) != nullptr, c.flag) << c.listId;
    EXPECT_EQ(page->GetSecondModelEdit() != nullptr, c.second) << c.listId;
    EXPECT_NE(page->GetSubReportList(), nullptr) << c.listId;
    page->SetModified(false);
    container_->SetModified(false);
  }
}

// The user's regularisation value keeps to 0-10: a value outside shows as
// the field's error and is not taken.
TEST_F(DFTEditorTest, UserRegularisationValueOutOfRangeIsAnError) {
  CDFTReportType& dft = sample_.Type(118);
  dft.regularization.selection = CDFTRegularization::kUserChoice;
  dft.regularization.params[CDFTRegularization::kUserChoice].SetValue(0.25);
  auto* page = new CDFTReportEditor(IDD_DFT_PORE_OPTIONS, dft, container_.get());
  ShowLastPage();
  ASSERT_TRUE(ui_.IsEnabled(*page, IDC_DFT_REG_VALUE));
  for (const char16_t* text : {u"11", u"-1"}) {
    ui_.ClearText(*page, IDC_DFT_REG_VALUE);
    ui_.Type(*page, IDC_DFT_REG_VALUE, text);
    ui_.Process();
    EXPECT_TRUE(page->HasFieldErrors()) << CStr(text).ToUtf8();
    EXPECT_LE(dft.regularization.GetParam(CDFTRegularization::kUserChoice), 10.0);
    EXPECT_GE(dft.regularization.GetParam(CDFTRegularization::kUserChoice), 0.0);
  }
  ui_.ClearText(*page, IDC_DFT_REG_VALUE);
  ui_.Type(*page, IDC_DFT_REG_VALUE, u"2.5");
  ui_.Process();
  EXPECT_FALSE(page->HasFieldErrors());
  EXPECT_DOUBLE_EQ(dft.regularization.GetParam(CDFTRegularization::kUserChoice), 2.5);
  dft.regularization.selection = 0;
  page->SetModified(false);
  container_->SetModified(false);
}

// The second sample of the dual model: a path that is no readable sample
// leaves its fields disabled with message 7389 and keeps the results; a
// readable one enables them, names the sample and discards the results; the
// clear button disables itself.
TEST_F(DFTEditorTest, SecondSampleEnablesItsFieldsOnlyWhenReadable) {
  InstallSecondSample();
  CDFTReportType& dft = sample_.Type(125);
  dft.secondSampleFile = CStr();
  auto* page = new CDFTReportEditor(IDD_DFT_DUAL_OPTIONS, dft, container_.get());
  ShowLastPage();
  auto disabled = [&] {
    for (int id : {IDC_DFT_CLEAR_SECOND, IDC_DFT_OPEN_SECOND, IDC_DFT_MODEL2}) EXPECT_FALSE(ui_.IsEnabled(*page, id)) << id;
  };
  disabled();
  const std::u16string missing = CStr(static_cast<unsigned>(IDS_DFT_NO_SECOND)).Std();
  const std::u16string head = missing.substr(0, missing.find(u'%'));
  EXPECT_NE(ui_.Text(*page, IDC_DFT_SECOND_NAME).find(head), std::u16string::npos);

  CStr chosen = CStr::FromUtf8(dir_.File("damaged.SMP"));
  CDFTBaseReportEditor::SecondSampleChooser() = [&](CStr& path) {
    path = chosen;
    return true;
  };
  ui_.Click(*page, IDC_DFT_BROWSE_SECOND);
  EXPECT_EQ(dft.secondSampleFile, chosen);
  EXPECT_FALSE(page->IsSecondSampleLoaded());
  disabled();
  EXPECT_NE(ui_.Text(*page, IDC_DFT_SECOND_NAME).find(head), std::u16string::npos);
  EXPECT_FALSE(page->OpenSecondSample()) << "a missing file opens nothing";

  // Results computed before a readable second sample is chosen are gone
  // after it.
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99));
  dft.SetBeingEdited(true);
  ASSERT_TRUE(dft.DoPlotReport(GADList{gad}, 1));
  dft.SetBeingEdited(false);
  ASSERT_EQ(dft.GetResultCount(), 1u);
  chosen = CStr::FromUtf8(dir_.File("second.SMP"));
  ui_.Click(*page, IDC_DFT_BROWSE_SECOND);
  EXPECT_EQ(dft.GetResultCount(), 0u);
  EXPECT_TRUE(page->IsSecondSampleLoaded());
  EXPECT_EQ(ui_.Text(*page, IDC_DFT_SECOND_NAME), u"Second carbon");
  for (int id : {IDC_DFT_CLEAR_SECOND, IDC_DFT_OPEN_SECOND, IDC_DFT_MODEL2}) EXPECT_TRUE(ui_.IsEnabled(*page, id)) << id;
  EXPECT_TRUE(page->IsModified());

  // A cancelled choice changes nothing.
  CDFTBaseReportEditor::SecondSampleChooser() = [](CStr&) { return false; };
  ui_.Click(*page, IDC_DFT_BROWSE_SECOND);
  EXPECT_EQ(dft.secondSampleFile, CStr::FromUtf8(dir_.File("second.SMP")));

  ui_.Click(*page, IDC_DFT_CLEAR_SECOND);
  EXPECT_TRUE(dft.secondSampleFile.IsEmpty());
  disabled();
  page->SetModified(false);
  container_->SetModified(false);
}

// A new model discards both result lists; an edited user regularisation
// value drops the scan entries from the user's own on.
TEST_F(DFTEditorTest, ModelAndRegularisationEditsInvalidateResults) {
  CDFTReportType& dft = sample_.Type(118);
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99));
  dft.SetBeingEdited(true);
  const GADList data{gad};
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(dft.DoPlotReport(data, 1));
  ASSERT_TRUE(dft.IsComplete(data));
  OwnerEditor owner;
  CDFTBaseReportEditor mixin(owner, dft, IDD_DFT_PORE_OPTIONS);
  mixin.OnRegularizationValueChanged();
  EXPECT_EQ(dft.GetScanCount(), 14u) << "entries 14 (the user's value) and 15 go";
  EXPECT_EQ(dft.GetResultCount(), 1u);
  mixin.OnModelChanged();
  EXPECT_EQ(dft.GetScanCount(), 0u);
  EXPECT_EQ(dft.GetResultCount(), 0u);
  dft.SetBeingEdited(false);
}

// ---------------------------------------------------------------- interactive

namespace {

size_t Points(const CReportGraphCurve& c) { return c.GetXData() ? c.GetXData()->GetCount() : 0; }

// The interactive page over the Takeda 5A isotherm (or the dual model with
// a second sample), built as the installed entry builds it.
struct SInteractive {
  CInteractiveReportPage* page = nullptr;
  CDFTInteractiveEditor* editor = nullptr;
};

SInteractive OpenInteractive(CDocumentContainer& container, CDFTReportType& dft, CReportType* isotherm,
                             std::shared_ptr<GADList> data, ISettingsAccess* settings) {
  SInteractive out;
  const int templateId = dft.IsDualModel() ? IDD_DFT_DUAL_INTERACTIVE : IDD_DFT_SINGLE_INTERACTIVE;
  out.page = new CInteractiveReportPage(
      templateId, dft, isotherm, data, &container,
      [&out](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
        auto e = std::make_unique<CDFTInteractiveEditor>(c.page, static_cast<CDFTReportType&>(c.report), c.isotherm,
                                                         c.data, c.settings, c.hooks);
        out.editor = e.get();
        e->Start();
        return e;
      },
      settings);
  return out;
}

}  // namespace

// The scan runs in idle steps, one fit each; between two steps a click on a
// control takes effect at once; an edit restarts the scan; entry 0's marker
// sits at 1e-6; dragging the marker picks the nearest computed entry.
TEST_F(DFTEditorTest, InteractiveScanRunsInIdleStepsAndRestartsOnEdit) {
  CDFTReportType& dft = sample_.Type(118);
  dft.regularization.selection = 0;
  dft.GetPressureRange().Set(1e-6, 0.99, 1);
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  auto data = std::make_shared<GADList>(GADList{sample_.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"))});
  CIniSettings ini(CFileSpec::FromNative(dir_.File("zadoravo.ini")));
  SInteractive w = OpenInteractive(*container_, dft, &isotherm, data, &ini);
  ASSERT_NE(w.editor, nullptr);
  CDFTInteractiveEditor& e = *w.editor;
  ShowLastPage();
  // The first step ran at once; the rest waits in the idle queue.
  EXPECT_EQ(dft.GetResultCount(), 1u);
  EXPECT_EQ(dft.GetScanCount(), 0u);
  EXPECT_TRUE(e.IsStepQueued());
  EXPECT_DOUBLE_EQ(e.GetRegularizationWin()->GetMarker(0), CDFTInteractiveEditor::kZeroMarker);
  // The isotherm pane reads down to 1e-6 on a log scale, the quantity from 0;
  // the measured curve names the sample and its branch.
  {
    CReportGraphData& iso = *e.GetIsothermGraph();
    EXPECT_EQ(iso.GetTitleItem()->GetText(), CStr(5488u));
    const CReportGraphAxis* x = iso.GetAxis(1);
    const CReportGraphAxis* y = iso.GetAxis(2);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->GetTitle().GetText(), CStr(5300u));
    EXPECT_FALSE(x->IsLinear());
    EXPECT_TRUE(x->IsAutoMin());
    EXPECT_FALSE(x->IsAutoMax());
    EXPECT_DOUBLE_EQ(x->GetRangeMin(), 1e-6);
    EXPECT_DOUBLE_EQ(x->GetRangeMax(), 1.0);
    EXPECT_EQ(y->GetTitle().GetText(), CStr(6279u));
    EXPECT_TRUE(y->IsLinear());
    EXPECT_FALSE(y->IsAutoMin());
    EXPECT_DOUBLE_EQ(y->GetRangeMin(), 0);
    ASSERT_FALSE(iso.GetCurves().empty());
    EXPECT_EQ(iso.GetCurve(0)->GetTitle(), FormatTextWith(CStr(u"%1% : %2%"), dynamic_cast<GAD&>(*data->front()).GetDescription().ToWide(),
                                                          CStr(5506u).ToWide()));
    // Each regularisation axis takes its curve's colour.
    CReportGraphData& reg = *e.GetRegularizationGraph();
    ASSERT_TRUE(reg.GetAxis(2) && reg.GetAxis(3));
    EXPECT_EQ(reg.GetAxis(2)->titleColour, GetSeriesColor(0));
    EXPECT_EQ(reg.GetAxis(3)->labelColour, GetSeriesColor(1));
    // The pore graph: the first fit's cumulative pore volume on the left
    // axis and its dV/dw on the right, both lines only, named by the sample
    // and what they show; each axis in the colour of its curve.
    CReportGraphData& pores = *e.GetDistributionGraph();
    const CStr legend = dynamic_cast<GAD&>(*data->front()).GetDescription();
    ASSERT_EQ(pores.GetCurves().size(), 2u);
    const CReportGraphCurve& sum = *pores.GetCurve(0);
    const CReportGraphCurve& step = *pores.GetCurve(1);
    EXPECT_EQ(sum.GetTitle(), FormatTextWith(CStr(u" %s : %s "), legend.ToWide(), CStr(7568u).ToWide()));
    EXPECT_EQ(step.GetTitle(), FormatTextWith(CStr(u" %s : %s "), legend.ToWide(), CStr(7577u).ToWide()));
    EXPECT_EQ(sum.GetDrawMode(), 1);
    EXPECT_EQ(step.GetDrawMode(), 1);
    EXPECT_EQ(sum.GetYAxis(), 2);
    EXPECT_EQ(step.GetYAxis(), 3);
    EXPECT_EQ(sum.GetLineColor(), GetSeriesColor(0));
    EXPECT_EQ(step.GetLineColor(), GetSeriesColor(1)) << "one sample alone: its derivative in the right axis's colour";
    CReportGraphData probe;
    CReportGraphCurve* perWidth = probe.AddCurve(CStr(), 1, 3, 0);
    dft.AddDistributionCurve(*perWidth, *dft.GetResult(0), CDFTResultGraph::kVolumeDW);
    ASSERT_FALSE(perWidth->HasNoPoints(false));
    EXPECT_EQ(step.GetYData()->GetNumbers(), perWidth->GetYData()->GetNumbers());
    const auto* graph = dynamic_cast<const CDFTResultGraph*>(dft.GetOutput(2));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(pores.GetAxis(2) && pores.GetAxis(3));
    EXPECT_EQ(pores.GetAxis(2)->GetTitle().GetText(), graph->GetKindAxisTitle(CDFTResultGraph::kCumVolume));
    EXPECT_EQ(pores.GetAxis(3)->GetTitle().GetText(), graph->GetKindAxisTitle(CDFTResultGraph::kVolumeDW));
    EXPECT_EQ(pores.GetAxis(2)->titleColour, GetSeriesColor(0));
    EXPECT_EQ(pores.GetAxis(2)->labelColour, GetSeriesColor(0));
    EXPECT_EQ(pores.GetAxis(3)->titleColour, GetSeriesColor(1));
    EXPECT_EQ(pores.GetAxis(3)->labelColour, GetSeriesColor(1));
  }

  ASSERT_TRUE(CDFTScanSteps::RunPending());
  EXPECT_EQ(dft.GetScanCount(), 1u);
  // Between two steps: the user ticks the largest-regularisation check and
  // clicks a branch button; each takes effect before the next step.
  ui_.Click(*w.page, IDC_DFT_BRANCH_DES);
  EXPECT_EQ(dft.branch, CDFTReportType::kDesorptionBranch);
  EXPECT_EQ(dft.GetScanCount(), 0u) << "the edit restarted the scan";
  EXPECT_EQ(dft.GetResultCount(), 1u);
  // The pane, its range and its exclusions now work on the desorption
  // branch (the Takeda isotherm has none: an empty measured curve).
  EXPECT_TRUE(e.IsDesorption());
  ASSERT_GE(e.GetIsothermGraph()->GetCurves().size(), 1u);
  EXPECT_TRUE(e.GetIsothermGraph()->GetCurve(0)->GetXData()->GetNumbers().empty());
  ui_.Click(*w.page, IDC_DFT_BRANCH_ADS);
  const int starts = e.GetStarts();
  for (int i = 0; i < 3; ++i) CDFTScanSteps::RunPending();
  EXPECT_EQ(dft.GetScanCount(), 3u);
  EXPECT_EQ(e.GetStarts(), starts);
  // The regularisation graph shows the entries computed so far (entry 0's
  // value 0 is not drawn) and counts them in its subtitle.
  CReportGraphData& reg = *e.GetRegularizationGraph();
  ASSERT_GE(reg.GetCurves().size(), 2u);
  EXPECT_EQ(Points(*reg.GetCurve(0)), 2u);
  EXPECT_NE(reg.GetSubtitleItem()->GetText().Std().find(u"3"), std::u16string::npos);

  // Dragging the marker far right picks the highest computed entry only.
  e.OnPointMoved(0, true, 100.0);
  EXPECT_EQ(dft.regularization.GetSelection(), 2);
  e.OnPointMoved(0, true, 1e-7);
  EXPECT_EQ(dft.regularization.GetSelection(), 0);
  EXPECT_DOUBLE_EQ(e.GetRegularizationWin()->GetMarker(0), CDFTInteractiveEditor::kZeroMarker);

  // Run to the end: the queue empties itself.
  int guard = 0;
  while (CDFTScanSteps::RunPending() && ++guard < 40) {
  }
  EXPECT_TRUE(dft.IsComplete(*data));
  EXPECT_FALSE(e.IsStepQueued());
  EXPECT_EQ(Points(*reg.GetCurve(0)), 15u) << "entries 1-15";
  e.OnPointMoved(0, true, 100.0);
  EXPECT_EQ(dft.regularization.GetSelection(), CDFTRegularization::kLastChoice);

  // An edited user value drops entries 14 and 15 and restarts the
  // stepping, which fits entry 14 with the new value at once.
  dft.regularization.selection = CDFTRegularization::kUserChoice;
  e.GetRegularizationEdit()->UpdateFields();
  ASSERT_TRUE(ui_.IsEnabled(*w.page, IDC_DFT_REG_VALUE));
  ui_.ClearText(*w.page, IDC_DFT_REG_VALUE);
  ui_.Type(*w.page, IDC_DFT_REG_VALUE, u"0.5");
  ui_.Tab();
  ui_.Process();
  EXPECT_DOUBLE_EQ(dft.regularization.GetParam(CDFTRegularization::kUserChoice), 0.5);
  EXPECT_EQ(dft.GetScanCount(), 15u);
  EXPECT_TRUE(e.IsStepQueued());
  CDFTScanSteps::RunPending();
  EXPECT_TRUE(dft.IsComplete(*data));
  EXPECT_DOUBLE_EQ(dft.GetResultParameter(0), 0.5) << "the selected entry 14 is the new fit";

  ui_.Process();
  w.page->LayoutPanes();
  ui_.Process();
  EXPECT_TRUE(ui_.Grab(*container_, UiHarness::OutputPath("dft-interactive.png")));
  dft.regularization.selection = 0;
  w.page->SetModified(false);
  container_->SetModified(false);
  container_.reset();
  EXPECT_EQ(CDFTScanSteps::PendingCount(), 0u) << "closing the editor cancels its steps";
}

// Options that leave the scan's inputs alone (the options OK, the overlay
// switch) refit the data sets but keep the sixteen scan fits; a changed
// range or regularisation value starts the scan afresh.
TEST_F(DFTEditorTest, OptionsAndOverlaysKeepTheFinishedScan) {
  CDFTReportType& dft = sample_.Type(118);
  dft.regularization.selection = 0;
  dft.GetPressureRange().Set(1e-6, 0.99, 1);
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  auto data = std::make_shared<GADList>(GADList{sample_.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"))});
  CIniSettings ini(CFileSpec::FromNative(dir_.File("zadoravo.ini")));
  SInteractive w = OpenInteractive(*container_, dft, &isotherm, data, &ini);
  ASSERT_NE(w.editor, nullptr);
  CDFTInteractiveEditor& e = *w.editor;
  ShowLastPage();
  int guard = 0;
  while (CDFTScanSteps::RunPending() && ++guard < 40) {
  }
  ASSERT_TRUE(dft.IsComplete(*data));
  const auto first = dft.GetScanResults().at(1);
  const int steps = e.GetSteps();
  // The options OK and the overlay switch: no step is queued, the scan is
  // the same, the data set's fit is made again.
  e.UpdateViews();
  EXPECT_TRUE(dft.IsComplete(*data));
  EXPECT_FALSE(e.IsStepQueued());
  EXPECT_EQ(dft.GetScanResults().at(1), first);
  dft.SetAllDataSets(!dft.GetAllDataSets());
  e.Recalculate();
  EXPECT_TRUE(dft.IsComplete(*data));
  EXPECT_EQ(dft.GetScanResults().at(1), first);
  EXPECT_EQ(e.GetSteps(), steps);
  // A narrower range is another fit: the scan starts again.
  dft.GetPressureRange().Set(1e-5, 0.5, 1);
  e.Recalculate();
  EXPECT_EQ(dft.GetScanCount(), 0u);
  EXPECT_TRUE(e.IsStepQueued());
  w.page->SetModified(false);
  container_->SetModified(false);
  container_.reset();
}

// The dual editor: switching the isotherm selection moves the range window
// to the second sample's range without recalculating; a range dragged then
// is the second range.
TEST_F(DFTEditorTest, DualSelectionSwitchesRangeWithoutRecalculating) {
  InstallSecondSample();
  CDFTReportType& dft = sample_.Type(125);
  dft.secondSampleFile = CStr::FromUtf8(dir_.File("second.SMP"));
  dft.GetPressureRange().Set(1e-6, 0.9, 1);
  dft.SetSecondRange(1e-4, 0.5);
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  auto data = std::make_shared<GADList>(
      GADList{sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99))});
  CIniSettings ini(CFileSpec::FromNative(dir_.File("zadoravo.ini")));
  SInteractive w = OpenInteractive(*container_, dft, &isotherm, data, &ini);
  ASSERT_NE(w.editor, nullptr);
  CDFTInteractiveEditor& e = *w.editor;
  ShowLastPage();
  EXPECT_EQ(ui_.Text(*w.page, IDC_DFT_SECOND_NAME), u"Second carbon");
  EXPECT_TRUE(ui_.IsEnabled(*w.page, IDC_DFT_MODEL2));
  CDFTScanSteps::RunPending();
  // The sample's fit is named after the adsorption points it fits, the
  // second sample's fit after the second sample's points.
  {
    const CStr description = dynamic_cast<GAD&>(*data->front()).GetDescription();
    const CStr ads(5506u), fitted(7407u);
    std::vector<CStr> titles;
    for (size_t i = 0; i < e.GetIsothermGraph()->GetCurves().size(); ++i)
      titles.push_back(e.GetIsothermGraph()->GetCurve(i)->GetTitle());
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], FormatTextWith(CStr(u"%1% : %2%"), description.ToWide(), ads.ToWide()));
    EXPECT_EQ(titles[1], FormatTextWith(CStr(u"%1% : %2% - %3%"), description.ToWide(), ads.ToWide(), fitted.ToWide()));
    if (titles.size() >= 4) {
      EXPECT_EQ(titles[3], titles[2] + CStr(u" - ") + fitted);
    }
  }
  const size_t scans = dft.GetScanCount();
  const int starts = e.GetStarts();
  ui_.Click(*w.page, IDC_DFT_ISO_SECOND);
  EXPECT_EQ(e.GetIsothermSelection(), 1);
  EXPECT_DOUBLE_EQ(e.GetIsothermWin()->GetLow(), 1e-4);
  EXPECT_DOUBLE_EQ(e.GetIsothermWin()->GetHigh(), 0.5);
  EXPECT_EQ(e.GetStarts(), starts);
  EXPECT_EQ(dft.GetScanCount(), scans);

  // A drag that is still going on changes nothing; its release sets the
  // second range and restarts.
  CShortArray none;
  e.OnRangeAndPointsChanged(0, false, 1e-3, 0.4, none);
  EXPECT_EQ(e.GetStarts(), starts);
  e.OnRangeAndPointsChanged(0, true, 1e-3, 0.4, none);
  EXPECT_DOUBLE_EQ(dft.GetSecondPressureRange().GetLower(), 1e-3);
  EXPECT_DOUBLE_EQ(dft.GetSecondPressureRange().GetUpper(), 0.4);
  EXPECT_NEAR(dft.GetPressureRange().GetUpper(), 0.9, 1e-12) << "the first range stays";
  EXPECT_EQ(e.GetStarts(), starts + 1);

  ui_.Click(*w.page, IDC_DFT_ISO_FIRST);
  EXPECT_NEAR(e.GetIsothermWin()->GetHigh(), 0.9, 1e-9);
  w.page->SetModified(false);
  container_->SetModified(false);
  container_.reset();
}
