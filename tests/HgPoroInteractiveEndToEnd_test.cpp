// The pore graph's interactive editor in the real program: a synthetic
// sample of log-normal pores written by the family's own classes is
// opened, the editor chosen in the window's view chooser, the density
// pressures checked and the range dragged on the runs' graph; the summary's
// two density pressures follow, are shown in their fields and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/python/ImportedPoreDataSet.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "tests/HgPoroSyntheticSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

void StartHgPoroFiles() {
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
}

CJaxtilReport* ListedReport(CJaxtilSample& s, unsigned position) {
  CHgReportListBase* list = s.GetReportOptions() ? s.GetReportOptions()->GetReportList() : nullptr;
  return list ? dynamic_cast<CJaxtilReport*>(list->GetReport(position)) : nullptr;
}

// What a run must never say: a control or window the script could not
// reach, a message box, a step that failed.
const std::initializer_list<const char*> kNeverSaid = {"greyed:", "no control", "box:", "no document window",
                                                       "not offered", "failed ", "not shown"};

std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

}  // namespace

// The family's road: a synthetic sample written in the sandbox, the real
// program run on a script over it, the sample read back as saved.
class HgPoroInteractiveEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::MakeDirs(box.Data());
    StartHgPoroFiles();
    const bool written = zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic);
    CFileManager::Destroy();
    ASSERT_TRUE(written);
  }

  // The name of the report at the position of a new report list (its view
  // in the window's view chooser).
  static std::string ViewName(unsigned position) {
    StartHgPoroFiles();
    std::string name;
    {
      CHgReportList list;
      name = list.GetReport(position)->GetName().ToUtf8();
    }
    CFileManager::Destroy();
    return name;
  }

  // Runs the script and answers what the program said; the run ends well
  // and says nothing of kNeverSaid nor of the extra phrases.
  std::string Run(const std::string& script, const std::string& outName, int seconds = 90,
                  std::initializer_list<const char*> alsoNever = {}) {
    const std::string out = box.File(outName);
    const int code = CProgramSandbox::Wait(box.Start(script, out), seconds);
    const std::string said = Slurp(out);
    EXPECT_EQ(code, 0) << said << Slurp(out + ".err");
    for (auto list : {kNeverSaid, alsoNever})
      for (const char* bad : list) EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
    return said;
  }

  // A screen shot kept where ZAD_KEEP_SHOTS names a folder.
  static void KeepShot(const std::string& shot, const std::string& name) {
    if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(shot));
  }

  // The sample as saved, handed to check.
  void Saved(const std::function<void(CJaxtilSample&)>& check) {
    StartHgPoroFiles();
    {
      std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
      EXPECT_TRUE(s && s->IsValid());
      if (s && s->IsValid()) check(*s);
    }
    CFileManager::Destroy();
  }

  CProgramSandbox box;
  const std::string sample = box.Data() + "/alumina.SMP";
  zadtest::SHgPoroSynthetic synthetic;
};

TEST_F(HgPoroInteractiveEndToEnd, DraggingTheRunsGraphWithDensityPressuresCheckedMovesBothAndIsSaved) {
  const std::string viewName = ViewName(NHgReportList::kPrimaryGraph);
  const std::string opened = box.File("opened.txt"), dragged = box.File("dragged.txt"),
                    shot = box.File("pore-graph-editor.png");
  const std::string said = Run("open " + sample + "\nwindow\nview " + viewName + "\ninteractivetext " + opened +
                                   "\ncheck 3103 on\nrange 3 30 25000\nread 3106\nread 3107\ninteractivetext " +
                                   dragged + "\ngrab " + shot + "\ncommand 1002\nclose\n",
                               "interactive.out", 90, {"no interactive editor"});
  KeepShot(shot, "hgporo-interactive.png");
  // The editor is one of the window's views; its page shows the summary's
  // physical properties, which the drag changes.
  EXPECT_NE(said.find("view: " + viewName), std::string::npos) << said;
  EXPECT_FALSE(Slurp(opened).empty());
  EXPECT_NE(Slurp(dragged), Slurp(opened));
  EXPECT_NE(said.find("30.00"), std::string::npos) << said;
  EXPECT_NE(said.find("25000.00"), std::string::npos) << said;

  // Saved: the summary's density pressures are the dragged ones; the pore
  // graph's own range is as it was.
  Saved([](CJaxtilSample& s) {
    CHgReportListBase* list = s.GetReportOptions()->GetReportList();
    auto* summary = dynamic_cast<CPorosimetrySummary*>(list->GetReport(0));
    auto* graph = dynamic_cast<CJaxtilReport*>(list->GetReport(NHgReportList::kPrimaryGraph));
    ASSERT_TRUE(summary && graph);
    EXPECT_DOUBLE_EQ(summary->m_BulkDensityPressure.GetValue(), 30);
    EXPECT_DOUBLE_EQ(summary->m_ApparentDensityPressure.GetValue(), 25000);
    EXPECT_NE(graph->GetPressureRange().first.GetValue(), 30);
    EXPECT_FALSE(summary->IsBeingEdited());
  });
}

TEST_F(HgPoroInteractiveEndToEnd, ThePoreStructureEditorsCancelPutsTheMaterialBackAndOkIsSaved) {
  const std::string viewName = ViewName(NHgReportList::kPoreStructure);
  const std::string shot = box.File("pore-structure-editor.png");
  const std::string said = Run("open " + sample + "\nview " + viewName +
                                   "\npress 3170\ntype 146 45\npress 1231\nread 146\npress 3170\ntype 146 33\npress "
                                   "1230\ngrab " + shot + "\ncommand 1002\nclose\n",
                               "structure.out");
  KeepShot(shot, "hgporo-pore-structure.png");
  EXPECT_NE(said.find("view: " + viewName), std::string::npos) << said;
  // After Cancel the field shows the material's area as it was.
  const size_t read = said.find("read: 146");
  ASSERT_NE(read, std::string::npos) << said;
  const std::string line = said.substr(read, said.find('\n', read) - read);
  EXPECT_EQ(line.find("45"), std::string::npos) << line;
  // Saved: what OK kept, not what Cancel threw away.
  Saved([](CJaxtilSample& s) { EXPECT_DOUBLE_EQ(s.GetMaterialProp()->BetSurfaceArea.GetValue(), 33); });
}

TEST_F(HgPoroInteractiveEndToEnd, TheBlankCorrectionChosenInThePoreGraphEditorChangesTheResultsAndIsSaved) {
  const std::string viewName = ViewName(NHgReportList::kPrimaryGraph);
  const std::string before = box.File("before.txt"), after = box.File("after.txt"), shot = box.File("blank-combo.png");
  const std::string said = Run("open " + sample + "\nwindow\nview " + viewName + "\nread 2322\ninteractivetext " +
                                   before + "\nchoose 2322 Computed correction\nread 2322\ninteractivetext " + after +
                                   "\ngrab " + shot + "\ncommand 1002\nclose\n",
                               "blank.out", 90, {"no interactive editor"});
  KeepShot(shot, "hgporo-blank-correction.png");
  EXPECT_NE(said.find("read: 2322 | enabled | text: No correction"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 2322 | enabled | text: Computed correction"), std::string::npos) << said;
  // The summary computed again with the correction.
  EXPECT_FALSE(Slurp(before).empty());
  EXPECT_NE(Slurp(after), Slurp(before));
  Saved([](CJaxtilSample& s) {
    EXPECT_EQ(s.GetPenetrometerProp()->CorrectionType, CJaxtilPenetrometerProp::kCorrection1);
  });
}

// The fractal-dimension editor: window 1 dragged on its graph fits again and
// shows the dimension; Report Options from the graph's menu, then Report
// Pressures, set the report's pressure range; all of it saved.
TEST_F(HgPoroInteractiveEndToEnd, TheFractalEditorsWindowAndPressuresAreSetByHandAndSaved) {
  const std::string viewName = ViewName(NHgReportList::kFractalDimension);
  const std::string shot = box.File("fractal-editor.png"), options = box.File("fractal-options.png"),
                    pressures = box.File("fractal-pressures.png");
  const std::string said = Run("open " + sample + "\nwindow\nview " + viewName + "\nrange 0 50 20000\ngrab " + shot +
                                   "\ngraphmenu Report Options...\ngrab " + options + "\npress 3160\ngrab " +
                                   pressures + "\ntype 3162 30000\ntype 3161 5\npress 1\npress 1\ncommand 1002\nclose\n",
                               "fractal.out", 90, {"no interactive editor", "no graph"});
  KeepShot(shot, "hgporo-fractal.png");
  KeepShot(options, "hgporo-fractal-options.png");
  KeepShot(pressures, "hgporo-fractal-pressures.png");
  EXPECT_NE(said.find("view: " + viewName), std::string::npos) << said;
  Saved([](CJaxtilSample& s) {
    auto* fd = dynamic_cast<CFractalDimension*>(ListedReport(s, NHgReportList::kFractalDimension));
    ASSERT_NE(fd, nullptr);
    EXPECT_DOUBLE_EQ(fd->m_low1.GetValue(), 50);
    EXPECT_DOUBLE_EQ(fd->m_high1.GetValue(), 20000);
    EXPECT_DOUBLE_EQ(fd->GetPressureRange().first.GetValue(), 5);
    EXPECT_DOUBLE_EQ(fd->GetPressureRange().second.GetValue(), 30000);
  });
}

// The Mayer-Stowe editor: its results page and graphs, the report's range
// dragged on the runs' graph and saved.
TEST_F(HgPoroInteractiveEndToEnd, TheMayerStoweEditorShowsItsResultsAndItsRangeIsSaved) {
  const std::string viewName = ViewName(NHgReportList::kMayerStowe);
  const std::string shot = box.File("mayer-stowe-editor.png"), text = box.File("mayer-stowe.txt");
  const std::string said = Run("open " + sample + "\nview " + viewName + "\nrange 3 20 40000\ninteractivetext " +
                                   text + "\ngrab " + shot + "\ncommand 1002\nclose\n",
                               "ms.out", 90, {"no interactive editor"});
  KeepShot(shot, "hgporo-mayer-stowe.png");
  EXPECT_NE(said.find("view: " + viewName), std::string::npos) << said;
  // The packed bed's results, or why there are none.
  const std::string shown = Slurp(text);
  EXPECT_TRUE(shown.find(CStr(19246u).ToUtf8()) != std::string::npos ||
              shown.find(CStr(20230u).ToUtf8()) != std::string::npos)
      << shown;
  Saved([](CJaxtilSample& s) {
    CJaxtilReport* ms = ListedReport(s, NHgReportList::kMayerStowe);
    ASSERT_NE(ms, nullptr);
    EXPECT_DOUBLE_EQ(ms->GetPressureRange().first.GetValue(), 20);
    EXPECT_DOUBLE_EQ(ms->GetPressureRange().second.GetValue(), 40000);
  });
}

// The pore graph editor's menu pastes imported pore data from the
// clipboard; its Intrusion Options button opens the options beside it,
// whose smoothing switch recomputes the editor; both saved with the sample.
TEST_F(HgPoroInteractiveEndToEnd, ImportedPoreDataPastedAndIntrusionOptionsChangedInThePoreGraphEditorAreSaved) {
  const std::string viewName = ViewName(NHgReportList::kPrimaryGraph);
  const std::string clip = box.File("reference.txt");
  plat::WriteFileAtomic(clip, "Reference alumina (um, ml/g, Cumulative)\n100 0.0\n10 0.05\n1 0.3\n0.1 0.7\n0.01 0.8\n");
  const std::string pasted = box.File("pasted.png"), options = box.File("options.png"), before = box.File("before.txt"),
                    after = box.File("after.txt");
  Run("open " + sample + "\nview " + viewName + "\nclipboard " + clip + "\ngraphmenu Paste Imported Pore Data\ngrab " +
          pasted + "\ninteractivetext " + before + "\npress 539\ngrab " + options +
          "\ncheck 2340 on\npress 1422\ninteractivetext " + after + "\ncommand 1002\nclose\n",
      "imported.out", 90, {"no interactive editor", "no graph"});
  KeepShot(pasted, "hgporo-imported.png");
  KeepShot(options, "hgporo-intrusion-pane.png");
  // The compressibility correction changed what the editor shows.
  EXPECT_NE(Slurp(before), Slurp(after));
  Saved([](CJaxtilSample& s) {
    CImportedPoreDataSetList sets;
    ASSERT_TRUE(s.GetReportOptions()->ReadImportedSets(sets));
    ASSERT_EQ(sets.GetCount(), 1u);
    EXPECT_EQ(sets.GetDataSet(0).Name, CStr(u"Reference alumina"));
    EXPECT_TRUE(s.GetReportOptions()->ReportParams.CorrectCompressibility);
  });
}

// From the Report Options page: the primary pore graph's options page
// plots another quantity (the graph is renamed), the material
// compressibility page sets its fit window and, through Report Pressures,
// its pressure range; all saved. The compressibility form closes with its
// own OK: its window shows no second row of OK and Cancel.
TEST_F(HgPoroInteractiveEndToEnd, PoreGraphAndCompressibilityOptionsPagesSetTheirReportsAndAreSaved) {
  std::string graphName, compressibilityName, areaName;
  StartHgPoroFiles();
  {
    CHgReportList list;
    graphName = list.GetItemText(NHgReportList::kPrimaryGraph).ToUtf8();
    compressibilityName = list.GetItemText(NHgReportList::kMaterialCompressibility).ToUtf8();
    auto* g = dynamic_cast<CPorosimetryGraph*>(list.GetReport(NHgReportList::kPrimaryGraph));
    g->yType = 4;
    g->UpdateName();
    areaName = g->GetName().ToUtf8();
  }
  CFileManager::Destroy();

  const std::string graphShot = box.File("graph-options.png"), mcShot = box.File("mc-options.png");
  const std::string said = Run("open " + sample + "\nview 1\ntab Report Options\nchoose 2233 " + graphName +
                                   "\npress 2234\nchoose 114 " + NHgPoro::YDataTypeText(4, false).ToUtf8() + "\ngrab " +
                                   graphShot + "\npress 1422\nread 2233\nchoose 2233 " + compressibilityName +
                                   "\npress 2234\ntype 101 200\npress 3160\ntype 3162 40000\ntype 3161 50\npress "
                                   "1\ngrab " + mcShot + "\npress 1\ncommand 1002\nclose\n",
                               "pages.out");
  KeepShot(graphShot, "hgporo-graph-options.png");
  KeepShot(mcShot, "hgporo-compressibility-options.png");
  // The report list shows the graph's new name.
  EXPECT_NE(said.find(areaName), std::string::npos) << said;
  Saved([](CJaxtilSample& s) {
    auto* g = dynamic_cast<CPorosimetryGraph*>(ListedReport(s, NHgReportList::kPrimaryGraph));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->yType, 4);
    auto* mc = dynamic_cast<CMaterialCompressibility*>(ListedReport(s, NHgReportList::kMaterialCompressibility));
    ASSERT_NE(mc, nullptr);
    EXPECT_DOUBLE_EQ(mc->m_fitLow.GetValue(), 200);
    EXPECT_DOUBLE_EQ(mc->GetPressureRange().first.GetValue(), 50);
    EXPECT_DOUBLE_EQ(mc->GetPressureRange().second.GetValue(), 40000);
  });
}

// The material compressibility editor: the fit window dragged on the fit's
// graph fits again (results and table follow) and is saved.
TEST_F(HgPoroInteractiveEndToEnd, TheCompressibilityEditorsFitWindowIsDraggedAndSaved) {
  const std::string viewName = ViewName(NHgReportList::kMaterialCompressibility);
  const std::string shot = box.File("compressibility-editor.png"), opened = box.File("opened.txt"),
                    dragged = box.File("dragged.txt");
  const std::string said = Run("open " + sample + "\nview " + viewName + "\ninteractivetext " + opened +
                                   "\nrange 0 500 20000\ninteractivetext " + dragged + "\ngrab " + shot +
                                   "\ncommand 1002\nclose\n",
                               "mc.out", 90, {"no interactive editor"});
  KeepShot(shot, "hgporo-compressibility.png");
  EXPECT_NE(said.find("view: " + viewName), std::string::npos) << said;
  const std::string text = Slurp(dragged);
  EXPECT_NE(text.find(CStr(static_cast<unsigned>(CMaterialCompressibility::IDS_LINEAR)).ToUtf8()), std::string::npos) << text;
  EXPECT_NE(text, Slurp(opened));
  Saved([](CJaxtilSample& s) {
    auto* mc = dynamic_cast<CMaterialCompressibility*>(ListedReport(s, NHgReportList::kMaterialCompressibility));
    ASSERT_NE(mc, nullptr);
    EXPECT_DOUBLE_EQ(mc->m_fitLow.GetValue(), 500);
    EXPECT_DOUBLE_EQ(mc->m_fitHigh.GetValue(), 20000);
  });
}

// Imported pore data pasted in the pore graph's editor and chosen as the
// pore graph's overlay on its options page are drawn on the report's pore
// graph, on screen (its curve named after the set) and in the PDF.
TEST_F(HgPoroInteractiveEndToEnd, ImportedPoreDataChosenAsTheOverlayArePrintedOnThePoreGraph) {
  const std::string viewName = ViewName(NHgReportList::kPrimaryGraph);
  std::string listed;
  StartHgPoroFiles();
  {
    CHgReportList list;
    listed = list.GetItemText(NHgReportList::kPrimaryGraph).ToUtf8();
  }
  CFileManager::Destroy();
  const std::string clip = box.File("reference.txt");
  plat::WriteFileAtomic(clip, "Reference alumina (um, ml/g, Cumulative)\n100 0.0\n10 0.05\n1 0.3\n0.1 0.7\n0.01 0.8\n");
  const std::string pdf = box.File("report.PDF"), screen = box.File("screen.txt");
  Run("open " + sample + "\nview " + viewName + "\nclipboard " + clip + "\ngraphmenu Paste Imported Pore Data\n" +
          "view 1\ntab Report Options\ncheck 2233 " + listed + " on\nchoose 2233 " + listed +
          "\npress 2234\nchoose 115 " + NHgPoro::OverlayTypeText(kOverlayImported, false).ToUtf8() +
          "\npress 1422\ncommand 1002\nwindow\nclick 1428\n" + "reportshown\nreporttext " + screen + "\nanswer " + pdf +
          "\nreportbutton 100\nwait " + pdf + "\nclose\n",
      "printed.out", 120, {"no interactive editor", "no graph"});
  // The set's cumulative curve after the runs, from no volume in the
  // largest pores (100 µm = 1,000,000 Å) to all of it.
  const std::string text = Slurp(screen);
  const size_t curve = text.find("Reference alumina\n");
  ASSERT_NE(curve, std::string::npos) << text;
  EXPECT_NE(text.find("1e+06\t0\n", curve), std::string::npos) << text.substr(curve, 400);
  EXPECT_NE(text.find("100\t0.8\n", curve), std::string::npos) << text.substr(curve, 400);
  // The PDF's page holds the same graph.
  const std::string pdfText = ShellOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(pdfText.find("Cumulative Intrusion vs Pore Size"), std::string::npos) << pdfText;
  ShellOutput("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + box.File("page") + "'");
  KeepShot(box.File("page-1.png"), "hgporo-imported-report.png");
}

// The Report Options page's Reference button opens the reference file's
// page beside it; the sample browsed for there is the reduction's
// reference, saved with the sample.
TEST_F(HgPoroInteractiveEndToEnd, TheReferenceFileBrowsedForOnItsPageIsSaved) {
  const std::string reference = box.Data() + "/reference.SMP";
  StartHgPoroFiles();
  const bool written = zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(reference), synthetic);
  CFileManager::Destroy();
  ASSERT_TRUE(written);
  const std::string shot = box.File("reference-page.png");
  const std::string said = Run("open " + sample + "\nview 1\ntab Report Options\npress 101\nanswer " + reference +
                                   "\npress 2207\nread 2206\ngrab " + shot + "\npress 1422\ncommand 1002\nclose\n",
                               "reference.out");
  KeepShot(shot, "hgporo-reference-page.png");
  EXPECT_NE(said.find("reference.SMP"), std::string::npos) << said;
  Saved([](CJaxtilSample& s) {
    EXPECT_EQ(s.GetReportOptions()->ReportParams.ReferenceFiles.GetRow(0).File.GetFileName().ToUtf8(), "reference.SMP");
  });
}
