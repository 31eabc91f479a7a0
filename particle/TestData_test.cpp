#include "particle/TestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "tests/RecordBytes.h"

using namespace NPartlib;

namespace {

// The small fields the shared fixture writer has no call for.
struct SBytes : zadtest::CRecordBytes {
  SBytes& U8(uint8_t v) { return Self(CRecordBytes::U8(v)); }
  SBytes& U16(uint16_t v) { return Self(CRecordBytes::U16(v)); }
  SBytes& U32(uint32_t v) { return Self(CRecordBytes::U32(v)); }
  SBytes& F64(double v) { return Self(CRecordBytes::F64(v)); }
  SBytes& Raw(const std::string& bytes) { return Self(CRecordBytes::Raw(bytes)); }
  SBytes& Self(CRecordBytes&) { return *this; }
  SBytes& F32(float v) {
    char raw[4];
    std::memcpy(raw, &v, 4);
    Raw(std::string(raw, 4));
    return *this;
  }
  SBytes& I64(int64_t v) {
    U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
    return *this;
  }
  SBytes& DateTime() {
    for (int i = 0; i < 9; ++i) U16(0);
    return *this;
  }
};

// One test record: a 20-per-decade reduction with 79 values, one full-scale
// point and a raw profile ending at lastTime.
std::string TestRecord(uint8_t version, uint16_t reduced, double liquidDensity, int64_t lastTime,
                       std::vector<float> fullScale) {
  SBytes b;
  b.U8(version).DateTime().DateTime();
  b.U8(1).U16(0).U8(2).U32(79);
  for (int i = 0; i < 79; ++i) b.F64(1.0 - i / 78.0);
  b.F64(30.0).F64(2.5).F64(liquidDensity).F64(0.89);
  b.U8(2).U32(static_cast<uint32_t>(fullScale.size()));
  for (float p : fullScale) b.F32(1.0f).F32(p);
  b.U8(2).U32(1).I64(lastTime).F32(1.5f).F32(20.0f);
  b.U16(reduced).F64(25.0);
  return b.Get();
}

template <class T>
std::string Saved(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

}  // namespace

TEST(RawDensityProfile, Version1WidensTimeAndRewritesAsVersion2) {
  SBytes v1;
  v1.U8(1).U16(1).Raw(std::string(12, '\x7f')).U32(250).F32(1.5f).F32(20.0f);
  std::istringstream is(v1.Get());
  CRawDensityProfile raw;
  ASSERT_TRUE(raw.Load(is));
  ASSERT_EQ(raw.GetCount(), 1u);
  EXPECT_EQ(raw.GetPoint(0), (SRawPoint{250, 1.5f, 20.0f}));
  SBytes v2;
  v2.U8(2).U32(1).I64(250).F32(1.5f).F32(20.0f);
  EXPECT_EQ(Saved(raw), v2.Get());
}

TEST(CurveRecords, OldFormsAndDamagedBodies) {
  SBytes base1;
  base1.U8(1).U16(1).Raw(std::string(8, '\0')).F32(0.0f).F32(0.0f).DateTime();
  std::istringstream is(base1.Get());
  CBaseline baseline;
  ASSERT_TRUE(baseline.Load(is));
  EXPECT_EQ(baseline.GetCurve().GetCount(), 1u);
  SBytes base2;
  base2.U8(2).U32(1).F32(0.0f).F32(0.0f).DateTime();
  EXPECT_EQ(Saved(baseline), base2.Get());

  const std::string damaged[] = {
      SBytes().U8(2).U32(0x7fffffff).Get(),          // huge count
      SBytes().U8(2).U32(2).F32(1.0f).F32(2.0f).Get(),  // one point short
      SBytes().U8(3).U32(0).Get(),                   // newer
      base2.Get().substr(0, base2.Size() - 1),       // date cut off
  };
  for (const auto& bytes : damaged) {
    std::istringstream in(bytes);
    CBaseline b;
    EXPECT_FALSE(b.Load(in));
    std::istringstream in2(SBytes().U8(2).U32(0x7fffffff).Get());
    CRawDensityProfile r;
    EXPECT_FALSE(r.Load(in2));
  }
}

TEST(VedezeTestData, EveryVersionReadsAndRewritesCurrent) {
  for (uint8_t version : {1, 2, 3}) {
    const std::string stored = TestRecord(version, 1, 0.998, 36000, {20.0f});
    std::istringstream is(stored);
    CVedezeTestData t;
    ASSERT_TRUE(t.Load(is)) << int(version);
    EXPECT_EQ(t.GetCellTemperature().GetValue(), 30.0);
    EXPECT_EQ(t.GetLiquidDensity().GetValue(), 0.998);
    EXPECT_TRUE(t.IsReduced());
    EXPECT_EQ(t.GetFullScalePeriod(), 25.0);
    EXPECT_EQ(t.GetReduced().GetKind(), 0);
    EXPECT_EQ(t.GetRawProfile().GetPoint(0).time, 36000);
    const std::string current = TestRecord(3, 1, 0.998, 36000, {20.0f});
    EXPECT_EQ(Saved(t), current);
  }
  const std::string whole = TestRecord(3, 1, 0.998, 36000, {20.0f});
  for (size_t cut : {size_t{5}, size_t{40}, size_t{700}, whole.size() - 3}) {
    std::istringstream is(whole.substr(0, cut));
    CVedezeTestData t;
    EXPECT_FALSE(t.Load(is)) << cut;
  }
}

TEST(VedezeTestDataList, EmptySlotsDroppedAndMeans) {
  SBytes v1;
  v1.U8(1).U16(3).U16(0).Raw(TestRecord(3, 1, 1.0, 35999, {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}));
  v1.U16(1).U16(0).Raw(TestRecord(2, 0, 0.5, 12000, {30.0f, 40.0f, 50.0f}));
  std::istringstream is(v1.Get());
  CVedezeTestDataList list;
  ASSERT_TRUE(list.Load(is));
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_TRUE(list.GetVedezeTest(1));
  EXPECT_EQ(list.GetMeanDurationMinutes(), (5 + 2) / 2);
  // Only reduced tests give the liquid density.
  EXPECT_EQ(list.GetMeanLiquidDensity().GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(list.GetMeanFullScaleIntensity().GetValue(), 40.0);

  // Average full scale: the first test's five points, the second test's
  // three periods added to the first three, all divided by the two tests.
  CFullScale mean;
  list.GetFullScale(10, mean);
  ASSERT_EQ(mean.GetCount(), 5u);
  const float expected[] = {20.0f, 30.0f, 40.0f, 20.0f, 25.0f};
  for (size_t j = 0; j < 5; ++j) EXPECT_FLOAT_EQ(mean.GetPoint(j).period, expected[j]) << j;

  // Written back in the current form with both tests present.
  std::ostringstream os;
  ASSERT_TRUE(list.Save(os));
  std::istringstream back(os.str());
  CVedezeTestDataList again;
  ASSERT_TRUE(again.Load(back));
  EXPECT_EQ(again.GetCount(), 2u);
  EXPECT_EQ(os.str().substr(0, 5), SBytes().U8(2).U32(2).Get());

  CVedezeTestDataList none;
  EXPECT_EQ(none.GetMeanLiquidDensity().GetValue(), DVedezeLiquidDensity().GetValue());
  std::istringstream huge(SBytes().U8(2).U32(0xffffffffu).U16(1).Get());
  EXPECT_FALSE(none.Load(huge));
}

TEST(TestDataList, SelectorsAndSlots) {
  CTestDataList list;
  auto a = std::make_shared<CBaseTestData>();
  EXPECT_TRUE(list.SetTest(0, a));
  EXPECT_TRUE(list.SetTest(1, nullptr));
  EXPECT_EQ(list.GetTest(9), nullptr);  // the last entry, which is empty
  EXPECT_EQ(list.ResolveIndex(9), 0);
  EXPECT_EQ(list.ResolveIndex(1), 0);
  EXPECT_EQ(list.ResolveIndex(10), 10);
  EXPECT_EQ(list.GetTest(8), a);
  EXPECT_FALSE(list.SetTest(5, a));
  for (unsigned i = 2; i < 8; ++i) EXPECT_TRUE(list.SetTest(i, a));
  EXPECT_FALSE(list.SetTest(8, a));
  EXPECT_EQ(list.GetCount(), 8u);
  EXPECT_EQ(CTestDataList().ResolveIndex(9), 9);
  list.CopyTest(0, 1);
  EXPECT_EQ(list.GetTest(0), nullptr);
  EXPECT_EQ(list.GetTest(1), a);
}

TEST(CurveRecords, GraphCurvesShowIntensityOverHeight) {
  CBaseline baseline;
  // The third period is too short to be a reading: it carries the rate before it.
  baseline.GetCurve().Points() = {{0.0f, 0.0f}, {2.0f, 40.0f}, {3.0f, 0.0f}};
  CReportGraphData graph;
  graph.AddAxis(0, 1, CStr(u"x"));
  graph.AddAxis(1, 2, CStr(u"y"));
  const CReportGraphCurve* curve = baseline.AddCurve(graph, 1, 2, CStr(u"Baseline"));
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(graph.GetCurves().size(), 1u);
  EXPECT_EQ(curve->GetXData()->GetNumbers(), (std::vector<double>{0.01, 2.0, 3.0}));
  EXPECT_EQ(curve->GetYData()->GetNumbers(), (std::vector<double>{0.0, 25.0, 25.0}));
}
