// The Dubinin-Radushkevich interactive editor in the real program: the
// Takeda 5A sample is opened, its Radushkevich view chosen in the window's
// view chooser and a range dragged on the fit graph; the saved sample keeps
// the pressures of the dragged ends, 10^(-sqrt x).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr double kP0Bar = 1.01325;

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

struct SSaved {
  std::string viewName;  // the Radushkevich editor's entry in the view chooser
  double low = 0, high = 0;
};

// Writes the Takeda 5A sample with the Dubinin report selected or, with read
// set, reads back the Radushkevich range the program saved.
bool WithTakedaSample(const std::string& folder, const std::string& path, bool read, SSaved* saved) {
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
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), read ? HRX_REPORT : HRX_EDIT)));
    ok = s && s->IsValid();
    auto* data = ok ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    auto* options = ok ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
    auto* dub = options ? dynamic_cast<CDubininReportType*>(options->GetReportList()->FindById(CDubininReportType::kListId))
                        : nullptr;
    ok = data && dub;
    if (ok && saved) saved->viewName = dub->GetInteractiveViewName(0).ToUtf8();
    if (ok && read) {
      saved->low = dub->RadushkevichMin;
      saved->high = dub->RadushkevichMax;
    } else if (ok) {
      s->SetStatus(1);
      s->GetSampleInfo()->SetDescription(CStr(u"Takeda 5A"));
      std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/Takeda5A_N2_77.355.csv"));
      std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
      std::getline(csv, line);
      int lines = 0;
      while (std::getline(csv, line)) {
        const size_t comma = line.find(',');
        std::ostringstream v;
        v.precision(17);
        v << std::stod(line.substr(0, comma)) / kP0Bar;
        text += v.str() + line.substr(comma) + "\n";
        ++lines;
      }
      std::istringstream in(text);
      CLogQuietScope quiet;
      ok = data->ImportTextIsotherm(in, nullptr) == lines;
      options->SelectReport(CDubininReportType::kListId);
      dub->Reset();
      ok = ok && s->SaveAs(CFileSpec()) != 0;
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

TEST(DubininInteractiveEndToEnd, DraggedFitRangeIsSavedAsPressures) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/takeda.SMP";
  SSaved written;
  ASSERT_TRUE(WithTakedaSample(data, sample, false, &written));
  ASSERT_FALSE(written.viewName.empty());

  const std::string out = box.File("run.out");
  // x = log10(1/p)^2 from 4 to 9: p from 1e-3 to 1e-2.
  const std::string script =
      "open " + sample + "\nview " + written.viewName + "\nrange 0 4 9\nclick 1422\nview 0\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("view: " + written.viewName), std::string::npos) << run;
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("box: "), std::string::npos) << "no message on the way" << run;

  SSaved saved;
  ASSERT_TRUE(WithTakedaSample(data, sample, true, &saved));
  EXPECT_NEAR(saved.low, 1e-3, 1e-12);
  EXPECT_NEAR(saved.high, 1e-2, 1e-12);
}
