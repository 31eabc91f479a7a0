// The DFT pore-size report of the Takeda 5A carbon in the real program: the
// shared nitrogen/carbon slit kernel is installed in the models folder, the
// sample is written with the report ticked and that model chosen, opened,
// its Report button pressed and the report window's document read back as
// text. Then the automatic regularisation is chosen in the report's options
// window, as a person chooses it, and the page names the parameter it took.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/reports/DFTResultGraph.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "adsorptive/DFTRegularization.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// Writes the sample as the program's records write it, outside the program.
bool WriteTakedaSample(const std::string& folder, const std::string& path, const dfttest::SKernel& kernel,
                       const std::function<void(CDFTReportType&)>& settings = {},
                       const std::function<bool(CGasAdsReportOpt&)>& optionSettings = {}) {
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
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    if (ok) {
      s->SetStatus(1);
      auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
      auto* dft = options ? dynamic_cast<CDFTReportType*>(options->GetReportList()->FindById(118)) : nullptr;
      ok = info && data && options && dft;
      if (ok) {
        info->SetDescription(CStr(u"Takeda 5A"));
        // The shared isotherm's pressures are absolute (bar): relative to
        // p0 = 1.01325 bar here.
        std::string text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
        int n = 0;
        for (const dfttest::SPoint& p : dfttest::ReferenceIsotherm("Takeda5A_N2_77.355.csv")) {
          std::ostringstream line;
          line.precision(12);
          line << p.relative << "," << p.quantity / dfttest::kCm3PerMmol << ",ads\n";
          text += line.str();
          ++n;
        }
        std::istringstream in(text);
        CLogQuietScope quiet;
        ok = data->ImportTextIsotherm(in, nullptr) == n;
        options->SelectReport(118);
        dft->Reset();
        dfttest::ChooseModel(dft->modelSpec, kernel);
        if (settings) settings(*dft);
        if (optionSettings) ok = ok && optionSettings(*options);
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

// The number after the first ':' that follows a label (NaN when missing).
double NumberAfterColon(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  const size_t colon = text.find(':', at + label.size());
  if (colon == std::string::npos) return std::nan("");
  size_t p = colon + 1;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

// The shared kernel in the sandbox's models folder and the Takeda 5A sample
// written with its settings; the sample's path, or empty when either failed.
std::string TakedaWithKernel(CProgramSandbox& box, const std::function<void(CDFTReportType&)>& settings,
                             const std::function<bool(CGasAdsReportOpt&)>& optionSettings = {}) {
  plat::MakeDirs(box.Data());
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  const std::string sample = box.Data() + "/takeda.SMP";
  if (!dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel) ||
      !WriteTakedaSample(box.Data(), sample, kernel, settings, optionSettings))
    return std::string();
  return sample;
}

TEST(GasAdsDFTReportEndToEnd, TakedaPoreSizeDistributionOnTheReportWindow) {
  CProgramSandbox box;
  const std::string data = box.Data();
  // The models folder lies beside the settings file, in the documents folder.
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda.SMP";
  ASSERT_TRUE(WriteTakedaSample(data, sample, kernel));

  const std::string out = box.File("report.out");
  const std::string text = box.File("report.txt");
  // The report window's text, then its PDF (button 100): the pages are
  // written unattended.
  const std::string pdf = box.File("takeda.PDF");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + text + "\nanswer " + pdf +
                             "\nreportbutton 100\nwait " + pdf + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  // The pore table, the isotherm table and the graphs' titles; no message
  // that the model was missing or did not fit.
  EXPECT_NE(report.find(CStr(7431u).ToUtf8()), std::string::npos) << report;
  EXPECT_NE(report.find(CStr(7420u).ToUtf8()), std::string::npos);
  EXPECT_EQ(report.find(CStr(7381u).ToUtf8().substr(0, 12)), std::string::npos) << report;
  EXPECT_EQ(report.find("not generated"), std::string::npos) << report;
  // A microporous carbon: about half a cm3 of pores per gram (its
  // Dubinin-Radushkevich micropore volume is 0.484).
  const double volume = NumberAfterColon(report, CStr(7491u).ToUtf8());
  EXPECT_GT(volume, 0.4) << report.substr(0, 3000);
  EXPECT_LT(volume, 0.7);
  // The PDF holds the same pages: the table title and the total volume row.
  std::string pdfText;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) pdfText.append(buf, n);
    pclose(p);
  }
  EXPECT_NE(pdfText.find(CStr(7431u).ToUtf8()), std::string::npos) << pdfText.substr(0, 2000);
  EXPECT_NEAR(NumberAfterColon(pdfText, CStr(7491u).ToUtf8()), volume, 1e-3);
}

TEST(GasAdsDFTReportEndToEnd, AutomaticRegularisationNamesTheParameterItChose) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  plat::MakeDirs(box.Docs() + "/models");
  dfttest::SKernel kernel;
  ASSERT_TRUE(dfttest::WriteCarbonKernel(box.Docs() + "/models", kernel));
  const std::string sample = data + "/takeda.SMP";
  ASSERT_TRUE(WriteTakedaSample(data, sample, kernel));

  const std::string out = box.File("auto.out"), text = box.File("auto.txt");
  const std::string automatic = CStr(static_cast<unsigned>(IDS_DFT_REG_LAST_CHOICE)).ToUtf8();
  const std::string script = "open " + sample +
                             "\nview 1\ntab Report Options\nchoose 1221 DFT Pore Size Report\npress 1220\nchoose 10010 " +
                             automatic + "\nread 10010\npress 1422\nclick 1422\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ASSERT_NE(run.find("read: 10010 | enabled | text: " + automatic), std::string::npos) << run;
  ASSERT_EQ(run.find("greyed: 1422"), std::string::npos) << run;
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << run;
  EXPECT_EQ(report.find(CStr(7384u).ToUtf8()), std::string::npos) << report.substr(0, 3000);
  // "automatic (P)": P is one of the parameters offered, never 0.
  const std::string head = CStr(7419u).ToUtf8().substr(0, CStr(7419u).ToUtf8().find('%'));
  const size_t at = report.find(head);
  ASSERT_NE(at, std::string::npos) << report.substr(0, 3000);
  const double chosen = std::strtod(report.c_str() + at + head.size(), nullptr);
  bool offered = false;
  for (uint16_t i = 1; i < CDFTRegularization::kLastChoice; ++i)
    offered |= std::fabs(CDFTRegularization::DefaultParam(i) - chosen) < 1e-9;
  EXPECT_TRUE(offered) << report.substr(at, 80);
  std::printf("the page: %s\n", report.substr(at, report.find('\n', at) - at).c_str());
  // Written out before the next runs start: they inherit what is buffered.
  std::fflush(stdout);
  EXPECT_NE(report.find(CStr(7431u).ToUtf8()), std::string::npos);

  // The fit it kept is no worse than the worst fixed choice and no better
  // than the best: each fixed parameter of the list, chosen the same way,
  // gives the page's fitting error to compare with.
  const std::string rmsLabel = CStr(7464u).ToUtf8().substr(0, CStr(7464u).ToUtf8().find(':'));
  const double automaticRms = NumberAfterColon(report, rmsLabel);
  ASSERT_TRUE(std::isfinite(automaticRms)) << report.substr(0, 3000);
  const size_t listed = run.find("entries: ", run.find("read: 10010"));
  ASSERT_NE(listed, std::string::npos) << run;
  std::vector<std::string> entries;
  std::istringstream list(run.substr(listed + 9, run.find('\n', listed) - listed - 9));
  for (std::string e; std::getline(list, e, ';');) entries.push_back(e.substr(e.find_first_not_of(' ')));
  ASSERT_GT(entries.size(), size_t{CDFTRegularization::kUserChoice}) << run;
  double lowest = 1e300, highest = 0;
  for (size_t i = 0; i < CDFTRegularization::kUserChoice; ++i) {
    const std::string fixedOut = box.File("fixed" + std::to_string(i) + ".out");
    const std::string fixedText = box.File("fixed" + std::to_string(i) + ".txt");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                  "\nview 1\ntab Report Options\nchoose 1221 DFT Pore Size Report\n"
                                                  "press 1220\nchoose 10010 " + entries[i] + "\npress 1422\nclick 1422\n"
                                                  "click 1428\nreporttext " + fixedText + "\nclose\n",
                                              fixedOut)),
              0)
        << Slurp(fixedOut);
    const double rms = NumberAfterColon(Slurp(fixedText), rmsLabel);
    ASSERT_TRUE(std::isfinite(rms)) << entries[i] << "\n" << Slurp(fixedOut);
    lowest = std::min(lowest, rms);
    highest = std::max(highest, rms);
  }
  EXPECT_GE(automaticRms, lowest);
  EXPECT_LE(automaticRms, highest);
  std::printf("fitting error: automatic %.6g, fixed choices %.6g to %.6g\n", automaticRms, lowest, highest);
}

// A record whose stored parameters are all 0 (as a damaged or hand-made
// file may hold) leaves the automatic choice nothing to try: the report
// says the fit failed, in the program's words, and draws no distribution.
TEST(GasAdsDFTReportEndToEnd, AutomaticChoiceWithNothingToTrySaysTheFitFailed) {
  CProgramSandbox box;
  const std::string sample = TakedaWithKernel(box, [](CDFTReportType& dft) {
    for (uint16_t i = 0; i < CDFTRegularization::kLastChoice; ++i) dft.regularization.params[i].SetValue(0.0);
    dft.regularization.selection = CDFTRegularization::kLastChoice;
  });
  ASSERT_FALSE(sample.empty());
  const std::string out = box.File("none.out"), text = box.File("none.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n", out)), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  EXPECT_NE(report.find(CStr(static_cast<unsigned>(CDFTReportType::IDS_FIT_FAILED)).ToUtf8()), std::string::npos)
      << report.substr(0, 3000);
  const std::string rmsLabel = CStr(7464u).ToUtf8().substr(0, CStr(7464u).ToUtf8().find(':'));
  EXPECT_EQ(report.find(rmsLabel), std::string::npos) << "no fit is reported\n" << report.substr(0, 3000);
}

}  // namespace

// The pore distributions imported into the sample, chosen as the overlay of
// the cumulative pore-volume graph, print under their own names after the
// sample's curve; a graph whose stored overlay kind this program does not
// know still prints its own curve.
TEST(GasAdsDFTReportEndToEnd, ImportedDistributionsOverlayTheChosenGraph) {
  CProgramSandbox box;
  const std::string sample = TakedaWithKernel(
      box,
      [](CDFTReportType& dft) {
        for (uint16_t i = 0; i < 12; ++i)
          if (CDFTSubReport* o = dft.GetOutput(i)) o->SetEnabled(i == 6 || i == 7);
        dynamic_cast<CDFTResultGraph&>(*dft.GetOutput(6)).overlay = CDFTResultGraph::kImported;
        dynamic_cast<CDFTResultGraph&>(*dft.GetOutput(7)).overlay = 11;
        // The editor's switch has no say on paper.
        dft.SetShowImportedData(false);
      },
      [](CGasAdsReportOpt& options) {
        CImportedPoreDataSetList imported;
        std::istringstream is("Reference A (nm, cm3/g, Cumulative)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n\n"
                              "Reference B (A, cm3/g, Incremental)\n100 0.01\n50 0.02\n20 0.03\n");
        CStr message;
        return CImportedPoreDataSetList::ImportFromStream(is, imported, message, CStr(u"test")) == 2 &&
               WriteImportedPoreData(options, imported);
      });
  ASSERT_FALSE(sample.empty());
  const std::string out = box.File("report.out");
  const std::string text = box.File("report.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n", out)), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  const size_t a = report.find("Reference A\n"), b = report.find("Reference B\n");
  ASSERT_NE(a, std::string::npos) << report.substr(0, 4000);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  // Both graphs are there, each with the sample's own curve.
  const std::string volumeTitle = CStr(7569u).ToUtf8(), incrementTitle = CStr(7571u).ToUtf8();
  EXPECT_NE(report.find(volumeTitle), std::string::npos) << report.substr(0, 4000);
  EXPECT_NE(report.find(incrementTitle, b), std::string::npos) << report.substr(0, 4000);
}
