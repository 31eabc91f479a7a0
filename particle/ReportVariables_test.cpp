#include "particle/ReportVariables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/RecordBytes.h"

namespace {

using NPartlib::CPeakVariable;
using NPartlib::CRowVariable;
using NPartlib::CStatVariable;
using zadtest::CRecordBytes;

template <class V>
bool ReadBytes(V& v, const std::string& bytes) {
  std::istringstream is(bytes);
  return v.Load(is) && is.peek() == std::char_traits<char>::eof();
}

TEST(ReportVariables, BothStoredFormsReadAndTheCurrentOneIsWritten) {
  const struct {
    const char* name;
    std::string bytes;
    int32_t type;
    uint16_t option;
  } cases[] = {
      {"marked i32", CRecordBytes().U8(0xE0).U32(17).U16(1).Get(), 17, 1},
      {"old i16", CRecordBytes().U16(12).U16(2).Get(), 12, 2},
      {"old negative i16", CRecordBytes().U16(static_cast<uint16_t>(-3)).U16(0).Get(), -3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRowVariable row;
    ASSERT_TRUE(ReadBytes(row, c.bytes));
    EXPECT_EQ(row.GetType(), c.type);
    EXPECT_EQ(row.GetOption(), c.option);
    std::ostringstream os;
    ASSERT_TRUE(row.Save(os));
    EXPECT_TRUE(os.str() == CRecordBytes().U8(0xE0).U32(static_cast<uint32_t>(c.type)).U16(c.option).Get());
    // A statistic variable carries its selected flag after the same bytes.
    CStatVariable stat;
    ASSERT_TRUE(ReadBytes(stat, c.bytes + CRecordBytes().U16(1).Get()));
    EXPECT_EQ(stat.GetType(), c.type);
    EXPECT_TRUE(stat.IsSelected());
    std::ostringstream so;
    ASSERT_TRUE(stat.Save(so));
    EXPECT_EQ(so.str().size(), os.str().size() + 2);
  }
  // Cut records fail, and the variable is reset rather than half read.
  CPeakVariable peak(5, 1);
  EXPECT_FALSE(ReadBytes(peak, CRecordBytes().U8(0xE0).U16(7).Get()));
  EXPECT_FALSE(ReadBytes(peak, CRecordBytes().U8(0xE0).U32(7).U8(1).Get()));
  EXPECT_EQ(peak.GetType(), 0);
  CStatVariable stat(3, 0);
  EXPECT_FALSE(ReadBytes(stat, CRecordBytes().U8(0xE0).U32(7).U16(0).Get()));
  EXPECT_EQ(stat.GetType(), 0);
}

TEST(ReportVariables, EqualityAndOptions) {
  EXPECT_TRUE(CRowVariable(4, 1).Equals(CRowVariable(4, 1)));
  EXPECT_FALSE(CRowVariable(4, 1).Equals(CRowVariable(4, 0)));
  EXPECT_FALSE(CRowVariable(4, 1).Equals(CRowVariable(5, 1)));
  EXPECT_TRUE(CStatVariable(2, 1).IsFirstVariant());
  EXPECT_TRUE(CStatVariable(2, 0).IsPlain());
  EXPECT_TRUE(CPeakVariable(2, 2).IsInterval());
  CStatVariable s(2, 0);
  s.SetSelected(1);
  s.Reset();
  EXPECT_FALSE(s.IsSelected());
  EXPECT_EQ(s.GetType(), 0);
}

}  // namespace

TEST(ReportVariables, OptionLabelsOfStatisticsAndPeakColumns) {
  using NPartlib::CPeakVariable;
  using NPartlib::CStatVariable;
  const struct {
    int32_t type;
    uint16_t option;
    const char16_t* label;    // in a summary table
    const char16_t* options;  // in the summary's options
  } stats[] = {
      {1, 0, u"Mean", u"Mean"},
      {8, 0, u"Mean + 2.5 sigma", u"Mean + 2.5 sigma"},
      {9, 2, u"Mean - 1.5 sigma", u"Mean - 1.5 sigma"},
      {12, 0, u"Sigma on the scale", u"Sigma on the scale"},
      {3, 1, u"", u""},  // the spread variant has no label of its own
  };
  for (const auto& c : stats) {
    SCOPED_TRACE(c.type);
    const CStatVariable v(c.type, c.option);
    EXPECT_EQ(v.GetLabel(2.5, 1.5), CStr(c.label));
    EXPECT_EQ(v.GetOptionsLabel(2.5, 1.5), CStr(c.options));
  }
  const struct {
    int32_t type;
    uint16_t option;
    const char16_t* want;
  } peaks[] = {
      {3, 0, u"Mean"},
      {3, 1, u"Spread of Mean"},
      {10, 2, u"90.0 % interval of Mean + 2.5 SD"},
      {11, 0, u"Mean - 1.5 SD"},
      {14, 0, u"None"},
      {15, 0, u""},
  };
  for (const auto& c : peaks) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(CPeakVariable(c.type, c.option).GetOptionsLabel(2.5, 1.5, 90.0), CStr(c.want));
  }
}

// The quantity a row variable's values are shown in follows its type (range
// and start value of the format), and statistics take a cumulative value.
TEST(ReportVariables, EachRowTypeHasItsDefaultQuantity) {
  struct SCase {
    int type;
    double minimum, maximum, value;
  } cases[] = {
      {1, 0.009, 125000, 0.1}, {3, 0.009, 125000, 0.1}, {4, -0.1, 1.1, 0},  {10, -0.1, 1.1, 0}, {15, -0.1, 1.1, 0},
      {5, -0.1, 1.1, 0},       {7, -1, 1.1, 0},         {12, 0, 1000, 0},   {13, 1, 9e20, 0},   {16, -20, 20, 1},
      {19, 1e-5, 1, 0.5},      {8, 0, 1, 0},            {0, 0, 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    const TFormattedNumeric<double> q = NPartlib::CRowVariable(c.type, 0).GetQuantity();
    EXPECT_DOUBLE_EQ(q.GetFmt().minimum, c.minimum);
    EXPECT_DOUBLE_EQ(q.GetFmt().maximum, c.maximum);
    EXPECT_DOUBLE_EQ(q.GetValue(), c.value);
  }
  // Types 6 and 7 print four decimals, the other fractions three.
  EXPECT_GT(NPartlib::CRowVariable(6, 0).GetQuantity().GetFmt().displaySpec.decimals,
            NPartlib::CRowVariable(4, 0).GetQuantity().GetFmt().displaySpec.decimals);
  const TFormattedNumeric<double> stat = NPartlib::CStatVariable(1, 0).GetQuantity();
  EXPECT_DOUBLE_EQ(stat.GetFmt().maximum, 1.0);
  EXPECT_DOUBLE_EQ(stat.GetValue(), 0.0);
}
