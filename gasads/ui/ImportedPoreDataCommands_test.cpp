// The imported-pore-data commands as a user reaches them: the BJH
// interactive page chosen in the sample window's view chooser, its context
// commands paste from the clipboard and edit the list; what they store is
// saved with the sample and drawn on the report's pore graphs.
#include "gasads/ui/ImportedPoreDataCommands.h"

#include <gtest/gtest.h>

#include "gasads/ui/testing/SampleWindowTest.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/ui/BJHEditor.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/python/ImportedDataDialog.h"

using plat::testing::UiHarness;

namespace {

constexpr uint16_t kBJHAdsorption = 106;

class ImportedPoreDataCommandsTest : public gasadsuitest::CSampleWindowTest {
 protected:
  void InstallEditors() override { InstallBJHEditors(); }
  std::vector<uint16_t> EditorListIds() const override { return {106, 107, 120, 121}; }
  // The MCM-41 sample reports the BJH adsorption distribution.
  std::vector<uint16_t> SelectedReports() const override { return {kBJHAdsorption}; }
  void PrepareSample(CGasAdsSample& s) override {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions());
    auto* bjh = dynamic_cast<CBJHBaseReportType*>(options->GetReportList()->FindById(kBJHAdsorption));
    ASSERT_NE(bjh, nullptr);
    bjh->Reset();  // the defaults, with the adsorbate parameters of N2 and Ar
    ASSERT_NE(s.GetAdsorptive(), nullptr);
    // Nitrogen as the sample's adsorptive, with its entered density factor.
    CAdsorptiveDataSubset& gas = *s.GetAdsorptive();
    gas.SetMnemonic(CStr(u"N2"));
    gas.Data().compressibilityCorrection = kCorrectionFromFactors;
    gas.Data().densityConversionFactor.SetValue(0.0015468);
  }
  CBJHBaseReportType& BJH() const { return Report<CBJHBaseReportType>(kBJHAdsorption); }
};

}  // namespace

namespace {

const char16_t* kTwoSets =
    u"Reference A (nm, cm3/g, Cumulative)\n2 0.05\n4 0.03\n6 0.02\n8 0.01\n\n"
    u"Reference B (nm, cm3/g, Incremental)\n10 0.001\n5 0.002\n2 0.003\n";

std::vector<std::string> StoredNames(const CGasAdsSample& s) {
  std::vector<std::string> names;
  auto* options = dynamic_cast<CReportOptionsSubset*>(s.GetReportOptions());
  CImportedPoreDataSetList list;
  if (!options || !ReadImportedPoreData(*options, list)) return {"damaged"};
  for (const CImportedPoreDataSet& set : list) names.push_back(set.Name.ToUtf8());
  return names;
}

// The titles of the curves on a BJH plot page of the sample's report.
std::vector<std::string> PlotCurveTitles(CGasAdsSample& s, CBJHBaseReportType& r, uint16_t page) {
  CGasAdsReportGen gen(s, nullptr);
  const GADList& data = gen.GetReportData();
  std::vector<std::string> titles;
  if (!r.DoPlotReport(data, r.GetDataSetCount(data))) return titles;
  CReportPageData model(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(page, model, data, nullptr));
  if (!graph) return titles;
  for (const auto& c : graph->GetCurves()) titles.push_back(c->GetTitle().ToUtf8());
  return titles;
}

}  // namespace

class ImportedPoreDataPageTest : public ImportedPoreDataCommandsTest {
 protected:
  CBJHInteractiveEditor* OpenBjhPage() {
    Open();
    const CStr name = sample->GetInteractiveEditorName(0);
    const auto entries = container->GetViewEntries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].first == name) ui.SelectListItem(*container, IDC_CONTAINER_VIEW, static_cast<int>(i));
    ui.Process();
    CInteractiveReportPage* page = Page();
    return page ? dynamic_cast<CBJHInteractiveEditor*>(page->GetInteractive()) : nullptr;
  }
  void Reopen() {
    container->SetModified(false);
    container->Close(true);
    delete container;
    container = nullptr;
    ui.Process();
    Open();
  }
};

// A two-set clipboard text pasted on the BJH page: both sets are stored,
// shown, the page recalculates and the sample is saved; reopened, the sample
// has them and a cumulative-volume plot set to overlay them draws them
// after its own curve, while an area plot does not.
TEST_F(ImportedPoreDataPageTest, PasteStoresSavesAndDrawsTheSets) {
  CBJHInteractiveEditor* bjh = OpenBjhPage();
  ASSERT_NE(bjh, nullptr);
  EXPECT_FALSE(BJH().GetShowImportedData());
  plat::SetClipboardText(kTwoSets);
  const int before = bjh->GetRecalculations();
  EXPECT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_PASTE_IMPORTED, 0));
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_EQ((std::vector<std::string>{"Reference A", "Reference B"}), StoredNames(*sample));
  EXPECT_TRUE(BJH().GetShowImportedData());
  EXPECT_GT(bjh->GetRecalculations(), before);
  EXPECT_FALSE(container->IsModified()) << "the command saved the sample";

  // Nothing to paste: nothing changes, the user is told.
  plat::SetClipboardText(u"no pore data here\n");
  {
    CLogQuietScope quiet;
    EXPECT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_PASTE_IMPORTED, 0));
  }
  EXPECT_EQ(2u, StoredNames(*sample).size());
  EXPECT_FALSE(container->IsModified());

  Reopen();
  EXPECT_EQ((std::vector<std::string>{"Reference A", "Reference B"}), StoredNames(*sample));
  EXPECT_TRUE(BJH().GetShowImportedData());
  // On the report's pages the sets are drawn only by a plot whose overlay
  // is the imported reference data, and only for pore-volume quantities;
  // the editor's flag does not add them elsewhere.
  BJH().reportFlags = {1, 1, 1, 1, 1, 1, 1, 0};
  for (auto& plot : BJH().Plots) plot.OverlayData = CBJHPlotData::None;
  EXPECT_EQ(1u, PlotCurveTitles(*sample, BJH(), 1).size()) << "no overlay: the sample's curve alone";
  BJH().Plots[0].OverlayData = CBJHPlotData::ImportedReference;
  BJH().Plots[3].OverlayData = CBJHPlotData::ImportedReference;
  const auto cumulative = PlotCurveTitles(*sample, BJH(), 1);
  ASSERT_EQ(3u, cumulative.size());
  EXPECT_EQ("Reference A", cumulative[1]);
  EXPECT_EQ("Reference B", cumulative[2]);
  EXPECT_EQ(1u, PlotCurveTitles(*sample, BJH(), 4).size()) << "no imported view of an area plot";
  BJH().SetShowImportedData(false);
  EXPECT_EQ(3u, PlotCurveTitles(*sample, BJH(), 1).size()) << "the overlay setting, not the flag, draws them";
}

// The list dialog over the stored sets: Cancel after a deletion leaves the
// options and the sample as they were; OK after one stores it and saves.
TEST_F(ImportedPoreDataPageTest, EditCancelRestoresAndOkStores) {
  CBJHInteractiveEditor* bjh = OpenBjhPage();
  ASSERT_NE(bjh, nullptr);
  plat::SetClipboardText(kTwoSets);
  ASSERT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_PASTE_IMPORTED, 0));
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample->GetReportOptions());
  ASSERT_NE(options, nullptr);
  const std::string stored = options->GetImportedPoreDataRecord();

  const int before = bjh->GetRecalculations();
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_IMPORTED_DELETE);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_EDIT_IMPORTED, 0));
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_EQ(stored, options->GetImportedPoreDataRecord());
  EXPECT_FALSE(container->IsModified());
  EXPECT_EQ(before, bjh->GetRecalculations());

  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_IMPORTED_DELETE);
    ui.Grab(d, UiHarness::OutputPath("imported-pore-data-edit.png"));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_EDIT_IMPORTED, 0));
  EXPECT_EQ((std::vector<std::string>{"Reference B"}), StoredNames(*sample));
  EXPECT_GT(bjh->GetRecalculations(), before);
  Reopen();
  EXPECT_EQ((std::vector<std::string>{"Reference B"}), StoredNames(*sample));
}

// A damaged stored list: the command says so and starts from an empty list,
// so a paste replaces it.
TEST_F(ImportedPoreDataPageTest, PasteOverADamagedListReplacesIt) {
  Open();
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample->GetReportOptions());
  ASSERT_NE(options, nullptr);
  options->SetImportedPoreDataRecord(std::string("\x01\x02\0\0\0\x02", 6), 2);
  plat::SetClipboardText(kTwoSets);
  {
    CLogQuietScope quiet;
    EXPECT_TRUE(PasteImportedPoreData(*options, container));
  }
  EXPECT_EQ((std::vector<std::string>{"Reference A", "Reference B"}), StoredNames(*sample));
}
