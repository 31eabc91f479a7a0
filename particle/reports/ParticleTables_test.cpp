#include "particle/reports/ParticleTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/CumulativeVsSize.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

using namespace NPartlib;

std::shared_ptr<CBasePreparedTestData> Prepared(const std::vector<double>& sizes, const std::vector<double>& values) {
  CCumulativeVsSize table(3);
  table.Assign(3, values, sizes);
  return CBasePreparedTestData::CreateFromTable(table, 1.0);
}

// Three tests that reach the fraction 0.5 at 1, 2 and 6 µm.
CPreparedData HalfAt1And2And6() {
  CPreparedData data;
  for (double s : {1.0, 2.0, 6.0}) data.AddTest(Prepared({0.5, s, 10}, {1.0, 0.5, 0.0}));
  return data;
}

// Three tests with 0.1, 0.2 and 0.6 of their mass coarser than the standard
// class boundary 40.
CPreparedData CoarserAtBoundary40() {
  const double b = CStdClassTable::Boundaries().GetValue(40);
  CPreparedData data;
  for (double v : {0.1, 0.2, 0.6}) data.AddTest(Prepared({0.5, b, 10}, {1.0, v, 0.0}));
  return data;
}

std::vector<CReportTableData*> Tables(const CReportPageData& page) {
  std::vector<CReportTableData*> got;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<CReportTableData*>(it->get())) got.push_back(t);
  return got;
}

std::vector<CStr> Texts(const CReportPageData& page) {
  std::vector<CStr> got;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<CReportTextData*>(it->get())) got.push_back(t->GetText());
  return got;
}

struct SChoiceScope {
  SChoiceScope(CUnitSelection::Ptr s, int choice) : sel(std::move(s)), before(sel->GetCurrent()) { sel->Select(choice); }
  ~SChoiceScope() { sel->Select(before); }
  CUnitSelection::Ptr sel;
  int before;
};

double Number(const CStr& text) { return std::stod(text.ToUtf8()); }

TEST(ParticleTables, SpreadColumnsOverThreeTestsShowTheMeanAndTheSampleDeviation) {
  CPreparedData data = HalfAt1And2And6();
  CPartReportOpt options;
  options.SetTestSelection(10);

  // The cumulative table: the low size at 0.5 is 1, 2 and 6 µm.
  CCumulativeTable cumulative(options, nullptr);
  cumulative.GetValues() = CCumulativeList({0.5, 0.0});
  cumulative.GetColumns().Set({CRowVariable(2, 0), CRowVariable(2, 1)});
  CReportPageData page(CStr(u"t"));
  cumulative.BuildDataPage(data, page, nullptr);
  auto tables = Tables(page);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0]->GetColumnCount(), 2u);
  EXPECT_NEAR(Number(tables[0]->GetColumn(0)->GetCellText(0)), 3.0, 1e-3);
  EXPECT_NEAR(Number(tables[0]->GetColumn(1)->GetCellText(0)), std::sqrt(7.0), 1e-3);

  // The standard class table: the row starting at the boundary 40 holds
  // the coarser fractions 0.1, 0.2 and 0.6.
  CPreparedData boundary = CoarserAtBoundary40();
  CStdClassTable classes(options, nullptr);
  classes.GetColumns().Set({CRowVariable(2, 0), CRowVariable(4, 0), CRowVariable(4, 1)});
  CReportPageData page2(CStr(u"s"));
  classes.BuildDataPage(boundary, page2, nullptr);
  tables = Tables(page2);
  ASSERT_EQ(tables.size(), 1u);
  const auto& low = tables[0]->GetColumn(0);
  ASSERT_GT(low->GetData()->GetCount(), 41u);
  EXPECT_NEAR(Number(low->GetCellText(40)), CStdClassTable::Boundaries().GetValue(40), 1e-3);
  EXPECT_NEAR(Number(tables[0]->GetColumn(1)->GetCellText(40)), 0.3, 1e-3);
  EXPECT_NEAR(Number(tables[0]->GetColumn(2)->GetCellText(40)), std::sqrt(7.0) / 10, 1e-3);
  {
    // Shown as fractions finer, the value is mirrored and belongs to the
    // row that ends at the boundary 40 (finer than its high diameter); its
    // spread is not mirrored.
    SChoiceScope finer(UnitSelection_Cumulative(), 7);
    CReportPageData page3(CStr(u"m"));
    classes.BuildDataPage(boundary, page3, nullptr);
    tables = Tables(page3);
    EXPECT_NEAR(Number(tables[0]->GetColumn(0)->GetCellText(39)), CStdClassTable::Boundaries().GetValue(39), 1e-3);
    EXPECT_NEAR(Number(tables[0]->GetColumn(1)->GetCellText(39)), 0.7, 1e-3);
    EXPECT_NEAR(Number(tables[0]->GetColumn(2)->GetCellText(39)), std::sqrt(7.0) / 10, 1e-3);
  }
}

TEST(ParticleTables, ColumnsMessagesAndAlignment) {
  CPreparedData data;
  data.AddTest(Prepared({1, 2, 4, 8}, {1.0, 0.7, 0.2, 0.0}));
  CPreparedData none;
  CPartReportOpt options;
  options.GetReferenceList().GetEditable(0)->File = CFileSpec(CStr(u"/nonexistent/reference.SMP"));
  const struct {
    const char* name;
    CPreparedData* data;
    std::vector<CRowVariable> columns;
    size_t tableColumns;
    std::vector<unsigned> messages;
  } cases[] = {
      {"all empty", &data, {CRowVariable(), CRowVariable()}, 0, {16603}},
      {"gaps keep slot order", &data, {CRowVariable(), CRowVariable(5, 0), CRowVariable(), CRowVariable(4, 0)}, 2, {}},
      {"missing reference", &data, {CRowVariable(2, 0), CRowVariable(6, 0), CRowVariable(4, 0)}, 2, {16600}},
      {"missing limits", &data, {CRowVariable(7, 0), CRowVariable(4, 0)}, 1, {16601, 16602}},
      {"no data", &none, {CRowVariable(4, 0)}, 0, {16604}},
  };
  for (const auto& c : cases) {
    CSizeTable table(options, nullptr);
    table.GetColumns().Columns() = c.columns;
    CReportPageData page(CStr(u"p"));
    table.BuildDataPage(*c.data, page, nullptr);
    const auto tables = Tables(page);
    ASSERT_EQ(tables.size(), c.tableColumns ? 1u : 0u) << c.name;
    if (c.tableColumns) {
      EXPECT_EQ(tables[0]->GetColumnCount(), c.tableColumns) << c.name;
    }
    const auto texts = Texts(page);
    for (unsigned id : c.messages)
      EXPECT_NE(std::find(texts.begin(), texts.end(), CStr(id)), texts.end()) << c.name << " " << id;
    if (std::string(c.name) == "missing reference") {
      // The path follows the message, and the stored columns are unchanged.
      EXPECT_NE(std::find(texts.begin(), texts.end(), CFileSpec(CStr(u"/nonexistent/reference.SMP")).GetDisplayPath()),
                texts.end());
      EXPECT_EQ(table.GetColumns().Columns().size(), 3u);
      EXPECT_EQ(options.GetRefFile().GetLockCount(), 0u);
    }
    if (c.messages.empty()) {
      EXPECT_TRUE(texts.empty()) << c.name;
    }
  }

  // Sieve designations are left-aligned, every other column right-aligned.
  CSieveTable sieves(options, nullptr);
  CReportPageData page(CStr(u"s"));
  sieves.BuildDataPage(data, page, nullptr);
  const auto tables = Tables(page);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0]->GetColumnCount(), 5u);
  EXPECT_EQ(tables[0]->GetColumn(0)->alignment, 0);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(tables[0]->GetColumn(i)->alignment, 2);
  // Without selected sieves, the rows of the whole standard sieve table.
  EXPECT_EQ(tables[0]->GetColumn(0)->GetData()->GetCount(), CSelectedSieves::GetStdSieveTable()->GetCount());
}

TEST(ParticleTables, OutOfRangeNoteNamesTheFractionsTheCurveDoesNotReach) {
  CPreparedData data;
  data.AddTest(Prepared({1, 2, 4}, {0.9, 0.5, 0.0}));
  CPartReportOpt options;
  CCumulativeTable table(options, nullptr);
  table.GetValues() = CCumulativeList({0.95, 0.85});
  table.GetColumns().Set({CRowVariable(2, 0)});
  CReportPageData page(CStr(u"c"));
  table.BuildDataPage(data, page, nullptr);
  const auto texts = Texts(page);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].Find(DCumulativeValue(0.95).Format()), -1) << texts[0].ToUtf8();
  EXPECT_EQ(texts[0].Find(DCumulativeValue(0.85).Format()), -1) << texts[0].ToUtf8();
  SChoiceScope finer(UnitSelection_Cumulative(), 7);
  const CStr mirrored = GetOutOfRangeNote(data, 9, 3, {0.95, 0.85});
  EXPECT_NE(mirrored.Find(DCumulativeValue(0.05).Format()), -1) << mirrored.ToUtf8();
}

TEST(ParticleTables, ColumnRecordsOfBothVersionsAndDamagedOnes) {
  // Version 1: u16 count, u16, a skipped variable, then the variables; the
  // older variable form without the marker holds an i16 type.
  std::ostringstream v1;
  v1.put(1);
  zad::WriteLE<uint16_t>(v1, 2);
  zad::WriteLE<uint16_t>(v1, 0);
  zad::WriteLE<int16_t>(v1, 3);
  zad::WriteLE<uint16_t>(v1, 0);
  zad::WriteLE<int16_t>(v1, 16);
  zad::WriteLE<uint16_t>(v1, 0);
  v1.put(char(0xE0));
  zad::WriteLE<int32_t>(v1, 4);
  zad::WriteLE<uint16_t>(v1, 1);
  CTableColumns columns;
  std::istringstream in1(v1.str());
  ASSERT_TRUE(columns.Load(in1));
  ASSERT_EQ(columns.Columns().size(), 2u);
  EXPECT_TRUE(columns.Columns()[1].Equals(CRowVariable(4, 1)));

  // Version 2 written and read back.
  std::ostringstream v2;
  ASSERT_TRUE(columns.Save(v2));
  EXPECT_EQ(static_cast<uint8_t>(v2.str()[0]), 2);
  CTableColumns back;
  std::istringstream in2(v2.str());
  ASSERT_TRUE(back.Load(in2));
  EXPECT_TRUE(back.Columns()[0].Equals(CRowVariable(16, 0)));

  // A table converts the class-mean phi size and settling velocity of older
  // files to those of the low size.
  CPartReportOpt options;
  CSizeTable table(options, nullptr);
  table.GetColumns().Set({CRowVariable(16, 0), CRowVariable(17, 0), CRowVariable(17, 1)});
  std::ostringstream body;
  ASSERT_TRUE(table.Write(body));
  CSizeTable read(options, nullptr);
  std::istringstream bin(body.str());
  ASSERT_TRUE(read.Read(bin));
  const auto& got = read.GetColumns().Columns();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].Equals(CRowVariable(18, 0)));
  EXPECT_TRUE(got[1].Equals(CRowVariable(19, 0)));
  EXPECT_TRUE(got[2].Equals(CRowVariable(17, 1)));
  EXPECT_EQ(read.GetSizes().GetCount(), 29u);

  // A cut inner record and a count beyond the bytes fail the read.
  const std::string full = v2.str();
  for (const std::string& bad : {full.substr(0, full.size() - 3), std::string("\x02\xff\xff\xff\x7f", 5)}) {
    CTableColumns c;
    std::istringstream is(bad);
    EXPECT_FALSE(c.Load(is));
  }
}

TEST(ParticleTables, OptionsTableListsEverySlot) {
  CPartReportOpt options;
  CStdClassTable table(options, nullptr);
  CReportPageData page(CStr(u"o"));
  table.BuildOptionsTable(page, true, nullptr);
  const auto tables = Tables(page);
  ASSERT_EQ(tables.size(), 1u);
  // Eight column slots, "none" slots included, then sorting and trimming.
  EXPECT_EQ(tables[0]->GetColumn(0)->GetData()->GetCount(), 10u);
  CSizeTable sizes(options, nullptr);
  CReportPageData page2(CStr(u"o2"));
  sizes.BuildOptionsTable(page2, true, nullptr);
  const auto two = Tables(page2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1]->GetColumn(0)->GetData()->GetCount(), 29u);
}

}  // namespace
