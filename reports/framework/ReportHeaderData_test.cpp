#include "reports/framework/ReportHeaderData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportStyles.h"

namespace {

CStr Cell(CReportTableData* t, size_t column, size_t row) { return t->GetColumn(column)->GetCellText(row); }
size_t Rows(CReportTableData* t, size_t column) { return t->GetColumn(column)->GetData()->GetCount(); }

class ReportHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A style file of our own making, so the header sees known defaults.
    SetStyleFilePath(CStr::FromUtf8(dir_.File("reportstyle.dta")));
    ResetReportStyleDataForTest();
    GetReportStyleData().header.logoFile = CStr::FromUtf8(dir_.File("missing.bmp"));
  }
  void TearDown() override {
    SetStyleFilePath(CStr(u"reportstyle.dta"));
    ResetReportStyleDataForTest();
  }
  plat::testing::TempDir dir_;
};

TEST_F(ReportHeaderTest, PartsAndTheirLayout) {
  CReportHeaderData h;
  const auto& parts = h.GetParts();
  ASSERT_EQ(8u, parts.size());
  EXPECT_EQ(h.GetLogo(), parts[0]);
  EXPECT_EQ(h.GetBanner(), parts[1]);
  EXPECT_EQ(h.GetPrepTable(), parts[7]);
  EXPECT_EQ((CRect4{75, 25, 775, 50}), h.GetRect());
  EXPECT_EQ((CRect4{325, 25, 525, 50}), h.GetLogo()->GetRect());
  EXPECT_FALSE(h.GetLogo()->IsFocusable());
  EXPECT_TRUE(h.GetCommentTable()->GetFlag3());
  EXPECT_EQ(10, h.GetCommentTable()->GetStyle());
  EXPECT_EQ(2, h.GetBanner()->GetStyle());
  EXPECT_EQ(1, h.GetBanner()->GetAlignment());
  EXPECT_FALSE(h.IsLogoShown());  // the style's logo file does not exist
  EXPECT_EQ(250, h.GetTopLine()->GetColumn(1)->width);
  EXPECT_EQ(2, h.GetTopLine()->GetColumn(3)->alignment);

  h.MoveTo(75, 100, true);
  EXPECT_EQ(100, h.GetTopLine()->GetRect().top);
  struct CCount : TUpdateViewBase<CReportDataItemBase> {
    std::vector<int> codes;
    void OnUpdate(int c) override { codes.push_back(c); }
  } obs;
  obs.Attach(&h);
  h.SetSize(h.GetRect().Width(), h.GetRect().Height(), true);  // unchanged, still told
  EXPECT_EQ((std::vector<int>{kUpdateResized}), obs.codes);
  h.SetSize(500, 80, false);
  EXPECT_EQ(500, h.GetTopLine()->GetRect().Width());
}

// A labelled pair or a value row with nothing to show is left out and what
// follows moves up; a value, however short, still prints; a pair with
// neither label nor value keeps its place as a gap.
TEST_F(ReportHeaderTest, EmptyValuesAreLeftOutOfTheHeader) {
  CReportHeaderData h;
  h.AddTextPair(CStr(u"Low End:"), CStr());
  h.AddTextPair(CStr(u"Mass:"), CStr(u"1.5 g"));
  h.AddIdTextPair(10346, CStr());
  h.AddTextPair(CStr(u"High End:"), CStr());
  h.AddTextPair(CStr(u"Stem:"), CStr(u"0"));
  h.AddTextPair(CStr(), CStr());
  h.AddTextPair(CStr(u"Angle:"), CStr(u"130"));
  ASSERT_EQ(2u, Rows(h.GetPairsTable(), 0));
  EXPECT_EQ(CStr(u"Mass:"), Cell(h.GetPairsTable(), 0, 0));
  EXPECT_EQ(CStr(u"1.5 g"), Cell(h.GetPairsTable(), 1, 0));
  EXPECT_EQ(CStr(u"Stem:"), Cell(h.GetPairsTable(), 2, 0));
  EXPECT_EQ(CStr(u"0"), Cell(h.GetPairsTable(), 3, 0));
  EXPECT_EQ(CStr(), Cell(h.GetPairsTable(), 0, 1)) << "the gap asked for";
  EXPECT_EQ(CStr(u"Angle:"), Cell(h.GetPairsTable(), 2, 1));
  EXPECT_EQ(2, h.GetPairLines());

  h.AddValueRow(CStr(u"Started:"), CStr());
  h.AddValueRow(CStr(u"Completed:"), CStr(u"today"));
  h.AddRow(CStr(u"Operator:"), CStr());
  ASSERT_EQ(2u, Rows(h.GetLabelTable(), 0));
  EXPECT_EQ(CStr(u"Completed:"), Cell(h.GetLabelTable(), 0, 0));
  EXPECT_EQ(CStr(u"Operator:"), Cell(h.GetLabelTable(), 0, 1)) << "a row the caller always wants";
}

TEST_F(ReportHeaderTest, LinesPairsCommentsAndPreparation) {
  CReportHeaderData h;
  h.SetProgramTitle(CStr(u"zadoravo"));
  EXPECT_EQ(CStr(u"zadoravo"), Cell(h.GetTopLine(), 0, 0));
  EXPECT_EQ(2u, Rows(h.GetTopLine(), 0));
  h.SetInstrumentLine(CStr(u"Analyser"), CStr(u"123"), 2, 0, CStr(u"V1"));
  EXPECT_EQ(CStr(u"Analyser"), Cell(h.GetTopLine(), 1, 0));
  EXPECT_EQ(CStr(u"V1  S/N: 123  Port 2"), Cell(h.GetTopLine(), 1, 1));
  h.SetPageNumber(3);
  EXPECT_EQ(CStr(u"Page 3"), Cell(h.GetTopLine(), 2, 0));
  h.AddFileRow(CStr(u"C:\\data\\a.smp"), CStr());
  EXPECT_EQ(CStr(u"File"), Cell(h.GetLabelTable(), 0, 0));

  for (int i = 0; i < 21; ++i) h.AddTextPair(CStr(u"L"), CStr::FromUtf8(std::to_string(i)));
  EXPECT_EQ(10, h.GetPairLines());
  EXPECT_EQ(10u, Rows(h.GetPairsTable(), 0));
  EXPECT_EQ(10u, Rows(h.GetPairsTable(), 3));
  EXPECT_EQ(CStr(u"19"), Cell(h.GetPairsTable(), 3, 9));  // the 20th completes the tenth line
  EXPECT_EQ(CStr(u"0"), Cell(h.GetPairsTable(), 1, 0));
  EXPECT_EQ(CStr(u"1"), Cell(h.GetPairsTable(), 3, 0));

  for (int i = 0; i < 8; ++i) h.AddCommentLine(CStr::FromUtf8(std::to_string(i)));
  EXPECT_EQ(7u, Rows(h.GetCommentTable(), 0));
  h.SetComments(CStr(u"dry"));
  EXPECT_EQ(CStr(u"Comment dry"), h.GetComments()->GetText());
  h.SetComments(CStr());
  EXPECT_EQ(CStr(), h.GetComments()->GetText());

  h.SetPrepColumns(3);
  ASSERT_EQ(3u, h.GetPrepTable()->GetColumnCount());
  EXPECT_EQ(233, h.GetPrepTable()->GetColumn(2)->width);
  EXPECT_EQ(1, h.GetPrepTable()->GetColumn(0)->alignment);
  EXPECT_EQ(CStr(u"TablePrepCol0"), h.GetPrepTable()->GetColumn(0)->GetTitleText(false));
  h.AddPrepCell(1, CStr(u"x"));
  h.AddPrepCell(3, CStr(u"out of range"));  // ignored
  h.AddPrepCell(-1, CStr(u"out of range"));
  EXPECT_EQ(1u, Rows(h.GetPrepTable(), 1));
}

TEST_F(ReportHeaderTest, BannerAndLogoFromTheStyle) {
  CReportHeaderData plain;
  plain.SetBanner(CStr());
  EXPECT_FALSE(plain.IsBannerShown());
  EXPECT_FALSE(plain.IsLogoShown());
  plain.ApplyStyleDefaults();  // no longer applies
  EXPECT_FALSE(plain.IsBannerShown());

  std::ofstream(dir_.File("logo.bmp"), std::ios::binary) << "BMxx";
  auto& style = GetReportStyleData().header;
  style.logoFile = CStr::FromUtf8(dir_.File("logo.bmp"));
  style.logoWidth = 2.0;
  style.logoHeight = 0.5;
  style.showLogo = true;
  style.showBanner = false;
  CReportHeaderData h;
  EXPECT_TRUE(h.IsLogoShown());
  EXPECT_FALSE(h.IsBannerShown());
  EXPECT_EQ((CRect4{325, 25, 525, 75}), h.GetLogo()->GetRect());
}

TEST_F(ReportHeaderTest, AFrozenHeaderTakesNoMoreLinesAndNoStyleDefaults) {
  CReportHeaderData h;
  h.SetProgramTitle(u"program");
  h.SetPageNumber(1);
  h.AddRow(u"File", u"a.smp");
  const CStr page = Cell(h.GetTopLine(), 2, 0);
  h.Freeze();
  EXPECT_TRUE(h.IsFrozen());
  h.SetProgramTitle(u"other");
  h.SetInstrumentLine(u"Analyzer", u"7", 1, 2, CStr());
  h.SetPageNumber(9);
  h.AddRow(u"Operator", u"Lab");
  h.AddFileRow(u"b.smp", CStr());
  h.AddTextPair(u"a", u"b");
  h.AddIdPair(10345, 10346);
  h.SetComments(u"note");
  h.AddCommentLine(u"line");
  h.SetPrepColumns(2);
  h.AddPrepCell(0, u"x");
  h.SetBanner(u"banner");
  EXPECT_EQ(CStr(u"program"), Cell(h.GetTopLine(), 0, 0));
  EXPECT_EQ(CStr(), Cell(h.GetTopLine(), 1, 0));
  EXPECT_EQ(page, Cell(h.GetTopLine(), 2, 0));
  EXPECT_EQ(1u, Rows(h.GetLabelTable(), 0));
  EXPECT_EQ(0u, Rows(h.GetPairsTable(), 0));
  EXPECT_TRUE(h.GetComments()->GetText().IsEmpty());
  EXPECT_EQ(0, h.GetCommentLines());
  EXPECT_EQ(0, h.GetPrepColumns());
  EXPECT_FALSE(h.IsBannerSet());
  // A style that now shows the banner leaves it hidden.
  const bool shown = h.IsBannerShown();
  GetReportStyleData().header.showBanner = !shown;
  h.ApplyStyleDefaults();
  EXPECT_EQ(shown, h.IsBannerShown());
}

TEST(ReportHeaderComments, LongComments) {
  CStr five(u"a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_FALSE(IsLongReportComment(five));
  EXPECT_FALSE(IsLongReportComment(five + u"\r\n"));  // an empty last piece does not count
  EXPECT_TRUE(IsLongReportComment(five + u"\r\nf"));
  EXPECT_TRUE(IsLongReportComment(CStr(std::u16string(400, u'x'))));
  EXPECT_FALSE(IsLongReportComment(CStr(std::u16string(399, u'x'))));
  CReportPageData page(CStr(u"p"));
  CReportTableData* t = AddReportCommentsTable(CStr(u"long"), page);
  EXPECT_EQ(CStr(u"Comments"), t->GetTitleText());
  EXPECT_EQ(500, t->GetColumn(0)->width);
  EXPECT_EQ(CStr(u"long"), Cell(t, 0, 0));
}

TEST(ReportDateTime, StoredFormAndConversions) {
  CReportDateTime cleared;
  EXPECT_EQ(0, cleared.ToTime());
  EXPECT_TRUE(cleared.IsZero());
  std::tm jan{};
  jan.tm_mday = 1;
  jan.tm_year = 70;
  EXPECT_TRUE(CReportDateTime::FromTm(jan).IsUnset());

  CReportDateTime t = CReportDateTime::FromTime(1700000000);
  EXPECT_FALSE(t.IsUnset());
  std::ostringstream os;
  t.Write(os);
  ASSERT_EQ(18u, os.str().size());
  CReportDateTime back;
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Read(is));
  EXPECT_EQ(t, back);
  EXPECT_EQ(1700000000, back.ToTime());
  std::istringstream shortRead(os.str().substr(0, 10));
  CReportDateTime untouched = t;
  EXPECT_FALSE(untouched.Read(shortRead));
  EXPECT_EQ(t, untouched);

  // The fixed patterns, whatever the locale.
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 7;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  CReportDateTime fixed = CReportDateTime::FromTime(static_cast<int64_t>(std::mktime(&tm)));
  EXPECT_EQ(CStr(u"03/05/2024 14:07:09"), fixed.FormatFixed());
  EXPECT_FALSE(fixed.Format().IsEmpty());
  EXPECT_EQ(fixed.GetDateText() + u" " + fixed.GetTimeText(), fixed.Format());

  // Nothing to convert: the empty text, no exception.
  CReportDateTime bad;
  bad.Set(CReportDateTime::kYear, -32000);
  bad.Set(CReportDateTime::kDay, 1);
  EXPECT_EQ(CStr(), bad.FormatFixed());
  CReportDateTime zero;
  EXPECT_EQ(CStr(), zero.FormatFixed());
}

}  // namespace
