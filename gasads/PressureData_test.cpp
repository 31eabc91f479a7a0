#include "gasads/PressureData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "core/Meta.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/GasAdsTestSupport.h"

using gasadstest::Fixture;

namespace {

struct SRowCase {
  const char* file;
  CPressureData::ELayout layout;
  double c0, c1, c2;
  uint16_t minutes;
  std::vector<ReportID> ids;
  uint8_t selected;
  double start, pinc, dinc;
  uint16_t interval;
};

std::string Rewrite(CPressureData& row) {
  std::ostringstream os;
  EXPECT_TRUE(row.Write(os));
  return os.str();
}

TEST(PressureData, EveryStoredLayoutReadsAndIsRewrittenAsVersion5) {
  const SRowCase cases[] = {
      {"row_a.bin", CPressureData::kLayoutA, 1.5, 0.25, 3.0, 7, {103, 107}, 0, 0, 0, 0, 5},
      {"row_b.bin", CPressureData::kLayoutB, 0.0, 0.5, 2.0, 9, {104}, 1, 0, 0, 0, 5},
      {"row_c2.bin", CPressureData::kLayoutC, 10.0, 0.1, 4.0, 11, {103}, 1, 0, 0, 0, 5},
      {"row_c3.bin", CPressureData::kLayoutC, 10.0, 0.1, 4.0, 11, {103}, 0, 0, 0.05, 2.5, 30},
      {"row_c4.bin", CPressureData::kLayoutC, 10.0, 0.1, 4.0, 11, {103, 105}, 1, 0, 0.05, 2.5, 30},
      {"row_c5.bin", CPressureData::kLayoutC, 10.0, 0.1, 4.0, 11, {103, 105, 107}, 1, 0.02, 0.05, 2.5, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    std::istringstream is(bytes + "TAIL");
    CPressureData row;
    ASSERT_TRUE(row.Read(is));
    EXPECT_EQ(c.layout, row.GetLastLayout());
    // Exactly the record is consumed.
    EXPECT_EQ(static_cast<std::streamoff>(bytes.size()), static_cast<std::streamoff>(is.tellg()));
    EXPECT_EQ(c.c0, row.Value(0));
    EXPECT_EQ(c.c1, row.Value(1));
    EXPECT_EQ(c.c2, row.Value(2));
    for (uint16_t k = 3; k < 10; ++k) EXPECT_EQ(0, row.Value(k));
    EXPECT_EQ(c.minutes, row.minutes);
    ASSERT_EQ(c.ids.size(), row.GetReportIdCount());
    for (uint16_t k = 0; k < c.ids.size(); ++k) EXPECT_EQ(c.ids[k], row.GetReportId(k));
    EXPECT_EQ(c.selected != 0, row.IsSelected());
    EXPECT_EQ(c.start, row.startPressure);
    EXPECT_EQ(c.pinc, row.pressureIncrement.GetValue());
    EXPECT_EQ(c.dinc, row.doseIncrement.GetValue());
    EXPECT_EQ(c.interval, row.equilibrationInterval.GetValue());

    // Rewritten: version 5 at 66 + 2n bytes, read back and written again byte-equal.
    const std::string v5 = Rewrite(row);
    EXPECT_EQ(66 + 2 * c.ids.size(), v5.size());
    EXPECT_EQ('\xe0', v5[0]);
    EXPECT_EQ(5, static_cast<uint8_t>(v5[9]));
    std::istringstream back(v5);
    CPressureData again;
    ASSERT_TRUE(again.Read(back));
    EXPECT_EQ(CPressureData::kLayoutC, again.GetLastLayout());
    EXPECT_EQ(v5, Rewrite(again));
  }
}

TEST(PressureData, VersionOneRecordFailingPlausibilityIsReadAsLayoutA) {
  const std::string bytes = Fixture("row_b_implausible.bin");
  std::istringstream is(bytes);
  CPressureData row;
  ASSERT_TRUE(row.Read(is));
  EXPECT_EQ(CPressureData::kLayoutA, row.GetLastLayout());
  EXPECT_EQ(28, is.tellg());  // 3 x 8 + 2 + 1 + 1 + 2 x 0
  EXPECT_EQ(0, row.GetReportIdCount());
}

TEST(PressureData, ExcessReportIdsAreSkippedAndTheListHoldsAtMost31) {
  for (const char* file : {"row_c5_ids40.bin", "row_a_ids40.bin"}) {
    SCOPED_TRACE(file);
    const std::string bytes = Fixture(file);
    std::istringstream is(bytes + "X");
    CPressureData row;
    ASSERT_TRUE(row.Read(is));
    EXPECT_TRUE(row.HadExcessIds());
    EXPECT_EQ(31, row.GetReportIdCount());
    EXPECT_EQ(static_cast<std::streamoff>(bytes.size()), static_cast<std::streamoff>(is.tellg()));
    EXPECT_EQ('X', is.get());
    EXPECT_EQ(66 + 62u, Rewrite(row).size());
  }
  // The trailing fields after the ids were read from where they really are.
  std::istringstream is(Fixture("row_c5_ids40.bin"));
  CPressureData row;
  ASSERT_TRUE(row.Read(is));
  EXPECT_EQ(0.5, row.startPressure);
  EXPECT_EQ(230, row.GetReportId(30));
}

TEST(PressureData, DamagedRecordsFailAndLeaveTheResetRow) {
  for (const char* file : {"row_c5_truncated.bin", "row_c5_count65535.bin"}) {
    SCOPED_TRACE(file);
    std::istringstream is(Fixture(file));
    CPressureData row(1, 2, 3, 4, 5);
    EXPECT_FALSE(row.Load(is));
    EXPECT_TRUE(row.IsBlank());
    EXPECT_EQ(0, row.GetReportIdCount());
    EXPECT_EQ(5, row.equilibrationInterval.GetValue());
  }
  std::istringstream empty("");
  CPressureData row;
  EXPECT_FALSE(row.Read(empty));
}

TEST(PressureData, ConstructionCopyAndAccessors) {
  CPressureData r(100, 0.13, 2.5, 7.5, 42);
  EXPECT_EQ(100, r.Value(0));
  EXPECT_EQ(100, r.Value(3));
  EXPECT_EQ(0.13, r.Value(1));
  EXPECT_EQ(2.5, r.Value(4));
  EXPECT_EQ(7.5, r.Value(2));
  EXPECT_EQ(42, r.minutes);
  EXPECT_EQ(5, r.equilibrationInterval.GetValue());
  EXPECT_EQ(&r.ValueRef(10), &r.ValueRef(65535));
  r.ValueRef(10) = 9;
  EXPECT_EQ(9, r.Value(200));

  r.currentReportIndex = 4;
  r.assignmentSwitch = 0;
  r.SetFlag(4, true);
  CPressureData copy(r);
  EXPECT_EQ(0, copy.currentReportIndex);
  EXPECT_EQ(1, copy.assignmentSwitch);
  EXPECT_TRUE(copy.TestFlag(4));
  CPressureData assigned;
  assigned.currentReportIndex = 2;
  assigned = r;
  EXPECT_EQ(2, assigned.currentReportIndex);
  EXPECT_TRUE(r.IsAssigned());

  EXPECT_TRUE(CPressureData().IsBlank());
  for (uint16_t c : {0, 1, 2, 3, 4}) {
    CPressureData n;
    n.ValueRef(c) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(n.IsBlank()) << c;
  }
  CPressureData f;
  f.SetAllFlags(true);
  EXPECT_TRUE(f.TestFlag(30));
  EXPECT_FALSE(f.TestFlag(31));
  f.SetAllFlags(false);
  f.SetFlag(31, true);
  EXPECT_EQ(0u, f.GetFlags());
}

TEST(PressureData, ACopyHoldsEveryStoredFieldAndShowsItsQuantitiesInTheUsersUnits) {
  // A row read from a record with every field set, some columns filled after
  // the read, a flag and its assignment state.
  std::istringstream is(Fixture("row_c5.bin"));
  CPressureData r;
  ASSERT_TRUE(r.Read(is));
  ASSERT_EQ(CPressureData::kLayoutC, r.GetLastLayout());
  for (uint16_t c = 3; c < 10; ++c) r.ValueRef(c) = 0.5 * c;
  r.ValueRef(10) = -3;
  r.SetFlag(6, true);
  r.currentReportIndex = 6;
  const std::string stored = Rewrite(r);

  CPressureData copy(r);
  CPressureData assigned;
  assigned = r;
  for (CPressureData* row : {&copy, &assigned}) {
    EXPECT_EQ(stored, Rewrite(*row));
    for (uint16_t c = 0; c <= 10; ++c) EXPECT_EQ(r.Value(c), row->Value(c)) << c;
    EXPECT_EQ(r.GetFlags(), row->GetFlags());
    EXPECT_EQ(r.IsSelected(), row->IsSelected());
    // Each quantity keeps its type's format, the one the user's unit choice moves.
    EXPECT_EQ(&PressureRelFmt(), &row->pressureIncrement.GetFmt());
    EXPECT_EQ(&DoseIncrementFmt(), &row->doseIncrement.GetFmt());
    EXPECT_EQ(&EquilibrationIntervalFmt(), &row->equilibrationInterval.GetFmt());
  }
  // What the last read met belongs to the row read, not to its copy.
  EXPECT_EQ(CPressureData::kLayoutNone, copy.GetLastLayout());
  EXPECT_EQ(0, copy.currentReportIndex);

  // Another amount unit chosen after the copy was made shows in it as in a
  // quantity made afterwards.
  const auto selection = UnitSelection_GasAdsorbed();
  const int32_t amount = selection->GetCurrent();
  int32_t other = amount;
  for (const auto& choice : selection->GetChoices())
    if (choice.id != amount) other = choice.id;
  ASSERT_NE(other, amount);
  const CStr before = copy.doseIncrement.FormatWithUnit();
  selection->Select(other);
  const CStr after = copy.doseIncrement.FormatWithUnit();
  EXPECT_EQ(after, DDoseIncrement(r.doseIncrement.GetValue()).FormatWithUnit());
  EXPECT_NE(before, after);
  selection->Select(amount);
  EXPECT_EQ(before, copy.doseIncrement.FormatWithUnit());
}

TEST(PressureData, FlagsAndReportIdsConvertWithinThe31Positions) {
  CReportListBase list;
  std::initializer_list<int> ids = {};
  (void)ids;
  list.SetOwnsItems(1);
  for (int i = 0; i < 40; ++i) list.Add(new gasadstest::CTestReport(static_cast<ReportID>(500 + i), true));

  CPressureData r;
  r.SetAllFlags(true);
  r.ReportIdsFromFlags(list);
  ASSERT_EQ(31, r.GetReportIdCount());
  for (uint16_t k = 0; k < 31; ++k) EXPECT_EQ(500 + k, r.GetReportId(k));

  // An id of a report not in the list stays; a cleared flag removes its id.
  r.SetReportIds({777, 502, 505});
  r.SetAllFlags(false);
  r.SetFlag(5, true);
  r.SetFlag(7, true);
  r.ReportIdsFromFlags(list);
  ASSERT_EQ(3, r.GetReportIdCount());
  EXPECT_EQ(777, r.GetReportId(0));
  EXPECT_EQ(505, r.GetReportId(1));
  EXPECT_EQ(507, r.GetReportId(2));

  r.SetReportIds({777, 505, 535, 530});
  r.FlagsFromReportIds(list);
  EXPECT_EQ((1u << 5) | (1u << 30), r.GetFlags());
  EXPECT_EQ(4, r.AddToAllItems(10));
  EXPECT_EQ(787, r.GetReportId(0));
}

}  // namespace

namespace {

TEST(PressureData, ReflectionListsTheNineMembers) {
  CPressureData r(100, 0.25, 2, 3, 12);
  r.SetReportIds({103, 107});
  r.doseIncrement = DDoseIncrement(1.5);
  const NMeta::SMeta m = NMeta::Walk(r);
  ASSERT_EQ(9u, m.members.size());
  // The column values: three listed members, the rest ignored.
  ASSERT_EQ(3u, m.members[0].members.size());
  EXPECT_EQ(CStr(u"100"), m.members[0].members[0].value.Left(3));
  EXPECT_EQ(CStr(u"12"), m.members[1].members.at(0).value);
  EXPECT_EQ(CStr(u"2"), m.members[2].value);
  EXPECT_EQ(31u, m.members[3].members.size());
  EXPECT_EQ(ReportIdLabel(103), m.members[3].members[0].text);
  EXPECT_EQ(CStr(u"5"), m.members[8].value);
}

}  // namespace
