// A pulse run whose peaks are in has its active-gas concentration or its
// ambient pressure typed in the peak editor's Calibration... window, or its
// sample mass retyped on the Sample Information page, afterwards: the pulse
// report's uptake per gram and dispersion, on screen, in the PDF and in the
// spreadsheet, follow the gas law for the typed values (a dose of Vloop
// p/p0 273.15/T times the active share; the uptake divided by the mass), in
// both locales, typed as their users type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

// Four pulses of 0.05 cm3 from a loop at 30 °C and 1.01325 bar into a
// 0.25 g sample; the detector's Gaussian peaks (one shape, amplitudes 0.5,
// 0.8, 1 and 1 of the saturated one) stand on a flat baseline.
constexpr double kLoop = 0.05, kMass = 0.25, kLoopCelsius = 30;
const double kShares[] = {0.5, 0.8, 1.0, 1.0};

std::string PulseFile(double loop = kLoop) {
  std::string s =
      "Description:\tPt 1% on alumina\r\n"
      "Operator:\tAnna\r\n"
      "Mass:\t0,2500\r\n"
      "Analysis:\tPulseChem\r\n"
      "Date:\t2024-03-15\r\n"
      "Time:\t10:00:00\r\n"
      "Duration:\t00:10:00\r\n"
      "Amb. Temperature:\t22.5\r\n"
      "At. Pressure:\t1.01325\r\n"
      "\r\n"
      "No.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n";
  for (int i = 0; i < 4; ++i) {
    std::ostringstream row;
    // Each injection's window runs from its start to its End, past the
    // peak it gives and before the next injection.
    row << i + 1 << "\t" << 60 + 120 * i << "\t" << 170 + 120 * i << "\t0\t0\t0\t" << loop << "\r\n";
    s += row.str();
  }
  s += "\r\nTime\tTCD\tSample T\tLoop T\tFlow\tx\r\n";
  for (int k = 0; k <= 1080; ++k) {
    const double t = 0.5 * k;
    double signal = 100;
    for (int i = 0; i < 4; ++i) {
      const double d = (t - (90 + 120 * i)) / 6.0;
      signal += 800 * kShares[i] * std::exp(-0.5 * d * d);
    }
    std::ostringstream row;
    row.precision(10);
    row << t << "\t" << signal << "\t35\t" << kLoopCelsius << "\t20\t0\r\n";
    s += row.str();
  }
  return s;
}


void ExpectNear(const std::string& where, const std::string& text, const std::string& label, double want) {
  const std::vector<fc::SPrinted> n = fc::NumbersAfter(text, label);
  ASSERT_FALSE(n.empty()) << where << ": no \"" << label << "\"\n" << text.substr(0, 6000);
  EXPECT_NEAR(n.front().value, want, 0.5 * std::pow(10.0, -n.front().decimals) + 5e-4 * std::fabs(want))
      << where << ": " << label;
}

TEST(FlowChemPulseRoadsEndToEnd, ConcentrationPressureAndMassTypedAfterThePeaksMoveTheUptake) {
  const struct {
    const char* name;
    const char* locale;
    const char* inWindow;  // typed in the Calibration... window
    const char* after;     // typed on the Sample Information page afterwards
    double concentration, mass;
    double kilopascal = 101.325;  // the ambient pressure the loop was filled at
  } roads[] = {
      {"as-imported", "en_US.UTF-8", "", "", 100, kMass},
      {"concentration", "en_US.UTF-8", "type 121 12.5\n", "", 12.5, kMass},
      {"concentration-de", "de_DE.UTF-8", "type 121 12,5\n", "", 12.5, kMass},
      {"mass", "en_US.UTF-8", "", "type 4002 0.4000\n", 100, 0.4},
      {"mass-de", "de_DE.UTF-8", "", "type 4002 0,4000\n", 100, 0.4},
      {"both", "en_US.UTF-8", "type 121 50\n", "type 4002 1.0000\n", 50, 1.0},
      // The file's barometer read 1.01325 bar; the lab's was 95 kPa.
      {"pressure", "en_US.UTF-8", "type 128 95.0\n", "", 100, kMass, 95},
      {"pressure-de", "de_DE.UTF-8", "type 128 95,0\n", "", 100, kMass, 95},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    if (!CProgramSandbox::HasLocale(road.locale)) continue;
    CProgramSandbox box;
    box.SetLocale(road.locale);
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/pulse.Zolt";
    plat::WriteFileAtomic(source, PulseFile());
    const std::string sample = box.Data() + "/pulse.SMP";
    // 1 % platinum in the default sample; the run imported; the peaks
    // found with hydrogen chosen, saved; then the values retyped.
    fc::RunScript(box,
                  "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\ncell 1479 6 4 1\ncommand 1002\n"
                  "command 1003\nclose\n",
                  "default.out");
    fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_FALSE(Slurp(sample).empty());
    const std::string found = fc::RunScript(
        box, "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\npress 1\npress 115\ncommand 1002\ncommand 1003\nclose\n",
        "found.out");
    EXPECT_EQ(found.find("box:"), std::string::npos) << found;
    const std::string edited = fc::RunScript(box,
                                             "open " + sample + "\nview 4\npress 117\n" + road.inWindow + "press 1\n" +
                                                 (*road.after ? "view 1\ntab Sample Information\n" + std::string(road.after) : "") +
                                                 "command 1002\ncommand 1003\nclose\n",
                                             "edit.out");
    // The question whether the peaks are found again is answered by the
    // scripted run's default (they are kept and their quantities computed
    // again); no other box.
    const size_t asked = edited.find("box: The gas, its concentration or the ambient pressure changed.");
    EXPECT_EQ(edited.find("box:", asked == std::string::npos ? 0 : asked + 5), std::string::npos) << edited;
    EXPECT_EQ(edited.find("greyed"), std::string::npos) << edited;
    EXPECT_EQ(edited.find("no control"), std::string::npos) << edited;

    const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption"}, std::string("pulse-road-") + road.name);
    // By hand: each pulse doses 0.05 cm3 at the loop's 30 degrees and
    // 760 mmHg, of which the active share; the peaks (0.5, 0.8, 1, 1 of the
    // saturated one) left 0.5 + 0.2 of a dose on the sample.
    const double dose =
        kLoop * road.kilopascal / 101.325 * 273.15 / (kLoopCelsius + 273.15) * road.concentration / 100;
    const double uptake = dose * (0.5 + 0.2) / road.mass;  // cm3 STP per gram
    const double dispersion = uptake / 22414 * 2 * 100 / (0.01 / 195.09);
    // The page and the sheet's text cells write the locale's decimal comma.
    std::string screen = o.screen, rows = o.rows, pdf = o.pdf;
    if (road.locale[0] == 'd')
      for (std::string* t : {&screen, &rows, &pdf}) std::replace(t->begin(), t->end(), ',', '.');
    for (const auto& [where, text] : {std::pair<std::string, const std::string&>{"screen", screen},
                                      std::pair<std::string, const std::string&>{"spreadsheet", rows},
                                      std::pair<std::string, const std::string&>{"PDF", pdf}}) {
      ExpectNear(where, text, "Cumulative quantity:", uptake / 22.414);
      ExpectNear(where, text, "Metal dispersion:", dispersion);
    }
  }
}

}  // namespace
