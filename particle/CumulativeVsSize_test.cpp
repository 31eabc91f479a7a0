#include "particle/CumulativeVsSize.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

TEST(CumulativeVsSize, StoredFormsReadAndRewriteCurrent) {
  // Version 1 with basis 0 (mass in old files), sizes in the old list form.
  CRecordBytes v1;
  v1.U8(1).U16(0).U8(1).U16(2).Raw(std::string(8, '\0')).F64(1.0).F64(2.0).U8(2).U32(2).F64(1.0).F64(0.0);
  std::istringstream is(v1.Get());
  CCumulativeVsSize table(2);
  ASSERT_TRUE(table.Load(is));
  EXPECT_EQ(table.GetBasis(), 3);
  EXPECT_EQ(table.GetSizeList().Values(), (std::vector<double>{1.0, 2.0}));
  CRecordBytes v2;
  v2.U8(2).U16(3).U8(2).U32(2).F64(1.0).F64(2.0).U8(2).U32(2).F64(1.0).F64(0.0);
  std::ostringstream os;
  ASSERT_TRUE(table.Save(os));
  EXPECT_EQ(os.str(), v2.Get());

  const std::string whole = v2.Get();
  for (size_t cut = 1; cut < whole.size(); cut += 5) {
    std::istringstream shortIs(whole.substr(0, cut));
    CCumulativeVsSize damaged;
    EXPECT_FALSE(damaged.Load(shortIs)) << cut;
  }
  std::istringstream newer(CRecordBytes().U8(3).Raw(whole.substr(1)).Get());
  EXPECT_FALSE(CCumulativeVsSize().Load(newer));
}

TEST(CumulativeVsSize, ChangeBasisReweightsClasses) {
  CCumulativeVsSize two;
  two.Assign(3, {1.0, 0.0}, {1.0, 2.0});
  ASSERT_TRUE(two.ChangeBasis(2, true));
  EXPECT_EQ(two.GetCumulativeList()->Values(), (std::vector<double>{1.0, 0.0}));

  // Mass -> number by hand: class means sqrt(2) and sqrt(8), weights
  // 2^-1.5 and 8^-1.5, half the mass in each class.
  CCumulativeVsSize three;
  three.Assign(3, {1.0, 0.5, 0.0}, {1.0, 2.0, 4.0});
  ASSERT_TRUE(three.ChangeBasis(2, true));
  const double w0 = std::pow(2.0, -1.5), w1 = std::pow(8.0, -1.5);
  EXPECT_NEAR(three.GetCumulativeList()->GetValue(1), 1.0 - w0 / (w0 + w1), 1e-12);
  EXPECT_EQ(three.GetBasis(), 2);

  // No fraction anywhere: nothing non-finite comes in.
  CCumulativeVsSize flat;
  flat.Assign(3, {0.0, 0.0, 0.0}, {1.0, 2.0, 4.0});
  EXPECT_FALSE(flat.ChangeBasis(2, true));
  for (double v : flat.GetCumulativeList()->Values()) EXPECT_TRUE(std::isfinite(v));

  CCumulativeVsSize plain;
  plain.Assign(1, {1.0, 0.2}, {1.0, 2.0});
  plain.ChangeBasis(0, false);
  EXPECT_EQ(plain.GetBasis(), 3);
  EXPECT_EQ(plain.GetCumulativeList()->Values(), (std::vector<double>{1.0, 0.2}));
}

TEST(CumulativeVsSize, AddPointKeepsListsParallel) {
  CCumulativeVsSize t;
  EXPECT_EQ(t.AddPoint(DParticleSize(20.0), DCumulativeValue(0.2)), 0);
  EXPECT_EQ(t.AddPoint(DParticleSize(10.0), DCumulativeValue(0.9)), 0);
  EXPECT_EQ(t.AddPoint(DParticleSize(10.00001), DCumulativeValue(0.5)), -1);
  EXPECT_EQ(t.GetCumulativeList()->Values(), (std::vector<double>{0.9, 0.2}));
  t.SetDefault();
  EXPECT_EQ(t.GetSizeList().Values(), (std::vector<double>{0.1, 0.2}));
}

TEST(CumulativeVsSize, ClassTableRowsSplitAndTrim) {
  struct SCase {
    std::vector<double> values;
    bool trim;
    unsigned first, last;
    std::array<unsigned, 3> perPair;
  };
  const SCase cases[] = {
      {{1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4}, false, 0, 6, {3, 2, 2}},
      {{1, 1, 1, 0.5, 0, 0}, true, 2, 4, {1, 1, 1}},
      {{1, 1, 1, 0.5, 0, 0}, false, 0, 5, {2, 2, 2}},
      {{0, 0, 0, 0}, true, 0, 0, {0, 0, 0}},
      {{0.5}, true, 0, 0, {1, 0, 0}},
      {{}, true, 0, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto rows = NPartlib::ClassTableRows(c.values, c.trim);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.last, c.last);
    EXPECT_EQ((std::array<unsigned, 3>{rows.perPair[0], rows.perPair[1], rows.perPair[2]}), c.perPair);
  }
}

namespace {

// The columns' row counts and first cells of the one table a call adds.
struct STableSeen {
  std::vector<size_t> rows;
  std::vector<CStr> first;
};

template <class Add>
STableSeen AddedTable(Add add) {
  CReportModel model(CStr(u"Sample"));
  auto page = model.AddPage(CStr(u"Sample"));
  add(page.get());
  STableSeen seen;
  for (size_t i = 0; i < page->GetItemCount(); ++i) {
    auto* t = dynamic_cast<const CReportTableData*>(page->GetItem(i));
    if (!t) continue;
    for (uint16_t c = 0; c < t->GetColumnCount(); ++c) {
      const size_t n = t->GetColumn(c)->GetData()->GetCount();
      seen.rows.push_back(n);
      seen.first.push_back(n ? t->GetColumn(c)->GetCellText(0) : CStr());
    }
  }
  return seen;
}

}  // namespace

TEST(CumulativeVsSize, ClassAndSieveTables) {
  struct SCase {
    const char* what;
    std::vector<double> stored;
    bool trim;
    std::vector<size_t> rows;
  };
  const SCase cases[] = {
      {"seven rows over three pairs", {1, 0.9, 0.8, 0.6, 0.4, 0.2, 0}, false, {3, 3, 2, 2, 2, 2}},
      {"constant ends keep one row", {1, 1, 1, 0.5, 0, 0}, true, {1, 1, 1, 1, 1, 1}},
      {"nothing but one value lists nothing", {0, 0, 0, 0}, true, {0, 0, 0, 0, 0, 0}},
  };
  for (const SCase& c : cases) {
    std::vector<double> sizes;
    for (size_t i = 0; i < c.stored.size(); ++i) sizes.push_back(1.0 + static_cast<double>(i));
    CCumulativeVsSize table;
    table.Assign(3, c.stored, sizes);
    const STableSeen seen =
        AddedTable([&](CReportPageData* page) { table.AddClassTable(page, nullptr, c.trim, CFormattedText(CStr(u"T"))); });
    EXPECT_EQ(seen.rows, c.rows) << c.what;
  }
  // Largest size first: the trimmed table starts at index 4 (size 5).
  CCumulativeVsSize trimmed;
  trimmed.Assign(3, {1, 1, 1, 0.5, 0, 0}, {1, 2, 3, 4, 5, 6});
  const STableSeen seen =
      AddedTable([&](CReportPageData* page) { trimmed.AddClassTable(page, nullptr, true, CFormattedText(CStr(u"T"))); });
  // A number a spreadsheet takes as one: no padding, the unit in the title.
  EXPECT_EQ(seen.first[0], DParticleSize().GetFmt().Format(5.0));

  // The sieve table names the selected sieves and "***" for other sizes.
  CSelectedSieves sieves;
  sieves.Reset();  // every fifth standard sieve
  CCumulativeVsSize sieved;
  ASSERT_GT(sieves.GetCount(), 0u);
  sieved.Assign(3, {1, 0.5}, {sieves.GetValue(0), 7.5});
  const STableSeen rows = AddedTable(
      [&](CReportPageData* page) { sieved.AddSieveTable(page, nullptr, false, CFormattedText(), sieves); });
  ASSERT_EQ(rows.rows, (std::vector<size_t>{2, 2, 2}));
  EXPECT_EQ(rows.first[0], sieves.GetName(0));
  EXPECT_EQ(rows.first[1], DParticleSize().GetFmt().Format(sieves.GetValue(0)));
}

TEST(CumulativeVsSize, ResampledAtOtherSizes) {
  // A curve read at sieve openings: between two points linear in the log of
  // the size, 1 below the first point and 0 above the last; a size that
  // shows alike to one already taken is left out.
  CCumulativeVsSize table;
  table.Assign(3, {1, 0.7, 0.3, 0}, {1, 2, 4, 8});
  // Between the points the value is the prepared curve's, as every report
  // reads it.
  const double between = NPartlib::CBasePreparedTestData::CreateFromTable(table, 1.0)->InterpolateAtSize(3, 3.0);
  EXPECT_LT(between, 0.7);
  EXPECT_GT(between, 0.3);
  CParticleSizeList at(std::vector<double>{0.5, 1, 3, 8, 16});
  table.ResampleAt(at);
  ASSERT_EQ(table.GetCount(), 5u);
  const double expected[] = {1, 1, between, 0, 0};
  for (unsigned i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(table.GetSizeList().GetValue(i), at.GetValue(i));
    EXPECT_NEAR(table.GetCumulativeList()->GetValue(i), expected[i], 1e-9) << i;
  }
  EXPECT_EQ(table.GetBasis(), 3);

  CCumulativeVsSize alike;
  alike.Assign(1, {1, 0.5, 0}, {1, 2, 4});
  const CParticleSizeList twice(std::vector<double>{2, 2.0000001, 3});
  alike.ResampleAt(twice);
  EXPECT_EQ(alike.GetCount(), 2u);
  EXPECT_EQ(alike.GetBasis(), 1) << "the basis stays";
  EXPECT_EQ(alike.GetCumulativeList()->GetCount(), 2u);
}

TEST(CumulativeVsSize, ShownSenseIsTheOneItsLabelNames) {
  // Stored values are the fraction coarser: the choice that shows them as
  // they are is labelled coarser, the one that shows 1 minus them finer;
  // likewise for sieves, retained and passing.
  CCumulativeVsSize table;
  table.Assign(3, {1, 0.8, 0}, {1, 2, 4});
  const int32_t before = UnitSelection_Cumulative()->GetCurrent();
  struct SCase {
    int32_t choice;
    double shown;
    const char* label;
    const char* unit;
    const char* sieveUnit;
  };
  for (const SCase& c : {SCase{6, 0.8, "coarser", "coarser", "retained"}, SCase{7, 0.2, "finer", "finer", "passing"}}) {
    UnitSelection_Cumulative()->Select(c.choice);
    EXPECT_NEAR(table.GetCumulative(1).GetValue(), c.shown, 1e-12) << c.choice;
    EXPECT_NE(UnitSelection_Cumulative()->GetChoiceLabel().ToUtf8().find(c.label), std::string::npos) << c.choice;
    EXPECT_NE(UT_Cumulative().GetLabel().ToUtf8().find(c.unit), std::string::npos) << c.choice;
    EXPECT_NE(UT_Cumulative_Sieve().GetLabel().ToUtf8().find(c.sieveUnit), std::string::npos) << c.choice;
  }
  UnitSelection_Cumulative()->Select(before);
}
