// The interactive editors of a pycnometer sample in the real program: the
// trend plot's editor chosen in the window's view chooser, a run
// Ctrl+clicked out of the run volumes and the mass typed, then Cancel; a
// run excluded and the expansion volume typed, then OK, the graph options
// changed through the plot's menu, saved and reported. The foam editor of a
// sectioned specimen excludes a run of its second set, and a cell volume
// typed there is saved with its log entry. The saved sample is read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportEntries.h"
#include "pycnometry/reports/PycReportList.h"
#include "tests/ProgramSandbox.h"
#include "tests/PycRunTable.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunProgram(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed ",
                          "no interactive editor", "no isotherm", "not shown", "no graph"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

void Keep(CProgramSandbox& box, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
}

// Five runs of glass beads in helium, the third excluded by the
// instrument, two calibrated cells; with a foam type, a cube with a second
// run set.
void WriteSample(const std::string& path, uint16_t foamType) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(foamType ? u"Foam cube 2" : u"Glass beads 4"));
    s->GetPycSampleInfo()->SetSampleMass(foamType ? 0.9 : 12.5);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(0, {CStr(u"Large"), 14.0, 9.0});
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, 2);
    const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
    for (uint16_t i = 0; i < 5; ++i) {
      c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), i == 2, i);
      if (foamType) c.SetRepeatCycle(19.5f, p2[i] - 0.4f, 0, 22.4f, 22.4f, 60u * (i + 6), false, i);
    }
    if (foamType) {
      s->GetAnalysisCond()->Data().technique = static_cast<NPyc::EAnalType>(foamType);
      c.SetTechnique(static_cast<NPyc::EAnalType>(foamType));
      s->GetPycSampleInfo()->Geometry.cubeSide = 2.0;
    }
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
}

struct SSaved {
  std::vector<uint8_t> excluded, repeatExcluded;
  double mass = 0, expansion = 0;
  std::vector<std::string> log;
  int densityTrendLines = -1;
  int densityTrendSelected = -1;
};

SSaved ReadBack(const std::string& path) {
  SSaved out;
  CFileManager::Create(CStr(u"Zadoravo"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    if (s && s->IsValid()) {
      const NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
      out.excluded.assign(c.GetExcludedFlags().begin(), c.GetExcludedFlags().end());
      out.repeatExcluded.assign(c.GetRepeatExcludedFlags().begin(), c.GetRepeatExcludedFlags().end());
      out.mass = s->GetPycSampleInfo()->GetMass().GetSampleMass();
      out.expansion = c.GetInsert(1).expansionVolume;
      for (const auto& item : s->GetSampleLog()->GetItems()) out.log.push_back(item.GetText().ToUtf8());
      if (const auto* list = NPyc::StandardListOf(*s->GetReportOptions()))
        for (size_t i = 0; i < list->GetCount(); ++i)
          if (auto* t = dynamic_cast<const NPyc::CTrendPlotData*>(list->GetAt(i)); t && t->xAxis == 0 && t->yAxis == 3)
            out.densityTrendLines = t->drawLines, out.densityTrendSelected = t->GetEnabled();
    }
  }
  CFileManager::Destroy();
  return out;
}

}  // namespace

TEST(PycnometryInteractiveEndToEnd, TheTrendEditorsCancelPutsTheRunsBackAndItsOkIsSavedAndLogged) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteSample(sample, 0);
  const std::string opened = box.File("opened.txt"), cancelled = box.File("cancelled.txt"),
                    kept = box.File("kept.txt"), screen = box.File("report.txt");
  const std::string script = "open " + sample +
                             "\nwindow\nview Density vs. Run\ninteractivetext " + opened +
                             "\nctrlclick 1\ntype 4002 13.75\ngrab " + box.File("trend-editor.png") +
                             "\nwindow\npress 1231\ninteractivetext " + cancelled +
                             "\nctrlclick 4\ntype 1008 8.25\npress 1230\ninteractivetext " + kept +
                             "\ngraphmenu " + zadtest::Text(2960) + "\ngraphmenu " + zadtest::Text(2966) + "\ncheck 118 off\ngrab " +
                             box.File("graph-options.png") + "\npress 1\ncommand 1002\nview 0\nclick 1428\nreportshown\n"
                             "reporttext " + screen + "\nclose\n";
  const std::string out = RunProgram(box, script, "trend.out");
  ExpectEveryStepTaken(out);
  Keep(box, "trend-editor.png");
  Keep(box, "graph-options.png");
  // The four trend plots of the report list are views of the window.
  EXPECT_NE(out.find("| Density vs. Run"), std::string::npos) << out;
  EXPECT_NE(out.find("ctrlclick: point 0"), std::string::npos) << out;
  EXPECT_NE(out.find("ctrlclick: point 3"), std::string::npos) << out;
  // Cancel: the summary rows are those of the opened editor again.
  EXPECT_FALSE(Slurp(opened).empty());
  EXPECT_EQ(Slurp(cancelled), Slurp(opened));
  EXPECT_NE(Slurp(kept), Slurp(opened));
  // Saved: run 4 out besides the instrument's third, the mass as it was,
  // the typed volume and its log entry, the plot drawn without lines.
  const SSaved saved = ReadBack(sample);
  EXPECT_EQ(saved.excluded, (std::vector<uint8_t>{0, 0, 1, 1, 0}));
  EXPECT_DOUBLE_EQ(saved.mass, 12.5);
  EXPECT_DOUBLE_EQ(saved.expansion, 8.25);
  size_t typed = 0;
  for (const std::string& entry : saved.log)
    if (entry.find("Medium") != std::string::npos && entry.find("8.25") != std::string::npos &&
        entry.find("8.00") != std::string::npos)
      ++typed;
  EXPECT_EQ(typed, 1u) << ::testing::PrintToString(saved.log);
  EXPECT_EQ(saved.densityTrendLines, 0);
  // Ticked for the report from the plot's menu (the list leaves it off).
  EXPECT_EQ(saved.densityTrendSelected, 1);
  // The report follows: the fourth run is marked out in the run table.
  EXPECT_TRUE(zadtest::MarksRun(Slurp(screen), 4)) << Slurp(screen);
}

TEST(PycnometryInteractiveEndToEnd, TheFoamEditorExcludesARunOfTheSecondSetOfASectionedSpecimen) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/foam.SMP";
  WriteSample(sample, 2);
  const std::string first = box.File("first.txt"), second = box.File("second.txt");
  const std::string out = RunProgram(box,
                              "open " + sample + "\nwindow\nview 2\ninteractivetext " + first + "\nchoose 1011 " +
                                  zadtest::Text(25088) + "\nctrlclick 2\ninteractivetext " + second + "\ngrab " +
                                  box.File("foam-editor.png") + "\npress 1230\ntype 1005 12.5\ncommand 1002\nclose\n",
                              "foam.out");
  ExpectEveryStepTaken(out);
  Keep(box, "foam-editor.png");
  EXPECT_NE(out.find("ctrlclick: point 1"), std::string::npos) << out;
  // The foam page of a sectioned specimen, its second run table changed.
  EXPECT_NE(Slurp(first).find(zadtest::Text(25062)), std::string::npos) << Slurp(first);
  EXPECT_NE(Slurp(second), Slurp(first));
  const SSaved saved = ReadBack(sample);
  EXPECT_EQ(saved.repeatExcluded, (std::vector<uint8_t>{0, 1, 0, 0, 0}));
  EXPECT_EQ(saved.excluded, (std::vector<uint8_t>{0, 0, 1, 0, 0}));
  // A cell volume typed and saved with the window's Save, without OK, is
  // logged all the same.
  size_t typed = 0;
  for (const std::string& entry : saved.log)
    if (entry.find("Medium") != std::string::npos && entry.find("12.5000") != std::string::npos) ++typed;
  EXPECT_EQ(typed, 1u) << ::testing::PrintToString(saved.log);
}
