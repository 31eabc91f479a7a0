#include "reports/framework/ReportSpreadsheetExport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/Workbook.h"
#include "platform/testing/TestSupport.h"
#include "platform/testing/WorkbookReadBack.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/SpreadsheetWriter.h"
#include "reports/framework/testing/ExportFixture.h"

namespace {

using plat::testing::ReadWorkbookBack;
using plat::testing::SReadBook;
using plat::testing::SReadCell;
using plat::testing::SReadSheet;
using plat::testing::TempDir;

std::u16string Text(const SReadSheet& s, int r, int c) {
  const SReadCell* cell = s.Find(r, c);
  return cell && !cell->number ? cell->text : u"<none>";
}
double Number(const SReadSheet& s, int r, int c) {
  const SReadCell* cell = s.Find(r, c);
  return cell && cell->number ? cell->value : std::nan("");
}
// The row of the first cell in column 0 with this text, -1 for none.
int RowOf(const SReadSheet& s, const std::u16string& text) {
  for (const auto& c : s.cells)
    if (c.column == 0 && !c.number && c.text == text) return c.row;
  return -1;
}

SReadBook Export(const CReportModel& model, const std::string& path, SReportExportResult* result = nullptr) {
  const SReportExportResult r = WriteReportModelWorkbook(model, CStr::FromUtf8(path));
  if (result) *result = r;
  EXPECT_TRUE(r.written) << r.message.ToUtf8();
  return ReadWorkbookBack(path);
}

TEST(ReportSpreadsheetExport, SheetNamesShortenedLegalAndDistinct) {
  struct SCase {
    std::vector<CStr> titles;
    std::vector<CStr> names;
  } cases[] = {
      {{CStr(u"A:B"), CStr(u"A?B"), CStr(u"Summary"), CStr(u"summary"), CStr()},
       {CStr(u"A-B"), CStr(u"A-B(1)"), CStr(u"Summary"), CStr(u"summary(1)"), CStr(u"Sheet 5")}},
      // A title that fits stays whole; a longer one keeps its beginning up
      // to a whole word and "...", never two pieces glued together.
      {{CStr(u"Summary Report for Sample Number 12"), CStr(u"Isotherm Linear Absolute Pressure Plot"),
        CStr(u"abcdefghijklmnopqrstuvwxyz!"), CStr(u"Isotherm: Pressure vs Quantity [Ads]"),
        CStr(u"Pulse Chemisorption Report"), CStr(u"abcdefghijklmnopqrstuvwxyzABCDEFGH")},
       {CStr(u"Summary Report for Sample..."), CStr(u"Isotherm Linear Absolute..."), CStr(u"abcdefghijklmnopqrstuvwxyz!"),
        CStr(u"Isotherm- Pressure vs..."), CStr(u"Pulse Chemisorption Report"), CStr(u"abcdefghijklmnopqrstuvwxyzAB...")}},
      {{CStr(u"A"), CStr(u"A"), CStr(u"A")}, {CStr(u"A"), CStr(u"A(1)"), CStr(u"A(2)")}},
      {{CStr(u"a/b\\c*[d]"), CStr(u"'quoted'")}, {CStr(u"a-b-c--d-"), CStr(u"-quoted-")}},
      {{CStr(u"A"), CStr(u"A"), CStr(u"A(1)")}, {CStr(u"A"), CStr(u"A(1)"), CStr(u"A(1)(1)")}},
  };
  for (const auto& c : cases) {
    const auto names = CSpreadsheetWriter::MakeSheetNames(c.titles);
    ASSERT_EQ(c.names.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(c.names[i].ToUtf8(), names[i].ToUtf8());
      EXPECT_TRUE(plat::Workbook::IsValidSheetName(names[i].View()));
    }
  }
  // Twenty-six characters stay; the suffix of a long name still fits 31.
  std::vector<CStr> many(12, CStr(u"abcdefghijklmnopqrstuvwxyz"));
  const auto names = CSpreadsheetWriter::MakeSheetNames(many);
  EXPECT_EQ("abcdefghijklmnopqrstuvwxyz", names[0].ToUtf8());
  EXPECT_EQ("abcdefghijklmnopqrstuvwxyz(11)", names[11].ToUtf8());
}

// Rows of each item kind: a table with title, column titles and two data
// rows uses rows 0, 2, 3 and 4 and the next item starts at 7; a graph with
// one curve of 10 points written at r fills r to r + 14, the next item
// starts at r + 16.
TEST(ReportSpreadsheetExport, RowsPerItemKind) {
  TempDir dir;
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"Layout"));
  CReportTableData* t = page->AddTable();
  t->SetTitle(CFormattedText(CStr(u"Table")));
  auto names = CDataSetColumn::Create();
  names->AddText(CStr(u"first"));
  names->AddText(CStr(u"second"));
  auto values = CDataSetColumn::Create();
  values->AddNumber(1.5);
  values->AddNumber(std::nan(""));  // no cell, but still a data row
  auto hidden = CDataSetColumn::Create();
  hidden->AddText(CStr(u"hidden"));
  t->AddColumn(CStr(u"Name"), names);
  t->AddColumn(CStr(u"Value"), values);
  t->AddColumn(CStr(u"Hidden"), hidden)->shown = false;
  t->MoveTo(75, 100, false);
  CReportTextData* after = page->AddText();
  after->SetText(CFormattedText(CStr(u"after table")));
  after->MoveTo(75, 200, false);
  CReportGraphData* g = page->AddGraph(nullptr, 75, 775);
  g->MoveTo(75, 300, false);
  g->SetTitle(CFormattedText(CStr(u"Graph")));
  g->SetSubtitle(CFormattedText(CStr(u"Sub")));
  g->AddAxis(0, 0, CStr(u"X"));
  g->AddAxis(2, 2, CStr(u"Y"));
  CReportGraphCurve* c = g->AddCurve(CStr(u"ten"), 0, 2, 0);
  std::vector<double> xs, ys;
  for (int i = 0; i < 10; ++i) {
    xs.push_back(i);
    ys.push_back(i * i);
  }
  c->SetXYValues(xs.data(), ys.data(), 10);
  // Unlike the text export, an inactive curve is written; its twin beside it.
  c->SetActive(false);
  const double tx[] = {100}, ty[] = {200};
  c->AddTwin(CFormattedText(CStr(u"twin")))->SetXYValues(tx, ty, 1);
  CReportTextData* last = page->AddText();
  last->SetText(CFormattedText(CStr(u"after graph")));
  last->MoveTo(75, 400, false);

  const auto book = Export(model, dir.File("layout.xls"));
  ASSERT_TRUE(book.ok) << book.error;
  ASSERT_EQ(1u, book.sheets.size());
  const auto& s = book.sheets[0];
  EXPECT_EQ(u"Layout", s.name);
  EXPECT_EQ(u"Table", Text(s, 0, 0));
  EXPECT_EQ(u"Name", Text(s, 2, 0));
  EXPECT_EQ(u"Value", Text(s, 2, 1));
  EXPECT_EQ(nullptr, s.Find(2, 2)) << "hidden columns are not written";
  EXPECT_EQ(u"first", Text(s, 3, 0));
  EXPECT_EQ(1.5, Number(s, 3, 1));
  EXPECT_EQ(u"second", Text(s, 4, 0));
  EXPECT_EQ(nullptr, s.Find(4, 1));
  EXPECT_EQ(7, RowOf(s, u"after table"));
  const int r = 8;
  EXPECT_EQ(r, RowOf(s, u"Graph"));
  EXPECT_EQ(u"Sub", Text(s, r + 1, 0));
  EXPECT_EQ(u"ten", Text(s, r + 3, 0));
  EXPECT_EQ(u"X", Text(s, r + 4, 0));
  EXPECT_EQ(u"Y", Text(s, r + 4, 1));
  EXPECT_EQ(0.0, Number(s, r + 5, 0));
  EXPECT_EQ(81.0, Number(s, r + 14, 1));
  EXPECT_EQ(u"twin", Text(s, r + 3, 2));
  EXPECT_EQ(200.0, Number(s, r + 5, 3));
  EXPECT_EQ(r + 16, RowOf(s, u"after graph"));
}

// A cell holds value as a page shows it: rounded to the cell's own
// decimals (its shortest digits), a half unit of the last one at most away.
bool HoldsShown(double cell, double value) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, cell);
  const std::string digits(b, r.ptr);
  const auto shown = plat::testing::ShownNumbers(std::u16string(digits.begin(), digits.end()));
  return shown.size() == 1 && plat::testing::ShowsValue(shown[0], value) && shown[0].decimals < 12;
}

// The BET report of the reference isotherm: numeric columns are numbers in
// the user's units as the page shows them, text cells the page's texts, and LibreOffice reads the
// same cells. One LibreOffice run
// also opens the workbook of the five awkward page titles.
TEST(ReportSpreadsheetExport, BetReportReadByXlrdAndLibreOffice) {
  TempDir dir;
  exporttest::CBetReportFixture fixture(dir.Path());
  const std::string path = dir.File("bet.xls");
  const auto book = Export(fixture.Model(), path);
  ASSERT_TRUE(book.ok) << book.error;
  EXPECT_EQ((std::vector<std::string>{"Workbook"}), book.streams);
  ASSERT_EQ(1u, book.sheets.size());
  const auto& s = book.sheets[0];
  EXPECT_EQ(u"BET Surface Area Report", s.name);
  EXPECT_EQ(u"Public reference isotherm", Text(s, 0, 0)) << "the logo before the banner writes nothing";
  EXPECT_EQ(u"Zadoravo 1.0", Text(s, 1, 0));
  const int results = RowOf(s, u"BET Results");
  ASSERT_GT(results, 0);
  EXPECT_EQ(u"BET surface area", Text(s, results + 3, 0));
  // A value with its error stays the one text the page shows, value,
  // error and unit together, in one sheet column.
  const std::u16string area = Text(s, results + 3, 1);
  const auto areaNumbers = plat::testing::ShownNumbers(area);
  ASSERT_EQ(2u, areaNumbers.size()) << plat::Utf16ToUtf8(area);
  EXPECT_TRUE(plat::testing::ShowsValue(areaNumbers[0], fixture.Bet().GetSurfaceArea())) << plat::Utf16ToUtf8(area);
  EXPECT_TRUE(plat::testing::ShowsValue(areaNumbers[1], fixture.Bet().GetSurfaceAreaError())) << plat::Utf16ToUtf8(area);
  EXPECT_NE(std::u16string::npos, area.find(u" ± ")) << plat::Utf16ToUtf8(area);
  EXPECT_EQ(area.size() - 5, area.rfind(u" m²/g")) << plat::Utf16ToUtf8(area);
  EXPECT_EQ(nullptr, s.Find(results + 3, 2));
  EXPECT_EQ(u"Value", Text(s, results + 2, 1));
  EXPECT_EQ(u"C constant", Text(s, results + 7, 0));
  // A text cell that shows one number alone holds that number, as shown.
  EXPECT_TRUE(HoldsShown(Number(s, results + 7, 1), fixture.Bet().GetC())) << Number(s, results + 7, 1);
  EXPECT_EQ(nullptr, s.Find(results + 7, 2));
  const int iso = RowOf(s, u"Isotherm Tabular Report");
  ASSERT_GT(iso, results);
  EXPECT_EQ(u"p  (mmHg)", Text(s, iso + 2, 1)) << "U+0008 becomes a blank";
  EXPECT_EQ(u"Quantity Adsorbed  (cm³/g STP)", Text(s, iso + 2, 2));
  EXPECT_DOUBLE_EQ(7.017e-06, Number(s, iso + 3, 0));
  EXPECT_TRUE(HoldsShown(Number(s, iso + 3, 1), 7.017e-06 * 760)) << Number(s, iso + 3, 1);
  EXPECT_TRUE(HoldsShown(Number(s, iso + 3, 2), 0.389345 * 22.414)) << Number(s, iso + 3, 2);
  const int graph = RowOf(s, u"BET Surface Area Plot");
  ASSERT_GT(graph, iso);
  EXPECT_EQ(u"BET transform", Text(s, graph + 3, 0));
  // The curve's fitted line beside its points, at their x values, then the
  // twin.
  EXPECT_EQ(u"Fit line", Text(s, graph + 3, 2));
  EXPECT_NEAR(fixture.Bet().GetSlope() * fixture.Bet().GetFitPressures()[0] + fixture.Bet().GetIntercept(),
              Number(s, graph + 5, 2), 1e-9);
  EXPECT_EQ(u"BET fit line", Text(s, graph + 3, 3));
  EXPECT_DOUBLE_EQ(fixture.Bet().GetFitTransform()[0], Number(s, graph + 5, 1));

  // The awkward titles, converted in the same LibreOffice run.
  CReportModel named(CStr(u"names"));
  for (const char16_t* t : {u"A:B", u"A?B", u"Summary", u"summary", u""})
    named.AddPage(CStr(t))->AddText()->SetText(CFormattedText(CStr(u"page ") + CStr(t)));
  const std::string namesPath = dir.File("names.xls");
  const auto namesBook = Export(named, namesPath);
  ASSERT_TRUE(namesBook.ok) << namesBook.error;
  std::vector<std::u16string> sheetNames;
  for (const auto& sh : namesBook.sheets) sheetNames.push_back(sh.name);
  EXPECT_EQ((std::vector<std::u16string>{u"A-B", u"A-B(1)", u"Summary", u"summary(1)", u"Sheet 5"}), sheetNames);

  const std::string out = dir.File("csv");
  const std::string profile = dir.File("profile");
  ASSERT_EQ(0, plat::MakeDir(out));
  int status = -1;
  plat::testing::RunCommand("soffice --headless -env:UserInstallation=file://" + profile + " --convert-to " +
                                plat::testing::ShellQuote(
                                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1") +
                                " --outdir " + plat::testing::ShellQuote(out) + " " +
                                plat::testing::ShellQuote(path) + " " + plat::testing::ShellQuote(namesPath) +
                                " >/dev/null 2>&1",
                            &status);
  EXPECT_EQ(0, status);
  const auto csv = plat::testing::ReadCsv(out + "/bet-BET Surface Area Report.csv");
  ASSERT_FALSE(csv.empty()) << "LibreOffice wrote no sheet";
  EXPECT_GT(csv.size(), 60u);
  // Every cell xlrd sees, LibreOffice sees with the same content.
  for (const auto& cell : s.cells) {
    ASSERT_LT(static_cast<size_t>(cell.row), csv.size());
    const auto& row = csv[cell.row];
    ASSERT_LT(static_cast<size_t>(cell.column), row.size()) << cell.row;
    const std::string& field = row[cell.column];
    if (cell.number) {
      EXPECT_NEAR(cell.value, std::strtod(field.c_str(), nullptr), 1e-9 * std::max(1.0, std::fabs(cell.value)))
          << cell.row << "," << cell.column << " " << field;
    } else {
      EXPECT_EQ(plat::Utf16ToUtf8(cell.text), field) << cell.row << "," << cell.column;
    }
  }
  for (const char* name : {"A-B", "A-B(1)", "Summary", "summary(1)", "Sheet 5"}) {
    const auto sheet = plat::testing::ReadCsv(out + "/names-" + name + ".csv");
    ASSERT_FALSE(sheet.empty()) << name;
    EXPECT_EQ(0u, sheet[0][0].find("page ")) << name;
  }

  // In kPa the same document gives other numbers and labels.
  fixture.SelectKPa();
  const auto kpa = Export(fixture.Model(), dir.File("kpa.xls"));
  ASSERT_TRUE(kpa.ok) << kpa.error;
  const auto& k = kpa.sheets[0];
  EXPECT_EQ(u"p  (kPa)", Text(k, iso + 2, 1));
  EXPECT_TRUE(HoldsShown(Number(k, iso + 3, 1), 7.017e-06 * 760 * 0.1333224)) << Number(k, iso + 3, 1);
  EXPECT_DOUBLE_EQ(7.017e-06, Number(k, iso + 3, 0));
}

TEST(ReportSpreadsheetExport, SheetLimitsDropCellsAndSaySo) {
  TempDir dir;
  // 70,000 rows: rows 0 to 65,535 are written, the rest dropped; row 65,536
  // does not wrap round to the top of the sheet.
  CReportModel tall(CStr(u"tall"));
  CReportTableData* t = tall.AddPage(CStr(u"Tall"))->AddTable();
  t->SetShowTitle(false);
  t->SetShowColumnTitles(false);
  auto n = CDataSetColumn::Create();
  std::vector<double> v(70000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i) + 0.5;
  n->SetNumbers(v);
  t->AddColumn(CStr(u"n"), n);
  SReportExportResult r;
  auto book = Export(tall, dir.File("tall.xls"), &r);
  ASSERT_TRUE(book.ok) << book.error;
  EXPECT_EQ(CStr(IDS_EXPORT_SHEET_LIMITS).ToUtf8(), r.message.ToUtf8());
  EXPECT_FALSE(r.message.IsEmpty());
  const auto& s = book.sheets[0];
  EXPECT_EQ(65536, s.rows);
  EXPECT_EQ(0.5, Number(s, 0, 0));
  EXPECT_EQ(4464.5, Number(s, 4464, 0));
  EXPECT_EQ(65535.5, Number(s, 65535, 0));

  // 300 columns: the message two rows below the last used row.
  CReportModel wide(CStr(u"wide"));
  CReportTableData* w = wide.AddPage(CStr(u"Wide"))->AddTable();
  w->SetShowTitle(false);
  w->SetShowColumnTitles(false);
  for (int c = 0; c < 300; ++c) {
    auto col = CDataSetColumn::Create();
    col->AddNumber(c);
    w->AddColumn(CStr(u"c"), col);
  }
  book = Export(wide, dir.File("wide.xls"), &r);
  ASSERT_TRUE(book.ok) << book.error;
  EXPECT_EQ(CStr(IDS_EXPORT_SHEET_LIMITS).ToUtf8(), r.message.ToUtf8());
  const auto& ws = book.sheets[0];
  EXPECT_EQ(255.0, Number(ws, 0, 255));
  EXPECT_EQ(256, ws.columns);
  EXPECT_EQ(r.message.Std(), Text(ws, 2, 0));

  // Within the limits: no message.
  w->GetColumn(299)->shown = false;
  for (int c = 256; c < 300; ++c) w->GetColumn(c)->shown = false;
  book = Export(wide, dir.File("fits.xls"), &r);
  EXPECT_TRUE(r.message.IsEmpty()) << r.message.ToUtf8();
}

TEST(ReportSpreadsheetExport, AFailureIsShownAndTheExistingFileKept) {
  TempDir dir;
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"p"));
  CReportTableData* t = page->AddTable();
  auto n = CDataSetColumn::Create();
  std::vector<double> v(5000, 1.25);
  n->SetNumbers(v);
  t->AddColumn(CStr(u"n"), n);

  EXPECT_FALSE(ExportReportModelExcel(model, CStr::FromUtf8(dir.File("no/such/folder/x.xls"))));
  SReportExportResult r = WriteReportModelWorkbook(model, CStr::FromUtf8(dir.File("no/such/folder/x.xls")));
  EXPECT_FALSE(r.written);
  EXPECT_NE(-1, r.message.Find(CStr(u"x.xls"))) << r.message.ToUtf8();

  const std::string path = dir.File("kept.xls");
  const std::string before = "an earlier workbook, kept byte for byte";
  ASSERT_EQ(0, plat::WriteFileAtomic(path, before));
  {
    exporttest::CFileSizeLimit limit(4096);
    r = WriteReportModelWorkbook(model, CStr::FromUtf8(path));
  }
  EXPECT_FALSE(r.written);
  EXPECT_NE(-1, r.message.Find(CStr(u"kept.xls"))) << r.message.ToUtf8();
  std::string after;
  ASSERT_EQ(0, plat::ReadFile(path, after));
  EXPECT_EQ(before, after);
  std::vector<std::string> names;
  ASSERT_EQ(0, plat::ListDir(dir.Path(), names));
  EXPECT_EQ(1u, names.size()) << "no temporary file is left behind";
}

}  // namespace

namespace {

// A value the instrument recorded in single precision goes into the sheet
// as the decimal it was recorded as, not with the float's binary tail; a
// value computed in double precision goes as it is.
TEST(ReportSpreadsheetExport, RecordedFloatsAreWrittenAsTheirDecimals) {
  TempDir dir;
  CReportModel model(CStr(u"floats"));
  CReportTableData* t = model.AddPage(CStr(u"Floats"))->AddTable();
  t->SetShowTitle(false);
  t->SetShowColumnTitles(false);
  auto n = CDataSetColumn::Create();
  n->SetNumbers({static_cast<double>(34.96f), static_cast<double>(-273.15f), 1.0 / 3, 0.0, -1e-18});
  t->AddColumn(CStr(u"n"), n);
  auto book = Export(model, dir.File("floats.xls"));
  ASSERT_TRUE(book.ok) << book.error;
  const auto& s = book.sheets[0];
  EXPECT_NE(34.959999084472656, Number(s, 0, 0));
  EXPECT_EQ(34.96, Number(s, 0, 0));
  EXPECT_EQ(-273.15, Number(s, 1, 0));
  // The number the page shows (two decimals by default), not the digits
  // behind it; a value shown as zero is 0.
  EXPECT_EQ(0.33, Number(s, 2, 0));
  EXPECT_EQ(0.0, Number(s, 3, 0));
  EXPECT_EQ(0.0, Number(s, 4, 0));
  EXPECT_FALSE(std::signbit(Number(s, 4, 0)));
}

}  // namespace
