#include "particle/StatVariableTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/RecordBytes.h"

namespace {

using NPartlib::CStatVariableTable;
using zadtest::CRecordBytes;

CRecordBytes& Stat(CRecordBytes& b, int32_t type, uint16_t option, uint16_t selected) {
  return b.U8(0xE0).U32(static_cast<uint32_t>(type)).U16(option).U16(selected);
}

std::string Fixture(uint8_t v) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 5) {
    b.U32(2);
  } else {
    b.U16(2).U16(0);
    Stat(b, 99, 0, 1);  // read and dropped
  }
  Stat(b, 1, 0, 1);
  Stat(b, 3, 1, 0);
  if (v >= 2) b.F64(2.0).F64(1.5);
  if (v >= 3) b.F64(90.0);
  return b.Get();
}

TEST(StatVariableTable, EveryVersionReadsWithTheStatisticsItLacked) {
  const struct {
    uint8_t v;
    size_t count;
    double n1, n2, level;
  } cases[] = {
      {1, 17, 3.0, 3.0, 95.0}, {2, 17, 2.0, 1.5, 95.0}, {3, 8, 2.0, 1.5, 90.0},
      {4, 2, 2.0, 1.5, 90.0},  {5, 2, 2.0, 1.5, 90.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    CStatVariableTable table;
    std::istringstream is(Fixture(c.v));
    ASSERT_TRUE(table.Load(is));
    ASSERT_EQ(table.Statistics().size(), c.count);
    EXPECT_EQ(table.Statistics()[0].GetType(), 1);
    EXPECT_TRUE(table.Statistics()[0].IsSelected());
    EXPECT_EQ(table.Statistics()[1].GetOption(), 1);
    EXPECT_DOUBLE_EQ(table.GetNSigma1(), c.n1);
    EXPECT_DOUBLE_EQ(table.GetNSigma2(), c.n2);
    EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), c.level);
    if (c.v <= 3) {
      EXPECT_EQ(table.Statistics().back().GetType(), 12);
      EXPECT_EQ(table.Statistics().back().GetOption(), 2);
      EXPECT_FALSE(table.Statistics().back().IsSelected());
    }
    std::ostringstream os;
    ASSERT_TRUE(table.Save(os));
    CStatVariableTable back;
    std::istringstream again(os.str());
    ASSERT_TRUE(back.Load(again));
    EXPECT_EQ(back.Statistics().size(), c.count);
    EXPECT_DOUBLE_EQ(back.GetConfidenceLevel(), c.level);
  }
  // A cut record and a count beyond the bytes fail.
  const std::string whole = Fixture(5);
  const std::string bad[] = {whole.substr(0, whole.size() - 1), CRecordBytes().U8(5).U32(1000000).Get()};
  for (const std::string& bytes : bad) {
    CStatVariableTable table;
    std::istringstream is(bytes);
    EXPECT_FALSE(table.Load(is));
  }
}

TEST(StatVariableTable, ResetGivesZeroMultipliersAndTheDefaultList) {
  CStatVariableTable table;
  EXPECT_DOUBLE_EQ(table.GetNSigma1(), 3.0);
  table.SetNSigma1(1.0);
  table.SetConfidenceLevel(60);
  table.Reset();
  EXPECT_DOUBLE_EQ(table.GetNSigma1(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetNSigma2(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), 95.0);
  ASSERT_EQ(table.Statistics().size(), 33u);
  EXPECT_TRUE(table.Find(3, 0).IsSelected());
  EXPECT_TRUE(table.Find(2, 1).IsSelected());
  EXPECT_FALSE(table.Find(2, 2).IsSelected());
  EXPECT_FALSE(table.Find(1, 0).IsSelected());
  EXPECT_EQ(table.Find(10, 0).GetType(), 0);  // none of that type: the shared empty entry
}

}  // namespace
