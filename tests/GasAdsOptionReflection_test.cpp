// The reflection of the Po-and-temperature and free-space settings, of the
// analysis conditions and of the collected data, as exports and scripts walk
// them: members in their order under their labels, enumerations by their
// texts.
#include <gtest/gtest.h>

#include <vector>

#include "core/Meta.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/PoAndTDC.h"

namespace {

CStr Paren(unsigned a, unsigned b) { return NMeta::ParenLabel(NMeta::SMemberLabel(static_cast<unsigned short>(a)), NMeta::SMemberLabel(static_cast<unsigned short>(b)))(); }

std::vector<CStr> Labels(const NMeta::SMeta& m) {
  std::vector<CStr> out;
  for (const NMeta::SMeta& member : m.members) out.push_back(member.label);
  return out;
}

TEST(GasAdsOptionReflection, PoAndTemperatureSettings) {
  PoAndTDC p;
  p.PoOption = 4;
  p.TempOption = 1;
  p.PsatGasName = CStr(u"Argon");
  const NMeta::SMeta m = NMeta::Walk(p);
  const std::vector<CStr> expected = {Paren(3582, 3465), Paren(3509, 3465), CStr(3536u), Paren(3582, 3460),
                                      CStr(3509u),       Paren(8753, 3462), Paren(3509, 3551), CStr(3470u),
                                      CStr(3531u),       CStr(3491u),       CStr(3482u),       Paren(3582, 3462)};
  EXPECT_EQ(Labels(m), expected);
  ASSERT_EQ(m.members.size(), 12u);
  EXPECT_EQ(m.members[0].text, PoEnumLabel(4));
  EXPECT_EQ(m.members[1].text, TempEnumLabel(1));
  EXPECT_EQ(m.members[8].value, CStr(u"Argon"));
}

TEST(GasAdsOptionReflection, FreeSpaceOfTheConditions) {
  CGasAdsFreespace f;
  f.FreeSpaceType = kFreeSpaceCalculatedCorrection;
  const NMeta::SMeta m = NMeta::Walk(f);
  const std::vector<CStr> expected = {CStr(3465u), CStr(8715u), CStr(8672u), CStr(8716u), CStr(8717u),
                                      CStr(8701u), CStr(8700u), CStr(8718u), Paren(3462, 8701), Paren(3462, 8700)};
  EXPECT_EQ(Labels(m), expected);
  ASSERT_FALSE(m.members.empty());
  EXPECT_EQ(m.members[0].text, FreeSpaceTypeLabel(kFreeSpaceCalculatedCorrection));
}

TEST(GasAdsOptionReflection, CollectedFreeSpaceShowsOnlyWhatTheConditionsGave) {
  CGasCollFreespace f;
  f.method = kFreeSpaceEntered;
  f.nonIdealityMode = 1;
  const NMeta::SMeta m = NMeta::Walk(f);
  const std::vector<CStr> expected = {Paren(8700, 3460), Paren(8701, 3460), CStr(3484u), CStr(3465u),
                                      Paren(3484, 3526)};
  EXPECT_EQ(Labels(m), expected);
  ASSERT_EQ(m.members.size(), 5u);
  EXPECT_EQ(m.members[3].text, FreeSpaceTypeLabel(kFreeSpaceEntered));
  EXPECT_EQ(m.members[4].value, CStr(u"1"));
}

TEST(GasAdsOptionReflection, CollectedPoAndTemperatureWithItsSeries) {
  CGasCollPoAndT p;
  p.PoOption = 1;
  p.Series1.Add(PoPoint(752.5, 10));
  p.Series1.Add(PoPoint(753.0, 40));
  p.AdjustmentFlag = 1;
  const NMeta::SMeta m = NMeta::Walk(p);
  // The adjustment flag and minute are kept out of the description.
  const std::vector<CStr> expected = {Paren(3582, 3460), Paren(3582, 8753), Paren(3509, 3460), Paren(3466, 8750),
                                      Paren(3466, 8752), Paren(3466, 8751), Paren(3466, 8754), Paren(3582, 3465),
                                      Paren(3509, 3465), Paren(3509, 3551), CStr(3491u),      Paren(3466, 8757)};
  EXPECT_EQ(Labels(m), expected);
  ASSERT_EQ(m.members.size(), 12u);
  ASSERT_EQ(m.members[3].members.size(), 2u);  // one record per reading: value and minute
  EXPECT_EQ(m.members[3].members[1].members.size(), 2u);
  EXPECT_TRUE(m.members[4].members.empty());
  EXPECT_EQ(m.members[7].text, PoEnumLabel(1));
}

}  // namespace
