// The summary's small records from hand-built bodies: a pass/fail body
// (whatever its leading byte), the percentile record in versions 1 to 3 and
// the row switches, each written back as the program writes them.
#include "porosimetry/reports/HGSummaryPassFail.h"

#include <gtest/gtest.h>

#include <sstream>

#include "porosimetry/reports/testing/SummaryRecordBytes.h"

TEST(HGSummaryPassFail, BodyReadWithAnyLeadingByteAndWrittenWithOne) {
  for (uint8_t lead : {uint8_t{1}, uint8_t{0}, uint8_t{7}}) {
    const std::string body = hgsumbytes::PassFail(true, 8, true, false, 12.5, 900, u"above", u"below", lead);
    CHGSummaryPassFail t;
    std::istringstream is(body);
    ASSERT_TRUE(t.Read(is)) << int(lead);
    EXPECT_TRUE(t.enabled);
    EXPECT_EQ(t.variable, 8u);
    EXPECT_TRUE(t.lowerOn);
    EXPECT_FALSE(t.upperOn);
    EXPECT_EQ(t.lower.GetValue(), 12.5);
    EXPECT_EQ(&t.lower.GetFmt(), &CHGSummaryPassFail::VariableFormat(8)) << "the limits take the variable's format";
    EXPECT_EQ(t.textAbove, CStr(u"above"));
    EXPECT_EQ(t.textBelow, CStr(u"below"));
    std::ostringstream os;
    ASSERT_TRUE(t.Write(os));
    EXPECT_EQ(os.str(), hgsumbytes::PassFail(true, 8, true, false, 12.5, 900, u"above", u"below", 1));
  }
  // A code past the last keeps its value and takes the plain format.
  CHGSummaryPassFail t;
  std::istringstream is(hgsumbytes::PassFail(true, 40, false, true, 0, 1, u"", u""));
  ASSERT_TRUE(t.Read(is));
  EXPECT_EQ(t.variable, 40u);
  EXPECT_EQ(&t.upper.GetFmt(), &CHGSummaryPassFail::VariableFormat(99));
  CHGSummaryPassFail cut;
  std::istringstream short_(hgsumbytes::PassFail(true, 1, true, true, 1, 2, u"a", u"b").substr(0, 20));
  EXPECT_FALSE(cut.Read(short_));
}

TEST(HGSummaryPercentiles, VersionsOneToThree) {
  for (uint8_t v = 1; v <= 3; ++v) {
    CHGSummaryPercentiles p;
    p.block[3] = 9;
    std::istringstream is(hgsumbytes::Percentiles(v, 10));
    ASSERT_TRUE(p.Load(is)) << int(v);
    EXPECT_EQ(p.values[0], 10) << int(v);
    EXPECT_EQ(p.values[9], 19) << int(v);
    // Versions 1 and 2 have no block: it is zeroed.
    EXPECT_EQ(p.block[3], v >= 3 ? 3 : 0) << int(v);
    EXPECT_EQ(is.peek(), EOF) << int(v);
    std::ostringstream os;
    ASSERT_TRUE(p.Save(os));
    if (v == 3) {
      EXPECT_EQ(os.str(), hgsumbytes::Percentiles(3, 10));
    }
    EXPECT_EQ(os.str().size(), 1u + 80 + 20);
  }
  CHGSummaryPercentiles p;
  EXPECT_EQ(p.values[4], 5.0);
}

TEST(HGSummaryRowSwitches, BothBlocksReadAndWrittenWhole) {
  CPoreStructSummary ps;
  std::istringstream a(hgsumbytes::Switches({1, 0, 1, 0, 1, 0, 1, 0}));
  ASSERT_TRUE(ps.Load(a));
  EXPECT_TRUE(ps.IsOn(CPoreStructSummary::kThresholdPoreSize));
  EXPECT_FALSE(ps.IsOn(CPoreStructSummary::kFractal2));
  std::ostringstream os;
  ps.Save(os);
  EXPECT_EQ(os.str(), hgsumbytes::Switches({1, 0, 1, 0, 1, 0, 1, 0}));
  CPhyPropSummary pp;
  std::istringstream b(hgsumbytes::Switches({0, 0, 5, 0}));
  ASSERT_TRUE(pp.Load(b));
  EXPECT_TRUE(pp.IsOn(CPhyPropSummary::kCompressibility));
  std::istringstream c(hgsumbytes::Switches({1, 1}));
  EXPECT_FALSE(pp.Load(c));
  EXPECT_FALSE(pp.IsOn(CPhyPropSummary::kCompressibility)) << "reset after the short block";
}
