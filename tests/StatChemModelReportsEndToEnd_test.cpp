// The model reports of a static-chemisorption sample in the real program:
// three samples made by File > New Sample with their points imported from
// text files, the first and repeat isotherms of each; on the third one's
// Report Options page the other two are chosen as overlays and the
// Langmuir, Freundlich and Temkin reports ticked, the Freundlich and
// Temkin reports' own pages opened from the list (all three isotherms,
// the isotherm plot, the overlays on the plots), saved, reopened and
// reported on screen, as PDF (pdftotext) and as XLS (xlrd). One overlay's
// repeat isotherm has a single point: its repeat and difference fits fail,
// so each model report gets its messages page and that overlay's curves
// are marked as failed. The fitted numbers are checked against scipy's
// straight-line fit of the imported points in the user's units.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunModelReportScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 240);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryModelReportStep(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

std::string ModelShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

constexpr double kKPaPerMmHg = 0.133322368421;

struct SModelPoint {
  double mmHg, umolPerGram;
};
struct SModelSample {
  const char* name;
  std::vector<SModelPoint> first, repeat;
};
const SModelSample kMain = {"Pt on alumina",
                            {{20.5, 30.125}, {52.5, 41.375}, {101.25, 49.5}, {203.75, 57.625}, {301.5, 61.125}},
                            {{20.25, 9.125}, {50.25, 13.125}, {99.5, 15.875}, {199.75, 19.625}, {305.0, 21.5}}};
const SModelSample kOverlayA = {"Overlay A",
                                {{21.0, 25.5}, {50.0, 34.0}, {100.5, 41.25}, {200.0, 48.0}, {302.0, 51.5}},
                                {{20.0, 7.5}, {49.5, 10.25}, {101.0, 12.5}, {199.0, 15.25}, {304.0, 17.0}}};
const SModelSample kOverlayB = {"Overlay B",
                                {{19.5, 20.25}, {51.0, 28.5}, {99.0, 34.5}, {201.5, 40.25}, {299.0, 43.0}},
                                {{50.0, 8.0}}};

void WritePoints(const std::string& path, const SModelSample& s) {
  std::ofstream t(path, std::ios::binary);
  t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
  for (const auto& p : s.first) t << p.mmHg << '\t' << p.umolPerGram << '\n';
  t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
  for (const auto& p : s.repeat) t << p.mmHg << '\t' << p.umolPerGram << '\n';
}

std::string NewSampleSteps(const SModelSample& s, const std::string& points) {
  return "family 501\ncommand 1293\nwindow\ntype 1012 " + std::string(s.name) + "\ntype 4002 0.25\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\nanswer " + points +
         "\ncommand 50040\n";
}

// The oracle's numbers for the first isotherm in kPa and mmol/g.
std::vector<double> ModelOracle(const std::string& head, const std::vector<SModelPoint>& points) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_model_oracle.py");
  std::string input = head + "\n";
  char line[96];
  for (const auto& p : points) {
    std::snprintf(line, sizeof line, "%.17g %.17g\n", p.mmHg * kKPaPerMmHg, p.umolPerGram / 1000);
    input += line;
  }
  std::vector<double> out;
  const std::string said = ModelShell("printf '" + input + "' | /usr/bin/python3 '" + script + "'");
  for (size_t at = 0; at < said.size();) {
    char* end = nullptr;
    const double v = std::strtod(said.c_str() + at, &end);
    if (end == said.c_str() + at) break;
    out.push_back(v);
    at = static_cast<size_t>(end - said.c_str());
  }
  return out;
}

}  // namespace

TEST(StatChemModelReportsEndToEnd, ModelReportsWithOverlaysOnScreenPdfAndXls) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pt.SMP", overlayA = box.Data() + "/ova.SMP",
                    overlayB = box.Data() + "/ovb.SMP";
  const std::string pointsMain = box.Data() + "/pt.TXT", pointsA = box.Data() + "/ova.TXT",
                    pointsB = box.Data() + "/ovb.TXT";
  WritePoints(pointsMain, kMain);
  WritePoints(pointsA, kOverlayA);
  WritePoints(pointsB, kOverlayB);
  const std::string made = RunModelReportScript(
      box,
      NewSampleSteps(kOverlayA, pointsA) + "saveas " + overlayA + "\ncommand 1003\n" + NewSampleSteps(kOverlayB, pointsB) +
          "saveas " + overlayB + "\ncommand 1003\n" + NewSampleSteps(kMain, pointsMain) +
          "tab Report Options\nanswer \"" + overlayA + "\" \"" + overlayB + "\"\npress 1217\n"
          "check 1221 Langmuir on\ncheck 1221 Freundlich on\ncheck 1221 Temkin on\nread 1221\nsaveas " + sample +
          // Each report's own page from the list; back in the sample's window
          // as a click on it brings it up.
          "\nopen " + sample + "\ntab Report Options\nchoose 1221 Freundlich\npress 1220\ncheck 11931 on\ncheck 11932 on\ncheck 11015 on\ncheck 11046 on\n"
          "check 11047 on\nread 11015\npress 1\nopen " + sample + "\ntab Report Options\n"
          "choose 1221 Temkin\npress 1220\ncheck 11931 on\ncheck 11932 on\ncheck 11015 on\ncheck 11046 on\n"
          "check 11047 on\nread 100\nread 104\npress 1\nopen " + sample +
          "\ntab Report Options\nread 1221\ncommand 1003\nreply yes\nreply yes\nclose\n",
      "made.out");
  // The question on closing the changed sample (asked for its window and
  // for a report's page) is the one expected box.
  std::string steps = made;
  const std::string question = zadtest::ChangedQuestion(made, sample, zadtest::Text(2161) + " Zadoravo Chemi");
  ASSERT_FALSE(question.empty()) << made;
  ASSERT_NE(steps.find(question), std::string::npos) << made;
  for (size_t at = steps.find(question); at != std::string::npos; at = steps.find(question)) steps.erase(at, question.size());
  ExpectEveryModelReportStep(steps);
  ASSERT_FALSE(Slurp(sample).empty()) << made;
  EXPECT_NE(made.find("dialog: Select Overlay Files | chosen: 2"), std::string::npos) << made;
  EXPECT_NE(made.find("[x] Langmuir Surface Area Report; [x] Freundlich Report; [x] Temkin Report; [ ] User-Defined Report; [ ] Options"),
            std::string::npos)
      << made;
  EXPECT_NE(made.find("read: 11015 | enabled | on | text: Isotherm plot"), std::string::npos) << made;

  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS");
  const std::string said = RunModelReportScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\nread 1221\nclick 1428\nreportshown\nreporttext " + screen +
          "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls +
          "\nclose\n",
      "report.out");
  ExpectEveryModelReportStep(said);
  // Langmuir: results and transform plot; Freundlich and Temkin: messages,
  // results, model plot, isotherm plot.
  EXPECT_TRUE(zadtest::ReportShown(said, sample, "10")) << said;
  const std::string onScreen = Slurp(screen);
  const std::string inPdf = ModelShell("pdftotext -layout '" + pdf + "' -");
  const std::string sheets = ModelShell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  print('sheet:', s.name)\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
      "      print(repr(c.value))\" '" + xls + "'");

  // The pages in their order.
  size_t at = 0;
  for (const char* title : {"Langmuir Surface Area Report - First analysis", "Freundlich", "Overlay: ",
                            "The repeat analysis has fewer than two points in the fit range.",
                            "The fit of the repeat analysis cannot be made.", "Freundlich Report - First analysis",
                            "Freundlich Report - Repeat analysis", "Freundlich Report - Difference", "Freundlich Plot",
                            "Freundlich Isotherm", "Temkin", "The fit of the difference isotherm cannot be made.",
                            "Temkin Report - First analysis", "Temkin Report - Repeat analysis",
                            "Temkin Report - Difference", "Temkin Plot", "Temkin Isotherm"}) {
    const size_t found = inPdf.find(title, at);
    ASSERT_NE(found, std::string::npos) << title << " after " << at << "\n" << inPdf;
    at = found + 1;
  }
  for (const char* sheet : {"sheet: Freundlich Report - Messages", "sheet: Freundlich Report - Results",
                            "sheet: Freundlich Report - Graph", "sheet: Freundlich Report Isotherm Plot",
                            "sheet: Temkin Report - Messages", "sheet: Temkin Report - Results",
                            "sheet: Temkin Report - Graph", "sheet: Temkin Report Isotherm Plot"}) {
    // A sheet named after a title over 31 characters keeps its beginning up
    // to a whole word and "..." (these titles fit whole).
    std::string name = std::string(sheet).substr(7);
    if (name.size() > 31) {
      name = name.substr(0, 28);
      name = name.substr(0, name.rfind(' ')) + "...";
    }
    EXPECT_NE(sheets.find("sheet: " + name + "\n"), std::string::npos) << sheet << "\n" << sheets.substr(0, 3000);
  }

  // The numbers of the first isotherm against scipy, as the tables print
  // them (n, K and E in the user's units, kPa and mmol/g).
  const std::vector<double> f = ModelOracle("freundlich", kMain.first);
  ASSERT_EQ(f.size(), 5u) << "python3 with numpy and scipy";
  // Imported points were taken at the temperature of the conditions, 50 °C.
  const std::vector<double> t = ModelOracle("temkin 323.1499938964844", kMain.first);
  ASSERT_EQ(t.size(), 7u);
  char line[160];
  std::vector<std::string> expected;
  std::snprintf(line, sizeof line, "n: %.4f \xC2\xB1 %.4f", f[0], f[1]);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "K: %.5f \xC2\xB1 %.5f mmol/g", f[2], f[3]);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "Correlation coefficient: %.6f", f[4]);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "E: %.6f \xC2\xB1 %.6f kJ/mol per mmol/g", t[2], t[3]);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "K: %.4f \xC2\xB1 %.4f 1/kPa", t[4], t[5]);
  expected.push_back(line);
  for (const std::string& e : expected) {
    EXPECT_NE(inPdf.find(e), std::string::npos) << e << "\n" << inPdf;
    EXPECT_NE(onScreen.find(e.substr(e.find(": ") + 2)), std::string::npos) << e << "\n" << onScreen;
  }
  // The spreadsheet's cell after each label is the text the page shows:
  // the value and its error to the digits the PDF has, and the unit.
  auto cellAfter = [&](const std::string& label, size_t from) {
    size_t p = sheets.find("'" + label + "'\n", from);
    if (p == std::string::npos) return std::string();
    p = sheets.find('\n', p) + 1;
    std::string cell = sheets.substr(p, sheets.find('\n', p) - p);
    if (cell.size() < 2 || cell.front() != '\'' || cell.back() != '\'') return std::string();
    cell = cell.substr(1, cell.size() - 2);
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    return cell;
  };
  // "Freundlich Report - Results" is 28 characters: its sheet keeps the
  // whole title.
  const size_t results = sheets.find("sheet: Freundlich Report - Results\n");
  ASSERT_NE(results, std::string::npos);
  EXPECT_EQ(cellAfter("n:", results), expected[0].substr(3)) << sheets.substr(results, 2000);
  EXPECT_EQ(cellAfter("K:", results), expected[1].substr(3)) << "ln 10 K times the intercept's error\n"
                                                               << sheets.substr(results, 2000);

  // Series per data set; the overlay whose repeat fits failed is marked on
  // its curves, and it has only its first-analysis curve.
  for (const char* curve : {"pt: Pt on alumina - First analysis", "pt: Pt on alumina - Difference",
                            "ova: Overlay A - Repeat analysis", "(failed) ovb: Overlay B - First analysis"})
    EXPECT_NE(onScreen.find(curve), std::string::npos) << curve << "\n" << onScreen;
  EXPECT_EQ(onScreen.find("ovb: Overlay B - Repeat analysis"), std::string::npos);

  // The Temkin report's interactive editor as a view of the sample's
  // window: the fit range dragged on the ln p axis from ln 1 to ln 10 kPa
  // (the axis holds ln of the stored mmHg) recomputes the results, the
  // repeat analysis ticked off on its form takes its rows away at once.
  const std::string before = box.File("before.txt"), dragged = box.File("dragged.txt"), unticked = box.File("unticked.txt");
  const std::string picture = box.File("temkin-editor.png");
  char range[96];
  std::snprintf(range, sizeof range, "range 0 %.9f %.9f", std::log(1 / kKPaPerMmHg), std::log(10 / kKPaPerMmHg));
  const std::string run = RunModelReportScript(
      box,
      "open " + sample + "\nwindow\nview Temkin Report\ninteractivetext " + before + "\n" + range + "\ninteractivetext " +
          dragged + "\ncheck 11931 off\ninteractivetext " + unticked + "\ngrab " + picture + "\nview 0\nclose\nreply no\n",
      "interactive.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:",
                          "no interactive editor"})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  EXPECT_NE(run.find("view: Temkin Report"), std::string::npos) << run;
  const std::string a = Slurp(before), b = Slurp(dragged), c = Slurp(unticked);
  EXPECT_NE(a.find("Repeat Analysis"), std::string::npos) << a;
  EXPECT_NE(a, b) << "the dragged range recomputed the fits\n" << b;
  EXPECT_NE(b.find("Repeat Analysis"), std::string::npos) << b;
  EXPECT_EQ(c.find("Repeat Analysis"), std::string::npos) << c;
  // The fit range is 1 to 10 kPa: two of the first isotherm's points
  // (2.73 and 7.00 kPa) are fitted, which gives the line through them.
  {
    std::vector<SModelPoint> inside;
    for (const auto& p : kMain.first)
      if (p.mmHg * kKPaPerMmHg >= 1 && p.mmHg * kKPaPerMmHg <= 10) inside.push_back(p);
    ASSERT_EQ(inside.size(), 2u);
    const double s = (inside[1].umolPerGram - inside[0].umolPerGram) / 1000 /
                     std::log(inside[1].mmHg / inside[0].mmHg);
    const double g = inside[0].umolPerGram / 1000 - s * std::log(inside[0].mmHg * kKPaPerMmHg);
    char k[64];
    std::snprintf(k, sizeof k, "%.4f", std::exp(g / s));
    EXPECT_NE(b.find(k), std::string::npos) << k << "\n" << b;
  }

  // The Freundlich plot and the Temkin isotherm as pictures, to be looked at.
  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  ModelShell("pdftoppm -r 70 -png -f 5 -l 5 -singlefile '" + pdf + "' '" +
             plat::JoinPath(pictures, "statchem-freundlich") + "'");
  ModelShell("pdftoppm -r 70 -png -f 10 -l 10 -singlefile '" + pdf + "' '" +
             plat::JoinPath(pictures, "statchem-temkin-isotherm") + "'");
  ModelShell("cp '" + picture + "' '" + plat::JoinPath(pictures, "statchem-temkin-editor.png") + "'");
}

// The interactive editors of the dispersion and Langmuir reports draw the
// overlay samples as the editor's Show Overlays choice says: a curve group
// per analysis of each data set, the overlays' groups gone when the choice
// is taken back.
TEST(StatChemModelReportsEndToEnd, EditorGraphsFollowTheShowOverlaysChoice) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pt.SMP", overlayA = box.Data() + "/ova.SMP",
                    overlayB = box.Data() + "/ovb.SMP";
  const std::string pointsMain = box.Data() + "/pt.TXT", pointsA = box.Data() + "/ova.TXT",
                    pointsB = box.Data() + "/ovb.TXT";
  WritePoints(pointsMain, kMain);
  WritePoints(pointsA, kOverlayA);
  WritePoints(pointsB, kOverlayB);
  RunModelReportScript(box,
                       NewSampleSteps(kOverlayA, pointsA) + "saveas " + overlayA + "\ncommand 1003\n" +
                           NewSampleSteps(kOverlayB, pointsB) + "saveas " + overlayB + "\ncommand 1003\n" +
                           NewSampleSteps(kMain, pointsMain) + "tab Report Options\nanswer \"" + overlayA + "\" \"" +
                           overlayB + "\"\npress 1217\nsaveas " + sample + "\ncommand 1003\nclose\n",
                       "made.out");
  struct {
    const char* view;
    size_t perDataSet;
  } cases[] = {{"Sinfelt Analysis", 2}, {"Langmuir Surface Area Report", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const std::string said = RunModelReportScript(
        box,
        "open " + sample + "\nwindow\nview " + c.view + "\ngraphcurves\ngraphmenu Show Overlays\ngraphcurves\n"
            "graphmenu Show Overlays\ngraphcurves\nview 0\nclose\nreply no\n",
        "editor.out");
    std::vector<size_t> counts;
    for (const std::string& line : zadtest::LinesStarting(said, "graphcurves: "))
      counts.push_back(std::stoul(line.substr(std::string("graphcurves: ").size())));
    ASSERT_EQ(counts.size(), 3u) << said;
    // Three data sets, then the sample alone, then all three again.
    EXPECT_EQ(counts[0], 3 * c.perDataSet) << said;
    EXPECT_EQ(counts[1], c.perDataSet) << said;
    EXPECT_EQ(counts[2], 3 * c.perDataSet) << said;
    EXPECT_EQ(said.find("graphmenu: not offered"), std::string::npos) << said;
  }
}
