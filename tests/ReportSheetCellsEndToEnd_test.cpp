// The spreadsheets the real program writes, read back with xlrd (cell
// types and values), under an English and a German desktop: a value cell
// holds the number the page shows, as a number (never "258,8680 m²/g" as
// a text), with its unit in a cell of its own beside it; the report's
// summary and results, File > Export's isotherm points, a pulse run's
// results and the particle Size Table alike; a temperature converted to K
// in a graph sheet holds the decimal the instrument wrote, not the float's
// tail; sheet names are the pages' titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemPulseRun.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

// One cell of a sheet as xlrd reads it.
struct SCell {
  std::string sheet;
  int row = 0, column = 0;
  int type = 0;  // xlrd: 0 empty, 1 text, 2 number
  std::string text;
  double number = 0;
};

struct SBook {
  std::vector<std::string> sheets;
  std::vector<SCell> cells;
  std::string dump;
  // The cell right of the first text cell that begins with label.
  const SCell* Beside(const std::string& label, int offset = 1) const {
    for (const SCell& c : cells)
      if (c.type == 1 && c.text.rfind(label, 0) == 0)
        for (const SCell& d : cells)
          if (d.sheet == c.sheet && d.row == c.row && d.column == c.column + offset) return &d;
    return nullptr;
  }
};

SBook ReadBook(const std::string& xls) {
  SBook b;
  b.dump = fc::Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                     "for s in b.sheets():\n  print('sheet\\t' + s.name)\n  for r in range(s.nrows):\n"
                     "    for k, c in enumerate(s.row(r)):\n"
                     "      if c.ctype in (1, 2): print('%d\\t%d\\t%d\\t%s' % (r, k, c.ctype, "
                     "repr(c.value) if c.ctype == 2 else c.value.replace(chr(10), ' ')))\" '" + xls + "'");
  std::istringstream lines(b.dump);
  std::string sheet;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream split(line);
    for (std::string p; std::getline(split, p, '\t');) f.push_back(p);
    if (f.size() == 2 && f[0] == "sheet") {
      sheet = f[1];
      b.sheets.push_back(sheet);
      continue;
    }
    if (f.size() < 3) continue;
    SCell c;
    c.sheet = sheet;
    c.row = std::atoi(f[0].c_str());
    c.column = std::atoi(f[1].c_str());
    c.type = std::atoi(f[2].c_str());
    c.text = f.size() > 3 ? f[3] : std::string();
    if (c.type == 2) c.number = std::strtod(c.text.c_str(), nullptr);
    b.cells.push_back(c);
  }
  return b;
}

std::string Dump(const SBook& b) { return b.dump.substr(0, 12000); }

const char* const kLocales[] = {"en_US.UTF-8", "de_DE.UTF-8"};

// The number a cell holds, and its unit in the cell beside it.
void ExpectQuantity(const SBook& b, const std::string& label, double want, double tolerance, const std::string& unit) {
  const SCell* v = b.Beside(label);
  ASSERT_NE(v, nullptr) << label << "\n" << Dump(b);
  EXPECT_EQ(v->type, 2) << label << ": a " << v->text << "\n" << Dump(b);
  EXPECT_NEAR(v->number, want, tolerance) << label;
  const SCell* u = b.Beside(label, 2);
  ASSERT_NE(u, nullptr) << label << "\n" << Dump(b);
  EXPECT_EQ(u->text, unit) << label;
}

// A text cell that is nothing but a number ("0,0512", "1.8e-03").
bool IsNumberText(const std::string& t) {
  if (t.empty()) return false;
  int digits = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const bool sign = (c == '-' || c == '+') && (i == 0 || t[i - 1] == 'e' || t[i - 1] == 'E');
    if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    else if (c != '.' && c != ',' && c != 'e' && c != 'E' && !sign) return false;
  }
  // (A date, "01.01.2027", has two.)
  const auto marks = std::count(t.begin(), t.end(), '.') + std::count(t.begin(), t.end(), ',');
  return digits > 0 && marks <= 1 && std::isdigit(static_cast<unsigned char>(t.back()));
}

// File > Export of the sample to a spreadsheet with every box ticked; the
// workbook read back.
SBook Exported(CProgramSandbox& box, const std::string& sample) {
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=63\nExportDest=2\nExportType=1\nExportDirectory=" + folder + "/\n");
  const std::string said = fc::RunScript(box, "answer \"" + sample + "\"\ncommand 1016\npress 1\nclose\n", "export.out");
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names)
    if (n.size() > 4 && (n.substr(n.size() - 4) == ".XLS" || n.substr(n.size() - 4) == ".xls"))
      return ReadBook(folder + "/" + n);
  ADD_FAILURE() << "no spreadsheet written\n" << said;
  return SBook();
}

TEST(ReportSheetCellsEndToEnd, GasAdsorptionSummaryAndExportedPointsAreNumbers) {
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string source = box.File("MCM-41.txt");
    plat::WriteFileAtomic(source, zadtest::CGasAdsRecordScope::Mcm41Text());
    fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\nclose\n", "import.out");
    const std::string sample = box.Data() + "/MCM-41.SMP";
    ASSERT_FALSE(Slurp(sample).empty());
    box.SetLocale(locale);
    const fc::SOutputs o = fc::Report(box, sample, {"BET Surface Area Report", "Summary Report"}, "gas");
    const SBook b = ReadBook(box.File("gas.XLS"));
    // By hand (the BET oracle of the published isotherm): 359 m²/g; the
    // cell holds the digits the page shows.
    ExpectQuantity(b, "BET Surface Area", 359, 1, "m²/g");
    const SCell* area = b.Beside("BET Surface Area");
    if (area) {
      char shown[32];
      std::snprintf(shown, sizeof shown, "%.4f", area->number);
      std::string page = shown;
      if (locale[0] == 'd') page[page.find('.')] = ',';
      EXPECT_NE(o.screen.find(page + " m²/g"), std::string::npos) << page << "\n" << o.screen.substr(0, 3000);
    }
    // No text cell shows a number with a unit.
    for (const SCell& c : b.cells) {
      if (c.type != 1) continue;
      // (A value with its error, "358,7199 ± 0,9704 m²/g", stays one text.)
      const bool suspicious = c.text.find(" m²/g") != std::string::npos && c.text.find("±") == std::string::npos &&
                              std::isdigit(static_cast<unsigned char>(c.text[0]));
      EXPECT_FALSE(suspicious) << c.sheet << " " << c.row << "," << c.column << ": " << c.text;
    }
    // The points File > Export writes: every pressure of the isotherm is a
    // number cell (the relative pressure 0.051321408 as imported), none a text.
    const SBook e = Exported(box, sample);
    int numbers = 0, texts = 0;
    std::string firstText;
    for (const SCell& c : e.cells) {
      if (c.type == 2) ++numbers;
      if (c.type == 1 && IsNumberText(c.text) && texts++ == 0) firstText = c.text;
    }
    EXPECT_EQ(texts, 0) << "first: " << firstText << "\n" << Dump(e);
    bool found = false;
    for (const SCell& c : e.cells) found = found || (c.type == 2 && std::fabs(c.number - 0.051321408) < 1e-12);
    EXPECT_TRUE(found) << "the isotherm point at P/Po 0.051321408\n" << Dump(e);
    EXPECT_GT(numbers, 40) << Dump(e);
  }
}

// Whether a number cell holds digits no page shows: a value converted to
// K from a single-precision reading (50.01 °C as 323.1599922180176) has 16
// or more significant digits in its shortest form.
bool HasConversionNoise(const std::string& repr) {
  int digits = 0;
  bool leading = true;
  for (char c : repr) {
    if (c == 'e' || c == 'E') break;
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits >= 16;
}

// A pulse run whose sample stood at 50.01 °C: the pulse report's results are
// numbers with their units beside them, and no graph sheet holds a
// temperature with the float's tail.
TEST(ReportSheetCellsEndToEnd, PulseResultsAreNumbersAndTemperaturesHoldTheirDecimals) {
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string source = box.File("pulse.Zolt"), sample = box.Data() + "/pulse.SMP";
    std::string run = fc::pulse::PulseFile();
    const std::string from = "\t35\t30\t", to = "\t50.01\t30\t";
    for (size_t at = run.find(from); at != std::string::npos; at = run.find(from, at + to.size())) run.replace(at, from.size(), to);
    plat::WriteFileAtomic(source, run);
    fc::RunScript(box,
                  "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\ncell 1479 6 4 1\ncommand 1002\n"
                  "command 1003\nclose\n",
                  "default.out");
    fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    fc::RunScript(box,
                  "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\npress 1\npress 115\ncommand 1002\n"
                  "command 1003\nclose\n",
                  "found.out");
    box.SetLocale(locale);
    fc::Report(box, sample, {"Pulse Chemisorption"}, "pulse");
    const SBook b = ReadBook(box.File("pulse.XLS"));
    // By hand: 0.05 cm3 doses at 30 °C, 0.7 of a dose on 0.25 g of 1 % Pt.
    const double dose = fc::pulse::kLoop * 273.15 / (fc::pulse::kLoopCelsius + 273.15);
    const double uptake = dose * 0.7 / fc::pulse::kMass;  // cm3 STP/g
    ExpectQuantity(b, "Cumulative quantity:", uptake / 22.414, 2e-3 * uptake / 22.414, "mmol/g");
    ExpectQuantity(b, "Metal dispersion:", uptake / 22414 * 2 * 100 / (0.01 / 195.09), 0.2, "%");
    for (const SCell& c : b.cells) {
      const std::string where = c.sheet + " " + std::to_string(c.row) + "," + std::to_string(c.column) + ": " + c.text;
      if (c.type == 2) {
        EXPECT_FALSE(HasConversionNoise(c.text)) << where;
      } else if (c.type == 1) {
        EXPECT_FALSE(IsNumberText(c.text)) << where;
      }
    }
  }
}

// A TPD whose temperatures were recorded in single precision from 50.01 °C
// in steps of 0.01 °C (50.01 as 50.0099983 in the file): reported in K and
// in °C, under both desktops, the spreadsheet's graph sheets hold each
// temperature as the page shows it, 323.16 K or 50.01 °C for the first,
// never the float's tail (323.1599922180176), and every temperature cell
// is a number on the hundredth.
TEST(ReportSheetCellsEndToEnd, TpdGraphSheetTemperaturesAreThePagesNumbers) {
  const struct {
    const char* unit;
    double first, offset;
  } units[] = {{"K", 323.16, 273.15}, {"\xC2\xB0" "C", 50.01, 0}};
  for (const char* locale : kLocales) {
    if (!CProgramSandbox::HasLocale(locale)) continue;
    for (const auto& u : units) {
      SCOPED_TRACE(std::string(locale) + " " + u.unit);
      CProgramSandbox box;
      plat::WriteFileAtomic(box.Ini(), std::string("[private]\nAbsTemp=") + u.unit + "\n");
      const std::string sample = fc::NewSample(box, "tpd.SMP");
      fc::SSampleContent c;
      c.experiments = 1;
      c.points = 600;
      c.linkedToFirst = 0;
      c.carrierFlow = true;
      c.temperature = [](uint32_t i) { return static_cast<float>(50.01 + 0.01 * i); };
      c.detector = [](uint32_t i) {
        const double t = i / 600.0;
        return static_cast<float>(0.05 + std::exp(-0.5 * (t - 0.5) * (t - 0.5) / 0.01));
      };
      c.adjust = [](fc::SExperiment& e, size_t) {
        e.type = 1;
        e.name = u"TPD";
        e.peaks = {fc::SPeak{}};
        e.useCalibration = 0;
        e.useFitPeaks = 0;
      };
      ASSERT_TRUE(fc::AddFlowChemData(sample, c));
      box.SetLocale(locale);
      const fc::SOutputs o = fc::Report(box, sample, {"Summary"}, "tpd");
      const SBook b = ReadBook(box.File("tpd.XLS"));
      int temperatures = 0;
      bool first = false;
      for (const SCell& cell : b.cells) {
        if (cell.type != 2) continue;
        const std::string where = cell.sheet + " " + std::to_string(cell.row) + "," + std::to_string(cell.column) +
                                  ": " + cell.text;
        EXPECT_FALSE(HasConversionNoise(cell.text)) << where;
        // The recorded range, in the unit chosen.
        if (cell.number < u.offset + 50.0 - 1e-6 || cell.number > u.offset + 56.0 + 1e-6) continue;
        ++temperatures;
        EXPECT_NEAR(cell.number, std::round(cell.number * 100) / 100, 1e-9) << where;
        first = first || cell.number == u.first;
      }
      EXPECT_GT(temperatures, 100) << b.dump.substr(0, 3000);
      EXPECT_TRUE(first) << b.dump.substr(0, 3000);
      // The page shows the same first temperature with its unit.
      EXPECT_NE(o.screen.find(std::string(u.unit)), std::string::npos) << o.screen.substr(0, 3000);
    }
  }
}

// The particle Size Table over three reduced tests of log-normal quartz:
// every cell of its rows is a number (the sizes, the mean coarser fraction
// and its spread); at 10 µm the mean of the three curves by hand.
TEST(ReportSheetCellsEndToEnd, TheParticleSizeTableIsNumbers) {
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string sample = box.Data() + "/quartz.SMP";
    ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz", false, CStr(), [](NPartlib::CVedezeSample& s) {
      for (const auto& r : s.GetReportList().Reports())
        if (r) r->SetEnabled(r->GetReportId() == CVedezeReportList::kSizeTableId ? 1 : 0);
      s.GetReportOptions().SetTestSelection(10);
    }));
    box.SetLocale(locale);
    const std::string xls = box.File("size.XLS");
    const std::string run = fc::RunScript(box, "open " + sample + "\nclick 1428\nreportshown\nanswer " + xls +
                                                   "\nreportbutton 101\nwait " + xls + "\nclose\n",
                                          "size.out");
    const SBook b = ReadBook(xls);
    double sum = 0;
    for (double m : zadtest::kParticleMedians) sum += zadtest::LogNormalCoarser(10.0, m, std::log(2.0));
    bool found = false;
    int texts = 0;
    std::string first;
    for (const SCell& c : b.cells) {
      if (c.sheet != "Size Table") continue;
      if (c.type == 1 && IsNumberText(c.text) && texts++ == 0) first = c.text;
      if (c.type == 2 && c.column == 1 && std::fabs(c.number - 10.0) < 1e-9)
        for (const SCell& d : b.cells)
          if (d.sheet == c.sheet && d.row == c.row && d.column == 3 && d.type == 2)
            found = found || std::fabs(d.number - sum / 3) < 0.002;
    }
    EXPECT_EQ(texts, 0) << first << "\n" << Dump(b) << run;
    EXPECT_TRUE(found) << sum / 3 << "\n" << Dump(b);
  }
}

}  // namespace
