#include "reports/framework/ReportTextExport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"
#include "platform/testing/WorkbookReadBack.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/testing/ExportFixture.h"

namespace {

using plat::testing::TempDir;

// A table of numeric or text columns, each with its cells' texts given.
struct SColumnSpec {
  CStr title;
  std::vector<CStr> cells;
  int alignment = 0;
};

std::unique_ptr<CReportTableData> MakeTable(const CStr& title, const std::vector<SColumnSpec>& cols) {
  auto t = std::make_unique<CReportTableData>();
  t->SetTitle(CFormattedText(title));
  for (const auto& spec : cols) {
    auto data = CDataSetColumn::Create();
    for (const auto& c : spec.cells) data->AddText(c);
    t->AddColumn(spec.title, data)->alignment = spec.alignment;
  }
  return t;
}

std::u16string Lines(std::initializer_list<const char16_t*> lines) {
  std::u16string s;
  for (const char16_t* l : lines) {
    s += l;
    s += u"\r\n";
  }
  return s;
}

std::string ReadAll(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

TEST(ReportTextExport, PageOfOneTextItem) {
  TempDir dir;
  CReportModel model(CStr(u"m"));
  model.AddPage(CStr(u"p"))->AddText()->SetText(CFormattedText(CStr(u"abc")));
  const std::string path = dir.File("one.txt");
  ASSERT_TRUE(ExportReportModelText(model, CStr::FromUtf8(path)));
  const std::string expected("\xFF\xFE\r\0\n\0a\0b\0c\0\r\0\n\0\r\0\n\0", 20);
  EXPECT_EQ(expected, ReadAll(path));
}

TEST(ReportTextExport, TableTitlesCellsAndPadding) {
  struct SCase {
    const char* what;
    std::unique_ptr<CReportTableData> table;
    std::u16string expected;
  };
  std::vector<SCase> cases;
  // Cell widths 14 and 10: total 24, so the one-letter title gets 11 blanks.
  cases.push_back({"pad 11", MakeTable(CStr(u"T"), {{CStr(u"a"), {CStr(u"0123456789")}}, {CStr(u"b"), {CStr(u"012345")}}}),
                   Lines({u"           T", u"", u"      a           b     ", u"  ----------    ------  ",
                          u"  0123456789    012345  "})});
  // A title as long as the total still gets one blank.
  cases.push_back({"single blank", MakeTable(CStr(u"ABCDEFGH"), {{CStr(u"a"), {CStr(u"1234")}}}),
                   Lines({u" ABCDEFGH", u"", u"   a    ", u"  ----  ", u"  1234  "})});
  // The widest cell gives 5, the title widens it to 8: a cell of 12.
  cases.push_back({"right aligned",
                   MakeTable(CStr(u"P"), {{CStr(u"Pressure"), {CStr(u"1.00"), CStr(u"22.50")}, 2}}),
                   Lines({u"     P", u"", u"  Pressure  ", u"  --------  ", u"      1.00  ", u"     22.50  "})});
  // The short column gets blank cells below its last.
  cases.push_back({"short column",
                   MakeTable(CStr(u"S"), {{CStr(u"x"), {CStr(u"1"), CStr(u"2"), CStr(u"3")}},
                                          {CStr(u"y"), {CStr(u"a"), CStr(u"b"), CStr(u"c"), CStr(u"d"), CStr(u"e")}, 1}}),
                   Lines({u"    S", u"", u"  x    y  ", u"  -    -  ", u"  1    a  ", u"  2    b  ", u"  3    c  ",
                          u"       d  ", u"       e  "})});
  for (auto& c : cases) {
    EXPECT_EQ(plat::Utf16ToUtf8(c.expected), plat::Utf16ToUtf8(ReportTableText(*c.table))) << c.what;
  }

  // Without titles: the empty line, then the rows alone.
  auto bare = MakeTable(CStr(u"hidden"), {{CStr(u"x"), {CStr(u"1")}}});
  bare->SetShowTitle(false);
  bare->SetShowColumnTitles(false);
  EXPECT_EQ(plat::Utf16ToUtf8(Lines({u"", u"  1  "})), plat::Utf16ToUtf8(ReportTableText(*bare)));
}

TEST(ReportTextExport, ColumnTitlesKeptOrWrapped) {
  struct SCase {
    CStr title;
    unsigned cellWidth;
    std::vector<CStr> lines;
    unsigned width;
  } cases[] = {
      // Fits: one line as it is, the U+0008 before the unit kept.
      {CStr(u"P \u0008(kPa)"), 12, {CStr(u"P \u0008(kPa)")}, 12},
      // One word: widened, not wrapped.
      {CStr(u"Pressure"), 5, {CStr(u"Pressure")}, 8},
      // Wrapped: blanks, dots, commas and U+0008 gone. The line limit follows
      // the average word length, and the run of a line is tested against the
      // word's index in the whole title, so lines stay short.
      {CStr(u"Quantity Adsorbed \u0008(cm³/g STP)"), 8,
       {CStr(u"Quantity"), CStr(u"Adsorbed"), CStr(u"(cm³/g"), CStr(u"STP)")}, 8},
      {CStr(u"Cumulative Pore Volume"), 10, {CStr(u"Cumulative"), CStr(u"Pore"), CStr(u"Volume")}, 10},
      {CStr(u"a b c d e f"), 5, {CStr(u"a b"), CStr(u"c"), CStr(u"d"), CStr(u"e"), CStr(u"f")}, 5},
      {CStr(u"a.b,c d"), 1, {CStr(u"a"), CStr(u"b"), CStr(u"c"), CStr(u"d")}, 1},
      {CStr(u"Pore Volume"), 6, {CStr(u"Pore"), CStr(u"Volume")}, 6},
  };
  for (const auto& c : cases) {
    CTextColumn col;
    col.width = c.cellWidth;
    col.SetTitle(c.title);
    EXPECT_EQ(c.lines.size(), col.titleLines.size()) << c.title.ToUtf8();
    for (size_t i = 0; i < std::min(c.lines.size(), col.titleLines.size()); ++i)
      EXPECT_EQ(c.lines[i].ToUtf8(), col.titleLines[i].ToUtf8()) << c.title.ToUtf8();
    EXPECT_EQ(c.width, col.width) << c.title.ToUtf8();
  }
  EXPECT_EQ((std::vector<CStr>{CStr(u"a"), CStr(u"b"), CStr(u"c")}), TokenizeText(CStr(u"..a, b\u0008c\r\n"), CStr(u" .,\n\u0008\t\r")));
  EXPECT_TRUE(TokenizeText(CStr(), CStr(u" ")).empty());
}

TEST(ReportTextExport, GraphCurvesTwinsAndTheContourRecord) {
  CReportGraphData g;
  g.SetTitle(CFormattedText(CStr(u"Title")));
  g.SetSubtitle(CFormattedText(CStr(u"Sub")));
  g.AddAxis(0, 0, CStr(u"X"));
  g.AddAxis(2, 2, CStr(u"Y"));
  // An inactive curve writes nothing itself; its twin is written.
  CReportGraphCurve* off = g.AddCurve(CStr(u"off"), 0, 2, 0);
  const double x[] = {1.0 / 3, 2e-7, 123456789.0}, y[] = {1, 2, 3};
  off->SetXYValues(x, y, 3);
  off->SetActive(false);
  off->AddTwin(CFormattedText(CStr(u"twin")))->SetXYValues(y, x, 2);
  // A chain of empty curves writes nothing at all.
  CReportGraphCurve* empty = g.AddCurve(CStr(u"empty"), 0, 2, 0);
  empty->SetXYValues(nullptr, nullptr, 0);
  empty->AddTwin(CFormattedText(CStr(u"empty twin")))->SetXYValues(nullptr, nullptr, 0);
  EXPECT_EQ("Title\nSub\n\n"
            "twin\nX\tY\n1\t0.333333\n2\t2e-07\n\n"
            "\n",
            plat::Utf16ToUtf8(ReportGraphText(g)));

  // Row form: a z column shorter than the x column ends the block.
  g.ClearCurves();
  g.AddAxis(4, 4, CStr(u"Z"));
  g.GetAxis(2)->matrixLayout = false;
  CReportGraphExtraData* e = g.CreateExtraData(0, 2, 4);
  auto col = [](std::vector<double> v) {
    auto c = CDataSetColumn::Create();
    c->SetNumbers(v);
    return c;
  };
  e->SetFirstColumn(col({1, 2}));
  e->SetSecondColumn(col({10, 20, 30}));
  e->AddColumn(col({5, 6}));
  e->AddColumn(col({7}));
  e->AddColumn(col({8, 9}));
  EXPECT_EQ("Title\nSub\n\nX\tY\tZ\n1\t10\t5\n2\t10\t6\n\n", plat::Utf16ToUtf8(ReportGraphText(g)));
  // Matrix form: no header, one line per x.
  g.GetAxis(2)->matrixLayout = true;
  EXPECT_EQ("Title\nSub\n\n1\t5\t7\t8\n2\t6\t\t9\n\n", plat::Utf16ToUtf8(ReportGraphText(g)));
}

TEST(ReportTextExport, LongTablesKeepTheProgramResponsive) {
  int passes = 0, waits = 0, ends = 0;
  SReportExportHost host;
  host.processPendingEvents = [&] { ++passes; };
  host.beginWait = [&] { ++waits; };
  host.endWait = [&] { ++ends; };
  SetReportExportHost(host);
  auto t = std::make_unique<CReportTableData>();
  auto data = CDataSetColumn::Create();
  data->SetNumbers(std::vector<double>(12000, 1.0));
  t->AddColumn(CStr(u"n"), data);
  const std::u16string text = ReportTableText(*t);
  SetReportExportHost({});
  EXPECT_EQ(3, passes) << "rows 0, 5000 and 10000";
  EXPECT_EQ(4, waits) << "the cursor shown at the start and restored after each pass";
  EXPECT_EQ(1, ends);
  EXPECT_FALSE(text.empty());
}

// The reviewed file: the BET report of the reference isotherm, as a lab gets it.
TEST(ReportTextExport, BetReportOfTheReferenceIsothermEqualsTheReviewedFile) {
  TempDir dir;
  exporttest::CBetReportFixture fixture(dir.Path());
  const std::string path = dir.File("bet.txt");
  ASSERT_TRUE(ExportReportModelText(fixture.Model(), CStr::FromUtf8(path)));
  const std::string bytes = ReadAll(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  const std::string expectedPath = plat::testing::SourceDir() + "/tests/data/export/bet_report.txt";
  if (std::getenv("ZAD_WRITE_EXPECTED")) plat::WriteFileAtomic(expectedPath, plat::Utf16ToUtf8(text));
  const std::string expected = ReadAll(expectedPath);
  EXPECT_EQ(expected, plat::Utf16ToUtf8(text));
  EXPECT_NE(std::u16string::npos, text.find(u" \u0008(mmHg)"));
  EXPECT_NE(std::u16string::npos, text.find(u"\r\n"));
  // Every line ends with CR LF, the graphs' point lists' too.
  EXPECT_NE(std::u16string::npos, text.find(u"\r\n0.0513214\t"));
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == u'\r') << i;
    }
  }

  // The same check by an independent decoder of the file.
  int status = -1;
  plat::testing::RunCommand(
      "/usr/bin/python3 -c \"import sys; t = open(sys.argv[1], 'rb').read(); "
      "assert t[:2] == b'\\xff\\xfe'; d = t.decode('utf-16'); "
      "e = open(sys.argv[2], 'rb').read().decode('utf-8'); "
      "assert d == e; assert '\\r\\n' in d and '\\b(' in d; "
      "assert '0.0513214\\t' in d\" " +
          plat::testing::ShellQuote(path) + " " + plat::testing::ShellQuote(expectedPath),
      &status);
  EXPECT_EQ(0, status);

  // In kPa the same document gives other numbers and labels.
  fixture.SelectKPa();
  const std::u16string kpa = BuildReportModelText(fixture.Model());
  EXPECT_NE(text, kpa);
  EXPECT_NE(std::u16string::npos, kpa.find(u"(kPa)"));
  EXPECT_EQ(std::u16string::npos, kpa.find(u"mmHg"));
  EXPECT_NE(std::u16string::npos, kpa.find(u"101.325"));
}

TEST(ReportTextExport, AFailureIsReportedAndTheExistingFileKept) {
  TempDir dir;
  CReportModel model(CStr(u"m"));
  model.AddPage(CStr(u"p"))->AddText()->SetText(CFormattedText(CStr(u"new")));
  SReportExportResult r = WriteReportModelText(model, CStr::FromUtf8(dir.File("no/such/folder/x.txt")));
  EXPECT_FALSE(r.written);
  EXPECT_NE(-1, r.message.Find(CStr(u"x.txt"))) << r.message.ToUtf8();

  // The disk fills up while the new file is written: the earlier export
  // stays byte for byte, and no temporary file is left behind.
  const std::string path = dir.File("kept.txt");
  const std::string before = "earlier export";
  ASSERT_EQ(0, plat::WriteFileAtomic(path, before));
  for (int i = 0; i < 2000; ++i) model.AddPage(CStr(u"more"))->AddText()->SetText(CFormattedText(CStr(u"a longer text")));
  {
    exporttest::CFileSizeLimit limit(4096);
    r = WriteReportModelText(model, CStr::FromUtf8(path));
  }
  EXPECT_FALSE(r.written);
  EXPECT_NE(-1, r.message.Find(CStr(u"kept.txt"))) << r.message.ToUtf8();
  EXPECT_EQ(before, ReadAll(path));
  std::vector<std::string> names;
  ASSERT_EQ(0, plat::ListDir(dir.Path(), names));
  EXPECT_EQ(1u, names.size());
}

}  // namespace
