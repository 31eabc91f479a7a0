#include "models/GasLaw.h"

#include <gtest/gtest.h>

#include <cmath>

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
