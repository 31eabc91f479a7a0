#include "particle/ParticleSizeList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "particle/ReducedParticleData.h"
#include "particle/Sedimentation.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

}  // namespace

// Values computed independently with python3 from the boundary rule.
TEST(StdClasses, BoundariesAreTheFixedTables) {
  const auto& t20 = CStdClasses20PerDecade::Shared();
  ASSERT_EQ(t20.GetCount(), 79u);
  EXPECT_EQ(t20.GetValue(0), 0.09440608762859236);
  EXPECT_EQ(t20.GetValue(78), 749.8942093324528);
  EXPECT_EQ(t20.GetValue(40), 9.44060876285925);
  const CStdClasses40PerDecade own;
  ASSERT_EQ(own.GetCount(), 156u);
  EXPECT_EQ(own.GetValue(0), 0.09716279515771063);
  EXPECT_EQ(own.GetValue(155), 728.6181745132192);
  EXPECT_EQ(own.GetValue(40), 0.9716279515771076);
}

TEST(ParticleSizeList, Version1ReadsAndRewritesAsVersion2) {
  CRecordBytes v1;
  v1.U8(1).U16(3).Raw(std::string(8, '\x55')).F64(1.5).F64(2.5).F64(40.0);
  std::istringstream is(v1.Get());
  CParticleSizeList list;
  ASSERT_TRUE(list.Load(is));
  EXPECT_EQ(list.Values(), (std::vector<double>{1.5, 2.5, 40.0}));
  CRecordBytes v2;
  v2.U8(2).U32(3).F64(1.5).F64(2.5).F64(40.0);
  EXPECT_EQ(Saved(list), v2.Get());
  std::istringstream back(v2.Get());
  CParticleSizeList again;
  ASSERT_TRUE(again.Load(back));
  EXPECT_EQ(again.Values(), list.Values());
}

TEST(ParticleSizeList, DamagedRecordsFailWithoutAllocating) {
  struct SCase {
    const char* what;
    std::string bytes;
  };
  const SCase cases[] = {
      {"truncated values", CRecordBytes().U8(2).U32(3).F64(1.0).Get()},
      {"huge count", CRecordBytes().U8(2).U32(0xFFFFFFFFu).F64(1.0).Get()},
      {"truncated v1 skip", CRecordBytes().U8(1).U16(1).Raw("abc").Get()},
      {"newer version", CRecordBytes().U8(3).U32(0).Get()},
      {"no body", CRecordBytes().U8(2).U16(1).Get()},
  };
  for (const auto& c : cases) {
    std::istringstream is(c.bytes);
    CCumulativeList list;
    EXPECT_FALSE(list.Load(is)) << c.what;
    EXPECT_EQ(list.GetCount(), 0u) << c.what;
  }
}

TEST(ParticleSizeList, InsertSortedRefusesSizesShownAlikeOnEitherSide) {
  CParticleSizeList list;
  EXPECT_EQ(list.InsertSorted(DParticleSize(10.0)), 0);
  EXPECT_EQ(list.InsertSorted(DParticleSize(20.0)), 1);
  // Next larger value shows alike (4 decimals).
  EXPECT_EQ(list.InsertSorted(DParticleSize(19.99999)), -1);
  // The next smaller value shows alike: the old rule let this one in.
  EXPECT_EQ(list.InsertSorted(DParticleSize(10.00001)), -1);
  EXPECT_EQ(list.InsertSorted(DParticleSize(15.0)), 1);
  EXPECT_EQ(list.InsertSorted(DParticleSize(300.0)), 3);
  EXPECT_EQ(list.Values(), (std::vector<double>{10.0, 15.0, 20.0, 300.0}));
}

TEST(ParticleSizeList, IndexOfEndsWithinToleranceInnerExactly) {
  CParticleSizeList list({1.0, 2.0, 3.0, 4.0, 5.0});
  const double eps = 1e-16;
  EXPECT_EQ(list.IndexOf(1.0 + eps), 0);
  EXPECT_EQ(list.IndexOf(5.0), 4);
  EXPECT_EQ(list.IndexOf(3.0), 2);
  EXPECT_EQ(list.IndexOf(std::nextafter(3.0, 4.0)), -1);
  EXPECT_EQ(list.IndexOf(2.5), -1);
  EXPECT_EQ(CParticleSizeList().IndexOf(1.0), -1);
}

TEST(CumulativeList, NonFiniteValuesAreNeverStored) {
  CCumulativeList list({0.5});
  EXPECT_FALSE(list.SetAt(0, DCumulativeValue(std::nan(""))));
  EXPECT_FALSE(list.SetAt(1, DCumulativeValue(0.2)));
  EXPECT_TRUE(list.SetAt(0, DCumulativeValue(0.25)));
  EXPECT_EQ(list.GetValue(0), 0.25);
}

TEST(ReducedParticleData, KindsAndOwnSizesRoundTrip) {
  CReducedParticleData fresh;
  EXPECT_EQ(fresh.GetKind(), 1);
  EXPECT_EQ(fresh.GetCumulative().GetCount(), 156u);
  fresh.Reset();
  EXPECT_EQ(fresh.GetKind(), 0);
  EXPECT_EQ(fresh.GetCumulative().GetCount(), 79u);
  EXPECT_EQ(&fresh.GetSizes(), &CStdClasses20PerDecade::Shared());

  // A stored kind 5 reads as a list of its own.
  CRecordBytes stored;
  stored.U8(1).U16(5).U8(2).U32(2).F64(1.0).F64(10.0).U8(2).U32(2).F64(1.0).F64(0.25);
  std::istringstream is(stored.Get());
  CReducedParticleData data;
  ASSERT_TRUE(data.Load(is));
  EXPECT_EQ(data.GetKind(), 2);
  EXPECT_EQ(data.GetSizes().Values(), (std::vector<double>{1.0, 10.0}));
  EXPECT_EQ(data.GetCumulative().Values(), (std::vector<double>{1.0, 0.25}));
  CRecordBytes expected;
  expected.U8(1).U16(2).U8(2).U32(2).F64(1.0).F64(10.0).U8(2).U32(2).F64(1.0).F64(0.25);
  EXPECT_EQ(Saved(data), expected.Get());

  const std::string whole = expected.Get();
  for (size_t cut : {size_t{2}, size_t{10}, whole.size() - 1}) {
    std::istringstream shortIs(whole.substr(0, cut));
    CReducedParticleData damaged;
    EXPECT_FALSE(damaged.Load(shortIs)) << cut;
  }
}

TEST(Sedimentation, StokesDiameterAgainstOracleAndGuards) {
  // python3: 1e4*sqrt(18*0.89*0.01*1.2/((2.65-0.997)*980*6000/100))
  const auto d = NPartlib::StokesDiameter(1.2, 6000, 0.997, 0.89, 2.65);
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(*d, 14.06360917943785, 1e-12);
  EXPECT_EQ(NPartlib::StokesDiameter(1.2, 0, 0.997, 0.89, 2.65), 0.0);
  EXPECT_FALSE(NPartlib::StokesDiameter(1.2, 6000, 2.0, 0.89, 1.0).has_value());
  EXPECT_FALSE(NPartlib::StokesDiameter(std::nan(""), 6000, 1.0, 0.89, 2.0).has_value());
}

TEST(Sedimentation, ElapsedSecondsFromHalvesAndText) {
  EXPECT_EQ(SElapsedSeconds::FromHalves(0, 1).seconds, int64_t{1} << 32);
  EXPECT_EQ(SElapsedSeconds::FromHalves(0xFFFFFFFFu, -1).seconds, -1);
  EXPECT_EQ(SElapsedSeconds{125}.Format(), CStr(u"2 min 5 s"));
}
