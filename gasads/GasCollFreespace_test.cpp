#include "gasads/GasCollFreespace.h"

#include <gtest/gtest.h>

#include <sstream>

#include "documents/SubsetOptions.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 303; }
  void Reset() override {}
};

std::string Saved(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

// The tube data as stored (version 5): description, stem size, tube
// volume, two options, the system-data flag and the system data (version 2,
// thirteen volumes), tube type, warm and cold free space, non-ideality,
// seal.
std::string TubeRecord() {
  SBytes b;
  b.U8(5);
  b.U8(0xE0).U16(1).U32(4).U16(u'T').U16(0);
  b.U16(1).F64(2.5).U16(1).U16(0).U16(1);
  b.U8(2);
  for (int i = 0; i < 13; ++i) b.F64(0.5 * (i + 1));
  b.U16(2).F64(14.5).F64(13.5).F64(5e-05).U16(1);
  return b.s;
}

std::string TableRecord(uint16_t count, size_t pointsStored) {
  SBytes b;
  b.U8(1).U16(count).U16(0).F64(0).F64(760).U16(0);
  for (size_t i = 0; i < pointsStored; ++i) b.F64(10.0 * (i + 1)).F64(100.0 * (i + 1)).U16(static_cast<uint16_t>(5 * i));
  return b.s;
}

// A body of stored version v with the fields that version has.
SBytes Body(uint8_t v, uint16_t method, double port = 0, double cold = 5.0, double warm = 6.0) {
  SBytes b;
  b.U8(v).F64(cold).F64(warm);
  if (v >= 3) b.F64(0.0002);
  b.F64(7.0).F64(8.0).Raw(TubeRecord()).Raw(TableRecord(2, 2));
  b.U16(method).U16(1).U16(1).U16(11).U16(12).U16(1).U16(13);
  if (v >= 2) b.F64(-0.5);
  if (v >= 4) b.F64(port);
  if (v >= 5) b.U16(1);
  if (v >= 8) b.F64(2.25);
  return b;
}

TEST(GasCollFreespace, EveryStoredVersionReadsAndWritesBackAsVersion8) {
  struct SCase {
    uint8_t v;
    uint16_t method, wantMethod;
    double nonIdeality, correction, upperStem;
    uint16_t mode;
  } cases[] = {
      {1, 1, 2, 6.2e-05, 0.0, 0.0, 0},  // method 1 of older versions is 2 now
      {2, 0, 0, 6.2e-05, -0.5, 0.0, 0},
      {3, 2, 3, 0.0002, -0.5, 0.0, 0},
      {4, 5, 6, 0.0002, -0.5, 0.0, 0},
      {5, 3, 4, 0.0002, -0.5, 0.0, 0},  // the mode is read only for one application
      {6, 1, 2, 0.0002, -0.5, 0.0, 1},
      {7, 1, 1, 0.0002, -0.5, 0.0, 1},
      {8, 7, 7, 0.0002, -0.5, 2.25, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.v));
    CRecord rec;
    CGasCollFreespace fs(&rec);
    auto in = Body(c.v, c.method).In();
    if (c.v == 5) {
      // Version 5 without the application's name: its mode word stays unread.
      std::string s = Body(c.v, c.method).s;
      s.erase(s.size() - 2);
      in = std::istringstream(s);
    }
    ASSERT_TRUE(fs.Load(in));
    EXPECT_EQ(in.peek(), EOF);
    EXPECT_EQ(c.wantMethod, fs.method);
    EXPECT_EQ(5.0, fs.enteredCold.GetValue());
    EXPECT_EQ(6.0, fs.enteredWarm.GetValue());
    EXPECT_EQ(7.0, fs.measuredCold.GetValue());
    EXPECT_EQ(8.0, fs.measuredWarm.GetValue());
    EXPECT_EQ(c.nonIdeality, fs.nonIdealityFactor.GetValue());
    EXPECT_EQ(c.correction, fs.correction.GetValue());
    EXPECT_EQ(c.upperStem, fs.upperStemVolume.GetValue());
    EXPECT_EQ(c.mode, fs.nonIdealityMode);
    EXPECT_EQ(11, fs.wordA);
    EXPECT_EQ(13, fs.wordC);
    EXPECT_EQ(1, fs.useOwnTubeData);
    EXPECT_EQ(CStr(u"T"), fs.tubeData.Description);
    EXPECT_EQ(2.5, fs.tubeData.TubeVolume.GetValue());
    EXPECT_EQ(14.5, fs.tubeData.WarmFreeSpace.GetValue());
    ASSERT_EQ(2u, fs.table.GetCount());
    EXPECT_EQ(200.0, fs.table.GetPoint(1).pressure);
    EXPECT_FALSE(fs.createdWithMethod1);
    const std::string v8 = Saved(fs);
    EXPECT_EQ(8, v8[0]);
    std::istringstream back(v8);
    CGasCollFreespace again(&rec);
    ASSERT_TRUE(again.Load(back));
    EXPECT_TRUE(again.SameValues(fs));
    EXPECT_EQ(v8, Saved(again));
    if (c.v == 8) {
      EXPECT_EQ(v8, Body(8, c.method).s) << "the current layout is written as stored";
    }
  }
}

TEST(GasCollFreespace, Version4TakesThePortVolumeOffTheFreeSpace) {
  struct SCase {
    bool option8210;
    double storedPort, cold, port, wantEnteredCold, wantMeasuredCold;
  } cases[] = {
      {true, 3.0, 5.0, 0.23, 5.0 - 0.23, 7.0 - 0.23},
      {true, 3.0, 1.0, 0.23, 1.0, 7.0 - 0.23},  // an entered value still at its default keeps it
      {true, -1.0, 5.0, 0.0, 5.0, 7.0},
      {false, 3.0, 5.0, 3.0, 2.0, 4.0},
  };
  for (const auto& c : cases) {
    CRecord rec({{8210, c.option8210}});
    CGasCollFreespace fs(&rec);
    auto in = Body(4, 2, c.storedPort, c.cold).In();
    ASSERT_TRUE(fs.Load(in));
    EXPECT_NEAR(c.port, fs.portVolume.GetValue(), 1e-12);
    EXPECT_NEAR(c.wantEnteredCold, fs.enteredCold.GetValue(), 1e-12);
    EXPECT_NEAR(6.0 - c.port, fs.enteredWarm.GetValue(), 1e-12);
    EXPECT_NEAR(c.wantMeasuredCold, fs.measuredCold.GetValue(), 1e-12);
    EXPECT_NEAR(8.0 - c.port, fs.measuredWarm.GetValue(), 1e-12);
  }
}

TEST(GasCollFreespace, DamagedBodiesFailCleanly) {
  const std::string whole = Body(8, 2).s;
  for (size_t n : {size_t(0), size_t(9), size_t(41), whole.size() / 2, whole.size() - 1}) {
    CRecord rec;
    CGasCollFreespace fs(&rec);
    fs.method = 6;
    std::istringstream in(whole.substr(0, n));
    EXPECT_FALSE(fs.Load(in)) << n;
    EXPECT_EQ(2, fs.method);  // reset
    EXPECT_TRUE(fs.table.IsEmpty());
  }
  // A table whose count is far beyond the bytes that follow fails before it
  // makes any point.
  SBytes b;
  b.U8(8).F64(1).F64(1).F64(1).F64(1).F64(1).Raw(TubeRecord()).Raw(TableRecord(65535, 1));
  auto in = b.In();
  CGasCollFreespace fs;
  EXPECT_FALSE(fs.Load(in));
  EXPECT_TRUE(fs.table.IsEmpty());
}

TEST(GasCollFreespace, TableLookupsTakeTheFirstPointNotBeforeTheMinute) {
  CQuasiPavruneTable t;
  EXPECT_EQ(0.0, t.PressureAt(3));
  EXPECT_EQ(0.0, t.AmountAt(3));
  t.Add({1, 100, 0});
  for (uint16_t m : {0, 1, 500}) EXPECT_EQ(100.0, t.PressureAt(m));
  t.Add({2, 200, 5});
  t.Add({3, 300, 10});
  EXPECT_EQ(100.0, t.PressureAt(0));
  EXPECT_EQ(200.0, t.PressureAt(1));
  EXPECT_EQ(200.0, t.PressureAt(5));
  EXPECT_EQ(3.0, t.AmountAt(6));
  EXPECT_EQ(300.0, t.PressureAt(11));
  EXPECT_TRUE(t.RemoveAt(0));
  EXPECT_FALSE(t.RemoveAt(2));
  EXPECT_EQ(4u, t.SetSize(4));
  EXPECT_EQ(760.0, t.GetPoint(3).pressure);
  t.Reset();
  EXPECT_EQ(4u, t.GetCount());
  EXPECT_EQ(760.0, t.GetPoint(0).pressure);
}

TEST(GasCollFreespace, FillsFromTheConditionsAndCopiesItsGroups) {
  CRecord rec({{8210, true}});
  CGasCollFreespace fs(&rec);
  fs.SetFromAnalysisConditions(1, 30.0, 12.0, 1, 0.0003, DPortVolume(3.0));
  EXPECT_EQ(1, fs.method);
  EXPECT_EQ(30.0, fs.measuredCold.GetValue());
  EXPECT_EQ(12.0, fs.measuredWarm.GetValue());
  EXPECT_TRUE(fs.createdWithMethod1);
  EXPECT_NEAR(0.23, fs.portVolume.GetValue(), 1e-12);
  fs.SetFromAnalysisConditions(2, 31.0, 13.0, 0, 0.0003, DPortVolume(3.0));
  EXPECT_FALSE(fs.createdWithMethod1);
  EXPECT_EQ(30.0, fs.measuredCold.GetValue());  // only method 1 fills the measured pair

  CGasCollFreespace other(&rec);
  other.measuredCold = DFreespaceVolume(99);
  other.table.Add({1, 2, 3});
  other.correction = DFreespaceVolumeCorrection(-1);
  other.method = 6;
  EXPECT_EQ(0, fs.CopyMeasuredFrom(other));
  EXPECT_EQ(99.0, fs.measuredCold.GetValue());
  EXPECT_EQ(1u, fs.table.GetCount());
  EXPECT_EQ(2, fs.method);  // not of the measured group
  fs.CopyEnteredFrom(other);
  EXPECT_EQ(6, fs.method);
  EXPECT_EQ(1.0, fs.enteredCold.GetValue());
}

TEST(GasCollFreespace, LegacyLayoutsFillTheMeasuredGroup) {
  CGasCollFreespace fs;
  fs.table.Add({1, 2, 3});
  fs.wordC = 5;
  fs.ImportLegacy(NLegacyFreeSpace::SLayout1{2.0f, 0.5f, 1});
  EXPECT_TRUE(fs.table.IsEmpty());
  EXPECT_EQ(0, fs.wordC);
  EXPECT_EQ(1520.0, fs.measuredCold.GetValue());
  EXPECT_EQ(0.5, fs.correction.GetValue());
  fs.ImportLegacy(NLegacyFreeSpace::SLayout1{2.0f, 0.5f, 0});
  EXPECT_EQ(0.0, fs.measuredCold.GetValue());

  fs.ImportLegacy(NLegacyFreeSpace::SLayout2{0.00001, 14.0, 3.5});
  EXPECT_EQ(0, fs.measuredColdPresent);  // displays as 0
  EXPECT_EQ(1, fs.measuredWarmPresent);
  EXPECT_EQ(0, fs.method);
  EXPECT_EQ(3.5, fs.upperStemVolume.GetValue());
  fs.ImportLegacy(NLegacyFreeSpace::SLayout2{0, 0, 0});
  EXPECT_EQ(2, fs.method);

  fs.ImportLegacy(NLegacyFreeSpace::SLayout3{1, 0.1f});
  EXPECT_EQ(static_cast<double>(0.1f * 273.15f), fs.measuredCold.GetValue());
  EXPECT_EQ(1, fs.measuredColdPresent);
  fs.ImportLegacy(NLegacyFreeSpace::SLayout3{4, 0.1f});
  EXPECT_EQ(0, fs.measuredColdPresent);

  fs.ImportLegacy(NLegacyFreeSpace::SLayout5{0, 1, 0.1f, 0.05f});
  EXPECT_EQ(0, fs.method);
  EXPECT_EQ(static_cast<double>(0.05f * 273.15f), fs.measuredWarm.GetValue());
  fs.ImportLegacy(NLegacyFreeSpace::SLayout5{0, 0, 0.1f, 0.05f});
  EXPECT_EQ(2, fs.method);
  fs.ImportLegacy(NLegacyFreeSpace::SLayout5{4, 1, 0.1f, 0.05f});
  EXPECT_EQ(2, fs.method);
  EXPECT_EQ(0, fs.measuredWarmPresent);
}

TEST(GasCollFreespace, MethodTexts) {
  CGasCollFreespace fs;
  fs.method = 0;
  EXPECT_EQ(CStr(8267u), fs.GetMethodText());
  fs.measuredColdPresent = fs.measuredWarmPresent = 1;
  EXPECT_EQ(CStr(6934u), fs.GetMethodText());
  fs.method = 5;
  EXPECT_EQ(CStr(6936u), fs.GetMethodText());
  fs.method = 9;
  EXPECT_TRUE(fs.GetMethodText().IsEmpty());
}

}  // namespace
