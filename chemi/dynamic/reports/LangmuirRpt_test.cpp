// The Langmuir and total-pore-volume reports: their fits and sums on the
// published fixtures, and their stored forms.
#include "chemi/dynamic/reports/LangmuirRpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "chemi/dynamic/reports/TPVRpt.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

SLangmuirPoint Point(double pressure, double uptake) {
  SLangmuirPoint p;
  p.pressure = pressure;
  p.uptake = uptake;
  p.transform = pressure / uptake;
  p.hasPeaks = true;
  return p;
}

// The user's pressure and gas-amount units for one test, put back after it.
class Units {
 public:
  Units(int32_t pressure, int32_t amount)
      : p0_(UnitSelection_GasPressure()->GetCurrent()), a0_(UnitSelection_GasAdsorbed()->GetCurrent()) {
    UnitSelection_GasPressure()->Select(pressure);
    UnitSelection_GasAdsorbed()->Select(amount);
  }
  ~Units() {
    UnitSelection_GasPressure()->Select(p0_);
    UnitSelection_GasAdsorbed()->Select(a0_);
  }

 private:
  int32_t p0_, a0_;
};
constexpr int32_t kMmHg = 34, kKPa = 32, kCm3 = 27, kMmol = 26, kUmol = 28;

TEST(LangmuirFit, ThreeExperimentsGiveThePublishedLine) {
  const Units units(kMmHg, kCm3);
  // 10, 20 and 40 % of 760 mmHg with 1.0, 1.5 and 2.0 cm3/g.
  const std::vector<SLangmuirPoint> points = {Point(76, 1.0), Point(152, 1.5), Point(304, 2.0)};
  SLangmuirFit f;
  ASSERT_TRUE(f.Fit(points, 0.162));
  EXPECT_NEAR(f.slope, 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(f.intercept, 50.666666666666, 1e-9);
  EXPECT_NEAR(f.monolayer, 3.0, 1e-12);
  EXPECT_NEAR(f.constant, 1 / (f.intercept * 3.0), 1e-12);
  EXPECT_NEAR(f.area, 0.162 * 6.02214129e23 / (f.slope * 2.2414e22), 1e-9);
  EXPECT_GT(f.correlation, 0.99);

  // Two points: a line without errors; one point: no fit.
  ASSERT_TRUE(f.Fit({Point(76, 1.0), Point(152, 1.5)}, 0.162));
  EXPECT_EQ(f.slopeError, 0);
  EXPECT_EQ(f.correlation, 1);
  EXPECT_FALSE(f.Fit({Point(76, 1.0)}, 0.162));
  EXPECT_EQ(f.monolayer, 0);
}

// The line is fitted in the units the page is read in: its slope and
// intercept are those of the displayed points, while the monolayer volume
// and the area are the same in every unit.
TEST(LangmuirFit, SlopeAndInterceptAreThoseOfTheDisplayedPoints) {
  const std::vector<SLangmuirPoint> points = {Point(38, 0.8), Point(91, 1.4), Point(170, 1.9), Point(260, 2.2)};
  SLangmuirFit base;
  {
    const Units units(kMmHg, kCm3);
    ASSERT_TRUE(base.Fit(points, 0.162));
  }
  struct Case {
    int32_t pressure, amount;
    double kp, kv;  // display = internal x factor
  } cases[] = {
      {kMmHg, kMmol, 1, 0.04461477373617499},
      {kMmHg, kUmol, 1, 44.614773736174996},
      {kKPa, kMmol, 0.1333224, 0.04461477373617499},
      {kKPa, kUmol, 0.1333224, 44.614773736174996},
  };
  for (const Case& c : cases) {
    const Units units(c.pressure, c.amount);
    SLangmuirFit f;
    ASSERT_TRUE(f.Fit(points, 0.162));
    // Least squares by hand on the converted points.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const SLangmuirPoint& p : points) {
      const double x = p.pressure * c.kp, y = x / (p.uptake * c.kv);
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double n = static_cast<double>(points.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), intercept = (sy - slope * sx) / n;
    EXPECT_NEAR(f.slope, slope, 1e-9 * std::fabs(slope)) << c.pressure << ' ' << c.amount;
    EXPECT_NEAR(f.intercept, intercept, 1e-9 * std::fabs(intercept)) << c.pressure << ' ' << c.amount;
    EXPECT_NEAR(f.slope, base.slope / c.kv, 1e-9 * std::fabs(f.slope));
    EXPECT_NEAR(f.intercept, base.intercept * c.kp / c.kv, 1e-9 * std::fabs(f.intercept));
    EXPECT_NEAR(f.constant, 1 / (intercept / slope), 1e-9 * std::fabs(f.constant));
    EXPECT_NEAR(f.correlation, base.correlation, 1e-12);
    EXPECT_NEAR(f.monolayer, base.monolayer, 1e-9 * base.monolayer);
    EXPECT_NEAR(f.area, base.area, 1e-9 * base.area);
    EXPECT_NEAR(f.slopeError / f.slope, base.slopeError / base.slope, 1e-9);
  }
}

// Experiments without peaks or without uptake keep their place in the fit
// as (default saturation pressure, 1); a zero mass leaves the plain sums.
TEST(LangmuirPoint, ExperimentsWithoutPeaksOrUptakeStillGiveAPoint) {
  const SLangmuirPoint none = MakeLangmuirPoint(2, 5, {}, 0, 700, 0.5);
  EXPECT_FALSE(none.hasPeaks);
  EXPECT_EQ(none.pressure, DAmbSatPress().GetValue());
  EXPECT_EQ(none.transform, 1);
  const SLangmuirPoint zero = MakeLangmuirPoint(0, 5, {0.2, -0.2}, 20, 700, 0.5);
  EXPECT_DOUBLE_EQ(zero.pressure, 140);
  EXPECT_EQ(zero.transform, 1);
  const SLangmuirPoint plain = MakeLangmuirPoint(1, 5, {0.2, 0.3}, 10, 760, 0);
  EXPECT_DOUBLE_EQ(plain.uptake, 0.5);
  EXPECT_DOUBLE_EQ(plain.transform, 76 / 0.5);
  EXPECT_EQ(plain.volumes, (std::vector<double>{0, 0}));
  const SLangmuirPoint perGram = MakeLangmuirPoint(1, 5, {0.2, 0.3}, 10, 760, 0.25);
  EXPECT_DOUBLE_EQ(perGram.uptake, 2.0);
  EXPECT_EQ(perGram.volumes, (std::vector<double>{0.8, 1.2}));

  // The peakless experiment pulls the line like any other point.
  const Units units(kMmHg, kCm3);
  SLangmuirFit with, without;
  ASSERT_TRUE(with.Fit({Point(76, 1.0), Point(152, 1.5), none}, 0.162));
  ASSERT_TRUE(without.Fit({Point(76, 1.0), Point(152, 1.5)}, 0.162));
  EXPECT_EQ(with.count, 3u);
  EXPECT_GT(std::fabs(with.slope - without.slope), 1e-6);
}

TEST(LangmuirFit, AgreesWithAnIndependentFit) {
  if (std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs numpy";
  const Units units(kMmHg, kCm3);
  const std::vector<SLangmuirPoint> points = {Point(38, 0.8), Point(91, 1.4), Point(170, 1.9), Point(260, 2.2)};
  SLangmuirFit f;
  ASSERT_TRUE(f.Fit(points, 0.162));
  plat::testing::TempDir dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream s(in);
    s.precision(17);
    // The oracle takes relative pressures: x/V regressed on x has the same
    // slope in 1/V as P/V on P, with the intercept scaled by Ps.
    for (const SLangmuirPoint& p : points) s << "P " << p.pressure / 760 << ' ' << p.uptake << '\n';
    s << "S 0.162\n";
  }
  const std::string cmd = "/usr/bin/python3 '" +
                          plat::JoinPath(plat::testing::SourceDir(), "tests/flowing_gas_bet_oracle.py") + "' '" +
                          in + "' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream r(out);
  std::string first, second;
  std::getline(r, first);
  std::getline(r, second);
  std::istringstream s(second);
  double slope = 0, intercept = 0, vm = 0;
  s >> slope >> intercept >> vm;
  EXPECT_NEAR(f.slope, slope, 1e-10 * std::fabs(slope));
  EXPECT_NEAR(f.intercept, intercept * 760, 1e-8 * std::fabs(intercept * 760));
  EXPECT_NEAR(f.monolayer, vm, 1e-10 * vm);
}

struct Bytes {
  std::string s;
  Bytes& u8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& f64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(b >> (8 * i)));
    return *this;
  }
  // The report base: its word and an empty selection.
  Bytes& base() { return u16(2).u8(1).u16(0).u16(0).u8(1).u16(1).u8(1).u16(0).u16(0); }
};

template <class R>
bool LoadBody(R& r, uint8_t v, const std::string& body) {
  std::istringstream is(std::string(1, static_cast<char>(v)) + body);
  return r.Load(is);
}

TEST(LangmuirRecord, BothVersionsReadAndTruncationFails) {
  {
    CLangmuirRpt r(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(LoadBody(r, 1, Bytes().base().f64(0.21).u16(0).u16(1).u16(1).s));
    EXPECT_DOUBLE_EQ(r.legacyCrossSection.GetValue(), 0.21);
    EXPECT_EQ(r.switches, (std::array<uint16_t, 3>{0, 1, 1}));
  }
  const std::string v2 = Bytes().base().u16(1).u16(0).u16(1).s;
  CLangmuirRpt r(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(LoadBody(r, 2, v2));
  EXPECT_EQ(r.switches, (std::array<uint16_t, 3>{1, 0, 1}));
  // Written as version 2 (the selection in its current form) and read back.
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str()[0], '\x02');
  CLangmuirRpt back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.switches, r.switches);
  CLangmuirRpt cut(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(LoadBody(cut, 2, v2.substr(0, v2.size() - 1)));
  EXPECT_EQ(cut.switches, (std::array<uint16_t, 3>{1, 1, 0}));
}

TEST(LangmuirOutputs, TitlesFollowTheSwitches) {
  struct Case {
    std::array<uint16_t, 3> s;
    std::vector<unsigned> titles;
  } cases[] = {
      {{1, 1, 0}, {CLangmuirRpt::IDS_RESULTS_PAGE, CLangmuirRpt::IDS_PLOT_PAGE}},
      {{0, 0, 1}, {CLangmuirRpt::IDS_ISOTHERM_PAGE}},
      {{0, 0, 0}, {CLangmuirRpt::IDS_NO_PAGE}},
      {{1, 0, 1}, {CLangmuirRpt::IDS_RESULTS_PAGE, CLangmuirRpt::IDS_ISOTHERM_PAGE}},
  };
  for (const Case& c : cases) {
    CLangmuirRpt r(static_cast<CCoordSubset*>(nullptr));
    r.switches = c.s;
    ASSERT_EQ(r.GetOutputCount(), c.titles.size());
    for (uint16_t j = 0; j < c.titles.size(); ++j) EXPECT_EQ(r.GetPageTitle(j), CStr(c.titles[j])) << j;
    EXPECT_TRUE(r.GetPageTitle(static_cast<uint16_t>(c.titles.size())).IsEmpty());
  }
}

TEST(TPV, PerPeakUptakesRunningSumsAndPoreVolume) {
  const std::vector<double> volumes = {0.2, 0.3, -0.1};
  const std::vector<double> u = CTPVRpt::Uptakes(volumes, 0.5);
  ASSERT_EQ(u.size(), 3u);
  EXPECT_DOUBLE_EQ(u[0], 0.4);
  EXPECT_DOUBLE_EQ(u[1], 0.6);
  EXPECT_DOUBLE_EQ(u[2], -0.2);
  EXPECT_DOUBLE_EQ(u[0] + u[1] + u[2], 0.8);
  EXPECT_NEAR(CTPVRpt::PoreVolume(volumes, 0.5, CTPVRpt::DAdsDenConvFactor().GetValue()), 0.00185616, 1e-15);
  for (double m : {0.0, -1.0}) EXPECT_EQ(CTPVRpt::PoreVolume(volumes, m, 0.0015468), 0);
  for (double x : CTPVRpt::Uptakes(volumes, 1e-17)) EXPECT_EQ(x, 0);
}

TEST(TPVRecord, OneFactorBehindTheBase) {
  const std::string body = Bytes().base().f64(0.00125).s;
  CTPVRpt r(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(LoadBody(r, 1, body));
  EXPECT_DOUBLE_EQ(r.factor.GetValue(), 0.00125);
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  CTPVRpt back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Load(is));
  EXPECT_DOUBLE_EQ(back.factor.GetValue(), 0.00125);
  CTPVRpt cut(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(LoadBody(cut, 1, body.substr(0, body.size() - 3)));
  EXPECT_DOUBLE_EQ(cut.factor.GetValue(), 0.0015468);
}

}  // namespace
