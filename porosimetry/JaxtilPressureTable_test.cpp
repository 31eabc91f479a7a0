#include "porosimetry/JaxtilPressureTable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

CRecordBytes& Row(CRecordBytes& b, double inc, uint16_t ppd, double p, double siv, double psr, double isr) {
  return b.U8(1).F64(inc).U16(ppd).F64(p).F64(siv).F64(psr).F64(isr);
}

std::string Save(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

}  // namespace

TEST(JaxtilPressureTable, BuiltInTable) {
  CJaxtilPressureTable t;
  ASSERT_EQ(t.GetCount(), 80u);
  EXPECT_EQ(t.LastLowPressureIndex, 13);
  EXPECT_DOUBLE_EQ(t.GetAt(13).Pressure, 40);
  EXPECT_DOUBLE_EQ(t.GetAt(50).Pressure, 60000);
  EXPECT_DOUBLE_EQ(t.GetAt(79).Pressure, 15);
  EXPECT_DOUBLE_EQ(t.FillPressure, 0.5);
  for (size_t i = 0; i < t.GetCount(); ++i) {
    EXPECT_EQ(t.GetAt(i).PressureIncrement.GetValue(), 0);
    EXPECT_EQ(t.GetAt(i).PointsPerDecade.GetValue(), 0);
    EXPECT_EQ(t.GetAt(i).SpecificIntrusionVolume.GetValue(), 0);
  }
  EXPECT_EQ(&t.GetAt(80), &t.GetTemplate());
  EXPECT_FALSE(t.InsertAt(81, CPressureEntry(3)));
}

TEST(JaxtilPressureTable, Version2RoundTripsByteForByte) {
  CRecordBytes b;
  b.U8(2).U16(2).U16(0);
  Row(b, 0, 0, 0.1, 0, 5, 0.001);
  Row(b, 0, 0, 10, 0.5, 5, 0.001);
  Row(b, 100, 3, 5000, 0, 12.5, 0.002);
  b.F64(1.25).U16(0);
  CJaxtilPressureTable t;
  std::istringstream is(b.Get());
  ASSERT_TRUE(t.Load(is));
  ASSERT_EQ(t.GetCount(), 2u);
  EXPECT_DOUBLE_EQ(t.GetAt(1).Pressure, 5000);
  EXPECT_EQ(t.GetAt(1).PointsPerDecade.GetValue(), 3);
  EXPECT_DOUBLE_EQ(t.FillPressure, 1.25);
  EXPECT_EQ(t.LastLowPressureIndex, 0);
  EXPECT_EQ(Save(t), b.Get());
}

TEST(JaxtilPressureTable, Version1ReadsFloatPressuresAndCountsFromOne) {
  struct Case {
    uint16_t stored, expected;
  };
  for (Case c : {Case{14, 13}, Case{0, 0}}) {
    CRecordBytes b;
    b.U8(1).U16(2).U32(0);
    float p1 = 2.5f, p2 = 40.f;
    b.Raw(std::string(reinterpret_cast<char*>(&p1), 4)).Raw(std::string(reinterpret_cast<char*>(&p2), 4));
    b.F64(0.7).U16(c.stored);
    CJaxtilPressureTable t;
    std::istringstream is(b.Get());
    ASSERT_TRUE(t.Load(is));
    ASSERT_EQ(t.GetCount(), 2u);
    EXPECT_DOUBLE_EQ(t.GetAt(0).Pressure, 2.5);
    EXPECT_DOUBLE_EQ(t.GetAt(1).PressureScanRate, 5);  // a reset row
    EXPECT_EQ(t.LastLowPressureIndex, c.expected);
  }
}

TEST(JaxtilPressureTable, DamagedBodiesFailAndReset) {
  CRecordBytes good;
  good.U8(2).U16(1).U16(0);
  Row(good, 0, 0, 0.1, 0, 5, 0.001);
  Row(good, 0, 0, 10, 0, 5, 0.001);
  good.F64(0.5).U16(0);
  CRecordBytes tooMany;
  tooMany.U8(2).U16(60000).U16(0);
  Row(tooMany, 0, 0, 0.1, 0, 5, 0.001);
  CRecordBytes newer;
  newer.U8(3).Raw(good.Get().substr(1));
  for (const std::string& bytes : {good.Get().substr(0, good.Size() - 3), tooMany.Get(), newer.Get()}) {
    CJaxtilPressureTable t;
    t.GetAt(0).Pressure.SetValue(77);
    std::istringstream is(bytes);
    EXPECT_FALSE(t.Load(is));
    // Reset to the built-in table (a damaged body) or left as it was (a newer one).
    EXPECT_EQ(t.GetCount(), 80u);
    EXPECT_TRUE(t.GetAt(0).Pressure == 2 || t.GetAt(0).Pressure == 77);
  }
}

TEST(JaxtilPressureTable, ScanSegmentsBecomeRowRates) {
  CJaxtilPressureTable t;
  t.Clear();
  t.LastLowPressureIndex = 0;
  for (double p : {30.0, 500.0, 1000.0, 1001.0, 50000.0}) t.Append(CPressureEntry(p));
  CScanTable ps, is;
  ps.Rows = {{1000, 10, 7}, {60000, 20, 9}};
  is.Rows = {{60000, 0.0000001, 4}};  // below its format's minimum
  t.ConvertScanTables(ps, is, 1, 0);
  EXPECT_DOUBLE_EQ(t.GetAt(0).PressureScanRate, 5);  // low-pressure row untouched
  EXPECT_DOUBLE_EQ(t.GetAt(1).PressureScanRate, 10);
  EXPECT_DOUBLE_EQ(t.GetAt(2).PressureScanRate, 10);
  EXPECT_DOUBLE_EQ(t.GetAt(3).PressureScanRate, 20);
  EXPECT_DOUBLE_EQ(t.GetAt(4).PressureScanRate, 20);
  EXPECT_EQ(t.GetAt(1).PointsPerDecade.GetValue(), 7);
  EXPECT_EQ(t.GetAt(4).PointsPerDecade.GetValue(), 9);
  EXPECT_DOUBLE_EQ(t.GetAt(4).IntrusionScanRate, 0.00001);
}
