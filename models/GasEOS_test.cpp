#include "models/GasEOS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/testing/TestSupport.h"

namespace {

TEST(GasEOS, EveryStandardGasIsBuiltIn) {
  for (const char* m : {"N2", "Ar", "Kr", "CO2", "He"}) {
    const CGasEOS* e = CGasEOS::Find(m);
    ASSERT_NE(e, nullptr) << m;
    EXPECT_FALSE(e->GetSource().empty()) << m;
  }
  EXPECT_EQ(CGasEOS::Find("Xe"), nullptr);
}

// The values published with each equation (tests/data/adsorptive/eos-check-values.txt).
TEST(GasEOS, MeetsThePublishedCheckValues) {
  std::ifstream in(plat::testing::SourceDir() + "/tests/data/adsorptive/eos-check-values.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    ls.imbue(std::locale::classic());
    std::string gas, what, unit;
    double t = 0, value = 0, tol = 0;
    ls >> gas >> what >> t >> value >> unit >> tol;
    const CGasEOS* e = CGasEOS::Find(gas);
    ASSERT_NE(e, nullptr) << line;
    const double scale = unit == "MPa" ? 1e6 : unit == "kPa" ? 1e3 : 1;
    double got = 0;
    if (what == "pc") {
      got = e->Pressure(e->GetRhoc(), t);
    } else if (what == "psat") {
      double rl, rv;
      ASSERT_TRUE(e->Saturation(t, got, rl, rv)) << line;
    } else if (what == "tboil") {
      ASSERT_TRUE(e->SaturationTemperature(101325, got)) << line;
    } else if (what == "psub") {
      got = e->SublimationPressure(t);
    }
    EXPECT_NEAR(got / scale, value, std::fabs(value) * tol) << line;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(GasEOS, GasPhaseRootsOnly) {
  const CGasEOS* n2 = CGasEOS::Find("N2");
  // At 77.35 K nitrogen condenses at about 101 kPa: above that there is no gas.
  EXPECT_GT(n2->GasZ(90000, 77.35), 0.9);
  EXPECT_LT(n2->GasZ(90000, 77.35), 1.0);
  EXPECT_EQ(n2->GasZ(3e6, 77.35), 0.0);
  // Z from the gas root agrees with the second virial coefficient at low pressure.
  const double p = 1000, t = 300;
  const double b = n2->SecondVirial(t);
  EXPECT_NEAR(n2->GasZ(p, t), 1 + b * p / (n2->GetGasConstant() * t), 1e-8);
}

TEST(GasEOS, SaturationInverseAndLiquidVolume) {
  const CGasEOS* ar = CGasEOS::Find("Ar");
  double p, rl, rv, t;
  ASSERT_TRUE(ar->Saturation(87.0, p, rl, rv));
  ASSERT_TRUE(ar->SaturationTemperature(p, t));
  EXPECT_NEAR(t, 87.0, 1e-8);
  EXPECT_GT(rl, 30 * rv);
  CGasEOSCompressibility source(*ar);
  EXPECT_NEAR(source.GetLiquidMolarVolume(87.302), 1e6 / 34954, 0.05);  // about 28.6 cm3/mol
  double mmHg = 0;
  ASSERT_TRUE(source.GetSaturationPressure(mmHg, 87.302, false));
  EXPECT_NEAR(mmHg, 760, 0.03);  // the boiling point is given to 1 mK
}

TEST(GasEOS, SurfaceTensionAndSublimation) {
  const CGasEOS* n2 = CGasEOS::Find("N2");
  EXPECT_NEAR(n2->SurfaceTension(77.355), 8.86, 0.05);  // mN/m at the normal boiling point
  EXPECT_EQ(n2->SurfaceTension(130), 0.0);
  const CGasEOS* kr = CGasEOS::Find("Kr");
  EXPECT_NEAR(kr->SublimationPressure(kr->GetTt()), kr->GetPt(), 1e-9);
  EXPECT_LT(kr->SublimationPressure(77.35), kr->SublimationPressure(87.3));
  EXPECT_EQ(kr->SublimationPressure(120), 0.0);
}

TEST(GasEOS, ParseReportsTheLine) {
  CGasEOS e;
  std::string error;
  EXPECT_FALSE(e.Parse("name X\nmnemonic X\npower 1 2\n", error));
  EXPECT_NE(error.find("line 3"), std::string::npos);
  EXPECT_FALSE(e.Parse("# nothing\n", error));
}

}  // namespace
