// The gas-adsorption reports of a text isotherm in the real program, in the
// default units and with kPa and mmol/g chosen: a BET range typed on two
// measured relative pressures fits both of them, the spreadsheet's fit-line
// columns are the line of their own sheet's points, and the linear-model
// graphs stand in the units their titles name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/TemkinReportType.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The sample's curves in the graph sheets: its file stem and description.
const char* const kCurve = "window: Typed window";

// A BET isotherm (C 80, monolayer 5 mmol/g) whose points include 0.005 and
// 0.03 exactly, then a Langmuir-like tail to 0.3.
const double kPressures[] = {0.002, 0.005, 0.008, 0.01, 0.012, 0.015, 0.018, 0.02, 0.022, 0.025,
                             0.03,  0.04,  0.05,  0.08, 0.1,   0.15,  0.2,   0.25, 0.3};

double BetAmount(double x) {
  const double c = 80, vm = 5;
  return vm * c * x / ((1 - x) * (1 - x + c * x));
}

std::string IsothermText() {
  std::ostringstream text;
  text.precision(17);
  text << "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  for (double x : kPressures) text << x << ", " << BetAmount(x) << "\n";
  return text.str();
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Writes the sample with the BET report over 0.005-0.03 in a report range
// widened to 0.001-0.5, and the Langmuir and Temkin reports over the whole
// isotherm.
bool WriteSample(const std::string& folder, const std::string& path) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, false) : nullptr;
  auto* bet = s ? records.ReportOf<CBETReportType>(*s, CBETReportType::kListId) : nullptr;
  auto* data = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
  auto* options = s ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
  if (!bet || !data || !options) return false;
  s->SetStatus(1);
  s->GetSampleInfo()->SetDescription(CStr(u"Typed window"));
  std::istringstream in(IsothermText());
  CLogQuietScope quiet;
  if (data->ImportTextIsotherm(in, nullptr) != static_cast<int>(std::size(kPressures))) return false;
  bet->GetPressureRange().Set(0.001, 0.5, 1);
  bet->SetBETRange(0.005, 0.03);
  options->SelectReport(CBETReportType::kListId);
  options->SelectReport(CLangmuirReportType::kListId);
  options->SelectReport(CTemkinReportType::kListId);
  // The alpha-s report against a reference of alpha-s values (half the
  // sample's amounts divided by their value at 0.4) with its amount at 0.4
  // entered, in cm3 STP/g, and a reference area of 50 m2/g.
  if (auto* alpha = records.ReportOf<CAlphaSReportType>(*s, CAlphaSReportType::kListId)) {
    alpha->reference.clear();
    for (double x : kPressures) alpha->reference.emplace_back(x, BetAmount(x) / BetAmount(0.4));
    for (double x : {0.4, 0.5}) alpha->reference.emplace_back(x, BetAmount(x) / BetAmount(0.4));
    alpha->referenceArea = 50;
    alpha->referenceAmount04 = BetAmount(0.4) / 2 * 22.4141;
    alpha->SetAlphaSRange(0.3, 1.0);
    options->SelectReport(CAlphaSReportType::kListId);
  }
  return s->SaveAs(CFileSpec()) != 0;
}

// The settings file line that chooses a unit: kPa and mmol/g.
std::string UnitChoices() {
  std::string lines;
  auto choose = [&](const std::shared_ptr<CUnitSelection>& selection, int32_t id) {
    const int32_t before = selection->GetCurrent();
    selection->Select(id);
    lines += selection->GetName().ToUtf8() + "=" + selection->GetChoiceLabel().ToUtf8() + "\n";
    selection->Select(before);
  };
  choose(UnitSelection_GasPressure(), 32);
  choose(UnitSelection_GasAdsorbed(), 26);
  return lines;
}

// Every sheet's rows as lists of cells (numbers as their repr, texts
// quoted), one "row:" line each, sheets apart.
std::vector<std::vector<std::string>> SheetRows(const std::string& xls) {
  const std::string dump = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  print('sheet:' + s.name)\n  for r in range(s.nrows):\n"
      "    print('row:' + '|'.join(repr(c.value) if c.ctype != 0 else '' for c in s.row(r)))\" '" +
      xls + "' 2>&1");
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("sheet:", 0) == 0) {
      rows.push_back({line});
      continue;
    }
    if (line.rfind("row:", 0) != 0) continue;
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream r(line.substr(4));
    while (std::getline(r, cell, '|')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

std::string Dump(const std::vector<std::vector<std::string>>& rows, size_t limit = 12000) {
  std::string out;
  for (const auto& r : rows) {
    for (const std::string& c : r) out += c + "|";
    out += "\n";
    if (out.size() > limit) break;
  }
  return out;
}

bool IsNumber(const std::string& cell, double& v) {
  if (cell.empty() || cell[0] == '\'') return false;
  char* end = nullptr;
  v = std::strtod(cell.c_str(), &end);
  return end && *end == 0;
}

// A curve block of a graph sheet: the column under the title cell, its
// points (x, y) and, when the block has one, its fit-line column.
struct SBlock {
  std::string xTitle, yTitle;
  std::vector<double> x, y, line;
};

// The block whose title cell is `title`, searched from the row that holds
// `after` on (so that the BET plot's block is not taken for another).
SBlock FindBlock(const std::vector<std::vector<std::string>>& rows, const std::string& title, const std::string& after) {
  SBlock b;
  size_t start = 0;
  for (size_t r = 0; r < rows.size() && !after.empty(); ++r)
    for (const std::string& c : rows[r])
      if (c.find(after) != std::string::npos && start == 0) start = r;
  for (size_t r = start; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != "'" + title + "'" || r + 1 >= rows.size()) continue;
      const std::vector<std::string>& titles = rows[r + 1];
      if (c + 1 < titles.size()) {
        b.xTitle = titles[c];
        b.yTitle = titles[c + 1];
      }
      const bool hasLine = c + 2 < rows[r].size() && rows[r][c + 2] == "'" + CStr(5061u).ToUtf8() + "'";
      for (size_t k = r + 2; k < rows.size(); ++k) {
        double x = 0, y = 0, l = 0;
        if (c + 1 >= rows[k].size() || !IsNumber(rows[k][c], x) || !IsNumber(rows[k][c + 1], y)) break;
        b.x.push_back(x);
        b.y.push_back(y);
        if (hasLine && c + 2 < rows[k].size() && IsNumber(rows[k][c + 2], l)) b.line.push_back(l);
      }
      return b;
    }
  }
  return b;
}

// numpy's least-squares line through the points: slope and intercept. The
// points go through a file in the test's folder.
bool NumpyLine(const std::vector<double>& x, const std::vector<double>& y, const std::string& file, double& slope,
               double& intercept) {
  std::ostringstream points;
  points.precision(17);
  for (size_t i = 0; i < x.size(); ++i) points << x[i] << " " << y[i] << "\n";
  if (plat::WriteFileAtomic(file, points.str()) != 0) return false;
  const std::string out = Shell("/usr/bin/python3 -c \"import sys, numpy as np\n"
                                "d = np.loadtxt(sys.argv[1], ndmin=2)\n"
                                "a = np.vstack([d[:, 0], np.ones(len(d))]).T\n"
                                "(s, i), *_ = np.linalg.lstsq(a, d[:, 1], rcond=None)\n"
                                "print(repr(float(s)), repr(float(i)))\" '" +
                                file + "' 2>&1");
  std::istringstream in(out);
  return static_cast<bool>(in >> slope >> intercept);
}

double NumberAfter(const std::string& text, const std::string& label, size_t from = 0) {
  const size_t at = text.find(label, from);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

class GasAdsReportUnitsEndToEnd : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (std::system("/usr/bin/python3 -c 'import numpy, xlrd' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "needs numpy and xlrd";
    plat::MakeDirs(box.Data());
    sample = box.Data() + "/window.SMP";
    ASSERT_TRUE(WriteSample(box.Data(), sample));
    if (GetParam()) plat::WriteFileAtomic(box.Ini(), "[private]\n" + UnitChoices());
    const std::string out = box.File("run.out");
    shown = box.File("shown.txt");
    pdf = box.File("window.PDF");
    xls = box.File("window.XLS");
    const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\nanswer " + pdf +
                               "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " +
                               xls + "\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    rows = SheetRows(xls);
    ASSERT_FALSE(rows.empty()) << Slurp(out);
  }

  CProgramSandbox box;
  std::string sample, shown, pdf, xls;
  std::vector<std::vector<std::string>> rows;
};

// 0.005-0.03 typed: all ten points from 0.005 to 0.03 are fitted (none is
// left out as 0.030000000000000002); the fit-line column is the line of
// the sheet's own fitted points, and numpy's line over them gives the
// report's area.
TEST_P(GasAdsReportUnitsEndToEnd, TypedBetWindowKeepsItsEndPointsAndTheFitLineIsItsSheets) {
  const std::string report = Slurp(shown);
  const SBlock fitted = FindBlock(rows, kCurve, CStr(5201u).ToUtf8());
  ASSERT_EQ(fitted.x.size(), 10u) << Dump(rows);
  EXPECT_NEAR(fitted.x.front(), 0.005, 1e-15);
  EXPECT_NEAR(fitted.x.back(), 0.03, 1e-15);
  const SBlock left = FindBlock(rows, CStr(5062u).ToUtf8(), CStr(5201u).ToUtf8());
  for (double x : left.x) EXPECT_TRUE(x < 0.005 - 1e-9 || x > 0.03 + 1e-9) << x;

  double slope = 0, intercept = 0;
  ASSERT_TRUE(NumpyLine(fitted.x, fitted.y, box.File("bet.txt"), slope, intercept));
  ASSERT_EQ(fitted.line.size(), fitted.x.size());
  for (size_t i = 0; i < fitted.x.size(); ++i)
    EXPECT_NEAR(fitted.line[i], slope * fitted.x[i] + intercept, 1e-6 * std::fabs(fitted.line[i])) << i;

  // The monolayer in the sheet's unit; the area through the cross-section
  // the report names.
  const double vm = 1 / (slope + intercept);
  const bool perMmol = fitted.yTitle.find("g/mmol") != std::string::npos;
  // mmol/g back to cm3 STP/g with the program's own factor (1 mmol is
  // 22.4141 cm3 STP in its unit table).
  const double vmCm3 = perMmol ? vm * 22.4141 : vm;
  const double sigma = NumberAfter(report, CStr(5181u).ToUtf8());
  ASSERT_GT(sigma, 0.1) << report.substr(0, 3000);
  const double area = vmCm3 / 22414.0 * 6.02214076e23 * sigma * 1e-18;
  const double shownArea = NumberAfter(report, CStr(5171u).ToUtf8());
  EXPECT_NEAR(shownArea, area, 1e-6 * area + 1e-4) << report.substr(0, 3000);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NEAR(NumberAfter(pdfText, CStr(5171u).ToUtf8()), shownArea, 1e-4) << pdfText.substr(0, 2000);

  // The BET plot's titles name the unit its numbers are in: the chosen
  // mmol/g gives g/mmol.
  if (GetParam()) {
    EXPECT_TRUE(perMmol) << fitted.yTitle;
  }
  EXPECT_NE(fitted.yTitle.find("g/"), std::string::npos) << fitted.yTitle;
}

// The Langmuir isotherm graph and its results in the user's units: the
// graph's pressures and quantities are those of the imported points in the
// units its titles name, and the constant is per that pressure unit.
TEST_P(GasAdsReportUnitsEndToEnd, LangmuirStandsInTheUsersUnits) {
  const std::string report = Slurp(shown);
  const bool kPa = GetParam();
  const SBlock transform = FindBlock(rows, kCurve, CStr(5132u).ToUtf8());
  ASSERT_GE(transform.x.size(), 3u) << Dump(rows);
  // The pressure unit the graph names, kPa when chosen.
  const size_t open = transform.xTitle.rfind('('), close = transform.xTitle.rfind(')');
  ASSERT_TRUE(open != std::string::npos && close != std::string::npos && close > open) << transform.xTitle;
  const std::string pressureUnit = transform.xTitle.substr(open + 1, close - open - 1);
  if (kPa) {
    EXPECT_EQ(pressureUnit, "kPa");
  }
  // The transform's fit line is that of its own points.
  double slope = 0, intercept = 0;
  ASSERT_TRUE(NumpyLine(transform.x, transform.y, box.File("langmuir.txt"), slope, intercept));
  ASSERT_EQ(transform.line.size(), transform.x.size());
  for (size_t i = 0; i < transform.x.size(); ++i)
    EXPECT_NEAR(transform.line[i], slope * transform.x[i] + intercept, 1e-6 * std::fabs(transform.line[i]) + 1e-12)
        << i;
  // The constant names the inverse of the pressure unit.
  const size_t at = report.find(CStr(5106u).ToUtf8());
  ASSERT_NE(at, std::string::npos) << report.substr(0, 3000);
  const std::string row = report.substr(at, report.find('\n', at) - at);
  EXPECT_NE(row.find("1/" + pressureUnit), std::string::npos) << row;

  // The Temkin plot stands in the same unit: its x values are ln P of the
  // Langmuir graph's pressures, and its fit line is its own points' line.
  const SBlock temkin = FindBlock(rows, kCurve, CStr(7243u).ToUtf8());
  ASSERT_GE(temkin.x.size(), 3u) << Dump(rows);
  for (size_t i = 0; i < temkin.x.size() && i < transform.x.size(); ++i)
    EXPECT_NEAR(temkin.x[i], std::log(transform.x[i]), 1e-6) << i;
  ASSERT_TRUE(NumpyLine(temkin.x, temkin.y, box.File("temkin.txt"), slope, intercept));
  ASSERT_EQ(temkin.line.size(), temkin.x.size());
  for (size_t i = 0; i < temkin.x.size(); ++i)
    EXPECT_NEAR(temkin.line[i], slope * temkin.x[i] + intercept, 1e-6 * std::fabs(temkin.line[i]) + 1e-9) << i;
}

// Alpha-s against the normalised reference, whose n(0.4) was entered as
// half the sample's amount there: the area is S_ref x slope / n_ref(0.4)
// with S_ref 50 m2/g, the slope as the results show it (mmol/g) and n_ref
// 4.09 mmol/g; the sample being about twice the reference, near 100 m2/g.
// The PDF says the same.
TEST_P(GasAdsReportUnitsEndToEnd, AlphaSAgainstANormalisedReferenceUsesItsEnteredAmount) {
  const std::string report = Slurp(shown);
  const size_t results = report.find(CStr(7287u).ToUtf8());
  ASSERT_NE(results, std::string::npos) << report.substr(0, 4000);
  const std::string block = report.substr(results, 1500);
  ASSERT_NE(block.find("mmol/g"), std::string::npos) << block;
  const double slope = NumberAfter(block, CStr(7304u).ToUtf8());
  const double nRef = BetAmount(0.4) / 2;
  ASSERT_NEAR(nRef, 4.0900, 1e-4);
  const double area = NumberAfter(block, CStr(8153u).ToUtf8());
  EXPECT_NEAR(area, 50 * slope / nRef, 50 * 0.00001 / nRef + 1e-4) << block;
  EXPECT_NEAR(area, 100, 1) << block;
  EXPECT_EQ(report.find(CStr(8155u).ToUtf8()), std::string::npos) << "an area, not its absence";
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NEAR(NumberAfter(pdfText, CStr(8153u).ToUtf8()), area, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Units, GasAdsReportUnitsEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "KPaAndMmol" : "Default"; });

}  // namespace

