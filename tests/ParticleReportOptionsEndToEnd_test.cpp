// The report options of a particle-sizing sample edited in the real program:
// the sample's Report Options page, the overlay files chosen with its
// button, a table's columns and trim, a distribution graph's overlay and x
// range and the baseline graph's overlay, each in the page that the
// page's Options button opens, and merge data pasted in the sample page's
// merge dialog; saved when the window closes and reported from the
// reopened file on screen and as PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "documents/FileManager.h"
#include "particle/ParticleReportDesc.h"
#include "particle/VedezeSample.h"
#include "particle/reports/BaselineGraph.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"
#include "particle/reports/RowVariableTexts.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "refused"})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  return run;
}

void Keep(const std::string& from, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(from));
}

// The names the program shows: the reports in the list, the choice of a
// column.
struct SNames {
  std::map<int, std::string> reports;
  std::string areaColumn;
};

SNames NamesOf(const std::string& path) {
  SNames names;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeSample(CFileSpec::FromNative(path), HRX_READER));
    if (auto* s = dynamic_cast<NPartlib::CVedezeSample*>(doc.get()))
      for (const auto& r : s->GetReportList().Reports())
        if (r) names.reports[r->GetReportId()] = r->GetDisplayName().ToUtf8();
  }
  CFileManager::Destroy();
  names.areaColumn = NPartlib::GetPartLibUnitsContext()
                         ->FormatText(NPartlib::CRowVariable(11, 0).GetColumnHeader(3, 0, false))
                         .ToUtf8();
  return names;
}

}  // namespace

TEST(ParticleReportOptionsEndToEnd, OptionsEditedFromTheReportOptionsPageReachTheReport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/quartz.SMP", other = box.Data() + "/second.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 7"));
  ASSERT_TRUE(zadtest::WriteParticleSample(other, "Second lot"));
  const SNames names = NamesOf(sample);
  ASSERT_FALSE(names.reports.at(1).empty());
  ASSERT_FALSE(names.areaColumn.empty());
  const std::string page = box.File("options.png"), table = box.File("table.png"), graph = box.File("graph.png"),
                    baseline = box.File("baseline.png");

  // The page: the standard class table ticked, an overlay file chosen with
  // the page's button, then the table's options: the eighth column shows
  // the specific surface area and unchanged end classes are left out.
  const std::string first =
      RunScript(box,
          "open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\nread 6118\nread 6115\ncheck 1221 " +
              names.reports.at(1) + " on\nanswer \"" + other + "\"\npress 6123\ngrab " + page + "\nchoose 1221 " +
              names.reports.at(1) + "\npress 6026\nwindow\nchoose 6087 " + names.areaColumn +
              "\ncheck 6060 on\ngrab " + table + "\nclose\nreply yes\n",
          "table.out");
  EXPECT_NE(first.find("read: 6118 | enabled | on"), std::string::npos) << "mass is the basis\n" << first;
  EXPECT_EQ(first.find("read: 6115 | enabled"), std::string::npos) << "volume is never offered\n" << first;
  EXPECT_NE(first.find("dialog: "), std::string::npos) << "the overlay chooser opened\n" << first;

  // The cumulative graph: overlay files, a fixed size range.
  const std::string second =
      RunScript(box,
          "open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\nchoose 1221 " + names.reports.at(5) +
              "\npress 6026\nwindow\nread 6068\nchoose 6065 " + zadtest::Text(15394) +
              "\ncheck 6086 off\nread 6068\ntype 6068 2\ntype 6069 200\ngrab " + graph + "\nclose\nreply yes\n",
          "graph.out");
  // The limits open when the automatic box goes off.
  EXPECT_NE(second.find("read: 6068 | greyed"), std::string::npos) << second;
  EXPECT_NE(second.find("read: 6068 | enabled"), std::string::npos) << second;

  // The baseline graph ticked, with the overlay files' curves.
  RunScript(box,
      "open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\ncheck 1221 " + names.reports.at(24071) +
          " on\nchoose 1221 " + names.reports.at(24071) + "\npress 6026\nwindow\ncheck 7106 on\ngrab " + baseline +
          "\nclose\nreply yes\n",
      "baseline.out");
  // The merge dialog of the sample page: merging on, a coarse tail pasted
  // from the clipboard.
  const std::string tail = box.File("tail.txt"), merge = box.File("merge.png");
  // The sample page is behind the first page, which is the quick set-up.
  std::string info = zadtest::Text(1723);
  info.erase(std::remove(info.begin(), info.end(), '&'), info.end());
  plat::WriteFileAtomic(tail,
                        "Particle Size Data\nVolume Basis\nDiameter (\xc2\xb5m), Cumulative coarser (Fraction)\n"
                        "60 0.05\n80 0.02\n100 0\n");
  const std::string merged = RunScript(box,
                                       "open " + sample + "\nwindow\ntab " + info + "\nclipboard " + tail +
                                           "\npress 6001\ncheck 6043 on\nread 7132\npress 7132\ngrab " + merge +
                                           "\npress 1\nclose\nreply yes\n",
                                       "merge.out");
  EXPECT_NE(merged.find("read: 7132 | enabled"), std::string::npos) << merged;
  EXPECT_NE(merged.find(zadtest::Text(18441)), std::string::npos) << "the merge data changed\n" << merged;
  Keep(merge, "particle-merge.png");

  // The reference file, chosen in its own page from the Report Options
  // page; asked again, the page already open is shown.
  const std::string reference = box.File("reference.png");
  const std::string referred =
      RunScript(box,
                "open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\npress 6121\nwindow\nanswer " + other +
                    "\npress 2207\nread 2206\ngrab " + reference + "\nclose\nreply yes\n",
                "reference.out");
  EXPECT_NE(referred.find("read: 2206 | enabled | text: "), std::string::npos) << referred;
  EXPECT_NE(referred.find("second.SMP"), std::string::npos) << referred;
  Keep(reference, "particle-reference.png");
  Keep(page, "particle-report-options.png");
  Keep(table, "particle-table-options.png");
  Keep(graph, "particle-graph-options.png");
  Keep(baseline, "particle-baseline-options.png");

  // What was saved.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const CVedezeReportList& list = s->GetReportList();
    auto* classes = dynamic_cast<NPartlib::CBaseTable*>(list.FindReport(1).get());
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->GetEnabled(), 1);
    ASSERT_EQ(classes->GetColumns().Columns().size(), 8u);
    EXPECT_EQ(classes->GetColumns().Columns()[7].GetType(), 11);
    EXPECT_EQ(classes->GetTableOpt().GetTrimUnchanged(), 1);
    auto* cumulative = dynamic_cast<NPartlib::CRowGraphDesc*>(list.FindReport(5).get());
    ASSERT_TRUE(cumulative);
    EXPECT_EQ(cumulative->GetGraphOpt().GetOverlayType(), 2);
    CGraphAxisOptions& x = cumulative->GetGraphOpt().GetXAxisOptionsOf(0);
    EXPECT_FALSE(x.IsAutomatic());
    EXPECT_NEAR(x.GetMinimum(), 2, 1e-9);
    EXPECT_NEAR(x.GetMaximum(), 200, 1e-9);
    EXPECT_FALSE(cumulative->GetGraphOpt().GetXAxisOptionsOf(1).IsAutomatic()) << "the phi axis follows";
    auto* base = dynamic_cast<NPartlib::CVedezeBaselineGraph*>(list.FindReport(24071).get());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->overlay, NPartlib::CVedezeBaselineGraph::kOverlayFiles);
    EXPECT_EQ(base->GetEnabled(), 1);
    EXPECT_TRUE(s->GetVedezeCollectedData()->IsMergeEnabled());
    EXPECT_EQ(s->GetVedezeCollectedData()->GetMergeData().GetTable().GetCount(), 3u);
    EXPECT_EQ(s->GetReportOptions().GetRefFile().File.GetFullPath(), CFileSpec::FromNative(other).GetFullPath());
    const CStr kept = s->GetReportOptions().GetOverlayFile(0).File.GetFullPath();
    EXPECT_EQ(kept, CFileSpec::FromNative(other).GetFullPath());
  }
  CFileManager::Destroy();

  // Reported from the reopened file: the new column, the overlay sample's
  // curves on the cumulative and baseline graphs.
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), shot = box.File("report.png");
  RunScript(box,
      "open " + sample + "\nwindow\nclick 1428\nreportshown\ngrab " + shot + "\nreporttext " + screen + "\nanswer " +
          pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
      "report.out");
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  const std::string area = names.areaColumn.substr(0, names.areaColumn.find(" ("));
  for (const std::string& want : {std::string("Standard Classes"), area, std::string("Baseline and Full Scale")}) {
    // The window wraps a column's heading at its blanks.
    const std::string shown = want == area ? want.substr(0, want.find(' ')) : want;
    EXPECT_NE(text.find(shown), std::string::npos) << "on screen: " << shown << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  // The overlay's curves carry its file's name.
  EXPECT_NE(text.find("second.SMP"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    plat::WriteFileAtomic(std::string(keep) + "/particle-options-report.png", Slurp(shot));
    Shell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/particle-options-report'");
  }
}

// A report's options window opens as large as its page: the size table's
// columns, sorting and sizes, the summary's bases, statistics and sections
// are all in view without scrolling.
TEST(ParticleReportOptionsEndToEnd, AnOptionsWindowOpensLargeEnoughForItsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/quartz.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 7"));
  const SNames names = NamesOf(sample);
  // The size table and the summary.
  for (int id : {3, 19}) {
    const std::string shot = box.File("options-" + std::to_string(id) + ".png");
    const std::string out = RunScript(box,
                                      "open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\nchoose 1221 " +
                                          names.reports.at(id) + "\npress 6026\nframesize\ngrab " + shot + "\nclose\n",
                                      "fit-" + std::to_string(id) + ".out");
    Keep(shot, "particle-options-window-" + std::to_string(id) + ".png");
    const std::vector<std::string> sizes = zadtest::LinesStarting(out, "framesize: ");
    ASSERT_EQ(sizes.size(), 1u) << out;
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(sizes.front().c_str(), "framesize: %d %d", &w, &h), 2) << out;
    // Wider and taller than the window's first size, 480 by 360.
    EXPECT_GT(w, 480) << out;
    EXPECT_GT(h, 360) << out;
  }
}

// One ticked report swapped for another on the window (as many as the file
// has) and not saved: the report reads the open sample as the window holds
// it, so it shows the window's choice without asking; the file takes it only
// when the window is closed with Yes.
TEST(ParticleReportOptionsEndToEnd, AReportSwappedOnTheWindowButNotSavedReportsTheWindowsChoice) {
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const auto ticked = [](const std::string& path) {
    std::map<int, bool> on;
    CFileManager::Create(CStr(u"Zadoravo"));
    {
      std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeSample(CFileSpec::FromNative(path), HRX_READER));
      if (auto* s = dynamic_cast<NPartlib::CVedezeSample*>(doc.get()))
        for (const auto& r : s->GetReportList().Reports())
          if (r) on[r->GetReportId()] = r->GetEnabled() != 0;
    }
    CFileManager::Destroy();
    return on;
  };
  const int classes = 1, frequency = CVedezeReportList::kFrequencyGraphId;
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string sample = box.Data() + "/swapped.SMP";
    ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Swapped lot"));
    const SNames names = NamesOf(sample);
    std::map<int, bool> before = ticked(sample);
    ASSERT_FALSE(before.at(classes));
    ASSERT_TRUE(before.at(frequency));
    const std::string screen = box.File("screen.txt");
    const std::string said = RunScript(box,
        "open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\ncheck 1221 " + names.reports.at(classes) +
            " on\ncheck 1221 " + names.reports.at(frequency) + " off\nclick 1428\nreportshown\nreporttext " +
            screen + "\nclose\nreply " + (yes ? "yes" : "no") + "\n",
        "swapped.out");
    const std::vector<std::string> boxes = zadtest::LinesStarting(said, "box: ");
    ASSERT_EQ(boxes.size(), 1u) << said;
    EXPECT_NE(boxes[0].find("has been changed"), std::string::npos) << said;
    const std::string shown = Slurp(screen);
    EXPECT_NE(shown.find("Standard Classes"), std::string::npos) << shown;
    const std::map<int, bool> after = ticked(sample);
    EXPECT_EQ(after.at(classes), yes);
    EXPECT_EQ(after.at(frequency), !yes);
  }
}
