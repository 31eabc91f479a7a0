// The pore structure calculation against hand cases: Katz-Thompson on a
// curve whose W(D) = (V - Vc) D^3 peaks at 3/4 of the critical size,
// Carniglia's tortuosity factor on both sides of its porosity window, a
// monotone W(D) without a maximum, and the stored versions 1 and 2.
#include "porosimetry/reports/PoreStructureReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/RecordBytes.h"

namespace {

struct SCurve {
  std::vector<double> V, D;
};

// D falling from 2000 to 10 angstrom (rising pressure); V reaches Vc at Lc
// and then rises by a per angstrom.
SCurve KinkedCurve(double Lc, double Vc, double a) {
  SCurve c;
  for (double d = 2000; d >= 10; d -= 5) {
    c.D.push_back(d);
    c.V.push_back(d >= Lc ? Vc * (2000 - d) / (2000 - Lc) : Vc + a * (Lc - d));
  }
  return c;
}

}  // namespace

TEST(PoreStructureCalculation, KatzThompsonPermeabilityOfAHandCase) {
  const double Lc = 1000, Vc = 0.1, a = 1e-4, bulk = 2.0, C = 1.0 / 226;
  SCurve c = KinkedCurve(Lc, Vc, a);
  SPermeabilityInput in;
  in.criticalSize = Lc;
  in.permConstant = C;
  in.totalIntrusion = c.V.back();
  in.bulkDensity = bulk;
  in.V = &c.V;
  in.D = &c.D;
  SPermeabilityResult r;
  r.Compute(in);
  ASSERT_EQ(r.status, SPermeabilityResult::kComputed);
  // dW/dD = a (3 D^2 Lc - 4 D^3) = 0 at D = 3 Lc / 4.
  const double Lmax = 0.75 * Lc;
  EXPECT_NEAR(r.lmax, Lmax, 1.0);
  const double phi = in.totalIntrusion * bulk;
  const double S = (Vc + a * (Lc - Lmax)) / in.totalIntrusion;
  const double k = (1.0 / 89) * Lmax * Lmax * Lmax / Lc * phi * S * 1e-5;
  EXPECT_NEAR(r.permeability, k, 5e-3 * k);
  EXPECT_NEAR(r.formationFactor, k / (Lc * Lc * C * 1e-5), 5e-3 * r.formationFactor);
  // An entered formation factor changes the permeability, not the stored factor.
  in.useEnteredFactor = true;
  in.enteredFactor = 0.05;
  SPermeabilityResult e;
  e.Compute(in);
  EXPECT_NEAR(e.formationFactor, r.formationFactor, 1e-12);
  EXPECT_NEAR(e.permeability, Lc * C * Lc * 0.05 * 1e-5, 1e-12);
}

TEST(PoreStructureCalculation, MonotoneWOfDHasNoMaximumAndGivesStatus49) {
  // W(D) = 50 (Lc - D) below Lc and falling above it: no turning point.
  SCurve c;
  const double Lc = 1000, Vc = 0.1;
  for (double d = 2000; d >= 100; d -= 10) {
    c.D.push_back(d);
    c.V.push_back(d >= Lc ? Vc * (2000 - d) / 1000 : Vc + 50 * (Lc - d) / (d * d * d));
  }
  SPermeabilityInput in;
  in.criticalSize = Lc;
  in.permConstant = 1.0 / 226;
  in.totalIntrusion = c.V.back();
  in.bulkDensity = 1;
  in.V = &c.V;
  in.D = &c.D;
  SPermeabilityResult r;
  r.Compute(in);
  EXPECT_EQ(r.status, SPermeabilityResult::kNoResult);
  EXPECT_FALSE(r.IsValid());
  // No critical size or no points: invalid input.
  in.criticalSize = 0;
  r.Compute(in);
  EXPECT_EQ(r.status, SPermeabilityResult::kInvalidInput);
}

TEST(PoreStructureCalculation, TortuosityFactorInsideAndOutsideItsPorosityWindow) {
  std::vector<double> V = {0, 0.01, 0.03}, D = {1000, 500, 100};
  STortuosityInput in;
  in.V = &V;
  in.D = &D;
  in.totalIntrusion = 0.03;
  in.poreArea = 10;
  in.shapeExponent = 1;
  struct SCase {
    double porosity, want;
  };
  // sum of dV/Dmean = 0.01/750 + 0.02/300 = 8e-5; (4 / 10 * 8e-5 * 1e4)^2 = 0.1024.
  for (SCase c : {SCase{0.05, 2.23 - 1.13 * 0.05}, SCase{0.95, 2.23 - 1.13 * 0.95},
                  SCase{0.04, 0.1024 * 0.92 * (2.23 - 1.13 * 0.04)}}) {
    in.bulkDensity = c.porosity / in.totalIntrusion;
    STortuosityResult r;
    r.Compute(in);
    EXPECT_NEAR(r.tortuosityFactor, c.want, 1e-9) << c.porosity;
    EXPECT_EQ(r.tortuosity, 0) << "no permeability, no tortuosity";
  }
  // Outside the window without a pore area the factor stays 0.
  in.poreArea = 0;
  in.bulkDensity = 0.04 / in.totalIntrusion;
  STortuosityResult r;
  r.Compute(in);
  EXPECT_EQ(r.tortuosityFactor, 0);
  // The tortuosity from a permeability: sqrt(rho / (24 k (1 + rho Vt)) Q / 4 * 1e-5).
  in.permeability = 2.0;
  in.skeletalDensity = 2.5;
  r.Compute(in);
  const double Q = 0.5 * 1000 * 1000 * 0 + 500 * 500 * 0.01 + 0.5 * 100 * 100 * 0.03;
  EXPECT_NEAR(r.tortuosity, std::sqrt(2.5 / (24 * 2.0 * (1 + 2.5 * 0.03)) * Q * 0.25 * 1e-5), 1e-12);
}

TEST(PoreStructureRecord, VersionsOneAndTwo) {
  using zadtest::CRecordBytes;
  struct SCase {
    std::string bytes;
    uint16_t area;
  };
  const std::vector<SCase> cases = {
      {CRecordBytes().U8(1).U16(1).F64(5).F64(500).U16(0).U16(1).F64(0.006).F64(1.5).Get(), 0},
      {CRecordBytes().U8(2).U16(1).F64(5).F64(500).U16(0).U16(1).U16(0).F64(0.006).F64(1.5).Get(), 0},
      {CRecordBytes().U8(2).U16(1).F64(5).F64(500).U16(0).U16(1).U16(5).F64(0.006).F64(1.5).Get(), 1},
  };
  for (const SCase& c : cases) {
    CPoreStructureReport r;
    std::istringstream is(c.bytes);
    ASSERT_TRUE(r.Load(is));
    EXPECT_EQ(r.m_Area, c.area);
    EXPECT_FALSE(r.m_ShowGraph);
    EXPECT_TRUE(r.m_ShowTable);
    EXPECT_EQ(r.GetDataSetCount(), 1u);
    EXPECT_EQ(r.m_PermConstant.GetValue(), 0.006);
    EXPECT_EQ(r.m_PoreShapeExp.GetValue(), 1.5);
    EXPECT_EQ(r.GetPressureRange().second.GetValue(), 500);
    std::ostringstream os;
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(os.str(), CRecordBytes().U8(2).U16(1).F64(5).F64(500).U16(0).U16(1).U16(c.area).F64(0.006).F64(1.5).Get());
  }
  CPoreStructureReport r;
  r.m_ShowGraph = false;
  std::istringstream cut(cases[1].bytes.substr(0, 20));
  EXPECT_FALSE(r.Load(cut));
  EXPECT_TRUE(r.m_ShowGraph) << "reset after the failed read";
}
