// What the gas-adsorption report pages hold, read back as a lab reads them:
// the MCM-41 isotherm with every report type ticked, run in the real program
// and saved from the report window as a spreadsheet, a PDF and a text file.
// In the spreadsheet numeric columns are number cells, a result the page
// shows as one number is that number with its unit in the cell beside it,
// a value with its error is the one text the PDF has, and a long page title
// names its sheet by its beginning;
// on the PDF no heading names its unit twice;
// a stored path is shown in the native form.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/reports/TemkinReportType.h"
#include "documents/SampleInformation.h"
#include "tests/GasAdsRecordScope.h"
#include "platform/testing/WorkbookReadBack.h"
#include "tests/ProgramSandbox.h"

using zadtest::CGasAdsRecordScope;
using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr double kCm3PerMmol = 22.414;

// The adsorption branch of a shared standard isotherm: (p/p0, mmol/g).
std::vector<std::pair<double, double>> StandardIsotherm(const std::string& file) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/stdiso/" + file));
  std::string line;
  std::vector<std::pair<double, double>> pts;
  bool data = false;
  while (std::getline(in, line)) {
    if (!data) {
      data = line.rfind("pressure,loading", 0) == 0;
      continue;
    }
    std::stringstream s(line);
    std::string p, q, branch;
    if (std::getline(s, p, ',') && std::getline(s, q, ',') && std::getline(s, branch) && branch.rfind("ads", 0) == 0)
      pts.emplace_back(std::stod(p), std::stod(q));
  }
  return pts;
}

// Every gas-adsorption report type ticked; the alpha-s and f-plot reports
// compare with the LiChrospher silica, the DFT report uses the shared carbon
// kernel.
bool WriteSample(const std::string& folder, const std::string& path, const std::string& reference,
                 const dfttest::SKernel& kernel) {
  CGasAdsRecordScope scope(folder);
  if (!scope.IsReady()) return false;
  auto s = scope.Open(path, false);
  if (!s) return false;
  s->SetStatus(1);
  auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
  if (!info || !options || CGasAdsRecordScope::ImportMcm41(*s) != 67) return false;
  info->SetDescription(CStr(u"MCM-41"));
  for (const SGasAdsReportRow& row : GasAdsReportRows()) options->SelectReport(row.listId);
  const auto silica = StandardIsotherm("LiChrospher Si-1000 silica.csv");
  auto* alpha = CGasAdsRecordScope::ReportOf<CAlphaSReportType>(*s, 116);
  auto* fplot = CGasAdsRecordScope::ReportOf<CFPlotReportType>(*s, 117);
  auto* dft = CGasAdsRecordScope::ReportOf<CDFTReportType>(*s, 118);
  if (!alpha || !fplot || !dft || silica.size() < 50) return false;
  double n04 = 0;
  for (size_t i = 1; i < silica.size() && n04 == 0; ++i)
    if (silica[i].first >= 0.4)
      n04 = silica[i - 1].second + (0.4 - silica[i - 1].first) / (silica[i].first - silica[i - 1].first) *
                                       (silica[i].second - silica[i - 1].second);
  alpha->reference.clear();
  fplot->reference.clear();
  for (const auto& [x, n] : silica) {
    if (!alpha->reference.empty() && x <= alpha->reference.back().x) continue;
    alpha->reference.emplace_back(x, n / n04);
    fplot->reference.emplace_back(x, n * kCm3PerMmol);
  }
  alpha->referenceName = CStr(u"LiChrospher Si-1000 silica");
  alpha->referenceArea = 26.116;
  alpha->SetAlphaSRange(0.5, 0.9);
  fplot->referenceFile = CFileSpec::FromNative(reference);
  fplot->referenceText = fplot->referenceFile.GetFullPath();
  dft->Reset();
  dfttest::ChooseModel(dft->modelSpec, kernel);
  return s->SaveAs(CFileSpec()) != 0;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

struct SCell {
  std::string sheet;
  int row = 0, column = 0;
  bool number = false;
  std::string text;
};

// Every non-empty cell of the workbook, as xlrd reads it.
std::vector<SCell> ReadCells(const std::string& xls, std::vector<std::string>& sheets) {
  const std::string dump = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  print('S\\t' + s.name)\n  for r in range(s.nrows):\n    for c in range(s.ncols):\n"
      "      x = s.cell(r, c)\n      if x.ctype == xlrd.XL_CELL_EMPTY: continue\n"
      "      v = repr(x.value) if x.ctype == xlrd.XL_CELL_NUMBER else x.value.replace('\\n', ' ').replace('\\t', ' ')\n"
      "      print('C\\t%d\\t%d\\t%s\\t%s' % (r, c, 'N' if x.ctype == xlrd.XL_CELL_NUMBER else 'T', v))\" '" +
      xls + "' 2>&1");
  std::vector<SCell> cells;
  std::istringstream in(dump);
  std::string line, sheet;
  while (std::getline(in, line)) {
    if (line.rfind("S\t", 0) == 0) {
      sheet = line.substr(2);
      sheets.push_back(sheet);
      continue;
    }
    if (line.rfind("C\t", 0) != 0) {
      ADD_FAILURE() << "xlrd: " << line;
      continue;
    }
    std::istringstream f(line.substr(2));
    SCell c;
    std::string r, col, kind;
    std::getline(f, r, '\t');
    std::getline(f, col, '\t');
    std::getline(f, kind, '\t');
    std::getline(f, c.text);
    c.sheet = sheet;
    c.row = std::stoi(r);
    c.column = std::stoi(col);
    c.number = kind == "N";
    cells.push_back(c);
  }
  return cells;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class ReportCellsEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    box_ = new CProgramSandbox;
    const std::string data = box_->Data();
    plat::MakeDirs(data);
    plat::MakeDirs(box_->Docs() + "/models");
    dfttest::SKernel kernel;
    ASSERT_TRUE(dfttest::WriteCarbonKernel(box_->Docs() + "/models", kernel));
    const std::string reference =
        plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/stdiso/LiChrospher Si-1000 silica.csv");
    const std::string sample = data + "/mcm41.SMP";
    ASSERT_TRUE(WriteSample(data, sample, reference, kernel));
    xls_ = box_->File("mcm41.XLS");
    pdf_ = box_->File("mcm41.PDF");
    const std::string out = box_->File("run.out");
    const std::string script = "open " + sample + "\nclick 1428\n" +                          //
                               "answer " + xls_ + "\nreportbutton 101\nwait " + xls_ + "\n" +  //
                               "answer " + pdf_ + "\nreportbutton 100\nwait " + pdf_ + "\nclose\n";
    exit_ = CProgramSandbox::Wait(box_->Start(script, out), 240);
    run_ = Slurp(out) + Slurp(out + ".err");
    ASSERT_FALSE(Slurp(xls_).empty() || Slurp(pdf_).empty()) << run_;
    cells_ = ReadCells(xls_, sheets_);
    pdfText_ = Shell("pdftotext -layout '" + pdf_ + "' - 2>&1");
  }
  static void TearDownTestSuite() {
    delete box_;
    box_ = nullptr;
  }

  // The cell right of the first text cell that reads label, per sheet.
  static std::vector<const SCell*> ValuesBeside(const std::string& label) {
    std::vector<const SCell*> out;
    for (const SCell& c : cells_) {
      if (c.number || Trim(c.text) != label) continue;
      for (const SCell& v : cells_)
        if (v.sheet == c.sheet && v.row == c.row && v.column == c.column + 1) out.push_back(&v);
    }
    return out;
  }

  static CProgramSandbox* box_;
  static int exit_;
  static std::string xls_, pdf_, pdfText_, run_;
  static std::vector<SCell> cells_;
  static std::vector<std::string> sheets_;
};

CProgramSandbox* ReportCellsEndToEnd::box_ = nullptr;
int ReportCellsEndToEnd::exit_ = -1;
std::string ReportCellsEndToEnd::xls_, ReportCellsEndToEnd::pdf_, ReportCellsEndToEnd::pdfText_, ReportCellsEndToEnd::run_;

// The run that saved both files ends as the user closed it.
TEST_F(ReportCellsEndToEnd, ProgramEndsCleanly) { EXPECT_EQ(exit_, 0) << run_; }
std::vector<SCell> ReportCellsEndToEnd::cells_;
std::vector<std::string> ReportCellsEndToEnd::sheets_;

// Numeric columns (the points of every tabular report and every graph
// block) are number cells; a text cell holding a value stays the one text
// the page shows, as the PDF shows it.
TEST_F(ReportCellsEndToEnd, NumericColumnsAreNumbersAndValueTextsStayThePagesTexts) {
  ASSERT_GT(cells_.size(), 1000u);
  int numbers = 0;
  for (const SCell& c : cells_) numbers += c.number ? 1 : 0;
  EXPECT_GT(numbers, 5000);
  // The isotherm's tabular page: its relative pressures are numbers.
  bool tabularNumbers = false;
  for (const SCell& c : cells_)
    if (c.number && c.sheet.find("Tabular") != std::string::npos) {
      const double v = std::strtod(c.text.c_str(), nullptr);
      if (v > 0 && v < 1) tabularNumbers = true;
    }
  EXPECT_TRUE(tabularNumbers);
  // Every text of a value with its unit, as the PDF has it.
  const std::regex valueWithUnit(R"(^\s*[-+]?\d+\.\d+( ± \d+\.\d+)? [^\d\s-].*$)");
  int texts = 0;
  std::string missing;
  for (const SCell& c : cells_) {
    if (c.number || !std::regex_match(c.text, valueWithUnit)) continue;
    ++texts;
    if (pdfText_.find(Trim(c.text)) == std::string::npos)
      missing += c.sheet + " (" + std::to_string(c.row) + "," + std::to_string(c.column) + "): \"" + c.text + "\"\n";
  }
  EXPECT_GT(texts, 20);
  EXPECT_EQ(missing, "");
}

TEST_F(ReportCellsEndToEnd, ResultsOfEveryReportTypeAreNumbersOrTheirShownTexts) {
  // Report type, and labels of its results: a value the page shows alone is
  // a number cell, its unit (where the page gives one) the only cell beside
  // it; a value with its error stays the page's one text, nothing beside.
  struct SType {
    ReportID listId;
    std::vector<unsigned> labels;
  } types[] = {
      {103, {CBETReportType::IDS_AREA, CBETReportType::IDS_SLOPE, CBETReportType::IDS_C, CBETReportType::IDS_MONOLAYER}},
      {104, {CLangmuirReportType::IDS_AREA, CLangmuirReportType::IDS_CONSTANT}},
      {105, {CTPlotReportType::IDS_MICRO_VOLUME, CTPlotReportType::IDS_EXTERNAL_AREA, CTPlotReportType::IDS_SLOPE}},
      {116, {CAlphaSReportType::IDS_SLOPE, CAlphaSReportType::IDS_CORRELATION}},
      {108, {CHKReportType::IDS_LARGEST_VOLUME}},
      {110, {CMPMethodReportType::IDS_FIRST_AREA, CMPMethodReportType::IDS_DENSITY_FACTOR}},
      {109, {CDubininReportType::IDS_E0, CDubininReportType::IDS_SLOPE}},
  };
  for (const SType& t : types) {
    for (unsigned id : t.labels) {
      const std::string label = Trim(CStr(id).ToUtf8());
      const auto values = ValuesBeside(label);
      EXPECT_FALSE(values.empty()) << t.listId << " " << label;
      for (const SCell* v : values) {
        const int beside = v->number ? v->column + 1 : v->column;
        if (!v->number) {
          EXPECT_FALSE(plat::testing::ShownNumbers(CStr::FromUtf8(v->text).Std()).empty())
              << t.listId << " " << label << " on " << v->sheet << ": \"" << v->text << "\"";
        }
        for (const SCell& u : cells_) {
          if (u.sheet != v->sheet || u.row != v->row || u.column <= v->column) continue;
          EXPECT_TRUE(u.column == beside && !u.number && plat::testing::ShownNumbers(CStr::FromUtf8(u.text).Std()).empty())
              << label << " on " << v->sheet << ": \"" << u.text << "\" beside its value";
        }
      }
    }
  }
  // The BET area on the BET page: value, error and unit in one text.
  auto area = ValuesBeside(Trim(CStr(static_cast<unsigned>(CBETReportType::IDS_AREA)).ToUtf8()));
  std::erase_if(area, [](const SCell* c) { return c->sheet.rfind("BET", 0) != 0; });
  ASSERT_FALSE(area.empty());
  const std::string& text = area[0]->text;
  EXPECT_EQ(2u, plat::testing::ShownNumbers(CStr::FromUtf8(text).Std()).size()) << text;
  EXPECT_NE(text.find(" ± "), std::string::npos) << text;
  EXPECT_EQ(text.size() - std::string(" m²/g").size(), text.rfind(" m²/g")) << text;
}

// A sheet named after a page title over 31 characters keeps the title's
// beginning up to a whole word and "..." (never two pieces of the title
// glued together); every name fits 31 and is told apart from the others.
TEST_F(ReportCellsEndToEnd, LongSheetNamesKeepTheirBeginning) {
  ASSERT_GT(sheets_.size(), 20u);
  std::map<std::string, int> seen;
  int shortened = 0;
  for (const std::string& s : sheets_) {
    const CStr name = CStr::FromUtf8(s);
    EXPECT_LE(name.GetLength(), 31) << s;
    EXPECT_EQ(seen[s]++, 0) << s;
    const size_t dots = s.find("...");
    if (dots == std::string::npos) continue;
    ++shortened;
    EXPECT_GT(dots, 10u) << s;
    EXPECT_TRUE(s.size() == dots + 3 || s[dots + 3] == '(') << s;
  }
  EXPECT_GT(shortened, 0) << "the report has titles over 31 characters";
}

TEST_F(ReportCellsEndToEnd, PdfHeadingsNameTheirUnitOnce) {
  ASSERT_GT(pdfText_.size(), 10000u) << pdfText_;
  // "(kPa)  (kPa)", "(P/Po) (P/Po)" or a unit glued to the next: "(cm³/g)(1/Å)".
  // Columns side by side with the same unit stand further apart.
  const std::regex twice(R"(\(([^()\s]+)\)[ ]{0,2}\(\1\))");
  std::smatch m;
  EXPECT_FALSE(std::regex_search(pdfText_, m, twice)) << m.str();
  EXPECT_EQ(pdfText_.find(")("), std::string::npos) << pdfText_.substr(pdfText_.find(")(") - 200, 400);
  // Values with a unit have one blank before it.
  EXPECT_EQ(pdfText_.find("  m²/g"), std::string::npos);
}

// A column's unit goes after a line break under its title: the title text
// must not name it as well. In the spreadsheet the break is a blank, so the
// heading cell reads "Relative Pressure (P/Po)  (P/Po)"; on the PDF the
// second "(P/Po)" stands alone on the line under the title, within the
// title's width.
TEST_F(ReportCellsEndToEnd, ColumnTitlesNameTheirUnitOnceAcrossTheBreak) {
  const std::regex twice(R"(\(([^()]+)\)\s*\(\1\))");
  std::smatch m;
  std::string cellsTwice;
  for (const SCell& c : cells_)
    if (!c.number && std::regex_search(c.text, m, twice)) cellsTwice += c.sheet + ": \"" + c.text + "\"\n";
  EXPECT_EQ(cellsTwice, "");

  // The lines of the PDF text in characters, so that columns line up.
  std::vector<std::u16string> lines;
  {
    std::istringstream in(pdfText_);
    std::string line;
    while (std::getline(in, line)) lines.push_back(CStr::FromUtf8(line).Std());
  }
  // The runs of a line: text separated by two blanks or more.
  struct SRun {
    size_t from, to;
    std::u16string text;
  };
  auto runs = [](const std::u16string& line) {
    std::vector<SRun> out;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == u' ') ++i;
      if (i >= line.size()) break;
      size_t end = i;
      while (end < line.size() && !(line[end] == u' ' && (end + 1 >= line.size() || line[end + 1] == u' '))) ++end;
      out.push_back({i, end, line.substr(i, end - i)});
      i = end;
    }
    return out;
  };
  std::string stacked;
  int units = 0;
  for (size_t l = 1; l < lines.size(); ++l)
    for (const SRun& unit : runs(lines[l])) {
      if (unit.text.size() < 3 || unit.text.front() != u'(' || unit.text.back() != u')') continue;
      if (unit.text.find(u'(', 1) != std::u16string::npos) continue;
      ++units;
      // The title above (one or two lines up, as it may wrap) over the unit,
      // or the title's unit wrapped onto a line of its own right above.
      for (size_t up = 1; up <= 2 && up <= l; ++up)
        for (const SRun& title : runs(lines[l - up]))
          if ((title.text != unit.text || up == 1) && title.from <= unit.to && unit.from <= title.to) {
            const size_t at = title.text.find(unit.text);
            if (at == std::u16string::npos) continue;
            // Two narrow titles may run together into one run of the line:
            // the unit in the text belongs to another column when it stands
            // over another column's unit.
            const size_t from = title.from + at, to = from + unit.text.size();
            bool overAnother = false;
            for (const SRun& other : runs(lines[l]))
              if (other.from != unit.from && other.from <= to && from <= other.to) overAnother = true;
            if (!overAnother)
              stacked += CStr(lines[l - up]).ToUtf8() + "\n" + CStr(lines[l]).ToUtf8() + "\n\n";
          }
    }
  EXPECT_GT(units, 10) << "the columns' units stand under their titles";
  EXPECT_EQ(stacked, "");
}

TEST_F(ReportCellsEndToEnd, StoredPathsShowNatively) {
  // The reference's stored path as the report shows it: natively, never with
  // a drive letter, wrapped over as many lines as the checkout's path needs.
  // Read in the page's reading order with the white space taken out, it
  // holds the start of the path and its end, the folders and the file name.
  EXPECT_EQ(pdfText_.find("Z:\\"), std::string::npos);
  auto squeezed = [](const std::string& text) {
    std::string out;
    for (char c : text)
      if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
  };
  const std::string flat = squeezed(Shell("pdftotext '" + pdf_ + "' - 2>&1"));
  EXPECT_NE(flat.find(squeezed("isotherms/stdiso/LiChrospher Si-1000 silica.csv")), std::string::npos) << pdfText_;
  const std::string dir = plat::testing::SharedDataDir();
  EXPECT_NE(flat.find(squeezed(dir.substr(0, 10))), std::string::npos) << pdfText_;
}

}  // namespace
