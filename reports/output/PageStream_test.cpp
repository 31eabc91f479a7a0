#include "reports/output/PageStream.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/ReportPrintTestSupport.h"

using printtest::OutputFixture;

TEST(PageStreamEncoding, Windows1252WithCrLfAndAQuestionMarkForTheRest) {
  struct SCase {
    std::u16string in;
    std::string out;
  };
  const SCase cases[] = {
      {u"a\tb\n", "a\tb\r\n"},
      {u"77 \u00B0C", "77 \xB0" "C"},
      {u"\u00B5m\u00B2/g cm\u00B3", "\xB5m\xB2/g cm\xB3"},
      {u"\u20AC \u2013 \u2122", "\x80 \x96 \x99"},
      {u"\u03B1-s \u212B", "?-s ?"},
      {u"\U0001F600x", "?x"},
      {u"", ""},
  };
  for (const SCase& c : cases) EXPECT_EQ(EncodePageStreamText(c.in), c.out);
}

class PageStreamTest : public OutputFixture {};

TEST_F(PageStreamTest, TablesOnlyTabSeparatedInPageOrder) {
  CReportModel model(CStr(u"Report"));
  auto first = model.AddPage(CStr(u"Results"));
  CReportTableData* t = first->AddTable();
  auto c1 = CDataSetColumn::Create();
  auto c2 = CDataSetColumn::Create();
  auto c3 = CDataSetColumn::Create();
  c1->AddText(CStr(u"a"));
  c1->AddText(CStr(u"d"));
  c2->AddText(CStr(u"b"));
  c2->AddText(CStr(u"e"));
  c3->AddText(CStr(u"c"));
  c3->AddText(CStr(u"f"));
  t->AddColumn(u"One", c1);
  t->AddColumn(u"Two", c2);
  t->AddColumn(u"Three", c3);
  t->SetRect(CRect4{75, 0, 775, 100}, false);
  CReportGraphData* g = first->AddGraph(t, 75, 775);
  ASSERT_NE(g, nullptr);
  auto second = model.AddPage(CStr(u"Notes"));
  second->AddText()->SetText(CFormattedText(CStr(u"Only words here.")));

  const std::string path = dir.File("Rep.ECD");
  ASSERT_TRUE(ExportPageStream(model, path, frame));
  EXPECT_EQ(printtest::ReadAll(path), "a\tb\tc\r\nd\te\tf\r\n");
}

TEST_F(PageStreamTest, DegreeAndMicroSurviveAndAFolderThatIsNotThereIsSaid) {
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Units"));
  CReportTableData* t = page->AddTable();
  auto c = CDataSetColumn::Create();
  c->AddText(CStr(u"-196 \u00B0C"));
  c->AddText(CStr(u"0.4 \u00B5m \u03B1"));
  c->AddText(CStr(u"after"));
  t->AddColumn(u"Unit", c);
  t->SetRect(CRect4{75, 0, 775, 100}, false);
  const std::string path = dir.File("Units.ECD");
  ASSERT_TRUE(ExportPageStream(model, path, frame));
  // A character outside the code page costs one '?', not the rest of the file.
  EXPECT_EQ(printtest::ReadAll(path), "-196 \xB0" "C\r\n0.4 \xB5m ?\r\nafter\r\n");

  EXPECT_FALSE(ExportPageStream(model, dir.File("gone/Units.ECD"), frame));
  EXPECT_TRUE(Said("could not be written"));
}
