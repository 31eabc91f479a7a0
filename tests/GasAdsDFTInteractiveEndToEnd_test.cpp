// The DFT interactive editor in the real program: the Takeda 5A sample with
// the shared carbon kernel is opened and its DFT view chosen; the scan of
// sixteen fits runs from the program's idle queue while the script goes on,
// and once it is done the regularisation marker dragged to 100 picks the
// last entry, which the saved sample keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SSaved {
  std::string viewName;
  uint16_t selection = 0;
  // The desorption branch: its points' relative pressures, those the DFT
  // report's exclusions leave out, and those its fit is given.
  std::vector<double> desorption;
  std::vector<double> desorptionExcluded;
  std::vector<double> fitted;
  // How the cumulative pore volume graph draws its own curve.
  uint16_t volumeGraphPlotType = 0;
  // The pore table's last column choice.
  uint16_t lastPoreColumn = 0;
};

// Writes the sample (with kernel) as the program's records write it, outside
// the program, or (without) reads back what the program saved.
class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

bool WithTakedaSample(const std::string& folder, const std::string& path, const dfttest::SKernel* kernel,
                      SSaved* saved, bool desorption = false) {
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
  if (ok) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), kernel ? HRX_EDIT : HRX_REPORT)));
    ok = s && s->IsValid();
    if (ok) {
      s->SetStatus(1);
      auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
      auto* dft = options ? dynamic_cast<CDFTReportType*>(options->GetReportList()->FindById(118)) : nullptr;
      ok = info && data && options && dft;
      if (ok && saved) {
        saved->viewName = dft->GetInteractiveViewName(0).ToUtf8();
        saved->selection = dft->regularization.GetSelection();
        if (const auto* g = dynamic_cast<const CDFTResultGraph*>(dft->GetOutput(6))) saved->volumeGraphPlotType = g->plotType;
        if (auto* t = dynamic_cast<CDFTPoreResultTable*>(dft->GetOutput(0))) saved->lastPoreColumn = t->GetColumns().kinds[5];
        if (!kernel) {
          CGasAdsSampleSource source(*s);
          GAD gad(source);
          data->FillGAD(gad);
          std::vector<short> flags;
          gad.GetPointExclusions(false, 118, flags);
          const uint16_t start = gad.GetBranchStart(false);
          for (size_t i = 0; i < flags.size(); ++i) {
            const double x = gad.MainIsotherm().GetRow(static_cast<uint16_t>(start + i)).Value(1);
            saved->desorption.push_back(x);
            if (flags[i]) saved->desorptionExcluded.push_back(x);
          }
          std::vector<double> y;
          gad.GetPointVectors(saved->fitted, y, 1, 118, dft->GetPressureRange(), GAD::kDesorption);
        }
      }
      if (ok && kernel) {
        info->SetDescription(CStr(u"Takeda 5A"));
        // The shared isotherm's pressures are absolute (bar): relative to
        // p0 = 1.01325 bar here.
        std::string text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
        int n = 0;
        const std::vector<dfttest::SPoint> points = dfttest::ReferenceIsotherm("Takeda5A_N2_77.355.csv");
        for (const dfttest::SPoint& p : points) {
          std::ostringstream line;
          line.precision(12);
          line << p.relative << "," << p.quantity / dfttest::kCm3PerMmol << ",ads\n";
          text += line.str();
          ++n;
        }
        // A desorption branch back down to 0.1, a little above the
        // adsorption branch.
        for (size_t i = points.size() - 1; desorption && i-- > 0;) {
          if (points[i].relative < 0.1) break;
          std::ostringstream line;
          line.precision(12);
          line << points[i].relative << "," << 1.02 * points[i].quantity / dfttest::kCm3PerMmol << ",des\n";
          text += line.str();
          ++n;
        }
        std::istringstream in(text);
        CLogQuietScope quiet;
        ok = data->ImportTextIsotherm(in, nullptr) == n;
        options->SelectReport(118);
        dft->Reset();
        dfttest::ChooseModel(dft->modelSpec, *kernel);
        if (desorption) dft->branch = CDFTReportType::kDesorptionBranch;
        ok = ok && s->SaveAs(CFileSpec()) != 0;
      }
    }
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

}  // namespace

TEST(GasAdsDFTInteractiveEndToEnd, ScanRunsInIdleStepsAndTheMarkerChoiceIsSaved) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda.SMP";
  SSaved written;
  ASSERT_TRUE(WithTakedaSample(data, sample, &kernel, &written));
  ASSERT_FALSE(written.viewName.empty());
  ASSERT_EQ(written.selection, 0);

  // The script waits until the scan has run in idle steps (however long
  // this machine takes); then the marker goes to 100 and the sample is saved
  // from its window's Save button.
  const std::string out = box.File("run.out");
  const std::string script = "open " + sample + "\nview " + written.viewName +
                             "\nsettle\ngraphcurves\nrange 2 100 100\nclick 1422\nview 0\nclose\n";
  const pid_t pid = box.Start(script, out);
  ASSERT_EQ(CProgramSandbox::Wait(pid, 180), 0) << Slurp(out) << Slurp(out + ".err");
  EXPECT_NE(Slurp(out).find("settle: done"), std::string::npos) << Slurp(out);
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("view: " + written.viewName), std::string::npos) << run;
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("box: "), std::string::npos) << run;
  // The editor's graph tells the sample's two curves apart by what each
  // shows: its cumulative pore volume and its volume per width step.
  const std::vector<std::string> curves = zadtest::LinesStarting(run, "curve: ");
  ASSERT_EQ(curves.size(), 2u) << run;
  EXPECT_NE(curves[0].find(" : " + zadtest::Text(7568) + "  | points: "), std::string::npos) << curves[0];
  EXPECT_NE(curves[1].find(" : " + zadtest::Text(7577) + "  | points: "), std::string::npos) << curves[1];
  EXPECT_EQ(curves[0].find("| points: 0 "), std::string::npos) << curves[0];

  SSaved saved;
  ASSERT_TRUE(WithTakedaSample(data, sample, nullptr, &saved));
  EXPECT_EQ(saved.selection, CDFTRegularization::kLastChoice) << "all sixteen entries were computed";
}

// A fit of the desorption branch works on that branch's points: two points
// Ctrl+clicked on the editor's isotherm are the desorption points the
// saved report leaves out, and the fit is given every other one.
TEST(GasAdsDFTInteractiveEndToEnd, PointsExcludedOnTheDesorptionBranchAreLeftOutOfItsFit) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda-des.SMP";
  SSaved written;
  ASSERT_TRUE(WithTakedaSample(data, sample, &kernel, &written, true));
  SSaved before;
  ASSERT_TRUE(WithTakedaSample(data, sample, nullptr, &before));
  ASSERT_GE(before.desorption.size(), 6u);
  ASSERT_TRUE(before.desorptionExcluded.empty());
  const double first = before.desorption[2], second = before.desorption[4];

  const std::string out = box.File("des.out");
  std::ostringstream script;
  script.precision(12);
  script << "open " << sample << "\nview " << written.viewName << "\nsettle\nctrlclick " << first << "\nctrlclick "
         << second << "\nsettle\nclick 1422\nview 0\nclose\n";
  const pid_t pid = box.Start(script.str(), out);
  ASSERT_EQ(CProgramSandbox::Wait(pid, 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("ctrlclick: point 2"), std::string::npos) << run;
  EXPECT_NE(run.find("ctrlclick: point 4"), std::string::npos) << run;

  SSaved saved;
  ASSERT_TRUE(WithTakedaSample(data, sample, nullptr, &saved));
  EXPECT_EQ(saved.desorptionExcluded, (std::vector<double>{first, second}));
  ASSERT_FALSE(saved.fitted.empty());
  for (double x : saved.fitted) {
    EXPECT_NE(x, first);
    EXPECT_NE(x, second);
  }
  EXPECT_EQ(saved.fitted.size() + 2, before.fitted.size()) << "only the two clicked points are left out";
}

// The editor's Report Options command opens the report's list of outputs;
// a graph's options open from it as a dialog of their own, and what the
// user chose there is what the sample keeps once both are accepted (the
// command saves the sample itself).
TEST(GasAdsDFTInteractiveEndToEnd, AGraphsOptionsOpenFromTheOutputListAndAreSaved) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda-graph.SMP";
  SSaved written;
  ASSERT_TRUE(WithTakedaSample(data, sample, &kernel, &written));
  ASSERT_EQ(written.volumeGraphPlotType, CDFTResultGraph::kLines);

  const std::string graphName = zadtest::Text(7568) + " Graph";
  const std::string out = box.File("graph.out");
  const std::string shot = box.File("graph-options.png");
  const std::string script = "open " + sample + "\nview " + written.viewName + "\nsettle\ngraphmenu " +
                             zadtest::Text(2966) + "\nchoose 120 " + graphName + "\npress 121\npress 102\ngrab " +
                             shot + "\npress 1\npress 1\nsettle\nview 0\nclose\n";
  const pid_t pid = box.Start(script, out);
  ASSERT_EQ(CProgramSandbox::Wait(pid, 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"not offered", "no control", "greyed", "failed ", "box: "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  EXPECT_NE(run.find("dialog: ended " + zadtest::Text(7403).substr(0, zadtest::Text(7403).find('%')) + graphName),
            std::string::npos)
      << run;

  SSaved saved;
  ASSERT_TRUE(WithTakedaSample(data, sample, nullptr, &saved));
  EXPECT_EQ(saved.volumeGraphPlotType, CDFTResultGraph::kBars);
}

// The report's options form in the sample's window: the pore table's
// Options button runs its column dialog, a graph's opens the graph's own
// form beside it, and the sample saved from the form keeps both choices.
TEST(GasAdsDFTInteractiveEndToEnd, TheOptionsFormOpensEachOutputsOptions) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda-form.SMP";
  SSaved written;
  ASSERT_TRUE(WithTakedaSample(data, sample, &kernel, &written));
  ASSERT_EQ(written.volumeGraphPlotType, CDFTResultGraph::kLines);
  ASSERT_EQ(written.lastPoreColumn, 0);

  const std::string graphName = zadtest::Text(7568) + " Graph";
  const std::string out = box.File("form.out");
  const std::string script = "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 DFT Pore Size Report"
                             "\npress 1220\nchoose 120 " + zadtest::Text(7431) + "\npress 121\nchoose 2615 " +
                             zadtest::Text(5297) + "\npress 1\nchoose 120 " + graphName +
                             "\npress 121\npress 102\ncommand 1002\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"not offered", "no control", "greyed", "failed ", "box: "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;

  SSaved saved;
  ASSERT_TRUE(WithTakedaSample(data, sample, nullptr, &saved));
  EXPECT_EQ(saved.lastPoreColumn, NPoreCols::kCumArea) << run;
  EXPECT_EQ(saved.volumeGraphPlotType, CDFTResultGraph::kBars) << run;
}
// The regularisation graph plots each fit's residual at the weight it was
// fitted with: more smoothing can only fit worse, so along the weights the
// residual never falls. The automatic entry (listed at 100, where no fixed
// weight lies) is the fit of the weight it chose, drawn there and not at 100.
TEST(GasAdsDFTInteractiveEndToEnd, TheResidualGraphRisesWithTheWeightItNames) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda.SMP";
  SSaved written;
  ASSERT_TRUE(WithTakedaSample(data, sample, &kernel, &written));
  const std::string out = box.File("run.out");
  const std::string script = "open " + sample + "\nview " + written.viewName + "\nsettle\ngraphcurves 2\nclose\nreply no\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  std::string residual;
  for (const std::string& c : zadtest::LinesStarting(said, "curve: "))
    if (c.find("curve: " + zadtest::Text(7441) + " |") == 0) residual = c;
  ASSERT_FALSE(residual.empty()) << said;
  const size_t at = residual.find("| xy: ");
  ASSERT_NE(at, std::string::npos) << residual;
  std::istringstream points(residual.substr(at + 6));
  std::vector<std::pair<double, double>> xy;
  for (std::string point; std::getline(points, point, ';');) {
    std::istringstream p(point);
    double x = 0, y = 0;
    if (p >> x >> y) xy.emplace_back(x, y);
  }
  // The thirteen fixed weights from 1e-5 to 10, the user's 0.2, the automatic choice.
  ASSERT_EQ(xy.size(), 15u) << residual;
  for (size_t i = 1; i < xy.size(); ++i) {
    EXPECT_GE(xy[i].first, xy[i - 1].first) << residual;
    EXPECT_GE(xy[i].second, xy[i - 1].second * (1 - 1e-9)) << "the residual falls at weight " << xy[i].first << "\n"
                                                           << residual;
  }
  EXPECT_LE(xy.back().first, 10.0) << "a point at the automatic entry's place\n" << residual;
}
