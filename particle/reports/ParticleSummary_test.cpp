// The summary report's record of every stored version (old scale and basis
// flags, the renumbered geometric types, the number means a version-5
// record lacks, sizes and percentiles of version 1), its defaults, and the
// verdict on the band of the two limit files.
#include "particle/reports/ParticleSummary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "particle/PartReportOptions.h"
#include "tests/RecordBytes.h"

using NPartlib::CPartReportOpt;
using NPartlib::CVedezeSummaryDesc;
using zadtest::CRecordBytes;

namespace {

template <class T>
std::string Saved(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

template <class T>
bool LoadBytes(T& record, const std::string& bytes) {
  std::istringstream is(bytes);
  return record.Load(is);
}

// Statistics with types 5 and 12 selected, and peak columns with 7 and 13.
std::string SubRecords(bool oldEntries) {
  NPartlib::CStatVariableTable stats;
  stats.SetDefaultList();
  stats.FindEditable(5, 0)->SetSelected(1);
  NPartlib::CPeakColumnTable peaks;
  peaks.Columns()[0].Assign(NPartlib::CVariable(7, 0));
  peaks.Columns()[1].Assign(NPartlib::CVariable(13, 0));
  CRecordBytes entries;
  if (oldEntries) {
    entries.U8(1).U16(1);
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) entries.F64(v);
  } else {
    entries.U8(2).U16(1);
    for (int i = 0; i < 10; ++i) entries.F64(1.0 + i);
    for (int i = 0; i < 10; ++i) entries.U16(i % 2);
  }
  CRecordBytes fractions;
  fractions.U8(2).U16(1);
  for (int i = 0; i < 10; ++i) fractions.F64(0.1 * i);
  for (int i = 0; i < 10; ++i) fractions.U16(1);
  return Saved(stats) + entries.Get() + fractions.Get() + Saved(peaks);
}

}  // namespace

TEST(ParticleSummary, RecordsOfEveryVersion) {
  CPartReportOpt options;
  struct SCase {
    const char* name;
    std::string head;
    std::array<uint16_t, 3> scale;
    std::array<uint16_t, 4> basis;
    std::array<uint16_t, 3> numberMean;
    bool swapped;
    bool oldEntries;
  };
  const SCase cases[] = {
      {"v2 geometric", CRecordBytes().U8(2).U16(1).U16(0).U16(1).U16(1).U16(0).Get(), {0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0},
       true, true},
      {"v2 arithmetic", CRecordBytes().U8(2).U16(1).U16(3).U16(0).U16(0).U16(1).Get(), {1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0},
       false, true},
      {"v5 without number means", CRecordBytes().U8(5).U16(1).U16(0).U16(0).U16(0).U16(1).U16(1).U16(0).U16(0).Get(),
       {1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}, false, false},
      {"v6 with number means, basis 0 as mass",
       CRecordBytes().U8(6).U16(0).U16(1).U16(0).U16(0).U16(0).U16(0).U16(0).U16(1).U16(1).U16(0).U16(1).Get(),
       {0, 0, 1}, {0, 0, 0, 1}, {1, 0, 1}, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVedezeSummaryDesc s(options, nullptr);
    const std::string bytes = c.head + SubRecords(c.oldEntries) + CRecordBytes().U16(1).U16(0).U16(1).U16(0).U16(0).U16(1).Get();
    ASSERT_TRUE(LoadBytes(s, bytes));
    EXPECT_EQ(s.ScaleFlags(), c.scale);
    EXPECT_EQ(s.BasisFlags(), c.basis);
    EXPECT_EQ(s.NumberMeanFlags(), c.numberMean);
    EXPECT_EQ(s.GetStatistics().Find(c.swapped ? 12 : 5, 0).IsSelected(), true);
    EXPECT_EQ(s.GetPeakColumns().Columns()[0].GetType(), c.swapped ? 13 : 7);
    EXPECT_EQ(s.GetPeakColumns().Columns()[1].GetType(), c.swapped ? 7 : 13);
    if (c.oldEntries) {
      // Entries 0-4 read and ticked, 5-9 at the default and unticked.
      EXPECT_DOUBLE_EQ(s.GetSizes().Values[4].GetValue(), 5.0);
      EXPECT_DOUBLE_EQ(s.GetSizes().Values[5].GetValue(), DParticleSize().GetValue());
      EXPECT_EQ(s.GetSizes().Checked[4], 1);
      EXPECT_EQ(s.GetSizes().Checked[5], 0);
    }
    EXPECT_EQ(s.ShowConditions, 1);
    EXPECT_EQ(s.ShowFiles, 0);
    EXPECT_EQ(s.ShowVerdict, 1);
    // Rewritten at version 6 and read back to the same bytes.
    const std::string saved = Saved(s);
    EXPECT_EQ(saved[0], 6);
    CVedezeSummaryDesc again(options, nullptr);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(Saved(again), saved);
  }
  // A cut record fails.
  CVedezeSummaryDesc s(options, nullptr);
  const std::string whole = Saved(s);
  for (size_t n : {size_t(3), whole.size() / 2, whole.size() - 1}) {
    CVedezeSummaryDesc cut(options, nullptr);
    EXPECT_FALSE(LoadBytes(cut, whole.substr(0, n))) << n;
  }
}

TEST(ParticleSummary, ResetGivesTheStatisticsDefaultsAndTheVerdictFlipsAboveItsLimit) {
  CPartReportOpt options;
  CVedezeSummaryDesc s(options, nullptr);
  s.GetStatistics().SetNSigma1(1.0);
  s.GetStatistics().SetConfidenceLevel(60);
  s.ShowVerdict = 1;
  s.SetDefaults();
  EXPECT_DOUBLE_EQ(s.GetStatistics().GetNSigma1(), 3.0);
  EXPECT_DOUBLE_EQ(s.GetStatistics().GetNSigma2(), 3.0);
  EXPECT_DOUBLE_EQ(s.GetStatistics().GetConfidenceLevel(), 95.0);
  EXPECT_EQ(s.ShowVerdict, 0);
  EXPECT_TRUE(s.GetPeakColumns().IsShown());
  EXPECT_EQ(CVedezeSummaryDesc::VerdictTextId(4e-5), unsigned(CVedezeSummaryDesc::IDS_INSIDE));
  EXPECT_EQ(CVedezeSummaryDesc::VerdictTextId(4.0001e-5), unsigned(CVedezeSummaryDesc::IDS_OUTSIDE));
  EXPECT_EQ(CVedezeSummaryDesc::VerdictTextId(0), unsigned(CVedezeSummaryDesc::IDS_INSIDE));
  // The statistic choice: exactly one scale.
  s.SetStatType(1);
  EXPECT_TRUE(s.IsStatType(1));
  EXPECT_FALSE(s.IsStatType(0));
  s.SetStatType(7);
  EXPECT_FALSE(s.IsStatType(0) || s.IsStatType(1) || s.IsStatType(2));
}
