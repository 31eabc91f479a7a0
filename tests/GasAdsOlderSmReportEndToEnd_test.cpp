// An older SM sample file imported by the real program and reported: its
// records choose no points for the BET report, so the report takes the
// adsorption points the file holds (not an empty range at the top), and
// the BET area is the least-squares line of those points.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

TEST(GasAdsOlderSmReportEndToEnd, TheBetReportTakesThePointsTheFileHolds) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/SM_STATE3.DAT"), bytes), 0);
  plat::WriteFileAtomic(src + "/SM001.DAT", bytes);
  const std::string text = box.File("report.txt"), out = box.File("run.out");
  const std::string script = "answer \"" + src + "/SM001.DAT\"\ncommand 1017\nopen " + box.Data() +
                             "/SM001.SMP\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  const size_t bet = report.find("BET Surface Area Report");
  ASSERT_NE(bet, std::string::npos) << report;
  const std::string page = report.substr(bet);
  const std::string label = "BET surface area:";
  const size_t at = page.find(label);
  ASSERT_NE(at, std::string::npos) << page.substr(0, 1500);
  const double area = std::strtod(page.c_str() + at + label.size(), nullptr);
  // By hand from the file's own values: pressures 0.05 to 0.3 mmHg over the
  // Po of 760 mmHg the report states, amounts in cm3 STP over the 0.25 g
  // sample, every row of the record (it counts all five as adsorption); the
  // BET line by numpy, N2's 0.162 nm2.
  EXPECT_NE(report.find("101.3250"), std::string::npos);
  const std::string hand = zadtest::gasads::Shell(
      "/usr/bin/python3 -c \"import numpy as n\nx=n.array([0.05,0.1,0.2,0.3,0.2])/760\n"
      "q=n.array([1.0,1.5,2.0,2.5,2.25])/0.25/22414\ns,i=n.polyfit(x,1/(q*(1/x-1)),1)\n"
      "print(repr(1/(s+i)*6.02214129e23*0.162e-18))\" 2>&1");
  const double expected = std::strtod(hand.c_str(), nullptr);
  ASSERT_GT(expected, 0) << hand;
  EXPECT_NEAR(area, expected, expected * 1e-4) << page.substr(0, 1500);
  // The table of the fit holds the five rows.
  EXPECT_NE(page.find("0.000394737"), std::string::npos) << page.substr(0, 2500);
}

}  // namespace
