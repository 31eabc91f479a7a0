#include "particle/PeakColumnTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/RecordBytes.h"

namespace {

using NPartlib::CPeakColumnTable;
using zadtest::CRecordBytes;

std::string Fixture(uint8_t v) {
  CRecordBytes b;
  b.U8(v);
  if (v <= 4) b.U16(8).U16(0).U8(0xE0).U32(99).U16(0);  // a column read and dropped
  for (int32_t type : {1, 3, 4, 14, 14, 14, 14, 14}) b.U8(0xE0).U32(static_cast<uint32_t>(type)).U16(type == 3 ? 2 : 0);
  if (v <= 3 || v == 6) b.F64(12.5);
  b.U16(1).F64(2.0).F64(1.0);
  if (v >= 2) b.F64(90.0);
  if (v == 3) b.F64(7.0);
  return b.Get();
}

TEST(PeakColumnTable, EveryVersionReadsAndTheLegacyValuesAreKept) {
  const struct {
    uint8_t v;
    double minimum, level, second;
  } cases[] = {{1, 12.5, 95.0, 0.0}, {2, 12.5, 90.0, 0.0}, {3, 12.5, 90.0, 7.0}, {4, 5.0, 90.0, 0.0},
               {5, 5.0, 90.0, 0.0},  {6, 12.5, 90.0, 0.0}, {7, 5.0, 90.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    CPeakColumnTable table;
    std::istringstream is(Fixture(c.v));
    ASSERT_TRUE(table.Load(is));
    EXPECT_EQ(table.Columns()[1].GetType(), 3);
    EXPECT_TRUE(table.Columns()[1].IsInterval());
    EXPECT_EQ(table.Columns()[7].GetType(), 14);
    EXPECT_TRUE(table.IsShown());
    EXPECT_DOUBLE_EQ(table.GetNSigma1(), 2.0);
    EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), c.level);
    EXPECT_DOUBLE_EQ(table.GetLegacyMinimumPercent(), c.minimum);
    EXPECT_DOUBLE_EQ(table.GetLegacySecondValue(), c.second);
    std::ostringstream os;
    ASSERT_TRUE(table.Save(os));
    CPeakColumnTable back;
    std::istringstream again(os.str());
    ASSERT_TRUE(back.Load(again));
    EXPECT_EQ(back.Columns()[2].GetType(), 4);
  }
  const std::string whole = Fixture(7);
  CPeakColumnTable table;
  std::istringstream cut(whole.substr(0, whole.size() - 3));
  EXPECT_FALSE(table.Load(cut));
}

TEST(PeakColumnTable, ResetAndCatalogue) {
  CPeakColumnTable table;
  EXPECT_DOUBLE_EQ(table.GetNSigma1(), 3.0);
  EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), 95.0);
  table.Reset();
  EXPECT_DOUBLE_EQ(table.GetNSigma1(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetNSigma2(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), 0.0);
  EXPECT_FALSE(table.IsShown());
  EXPECT_EQ(table.Columns()[3].GetType(), 3);
  EXPECT_TRUE(table.Columns()[3].IsFirstVariant());
  const auto& catalogue = NPartlib::PeakVariableCatalogue();
  ASSERT_EQ(catalogue.size(), 37u);
  EXPECT_EQ(catalogue[0].GetType(), 14);
  EXPECT_EQ(catalogue[36].GetType(), 13);
  EXPECT_EQ(catalogue[36].GetOption(), 2);
}

}  // namespace
