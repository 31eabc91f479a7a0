// A sedimentation sample whose test was read from a settling suspension of
// known sizes (tests/particle_oracle.py: log-normal by mass, geometric mean
// 20 µm, spread 2, quartz in water), driven in the real program as a lab
// varies its road: the sample density, the liquid's viscosity or density
// corrected after the run through the material update, typed with a point
// or, on a German desktop, with a decimal comma. Every size must move as
// Stokes' law says, d = sqrt(18 eta h / ((rho_s - rho_l) g t)), and the
// specific surface area with 1 / (rho_s d), in every place the numbers show:
// the report on screen, the spreadsheet, the interactive page and the text
// export of the saved sample.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "particle/LiquidProperties.h"
#include "particle/ParticleDataReducer.h"
#include "particle/ParticleReportDesc.h"
#include "particle/SampleProperties.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::vector<std::vector<double>> AskOracle(CProgramSandbox& box, const std::string& questions) {
  const std::string in = box.File("oracle.txt");
  plat::WriteFileAtomic(in, questions);
  std::vector<std::vector<double>> rows;
  FILE* p = popen(("/usr/bin/python3 '" + plat::testing::SourceDir() + "/tests/particle_oracle.py' < '" + in + "'").c_str(), "r");
  if (!p) return rows;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream ls(line);
    std::vector<double> row;
    for (double v; ls >> v;) row.push_back(v);
    rows.push_back(row);
  }
  pclose(p);
  return rows;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  return run;
}

// A test at 25 °C whose readings (time, height, period) are the given
// profile, not yet reduced.
std::shared_ptr<NPartlib::CVedezeTestData> SettledTest(const std::vector<std::vector<double>>& profile) {
  auto test = std::make_shared<NPartlib::CVedezeTestData>();
  test->SetCellTemperature(25.0);
  test->SetFullScalePeriod(0.002);
  for (const auto& r : profile)
    if (r.size() == 3)
      test->GetRawProfile().Points().push_back(
          {static_cast<int64_t>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])});
  test->GetStart() = CReportDateTime::FromTime(1797400800);
  return test;
}

// The number after a word at its first place in a text, read with either
// decimal separator.
double NumberAfter(const std::string& text, const std::string& word) {
  const size_t at = text.find(word);
  if (at == std::string::npos) return -1;
  size_t n = text.find_first_of("0123456789", at + word.size());
  if (n == std::string::npos) return -1;
  std::string digits;
  for (; n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.' || text[n] == ','); ++n)
    digits += text[n] == ',' ? '.' : text[n];
  return std::atof(digits.c_str());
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

// The size at which the exported reduced distribution ("size, fraction
// finer" rows from the coarse end down) passes half the mass, between the
// two rows around it on a log scale; -1 without such rows.
double ExportedMedian(const std::string& text) {
  std::istringstream lines(text);
  double lastSize = -1, lastFiner = -1;
  for (std::string line; std::getline(lines, line);) {
    double size = 0, finer = 0;
    if (std::sscanf(line.c_str(), " %lf, %lf", &size, &finer) != 2 || line.find(',') == std::string::npos) continue;
    if (lastSize > 0 && lastFiner >= 0.5 && finer < 0.5 && size > 0) {
      const double t = (0.5 - finer) / (lastFiner - finer);
      return std::exp(std::log(size) + t * (std::log(lastSize) - std::log(size)));
    }
    lastSize = size;
    lastFiner = finer;
  }
  return -1;
}

// The numbers of the table line whose first two are high and low.
std::vector<double> RowOf(const std::string& text, double high, double low) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    std::vector<double> v;
    for (double x; cells >> x;) v.push_back(x);
    if (v.size() >= 2 && std::fabs(v[0] - high) < 1e-9 && std::fabs(v[1] - low) < 1e-9) return v;
  }
  return {};
}

struct SRoad {
  std::string run, report, cells, interactive, exported;
};

// The sample of one settled test, reduced with the materials it was run
// with, its summary giving the geometric median, the size at half the mass
// and the specific surface area (and the size table when asked); opened
// after the steps before, edited, saved, reported and exported by the
// program.
SRoad Drive(const char* locale, const std::string& edits, const std::string& before = "", bool sizeTable = false) {
  SRoad road;
  CProgramSandbox box;
  if (locale) box.SetLocale(locale);
  plat::MakeDirs(box.Data());
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  // The tests' own periods as baseline and full scale; the export writes
  // the reduced distributions as a text file.
  plat::WriteFileAtomic(box.Ini(), "[private]\nMeanBLFSMethod=1\nCExportFlags=" + std::to_string(0x07 | ((1u | 4u) << 16)) +
                                       "\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const auto profile = AskOracle(box, "P 400 3 0.997 0.89 2.65 20 2 50 20000000 0.001 0.002\n");
  EXPECT_EQ(profile.size(), 400u) << "python3 oracle did not answer";
  const std::string sample = box.Data() + "/settled.SMP";
  EXPECT_TRUE(zadtest::WriteParticleSample(sample, "Settled quartz", false, CStr(), [&](NPartlib::CVedezeSample& s) {
    NPartlib::CVedezeCollectedData& c = *s.GetVedezeCollectedData();
    c.GetTestDataList().Reset();
    auto test = SettledTest(profile);
    const double base = 0.001;
    {
      NPartlib::CParticleDataReducer reducer(*test, &base, s.GetAnalysisCond()->GetSampleProperties(),
                                             s.GetAnalysisCond()->GetLiquidProperties(), nullptr);
      EXPECT_FALSE(reducer.HasError());
    }
    c.GetTestDataList().SetTest(0, test);
    for (const auto& r : s.GetReportList().Reports())
      if (r) r->SetEnabled(r->GetReportId() == CVedezeReportList::kSummaryId || (sizeTable && r->GetReportId() == 3) ? 1 : 0);
    auto* sum = dynamic_cast<NPartlib::CVedezeSummaryDesc*>(s.GetReportList().FindReport(CVedezeReportList::kSummaryId).get());
    if (!sum) return;
    sum->SetStatType(1);
    sum->BasisFlags()[3] = 1;
    sum->GetPercentiles().Enabled = 1;
    sum->GetPercentiles().Values[0] = DCumulativeValue(0.5);
    sum->GetPercentiles().Checked[0] = 1;
    sum->ShowSpecificArea = 1;
  }));
  const std::string screen = box.File("screen.txt"), xls = box.File("report.XLS"), page = box.File("interactive.txt");
  road.run = RunScript(box,
                       before + "open " + sample + "\nwindow\n" + edits + "command 1002\nview " + zadtest::Text(18430) +
                           "\ninteractivetext " + page + "\nclick 1428\nreportshown\nreporttext " + screen + "\nanswer " +
                           xls + "\nreportbutton 101\nwait " + xls + "\nanswer \"" + sample +
                           "\"\ncommand 1016\npress 1\nclose\n",
                       "run.out");
  road.report = Slurp(screen);
  road.interactive = Slurp(page);
  road.cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                     "for s in b.sheets():\n  for r in range(s.nrows):\n    print(' | '.join(repr(c.value) for c in s.row(r)))\" '" +
                     xls + "'");
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names) {
    // UTF-16 with its byte-order mark; the rows are plain ASCII.
    const std::string bytes = Slurp(folder + "/" + n);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) road.exported.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
  }
  return road;
}

}  // namespace

TEST(ParticleRoadsEndToEnd, AMaterialOrLiquidCorrectedAfterTheRunMovesEverySizeAsStokesLawSays) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  const std::string update = "view 1\ntab " + zadtest::Text(18262) + "\nreply yes\npress 6771\n";
  // The run: quartz 2.65 g/cm³ in water 0.997 g/cm³, 0.89 mPa·s.
  const double rhoS = 2.65, rhoL = 0.997, eta = 0.89, dg = 20.0;
  struct SCase {
    const char* name;
    const char* locale;
    std::string edits;
    double rhoS, rhoL, eta;
  };
  const SCase cases[] = {
      {"as run", nullptr, "", rhoS, rhoL, eta},
      {"sample density", nullptr, update + "type 6605 4.2\npress 1\n", 4.2, rhoL, eta},
      {"sample density, decimal comma", "de_DE.UTF-8", update + "type 6605 4,2\npress 1\n", 4.2, rhoL, eta},
      {"viscosity, decimal comma", "de_DE.UTF-8", update + "press 6615\ntype 6697 1,2\npress 1\npress 1\n", rhoS, rhoL, 1.2},
      {"liquid density", nullptr, update + "press 6615\ntype 6700 1.2\npress 1\npress 1\n", rhoS, 1.2, eta},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.locale && !german) continue;
    // At each reading's time and height the Stokes diameter scales with
    // sqrt(eta / (rho_s - rho_l)); the area per gram with 1 / (rho_s d).
    const double scale = std::sqrt(c.eta / eta * (rhoS - rhoL) / (c.rhoS - c.rhoL));
    const double median = dg * scale;
    // The specific surface area of the log-normal mass distribution:
    // 6 / rho_s times the mass-weighted mean of 1 / d, d in µm, in m²/g.
    const double area = 6.0 / c.rhoS * std::exp(0.5 * std::log(2.0) * std::log(2.0)) / median;
    const SRoad r = Drive(c.locale, c.edits);
    EXPECT_NEAR(NumberAfter(r.report, "Median"), median, 0.002 * median) << r.report << r.run;
    EXPECT_NEAR(NumberAfter(r.report, c.locale ? "0,500" : "0.500"), median, 0.002 * median) << r.report;
    // The reduction's smoothing widens the spread a little (2.02 for 2).
    EXPECT_NEAR(NumberAfter(r.report, "Specific surface area"), area, 0.015 * area) << r.report;
    EXPECT_NEAR(NumberAfter(r.cells, "'Median' | "), median, 0.002 * median) << r.cells;
    EXPECT_NEAR(NumberAfter(r.interactive, "Median"), median, 0.002 * median) << r.interactive;
    EXPECT_NEAR(ExportedMedian(r.exported), median, 0.005 * median) << r.exported;
    // The export keeps the point whatever the desktop.
    char density[32];
    std::snprintf(density, sizeof density, "%.12f", c.rhoS);
    EXPECT_NE(r.exported.find(density), std::string::npos) << r.exported;
  }
}


// Radii chosen in the unit-selection dialog: every size the program shows is
// half the diameter and says so (the conditions editor, its estimates, the
// size table, the summary on screen and in the spreadsheet, the interactive
// page); the surface area does not depend on the choice, and the exported
// text, a file other programs read, keeps the diameters.
TEST(ParticleRoadsEndToEnd, RadiiChosenInTheUnitDialogHalveEveryShownSizeAndTheExportKeepsDiameters) {
  const double dg = 20.0, rhoS = 2.65, rhoL = 0.997, eta = 0.89;
  const SRoad r = Drive(nullptr, "view 1\ntab " + zadtest::Text(18262) + "\nread 6760\nread 6759\nread 6769\nview 0\n",
                        "command 1100\nunitdialog check 136 on\nunitdialog press 1\n", true);
  // The largest diameter for the Reynolds-number setting 0.1, from Stokes'
  // velocity: d³ = 18 Re eta² / ((rho_s - rho_l) rho_l g), in cgs units.
  const double largest = 1e4 * std::cbrt(18 * 0.1 * std::pow(0.01 * eta, 2) / ((rhoS - rhoL) * rhoL * 980.0));
  char radius[32];
  std::snprintf(radius, sizeof radius, "%.2f \xc2\xb5m", largest / 2);
  EXPECT_NE(r.run.find("read: 6760 | enabled | text: " + zadtest::Text(18265)), std::string::npos) << r.run;
  EXPECT_NE(r.run.find("read: 6759 | enabled | text: 25.00"), std::string::npos) << r.run;
  EXPECT_NE(r.run.find(std::string("read: 6769 | enabled | text: ") + radius), std::string::npos) << radius << "\n" << r.run;
  EXPECT_NEAR(NumberAfter(r.report, "Median"), dg / 2, 0.002 * dg / 2) << r.report;
  EXPECT_NEAR(NumberAfter(r.cells, "'Median' | "), dg / 2, 0.002 * dg / 2) << r.cells;
  EXPECT_NEAR(NumberAfter(r.interactive, "Median"), dg / 2, 0.002 * dg / 2) << r.interactive;
  // The class of radii 10 to 12.5 µm (diameters 20 to 25): half the mass is
  // coarser than its low bound.
  EXPECT_NE(r.report.find("Radius"), std::string::npos) << r.report;
  const std::vector<double> row = RowOf(r.report, 12.5, 10.0);
  ASSERT_EQ(row.size(), 6u) << r.report;
  EXPECT_NEAR(row[2], std::sqrt(12.5 * 10.0), 1e-4) << r.report;
  EXPECT_NEAR(row[3], 0.5, 0.0015) << r.report;
  // The row's sizes and fraction are number cells, as the page shows them.
  EXPECT_NE(r.cells.find("12.5 | 10.0 | 11.1803 | 0.5"), std::string::npos) << r.cells;
  const double area = 6.0 / rhoS * std::exp(0.5 * std::log(2.0) * std::log(2.0)) / dg;
  EXPECT_NEAR(NumberAfter(r.report, "Specific surface area"), area, 0.015 * area) << r.report;
  EXPECT_NEAR(ExportedMedian(r.exported), dg, 0.005 * dg) << r.exported;
}
