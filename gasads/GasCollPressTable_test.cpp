#include "gasads/GasCollPressTable.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sstream>

#include "core/Meta.h"
#include "gasads/GasAdsTestSupport.h"
#include "platform/FileSystem.h"

using gasadstest::Fixture;

namespace {

// The report list is filled before the table takes its view of it.
struct SReports {
  SReports() { gasadstest::FillList(reports, {103, 104, 105, 106, 107, 100, 108, -102}); }
  CReportListBase reports;
};

struct CollFixture : ::testing::Test, SReports {
  int Pos(ReportID id) const { return table.Points().GetReportList().IndexOfId(id); }
  CGasCollPressTable table{&reports};
};

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string Save(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

TEST_F(CollFixture, EveryStoredVersionReadsAndTheCurrentFormIsByteEqual) {
  struct SCase {
    const char* file;
    uint16_t rangeConversion;
  } cases[] = {{"collpress_v1.bin", 0}, {"collpress_v2.bin", 0}, {"collpress_v3.bin", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Fixture(c.file);
    std::istringstream is(bytes);
    CGasCollPressTable t(&reports);
    ASSERT_TRUE(t.Load(is));
    EXPECT_EQ(static_cast<std::streamoff>(bytes.size()), static_cast<std::streamoff>(is.tellg()));
    EXPECT_EQ(3, t.Points().GetCount());
    EXPECT_EQ(2, t.GetAdsorptionCount());
    EXPECT_EQ(1, t.GetEnteredType());
    EXPECT_EQ(c.rangeConversion, t.GetRangeConversion());
    const std::string v3 = Save(t);
    EXPECT_EQ(3, static_cast<uint8_t>(v3[0]));
    if (std::string(c.file) == "collpress_v3.bin") {
      // Written as stored, but for the start pressures the reader fills in:
      // a later row stored with 0 starts at the relative pressure before it.
      std::string expected = bytes;
      const std::string marker = std::string("\xE0\0\0\0\0\0\0\xF8\x7F", 9);
      size_t at = expected.find(marker);  // the default row
      for (uint16_t i = 0; i < t.Points().GetCount(); ++i) {
        at = expected.find(marker, at + 1);
        ASSERT_NE(at, std::string::npos);
        uint16_t ids = 0;
        std::memcpy(&ids, expected.data() + at + 37, 2);
        const size_t start = at + 40 + 2 * size_t{ids};
        double stored = 0;
        std::memcpy(&stored, expected.data() + start, 8);
        if (i > 0 && stored == 0) {
          const double previous = t.Points().GetRow(static_cast<uint16_t>(i - 1)).Value(1);
          std::memcpy(expected.data() + start, &previous, 8);
        }
      }
      EXPECT_EQ(expected, v3) << "the current layout is written as stored";
    }
    std::istringstream back(v3);
    CGasCollPressTable again(&reports);
    ASSERT_TRUE(again.Load(back));
    EXPECT_EQ(v3, Save(again));
  }
  // Truncated: a clear failure, the table reset and empty.
  std::istringstream cut(Fixture("collpress_v3.bin").substr(0, 283));
  CGasCollPressTable t(&reports);
  t.ResetToOneRow();
  EXPECT_FALSE(t.Load(cut));
  EXPECT_EQ(0, t.Points().GetCount());
  EXPECT_EQ(0, t.GetAdsorptionCount());
}

TEST_F(CollFixture, DesorptionStart) {
  struct {
    uint16_t ads;
    uint8_t split;
    uint16_t start;
  } cases[] = {{5, 0, 4}, {5, 1, 5}, {0, 0, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    table.SetAdsorptionCount(c.ads);
    table.SetBranchSplit(c.split);
    EXPECT_EQ(c.start, table.GetDesorptionStart()) << c.ads << " " << int(c.split);
  }
}

TEST_F(CollFixture, FillUpdateAndCopyFlags) {
  table.FillFromLists({10, 20, 30}, {0.1, 0.2, 0.3}, {1, 2, 3}, {4, 5, 6}, 1);
  ASSERT_EQ(3, table.Points().GetCount());
  EXPECT_EQ(2, table.GetAdsorptionCount());
  EXPECT_EQ(20, table.Points().GetRow(1).Value(3));
  EXPECT_EQ(5, table.Points().GetRow(1).Value(2));
  EXPECT_EQ(2, table.Points().GetRow(1).Value(4));
  table.FillFromLists({10, 20}, {0.1}, {1, 2}, {4, 5}, 0);
  EXPECT_EQ(0, table.Points().GetCount());
  EXPECT_EQ(2, table.GetAdsorptionCount());
  table.FillFromLists({10}, {0.1}, {1}, {4}, 1);
  EXPECT_EQ(0, table.Points().GetCount());

  CGasCollPressTable other(&reports);
  other.FillFromLists({11, 21, 31}, {0.5, 0.6, 0.7}, {1, 2, 3}, {7, 8, 9}, 2);
  other.SetBranchSplit(1);
  table.FillFromLists({10, 20}, {0.1, 0.2}, {1, 2}, {4, 5}, 0);
  EXPECT_EQ(1, table.UpdateFrom(other));
  ASSERT_EQ(3, table.Points().GetCount());
  EXPECT_EQ(3, table.GetAdsorptionCount());
  EXPECT_EQ(1, table.GetBranchSplit());
  EXPECT_EQ(11, table.Points().GetRow(0).Value(0));
  EXPECT_EQ(0.1, table.Points().GetRow(0).Value(1));  // kept
  EXPECT_EQ(0.7, table.Points().GetRow(2).Value(1));  // copied in
  CGasCollPressTable small(&reports);
  EXPECT_EQ(0, small.UpdateFrom(table) == 1 ? 0 : 1);
  EXPECT_EQ(0, table.UpdateFrom(CGasCollPressTable(&reports)) == 0 ? 0 : 1);

  other.Points().GetRow(1).SetAllFlags(true);
  table.CopyFlagsFrom(other);
  EXPECT_TRUE(table.Points().GetRow(1).TestFlag(29));
  EXPECT_FALSE(table.Points().GetRow(1).TestFlag(30));

  table.FillFromPressureDoseLists({100, 200}, {1, 2}, 0);
  EXPECT_TRUE(table.Points().IsEntered());
  EXPECT_EQ(1, table.GetEnteredType());
  EXPECT_EQ(200, table.Points().GetRow(1).Value(3));
  EXPECT_EQ(2, table.Points().GetRow(1).Value(2));
}

// Eight adsorption rows of relative pressure 0.1 to 0.8, flags for the BET report (position 0).
struct SConvertCase {
  const char* name;
  std::vector<int> flagged;
  double lo, hi;
  std::vector<int> marked;
};

TEST_F(CollFixture, OldSelectionsBecomePressureRanges) {
  const SConvertCase cases[] = {
      {"rows 2-4", {2, 3, 4}, 0.25, 0.55, {}},
      {"rows 2 and 4", {2, 4}, 0.25, 0.55, {3}},
      // No row chosen: the whole branch, not an empty range at its top.
      {"none", {}, 0.0, 1.0, {}},
      {"from the first row", {0, 1}, 0.0, 0.25, {}},
      {"to the last row", {6, 7}, 0.65, 1.0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGasCollPressTable t(&reports);
    std::vector<double> a, b, q, d;
    for (int r = 0; r < 8; ++r) {
      a.push_back(76.0 * (r + 1));
      b.push_back(0.1 * (r + 1));
      q.push_back(r);
      d.push_back(0);
    }
    t.FillFromLists(a, b, q, d, 7);
    for (int r : c.flagged) t.Points().GetRow(static_cast<uint16_t>(r)).SetFlag(0, true);
    ASSERT_TRUE(t.ConvertSelectionsToRanges(reports, true));
    auto* bet = dynamic_cast<CReportType*>(reports.FindById(103));
    EXPECT_NEAR(c.lo, bet->GetPressureRange().GetLower(), 1e-12);
    EXPECT_NEAR(c.hi, bet->GetPressureRange().GetUpper(), 1e-12);
    for (int r = 0; r < 8; ++r) {
      const bool want = std::find(c.marked.begin(), c.marked.end(), r) != c.marked.end();
      EXPECT_EQ(want, t.Points().GetRow(static_cast<uint16_t>(r)).TestFlag(0)) << r;
    }
  }
  // Stored version 2 or later without force: nothing happens.
  std::istringstream is(Fixture("collpress_v3.bin"));
  CGasCollPressTable t(&reports);
  ASSERT_TRUE(t.Load(is));
  EXPECT_FALSE(t.ConvertSelectionsToRanges(reports, false));

  // The summary report gets its single-point pressures.
  CGasCollPressTable s(&reports);
  s.FillFromLists({1, 2, 3}, {0.1, 0.2, 0.15}, {1, 2, 1}, {0, 0, 0}, 1);
  s.Points().GetRow(0).SetFlag(static_cast<uint32_t>(Pos(100)), true);
  std::vector<double> got(2, 0);
  ASSERT_TRUE(s.ConvertSelectionsToRanges(reports, true, [&](CReportType&, int i, double v) { got[i] = v; }));
  EXPECT_EQ(0.1, got[0]);
  EXPECT_EQ(-1, got[1]);
}

TEST_F(CollFixture, OlderRecordKind1) {
  const std::string rec = Fixture("kind1.bin");
  ASSERT_EQ(CGasCollPressTable::kImportOk, table.ImportRecordKind1(Bytes(rec)));
  ASSERT_EQ(10, table.Points().GetCount());
  EXPECT_EQ(8, table.GetAdsorptionCount());
  EXPECT_EQ(700, table.Points().GetRow(7).Value(0));
  EXPECT_EQ(700, table.Points().GetRow(7).Value(3));
  EXPECT_EQ(16, table.Points().GetRow(7).Value(4));  // 8 / 0.5 g
  EXPECT_EQ(70, table.Points().GetRow(7).minutes);
  const CPressureData& r0 = table.Points().GetRow(0);
  EXPECT_TRUE(r0.TestFlag(Pos(103)));
  EXPECT_TRUE(r0.TestFlag(Pos(104)));
  EXPECT_TRUE(table.Points().GetRow(2).TestFlag(Pos(105)));
  EXPECT_TRUE(table.Points().GetRow(5).TestFlag(Pos(106)));
  EXPECT_TRUE(table.Points().GetRow(9).TestFlag(Pos(107)));
  EXPECT_FALSE(table.Points().GetRow(9).TestFlag(Pos(106)));

  // Damaged counts: a negative one refuses the record, one past the record is clamped.
  EXPECT_EQ(CGasCollPressTable::kImportRefused, table.ImportRecordKind1(Bytes(Fixture("kind1_count_neg5.bin"))));
  EXPECT_EQ(0, table.Points().GetCount());
  EXPECT_EQ(0, table.GetAdsorptionCount());
  EXPECT_EQ(CGasCollPressTable::kImportDamaged, table.ImportRecordKind1(Bytes(Fixture("kind1_count5000.bin"))));
  EXPECT_EQ(1000, table.Points().GetCount());
  // A record cut short is never read past its end.
  EXPECT_EQ(CGasCollPressTable::kImportDamaged, table.ImportRecordKind1(Bytes(rec.substr(0, 16604 + 2 * 3))));
  EXPECT_EQ(3, table.Points().GetCount());
  EXPECT_EQ(CGasCollPressTable::kImportRefused, table.ImportRecordKind1(Bytes(rec.substr(0, 100))));
}

TEST_F(CollFixture, OlderRecordKinds2To4) {
  ASSERT_EQ(CGasCollPressTable::kImportOk, table.ImportRecordKind2(Bytes(Fixture("kind2_relative.bin")), 750));
  ASSERT_EQ(5, table.Points().GetCount());
  EXPECT_EQ(4, table.GetAdsorptionCount());
  EXPECT_NEAR(0.3f * 750.0, table.Points().GetRow(3).Value(0), 1e-9);
  EXPECT_EQ(10, table.Points().GetRow(3).Value(4));  // 2.5 / 0.25 g
  EXPECT_EQ(4, table.Points().GetRow(3).minutes);
  EXPECT_TRUE(table.Points().GetRow(0).TestFlag(Pos(103)) && table.Points().GetRow(0).TestFlag(Pos(104)));
  EXPECT_TRUE(table.Points().GetRow(1).TestFlag(Pos(105)));
  EXPECT_TRUE(table.Points().GetRow(2).TestFlag(Pos(106)));
  EXPECT_TRUE(table.Points().GetRow(3).TestFlag(Pos(107)));
  EXPECT_TRUE(table.Points().GetRow(4).TestFlag(Pos(100)));

  ASSERT_EQ(CGasCollPressTable::kImportOk, table.ImportRecordKind3(Bytes(Fixture("kind3.bin"))));
  EXPECT_NEAR(0.3f, table.Points().GetRow(3).Value(0), 1e-9);  // kind 3 never scales
  EXPECT_TRUE(table.Points().GetRow(1).TestFlag(Pos(103)));

  ASSERT_EQ(CGasCollPressTable::kImportOk, table.ImportRecordKind4(Bytes(Fixture("kind4.bin")), 750));
  EXPECT_EQ(5, table.GetAdsorptionCount());
  EXPECT_NEAR(0.3f, table.Points().GetRow(3).Value(0), 1e-9);  // not marked relative
  EXPECT_TRUE(table.Points().GetRow(2).TestFlag(Pos(108)));

  EXPECT_EQ(CGasCollPressTable::kImportDamaged, table.ImportRecordKind2(Bytes(Fixture("kind2_count5000.bin")), 750));
  EXPECT_EQ(CGasCollPressTable::kMaxKind2To4Points, table.Points().GetCount());
  EXPECT_EQ(CGasCollPressTable::kImportRefused, table.ImportRecordKind4(Bytes(std::string(100, '\0')), 1));
}

TEST(CollPressTable, OlderSampleRecordFile) {
  std::vector<uint8_t> buf;
  ReadOlderSampleRecord(buf, "/nonexistent/older.smp");
  ASSERT_EQ(3072u, buf.size());
  EXPECT_EQ(127, buf[0]);
  ReadOlderSampleRecord(buf, plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads/kind3.bin"));
  EXPECT_EQ(4, buf[0]);
  ReadOlderSampleRecord(buf, plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads/row_a.bin"));
  EXPECT_EQ(127, buf[0]);
}

}  // namespace

namespace {

TEST_F(CollFixture, ReflectionWalksThePointsRows) {
  table.FillFromLists({10, 20}, {0.1, 0.2}, {1, 2}, {4, 5}, 1);
  table.SetEnteredType(1);
  const NMeta::SMeta m = NMeta::Walk(table);
  ASSERT_EQ(3u, m.members.size());
  ASSERT_EQ(3u, m.members[0].members.size());            // rows, mode, entered flag
  ASSERT_EQ(2u, m.members[0].members[0].members.size());  // one record per row
  EXPECT_EQ(9u, m.members[0].members[0].members[1].members.size());
  EXPECT_EQ(CStr(u"2"), m.members[1].value);
  EXPECT_EQ(NGasCollPressTable::EnteredTypeText(1), m.members[2].text);
  EXPECT_EQ(CStr(10400u), NGasCollPressTable::EnteredTypeText(7));
}

}  // namespace
