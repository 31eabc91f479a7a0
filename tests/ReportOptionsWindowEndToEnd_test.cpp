// The window a report's options open in, in the real program: a gas
// adsorption sample is opened in its tabbed view, a report chosen in the
// Report Options tab's list and its "Report Options..." button pressed, as a
// person does. The window opens large enough to show its form whole and
// inside the main window, it and its tab are named by the form, and it
// shows one row of OK and Cancel, also when the form brings its own.
// Dubinin's form shares its template (and its OK and Cancel) with a dialog.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportListBase.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

constexpr uint16_t kDFTPoreSizeListId = 118;

// A gas adsorption sample with the Dubinin and DFT pore size reports
// selected, written as the program's records write it.
bool WriteSample(const std::string& folder, const std::string& path) {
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
    auto* info = ok ? dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo()) : nullptr;
    auto* options = ok ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
    ok = info && options;
    if (ok) {
      s->SetStatus(1);
      info->SetDescription(CStr(u"Options windows"));
      options->SelectReport(CDubininReportType::kListId);
      options->SelectReport(kDFTPoreSizeListId);
      ok = s->SaveAs(CFileSpec()) != 0;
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

// The numbers of a "frames: area W H" or "frame: ... | L T R B | ..." line.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    if (!word.empty() && word.find_first_not_of("-0123456789") == std::string::npos) out.push_back(std::atoi(word.c_str()));
  return out;
}

// The active frame's line of a "frames" step, or empty.
std::string ActiveFrame(const std::string& run) {
  for (const std::string& line : LinesStarting(run, "frame: "))
    if (line.find(" | active") != std::string::npos) return line;
  return std::string();
}

// Asserts that the active frame lies inside the main window's client area.
void ExpectInsideArea(const std::string& run) {
  const std::vector<std::string> areas = LinesStarting(run, "frames: area ");
  ASSERT_FALSE(areas.empty()) << run;
  const std::vector<int> area = Numbers(areas.back().substr(12));
  const std::string active = ActiveFrame(run);
  ASSERT_FALSE(active.empty()) << run;
  const size_t bar = active.find(" | ");
  const std::vector<int> r = Numbers(active.substr(bar + 3, active.find(" | ", bar + 3) - bar - 3));
  ASSERT_EQ(area.size(), 2u) << areas.back();
  ASSERT_EQ(r.size(), 4u) << active;
  EXPECT_GE(r[0], 0) << active;
  EXPECT_GE(r[1], 0) << active;
  EXPECT_LE(r[2], area[0]) << active << " in " << areas.back();
  EXPECT_LE(r[3], area[1]) << active << " in " << areas.back();
}

struct SCase {
  const char* name;    // the case's name
  const char* report;  // the entry of the Report Options tab's list
  const char* steps;   // what is done in the options window before it is read
  const char* title;   // the window's title and its tab's text
};

class ReportOptionsWindowEndToEnd : public ::testing::TestWithParam<SCase> {};

TEST_P(ReportOptionsWindowEndToEnd, OpensAtItsFormsSizeNamedByItWithOneRowOfButtons) {
  const SCase& c = GetParam();
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/options.SMP";
  ASSERT_TRUE(WriteSample(box.Data(), sample));
  const std::string out = box.File("run.out");
  const std::string script = "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 " + c.report +
                             "\npress 1220\n" + c.steps + "page\nframes\ngrab " + box.File("window.png") + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  const std::vector<std::string> pages = LinesStarting(run, "page: ");
  ASSERT_EQ(pages.size(), 1u) << run;
  EXPECT_EQ(pages[0].substr(0, pages[0].find(" | ")), std::string("page: ") + c.title) << run;
  EXPECT_NE(pages[0].find(" | whole "), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find(" | ok rows: 1"), std::string::npos) << pages[0];
  EXPECT_EQ(ActiveFrame(run).rfind(std::string("frame: ") + c.title + " | ", 0), 0u) << run;
  ExpectInsideArea(run);
}

INSTANTIATE_TEST_SUITE_P(
    GasAdsReports, ReportOptionsWindowEndToEnd,
    ::testing::Values(SCase{"Dubinin", "Dubinin", "", "Dubinin Report Options"},
                      SCase{"DFTPoreSize", "DFT Pore Size Report", "", "DFT Pore Size Options"},
                      // Neither its editor nor its form names it: the report's name does.
                      SCase{"Freundlich", "Freundlich Report", "", "Freundlich Report"},
                      // The graph's form brings its own OK and Cancel.
                      SCase{"DFTGraph", "DFT Pore Size Report", "choose 120 Cumulative Surface Area Graph\npress 121\n",
                            "Options: Cumulative Surface Area Graph"}),
    [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

// The form's own OK still takes the change to the report and closes the
// window; opened again, the form shows what was kept.
TEST(ReportOptionsWindowEndToEndButtons, TheFormsOwnOkKeepsTheChangeAndCloses) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/options.SMP";
  ASSERT_TRUE(WriteSample(box.Data(), sample));
  const std::string out = box.File("run.out");
  const std::string graph = "choose 120 Cumulative Surface Area Graph\npress 121\n";
  const std::string script = "open " + sample +
                             "\nview 1\ntab Report Options\nchoose 1221 DFT Pore Size Report\npress 1220\n" + graph +
                             "read 110\ncheck 110 off\npress 1\nframes\n" + graph + "read 110\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  const std::vector<std::string> reads = LinesStarting(run, "read: 110 ");
  ASSERT_EQ(reads.size(), 2u) << run;
  EXPECT_NE(reads[0].find(" | on"), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find(" | off"), std::string::npos) << reads[1];
  // Closed by its OK: the window in front is the DFT options' again.
  EXPECT_EQ(ActiveFrame(run).rfind("frame: DFT Pore Size Options | ", 0), 0u) << run;
}

}  // namespace
