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
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SSaved {
  std::string viewName;
  uint16_t selection = 0;
};

// Writes the sample (with kernel) as the program's records write it, outside
// the program, or (without) reads back what the program saved.
class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

bool WithTakedaSample(const std::string& folder, const std::string& path, const dfttest::SKernel* kernel,
                      SSaved* saved) {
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
      }
      if (ok && kernel) {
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
        dfttest::ChooseModel(dft->modelSpec, *kernel);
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
                             "\nsettle\nrange 2 100 100\nclick 1422\nview 0\nclose\n";
  const pid_t pid = box.Start(script, out);
  ASSERT_EQ(CProgramSandbox::Wait(pid, 180), 0) << Slurp(out) << Slurp(out + ".err");
  EXPECT_NE(Slurp(out).find("settle: done"), std::string::npos) << Slurp(out);
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("view: " + written.viewName), std::string::npos) << run;
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("box: "), std::string::npos) << run;

  SSaved saved;
  ASSERT_TRUE(WithTakedaSample(data, sample, nullptr, &saved));
  EXPECT_EQ(saved.selection, CDFTRegularization::kLastChoice) << "all sixteen entries were computed";
}
