// The volume, density and foam arithmetic against tests/pycnometry_oracle.py,
// which derives the volumes from the gas law over the two chambers and takes
// Z from the published compressibility table, and against the fixed values
// a lab checks by hand.
#include "pycnometry/PycCalculations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/UnitTypes.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSampleGeometry.h"

using NPyc::CDensityCalc;
using NPyc::CFoamGeometryCalc;
using NPyc::CRealGasVolumeCalc;
using NPyc::CSimpleVolumeCalc;
using NPyc::SMaterialProperties;
using NPyc::SSampleGeometry;
using NPyc::WaterDensity;
using NPyc::Cylinder;

namespace {

std::vector<std::vector<double>> AskOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/pycnometry_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<std::vector<double>> answers;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream is(line);
    std::vector<double> row;
    for (double x; is >> x;) row.push_back(x);
    answers.push_back(row);
  }
  pclose(p);
  return answers;
}

double Simple(double vc, double ve, int flag, double cup, double p1, double p2) {
  CSimpleVolumeCalc c;
  c.cellVolume = vc;
  c.expansionVolume = ve;
  c.fillExpansionFirst = static_cast<uint8_t>(flag);
  c.cupVolume = cup;
  return c.Volume(p1, p2);
}

CRealGasVolumeCalc::SCalibration Calibration(double vc, double ve, double tref, double alpha) {
  CRealGasVolumeCalc::SCalibration c;
  c.cellVolume[0] = c.cellVolume[1] = vc;
  c.expansionVolume[0] = c.expansionVolume[1] = ve;
  c.temperature = tref;
  c.thermalExpansion = alpha;
  return c;
}

}  // namespace

TEST(PycSimpleVolume, FixedCasesAndTheGasLaw) {
  EXPECT_NEAR(Simple(10, 10, 0, 0, 20, 12), -5, 1e-12);  // no clamping
  EXPECT_NEAR(Simple(10, 10, 0, 0, 20, 10), 0, 1e-12);
  EXPECT_NEAR(Simple(10, 10, 1, 0, 20, 15), 6.6667, 1e-4);
  EXPECT_EQ(Simple(10, 10, 0, 0.5, 17, 17), 0.0);
  EXPECT_EQ(Simple(10, 10, 1, 0.5, 17, 17), 0.0);

  struct SCase {
    double vc, ve;
    int flag;
    double cup, p1, p2;
  };
  const SCase cases[] = {{10, 8, 0, 0, 19.5, 10.1}, {10, 8, 1, 0, 19.5, 9.3},   {100, 75, 0, 1.25, 18, 8.2},
                         {1, 0.9, 1, 0.02, 21, 10.8}, {10, 10, 0, 0.3, 20, 12}, {10, 10, 1, 0, 20, 15}};
  std::ostringstream q;
  q.precision(17);
  for (const SCase& c : cases) q << "S " << c.vc << ' ' << c.ve << ' ' << c.flag << ' ' << c.cup << ' ' << c.p1 << ' ' << c.p2 << '\n';
  const auto a = AskOracle(q.str());
  ASSERT_EQ(a.size(), std::size(cases)) << "python3 oracle did not answer";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SCase& c = cases[i];
    EXPECT_NEAR(Simple(c.vc, c.ve, c.flag, c.cup, c.p1, c.p2), a[i][0], 1e-9 * c.vc) << i;
  }
}

TEST(PycRealGasVolume, IdealGasWithoutZeroReadingIsTheSimpleForm) {
  for (uint16_t mode : {0, 1}) {
    CRealGasVolumeCalc calc(CStr(u"Helium"), mode, Calibration(10, 8, 20, 0), {});
    calc.SetZ([](double, double) { return 1.0; });
    for (double p2 : {9.5, 11.0, 12.25})
      EXPECT_NEAR(calc.Volume(0, 20, p2, 20), Simple(10, 8, mode, 0, 20, p2), 1e-12) << mode << ' ' << p2;
  }
}

TEST(PycRealGasVolume, HeliumAndNitrogenAgainstTheTabulatedCompressibility) {
  // A 10 cm³ cell with 8 cm³ expansion, steel chambers calibrated at 20 °C,
  // and a 0.5 cm³ insert; the zero reading is the laboratory's atmosphere.
  const double p0 = 14.5;
  const double alpha = 1.2e-5;
  struct SRun {
    const char* gas;
    const char* table;
    uint16_t mode;
    double t, fill, p2;
  };
  std::vector<SRun> runs;
  for (const auto& [gas, table] : {std::pair{"Helium", "He"}, std::pair{"N2", "N2"}})
    for (uint16_t mode : {0, 1})
      for (double t : {20.0, 25.0})
        for (double fill : {5.0, 12.5, 25.0}) {
          // P2 of a sample of about 3 cm³ (from the ideal law).
          const double o = mode == 0 ? (10 - 3) / 8.0 : 8.0 / (10 - 3);
          const double p1 = p0 + fill;
          runs.push_back({gas, table, mode, t, fill, (p0 + o * p1) / (1 + o)});
        }
  std::ostringstream q;
  q.precision(17);
  for (const SRun& r : runs)
    q << "R " << r.table << " 10 8 " << r.mode << " 20 " << alpha << ' ' << p0 << ' ' << p0 + r.fill << ' ' << r.p2 << ' '
      << r.t << '\n';
  const auto a = AskOracle(q.str());
  ASSERT_EQ(a.size(), runs.size()) << "python3 oracle did not answer";
  for (size_t i = 0; i < runs.size(); ++i) {
    const SRun& r = runs[i];
    CRealGasVolumeCalc calc(CStr::FromUtf8(r.gas), r.mode, Calibration(10, 8, 20, alpha), {{0.5, 20, 0}});
    CLogQuietScope quiet;
    const double v = calc.Volume(p0, p0 + r.fill, r.p2, r.t);
    EXPECT_NEAR(v, a[i][0] - 0.5, 1e-5 * 10) << r.gas << " mode " << r.mode << " at " << r.t << " °C, " << r.fill << " psig";
    EXPECT_EQ(calc.IdealFallbacks(), 0);
    EXPECT_TRUE(quiet.HeldBack().empty());
  }
  // The correction matters at this precision: the ideal law is off by more.
  CRealGasVolumeCalc ideal(CStr(u"Helium"), 0, Calibration(10, 8, 20, alpha), {{0.5, 20, 0}});
  ideal.SetZ([](double, double) { return 1.0; });
  EXPECT_GT(std::fabs(ideal.Volume(p0, p0 + 25, runs[2].p2, 20) - (a[2][0] - 0.5)), 1e-4);
}

TEST(PycRealGasVolume, AGasOutsideThePropertyLayerIsIdealWithOneWarning) {
  CRealGasVolumeCalc air(CStr(u"Dry air"), 0, Calibration(10, 8, 20, 0), {});
  CRealGasVolumeCalc ideal(CStr(u"Helium"), 0, Calibration(10, 8, 20, 0), {});
  ideal.SetZ([](double, double) { return 1.0; });
  CLogQuietScope quiet;
  for (double p2 : {20.0, 21.5, 22.0})
    EXPECT_DOUBLE_EQ(air.Volume(14.5, 34.5, p2, 22), ideal.Volume(14.5, 34.5, p2, 22));
  EXPECT_EQ(air.IdealFallbacks(), 9);
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find("Dry air"), std::string::npos) << quiet.HeldBack()[0].ToUtf8();
}

TEST(PycRealGasVolume, DegeneratePressuresGiveNoVolume) {
  for (uint16_t mode : {0, 1, 2}) {
    CRealGasVolumeCalc calc(CStr(u"He"), mode, Calibration(10, 8, 20, 0), {});
    EXPECT_EQ(calc.Volume(14.5, 30, 30, 20), 0.0) << mode;        // P1' = P2'
    EXPECT_EQ(calc.Volume(14.5, 30, 14.5, 20), 0.0) << mode;      // P2' = P0'
  }
  CRealGasVolumeCalc other(CStr(u"He"), 2, Calibration(10, 8, 20, 0), {});
  EXPECT_EQ(other.Volume(14.5, 30, 22, 20), 0.0);  // no such fill mode
}

TEST(PycDensity, SixtyFahrenheitWaterAndDerivedQuantities) {
  EXPECT_NEAR(CDensityCalc::Correction60F(15.5556), 1.0000007, 5e-7);
  SMaterialProperties m;
  m.envelopeDensity = 1.2;
  m.liquidDensity = 1.0;
  m.solidsDensity = 2.5;
  CDensityCalc calc(3.0, m);
  EXPECT_NEAR(calc.DensityAt60F(2.0, 15.5556), 1.5, 1.5e-6);
  EXPECT_NEAR(calc.SpecificGravity60F(2.0, 25), calc.DensityAt60F(2.0, 25) / 0.999017, 1e-12);
  struct SWater {
    double t, rho;
  };
  for (const SWater& w : {SWater{4, 0.9999749}, SWater{20, 0.9982072}, SWater{25, 0.9970476}})
    EXPECT_NEAR(WaterDensity(w.t), w.rho, 5e-8) << w.t;
  EXPECT_NEAR(WaterDensity(20.5), (0.9982072 + WaterDensity(21)) / 2, 1e-12);
  EXPECT_NEAR(calc.SpecificGravity(2.0, 20), 1.5 / 0.9982072, 1e-9);

  // rho = 1.5 against an envelope density of 1.2.
  EXPECT_NEAR(calc.Porosity(2.0), 20.0, 1e-12);
  EXPECT_NEAR(calc.PoreVolume(2.0), (1.5 - 1.2) / (1.2 * 1.5), 1e-12);
  EXPECT_NEAR(calc.Concentration(2.0), 55.5556, 1e-4);
  EXPECT_EQ(calc.Porosity(0), 0.0);
  calc.referenceDensity = 0;
  EXPECT_EQ(calc.Porosity(2.0), 100.0);
  EXPECT_EQ(calc.PoreVolume(2.0), 0.0);
  calc.liquidDensity = calc.solidsDensity;
  EXPECT_EQ(calc.Concentrations({1, 2, 3}), std::vector<double>(3, 0.0));
  // Five volumes and three temperatures: three results.
  EXPECT_EQ(calc.DensitiesAt60F({1, 2, 3, 4, 5}, {20, 21, 22}).size(), 3u);
}

TEST(PycDensity, RunStatisticsLeaveExcludedRunsOut) {
  const std::vector<double> v = {2.6512, 2.6498, 2.7100, 2.6505, 2.6509};
  const std::vector<uint8_t> e = {0, 0, 1, 0, 0};
  const std::vector<uint8_t> none = {0, 0, 0, 0, 0};
  std::ostringstream q;
  q.precision(17);
  for (const auto* ex : {&e, &none}) {
    q << 'D';
    for (double x : v) q << ' ' << x;
    q << " |";
    for (uint8_t x : *ex) q << ' ' << int(x);
    q << '\n';
  }
  const auto a = AskOracle(q.str());
  ASSERT_EQ(a.size(), 2u) << "python3 oracle did not answer";
  const CNumStats s = CDensityCalc::RunStatisticsIncluded(v, e);
  EXPECT_EQ(s.n, 4);
  EXPECT_NEAR(s.Mean(), a[0][0], 1e-12);
  EXPECT_NEAR(s.StdDev(), a[0][1], 1e-9);
  EXPECT_NEAR(s.RelativeStdDev(), a[0][2], 1e-9);
  const CNumStats all = CDensityCalc::RunStatisticsIncluded(v, none);
  EXPECT_NEAR(all.StdDev(), a[1][1], 1e-9);
  EXPECT_EQ(CDensityCalc::RunStatisticsIncluded(v, {1, 1, 1, 1, 1}).n, 0);
}

TEST(PycFoam, ShapesCutCellsAndOpenCellContents) {
  CFoamGeometryCalc cube;
  cube.SetCube(2, 3);
  cube.SetCubeSurface(1);
  cube.SetCutCellsFromChord(0.0114);
  EXPECT_NEAR(cube.geometricVolume, 24, 1e-12);
  EXPECT_NEAR(cube.surfaceArea, 60, 1e-12);
  EXPECT_NEAR(cube.cutCellVolume, 0.6, 1e-12);

  SSampleGeometry g;
  g.shape = Cylinder;
  g.cylinderDiameter = 2;
  g.cylinderLength = 3;
  g.pieceCount = 1;
  g.cylinderEndsExcluded = 0;
  CFoamGeometryCalc cyl;
  cyl.Fill(g, true);
  EXPECT_NEAR(cyl.geometricVolume, 3 * M_PI, 1e-12);
  EXPECT_NEAR(cyl.surfaceArea, 8 * M_PI, 1e-12);

  CFoamGeometryCalc f;
  f.geometricVolume = 10;
  f.cutCellVolume = 1;
  EXPECT_NEAR(f.OpenCellCorrected(4), 50, 1e-12);
  EXPECT_NEAR(f.ClosedCellCorrected(4), 50, 1e-12);
  EXPECT_EQ(CFoamGeometryCalc::SectionedVolume(5, 4), 6);
  EXPECT_NEAR(f.OpenCellSectioned(5, 4), 40, 1e-12);
  EXPECT_NEAR(f.ClosedCellSectioned(5, 4), 60, 1e-12);
  EXPECT_NEAR(CFoamGeometryCalc::AverageSlope({10, 8, 7, 4}, {1, 2, 2, 4}, {0, 0, 0, 0}), -2, 1e-12);
  EXPECT_EQ(CFoamGeometryCalc::AverageSlope({10, 8, 7}, {1, 2, 3}, {1, 0, 1}), 0.0);

  CFoamGeometryCalc empty;
  EXPECT_EQ(empty.OpenCellCorrected(4), 0.0);
  EXPECT_EQ(empty.ClosedCellCorrected(4), 100.0);
  EXPECT_EQ(empty.ClosedCellUncorrected(4), 100.0);
}

// An absolute and a gauge pressure in kPa come from psi by one factor: the
// two columns of a run table agree to the last digit.
TEST(PycUnits, AbsoluteAndGaugeKilopascalsAgree) {
  const CUnitChoiceOverride kPa{{UnitSelection_GaugePressure(), 21}};
  EXPECT_DOUBLE_EQ(UT_AbsPressure().ToDisplayWith(1.0, kPa), UT_GaugePressure().ToDisplayWith(1.0, kPa));
  EXPECT_DOUBLE_EQ(UT_AbsPressure().ToDisplayWith(14.7, kPa), 14.7 * 6.8947332607512255);
}
