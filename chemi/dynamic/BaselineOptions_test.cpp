#include "chemi/dynamic/BaselineOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "tests/RecordBytes.h"

namespace {

std::string Values(uint8_t version, std::initializer_list<double> values) {
  zadtest::CRecordBytes b;
  b.U8(version);
  for (double v : values) b.F64(v);
  return b.Get();
}

bool LoadFrom(CBaselineOptions& o, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return o.Load(is);
}

TEST(BaselineOptions, CurrentRecordRoundTripsByteForByte) {
  const std::string bytes = Values(2, {0.5, 2.0, 0.07, 3.0, 0.02, 7.5});
  CBaselineOptions o = MakePlainBaselineOptions();
  ASSERT_TRUE(LoadFrom(o, bytes));
  EXPECT_DOUBLE_EQ(o.GetAccelChange().GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(o.GetDurationChange().GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(o.GetAccelReturn().GetValue(), 0.07);
  EXPECT_DOUBLE_EQ(o.GetDurationReturn().GetValue(), 3.0);
  EXPECT_DOUBLE_EQ(o.GetSlope().GetValue(), 0.02);
  EXPECT_DOUBLE_EQ(o.GetDurationStable().GetValue(), 7.5);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(o.Save(os));
  EXPECT_EQ(os.str(), bytes);
}

TEST(BaselineOptions, VersionOneKeepsSlopeAndStableDurationAtTheirDefaults) {
  CBaselineOptions o = MakeZorpBaselineOptions();
  ASSERT_TRUE(LoadFrom(o, Values(1, {0.5, 2.0, 0.07, 3.0})));
  EXPECT_DOUBLE_EQ(o.GetDurationReturn().GetValue(), 3.0);
  EXPECT_DOUBLE_EQ(o.GetSlope().GetValue(), 0.01);
  EXPECT_DOUBLE_EQ(o.GetDurationStable().GetValue(), 5.0);
}

TEST(BaselineOptions, DamagedRecordsFail) {
  CBaselineOptions o = MakePlainBaselineOptions();
  EXPECT_FALSE(LoadFrom(o, Values(2, {0.5, 2.0, 0.07, 3.0, 0.02})));  // one value short
  EXPECT_FALSE(LoadFrom(o, Values(3, {0.5, 2.0, 0.07, 3.0, 0.02, 7.5})));  // a later version
  EXPECT_FALSE(LoadFrom(o, Values(1, {0.5, 2.0})));
}

TEST(BaselineOptions, DocumentOptionsChooseTheQuantityTypes) {
  struct Case {
    int option;
    bool zorp;
  } cases[] = {{6144, true}, {6145, true}, {6147, true}, {6148, false}, {6158, false}, {0, false}};
  for (const Case& c : cases) {
    CExperiment record;
    if (c.option) record.SetSubsetOptions({{c.option, true}});
    CBaselineOptions o = MakePlainBaselineOptions();
    CBaselineOptions::CreateForModel(o, record);
    EXPECT_EQ(&o.GetDurationChange().GetFmt(), c.zorp ? &BaselineDurationChangeZorpFmt() : &BaselineDurationChangeFmt())
        << c.option;
    EXPECT_DOUBLE_EQ(o.GetAccelChange().GetValue(), c.zorp ? 1.0 : 0.2);
  }
}

TEST(BaselineOptions, CompareByDisplayedTextAcrossFormats) {
  CBaselineOptions plain = MakePlainBaselineOptions(), zorp = MakeZorpBaselineOptions();
  EXPECT_TRUE(BaselineOptionsDiffer(plain, zorp));  // the defaults differ
  for (int i = 0; i < CBaselineOptions::kCount; ++i) zorp.Value(i) = TFormattedNumeric<double>(&zorp.Value(i).GetFmt(), plain.Value(i).GetValue());
  EXPECT_FALSE(BaselineOptionsDiffer(plain, zorp));
  zorp.Value(4).SetValue(0.0100004);  // below the three decimals shown
  EXPECT_FALSE(BaselineOptionsDiffer(plain, zorp));
  zorp.Value(4).SetValue(0.011);
  EXPECT_TRUE(BaselineOptionsDiffer(plain, zorp));
  // A copy keeps format and value.
  CBaselineOptions copy = plain;
  copy = zorp;
  EXPECT_EQ(&copy.GetSlope().GetFmt(), &BaselineSlopeZorpFmt());
  EXPECT_FALSE(BaselineOptionsDiffer(copy, zorp));
  copy.Reset();
  EXPECT_DOUBLE_EQ(copy.GetAccelChange().GetValue(), 1.0);
}

}  // namespace
