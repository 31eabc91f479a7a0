// A sedimentation sample in the real program, driven by its script: the
// user opens a particle "*.SMP" with File > Open, takes the report's
// default selection (size table, cumulative and frequency graphs, summary)
// and sees the report on screen, as PDF, spreadsheet and XML; the header
// names the sample, its materials and the Reynolds number. A test whose
// reduction fails says so on the report and is absent from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include <sqlite3.h>

#include "particle/reports/ParticleReportTypes.h"
#include "particle/ParticleReportDesc.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 120);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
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

void Keep(const std::string& from, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(from));
}

// The attributes the folder's database keeps for a file.
std::map<int, std::string> CachedAttributes(const std::string& folder, const std::string& fileName) {
  std::map<int, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder + "/VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  auto upper = [](std::string t) {
    for (auto& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT FileName, AttributeID, Value FROM Attributes", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const char* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      const std::string n = upper(name ? name : ""), want = upper(fileName);
      if (n.size() >= want.size() && n.compare(n.size() - want.size(), want.size(), want) == 0)
        out[sqlite3_column_int(st, 1)] = value ? value : "";
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// The report types the program holds, so that a sample written here
// stores its report list as the program reads it.
void RegisterProgramReportTypes() {
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
}

}  // namespace

TEST(ParticleSampleEndToEnd, OpenedSampleReportedOnScreenAndInEveryForm) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  RegisterProgramReportTypes();
  // The lab's summary: geometric statistics of the mass distribution and
  // the sizes at 10, 50 and 90 % of it.
  auto summary = [](NPartlib::CVedezeSample& s) {
    auto* sum = dynamic_cast<NPartlib::CVedezeSummaryDesc*>(
        s.GetReportList().FindReport(CVedezeReportList::kSummaryId).get());
    if (!sum) return;
    sum->SetStatType(1);
    sum->BasisFlags()[3] = 1;
    sum->GetPercentiles().Enabled = 1;
    const double fractions[] = {0.1, 0.5, 0.9};
    for (unsigned i = 0; i < 3; ++i) {
      sum->GetPercentiles().Values[i] = DCumulativeValue(fractions[i]);
      sum->GetPercentiles().Checked[i] = 1;
    }
  };
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 7", false, CStr(), summary));
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS"),
                    xml = box.File("report.XML"), info = box.File("info.png");
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\ngrab " + info + "\nread 1012\nanswer ok\nclick 1428\nreportshown\nreporttext " +
                                        screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls +
                                        "\nreportbutton 101\nwait " + xls + "\nanswer " + xml +
                                        "\nreportbutton 107\nwait " + xml + "\nclose\n",
                                    "report.out");
  ExpectEveryStepTaken(out);
  Keep(info, "particle-info.png");
  EXPECT_NE(out.find("read: 1012 | enabled | text: Ground quartz 7"), std::string::npos) << out;
  EXPECT_NE(out.find("reportshown: "), std::string::npos) << out;
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  // The header, the class table, the two graphs and the summary with its
  // peak table.
  for (const std::string& want : {std::string("Ground quartz 7"), std::string("Quartz / Water"), zadtest::Text(18316),
                                  std::string("Size Classes"), zadtest::Text(16664), std::string("Geometric Statistics"),
                                  std::string("Percentiles"), std::string("Geometric Peaks")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(repr(c.value))\" '" + xls + "'");
  EXPECT_NE(cells.find("Ground quartz 7"), std::string::npos) << cells;
  EXPECT_NE(Shell("xmllint --noout '" + xml + "' && echo well-formed").find("well-formed"), std::string::npos);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    Shell("pdftoppm -r 70 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + std::string(keep) + "/particle-report'");
    Shell("pdftoppm -r 70 -png -f 2 -l 2 -singlefile '" + pdf + "' '" + std::string(keep) + "/particle-graph'");
    Shell("pdftoppm -r 70 -png -f 4 -l 4 -singlefile '" + pdf + "' '" + std::string(keep) + "/particle-summary'");
  }
}

TEST(ParticleSampleEndToEnd, AFailedReductionIsToldAndItsTestIsAbsent) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/four.SMP";
  RegisterProgramReportTypes();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Quartz with a bad test", true));
  const std::string screen = box.File("screen.txt");
  const std::string out = RunScript(
      box, "open " + sample + "\nwindow\nanswer ok\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n", "bad.out");
  // The reducer's message, once; the report names the test it leaves out
  // and its spread is over the three tests that remain.
  EXPECT_NE(out.find("box: "), std::string::npos) << out;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find("Test 4 could not be reduced"), std::string::npos) << text;
  EXPECT_NE(text.find("(n=3)"), std::string::npos) << text;
  EXPECT_EQ(text.find("(n=4)"), std::string::npos) << text;
}

TEST(ParticleSampleEndToEnd, SavedAsAMethodAndReopenedTheFolderDatabaseHoldsTheAttributes) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP", method = box.Data() + "/sedimentation-method.MTH";
  RegisterProgramReportTypes();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 8"));
  const std::string saved = RunScript(box, "open " + sample + "\nwindow\nsaveas " + method + "\nclose\n", "method.out");
  ExpectEveryStepTaken(saved);
  // Both open again: the sample with its tests, the method with the
  // sample's setup.
  const std::string out = RunScript(
      box, "open " + sample + "\nwindow\nread 1012\ncommand 1003\nopen " + method + "\nwindow\nread 1012\nclose\n", "again.out");
  ExpectEveryStepTaken(out);
  EXPECT_TRUE(zadtest::SomeLineShowsPath(out, "window: ", method)) << out;
  const auto m = CachedAttributes(box.Data(), "sedimentation-method.MTH");
  EXPECT_EQ(m.count(2) ? m.at(2) : "", "Method") << saved;
  EXPECT_EQ(m.count(3) ? m.at(3) : "", "8");
  EXPECT_EQ(m.count(0) ? m.at(0) : "", "Vizi");
  const auto s = CachedAttributes(box.Data(), "quartz.SMP");
  EXPECT_EQ(s.count(2) ? s.at(2) : "", "Sample");
  EXPECT_EQ(s.count(3) ? s.at(3) : "", "1");
  EXPECT_EQ(s.count(4) ? s.at(4) : "", "Ground quartz 8");
  EXPECT_NE(out.find("read: 1012 | enabled | text: Ground quartz 8"), std::string::npos) << out;
}

// A method saved from a new sample carries the family's model text, and the
// next new sample's method list offers it: chosen there, it gives its set-up.
TEST(ParticleSampleEndToEnd, AMethodSavedFromANewSampleIsOfferedToTheNextOne) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string method = box.Docs() + "/param/Basalt.MTH";
  const std::string saved = RunScript(box,
                                      "family 650\ncommand 1293\nwindow\ntype 1012 Basalt\ntype 6635 3.000\n"
                                      "saveas " + method + "\ncommand 1003\nreply no\nclose\n",
                                      "method.out");
  plat::FileStat st;
  ASSERT_TRUE(plat::Stat(method, st) == 0 && st.isRegular) << saved;
  const std::string out = RunScript(box,
                                    "family 650\ncommand 1293\nwindow\nchoose 1169 Basalt\nread 1169\nread 6635\n"
                                    "close\nreply no\n",
                                    "new.out");
  EXPECT_EQ(out.find("not offered"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1169 | enabled | text: Basalt"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6635 | enabled | text: 3.000"), std::string::npos) << out;
}

TEST(ParticleSampleEndToEnd, ANewSampleLoadsItsSetupFromAnotherFile) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string source = box.Data() + "/source.SMP", broken = box.Data() + "/broken.SMP";
  RegisterProgramReportTypes();
  ASSERT_TRUE(zadtest::WriteParticleSample(source, "Ground quartz 9"));
  ASSERT_EQ(plat::WriteFileAtomic(broken, "not a sample file"), 0);
  // File > New Sample; the load button takes the other file's setup and a
  // file that is no sample leaves the page as it was, with one message.
  const std::string out = RunScript(box,
                                    "family 650\ncommand 1293\nwindow\nanswer " + broken + "\nclick 6000\nread 1012\nanswer " +
                                        source + "\nclick 6000\nread 1012\nreply no\nclose\n",
                                    "load.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const size_t popup = out.find("popup: " + broken + " (error 1006");
  ASSERT_NE(popup, std::string::npos) << out;
  EXPECT_EQ(out.find("popup: ", popup + 1), std::string::npos) << out;
  // The message may be told before or after the page is read back on a slow
  // machine; the first reading is the page after the refused file.
  const size_t first = out.find("read: 1012");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.substr(first, out.find('\n', first) - first).find("Ground quartz 9"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1012 | enabled | text: Ground quartz 9"), std::string::npos) << out;
}
