// Numbers of an imported text isotherm in the real program that must not
// move without a word: a mass typed after the import, an alpha-s reference
// of alpha-s values that does not say what they were divided by, and
// relative pressures typed as such that equal a range end.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "documents/SampleInformation.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::NumberAfter;
using zadtest::Slurp;

namespace {

std::string Text(unsigned id) { return CStr(id).ToUtf8(); }

std::string Shortest(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

class ImportedIsothermNumbers : public ::testing::Test {
 protected:
  void SetUp() override { plat::MakeDirs(box.Data()); }
  std::string Run(const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }
  // File > Import of a text isotherm; the sample's path.
  std::string Import(const std::string& name, const std::string& text) {
    const std::string source = box.File(name + ".txt");
    plat::WriteFileAtomic(source, text);
    Run("answer \"" + source + "\"\ncommand 1017\nclose\n", name + "-import.out");
    return box.Data() + "/" + name + ".SMP";
  }
  // The report window's document as text.
  std::string Report(const std::string& sample, const std::string& name) {
    const std::string text = box.File(name + ".txt");
    const std::string run = Run("open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n", name + ".out");
    const std::string report = Slurp(text);
    EXPECT_FALSE(report.empty()) << run;
    return report;
  }
  CProgramSandbox box;
};

// The weighed mass typed on the sample information page after the import
// is stored, the page tells once that the quantities stay per gram, and the
// per-gram BET area stays that of the published
// isotherm: 359 m²/g from 0.05-0.30 (the BET oracle's value), not 359 /
// 0.1523.
TEST_F(ImportedIsothermNumbers, AMassTypedAfterTheImportLeavesThePerGramAreaAsItWas) {
  const std::string sample = Import("MCM-41", zadtest::CGasAdsRecordScope::Mcm41Text());
  const double before = NumberAfter(Report(sample, "before"), Text(5171));
  ASSERT_NEAR(before, 359, 1);

  const std::string typed = Run("open " + sample + "\nview 1\ntab Sample Information\ntype 4002 0.1523\n"
                                "command 1002\nclose\n",
                                "mass.out");
  EXPECT_EQ(typed.find("greyed"), std::string::npos) << typed;
  // The page says what the new mass does to the quantities per gram, once.
  const std::string note = Text(1918);
  const std::vector<std::string> boxes = zadtest::LinesStarting(typed, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << typed;
  EXPECT_EQ(boxes[0].rfind("box: " + note.substr(0, note.find("%s")), 0), 0u) << boxes[0];
  EXPECT_NE(typed.find("icon: information\n" + boxes[0]), std::string::npos) << typed;
  {
    zadtest::CGasAdsRecordScope records(box.Data());
    ASSERT_TRUE(records.IsReady());
    std::unique_ptr<CGasAdsSample> s = records.Open(sample, true);
    ASSERT_TRUE(s);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_DOUBLE_EQ(info->GetSampleMass().GetValue(), 0.1523) << typed;
  }
  const std::string after = Report(sample, "after");
  EXPECT_DOUBLE_EQ(NumberAfter(after, Text(5171)), before) << after;
}

// An alpha-s reference of alpha-s values (1 at p/p0 0.4) whose Area= line
// names no amount: the program asks for the reference's amount at 0.4 and
// gives no area until it has one; typed, the area is the hand value
//   S = S_ref x slope / n_ref(0.4) = 40 x (6.2 x 0.75) / 0.75 = 248 m²/g
// for a sample adsorbing 6.2 times the reference (n_ref(0.4) = 0.75 mmol/g,
// typed in the program's mmol/g).
TEST_F(ImportedIsothermNumbers, AReferenceOfAlphaSValuesAsksForItsAmountAtPointFour) {
  // A BET-shaped reference, in alpha-s values.
  const double ps[] = {0.05, 0.08, 0.12, 0.16, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.6, 0.7, 0.8};
  auto g = [](double x) { return 80 * x / ((1 - x) * (1 - x + 80 * x)); };
  std::string reference = "Area=40\r\n", isotherm = "Relative pressure, Quantity adsorbed (mmol/g)\n";
  for (double p : ps) {
    const double alpha = g(p) / g(0.4);
    reference += Shortest(p) + "\t" + Shortest(alpha) + "\r\n";
    isotherm += Shortest(p) + ", " + Shortest(6.2 * 0.75 * alpha) + "\n";
  }
  const std::string als = box.File("REFERENCE.ALS");
  plat::WriteFileAtomic(als, reference);
  const std::string sample = Import("silica", isotherm);

  const std::string options = "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Alpha-s Report on\n"
                              "choose 1221 Alpha-s Report\npress 1220\nanswer " + als + "\npress 103\n"
                              "type 101 0.5\ntype 102 1.5\n";
  const std::string asked = Run(options + "command 1002\nclose\nreply no\nclose\nreply no\n", "open-reference.out");
  EXPECT_NE(asked.find("box: " + Text(7301).substr(0, 9)), std::string::npos) << asked;
  EXPECT_NE(asked.find(als), std::string::npos) << asked;
  const std::string unknown = Report(sample, "unknown");
  const size_t results = unknown.find(Text(7287));
  ASSERT_NE(results, std::string::npos) << unknown;
  const size_t row = unknown.find(Text(8153), results);
  ASSERT_NE(row, std::string::npos) << unknown.substr(results, 1500);
  const std::string line = unknown.substr(row, unknown.find('\n', row) - row);
  EXPECT_EQ(line.find(Text(8155)), line.find_first_not_of(' ', Text(8153).size())) << line;

  Run(options + "type 110 0.75\ncommand 1002\nclose\nreply no\nclose\nreply no\n", "typed-amount.out");
  const std::string known = Report(sample, "known");
  const size_t area = known.find(Text(7287));
  ASSERT_NE(area, std::string::npos) << known;
  EXPECT_NEAR(NumberAfter(known, Text(8153), area), 248, 248 * 0.002) << known.substr(area, 1500);
}

// Relative pressures typed as such stay what was typed where they meet a
// range end: the Dubinin default range 1e-4 to 0.05 fits the point at
// 1e-4. Points on the Radushkevich line log10 W = log10 8 - 0.05 x,
// x = log10(1/p)² (W in mmol/g), with the point at 1e-4 off it (0.8
// instead of 1.27): the line through all seven points of the range gives
// the monolayer capacity 10^b of the least-squares intercept b; without the
// 1e-4 point the six points on the line would give 8.
TEST_F(ImportedIsothermNumbers, TheDubininDefaultRangeFitsAPointTypedAtItsEnd) {
  const double ps[] = {1e-4, 1e-3, 0.005, 0.01, 0.02, 0.03, 0.05, 0.1, 0.2, 0.3};
  std::string isotherm = "Relative pressure, Quantity adsorbed (mmol/g)\n";
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (double p : ps) {
    const double x = std::pow(std::log10(1 / p), 2);
    const double w = p == 1e-4 ? 0.8 : 8 * std::pow(10.0, -0.05 * x);
    isotherm += Shortest(p) + ", " + Shortest(w) + "\n";
    if (p <= 0.05) {
      const double y = std::log10(w);
      sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
    }
  }
  ASSERT_EQ(n, 7);
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double capacity = std::pow(10.0, (sy - slope * sx) / n);
  ASSERT_GT(std::fabs(capacity - 8), 0.4);  // far from 8: the point at 1e-4 counts
  const std::string sample = Import("carbon", isotherm);
  // The Radushkevich fit alone.
  const std::string set = Run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Dubinin Report on\n"
                              "choose 1221 Dubinin Report\npress 1220\ncheck 11443 on\ncheck 11442 off\n"
                              "command 1002\nclose\nreply no\nclose\nreply no\n",
                              "select.out");
  EXPECT_EQ(set.find("greyed"), std::string::npos) << set;
  EXPECT_EQ(set.find("no control"), std::string::npos) << set;

  const std::string xls = box.File("carbon.XLS"), shown = box.File("shown.txt");
  const std::string run = Run("open " + sample + "\nclick 1428\nreporttext " + shown + "\nanswer " + xls +
                                  "\nreportbutton 101\nwait " + xls + "\nclose\n",
                              "report.out");
  const std::string report = Slurp(shown);
  // The fit range's label names the user's relative-pressure unit.
  const std::string rangeLabel = Text(5726);
  const size_t dubinin = report.find(rangeLabel.substr(0, rangeLabel.find("%s")));
  ASSERT_NE(dubinin, std::string::npos) << report << run;
  EXPECT_NEAR(NumberAfter(report, Text(5725), dubinin), capacity, capacity * 2e-3) << report;

  // The spreadsheet's relative pressures are those typed.
  std::string cells;
  if (FILE* p = popen(("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                       "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                       "      print(repr(c.value))\" '" + xls + "' 2>&1")
                          .c_str(),
                      "r")) {
    char buf[4096];
    size_t k;
    while ((k = fread(buf, 1, sizeof buf, p)) > 0) cells.append(buf, k);
    pclose(p);
  }
  EXPECT_NE(cells.find("\n0.0001\n"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_NE(cells.find("\n0.03\n"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_EQ(cells.find("9.999999999999999e-05"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_EQ(cells.find("0.030000000000000002"), std::string::npos) << cells.substr(0, 3000);
}

// The Radushkevich line of the report stands in the user's amount unit as a
// whole: its intercept is log10 of the amount in the unit the point table's
// log column and the graph use, so that the line through the table's points
// has the intercept shown. Points on log10 W = log10 8 - 0.05 x (W in mmol/g,
// x = log10(1/p)²) give the intercept log10 8 = 0.903090 in mmol/g and
// log10 8000 = 3.903090 once µmol/g is chosen in the unit dialog; the slope
// stays -0.05; the point at p = 0.01 (x = 4) shows log10 W = 0.703090 and
// 3.703090.
TEST_F(ImportedIsothermNumbers, TheRadushkevichInterceptStandsInTheUnitOfItsPoints) {
  const double ps[] = {1e-4, 1e-3, 0.005, 0.01, 0.02, 0.03, 0.05};
  std::string isotherm = "Relative pressure, Quantity adsorbed (mmol/g)\n";
  for (double p : ps) isotherm += Shortest(p) + ", " + Shortest(8 * std::pow(10.0, -0.05 * std::pow(std::log10(1 / p), 2))) + "\n";
  const std::string sample = Import("line", isotherm);
  const std::string set = Run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Dubinin Report on\n"
                              "choose 1221 Dubinin Report\npress 1220\ncheck 11443 on\ncheck 11442 off\n"
                              "command 1002\nclose\nreply no\nclose\nreply no\n",
                              "select.out");
  EXPECT_EQ(set.find("greyed"), std::string::npos) << set;
  EXPECT_EQ(set.find("no control"), std::string::npos) << set;
  const struct {
    const char* units;  // the steps that choose the unit before the report
    double logEight;    // log10 of 8 mmol/g in that unit
  } cases[] = {{"", std::log10(8.0)}, {"command 1100\nunitdialog check 100 on\nunitdialog press 1\n", std::log10(8000.0)}};
  int run = 0;
  for (const auto& c : cases) {
    const std::string shown = box.File("dr-" + std::to_string(++run) + ".txt");
    const std::string said = Run("open " + sample + "\n" + c.units + "click 1428\nreporttext " + shown + "\nclose\n",
                                 "dr-" + std::to_string(run) + ".out");
    const std::string report = Slurp(shown);
    const std::string title = Text(CDubininReportType::IDS_PAGE_DR_TABLE);
    const size_t page = report.find(title.substr(0, title.find(" (")));
    ASSERT_NE(page, std::string::npos) << report << said;
    EXPECT_NEAR(NumberAfter(report, Text(CDubininReportType::IDS_SLOPE), page), -0.05, 1e-6) << report.substr(page, 2000);
    EXPECT_NEAR(NumberAfter(report, Text(CDubininReportType::IDS_INTERCEPT), page), c.logEight, 2e-6)
        << c.units << report.substr(page, 2000);
    // The point at 0.01 in the point table: absolute and relative pressure,
    // quantity, log10 of the quantity, x.
    const size_t row = report.find(" 0.010000000 ", page);
    ASSERT_NE(row, std::string::npos) << report.substr(page, 3000);
    const size_t start = report.rfind('\n', row) + 1;
    std::istringstream line(report.substr(start, report.find('\n', row) - start));
    double absolute = 0, relative = 0, quantity = 0, logQuantity = 0, x = 0;
    ASSERT_TRUE(line >> absolute >> relative >> quantity >> logQuantity >> x) << line.str();
    EXPECT_NEAR(logQuantity, c.logEight - 0.2, 1e-4) << line.str();
    EXPECT_NEAR(x, 4, 1e-6) << line.str();
  }
}

// The first point of a report graph as its text shows it: the row after the
// line of its axis titles ("<x title>\t<y title>"); false when no graph has
// axes of those titles.
bool FirstGraphPoint(const std::string& report, const std::string& xTitle, const std::string& yTitle, double& x,
                     double& y) {
  const std::string titles = "\n" + xTitle + "\t" + yTitle + "\n";
  const size_t at = report.find(titles);
  if (at == std::string::npos) return false;
  std::istringstream row(report.substr(at + titles.size(), 200));
  return static_cast<bool>(row >> x >> y);
}

std::string WithUnit(unsigned id, const std::string& unit) {
  std::string t = Text(id);
  const size_t at = t.find("%1%");
  return at == std::string::npos ? t : t.replace(at, 3, unit);
}

// The Freundlich and Temkin graphs of an open report follow a unit chosen in
// the unit dialog with their axis titles as with their numbers: with µmol/g
// chosen the first point's quantity, 4 mmol/g, reads 4000 on the Temkin
// graph and log10 4000 = 3.60206 on the Freundlich graph, each under an axis
// titled in µmol/g; before the choice 4 and 0.60206 in mmol/g. The Temkin
// x, ln of the point's 5.06625 kPa (0.05 of 101.325 kPa), stays 1.62262.
TEST_F(ImportedIsothermNumbers, TheLinearModelGraphsAxesFollowAUnitChosenWithTheReportOpen) {
  const std::string sample =
      Import("models", "Relative pressure, Quantity adsorbed (mmol/g)\n0.05, 4\n0.10, 4.8\n0.20, 5.6\n0.30, 6.2\n");
  const std::string set = Run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Freundlich Report on\n"
                              "check 1221 Temkin Report on\ncommand 1002\nclose\nreply no\n",
                              "select.out");
  EXPECT_EQ(set.find("no control"), std::string::npos) << set;
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string run = Run("open " + sample + "\nclick 1428\nreporttext " + before +
                                  "\ncommand 1100\nunitdialog check 100 on\nunitdialog press 1\nreporttext " + after +
                                  "\nclose\n",
                              "units.out");
  EXPECT_EQ(run.find("no dialog"), std::string::npos) << run;
  const struct {
    const std::string* file;
    const char* unit;
    double quantity;
  } cases[] = {{&before, "mmol/g", 4}, {&after, "\u00B5mol/g", 4000}};
  for (const auto& c : cases) {
    const std::string report = Slurp(*c.file);
    double x = 0, y = 0;
    ASSERT_TRUE(FirstGraphPoint(report, WithUnit(CTemkinReportType::IDS_AXIS_LN, "P"),
                                WithUnit(CTemkinReportType::IDS_AXIS_QUANTITY, c.unit), x, y))
        << c.unit << "\n" << report;
    EXPECT_NEAR(x, std::log(0.05 * 101.325), 1e-4) << c.unit;
    EXPECT_NEAR(y, c.quantity, 1e-5 * c.quantity) << c.unit;
    ASSERT_TRUE(FirstGraphPoint(report, WithUnit(CFreundlichReportType::IDS_AXIS_LOG_P, "P"),
                                WithUnit(CFreundlichReportType::IDS_AXIS_LOG_V, c.unit), x, y))
        << c.unit << "\n" << report;
    EXPECT_NEAR(y, std::log10(c.quantity), 1e-5) << c.unit;
  }
}

// The summary's Freundlich section shows the constant its own page shows, in
// the units the fit was made in: points on Q = 2 P^(1/2) (P in kPa, Q in
// mmol/g, the program's units) give K = 2 mmol/g and n = 2 on both, not K
// taken once more for an amount in cm³ STP/g and divided by 22.414.
TEST_F(ImportedIsothermNumbers, TheSummarysFreundlichConstantIsThatOfItsPage) {
  std::string isotherm = "Relative pressure, Quantity adsorbed (mmol/g)\n";
  for (double p : {0.05, 0.1, 0.15, 0.2, 0.25, 0.3})
    isotherm += Shortest(p) + ", " + Shortest(2 * std::sqrt(p * 101.325)) + "\n";
  const std::string sample = Import("freundlich", isotherm);
  const std::string set = Run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Summary Report on\n"
                              "check 1221 Freundlich Report on\ncommand 1002\nclose\nreply no\n",
                              "select.out");
  EXPECT_EQ(set.find("no control"), std::string::npos) << set;
  const std::string report = Report(sample, "freundlich-report");
  const size_t summary = report.find(Text(CSummaryReportType::IDS_REPORT_NAME));
  ASSERT_NE(summary, std::string::npos) << report;
  const size_t section = report.find(Text(CSummaryReportType::IDS_SECTION_FREUNDLICH), summary);
  const size_t page = report.find(Text(CFreundlichReportType::IDS_RESULTS_TABLE));
  ASSERT_NE(section, std::string::npos) << report;
  ASSERT_NE(page, std::string::npos) << report;
  ASSERT_LT(section, page) << report;
  const std::string k = Text(CFreundlichReportType::IDS_K), n = Text(CFreundlichReportType::IDS_N);
  for (const size_t at : {section, page}) {
    EXPECT_NEAR(NumberAfter(report, k, at), 2, 1e-4) << report.substr(at, 600);
    EXPECT_NEAR(NumberAfter(report, n, at), 2, 1e-4) << report.substr(at, 600);
    const size_t row = report.find(k, at);
    EXPECT_NE(report.substr(row, report.find('\n', row) - row).find("mmol/g"), std::string::npos)
        << report.substr(at, 600);
  }
}

// The summary's BJH rows name the pore range in the pore dimension they say:
// the default range of 17 to 3000 Å pore width reads 8.5 to 1500 Å once
// radius is chosen in the unit dialog, as on the BJH page, not the widths
// called radii; and the bound of the single-point pore volume likewise.
TEST_F(ImportedIsothermNumbers, TheSummarysBjhRangeStandsInThePoreDimensionItNames) {
  const std::string sample = Import("bjh", zadtest::CGasAdsRecordScope::Mcm41Text());
  const std::string set = Run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Summary Report on\n"
                              "check 1221 BJH Adsorption Pore Distribution Report on\ncommand 1002\nclose\nreply no\n",
                              "select.out");
  EXPECT_EQ(set.find("no control"), std::string::npos) << set;
  auto range = [](const char* from, const char* to, const char* dimension) {
    return FormatTextWith(CStr(static_cast<unsigned>(CSummaryReportType::IDS_RANGE_LABEL)), CStr::FromUtf8(from).ToWide(),
                          CStr::FromUtf8(to).ToWide(), CStr::FromUtf8(dimension).ToWide())
        .ToUtf8();
  };
  const std::string width = Report(sample, "width");
  const size_t summary = width.find(Text(CSummaryReportType::IDS_REPORT_NAME));
  ASSERT_NE(summary, std::string::npos) << width;
  EXPECT_NE(width.find(range("17.000 \u00C5", "3000.000 \u00C5", "width"), summary), std::string::npos)
      << width.substr(summary, 3000);
  const std::string shown = box.File("radius.txt");
  const std::string run = Run("open " + sample + "\ncommand 1100\nunitdialog check 110 on\nunitdialog press 1\n"
                              "click 1428\nreporttext " + shown + "\nclose\n",
                              "radius.out");
  const std::string radius = Slurp(shown);
  const size_t at = radius.find(Text(CSummaryReportType::IDS_REPORT_NAME));
  ASSERT_NE(at, std::string::npos) << radius << run;
  EXPECT_NE(radius.find(range("8.500 \u00C5", "1500.000 \u00C5", "radius"), at), std::string::npos)
      << radius.substr(at, 3000);
  EXPECT_EQ(radius.find(range("17.000 \u00C5", "3000.000 \u00C5", "radius")), std::string::npos)
      << radius.substr(at, 3000);
  // The single-point pore volume's bound, the Kelvin width at 0.95 (about
  // 403 Å for nitrogen), is half of it as a radius.
  const std::string below = Text(CSummaryReportType::IDS_SP_VOLUME_LABEL).substr(0, 10);  // "less than "
  const double widthBound = NumberAfter(width, below, summary), radiusBound = NumberAfter(radius, below, at);
  EXPECT_NEAR(widthBound, 403, 2) << width.substr(summary, 3000);
  EXPECT_NEAR(radiusBound, widthBound / 2, 1e-3) << radius.substr(at, 3000);
  const size_t row = radius.find(below, at);
  ASSERT_NE(row, std::string::npos);
  EXPECT_NE(radius.substr(row, 40).find("\u00C5 radius"), std::string::npos) << radius.substr(row, 80);
}

// The isotherm table per square metre of an entered surface area: the
// quantity column names the unit its numbers are in, mmol/g/(m²/g) in the
// program's mmol/g, and holds the quantities divided by that area (6.2
// mmol/g over 250 m²/g is 0.0248).
TEST_F(ImportedIsothermNumbers, TheIsothermTablePerAreaNamesItsUnit) {
  const std::string sample =
      Import("area", "Relative pressure, Quantity adsorbed (mmol/g)\n0.05, 4\n0.10, 4.8\n0.20, 5.6\n0.30, 6.2\n");
  const std::string set = Run("open " + sample + "\nview 1\ntab Report Options\nchoose 1221 Isotherm Tabular Report\n"
                              "press 1220\ncheck 11016 on\ncheck 11332 on\ntype 11325 250\ncommand 1002\n"
                              "close\nreply no\nclose\nreply no\n",
                              "basis.out");
  EXPECT_EQ(set.find("greyed"), std::string::npos) << set;
  EXPECT_EQ(set.find("no control"), std::string::npos) << set;
  const std::string report = Report(sample, "area-report");
  const size_t table = report.find(Text(5489));
  ASSERT_NE(table, std::string::npos) << report;
  const std::string head = report.substr(table, 600);
  EXPECT_NE(head.find("(mmol/g/(m\u00B2/g))"), std::string::npos) << head;
  EXPECT_EQ(report.find("per m\u00B2"), std::string::npos) << head;
  EXPECT_NE(report.find("0.0248", table), std::string::npos) << report.substr(table, 1500) << set;
}

// The Langmuir interactive editor's transform graph with a manual y range
// stored as its editor fields store it, in mmHg/(cm³/g STP): 0.5 to 8 reads
// 0.5 x 0.1333224 x 22.4141 = 1.49415 to 23.9064 kPa/(mmol/g) in the
// program's kPa and mmol/g, the units its points are drawn in.
TEST_F(ImportedIsothermNumbers, TheLangmuirEditorsManualRangeStandsInThePointsUnits) {
  const std::string sample = Import("langmuir", "Relative pressure, Quantity adsorbed (mmol/g)\n0.05, 4\n0.10, 4.8\n"
                                                "0.20, 5.6\n0.30, 6.2\n0.40, 6.6\n");
  {
    zadtest::CGasAdsRecordScope records(box.Data());
    ASSERT_TRUE(records.IsReady());
    std::unique_ptr<CGasAdsSample> s = records.Open(sample, false);
    ASSERT_TRUE(s);
    auto* langmuir = records.ReportOf<CLangmuirReportType>(*s, CLangmuirReportType::kListId);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_TRUE(langmuir && options);
    options->SelectReport(CLangmuirReportType::kListId);
    langmuir->flags[CLangmuirReportType::kTransformAutoY] = 0;
    langmuir->scales[CLangmuirReportType::kTransformY] = CQdPoint(0.5, 8);
    ASSERT_NE(s->SaveAs(CFileSpec()), 0);
  }
  const std::string run =
      Run("open " + sample + "\nview " + Text(CLangmuirReportType::IDS_LIST_NAME) + "\ngraphcurves\nclose\n", "editor.out");
  const std::vector<std::string> axes = zadtest::LinesStarting(run, "axis: 2 | ");
  ASSERT_EQ(axes.size(), 1u) << run;
  EXPECT_NE(axes[0].find("kPa/(mmol/g)"), std::string::npos) << axes[0];
  EXPECT_NE(axes[0].find(" | 1.49415 to 23.9064"), std::string::npos) << axes[0];
}

// The non-ideality choice of the isotherm editor's free-space page reaches
// the reduction: "applied" makes the adsorptive convert densities with its
// fixed factor, nitrogen's entered 0.0015468; "not applied" takes the
// conversion from its compressibility data (0.00155, its liquid molar
// volume over 22414 cm³ STP/mol), after the message that says so. The
// choice is stored with the adsorptive and the Dubinin results show the
// factor the reduction used.
TEST_F(ImportedIsothermNumbers, TheFreeSpacePagesNonIdealityChoiceReachesTheReduction) {
  const std::string sample = Import("choice", "Relative pressure, Quantity adsorbed (mmol/g)\n0.0001, 0.8\n0.001, 2.5\n"
                                              "0.01, 4\n0.05, 5\n0.10, 5.5\n0.20, 6\n0.30, 6.2\n");
  Run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Dubinin Report on\ncommand 1002\nclose\n",
      "select.out");
  auto factor = [&](const std::string& name) {
    return NumberAfter(Report(sample, name), Text(CDubininReportType::IDS_DENSITY));
  };
  auto stored = [&] {
    zadtest::CGasAdsRecordScope records(box.Data());
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(sample, true) : nullptr;
    return s && s->GetAdsorptive() ? int(s->GetAdsorptive()->UsesFixedDensityFactor()) : -1;
  };
  EXPECT_EQ(stored(), 0);
  EXPECT_DOUBLE_EQ(factor("from-data"), 0.00155);
  // view 2: the isotherm report's interactive editor, on the free-space page.
  auto choose = [&](int button, const std::string& name) {
    const std::string run = Run("open " + sample + "\nview 2\npress " + std::to_string(button) +
                                    "\ncommand 1002\nclose\nreply no\n",
                                name + ".out");
    EXPECT_NE(run.find("press: " + std::to_string(button)), std::string::npos) << run;
    return run;
  };
  choose(11944, "applied");
  EXPECT_EQ(stored(), 1);
  EXPECT_DOUBLE_EQ(factor("fixed"), 0.0015468);
  const std::string off = choose(11943, "not-applied");
  EXPECT_NE(off.find("box: " + Text(6621)), std::string::npos) << off;
  EXPECT_EQ(stored(), 0) << off;
  EXPECT_DOUBLE_EQ(factor("from-data-again"), 0.00155);
}


// The quantities adsorbed of a row of the isotherm table, by its relative
// pressure as the table writes it (nine decimals); NaN when it is missing.
double TableQuantity(const std::string& report, const std::string& relative) {
  const size_t table = report.find(Text(5489));
  if (table == std::string::npos) return std::nan("");
  const size_t row = report.find("  " + relative + " ", table);
  if (row == std::string::npos) return std::nan("");
  std::istringstream line(report.substr(row, report.find('\n', row) - row));
  double rel = 0, absolute = 0, quantity = 0;
  return line >> rel >> absolute >> quantity ? quantity : std::nan("");
}

// A free space typed into an imported per-gram isotherm (imported at the
// 1 g the new sample starts with, 0.1523 g typed afterwards) moves the gas
// counted as free by an amount for the whole sample, which per gram is
// that amount over the weighed 0.1523 g. With warm and cold free space
// both 1 -> 25 cm³ the gas sits at the ambient temperature (no cold zone)
// and at p/p0 = 0.3 of Po = 760 mmHg the free gas grows by
//   24 cm³ x 0.3 atm = 7.2 cm³ STP = 7.2 / 22.414 mmol,
// 2.10917 mmol/g less adsorbed for 0.1523 g (not the 0.32123 of 1 g).
TEST_F(ImportedIsothermNumbers, AFreeSpaceTypedLaterCountsWithTheSamplesMass) {
  const std::string sample = Import("freespace", "Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 100\n0.10, 110\n"
                                                 "0.20, 120\n0.30, 130\n");
  const std::string typed = Run("open " + sample + "\nview 1\ntab Sample Information\ntype 4002 0.1523\n"
                                "command 1002\nclose\n",
                                "mass.out");
  EXPECT_EQ(typed.find("greyed"), std::string::npos) << typed;
  const std::string before = Report(sample, "before");
  const struct {
    const char* text;
    double relative, imported;
  } rows[] = {{"0.050000000", 0.05, 100}, {"0.100000000", 0.1, 110}, {"0.200000000", 0.2, 120},
              {"0.300000000", 0.3, 130}};
  for (const auto& r : rows)  // the imported cm³/g in mmol/g, whatever the mass
    EXPECT_NEAR(TableQuantity(before, r.text), r.imported / 22.414, 1e-5 * r.imported / 22.414) << r.text << before;

  const std::string set = Run("open " + sample + "\nview 2\nread 102\ntype 108 25\ntype 111 25\ncommand 1002\n"
                              "close\nreply no\n",
                              "freespace.out");
  EXPECT_NE(set.find("read: 102 | enabled | on"), std::string::npos) << set;
  EXPECT_EQ(set.find("greyed"), std::string::npos) << set;
  const std::string after = Report(sample, "after");
  EXPECT_NE(after.find("25.0000 cm³"), std::string::npos) << after;
  for (const auto& r : rows) {
    const double drop = 24 * r.relative / 0.1523 / 22.414;
    EXPECT_NEAR(TableQuantity(before, r.text) - TableQuantity(after, r.text), drop, 2e-3 * drop)
        << r.text << after;
  }
}

// A text isotherm names no gas: after File > Import its adsorptive stays
// open on the Analysis Conditions tab, and the gas chosen there reduces
// the points. Argon's cross-section (0.142 nm² against nitrogen's 0.162)
// scales the MCM-41 BET area: 359 × 0.142 / 0.162 = 314.7 m²/g, within
// what argon's own non-ideality moves the quantities.
TEST_F(ImportedIsothermNumbers, ATextImportsGasIsChosenByTheUser) {
  const std::string sample = Import("gasless", zadtest::CGasAdsRecordScope::Mcm41Text());
  ASSERT_NEAR(NumberAfter(Report(sample, "nitrogen"), Text(5171)), 359, 1);
  const std::string chosen = Run("open " + sample + "\nview 1\ntab Analysis Conditions\nread 130\nchoose 130 Argon\n"
                                 "command 1002\nclose\nreply no\n",
                                 "argon.out");
  EXPECT_NE(chosen.find("read: 130 | enabled"), std::string::npos) << chosen;
  const std::string report = Report(sample, "argon");
  EXPECT_NE(report.find("Ar"), std::string::npos);
  EXPECT_NEAR(NumberAfter(report, Text(5181)), 0.142, 1e-6) << report;
  EXPECT_NEAR(NumberAfter(report, Text(5171)), 359 * 0.142 / 0.162, 359 * 0.142 / 0.162 * 0.02) << report;
}

}  // namespace
