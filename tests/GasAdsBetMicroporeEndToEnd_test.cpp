// The BET area of a microporous carbon (the shared Takeda 5A nitrogen
// isotherm) over windows below the usual 0.05-0.30, made in the real program
// as a person makes it: the BET editor's Report Pressures dialog widens the
// report pressure range, the BET range is dragged with the mouse on the BET
// plot (0.005-0.03) or on the Rouquerol plot (0.01-0.1, across 0.05), the
// sample saved and its report shown, printed to PDF and exported as a
// spreadsheet. Each area equals an independent least-squares fit of the BET
// transform over the same points (tests/bet_window_oracle.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr double kP0Bar = 1.01325;
const char* const kIsotherm = "Takeda5A_N2_77.355.csv";

std::string IsothermPath() { return plat::JoinPath(plat::testing::SharedDataDir(), std::string("isotherms/") + kIsotherm); }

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

// Writes the sample: the isotherm as relative pressures (p0 1.01325 bar)
// under the import's own header, the BET report ticked with the defaults
// (report range and BET range 0.05-0.30); answers the BET view's name.
bool WriteSample(const std::string& folder, const std::string& path, std::string& viewName) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, false) : nullptr;
  auto* bet = s ? records.ReportOf<CBETReportType>(*s, CBETReportType::kListId) : nullptr;
  auto* data = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
  if (!bet || !data) return false;
  viewName = bet->GetInteractiveViewName(0).ToUtf8();
  s->SetStatus(1);
  s->GetSampleInfo()->SetDescription(CStr(u"Takeda 5A"));
  std::ifstream in(IsothermPath());
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  std::getline(in, line);
  int lines = 0;
  while (std::getline(in, line)) {
    const size_t comma = line.find(',');
    std::ostringstream v;
    v.precision(17);
    v << std::stod(line.substr(0, comma)) / kP0Bar;
    text += v.str() + line.substr(comma) + "\n";
    ++lines;
  }
  std::istringstream is(text);
  CLogQuietScope quiet;
  if (data->ImportTextIsotherm(is, nullptr) != lines) return false;
  dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(CBETReportType::kListId);
  return s->SaveAs(CFileSpec()) != 0;
}

double NumberAfter(const std::string& text, const std::string& label, size_t from = 0) {
  const size_t at = text.find(label, from);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

struct SFit {
  int points = 0;
  double area = std::nan(""), c = std::nan("");
};

SFit ParseFit(const std::string& line) {
  SFit f;
  std::istringstream in(line);
  in >> f.points >> f.area >> f.c;
  return f;
}

// The oracle over the shared file's points inside [low, high].
SFit OracleOverWindow(double low, double high, double crossSection) {
  std::ostringstream cmd;
  cmd.precision(12);
  cmd << "/usr/bin/python3 '" << plat::testing::SourceDir() << "/tests/bet_window_oracle.py' csv '" << IsothermPath()
      << "' " << kP0Bar << " " << low << " " << high << " " << crossSection << " 2>&1";
  return ParseFit(Shell(cmd.str()));
}

// The oracle over the fitted points the report lists: the rows of three
// numbers below the dashed line under the table's column titles (relative
// pressure, quantity in mmol/g, transform), after the results.
SFit OracleOverListedPoints(const std::string& report, double crossSection, int expected) {
  size_t at = report.find(CStr(5171u).ToUtf8());
  if (at != std::string::npos) at = report.find("-----", at);
  if (at != std::string::npos) at = report.find('\n', at);
  if (at == std::string::npos) return {};
  std::istringstream rows(report.substr(at + 1));
  std::string points;
  for (int i = 0; i < expected; ++i) {
    std::string row;
    if (!std::getline(rows, row)) break;
    std::istringstream cells(row);
    double x = 0, q = 0, t = 0;
    if (!(cells >> x >> q >> t)) break;
    std::ostringstream line;
    line.precision(12);
    line << x << " " << q * 22.414 << "\n";
    points += line.str();
  }
  std::ostringstream cmd;
  cmd << "printf '" << points << "' | /usr/bin/python3 '" << plat::testing::SourceDir()
      << "/tests/bet_window_oracle.py' points " << crossSection << " 2>&1";
  return ParseFit(Shell(cmd.str()));
}

// The range a "drag:" line reports, low and high.
bool DraggedTo(const std::string& run, const std::string& pane, double& low, double& high) {
  for (const std::string& line : zadtest::LinesStarting(run, "drag: " + pane + " ")) {
    std::istringstream in(line.substr(7 + pane.size()));
    in >> low >> high;
  }
  return !zadtest::LinesStarting(run, "drag: " + pane + " ").empty();
}

class GasAdsBetMicroporeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs numpy";
    plat::MakeDirs(box.Data());
    sample = box.Data() + "/carbon.SMP";
    ASSERT_TRUE(WriteSample(box.Data(), sample, view));
    ASSERT_FALSE(view.empty());
  }

  // The report of the saved sample on the screen, as PDF and as spreadsheet.
  std::string ReportLines(const std::string& tag) {
    pdf = box.File(tag + ".PDF");
    xls = box.File(tag + ".XLS");
    shown = box.File(tag + ".txt");
    return "view 0\nclick 1428\nreporttext " + shown + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
           "\nanswer " + xls + "\nreportbutton 101\nwait " + xls + "\n";
  }

  // The area checked on the editor's page, the report, the PDF and the
  // spreadsheet against the oracle over the window's points.
  void CheckEverywhere(const std::string& page, double low, double high) {
    const std::string areaLabel = CStr(5171u).ToUtf8();
    const std::string report = Slurp(shown);
    ASSERT_FALSE(report.empty());
    const double crossSection = NumberAfter(report, CStr(5181u).ToUtf8());
    ASSERT_GT(crossSection, 0.1) << report.substr(0, 3000);
    const SFit window = OracleOverWindow(low, high, crossSection);
    ASSERT_GT(window.points, 3);
    const SFit listed = OracleOverListedPoints(report, crossSection, window.points);
    ASSERT_EQ(listed.points, window.points) << report.substr(0, 4000);

    const double onPage = NumberAfter(page, areaLabel);
    const double inReport = NumberAfter(report, areaLabel);
    // The program's own points (its reduction corrects the imported
    // quantities for non-ideality by parts in 10,000) give its area to the
    // digits it shows; the published points give it within that correction.
    EXPECT_NEAR(inReport, listed.area, 1e-4 * listed.area) << report.substr(0, 3000);
    EXPECT_NEAR(inReport, window.area, 2e-3 * window.area);
    EXPECT_NEAR(onPage, inReport, 1e-4 * inReport) << page;
    EXPECT_NEAR(NumberAfter(report, CStr(5176u).ToUtf8()), listed.c, 1e-3 * std::fabs(listed.c));

    const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
    const double inPdf = NumberAfter(pdfText, areaLabel);
    EXPECT_NEAR(inPdf, inReport, 1e-4 * inReport) << pdfText.substr(0, 3000);

    const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                    "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                    "    print('|'.join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
    const size_t row = cells.find("'" + areaLabel + "'");
    ASSERT_NE(row, std::string::npos) << cells.substr(0, 3000);
    // The value's cell is the text the page shows: the area, its error and
    // the unit.
    const double inSheet = NumberAfter(cells, "|'", row);
    EXPECT_NEAR(inSheet, inReport, 1e-4 * inReport) << cells.substr(row, 200);
    // Each output on its own against the fits computed here: the fit over
    // the points the report lists to the digits shown, the fit over the
    // published points within the program's non-ideality correction.
    const std::pair<const char*, double> outputs[] = {
        {"page", onPage}, {"report window", inReport}, {"PDF", inPdf}, {"spreadsheet", inSheet}};
    for (const auto& [where, area] : outputs) {
      EXPECT_NEAR(area, listed.area, 2e-4 * listed.area) << where << " over " << low << "-" << high;
      EXPECT_NEAR(area, window.area, 2e-3 * window.area) << where << " over " << low << "-" << high;
    }
    // The BET plot's sheet block: the fitted points, then the points left
    // out under their own name.
    EXPECT_NE(cells.find("'" + CStr(5062u).ToUtf8() + "'"), std::string::npos) << cells.substr(0, 3000);
  }

  CProgramSandbox box;
  std::string sample, view, pdf, xls, shown;
};

// 0.005-0.03: the report range is first widened to 0.001-0.30 in the Report
// Pressures dialog, then both ends of the BET range are dragged on the BET
// plot. The drops land between the points around 0.005 (0.00425, 0.00612)
// and 0.03 (0.02888, 0.03239), so the fitted points are the window's.
TEST_F(GasAdsBetMicroporeEndToEnd, WindowBelowTheUsualRangeThroughThePressuresDialogAndTheBetPlot) {
  const std::string out = box.File("low.out"), page = box.File("low-page.txt");
  const std::string script = "open " + sample + "\nview " + view + "\npress 11017\ntype 12921 0.001\npress 1\n" +
                             "drag 0 0.05 0.0052\ndrag 0 0.3 0.0306\ninteractivetext " + page + "\nclick 1422\n" +
                             ReportLines("low") + "close\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_EQ(run.find("no control"), std::string::npos) << run;
  EXPECT_EQ(run.find("greyed"), std::string::npos) << run;
  double low = 0, high = 0;
  ASSERT_TRUE(DraggedTo(run, "0", low, high)) << run;
  EXPECT_GT(low, 0.00425);
  EXPECT_LT(low, 0.00612);
  EXPECT_GT(high, 0.02888);
  EXPECT_LT(high, 0.03239);
  CheckEverywhere(Slurp(page), 0.005, 0.03);
}

// 0.01-0.1, across 0.05: the report range is widened as above, then the
// ends are dragged on the Rouquerol plot (graph 2), whose range the BET plot
// follows. The drops land between 0.00804 and 0.01048, 0.09787 and 0.10226.
TEST_F(GasAdsBetMicroporeEndToEnd, WindowAcrossTheUsualLowerEndOnTheRouquerolPlot) {
  const std::string out = box.File("across.out"), page = box.File("across-page.txt");
  const std::string script = "open " + sample + "\nview " + view + "\npress 11017\ntype 12921 0.001\npress 1\n" +
                             "drag 2 0.05 0.0093\ndrag 2 0.3 0.1\ninteractivetext " + page + "\nclick 1422\n" +
                             ReportLines("across") + "close\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_EQ(run.find("no control"), std::string::npos) << run;
  double low = 0, high = 0;
  ASSERT_TRUE(DraggedTo(run, "2", low, high)) << run;
  EXPECT_GT(low, 0.00804);
  EXPECT_LT(low, 0.01048);
  EXPECT_GT(high, 0.09787);
  EXPECT_LT(high, 0.10226);
  CheckEverywhere(Slurp(page), 0.01, 0.1);
}

// At the default ranges the carbon's BET line has a negative C: the results
// say so beside the numbers, on the screen and in the report.
TEST_F(GasAdsBetMicroporeEndToEnd, NegativeCAtTheDefaultRangeIsFlagged) {
  const std::string out = box.File("default.out"), page = box.File("default-page.txt");
  const std::string script = "open " + sample + "\nview " + view + "\ninteractivetext " + page + "\n" +
                             ReportLines("default") + "close\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string negative = CStr(5189u).ToUtf8() + CStr(8003u).ToUtf8();
  const std::string onPage = Slurp(page), report = Slurp(shown);
  EXPECT_LT(NumberAfter(report, CStr(5176u).ToUtf8()), 0) << report.substr(0, 3000);
  EXPECT_NE(onPage.find(negative), std::string::npos) << onPage;
  EXPECT_NE(report.find(negative), std::string::npos) << report.substr(0, 3000);
  EXPECT_NE(report.find(CStr(8005u).ToUtf8()), std::string::npos);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find(CStr(8005u).ToUtf8()), std::string::npos) << pdfText.substr(0, 3000);
}

// The control-size log, switched on in the settings file, is written into
// its folder while the editors are shown: dated, one line per control whose
// text does not fit.
TEST_F(GasAdsBetMicroporeEndToEnd, ControlSizeLogFollowsItsSwitch) {
  const std::string log = box.Docs() + "/FieldSizes.txt";
  const std::string out = box.File("sizes.out");
  const std::string script = "open " + sample + "\nview " + view + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  EXPECT_TRUE(Slurp(log).empty()) << "off unless switched on";
  plat::WriteFileAtomic(box.Ini(), "[private]\nLogDlgSizeError=1\n");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(log);
  EXPECT_NE(text.find("Start: "), std::string::npos) << text;
  EXPECT_NE(text.find("Dialog "), std::string::npos) << text;
}

}  // namespace
