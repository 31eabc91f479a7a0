// The user's tabular lists: the values proposed for new rows, the cell
// rules, the stored versions, and the reduction resampled at a list with
// the status that tells how the list met the data.
#include "porosimetry/reports/TabularDataSet.h"

#include <gtest/gtest.h>

#include <sstream>

#include "porosimetry/reports/PorosimetryTable.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/RecordBytes.h"

TEST(TabularList, ProposedValuesForNewRows) {
  CTabularDataSet set(CTabularDataSet::kPercents);
  CTabularList& l = *set.GetCurrentList();
  struct SCase {
    std::vector<double> values;
    size_t index;
    double want;
  };
  const std::vector<SCase> cases = {
      {{10, 20}, 2, 30}, {{10, 20}, 1, 15}, {{10, 20}, 0, 0},  // 2*10-20 = 0 is the percent minimum
      {{8}, 1, 16},      {{8}, 0, 4},       {{80}, 1, 100},    // 160 is out of range: the maximum
      {{}, 0, 0},
  };
  for (const SCase& c : cases) {
    l.values = c.values;
    EXPECT_DOUBLE_EQ(l.SuggestValue(c.index), c.want) << c.values.size() << " " << c.index;
  }
  // Before row 0 of a pressure list the minimum stands in for 0.
  CTabularDataSet p(CTabularDataSet::kPressures);
  p.GetCurrentList()->values = {10, 20};
  EXPECT_DOUBLE_EQ(p.GetCurrentList()->SuggestValue(0), NHgPoro::JaxtilPressureFmt().minimum);
}

TEST(TabularList, NewListsAndTheCellRules) {
  CTabularDataSet set;
  EXPECT_EQ(set.pressures->values, std::vector<double>{NHgPoro::JaxtilPressureFmt().defaultValue});
  EXPECT_EQ(set.poreSizes->values, std::vector<double>{NHgPoro::HGPoreSizeFmt().maximum / 10});
  CTabularList& l = *set.percents;
  l.values = {10, 20, 30};
  EXPECT_FALSE(l.ValidateCell(1, CStr(u"10")));
  EXPECT_FALSE(l.ValidateCell(1, CStr(u"30.0001")));  // shows as 30.00
  EXPECT_TRUE(l.ValidateCell(1, CStr(u"50"))) << "out of order is allowed";
  EXPECT_FALSE(l.ValidateCell(1, CStr(u"abc")));
  EXPECT_FALSE(l.ValidateCell(1, CStr(u"150")));
  EXPECT_FALSE(l.ValidateCell(5, CStr(u"15")));
  set.kind = CTabularDataSet::kNone;
  EXPECT_EQ(set.GetCurrentList(), nullptr);
}

TEST(TabularList, StoredListAndDataSetVersions) {
  using zadtest::CRecordBytes;
  const std::string list = CRecordBytes().U8(1).U16(3).F64(0).F64(1).F64(10).F64(100).Get();
  const std::string v2 = CRecordBytes().U8(2).U16(3).Raw(list).Raw(list).Raw(list).Get();
  const std::string v1 = CRecordBytes().U8(1).U16(1).Raw(list).Raw(list).Get();
  CTabularDataSet set;
  set.percents->values = {42};
  std::istringstream a(v1);
  ASSERT_TRUE(set.Load(a));
  EXPECT_EQ(set.kind, 1);
  EXPECT_EQ(set.poreSizes->values, (std::vector<double>{1, 10, 100}));
  EXPECT_EQ(set.percents->values, std::vector<double>{42}) << "a version-1 set leaves the percents";
  std::istringstream b(v2);
  ASSERT_TRUE(set.Load(b));
  EXPECT_EQ(set.kind, 3);
  EXPECT_EQ(set.percents->values, (std::vector<double>{1, 10, 100}));
  std::ostringstream os;
  ASSERT_TRUE(set.Save(os));
  EXPECT_EQ(os.str(), v2);
  std::istringstream cut(v2.substr(0, v2.size() - 3));
  EXPECT_FALSE(set.Load(cut));
}

class TabularResample : public zadtest::PoroSampleFixture {
 protected:
  void SetUp() override {
    PoroSampleFixture::SetUp();
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
    SetRuns({{{2, 0.0}, {20, 0.1}, {200, 0.3}, {2000, 0.5}, {20000, 0.6}},
             {{10000, 0.6}, {1000, 0.55}, {100, 0.5}, {10, 0.45}}});
    data = std::make_unique<CJaxtilPreparedData>(sample.get(), nullptr);
    ASSERT_TRUE(data->Compute(false));
  }
  std::vector<double> Pressures(const CJaxtilPreparedData& r, unsigned segment) {
    return Column(r, segment, CPorosityInfo::pressure);
  }
  std::unique_ptr<CJaxtilPreparedData> data;
};

TEST_F(TabularResample, StatusesOfTheListAgainstTheData) {
  struct SCase {
    const char* what;
    uint16_t kind;
    std::vector<double> values;
    uint16_t status;
  };
  const std::vector<SCase> cases = {
      {"inside the data only", 0, {20, 200}, 82},
      {"beyond both ends", 0, {1, 50, 100000}, 2},
      {"given high to low", 0, {100000, 50, 1}, 66},
      {"no list", 2, {1}, 33},
      {"an empty list", 0, {}, 33},
  };
  for (const SCase& c : cases) {
    CTabularDataSet set(c.kind);
    if (c.kind != 2) set.GetCurrentList()->values = c.values;
    CJaxtilPreparedData r(*data, set);
    EXPECT_EQ(r.GetStatus(), c.status) << c.what;
  }
  CJaxtilPreparedData none(sample.get(), nullptr);  // not computed
  CTabularDataSet set;
  CJaxtilPreparedData r(none, set);
  EXPECT_EQ(r.GetStatus(), none.GetStatus());
  EXPECT_FALSE(r.Compute(false));
}

TEST_F(TabularResample, IntrusionTakesTheRisingValuesAndExtrusionTheFalling) {
  CTabularDataSet set;
  set.pressures->values = {20, 100, 1000, 100000, 500, 50, 5};
  CJaxtilPreparedData r(*data, set);
  EXPECT_EQ(r.GetStatus(), 82) << "no record at the intrusion's first point";
  EXPECT_EQ(Pressures(r, 0), (std::vector<double>{20, 100, 1000, 20000}));
  // The extrusion's top was given by the intrusion: 500, 50 and its bottom.
  EXPECT_EQ(Pressures(r, 1), (std::vector<double>{500, 50, 10}));
  // Volumes between the points by the interpolation of the run, ends exact.
  const auto v = Column(r, 0, CPorosityInfo::cumVolume);
  EXPECT_NEAR(v[0], 0.1, 1e-6);
  EXPECT_GT(v[1], 0.1);
  EXPECT_LT(v[1], 0.3);
  EXPECT_NEAR(v[3], data->GetPoint(0, data->GetPointCount(0) - 1u).At(CPorosityInfo::cumVolume), 1e-6);
  // Compute fills the other columns but leaves the status.
  EXPECT_FALSE(r.Compute(false));
  EXPECT_GT(r.GetPoint(0, 1).At(CPorosityInfo::poreDiameter), 0);
}

TEST_F(TabularResample, PercentListFindsThePressuresOfItsPercents) {
  CTabularDataSet set(CTabularDataSet::kPercents);
  set.percents->values = {25, 50, 75};
  CJaxtilPreparedData r(*data, set);
  ASSERT_EQ(r.GetPointCount(0), 3);
  for (unsigned i = 0; i < 3; ++i) {
    double p = 0;
    data->InterpolateColumn(0, CPorosityInfo::cumVolumePercent, CPorosityInfo::pressure, set.percents->values[i], p);
    EXPECT_NEAR(r.GetPoint(0, i).At(CPorosityInfo::pressure), p, 1e-3 * p) << i;
  }
}

TEST_F(TabularResample, TableReportAtAListShowsItsNoteAndRows) {
  CPorosimetryTable table;
  table.dataDef = kTableTabularList;
  table.tabular.pressures->values = {20, 100, 1000};
  CReportPageData page(CStr(u"p"));
  table.BuildPage(0, *data, page, nullptr);
  bool note = false, rows = false;
  for (size_t i = 0; i < page.GetItemCount(); ++i) {
    auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i));
    if (!t) continue;
    if (t->GetColumnCount() == 2 && t->GetColumn(1)->GetCellText(0) == CStr(19660u)) note = true;
    if (t->GetColumnCount() == 6) {
      rows = true;
      EXPECT_EQ(t->GetColumn(0)->GetData()->GetNumbers(), (std::vector<double>{20, 100, 1000}));
    }
  }
  EXPECT_TRUE(note);
  EXPECT_TRUE(rows);
}
