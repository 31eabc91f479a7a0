// The flow-chemisorption reports in the real program, walked as a user
// walks them: a sample made from File > New Sample and saved, given its
// experiments and its metal loading as the instrument writes them, opened;
// the report types ticked on its Report Options page and saved; the Report
// button's window read on screen, then taken out as PDF (pdftotext), XLS
// (xlrd) and XML (xmllint). The program's own model offers the pulse and
// active-surface reports; a sample of an older model that offers BET,
// Langmuir and total pore volume holds the step program that model wrote.
// The numbers on the pages are those of a hand calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FAttrGroup.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;
using fc::LoadPlatinum;
using fc::NewSample;
using fc::Report;
using fc::RunScript;
using fc::Shell;
using fc::SOutputs;

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

fc::SPeak Peak(double minute, double area, double volume) {
  fc::SPeak k;
  const auto ms = static_cast<uint32_t>(minute * 60000);
  k.start = ms - 6000;
  k.center = ms;
  k.stop = ms + 6000;
  k.area = area;
  k.quantity = volume;
  k.retT = 40 + minute;
  return k;
}

// Hydrogen from the loop, no vapour; peaks from the peak table.
void HydrogenPeaks(fc::SExperiment& e, uint16_t type, std::vector<fc::SPeak> peaks) {
  e.type = type;
  e.gas1Name = e.gas2Name = "Hydrogen";
  e.gas1Mnemonic = e.gas2Mnemonic = "H2";
  e.vapourName = "None";
  e.vapourMnemonic = "";
  e.useFitPeaks = 0;
  e.fitSets.clear();
  e.peaks = std::move(peaks);
}

// A number as the pages print it (decimals places) on screen and in the
// PDF; the spreadsheet holds it as a number or as that text.
void ExpectEverywhere(const SOutputs& o, double value, int decimals) {
  const std::string text = Fixed(value, decimals);
  EXPECT_NE(o.screen.find(text), std::string::npos) << "on screen: " << text << "\n" << o.screen;
  EXPECT_NE(o.pdf.find(text), std::string::npos) << "in the PDF: " << text;
  bool cell = o.cells.find(text) != std::string::npos;
  std::istringstream lines(o.cells);
  for (std::string line; !cell && std::getline(lines, line);) {
    char* end = nullptr;
    const double x = std::strtod(line.c_str(), &end);
    cell = end && *end == '\0' && end != line.c_str() && std::fabs(x - value) <= 0.5 * std::pow(10.0, -decimals);
  }
  EXPECT_TRUE(cell) << "in the XLS: " << text;
}

void ExpectEverywhere(const SOutputs& o, const std::string& text) {
  EXPECT_NE(o.screen.find(text), std::string::npos) << "on screen: " << text << "\n" << o.screen;
  EXPECT_NE(o.pdf.find(text), std::string::npos) << "in the PDF: " << text;
  EXPECT_NE(o.cells.find(text), std::string::npos) << "in the XLS: " << text;
}

// Three flowing-gas experiments at 5, 10 and 15 % of the active gas, 0.2,
// 0.3 and 0.4 cm3 STP/g taken up.
bool AddFlowingGasExperiments(const std::string& sample) {
  fc::SSampleContent c;
  c.experiments = 3;
  c.linkedToFirst = 0;
  c.adjust = [](fc::SExperiment& e, size_t i) {
    e.type = 3;
    e.name = u"BET " + std::u16string(1, static_cast<char16_t>(u'1' + i));
    e.loopFlow = 0;
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.conc = 5.0 * static_cast<double>(i + 1);
    e.concSet = 1;
    e.ambP = 760;
    e.ambPSet = 1;
    e.sat = 760;
    e.satSet = 1;
    e.csArea = 0.162;
    e.fitSets.front().peaks.front().quantity = 0.2 + 0.1 * static_cast<double>(i);
  };
  return fc::AddFlowChemData(sample, c);
}


// A signal graph's options page in the real program: the user draws the
// temperature instead of the detector signal, with a y range of his own,
// and the report's graph follows under its new title; saved and opened
// again, the page shows the choice.
TEST(FlowChemReportsEndToEnd, SignalGraphEditedOnItsOptionsPage) {
  CProgramSandbox box;
  // A user who works in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string sample = box.Data() + "/graph.SMP";
  RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out");
  fc::SSampleContent c;
  c.experiments = 2;
  c.points = 50;
  c.linkedToFirst = 0;
  c.adjust = [](fc::SExperiment& e, size_t i) {
    e.name = u"Pulse " + std::u16string(1, static_cast<char16_t>(u'1' + i));
    e.useFitPeaks = 0;
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string out = RunScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 Detector Signal vs. Time\n"
      "click 1428\nreporttext " + before + "\ncommand 1019\n"
      "press 1220\nread 108\nread 110\nread 111\nwhere 111\n"
      "choose 108 Temperature\ncheck 110 off\nwhere 111\ntype 111 20\ntype 112 480\npress 1422\n"
      "command 1002\nclick 1428\nreporttext " + after + "\ncommand 1019\nclose\nreply no\n",
      "edit.out");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  EXPECT_EQ(out.find("greyed: "), std::string::npos) << out;
  EXPECT_NE(out.find("read: 108 | enabled | text: Detector Signal"), std::string::npos) << out;
  // The range edits are there only while the range is not automatic.
  const std::vector<std::string> where = zadtest::LinesStarting(out, "where: 111 ");
  ASSERT_EQ(where.size(), 2u) << out;
  EXPECT_EQ(where[0], "where: 111 | not shown") << "the range follows the automatic box: " << out;
  EXPECT_NE(where[1], "where: 111 | not shown") << out;
  // Before: the detector signal of both experiments; after: their
  // temperature, under the graph's new title.
  const std::string drawn = Slurp(before), redrawn = Slurp(after);
  EXPECT_NE(drawn.find("Detector Signal (mV) - 1: Pulse 1"), std::string::npos) << drawn.substr(0, 2000);
  EXPECT_NE(redrawn.find("Temperature vs. Time"), std::string::npos) << redrawn.substr(0, 2000);
  EXPECT_NE(redrawn.find("Temperature (°C) - 1: Pulse 1"), std::string::npos) << redrawn.substr(0, 2000);
  EXPECT_NE(redrawn.find("Temperature (°C) - 2: Pulse 2"), std::string::npos) << redrawn.substr(0, 2000);
  EXPECT_EQ(redrawn.find("Detector Signal (mV)"), std::string::npos) << redrawn.substr(0, 2000);

  // Saved with the sample: the page opened again shows the signal and the
  // range the user set (the graph is first of the two temperature graphs).
  const std::string again = RunScript(box,
                                      "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 Temperature vs. Time\n"
                                      "press 1220\nread 108\nread 110\nread 111\nread 112\npress 2\nclose\nreply no\n",
                                      "again.out");
  EXPECT_NE(again.find("read: 108 | enabled | text: Temperature | selected: 5"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 110 | enabled | off"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 111 | enabled | text: 20.0"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 112 | enabled | text: 480.0"), std::string::npos) << again;
}

// The user's temperature unit rules the peak editor's temperature axis and
// the reports alike: in kelvin both show kelvin, in degrees Celsius both
// show degrees Celsius, and the temperatures drawn are the same ones.
TEST(FlowChemReportsEndToEnd, TheUsersTemperatureUnitRulesThePeakEditorAndTheReports) {
  const struct {
    const char* label;
    double offset;  // of the display from degrees Celsius
  } units[] = {{"K", 273.15}, {"\xC2\xB0" "C", 0}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.label);
    CProgramSandbox box;
    plat::WriteFileAtomic(box.Ini(), std::string("[private]\nAbsTemp=") + u.label + "\n");
    const std::string sample = box.Data() + "/graph.SMP";
    RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out");
    fc::SSampleContent c;
    c.experiments = 1;
    c.points = 50;
    c.linkedToFirst = 0;
    c.adjust = [](fc::SExperiment& e, size_t) {
      e.name = u"Pulse 1";
      e.useFitPeaks = 0;
    };
    ASSERT_TRUE(fc::AddFlowChemData(sample, c));
    const std::string shown = box.File("report.txt");
    const std::string out = RunScript(
        box,
        "open " + sample + "\nview 4\nchoose 128 Temperature\nread 128\ngraphcurves\nview 1\n"
        "tab Report Options\nchoose 1221 Detector Signal vs. Time\ncommand 1019\npress 1220\n"
        "choose 108 Temperature\npress 1422\ncommand 1002\nclick 1428\nreporttext " + shown +
            "\ncommand 1019\nclose\nreply no\n",
        "units.out");
    EXPECT_EQ(out.find("no control"), std::string::npos) << out;
    EXPECT_EQ(out.find("not offered"), std::string::npos) << out;
    const std::string title = std::string("Temperature (") + u.label + ")";
    // The editor's axis choice and its graph's x axis.
    const size_t read = out.find("read: 128 |");
    ASSERT_NE(read, std::string::npos) << out;
    EXPECT_NE(out.substr(read, out.find('\n', read) - read).find("text: " + title), std::string::npos) << out;
    EXPECT_NE(out.find("axis: 1 | " + title), std::string::npos) << out;
    // The report's temperature curve and its axis.
    const std::string report = Slurp(shown);
    const size_t curve = report.find(title + " - 1: Pulse 1");
    ASSERT_NE(curve, std::string::npos) << report.substr(0, 2000);
    // Its first point: the recording's 25 degrees Celsius in the unit shown.
    const size_t row = report.find('\t', report.find('\n', report.find('\n', curve) + 1));
    ASSERT_NE(row, std::string::npos) << report.substr(curve, 400);
    EXPECT_NEAR(std::strtod(report.c_str() + row + 1, nullptr), 25 + u.offset, 0.01) << report.substr(curve, 400);
    const std::string other = std::string("Temperature (") + (u.offset == 0 ? "K" : "\xC2\xB0" "C") + ")";
    EXPECT_EQ(report.find(other), std::string::npos) << report.substr(0, 2000);
    EXPECT_EQ(out.find(other), std::string::npos) << out;
  }
}

// Reports asked for one after another from a sample whose window is not
// maximised: each new report window comes in front of the sample window,
// active, so that what the user clicks next lands on the report.
TEST(FlowChemReportsEndToEnd, ANewReportWindowComesToTheFront) {
  CProgramSandbox box;
  const std::string sample = NewSample(box, "front.SMP");
  fc::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  std::string script = "open " + sample + "\nframes\nview 1\ntab Report Options\ncheck 1221 Pulse Chemisorption on\n"
                       "command 1002\n";
  constexpr int kReports = 5;
  for (int i = 0; i < kReports; ++i) script += "click 1428\nreportshown\nframes\nwindow\n";
  script += "close\n";
  const std::string said = fc::RunScript(box, script, "front.out");
  // The sample's window as it opened: not maximised.
  const std::vector<std::string> frames = zadtest::LinesStarting(said, "frame: ");
  ASSERT_FALSE(frames.empty()) << said;
  EXPECT_NE(frames[0].find("| normal"), std::string::npos) << said;
  size_t at = 0;
  for (int i = 0; i < kReports; ++i) {
    SCOPED_TRACE(i + 1);
    at = said.find("reportshown: ", at);
    ASSERT_NE(at, std::string::npos) << said;
    const size_t next = said.find("reportshown: ", at + 1);
    const std::string part = said.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // The active document window is a report, not the sample.
    bool reportActive = false, sampleActive = false;
    for (const std::string& line : zadtest::LinesStarting(part, "frame: ")) {
      if (line.find("| active") == std::string::npos) continue;
      if (line.find("front.SMP") != std::string::npos && line.find("Report") == std::string::npos) sampleActive = true;
      else reportActive = true;
    }
    EXPECT_TRUE(reportActive && !sampleActive) << part;
    at = next == std::string::npos ? said.size() : next;
  }
}

}  // namespace

// The program's own model: two pulse experiments of a 1 % Pt catalyst and a
// temperature-programmed one; the pulse and active-surface reports give the
// dispersion and metallic area of the hand calculation.
TEST(FlowChemReportsEndToEnd, PulseAndActiveSurfaceOfTheProgramsOwnModel) {
  CProgramSandbox box;
  const std::string sample = NewSample(box, "platinum.SMP");
  fc::SSampleContent c;
  c.experiments = 3;
  c.linkedToFirst = 0;
  c.adjust = [](fc::SExperiment& e, size_t i) {
    if (i < 2) {
      // Saturated at 0.08 cm3 STP from the third injection on.
      HydrogenPeaks(e, 4, {Peak(1.5, 0.2, 0.02), Peak(2.5, 0.5, 0.05), Peak(3.5, 0.8, 0.08), Peak(4.5, 0.8, 0.08)});
    } else {
      HydrogenPeaks(e, 0, {Peak(3, 1.0, 0.1), Peak(6, 0.5, 0.05)});
      e.name = u"TPR";
    }
  };
  c.events = [](size_t i) -> fc::StatusEvents {
    if (i >= 2) return {};
    return {{1, 60000}, {1, 120000}, {1, 180000}, {1, 240000}};
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  ASSERT_TRUE(LoadPlatinum(sample));

  const SOutputs o = Report(box, sample, {"Pulse Chemisorption", "Active Surface"}, "flowchem-pulse-report");
  EXPECT_NE(o.said.find("[x] Pulse Chemisorption"), std::string::npos) << o.said;
  EXPECT_EQ(o.said.find("greyed"), std::string::npos) << o.said;
  EXPECT_EQ(o.said.find("box:"), std::string::npos) << o.said;
  EXPECT_NE(o.said.find("reportshown: "), std::string::npos) << o.said;
  EXPECT_NE(o.xmlLint.find("well-formed"), std::string::npos) << o.xmlLint;

  // By hand, per gram (the new sample's 1 g): 0.06 + 0.03 cm3 STP of hydrogen
  // kept by the pulses, 0.15 by the temperature-programmed peaks; two Pt
  // atoms per H2, 195.09 g/mol, 0.08 nm2.
  const double n = 0.01 / 195.09;
  for (const double v : {0.09, 0.15}) {
    SCOPED_TRACE(v);
    const double dispersion = v * 2 / 22414 * 100 / n;
    const double area = v * 2 / 22414 * 6.02214129e23 * 0.08 / 1e18;
    ExpectEverywhere(o, dispersion, 4);
    ExpectEverywhere(o, area, 4);
    ExpectEverywhere(o, area / 0.01, 4);
  }
  for (const char* title : {"Pulse Chemisorption Results", "Active Surface Results", "Platinum"})
    ExpectEverywhere(o, title);
  // The metal table's column titles break between words: no word of them is
  // cut in two across lines ("molecula" over "r weight").
  for (const char* word : {"Oxide", "molecular", "weight", "Stoichiometry", "Cross-sectional", "Percent", "reduced"})
    EXPECT_NE(o.pdf.find(word), std::string::npos) << word << "\n" << o.pdf;
}

// An older model's sample: three flowing-gas experiments; BET (single
// points), Langmuir and total pore volume give the numbers of their
// published formulas, and the pulse report, without pulse experiments,
// shows its message.
TEST(FlowChemReportsEndToEnd, FlowingGasReportsOfAnOlderModelsSample) {
  CProgramSandbox box;
  const std::string sample = NewSample(box, "support.SMP", "Jevk Zadoravo");
  ASSERT_TRUE(AddFlowingGasExperiments(sample));

  const SOutputs o =
      Report(box, sample, {"BET Surface Area", "Langmuir Surface Area", "Total Pore Volume", "Pulse Chemisorption"},
             "flowchem-bet-report");
  EXPECT_NE(o.said.find("[x] BET Surface Area"), std::string::npos) << o.said;
  EXPECT_EQ(o.said.find("greyed"), std::string::npos) << o.said;
  EXPECT_EQ(o.said.find("box:"), std::string::npos) << o.said;
  EXPECT_NE(o.xmlLint.find("well-formed"), std::string::npos) << o.xmlLint;

  // Single points: Vm = (1 - x) V at x = 5, 10, 15 %, area = Vm σ NA / 22414.
  for (int i = 0; i < 3; ++i) {
    const double x = 0.05 * (i + 1), v = 0.2 + 0.1 * i;
    ExpectEverywhere(o, (1 - x) * v * 0.162 * 6.02214129e23 / 2.2414e22, 4);
  }
  // Langmuir: P/V against P (38, 76, 114 mmHg) by least squares.
  const double p[3] = {38, 76, 114}, q[3] = {0.2, 0.3, 0.4};
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 0; i < 3; ++i) {
    const double y = p[i] / q[i];
    sx += p[i];
    sy += y;
    sxx += p[i] * p[i];
    sxy += p[i] * y;
  }
  const double slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
  ExpectEverywhere(o, 1 / slope * 0.162 * 6.02214129e23 / 2.2414e22, 4);
  for (const char* title : {"Single Point BET Surface Area", "Langmuir surface area:", "Total pore volume:",
                            "No included experiment gives results for this report."})
    ExpectEverywhere(o, title);
}

// The BET report's own options page, opened from the Report Options page:
// the summary and plot boxes show once the multiple-experiment mode is
// chosen, and the report then gives the multipoint pages.
TEST(FlowChemReportsEndToEnd, BETMultipointModeChosenOnItsOptionsPage) {
  CProgramSandbox box;
  const std::string sample = NewSample(box, "multi.SMP", "Jevk Zadoravo");
  ASSERT_TRUE(AddFlowingGasExperiments(sample));
  const SOutputs o = Report(box, sample, {"BET Surface Area"}, "flowchem-bet-multipoint-report",
                            "choose 1221 BET Surface Area\npress 1220\nwhere 104\npress 102\nwhere 104\n"
                            "check 104 on\ncheck 105 on\nread 105\npress 1422\n");
  // Hidden in the single-experiment mode, shown in the multiple one.
  const size_t hidden = o.said.find("where: 104 | not shown"), shown = o.said.find("where: 104 | ", hidden + 1);
  EXPECT_NE(hidden, std::string::npos) << o.said;
  ASSERT_NE(shown, std::string::npos) << o.said;
  EXPECT_NE(o.said.compare(shown, 22, "where: 104 | not shown"), 0) << o.said;
  EXPECT_NE(o.said.find("read: 105 | enabled | on"), std::string::npos) << o.said;
  EXPECT_NE(o.xmlLint.find("well-formed"), std::string::npos) << o.xmlLint;
  // The BET line through x / ((1 - x) V) at x = 5, 10, 15 %.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 0; i < 3; ++i) {
    const double x = 0.05 * (i + 1), v = 0.2 + 0.1 * i, y = x / ((1 - x) * v);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx), intercept = (sy - slope * sx) / 3;
  ExpectEverywhere(o, 1 / (slope + intercept) * 0.162 * 6.02214129e23 / 2.2414e22, 4);
  for (const char* title : {"Multipoint BET Surface Area", "BET Plot"}) ExpectEverywhere(o, title);
}

// The total pore volume report's own options page in the real program: its
// first showing ticks only the experiment of the highest concentration; the
// user ticks the first one as well and types a conversion factor twice the
// default, saves, and opens the page again: both stand. The report then
// shows the new factor and pore volumes twice as large, for the two ticked
// experiments only.
std::vector<double> PoreVolumes(const std::string& text) {
  std::vector<double> out;
  const std::string label = "Total pore volume:";
  for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
    out.push_back(std::strtod(text.c_str() + at + label.size(), nullptr));
  return out;
}

TEST(FlowChemReportsEndToEnd, TotalPoreVolumeOptionsEditedSavedAndReported) {
  CProgramSandbox box;
  const std::string sample = NewSample(box, "tpv.SMP", "Jevk Zadoravo");
  ASSERT_TRUE(AddFlowingGasExperiments(sample));
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string edit = RunScript(box,
                                     "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Total Pore Volume on\n"
                                     "command 1002\nclick 1428\nreportshown\nreporttext " + before + "\ncommand 1019\n"
                                     "choose 1221 Total Pore Volume\npress 1220\nread 300\nread 100\n"
                                     "type 100 0.0030936\ncheck 300 1: BET 1 on\npress 1422\n"
                                     "command 1002\ncommand 1003\nclose\n",
                                     "tpv-edit.out");
  EXPECT_EQ(edit.find("greyed"), std::string::npos) << edit;
  EXPECT_EQ(edit.find("no control"), std::string::npos) << edit;
  EXPECT_NE(edit.find("read: 300 | enabled | text:  | selected: 2 | entries: [ ] 1: BET 1; [ ] 2: BET 2; [x] 3: BET 3"),
            std::string::npos)
      << "the highest concentration ticked first: " << edit;
  EXPECT_NE(edit.find("read: 100 | enabled | text: 0.0015468"), std::string::npos) << edit;
  const std::vector<double> first = PoreVolumes(Slurp(before));
  ASSERT_EQ(first.size(), 3u) << Slurp(before);

  const std::string again = RunScript(box,
                                      "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 Total Pore Volume\n"
                                      "press 1220\nread 300\nread 100\ngrab " + box.File("tpv-options.png") +
                                      "\npress 1422\nclick 1428\nreportshown\nreporttext " + after + "\nclose\nreply no\n",
                                      "tpv-again.out");
  EXPECT_NE(again.find("entries: [x] 1: BET 1; [ ] 2: BET 2; [x] 3: BET 3"), std::string::npos)
      << "the user's ticks stand: " << again;
  EXPECT_NE(again.find("read: 100 | enabled | text: 0.0030936"), std::string::npos) << again;
  const std::string shown = Slurp(after);
  EXPECT_NE(shown.find("Experiment 1: BET 1"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Experiment 2: BET 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Experiment 3: BET 3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Adsorbate density conversion factor:    0.0030936"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("0.0015468"), std::string::npos) << shown;
  const std::vector<double> second = PoreVolumes(shown);
  ASSERT_EQ(second.size(), 2u) << shown;
  // Printed with six decimals: twice the earlier figure within its rounding.
  EXPECT_NEAR(second[0], 2 * first[0], 1.5e-6);
  EXPECT_NEAR(second[1], 2 * first[2], 1.5e-6);
  EXPECT_GT(second[1], second[0]);
}

// A saved sample that reports BET; Langmuir ticked as well, or in its
// place (as many reports as the file's, other ones), and not saved. Report
// asks to save first: answered Yes, the window holds what is ticked and the
// file keeps it (the file alone would have given BET, without a word);
// answered No, the file's own choice, BET alone, and the file keeps it.
TEST(FlowChemReportsEndToEnd, ReportTickedButNotSavedBesidesASavedOneIsAskedFor) {
  struct SCase {
    const char* name;
    bool bet;  // BET left ticked
    bool yes;
  };
  for (const SCase& c : {SCase{"besides, yes", true, true}, SCase{"besides, no", true, false},
                         SCase{"in its place, yes", false, true}}) {
    SCOPED_TRACE(c.name);
    CProgramSandbox box;
    const std::string sample = NewSample(box, "ticked.SMP", "Jevk Zadoravo");
    ASSERT_TRUE(AddFlowingGasExperiments(sample));
    const std::string saved = RunScript(
        box, "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 BET Surface Area on\ncommand 1002\nclose\n",
        "saved.out");
    EXPECT_EQ(saved.find("greyed"), std::string::npos) << saved;
    const std::string screen = box.File("ticked.txt"), again = box.File("again.txt");
    const std::string said = RunScript(box,
                                       "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Langmuir Surface Area on\n" +
                                           (c.bet ? "" : "check 1221 BET Surface Area off\n") + "reply " +
                                           (c.yes ? "yes" : "no") + "\nclick 1428\nreportshown\nreporttext " + screen +
                                           "\nclose\n" + (c.yes ? "" : "reply no\n"),
                                       "ticked.out");
    const std::vector<std::string> boxes = zadtest::LinesStarting(said, "box: ");
    ASSERT_EQ(boxes.size(), c.yes ? 1u : 2u) << said;
    EXPECT_NE(boxes[0].find("Save it first?"), std::string::npos) << said;
    const std::string later =
        RunScript(box, "open " + sample + "\nclick 1428\nreportshown\nreporttext " + again + "\nclose\n", "again.out");
    for (const std::string& shown : {Slurp(screen), Slurp(again)}) {
      EXPECT_EQ(shown.find("Single Point BET Surface Area") != std::string::npos, c.bet || !c.yes) << shown;
      EXPECT_EQ(shown.find("Langmuir surface area:") != std::string::npos, c.yes) << shown;
    }
    for (const std::string& run : {said, later})
      for (const char* bad : {"greyed", "no control", "no report window", "failed "})
        EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  }
}
