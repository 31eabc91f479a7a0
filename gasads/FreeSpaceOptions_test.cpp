#include "gasads/FreeSpaceOptions.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

// Versions 4 and 5 (version 4 with its trailing word).
SBytes NewBody(uint8_t v, uint16_t type) {
  SBytes b;
  b.U8(v).U16(type).U16(0).F64(2.5).U16(1).F64(300).F64(11).F64(22).F64(3.5).F64(33).F64(44);
  if (v == 4) b.U16(0xBEEF);
  return b;
}

// Versions 1-3: type, option, evacuation time, volumes, outgas flag and a
// u16 duration; version 3 with one more word.
SBytes OldBody(uint8_t v, uint16_t type, double vol1 = 11, double evac = 2.5, uint16_t outgas = 300) {
  SBytes b;
  b.U8(v).U16(type).U16(0).F64(evac).F64(vol1).F64(22).U16(1).U16(outgas);
  if (v == 3) b.U16(7);
  return b;
}

TEST(GasAdsFreespace, EveryStoredVersionReadsAndWritesBackAsVersion5) {
  struct SCase {
    SBytes bytes;
    uint16_t type;
    double type1Evac, type1Vol1, type1Vol2;
  } cases[] = {
      {NewBody(5, 6), 6, 3.5, 33, 44},
      {NewBody(4, 1), 1, 3.5, 33, 44},
      // Older types above 0 move up by one; the type-1 settings take their defaults.
      {OldBody(3, 1), 2, 0.1, 16, 45},
      {OldBody(3, 0), 0, 0.1, 16, 45},
      {OldBody(2, 6), 7, 0.1, 16, 45},
      {OldBody(1, 3), 4, 0.1, 16, 45},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(static_cast<uint8_t>(c.bytes.s[0])));
    CGasAdsFreespace fs;
    auto in = c.bytes.In();
    ASSERT_TRUE(fs.Load(in));
    EXPECT_EQ(in.peek(), EOF);  // the trailing words were consumed
    EXPECT_EQ(c.type, fs.FreeSpaceType);
    EXPECT_EQ(2.5, fs.EvacuationTime.GetValue());
    EXPECT_EQ(1, fs.OutgasEnabled);
    EXPECT_EQ(300, fs.OutgasDuration.GetValue());
    EXPECT_EQ(11, fs.FreespaceVolume1.GetValue());
    EXPECT_EQ(22, fs.FreespaceVolume2.GetValue());
    EXPECT_EQ(c.type1Evac, fs.Type1EvacuationTime.GetValue());
    EXPECT_EQ(c.type1Vol1, fs.Type1FreespaceVolume1.GetValue());
    EXPECT_EQ(c.type1Vol2, fs.Type1FreespaceVolume2.GetValue());
    std::ostringstream os;
    ASSERT_TRUE(fs.Save(os));
    EXPECT_EQ(1u + 2 + 2 + 8 + 2 + 8 * 6, os.str().size());
    EXPECT_EQ(5, os.str()[0]);
    std::istringstream back(os.str());
    CGasAdsFreespace again;
    ASSERT_TRUE(again.Load(back));
    EXPECT_TRUE(again.SameValues(fs));
  }
}

TEST(GasAdsFreespace, Version1ValuesOutsideTheirRangesTakeTheirDefaults) {
  struct SCase {
    double vol1, evac;
    uint16_t outgas;
    double wantVol1, wantEvac, wantOutgas;
  } cases[] = {
      {0.0, 1.0, 120, 0.0, 1.0, 120},       // 0 is inside the volume range and stays
      {-5.0, 1.0, 120, 16.0, 1.0, 120},     // below: the record's constant, not the type default
      {10000.0, 1000.0, 30, 16.0, 0.1, 180},
  };
  for (const auto& c : cases) {
    CGasAdsFreespace fs;
    auto in = OldBody(1, 2, c.vol1, c.evac, c.outgas).In();
    ASSERT_TRUE(fs.Load(in));
    EXPECT_EQ(c.wantVol1, fs.FreespaceVolume1.GetValue());
    EXPECT_EQ(c.wantEvac, fs.EvacuationTime.GetValue());
    EXPECT_EQ(c.wantOutgas, fs.OutgasDuration.GetValue());
  }
  // Version 2 takes the same values as stored.
  CGasAdsFreespace fs;
  auto in = OldBody(2, 2, -5.0, 1000.0, 30).In();
  ASSERT_TRUE(fs.Load(in));
  EXPECT_EQ(-5.0, fs.FreespaceVolume1.GetValue());
}

TEST(GasAdsFreespace, TruncatedOrNewerBodiesFailAndResetTheRecord) {
  const std::string whole = NewBody(5, 2).s;
  for (size_t n : {size_t(0), size_t(1), size_t(3), whole.size() - 1}) {
    CGasAdsFreespace fs;
    fs.FreeSpaceType = 6;
    std::istringstream in(whole.substr(0, n));
    EXPECT_FALSE(fs.Load(in)) << n;
    EXPECT_EQ(0, fs.FreeSpaceType);
    EXPECT_EQ(16.0, fs.FreespaceVolume1.GetValue());
  }
  std::string v4cut = NewBody(4, 1).s;
  v4cut.pop_back();  // half of the trailing word
  std::istringstream in4(v4cut);
  CGasAdsFreespace fs4;
  EXPECT_FALSE(fs4.Load(in4));
  std::string v6 = whole;
  v6[0] = 6;
  std::istringstream in6(v6);
  EXPECT_FALSE(fs4.Load(in6));
}

TEST(GasAdsFreespace, TheVolumesInEffectFollowTheType) {
  CGasAdsFreespace fs;
  fs.FreespaceVolume1 = DFreespaceVolume(1);
  fs.Type1FreespaceVolume1 = DFreespaceVolume(2);
  fs.FreespaceVolume2 = DFreespaceVolume(3);
  fs.Type1FreespaceVolume2 = DFreespaceVolume(4);
  for (uint16_t t = 0; t < 8; ++t) {
    fs.FreeSpaceType = t;
    EXPECT_EQ(t == 1 ? 2.0 : 1.0, fs.GetVolume1Ref().GetValue()) << t;
    EXPECT_EQ(t == 1 ? 4.0 : 3.0, fs.GetVolume2Ref().GetValue()) << t;
  }
}

TEST(GasAdsFreespace, TypeLabelsAndHeadings) {
  EXPECT_EQ(CStr(8710u), FreeSpaceTypeLabel(0));
  EXPECT_EQ(CStr(8714u) + CStr(u" (") + CStr(3461u) + CStr(u")"), FreeSpaceTypeLabel(5));
  EXPECT_EQ(CStr(10400u), FreeSpaceTypeLabel(7));
  EXPECT_EQ(CStr(10400u), FreeSpaceTypeLabel(40));
  EXPECT_EQ(6691u, FreeSpaceTypeHeading(5));
  EXPECT_EQ(0u, FreeSpaceTypeHeading(8));
}

}  // namespace
