#include <gtest/gtest.h>

#include <cmath>

#include "gasads/GasCollFreespace.h"
#include "models/FreeSpace.h"
#include "models/PoAndT.h"

namespace {

constexpr double K = 273.1499938964844;

struct STemps : CTemperatureInfo {
  STemps(double amb, double an) : amb_(amb), an_(an) {}
  double GetAmbientTemperature() const override { return amb_; }
  double GetAnalysisTemperature() const override { return an_; }
  double amb_, an_;
};

CGasCollFreespace Record() {
  CGasCollFreespace fs;
  fs.enteredWarm = DFreespaceVolume(15);
  fs.enteredCold = DFreespaceVolume(45);
  fs.measuredWarm = DFreespaceVolume(16);
  fs.measuredCold = DFreespaceVolume(46);
  fs.portVolume = DPortVolume(0.5);
  fs.correction = DFreespaceVolumeCorrection(40);
  return fs;
}

TEST(FreeSpaceComputation, TheMethodChoosesTheKindAndItsValues) {
  const STemps t(298, 77);
  CGasCollFreespace fs = Record();
  struct SCase {
    uint16_t method, sub;
    double warm, cold;
    const char* kind;
  } cases[] = {
      {0, 2, 16, 46, "measured"}, {1, 2, 16, 46, "measured"}, {6, 2, 16, 46, "measured"},
      {2, 2, 15, 45, "entered"},  {3, 2, 15, 45, "entered"},   // method 3 takes its sub-method
      {3, 3, 0, 0, "plain"},      {7, 2, 0, 0, "plain"},       {42, 2, 0, 0, "plain"},
      {4, 2, 15, 45, "entered"},  // no tube link and not method 5: the entered pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << "/" << c.sub);
    const auto f = fs.MakeFreeSpace(c.method, 0.1, 2.0, 0.7, t, c.sub);
    ASSERT_TRUE(f);
    EXPECT_EQ(c.warm, f->GetWarm(false));
    EXPECT_EQ(c.cold, f->GetCold(false));
    EXPECT_EQ(0.7, f->GetFactor());
    EXPECT_EQ(c.warm + 0.5, f->GetWarm(true));  // the port volume is the added term
    const std::string kind = dynamic_cast<CMeasuredFreeSpace*>(f.get())  ? "measured"
                             : dynamic_cast<CEnteredFreeSpace*>(f.get()) ? "entered"
                                                                        : "plain";
    EXPECT_EQ(c.kind, kind);
  }
}

TEST(FreeSpaceComputation, CalculatedFreeSpaceByCase) {
  const STemps t(298, 77);
  const double m = 0.2, rho = 2.0;
  CSampleTubeData tube;
  tube.TubeType = 0;  // volumes, not stored free space
  tube.TubeVolume = DSampleTubeVolume(10);
  tube.SystemData.SystemVolume = DSampleTubeVolume(30);
  tube.SystemData.WarmExtraVolume[1] = DSampleTubeVolume(0);
  tube.SystemData.ColdExtraVolume[1] = DSampleTubeVolume(0);
  tube.SystemData.WarmStemVolume[1] = DSampleTubeVolume(0);
  tube.SystemData.ColdStemVolume[1] = DSampleTubeVolume(0);
  const double vw = tube.GetWarmZoneVolume(), vc = tube.GetColdZoneVolume();

  CGasCollFreespace fs = Record();
  std::shared_ptr<CFreeSpace> out;

  // Method 5: the correction less the sample at the analysis temperature.
  fs.method = 5;
  fs.BuildCalculatedFreeSpace(out, m, rho, 0, t, false);
  EXPECT_EQ(0.0, out->GetWarm(false));
  EXPECT_DOUBLE_EQ(40 - (m / rho) * K / 77, out->GetCold(false));
  fs.BuildCalculatedFreeSpace(out, m, 0.0, 0, t, false);  // no density: the correction alone
  EXPECT_EQ(40.0, out->GetCold(false));

  // Linked tube computed from its zone volumes; no density takes V = m.
  fs.method = 4;
  fs.SetSampleTubeLink(&tube);
  fs.BuildCalculatedFreeSpace(out, m, rho, 0, t, false);
  EXPECT_DOUBLE_EQ((vc - 0.1) * K / 298 + vw * K / 298, out->GetWarm(false));
  EXPECT_DOUBLE_EQ((vc - 0.1) * K / 77 + vw * K / 298, out->GetCold(false));
  fs.BuildCalculatedFreeSpace(out, m, 0.0, 0, t, false);
  EXPECT_DOUBLE_EQ((vc - m) * K / 77 + vw * K / 298, out->GetCold(false));

  // Linked tube with stored free space: the calculated kind.
  tube.TubeType = 1;
  tube.WarmFreeSpace = DFreespaceVolume(20);
  tube.ColdFreeSpace = DFreespaceVolume(50);
  tube.NonIdeality = DNonIdeality(0.0005);
  fs.BuildCalculatedFreeSpace(out, m, rho, 0, t, false);
  ASSERT_TRUE(dynamic_cast<CCalculatedFreeSpace*>(out.get()));
  EXPECT_DOUBLE_EQ(20 - 0.1 * K / 298, out->GetWarm(false));
  EXPECT_DOUBLE_EQ(50 - 0.1 * K / 77, out->GetCold(false));
  EXPECT_EQ(0.0005, fs.GetNonIdealityFactor());
  fs.method = 2;
  EXPECT_EQ(6.2e-05, fs.GetNonIdealityFactor());

  // The record's own tube, asked for with the tube flag.
  fs.useOwnTubeData = 1;
  fs.tubeData = tube;
  fs.tubeData.TubeType = 0;
  fs.BuildCalculatedFreeSpace(out, m, rho, 0, t, true);
  EXPECT_DOUBLE_EQ((vc * K / 77) * 77 / 298 + vw * K / 298, out->GetWarm(false));
  EXPECT_DOUBLE_EQ(vc * K / 77 + vw * K / 298, out->GetCold(false));
}

TEST(FreeSpaceComputation, NoAnalysisTemperatureGivesZerosNotInfinities) {
  const STemps t(298, 0);
  CSampleTubeData tube;
  tube.TubeType = 0;
  CGasCollFreespace fs = Record();
  fs.method = 4;
  fs.useOwnTubeData = 1;
  fs.SetSampleTubeLink(&tube);
  std::shared_ptr<CFreeSpace> out;
  for (bool tubeFlag : {true, false}) {
    fs.BuildCalculatedFreeSpace(out, 0.2, 2.0, 0, t, tubeFlag);
    EXPECT_EQ(0.0, out->GetWarm(false)) << tubeFlag;
    EXPECT_EQ(0.0, out->GetCold(false)) << tubeFlag;
  }
  fs.method = 5;
  fs.useOwnTubeData = 0;
  fs.BuildCalculatedFreeSpace(out, 0.2, 2.0, 0, t, false);
  EXPECT_EQ(40.0, out->GetCold(false));
}

TEST(FreeSpaceComputation, GasInTheFreeSpace) {
  // Warm equal to cold at ambient: D is the cold volume and the amount the
  // ideal-gas one with the non-ideality term.
  EXPECT_DOUBLE_EQ((10 * 760 * 1e-4 + 10) * 760 / 760 * (K / K), FreeSpaceGasAmount(10, 10, 760, 298, 1e-4, 0.5, 2));
  // Cryogenic: D = min(cold, (cold - warm) / (1 - T/298)).
  const double d = std::min(40.0, (40.0 - 15.0) / (1 - 77 / 298.0));
  EXPECT_DOUBLE_EQ(((d * 100 * 1e-4) * (1 - 0.5) + (40 - d * 2)) * 100 / 760, FreeSpaceGasAmount(15, 40, 100, 77, 1e-4, 0.5, 2));
  // Above 170 K the two factors do not count.
  EXPECT_DOUBLE_EQ(FreeSpaceGasAmount(15, 40, 100, 200, 1e-4, 0, 0), FreeSpaceGasAmount(15, 40, 100, 200, 1e-4, 0.5, 2));
  // A negative D is taken as 0.
  EXPECT_DOUBLE_EQ(40.0 * 100 / 760, FreeSpaceGasAmount(50, 40, 100, 77, 1e-4, 0, 0));
}

TEST(FreeSpaceComputation, QuasiEquilibriumUptake) {
  const STemps t(298, 77);
  CGasCollFreespace fs = Record();
  fs.method = 3;
  std::vector<double> out{1, 2};
  fs.ComputeQuasiEquilibriumUptake(out, {10, 20}, {100, 200}, {0, 60000}, 0.5, 2, 0, t, 1e-4, 0);
  EXPECT_TRUE(out.empty());  // no table
  fs.table.Add({3.0, 90, 0});
  fs.table.Add({5.0, 180, 1});
  fs.ComputeQuasiEquilibriumUptake(out, {10, 20, 30}, {100, 200, 300}, {59999, 60000, 120000}, 0.5, 2, 0.3, t, 1e-4,
                                   0.1);
  ASSERT_EQ(3u, out.size());
  // The same from the formulas, with the entered free space (no link) for
  // both passes and the table's minutes 0, 1 and 2.
  const double w = 15 + 0.5, c = 45 + 0.5;
  const double bs[] = {90, 180, 180}, ns[] = {3, 5, 5}, ps[] = {100, 200, 300}, ds[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    const double v = FreeSpaceGasAmount(w, c, ps[i], 77, 1e-4, 0.1, 0.3);
    const double j = FreeSpaceGasAmount(w, c, bs[i], 77, 1e-4, 0.1, 0.3);
    const double mm = ((ps[i] * 1e-4 + 1) * ps[i]) / ((bs[i] * 1e-4 + 1) * bs[i]);
    EXPECT_DOUBLE_EQ((ds[i] - ((ns[i] - j) * mm + v)) / 0.5, out[i]) << i;
  }
  // Other methods and a mass of 0 give no values.
  fs.ComputeQuasiEquilibriumUptake(out, {10}, {100}, {0}, 0.0, 2, 0, t, 1e-4, 0);
  EXPECT_TRUE(out.empty());
  fs.method = 2;
  fs.ComputeQuasiEquilibriumUptake(out, {10}, {100}, {0}, 0.5, 2, 0, t, 1e-4, 0);
  EXPECT_TRUE(out.empty());
  // Shorter pressure and time lists than doses do not read past them.
  fs.method = 3;
  fs.ComputeQuasiEquilibriumUptake(out, {10, 20}, {100}, {}, 0.5, 2, 0, t, 1e-4, 0);
  EXPECT_EQ(2u, out.size());
}

}  // namespace
