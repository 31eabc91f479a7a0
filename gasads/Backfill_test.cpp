#include "gasads/Backfill.h"

#include <gtest/gtest.h>

#include "gasads/GasAdsAnalysisCondTestSupport.h"

using namespace anlcondtest;
using samptest::Bytes;

namespace {
class BackfillTest : public CRecordTest {};
}  // namespace

TEST_F(BackfillTest, EveryStoredVersionReads) {
  struct Case {
    const char* name;
    std::string bytes;
    const char16_t* gas;
  };
  const Case cases[] = {
      {"v1 word 0", Bytes().U8(1).U16(0).U16(1).U16(0).str(), u"He"},
      {"v1 word 7", Bytes().U8(1).U16(0).U16(1).U16(7).str(), u"N2"},
      // Sixteen characters without a zero byte are taken whole.
      {"v2", Bytes().U8(2).U16(0).U16(1).Blob("ABCDEFGHIJKLMNOP").U16(0x55).str(), u"ABCDEFGHIJKLMNOP"},
      {"v3", Bytes().U8(3).U16(0).U16(1).Str(CStr(u"Argon")).str(), u"Argon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGasAdsAnalysisBackf b;
    std::stringstream is = samptest::Stream(c.bytes);
    ASSERT_TRUE(b.Load(is));
    EXPECT_EQ(0, b.BackfillOption);
    EXPECT_EQ(1, b.BackfillEnabled);
    EXPECT_EQ(CStr(c.gas), b.GasName);
    CGasAdsAnalysisBackf back;
    ASSERT_TRUE(LoadFrom(back, Saved(b)));
    EXPECT_EQ(b.GasName, back.GasName);
    EXPECT_EQ(3, static_cast<int>(Saved(b)[0]));
  }
  CGasAdsAnalysisBackf b;
  b.GasName = CStr(u"Kr");
  EXPECT_FALSE(LoadFrom(b, Bytes().U8(4).U16(0).U16(0).Str(CStr(u"x")).str()));
  EXPECT_FALSE(LoadFrom(b, Bytes().U8(2).U16(0).U16(0).Blob("short").str()));
  EXPECT_EQ(CStr(u"N2"), b.GasName);
}

TEST_F(BackfillTest, ReportNamesTheGasByModel) {
  auto plain = Owner({});
  CTermBackfillAdsorptiveData gas(plain.get());
  gas.SetName(CStr(u"Helium gas"));
  CGasAdsAnalysisBackf b(plain.get(), &gas);
  b.GasName = CStr(u"Argon");
  std::string text = ReportText([&](CReportPageData* p) { b.AddReportTable(p, nullptr, true); });
  EXPECT_TRUE(HasId(text, 6711) && HasId(text, 6712) && HasId(text, 6713)) << text;
  EXPECT_TRUE(Has(text, "Argon")) << text;

  auto model = Owner({{1046, true}}, "m.smp");
  CTermBackfillAdsorptiveData gas2(model.get());
  gas2.SetName(CStr(u"Helium gas"));
  CGasAdsAnalysisBackf m(model.get(), &gas2);
  m.GasName = CStr(u"Argon");
  text = ReportText([&](CReportPageData* p) { m.AddReportTable(p, nullptr, true); });
  EXPECT_TRUE(HasId(text, 8264)) << text;
  EXPECT_FALSE(HasId(text, 6712)) << text;
  EXPECT_TRUE(Has(text, "Helium gas")) << text;
  EXPECT_FALSE(Has(text, "Argon")) << text;
  m.BackfillEnabled = 0;
  text = ReportText([&](CReportPageData* p) { m.AddReportTable(p, nullptr, true); });
  EXPECT_FALSE(Has(text, "Helium gas")) << text;
}
