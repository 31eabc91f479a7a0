// The static-chemisorption user-defined report in the real program: three
// samples made by File > New Sample with their points imported from text
// files; on the third one's Report Options page the other two are chosen as
// overlays, the user-defined report ticked and its own page opened from the
// list, where a script file is added to the list, chosen for the first
// slot, titled and given the overlays. Saved, reopened and reported on
// screen and as PDF (pdftotext): the script's graph, table and summary are
// pages (the graph titled after the slot), and the summary says what the script saw:
// the data type, the sample and both overlays, the first isotherm's points.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string UdrShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

struct SUdrSample {
  const char* name;
  std::vector<std::pair<double, double>> first, repeat;
};
const SUdrSample kUdrMain = {"Pd on carbon", {{20.5, 30.125}, {52.5, 41.375}, {101.25, 49.5}, {203.75, 57.625}},
                             {{20.25, 9.125}, {50.25, 13.125}, {99.5, 15.875}, {199.75, 19.625}}};
const SUdrSample kUdrOverlayA = {"Overlay A", {{21.0, 25.5}, {50.0, 34.0}, {100.5, 41.25}}, {{20.0, 7.5}, {49.5, 10.25}}};
const SUdrSample kUdrOverlayB = {"Overlay B", {{19.5, 20.25}, {51.0, 28.5}}, {{50.0, 8.0}}};

void WriteUdrPoints(const std::string& path, const SUdrSample& s) {
  std::ofstream t(path, std::ios::binary);
  t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
  for (const auto& [p, q] : s.first) t << p << '\t' << q << '\n';
  t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
  for (const auto& [p, q] : s.repeat) t << p << '\t' << q << '\n';
}

std::string NewUdrSampleSteps(const SUdrSample& s, const std::string& points) {
  return "family 501\ncommand 1293\nwindow\ntype 1012 " + std::string(s.name) + "\ntype 4002 0.25\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\nanswer " + points +
         "\ncommand 50040\n";
}

const char* kUdrScript =
    "import vqx\n"
    "p = vqx._param\n"
    "iso = p['Isotherm']\n"
    "k = lambda d: ','.join(str(i) for i in d)\n"
    "vqx.summary('What the script saw').add('Data', ['type', 'sets', 'overlays', 'first points', 'metals'],\n"
    "    [p['DataType'], k(p['SampleInfo']), k(p['Overlay']), str(len(iso[0])), k(p['Metals'])])\n"
    "g = vqx.graph('Uptake against pressure', 'Pressure (mmHg)', 'Uptake')\n"
    "g.add('first', iso[0], iso[1])\n"
    "g.add('repeat', iso[3], iso[4])\n"
    "vqx.table('Uptake table').addtable('Points')\n"
    "vqx.table.addcolumn('Pressure', ['%.2f' % v for v in iso[0]])\n"
    "vqx.table.addcolumn('Uptake', ['%.4f' % v for v in iso[1]])\n";

}  // namespace

TEST(StatChemUserReportEndToEnd, AScriptChosenOnTheReportsPageGivesItsPagesOnScreenAndInThePdf) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pd.SMP", overlayA = box.Data() + "/ova.SMP",
                    overlayB = box.Data() + "/ovb.SMP";
  const std::string pointsMain = box.Data() + "/pd.TXT", pointsA = box.Data() + "/ova.TXT",
                    pointsB = box.Data() + "/ovb.TXT";
  WriteUdrPoints(pointsMain, kUdrMain);
  WriteUdrPoints(pointsA, kUdrOverlayA);
  WriteUdrPoints(pointsB, kUdrOverlayB);
  const std::string script = box.Data() + "/saw.py";
  plat::WriteFileAtomic(script, kUdrScript);

  const std::string made = box.File("made.out"), page = box.File("udr-page.png");
  const int madeCode = CProgramSandbox::Wait(
      box.Start(NewUdrSampleSteps(kUdrOverlayA, pointsA) + "saveas " + overlayA + "\ncommand 1003\n" +
                    NewUdrSampleSteps(kUdrOverlayB, pointsB) + "saveas " + overlayB + "\ncommand 1003\n" +
                    NewUdrSampleSteps(kUdrMain, pointsMain) + "tab Report Options\nanswer \"" + overlayA + "\" \"" +
                    overlayB + "\"\npress 1217\ncheck 1221 User-Defined Report on\nsaveas " + sample +
                    "\nopen " + sample + "\ntab Report Options\nchoose 1221 User-Defined Report\npress 1220\n"
                    "answer " + script + "\npress 2591\nchoose 2565 saw\ntype 2550 Uptake\ncheck 2580 on\n"
                    "read 2570\ngrab " + page + "\nclose\nreply yes\n",
                made),
      240);
  ASSERT_EQ(madeCode, 0) << Slurp(made) << Slurp(made + ".err");
  const std::string madeOut = Slurp(made);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(madeOut.find(bad), std::string::npos) << bad << "\n" << madeOut;
  EXPECT_NE(madeOut.find("read: 2570 | enabled"), std::string::npos) << madeOut;

  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), out = box.File("report.out");
  const int code = CProgramSandbox::Wait(
      box.Start("open " + sample + "\nview 1\ntab Report Options\nread 1221\nclick 1428\nreportshown\nreporttext " +
                    screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                out),
      240);
  ASSERT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:", "box:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  EXPECT_NE(said.find("[x] User-Defined Report"), std::string::npos) << said;
  const std::string text = Slurp(screen);
  const std::string pdfText = UdrShell("pdftotext -layout '" + pdf + "' -");
  // Three pages: the summary, the graph under the slot's title, the table.
  // The script saw the sample and both overlays and the sample's four
  // first-analysis points, in the stored mmHg.
  EXPECT_NE(said.find("| pages: 3"), std::string::npos) << said;
  for (const std::string& want :
       {std::string("Uptake : Uptake against pressure"), std::string("Chemisorption"), std::string("sets\\s+0,1,2"),
        std::string("overlays\\s+1,2"), std::string("first points\\s+4"), std::string("Pressure"),
        std::string("20\\.50"), std::string("101\\.25"), std::string("203\\.75")}) {
    const std::regex pattern(want);
    EXPECT_TRUE(std::regex_search(text, pattern)) << "on screen: " << want << "\n" << said << text;
    EXPECT_TRUE(std::regex_search(pdfText, pattern)) << "in the PDF: " << want << "\n" << pdfText;
  }

  // The slot's interactive editor as a view of the sample's window, named
  // after the slot: the script's table beside its graph.
  const std::string shown = box.File("editor.txt"), editorShot = box.File("udr-editor.png");
  const std::string viewed = box.File("view.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview Uptake\ninteractivetext " + shown +
                                                "\ngrab " + editorShot +
                                                "\ngraphmenu Report Options...\nread 2570\npress 2\nview 0\nclose\nreply no\n",
                                            viewed),
                                  180),
            0)
      << Slurp(viewed) << Slurp(viewed + ".err");
  const std::string view = Slurp(viewed);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:",
                          "no interactive editor"})
    EXPECT_EQ(view.find(bad), std::string::npos) << bad << "\n" << view;
  EXPECT_NE(view.find("view: Uptake"), std::string::npos) << view;
  // Its graph's menu opens the slot's options, whose Pressures button edits
  // the slot's range.
  EXPECT_NE(view.find("read: 2570 | enabled"), std::string::npos) << view;
  const std::string editorText = Slurp(shown);
  for (const char* want : {"Pressure", "101.25", "203.75"})
    EXPECT_NE(editorText.find(want), std::string::npos) << want << "\n" << editorText;

  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  UdrShell("cp '" + page + "' '" + plat::JoinPath(pictures, "statchem-udr-page.png") + "'");
  UdrShell("cp '" + editorShot + "' '" + plat::JoinPath(pictures, "statchem-udr-editor.png") + "'");
  UdrShell("pdftoppm -r 60 -png '" + pdf + "' '" + plat::JoinPath(pictures, "statchem-udr") + "'");
}
