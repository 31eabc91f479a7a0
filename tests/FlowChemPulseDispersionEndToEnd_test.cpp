// A pulse run imported from an instrument text file reaches its metal
// results in the real program: its loading either comes from the default
// sample (typed there before the import) or is typed after the analysis in
// the peak editor's Metals... window; the peaks are found and the gas is
// chosen in the peak editor; the pulse report then gives, on screen and in
// the spreadsheet, the dispersion, metallic areas and crystallite sizes of
// a hand calculation from the gas law and the peaks' areas, for hydrogen
// (two surface atoms per molecule) and carbon monoxide (one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/FlowChemPulseRun.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

using zadtest::flowchem::pulse::ExpectNear;
using zadtest::flowchem::pulse::kLoop;
using zadtest::flowchem::pulse::kLoopCelsius;
using zadtest::flowchem::pulse::kMass;
using zadtest::flowchem::pulse::kShares;
using zadtest::flowchem::pulse::PulseFile;

struct SRoad {
  const char* name;
  const char* gas;
  double stoichiometry;  // surface metal atoms per adsorbed molecule
  bool fromDefault;      // the loading typed in the default sample, else after the analysis
  // The sample information's metal table, read-only after the analysis,
  // was looked at first: Metals... still gives the editable table.
  bool readOnlyPageOpen = false;
};

// By hand, per gram of sample: every pulse doses V = Vloop P/760 273.15/T;
// a peak of area A against the saturated area As kept V (1 - A/As).
struct SHand {
  double uptake, dispersion, areaPerSample, areaPerMetal, size6, size5;
};

SHand HandCalculation(double stoichiometry, double loop = kLoop) {
  const double dose = loop * 760.0 / 760.0 * 273.15 / (kLoopCelsius + 273.15);
  double kept = 0;
  for (double share : kShares) kept += dose * (1 - share);
  SHand h;
  h.uptake = kept / kMass;
  // 1 % platinum: 195.09 g/mol, 0.08 nm2 per surface atom, 21.45 g/cm3.
  const double w = 0.01, n = w / 195.09;
  const double molecules = h.uptake / 22414;
  h.dispersion = molecules * stoichiometry * 100 / n;
  h.areaPerSample = molecules * stoichiometry * 6.02214129e23 * 0.08 / 1e18;
  h.areaPerMetal = h.areaPerSample / w;
  h.size6 = 1e10 / (21.45 * 1e6 * h.areaPerMetal) * 6;
  h.size5 = 1e10 / (21.45 * 1e6 * h.areaPerMetal) * 5;
  return h;
}

TEST(FlowChemPulseDispersionEndToEnd, ImportedPulseRunReportsTheMetalResultsOfTheHandCalculation) {
  // Hydrogen dissociates: each molecule holds two surface atoms; carbon
  // monoxide one.
  const SRoad roads[] = {{"default", "Carbon monoxide", 1, true},
                         {"after", "Carbon monoxide", 1, false},
                         {"hydrogen-default", "Hydrogen", 2, true},
                         {"hydrogen-after", "Hydrogen", 2, false},
                         {"after-read-only-page", "Carbon monoxide", 1, false, true}};
  for (const SRoad& road : roads) {
    SCOPED_TRACE(road.name);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/pulse.Zolt";
    plat::WriteFileAtomic(source, PulseFile());
    const std::string sample = box.Data() + "/pulse.SMP";
    // Platinum is the seventh of the built-in metals; column 4 its loading.
    const std::string loading = "cell 1479 6 4 1\n";
    if (road.fromDefault) {
      const std::string def = fc::RunScript(
          box, "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\n" + loading + "command 1002\ncommand 1003\nclose\n",
          "default.out");
      EXPECT_EQ(def.find("box:"), std::string::npos) << def;
      EXPECT_EQ(def.find("no control"), std::string::npos) << def;
    }
    const std::string imported =
        fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_FALSE(Slurp(sample).empty()) << imported;
    // The peaks found and the gas chosen in the peak editor; without the
    // default's loading, the assay is typed in its Metals... window.
    const std::string edited = fc::RunScript(
        box,
        "open " + sample + "\n" + (road.readOnlyPageOpen ? "view 1\ntab Sample Information\npress 502\ncommand 65280\n" : "") +
            "view 4\npress 117\nchoose 140 " + road.gas + "\nread 134\npress 1\npress 115\n" +
            (road.fromDefault ? std::string() : "press 136\n" + loading) + "command 1002\ncommand 1003\nclose\n",
        "edit.out");
    EXPECT_EQ(edited.find("box:"), std::string::npos) << edited;
    EXPECT_EQ(edited.find("no control"), std::string::npos) << edited;
    // The dialog shows the file's injection volume.
    EXPECT_NE(edited.find("read: 134 | enabled | text: 0.0500"), std::string::npos) << edited;

    const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption"}, std::string("zolt-pulse-") + road.name);
    EXPECT_EQ(o.said.find("box:"), std::string::npos) << o.said;
    EXPECT_EQ(o.screen.find("No metal of the sample has a loading"), std::string::npos) << o.screen;
    const SHand h = HandCalculation(road.stoichiometry);
    for (const auto& [where, text] : {std::pair<std::string, const std::string&>{"screen", o.screen},
                                      std::pair<std::string, const std::string&>{"spreadsheet", o.rows}}) {
      // The uptake in the program's gas-amount unit, mmol per gram.
      ExpectNear(where, text, "Cumulative quantity:", h.uptake / 22.414);
      ExpectNear(where, text, "Metal dispersion:", h.dispersion);
      ExpectNear(where, text, "Dispersion as a fraction:", h.dispersion / 100);
      const std::vector<fc::SPrinted> areas = fc::NumbersAfter(text, "Metallic surface area:");
      ASSERT_EQ(areas.size(), 2u) << where << "\n" << text.substr(0, 6000);
      EXPECT_NEAR(areas[0].value, h.areaPerSample, 0.5e-4 + 5e-4 * h.areaPerSample) << where;
      EXPECT_NEAR(areas[1].value, h.areaPerMetal, 0.5e-4 + 5e-4 * h.areaPerMetal) << where;
      ExpectNear(where, text, "Active particle size (sphere or hemisphere):", h.size6);
      ExpectNear(where, text, "Active particle size (cube on the support):", h.size5);
    }
  }
}

// The file's loop was 0.0532 cm3; the user types the loop's true 0.0500 in
// the peak editor's Calibration... window. Every pulse is then dosed from
// 0.0500 cm3, without a cell of the per-injection grid retyped: the report's
// uptake and dispersion are the hand calculation's for the typed loop, and
// the window opened again shows that loop. On a decimal-comma desktop the
// volume is typed with a comma.
TEST(FlowChemPulseDispersionEndToEnd, LoopVolumeTypedInTheCalibrationWindowDosesEveryPulse) {
  const struct {
    const char* locale;
    const char* typed;
    const char* shown;
  } roads[] = {{"en_US.UTF-8", "0.0500", "0.0500"}, {"de_DE.UTF-8", "0,0500", "0,0500"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.locale);
    if (!CProgramSandbox::HasLocale(road.locale)) continue;
    CProgramSandbox box;
    box.SetLocale(road.locale);
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/pulse.Zolt";
    plat::WriteFileAtomic(source, PulseFile(0.0532));
    const std::string sample = box.Data() + "/pulse.SMP";
    fc::RunScript(box,
                  "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\ncell 1479 6 4 1\ncommand 1002\n"
                  "command 1003\nclose\n",
                  "default.out");
    const std::string imported =
        fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_FALSE(Slurp(sample).empty()) << imported;
    const std::string edited = fc::RunScript(box,
                                             "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\nread 134\ntype 134 " +
                                                 road.typed + "\npress 1\npress 115\ncommand 1002\ncommand 1003\nclose\n",
                                             "edit.out");
    EXPECT_EQ(edited.find("box:"), std::string::npos) << edited;
    EXPECT_EQ(edited.find("no control"), std::string::npos) << edited;
    EXPECT_NE(edited.find(std::string("read: 134 | enabled | text: ") + (road.shown[1] == ',' ? "0,0532" : "0.0532")),
              std::string::npos)
        << edited;
    const std::string again =
        fc::RunScript(box, "open " + sample + "\nview 4\npress 117\nread 134\npress 2\ncommand 1003\nclose\n", "again.out");
    EXPECT_NE(again.find(std::string("read: 134 | enabled | text: ") + road.shown), std::string::npos) << again;

    const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption"}, std::string("zolt-typed-loop-") + road.locale);
    const SHand h = HandCalculation(2, 0.05);
    // The screen shows the locale's decimal comma.
    std::string screen = o.screen;
    if (road.shown[1] == ',') std::replace(screen.begin(), screen.end(), ',', '.');
    ExpectNear("screen", screen, "Cumulative quantity:", h.uptake / 22.414);
    ExpectNear("screen", screen, "Metal dispersion:", h.dispersion);
  }
}

// The pulse report's spreadsheet holds the numbers its page shows: the
// temperature at each peak's maximum as shown, 308.1 K (not the 308.15 the
// recording holds), and the uptake of a saturated pulse as the 0 shown (not
// the noise of a difference of equal doses). Every row of the peak table
// on the page is the row of the sheet.
TEST(FlowChemPulseDispersionEndToEnd, SpreadsheetCellsHoldTheNumbersThePageShows) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const std::string source = src + "/pulse.Zolt";
  plat::WriteFileAtomic(source, PulseFile());
  const std::string sample = box.Data() + "/pulse.SMP";
  fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
  ASSERT_FALSE(Slurp(sample).empty());
  fc::RunScript(box,
                "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\npress 1\npress 115\ncommand 1002\n"
                "command 1003\nclose\n",
                "edit.out");
  const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption"}, "pulse-cells");
  // The page's peak rows: number, temperature, uptake, cumulative uptake.
  std::vector<std::vector<double>> page;
  {
    const size_t table = o.screen.find("Adsorbed");
    ASSERT_NE(table, std::string::npos) << o.screen.substr(0, 6000);
    std::istringstream lines(o.screen.substr(o.screen.find("(K)", table)));
    for (std::string line; std::getline(lines, line) && page.size() < 4;) {
      std::istringstream words(line);
      std::vector<double> row;
      for (double x; words >> x;) row.push_back(x);
      if (row.size() == 4 && row[0] == static_cast<double>(page.size() + 1)) page.push_back(row);
    }
  }
  ASSERT_EQ(page.size(), 4u) << o.screen.substr(0, 6000);
  EXPECT_EQ(page[0][1], 308.1);
  EXPECT_EQ(page[3][2], 0.0);
  // The sheet's rows under the same table's titles: the peak's number,
  // then the three numbers.
  std::vector<std::vector<double>> sheet;
  const size_t titles = o.rows.find("'Injection'\t'Temperature at Maximum");
  ASSERT_NE(titles, std::string::npos) << o.rows.substr(0, 6000);
  std::istringstream rows(o.rows.substr(o.rows.find('\n', titles) + 1));
  for (std::string line; std::getline(rows, line) && sheet.size() < 4;) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 4u) << line;
    // The peak's number, a number as the page shows it.
    EXPECT_EQ(cells[0], std::to_string(sheet.size() + 1) + ".0") << line;
    std::vector<double> row{static_cast<double>(sheet.size() + 1)};
    for (size_t k = 1; k < 4; ++k) {
      char* end = nullptr;
      row.push_back(std::strtod(cells[k].c_str(), &end));
      EXPECT_TRUE(end && *end == '\0' && end != cells[k].c_str()) << "a number: " << line;
    }
    sheet.push_back(row);
  }
  ASSERT_GE(sheet.size(), 4u) << o.rows.substr(0, 6000);
  for (size_t i = 0; i < 4; ++i)
    for (size_t k = 1; k < 4; ++k) EXPECT_EQ(sheet[i][k], page[i][k]) << "peak " << i + 1 << ", column " << k;
}

// The loading typed in the default sample reaches a sample made with File >
// New Sample: its pulse experiments report their metal results.
TEST(FlowChemPulseDispersionEndToEnd, NewSampleTakesTheDefaultSamplesLoading) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string def = fc::RunScript(
      box, "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\ncell 1479 6 4 1\ncommand 1002\ncommand 1003\nclose\n",
      "default.out");
  EXPECT_EQ(def.find("box:"), std::string::npos) << def;
  const std::string sample = box.Data() + "/new.SMP";
  const std::string made =
      fc::RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out");
  fc::SSampleContent c;
  c.linkedToFirst = 0;
  ASSERT_TRUE(fc::AddFlowChemData(sample, c)) << made;
  const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption"}, "new-sample-pulse");
  EXPECT_EQ(o.screen.find("No metal of the sample has a loading"), std::string::npos) << o.screen;
  EXPECT_NE(o.screen.find("Metal dispersion:"), std::string::npos) << o.screen;
  EXPECT_NE(o.screen.find("Platinum"), std::string::npos) << o.screen;
}

// The run imported, hydrogen at 10 % chosen and the peaks found in the peak
// editor, platinum's loading (percent, 1 unless given) typed in its
// Metals... window; the pulse report's
// page then written to pulse.txt in the sandbox. Answers what the report's
// run said.
std::string HydrogenPulseReport(CProgramSandbox& box, const std::string& file, const std::string& loading = "1") {
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const std::string source = src + "/pulse.Zolt";
  plat::WriteFileAtomic(source, file);
  const std::string sample = box.Data() + "/pulse.SMP";
  fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
  EXPECT_FALSE(Slurp(sample).empty());
  const std::string edited =
      fc::RunScript(box,
                    "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\ntype 121 10\npress 1\npress 115\n"
                    "press 136\ncell 1479 6 4 " + loading + "\ncommand 1002\ncommand 1003\nclose\n",
                    "edit.out");
  EXPECT_EQ(edited.find("no control"), std::string::npos) << edited;
  return fc::RunScript(box,
                       "open " + sample +
                           "\nview 1\ntab Report Options\ncheck 1221 Pulse Chemisorption on\n"
                           "command 1002\nclick 1428\nreportshown\nreporttext " + box.File("pulse.txt") + "\nclose\n",
                       "report.out");
}

// A pulse run of 10 % hydrogen in argon on 1 % platinum, eight injections:
// the first passes a small share of a saturated pulse, the second 55 %, the
// third 90 %, the rest pass whole; each pulse lasts a quarter of its
// window. Its baseline is flat (equal readings),
// quantised (readings a microvolt apart, most neighbours equal) or noisy.
// Find all peaks finds the small first pulse on every baseline, and the
// report's dispersion is the hand calculation's; a first injection that
// gave no pulse at all is found empty on every baseline and counted as a
// dose taken up whole.
TEST(FlowChemPulseDispersionEndToEnd, ASmallFirstPulseIsFoundOnEveryBaseline) {
  const struct {
    const char* name;
    std::function<double(int, double)> reading;
    double tolerance;  // relative, for the scatter's share in the areas
  } baselines[] = {
      // The readings written to ten microvolts: between the pulses they are
      // all equal.
      {"flat", [](int, double clean) { return std::round(clean * 100) / 100; }, 5e-4},
      // A converter that writes microvolts: the scatter of 0.6 uV mostly
      // rounds away, so most neighbours are equal.
      {"quantised",
       [](int k, double clean) {
         std::mt19937 draw(static_cast<uint32_t>(k) + 1);
         return std::round(clean * 1000 + 0.6 * ((draw() % 2001) / 1000.0 - 1.0)) / 1000;
       },
       5e-4},
      {"noisy",
       [](int k, double clean) {
         std::mt19937 draw(static_cast<uint32_t>(k) + 7);
         return clean + 0.03 * ((draw() % 2001) / 1000.0 - 1.0);
       },
       3e-3},
  };
  for (const auto& baseline : baselines) {
    for (const double first : {0.15, 0.05, 0.02, 0.0}) {
      const std::string name = std::string(baseline.name) + "-" + std::to_string(static_cast<int>(first * 100));
      SCOPED_TRACE(name);
      const std::vector<double> shares{first, 0.55, 0.9, 1, 1, 1, 1, 1};
      CProgramSandbox box;
      const std::string said = HydrogenPulseReport(box, zadtest::flowchem::pulse::PulseRunFile(shares, kLoop, baseline.reading, 3.0));
      const std::string text = Slurp(box.File("pulse.txt"));
      // By hand: each pulse doses a tenth of the loop's gas at 30 degrees
      // and 760 mmHg; the sample keeps what did not pass; two platinum
      // atoms a hydrogen molecule.
      double kept = 0;
      for (double share : shares) kept += 1 - share;
      const double dose = kLoop * 273.15 / (kLoopCelsius + 273.15) * 0.1;
      const double uptake = dose * kept / kMass;  // cm3 STP per gram
      const double dispersion = uptake / 22414 * 2 * 100 / (0.01 / 195.09);
      const std::vector<fc::SPrinted> shown = fc::NumbersAfter(text, "Metal dispersion:");
      ASSERT_FALSE(shown.empty()) << said << text.substr(0, 6000);
      EXPECT_NEAR(shown.front().value, dispersion, 0.5 * std::pow(10.0, -shown.front().decimals) + baseline.tolerance * dispersion)
          << text.substr(0, 6000);
      EXPECT_EQ(text.find("above 100 %"), std::string::npos) << text.substr(0, 6000);
      // Only the injection without a pulse gave no peak.
      EXPECT_EQ(text.find("1 injection gave no peak") != std::string::npos, first == 0) << text.substr(0, 6000);
    }
  }
}

// The uptake table of a pulse run whose first five doses were taken up
// whole (no pulse reached the detector), then 50 % and two saturated
// pulses: every injection has its row, numbered as the injections are, the
// five without a peak marked and reading their whole dose; the adsorbed
// column adds up to the cumulative one row by row and to the cumulative
// quantity; the note gives each dose, not the five together.
TEST(FlowChemPulseDispersionEndToEnd, EveryInjectionHasItsUptakeRowAndTheNoteGivesEachDose) {
  const std::vector<double> shares{0, 0, 0, 0, 0, 0.5, 1, 1};
  CProgramSandbox box;
  const std::string said = HydrogenPulseReport(box, zadtest::flowchem::pulse::PulseRunFile(shares));
  const std::string text = Slurp(box.File("pulse.txt"));
  // By hand, mmol per gram: a tenth of the loop's 0.05 cm3 at 30 degrees
  // and 760 mmHg a dose, over 0.25 g.
  const double each = kLoop * 273.15 / (kLoopCelsius + 273.15) * 0.1 / kMass / 22.414;
  const double total = each * 5.5;
  const std::vector<fc::SPrinted> note = fc::NumbersAfter(text, "injections gave no peak; each is counted as an uptake of");
  ASSERT_EQ(note.size(), 1u) << said << text.substr(0, 6000);
  EXPECT_NEAR(note[0].value, each, 0.5 * std::pow(10.0, -note[0].decimals)) << text.substr(0, 6000);
  EXPECT_NE(text.find("* 5 injections gave no peak"), std::string::npos) << text.substr(0, 6000);
  ExpectNear("screen", text, "Cumulative quantity:", total);

  // The table's rows: injection (marked * without a peak), temperature,
  // adsorbed, cumulative.
  const size_t table = text.find("Cumulative", text.find("Pulse Chemisorption Results"));
  ASSERT_NE(table, std::string::npos) << text.substr(0, 6000);
  std::istringstream lines(text.substr(table));
  std::vector<std::vector<double>> rows;
  std::vector<bool> marked;
  for (std::string line; std::getline(lines, line) && rows.size() < shares.size();) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    const bool star = !first.empty() && first.back() == '*';
    if (star) first.pop_back();
    if (first != std::to_string(rows.size() + 1)) continue;
    std::vector<double> row;
    for (double x; words >> x;) row.push_back(x);
    if (row.size() != 3) continue;
    rows.push_back(row);
    marked.push_back(star);
  }
  ASSERT_EQ(rows.size(), shares.size()) << text.substr(0, 6000);
  double sum = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(marked[i], i < 5);
    EXPECT_NEAR(rows[i][1], each * (1 - shares[i]), 2e-5 + 5e-4 * each);
    sum += rows[i][1];
    EXPECT_NEAR(rows[i][2], sum, 1e-4 + 5e-4 * sum);
  }
  EXPECT_NEAR(rows.back()[2], total, 1e-4 + 5e-4 * total);
}

// A dispersion above 100 % (the same run on a lot said to hold 0.04 %
// platinum): the report keeps the number of the hand calculation and says
// beside it, and beside its fraction, that it cannot be.
TEST(FlowChemPulseDispersionEndToEnd, ADispersionAbove100PercentIsSaidToBeImpossible) {
  const std::vector<double> shares{0.15, 0.55, 0.9, 1, 1, 1, 1, 1};
  CProgramSandbox box;
  const std::string said = HydrogenPulseReport(box, zadtest::flowchem::pulse::PulseRunFile(shares), "0.04");
  const std::string text = Slurp(box.File("pulse.txt"));
  const double uptake = kLoop * 273.15 / (kLoopCelsius + 273.15) * 0.1 * 1.4 / kMass;
  const double dispersion = uptake / 22414 * 2 * 100 / (0.0004 / 195.09);
  ASSERT_GT(dispersion, 100);
  ExpectNear("screen", text, "Metal dispersion:", dispersion);
  ExpectNear("screen", text, "Dispersion as a fraction:", dispersion / 100);
  for (const char* label : {"Metal dispersion:", "Dispersion as a fraction:"}) {
    const size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << said << text.substr(0, 6000);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find("(above 100 %: the uptake, the metal loading or the stoichiometry is wrong)"), std::string::npos)
        << line;
  }
}

}  // namespace
