// The BET interactive editor in the real program: the imported MCM-41 sample
// is opened, its BET view chosen in the window's view chooser, the BET range
// dragged to 0.05-0.30 and a point Ctrl+clicked out; the sample is saved, the
// window resized and the editor closed. The result page, the saved sample and
// the settings file are read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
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
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/reports/GasAdsReportGen.h"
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
  std::string viewName;  // the BET editor's entry in the view chooser
  double betFrom = 0, betTo = 0;
  std::vector<short> excluded;
};

// Opens the program's records outside the program: writes the MCM-41 sample
// (BET range 0.1-0.2) or, with read set, reads back what the program saved.
bool WithMcmSample(const std::string& folder, const std::string& path, bool read, SSaved* saved,
                   const std::function<void(CBETReportType&)>& adjust = {}) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, read) : nullptr;
  auto* bet = s ? records.ReportOf<CBETReportType>(*s, 103) : nullptr;
  if (!bet || !s->GetCollectedData()) return false;
  if (saved) saved->viewName = bet->GetInteractiveViewName(0).ToUtf8();
  if (read) {
    saved->betFrom = bet->betFrom;
    saved->betTo = bet->betTo;
    CGasAdsReportGen gen(*s, nullptr);
    if (!gen.GetReportData().empty())
      dynamic_cast<GAD&>(*gen.GetReportData().front()).GetPointExclusions(true, 103, saved->excluded);
    return true;
  }
  s->SetStatus(1);
  s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
  const bool imported = records.ImportMcm41(*s) == 67;
  dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(103);
  bet->SetBETRange(0.1, 0.2);
  if (adjust) adjust(*bet);
  return imported && s->SaveAs(CFileSpec()) != 0;
}

double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

TEST(GasAdsInteractiveEditorEndToEnd, BetRangeDragAndExclusionAreSavedAndTheSizeRemembered) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  SSaved written;
  ASSERT_TRUE(WithMcmSample(data, sample, false, &written));
  ASSERT_FALSE(written.viewName.empty());

  const std::string out = box.File("run.out");
  const std::string dragged = box.File("dragged.txt"), clicked = box.File("clicked.txt");
  const std::string script = "open " + sample + "\nview " + written.viewName +
                             "\nrange 0 0.05 0.30\ninteractivetext " + dragged +
                             "\nctrlclick 0.12\ninteractivetext " + clicked +
                             "\nclick 1422\nresize 1000 720\nview 0\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("view: " + written.viewName), std::string::npos) << run;
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("greyed"), std::string::npos) << run;

  // The result page after the drag: the published area and C (the
  // program's non-ideality correction moves C by about two).
  const std::string page = Slurp(dragged);
  EXPECT_NEAR(NumberAfter(page, CStr(5171u).ToUtf8()), 359, 1) << page;
  EXPECT_NEAR(NumberAfter(page, CStr(5176u).ToUtf8()), 127, 3) << page;
  // One point fewer changes the area.
  const std::string after = Slurp(clicked);
  EXPECT_NE(NumberAfter(after, CStr(5171u).ToUtf8()), NumberAfter(page, CStr(5171u).ToUtf8())) << after;

  // Saved: the range and the exclusion of the clicked point (list id 103).
  const std::vector<std::string> clicks = zadtest::LinesStarting(run, "ctrlclick: point ");
  ASSERT_EQ(clicks.size(), 1u) << run;
  const size_t point = std::stoul(clicks[0].substr(std::string("ctrlclick: point ").size()));
  SSaved saved;
  ASSERT_TRUE(WithMcmSample(data, sample, true, &saved));
  EXPECT_NEAR(saved.betFrom, 0.05, 1e-9);
  EXPECT_NEAR(saved.betTo, 0.30, 1e-9);
  ASSERT_GT(saved.excluded.size(), point);
  EXPECT_EQ(saved.excluded[point], 1);

  // The frame's new size, in the private section of the settings file.
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "PhysiReportSize"), "1000 720") << Slurp(box.Ini());
}

// The BET options on the interactive editor's form, as a person sees them:
// the BET range in the relative-pressure format; the second plot (off) with
// a manual x scale shows its x range usable and its automatic y range
// greyed from the first showing; switching the BET plot off greys its boxes
// but not its manual range. A typed range is saved.
TEST(GasAdsInteractiveEditorEndToEnd, BetOptionsFormShowsTheRangeAndTheAxisRules) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  SSaved written;
  ASSERT_TRUE(WithMcmSample(data, sample, false, &written, [](CBETReportType& bet) {
    bet.outputs[CBETReportType::kIsothermPage] = 0;
    bet.flags[CBETReportType::kIsothermAutoX] = 0;
    bet.flags[CBETReportType::kTransformAutoX] = 0;
  }));
  const std::string out = box.File("run.out");
  const std::string script = "open " + sample + "\nview " + written.viewName +
                             "\nread 11678\nread 11679\nread 11042\nread 11044\nread 11040\n"
                             "press 11014\nread 11032\nread 11034\nread 11036\n"
                             "type 11678 0.08\ntype 11679 0.25\nfocus 11016\nclick 1422\nview 0\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* line : {"read: 11678 | enabled | text: 0.100000000", "read: 11679 | enabled | text: 0.200000000",
                           "read: 11042 | enabled", "read: 11044 | greyed", "read: 11040 | greyed | off",
                           "read: 11032 | greyed | off", "read: 11034 | enabled", "read: 11036 | greyed"})
    EXPECT_NE(run.find(line), std::string::npos) << line << "\n" << run;
  SSaved saved;
  ASSERT_TRUE(WithMcmSample(data, sample, true, &saved));
  EXPECT_NEAR(saved.betFrom, 0.08, 1e-12);
  EXPECT_NEAR(saved.betTo, 0.25, 1e-12);
}

}  // namespace
