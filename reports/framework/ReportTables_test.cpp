#include "reports/framework/ReportTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <cmath>
#include <limits>

#include "reports/framework/testing/ReportTestSupport.h"

namespace {

using reporttest::SPressure;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

CStr Cell(const CReportTableData& t, size_t column, size_t row) { return t.GetColumn(column)->GetCellText(row); }

TEST(DataSetColumn, KindsBlanksAndExtremes) {
  auto c = CDataSetColumn::Create();
  c->AddBlank();
  EXPECT_EQ(CDataSetColumn::kText, c->GetKind());
  ASSERT_EQ(1u, c->GetCount());
  EXPECT_EQ(CStr(u" "), c->GetTexts()[0].GetText());
  EXPECT_EQ(0.0, c->GetMax());

  auto n = CDataSetColumn::Create();
  n->SetNumbers({3, kNaN, 7});
  EXPECT_EQ(7.0, n->GetMax());
  EXPECT_EQ(3.0, n->GetMin());
  n->AddBlank();
  EXPECT_EQ(4u, n->GetCount());
  EXPECT_TRUE(std::isnan(n->GetNumbers()[3]));
  n->SetNumbers({kNaN, 3});
  // A NaN first cell is answered as it is: callers that scale skip NaN.
  EXPECT_TRUE(std::isnan(n->GetMax()));
  EXPECT_TRUE(std::isnan(n->GetMin()));
  n->Clear();
  EXPECT_EQ(0.0, n->GetMax());
  EXPECT_EQ(CDataSetColumn::kEmpty, n->GetKind());
}

TEST(TableColumnInfo, CellsTitlesAndTheMirrorLink) {
  SPressure p;
  CReportTableData table;
  auto data = CDataSetColumn::Create();
  data->SetNumbers({30, kNaN});
  auto col = table.AddColumn(CStr(u"Pressure"), data);
  col->SetFormat(*p.format);
  EXPECT_EQ(CStr(u"30.00"), col->GetCellText(0));
  EXPECT_EQ(CStr(), col->GetCellText(1));
  EXPECT_TRUE(std::isnan(col->GetCellValue(1)));
  EXPECT_EQ(CStr(u"Pressure \u0008(mmHg)"), col->GetTitleText(true));
  EXPECT_EQ(CStr(u"Pressure"), col->GetTitleText(false));
  // A title that names the unit itself gets it a second time: a column whose
  // format shows the unit is titled without it.
  col->SetTitle(CFormattedText(CStr(u"Pressure (mmHg)")));
  EXPECT_EQ(CStr(u"Pressure (mmHg) \u0008(mmHg)"), col->GetTitleText(true));
  col->SetTitle(CFormattedText(UnitColumnTitle(CStr(u"Pressure (%s)"))));
  EXPECT_EQ(CStr(u"Pressure \u0008(mmHg)"), col->GetTitleText(true));
  for (const auto& [format, title] : std::vector<std::pair<const char16_t*, const char16_t*>>{
           {u"Pressure (%s)", u"Pressure"},
           {u"Absolute Pressure (%1%)", u"Absolute Pressure"},
           {u"%1%/Q (%2%)", u"%1%/Q"},
           {u"1/[V(p\u00B0/p - 1)] (%s)", u"1/[V(p\u00B0/p - 1)]"},
           {u"Ln(%1%)", u"Ln"},
           {u"Time", u"Time"},
           {u"(%s) first", u" first"}})
    EXPECT_EQ(UnitColumnTitle(CStr(format)), CStr(title)) << CStr(format).ToUtf8();
  col->SetTitle(CFormattedText(CStr(u"Pressure")));
  col->SetTitle(CFormattedText(CStr(u"Pressure")));
  col->SetFixedFormat(1);
  EXPECT_EQ(CStr(u"Pressure"), col->GetTitleText(true));  // no unit label
  EXPECT_EQ(CStr(u"30.0"), col->GetCellText(0));

  auto cumulative = CUnitSelection::Create(CStr(u"TestCumulative"), {{5, 0}, {6, 0}});
  cumulative->Select(6);
  col->SetMirrorLink(cumulative, 6, 100);
  EXPECT_EQ(CStr(u"70.0"), col->GetCellText(0));
  EXPECT_EQ(70.0, col->GetCellValue(0));
  cumulative->Select(5);
  EXPECT_EQ(CStr(u"30.0"), col->GetCellText(0));

  auto texts = CDataSetColumn::Create();
  texts->AddText(CStr(u"old"));
  auto tc = table.AddColumn(CStr(u"T"), texts);
  tc->SetCellText(0, CStr(u"new"));
  EXPECT_EQ(CStr(u"new"), tc->GetCellText(0));
  EXPECT_EQ(CStr(), tc->GetCellText(5));  // out of range: nothing, no crash

  // CellTextIs answers as GetCellText compared: plain and empty texts, texts
  // with codes and values, numbers, empty numbers, rows out of range.
  auto value = std::make_unique<CFmtNum>(*p.format);
  CFormattedText withValue(CStr(u"at {%0%}"));
  withValue.AddValue(value.get(), 12.5);
  CFormattedText valueNoCode(CStr(u"plain"));
  valueNoCode.AddValue(value.get(), 1.0);
  texts->AddText(withValue);
  texts->AddText(CStr());
  texts->AddText(valueNoCode);
  texts->AddText(CStr(u"{%not a code"));
  for (CTableColumnInfo* column : {col.get(), tc.get()}) {
    for (size_t row = 0; row < 8; ++row) {
      const std::u16string shown = column->GetCellText(row).Std();
      EXPECT_TRUE(column->CellTextIs(row, shown)) << row;
      for (const std::u16string& other : {std::u16string(), shown + u" ", std::u16string(u"new"), std::u16string(u"at ")})
        if (other != shown) { EXPECT_FALSE(column->CellTextIs(row, other)) << row; }
    }
  }
  EXPECT_NE(std::u16string(u"at {%0%}"), tc->GetCellText(1).Std());
}

TEST(ReportTableData, OptionTableShapeAndNotifications) {
  CReportTableData t;
  EXPECT_FALSE(t.GetFlag1());
  EXPECT_TRUE(t.GetFlag3());
  t.SetShowColumnTitles(false);
  auto a = CDataSetColumn::Create(), b = CDataSetColumn::Create();
  a->AddText(CStr(u"x"));
  b->AddText(CStr(u"y"));
  t.AddColumn(CStr(), a);
  auto second = t.AddColumn(CStr(), b);
  EXPECT_TRUE(t.IsOptionTable());
  second->shown = false;
  EXPECT_FALSE(t.IsOptionTable());
  second->shown = true;
  b->AddNumber(1);
  EXPECT_FALSE(t.IsOptionTable());
  b->AddText(CStr(u"z"));
  t.AddColumn(CStr(), CDataSetColumn::Create());
  EXPECT_FALSE(t.IsOptionTable());

  struct CCount : TUpdateViewBase<CReportDataItemBase> {
    int n = 0;
    void OnUpdate(int) override { ++n; }
  } obs;
  obs.Attach(&t);
  t.SetShowTitle(true);  // unchanged
  EXPECT_EQ(0, obs.n);
  t.SetShowTitle(false);
  EXPECT_EQ(1, obs.n);
  t.SetFlag3(false);
  t.SetFoldRows(false);  // unchanged
  EXPECT_FALSE(t.GetFlag3());
  t.SetFoldRows(true);
  EXPECT_TRUE(t.GetFlag3());
  t.SetFlag3(false);
  t.SetFoldRows(false);
  EXPECT_FALSE(t.GetFlag3());
  EXPECT_EQ(3, obs.n);
}

TEST(ReportTextData, HeightForLines) {
  struct SCase {
    unsigned size, lines;
    int height;
  };
  for (const SCase& c : {SCase{10, 1, 23}, SCase{10, 2, 45}, SCase{10, 3, 68}, SCase{20, 1, 33}, SCase{16, 1, 28}}) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(c.height, ReportTextHeightForLines(c.size, c.lines));
  }
  CReportTextData text;
  text.SetRect(CRect4{75, 0, 774, 0}, false);
  text.SetHeightForLines(2);  // style 1: size 13 by default
  EXPECT_EQ(700, text.GetRect().Width());
  EXPECT_EQ(ReportTextHeightForLines(13, 2), text.GetRect().Height());
}

TEST(ReportOptionsTable, RowsColumnsAndLabelsOff) {
  CReportPageData page(CStr(u"p"));
  CReportOptionsTable t(&page, CFormattedText(CStr(u"Options")), 75, 775);
  CReportTableData* item = t.GetItem();
  EXPECT_EQ(1u, page.GetItemCount());
  EXPECT_EQ((CRect4{75, 0, 775, 50}), item->GetRect());
  EXPECT_FALSE(item->GetShowColumnTitles());
  t.AddTextRow(CStr(u"Label"), CStr(u"Value"));
  ASSERT_EQ(2u, item->GetColumnCount());
  EXPECT_EQ(350, item->GetColumn(0)->width);
  EXPECT_EQ(2, item->GetColumn(0)->alignment);
  EXPECT_EQ(350, item->GetColumn(1)->width);
  EXPECT_EQ(0, item->GetColumn(1)->alignment);
  t.AddBoolRow(10348, false);
  t.AddIntRow(10348, 5, u"points");
  t.AddIntRow(10348, 5, nullptr);
  t.AddNumberRow(10348, 2, 3.14159, u"g");
  t.AddNumberRow(10348, 1, 2.25, nullptr);
  t.AddNumberWithErrorRow(10348, 2, 1.5, 0.25, nullptr);
  t.AddBlankRow();
  EXPECT_EQ(CStr(u"Value"), Cell(*item, 1, 0));
  EXPECT_EQ(CStr(10349u), Cell(*item, 1, 1));
  EXPECT_EQ(CStr(u"5 points"), Cell(*item, 1, 2));
  EXPECT_EQ(CStr(u"5"), Cell(*item, 1, 3));
  EXPECT_EQ(CStr(u"3.14 g"), Cell(*item, 1, 4));
  EXPECT_EQ(CStr(u"2.2 "), Cell(*item, 1, 5).Left(4));
  EXPECT_EQ(CStr(u"1.50 \u00B1 0.25 "), Cell(*item, 1, 6));
  EXPECT_EQ(CStr(u"  "), Cell(*item, 0, 7));
  EXPECT_TRUE(item->IsOptionTable());

  auto off = CReportOptionsTable::CreateWithLabels(false, &page, CFormattedText(CStr(u"x")), 75, 775);
  off->AddTextRow(CStr(u"a"), CStr(u"b"));
  off->AddIdRow(10348, CStr(u"c"));
  off->AddBoolRow(10348, true);
  off->AddNumberRow(10348, 0, 4, nullptr);
  for (size_t r = 0; r < 4; ++r) EXPECT_EQ(CStr(10347u), Cell(*off->GetItem(), 0, r));
  EXPECT_FALSE(off->GetItem()->GetShowTitle());
  EXPECT_EQ(CStr(10348u), Cell(*off->GetItem(), 1, 2));
}

TEST(ReportOptionsTable, ValueRowsWithUnitsAndChaining) {
  SPressure p;
  CReportPageData page(CStr(u"p"));
  CReportOptionsTable first(&page, CFormattedText(), 75, 775);
  CReportOptionsTable second(&page, CFormattedText(), 75, 775);
  AddReportValueRow(second, CStr(u"P"), TFormattedNumeric<double>(p.format.get(), 10.0), nullptr);
  AddReportValueRow(second, CStr(u"P"), TFormattedNumeric<double>(p.format.get(), 10.0), u"abs.");
  second.AddValueWithErrorRow(CStr(u"E"), TFormattedNumeric<double>(p.format.get(), 10.0),
                              TFormattedNumeric<double>(p.format.get(), 0.5), nullptr);
  CReportTableData* item = second.GetItem(first.GetItem());
  EXPECT_EQ(CStr(u"10.00 mmHg"), Cell(*item, 1, 0));
  EXPECT_EQ(CStr(u"10.00 abs."), Cell(*item, 1, 1));
  EXPECT_EQ(CStr(u"10.00 \u00B1 0.50 mmHg"), Cell(*item, 1, 2));
  // A suffix follows the value's one blank as it is given, blanks of its own
  // and all.
  CReportPageData other(CStr(u"q"));
  CReportOptionsTable third(&other, CFormattedText(), 75, 775);
  AddReportValueRow(third, CStr(u"P"), TFormattedNumeric<double>(p.format.get(), 10.0), u" abs.");
  third.AddNumberRow(10348, 1, 2.5, u"  g");
  third.AddIntRow(10348, 5, u" points");
  third.AddValueWithErrorRow(CStr(u"E"), TFormattedNumeric<double>(p.format.get(), 10.0),
                             TFormattedNumeric<double>(p.format.get(), 0.5), u" %");
  EXPECT_EQ(CStr(u"10.00  abs."), Cell(*third.GetItem(), 1, 0));
  EXPECT_EQ(CStr(u"2.5   g"), Cell(*third.GetItem(), 1, 1));
  EXPECT_EQ(CStr(u"5  points"), Cell(*third.GetItem(), 1, 2));
  EXPECT_EQ(CStr(u"10.00 \u00B1 0.50  %"), Cell(*third.GetItem(), 1, 3));
  EXPECT_EQ(first.GetItem(), item->GetAnchor());
  EXPECT_EQ(12, item->GetVertGap());
  page.LayoutPage();
  EXPECT_EQ(first.GetItem()->GetRect().bottom + 1 + 12, item->GetRect().top);

  // Built without a page, the caller takes the item over.
  CReportOptionsTable loose(nullptr, CFormattedText(), 75, 775);
  loose.AddTextRow(CStr(u"a"), CStr(u"b"));
  auto owned = loose.TakeItem();
  ASSERT_TRUE(owned);
  page.AddItem(std::move(owned));
  EXPECT_EQ(3u, page.GetItemCount());
}

// Rows whose numbers are rendered when the table is drawn: a unit switch
// after the rows were built changes unit and digits (one more decimal for the
// kPa decade).
TEST(ReportOptionsTable, UncertaintyAndRangeRowsFollowTheDisplayUnit) {
  SPressure p;
  CReportPageData page(CStr(u"p"));
  CReportOptionsTable table(&page, CFormattedText(), 75, 775);
  const auto v = [&](double x) { return TFormattedNumeric<double>(p.format.get(), x); };
  table.AddValueWithErrorRow(CStr(u"A"), v(12.4567), v(0.0123), nullptr);
  table.AddValueWithErrorRow(CStr(u"B"), v(12.4567), v(0.0123), u"%");
  table.AddFormattedRangeRow(CStr(u"C"), v(0.05), v(0.30), nullptr);
  table.AddFormattedRangeRow(CStr(u"D"), v(0.05), v(0.30), u"");
  table.AddValueWithErrorRowById(999999, v(1), v(0), nullptr);
  CReportTableData* item = table.GetItem();
  struct Row {
    const char16_t* label;
    const char16_t* mmHg;
    const char16_t* kPa;
  } rows[] = {
      {u"A", u"12.46 \u00B1 0.01 mmHg", u"1.661 \u00B1 0.002 kPa"},
      {u"B", u"12.46 \u00B1 0.01 %", u"1.661 \u00B1 0.002 %"},
      {u"C", u"0.05 to 0.30 mmHg", u"0.007 to 0.040 kPa"},
      {u"D", u"0.05 to 0.30 ", u"0.007 to 0.040 "},
      {u"", u"1.00 \u00B1 0.00 mmHg", u"0.133 \u00B1 0.000 kPa"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(CStr(rows[i].label), Cell(*item, 0, i)) << i;
    EXPECT_EQ(CStr(rows[i].mmHg), Cell(*item, 1, i)) << i;
  }
  p.selection->Select(reporttest::kIdKPa);
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(CStr(rows[i].kPa), Cell(*item, 1, i)) << i;
}

// The format a column needs to show a value as the quantity would.
TEST(FormattedNumeric, DisplayFormatResolvesAutomaticNotationPerValue) {
  SNumFormatSpec autoSpec{0, 5, 2, 999, 0.1, 3};
  const CFmtNum automatic(NoUnits(), autoSpec, autoSpec);
  SNumFormatSpec sci{0, 2, 1};
  const CFmtNum scientific(NoUnits(), sci, sci);
  struct Case {
    const CFmtNum* fmt;
    double value;
    int notation, decimals;
  } cases[] = {
      {&automatic, 0, 0, 5},      {&automatic, 12.3456, 0, 5}, {&automatic, 1234.5, 1, 3},
      {&automatic, 999, 1, 3},    {&automatic, 0.1, 1, 3},     {&automatic, -0.5, 0, 5},
      {&scientific, 12.0, 1, 2},
  };
  for (const Case& c : cases) {
    const SNumFormatSpec got = TFormattedNumeric<double>(c.fmt, c.value).GetDisplayFormat();
    EXPECT_EQ(got.notation, c.notation) << c.value;
    EXPECT_EQ(got.decimals, c.decimals) << c.value;
  }
}

TEST(ReportStdTable, ColumnsWidthsAndIndices) {
  CReportPageData page(CStr(u"p"));
  CReportStdTable eight(&page, CFormattedText(CStr(u"t")), 8, 75, 775);
  EXPECT_EQ(87, eight.GetColumn(0)->width);
  EXPECT_EQ(87, eight.GetColumn(7)->width);
  EXPECT_TRUE(eight.GetItem()->GetShowColumnTitles());
  EXPECT_EQ(700, eight.GetItem()->GetWidth());
  CReportStdTable three(&page, CFormattedText(CStr(u"t")), 3, 75, 775);
  EXPECT_EQ(100, three.GetColumn(2)->width);
  three.AddColumnNumber(3, 1.0);  // index N: nothing
  three.AddColumnNumbers(1, {});
  three.AddColumnText(0, CStr(u"a"));
  three.AddColumnNumber(1, 2.5);
  three.AddColumnNumbers(2, {1, 2});
  EXPECT_EQ(CDataSetColumn::kNumber, three.GetColumn(1)->GetData()->GetKind());
  EXPECT_EQ(2u, three.GetColumn(2)->GetData()->GetCount());
  three.AddBlankRow();
  EXPECT_EQ(2u, three.GetColumn(0)->GetData()->GetCount());
  EXPECT_EQ(CStr(u" 2.50"), three.GetColumn(1)->GetCellText(0));  // width 5 by default
  EXPECT_EQ(CStr(), three.GetColumn(1)->GetCellText(1));
  three.SetColumnTitle(1, CFormattedText(CStr(u"Mass")));
  three.RightAlignColumn(1);
  EXPECT_EQ(CStr(u"Mass"), three.GetColumn(1)->GetTitleText(false));
  EXPECT_EQ(2, three.GetColumn(1)->alignment);
  three.ClearTableData();
  EXPECT_EQ(0u, three.GetColumn(2)->GetData()->GetCount());

  auto untitled = CReportStdTable::CreateTitled(false, &page, CFormattedText(CStr(u"t")), 2, 75, 775);
  EXPECT_EQ(CStr(u" "), untitled->GetItem()->GetTitleText());
  EXPECT_FALSE(untitled->GetItem()->GetShowColumnTitles());
}

TEST(PlainNumberFormat, GrowsOnDemandAndKeepsItsEntries) {
  const CFmtNum& three = GetPlainNumberFormat(3);
  const CFmtNum& one = GetPlainNumberFormat(1);
  EXPECT_EQ(&three, &GetPlainNumberFormat(3));
  EXPECT_EQ(CStr(u"2.500"), three.Format(2.5));
  EXPECT_EQ(CStr(u"2.5"), one.Format(2.5));
  // More decimals than a double carries are still written as asked.
  EXPECT_EQ(CStr(u"0.10000000000000000555"), GetPlainNumberFormat(20).Format(0.1));
  EXPECT_EQ(CStr(u"2.5000000000000000"), GetPlainNumberFormat(16).Format(2.5));
  EXPECT_EQ(&GetPlainNumberFormat(340), &GetPlainNumberFormat(1000000000)) << "a damaged count makes no more";
}

}  // namespace
