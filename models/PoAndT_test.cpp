#include "models/PoAndT.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/FreeSpace.h"
#include "models/GasCompressibilityTable.h"
#include "models/PsatVsT.h"

TEST(PoAndT, MeasuredReadingsInterpolatedInWholeMinutes) {
  CMeasuredPo po(CNumVector<double>{100, 200}, CNumVector<uint32_t>{0, 120000}, 77.3, 298);
  struct Case {
    uint32_t t;
    double po;
  } cases[] = {{0, 100}, {59999, 100}, {60000, 150}, {89999, 150}, {120000, 200}, {900000, 200}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(po.GetPoAt(c.t), c.po) << c.t;
  EXPECT_DOUBLE_EQ(po.GetAveragePo(), 150);
  CMeasuredPo late(CNumVector<double>{100, 200}, CNumVector<uint32_t>{60000, 120000}, 77.3, 298);
  EXPECT_EQ(late.GetPoAt(0), 100);
  CMeasuredPo sameMinute(CNumVector<double>{100, 200}, CNumVector<uint32_t>{1000, 50000}, 77.3, 298);
  EXPECT_EQ(sameMinute.GetPoAt(20000), 100);
  CMeasuredPo one(CNumVector<double>{123}, CNumVector<uint32_t>{5000}, 77.3, 298);
  EXPECT_EQ(one.GetPoAt(0), 123);
  EXPECT_EQ(one.GetPoAt(99999), 123);
}

TEST(PoAndT, NoReadingsGiveZeroAndSayWhy) {
  CPsatVsT table;
  table.Add(700, 76);
  table.Add(800, 78);
  CMeasuredPo none(CNumVector<double>{}, CNumVector<uint32_t>{}, &table, 298);
  EXPECT_FALSE(none.HasReadings());
  EXPECT_EQ(none.GetPoAt(1000), 0);
  EXPECT_EQ(none.GetAveragePo(), 0);
  EXPECT_EQ(none.GetAnalysisTemperature(), 0);
  EXPECT_FALSE(std::isnan(none.GetAveragePo()));
  CAdjustedPo adj(CNumVector<double>{}, CNumVector<uint32_t>{}, 760, 0, &table, 298);
  EXPECT_EQ(adj.GetAveragePo(), 0);
  EXPECT_EQ(adj.GetAnalysisTemperature(), 0);
  CPoFromPsat conv(CNumVector<double>{}, CNumVector<uint32_t>{}, &table, &table, 298);
  EXPECT_EQ(conv.GetAveragePo(), 0);
  EXPECT_EQ(conv.GetAnalysisTemperature(), 0);
}

TEST(PoAndT, AdjustedShiftsEveryReading) {
  CAdjustedPo po(CNumVector<double>{100, 110}, CNumVector<uint32_t>{0, 60000}, 105, 0, 77.0, 298);
  EXPECT_EQ(po.GetReadings()[0], 105);
  EXPECT_EQ(po.GetReadings()[1], 115);
  EXPECT_EQ(po.GetAnalysisTemperature(), 77.0);
}

TEST(PoAndT, EnteredFromTablesAndConversions) {
  CPsatVsT n2;
  n2.Add(600, 75);
  n2.Add(900, 79);
  CEnteredPo entered(760, &n2, 298);
  EXPECT_EQ(entered.GetPoAt(0), 760);
  EXPECT_EQ(entered.GetPoAt(123456), 760);
  EXPECT_GT(entered.GetAnalysisTemperature(), 75);
  EXPECT_LT(entered.GetAnalysisTemperature(), 79);
  CPoFromT fromT(entered.GetAnalysisTemperature(), &n2, 298);
  EXPECT_NEAR(fromT.GetPoAt(0), 760, 760 * 1e-5);
  // Converting through the same gas gives back the reading.
  CPoFromPsat conv(CNumVector<double>{760}, CNumVector<uint32_t>{0}, &n2, &n2, 298);
  EXPECT_NEAR(conv.GetAveragePo(), 760, 760 * 2e-5);
  CPoFromPsat noTables(CNumVector<double>{760}, CNumVector<uint32_t>{0},
                       static_cast<const CPsatVsT*>(nullptr), nullptr, 298);
  EXPECT_EQ(noTables.GetPoAt(0), 0);
  CChemiTemperatureInfo chemi(308, 298);
  EXPECT_EQ(chemi.GetAnalysisTemperature(), 308);
}

TEST(FreeSpace, CalculatedAndCorrected) {
  CEnteredPo po(760, 77.35, 298.0);
  struct Case {
    double mass, density, warm, cold;
  } cases[] = {
      {1.0, 0, 20, 60},  // unknown density: the empty tube
      {2.0, 2.0, 20 - 273.1499938964844 / 298.0, 60 - 273.1499938964844 / 77.35},
  };
  for (const auto& c : cases) {
    CCalculatedFreeSpace fs(po, 20, 60, c.mass, c.density, 1.1, 0.5);
    EXPECT_TRUE(fs.IsValid());
    EXPECT_DOUBLE_EQ(fs.GetWarm(false), c.warm);
    EXPECT_DOUBLE_EQ(fs.GetCold(false), c.cold);
    EXPECT_DOUBLE_EQ(fs.GetWarm(true), c.warm + 0.5);
    EXPECT_EQ(fs.GetFactor(), 1.1);
  }
  CEnteredPo noBath(760, 0.0, 298.0);
  CCalculatedFreeSpace bad(noBath, 20, 60, 2, 2, 1, 0);
  EXPECT_FALSE(bad.IsValid());
  EXPECT_EQ(bad.GetCold(false), 0);
  EXPECT_TRUE(std::isfinite(bad.GetCold(true)));
  CFreeSpace copy = bad;
  EXPECT_FALSE(copy.IsValid());
  CEnteredFreeSpace e(10, 30, 1, 0.5);
  EXPECT_EQ(e.GetWarm(true), 10.5);
  EXPECT_EQ(e.GetWarm(false), 10);
}
