#include "gasads/PressureTable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "adsorptive/MassSpecTable.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "gasads/GasAdsTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using gasadstest::Fixture;

namespace {

// 102 (the isotherm) takes no part in point selection: the table's list is 103, 105, 107.
struct TableFixture : ::testing::Test {
  TableFixture() { gasadstest::FillList(reports, {103, -102, 105, 107}); }
  CReportListBase reports;
};

std::string Save(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

TEST_F(TableFixture, ListHoldsOnlyThePointSelectionReports) {
  CPressureTable t(&reports);
  ASSERT_EQ(3, t.GetReportList().GetCount());
  EXPECT_EQ(2, t.GetReportList().IndexOfId(107));
  EXPECT_EQ(-1, t.GetReportList().IndexOfId(102));
}

TEST_F(TableFixture, EveryStoredVersionReads) {
  struct SCase {
    const char* file;
    bool older;  // versions 3 and 4: older row layout with a selection byte
    uint16_t entered;
  } cases[] = {
      {"table_v1.bin", false, 0}, {"table_v2.bin", false, 0}, {"table_v3.bin", true, 0}, {"table_v4.bin", true, 1},
      {"table_v5.bin", false, 1}, {"table_v6.bin", false, 1}, {"table_v7.bin", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Fixture(c.file);
    std::istringstream is(bytes + "T");
    CPressureTable t(&reports);
    ASSERT_TRUE(t.Load(is));
    // The tails of retired fields were skipped by their byte counts.
    EXPECT_EQ(static_cast<std::streamoff>(bytes.size()), static_cast<std::streamoff>(is.tellg()));
    ASSERT_EQ(3, t.GetCount());
    EXPECT_EQ(0, t.GetPressureMode());
    EXPECT_EQ(c.entered, t.GetEntered());
    EXPECT_EQ(0.10, t.GetRow(1).Value(1));
    EXPECT_EQ(3, t.GetRow(2).minutes);
    EXPECT_EQ(c.older, t.GetRow(0).IsSelected());
    // A start pressure of 0 becomes the target of the row before, in either layout.
    EXPECT_EQ(0.05, t.GetRow(1).startPressure);
    EXPECT_EQ(0.01, t.GetRow(0).startPressure);
    // Stored ids became bits of the table's list; 999 is no report of it.
    EXPECT_TRUE(t.GetRow(0).TestFlag(0));
    EXPECT_EQ(1u << 2, t.GetRow(2).GetFlags());
    EXPECT_EQ(0u, t.GetRow(1).GetFlags());

    // Written in the current form, read back and written again: byte-equal.
    const std::string first = Save(t);
    EXPECT_EQ(7, static_cast<uint8_t>(first[0]));
    std::istringstream back(first);
    CPressureTable again(&reports);
    ASSERT_TRUE(again.Load(back));
    const std::string v7 = Save(again);
    EXPECT_EQ(first, v7);
    std::istringstream back2(v7);
    CPressureTable third(&reports);
    ASSERT_TRUE(third.Load(back2));
    EXPECT_EQ(v7, Save(third));
    EXPECT_EQ(2, again.GetRow(2).GetReportIdCount());
    EXPECT_EQ(999, again.GetRow(2).GetReportId(1));
  }
}

TEST_F(TableFixture, DamagedOrNewerTablesFailCleanly) {
  {
    std::istringstream is(Fixture("table_v7_count_past_data.bin"));
    CPressureTable t(&reports);
    t.Add(CPressureData(1, 0.5, 2, 3, 4));
    EXPECT_FALSE(t.Load(is));
    EXPECT_EQ(0, t.GetCount());
    EXPECT_EQ(1, t.GetPressureMode());
  }
  {
    std::istringstream is(Fixture("table_v8.bin"));
    CPressureTable t(&reports);
    t.Add(CPressureData(1, 0.5, 2, 3, 4));
    EXPECT_FALSE(t.Load(is));
    EXPECT_EQ(1, t.GetCount());  // refused by its version: left as it was
  }
  for (size_t cut : {1, 5, 40, 150, 278}) {
    SCOPED_TRACE(cut);
    std::istringstream is(Fixture("table_v7.bin").substr(0, cut));
    CPressureTable t(&reports);
    EXPECT_FALSE(t.Load(is));
    EXPECT_EQ(0, t.GetCount());
  }
}

TEST_F(TableFixture, EmptyTableAndDefaultRow) {
  CPressureTableBase t(&reports);
  std::ostringstream os;
  ASSERT_TRUE(t.Write(os));
  EXPECT_EQ(2 + 2 + 66 + 2u, os.str().size());

  t.GetRow(t.GetCount()).ValueRef(1) = 0.5;  // out of range: the default row
  EXPECT_EQ(0.5, t.GetRow(7).Value(1));
  EXPECT_EQ(1, t.SetCount(1));
  EXPECT_EQ(0.5, t.GetRow(0).Value(1));
  EXPECT_EQ(1, t.SetPressureModeIfEmpty(0));
  t.RemoveAll();
  EXPECT_EQ(0, t.SetPressureModeIfEmpty(0));
  EXPECT_FALSE(t.RemoveAt(0));

  CPressureTable target(&reports);
  target.SetCount(2);
  target.Reset();
  EXPECT_EQ(1e-9, target.GetRow(1).Value(1));
  EXPECT_EQ(1e-5, target.GetRow(1).Value(3));
  EXPECT_EQ(1, target.GetPressureMode());
}

TEST_F(TableFixture, AssignmentPointsAndChannels) {
  CPressureTable t(&reports);
  t.Add(CPressureData(10, 0.1, 1.5, 2, 1));
  t.Add(CPressureData(20, 0.2, 2.5, 3, 2));
  t.SetCurrentIndex(0x102);
  EXPECT_EQ(2, t.GetRow(1).currentReportIndex);
  t.GetRow(1).SetFlag(2, true);
  EXPECT_TRUE(t.GetAssignment(1).IsAssigned());
  EXPECT_FALSE(t.GetAssignment(9).IsAssigned());
  std::vector<CQdPoint> pts;
  t.GetPoints(pts, 3);
  ASSERT_EQ(2u, pts.size());
  EXPECT_EQ(CQdPoint(20, 2.5), pts[1]);

  t.SetEntered(1);
  CPressureTable copy(&reports);
  copy.Assign(t);
  EXPECT_EQ(2, copy.GetCount());
  EXPECT_FALSE(copy.IsEntered());
  copy.AssignAll(t);
  EXPECT_TRUE(copy.IsEntered());

  SMassSpecTableEntry e;
  e.name = CStr(u"N2");
  t.GetChannels().Append(e);
  t.SyncChannels(CMassSpecList());
  EXPECT_EQ(0, t.GetChannels().GetCount());
}

// The gases an adsorptive names take their patterns from the program's
// library (MS-GAS.DEF in the data folder) by name: a gas the library lacks
// and a pattern without a signal give no channel, a channel the adsorptive
// no longer names goes.
struct LibraryFixture : TableFixture {
  struct Shell : CDocumentShell {
    CFileSpec GetDataDir() override { return dataDir; }
    CFileSpec dataDir;
  };
  void SetUp() override {
    CFileManager::Create(CStr(u"Zadoravo"));
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    ResetMassSpecTableForTests();
  }
  void TearDown() override {
    ResetMassSpecTableForTests();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
  }
  static SMassSpecTableEntry Named(const char16_t* name, double mass = 0, double intensity = 0) {
    SMassSpecTableEntry e;
    e.name = CStr(name);
    e.masses[0] = mass;
    e.intensities[0] = intensity;
    return e;
  }
  plat::testing::TempDir dir;
  std::shared_ptr<Shell> shell = std::make_shared<Shell>();
};

TEST_F(LibraryFixture, ChannelsTakeTheLibraryPatternsByName) {
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("MS-GAS.DEF"),
                                  "#\tname\tmasses\n"
                                  "N2\t14\t28\t29\t0\t0\t0\t0\t0\t0\t0\n"
                                  "7\t100\t0.8\t0\t0\t0\t0\t0\t0\t0\n"
                                  "Ar\t40\t20\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                  "100\t12\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                  "Dead\t40\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                  "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"),
            0);
  CPressureTable t(&reports);
  t.GetChannels().Append(Named(u"O2", 32, 100));
  CMassSpecList given;
  // The adsorptive's own numbers are not the pattern.
  for (const char16_t* name : {u"N2", u"Xe", u"Dead", u"Ar"}) given.Append(Named(name, 99, 50));
  t.SyncChannels(given);
  const CMassSpecList& c = t.GetChannels();
  ASSERT_EQ(c.GetCount(), 2);
  const int n2 = c.IndexOf(Named(u"N2")), ar = c.IndexOf(Named(u"Ar"));
  ASSERT_GE(n2, 0);
  ASSERT_GE(ar, 0);
  EXPECT_EQ(c.GetAt(n2).masses[0], 28) << "the library's pattern, strongest peak first";
  EXPECT_EQ(c.GetAt(n2).intensities[0], 100);
  EXPECT_NEAR(c.GetAt(n2).FractionAtMass(14), 7 / 107.8, 1e-12);
  EXPECT_EQ(c.GetAt(ar).masses[1], 20);
  EXPECT_LT(c.IndexOf(Named(u"O2")), 0);
  EXPECT_TRUE(CFileSpec::FromNative(dir.File("MS-GAS.DAT")).FileExists()) << "the program keeps its copy";
  // Synced again: one channel per gas.
  t.SyncChannels(given);
  EXPECT_EQ(t.GetChannels().GetCount(), 2);
}

TEST_F(TableFixture, ReportTablesHaveTheirColumns) {
  CPressureTable t(&reports);
  t.Add(CPressureData(10, 0.1, 1.5, 2, 1));
  CReportPageData page(CStr(u"p"));
  EXPECT_EQ(nullptr, t.BuildTableText(nullptr, nullptr, false, true, true));
  auto* item = dynamic_cast<CReportTableData*>(t.BuildTableText(&page, nullptr, false, true, true));
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(5u, item->GetColumnCount());
  t.SetPressureMode(0);
  auto* pts = dynamic_cast<CReportTableData*>(t.AddPointsTable(&page, nullptr, 0, true, true, false));
  ASSERT_NE(nullptr, pts);
  EXPECT_EQ(2u, pts->GetColumnCount());
  pts = dynamic_cast<CReportTableData*>(t.AddPointsTable(&page, nullptr, 0, true, true, true));
  ASSERT_NE(nullptr, pts);
  EXPECT_EQ(5u, pts->GetColumnCount());
  EXPECT_EQ(nullptr, t.AddPointsTable(&page, nullptr, 0, true, false, false));
}

}  // namespace

namespace {

TEST_F(TableFixture, SinglePointMarksOfKind1Records) {
  CReportListBase list;
  gasadstest::FillList(list, {103, 104, 105, 106, 107, 100});
  std::string rec = Fixture("kind1.bin");
  struct {
    uint8_t mode;
    int row;  // the row that gets the summary report's flag; -1 none
  } cases[] = {{0, -1}, {1, 7}, {2, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    rec[8334] = static_cast<char>(c.mode);
    CPressureTable t(&list);
    t.SetCount(10);
    t.FlagsFromRecordKind1({reinterpret_cast<const uint8_t*>(rec.data()), rec.size()});
    const uint32_t bit = static_cast<uint32_t>(t.GetReportList().IndexOfId(100));
    for (uint16_t r = 0; r < 10; ++r) EXPECT_EQ(r == c.row, t.GetRow(r).TestFlag(bit)) << r;
  }
  // A record too short for the marks: no flags, nothing read beyond it.
  CPressureTable t(&list);
  t.SetCount(10);
  t.FlagsFromRecordKind1({reinterpret_cast<const uint8_t*>(rec.data()), 8610});
  for (uint16_t r = 0; r < 10; ++r) EXPECT_EQ(0u, t.GetRow(r).GetFlags() & ~((1u << 3) | (1u << 4))) << r;
}

}  // namespace
