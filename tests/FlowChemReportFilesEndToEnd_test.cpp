// The files a flow-chemisorption report is taken out into, read back: the
// program's own model, a pulse experiment of a 1 % Pt catalyst reported with
// the summary and the signal graphs from the Report Options page, then saved
// from the report window as spreadsheet and as text. The pulse table names
// its two uptake columns apart; the summary's peak areas and heights are
// numbers in the spreadsheet; the text file numbers every page it holds and
// ends every line alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/FlowChemReportRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

// Text of a little-endian UTF-16 file (its byte-order mark dropped) in UTF-8.
std::string FromUtf16(const std::string& bytes) {
  std::u16string wide;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  if (!wide.empty() && wide.front() == 0xFEFF) wide.erase(0, 1);
  return CStr(wide).ToUtf8();
}

TEST(FlowChemReportFilesEndToEnd, PulseReportSummaryAndGraphsInTheSpreadsheetAndTheTextFile) {
  if (std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xlrd";
  CProgramSandbox box;
  // A lab that reads its temperatures in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string sample = fc::NewSample(box, "pulse.SMP");
  fc::SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  // The second experiment without its calibration: its summary gives the
  // peaks' areas and heights.
  c.adjust = [](fc::SExperiment& e, size_t i) {
    e.type = 4;
    e.useCalibration = i == 0 ? 1 : 0;
    e.gas1Name = e.gas2Name = "Hydrogen";
    e.gas1Mnemonic = e.gas2Mnemonic = "H2";
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.peaks.clear();
    const double volumes[] = {0.02, 0.05, 0.08, 0.08}, areas[] = {0.031448, 0.5, 0.8, 0.8};
    for (int k = 0; k < 4; ++k) {
      fc::SPeak p;
      p.start = static_cast<uint32_t>(60000 * k + 84000);
      p.center = p.start + 6000;
      p.stop = p.start + 12000;
      p.area = areas[k];
      p.quantity = volumes[k];
      p.maxHeight = 0.0314 * (k + 1);
      p.peakHeight = 0.0315 * (k + 1);
      p.retT = 40.04;
      e.peaks.push_back(p);
    }
  };
  c.events = [](size_t) -> fc::StatusEvents { return {{1, 60000}, {1, 120000}, {1, 180000}, {1, 240000}}; };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  ASSERT_TRUE(fc::LoadPlatinum(sample));

  const std::string txt = box.File("pulse.TXT");
  const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption", "Summary"}, "flowchem-pulse-files");
  const std::string said = fc::RunScript(box, "open " + sample + "\nclick 1428\nanswer " + txt +
                                                  "\nreportbutton 103\nwait " + txt + "\nclose\n",
                                         "text.out");
  const std::string raw = Slurp(txt);
  const std::string text = FromUtf16(raw);
  if (std::getenv("FCFILES_DUMP")) std::cerr << o.screen << o.rows << said << text;

  // The pulse table's per-injection and cumulative uptakes under titles of
  // their own (the spreadsheet holds the titles whole).
  size_t headers = 0;
  std::istringstream rows(o.rows);
  for (std::string line; std::getline(rows, line);) {
    if (line.find("Quantity Adsorbed") == std::string::npos || line.rfind("'Injection'", 0) != 0) continue;
    ++headers;
    std::vector<std::string> uptakes;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');)
      if (cell.find("Quantity Adsorbed") != std::string::npos) uptakes.push_back(cell);
    ASSERT_EQ(uptakes.size(), 2u) << line;
    EXPECT_NE(uptakes[0], uptakes[1]) << line;
    EXPECT_NE(uptakes[1].find("Cumulative"), std::string::npos) << line;
  }
  EXPECT_GE(headers, 1u) << o.rows;
  // The summary's peak table of the uncalibrated experiment: area and
  // height are number cells (no quotes), the areas as they were stored.
  const size_t second = o.rows.find("'Experiment 2: Pulse 2'");
  ASSERT_NE(second, std::string::npos) << o.rows;
  // The unit follows its column's title after the break mark, a blank in a
  // sheet cell.
  const size_t table = o.rows.find("'Peak'\t'Maximum Temperature  (°C)'\t'Peak area'", second);
  ASSERT_NE(table, std::string::npos) << o.rows.substr(second, 3000);
  std::istringstream lines(o.rows.substr(o.rows.find('\n', table) + 1));
  const double areas[] = {0.031448, 0.5, 0.8, 0.8};
  for (int k = 0; k < 4; ++k) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 4u) << line;
    for (size_t col : {1u, 2u, 3u}) EXPECT_NE(cells[col].front(), '\'') << "a text cell: " << line;
    EXPECT_DOUBLE_EQ(std::strtod(cells[2].c_str(), nullptr), areas[k]) << line;
  }

  // The text file: a header on each page, each starting its numbering at
  // "Page 1" as every family's report pages do.
  ASSERT_FALSE(text.empty()) << said;
  std::vector<int> pages;
  for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 5))
    pages.push_back(std::atoi(text.c_str() + at + 5));
  ASSERT_GE(pages.size(), 3u) << text.substr(0, 2000);
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], 1) << "page header " << i + 1;
  // Every line ends with CR LF, the graph blocks' too; a lone CR or LF is
  // no line end of this file.
  size_t crlf = 0, lf = 0, cr = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++crlf, ++i;
    else if (text[i] == '\n') ++lf;
    else if (text[i] == '\r') ++cr;
  }
  EXPECT_GT(crlf, 100u);
  EXPECT_EQ(lf, 0u) << "a line ended by LF alone";
  EXPECT_EQ(cr, 0u) << "a line ended by CR alone";
}

}  // namespace
