// The Langmuir and total-pore-volume reports: their fits and sums on the
// published fixtures, and their stored forms.
#include "chemi/dynamic/LangmuirRpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "chemi/dynamic/TPVRpt.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

SLangmuirPoint Point(double pressure, double uptake) {
  SLangmuirPoint p;
  p.pressure = pressure;
  p.uptake = uptake;
  return p;
}

TEST(LangmuirFit, ThreeExperimentsGiveThePublishedLine) {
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

TEST(LangmuirFit, AgreesWithAnIndependentFit) {
  if (std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs numpy";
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
