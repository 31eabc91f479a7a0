// A static-chemisorption sample from new to report in the real program: the
// sample made by File > New Sample, its measured points (a first and a
// repeat isotherm) brought in by File > Import Chemisorption Points from a
// text file, the isotherm report ticked on its Report Options page, saved
// with both tables, reopened; the Report button's window read on screen and
// taken out as PDF (pdftotext), XLS (xlrd) and XML (xmllint), the numbers
// those of the imported points in the user's units. A report-options file
// written from a sample opens on its page, takes a change, saves, reopens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adsorptive/MetalTable.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunStatChemReportScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 180);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryStatChemReportStep(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

std::string StatChemShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Every number in a text, as a reader picks them out.
std::vector<double> NumbersIn(const std::string& text) {
  std::vector<double> out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || (c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')) {
      char* end = nullptr;
      const double v = std::strtod(text.c_str() + i, &end);
      const size_t used = static_cast<size_t>(end - (text.c_str() + i));
      if (used > 0) {
        out.push_back(v);
        i += used;
        continue;
      }
    }
    ++i;
  }
  return out;
}

bool ShowsNumber(const std::string& text, double value, double tolerance) {
  for (double v : NumbersIn(text))
    if (std::fabs(v - value) <= tolerance) return true;
  return false;
}

constexpr double kKPaPerMmHg = 0.133322368421;

struct SStatChemPoint {
  double mmHg, umolPerGram;
};
const std::vector<SStatChemPoint> kFirstPoints = {{52.5, 21.375}, {101.25, 24.5}, {203.75, 27.625}, {301.5, 30.125}};
const std::vector<SStatChemPoint> kRepeatPoints = {{50.25, 3.125}, {99.5, 5.875}, {199.75, 9.625}};

// The intercept of the least-squares line through the points (mmol/g over
// kPa) and its standard error.
std::pair<double, double> StatChemIntercept(const std::vector<SStatChemPoint>& points) {
  const double n = static_cast<double>(points.size());
  double sx = 0, sy = 0;
  for (const auto& p : points) sx += p.mmHg * kKPaPerMmHg, sy += p.umolPerGram / 1000;
  const double mx = sx / n, my = sy / n;
  double sxx = 0, sxy = 0;
  for (const auto& p : points) {
    const double dx = p.mmHg * kKPaPerMmHg - mx;
    sxx += dx * dx;
    sxy += dx * (p.umolPerGram / 1000 - my);
  }
  const double slope = sxy / sxx, intercept = my - slope * mx;
  double ssr = 0;
  for (const auto& p : points) {
    const double r = p.umolPerGram / 1000 - (intercept + slope * p.mmHg * kKPaPerMmHg);
    ssr += r * r;
  }
  return {intercept, std::sqrt(ssr / (n - 2) * (1 / n + mx * mx / sxx))};
}

}  // namespace

TEST(StatChemReportEndToEnd, ImportedPointsReachTheIsothermReport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pd.SMP";
  const std::string points = box.Data() + "/pd-points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
    for (const auto& p : kFirstPoints) t << p.mmHg << '\t' << p.umolPerGram << '\n';
    t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
    for (const auto& p : kRepeatPoints) t << p.mmHg << '\t' << p.umolPerGram << '\n';
  }
  const std::string made = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pd on carbon\ntype 4002 0.25\nview 1\ntab Analysis Conditions\n"
          "cell 1479 0 4 10\nanswer " + points + "\ncommand 50040\ntab Report Options\nread 1221\n"
          "check 1221 Isotherm on\ncheck 1221 Difference on\ncheck 1221 Sinfelt on\ncheck 1221 Langmuir on\n"
          "check 1221 Options on\ncheck 1221 Sample Log on\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out");
  ExpectEveryStatChemReportStep(made);
  // A new sample's report options select nothing.
  EXPECT_NE(made.find("entries: [ ] Isotherm; [ ] Difference Analysis"), std::string::npos) << made;
  ASSERT_FALSE(Slurp(sample).empty()) << made;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(spec, HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid() && s->GetChemStatCollectedData());
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 4u);
    EXPECT_EQ(s->GetChemStatCollectedData()->GetRepeatTable().GetCount(), 3u);
  }
  CFileManager::Destroy();

  // Reopened: the tick kept; the report from the saved sample on screen,
  // then as PDF, XLS and XML.
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS"),
                    xml = box.File("report.XML");
  const std::string said = RunStatChemReportScript(
      box,
      "open " + sample + "\ntab Report Options\nread 1221\nclick 1428\nreportshown\nreporttext " + screen +
          "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls +
          "\nanswer " + xml + "\nreportbutton 107\nwait " + xml + "\nclose\n",
      "report.out");
  ExpectEveryStatChemReportStep(said);
  EXPECT_NE(said.find("entries: [x] Isotherm; [x] Difference Analysis; [x] Sinfelt Analysis; "
                      "[x] Langmuir Surface Area Report; [ ] Freundlich Report; [ ] Temkin Report; [ ] User-Defined Report; [x] Options; [x] Sample Log"),
            std::string::npos)
      << said;
  EXPECT_TRUE(zadtest::ReportShown(said, sample, "")) << said;

  const std::string onScreen = Slurp(screen);
  const std::string inPdf = StatChemShell("pdftotext -layout '" + pdf + "' -");
  const std::string cells = StatChemShell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n      print(repr(c.value))\" '" +
      xls + "'");
  const std::string inXml = Slurp(xml);
  // The header and the titles.
  for (const std::string* text : {&onScreen, &inPdf, &cells, &inXml}) {
    EXPECT_NE(text->find("Pd on carbon"), std::string::npos) << *text;
    EXPECT_NE(text->find("Isotherm"), std::string::npos) << *text;
  }
  // A page per ticked report, under its title.
  for (const char* title : {"Isotherm Tabular Report", "Isotherm Plot", "Metal Data (difference method)",
                            "Difference analysis points", "Metal Data (Sinfelt method)", "Langmuir", "Sample Information",
                            "Filler rod", "Sample Log"})
    EXPECT_NE(inPdf.find(title), std::string::npos) << title << "\n" << inPdf;
  EXPECT_NE(inPdf.find("Sample mass"), std::string::npos) << inPdf;
  // The options report prints the analysis conditions' settings under their
  // heading (the heading stood alone): the evacuations, the target
  // pressures, the preparation and each option record.
  {
    const size_t conditions = inPdf.find("Analysis Conditions");
    ASSERT_NE(conditions, std::string::npos) << inPdf;
    size_t at = conditions;
    for (const char* row : {"Evacuation before the analysis 0.50 h", "Second evacuation time", "Target Pressures",
                            "Preparation", "Evacuation time 0.10 h", "Free space from", "Heating rate",
                            "Absolute pressure tolerance", "Backfill the sample"}) {
      at = inPdf.find(row, at);
      ASSERT_NE(at, std::string::npos) << row << "\n" << inPdf.substr(conditions);
    }
  }
  // The Sinfelt uptake: the first isotherm's intercept less the repeat's,
  // their errors added in quadrature.
  {
    const auto [first, firstError] = StatChemIntercept(kFirstPoints);
    const auto [repeat, repeatError] = StatChemIntercept(kRepeatPoints);
    char line[128];
    std::snprintf(line, sizeof line, "Uptake (difference of intercepts): %.5f \xC2\xB1 %.5f mmol/g", first - repeat,
                  std::sqrt(firstError * firstError + repeatError * repeatError));
    EXPECT_NE(inPdf.find(line), std::string::npos) << line << "\n" << inPdf;
    std::snprintf(line, sizeof line, "Extrapolated uptake: %.5f \xC2\xB1 %.5f mmol/g", first, firstError);
    EXPECT_NE(inPdf.find(line), std::string::npos) << line;
    // The slope in the user's units, with them.
    const std::regex slope("Slope: [-0-9.]+ \xC2\xB1 [0-9.]+ mmol/g/kPa");
    EXPECT_TRUE(std::regex_search(inPdf, slope)) << inPdf;
  }
  EXPECT_NE(inPdf.find("0.2500 g"), std::string::npos) << inPdf;
  // Every imported point in the user's units (kPa, mmol/g) as the tables
  // print them: pressures to 7 places (within the conversion's own
  // precision), quantities to 5.
  auto expectPoints = [](const std::string& text, const char* where) {
    for (const auto* set : {&kFirstPoints, &kRepeatPoints})
      for (const SStatChemPoint& p : *set) {
        EXPECT_TRUE(ShowsNumber(text, p.mmHg * kKPaPerMmHg, 2e-6 * p.mmHg * kKPaPerMmHg)) << where << ": " << p.mmHg << " mmHg\n" << text;
        EXPECT_TRUE(ShowsNumber(text, p.umolPerGram / 1000, 0.6e-5)) << where << ": " << p.umolPerGram << "\n" << text;
      }
  };
  expectPoints(onScreen, "screen");
  expectPoints(inPdf, "PDF");
  expectPoints(cells, "XLS");
  EXPECT_NE(StatChemShell("xmllint --noout '" + xml + "' && echo well-formed").find("well-formed"), std::string::npos);
  // The first page as a picture, to be looked at.
  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  StatChemShell("pdftoppm -r 70 -png -f 1 -l 1 -singlefile '" + pdf + "' '" +
                plat::JoinPath(pictures, "statchem-isotherm") + "'");
}

// The difference method's graph draws a fit line over each isotherm it
// shows, the repeat one's too: in the repeat series' colour, the least-squares
// line through the repeat points in the user's units.
TEST(StatChemReportEndToEnd, DifferenceGraphDrawsTheRepeatIsothermsFitLine) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pd.SMP";
  const std::string points = box.Data() + "/pd-points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
    for (const auto& p : kFirstPoints) t << p.mmHg << '\t' << p.umolPerGram << '\n';
    t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
    for (const auto& p : kRepeatPoints) t << p.mmHg << '\t' << p.umolPerGram << '\n';
  }
  ExpectEveryStatChemReportStep(RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pd on carbon\ntype 4002 0.25\nview 1\ntab Analysis Conditions\n"
          "cell 1479 0 4 10\nanswer " + points + "\ncommand 50040\ntab Report Options\n"
          "check 1221 Difference on\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out"));
  const std::string said = RunStatChemReportScript(
      box, "open " + sample + "\ntab Report Options\nclick 1428\nreportshown\nreportlines\nclose\n", "report.out");
  ExpectEveryStatChemReportStep(said);
  std::vector<std::string> lines;
  for (size_t at = said.find("line: Difference Analysis | "); at != std::string::npos;
       at = said.find("line: Difference Analysis | ", at + 1))
    lines.push_back(said.substr(at, said.find('\n', at) - at));
  // The first, the repeat and the difference isotherm, each with its line.
  ASSERT_EQ(lines.size(), 3u) << said;
  // The lines stand in the stored units, which the axes convert as they do
  // the points: mmHg and cm3 STP/g (22.4141 cm3 STP per mmol).
  auto lineOf = [](const std::vector<SStatChemPoint>& set) {
    const double n = static_cast<double>(set.size());
    double sx = 0, sy = 0;
    for (const auto& p : set) sx += p.mmHg, sy += p.umolPerGram / 1000 * 22.4141;
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (const auto& p : set) {
      sxx += (p.mmHg - mx) * (p.mmHg - mx);
      sxy += (p.mmHg - mx) * (p.umolPerGram / 1000 * 22.4141 - my);
    }
    const double slope = sxy / sxx;
    return std::make_pair(my - slope * mx, slope);
  };
  auto shown = [](const std::string& line, const char* key) {
    const size_t at = line.find(key);
    return at == std::string::npos ? std::nan("") : std::strtod(line.c_str() + at + std::strlen(key), nullptr);
  };
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-4 * std::fabs(b); };
  const auto [repeatIntercept, repeatSlope] = lineOf(kRepeatPoints);
  const auto [firstIntercept, firstSlope] = lineOf(kFirstPoints);
  bool first = false, repeat = false;
  for (const std::string& line : lines) {
    const double a = shown(line, "y(0) "), b = shown(line, "slope ");
    repeat = repeat || (near(a, repeatIntercept) && near(b, repeatSlope));
    first = first || (near(a, firstIntercept) && near(b, firstSlope));
  }
  EXPECT_TRUE(first) << firstIntercept << " " << firstSlope << "\n" << said;
  EXPECT_TRUE(repeat) << repeatIntercept << " " << repeatSlope << "\n" << said;
  // Three lines in three colours: the repeat's is not the first's.
  std::set<std::string> colours;
  for (const std::string& line : lines) colours.insert(line.substr(line.find(" | ") + 3, 6));
  EXPECT_EQ(colours.size(), 3u) << said;
}

// A report-options file written from a sample's window opens on its own
// page with the sample's ticks, takes another tick and a change on a
// report's own options page, saves and reopens with them; a new sample's
// page loads it as its settings.
TEST(StatChemReportEndToEnd, ReportOptionsFileOpensEditsAndReopens) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string options = box.Data() + "/pd.RPO";
  const std::string said = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\ntab Report Options\n"
      "check 1221 Isotherm on\nsaveas " + options + "\ncommand 1003\nopen " + options +
          "\nread 1221\ncheck 1221 Sample Log on\ncommand 1002\ncommand 1003\nopen " + options +
          "\nread 1221\nchoose 1221 Isotherm\npress 1220\nread 11014\ncheck 11014 off\npress 1\n"
          // OK closes the report's page and brings the file's window back:
          // its Save answers; closed, the change kept at its one question.
          "window\nread 1221\ncommand 1003\nreply yes\nopen " + options +
          "\nread 1221\nchoose 1221 Isotherm\npress 1220\nread 11014\npress 2\nopen " + options +
          "\ncommand 1003\nfamily 501\ncommand 1293\ntab Report Options\nanswer " + options +
          "\nchoose 1171 \u2022 Browse...\nread 1221\nclose\nreply no\n",
      "options.out");
  // The two questions asked, once each: whether to keep the file's changed
  // report page (the file named by its description, not as a sample), and
  // the changed new sample at the end.
  // "window: <title> | views: | save: on", the title the path and the
  // program that wrote the file, or, too wide for the window, the path alone
  // or cut.
  const std::string label = zadtest::Text(2161) + " Zadoravo Chemi";
  bool optionsWindow = false;
  for (const std::string& line : zadtest::LinesStarting(said, "window: ")) {
    const std::string title = line.substr(8, line.find(" | ") - 8);
    if ((title == options + " " + label ||
         (title.rfind(options + " ", 0) != 0 && zadtest::ShowsPath(title, options))) &&
        line.find(" | views: | save: on") != std::string::npos)
      optionsWindow = true;
  }
  EXPECT_TRUE(optionsWindow) << said;
  // The settings combo's Browse proposes report-options files.
  EXPECT_NE(said.find("filter: Report option files (*.RPO) | folder: "), std::string::npos) << said;
  EXPECT_EQ(said.find("name: *.STB"), std::string::npos) << said;
  std::string steps = said;
  for (const std::string& question : {zadtest::ChangedQuestion(said, options, label),
                                     std::string("box: Untitled 2 has been changed.")}) {
    ASSERT_FALSE(question.empty()) << said;
    ASSERT_NE(steps.find(question), std::string::npos) << question << "\n" << said;
    steps.erase(steps.find(question), question.size());
    EXPECT_EQ(steps.find(question), std::string::npos) << question << "\n" << said;
  }
  ExpectEveryStatChemReportStep(steps);
  ASSERT_FALSE(Slurp(options).empty()) << said;
  const size_t opened = said.find("entries: [x] Isotherm; [ ] Difference Analysis; [ ] Sinfelt "
                                  "Analysis; [ ] Langmuir Surface Area Report; [ ] Freundlich Report; [ ] Temkin Report; [ ] User-Defined Report; [ ] Options; [ ] Sample Log");
  EXPECT_NE(opened, std::string::npos) << said;
  EXPECT_NE(said.find("[x] Isotherm; [ ] Difference Analysis; [ ] Sinfelt Analysis; [ ] Langmuir "
                      "Surface Area Report; [ ] Freundlich Report; [ ] Temkin Report; [ ] User-Defined Report; [ ] Options; [x] Sample Log",
                      opened),
            std::string::npos)
      << said;
  // The isotherm report's own page, opened from the list, keeps its change
  // in the file.
  const size_t first = said.find("read: 11014 | enabled | on");
  EXPECT_NE(first, std::string::npos) << said;
  EXPECT_NE(said.find("read: 11014 | enabled | off", first), std::string::npos) << said;
  // A new sample takes the file's settings from the combo of its page.
  const size_t loaded = said.find("choose: 1171");
  ASSERT_NE(loaded, std::string::npos) << said;
  EXPECT_NE(said.find("entries: [x] Isotherm; [ ] Difference Analysis; [ ] Sinfelt Analysis; "
                      "[ ] Langmuir Surface Area Report; [ ] Freundlich Report; [ ] Temkin Report; [ ] User-Defined Report; [ ] Options; [x] Sample Log",
                      loaded),
            std::string::npos)
      << said;
}

namespace {

// A catalyst's two isotherms in mmHg and µmol/g: 30 µmol/g of strong
// uptake plus a weak linear term in the first, the weak term alone in the
// repeat; a small scatter keeps the fits' errors apart from zero.
const std::vector<double> kSynthPressures = {5, 10, 20, 40, 60, 80, 100, 150, 200, 300};

std::vector<SStatChemPoint> SynthFirst() {
  std::vector<SStatChemPoint> v;
  for (size_t i = 0; i < kSynthPressures.size(); ++i)
    v.push_back({kSynthPressures[i], 30 + 0.09 * kSynthPressures[i] + (i % 2 ? 0.2 : -0.2)});
  return v;
}

std::vector<SStatChemPoint> SynthRepeat() {
  std::vector<SStatChemPoint> v;
  for (size_t i = 0; i < kSynthPressures.size(); ++i)
    v.push_back({kSynthPressures[i], 0.09 * kSynthPressures[i] + (i % 3 ? 0.1 : -0.15)});
  return v;
}

// The points as File > Import Chemisorption Points reads them; the first
// isotherm's row `duplicate` (or none) is written twice.
void WriteStatChemPoints(const std::string& path, const std::vector<SStatChemPoint>& first,
                         const std::vector<SStatChemPoint>& repeat, int duplicate = -1) {
  std::ofstream t(path, std::ios::binary);
  t.precision(10);
  t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
  for (size_t i = 0; i < first.size(); ++i) {
    t << first[i].mmHg << '\t' << first[i].umolPerGram << '\n';
    if (static_cast<int>(i) == duplicate) t << first[i].mmHg << '\t' << first[i].umolPerGram << '\n';
  }
  t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
  for (const auto& p : repeat) t << p.mmHg << '\t' << p.umolPerGram << '\n';
}

// A new sample in the program from the points, with the given reports
// ticked, saved under the name.
void MakeStatChemSample(CProgramSandbox& box, const std::string& points, const std::string& sample,
                        const std::string& description, const std::vector<std::string>& ticks,
                        const std::string& name) {
  std::string script = "family 501\ncommand 1293\ntype 1012 " + description + "\ntype 4002 0.25\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\nanswer " +
                       points + "\ncommand 50040\ntab Report Options\n";
  for (const std::string& t : ticks) script += "check 1221 " + t + " on\n";
  script += "saveas " + sample + "\ncommand 1003\nclose\n";
  ExpectEveryStatChemReportStep(RunStatChemReportScript(box, script, name));
  ASSERT_FALSE(Slurp(sample).empty());
}

// The settings file with a key of its private section set (added or
// replaced).
void SetPrivateSetting(const std::string& ini, const std::string& key, const std::string& value) {
  std::istringstream in(Slurp(ini));
  std::string out, line;
  bool inPrivate = false, done = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      if (inPrivate && !done) out += key + "=" + value + "\n", done = true;
      inPrivate = line == "[private]";
    }
    if (inPrivate && line.rfind(key + "=", 0) == 0) {
      if (!done) out += key + "=" + value + "\n", done = true;
      continue;
    }
    out += line + "\n";
  }
  if (!done) out += (inPrivate ? "" : "[private]\n") + key + "=" + value + "\n";
  plat::WriteFileAtomic(ini, out);
}

// Per row of a saved sample's first and repeat analyses, the report-list
// ids of the reports the point is left out of.
std::vector<std::vector<ReportID>> StoredExclusions(const std::string& sample, bool repeat = false) {
  std::vector<std::vector<ReportID>> out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    if (s && s->IsValid() && s->GetChemStatCollectedData()) {
      CollectedData* d = s->GetChemStatCollectedData();
      const auto& t = repeat ? d->GetRepeatTable() : d->GetFirstTable();
      for (uint16_t i = 0; i < t.GetCount(); ++i) {
        std::vector<ReportID> ids;
        for (uint16_t k = 0; k < t.GetRow(i).GetReportIdCount(); ++k) ids.push_back(t.GetRow(i).GetReportId(k));
        out.push_back(ids);
      }
    }
  }
  CFileManager::Destroy();
  return out;
}

std::string StatChemLineWith(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

// A restricted user sees the Sinfelt editor's isotherm and its range and
// changes neither: the range end does not move, a Ctrl+click excludes no
// point, and the sample keeps its exclusions.
TEST(StatChemReportEndToEnd, ARestrictedUserCanNeitherDragTheRangeNorExcludeAPoint) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/restricted.SMP", points = box.Data() + "/restricted.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat(), 2);
  MakeStatChemSample(box, points, sample, "Pt on alumina", {"Sinfelt"}, "made.out");
  const std::vector<std::vector<ReportID>> before = StoredExclusions(sample);
  ASSERT_FALSE(before.empty());
  SetPrivateSetting(box.Ini(), "MainWinPos", "1 0 1 -1 -1 -1 -1 0 0 1400 1000");
  SetPrivateSetting(box.Ini(), "RestrictUser", "1");
  const double x40 = 40 * kKPaPerMmHg;
  const std::string run = RunStatChemReportScript(
      box, "open " + sample + "\nwindow\nview Sinfelt Analysis\nctrlclick " + std::to_string(x40) + "\nview 0\nclose\n",
      "run.out");
  EXPECT_NE(run.find("view: Sinfelt Analysis"), std::string::npos) << run;
  EXPECT_NE(run.find("ctrlclick: point 3"), std::string::npos) << run;
  EXPECT_EQ(run.find("box:"), std::string::npos) << "nothing changed, nothing to save\n" << run;
  EXPECT_EQ(StoredExclusions(sample), before) << run;
}

// The Sinfelt report's interactive editor in the real program, over a
// sample whose first isotherm holds a duplicate row: the fit range dragged
// on the analysis graph and a point Ctrl+clicked out of the isotherm change
// the results at once; saved and reopened, the editor shows the same
// results, the exclusion sits on the collected row the point came from, and
// the window opened at 950 x 700 (its size setting held no size) and keeps
// the size it was given.
TEST(StatChemReportEndToEnd, DraggedRangeAndExcludedPointSurviveASave) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/dup.SMP", points = box.Data() + "/dup.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat(), 2);
  MakeStatChemSample(box, points, sample, "Pt on alumina", {"Sinfelt"}, "made.out");
  // The import keeps the duplicate row.
  ASSERT_EQ(StoredExclusions(sample).size(), kSynthPressures.size() + 1);

  // A main window large enough for the editor's own size; no size stored.
  SetPrivateSetting(box.Ini(), "MainWinPos", "1 0 1 -1 -1 -1 -1 0 0 1400 1000");
  SetPrivateSetting(box.Ini(), "ChemiReportSize", "abc");
  const std::string before = box.File("before.txt"), dragged = box.File("dragged.txt"),
                    clicked = box.File("clicked.txt"), picture = box.File("sinfelt-editor.png");
  const double x40 = 40 * kKPaPerMmHg;
  const std::string run = RunStatChemReportScript(
      box,
      "open " + sample + "\nwindow\nview Sinfelt Analysis\nframesize\ninteractivetext " + before +
          "\nrange 0 15 250\ninteractivetext " + dragged + "\nctrlclick " + std::to_string(x40) +
          "\ninteractivetext " + clicked + "\ngrab " + picture + "\nclick 1422\nresize 1000 720\nview 0\nclose\n",
      "run.out");
  ExpectEveryStatChemReportStep(run);
  EXPECT_NE(run.find("views: Overview | Edit | Isotherm | Difference Analysis | Sinfelt Analysis"),
            std::string::npos)
      << run;
  EXPECT_NE(run.find("view: Sinfelt Analysis"), std::string::npos) << run;
  EXPECT_NE(run.find("framesize: 950 700"), std::string::npos) << run;
  // The clicked point: 40 mmHg, the fourth drawn point (the duplicate at
  // 20 mmHg is drawn once).
  EXPECT_NE(run.find("ctrlclick: point 3"), std::string::npos) << run;

  // Each change recomputed the results.
  const std::string uptake = "Uptake (difference of intercepts):";
  const std::string a = StatChemLineWith(Slurp(before), uptake), b = StatChemLineWith(Slurp(dragged), uptake),
                    c = StatChemLineWith(Slurp(clicked), uptake);
  ASSERT_FALSE(a.empty()) << Slurp(before);
  EXPECT_NE(a, b) << Slurp(dragged);
  EXPECT_NE(b, c) << Slurp(clicked);
  // The dragged fit range against the least-squares lines of the points
  // inside it (15 to 250 mmHg) less the excluded point: a first point is
  // left out of the first isotherm only, the repeat keeps its point at
  // that pressure.
  {
    std::vector<SStatChemPoint> first, repeat;
    for (const auto& p : SynthFirst())
      if (p.mmHg >= 15 && p.mmHg <= 250 && p.mmHg != 40) first.push_back(p);
    for (const auto& p : SynthRepeat())
      if (p.mmHg >= 15 && p.mmHg <= 250) repeat.push_back(p);
    const auto [f, fe] = StatChemIntercept(first);
    const auto [r, re] = StatChemIntercept(repeat);
    char line[128];
    std::snprintf(line, sizeof line, "%.5f \xC2\xB1 %.5f mmol/g", f - r, std::sqrt(fe * fe + re * re));
    EXPECT_NE(c.find(line), std::string::npos) << line << "\n" << c;
  }

  // Saved: the Sinfelt report's exclusion (list id 1007) on collected row 4
  // (40 mmHg), none elsewhere and none on the repeat isotherm; the
  // duplicate row before it did not move the flag.
  const std::vector<std::vector<ReportID>> first = StoredExclusions(sample);
  const std::vector<std::vector<ReportID>> repeat = StoredExclusions(sample, true);
  ASSERT_EQ(first.size(), kSynthPressures.size() + 1);
  ASSERT_EQ(repeat.size(), kSynthPressures.size());
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i], i == 4 ? std::vector<ReportID>{1007} : std::vector<ReportID>{}) << i;
  for (size_t i = 0; i < repeat.size(); ++i)
    EXPECT_EQ(repeat[i], std::vector<ReportID>{}) << i;
  // The size the user gave the window, not the one it opened at.
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "ChemiReportSize"), "1000 720") << Slurp(box.Ini());

  // Reopened: the editor shows the saved range and exclusion.
  const std::string reopened = box.File("reopened.txt");
  const std::string again = RunStatChemReportScript(
      box, "open " + sample + "\nview Sinfelt Analysis\nframesize\ninteractivetext " + reopened + "\nclose\n",
      "again.out");
  ExpectEveryStatChemReportStep(again);
  EXPECT_NE(again.find("framesize: 1000 720"), std::string::npos) << again;
  EXPECT_EQ(StatChemLineWith(Slurp(reopened), uptake), c) << Slurp(reopened);
  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  StatChemShell("cp '" + picture + "' '" + pictures + "/'");
}

namespace {

// The pages of a PDF as pdftotext gives them, one text per page.
std::vector<std::string> StatChemPdfPages(const std::string& pdf) {
  const std::string text = StatChemShell("pdftotext -layout '" + pdf + "' -");
  std::vector<std::string> pages;
  size_t from = 0;
  for (size_t at = text.find('\f'); at != std::string::npos; from = at + 1, at = text.find('\f', from))
    pages.push_back(text.substr(from, at - from));
  if (from < text.size() && text.find_first_not_of(" \n", from) != std::string::npos) pages.push_back(text.substr(from));
  return pages;
}

size_t StatChemCount(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

// A sample made in the program from synthetic isotherms, with three
// overlays chosen on its Report Options page: one that can be used, one
// whose file is gone by the time of the report and one whose file is
// damaged. The report in the program names both failures on a messages
// page in front, and gives the isotherm, difference and Sinfelt reports
// their pages. The overlay reported alone collects no message and gets no
// messages page.
TEST(StatChemReportEndToEnd, OverlaysMissingAndDamagedAreNamedOnTheMessagesPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/synth.TXT", sample = box.Data() + "/main.SMP",
                    overlay = box.Data() + "/overlay.SMP", gone = box.Data() + "/gone.SMP",
                    damaged = box.Data() + "/damaged.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  const std::vector<std::string> reports = {"Isotherm", "Difference", "Sinfelt"};
  MakeStatChemSample(box, points, sample, "Pd main", reports, "main.out");
  MakeStatChemSample(box, points, overlay, "Pd overlay", reports, "overlay.out");
  const std::string whole = Slurp(overlay);
  plat::WriteFileAtomic(gone, whole);
  plat::WriteFileAtomic(damaged, whole);

  // The three overlays chosen on the page, saved.
  const std::string chose = RunStatChemReportScript(
      box,
      "open " + sample + "\ntab Report Options\nanswer \"" + overlay + "\" \"" + gone + "\" \"" + damaged +
          "\"\npress 1217\nclick 1422\nclose\n",
      "chose.out");
  ExpectEveryStatChemReportStep(chose);
  // Then one file goes and one is damaged (cut short).
  std::remove(gone.c_str());
  plat::WriteFileAtomic(damaged, whole.substr(0, whole.size() / 2));

  const std::string pdf = box.File("overlays.PDF"), screen = box.File("overlays.txt"), xls = box.File("overlays.XLS");
  const std::string said = RunStatChemReportScript(
      box,
      "open " + sample + "\nclick 1428\nreportshown\nreporttext " + screen + "\nanswer " + pdf +
          "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n",
      "report.out");
  // One message for each failed overlay on the page, no message box.
  ExpectEveryStatChemReportStep(said);
  // A messages page, two isotherm pages, three for each dispersion method.
  EXPECT_TRUE(zadtest::ReportShown(said, sample, "9")) << said;
  const std::vector<std::string> pages = StatChemPdfPages(pdf);
  ASSERT_EQ(pages.size(), 9u) << said;
  auto flat = [](const std::string& t) {
    std::string f;
    for (char c : t)
      if (c == ' ' || c == '\n') {
        if (!f.empty() && f.back() != ' ') f += ' ';
      } else {
        f += c;
      }
    return f;
  };
  const std::string first = flat(pages[0]);
  EXPECT_NE(first.find(zadtest::Text(5072)), std::string::npos) << first;
  EXPECT_EQ(StatChemCount(first, "gone.SMP was not found"), 1u) << first;
  EXPECT_EQ(StatChemCount(first, "damaged.SMP was not found"), 1u) << first;
  // The pages in the list's order under the titles of their outputs (the
  // workbook's sheets are named after them).
  const std::string sheets = StatChemShell(
      "/usr/bin/python3 -c \"import sys, xlrd\nfor s in xlrd.open_workbook(sys.argv[1]).sheets(): print(s.name)\" '" +
      xls + "'");
  // (A title over 31 characters keeps its beginning up to a word and "...".)
  EXPECT_EQ(sheets, "Messages\nIsotherm Tabular Report\nIsotherm Plot\nDifference Method Summary\n"
                    "Difference Method Tabular...\nDifference Method Graph\nSinfelt Method Summary\n"
                    "Sinfelt Method Tabular Report\nSinfelt Method Graph\n");
  const std::string text = Slurp(screen);
  // The page headers count the pages.
  EXPECT_NE(flat(pages[8]).find("Page 9 of 9"), std::string::npos);
  EXPECT_NE(text.find("Page 9"), std::string::npos) << text;

  // Nothing to say: the overlay reported alone has no messages page.
  const std::string alone = RunStatChemReportScript(
      box, "open " + overlay + "\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n", "alone.out");
  ExpectEveryStatChemReportStep(alone);
  EXPECT_NE(alone.find("| pages: 8"), std::string::npos) << alone;
  EXPECT_EQ(Slurp(screen).find(zadtest::Text(5072)), std::string::npos) << Slurp(screen);
}

namespace {

// The numbers of the isotherm table's first-analysis quantity column, in the
// order of the report window's text (one per pressure of the points).
std::vector<double> StatChemIsothermQuantities(const std::string& reportText,
                                               const std::vector<SStatChemPoint>& points) {
  std::vector<double> out;
  std::istringstream in(reportText);
  std::string line;
  size_t next = 0;
  while (std::getline(in, line) && next < points.size()) {
    const std::vector<double> n = NumbersIn(line);
    if (n.size() >= 2 && std::fabs(n[0] - points[next].mmHg * kKPaPerMmHg) < 5e-3) {
      out.push_back(n[1]);
      ++next;
    }
  }
  return out;
}

}  // namespace

// The isotherm report's interactive editor in the real program: a sample
// made from imported points opens the editor as a view of its window; the
// sample mass and an entered free space typed into it recompute both
// isotherm graphs at once; saved and reopened, the sample keeps both, and
// its isotherm report computes with them: the mass doubled halves every
// quantity, the free space takes p/760 · V of gas from each dose.
TEST(StatChemReportEndToEnd, IsothermEditorMassAndFreeSpaceRecomputeAndAreSaved) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/iso.SMP", points = box.Data() + "/iso.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  MakeStatChemSample(box, points, sample, "Pt on silica", {"Isotherm"}, "made.out");
  SetPrivateSetting(box.Ini(), "MainWinPos", "1 0 1 -1 -1 -1 -1 0 0 1400 1000");

  const std::string before = box.File("before.txt"), after = box.File("after.txt"),
                    picture = box.File("isotherm-editor.png");
  const std::string run = RunStatChemReportScript(
      box,
      "open " + sample + "\nwindow\nview Isotherm\nframesize\nread 14324\nread 14306\nread 14308\ninteractivetext " + before +
          "\ntype 14324 0.5\ntype 14306 2\nread 14306\ninteractivetext " + after + "\ngrab " + picture +
          "\nclick 1422\nview 0\nclose\n",
      "run.out");
  ExpectEveryStatChemReportStep(run);
  EXPECT_NE(run.find("views: Overview | Edit | Isotherm | "), std::string::npos) << run;
  EXPECT_NE(run.find("view: Isotherm"), std::string::npos) << run;
  // The sample's free space as the import left it: the conditions' 20 cm³,
  // entered.
  EXPECT_NE(run.find("read: 14306 | enabled | text: 20.0000"), std::string::npos) << run;
  EXPECT_NE(run.find("framesize: 950 700"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 14324 | enabled | text: 0.2500"), std::string::npos) << run;
  // The conditions page follows every edit.
  const std::string mass = "Sample mass", space = "Free space";
  EXPECT_NE(StatChemLineWith(Slurp(before), mass).find("0.2500"), std::string::npos) << Slurp(before);
  EXPECT_NE(StatChemLineWith(Slurp(after), mass).find("0.5000"), std::string::npos) << Slurp(after);
  EXPECT_NE(StatChemLineWith(Slurp(after), space), StatChemLineWith(Slurp(before), space)) << Slurp(after);

  // Reopened: the sample holds the new mass and free space, and its
  // isotherm report uses them.
  const std::string report = box.File("report.txt");
  const std::string again = RunStatChemReportScript(
      box, "open " + sample + "\nview 0\nread 4002\nclick 1428\nreportshown\nreporttext " + report + "\nclose\n",
      "again.out");
  ExpectEveryStatChemReportStep(again);
  EXPECT_NE(again.find("read: 4002 | enabled | text: 0.5000"), std::string::npos) << again;
  const std::vector<SStatChemPoint> synth = SynthFirst();
  const std::vector<double> q = StatChemIsothermQuantities(Slurp(report), synth);
  ASSERT_EQ(q.size(), synth.size()) << Slurp(report);
  // µmol per cm³ STP, as the units convert them; the import made the doses
  // that give the points back with the conditions' 20 cm³ of free space.
  const double umolPerCc = 1 / 0.0224141;
  for (size_t i = 0; i < q.size(); ++i) {
    const SStatChemPoint& p = synth[i];
    const double dosed = p.umolPerGram * 0.25;  // µmol adsorbed on 0.25 g
    const double expected = (dosed - p.mmHg / 760 * (2 - 20) * umolPerCc) / 0.5;
    EXPECT_NEAR(q[i], expected / 1000, 5e-5) << i << "\n" << Slurp(report);
  }
  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  StatChemShell("cp '" + picture + "' '" + pictures + "/'");
}

// A new sample whose points were just imported is reported as a person
// goes about it: the Report button and the report views are offered at
// once; pressed, the button asks to
// save the sample first, saves it under the name given and shows the
// report; the window is then left with nothing unsaved, whichever page
// was shown (the preparation page's task list, refilled after the save,
// marked the window changed again).
TEST(StatChemReportEndToEnd, ANewSamplesImportedPointsAreReportedFromItsFirstSave) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/first.TXT", sample = box.Data() + "/first.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  const std::string said = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\ntype 1012 Pt first\ntype 4002 0.25\nwindow\nview 1\ntab Analysis Conditions\n"
          "cell 1479 0 4 10\nanswer " + points + "\ncommand 50040\nwindow\ntab Report Options\n"
          "check 1221 Isotherm on\nanswer " + sample + "\nclick 1428\nreply yes\nreportshown\nclose\n",
      "first.out");
  const std::vector<std::string> windows = zadtest::LinesStarting(said, "window: ");
  ASSERT_EQ(windows.size(), 2u) << said;
  EXPECT_NE(windows[0].find("| report: off"), std::string::npos) << said;
  EXPECT_NE(windows[1].find("| report: on"), std::string::npos) << said;
  // The report views are in the chooser as soon as the points are in.
  EXPECT_NE(windows[1].find("views: Overview | Edit | Isotherm | Difference Analysis | Sinfelt Analysis"),
            std::string::npos)
      << said;
  // The one question: save first.
  const std::vector<std::string> boxes = zadtest::LinesStarting(said, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << said;
  EXPECT_NE(boxes[0].find("Save it first?"), std::string::npos) << said;
  EXPECT_TRUE(zadtest::ReportShown(said, sample, "2")) << said;
  for (const char* bad : {"greyed:", "no control", "not offered", "failed ", "popup:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  ASSERT_EQ(StoredExclusions(sample).size(), kSynthPressures.size());
}

// The options windows of the model reports, opened from the Report Options
// page: each is named after its form and opens large enough to show it
// (they opened as small untitled windows, the form scrolling behind). The
// range of an isotherm plot is greyed while its automatic scale is ticked,
// the plot off or on (the Freundlich and Temkin windows offered the range
// of an automatic scale while the plot was off; ticking the Langmuir
// window's isotherm plot offered its range though the scale was
// automatic).
TEST(StatChemReportEndToEnd, ModelOptionsWindowsShowTheirFormAndGreyAnAutomaticRange) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/models.TXT", sample = box.Data() + "/models.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  MakeStatChemSample(box, points, sample, "Pt models", {"Langmuir", "Freundlich", "Temkin"}, "made.out");
  SetPrivateSetting(box.Ini(), "MainWinPos", "1 0 1 -1 -1 -1 -1 0 0 1400 1000");
  std::string script = "open " + sample + "\nview 1\ntab Report Options\nread 11161\n";
  for (const char* report : {"Freundlich", "Temkin", "Langmuir Surface Area Report"})
    script += std::string("choose 1221 ") + report + "\npress 1220\nwindow\nframesize\nread 11042\ncheck 11015 on\n"
              "read 11042\ncheck 11040 off\nread 11042\npress 1\n";
  script += "command 1003\nreply no\nclose\n";
  const std::string said = RunStatChemReportScript(box, script, "options.out");
  for (const char* bad : {"greyed:", "no control", "not offered", "failed ", "popup:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  // The filler rod's diameter on the page itself, labelled in full (the
  // longer wording of the report's table was cut off).
  EXPECT_NE(said.find("read: 11161 | enabled | text: Inside diameter:"), std::string::npos) << said;
  const std::vector<std::string> windows = zadtest::LinesStarting(said, "window: ");
  ASSERT_EQ(windows.size(), 3u) << said;
  EXPECT_EQ(windows[0].rfind("window: Freundlich Report Options |", 0), 0u) << said;
  EXPECT_EQ(windows[1].rfind("window: Temkin Report Options |", 0), 0u) << said;
  EXPECT_EQ(windows[2].rfind("window: Langmuir Report Options |", 0), 0u) << said;
  for (const std::string& size : zadtest::LinesStarting(said, "framesize: ")) {
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "framesize: %d %d", &w, &h), 2) << size;
    EXPECT_GT(w, 600) << size;
    EXPECT_GT(h, 450) << size;
  }
  // Per window: greyed with the plot off and the scale automatic, still
  // greyed once the plot is on, typed into once the automatic scale is off.
  const std::vector<std::string> reads = zadtest::LinesStarting(said, "read: 11042 | ");
  ASSERT_EQ(reads.size(), 9u) << said;
  for (size_t i = 0; i < reads.size(); ++i)
    EXPECT_EQ(reads[i].rfind(i % 3 == 2 ? "read: 11042 | enabled" : "read: 11042 | greyed", 0), 0u) << i << "\n" << said;
}

namespace {

// The dispersion oracle's answers for the points (mmHg, µmol/g), the
// stoichiometry and the metal: 1 % of platinum (195.09 g/mol, 0.0800 nm²,
// 21.45 g/cm³), all of it reduced.
std::vector<double> PlatinumOracle(const std::vector<SStatChemPoint>& first, const std::vector<SStatChemPoint>& repeat,
                                   double factor) {
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  {
    std::ofstream q(in);
    q.precision(17);
    for (const auto& p : first) q << "F " << p.mmHg << ' ' << p.umolPerGram * 0.022414 << '\n';
    for (const auto& p : repeat) q << "R " << p.mmHg << ' ' << p.umolPerGram * 0.022414 << '\n';
    q << "M " << factor << ' ' << 0.01 / 195.09 << ' ' << 0.01 << ' ' << 0.08 << ' ' << 21.45 << '\n';
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_dispersion_oracle.py");
  std::vector<double> out;
  std::istringstream answers(StatChemShell("/usr/bin/python3 '" + script + "' < '" + in + "'"));
  for (double v; answers >> v;) out.push_back(v);
  return out;
}

}  // namespace

// A new sample of 1 % platinum on alumina as a person sets it up: the
// metal loading typed into the metal table, the analysis gas chosen on the
// conditions page among the gases the program ships (carbon monoxide, then
// hydrogen), points imported, the Sinfelt report ticked and shown. Its
// dispersion, metallic area and crystallite size are the oracle's with the
// gas's stoichiometry (one CO, two H atoms a platinum atom), and the page
// header names the gas.
TEST(StatChemReportEndToEnd, DispersionOfTheGasChosenOnTheConditionsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/pt.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  const struct {
    const char* gas;
    const char* mnemonic;
    double factor;
  } gases[] = {{"Carbon monoxide", "CO", 1}, {"Hydrogen", "H2", 2}};
  std::vector<double> dispersions;
  for (const auto& g : gases) {
    SCOPED_TRACE(g.gas);
    const std::string sample = box.Data() + "/pt-" + std::string(g.gas).substr(0, 2) + ".SMP";
    const std::string report = box.File(std::string(g.gas).substr(0, 2) + ".txt");
    const std::string picture = box.File("statchem-gas-" + std::string(g.mnemonic) + ".png");
    const std::string said = RunStatChemReportScript(
        box,
        "family 501\ncommand 1293\nview 1\ntype 1012 1% Pt/alumina\ntype 4002 0.25\nclick 502\nwindow\n"
        "cell 1479 6 4 1\ncell 1479 6 5 100\ncommand 1003\nwindow\n"
        "tab Analysis Conditions\nread 130\nchoose 130 " + std::string(g.gas) + "\nread 130\ncell 1479 0 4 10\ngrab " +
            picture + "\n"
        "answer " + points + "\ncommand 50040\ntab Report Options\ncheck 1221 Sinfelt on\nsaveas " + sample +
            "\nclick 1428\nreportshown\nreporttext " + report + "\nclose\n",
        std::string(g.gas).substr(0, 2) + ".out");
    for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
      EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
    if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
      plat::WriteFileAtomic(std::string(keep) + "/statchem-gas-" + g.mnemonic + ".png", Slurp(picture));
    // The gas was chosen from the list of the shipped gases.
    EXPECT_NE(said.find("read: 130 | enabled | text: " + std::string(g.gas)), std::string::npos) << said;
    EXPECT_TRUE(zadtest::ReportShown(said, sample, "")) << said;
    const std::string text = Slurp(report);
    SCOPED_TRACE(text);
    // The header names the gas by its mnemonic.
    EXPECT_NE(StatChemLineWith(text, "Adsorptive").find(g.mnemonic), std::string::npos);
    // The header's pair of the filler rod (on in a new sample; smoothing,
    // which the pair showed before, is off) and the analysis temperature of
    // the conditions the points were imported with.
    EXPECT_NE(StatChemLineWith(text, "Filler rod").find("Yes"), std::string::npos);
    EXPECT_NE(StatChemLineWith(text, "Analysis temperature").find("323.1 K"), std::string::npos);
    const std::vector<double> o = PlatinumOracle(SynthFirst(), SynthRepeat(), g.factor);
    ASSERT_EQ(o.size(), 11u) << "python3 oracle with numpy";
    // The difference of the intercepts, the last block of the summary.
    const size_t difference = text.rfind("Difference");
    ASSERT_NE(difference, std::string::npos);
    const std::string block = text.substr(difference);
    auto value = [&](const std::string& label) {
      const std::vector<double> n = NumbersIn(StatChemLineWith(block, label).substr(label.size()));
      return n.empty() ? -1.0 : n.front();
    };
    EXPECT_NEAR(value("Metal dispersion:"), o[6], 1e-4 * o[6] + 6e-5);
    EXPECT_NEAR(value("Metallic surface area per gram metal:"), o[7], 1e-4 * o[7] + 6e-5);
    EXPECT_NEAR(value("Crystallite size (sphere or hemisphere):"), o[8], 1e-4 * o[8] + 6e-5);
    EXPECT_NEAR(value("Crystallite size (cube on the support):"), o[9], 1e-4 * o[9] + 6e-5);
    EXPECT_NE(StatChemLineWith(text, "Platinum").find(g.factor == 1 ? "1.000" : "2.000"), std::string::npos);
    dispersions.push_back(value("Metal dispersion:"));
  }
  // Two hydrogen atoms a metal atom: twice the dispersion of one CO.
  ASSERT_EQ(dispersions.size(), 2u);
  EXPECT_NEAR(dispersions[1], 2 * dispersions[0], 2e-4);
}

// Points imported into a sample saved before: its Report button is offered
// at once, as on a new sample, and, the sample saved, reports the points.
TEST(StatChemReportEndToEnd, ImportIntoASavedSampleOffersReportAtOnce) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/saved.TXT", sample = box.Data() + "/saved.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  const std::string said = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nview 1\ntype 1012 Saved first\ntype 4002 0.25\ntab Report Options\n"
      "check 1221 Isotherm on\nsaveas " + sample + "\nwindow\nanswer " + points +
          "\ncommand 50040\nwindow\nclick 1422\nclick 1428\nreportshown\nclose\n",
      "saved.out");
  const std::vector<std::string> windows = zadtest::LinesStarting(said, "window: ");
  ASSERT_EQ(windows.size(), 2u) << said;
  EXPECT_NE(windows[0].find("| report: off"), std::string::npos) << said;
  EXPECT_NE(windows[1].find("| report: on"), std::string::npos) << said;
  EXPECT_TRUE(zadtest::ReportShown(said, sample, "2")) << said;
  for (const char* bad : {"greyed:", "no control", "not offered", "failed ", "popup:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
}

// A saved sample whose report is ticked on its page and not saved: Report
// asks to save it first and then reports what is ticked (it said that no
// report was selected, the file's own choice).
TEST(StatChemReportEndToEnd, ReportTickedButNotSavedIsSavedFirstAndReported) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/tick.TXT", sample = box.Data() + "/tick.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  MakeStatChemSample(box, points, sample, "Pt ticked later", {}, "made.out");
  const std::string said = RunStatChemReportScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Isotherm on\nreply yes\nclick 1428\nreportshown\nclose\n",
      "tick.out");
  const std::vector<std::string> boxes = zadtest::LinesStarting(said, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << said;
  EXPECT_NE(boxes[0].find("Save it first?"), std::string::npos) << said;
  EXPECT_TRUE(zadtest::ReportShown(said, sample, "2")) << said;
  for (const char* bad : {"greyed:", "no control", "not offered", "failed ", "popup:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
}

// The metals are the user's account of the sample, not measured data: a
// loading typed into the metal table after the points came in is taken and
// saved. Points imported into a sample marked as entered data leave it
// entered data (status 4), not an analysed sample (1).
TEST(StatChemReportEndToEnd, MetalLoadingTypedAfterTheImportAndEnteredDataKept) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/after.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  const struct {
    const char* name;
    bool entered;
    SampleStatus status;
  } cases[] = {{"analysed", false, 1}, {"entered", true, SAMPLE_STATUS_ENTERED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sample = box.Data() + "/" + c.name + ".SMP";
    const std::string said = RunStatChemReportScript(
        box,
        // The target is typed while the sample has no data: entered data
        // (status 4) lock the targets like measured ones.
        "family 501\ncommand 1293\nview 1\ntype 1012 Loading after import\ntype 4002 0.25\n"
        "tab Analysis Conditions\ncell 1479 0 4 10\n" +
            std::string(c.entered ? "tab Sample Information\npress 1075\n" : "") + "answer " + points +
            "\ncommand 50040\ntab Sample Information\nclick 502\nwindow\ncell 1479 6 4 1\ncommand 1003\nwindow\n"
            "saveas " + sample + "\nclose\n",
        std::string(c.name) + ".out");
    for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
      EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
    CFileManager::Create(CStr(u"Zadoravo"));
    {
      std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
      auto* s = dynamic_cast<CChemStatSample*>(doc.get());
      ASSERT_TRUE(s && s->IsValid() && s->GetChemStatSampleInfo()) << said;
      EXPECT_EQ(s->GetStatus(), c.status);
      EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), kSynthPressures.size());
      const MetalTable& metals = s->GetChemStatSampleInfo()->GetMetalTable();
      ASSERT_GT(metals.GetCount(), 6u);
      EXPECT_DOUBLE_EQ(metals.GetAt(6).percentOfSample.GetValue(), 1.0) << said;
    }
    CFileManager::Destroy();
  }
}

// Points imported into a sample that is open and saved lock at once what
// only a sample without analysis data may change: the description and gas
// of its conditions, before the sample is closed and opened again.
TEST(StatChemReportEndToEnd, PointsImportedIntoAnOpenSavedSampleLockItsConditionsAtOnce) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/lock.TXT", sample = box.Data() + "/lock.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  const std::string said = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nview 1\ntype 1012 Locked at once\ntype 4002 0.25\ntab Analysis Conditions\n"
      "cell 1479 0 4 10\nsaveas " + sample + "\nview 1\ntab Analysis Conditions\nread 11502\nread 130\nanswer " + points +
          "\ncommand 50040\nview 1\ntab Analysis Conditions\nread 11502\nread 130\ncell 1479 0 4 20\nclick 11510\n"
          "read 2305\nview 0\nread 10005\nread 10009\nreply yes\ncommand 1003\nclose\n",
      "lock.out");
  for (const char* id : {"11502", "130"}) {
    const std::vector<std::string> reads = zadtest::LinesStarting(said, std::string("read: ") + id + " ");
    ASSERT_EQ(reads.size(), 2u) << id << "\n" << said;
    EXPECT_NE(reads[0].find("| enabled"), std::string::npos) << id << "\n" << said;
    EXPECT_NE(reads[1].find("| greyed"), std::string::npos) << id << "\n" << said;
  }
  // The target grid refuses the edit, the task list its insert, the
  // overview its conditions file; the report options stay the user's.
  EXPECT_NE(said.find("greyed: cell 1479 0 4 20"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 2305 | greyed"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 10005 | greyed"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 10009 | enabled"), std::string::npos) << said;
  for (const char* bad : {"no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << said;
    EXPECT_EQ(s->GetStatus(), SampleStatus(1));
    EXPECT_EQ(s->GetAnalysisConditions()->pressureTable.GetCount(), 1);
  }
  CFileManager::Destroy();
}

// A sample made with Copy from sample and then given points: its sections
// and columns are those of an analysis with its free space (the copied
// conditions' free space is the one the points were taken with), the
// header gives the conditions' free space, and the sample keeps its own id.
TEST(StatChemReportEndToEnd, CopiedSetUpThenImportedPointsReportWithTheirFreeSpaceAndOwnId) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/copied.TXT", source = box.Data() + "/source.SMP",
                    sample = box.Data() + "/copied.SMP", screen = box.File("copied.txt");
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  ExpectEveryStatChemReportStep(RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nview 1\ntype 1012 Source id\ntype 4002 0.25\ntab Analysis Conditions\n"
      "cell 1479 0 4 10\ntab Report Options\ncheck 1221 Isotherm on\nsaveas " + source + "\ncommand 1003\nclose\n",
      "source.out"));
  const std::string said = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nview 1\ntype 1012 Own id\ntype 4002 0.25\nanswer " + source +
          "\nclick 500\nread 1012\nanswer " + points + "\ncommand 50040\nsaveas " + sample +
          "\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "copied.out");
  for (const char* bad : {"no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  EXPECT_NE(said.find("read: 1012 | enabled | text: Own id"), std::string::npos) << said;
  const std::string report = Slurp(screen);
  ASSERT_FALSE(report.empty()) << said;
  EXPECT_EQ(report.find("free space missing"), std::string::npos) << report;
  EXPECT_EQ(report.find("Quantity Dosed"), std::string::npos) << report;
  EXPECT_NE(report.find("Own id"), std::string::npos) << report;
  EXPECT_EQ(report.find("Source id"), std::string::npos) << report;
  // The conditions' cold free space, 20 cm3 by default, not the record's 1.
  EXPECT_NE(StatChemLineWith(report, "Free space").find("20.0"), std::string::npos) << report;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << said;
    EXPECT_EQ(s->GetDescription(), CStr(u"Own id"));
  }
  CFileManager::Destroy();
}

// Points imported again into a sample whose free space was typed into its
// isotherm editor: the import replaces the points, not the free space the
// user chose. The typed 2 cm³ stays entered, the new points are reduced
// with it, and the report gives back the quantities of the text.
TEST(StatChemReportEndToEnd, PointsImportedAgainKeepTheFreeSpaceTypedForTheSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/again.SMP", points = box.Data() + "/again.TXT",
                    later = box.Data() + "/later.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  MakeStatChemSample(box, points, sample, "Pt again", {"Isotherm"}, "made.out");
  // The later text: the first isotherm's uptakes raised by a tenth.
  std::vector<SStatChemPoint> raised = SynthFirst();
  for (SStatChemPoint& p : raised) p.umolPerGram *= 1.1;
  WriteStatChemPoints(later, raised, SynthRepeat());

  const std::string report = box.File("report.txt");
  const std::string said = RunStatChemReportScript(
      box,
      "open " + sample + "\nwindow\nview Isotherm\ntype 14306 2\nread 14306\nclick 1422\nview 0\nanswer " + later +
          "\ncommand 50040\nview Isotherm\nread 14306\nclick 1422\nview 0\nclick 1428\nreportshown\nreporttext " + report +
          "\nclose\n",
      "again.out");
  ExpectEveryStatChemReportStep(said);
  const std::vector<std::string> reads = zadtest::LinesStarting(said, "read: 14306 ");
  ASSERT_EQ(reads.size(), 2u) << said;
  for (const std::string& r : reads) EXPECT_NE(r.find("| enabled | text: 2.0000"), std::string::npos) << said;
  const std::string text = Slurp(report);
  EXPECT_NE(StatChemLineWith(text, "Free space").find("2.0"), std::string::npos) << text;
  const std::vector<double> q = StatChemIsothermQuantities(text, raised);
  ASSERT_EQ(q.size(), raised.size()) << text;
  for (size_t i = 0; i < q.size(); ++i) EXPECT_NEAR(q[i], raised[i].umolPerGram / 1000, 5e-5) << i << "\n" << text;
}

// What the page headers and the options report print of a sample is what
// its pages hold: a target pressure typed in the user's unit (2 mmHg as
// kPa) to the absolute-pressure format's seven places, neither rounded nor
// cut to six; the target table with the grid's one row, not "This table has
// no rows"; the free space of the header the conditions' 20 cm³ that the
// import took, on every page.
TEST(StatChemReportEndToEnd, HeaderAndOptionsReportShowTheSamplesOwnValues) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/own.SMP", points = box.Data() + "/own.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (umol/g STP)\n";
    for (const auto& p : kFirstPoints) t << p.mmHg << '\t' << p.umolPerGram << '\n';
  }
  const std::string pdf = box.File("own.PDF");
  const std::string said = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Own values\ntype 4002 0.25\nview 1\ntab Analysis Conditions\n"
      "cell 1479 0 4 0.2666447\nanswer " + points + "\ncommand 50040\ntab Report Options\ncheck 1221 Isotherm on\n"
      "check 1221 Options on\nsaveas " + sample + "\nclick 1428\nreportshown\nanswer " + pdf +
      "\nreportbutton 100\nwait " + pdf + "\nclose\n",
      "own.out");
  ExpectEveryStatChemReportStep(said);
  const std::string text = StatChemShell("pdftotext -layout '" + pdf + "' -");
  ASSERT_NE(text.find("Options Report"), std::string::npos) << said << text;
  EXPECT_EQ(text.find(zadtest::Text(1929)), std::string::npos) << text;
  const size_t targets = text.find("Target Pressures");
  ASSERT_NE(targets, std::string::npos) << text;
  const size_t row = text.find("0.2666447", targets);
  EXPECT_NE(row, std::string::npos) << text.substr(targets);
  EXPECT_EQ(text.find("0.266644 "), std::string::npos) << text;
  EXPECT_EQ(text.find("0.266645 "), std::string::npos) << text;
  // Every page's header: the free space the conditions give.
  size_t headers = 0;
  for (size_t at = 0; (at = text.find("Free space ", at)) != std::string::npos; ++at) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    if (line.find("cm") == std::string::npos) continue;
    ++headers;
    EXPECT_NE(line.find("Free space 20.0000 cm"), std::string::npos) << line;
  }
  EXPECT_GE(headers, 3u) << text;
  EXPECT_EQ(text.find("1.0000 cm"), std::string::npos) << text;
}

namespace {

// What a saved static-chemisorption sample holds of what was typed and
// imported: its mass, every value of both tables' rows, the first entered
// free space.
struct SStatChemStored {
  double mass = 0, freeSpace = 0;
  std::vector<double> first, repeat;
};

SStatChemStored ReadStatChemStored(const std::string& sample) {
  SStatChemStored out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    if (s && s->IsValid() && s->GetChemStatCollectedData()) {
      CollectedData* d = s->GetChemStatCollectedData();
      out.mass = d->GetSampleMass();
      out.freeSpace = d->GetFreeSpace().ColdEnteredMember().GetValue();
      for (auto [table, values] : {std::pair{&d->GetFirstTable(), &out.first}, {&d->GetRepeatTable(), &out.repeat}})
        for (uint16_t i = 0; i < table->GetCount(); ++i)
          for (uint16_t k = 0; k < 10; ++k) values->push_back(table->GetRow(i).Value(k));
    }
  }
  CFileManager::Destroy();
  return out;
}

}  // namespace

// On a decimal-comma desktop (LC_ALL=de_DE.UTF-8) the program imports the
// points file and, for entered data, the free space of a text file in the
// isotherm editor, both written with a point, to the values a run in the C
// locale stores; the mass is typed as that desktop writes it. Before, the
// editor refused every free space with a decimal there.
TEST(StatChemReportEndToEnd, PointsAndFreeSpaceImportAlikeUnderADecimalCommaLocale) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  auto importIn = [](const char* locale, const std::string& mass) {
    CProgramSandbox box;
    box.SetLocale(locale);
    plat::MakeDirs(box.Data());
    const std::string sample = box.Data() + "/entered.SMP", points = box.Data() + "/points.TXT",
                      space = box.Data() + "/space.TXT";
    WriteStatChemPoints(points, kFirstPoints, kRepeatPoints);
    plat::WriteFileAtomic(space, "Free space: 12.75 cm3\n");
    const std::string made = RunStatChemReportScript(
        box,
        "family 501\ncommand 1293\ntype 1012 Entered\ntype 4002 " + mass +
            "\nview 1\ntab Analysis Conditions\ncell 1479 0 4 10\ntab Sample Information\nclick 1075\nread 1075\nanswer " + points +
            "\ncommand 50040\ntab Report Options\ncheck 1221 Isotherm on\nsaveas " + sample + "\ncommand 1003\nclose\n",
        "made.out");
    ExpectEveryStatChemReportStep(made);
    EXPECT_NE(made.find("read: 1075 | enabled | on"), std::string::npos) << made;
    const std::string edited = RunStatChemReportScript(
        box,
        "open " + sample + "\nwindow\nview Isotherm\nanswer " + space + "\npress 14301\nread 14306\nclick 1422\nview 0\nclose\n",
        "edited.out");
    ExpectEveryStatChemReportStep(edited);
    return std::pair{ReadStatChemStored(sample), edited};
  };
  const auto [c, cRun] = importIn("C.UTF-8", "0.25");
  const auto [german, germanRun] = importIn("de_DE.UTF-8", "0,25");
  EXPECT_EQ(c.mass, 0.25);
  EXPECT_EQ(c.freeSpace, 12.75) << cRun;
  EXPECT_EQ(c.first.size(), 10 * kFirstPoints.size());
  EXPECT_EQ(c.repeat.size(), 10 * kRepeatPoints.size());
  // The field shows the imported value as the desktop writes it.
  EXPECT_NE(cRun.find("read: 14306 | enabled | text: 12.7500"), std::string::npos) << cRun;
  EXPECT_NE(germanRun.find("read: 14306 | enabled | text: 12,7500"), std::string::npos) << germanRun;
  EXPECT_EQ(german.mass, c.mass);
  EXPECT_EQ(german.freeSpace, c.freeSpace);
  EXPECT_EQ(german.first, c.first);
  EXPECT_EQ(german.repeat, c.repeat);
}

namespace {

// The text of a UTF-16LE file with its byte-order mark, as far as it is
// ASCII (anything else becomes '?'): labels and digits to read numbers from.
std::string StatChemAsciiOfUtf16(const std::string& bytes) {
  std::string out;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    out += bytes[i + 1] == 0 && static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes[i] : '?';
  return out;
}

// The least-squares slope of P/q over P (kPa, kPa g/mmol): 1 / Qm of the
// Langmuir line, for the points in mmol/g.
double StatChemLangmuirSlope(const std::vector<SStatChemPoint>& points) {
  const double n = static_cast<double>(points.size());
  double sx = 0, sy = 0;
  for (const auto& p : points) {
    const double x = p.mmHg * kKPaPerMmHg;
    sx += x, sy += x / (p.umolPerGram / 1000);
  }
  const double mx = sx / n, my = sy / n;
  double sxx = 0, sxy = 0;
  for (const auto& p : points) {
    const double x = p.mmHg * kKPaPerMmHg;
    sxx += (x - mx) * (x - mx);
    sxy += (x - mx) * (x / (p.umolPerGram / 1000) - my);
  }
  return sxy / sxx;
}

}  // namespace

// A lab's second look at a saved sample of 1 % platinum whose points are
// in: the weighed mass was wrong (0.25 g, really 0.4 g), the loading is
// 2 %, and it takes 1.5 hydrogen atoms a platinum atom. The three are typed
// on the overview, in the metal table and in its stoichiometry dialog; the
// saved sample's report on screen, as text and as a spreadsheet gives the
// uptake per gram of the new mass, and the dispersion, the metallic area
// and the Langmuir monolayer of the new loading and stoichiometry, each
// against a value worked out here from the imported points.
TEST(StatChemReportEndToEnd, MassLoadingAndStoichiometryChangedAfterTheImportMoveEveryResult) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string points = box.Data() + "/later.TXT", sample = box.Data() + "/later.SMP";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  // Closing the metal table's window asks whether to save the sample (No
  // keeps the edit in the open sample), as in the other metal roads.
  auto everyStep = [](const std::string& out) {
    for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
      EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  };
  everyStep(RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nview 1\ntype 1012 Pt weighed again\ntype 4002 0.25\nclick 502\nwindow\n"
      "cell 1479 6 4 1\ncommand 1003\nwindow\ntab Analysis Conditions\nchoose 130 Hydrogen\ncell 1479 0 4 10\nanswer " +
          points + "\ncommand 50040\ntab Report Options\ncheck 1221 Sinfelt on\ncheck 1221 Langmuir on\nsaveas " + sample +
          "\ncommand 1003\nclose\n",
      "made.out"));
  const std::string screen = box.File("screen.txt"), txt = box.File("later.TXT"), xls = box.File("later.XLS");
  const std::string said = RunStatChemReportScript(
      box,
      "open " + sample + "\nwindow\ntype 4002 0.4\nview 1\ntab Sample Information\nclick 502\nwindow\n"
      "cell 1479 6 4 2\nclick 1480\nread 113\ntype 201 1.5\npress 1\ncommand 1003\nwindow\ncommand 1002\nclick 1428\n"
      "reportshown\nreporttext " + screen + "\nanswer " + txt + "\nreportbutton 103\nwait " + txt + "\nanswer " + xls +
          "\nreportbutton 101\nwait " + xls + "\nclose\n",
      "later.out");
  everyStep(said);
  EXPECT_NE(said.find("read: 113 | enabled | text: Platinum"), std::string::npos) << said;

  // By hand: the doses were imported for 0.25 g, so every uptake per gram
  // is 0.25 / 0.4 of the imported one; 2 % of platinum (195.09 g/mol,
  // 0.0800 nm2), all reduced, 1.5 H atoms a metal atom.
  const double scale = 0.25 / 0.4, stoichiometry = 1.5, fraction = 0.02, weight = 195.09, area = 0.08e-18;
  std::vector<SStatChemPoint> first = SynthFirst(), repeat = SynthRepeat();
  for (auto* set : {&first, &repeat})
    for (SStatChemPoint& p : *set) p.umolPerGram *= scale;
  const double uptake = StatChemIntercept(first).first;                     // mmol/g
  const double difference = uptake - StatChemIntercept(repeat).first;       // mmol/g
  auto dispersion = [&](double mmolPerGram) { return stoichiometry * mmolPerGram / 1000 * weight / fraction * 100; };
  auto metalArea = [&](double mmolPerGram) { return mmolPerGram / 1000 * stoichiometry * 6.02214076e23 * area; };
  const double monolayer = 1 / StatChemLangmuirSlope(first);               // mmol/g
  // The hand values themselves: about 27 % of the metal is on the surface.
  ASSERT_NEAR(dispersion(uptake), 27.39, 0.01);

  std::string cells = StatChemShell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    print(s.name + '\\t' + '\\t'.join(str(c.value) for c in s.row(r) if c.value != ''))\" '" +
      xls + "'");
  const struct {
    const char* where;
    std::string text;
  } outputs[] = {{"screen", Slurp(screen)}, {"text file", StatChemAsciiOfUtf16(Slurp(txt))}, {"spreadsheet", cells}};
  // The results go from cm3 STP to moles with 22414 cm3/mol, the amounts
  // with 22.4141 cm3/mmol: a few parts per million apart, as the printed
  // places are.
  auto near = [](double shown, double hand, double places) { return std::fabs(shown - hand) <= places + 1e-5 * hand; };
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.where);
    const std::string& text = o.text;
    ASSERT_FALSE(text.empty()) << said;
    EXPECT_NEAR(zadtest::NumberAfter(text, "Sample mass"), 0.4, 1e-9) << text;
    const size_t sinfelt = text.find("Metal Data (Sinfelt method)");
    ASSERT_NE(sinfelt, std::string::npos) << text;
    // The first analysis, the first block of the Sinfelt page.
    EXPECT_NEAR(zadtest::NumberAfter(text, "Extrapolated uptake:", sinfelt), uptake, 6e-6) << text.substr(sinfelt);
    EXPECT_TRUE(near(zadtest::NumberAfter(text, "Metal dispersion:", sinfelt), dispersion(uptake), 6e-5))
        << dispersion(uptake) << "\n" << text.substr(sinfelt);
    EXPECT_TRUE(near(zadtest::NumberAfter(text, "Metallic surface area per gram sample:", sinfelt), metalArea(uptake), 6e-5))
        << metalArea(uptake);
    EXPECT_TRUE(near(zadtest::NumberAfter(text, "Metallic surface area per gram metal:", sinfelt),
                     metalArea(uptake) / fraction, 6e-5))
        << metalArea(uptake) / fraction;
    // The difference of the intercepts, the page's last block.
    const size_t last = text.find("Uptake (difference of intercepts):", sinfelt);
    ASSERT_NE(last, std::string::npos) << text.substr(sinfelt);
    EXPECT_NEAR(zadtest::NumberAfter(text, "Uptake (difference of intercepts):", sinfelt), difference, 6e-6);
    const size_t block = text.rfind("Metal dispersion:", last);
    EXPECT_TRUE(near(zadtest::NumberAfter(text, "Metal dispersion:", block), dispersion(difference), 6e-5))
        << dispersion(difference) << "\n" << text.substr(block);
    // The Langmuir monolayer of the first analysis and its metallic area.
    const size_t langmuir = text.find("Langmuir Surface Area Report - First analysis");
    ASSERT_NE(langmuir, std::string::npos) << text;
    EXPECT_NEAR(zadtest::NumberAfter(text, "Qm:", langmuir), monolayer, 6e-6) << text.substr(langmuir, 800);
    EXPECT_TRUE(near(zadtest::NumberAfter(text, "Metallic surface area:", langmuir), metalArea(monolayer), 6e-5))
        << metalArea(monolayer) << "\n" << text.substr(langmuir, 800);
  }
}

// The header's analysis temperature follows the user's analysis-temperature
// unit as the gas-adsorption header does (the points came in at 323.15 K,
// 50 °C by hand), and the isotherm view names the gas the sample was
// analysed with, as the header does, in both locales.
TEST(StatChemReportEndToEnd, HeaderTemperatureInTheChosenUnitAndTheIsothermViewNamesTheGas) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/unit.SMP", points = box.Data() + "/unit.TXT";
  WriteStatChemPoints(points, SynthFirst(), SynthRepeat());
  MakeStatChemSample(box, points, sample, "Pt in Celsius", {"Isotherm"}, "made.out");
  for (const char* locale : {"", "de_DE.UTF-8"}) {
    if (*locale && !CProgramSandbox::HasLocale(locale)) continue;
    SCOPED_TRACE(*locale ? locale : "the test's locale");
    box.SetLocale(locale);
    const std::string kelvin = box.File("kelvin.txt"), celsius = box.File("celsius.txt");
    const std::string run = RunStatChemReportScript(
        box,
        "open " + sample + "\nwindow\nview Isotherm\nread 14319\nview 0\nclick 1428\nreportshown\nreporttext " + kelvin +
            "\ncommand 1100\nunitdialog check 126 on\nunitdialog press 1\nreporttext " + celsius +
            "\ncommand 1100\nunitdialog check 125 on\nunitdialog press 1\nclose\n",
        "unit.out");
    ExpectEveryStatChemReportStep(run);
    EXPECT_NE(run.find("read: 14319 | enabled | text: Hydrogen"), std::string::npos) << run;
    const std::string mark = *locale ? "," : ".";
    EXPECT_NE(StatChemLineWith(Slurp(kelvin), "Analysis temperature").find("323" + mark + "1 K"), std::string::npos)
        << Slurp(kelvin);
    // The open report follows at once.
    EXPECT_NE(StatChemLineWith(Slurp(celsius), "Analysis temperature").find("50" + mark + "0 \u00B0C"),
              std::string::npos)
        << Slurp(celsius);
  }
}

// Points of a Langmuir isotherm, every one taken by the fits as they are by
// default: the Sinfelt line through uptake against pressure is poor (its
// correlation worked out here below 0.9975) and its page says so under the
// coefficient; the Langmuir line through P/V against P is straight (r = 1
// by hand) and its page adds nothing; the Temkin page judges its own line
// the same way.
TEST(StatChemReportEndToEnd, APoorLineOfTheDefaultPointsIsSaidOnItsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/poor.SMP", points = box.Data() + "/poor.TXT";
  std::vector<SStatChemPoint> first, repeat;
  for (double p : {5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 400.0}) {
    first.push_back({p, 50 * p / (10 + p)});
    repeat.push_back({p, 15 * p / (10 + p)});
  }
  WriteStatChemPoints(points, first, repeat);
  MakeStatChemSample(box, points, sample, "Poor line", {"Sinfelt", "Langmuir", "Temkin"}, "made.out");
  const std::string screen = box.File("poor.txt");
  const std::string run = RunStatChemReportScript(
      box, "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n", "poor.out");
  ExpectEveryStatChemReportStep(run);
  const std::string text = Slurp(screen);
  auto pearson = [&](auto x, auto y) {
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    const double n = static_cast<double>(first.size());
    for (const SStatChemPoint& q : first) {
      sx += x(q), sy += y(q), sxx += x(q) * x(q), syy += y(q) * y(q), sxy += x(q) * y(q);
    }
    return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
  };
  const double sinfelt = pearson([](const SStatChemPoint& q) { return q.mmHg; },
                                 [](const SStatChemPoint& q) { return q.umolPerGram; });
  const double langmuir = pearson([](const SStatChemPoint& q) { return q.mmHg; },
                                  [](const SStatChemPoint& q) { return q.mmHg / q.umolPerGram; });
  const double temkin = pearson([](const SStatChemPoint& q) { return std::log(q.mmHg); },
                                [](const SStatChemPoint& q) { return q.umolPerGram; });
  ASSERT_LT(sinfelt, 0.9975);
  ASSERT_NEAR(langmuir, 1.0, 1e-12);
  const std::string check = zadtest::Text(26810), poor = zadtest::Text(26811).substr(0, 30);
  // Each page's first correlation row and what follows it.
  auto after = [&](const std::string& title) {
    const size_t page = text.find(title);
    if (page == std::string::npos) return std::string();
    const size_t r = text.find("Correlation coefficient:", page);
    if (r == std::string::npos) return std::string();
    const size_t end = text.find('\n', text.find('\n', r) + 1);
    return text.substr(r, end - r);
  };
  const std::string s = after("Metal Data (Sinfelt method)"), l = after("Langmuir Surface Area Report - First analysis"),
                    t = after("Temkin");
  ASSERT_FALSE(s.empty() || l.empty() || t.empty()) << text;
  EXPECT_NE(s.find(check), std::string::npos) << s;
  EXPECT_NE(s.find(poor), std::string::npos) << s;
  EXPECT_NEAR(zadtest::NumberAfter(l, "Correlation coefficient:"), langmuir, 1e-6) << l;
  EXPECT_EQ(l.find(check), std::string::npos) << l;
  EXPECT_EQ(t.find(check) != std::string::npos, temkin < 0.9975) << temkin << "\n" << t;
}

// The Freundlich constant of a report left open while the units go from
// mbar and µmol/g to mmHg and cm³/g STP: K is the fit's in the units shown,
// on screen, in the PDF and in the spreadsheet written afterwards, each
// against a least-squares line worked out here in those units; the log
// axis names the uptake unit it is drawn in.
TEST(StatChemReportEndToEnd, FreundlichConstantOfAnOpenReportFollowsAUnitChange) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/freundlich.SMP", points = box.Data() + "/freundlich.TXT";
  std::vector<SStatChemPoint> first, repeat;
  const double p[] = {10, 20, 50, 100, 200, 400}, wobble[] = {1.02, 0.97, 1.01, 0.99, 1.03, 0.98};
  for (int i = 0; i < 6; ++i) {
    first.push_back({p[i], 3 * std::pow(p[i], 0.35) * wobble[i]});
    repeat.push_back({p[i], 1 * std::pow(p[i], 0.35) * wobble[5 - i]});
  }
  WriteStatChemPoints(points, first, repeat);
  MakeStatChemSample(box, points, sample, "Freundlich", {"Freundlich"}, "made.out");
  const std::string before = box.File("before.txt"), after = box.File("after.txt"), pdf = box.File("f.PDF"),
                    xls = box.File("f.XLS");
  const std::string run = RunStatChemReportScript(
      box,
      "open " + sample + "\nwindow\ncommand 1100\nunitdialog check 112 on\nunitdialog check 100 on\nunitdialog press 1\n"
      "click 1428\nreportshown\nreporttext " + before + "\ncommand 1100\nunitdialog check 113 on\n"
      "unitdialog check 102 on\nunitdialog press 1\nreporttext " + after + "\nanswer " + pdf +
          "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n",
      "f.out");
  ExpectEveryStatChemReportStep(run);
  // By hand: log10 V against log10 p, p in the pressure unit shown (1 mmHg =
  // 1.333224 mbar), V in the uptake unit (1 cm³ STP = 44.6148 µmol).
  auto handK = [&](double perMmHg, double perUmol) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(first.size());
    for (const SStatChemPoint& q : first) {
      const double x = std::log10(q.mmHg * perMmHg), y = std::log10(q.umolPerGram * perUmol);
      sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return std::pow(10.0, (sy - slope * sx) / n);
  };
  const double kMbarUmol = handK(1.333224, 1.0), kMmHgCc = handK(1.0, 1.0 / 44.614773736174996);
  ASSERT_GT(std::fabs(kMmHgCc / kMbarUmol - 1), 0.5);
  auto kOf = [](const std::string& text) {
    const size_t page = text.find("Freundlich");
    return page == std::string::npos ? std::nan("") : zadtest::NumberAfter(text, "K:", page);
  };
  // As printed, to its last place.
  EXPECT_NEAR(kOf(Slurp(before)), kMbarUmol, 5e-4 + 1e-4 * kMbarUmol) << Slurp(before);
  const std::string cells = StatChemShell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    print('\\t'.join(str(c.value) for c in s.row(r) if c.value != ''))\" '" +
      xls + "'");
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"screen", Slurp(after)},
                                   {"pdf", StatChemShell("pdftotext -layout '" + pdf + "' -")},
                                   {"spreadsheet", cells}}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(kOf(text), kMmHgCc, 6e-5 + 1e-4 * kMmHgCc) << text;
    EXPECT_EQ(text.find("Log(Quantity Adsorbed) (\u00B5mol/g)"), std::string::npos) << text;
  }
}
