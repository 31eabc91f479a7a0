#include "documents/RecordDescription.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <functional>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/TimeDate.h"
#include "documents/testing/TestRecords.h"
#include "documents/testing/TestSample.h"
#include "platform/testing/TestSupport.h"

namespace {

using namespace NMeta;

struct SLayer {
  double depth = 2.5;
  CStr gas = u"N2";
};
struct SCell {
  CStr name = u"Cell 1";
  SLayer layer;
};
struct SRecord {
  CStr name = u"Alumina";
  double mass = 1.5;
  SCell cell;
  std::vector<double> points{1, 2};
};

// A sample with one reflected value of its own, described through its
// run-time type while held as a plain record.
class CReflectedSample : public samptest::CTestSample {
 public:
  using CTestSample::CTestSample;
  double mass = 0.25;
};

void RegisterTypes() {
  Register<SLayer>({MakeMemberMeta(SMemberLabel(u"Depth"), &SLayer::depth),
                    MakeMemberMeta(SMemberLabel(u"Gas"), &SLayer::gas)});
  Register<SCell>({MakeMemberMeta(SMemberLabel(u"Name"), &SCell::name),
                   MakeMemberMeta(SMemberLabel(u"Layer"), &SCell::layer)});
  Register<SRecord>({MakeMemberMeta(SMemberLabel(u"Name"), &SRecord::name),
                     MakeMemberMeta(SMemberLabel(u"Mass"), &SRecord::mass),
                     MakeMemberMeta(SMemberLabel(u"Cell"), &SRecord::cell),
                     MakeVectorMemberMeta(SMemberLabel(u"Points"), &SRecord::points,
                                          [](int i) { return CStr(boost::wformat(L"Point %d") % (i + 1)); })});
  Register<CReflectedSample>({MakeMemberMeta(SMemberLabel(u"Mass"), &CReflectedSample::mass)});
  Register<doctest::CTestRecord>({MakeMemberMeta(SMemberLabel(u"Value"), &doctest::CTestRecord::value)});
}

class RecordDescriptionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterTypes(); }
};

TEST_F(RecordDescriptionTest, TreeSeparatesLeavesFromGroups) {
  CRecordDescription d = CRecordDescription::Of(SRecord{});
  ASSERT_EQ(d.leaves.size(), 2u);
  EXPECT_EQ(d.leaves[0].label.Std(), u"Name");
  EXPECT_EQ(d.leaves[0].id.Std(), u"Alumina");
  EXPECT_EQ(d.leaves[0].value.Std(), u"\"Alumina\"");
  EXPECT_EQ(d.leaves[1].id.Std(), u"1.5");
  ASSERT_EQ(d.groups.size(), 2u);
  EXPECT_EQ(d.groups[0].label.Std(), u"Cell");
  ASSERT_EQ(d.groups[0].groups.size(), 1u);
  EXPECT_EQ(d.groups[0].groups[0].leaves.size(), 2u);
  EXPECT_EQ(d.groups[1].leaves.size(), 2u);
}

TEST_F(RecordDescriptionTest, ChangeLines) {
  struct {
    const char* what;
    std::function<void(SRecord&)> edit;
    std::u16string expected;
  } cases[] = {
      {"nothing changed", [](SRecord&) {}, u""},
      {"top-level leaf", [](SRecord& r) { r.mass = 2; }, u"Mass: 1.5 changed to 2\r\n"},
      {"text leaf shows its quoted text", [](SRecord& r) { r.name = u"Silica"; },
       u"Name: \"Alumina\" changed to \"Silica\"\r\n"},
      {"nested groups: each label once, indented by level",
       [](SRecord& r) {
         r.cell.layer.depth = 3;
         r.cell.layer.gas = u"Ar";
       },
       u"Cell\r\n  Layer\r\n    Depth: 2.5 changed to 3\r\n    Gas: \"N2\" changed to \"Ar\"\r\n"},
      {"outer group label written before its own leaf, not again for the inner group",
       [](SRecord& r) {
         r.cell.name = u"Cell 2";
         r.cell.layer.depth = 3;
       },
       u"Cell\r\n  Name: \"Cell 1\" changed to \"Cell 2\"\r\n  Layer\r\n    Depth: 2.5 changed to 3\r\n"},
      {"member only in the new description", [](SRecord& r) { r.points.push_back(5); },
       u"Points\r\nAdded: Point 3\r\n  Point 3: 5\r\n"},
      {"member only in the snapshot", [](SRecord& r) { r.points.pop_back(); },
       u"Points\r\nRemoved: Point 2\r\n  Point 2: 2\r\n"},
  };
  const CRecordDescription before = CRecordDescription::Of(SRecord{});
  for (const auto& c : cases) {
    SRecord r;
    c.edit(r);
    EXPECT_EQ(DescribeChanges(before, CRecordDescription::Of(r)).Std(), c.expected) << c.what;
  }
}

TEST_F(RecordDescriptionTest, AGroupOnOneSideOnlyIsNotTold) {
  CRecordDescription before = CRecordDescription::Of(SRecord{});
  CRecordDescription after = before;
  after.groups.push_back(after.groups[0]);
  EXPECT_TRUE(DescribeChanges(before, after).IsEmpty());
  EXPECT_TRUE(DescribeChanges(after, before).IsEmpty());
}

// A table of values whose pressures follow the user's pressure unit.
const CFmtNum& TablePressureFmt() {
  static const CFmtNum f(0, 1e6, 0, SNumFormatSpec{0, 3}, SNumFormatSpec{0, 3}, UT_GasPressure());
  return f;
}
class DTablePressure : public TFormattedNumeric<double> {
 public:
  explicit DTablePressure(double v = 0) : TFormattedNumeric(&TablePressureFmt(), v) {}
};
struct STablePoint {
  DTablePressure pressure;
  double dosed = 0;
  CStr note;
};
struct STableRecord {
  CStr name = u"Isotherm";
  std::vector<STablePoint> points;
  std::vector<double> plain{1, 2};
};

class KeptDescriptionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Register<STablePoint>({MakeMemberMeta(SMemberLabel(u"Pressure"), &STablePoint::pressure),
                           MakeMemberMeta(SMemberLabel(u"Dosed"), &STablePoint::dosed),
                           MakeMemberMeta(SMemberLabel(u"Note"), &STablePoint::note)});
    Register<STableRecord>(
        {MakeMemberMeta(SMemberLabel(u"Name"), &STableRecord::name),
         MakeValueVectorMemberMeta(SMemberLabel(u"Points"), &STableRecord::points,
                                   [](int i) { return CStr(boost::wformat(L"%d ") % (i + 1)); }),
         MakeVectorMemberMeta(SMemberLabel(u"Plain"), &STableRecord::plain,
                              [](int i) { return CStr(boost::wformat(L"%d ") % (i + 1)); })});
  }
  void SetUp() override { UnitSelection_GasPressure()->Select(34); }
  void TearDown() override { UnitSelection_GasPressure()->Select(32); }
  static STableRecord Record(int n) {
    STableRecord r;
    for (int i = 0; i < n; ++i) r.points.push_back({DTablePressure(100.0 * (i + 1)), 0.5 * i, CStr(u"p")});
    return r;
  }
};

TEST_F(KeptDescriptionTest, TellsTheChangesOfADescriptionMadeAtOnce) {
  struct {
    const char* what;
    int points;
    std::function<void(STableRecord&)> edit;
  } cases[] = {
      {"nothing changed", 3, [](STableRecord&) {}},
      {"a point's pressure", 3, [](STableRecord& r) { r.points[1].pressure = DTablePressure(250); }},
      {"a point's text and a plain value", 3,
       [](STableRecord& r) {
         r.points[2].note = u"q";
         r.plain[0] = 7;
       }},
      {"a point added", 3, [](STableRecord& r) { r.points.push_back({DTablePressure(900), 4, CStr()}); }},
      {"a point removed", 3, [](STableRecord& r) { r.points.pop_back(); }},
      {"the table emptied", 3, [](STableRecord& r) { r.points.clear(); }},
      {"a table that was empty filled", 0, [](STableRecord& r) { r.points.push_back({DTablePressure(5), 1, CStr()}); }},
      {"a change beside the table", 2, [](STableRecord& r) { r.name = u"Desorption"; }},
  };
  for (const auto& c : cases) {
    STableRecord r = Record(c.points);
    const CRecordDescription atOnce = CRecordDescription::Of(r);
    CRecordDescription kept = CRecordDescription::KeptOf(r);
    EXPECT_EQ(kept.IsComplete(), c.points == 0) << c.what;
    c.edit(r);
    const CRecordDescription now = CRecordDescription::Of(r);
    const CStr expected = DescribeChanges(atOnce, now);
    EXPECT_EQ(DescribeChanges(kept, now).Std(), expected.Std()) << c.what;
    kept.Complete();
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_EQ(DescribeChanges(kept, now).Std(), expected.Std()) << c.what;
    // Points added or removed at the end are groups on one side only: not told.
    const std::string what = c.what;
    EXPECT_EQ(expected.IsEmpty(), what == "nothing changed" || what == "a point added" || what == "a point removed")
        << c.what;
  }
}

TEST_F(KeptDescriptionTest, ATableKeptReadsInTheUnitsOfItsTime) {
  STableRecord r = Record(3);
  const CRecordDescription atOnce = CRecordDescription::Of(r);  // mmHg
  CRecordDescription kept = CRecordDescription::KeptOf(r);
  UnitSelection_GasPressure()->Select(32);  // the user changes to kPa before the point is edited
  r.points[0].pressure = DTablePressure(120);
  const CRecordDescription now = CRecordDescription::Of(r);
  const CStr expected = DescribeChanges(atOnce, now);
  ASSERT_NE(expected.Std().find(u"100.000 mmHg"), std::u16string::npos) << expected.ToUtf8();
  kept.Complete();
  EXPECT_EQ(DescribeChanges(kept, now).Std(), expected.Std());
  // The user's choice stands afterwards.
  EXPECT_EQ(UnitSelection_GasPressure()->GetCurrent(), 32);
}

class SampleLogRecordingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterTypes(); }
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    InstallDocumentShell(std::make_shared<CDocumentShell>());
    time.SetNow();
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
  CTimeDate time;
};

TEST_F(SampleLogRecordingTest, ChangesGoIntoTheLogSignedOnceAndTheSnapshotMovesOn) {
  CReflectedSample s(Spec("a.smp"), HRX_EDIT);
  CCoordSubset& record = s;
  CRecordDescription snapshot = CRecordDescription::Of(record);
  ASSERT_EQ(snapshot.leaves.size(), 1u);  // described as its run-time type
  const size_t before = s.GetSampleLog()->GetItems().size();

  EXPECT_TRUE(RecordChangesInSampleLog(record, snapshot, CStr(u"Dana Weiss"), time));
  EXPECT_EQ(s.GetSampleLog()->GetItems().size(), before);  // nothing changed, nothing logged

  s.mass = 0.5;
  EXPECT_TRUE(RecordChangesInSampleLog(record, snapshot, CStr(u"Dana Weiss"), time));
  const auto& items = s.GetSampleLog()->GetItems();
  ASSERT_EQ(items.size(), before + 1);
  // The trailing line end is trimmed; the signature line keeps its own.
  EXPECT_EQ(items.back().GetText().Std(), u"Changed by Dana Weiss:\r\nMass: 0.25 changed to 0.5");
  EXPECT_EQ(items.back().GetTime(), time);

  // Saved again without further edits: the first change is not logged twice.
  EXPECT_TRUE(RecordChangesInSampleLog(record, snapshot, CStr(u"Dana Weiss"), time));
  EXPECT_EQ(s.GetSampleLog()->GetItems().size(), before + 1);
}

TEST_F(SampleLogRecordingTest, ARecordThatIsNotASampleIsRefused) {
  doctest::CTestRecord r(Spec("r.dat"), HRX_EDIT);
  CRecordDescription snapshot = CRecordDescription::Of(r);
  r.value = 7;
  EXPECT_FALSE(RecordChangesInSampleLog(r, snapshot, CStr(u"Dana Weiss"), time));
}

}  // namespace
