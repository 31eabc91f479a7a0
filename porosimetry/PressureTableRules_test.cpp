#include "porosimetry/PressureTableRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CJaxtilPressureTable Table(std::vector<double> pressures, uint16_t lastLow = 0, double fill = 0.5) {
  CJaxtilPressureTable t;
  t.Clear();
  for (double p : pressures) t.Append(CPressureEntry(p));
  t.LastLowPressureIndex = lastLow;
  t.FillPressure = DFillPressure(fill);
  return t;
}

std::vector<double> Pressures(const CJaxtilPressureTable& t) {
  std::vector<double> v;
  for (size_t i = 0; i < t.GetCount(); ++i) v.push_back(t.GetAt(i).Pressure);
  return v;
}

}  // namespace

using namespace NHgPressTable;

TEST(PressureTableRules, TypedPressuresAreCheckedAgainstTheFillPressureAndTheFirstRowLimit) {
  const CJaxtilPressureTable t = Table({20, 40, 100}, 1, 1.0);
  struct SCase {
    size_t row;
    double p;
    bool accepted;
  } cases[] = {{0, 60, false}, {0, 50, true}, {0, 0.5, false}, {2, 60, true}, {2, 0.9, false}, {1, 1.0, true}};
  for (const SCase& c : cases) EXPECT_EQ(c.accepted, AcceptsPressure(t, c.row, c.p)) << c.row << " " << c.p;
}

TEST(PressureTableRules, NewRowsAreProposedFromTheirNeighbours) {
  struct SCase {
    std::vector<double> table;
    size_t at;
    bool proposed;
    double p;
  } cases[] = {
      {{20, 100, 200}, 3, true, 300},  // appended after 100 and 200
      {{20}, 1, true, 40},             // appended to one row
      {{20}, 0, true, 10},             // before the only row: half of it
      {{20, 40}, 1, true, 30},         // between two rows
      {{20, 20.001}, 1, false, 0},     // shows like its neighbours
      {{1, 5}, 0, true, 0.5},          // 2·1 − 5 is raised to the fill pressure
      {{0.5, 5}, 0, false, 0},         // ... which the first row already holds
  };
  for (const SCase& c : cases) {
    CJaxtilPressureTable t = Table(c.table);
    double p = 0;
    EXPECT_EQ(c.proposed, ProposePoint(t, c.at, p)) << c.at;
    if (c.proposed) {
      EXPECT_DOUBLE_EQ(c.p, p) << c.at;
    }
  }
  CJaxtilPressureTable full = Table({});
  for (size_t i = 0; i < kMaxRows; ++i) full.Append(CPressureEntry(1 + static_cast<double>(i)));
  double p = 0;
  EXPECT_FALSE(ProposePoint(full, full.GetCount(), p));
}

TEST(PressureTableRules, LogPointsLeaveOutTheEndsTheTableHolds) {
  CJaxtilPressureTable t = Table({5, 10, 1000, 2000}, 1);
  EXPECT_EQ(1u, InsertLogPoints(t, 1, 10, 1000, 3));
  ASSERT_EQ(5u, t.GetCount());
  EXPECT_NEAR(100, t.GetAt(2).Pressure, 1e-9);
  EXPECT_DOUBLE_EQ(1000, t.GetAt(3).Pressure);
  // Inserted before the last low-pressure row, the mark moves with its row.
  CJaxtilPressureTable low = Table({1, 10, 30, 100}, 2);
  EXPECT_EQ(2u, InsertLogPoints(low, 0, 2, 5, 2));
  EXPECT_EQ(4, low.LastLowPressureIndex);
  EXPECT_DOUBLE_EQ(30, low.GetAt(low.LastLowPressureIndex).Pressure);
}

TEST(PressureTableRules, TheLowPressureRunEndsBeforeTheFirstPointAboveFifty) {
  CJaxtilPressureTable t = Table({1, 2, 5, 10, 20, 40, 45, 48, 50, 100}, 8);
  EXPECT_EQ(8u, LowRunEnd(t));
  t.GetAt(5).Pressure.SetValue(70);
  AfterPressureChange(t);
  EXPECT_EQ(4u, LowRunEnd(t));
  EXPECT_EQ(4, t.LastLowPressureIndex);
  // Insert before the mark moves it; append leaves it.
  CJaxtilPressureTable u = Table({10, 20, 40, 100}, 2);
  ASSERT_TRUE(InsertPoint(u, 1, 15));
  EXPECT_EQ(3, u.LastLowPressureIndex);
  ASSERT_TRUE(InsertPoint(u, u.GetCount(), 200));
  EXPECT_EQ(3, u.LastLowPressureIndex);
  ASSERT_TRUE(DeletePoint(u, 0));
  EXPECT_EQ(2, u.LastLowPressureIndex);
  EXPECT_EQ((std::vector<double>{15, 20, 40, 100, 200}), Pressures(u));
}

TEST(PressureTableRules, ClearingLeavesOneLowPressureRowOfTwenty) {
  CJaxtilPressureTable t = Table({1, 2, 100}, 1);
  ClearTable(t);
  EXPECT_EQ((std::vector<double>{20}), Pressures(t));
  EXPECT_EQ(0, t.LastLowPressureIndex);
  EXPECT_FALSE(DeletePoint(t, 0)) << "one row always stays";
}

// A point put in just after the last low-pressure row is the first
// high-pressure one: it scans at the rates of the high-pressure row it goes
// before, never at 0, and stops at the volume of the row before it.
TEST(PressureTableRules, APointAfterTheLastLowPressureRowTakesTheHighPressureRates) {
  CJaxtilPressureTable t = Table({1, 20, 30, 1000, 10000}, 2);
  for (size_t i = 0; i < t.GetCount(); ++i) t.GetAt(i).SpecificIntrusionVolume = DSpecificIntVol(0.1 * static_cast<double>(i));
  t.GetAt(3).PressureScanRate = DPressScanRate(5);
  t.GetAt(3).IntrusionScanRate = DIntrScanRate(0.02);
  ASSERT_TRUE(InsertPoint(t, 3, 100));
  EXPECT_EQ(2, t.LastLowPressureIndex);
  const CPressureEntry& added = t.GetAt(3);
  EXPECT_DOUBLE_EQ(100, added.Pressure);
  EXPECT_DOUBLE_EQ(5, added.PressureScanRate);
  EXPECT_DOUBLE_EQ(0.02, added.IntrusionScanRate);
  EXPECT_DOUBLE_EQ(0.2, added.SpecificIntrusionVolume);
}
