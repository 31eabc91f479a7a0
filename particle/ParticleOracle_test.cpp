// The settling arithmetic, the standard class boundaries and a basis change
// against tests/particle_oracle.py, which works from the physical relations
// and computes each boundary directly instead of accumulating it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "models/NumSmoothSG.h"
#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/Sedimentation.h"
#include "particle/TestData.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::vector<double> AskParticleOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<double> answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.push_back(std::strtod(line, nullptr));
  pclose(p);
  return answers;
}

// Every answer line as its numbers.
std::vector<std::vector<double>> AskParticleOracleRows(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "' 2>/dev/null").c_str(), "r");
  if (!p) return {};
  std::vector<std::vector<double>> rows;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream ls(line);
    std::vector<double> row;
    double v = 0;
    while (ls >> v) row.push_back(v);
    rows.push_back(row);
  }
  pclose(p);
  return rows;
}

}  // namespace

TEST(ParticleOracle, LiquidCurvesMatchNumpyFitsAndTheEndWeightsMatchScipy) {
  NPartlib::CLiquidProperties liquid;
  liquid.PropertyType = NPartlib::CLiquidProperties::kTable;
  liquid.Table = {NPartlib::CLiquidItem(20.0, 0.9982, 1.002), NPartlib::CLiquidItem(30.0, 0.9957, 0.7972),
                  NPartlib::CLiquidItem(40.0, 0.9922, 0.6527)};
  const double temps[] = {20.0, 22.5, 27.0, 30.0, 33.3, 39.0, 40.0};
  std::ostringstream q;
  q.precision(17);
  for (double t : temps) q << "L 20 0.9982 1.002 30 0.9957 0.7972 40 0.9922 0.6527 " << t << '\n';
  const std::pair<int, int> windows[] = {{6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0}};
  for (const auto& [left, right] : windows) q << "G " << left << ' ' << right << '\n';
  const auto rows = AskParticleOracleRows(q.str());
  ASSERT_EQ(rows.size(), 12u) << "python3 with numpy and scipy did not answer";
  for (size_t i = 0; i < 7; ++i) {
    ASSERT_EQ(rows[i].size(), 2u);
    EXPECT_NEAR(liquid.GetDensityAt(temps[i]).GetValue(), rows[i][0], 1e-12) << temps[i];
    // numpy takes 273.15 where the curve takes its single-precision value.
    EXPECT_NEAR(liquid.GetViscosityAt(temps[i]).GetValue(), rows[i][1], 1e-9 * rows[i][1]) << temps[i];
  }
  for (size_t w = 0; w < 5; ++w) {
    ASSERT_EQ(rows[7 + w].size(), 11u);
    const double* c = SavitzkyGolayCoefficients(windows[w].first, windows[w].second, 2, 0);
    for (size_t k = 0; k < 11; ++k) EXPECT_NEAR(c[k], rows[7 + w][k], 1e-12) << w << ' ' << k;
  }
}

TEST(ParticleOracle, StokesBoundariesAndMassToNumber) {
  struct SStokes {
    double h;
    int64_t t;
    double rhoL, eta, rhoS;
  };
  const SStokes settling[] = {{1.2, 6000, 0.997, 0.89, 2.65}, {4.0, 360000, 1.0, 1.0, 3.88}, {0.5, 100, 0.79, 1.2, 7.9}};
  std::ostringstream q;
  q.precision(17);
  for (const auto& s : settling) q << "S " << s.h << ' ' << s.t << ' ' << s.rhoL << ' ' << s.eta << ' ' << s.rhoS << '\n';
  const std::pair<int, unsigned> bounds[] = {{20, 0}, {20, 40}, {20, 78}, {40, 0}, {40, 77}, {40, 155}};
  for (const auto& [k, i] : bounds) q << "B " << k << ' ' << i << '\n';
  q << "N 1 2 4 0.5 0.5\n";
  const std::vector<double> a = AskParticleOracle(q.str());
  ASSERT_EQ(a.size(), 10u) << "python3 oracle did not answer";

  for (size_t i = 0; i < 3; ++i) {
    const auto& s = settling[i];
    const auto d = NPartlib::StokesDiameter(s.h, s.t, s.rhoL, s.eta, s.rhoS);
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(*d, a[i], 1e-12 * a[i]) << i;
  }
  for (size_t j = 0; j < 6; ++j) {
    const auto& [k, i] = bounds[j];
    const CParticleSizeList& table =
        k == 20 ? static_cast<const CParticleSizeList&>(CStdClasses20PerDecade::Shared()) : CStdClasses40PerDecade::Shared();
    // The table accumulates its exponent: equal to the direct value to
    // rounding.
    EXPECT_NEAR(table.GetValue(i), a[3 + j], 1e-13 * a[3 + j]) << k << ' ' << i;
  }

  CCumulativeVsSize mass;
  mass.Assign(3, {1.0, 0.5, 0.0}, {1.0, 2.0, 4.0});
  ASSERT_TRUE(mass.ChangeBasis(2, true));
  EXPECT_NEAR(mass.GetCumulativeList()->GetValue(1), a[9], 1e-12);
  // By hand: class means sqrt(2) and sqrt(8) give counts in the ratio 8:1.
  EXPECT_NEAR(a[9], 1.0 / 9.0, 1e-12);
}

TEST(ParticleOracle, TheAverageFullScaleOfTestsOfUnequalLength) {
  // Three tests of 5, 3 and 4 points.
  const std::vector<std::vector<float>> periods = {
      {0.0021f, 0.00205f, 0.0020f, 0.00198f, 0.00197f}, {0.0022f, 0.0021f, 0.00203f}, {0.0019f, 0.00195f, 0.0020f, 0.0018f}};
  NPartlib::CVedezeTestDataList list;
  const unsigned slots[] = {0, 1, 2};
  std::ostringstream q;
  q.precision(17);
  q << "A " << periods.size();
  for (size_t i = 0; i < periods.size(); ++i) {
    auto test = std::make_shared<NPartlib::CVedezeTestData>();
    q << ' ' << periods[i].size();
    for (size_t j = 0; j < periods[i].size(); ++j) {
      test->GetFullScale().Points().push_back(NPartlib::SCurvePoint{static_cast<float>(5.0 - j), periods[i][j]});
      q << ' ' << static_cast<double>(periods[i][j]);
    }
    ASSERT_TRUE(list.SetTest(slots[i], test));
  }
  q << '\n';
  const auto rows = AskParticleOracleRows(q.str());
  ASSERT_EQ(rows.size(), 1u) << "python3 with numpy did not answer";
  NPartlib::CFullScale mean;
  list.GetFullScale(10, mean);
  ASSERT_EQ(mean.GetCount(), rows[0].size());
  for (size_t j = 0; j < rows[0].size(); ++j) {
    EXPECT_FLOAT_EQ(mean.GetPoint(j).period, static_cast<float>(rows[0][j])) << j;
    EXPECT_FLOAT_EQ(mean.GetPoint(j).height, static_cast<float>(5.0 - j)) << j;
  }
}
