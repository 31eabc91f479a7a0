// The BJH interactive editor in the real program: the imported MCM-41 sample
// is opened, its BJH adsorption view chosen in the window's view chooser and
// the pore-size range dragged on the cumulative graph; the saved sample
// keeps the dragged range.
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
#include "gasads/BJHReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

struct SSaved {
  std::string viewName;  // the BJH editor's entry in the view chooser
  double minWidth = 0, maxWidth = 0;
};

// Opens the program's records outside the program: writes the MCM-41 sample
// (BJH adsorption at its defaults) or, with read set, reads back what the
// program saved.
bool WithMcmSample(const std::string& folder, const std::string& path, bool read, SSaved* saved) {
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
    auto* bjh = options ? dynamic_cast<CBJHBaseReportType*>(options->GetReportList()->FindById(106)) : nullptr;
    ok = data && bjh;
    if (ok && saved) saved->viewName = bjh->GetInteractiveViewName(0).ToUtf8();
    if (ok && read) {
      saved->minWidth = bjh->GetMinPoreWidth();
      saved->maxWidth = bjh->GetMaxPoreWidth();
    } else if (ok) {
      s->SetStatus(1);
      s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
      std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
      std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
      std::getline(csv, line);
      while (std::getline(csv, line)) text += line + "\n";
      std::istringstream in(text);
      CLogQuietScope quiet;
      ok = data->ImportTextIsotherm(in, nullptr) == 67;
      options->SelectReport(106);
      bjh->Reset();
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

TEST(GasAdsBjhInteractiveEndToEnd, DraggedPoreSizeRangeIsSaved) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  SSaved written;
  ASSERT_TRUE(WithMcmSample(data, sample, false, &written));
  ASSERT_FALSE(written.viewName.empty());

  const std::string out = box.File("run.out");
  const std::string script = "open " + sample + "\nview " + written.viewName + "\nrange 0 25 1000\nclick 1422\nview 0\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("view: " + written.viewName), std::string::npos) << run;
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("box: "), std::string::npos) << "no message on the way" << run;

  SSaved saved;
  ASSERT_TRUE(WithMcmSample(data, sample, true, &saved));
  EXPECT_DOUBLE_EQ(saved.minWidth, 25.0);
  EXPECT_DOUBLE_EQ(saved.maxWidth, 1000.0);
}
