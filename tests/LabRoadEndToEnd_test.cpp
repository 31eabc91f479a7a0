// The road a laboratory takes with an isotherm it measured elsewhere, walked
// in the real program through its scripted mode as a person walks it: the
// MCM-41 isotherm written as a text isotherm is imported (also under a name
// that begins like an older instrument's file), File > Open lists it with its
// status, it is opened, its BET view chosen, the BET range dragged to
// 0.05-0.30, saved, closed and opened again; Report, and the report saved as
// spreadsheet and text carries the BET area the library computes on the same
// points. The same road then ticks every report type on the Report Options
// page, picks the shipped DFT model in the DFT report's options window and writes
// the report as PDF, which holds every report's pages.
//
// Each stage is checked in the order of the road and names itself when it
// fails, with what the program said at that point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/Str.h"
#include "models/BETCalculation.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

constexpr double kCm3PerMmol = 22.414;

struct SPoint {
  double p = 0, q = 0;
  bool adsorption = true;
};

std::vector<SPoint> McmPoints() {
  std::vector<SPoint> out;
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    const size_t a = line.find(','), b = line.find(',', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    SPoint pt;
    pt.p = std::strtod(line.c_str(), nullptr);
    pt.q = std::strtod(line.c_str() + a + 1, nullptr);
    pt.adsorption = line.compare(b + 1, 3, "ads") == 0;
    out.push_back(pt);
  }
  return out;
}

// The text-import format: one header line naming the pressure kind and the
// quantity unit, then one pressure and quantity per line.
std::string TextIsotherm() {
  std::string text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  for (const SPoint& p : McmPoints()) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.10g,%.10g\n", p.p, p.q);
    text += buf;
  }
  return text;
}

// The BET area of the library on the adsorption points of 0.05-0.30 (m²/g).
double LibraryBetArea() {
  CNumBETData d;
  for (const SPoint& p : McmPoints()) {
    if (!p.adsorption) break;
    d.relativePressures.Append(p.p);
    d.quantities.Append(p.q * kCm3PerMmol);
    const bool in = p.p >= 0.05 && p.p <= 0.30;
    d.flags.Append(static_cast<short>(CNumBETData::kExists | CNumBETData::kUsable | (in ? CNumBETData::kInRange : 0)));
  }
  d.crossSection = 0.162;
  return CNumBETCalculation(d).GetSurfaceArea();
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

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

// The number after the first occurrence of the label (NaN when missing).
double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && std::strchr(" \t:\n", text[p])) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

// UTF-16 LE (with its mark) as UTF-8.
std::string FromUtf16(const std::string& bytes) {
  std::u16string s;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    s.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  return CStr(s).ToUtf8();
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The lines of a run from the step that begins with `from` up to the next step.
std::string AtStep(const std::string& run, const std::string& from) {
  const size_t at = run.find("step: " + from);
  if (at == std::string::npos) return "(step \"" + from + "\" never ran)\n" + run.substr(run.size() > 3000 ? run.size() - 3000 : 0);
  const size_t next = run.find("step: ", at + 6);
  return run.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

class LabRoadEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    src = box.File("src");
    data = box.Data();
    plat::MakeDirs(src);
    plat::MakeDirs(data);
    plat::WriteFileAtomic(src + "/MCM-41.txt", TextIsotherm());
    plat::WriteFileAtomic(src + "/SiO2-like.txt", TextIsotherm());
  }

  std::string Run(const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    const int code = CProgramSandbox::Wait(box.Start(script, out), 120);
    std::string text = Slurp(out);
    EXPECT_EQ(code, 0) << "the program did not end normally\n" << text << Slurp(out + ".err");
    return text;
  }

  // Imports both text files; checks that each became a sample.
  void Import() {
    const std::string run = Run("answer \"" + src + "/MCM-41.txt\" \"" + src + "/SiO2-like.txt\"\ncommand 1017\nclose\n",
                                "import.out");
    ASSERT_TRUE(Exists(sample)) << "step import: no " << sample << "\n" << run;
    ASSERT_TRUE(Exists(data + "/SiO2-like.SMP"))
        << "step import: the text isotherm named SiO2-like.txt was not imported as a text isotherm\n"
        << run << Lines(box.LogMessages());
  }

  CProgramSandbox box;
  std::string src, data;
  std::string sample = box.Data() + "/MCM-41.SMP";
};

TEST_F(LabRoadEndToEnd, ImportedIsothermOpenedEditedSavedAndReportedToSpreadsheetAndText) {
  ASSERT_NO_FATAL_FAILURE(Import());
  const double expected = LibraryBetArea();
  ASSERT_NEAR(expected, 358.7, 0.05) << "the library's BET area of MCM-41 over 0.05-0.30";

  // Open, choose the BET view, drag its range, save, close.
  const std::string bet = zadtest::Text(5171);  // the BET area's label
  std::string run = Run("open " + sample +
                            "\nview BET Surface Area Report\ntab BET Surface Area Report\nrange 0 0.05 0.30\nclick 1422\ncommand 1000"
                            "\nclick 2\nclose\n",
                        "edit.out");
  {
    // Save As offers the kinds the sample can be written as, its method among them.
    const std::vector<std::string> types = LinesStarting(AtStep(run, "command 1000"), "filters: ");
    ASSERT_EQ(types.size(), 1u) << "step Save As: no dialog\n" << AtStep(run, "command 1000");
    EXPECT_TRUE(Has(types[0], "| " + zadtest::Text(1349))) << "step Save As: no method kind\n" << types[0];
  }
  {
    const std::string opened = AtStep(run, "open ");
    bool listed = false, keptLayout = false;
    for (const std::string& row : LinesStarting(opened, "row: ")) {
      if (!Has(row, "MCM-41.SMP")) continue;
      listed = true;
      // The file dialogs keep one column layout: the import's, name and
      // date, is the one the open dialog shows next.
      keptLayout = std::count(row.begin(), row.end(), '|') == 1;
    }
    EXPECT_TRUE(listed) << "step File > Open: the imported sample is not listed\n" << opened;
    EXPECT_TRUE(keptLayout) << "step File > Open: not the layout the import dialog kept\n" << opened;
  }
  ASSERT_TRUE(Has(run, "view: BET Surface Area Report"))
      << "step view chooser: \"BET Surface Area Report\" was not chosen\n" << AtStep(run, "view ");
  // Its page's tab names the report.
  EXPECT_TRUE(Has(run, "tab: BET Surface Area Report")) << "step BET view's tab\n" << AtStep(run, "tab ");
  EXPECT_FALSE(Has(AtStep(run, "range "), "no interactive editor")) << "step BET range\n" << AtStep(run, "range ");
  EXPECT_FALSE(Has(AtStep(run, "click 1422"), "greyed")) << "step Save: greyed\n" << AtStep(run, "click 1422");

  // Open again, Report, the report saved as spreadsheet and as text.
  const std::string xls = box.File("mcm41.XLS"), txt = box.File("mcm41.TXT"), shown = box.File("shown.txt");
  run = Run("open " + sample + "\nclick 1428\nreporttext " + shown + "\nanswer " + xls + "\nreportbutton 101\nwait " +
                xls + "\nanswer " + txt + "\nreportbutton 103\nwait " + txt + "\nclose\n",
            "report.out");
  ASSERT_FALSE(Has(AtStep(run, "click 1428"), "greyed")) << "step Report: greyed\n" << AtStep(run, "click 1428");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << "step Report: no report window\n" << run;
  EXPECT_NEAR(NumberAfter(report, bet), expected, 0.05) << "step report window: the BET area shown\n"
                                                        << report.substr(0, 3000);

  // The spreadsheet's cell beside the BET area's label: the text the page
  // shows, the area first.
  ASSERT_TRUE(Exists(xls)) << "step save as spreadsheet\n" << run;
  const std::string cell = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\nlabel = sys.argv[2]\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    row = s.row(r)\n"
      "    for i, c in enumerate(row):\n      if c.ctype == xlrd.XL_CELL_TEXT and label in c.value:\n"
      "        for d in row[i + 1:]:\n          if d.ctype == xlrd.XL_CELL_TEXT and d.value.strip():\n"
      "            print('area=' + d.value.strip())\n            sys.exit(0)\nprint('none')\" '" + xls + "' '" + bet + "' 2>&1");
  ASSERT_EQ(cell.rfind("area=", 0), 0u) << "step spreadsheet: no text cell beside \"" << bet << "\"\n" << cell;
  EXPECT_NEAR(std::strtod(cell.c_str() + 5, nullptr), expected, 0.05) << "step spreadsheet: the BET area\n" << cell;

  ASSERT_TRUE(Exists(txt)) << "step save as text\n" << run;
  const std::string text = FromUtf16(Slurp(txt));
  EXPECT_NEAR(NumberAfter(text, bet), expected, 0.05) << "step text file: the BET area\n" << text.substr(0, 3000);

  // The sample id is the naming template's expansion (a sequence such as
  // 000-001), never the template's raw "$".
  std::smatch m;
  const std::regex id("[0-9]{3}-[0-9]{3}");
  EXPECT_TRUE(std::regex_search(text, m, id)) << "step sample id: no expanded sample id in the report\n"
                                               << text.substr(0, 1500);
  EXPECT_FALSE(Has(report, " $\n") || Has(report, "\t$\n") || Has(report, ": $")) << "step sample id: a raw \"$\"\n"
                                                                                   << report.substr(0, 1500);
}

TEST_F(LabRoadEndToEnd, EveryReportTypeTickedAndDftWithTheShippedKernelReachThePdf) {
  ASSERT_NO_FATAL_FAILURE(Import());
  // The shipped model is in the models folder of the new installation.
  std::vector<std::string> models;
  plat::ListDir(box.Docs() + "/models", models);
  ASSERT_FALSE(models.empty()) << "step installation: the models folder holds no DFT model";

  // The edit view's Report Options page: every report ticked, the DFT
  // report's options opened and the shipped model chosen, saved; Report and
  // its PDF.
  const std::string pdf = box.File("all.PDF");
  const std::string script = "open " + sample +
                             "\nview 1\ntab Report Options\nread 1221\ncheck 1221 * on\nread 1221"
                             "\nchoose 1221 DFT Pore Size Report\npress 1220\nread 111\nchoose 111 Non"
                             "\nchoose 114 N2 at 77 K on carbon\nread 114\npress 1422"
                             "\nclick 1422\nclick 1428\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
                             "\nreply no\nclose\n";
  const std::string run = Run(script, "all.out");
  ASSERT_TRUE(Has(run, "tab: Report Options")) << "step edit view: no Report Options page\n" << AtStep(run, "view 1")
                                               << AtStep(run, "tab ");
  const std::vector<std::string> ticked = LinesStarting(AtStep(run, "check 1221"), "check: ");
  ASSERT_EQ(ticked.size(), 1u) << "step tick every report\n" << AtStep(run, "check 1221");
  // The DFT report's options open in a window of their own beside the page
  // (closed with its Close button, 2).
  ASSERT_TRUE(Has(AtStep(run, "read 111"), "Non-local")) << "step DFT options: no options window\n"
                                                         << AtStep(run, "press 1220") << AtStep(run, "read 111");
  EXPECT_TRUE(Has(run, "choose: 114 N2 at 77 K on carbon")) << "step DFT model\n" << AtStep(run, "choose 114")
                                                            << AtStep(run, "read 114");
  // The options window's change is the document's: Save takes it.
  EXPECT_FALSE(Has(AtStep(run, "click 1422"), "greyed")) << "step Save after the DFT options: greyed\n"
                                                          << AtStep(run, "click 1422");
  ASSERT_FALSE(Has(AtStep(run, "click 1428"), "greyed")) << "step Report: greyed\n" << AtStep(run, "click 1428");
  ASSERT_TRUE(Exists(pdf)) << "step PDF\n" << run;

  // Every ticked report's title is on the PDF's pages; DFT without a message
  // that its model was missing.
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  // The last read of the list (after the ticks) names its entries.
  std::string entries;
  for (const std::string& l : LinesStarting(run, "read: 1221")) entries = l;
  const size_t at = entries.find("entries: ");
  ASSERT_NE(at, std::string::npos) << run;
  std::vector<std::string> missing;
  int count = 0;
  for (size_t p = at + 9; p < entries.size();) {
    size_t end = entries.find("; ", p);
    if (end == std::string::npos) end = entries.size();
    std::string name = entries.substr(p, end - p);
    if (name.rfind("[x] ", 0) == 0 || name.rfind("[ ] ", 0) == 0) name = name.substr(4);
    p = end + 2;
    ++count;
    // Named on a page (its pages' titles may say "t-Plot" or "Dubinin-Astakhov"
    // for "t-Plot Report", "Dubinin Report"), not only in a line saying it
    // produced none. A user-defined report without a script has no pages.
    if (name == "User-Defined Report") continue;
    const std::string stem = name.size() > 7 && name.substr(name.size() - 7) == " Report" ? name.substr(0, name.size() - 7) : name;
    bool shown = false;
    for (size_t a = pdfText.find(stem); a != std::string::npos && !shown; a = pdfText.find(stem, a + 1)) {
      const size_t eol = pdfText.find('\n', a);
      shown = pdfText.compare(a + name.size(), 2, "\" ") != 0 &&
              pdfText.substr(a, eol == std::string::npos ? std::string::npos : eol - a).find("produced") == std::string::npos;
    }
    if (!shown) missing.push_back(name);
  }
  EXPECT_GT(count, 5);
  // The lines of the PDF that say a part could not be used, and its page titles, when a check fails.
  std::string said, titles, previous;
  for (size_t at = 0, end; at < pdfText.size(); at = end + 1) {
    end = pdfText.find('\n', at);
    if (end == std::string::npos) end = pdfText.size();
    const std::string line = pdfText.substr(at, end - at);
    // A dual model without its second sample says so, as it should (the
    // sentence may wrap onto the next line).
    if (Has(line, "could not be used") && !Has(line, "second sample") && !Has(previous, "second sample"))
      said += line + "\n";
    previous = line;
    if (Has(line, "Report") && line.size() < 120) titles += line + "\n";
  }
  EXPECT_TRUE(said.empty()) << said;
  EXPECT_TRUE(missing.empty()) << "step PDF: no pages of these reports: " << Lines(missing)
                                << "the PDF's lines naming reports:\n" << titles;
  // The pore-size report's table stands on a page that names the chosen
  // model; the surface-energy and dual-model reports have none chosen and say
  // so on their own pages.
  const size_t table = pdfText.find(zadtest::Text(7431));
  ASSERT_NE(table, std::string::npos) << "step DFT: no pore table\n" << titles;
  const size_t pageStart = pdfText.rfind('\f', table);
  const std::string page = pdfText.substr(pageStart == std::string::npos ? 0 : pageStart, table - (pageStart == std::string::npos ? 0 : pageStart));
  EXPECT_TRUE(Has(page, "N2 at 77 K on carbon")) << "step DFT model: not on the pore table's page\n" << page;
  EXPECT_FALSE(Has(page, "No DFT model is chosen")) << "step DFT model: not taken\n" << page;
}

// A sample typed in by hand: a new sample switched to Data = Entered, nine
// reports ticked, Report. The report is made from the file, so the sample is
// saved first when the user agrees (refused, nothing happens and nothing is
// said to be no sample); saved and reported, its window holds no change,
// closes without a question, and the file keeps Entered and the ticks.
TEST_F(LabRoadEndToEnd, AnEnteredNewSampleIsSavedBeforeItsReportAndKeepsWhatWasTicked) {
  const std::vector<std::string> nine = {"Summary Report",       "Isotherm Tabular Report", "BET Surface Area Report",
                                         "Langmuir Surface Area Report", "t-Plot Report", "BJH Adsorption",
                                         "BJH Desorption",       "DFT Pore Size Report", "Horvath-Kawazoe"};
  const std::string one = data + "/one.SMP";
  std::string script = "family 300\ncommand 1293\nview 1\ntab Sample Information\ncheck 1075 on\ntab Report Options\n";
  for (const std::string& r : nine) script += "check 1221 " + r + " on\n";
  script += "click 1428\nwindow\nreply yes\nanswer " + one + "\nclick 1428\nreportshown\nwindow\nclose\n";
  std::string run = Run(script, "entered.out");
  // Refused: asked once, nothing written, and no word of a file that is no sample.
  const std::string refused = AtStep(run, "click 1428");
  EXPECT_TRUE(Has(refused, "box: ") && Has(refused, zadtest::Text(2076).substr(zadtest::Text(2076).find(' ') + 1)))
      << "step Report of a sample never saved: not asked to save it first\n" << refused;
  EXPECT_FALSE(Has(run, "is not a sample file")) << run;
  const size_t second = run.find("step: click 1428", run.find("step: click 1428") + 1);
  ASSERT_NE(second, std::string::npos) << run;
  const std::string reported = run.substr(second);
  EXPECT_TRUE(Has(reported, "reply: yes")) << reported;
  EXPECT_TRUE(Has(reported, "reportshown: ") && Has(reported, "one.SMP") && !Has(reported, "pages: 0"))
      << "step Report after saving: no report window of the saved file\n" << reported;
  // Saved and reported, nothing is left to save: the close asks nothing.
  EXPECT_FALSE(Has(AtStep(run, "close"), "box: ")) << "step close: a question\n" << AtStep(run, "close");
  ASSERT_TRUE(Exists(one)) << run;

  // Open lists it as entered; its Report Options page shows the nine ticked.
  run = Run("open " + one + "\nview 1\ntab Report Options\nread 1221\nclose\n", "reopen.out");
  bool entered = false;
  for (const std::string& row : LinesStarting(AtStep(run, "open "), "row: "))
    entered = entered || (Has(row, "one.SMP") && Has(row, "| " + zadtest::Text(1508) + " |"));
  EXPECT_TRUE(entered) << "step File > Open: not listed as entered\n" << AtStep(run, "open ");
  const std::string list = AtStep(run, "read 1221");
  for (const std::string& r : nine) EXPECT_TRUE(Has(list, "[x] " + r)) << r << "\n" << list;
  EXPECT_FALSE(Has(list, "[x] Freundlich Report")) << list;
}

}  // namespace
