// Peak fitting against scipy.optimize.curve_fit from the same seeds
// (tests/peak_fit_oracle.py), and the set's window, seeding and record.
#include "chemi/dynamic/PeakSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/RecordBytes.h"

namespace {

double Gauss(double t, double h, double c, double s) { return h * std::exp(-0.5 * (t - c) * (t - c) / (s * s)); }
double Lorentz(double t, double h, double c, double g) { return h / (1 + (t - c) * (t - c) / (g * g)); }

struct SSignal {
  std::vector<double> times, temperatures, values;
};

// Samples every 0.01 minute from 0 to 10 over a baseline from 0.1 to 0.2,
// with a small deterministic noise when asked.
SSignal Make(const std::function<double(double)>& peaks, double noise) {
  SSignal s;
  uint32_t state = 12345;
  for (int i = 0; i <= 1000; ++i) {
    const double t = i * 0.01;
    state = state * 1664525u + 1013904223u;
    const double u = (state >> 8) / double(1 << 24) - 0.5;
    s.times.push_back(t);
    s.temperatures.push_back(30 + t);
    s.values.push_back(0.1 + 0.01 * t + peaks(t) + noise * u);
  }
  return s;
}

bool HaveScipy() { return std::system("/usr/bin/python3 -c 'import numpy, scipy' >/dev/null 2>&1") == 0; }

// The oracle's fit of the set's corrected window from the set's seeds.
std::vector<std::vector<double>> OracleFit(const CPeakSet& set) {
  plat::testing::TempDir dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream f(in);
    f.precision(17);
    for (size_t k = 0; k < set.GetWindowLength(); ++k) f << "S " << set.GetTimeAt(k) << ' ' << set.GetCorrected()[k] << '\n';
    for (size_t i = 0; i < set.GetCurveCount(); ++i) {
      const CNumParamCurve& c = set.GetCurve(i);
      f << "C " << c.GetCurveType() << ' ' << c.Parameter(0) << ' ' << c.Parameter(1) << ' ' << c.Parameter(2) << ' '
        << c.Fixed(0) << ' ' << c.Fixed(1) << ' ' << c.Fixed(2) << '\n';
    }
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/peak_fit_oracle.py");
  const std::string command = "/usr/bin/python3 '" + script + "' '" + in + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::vector<double>> rows;
  std::ifstream r(out);
  std::string line;
  while (std::getline(r, line)) {
    std::istringstream ls(line);
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    rows.push_back(v);
  }
  return rows;
}

TEST(PeakFit, OverlappingSumsMatchTheOracleFromTheSameSeeds) {
  if (!HaveScipy()) GTEST_SKIP() << "python3 with numpy and scipy is needed for the oracle";
  struct Case {
    const char* name;
    uint16_t secondType;
    std::function<double(double)> peaks;
  } cases[] = {
      {"two Gaussians", 0, [](double t) { return Gauss(t, 1.0, 4.0, 0.4) + Gauss(t, 0.6, 5.2, 0.5); }},
      {"Gaussian and Lorentzian", 3, [](double t) { return Gauss(t, 1.0, 4.0, 0.4) + Lorentz(t, 0.5, 5.5, 0.3); }},
  };
  for (const Case& c : cases) {
    const SSignal s = Make(c.peaks, 0.01);
    CPeakSet set(&s.times, &s.temperatures, &s.values, 1.0, 0.11, 9.0, 0.19);
    ASSERT_EQ(set.AddCurveInRange(3.9, 1.1, 0), 0) << c.name;
    ASSERT_EQ(set.AddCurveInRange(5.4, 0.7, c.secondType), 1) << c.name;
    // The seeded widths are full widths at half height; both fits start
    // from the same nearer widths.
    set.GetCurve(0).Parameter(2) = 0.35;
    set.GetCurve(1).Parameter(2) = 0.4;
    const auto want = OracleFit(set);
    ASSERT_TRUE(set.Fit()) << c.name;
    EXPECT_EQ(set.GetFitState(), CPeakSet::Converged);
    ASSERT_EQ(want.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_EQ(want[i].size(), 4u);
      EXPECT_NEAR(set.GetCurve(i).Parameter(1), want[i][1], 1e-3 * want[i][1]) << c.name << " centre " << i;
      EXPECT_NEAR(set.GetCurve(i).Parameter(2), want[i][2], 1e-3 * want[i][2]) << c.name << " width " << i;
      EXPECT_NEAR(set.GetArea(i), want[i][3], 1e-3 * want[i][3]) << c.name << " area " << i;
    }
    EXPECT_LT(set.GetRelativeResidual(), 0.05) << c.name;
  }
}

TEST(PeakFit, LocksHoldAndANoiseFreeSetEndsConverged) {
  const SSignal s = Make([](double t) { return Gauss(t, 1.0, 4.0, 0.4) + Gauss(t, 0.6, 6.0, 0.3); }, 0.0);
  CPeakSet set(&s.times, &s.temperatures, &s.values, 1.0, 0.11, 9.0, 0.19);
  set.AddCurveInRange(4.0, 1.11, 0);
  set.AddCurveInRange(6.05, 0.76, 0);
  set.GetCurve(1).Fixed(1) = true;
  const double lockedCentre = set.GetCurve(1).Parameter(1);
  set.Fit();
  EXPECT_DOUBLE_EQ(set.GetCurve(1).Parameter(1), lockedCentre);
  EXPECT_LE(set.GetIterations(), CPeakSet::kMaxIterations);

  // Released, the set fits the signal exactly and still comes to an end.
  set.GetCurve(1).Fixed(1) = false;
  ASSERT_TRUE(set.Fit());
  EXPECT_NEAR(set.GetCurve(1).Parameter(1), 6.0, 1e-6);
  EXPECT_LT(set.GetRelativeResidual(), 1e-6);
  // Fitting the perfect fit again: chi-square 0 from the start.
  EXPECT_TRUE(set.Fit());
  EXPECT_EQ(set.GetFitState(), CPeakSet::Converged);
  EXPECT_LE(set.GetIterations(), CPeakSet::kMaxIterations);
}

TEST(PeakFit, MixedSignsFitBothAndAnAllNegativeSetIsTurnedOver) {
  const SSignal mixed = Make([](double t) { return Gauss(t, 1.0, 3.0, 0.4) - Gauss(t, 0.5, 6.0, 0.4); }, 0.0);
  CPeakSet m(&mixed.times, &mixed.temperatures, &mixed.values, 1.0, 0.11, 9.0, 0.19);
  m.AddCurveInRange(3.1, 1.0, 0);
  ASSERT_EQ(m.AddCurveInRange(5.9, 0.21 - 0.4, 0), 1);
  EXPECT_LT(m.GetAmplitude(1), 0);
  ASSERT_TRUE(m.Fit());
  EXPECT_NEAR(m.GetAmplitude(0), 1.0, 1e-5);
  EXPECT_NEAR(m.GetAmplitude(1), -0.5, 1e-5);
  EXPECT_NEAR(m.GetCurve(1).Parameter(1), 6.0, 1e-5);
  EXPECT_LT(m.GetArea(1), 0);
  EXPECT_GT(m.GetArea(0), 0);

  const SSignal negative = Make([](double t) { return -Gauss(t, 0.8, 5.0, 0.4); }, 0.0);
  CPeakSet n(&negative.times, &negative.temperatures, &negative.values, 1.0, 0.11, 9.0, 0.19);
  n.AddCurveInRange(5.1, 0.15 - 0.7, 0);
  ASSERT_TRUE(n.Fit());
  EXPECT_NEAR(n.GetAmplitude(0), -0.8, 1e-5);
  EXPECT_GT(n.GetArea(0), 0);  // areas of a turned-over set are positive
  n.SetRange(1.0, 0.11, 9.0, 0.19);
  EXPECT_LT(n.GetArea(0), 0);  // and signed again when recomputed
  EXPECT_NEAR(n.GetArea(0), -0.8 * 0.4 * std::sqrt(2 * M_PI), 1e-4);
}

TEST(PeakSetWindow, SeedingAndTheWindowLimits) {
  const SSignal s = Make([](double t) { return Gauss(t, 1.0, 4.0, 0.4); }, 0.0);
  CPeakSet set(&s.times, &s.temperatures, &s.values, 1.0, 0.11, 9.0, 0.19);
  // The sample at x1 is outside, the one at x2 inside.
  EXPECT_NEAR(set.GetTimeAt(0), 1.01, 1e-12);
  EXPECT_NEAR(set.GetTimeAt(set.GetWindowLength() - 1), 9.0, 1e-12);
  EXPECT_EQ(set.GetWindowLength(), 800u);
  EXPECT_EQ(set.AddCurve(4, 1, 0.5, 5, 0), -1);
  EXPECT_EQ(set.AddCurve(4, 1, 2, 9.5, 0), -1);
  EXPECT_EQ(set.AddCurve(4, 1, 5, 5, 0), -1);
  EXPECT_EQ(set.GetCurveCount(), 0u);
  ASSERT_EQ(set.AddCurveInRange(4.0, 1.14, 0), 0);
  // The full width at half height of a Gaussian is 2.3548 sigma.
  EXPECT_NEAR(set.GetCurve(0).Parameter(2), 2.3548 * 0.4, 0.02);
  EXPECT_NEAR(set.GetAmplitude(0), 1.0, 1e-9);
  // A curve with a lower centre lands before, with its area at its index.
  ASSERT_EQ(set.AddCurve(2.0, 0.13, 1.5, 2.5, 1), 0);
  EXPECT_DOUBLE_EQ(set.GetArea(0), set.GetCurveArea(0));
  EXPECT_DOUBLE_EQ(set.GetArea(1), set.GetCurveArea(1));
  EXPECT_NEAR(set.GetCurve(1).Parameter(1), 4.0, 1e-12);
  // No sample above half height beside the apex: (right - left) / 2.
  EXPECT_NEAR(set.GetCurve(0).Parameter(2), 0.5, 1e-12);
  EXPECT_EQ(set.GetCurve(0).GetCurveType(), 1);
  set.SetCurveType(5, 0);
  EXPECT_DOUBLE_EQ(set.GetCurve(0).Parameter(3), 0.5);
  set.RemoveCurve(0);
  set.RemoveCurve(7);
  EXPECT_EQ(set.GetCurveCount(), 1u);
  set.ClearCurves();
  EXPECT_FALSE(set.Fit());
  EXPECT_EQ(set.GetFitState(), CPeakSet::NoCurves);
}

TEST(PeakSetRecord, ReadsBackTheStoredAreasAndRefusesDamage) {
  const SSignal s = Make([](double t) { return Gauss(t, 1.0, 4.0, 0.4); }, 0.0);
  zadtest::CRecordBytes b;
  b.U8(1).F64(1.0).F64(0.11).F64(9.0).F64(0.19).U16(2);
  b.U8(2).U16(0).F64(1.0).F64(4.0).F64(0.9).U8(0).U8(1).U8(0).F64(123.0);
  b.U8(2).U16(4).F64(0.5).F64(6.0).F64(0.3).F64(1.5).U8(0).U8(0).U8(0).U8(1).F64(-7.0);
  const std::string bytes = b.Get();
  CPeakSet set(&s.times, &s.temperatures, &s.values);
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(set.Load(is));
  ASSERT_EQ(set.GetCurveCount(), 2u);
  EXPECT_DOUBLE_EQ(set.GetArea(0), 123.0);  // as stored, not recomputed
  EXPECT_DOUBLE_EQ(set.GetArea(1), -7.0);
  EXPECT_TRUE(set.GetCurve(0).Fixed(1));
  EXPECT_TRUE(set.GetCurve(1).Fixed(3));
  EXPECT_EQ(set.GetWindowLength(), 800u);  // rebuilt from the range
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(set.Save(os));
  EXPECT_EQ(os.str(), bytes);

  for (size_t cut : {size_t(10), size_t(40), bytes.size() - 1}) {
    CPeakSet t(&s.times, &s.temperatures, &s.values);
    std::istringstream in(bytes.substr(0, cut), std::ios::binary);
    EXPECT_FALSE(t.Load(in)) << cut;
  }
  std::string many = bytes;
  many[33] = char(0xFF);
  many[34] = char(0xFF);
  CPeakSet t(&s.times, &s.temperatures, &s.values);
  std::istringstream in(many, std::ios::binary);
  EXPECT_FALSE(t.Load(in));
  EXPECT_EQ(t.GetCurveCount(), 0u);
  std::string later = bytes;
  later[0] = 2;
  std::istringstream in2(later, std::ios::binary);
  EXPECT_FALSE(t.Load(in2));
}

}  // namespace
