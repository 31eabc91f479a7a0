#include "particle/SizeGridRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NPartlib;

namespace {

CParticleSizeList Sizes(std::vector<double> v) { return CParticleSizeList(std::move(v)); }

}  // namespace

TEST(SizeGridRules, NewSizeRowsTakeTheirDefaultAndKeepTheOrder) {
  struct SCase {
    const char* what;
    std::vector<double> before;
    unsigned row;
    bool inserted;
    std::vector<double> after;
  };
  const SCase cases[] = {
      {"one row, appended: twice it", {10}, 1, true, {10, 20}},
      {"one row, before it: half of it", {10}, 0, true, {5, 10}},
      {"two rows, appended: the step continued", {10, 20}, 2, true, {10, 20, 30}},
      {"two rows, between: the mean", {10, 20}, 1, true, {10, 15, 20}},
      {"a first row below the minimum becomes the minimum", {0.02, 0.05}, 0, true, {0.009, 0.02, 0.05}},
      {"the minimum itself cannot go first again", {0.009, 0.02}, 0, false, {0.009, 0.02}},
      {"the step past the maximum becomes the maximum", {100000, 124000}, 2, true, {100000, 124000, 125000}},
      {"an empty list starts at the minimum", {}, 0, true, {0.009}},
      {"past the end", {10, 20}, 3, false, {10, 20}},
  };
  for (const SCase& c : cases) {
    CParticleSizeList list = Sizes(c.before);
    EXPECT_EQ(InsertSizeRow(list, c.row), c.inserted) << c.what;
    EXPECT_EQ(list.Values(), c.after) << c.what;
  }
}

TEST(SizeGridRules, TheGridHoldsAtMost500Rows) {
  std::vector<double> v;
  for (int i = 0; i < 499; ++i) v.push_back(1.0 + i);
  CParticleSizeList sizes = Sizes(v);
  EXPECT_TRUE(InsertSizeRow(sizes, 499));
  EXPECT_EQ(sizes.GetCount(), 500u);
  EXPECT_FALSE(InsertSizeRow(sizes, 500));
  EXPECT_FALSE(InsertSizeRow(sizes, 0));
  EXPECT_EQ(sizes.GetCount(), 500u);

  std::vector<double> c;
  for (int i = 0; i < 500; ++i) c.push_back(1.0 - i / 1000.0);
  CCumulativeList cumulative(c);
  EXPECT_FALSE(InsertCumulativeRow(cumulative, 500));
  EXPECT_EQ(cumulative.GetCount(), 500u);
}

TEST(SizeGridRules, TypedSizesMustStayBetweenTheirNeighbours) {
  const CParticleSizeList list = Sizes({10, 20, 30});
  struct SCase {
    unsigned row;
    const char* text;
    bool valid;
  };
  const SCase cases[] = {
      {2, "20", false},   // the last row only above the row before it
      {2, "20.5", true},  //
      {0, "20", false},   // the first row below the next
      {0, "0.001", true}, // clamped to the minimum, still below 20
      {1, "10", false},   // inner rows strictly between
      {1, "29.9", true},  //
      {1, "abc", false},  // no number
      {3, "5", true},     // rows past the end are not checked
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(ValidateSizeCell(list, c.row, CStr(c.text)), c.valid) << c.row << " " << c.text;
  }
  EXPECT_TRUE(ValidateSizeCell(Sizes({10}), 0, CStr("99999")));

  CParticleSizeList stored = Sizes({10, 20, 30});
  StoreSizeCell(stored, 1, CStr("25"));
  EXPECT_EQ(stored.Values(), (std::vector<double>{10, 25, 30}));
  StoreSizeCell(stored, 1, CStr("35"));  // would break the order: kept
  EXPECT_EQ(stored.Values(), (std::vector<double>{10, 25, 30}));
  StoreSizeCell(stored, 3, CStr("50"));  // a new row: its default first, then the text
  EXPECT_EQ(stored.Values(), (std::vector<double>{10, 25, 30, 50}));
}

TEST(SizeGridRules, CumulativeRowsFallAndFollowTheShownSense) {
  // Stored values fall down the list.
  CCumulativeList list({0.8, 0.4});
  EXPECT_DOUBLE_EQ(DefaultCumulativeForRow(list, 2), 0.0);  // 2 x 0.4 - 0.8
  EXPECT_DOUBLE_EQ(DefaultCumulativeForRow(list, 0), 1.0);  // 1.2 is above the range
  EXPECT_DOUBLE_EQ(DefaultCumulativeForRow(list, 1), 0.6);
  EXPECT_TRUE(InsertCumulativeRow(list, 1));
  EXPECT_EQ(list.Values(), (std::vector<double>{0.8, 0.6, 0.4}));
  EXPECT_TRUE(InsertCumulativeRow(list, 0));
  EXPECT_FALSE(InsertCumulativeRow(list, 0));  // 1 again is not above 1
  EXPECT_DOUBLE_EQ(DefaultCumulativeForRow(CCumulativeList({0.5}), 1), 0.25);

  // 0.3 typed with the column shown the other way round is stored as 0.7.
  CCumulativeList shown({0.9, 0.5, 0.1});
  EXPECT_TRUE(ValidateCumulativeCell(shown, 1, CStr("0.3"), ECumulativeSense::Inverted));
  EXPECT_FALSE(ValidateCumulativeCell(shown, 1, CStr("0.05"), ECumulativeSense::Stored));  // below the next row
  StoreCumulativeCell(shown, 1, CStr("0.3"), ECumulativeSense::Inverted);
  EXPECT_NEAR(shown.GetValue(1), 0.7, 1e-12);

  ResetCumulativeRows(shown, ECumulativeSense::Inverted);
  EXPECT_EQ(shown.Values(), std::vector<double>{0.0});
  ResetCumulativeRows(shown, ECumulativeSense::Stored);
  EXPECT_EQ(shown.Values(), std::vector<double>{1.0});
  EXPECT_FALSE(DeleteCumulativeRow(shown, 0));  // the last row gone: the grid clears
  EXPECT_EQ(shown.GetCount(), 0u);

  CParticleSizeList sizes = Sizes({10, 20});
  EXPECT_TRUE(DeleteSizeRow(sizes, 0));
  EXPECT_FALSE(DeleteSizeRow(sizes, 0));
  ResetSizeRows(sizes);
  EXPECT_EQ(sizes.Values(), std::vector<double>{0.1});
}
