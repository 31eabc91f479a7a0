#include "particle/PeakFindingOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/RecordBytes.h"

namespace {

using NPartlib::CPeakFindingOptions;
using zadtest::CRecordBytes;

TEST(PeakFindingOptions, AllTenSlotsAreStoredAndVolumesReadAsSizes) {
  CRecordBytes b;
  b.U8(1).U32(1).F64(2.5).F64(7.5).U32(1).U16(3);
  for (int i = 0; i < 10; ++i) b.F64(i == 0 ? 4.18879 : 10.0 + i);
  for (int i = 0; i < 10; ++i) b.F64(100.0 + i);
  CPeakFindingOptions options;
  std::istringstream is(b.Get());
  ASSERT_TRUE(options.Load(is));
  EXPECT_FALSE(options.IsAutomatic());
  EXPECT_DOUBLE_EQ(options.GetMinimumPeakPercent(), 2.5);
  EXPECT_DOUBLE_EQ(options.GetMinimumValleyPercent(), 7.5);
  EXPECT_EQ(options.GetRangeCount(), 3u);
  // The volume of a sphere of diameter 2.
  EXPECT_NEAR(options.GetRangeStart(0), 2.0, 1e-5);
  std::ostringstream os;
  ASSERT_TRUE(options.Save(os));
  EXPECT_TRUE(os.str() == b.Get());
  // In sizes the bounds are as stored.
  options.SetRangeMode(0);
  EXPECT_DOUBLE_EQ(options.GetRangeStart(9), 19.0);
  EXPECT_DOUBLE_EQ(options.GetRangeEnd(9), 109.0);

  const std::string whole = b.Get();
  CPeakFindingOptions cut;
  std::istringstream shorter(whole.substr(0, whole.size() - 1));
  EXPECT_FALSE(cut.Load(shorter));
  CPeakFindingOptions defaults;
  EXPECT_TRUE(defaults.IsAutomatic());
  EXPECT_DOUBLE_EQ(defaults.GetMinimumPeakPercent(), 5.0);
  EXPECT_DOUBLE_EQ(defaults.GetMinimumValleyPercent(), 5.0);
}

}  // namespace
