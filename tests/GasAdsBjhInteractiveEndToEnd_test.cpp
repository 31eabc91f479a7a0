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
#include "gasads/reports/BJHReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SSaved {
  std::string viewName;  // the BJH editor's entry in the view chooser
  double minWidth = 0, maxWidth = 0;
};

// Opens the program's records outside the program: writes the MCM-41 sample
// (BJH adsorption at its defaults) or, with read set, reads back what the
// program saved.
bool WithMcmSample(const std::string& folder, const std::string& path, bool read, SSaved* saved) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, read) : nullptr;
  auto* bjh = s ? records.ReportOf<CBJHBaseReportType>(*s, 106) : nullptr;
  if (!bjh) return false;
  if (saved) saved->viewName = bjh->GetInteractiveViewName(0).ToUtf8();
  if (read) {
    saved->minWidth = bjh->GetMinPoreWidth();
    saved->maxWidth = bjh->GetMaxPoreWidth();
    return true;
  }
  s->SetStatus(1);
  s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
  const bool imported = records.ImportMcm41(*s) == 67;
  dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(106);
  bjh->Reset();
  return imported && s->SaveAs(CFileSpec()) != 0;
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
