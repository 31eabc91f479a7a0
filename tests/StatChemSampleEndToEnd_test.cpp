// A static-chemisorption sample in the real program, driven by its script:
// File > New Sample in the family makes a sample; the user types the sample
// identifier and the conditions' description, saves, and the file reopens
// with the same values, its records stored in the family's order.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/TaskBase.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunChemStatScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// What a command prints (the PDF and spreadsheet readers).
std::string ChemStatShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

void ExpectEveryChemStatStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

}  // namespace

TEST(StatChemSampleEndToEnd, NewSampleEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pt.SMP";
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pt on alumina 3\ntype 4002 0.5125\nview 1\ntab Analysis Conditions\ntype 11502 H2 at 35 C\ncell 1479 0 4 10\nsaveas " +
          sample + "\ncommand 1003\nclose\n",
      "new.out");
  ExpectEveryChemStatStepTaken(out);

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      std::set<uint16_t> ids;
      f.GetSubsetIds(ids);
      for (uint16_t id : {501, 500, 725, 502, 503, 504, 705}) EXPECT_EQ(ids.count(id), 1u) << id << out;
      EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
      EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Pt on alumina 3"));
    }
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(spec, HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsReadFailed());
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"H2 at 35 C"));
  }
  CFileManager::Destroy();

  // Opened again by the user: the values are on the pages. Points imported
  // then leave the target typed before in force and no field in error:
  // Save can be pressed on the conditions' page and saves.
  const std::string points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  const std::string again = RunChemStatScript(
      box,
      "open " + sample + "\nread 1012\nview 1\ntab Analysis Conditions\nread 11502\nanswer " + points +
          "\ncommand 50040\nview 1\ntab Analysis Conditions\nwindow\ncommand 1002\nwindow\ncommand 1003\nclose\n",
      "again.out");
  ExpectEveryChemStatStepTaken(again);
  EXPECT_NE(again.find("read: 1012 | enabled | text: Pt on alumina 3"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 11502 | enabled | text: H2 at 35 C"), std::string::npos) << again;
  const size_t afterImport = again.find("step: window");
  ASSERT_NE(afterImport, std::string::npos) << again;
  EXPECT_NE(again.find("| save: on", afterImport), std::string::npos) << again;
  EXPECT_LT(again.find("| save: on", afterImport), again.find("step: command 1002")) << again;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << again;
    const auto& targets = s->GetAnalysisConditions()->pressureTable;
    ASSERT_EQ(targets.GetCount(), 1) << again;
    // The 10 kPa typed, kept in mmHg, and its thousandth, which the grid edits.
    EXPECT_NEAR(targets.GetRow(0).Value(0), 75.00615, 1e-4) << again;
    EXPECT_NEAR(targets.GetRow(0).Value(1), targets.GetRow(0).Value(0) / 1000, 1e-12) << again;
    ASSERT_TRUE(s->GetChemStatCollectedData()) << again;
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2) << again;
  }
  CFileManager::Destroy();
}

// Points imported into a sample that is open: its analysis gas, its
// evacuation and its target table lock at once, before the sample is
// closed; what was typed before the import is what is saved.
TEST(StatChemSampleEndToEnd, ImportedPointsLockTheConditionsOfTheOpenSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/locked.SMP", points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  // Made and saved first, as a lab does before its points come.
  RunChemStatScript(box,
                    "family 501\ncommand 1293\nwindow\ntype 1012 Locked\nview 1\ntab Analysis Conditions\n"
                    "cell 1479 0 4 10\nsaveas " + sample + "\nclose\n",
                    "made.out");
  // Both kinds of window: a new sample still open, and the saved one opened.
  for (const bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "opened from its file" : "new");
    const std::string start = reopened ? "open " + sample + "\nwindow\n"
                                       : "family 501\ncommand 1293\nwindow\ntype 1012 Other\nview 1\ntab Analysis Conditions\n"
                                         "cell 1479 0 4 10\nsaveas " + box.Data() + "/other.SMP\n";
    const std::string out = RunChemStatScript(
        box,
        start + "view 1\ntab Analysis Conditions\nread 130\nread 14330\ncell 1479 0 4 10\nanswer " + points +
            "\ncommand 50040\nview 0\nread 10005\nview 1\ntab Analysis Conditions\nread 11502\nread 130\nread 14330\n"
            "cell 1479 0 4 20\ntype 14330 7\ntab Preparation\nread 14350\ncommand 1002\nclose\n",
        reopened ? "lock.out" : "locknew.out");
    const size_t import = out.find("step: command 50040");
    ASSERT_NE(import, std::string::npos) << out;
    for (const char* id : {"130", "14330"}) {
      const std::string read = std::string("read: ") + id + " | ";
      const size_t before = out.find(read), after = out.find(read, import);
      ASSERT_NE(before, std::string::npos) << id << "\n" << out;
      ASSERT_NE(after, std::string::npos) << id << "\n" << out;
      EXPECT_EQ(out.compare(before + read.size(), 7, "enabled"), 0) << id << "\n" << out;
      EXPECT_EQ(out.compare(after + read.size(), 6, "greyed"), 0) << id << "\n" << out;
    }
    // Nor can another conditions file replace them, from the overview or the page.
    for (const char* id : {"10005", "11502"})
      EXPECT_NE(out.find(std::string("read: ") + id + " | greyed", import), std::string::npos) << id << "\n" << out;
    // The target cell took its value before the import and is refused after it.
    EXPECT_EQ(out.find("greyed: cell 1479 0 4 10"), std::string::npos) << out;
    EXPECT_NE(out.find("greyed: cell 1479 0 4 20"), std::string::npos) << out;
    EXPECT_NE(out.find("greyed: type 14330 7"), std::string::npos) << out;
  }
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const auto& targets = s->GetAnalysisConditions()->pressureTable;
    ASSERT_EQ(targets.GetCount(), 1);
    EXPECT_NEAR(targets.GetRow(0).Value(0), 75.00615, 1e-4);
    EXPECT_NE(s->GetAnalysisConditions()->preAnalysisEvacTime.GetValue(), 7.0);
    ASSERT_TRUE(s->GetChemStatCollectedData());
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2);
  }
  CFileManager::Destroy();
}

// The equilibration table of an open sample locks at the import too: the
// page already open in the window refuses its cells and row buttons once
// points are in, and what was typed before is saved. The import tells the
// user how many points came in.
TEST(StatChemSampleEndToEnd, ImportedPointsLockTheOpenEquilibrationTable) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/equil.SMP", points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Equil\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\n"
      "click 11513\ncell 14520 0 0 10\nclick 2160\nanswer " + points +
          "\ncommand 50040\nstatusbar\ncell 14520 0 0 20\nclick 2160\nsaveas " + sample +
          "\nclose\n",
      "equil.out");
  const size_t import = out.find("step: command 50040");
  ASSERT_NE(import, std::string::npos) << out;
  EXPECT_EQ(out.find("greyed: cell 14520 0 0 10"), std::string::npos) << out;
  EXPECT_EQ(out.rfind("greyed:", import), std::string::npos) << out;
  EXPECT_NE(out.find("greyed: cell 14520 0 0 20", import), std::string::npos) << out;
  EXPECT_NE(out.find("greyed: 2160", import), std::string::npos) << out;
  // The import says what came in.
  EXPECT_NE(out.find("statusbar: Imported 2 points from ", import), std::string::npos) << out;
  EXPECT_NE(out.find("points.TXT", out.find("statusbar: ", import)), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    const auto& e = s->GetAnalysisConditions()->equilibration;
    ASSERT_EQ(e.count, 2) << out;
    EXPECT_NEAR(e.rows[0].targetPressure, 75.00615, 1e-3) << out;
  }
  CFileManager::Destroy();
}

// The backfill gas of a sample follows the backfill switch while the sample
// is new. Once points are imported the sample's state locks the gas, with
// the switch on: the page keeps the gas locked, when it is opened in the
// same window and when the saved sample is opened again.
TEST(StatChemSampleEndToEnd, BackfillSwitchLeavesTheLockedGasLocked) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/backfill.SMP", points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Backfill\nview 1\ntab Analysis Conditions\nclick 11514\n"
      "read 12661\ncheck 14500 off\nread 12661\ncheck 14500 on\nread 12661\n"
      "answer " + points + "\ncommand 50040\nview 1\ntab Analysis Conditions\nclick 11514\n"
      "read 14500\nread 12661\ncheck 14500 off\nread 12661\nsaveas " + sample + "\nclose\n",
      "backfill.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  const size_t import = out.find("step: command 50040");
  ASSERT_NE(import, std::string::npos) << out;
  const std::string before = out.substr(0, import), after = out.substr(import);
  // New: the gas follows the switch off and on again.
  const std::string gas = "read: 12661 | ";
  const size_t g1 = before.find(gas), g2 = before.find(gas, g1 + 1), g3 = before.find(gas, g2 + 1);
  ASSERT_NE(g3, std::string::npos) << out;
  EXPECT_EQ(before.compare(g1 + gas.size(), 7, "enabled"), 0) << out;
  EXPECT_EQ(before.compare(g2 + gas.size(), 6, "greyed"), 0) << out;
  EXPECT_EQ(before.compare(g3 + gas.size(), 7, "enabled"), 0) << out;
  // Imported: the switch stays on and locked, and so does the gas.
  EXPECT_NE(after.find("read: 14500 | greyed | on"), std::string::npos) << out;
  EXPECT_NE(after.find("greyed: check 14500 off"), std::string::npos) << out;
  EXPECT_NE(after.find(gas + "greyed"), std::string::npos) << out;
  EXPECT_EQ(after.find(gas + "enabled"), std::string::npos) << out;

  const std::string again = RunChemStatScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab Analysis Conditions\nclick 11514\nread 14500\nread 12661\nclose\n",
      "again.out");
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 14500 | greyed | on"), std::string::npos) << again;
  EXPECT_NE(again.find(gas + "greyed"), std::string::npos) << again;
  EXPECT_EQ(again.find(gas + "enabled"), std::string::npos) << again;
}

// A new sample with no target pressure saves, and so does the same sample
// after points were imported into it; its conditions keep no target. A
// failed import after that (a text without header, an empty clipboard)
// changes nothing.
TEST(StatChemSampleEndToEnd, SampleWithoutTargetsSavedBeforeAndAfterAnImport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/notarget.SMP";
  const std::string points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n"
         "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.1\n100\t0.15\n";
  }
  // Then a text without a header line: refused with one message, the
  // points imported before stay and nothing is left to save.
  const std::string bad = box.Data() + "/bad.TXT";
  {
    std::ofstream t(bad, std::ios::binary);
    t << "50\t0.5\n100\t0.6\n";
  }
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 No targets\ntype 4002 0.25\nsaveas " + sample +
          "\nanswer " + points + "\ncommand 50040\ncommand 1002\nread 500\nview 1\nread 1074\nanswer " + bad +
          "\nreply ok\ncommand 50040\nreply ok\ncommand 50041\ncommand 1003\nclose\n",
      "new.out");
  // With points the sample takes no other file's set-up and keeps its data kind.
  EXPECT_NE(out.find("read: 500 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1074 | greyed"), std::string::npos) << out;
  const size_t box1 = out.find("box: No points were imported from ");
  EXPECT_NE(box1, std::string::npos) << out;
  EXPECT_NE(out.find("bad.TXT", box1), std::string::npos) << out;
  // The clipboard of a new session holds no text: that import is refused too.
  const size_t box2 = out.find("box: No points were imported from the clipboard", box1 + 1);
  EXPECT_NE(box2, std::string::npos) << out;
  EXPECT_NE(out.find("The clipboard holds no text.", box2), std::string::npos) << out;
  EXPECT_EQ(out.find("box:", box2 + 1), std::string::npos) << "one message each\n" << out;
  for (const char* badStep : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(badStep), std::string::npos) << badStep << "\n" << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    EXPECT_EQ(s->GetAnalysisConditions()->pressureTable.GetCount(), 0) << out;
    ASSERT_TRUE(s->GetChemStatCollectedData()) << out;
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2) << out;
  }
  CFileManager::Destroy();

  // The points of the mmHg / cm3 STP text on the isotherm report, in the
  // user's kPa and mmol/g: 100 mmHg = 13.332 kPa, 0.6 cm3 STP/g = 0.02677 mmol/g.
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS");
  const std::string shown = RunChemStatScript(
      box,
      "open " + sample + "\ntab Report Options\ncheck 1221 Isotherm on\ncheck 1221 Options on\ncommand 1002\nclick 1428\nreportshown\nreporttext " +
          screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " +
          xls + "\nclose\n",
      "report.out");
  ExpectEveryChemStatStepTaken(shown);
  const std::string report = Slurp(screen);
  EXPECT_NE(report.find("13.3322"), std::string::npos) << report;
  EXPECT_NE(report.find("0.02677"), std::string::npos) << report;
  EXPECT_NE(report.find("0.00669"), std::string::npos) << "the repeat 0.15 cm3 STP/g\n" << report;
  // The options report lists the collected data: parameters and both analyses' points.
  const std::string inPdf = ChemStatShell("pdftotext -layout '" + pdf + "' -");
  const std::string cells = ChemStatShell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n      print(c.value)\" '" +
      xls + "'");
  for (const std::string* text : {&report, &inPdf, &cells})
    for (const char* part : {"Collected Data", "Analysis started", "Collected points: First analysis",
                             "Collected points: Repeat analysis", "13.3322"})
      EXPECT_NE(text->find(part), std::string::npos) << part << "\n" << *text;
  // The analysis gas of a new sample is hydrogen with hydrogen's molecular
  // area, size and conductivity, not the 0.162 nm² and 3.86 Å of the
  // record's defaults.
  for (const auto& [label, value] : {std::pair<const char*, const char*>{"Molecular cross-sectional area", "0.141 nm"},
                                     {"Hard-sphere diameter", "2.8900 "},
                                     {"Thermal conductivity", "7.20"}}) {
    const size_t at = report.find(label);
    ASSERT_NE(at, std::string::npos) << label << "\n" << report;
    EXPECT_NE(report.substr(at, report.find('\n', at) - at).find(value), std::string::npos) << label << "\n" << report;
  }
}

// A new sample takes the set-up of another sample file through the copy
// button of its information page: the other file's information (not its
// identifier) and conditions show on the new sample's pages and are saved
// with it. The copy is offered while the sample is to be analysed,
// not for entered data. The metal-table button opens the table in its own
// window, large enough to show it.
TEST(StatChemSampleEndToEnd, NewSampleCopiesTheSetUpOfAnotherSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string source = box.Data() + "/source.SMP";
  const std::string copy = box.Data() + "/copy.SMP";
  const std::string picture = box.File("statchem-sampleinfo.png");
  ExpectEveryChemStatStepTaken(RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\nview 1\ntype 1012 Source\ntab Analysis Conditions\ntype 11502 CO pulses\nsaveas " +
          source + "\ncommand 1003\nclose\n",
      "source.out"));
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\nview 1\ntype 1012 Copied\nclick 1075\nread 500\nreply yes\nclick 1074\ngrab " + picture +
          "\nanswer " + source + "\nclick 500\nread 1012\nread 1074\ntab Analysis Conditions\nread 11502\nsaveas " + copy +
          "\nclick 502\nwindow\nframesize\nclose\n",
      "copy.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  // Back from entered data the user is asked once.
  const size_t asked = out.find("box: Changing the kind of data also changes the status of the sample.");
  EXPECT_NE(asked, std::string::npos) << out;
  EXPECT_EQ(out.find("box:", asked + 1), std::string::npos) << out;
  EXPECT_NE(out.find("read: 11502 | enabled | text: CO pulses"), std::string::npos) << out;
  // The set-up is the other file's, the identity the sample's own.
  EXPECT_NE(out.find("read: 1012 | enabled | text: Copied"), std::string::npos) << out;
  EXPECT_NE(out.find("window: Metal Table"), std::string::npos) << out;
  // Its window is as wide as the table and its buttons (it opened at the
  // size of an empty window).
  {
    const std::vector<std::string> sizes = zadtest::LinesStarting(out, "framesize: ");
    int w = 0, h = 0;
    ASSERT_EQ(sizes.size(), 1u) << out;
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "framesize: %d %d", &w, &h), 2) << out;
    EXPECT_GT(w, 1000) << out;
  }
  // Entered data lock the copy until the sample is an analysed one again;
  // the kind chosen before the copy stays.
  EXPECT_NE(out.find("read: 500 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1074 | enabled | on"), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(copy), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"CO pulses")) << out;
  }
  CFileManager::Destroy();
}

namespace {

// A conditions file as the family's record writes it, with its description.
void WriteChemStatConditions(const std::string& path, const char* description) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(502, CStr(u"Zadoravo Chemi"));
  {
    CAnalysisConditions c(CFileSpec::FromNative(path), HRX_EDIT);
    c.Reset();
    c.description = CStr::FromUtf8(description);
    EXPECT_TRUE(c.WriteToFile(c.GetSubsetFile()));
  }
  CFileManager::Destroy();
}

// Inserts a task of the kind before the selected row of the preparation.
std::string ChemStatInsertTask(const std::string& kind) { return "click 2305\nchoose 14350 " + kind + "\npress 1\npress 1\n"; }

bool ChemStatSaid(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }


}  // namespace

// The road of a lab: a method set up on its overview (the conditions and
// report-options files chosen in their combos) and its preparation list
// edited; the method opens on its own overview and information page; a new
// sample takes the method from its overview's method combo, points are
// imported, and the sample saves and reopens with the method's set-up and
// the points, its report offered.
TEST(StatChemSampleEndToEnd, ASampleIsMadeFromAMethodSetUpOnItsOverview) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string conditions = box.Data() + "/h2.ANC";
  const std::string options = box.Data() + "/pd.RPO";
  const std::string method = box.Data() + "/pt.MTH";
  const std::string sample = box.Data() + "/pt.SMP";
  const std::string points = box.Data() + "/points.TXT";
  WriteChemStatConditions(conditions, "H2 at 35 C");
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (kPa)\tQuantity (umol/g)\n1.0\t10\n5.0\t20\n10.0\t25\n"
         "Pressure (kPa)\tQuantity (umol/g)\n1.0\t2\n5.0\t4\n10.0\t5\n";
  }
  // The report settings file: a sample's Report Options page saved as one.
  ExpectEveryChemStatStepTaken(RunChemStatScript(
      box,
      "family 501\ncommand 1293\nview 1\ntab Report Options\ncheck 1221 Isotherm on\nsaveas " + options +
          "\ncommand 1003\nclose\n",
      "options.out"));
  ASSERT_FALSE(Slurp(options).empty());

  const std::string overview = box.File("overview.png");
  const std::string made = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pt on silica\ntype 4002 0.3\nanswer " + conditions +
          "\nchoose 10005 \u2022 Browse...\nanswer " + options + "\nchoose 10009 \u2022 Browse...\nread 10005\nread 10009\n"
          "grab " + overview + "\nview 1\ntab Preparation\nreply yes\n" + ChemStatInsertTask("Leak test") +
          // The evacuation the leak test needs, opened as it is added.
          "press 1\nread 14350\nsaveas " + method + "\ncommand 1003\nreply no\nclose\n",
      "method.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "refused"})
    EXPECT_EQ(made.find(bad), std::string::npos) << bad << "\n" << made;
  // The leak test first is asked about once and gets its evacuation.
  EXPECT_TRUE(ChemStatSaid(made, "box: The leak test does not follow an evacuation.")) << made;
  EXPECT_TRUE(ChemStatSaid(made, "read: 10005 | enabled | text: H2 at 35 C")) << made;
  EXPECT_TRUE(ChemStatSaid(made, "read: 10009 | enabled | text: ")) << made;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/statchem-overview.png", Slurp(overview));

  // The method on its own overview (where its samples go) and its
  // information page, whose samples are always to be analysed.
  const std::string opened = RunChemStatScript(
      box,
      "open " + method + "\nwindow\nread 1012\nread 10005\nread 2401\nview 1\ntab Sample Information\nread 1074\n"
      "read 1075\ntab Report Options\nread 1221\ncommand 1003\nclose\n",
      "opened.out");
  ExpectEveryChemStatStepTaken(opened);
  EXPECT_TRUE(ChemStatSaid(opened, "read: 1012 | enabled | text: Pt on silica")) << opened;
  EXPECT_TRUE(ChemStatSaid(opened, "read: 10005 | enabled | text: H2 at 35 C")) << opened;
  EXPECT_TRUE(ChemStatSaid(opened, "read: 1074 | greyed | on")) << opened;
  EXPECT_TRUE(ChemStatSaid(opened, "read: 1075 | greyed | off")) << opened;

  // A new sample takes the method from its overview, then the points.
  const std::string fromMethod = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\nanswer " + method + "\nchoose 1169 \u2022 Browse...\nread 10005\nread 4002\n"
      "answer " + points + "\ncommand 50040\nread 500\nview 1\ntab Preparation\nread 14350\nsaveas " + sample +
          "\ncommand 1003\nclose\n",
      "sample.out");
  ExpectEveryChemStatStepTaken(fromMethod);
  EXPECT_TRUE(ChemStatSaid(fromMethod, "read: 10005 | enabled | text: H2 at 35 C")) << fromMethod;
  // With points the sample takes no other file's set-up.
  EXPECT_TRUE(ChemStatSaid(fromMethod, "read: 500 | greyed")) << fromMethod;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << fromMethod;
    EXPECT_FALSE(s->IsReadFailed());
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"H2 at 35 C"));
    EXPECT_DOUBLE_EQ(s->GetChemStatSampleInfo()->GetMass().GetSampleMass(), 0.3);
    const CTaskList& tasks = s->GetAnalysisConditions()->preparation.Tasks();
    ASSERT_EQ(tasks.GetCount(), 2);
    EXPECT_EQ(tasks.GetAt(0)->GetTypeCode(), kTaskEvacuation);
    EXPECT_EQ(tasks.GetAt(1)->GetTypeCode(), kTaskLeakTest);
    const CollectedData& data = *s->GetChemStatCollectedData();
    EXPECT_EQ(data.GetFirstTable().GetCount(), 3);
    EXPECT_EQ(data.GetRepeatTable().GetCount(), 3);
  }
  CFileManager::Destroy();

  // Reopened: the overview shows the same, and the report is offered.
  const std::string again = RunChemStatScript(
      box, "open " + sample + "\nwindow\nread 10005\nread 4002\nclick 1428\nreportshown\nreporttext " + box.File("report.txt") +
          "\nclose\n",
      "again.out");
  ExpectEveryChemStatStepTaken(again);
  EXPECT_TRUE(ChemStatSaid(again, "read: 10005 | greyed | text: H2 at 35 C")) << again;
  // The report the method's settings ask for: the isotherm of the points as
  // imported, in the user's kPa and mmol/g (25 umol/g = 0.025 mmol/g).
  const std::string report = Slurp(box.File("report.txt"));
  EXPECT_NE(report.find("Isotherm Tabular Report"), std::string::npos) << report;
  EXPECT_NE(report.find("10.0000000    0.02500      00:00     10.0000000    0.00500"), std::string::npos) << report;
}

// The family's default sample opens on its overview (numbering of new
// samples, no method); its information page offers the kind of data. What
// is typed is saved with it and shown again, and a new sample starts from it.
TEST(StatChemSampleEndToEnd, TheDefaultSampleIsEditedOnItsOverviewAndGivesNewSamples) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string picture = box.File("default.png");
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1033\nwindow\nread 1164\nread 1169\ntype 4002 0.125\ntype 1165 PT-$\ngrab " + picture +
          "\nview 1\ntab Sample Information\nread 1074\nread 4002\ncommand 1002\ncommand 1003\n"
          "family 501\ncommand 1033\nread 4002\nread 1165\ncommand 1003\n"
          "family 501\ncommand 1293\nwindow\nread 4002\ncommand 1003\nreply no\nclose\n",
      "default.out");
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/statchem-default.png", Slurp(picture));
  for (const char* bad : {"greyed:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  EXPECT_TRUE(ChemStatSaid(out, "read: no control 1169")) << "no method in the default sample\n" << out;
  EXPECT_TRUE(ChemStatSaid(out, "read: 1074 | enabled | on")) << out;
  EXPECT_TRUE(ChemStatSaid(out, "read: 1165 | enabled | text: PT-$")) << out;
  // Opened again, and in the new sample made from it: the mass typed.
  size_t shown = 0;
  for (size_t at = 0; (at = out.find("read: 4002 | enabled | text: 0.1250", at)) != std::string::npos; ++at) ++shown;
  EXPECT_EQ(shown, 3u) << out;
}

// A sample window that is maximised opens the metal table maximised over
// it, filling the area, not as a window overlapping a shrunken sample.
TEST(StatChemSampleEndToEnd, MetalTableOfAMaximisedWindowOpensMaximised) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string out =
      RunChemStatScript(box, "family 501\ncommand 1293\nview 1\nmaximise\nframes\nclick 502\nframes\nclose\nreply no\n",
                        "max.out");
  const std::vector<std::string> areas = zadtest::LinesStarting(out, "frames: area ");
  ASSERT_EQ(areas.size(), 2u) << out;
  const std::string area = areas[1].substr(std::string("frames: area ").size());
  const std::vector<std::string> tables = zadtest::LinesStarting(out, "frame: Metal Table");
  ASSERT_EQ(tables.size(), 1u) << out;
  EXPECT_NE(tables[0].find("| 0 0 " + area + " | maximised"), std::string::npos) << out;
  for (const char* bad : {"greyed:", "no control", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

// The metal library opened from the menu over a maximised sample window
// fills the area too, and closed it gives the sample window back maximised,
// not restored and overlapped.
TEST(StatChemSampleEndToEnd, MetalLibraryFromTheMenuOverAMaximisedSampleKeepsThemMaximised) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string out = RunChemStatScript(
      box, "family 501\ncommand 1293\nview 1\nmaximise\nframes\ncommand 1185\nframes\nclose\nframes\nclose\nreply no\n",
      "library.out");
  const std::vector<std::string> areas = zadtest::LinesStarting(out, "frames: area ");
  ASSERT_EQ(areas.size(), 3u) << out;
  const std::string area = areas[1].substr(std::string("frames: area ").size());
  const std::vector<std::string> library = zadtest::LinesStarting(out, "frame: Metal database");
  ASSERT_EQ(library.size(), 1u) << out;
  EXPECT_NE(library[0].find("| 0 0 " + area + " | maximised | active"), std::string::npos) << out;
  const std::vector<std::string> samples = zadtest::LinesStarting(out, "frame: Untitled 1");
  ASSERT_EQ(samples.size(), 3u) << out;
  EXPECT_NE(samples[2].find("| 0 0 " + area + " | maximised | active"), std::string::npos)
      << "the sample window maximised again once the library closed\n" << out;
  for (const char* bad : {"greyed:", "no control", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

// The gas page of the conditions, opened before the points are imported and
// closed after: the conditions page gives its gas list back, and the lock
// the import brought still holds. The gas stays hydrogen, in the window
// and in the saved file.
TEST(StatChemSampleEndToEnd, AGasPageOpenBeforeAnImportLeavesTheGasLockedWhenItCloses) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/gas.SMP", points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  // Window 57649 (Next Window) goes from the gas page to the sample and back.
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Gas\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\nsaveas " +
          sample + "\nread 130\nclick 12672\nframes\ncommand 57649\nanswer " + points +
          "\ncommand 50040\ncommand 57649\nclick 2\nframes\nread 130\nchoose 130 Carbon dioxide\ncommand 1002\nclose\n",
      "gas.out");
  const size_t import = out.find("step: command 50040");
  ASSERT_NE(import, std::string::npos) << out;
  // The gas page was open beside the sample, and closed again.
  EXPECT_NE(out.find("frame: Analysis Adsorptive"), std::string::npos) << out;
  const size_t closed = out.find("step: frames", out.find("step: click 2"));
  ASSERT_NE(closed, std::string::npos) << out;
  EXPECT_EQ(out.find("frame: Analysis Adsorptive", closed), std::string::npos) << out;
  EXPECT_NE(out.find("read: 130 | enabled | text: Hydrogen"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 130 | greyed | text: Hydrogen", closed), std::string::npos) << out;
  EXPECT_NE(out.find("greyed: choose 130 Carbon dioxide", closed), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    ASSERT_TRUE(s->GetAnalysisConditions()->analysisAdsorptive);
    EXPECT_EQ(s->GetAnalysisConditions()->analysisAdsorptive->GetName().ToUtf8(), "Hydrogen") << out;
    ASSERT_TRUE(s->GetChemStatCollectedData());
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2) << out;
  }
  CFileManager::Destroy();
}

// Points imported into an open sample, new or saved before, under either
// locale: Report is offered and the report views are in the view list at
// once, and still after Save.
TEST(StatChemSampleEndToEnd, ReportIsOfferedRightAfterAnImport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/rep", points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  const std::string isotherm = "| Isotherm |";
  for (const char* locale : {"", "de_DE.UTF-8"}) {
    if (*locale && !CProgramSandbox::HasLocale(locale)) continue;
    SCOPED_TRACE(*locale ? locale : "the test's locale");
    box.SetLocale(locale);
    const std::string tag = *locale ? "de" : "c";
    // Saved first without points, as a lab does before its points come.
    RunChemStatScript(box, "family 501\ncommand 1293\nwindow\ntype 1012 Rep\nsaveas " + sample + tag + ".SMP\nclose\n",
                      "made.out");
    for (const bool reopened : {true, false}) {
      const std::string start =
          reopened ? "open " + sample + tag + ".SMP\nwindow\n" : "family 501\ncommand 1293\nwindow\n";
      const std::string save = reopened ? "command 1002\n" : "saveas " + sample + tag + "-new.SMP\n";
      const std::string out = RunChemStatScript(
          box, start + "answer " + points + "\ncommand 50040\nwindow\n" + save + "window\nclose\nreply no\n", "rep.out");
      const std::vector<std::string> windows = zadtest::LinesStarting(out, "window: ");
      ASSERT_EQ(windows.size(), 3u) << out;
      EXPECT_NE(windows[0].find("| report: off"), std::string::npos) << windows[0];
      EXPECT_EQ(windows[0].find(isotherm), std::string::npos) << windows[0];
      for (size_t i : {1u, 2u}) {
        EXPECT_NE(windows[i].find("| report: on"), std::string::npos) << windows[i];
        EXPECT_NE(windows[i].find(isotherm), std::string::npos) << windows[i];
      }
    }
  }
}

// The lab's road: a new sample saved, its Analysis Conditions tab left in
// view while the points come in. The gas on that tab locks as the import
// changes the status, without the tab being shown again; choosing carbon
// dioxide there is refused and the saved sample keeps its hydrogen.
TEST(StatChemSampleEndToEnd, TheGasOnATabLeftInViewLocksAtTheImport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  for (const bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "opened from its file" : "new");
    const std::string sample = box.Data() + (reopened ? "/open.SMP" : "/new.SMP");
    // 1 % platinum typed in the metal table, then saved.
    std::string start = "family 501\ncommand 1293\nwindow\ntype 1012 Left in view\nview 1\nclick 502\nwindow\n"
                        "cell 1479 6 4 1\ncommand 1003\nwindow\nsaveas " + sample + "\ntab Analysis Conditions\n"
                        "choose 130 Hydrogen\ncell 1479 0 4 10\ncommand 1002\n";
    if (reopened) {
      RunChemStatScript(box, start + "close\n", "made.out");
      start = "open " + sample + "\nview 1\ntab Analysis Conditions\n";
    }
    const std::string out = RunChemStatScript(
        box, start + "read 130\nanswer " + points + "\ncommand 50040\nread 130\nchoose 130 Carbon dioxide\n"
                     "command 1002\nclose\nreply no\n",
        reopened ? "open.out" : "new.out");
    const size_t import = out.find("step: command 50040");
    ASSERT_NE(import, std::string::npos) << out;
    EXPECT_NE(out.find("read: 130 | enabled | text: Hydrogen"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 130 | greyed | text: Hydrogen", import), std::string::npos) << out;
    EXPECT_NE(out.find("greyed: choose 130 Carbon dioxide", import), std::string::npos) << out;
    CFileManager::Create(CStr(u"Zadoravo"));
    {
      std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
      auto* s = dynamic_cast<CChemStatSample*>(doc.get());
      ASSERT_TRUE(s && s->IsValid()) << out;
      ASSERT_TRUE(s->GetAnalysisConditions()->analysisAdsorptive);
      EXPECT_EQ(s->GetAnalysisConditions()->analysisAdsorptive->GetName().ToUtf8(), "Hydrogen") << out;
      ASSERT_TRUE(s->GetChemStatCollectedData()) << out;
      EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2) << out;
    }
    CFileManager::Destroy();
  }
}

// The lab's road through the window's own buttons: File > New Sample, the
// window's Save As button (not the menu's, which opens the file written in
// a new window), then the points imported with the Overview in view. The
// window follows the file it now holds: Report is offered, the isotherm
// view is listed and the Overview's conditions lists lock at once.
TEST(StatChemSampleEndToEnd, AnImportAfterTheWindowsOwnSaveAsIsFollowedAtOnce) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/points.TXT", sample = box.Data() + "/button.SMP";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\nanswer " +
          sample + "\nclick 1422\nwindow\nread 10005\nanswer " + points +
          "\ncommand 50040\nwindow\nread 10003\nread 10005\nread 1169\nclose\nreply no\n",
      "button.out");
  const size_t import = out.find("step: command 50040");
  ASSERT_NE(import, std::string::npos) << out;
  const std::vector<std::string> windows = zadtest::LinesStarting(out, "window: ");
  ASSERT_EQ(windows.size(), 3u) << out;
  EXPECT_NE(windows[1].find("| report: off"), std::string::npos) << windows[1];
  EXPECT_NE(windows[2].find("| report: on"), std::string::npos) << windows[2];
  EXPECT_NE(windows[2].find("| Isotherm |"), std::string::npos) << windows[2];
  EXPECT_NE(out.find("read: 10005 | enabled"), std::string::npos) << out;
  for (const char* id : {"10003", "10005", "1169"})
    EXPECT_NE(out.find(std::string("read: ") + id + " | greyed", import), std::string::npos) << id << "\n" << out;
  EXPECT_TRUE(CFileSpec::FromNative(sample).FileExists()) << out;
}

// The same road saved by the window's own Save As button, with the
// Analysis Conditions tab shown before or after the save: the tab stays in
// view while the points come in, and its gas locks at once.
TEST(StatChemSampleEndToEnd, TheGasOnATabLeftInViewLocksAfterTheWindowsOwnSaveAs) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n";
  }
  for (const bool tabFirst : {false, true}) {
    SCOPED_TRACE(tabFirst ? "tab shown before the save" : "tab shown after the save");
    const std::string sample = box.Data() + (tabFirst ? "/first.SMP" : "/after.SMP");
    const std::string tab = "tab Analysis Conditions\n", save = "answer " + sample + "\nclick 1422\n";
    const std::string out = RunChemStatScript(
        box,
        "family 501\ncommand 1293\nwindow\nview 1\nclick 502\nwindow\ncell 1479 6 4 1\ncommand 1003\nwindow\n" +
            (tabFirst ? tab + save : save + tab) + "read 130\nanswer " + points +
            "\ncommand 50040\nread 130\nchoose 130 Carbon dioxide\nclick 1422\nclose\nreply no\n",
        tabFirst ? "first.out" : "after.out");
    const size_t import = out.find("step: command 50040");
    ASSERT_NE(import, std::string::npos) << out;
    EXPECT_NE(out.find("read: 130 | enabled | text: Hydrogen"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 130 | greyed | text: Hydrogen", import), std::string::npos) << out;
    EXPECT_NE(out.find("greyed: choose 130 Carbon dioxide", import), std::string::npos) << out;
    CFileManager::Create(CStr(u"Zadoravo"));
    {
      std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
      auto* s = dynamic_cast<CChemStatSample*>(doc.get());
      ASSERT_TRUE(s && s->IsValid()) << out;
      ASSERT_TRUE(s->GetAnalysisConditions()->analysisAdsorptive);
      EXPECT_EQ(s->GetAnalysisConditions()->analysisAdsorptive->GetName().ToUtf8(), "Hydrogen") << out;
      ASSERT_TRUE(s->GetChemStatCollectedData()) << out;
      EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2) << out;
    }
    CFileManager::Destroy();
  }
}
