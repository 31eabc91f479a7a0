#include "models/GasLaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "models/FreeSpace.h"
#include "models/GasCompressibilityTable.h"
#include "models/PoAndT.h"

using NGasLaw::kT0;

TEST(GasLaw, ScalarFormulas) {
  CGasCompressibilityTable empty;
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"STP of 1 cm3 at STP", StpVolumeFromPVT(760, 1, kT0, &empty), 1},
      {"STP round trip", PhysicalVolumeFromStp(StpVolumeFromPVT(300, 5, 298, &empty), 300, 298, &empty), 5},
      {"cold zone at Tref", ColdZoneFreeSpace(10, 30, 298, 298), 30},
      {"cold zone, warm larger", ColdZoneFreeSpace(40, 30, 298, 77), 0},
      {"cold zone", ColdZoneFreeSpace(10, 30, 298, 77), std::min(30.0, 20 / (1 - 77 / 298.0))},
      {"subtract ideal", SubtractFreeSpaceGas(50, 30, 380), 50 - 0.5 * 30},
      {"non-ideal pair", AddFreeSpaceGasNonIdeal(SubtractFreeSpaceGasNonIdeal(50, 30, 380, 6e-5), 30, 380, 6e-5), 50},
      {"alpha at 170 K (cryogenic)", FreeSpaceGasAlpha(10, 30, 760, 170, 0, 0.5, 2),
       30 - 2 * ColdZoneFreeSpace(10, 30, 298, 170)},
      {"alpha above 170 K ignores k and f", FreeSpaceGasAlpha(10, 30, 760, 170.0001, 0, 0.5, 2), 30},
      {"Z free space, ideal", FreeSpaceGasZ(10, 30, 760, 298, 77, &empty), 30},
      {"transpiration at P = 0", CorrectThermalTranspiration(0, 1, 1, 77, 298), 0},
      {"transpiration, equal temperatures", CorrectThermalTranspiration(5, 1, 1, 298, 298), 5},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12 * std::max(1.0, std::fabs(c.want))) << c.what;
  double r = 0;
  CorrectThermalTranspiration(0, 1, 1, 77, 298, &r);
  EXPECT_EQ(r, 1);
  CorrectThermalTranspiration(1e-9, 1, 1, 77, 298, &r);  // X -> 0: sqrt(Tcold / Twarm)
  EXPECT_NEAR(r, std::sqrt(77 / 298.0), 1e-6);
  CorrectThermalTranspiration(1e9, 1, 1, 77, 298, &r);
  EXPECT_NEAR(r, 1, 1e-6);
  SPressureDependentVolume law{2, 500, 10};
  EXPECT_EQ(law.VolumeAt(0), 8);
  EXPECT_EQ(law.VolumeAt(600), 10);
  EXPECT_NEAR(law.VolumeAt(250), 10 - 2 * 0.125, 1e-12);
}

TEST(GasLaw, PressureConversions) {
  CMeasuredPo po(CNumVector<double>{760, 760, 0}, CNumVector<uint32_t>{0, 60000, 120000}, 77.0, 298);
  CNumVector<double> p{76, 152, 228}, out;
  CNumVector<uint32_t> t{0, 60000, 120000};
  EXPECT_FALSE(RelativePressuresFromPo(out, p, t, po));
  ASSERT_EQ(out.GetCount(), 3u);
  EXPECT_DOUBLE_EQ(out[0], 0.1);
  EXPECT_DOUBLE_EQ(out[1], 0.2);
  CEnteredPo entered(760, 77.0, 298);
  EXPECT_TRUE(AbsolutePressuresFromPo(out, CNumVector<double>{0.5}, t, entered));
  EXPECT_EQ(out[0], 380);
  EXPECT_TRUE(RelativePressuresFromPo(out, CNumVector<double>{}, t, entered));
}

TEST(GasLaw, QuantitiesAdsorbedAndDosed) {
  CEnteredFreeSpace fs(15, 40, 1.2, 0.5);
  CEnteredPo temps(760, 77.35, 298);
  CNumVector<double> n{20, 40, 60}, p{100, 300, 600}, q, back;
  QuantityAdsorbedNonIdeal(q, n, p, 0.5, fs, 5e-5);
  QuantityDosedNonIdeal(back, q, p, 0.5, fs, 5e-5);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], n[i], 1e-12);
  QuantityAdsorbedAlpha(q, n, p, 0.5, fs, temps, 5e-5, 0.3);
  QuantityDosedAlpha(back, q, p, 0.5, fs, temps, 5e-5, 0.3);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], n[i], 1e-12);
  CGasCompressibilityTable ideal;
  QuantityAdsorbedZ(q, n, p, 0.5, fs, temps, &ideal, 0);
  QuantityDosedZ(back, q, p, 0.5, fs, temps, &ideal);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], n[i], 1e-12);
  QuantityAdsorbedIdeal(q, n, p, 0.5, fs);
  EXPECT_NEAR(q[0], (20 - 100 / 760.0 * 40.5) / 0.5, 1e-12);
  QuantityAdsorbedIdeal(q, n, p, 0, fs);  // no sample mass: 0, not infinity
  EXPECT_EQ(q[0], 0);
}

TEST(GasLaw, ReferenceSubtraction) {
  CNumVector<double> x{-1, 0, 5, 10, 20}, y{1, 2, 3, 4, 5}, outP, outX;
  SubtractReference(outP, outX, x, y, CNumVector<double>{}, CNumVector<double>{});
  EXPECT_EQ(outP[0], 0);  // x < 0 with an empty reference
  EXPECT_EQ(outP[2], 3);
  SubtractReference(outP, outX, x, y, CNumVector<double>{0, 4, 12}, CNumVector<double>{0, 1, 3});
  EXPECT_EQ(outX[2], 5);
  EXPECT_DOUBLE_EQ(outP[2], 3 - 1.25);
  EXPECT_DOUBLE_EQ(outP[3], 4 - 2.5);
  EXPECT_EQ(outP[4], 0);  // 20 is outside 4 .. 12 and 12 is nearer to 10
  EXPECT_EQ(NearestNonZeroIndex(3, CNumVector<double>{0, 1, 5}), 1);
  EXPECT_EQ(NearestNonZeroIndex(3, CNumVector<double>{0}), -1);
  EXPECT_EQ(MutualNearestIndex(CNumVector<double>{1, 9}, CNumVector<double>{}, 0), -1);
}

// The one computation of quantities adsorbed from doses: each form it
// chooses against the formula it stands for, its inverse giving the doses
// back, and the inputs it refuses.
TEST(GasLaw, ComputeQuantitiesAdsorbedChoosesItsForm) {
  const CFreeSpace fs(15, 40, 1.2, 0.5);  // warm 15.5 and cold 40.5 with the correction
  const double vw = 15.5, vc = 40.5, k = 5e-5, f = 0.3, mass = 0.5;
  CEnteredPo cryogenic(760, 77.35, 298), warm(760, 195, 298);
  const double dCold = ColdZoneFreeSpace(vw, vc, 298, 77.35), dWarm = ColdZoneFreeSpace(vw, vc, 298, 195);
  const double h = 0.0015 * NGasLaw::kMolarVolume;
  // Z is known at the ambient temperature only below 400 mmHg: from the
  // first point above it on, the analysis temperature serves.
  CGasCompressibilityTable partial;
  partial.pressures_ = {0, 400, 800};
  partial.temperatures_ = {70, 80, 300};
  partial.z_.Resize(3, 3);
  const double z[3][3] = {{1, 1, 1}, {0.97, 0, 0}, {0.94, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) partial.z_(i, j) = z[i][j];
  const auto zAt77 = [](double p) { return p <= 400 ? 1 - 0.03 * p / 400 : 0.97 - 0.03 * (p - 400) / 400; };

  const auto inputs = [&](bool nonIdeal, bool alpha, const CPoAndT* temps) {
    SQuantitiesAdsorbedInputs in;
    in.nonIdealDoses = nonIdeal;
    in.alphaRules = alpha;
    in.mass = mass;
    in.freeSpace = &fs;
    in.temperatures = temps;
    in.nonIdeality = k;
    in.correction = f;
    return in;
  };
  struct Case {
    const char* what;
    SQuantitiesAdsorbedInputs in;
    std::function<double(double, double, uint32_t)> want;  // dose, pressure, point
  };
  std::vector<Case> cases = {
      {"linear non-ideality (it wins over the rules and needs no temperatures)", inputs(true, true, nullptr),
       [&](double d, double p, uint32_t) { return (d - (1 + k * p) * vc * p / 760) / mass; }},
      {"the rules at a cryogenic bath", inputs(false, true, &cryogenic),
       [&](double d, double p, uint32_t) {
         return (d - p / 760 * (vc - fs.GetFactor() * dCold + k * dCold * p * (1 - f))) / mass;
       }},
      {"the rules above 170 K", inputs(false, true, &warm),
       [&](double d, double p, uint32_t) { return (d - p / 760 * (vc + k * dWarm * p)) / mass; }},
      {"ideal gas without a table", inputs(false, false, &cryogenic),
       [&](double d, double p, uint32_t) { return (d - p / 760 * vc) / mass; }},
      {"the adsorbed phase's share of the cold free space",
       [&] {
         auto in = inputs(false, false, &cryogenic);
         in.adsorbedPhase = h;
         return in;
       }(),
       [&](double d, double p, uint32_t) {
         return (d - p / 760 * vc) / (1 - p * h * NGasLaw::kT0 / (NGasLaw::kMolarVolume * 77.35 * 760)) / mass;
       }},
      {"a table without the ambient temperature above 400 mmHg",
       [&] {
         auto in = inputs(false, false, &cryogenic);
         in.table = &partial;
         return in;
       }(),
       [&](double d, double p, uint32_t i) {
         // The first point keeps the ambient temperature (Z 1 there); the
         // second and the later third use the analysis temperature.
         const double za = zAt77(p);
         const double held = i == 0 ? p / 760 * ((vc - dCold) / 1 + dCold / za) : p / 760 * vc / za;
         return (d - held) / mass;
       }},
      {"no sample mass", [&] {
         auto in = inputs(false, true, &cryogenic);
         in.mass = 0;
         return in;
       }(),
       [](double, double, uint32_t) { return 0.0; }},
  };
  const CNumVector<double> doses{20, 40, 60}, p{100, 500, 200};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNumVector<double> q, back;
    ASSERT_TRUE(ComputeQuantitiesAdsorbed(q, doses, p, c.in));
    ASSERT_EQ(q.GetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(q[i], c.want(doses[i], p[i], i), 1e-9) << i;
    if (c.in.mass <= 0) continue;
    ASSERT_TRUE(ComputeQuantitiesDosed(back, q, p, c.in));
    for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], doses[i], 1e-9) << i;
  }

  // What it cannot work from: no model, no temperatures for a form that
  // reads them, fewer pressures than doses. Nothing is left in the output.
  SQuantitiesAdsorbedInputs noModel = inputs(true, false, nullptr);
  noModel.freeSpace = nullptr;
  const SQuantitiesAdsorbedInputs refused[] = {noModel, inputs(false, true, nullptr), inputs(false, false, nullptr)};
  for (const SQuantitiesAdsorbedInputs& in : refused) {
    CNumVector<double> out{1, 2};
    EXPECT_FALSE(ComputeQuantitiesAdsorbed(out, doses, p, in));
    EXPECT_EQ(out.GetCount(), 0u);
    out = CNumVector<double>{1, 2};
    EXPECT_FALSE(ComputeQuantitiesDosed(out, doses, p, in));
    EXPECT_EQ(out.GetCount(), 0u);
  }
  CNumVector<double> out;
  EXPECT_FALSE(ComputeQuantitiesAdsorbed(out, doses, CNumVector<double>{100, 500}, inputs(true, false, nullptr)));
  EXPECT_TRUE(ComputeQuantitiesAdsorbed(out, CNumVector<double>{}, CNumVector<double>{}, inputs(true, false, nullptr)));
  EXPECT_EQ(out.GetCount(), 0u);
}
