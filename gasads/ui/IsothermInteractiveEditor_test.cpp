#include "gasads/ui/IsothermInteractiveEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/RadioField.h"
#include "documents/SampleInformation.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/ui/CollPoAndTEditor.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/IsothermEditor.h"
#include "reports/framework/ReportListBase.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/SummaryReport.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

using plat::testing::UiHarness;
using Ed = CIsothermInteractiveEditor;

namespace {

// The MCM-41 reference isotherm as the collected data's text import reads
// it: relative pressures and cm3 STP/g, both branches in measured order.
std::string Mcm41Text() {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, out = "Relative pressure, Quantity adsorbed (cm3/g)\n";
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string p, q;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',')) continue;
    std::ostringstream row;
    row.precision(10);
    row << std::stod(p) << ", " << std::stod(q) * 22.414 << "\n";
    out += row.str();
  }
  return out;
}

int CountRows(const std::string& text) {
  int n = -1;  // the header line
  for (char c : text) n += c == '\n';
  return n;
}

class IsothermInteractiveTest : public gasspctest::CSampleFolder {
 protected:
  void SetUp() override {
    gasspctest::CSampleFolder::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
  }
  void TearDown() override {
    Close();
    Ed::ChooserForTests() = nullptr;
    plat::SetMainWindow(nullptr);
    main.DestroyWindow();
    gasspctest::CSampleFolder::TearDown();
  }

  // Opens the editor on a sample of the given status with the given points
  // (null: none collected).
  Ed* Open(SampleStatus status, const char* points, std::vector<std::pair<int, bool>> options = {}) {
    sample = Make("iso.SMP", points, status);
    if (!sample) return nullptr;
    if (!options.empty()) sample->SetSubsetOptions(options);
    gen = std::make_shared<CGasAdsReportGen>(*sample, nullptr);
    data = std::shared_ptr<GADList>(gen, const_cast<GADList*>(&gen->GetReportData()));
    isotherm = dynamic_cast<CIsothermReportType*>(First()->FindReportType(CIsothermReportType::kListId));
    summary = dynamic_cast<CSummaryReportType*>(First()->FindReportType(CSummaryReportType::kListId));
    if (!isotherm || !summary) return nullptr;
    frame = std::make_unique<CDocumentContainer>(nullptr, false);
    if (!frame->Create({0, 0, 1050, 720}, &main)) return nullptr;
    editor = new Ed(*isotherm, *summary, *sample, data, frame.get());
    frame->ShowPage(0, true);
    ui.Show(main);
    frame->ShowWindow(true);
    editor->ShowWindow(true);
    ui.Process();
    return editor;
  }
  void Close() {
    if (frame) frame->DestroyWindow();
    frame.reset();
    editor = nullptr;
  }
  GAD* First() const { return dynamic_cast<GAD*>(data->front().get()); }
  size_t Points(int pane, size_t curve) const { return Points(editor, pane, curve); }
  static size_t Points(Ed* on, int pane, size_t curve) {
    CReportGraphData* g = on->GetGraph(pane);
    if (!g || curve >= g->GetCurves().size()) return 0;
    const auto& x = g->GetCurve(curve)->GetXData();
    return x ? x->GetNumbers().size() : 0;
  }
  std::string WriteText(const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    std::ofstream(path) << text;
    return path;
  }

  CHrxHub hub;
  UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<CGasAdsSample> sample;
  std::shared_ptr<CGasAdsReportGen> gen;
  std::shared_ptr<GADList> data;
  CIsothermReportType* isotherm = nullptr;
  CSummaryReportType* summary = nullptr;
  std::unique_ptr<CDocumentContainer> frame;
  Ed* editor = nullptr;
};

}  // namespace

// An entered sample: the editor opens modified, shows the isotherm on both
// graphs with the marker, and offers the import buttons; a free-space
// change refills the data set and recalculates.
TEST_F(IsothermInteractiveTest, OpensOnTheIsothermAndRecalculatesOnAFreeSpaceChange) {
  const std::string text = Mcm41Text();
  Ed* e = Open(SAMPLE_STATUS_ENTERED, text.c_str());
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsModified());
  EXPECT_EQ(e->GetCollectedData().GetRowCount(), CountRows(text));
  EXPECT_GT(Points(Ed::kLinearPane, 0), 30u);
  EXPECT_GT(Points(Ed::kLinearPane, 1), 10u) << "the desorption branch";
  EXPECT_EQ(Points(Ed::kLogPane, 0), Points(Ed::kLinearPane, 0));
  ASSERT_NE(e->GetPointWin(Ed::kLinearPane), nullptr);
  EXPECT_EQ(e->GetPointWin(Ed::kLinearPane)->GetMarkerCount(), 1);
  EXPECT_TRUE(ui.IsVisible(*e, Ed::IDC_IMPORT_TEXT));
  EXPECT_TRUE(ui.IsVisible(*e, Ed::IDC_PASTE_TEXT));
  EXPECT_EQ(CStr(ui.Text(*e, Ed::IDC_PO_AND_T)).ToUtf8().find("%"), std::string::npos);

  // The entered free space: a new cold volume changes the reduced
  // quantities, and the editor follows at once.
  // Every valid keystroke of the sample mass is taken and recalculates.
  {
    const int before = e->GetRecalculations();
    ui.ClearText(*e, Ed::IDC_SAMPLE_MASS);
    ui.Type(*e, Ed::IDC_SAMPLE_MASS, u"0.25");
    EXPECT_GE(e->GetRecalculations(), before + 2);  // "0.2" and "0.25"
    EXPECT_DOUBLE_EQ(sample->GetSampleInfo()->GetSampleMass().GetValue(), 0.25);
  }

  e->GetCollectedData().GetFreespace().method = 2;
  e->UpdateFields();
  const double before = First()->MainIsotherm().GetRow(10).Value(4);
  const int recalcs = e->GetRecalculations();
  ui.ClearText(*e, CGasCollFreespaceEditor::IDC_COLD);
  const double cold = e->GetCollectedData().GetFreespace().enteredCold.GetValue();
  ui.Type(*e, CGasCollFreespaceEditor::IDC_COLD,
          CStr::FromUtf8(std::to_string(cold + 5.0)).Std());
  ui.Focus(*e, CGasCollFreespaceEditor::IDC_WARM);
  ui.Process();
  EXPECT_GT(e->GetRecalculations(), recalcs);
  EXPECT_NE(First()->MainIsotherm().GetRow(10).Value(4), before);

  frame->MoveFrame({0, 0, 1000, 700});
  ui.Process();
  e->LayoutPanes();
  ui.Process();
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("isotherm-interactive.png")));
}

// MCM-41 from a text file and from the clipboard; a file that cannot be
// read is told and changes nothing.
TEST_F(IsothermInteractiveTest, ImportsFromFileAndClipboardAndTellsAnUnreadableFile) {
  Ed* e = Open(SAMPLE_STATUS_ENTERED, gasspctest::kFourPoints);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->GetCollectedData().GetRowCount(), 4);
  const std::string text = Mcm41Text();
  const int rows = CountRows(text);

  const std::string missing = dir.File("no-such.TXT");
  Ed::ChooserForTests() = [&](CFileSpec& f) {
    f = CFileSpec::FromNative(missing);
    return true;
  };
  const int recalcs = e->GetRecalculations();
  {
    CLogQuietScope told;
    ui.Click(*e, Ed::IDC_IMPORT_TEXT);
    ASSERT_EQ(told.HeldBack().size(), 1u);
    EXPECT_NE(told.HeldBack()[0].ToUtf8().find("no-such.TXT"), std::string::npos);
  }
  EXPECT_EQ(e->GetCollectedData().GetRowCount(), 4);
  EXPECT_EQ(e->GetRecalculations(), recalcs);

  const std::string path = WriteText("mcm41.TXT", text);
  Ed::ChooserForTests() = [&](CFileSpec& f) {
    f = CFileSpec::FromNative(path);
    return true;
  };
  e->SetModified(false);
  {
    CLogQuietScope quiet;
    ui.Click(*e, Ed::IDC_IMPORT_TEXT);
  }
  EXPECT_EQ(e->GetCollectedData().GetRowCount(), rows);
  EXPECT_TRUE(e->IsModified());
  EXPECT_GT(e->GetRecalculations(), recalcs);
  EXPECT_EQ(Points(Ed::kLinearPane, 0) + Points(Ed::kLinearPane, 1) >= static_cast<size_t>(rows), true);

  // The clipboard: the four points again, then nothing on it.
  plat::SetClipboardText(CStr::FromUtf8(gasspctest::kFourPoints).Std());
  {
    CLogQuietScope quiet;
    ui.Click(*e, Ed::IDC_PASTE_TEXT);
  }
  EXPECT_EQ(e->GetCollectedData().GetRowCount(), 4);
  plat::SetClipboardText(CStr::FromUtf8(text).Std());
  {
    CLogQuietScope quiet;
    EXPECT_TRUE(e->OnPasteText());
  }
  EXPECT_EQ(e->GetCollectedData().GetRowCount(), rows);
  plat::SetClipboardText(u"");
  {
    CLogQuietScope told;
    EXPECT_FALSE(e->OnPasteText());
    EXPECT_EQ(told.HeldBack().size(), 1u);
  }
  EXPECT_EQ(e->GetCollectedData().GetRowCount(), rows);
}

// A sample that was analysed has no import buttons.
TEST_F(IsothermInteractiveTest, ImportButtonsOnlyForEnteredSamples) {
  Ed* e = Open(1, gasspctest::kFourPoints);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(ui.IsVisible(*e, Ed::IDC_IMPORT_TEXT));
  EXPECT_FALSE(ui.IsVisible(*e, Ed::IDC_PASTE_TEXT));
}

// The marker snaps to the nearest usable point of the branch the summary
// choice reads (desorption for choice 1), or back to its default place when
// that is nearer; the stored point pressure and the choice flag follow.
TEST_F(IsothermInteractiveTest, SummaryMarkerSnaps) {
  const std::string text = Mcm41Text();
  Ed* e = Open(SAMPLE_STATUS_ENTERED, text.c_str());
  ASSERT_NE(e, nullptr);
  const GAD& g = *First();
  // The stored point pressures (the summary may move its working ones).
  auto Stored = [&](int choice) {
    return choice == 1 ? summary->GetDesorptionVolumePressure()
                       : choice == 2 ? summary->GetSinglePointPressure() : summary->GetAdsorptionVolumePressure();
  };
  auto nearest = [&](bool adsorption, double x) {
    CQdPointTable pts;
    g.GetPoints(pts, 1, CIsothermReportType::kListId, CPressureRange(0, 1, 1),
                adsorption ? GAD::kAdsorption : GAD::kDesorption, false);
    double best = pts.front().x;
    for (const CQdPoint& p : pts)
      if (std::fabs(p.x - x) < std::fabs(best - x)) best = p.x;
    return best;
  };
  struct SCase {
    int choice;
    double x;
    bool toPoint;
  } cases[] = {
      {CSummaryReportType::kRangeAdsorptionVolume, 0.52, true},
      {CSummaryReportType::kRangeDesorptionVolume, 0.52, true},
      {CSummaryReportType::kRangeSurfaceArea, 0.21, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.choice);
    ui.Click(*e, Ed::IDC_SUMMARY_FIRST + c.choice);
    ASSERT_EQ(e->GetSummaryChoice(), c.choice);
    e->SetModified(false);
    e->OnMarkerMoved(0, true, c.x);
    const double want = nearest(c.choice != CSummaryReportType::kRangeDesorptionVolume, c.x);
    EXPECT_DOUBLE_EQ(Stored(c.choice), want);
    EXPECT_TRUE(e->IsModified());
    EXPECT_DOUBLE_EQ(e->GetPointWin(Ed::kLinearPane)->GetMarker(0), summary->GetRangePressure(c.choice));
  }
  // Nearer the default place than any point: the default is stored and the
  // choice switched off.
  ASSERT_GT(e->GetDefaultMarker(), 0);
  ui.Click(*e, Ed::IDC_SUMMARY_FIRST);
  e->OnMarkerMoved(0, true, e->GetDefaultMarker() * 1.0001);
  const double pointNear = nearest(true, e->GetDefaultMarker() * 1.0001);
  if (std::fabs(pointNear - e->GetDefaultMarker() * 1.0001) > std::fabs(e->GetDefaultMarker() * 0.0001)) {
    EXPECT_DOUBLE_EQ(Stored(0), e->GetDefaultMarker());
    EXPECT_FALSE(summary->IsItemOn(PF_SINGLE_POINT_VOLUME_AD));
  }
  e->OnMarkerMoved(0, true, 0.52);
  EXPECT_TRUE(summary->IsItemOn(PF_SINGLE_POINT_VOLUME_AD));
  // Selecting the summary choice does not mark the editor modified.
  e->SetModified(false);
  ui.Click(*e, Ed::IDC_SUMMARY_FIRST + 2);
  EXPECT_FALSE(e->IsModified());
}

// Absolute pressure on the graphs: no marker, the summary choice is off and
// the page shows nothing of the summary.
TEST_F(IsothermInteractiveTest, AbsolutePressureHasNoMarker) {
  const std::string text = Mcm41Text();
  Ed* e = Open(SAMPLE_STATUS_ENTERED, text.c_str());
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(ui.IsEnabled(*e, Ed::IDC_SUMMARY_FIRST));
  ui.Click(*e, Ed::IDC_PLOT_ABSOLUTE);
  EXPECT_EQ(isotherm->interPlotType, CIsothermReportType::kInterAbsolute);
  EXPECT_EQ(e->GetPointWin(Ed::kLinearPane)->GetMarkerCount(), 0);
  EXPECT_EQ(e->GetPointWin(Ed::kLogPane)->GetMarkerCount(), 0);
  EXPECT_FALSE(ui.IsEnabled(*e, Ed::IDC_SUMMARY_FIRST));
  ui.Click(*e, Ed::IDC_PLOT_RELATIVE);
  EXPECT_EQ(e->GetPointWin(Ed::kLinearPane)->GetMarkerCount(), 1);
  EXPECT_TRUE(ui.IsEnabled(*e, Ed::IDC_SUMMARY_FIRST));
}

// An unfinished sample of a model that copies the free space: opening and
// every free-space change write both entered volumes into the analysis
// conditions, the second one from the collected record (the narrow-factor
// page has no field for it).
TEST_F(IsothermInteractiveTest, FreeSpaceIsCopiedIntoTheConditionsWithBothVolumes) {
  const std::string text = Mcm41Text();
  Ed* e = Open(SAMPLE_STATUS_UNFINISHED, text.c_str(), {{Ed::kOptionCopyFreeSpace, true}});
  ASSERT_NE(e, nullptr);
  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions());
  ASSERT_NE(cond, nullptr);
  CGasCollFreespace& fs = e->GetCollectedData().GetFreespace();
  EXPECT_DOUBLE_EQ(cond->FreeSpace.GetVolume1Ref().GetValue(), fs.enteredCold.GetValue());
  EXPECT_DOUBLE_EQ(cond->FreeSpace.GetVolume2Ref().GetValue(), fs.enteredWarm.GetValue());
  fs.SetEnteredFreeSpace(31.5, 12.25);
  e->OnFreeSpaceChanged();
  EXPECT_DOUBLE_EQ(cond->FreeSpace.GetVolume1Ref().GetValue(), 31.5);
  EXPECT_DOUBLE_EQ(cond->FreeSpace.GetVolume2Ref().GetValue(), 12.25);
  EXPECT_FALSE(ui.IsVisible(*e, Ed::IDC_IMPORT_TEXT));
}

// Through the sample's window: the isotherm report's view in the view
// chooser opens the editor as a page of that window, on the sample's
// collected data.
// The Po and temperature button: a model of option 1043 edits the collected
// Po and T on the separate page, on the form its options name (the Po-tube
// models' forms too); the others on the combined one. Points typed in as
// pressures and doses open the page with entered Po only.
TEST_F(IsothermInteractiveTest, PoAndTButtonOpensTheFormOfTheModel) {
  const std::string text = Mcm41Text();
  struct SCase {
    std::vector<std::pair<int, bool>> options;
    bool enteredPoints;
    bool separate;
    int templateId;
    uint16_t poOption;  // stored once the page is open (it opens on Po measured during the analysis)
  } cases[] = {
      {{{1043, true}}, false, true, 5510, kPoMeasured},  // kept, though no button of this form shows it
      {{{1043, true}, {1048, true}}, false, true, 5217, kPoMeasured},
      {{{1043, true}, {1048, true}, {1053, true}}, false, true, 5219, kPoMeasured},
      {{{1043, true}, {1048, true}}, true, true, 5217, kPoEntered},
      {{{1043, false}}, false, false, 5216, kPoMeasuredSeries5},
      {{{1043, false}}, true, false, 5216, kPoEntered},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "template " << c.templateId << (c.enteredPoints ? ", entered points" : ""));
    Ed* e = Open(1, text.c_str(), c.options);
    ASSERT_NE(e, nullptr);
    CGasCollPoAndT& po = e->GetCollectedData().GetPoAndT();
    po.PoOption = kPoMeasured;
    po.TempOption = kTempEntered;
    po.Series1.Add({760.0, 1});
    e->GetCollectedData().GetPressTable().Points().SetEntered(c.enteredPoints ? 1 : 0);
    ui.Click(*e, Ed::IDC_PO_AND_T);
    ASSERT_EQ(frame->GetChildCount(), 1);
    ASSERT_EQ(frame->GetChild(0)->GetPages().size(), 1u);
    CQdEditor* page = frame->GetChild(0)->GetPages().front();
    EXPECT_EQ(dynamic_cast<CSeparateCollPoAndTEditor*>(page) != nullptr, c.separate);
    EXPECT_EQ(dynamic_cast<CGasCollPoAndTEditor*>(page) != nullptr, !c.separate);
    EXPECT_EQ(page->GetTemplateId(), c.templateId);
    EXPECT_EQ(po.PoOption, c.poOption);
    if (c.separate) {
      // The Po group and the temperature group of the separate page.
      for (int id : {int(CSeparateCollPoAndTEditor::IDC_PO_FIRST), int(CSeparateCollPoAndTEditor::IDC_TEMP_ENTERED),
                     int(CSeparateCollPoAndTEditor::IDC_TEMP_FROM_PO)})
        EXPECT_TRUE(ui.Has(*page, id)) << id;
      const bool measuredButton = c.templateId != 5510;
      EXPECT_EQ(ui.Has(*page, CSeparateCollPoAndTEditor::IDC_PO_LAST_1048), measuredButton);
      if (measuredButton) {
        // Offered while series 1 holds a point, unless only entered Po is.
        EXPECT_EQ(ui.IsEnabled(*page, CSeparateCollPoAndTEditor::IDC_PO_LAST_1048), !c.enteredPoints);
        EXPECT_EQ(ui.Check(*page, CSeparateCollPoAndTEditor::IDC_PO_LAST_1048),
                  c.enteredPoints ? plat::BST_UNCHECKED : plat::BST_CHECKED);
      }
    }
    Close();
    gen.reset();
    data.reset();
    sample.reset();
    plat::RemoveFile(dir.File("iso.SMP"));
  }
}

TEST_F(IsothermInteractiveTest, OpensFromTheViewChooserOfTheSampleWindow) {
  InstallGasAdsEditorPages();
  InstallIsothermEditors();
  shell->fileTypeFlags = 0xFFFF;  // every sample status has reports
  {
    const std::string text = Mcm41Text();
    auto s = Make("chooser.SMP", text.c_str(), 1);
    ASSERT_TRUE(s);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(options, nullptr);
    options->SelectReport(CIsothermReportType::kListId);
    Write(*s);
  }
  auto* doc = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("chooser.SMP"), HRX_EDIT));
  auto* window = new CDocumentContainer(doc, true);
  ASSERT_TRUE(window->Create({0, 0, 700, 600}, &main));
  ui.Show(main);
  window->ShowWindow(true);
  ui.Process();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(doc->GetReportOptions());
  auto* iso = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(CIsothermReportType::kListId));
  ASSERT_NE(iso, nullptr);
  const CStr name = iso->GetInteractiveViewName(0);
  const auto entries = window->GetViewEntries();
  int chosen = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == name) chosen = static_cast<int>(i);
  ASSERT_GE(chosen, 0) << name.ToUtf8();
  ui.SelectListItem(*window, IDC_CONTAINER_VIEW, chosen);
  ui.Process();
  Ed* page = nullptr;
  for (CQdEditor* p : window->GetPages())
    if (auto* e = dynamic_cast<Ed*>(p)) page = e;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(&page->GetSample(), doc);
  EXPECT_EQ(page->GetCollectedData().GetRowCount(), CountRows(Mcm41Text()));
  EXPECT_GT(Points(page, Ed::kLinearPane, 0), 30u);
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_IMPORT_TEXT));
  // The logarithmic axis starts at the first point, not at nothing.
  EXPECT_NEAR(page->GetGraph(Ed::kLogPane)->GetAxis(1)->GetViewMin(), 7.017e-6, 1e-9);
  ui.Process();
  // The Po and temperature button opens the collected data's page in a
  // child window; a second click shows that window again.
  ASSERT_EQ(window->GetChildCount(), 0);
  ui.Click(*page, Ed::IDC_PO_AND_T);
  ASSERT_EQ(window->GetChildCount(), 1);
  ASSERT_EQ(window->GetChild(0)->GetPages().size(), 1u);
  EXPECT_NE(dynamic_cast<CGasCollPoAndTEditor*>(window->GetChild(0)->GetPages().front()), nullptr);
  ui.Click(*page, Ed::IDC_PO_AND_T);
  EXPECT_EQ(window->GetChildCount(), 1);
  EXPECT_TRUE(ui.Grab(*window, UiHarness::OutputPath("isotherm-interactive-window.png")));
  window->SetModified(false);
  window->Close(true);
  delete window;
  ui.Process();
  CReportType::SetEditors(CIsothermReportType::kListId, {});
  CDocumentContainer::SetPageProvider(nullptr);
  CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
}
