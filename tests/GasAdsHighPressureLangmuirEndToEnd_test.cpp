// The Langmuir report of a run of the high-pressure line, made by the real
// program after File > Import: its default range takes every adsorption
// point of the run (up to its highest pressure), the fit is the least-squares
// line of those points, and the isotherm table shows the absolute pressures
// the line measured beside the relative ones.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/ImportedAnalysisTestSupport.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SRow {
  double p = 0, q = 0;
};

// The rows of three numbers that follow a title in the report.
std::vector<SRow> RowsAfter(const std::string& report, const std::string& title) {
  std::vector<SRow> rows;
  const size_t at = report.find(title);
  if (at == std::string::npos) return rows;
  std::istringstream lines(report.substr(at));
  std::string line;
  bool started = false;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    SRow r;
    double third = 0;
    std::string rest;
    if (in >> r.p >> r.q >> third && !(in >> rest)) {
      rows.push_back(r);
      started = true;
    } else if (started) {
      break;
    }
  }
  return rows;
}

// The number after a label on its line of the report.
double ValueAfter(const std::string& report, const std::string& label) {
  const size_t at = report.find(label);
  if (at == std::string::npos) return NAN;
  return std::strtod(report.c_str() + at + label.size(), nullptr);
}

TEST(GasAdsHighPressureLangmuirEndToEnd, TheDefaultRangeTakesEveryPointOfTheRun) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  // Eight points after the expansion at 1, 3, ..., 15 bar, each dose a
  // little smaller than the one before: a Langmuir-like isotherm.
  hptest::SFile file;
  hptest::SRun run;
  for (int i = 0; i < 8; ++i)
    run.points.push_back(hptest::Point(1.0 + 2.0 * i + 6.0 * std::pow(0.6, i) + 2.0, 1.0 + 2.0 * i));
  file.runs.push_back(run);
  const std::string source = box.File("carbon.HIsh");
  plat::WriteFileAtomic(source, hptest::Build(file));
  const std::string text = box.File("report.txt"), out = box.File("run.out");
  const std::string script = "answer " + source + "\ncommand 1017\nopen " + box.Data() +
                             "/carbon.SMP\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << Slurp(out);

  // The isotherm table names the absolute pressure, in kPa.
  const size_t tabular = report.find("Isotherm Tabular Report");
  ASSERT_NE(tabular, std::string::npos) << report;
  const std::string head = report.substr(tabular, report.find("(kPa)", tabular) - tabular);
  EXPECT_NE(head.find("Absolute"), std::string::npos) << report.substr(tabular, 800);

  // Every point of the run is fitted: the pressures are the run's own,
  // 1 + 2i bar (bar / 0.00133322 mmHg, in kPa).
  const size_t langmuir = report.find("Langmuir Surface Area Report");
  ASSERT_NE(langmuir, std::string::npos) << report;
  const std::string page = report.substr(langmuir);
  const std::vector<SRow> rows = RowsAfter(page, "(kPa/(mmol/g))");
  ASSERT_EQ(rows.size(), 8u) << page.substr(0, 2500);
  for (size_t i = 0; i < rows.size(); ++i) {
    const double kPa = (1.0 + 2.0 * double(i)) / 0.00133322 * 0.133322368;
    EXPECT_NEAR(rows[i].p, kPa, kPa * 1e-6) << i;
  }

  // The fit, by numpy's least squares of P/Q over P on the rows shown.
  std::string ps, qs;
  for (const SRow& r : rows) {
    ps += (ps.empty() ? "" : ",") + std::to_string(r.p);
    qs += (qs.empty() ? "" : ",") + std::to_string(r.q);
  }
  const std::string hand = zadtest::gasads::Shell(
      "/usr/bin/python3 -c \"import numpy as n\np=n.array([" + ps + "]);q=n.array([" + qs +
      "])\ns,i=n.polyfit(p,p/q,1)\nprint(repr(1/s), repr(s/i), repr(1e-3/s*6.02214129e23*0.162e-18))\" 2>&1");
  std::istringstream in(hand);
  double qm = 0, b = 0, area = 0;
  ASSERT_TRUE(in >> qm >> b >> area) << hand;
  EXPECT_NEAR(ValueAfter(page, "Qm:"), qm, qm * 1e-4) << page.substr(0, 1200);
  EXPECT_NEAR(ValueAfter(page, "b:"), b, b * 2e-3) << page.substr(0, 1200);
  EXPECT_NEAR(ValueAfter(page, "Langmuir surface area:"), area, area * 1e-4) << page.substr(0, 1200);
}

}  // namespace
