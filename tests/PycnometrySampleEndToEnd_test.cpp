// A pycnometer sample in the real program, driven by its script: File > New
// Sample in the pycnometry family makes a sample; the user types the sample
// identifier and mass on the information page (pages grabbed as pictures),
// saves, and the file reopens with the same values, its records stored in
// the family's order. An analysed sample's report, on screen and in every
// form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/reports/PycReportEntries.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycUserReport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryStepTaken(const std::string& out, bool boxExpected = false) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "}) {
    if (boxExpected && std::string(bad) == "box:") continue;
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  }
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

void KeepPicture(CProgramSandbox& box, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
}

}  // namespace

TEST(PycnometrySampleEndToEnd, NewSampleEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  const std::string info = box.File("info.png"), conditions = box.File("conditions.png");
  const std::string out = RunScript(box,
                                    "family 1401\ncommand 1293\nwindow\ntype 1012 Quartz 12\ntype 1111 3.25\ngrab " + info +
                                        "\nview Edit\ntab Analysis Conditions\nread 205\nread 206\nread 164\ngrab " + conditions + "\nsaveas " + sample +
                                        "\ncommand 1003\nclose\n",
                                    "new.out");
  ExpectEveryStepTaken(out);
  // The family's model: vacuum preparation, fill direction and pre-purges
  // are among the conditions, and the cup is not chosen on the sample.
  for (const char* want : {"read: 205 | enabled", "read: 206 | enabled", "read: 164 | enabled"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  EXPECT_EQ(out.find("Sample cup"), std::string::npos) << out;
  KeepPicture(box, "info.png");
  KeepPicture(box, "conditions.png");

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      std::set<uint16_t> ids;
      f.GetSubsetIds(ids);
      for (uint16_t id : {1401, 1402, 1403, 1404, 1405, 705}) EXPECT_EQ(ids.count(id), 1u) << id << out;
      EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
      EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Quartz 12"));
    }
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(spec, HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->GetMass().GetSampleMass(), 3.25);
  }
  CFileManager::Destroy();

  // Opened again by the user: the values are on the pages.
  const std::string again = RunScript(box, "open " + sample + "\nread 1012\nread 1111\ncommand 1003\nclose\n", "again.out");
  ExpectEveryStepTaken(again);
  EXPECT_NE(again.find("read: 1012 | enabled | text: Quartz 12"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 1111 | enabled | text: 3.25"), std::string::npos) << again;
}

// The naming typed into the family's default sample is saved with it: after
// a restart it is shown again and names the next new sample.
TEST(PycnometrySampleEndToEnd, TheDefaultSamplesNamingSurvivesARestartAndNamesTheNextSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string first = RunScript(box,
                                      "family 1401\ncommand 1033\nwindow\ntype 1164 007-042\ntype 1165 PYC-$\n"
                                      "command 1002\ncommand 1003\nclose\n",
                                      "edit.out");
  ExpectEveryStepTaken(first);
  const std::string again = RunScript(box,
                                      "family 1401\ncommand 1033\nwindow\nread 1164\nread 1165\ncommand 1003\n"
                                      "family 1401\ncommand 1293\nwindow\nanswer accept\ncommand 1002\ncommand 1003\nclose\n",
                                      "again.out");
  ExpectEveryStepTaken(again);
  EXPECT_NE(again.find("read: 1164 | enabled | text: 007-042"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 1165 | enabled | text: PYC-$"), std::string::npos) << again;
  EXPECT_TRUE(CFileSpec::FromNative(box.Data() + "/PYC-007-042.SMP").FileExists()) << again;
}

TEST(PycnometrySampleEndToEnd, ReportOfASavedSampleOnScreenAndInEveryForm) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  // An analysed sample, written by the family's own classes: five runs of
  // glass beads in helium, the third excluded by the instrument.
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  // The sample's report options hold the family's list, as the program's do.
  NPyc::InstallPycReportLists();
  std::string volumeMean, densityMean;
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Glass beads 4"));
    s->GetPycSampleInfo()->SetSampleMass(12.5);
    s->GetPycSampleInfo()->GetCupProperties().cupMass = DPycSampleMass(5.4);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    // Chambers of 12 and 8 cm³: about 3.2 cm³ of beads.
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, 3);
    const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
    for (uint16_t i = 0; i < 5; ++i) c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), i == 2, i);
    s->SetStatus(1);
    const std::vector<double> v = s->GetCycleVolumes();
    const double mean = (v[0] + v[1] + v[3] + v[4]) / 4;
    volumeMean = NPyc::VolumeFmt().Format(mean).ToUtf8();
    densityMean = NPyc::DensityFmt().Format((12.5 / v[0] + 12.5 / v[1] + 12.5 / v[3] + 12.5 / v[4]) / 4).ToUtf8();
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS"),
                    xml = box.File("report.XML");
  // The user ticks the options report and the sample log on the sample's
  // Report Options page and saves; the report then follows the list.
  const std::string options = box.File("options.png");
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nview Edit\ntab Report Options\ncheck 1221 " +
                                        zadtest::Text(23150) + " on\ncheck 1221 " + zadtest::Text(3313) +
                                        " on\ngrab " + options + "\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen +
                                        "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls +
                                        "\nreportbutton 101\nwait " + xls + "\nanswer " + xml +
                                        "\nreportbutton 107\nwait " + xml + "\nclose\n",
                                    "report.out");
  ExpectEveryStepTaken(out);
  KeepPicture(box, "options.png");
  EXPECT_NE(out.find("report: on"), std::string::npos) << out;
  // Summary, tabular, options and sample log: the ticked entries alone.
  EXPECT_NE(out.find("| pages: 4"), std::string::npos) << out;
  // The ticks were saved with the sample.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const NPyc::CReportListStandard* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->CountSelectedPages(), 4);
    EXPECT_EQ(list->GetAt(NPyc::CReportListStandard::kOptions)->GetEnabled(), 1);
  }
  CFileManager::Destroy();
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(repr(c.value))\" '" + xls + "'");
  // The header and the options report: the sample, its mass, the gas and
  // the conditions of the family's model.
  for (const std::string& want : {std::string("Glass beads 4"), zadtest::Text(23150), std::string("12.5000"),
                                  std::string("Helium"), zadtest::Text(23208)}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  // The summary: volume and density means over the four included runs.
  for (const std::string& want : {zadtest::Text(23850), zadtest::Text(23861), volumeMean, densityMean}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want;
  }
  // The run table marks the excluded third run.
  for (const std::string& want : {zadtest::Text(25045), std::string("3*"), zadtest::Text(25029)}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want;
  }
  // No cup on this model: no cup table.
  EXPECT_EQ(text.find(zadtest::Text(23900)), std::string::npos) << text;
  EXPECT_NE(cells.find("Glass beads 4"), std::string::npos) << cells;
  // The run numbers reach the spreadsheet as the program shows them, not
  // padded with spaces to a fixed width: a marked run a text, another a
  // number.
  EXPECT_NE(cells.find("'3*'"), std::string::npos) << cells;
  EXPECT_NE(cells.find("\n4.0\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("'     "), std::string::npos) << cells;
  EXPECT_NE(Shell("xmllint --noout '" + xml + "' && echo well-formed").find("well-formed"), std::string::npos);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    Shell("pdftoppm -r 70 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + std::string(keep) + "/pyc-report'");
    Shell("pdftoppm -r 70 -png -f 2 -l 2 -singlefile '" + pdf + "' '" + std::string(keep) + "/pyc-report-table'");
  }
}

namespace {

// An analysed sample as the family's classes write it: five runs of glass
// beads in helium, the third excluded, with the equilibration readings of
// each run; with a foam type, a foam cube and a second run set.
void WriteAnalysedSample(const std::string& path, uint16_t foamType) {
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
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, 3);
    const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
    for (uint16_t i = 0; i < 5; ++i) {
      c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), i == 2, i);
      ASSERT_TRUE(c.AddEquilibrationSet(i, 60u * (i + 1), 1, {19.9f, 19.7f, 19.6f, 19.55f, 19.5f}));
      ASSERT_TRUE(c.AddEquilibrationSet(i, 60u * (i + 1), 2, {10.6f, 10.4f, 10.3f, p2[i] + 0.01f, p2[i]}));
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

std::string PdfText(const std::string& pdf) { return Shell("pdftotext -layout '" + pdf + "' -"); }

}  // namespace

TEST(PycnometrySampleEndToEnd, EveryReportTheUserTicksIsOnScreenAndInThePdf) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteAnalysedSample(sample, 0);
  const std::string screen = box.File("screen.txt"), pdf = box.File("all.PDF"), xls = box.File("all.XLS"),
                    xml = box.File("all.XML");
  std::string script = "open " + sample + "\nwindow\nview Edit\ntab Report Options\n";
  // The summary and first table stay ticked; the trend of density by run,
  // both equilibration reports, the combined report and the options report
  // are ticked, the summary taken off.
  for (const std::string& entry : {std::string("Density vs. Run"), std::string("Equilibration P1"),
                                   std::string("Equilibration P2"), zadtest::Text(23845), zadtest::Text(23150)})
    script += "check 1221 " + entry + " on\n";
  script += "check 1221 " + zadtest::Text(23850) + " off\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen +
            "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " +
            xls + "\nanswer " + xml + "\nreportbutton 107\nwait " + xml + "\nclose\n";
  const std::string out = RunScript(box, script, "all.out");
  ExpectEveryStepTaken(out);
  // Combined, first table, trend, two equilibration graphs, options.
  EXPECT_NE(out.find("| pages: 6"), std::string::npos) << out;
  const std::string text = Slurp(screen);
  const std::string pdfText = PdfText(pdf);
  for (const std::string& want :
       {zadtest::Text(23845), std::string("Density vs. Run"), std::string("Mean"), std::string("Equilibration P1"),
        std::string("Equilibration P2"), zadtest::Text(23822), zadtest::Text(23150), std::string("3*")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  // The combined report holds the summary on its own page; the summary
  // entry of the list is off.
  EXPECT_NE(pdfText.find(zadtest::Text(23850)), std::string::npos);
  EXPECT_NE(Shell("xmllint --noout '" + xml + "' && echo well-formed").find("well-formed"), std::string::npos);
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "print(len(b.sheets()))\" '" + xls + "'");
  EXPECT_NE(cells.find_first_of("123456789"), std::string::npos) << cells;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    for (int p = 1; p <= 16; ++p)
      Shell("pdftoppm -r 60 -png -f " + std::to_string(p) + " -l " + std::to_string(p) + " -singlefile '" + pdf +
            "' '" + std::string(keep) + "/pyc-all-" + std::to_string(p) + "'");
}

// The header's start and end rows: a sample whose analysis times were
// never recorded (its runs entered) leaves them out on screen and in the
// PDF; one with its times prints both.
TEST(PycnometrySampleEndToEnd, TheHeaderLeavesOutTimesTheSampleNeverHad) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string untimed = box.Data() + "/untimed.SMP", timed = box.Data() + "/timed.SMP";
  WriteAnalysedSample(untimed, 0);
  WriteAnalysedSample(timed, 0);
  {
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(timed), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    // 14 Nov 2023, the run an hour long.
    s->GetPycCollectedData()->SetStartTime(1699956000);
    s->GetPycCollectedData()->SetEndTime(1699959600);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  std::string script;
  for (const std::string& path : {untimed, timed}) {
    const std::string stem = path.substr(0, path.size() - 4);
    script += "open " + path + "\nwindow\nclick 1428\nreportshown\nreporttext " + stem + ".screen\nanswer " + stem +
              ".PDF\nreportbutton 100\nwait " + stem + ".PDF\n";
  }
  const std::string out = RunScript(box, script + "close\n", "times.out");
  ExpectEveryStepTaken(out);
  const std::string started = zadtest::Text(23121), completed = zadtest::Text(23120);
  for (const std::string& path : {untimed, timed}) {
    const bool hasTimes = path == timed;
    SCOPED_TRACE(path);
    const std::string stem = path.substr(0, path.size() - 4);
    const std::string screen = Slurp(stem + ".screen"), pdfText = PdfText(stem + ".PDF");
    for (const std::string& text : {screen, pdfText}) {
      ASSERT_NE(text.find("Glass beads 4"), std::string::npos) << text;
      EXPECT_EQ(text.find(started) != std::string::npos, hasTimes) << text;
      EXPECT_EQ(text.find(completed) != std::string::npos, hasTimes) << text;
      EXPECT_EQ(text.find("2023") != std::string::npos, hasTimes) << text;
    }
  }
}

TEST(PycnometrySampleEndToEnd, AFoamSampleReportsThroughTheFoamList) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/foam.SMP";
  WriteAnalysedSample(sample, 1);
  const std::string screen = box.File("foam.txt"), pdf = box.File("foam.PDF");
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                        "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                                    "foam.out");
  ExpectEveryStepTaken(out);
  EXPECT_NE(out.find("| pages: 1"), std::string::npos) << out;
  const std::string text = Slurp(screen);
  const std::string pdfText = PdfText(pdf);
  for (unsigned id : {25061u, 25071u, 25073u, 25074u, 25069u}) {
    EXPECT_NE(text.find(zadtest::Text(id)), std::string::npos) << id << "\n" << text;
    EXPECT_NE(pdfText.find(zadtest::Text(id)), std::string::npos) << id << "\n" << pdfText;
  }
  EXPECT_NE(text.find("3*"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    Shell("pdftoppm -r 60 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + std::string(keep) + "/pyc-foam'");
}

TEST(PycnometrySampleEndToEnd, TheTabularReportsOptionsAreEditedBesideTheReportList) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteAnalysedSample(sample, 0);
  const std::string editor = box.File("tabular.png"), screen = box.File("tabular.txt");
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nview Edit\ntab Report Options\nchoose 1221 Tabular Report 1\n"
                                    "press 1220\nwindow\ntype 101 Bead runs\nchoose 102 " + zadtest::Text(24039 + 5) +
                                        "\ncheck 111 on\ngrab " + editor + "\nclose\nreply yes\n",
                                    "tabular.out");
  // Closing the window with the edits asks to save them; the user says yes.
  ExpectEveryStepTaken(out, true);
  EXPECT_NE(out.find("Save the changes?"), std::string::npos) << out;
  // Opened again by the user and reported.
  const std::string again = RunScript(box,
                                      "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                          "\nclose\n",
                                      "tabular-report.out");
  ExpectEveryStepTaken(again);
  KeepPicture(box, "tabular.png");
  // Saved when the window closed: the page has the new title and the
  // density column first.
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find("Bead runs"), std::string::npos) << out << text;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    auto* t = dynamic_cast<NPyc::CTabularReportData*>(NPyc::StandardListOf(*s->GetReportOptions())->GetAt(2));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->title, CStr(u"Bead runs"));
    EXPECT_EQ(t->columns[0], 5);
    EXPECT_EQ(t->showMean[2], 1);
  }
  CFileManager::Destroy();
}

TEST(PycnometrySampleEndToEnd, TheSummaryLimitsAreSetOnlyWhileCheckedAndJudgeTheMean) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteAnalysedSample(sample, 0);
  const std::string screen = box.File("summary.txt");
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nview Edit\ntab Report Options\nchoose 1221 " +
                                        zadtest::Text(23850) +
                                        "\npress 1220\nwindow\nread 150\ncheck 130 on\nread 150\nread 180\n"
                                        "type 150 1\ntype 180 1000\ncheck 101 on\ncheck 131 on\ntype 181 0.001\n"
                                        "grab " + box.File("summary.png") + "\nclose\nreply yes\n",
                                    "summary.out");
  ExpectEveryStepTaken(out, true);
  KeepPicture(box, "summary.png");
  // The lower limit is greyed until its box is checked, then both limits
  // take input.
  EXPECT_NE(out.find("read: 150 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 150 | enabled"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 180 | enabled"), std::string::npos) << out;
  const std::string again = RunScript(box,
                                      "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                          "\nclose\n",
                                      "summary-report.out");
  ExpectEveryStepTaken(again);
  // The volume lies within its limits and passes; the density is above its
  // upper limit 0.001 and fails.
  const std::string text = Slurp(screen);
  const std::string pass = zadtest::Text(23865), fail = zadtest::Text(23866);
  EXPECT_NE(text.find(pass), std::string::npos) << out << text;
  EXPECT_NE(text.find(fail), std::string::npos) << text;
  EXPECT_LT(text.find(pass), text.find(fail)) << text;
}

TEST(PycnometrySampleEndToEnd, TheEquilibrationQuantityChosenKeepsTheYRangeInsideItsLimits) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteAnalysedSample(sample, 0);
  // The y axis runs wider than any specific gravity before the choice.
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nview Edit\ntab Report Options\nchoose 1221 Equilibration P2\n"
                                    "press 1220\nwindow\nwhere 114\nread 129\ncheck 110 off\ntype 112 0\n"
                                    "type 113 400\nchoose 120 " + zadtest::Text(23096) +
                                        "\nwindow\nwhere 114\ncheck 127 on\ngrab " + box.File("equil.png") + "\nclose\nreply yes\n",
                                    "equil.out");
  ExpectEveryStepTaken(out, true);
  KeepPicture(box, "equil.png");
  // The pressure's unit is shown beside the y range; a specific gravity has
  // none and its unit place is hidden.
  const size_t shown = out.find("where: 114 | ");
  ASSERT_NE(shown, std::string::npos) << out;
  EXPECT_NE(out.compare(shown, 25, "where: 114 | not shown"), 0) << out;
  EXPECT_NE(out.find("where: 114 | not shown", shown + 1), std::string::npos) << out;
  EXPECT_NE(out.find("read: 129 | enabled | on"), std::string::npos) << out;
  EXPECT_NE(out.find("window: Equilibration " + zadtest::Text(23095)), std::string::npos) << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const auto* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    const NPyc::CEquilReportData* equil = nullptr;
    for (size_t i = 0; i < list->GetCount(); ++i) {
      auto* e = dynamic_cast<const NPyc::CEquilReportData*>(list->GetAt(i));
      if (e && e->quantity == 4) equil = e;
    }
    ASSERT_TRUE(equil) << "the chosen quantity was not saved";
    EXPECT_EQ(equil->showTable, 1);
    // The stored range was drawn into the specific gravity's limits.
    EXPECT_GE(equil->yAxisOptions.GetMinimum(), NPyc::SpecificGravityFmt().minimum);
    EXPECT_LE(equil->yAxisOptions.GetMaximum(), NPyc::SpecificGravityFmt().maximum);
    EXPECT_GT(equil->yAxisOptions.GetMaximum(), 99.0);
  }
  CFileManager::Destroy();
}

TEST(PycnometrySampleEndToEnd, TheTrendPlotsTargetFollowsTheYQuantityChosen) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteAnalysedSample(sample, 0);
  // A target of 0 °C, then specific gravity chosen, whose smallest value is
  // above 0.
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nview Edit\ntab Report Options\nchoose 1221 Density vs. Run\n"
                                    "press 1220\nwindow\nwhere 124\nwhere 107\nread 106\ncheck 105 on\nread 106\n"
                                    "choose 102 " + zadtest::Text(23076) + "\ntype 106 0\nchoose 102 " +
                                        zadtest::Text(23068) + "\nwindow\nwhere 107\ngrab " + box.File("trend.png") + "\nclose\nreply yes\n",
                                    "trend.out");
  ExpectEveryStepTaken(out, true);
  KeepPicture(box, "trend.png");
  // Run numbers have no unit, a density has; the target takes input only
  // while its line is on.
  EXPECT_NE(out.find("where: 124 | not shown"), std::string::npos) << out;
  const size_t density = out.find("where: 107 | ");
  ASSERT_NE(density, std::string::npos) << out;
  EXPECT_NE(out.compare(density, 22, "where: 107 | not shown"), 0) << out;
  EXPECT_NE(out.find("read: 106 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 106 | enabled"), std::string::npos) << out;
  // The title names the quantity now plotted; a specific gravity has no unit.
  EXPECT_NE(out.find("window: Trend Plot: Specific gravity vs. Run number"), std::string::npos) << out;
  EXPECT_NE(out.find("where: 107 | not shown", density + 1), std::string::npos) << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const auto* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    const NPyc::CTrendPlotData* trend = nullptr;
    for (size_t i = 0; i < list->GetCount(); ++i) {
      auto* e = dynamic_cast<const NPyc::CTrendPlotData*>(list->GetAt(i));
      if (e && e->yAxis == 4) trend = e;
    }
    ASSERT_TRUE(trend) << "the chosen quantity was not saved";
    EXPECT_EQ(trend->showTargetLine, 1);
    // Raised to the smallest specific gravity when the choice changed.
    EXPECT_DOUBLE_EQ(trend->targetValue.GetValue(), NPyc::SpecificGravityFmt().minimum);
  }
  CFileManager::Destroy();
}

TEST(PycnometrySampleEndToEnd, TheUserReportsSlotTitlesAreEditedBesideTheReportList) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteAnalysedSample(sample, 0);
  const std::string script = box.Data() + "/beads.py";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("def report(data):\n    return None\n", f);
    std::fclose(f);
  }
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nview Edit\ntab Report Options\nchoose 1221 " +
                                        zadtest::Text(3040) +
                                        "\npress 1220\nwindow\nread 2565\nanswer " + script + "\npress 2591\nread 2597\nchoose 2565 beads\n"
                                        "type 2550 Bead script\nread 2550\ngrab " + box.File("udr.png") + "\nclose\nreply yes\n",
                                    "udr.out");
  ExpectEveryStepTaken(out, true);
  KeepPicture(box, "udr.png");
  // The slot's title takes input once a script is chosen for it.
  EXPECT_NE(out.find("read: 2550 | enabled | text: Bead script"), std::string::npos) << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const auto* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    const NPyc::CUDRType* udr = nullptr;
    for (size_t i = 0; i < list->GetCount() && !udr; ++i) udr = dynamic_cast<const NPyc::CUDRType*>(list->GetAt(i));
    ASSERT_TRUE(udr && udr->GetPycState());
    const auto& slot = udr->GetPycState()->configs[0];
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->title, CStr(u"Bead script"));
    EXPECT_NE(slot->scriptId, 0);
  }
  CFileManager::Destroy();
}

// A method the user saves from a new sample is the family's own: the next
// new sample's method list offers it, choosing it gives its conditions and
// names it as the sample's method, and the method's file names the family as
// the program that wrote it.
TEST(PycnometrySampleEndToEnd, AMethodSavedFromASampleIsOfferedToTheNextNewSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string method = box.Docs() + "/param/Glass beads.MTH";
  const std::string saved = RunScript(box,
                                      "family 1401\ncommand 1293\nwindow\ntype 1012 Glass beads\nview Edit\n"
                                      "tab Analysis Conditions\ntype 111 4\n"
                                      "saveas " + method + "\ncommand 1003\nreply no\nclose\n",
                                      "method.out");
  ExpectEveryStepTaken(saved, true);
  plat::FileStat st;
  ASSERT_TRUE(plat::Stat(method, st) == 0 && st.isRegular) << saved;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(method);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Method"));
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo Pycnometry"));
  }
  CFileManager::Destroy();

  const std::string out = RunScript(box,
                                    "family 1401\ncommand 1293\nwindow\nread 1169\nchoose 1169 Glass beads\nread 1169\n"
                                    "view Edit\ntab Analysis Conditions\nread 111\nclose\nreply no\n",
                                    "new.out");
  ExpectEveryStepTaken(out, true);
  EXPECT_NE(out.find("read: 1169 | enabled | text: Glass beads"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 111 | enabled | text: 4"), std::string::npos) << out;
}

namespace {

// The first user parameter of a saved sample: its stored flag (-1 when the
// file does not open) and value.
std::pair<int, double> SavedParameter(const std::string& path) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  std::pair<int, double> out{-1, 0.0};
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_READER));
    if (auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get()); s && s->IsValid()) {
      const CUserParameter& p = s->GetPycSampleInfo()->UserParameters[0];
      out = {p.DisplayFlag, p.Value};
    }
  }
  CFileManager::Destroy();
  return out;
}

}  // namespace

// A user parameter's "Show" box on an analysed sample's information page: a
// parameter stored hidden (flag 1, as a new one is) has its box clear;
// ticking the box shows its row, stores flag 0 and prints the parameter in
// the options report's sample information; clearing it again stores flag 1
// and leaves it out.
TEST(PycnometrySampleEndToEnd, TheShowBoxOfAUserParameterPutsItInTheReport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/residue.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Glass beads 6"));
    s->GetPycSampleInfo()->SetSampleMass(12.5);
    CUserParameter& p = s->GetPycSampleInfo()->UserParameters[0];
    p.Name = CStr(u"Sieve residue");
    p.Value = 4.25;
    ASSERT_EQ(p.DisplayFlag, 1);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, 3);
    const float p2[] = {10.21f, 10.22f, 10.35f};
    for (uint16_t i = 0; i < 3; ++i) c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), false, i);
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string shown = box.File("shown.txt"), hidden = box.File("hidden.txt");
  const std::string ticked = RunScript(box,
                                       "open " + sample + "\nwindow\nview Edit\ntab Sample Information\nread 2190\n"
                                       "check 2190 on\nread 2184\ntype 2187 6.5\ntab Report Options\ncheck 1221 " +
                                           zadtest::Text(23150) + " on\ncommand 1002\nclick 1428\nreportshown\n"
                                           "reporttext " + shown + "\nclose\n",
                                       "ticked.out");
  ExpectEveryStepTaken(ticked);
  EXPECT_NE(ticked.find("read: 2190 | enabled | off"), std::string::npos) << ticked;
  EXPECT_NE(ticked.find("read: 2184 | enabled | text: Sieve residue"), std::string::npos) << ticked;
  EXPECT_EQ(SavedParameter(sample), std::make_pair(0, 6.5)) << ticked;
  const std::string withParameter = Slurp(shown);
  EXPECT_NE(withParameter.find("Sieve residue"), std::string::npos) << withParameter;
  EXPECT_NE(withParameter.find("6.500"), std::string::npos) << withParameter;
  const std::string cleared = RunScript(box,
                                        "open " + sample + "\nwindow\nview Edit\ntab Sample Information\nread 2190\n"
                                        "check 2190 off\ncommand 1002\nclick 1428\nreportshown\nreporttext " + hidden +
                                            "\nclose\n",
                                        "cleared.out");
  ExpectEveryStepTaken(cleared);
  EXPECT_NE(cleared.find("read: 2190 | enabled | on"), std::string::npos) << cleared;
  EXPECT_EQ(SavedParameter(sample), std::make_pair(1, 6.5)) << cleared;
  const std::string withoutParameter = Slurp(hidden);
  EXPECT_NE(withoutParameter.find("Glass beads 6"), std::string::npos) << withoutParameter;
  EXPECT_EQ(withoutParameter.find("Sieve residue"), std::string::npos) << withoutParameter;
}
