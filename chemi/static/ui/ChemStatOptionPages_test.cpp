#include "chemi/static/ui/ChemStatOptionPages.h"

#include <gtest/gtest.h>

#include <vector>

#include "chemi/static/AnalysisOptions.h"

namespace {

using NChemStat::CEquilibrationOptions;

CEquilibrationOptions Rows(const std::vector<std::pair<double, uint16_t>>& rows) {
  CEquilibrationOptions o;
  o.count = static_cast<uint16_t>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) o.rows[i] = {rows[i].second, rows[i].first};
  return o;
}

std::vector<double> Pressures(const CEquilibrationOptions& o) {
  std::vector<double> v;
  for (uint16_t i = 0; i < o.count; ++i) v.push_back(o.rows[i].targetPressure);
  return v;
}

}  // namespace

// Appending steps on by the last step, cut at the top of the range (900);
// nothing after a row at the top or in a full table.
TEST(ChemStatEquilGrid, AppendStepsOnAndStopsAtTheTop) {
  struct {
    std::vector<std::pair<double, uint16_t>> rows;
    bool appended;
    std::vector<double> after;
  } cases[] = {
      {{{100, 5}, {250, 7}}, true, {100, 250, 400}},
      {{{600, 5}}, true, {600, 900}},
      {{{900, 5}}, false, {900}},
      {{}, true, {900}},
  };
  for (const auto& c : cases) {
    CEquilibrationOptions o = Rows(c.rows);
    EXPECT_EQ(CChemStatEquilGrid::AppendRow(o), c.appended);
    EXPECT_EQ(Pressures(o), c.after);
  }
  CEquilibrationOptions o = Rows({{100, 5}, {250, 7}});
  ASSERT_TRUE(CChemStatEquilGrid::AppendRow(o));
  EXPECT_EQ(o.rows[2].interval, 7) << "the new row takes the last row's interval";
  CEquilibrationOptions full;
  full.count = CEquilibrationOptions::kMaxRows;
  for (uint16_t i = 0; i < full.count; ++i) full.rows[i] = {5, 10.0 * (i + 1)};
  EXPECT_FALSE(CChemStatEquilGrid::AppendRow(full));
  EXPECT_EQ(full.count, CEquilibrationOptions::kMaxRows);
}

TEST(ChemStatEquilGrid, InsertTakesTheMeanAndTheIntervalOfTheRowAfter) {
  CEquilibrationOptions o = Rows({{100, 5}, {300, 9}});
  ASSERT_TRUE(CChemStatEquilGrid::InsertRow(o, 1));
  EXPECT_EQ(Pressures(o), (std::vector<double>{100, 200, 300}));
  EXPECT_EQ(o.rows[1].interval, 9);
  ASSERT_TRUE(CChemStatEquilGrid::InsertRow(o, 0));
  EXPECT_EQ(Pressures(o), (std::vector<double>{50, 100, 200, 300}));
  EXPECT_FALSE(CChemStatEquilGrid::InsertRow(o, 4)) << "past the last row";
  CChemStatEquilGrid::ResetRows(o);
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.rows[0].interval, 5);
  EXPECT_EQ(o.rows[0].targetPressure, 900);
}
