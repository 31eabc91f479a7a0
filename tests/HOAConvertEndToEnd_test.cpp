// The heat-of-adsorption command of the running program: a state file
// (*.HOA) naming three samples measured at three temperatures becomes a
// notebook through the File menu, and the notebook reopens with its
// loadings, choices and the isosteric heat the samples give.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "chemi/static/reports/ui/HOAReportChemStat.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/HOAReport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/crosssample/Notebook.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr double kHeat = 15.0;  // kJ/mol
constexpr double kR = 0.00831441;

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// The same relative isotherm measured at bath temperature t, whose
// saturation pressure follows Clausius-Clapeyron with the heat kHeat: its
// isosteres then give that heat back.
bool WriteSamples(const std::string& folder, const std::vector<std::pair<std::string, double>>& samples) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  for (const auto& [path, t] : samples) {
    if (!ok) break;
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    auto* data = ok ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    ok = data != nullptr;
    if (!ok) break;
    s->SetStatus(1);
    data->GetPoAndT().PoOption = kPoEntered;
    data->GetPoAndT().BathTemperature.SetValue(t);
    data->GetPoAndT().EnteredPo.SetValue(760.0 * std::exp(-kHeat / kR * (1.0 / t - 1.0 / 77.35)));
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
    std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::getline(csv, line);
    while (std::getline(csv, line)) text += line + "\n";
    std::istringstream in(text);
    CLogQuietScope quiet;
    ok = data->ImportTextIsotherm(in, nullptr) > 2 && s->SaveAs(CFileSpec()) != 0;
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The notebook at `path` read back as the program stores it.
struct SReopened {
  std::unique_ptr<CCoordSubset> document;
  CHOAReport* report = nullptr;
};
SReopened Reopen(const std::string& path) {
  SReopened r;
  r.document.reset(NewNotebookDocument(CFileSpec::FromNative(path), HRX_READER));
  if (auto* nb = dynamic_cast<CNotebook*>(r.document.get())) r.report = dynamic_cast<CHOAReport*>(nb->GetReport());
  return r;
}

class HOAConvertEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    notebooks = box.Data() + "/notebooks";
    plat::MakeDirs(notebooks);
    samples = {{box.Data() + "/cold.SMP", 77.35}, {box.Data() + "/mid.SMP", 80.0}, {box.Data() + "/warm.SMP", 85.0}};
    ASSERT_TRUE(WriteSamples(box.Data(), samples));
    // Two loadings (cm3 STP/g), the three samples and one that is gone;
    // the warm sample is left out of the second isostere.
    std::string hoa = "2\n150 250\n4\n";
    for (size_t i = 0; i < samples.size(); ++i)
      hoa += samples[i].first + "\n0.5 1 " + (i == 2 ? "0" : "1") + "\n";
    hoa += box.Data() + "/gone.SMP\n0.5 1 1\n";
    hoa += "3\nfirst\n-2 1.5 2.5\nsecond\n1 1 0\n7 9\n0.5 0.25 4\n";
    hoaFile = notebooks + "/heats.HOA";
    std::ofstream(hoaFile, std::ios::binary) << hoa;
    CFileManager::Create(CStr(u"Zadoravo"));
    CNotebookKinds::Get().ResetForTests();
    const CFileSpec prototype = NotebookPrototypeFile(CFileSpec::FromNative(notebooks + "/"), CStr(u"zadoravo"));
    ASSERT_TRUE(RegisterHOANotebookKind(prototype));
    // The command makes notebooks of the static-chemisorption kind, which
    // takes gas-adsorption isotherms as the base report does.
    ASSERT_TRUE(RegisterChemStatHOANotebookKind(prototype));
  }
  void TearDown() override {
    CNotebookKinds::Get().ResetForTests();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  std::string Run(const std::string& script) {
    const std::string out = box.File("run" + std::to_string(++runs) + ".out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }
  CProgramSandbox box;
  std::vector<std::pair<std::string, double>> samples;
  std::string notebooks, hoaFile;
  int runs = 0;
};

}  // namespace

TEST_F(HOAConvertEndToEnd, StateFileBecomesANotebookWithTheHeatsThroughTheFileMenu) {
  // After the conversion the notebook's window shows the report's editor,
  // whose Files button (121) asks for sample files.
  const std::string text = Run("answer " + hoaFile + "\ncommand 1179\nclick 121\nclose\n");
  // The folder holds a state file and no notebook: the user is told how to
  // convert it, then the dialog offers notebooks and state files.
  EXPECT_NE(text.find("box: " + zadtest::Text(7195)), std::string::npos) << text;
  const auto dialogs = zadtest::LinesStarting(text, "dialog: ");
  ASSERT_FALSE(dialogs.empty()) << text;
  EXPECT_NE(dialogs[0].find("*.HOA"), std::string::npos) << text;
  ASSERT_EQ(dialogs.size(), 2u) << text;
  EXPECT_EQ(dialogs[1].find("filter:"), std::string::npos) << text;  // not the notebook dialog again
  // The sample that is gone is named in one box.
  EXPECT_NE(text.find("gone.SMP"), std::string::npos) << text;

  SReopened nb = Reopen(notebooks + "/heats.NBK");
  ASSERT_NE(nb.report, nullptr) << text;
  ASSERT_EQ(nb.report->GetConfigs().size(), 2u);
  EXPECT_DOUBLE_EQ(nb.report->GetConfigs()[1].GetLoading(), 250);
  EXPECT_TRUE(nb.report->IsOutputSelected(0));
  EXPECT_FALSE(nb.report->IsOutputSelected(2));
  // The three samples are in the set; the masks no longer match four
  // entries, so no isotherm is left out.
  ASSERT_EQ(nb.report->GetIsothermSet().GetCount(), 3u);
  EXPECT_TRUE(nb.report->GetConfigs()[1].GetExcluded().empty());
  ASSERT_TRUE(nb.report->Calculate());
  // The program's reduction corrects each sample's quantities for
  // non-ideality at its own pressures, which moves the heat by about 2 %.
  for (const auto& isostere : nb.report->GetIsosteres()) {
    ASSERT_TRUE(isostere->HasPoints());
    EXPECT_NEAR(isostere->IsostericHeat(), kHeat, kHeat * 0.03);
  }
}

TEST_F(HOAConvertEndToEnd, AnExistingNotebookOpensAndIsReplacedOnlyOnYes) {
  Run("answer " + hoaFile + "\ncommand 1179\nclose\n");
  const std::string nbk = notebooks + "/heats.NBK";
  const std::string stored = Slurp(nbk);
  ASSERT_FALSE(stored.empty());
  // Choosing the notebook opens it: no replace question, nothing rewritten.
  std::string text = Run("answer " + nbk + "\ncommand 1179\nclose\n");
  EXPECT_EQ(text.find("Replace"), std::string::npos) << text;
  // The state file again: the question is asked; No keeps the notebook.
  text = Run("answer " + hoaFile + "\ncommand 1179\nclose\n");
  EXPECT_NE(text.find("heats.NBK"), std::string::npos) << text;
  EXPECT_NE(text.find("Replace"), std::string::npos) << text;
  SReopened nb = Reopen(nbk);
  ASSERT_NE(nb.report, nullptr);
  EXPECT_EQ(nb.report->GetIsothermSet().GetCount(), 3u);
}

TEST_F(HOAConvertEndToEnd, ANewStateFileNameMakesAnEmptyNotebook) {
  // A name typed in the dialog that no file has yet: the notebook of that
  // name is made and opened, nothing is imported and no state file appears.
  const std::string fresh = notebooks + "/fresh.HOA";
  // The dialog asks whether to create the new name: OK.
  const std::string text = Run("answer " + fresh + "\nreply ok\ncommand 1179\nclose\n");
  EXPECT_FALSE(std::filesystem::exists(fresh)) << text;
  SReopened nb = Reopen(notebooks + "/fresh.NBK");
  ASSERT_NE(nb.report, nullptr) << text;
  EXPECT_EQ(nb.report->GetIsothermSet().GetCount(), 0u);
}

// The report of a notebook made from a state file, through the program:
// the isotherms are listed with their bath temperatures, every loading has
// its row (0 cm³/g, which no isotherm pair reaches, says why), and the
// heats are the Clausius-Clapeyron value the samples were made with.
TEST_F(HOAConvertEndToEnd, TheReportListsItsIsothermsAndEveryLoading) {
  std::string hoa = "3\n0 150 250\n3\n";
  for (const auto& sample : samples) hoa += sample.first + "\n0.5 1 1 1\n";
  hoa += "3\nfirst\n-2 1.5 2.5\nsecond\n1 1 1\n7 9\n0.5 0.25 4\n";
  const std::string three = notebooks + "/three.HOA", shown = box.File("three.txt");
  std::ofstream(three, std::ios::binary) << hoa;
  const std::string text =
      Run("answer " + three + "\ncommand 1179\nclick 1428\nreportshown\nreporttext " + shown + "\nclose\n");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << text;
  if (const char* keep = std::getenv("ZAD_HOA_REPORT")) plat::WriteFileAtomic(keep, report);
  const size_t list = report.find(zadtest::Text(CHOAReport::IDS_ISOTHERMS_TABLE));
  ASSERT_NE(list, std::string::npos) << report;
  // Each sample by name with its temperature, in the order of the set.
  size_t at = list;
  for (const char* t : {"77.350", "80.000", "85.000"}) {
    const size_t row = report.find(t, at);
    EXPECT_NE(row, std::string::npos) << t << "\n" << report;
    if (row != std::string::npos) at = row;
  }
  // Three loadings, three rows: the first says why it has no heat, the
  // others give the heat of 15 kJ/mol (the reduction's non-ideality moves
  // it by about 2 %).
  const size_t table = report.find(zadtest::Text(CHOAReport::IDS_TABLE), list);
  ASSERT_NE(table, std::string::npos) << report;
  EXPECT_NE(report.find(zadtest::Text(CHOAReport::IDS_NO_ISOSTERE_AT), table), std::string::npos) << report;
  std::istringstream lines(report.substr(table));
  std::string line;
  std::vector<double> heats;
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    double loading = 0, slope = 0, intercept = 0, heat = 0, error = 0;
    if (row >> loading >> slope >> intercept >> heat >> error) heats.push_back(heat);
  }
  ASSERT_EQ(heats.size(), 2u) << report;
  for (double h : heats) EXPECT_NEAR(h, kHeat, kHeat * 0.03) << report;
}

// Two isotherms at one temperature give no isostere: the message names the
// temperature, not the loadings.
TEST_F(HOAConvertEndToEnd, IsothermsAtOneTemperatureAreNamedAsTheCause) {
  std::vector<std::pair<std::string, double>> same = {{box.Data() + "/a.SMP", 77.35}, {box.Data() + "/b.SMP", 77.35}};
  ASSERT_TRUE(WriteSamples(box.Data(), same));
  std::string hoa = "2\n150 250\n2\n";
  for (const auto& sample : same) hoa += sample.first + "\n0.5 1 1\n";
  hoa += "3\nfirst\n-2 1.5 2.5\nsecond\n1 1 1\n7 9\n0.5 0.25 4\n";
  const std::string file = notebooks + "/same.HOA", shown = box.File("same.txt");
  std::ofstream(file, std::ios::binary) << hoa;
  const std::string text =
      Run("answer " + file + "\ncommand 1179\nclick 1428\nreportshown\nreporttext " + shown + "\nclose\n");
  const std::string all = text + Slurp(shown);
  const std::string cause = zadtest::Text(CHOAReport::IDS_ONE_TEMPERATURE);
  EXPECT_NE(all.find(cause.substr(0, cause.find('('))), std::string::npos) << all;
  EXPECT_NE(all.find("77.350"), std::string::npos) << all;
  EXPECT_EQ(all.find(zadtest::Text(CHOAReport::IDS_NO_ISOSTERE)), std::string::npos) << all;
}

// A new notebook's Files... takes the three samples: the loadings move from
// the default grid (far below any data) into the amounts all three reach,
// and the report gives the heat of 15 kJ/mol at each.
TEST_F(HOAConvertEndToEnd, ANewNotebooksLoadingsMoveIntoTheDataItsFilesBring) {
  const std::string fresh = notebooks + "/fresh.HOA", shown = box.File("fresh.txt");
  std::string files;
  for (const auto& sample : samples) files += " \"" + sample.first + "\"";
  const std::string text = Run("answer " + fresh + "\nreply ok\ncommand 1179\nanswer" + files +
                               "\nclick 121\nclick 1428\nreportshown\nreporttext " + shown + "\nclose\nreply no\n");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << text;
  const size_t table = report.find(zadtest::Text(CHOAReport::IDS_TABLE));
  ASSERT_NE(table, std::string::npos) << report;
  EXPECT_EQ(report.find(zadtest::Text(CHOAReport::IDS_NO_ISOSTERE_AT)), std::string::npos) << report;
  std::istringstream lines(report.substr(table));
  std::string line;
  std::vector<double> heats;
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    double loading = 0, slope = 0, intercept = 0, heat = 0, error = 0;
    if (row >> loading >> slope >> intercept >> heat >> error) heats.push_back(heat);
  }
  ASSERT_EQ(heats.size(), 10u) << text << report;
  // The isotherms' capillary-condensation step (about 9-10 mmol/g) is
  // interpolated across a few points, which moves the heat there by up to
  // a tenth; the others stay within 3 %.
  int close = 0;
  for (double h : heats) {
    EXPECT_NEAR(h, kHeat, kHeat * 0.1) << report;
    close += std::fabs(h - kHeat) < kHeat * 0.03 ? 1 : 0;
  }
  EXPECT_GE(close, 8) << report;
}


// A drag on the notebook's isotherm graph (up the quantity axis, as the
// loadings lie on it) chooses the loadings from where it started to where
// it was let go; with Shift held the same drag zooms and the loadings stay.
TEST_F(HOAConvertEndToEnd, ADragOnTheIsothermChoosesTheLoadings) {
  const std::string before = box.File("before.txt"), after = box.File("after.txt"),
                    zoomed = box.File("zoomed.txt");
  std::string files;
  for (const auto& sample : samples) files += " \"" + sample.first + "\"";
  // Three new notebooks of the three samples, each reported once: one as
  // made, one after a Shift-drag and one after a drag on the pane-1 graph
  // (x the pressure in mmHg, y the quantity in cm3 STP/g).
  auto road = [&](const std::string& name, const std::string& hands, const std::string& shown) {
    return Run("answer " + notebooks + "/" + name + ".HOA\nreply ok\ncommand 1179\nanswer" + files +
               "\nclick 121\n" + hands + "click 1428\nreporttext " + shown + "\nclose\nreply no\n");
  };
  road("made", "", before);
  const std::string shifted = road("zoomed",
                                   "graphmouse move 300 60 1\ngraphmouse shiftdown 300 60 1\n"
                                   "graphmouse move 350 120 1\ngraphmouse up 400 250 1\n",
                                   zoomed);
  const std::string text = road("dragged",
                                "graphmouse move 300 100 1\ngraphmouse down 300 100 1\ngraphmouse move 300 150 1\n"
                                "graphmouse move 300 200 1\ngraphmouse up 300 200 1\n",
                                after);
  auto loadings = [](const std::string& report) {
    std::vector<double> out;
    const size_t table = report.find(zadtest::Text(CHOAReport::IDS_TABLE));
    if (table == std::string::npos) return out;
    std::istringstream lines(report.substr(table));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream row(line);
      double loading = 0, slope = 0, intercept = 0, heat = 0, error = 0;
      if (row >> loading >> slope >> intercept >> heat >> error) out.push_back(loading);
    }
    return out;
  };
  const std::vector<double> first = loadings(Slurp(before)), dragged = loadings(Slurp(after));
  ASSERT_EQ(first.size(), 10u) << text << Slurp(before);
  ASSERT_EQ(dragged.size(), 10u) << text << Slurp(after);
  EXPECT_NE(text.find("graphmouse: up"), std::string::npos) << text;
  EXPECT_EQ(loadings(Slurp(zoomed)), first) << shifted << Slurp(zoomed);
  // 100 and 200 cm3 STP/g in mmol/g, to about a pixel of the graph; the
  // eight between evenly spaced.
  EXPECT_NEAR(dragged.front(), 100 / 22.414, 0.15) << Slurp(after);
  EXPECT_NEAR(dragged.back(), 200 / 22.414, 0.15) << Slurp(after);
  for (size_t i = 1; i < dragged.size(); ++i)
    EXPECT_NEAR(dragged[i] - dragged[i - 1], (dragged.back() - dragged.front()) / 9, 1e-3) << i;
  EXPECT_GT(std::fabs(first.front() - dragged.front()) + std::fabs(first.back() - dragged.back()), 0.5)
      << Slurp(before);
}
