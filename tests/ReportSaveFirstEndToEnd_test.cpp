// Report on a sample that has never been saved, in the real program: the
// report is made from the file, so the window asks "... is being changed.
// Save it first?". Yes saves (the Save As dialog names the file), then
// reports the file, with nothing left unsaved; No tells the user that the
// sample has to be saved to be reported, writes nothing and keeps every
// edit on the window (the close then asks about them). A table over the
// families whose new samples can be given data on their own window.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The output of one step: from its "step: " line to the next one.
std::string AtStep(const std::string& run, const std::string& step, size_t from = 0) {
  const size_t at = run.find("step: " + step, from);
  if (at == std::string::npos) return std::string();
  const size_t next = run.find("step: ", at + 6);
  return run.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

std::string Text(unsigned id) { return zadtest::Text(id); }

// The text of a string id up to its first placeholder.
std::string Lead(unsigned id) {
  const std::string t = Text(id);
  const size_t at = t.find("%s");
  return at == std::string::npos ? t : t.substr(at + 2);
}

struct SFamily {
  const char* name;
  // The script from the new sample to a report ticked on its window, which
  // then can report (it holds data); the data files it reads are written by
  // prepare into the sandbox.
  std::string (*script)(CProgramSandbox& box);
  int list;           // the report check list
  const char* entry;  // the report ticked there
};

void PrintTo(const SFamily& f, std::ostream* os) { *os << f.name; }

std::string Porosimetry(CProgramSandbox& box) {
  const std::string table = box.Data() + "/intrusion.TXT";
  std::ofstream t(table, std::ios::binary);
  t << "Run exported\r\n\r\nPressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
  const double mpa[] = {0.01, 0.05, 0.1, 0.5, 1, 5, 10, 50, 100, 200};
  const double mm3[] = {0, 2, 5, 20, 60, 180, 240, 300, 320, 330};
  for (size_t i = 0; i < std::size(mpa); ++i) t << mpa[i] << '\t' << mm3[i] << "\r\n";
  return "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 2\nanswer " + table +
         "\ncommand 50042\nview 1\ntab Report Options\ncheck 2233 Cumulative Intrusion vs Pore Size on\n";
}

std::string GasAdsorption(CProgramSandbox&) {
  return "family 300\ncommand 1293\nview 1\ntab Sample Information\ncheck 1075 on\ntab Report Options\n"
         "check 1221 BET Surface Area Report on\n";
}

std::string StaticChemisorption(CProgramSandbox& box) {
  const std::string points = box.Data() + "/points.TXT";
  std::ofstream t(points, std::ios::binary);
  t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n200\t0.7\n";
  return "family 501\ncommand 1293\nanswer " + points +
         "\ncommand 50040\nview 1\ntab Report Options\ncheck 1221 Langmuir on\n";
}

const SFamily kFamilies[] = {
    {"porosimetry", Porosimetry, 2233, "Cumulative Intrusion vs Pore Size"},
    {"gas adsorption", GasAdsorption, 1221, "BET Surface Area Report"},
    {"static chemisorption", StaticChemisorption, 1221, "Langmuir"},
};

std::vector<std::string> SampleFiles(const std::string& folder) {
  std::vector<std::string> names, samples;
  plat::ListDir(folder, names);
  for (const std::string& n : names)
    if (n.size() > 4 && n.substr(n.size() - 4) == ".SMP") samples.push_back(n);
  return samples;
}

class ReportSaveFirstEndToEnd : public ::testing::TestWithParam<SFamily> {};

// Yes: the Save As dialog names the file, the file is written with the
// report ticked, its report shows, and the window holds nothing unsaved.
TEST_P(ReportSaveFirstEndToEnd, YesSavesTheSampleAndThenReportsIt) {
  const SFamily& f = GetParam();
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/saved.SMP", out = box.File("yes.out");
  const std::string script = f.script(box) + "reply yes\nanswer " + sample +
                             "\nclick 1428\nreportshown\ncommand 65280\nwindow\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  const std::string asked = AtStep(run, "click 1428");
  EXPECT_TRUE(Has(asked, Lead(2076)) && Has(asked, "reply: yes")) << asked;
  EXPECT_FALSE(Has(asked, Lead(2077))) << asked;
  ASSERT_FALSE(Slurp(sample).empty()) << run;
  EXPECT_TRUE(Has(AtStep(run, "reportshown"), "saved.SMP")) << run;
  EXPECT_FALSE(Has(AtStep(run, "reportshown"), "pages: 0")) << run;
  EXPECT_TRUE(Has(AtStep(run, "window"), "save: off")) << run;
  EXPECT_FALSE(Has(AtStep(run, "close"), "box: ")) << AtStep(run, "close");
  const std::string reopened = box.File("reopened.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 1\ntab Report Options\nread " +
                                                std::to_string(f.list) + "\nclose\n",
                                            reopened),
                                  90),
            0);
  EXPECT_TRUE(Has(Slurp(reopened), std::string("[x] ") + f.entry)) << Slurp(reopened);
}

// No: one message says that the sample must be saved to be reported;
// nothing is written, the tick and every other edit stay on the window,
// and the close asks about them.
TEST_P(ReportSaveFirstEndToEnd, NoSaysWhyNothingIsReportedAndKeepsTheEdits) {
  const SFamily& f = GetParam();
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::vector<std::string> before = SampleFiles(box.Data());
  const std::string out = box.File("no.out");
  const std::string script =
      f.script(box) + "click 1428\nwindow\nread " + std::to_string(f.list) + "\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  const std::string asked = AtStep(run, "click 1428");
  EXPECT_TRUE(Has(asked, Lead(2076))) << asked;
  EXPECT_TRUE(Has(asked, Lead(2077))) << "declined: no word why nothing is reported\n" << asked;
  EXPECT_FALSE(Has(run, "reportshown")) << run;
  EXPECT_EQ(SampleFiles(box.Data()), before) << run;
  EXPECT_TRUE(Has(AtStep(run, "window"), "save: on")) << run;
  EXPECT_TRUE(Has(AtStep(run, "read "), std::string("[x] ") + f.entry)) << AtStep(run, "read ");
  EXPECT_TRUE(Has(AtStep(run, "close"), Lead(1710))) << AtStep(run, "close");
}

INSTANTIATE_TEST_SUITE_P(Families, ReportSaveFirstEndToEnd, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<SFamily>& i) {
                           std::string n;
                           for (const char* c = i.param.name; *c; ++c)
                             if (*c != ' ') n += *c;
                           return n;
                         });

}  // namespace
