#include "porosimetry/DensityTableRules.h"

#include <gtest/gtest.h>

namespace {

CMercuryDensityTable Table(std::initializer_list<std::pair<double, double>> rows) {
  CMercuryDensityTable t;
  t.Rows.clear();
  for (const auto& [temperature, density] : rows) t.Rows.emplace_back(temperature, density);
  return t;
}

}  // namespace

// Rows proposed for insertions into the built-in table and into small ones.
TEST(DensityTableRules, RowsAreProposedFromTheirNeighboursWithinTheLimits) {
  const CMercuryDensityTable builtIn;
  ASSERT_EQ(builtIn.Rows.size(), 40u);
  struct SCase {
    const char* what;
    CMercuryDensityTable table;
    size_t at;
    bool proposed;
    double temperature, density;
  } cases[] = {
      {"before row 0 of the built-in table", builtIn, 0, true, 17.0, 13.5537},
      {"appended to the built-in table", builtIn, 40, true, 34.0, 13.5120},
      {"between 18 and 19", builtIn, 1, true, 18.5, 13.54995},
      {"before a single row", Table({{25, 13.53}}), 0, true, 24, 13.535},
      {"after a single row", Table({{25, 13.53}}), 1, true, 26, 13.525},
      {"clamped to 50, which the last row shows", Table({{48, 13.4}, {50, 13.3}}), 2, false, 0, 0},
      {"clamped to 13, which the first row shows", Table({{10, 13.0}, {11, 13.2}}), 0, false, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    double t = 0, d = 0;
    ASSERT_EQ(NHgDensityTable::ProposeRow(c.table, c.at, t, d), c.proposed);
    if (!c.proposed) continue;
    EXPECT_NEAR(t, c.temperature, 1e-9);
    EXPECT_NEAR(d, c.density, 1e-9);
  }
}

// Appending from the built-in table walks on to 50 °C and then stops; typed
// temperatures stay strictly rising as they show; clearing leaves one row.
TEST(DensityTableRules, AppendsStopAtFiftyTypedTemperaturesRiseClearingLeavesOneRow) {
  CMercuryDensityTable t;
  int appended = 0;
  while (NHgDensityTable::InsertRow(t, t.Rows.size())) ++appended;
  EXPECT_EQ(appended, 17) << "34, 35 ... 50 °C";
  EXPECT_DOUBLE_EQ(t.Rows.back().Temperature.GetValue(), 50);

  const CMercuryDensityTable builtIn;  // rows 4, 5, 6: 22.0, 22.2, 22.4
  EXPECT_FALSE(NHgDensityTable::AcceptsTemperature(builtIn, 5, 22.0));
  EXPECT_TRUE(NHgDensityTable::AcceptsTemperature(builtIn, 5, 22.3));
  EXPECT_FALSE(NHgDensityTable::AcceptsTemperature(builtIn, 5, 22.4));
  EXPECT_FALSE(NHgDensityTable::AcceptsTemperature(builtIn, 5, 22.001)) << "shows like the row before";

  NHgDensityTable::ClearTable(t);
  ASSERT_EQ(t.Rows.size(), 1u);
  EXPECT_DOUBLE_EQ(t.Rows[0].Temperature.GetValue(), 25.2);
  EXPECT_DOUBLE_EQ(t.Rows[0].Density.GetValue(), 13.5335);
  EXPECT_FALSE(NHgDensityTable::DeleteRow(t, 0)) << "the last row stays";
}
