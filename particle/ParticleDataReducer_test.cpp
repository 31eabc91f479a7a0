// The reduction of a sedimentation test: a profile that tests/particle_oracle.py
// generates from a known log-normal mass distribution through the settling
// law comes back as that distribution at the standard classes; profiles
// that cannot be reduced fail with their own message and change nothing.
#include "particle/ParticleDataReducer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/SampleProperties.h"
#include "particle/TestData.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

using NPartlib::CBaseline;
using NPartlib::CLiquidProperties;
using NPartlib::CParticleDataReducer;
using NPartlib::CSampleProperties;
using NPartlib::CVedezeTestData;
using NPartlib::SCurvePoint;
using NPartlib::SRawPoint;

std::vector<std::vector<double>> AskOracle(const std::string& questions) {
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

// Water at its fixed values and a quartz-like sample.
const CLiquidProperties& Water() {
  static CLiquidProperties water;
  water.PropertyType = CLiquidProperties::kFixed;
  water.FixedDensity.SetValue(0.997);
  water.FixedViscosity.SetValue(0.89);
  return water;
}

const std::vector<double>& Values(const CCumulativeVsSize& c) { return c.GetCumulativeList().Values(); }

const CSampleProperties kQuartz(CStr(u"Quartz"), 2.65);

// A test read at one height at times spaced evenly in log time, with the
// period rising linearly in the log between base and full over the run.
CVedezeTestData Ramp(size_t n, double base = 0.001, double full = 0.002) {
  CVedezeTestData test;
  test.SetCellTemperature(30.0);
  test.SetFullScalePeriod(full);
  for (size_t e = 0; e < n; ++e) {
    const double u = n > 1 ? static_cast<double>(e) / static_cast<double>(n - 1) : 0.0;
    SRawPoint p;
    p.time = static_cast<int64_t>(std::llround(50.0 * std::pow(4e5, u)));
    p.height = 3.0f;
    p.period = static_cast<float>(std::pow(10.0, std::log10(base) + (1 - u) * (std::log10(full) - std::log10(base))));
    test.GetRawProfile().Points().push_back(p);
  }
  return test;
}

TEST(ParticleDataReducer, SyntheticLogNormalSedimentationComesBackAtTheStandardClasses) {
  const size_t n = 400;
  std::ostringstream q;
  q.precision(17);
  q << "P " << n << " 3 0.997 0.89 2.65 20 2 50 20000000 0.001 0.002\n";
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  for (double s : sizes) q << "C 20 2 " << s << '\n';
  const auto rows = AskOracle(q.str());
  ASSERT_EQ(rows.size(), n + sizes.size()) << "python3 oracle did not answer";

  CVedezeTestData test;
  test.SetCellTemperature(25.0);
  test.SetFullScalePeriod(0.002);
  for (size_t e = 0; e < n; ++e) {
    ASSERT_EQ(rows[e].size(), 3u);
    SRawPoint p;
    p.time = static_cast<int64_t>(rows[e][0]);
    p.height = static_cast<float>(rows[e][1]);
    p.period = static_cast<float>(rows[e][2]);
    test.GetRawProfile().Points().push_back(p);
  }
  const double base = 0.001;
  CCumulativeVsSize listed;
  {
    CParticleDataReducer reducer(test, &base, kQuartz, Water(), listed, nullptr);
    ASSERT_FALSE(reducer.HasError()) << reducer.GetError();
  }
  ASSERT_EQ(listed.GetCount(), sizes.size());
  EXPECT_EQ(listed.GetBasis(), 3);
  EXPECT_FALSE(test.IsReduced());

  // Within 0.01 of the true coarser fraction at every class the run
  // measured (0.39 to 244 µm), the smoothing of both passes included.
  double worst = 0;
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k] < 0.4 || sizes[k] > 240) continue;
    const double want = rows[n + k][0];
    worst = std::max(worst, std::fabs(Values(listed)[static_cast<unsigned>(k)] - want));
  }
  EXPECT_LT(worst, 0.01);
  // Near the geometric mean (19.4 µm) about half the mass is coarser.
  EXPECT_NEAR(Values(listed)[92], 0.5, 0.05);

  // The test form stores the same class values up to the largest measured
  // diameter and marks the test reduced, after taking the densities and the
  // liquid at the cell temperature.
  {
    CParticleDataReducer reducer(test, &base, kQuartz, Water(), nullptr);
    ASSERT_FALSE(reducer.HasError());
  }
  EXPECT_TRUE(test.IsReduced());
  EXPECT_DOUBLE_EQ(test.GetSampleDensity().GetValue(), 2.65);
  EXPECT_DOUBLE_EQ(test.GetLiquidDensity().GetValue(), 0.997);
  const std::vector<double> stored = test.GetReduced().GetCumulative().Values();
  ASSERT_EQ(stored.size(), sizes.size());
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k] > 240) continue;
    EXPECT_EQ(stored[k], Values(listed)[static_cast<unsigned>(k)]) << k;
  }
}

TEST(ParticleDataReducer, ClassesOutsideTheMeasuredRangeCarryTheEndValues) {
  const double base = 0.001;
  CVedezeTestData test = Ramp(200);
  CCumulativeVsSize out;
  double dmax = 0, dmin = 0;
  {
    CParticleDataReducer reducer(test, &base, kQuartz, Water(), out, nullptr);
    ASSERT_FALSE(reducer.HasError());
    dmax = reducer.Diameter(0);
    dmin = reducer.Diameter(199);
  }
  {
    CParticleDataReducer stored(test, &base, kQuartz, Water(), nullptr);
    ASSERT_FALSE(stored.HasError());
  }
  const std::vector<double>& sizes = out.GetSizeList().Values();
  const std::vector<double>& v = Values(out);
  const std::vector<double>& t = test.GetReduced().GetCumulative().Values();
  ASSERT_EQ(t.size(), sizes.size());
  size_t firstIn = 0, firstAbove = 0;
  while (sizes[firstIn] < dmin) ++firstIn;
  while (sizes[firstAbove] <= dmax) ++firstAbove;
  ASSERT_GT(firstIn, 0u);
  ASSERT_LT(firstAbove, sizes.size());
  // Below the smallest diameter both forms carry the first class at or
  // above it; above the largest the stored form carries the curve's end
  // value and the list the last class at or below it.
  for (size_t k = 0; k < firstIn; ++k) EXPECT_EQ(v[k], v[firstIn]) << k;
  for (size_t k = firstAbove; k < sizes.size(); ++k) {
    EXPECT_EQ(v[k], v[firstAbove - 1]) << k;
    EXPECT_EQ(t[k], t[firstAbove]) << k;
  }
  // The ramp runs from all the mass finer at the start to none at the end.
  EXPECT_NEAR(v[firstIn], 1.0, 0.02);
  EXPECT_NEAR(t[firstAbove], 0.0, 0.02);
  EXPECT_NEAR(v[firstAbove], 0.0, 0.03);
  for (double value : v) EXPECT_TRUE(std::isfinite(value));

  // The list form against the rule applied by tests/particle_oracle.py to
  // the stored form.
  std::ostringstream q;
  q.precision(17);
  q << "R " << dmin << ' ' << dmax << ' ' << sizes.size();
  for (double s : sizes) q << ' ' << s;
  for (double s : t) q << ' ' << s;
  q << '\n';
  const auto rows = AskOracle(q.str());
  ASSERT_EQ(rows.size(), 1u) << "python3 oracle did not answer";
  ASSERT_EQ(rows[0].size(), sizes.size());
  for (size_t k = 0; k < sizes.size(); ++k) EXPECT_DOUBLE_EQ(v[k], rows[0][k]) << k;
}

// The filter runs over a long profile in several stretches: the same ramp
// read 600 times gives the classes of the ramp read 200 times, falling
// with size throughout, with no seam where one stretch ends.
TEST(ParticleDataReducer, ALongProfileIsFilteredWholeAcrossItsStretches) {
  const double base = 0.001;
  CVedezeTestData shortRun = Ramp(200), longRun = Ramp(600);
  CCumulativeVsSize a, b;
  double dmax = 0, dmin = 0;
  {
    CParticleDataReducer reducer(shortRun, &base, kQuartz, Water(), a, nullptr);
    ASSERT_FALSE(reducer.HasError());
    dmax = reducer.Diameter(0);
    dmin = reducer.Diameter(199);
  }
  {
    CParticleDataReducer reducer(longRun, &base, kQuartz, Water(), b, nullptr);
    ASSERT_FALSE(reducer.HasError());
  }
  const std::vector<double>& sizes = a.GetSizeList().Values();
  ASSERT_EQ(Values(b).size(), sizes.size());
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k] < dmin || sizes[k] > dmax) continue;
    EXPECT_NEAR(Values(b)[k], Values(a)[k], 0.02) << sizes[k];
    if (k > 0 && sizes[k - 1] >= dmin) {
      EXPECT_LE(Values(b)[k], Values(b)[k - 1] + 1e-6) << sizes[k];
    }
  }
}

TEST(ParticleDataReducer, BaselineProfileOfOnePeriodGivesTheValueForm) {
  const double base = 0.001;
  CVedezeTestData test = Ramp(120);
  CBaseline baseline;
  for (float h : {4.0f, 2.0f, 0.5f}) {
    baseline.GetCurve().Points().push_back(SCurvePoint{h, 0.001f});
    test.GetFullScale().Points().push_back(SCurvePoint{h, 0.002f});
  }
  CCumulativeVsSize byValue, byProfile;
  { CParticleDataReducer r(test, &base, kQuartz, Water(), byValue, nullptr); }
  { CParticleDataReducer r(test, &base, kQuartz, Water(), byProfile, &baseline); }
  ASSERT_EQ(byValue.GetCount(), 156u);
  ASSERT_EQ(byProfile.GetCount(), 156u);
  for (unsigned k = 0; k < 156; ++k)
    EXPECT_NEAR(Values(byProfile)[k], Values(byValue)[k], 1e-6) << k;
}

TEST(ParticleDataReducer, ProfilesThatCannotBeReducedFailWithTheirMessageAndChangeNothing) {
  struct SCase {
    const char* name;
    size_t readings;
    double base;
    double full;
    int change;  // 0 none, 1 repeat reading 30, 2 time 0 first, 3 lighter sample, 4 empty baseline curve,
                 // 5 baseline curve without a full-scale curve
    unsigned error;
  };
  const SCase cases[] = {
      {"66 readings", 66, 0.001, 0.002, 0, IDS_REDUCE_TOO_FEW_TO_FILTER},
      {"67 readings", 67, 0.001, 0.002, 0, 0},
      {"10 readings", 10, 0.001, 0.002, 0, IDS_REDUCE_TOO_FEW_TO_SMOOTH},
      {"equal periods", 100, 0.002, 0.002, 0, IDS_REDUCE_BASELINE_EQUALS_FULL_SCALE},
      {"zero baseline", 100, 0.0, 0.002, 0, IDS_REDUCE_NO_BASELINE},
      {"zero full scale", 100, 0.001, 0.0, 0, IDS_REDUCE_NO_BASELINE},
      {"repeated reading", 100, 0.001, 0.002, 1, IDS_REDUCE_DIAMETERS_NOT_FALLING},
      {"time 0 first", 100, 0.001, 0.002, 2, IDS_REDUCE_DIAMETERS_NOT_FALLING},
      {"sample lighter than liquid", 100, 0.001, 0.002, 3, IDS_REDUCE_DIAMETERS_NOT_FALLING},
      {"empty baseline curve", 100, 0.001, 0.002, 4, IDS_REDUCE_NO_BASELINE_CURVE},
      {"empty full-scale curve", 100, 0.001, 0.002, 5, IDS_REDUCE_NO_FULL_SCALE_CURVE},
      {"70,000 readings", 70000, 0.001, 0.002, 0, IDS_REDUCE_TOO_MANY_READINGS},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVedezeTestData test = Ramp(c.readings, c.base > 0 ? c.base : 0.001, c.full > 0 ? c.full : 0.002);
    test.SetFullScalePeriod(c.full);
    auto& points = test.GetRawProfile().Points();
    if (c.change == 1) points[31] = points[30];
    if (c.change == 2) points[0].time = 0;
    CSampleProperties sample = kQuartz;
    if (c.change == 3) sample.Density.SetValue(0.5);
    CBaseline curve;
    if (c.change == 5) curve.GetCurve().Points().push_back(SCurvePoint{3.0f, 0.001f});
    const CBaseline* baseline = c.change == 4 || c.change == 5 ? &curve : nullptr;
    if (c.change == 4) test.GetFullScale().Points().push_back(SCurvePoint{3.0f, 0.002f});

    CCumulativeVsSize out;
    out.SetDefault();
    {
      CParticleDataReducer reducer(test, &c.base, sample, Water(), out, baseline);
      EXPECT_EQ(reducer.GetError(), c.error);
    }
    if (c.error != 0) {
      EXPECT_EQ(out.GetCount(), 2u);
      const std::vector<double> before = test.GetReduced().GetCumulative().Values();
      {
        CParticleDataReducer reducer(test, &c.base, sample, Water(), baseline);
        EXPECT_EQ(reducer.GetError(), c.error);
      }
      EXPECT_FALSE(test.IsReduced());
      EXPECT_TRUE(test.GetReduced().GetCumulative().Values() == before);
    } else {
      EXPECT_EQ(out.GetCount(), 156u);
      for (double v : Values(out)) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

}  // namespace
