// The heat of adsorption report in the real program: a sample the program
// made and saved, three temperature-programmed experiments at heating
// rates 5, 10 and 20 K/min added as the instrument writes them, their peak
// maxima from tests/kissinger_oracle.py for E = 100 kJ/mol. The user ticks
// the report in the Report Options tab, presses Report, reads the
// activation energy on the screen and saves the report as PDF, which
// renders to a page that is not blank. The default graphs of a new sample
// the same way, and as XLS.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The lines of the run's output that begin with a prefix, in order.
std::vector<std::string> SaidLines(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream is(out);
  for (std::string line; std::getline(is, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// The road every test here takes: samples the program made and saved, the
// experiments written into them as the instrument writes them, a script
// run on the program from the sample's Report Options page, and what the
// program said, showed and wrote read back.
class FlowChemReportPageRun : public ::testing::Test {
 protected:
  // A sample the program made (File > New Sample) and saved as data/<file>.
  std::string NewSample(const std::string& file) {
    const std::string sample = box.Data() + "/" + file;
    Run("family 901\ncommand 1293\nsaveas " + sample + "\nclose\n", "new-" + file + ".out");
    return sample;
  }

  // The script run on the program to its end; what it said (standard
  // output, then standard error).
  std::string Run(const std::string& script, const std::string& name = "run.out") {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out) + Slurp(out + ".err");
  }

  // The start of a script: the sample open on its Report Options page.
  static std::string OnReportOptions(const std::string& sample) {
    return "open " + sample + "\nview 1\ntab Report Options\n";
  }

  // n experiments, none linked to the first, of `points` samples each,
  // named the prefix and their number (no prefix: as written), then
  // changed by `more`.
  static fc::SSampleContent Experiments(size_t n, uint32_t points, const std::u16string& prefix = std::u16string(),
                                        std::function<void(fc::SExperiment&, size_t)> more = nullptr) {
    fc::SSampleContent c;
    c.experiments = n;
    c.points = points;
    c.linkedToFirst = 0;
    if (prefix.empty() && !more) return c;
    c.adjust = [prefix, more](fc::SExperiment& e, size_t i) {
      if (!prefix.empty()) e.name = prefix + std::u16string(1, static_cast<char16_t>(u'1' + i));
      if (more) more(e, i);
    };
    return c;
  }

  // Temperature-programmed experiments "TPD 1", "TPD 2" ..., each with one
  // peak given by its maximum (K) and heating rate (K/min).
  static fc::SSampleContent TpdPeaks(const std::vector<std::pair<double, double>>& peaks) {
    return Experiments(peaks.size(), 500, u"TPD ", [peaks](fc::SExperiment& e, size_t i) {
      e.type = 2;
      e.useFitPeaks = 0;
      fc::SPeak p;
      p.retT = peaks[i].first - 273.1499938964844;
      p.ramp = peaks[i].second;
      e.peaks = {p};
    });
  }

  // The pixels darker than half grey on the PDF's page rendered in grey
  // (the picture beside `image`).
  void CountDarkPixels(const std::string& pdf, int page, const std::string& image, size_t& darkPixels) {
    const std::string n = std::to_string(page);
    Shell("pdftoppm -r 40 -gray -f " + n + " -l " + n + " '" + pdf + "' '" + image + "' 2>&1");
    std::string pgm;
    for (const std::string& suffix : {"-" + n + ".pgm", "-0" + n + ".pgm"})
      if (pgm.empty()) pgm = Slurp(image + suffix);
    ASSERT_GT(pgm.size(), 20u) << Shell("ls " + box.File(""));
    // P5, width, height, 255, one byte per pixel.
    size_t at = 0;
    for (int fields = 0; fields < 4 && at < pgm.size(); ++fields) {
      while (at < pgm.size() && std::isspace(static_cast<unsigned char>(pgm[at]))) ++at;
      while (at < pgm.size() && !std::isspace(static_cast<unsigned char>(pgm[at]))) ++at;
    }
    ++at;
    darkPixels = 0;
    for (size_t i = at; i < pgm.size(); ++i) darkPixels += static_cast<unsigned char>(pgm[i]) < 128 ? 1 : 0;
  }

  // A sample and an overlay sample the program made, each with
  // experiments (type 2) named after a prefix and their number. True when
  // both were made.
  bool MakeSampleAndOverlay(const std::string& sample, size_t sampleExperiments, const std::u16string& samplePrefix,
                            const std::string& overlay, size_t overlayExperiments,
                            const std::u16string& overlayPrefix) {
    NewSample(sample.substr(sample.rfind('/') + 1));
    NewSample(overlay.substr(overlay.rfind('/') + 1));
    auto typed = [](fc::SExperiment& e, size_t) { e.type = 2; };
    return fc::AddFlowChemData(sample, Experiments(sampleExperiments, 500, samplePrefix, typed)) &&
           fc::AddFlowChemData(overlay, Experiments(overlayExperiments, 500, overlayPrefix, typed));
  }

  // The rest of a run with a report's page open in its own window: the
  // sample's window (the first of the Window menu) brought forward, the
  // overlay chosen there, the page's window (the second) again after the
  // idle passes, its list read, the page closed and the sample not saved.
  static std::string ChooseOverlayInTheSampleWindow(const std::string& overlay) {
    return "command 65280\nwindow\nanswer \"" + overlay + "\"\npress 1217\n"
           "command 65281\nwindow\nsettle\nread 300\n"
           "press 1422\ncommand 1002\nclose\nreply no\n";
  }

  // The page's list (read twice) before the overlay was chosen, the
  // sample's experiments only, and after, enabled with the overlay's joined.
  static void ExpectOverlayJoined(const std::string& out, const std::string& before, const std::string& after) {
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    EXPECT_EQ(out.find("no control"), std::string::npos) << out;
    const std::vector<std::string> lists = SaidLines(out, "read: 300 ");
    ASSERT_EQ(lists.size(), 2u) << out;
    EXPECT_NE(lists[0].find(before), std::string::npos) << lists[0];
    EXPECT_EQ(lists[0].find("over"), std::string::npos) << lists[0];
    EXPECT_NE(lists[1].find("enabled"), std::string::npos) << lists[1];
    EXPECT_NE(lists[1].find(after), std::string::npos) << out;
  }

  // Ten overlays named, the report's page opened and the program closed at
  // once, while the page reads them: it ends cleanly.
  void CloseWhileTenOverlaysAreRead(const std::string& sample, const std::string& overlay,
                                    const std::string& report) {
    std::string many;
    for (int i = 0; i < 10; ++i) many += " \"" + overlay + "\"";
    const std::string closed = Run(OnReportOptions(sample) + "answer" + many + "\npress 1217\nchoose 1221 " + report +
                                       "\npress 1220\nreply no\nclose\n",
                                   "closed.out");
    EXPECT_NE(closed.find("reply: no"), std::string::npos) << closed;
  }

  CProgramSandbox box;
};

// The heat report's tests and the graph reports' tests, each under its name.
class FlowChemHeatReportEndToEnd : public FlowChemReportPageRun {};
class FlowChemGraphReportEndToEnd : public FlowChemReportPageRun {};

TEST_F(FlowChemHeatReportEndToEnd, ActivationEnergyOnTheScreenAndInThePdf) {
  if (std::system("/usr/bin/python3 -c 'import scipy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs scipy";
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs pdftoppm";
  std::vector<double> tm;
  {
    std::istringstream is(Shell("/usr/bin/python3 '" +
                                plat::JoinPath(plat::testing::SourceDir(), "tests/kissinger_oracle.py") +
                                "' 100 -14 5 10 20"));
    for (double v; is >> v;) tm.push_back(v);
  }
  ASSERT_EQ(tm.size(), 3u);
  const std::string sample = NewSample("tpd.SMP");
  ASSERT_TRUE(fc::AddFlowChemData(sample, TpdPeaks({{tm[0], 5}, {tm[1], 10}, {tm[2], 20}})));

  const std::string shown = box.File("shown.txt"), pdf = box.File("heat.PDF");
  const std::string out = Run(
      OnReportOptions(sample) +
      "check 1221 Detector Signal vs. Time off\ncheck 1221 Temperature vs. Time off\n"
      "check 1221 Heat of Adsorption on\ncommand 1002\n"
      "click 1428\nreporttext " + shown + "\n"
      "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\nreply no\n");
  const std::string report = Slurp(shown);
  ASSERT_NE(report.find("Activation energy:"), std::string::npos) << out << report;
  EXPECT_NE(report.find("100.0 ±          0.0 kJ/mol"), std::string::npos) << report;
  EXPECT_NE(report.find("Kissinger Plot"), std::string::npos) << report;
  EXPECT_NE(report.find("TPD 3"), std::string::npos) << report;
  EXPECT_EQ(report.find("Detector Signal vs. Time"), std::string::npos) << "the graphs were unticked";

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("100.0 ±"), std::string::npos) << pdfText;
  // The plot page rendered: some pixels are not white.
  size_t darkPixels = 0;
  ASSERT_NO_FATAL_FAILURE(CountDarkPixels(pdf, 2, box.File("heat-page"), darkPixels));
  const std::string dark = std::to_string(darkPixels);
  EXPECT_GT(std::atoi(dark.c_str()), 100) << dark;
}

// Four desorption runs at 5, 10, 15 and 20 K/min for an energy of
// 125 kJ/mol, each recorded: a ramp from 50 K below its peak's maximum to a
// final hold 15 K above it, the peak's window running from 30 K below the
// maximum to 8 minutes after it, well into the hold. The rate over that
// window (stored with the peak, 3.2 to 4.7 K/min) is not the rate the
// sample was heated at when the peak came; the report takes the rate at the
// maximum, shows it beside each peak and gives the energy the runs were
// made for.
TEST_F(FlowChemHeatReportEndToEnd, EachPeakTakesTheHeatingRateAtItsMaximum) {
  if (std::system("/usr/bin/python3 -c 'import scipy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs scipy";
  const std::vector<double> rates{5, 10, 15, 20};
  std::vector<double> tm;
  {
    std::istringstream is(Shell("/usr/bin/python3 '" +
                                plat::JoinPath(plat::testing::SourceDir(), "tests/kissinger_oracle.py") +
                                "' 125 -14 5 10 15 20"));
    for (double v; is >> v;) tm.push_back(v);
  }
  ASSERT_EQ(tm.size(), 4u);
  const std::string sample = NewSample("ramps.SMP");
  // Samples 0.1 s apart: 20 minutes a run.
  constexpr uint32_t kPoints = 12000;
  auto celsius = [&](size_t e, double minutes) {
    const double peak = tm[e] - 273.15, start = peak - 50, hold = peak + 15;
    return std::min(hold, start + rates[e] * minutes);
  };
  fc::SSampleContent c = Experiments(4, kPoints, u"TPD ", [&](fc::SExperiment& e, size_t i) {
    e.type = 2;
    e.useFitPeaks = 0;
    const double atMax = 50 / rates[i], from = atMax - 30 / rates[i], to = atMax + 8;
    fc::SPeak p;
    p.start = static_cast<uint32_t>(from * 60000);
    p.stop = static_cast<uint32_t>(to * 60000);
    p.center = static_cast<uint32_t>(atMax * 60000);
    p.retT = tm[i] - 273.1499938964844;
    p.startT = celsius(i, from);
    p.stopT = celsius(i, to);
    // What the window's mean gives, as the peak finder stores it.
    p.ramp = (p.stopT - p.startT) / (to - from);
    e.peaks = {p};
  });
  c.experimentTemperature = [&](size_t e, uint32_t k) { return static_cast<float>(celsius(e, k / 600.0)); };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));

  const std::string shown = box.File("shown.txt");
  const std::string out = Run(OnReportOptions(sample) +
                              "check 1221 Detector Signal vs. Time off\ncheck 1221 Temperature vs. Time off\n"
                              "check 1221 Heat of Adsorption on\ncommand 1002\n"
                              "click 1428\nreporttext " + shown + "\nclose\nreply no\n");
  const std::string report = Slurp(shown);
  ASSERT_NE(report.find("Activation energy:"), std::string::npos) << out << report;
  EXPECT_NE(report.find("125.0 ±"), std::string::npos) << report;
  // Each run's peak row ends with its programmed rate.
  for (size_t i = 0; i < rates.size(); ++i) {
    const size_t at = report.find("TPD " + std::to_string(i + 1));
    ASSERT_NE(at, std::string::npos) << report;
    const size_t row = report.find("\n     1 ", at);
    ASSERT_NE(row, std::string::npos) << report.substr(at, 800);
    const std::string line = report.substr(row + 1, report.find('\n', row + 1) - row - 1);
    std::istringstream words(line);
    std::vector<double> numbers;
    for (double v; words >> v;) numbers.push_back(v);
    ASSERT_EQ(numbers.size(), 5u) << line;
    EXPECT_NEAR(numbers[4], rates[i], 0.05) << line;
  }
}

}  // namespace

namespace {

// The two graphs a new sample selects, in the real program: read on the
// screen, printed to PDF (the graph page renders with curves on it) and
// taken out as XLS, whose time and signal columns read back.
TEST_F(FlowChemGraphReportEndToEnd, DefaultGraphsOnTheScreenInThePdfAndTheXls) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs pdftoppm";
  if (std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xlrd";
  const std::string sample = NewSample("graph.SMP");
  ASSERT_TRUE(fc::AddFlowChemData(sample, Experiments(2, 50)));

  const std::string shown = box.File("shown.txt"), pdf = box.File("graph.PDF"), xls = box.File("graph.XLS");
  const std::string out = Run(
      OnReportOptions(sample) + "read 1221\n"
      "click 1428\nreporttext " + shown + "\n"
      "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n"
      "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\nreply no\n");
  const std::string report = Slurp(shown);
  EXPECT_NE(out.find("Detector Signal vs. Time"), std::string::npos) << out;
  ASSERT_NE(report.find("Detector Signal vs. Time"), std::string::npos) << out << report;
  EXPECT_NE(report.find("Temperature vs. Time"), std::string::npos) << report;
  EXPECT_NE(report.find("Detector Signal (mV) - 2: Pulse 2"), std::string::npos) << report;

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  ASSERT_NE(pdfText.find("Detector Signal vs. Time"), std::string::npos) << pdfText;
  size_t darkPixels = 0;
  ASSERT_NO_FATAL_FAILURE(CountDarkPixels(pdf, 1, box.File("graph-page"), darkPixels));
  EXPECT_GT(darkPixels, 1000u) << "axes, curves and labels";
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    Shell("pdftoppm -r 70 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + std::string(keep) + "/flowchem-graph'");

  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                  "    print('|'.join(repr(c.value) for c in s.row(r)))\" '" + xls + "'");
  EXPECT_NE(cells.find("Time (min)"), std::string::npos) << cells;
  EXPECT_NE(cells.find("Detector Signal (mV)"), std::string::npos) << cells;
  EXPECT_NE(cells.find("0.01"), std::string::npos) << cells.substr(0, 2000);
}

}  // namespace

namespace {

// A graph's options page in the real program: the user takes an experiment
// out in the experiments dialog (the page's ticks follow and the report
// draws without it), brings in an overlay sample there and cancels (the
// page and the selection as before), shows the first experiment's peaks and
// in the peak dialog unticks them: Cancel keeps them, OK takes them out.
TEST_F(FlowChemGraphReportEndToEnd, ExperimentsAndPeaksChosenInTheDialogsOfTheOptionsPage) {
  // A lab that reads its temperatures in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string sample = NewSample("main.SMP"), overlay = NewSample("over.SMP");
  auto twoPeaks = [](fc::SExperiment& e, size_t) {
    e.useFitPeaks = 0;
    e.peaks.assign(2, fc::SPeak{});
    e.peaks[1].start = 150000;
    e.peaks[1].stop = 200000;
    e.peaks[1].center = 170000;
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, Experiments(2, 50, u"Pulse ", twoPeaks)));
  ASSERT_TRUE(fc::AddFlowChemData(overlay, Experiments(1, 50, u"TPR ", twoPeaks)));

  const std::string shown = box.File("shown.txt"), picture = box.File("experiments.png"),
                    peakPicture = box.File("peaks.png"), pagePicture = box.File("graph-page.png");
  const std::string out = Run(
      OnReportOptions(sample) +
      "choose 1221 Detector Signal vs. Time\npress 1220\nread 300\n"
      // The second experiment taken out.
      "press 118\ncheck 300 2: Pulse 2 off\npress 1\nread 300\n"
      // The overlay brought in, one more tick taken off, then Cancel.
      "answer \"" + overlay + "\"\n"
      "press 118\npress 1217\nread 300\ngrab " + picture + "\ncheck 300 main : 1: Pulse 1 off\npress 2\nread 300\n"
      // The first experiment's peaks: unticked and cancelled, then unticked and confirmed.
      "choose 300 1: Pulse 1\npress 116\ncheck 117 on\npress 116\nread 100\ncheck 100 * off\npress 105\npress 2\n"
      "press 116\nread 100\ncheck 100 * off\npress 1\npress 116\nread 100\nread 104\ngrab " + peakPicture +
      "\npress 2\n"
      "grab " + pagePicture + "\npress 1422\nread 1221\ncommand 1002\nclick 1428\nreporttext " + shown + "\nclose\nreply no\n");
  const std::vector<std::string> lists = SaidLines(out, "read: 300 ");
  ASSERT_EQ(lists.size(), 4u) << out;
  EXPECT_NE(lists[0].find("[x] 1: Pulse 1; [x] 2: Pulse 2"), std::string::npos) << lists[0];
  EXPECT_NE(lists[1].find("[x] 1: Pulse 1; [ ] 2: Pulse 2"), std::string::npos) << lists[1];
  EXPECT_NE(lists[2].find("[x] main : 1: Pulse 1; [ ] main : 2: Pulse 2; [x] over : 1: TPR 1"), std::string::npos)
      << lists[2];
  EXPECT_NE(lists[3].find("[x] 1: Pulse 1; [ ] 2: Pulse 2"), std::string::npos) << "Cancel: " << lists[3];
  // The peak button is usable once the experiment's peaks are shown.
  EXPECT_NE(out.find("greyed: press 116"), std::string::npos) << out;
  const std::vector<std::string> peaks = SaidLines(out, "read: 100 ");
  ASSERT_EQ(peaks.size(), 3u) << out;
  for (size_t k : {0u, 1u}) EXPECT_EQ(peaks[k].find("[ ] "), std::string::npos) << "Cancel keeps the ticks: " << peaks[k];
  EXPECT_NE(peaks[0].find("[x] From "), std::string::npos) << peaks[0];
  EXPECT_NE(peaks[1].find("[x] From "), std::string::npos) << "the texts outlive a Cancel: " << peaks[1];
  EXPECT_EQ(peaks[2].find("[x] "), std::string::npos) << "OK takes them out: " << peaks[2];
  EXPECT_NE(peaks[2].find("[ ] "), std::string::npos) << peaks[2];
  EXPECT_NE(out.find("read: 104 | enabled | on"), std::string::npos) << "the label kind was cancelled: " << out;
  // The report draws the first experiment and not the one taken out.
  const std::string report = Slurp(shown);
  ASSERT_NE(report.find("Detector Signal vs. Time"), std::string::npos) << out << report;
  // The other graph keeps its own selection.
  const size_t other = report.find("Temperature vs. Time");
  ASSERT_NE(other, std::string::npos) << report;
  const std::string edited = report.substr(0, other);
  EXPECT_NE(edited.find("Detector Signal (mV) - 1: Pulse 1"), std::string::npos) << report;
  EXPECT_EQ(edited.find("2: Pulse 2"), std::string::npos) << report;
  EXPECT_NE(report.find("Temperature (°C) - 2: Pulse 2", other), std::string::npos) << report;
  EXPECT_EQ(report.find("TPR 1"), std::string::npos) << "the overlay was cancelled: " << report;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    Shell("cp '" + picture + "' '" + peakPicture + "' '" + pagePicture + "' '" + keep + "/'");
}

}  // namespace

namespace {

// The heat report's options page in the real program with an overlay
// sample named on the Report Options page: the page lists the sample's
// experiments, and once overlays are included the overlay's join the list
// over the idle passes that follow. Saved so, the page opened again starts
// reading its overlays (ten of them) at once; the program closed while it
// reads them ends cleanly.
TEST_F(FlowChemHeatReportEndToEnd, OverlayExperimentsJoinTheOptionsPageOverIdlePasses) {
  const std::string sample = box.Data() + "/main.SMP", overlay = box.Data() + "/over.SMP";
  ASSERT_TRUE(MakeSampleAndOverlay(sample, 2, u"TPD ", overlay, 1, u"TPD "));

  const std::string picture = box.File("heat-page.png");
  const std::string out = Run(
      OnReportOptions(sample) + "answer \"" + overlay + "\"\npress 1217\n"
      "check 1221 Heat of Adsorption on\nchoose 1221 Heat of Adsorption\npress 1220\nread 300\n"
      "check 103 on\nread 300\nsettle\nread 300\n"
      "grab " + picture + "\npress 1422\ncommand 1002\nclose\nreply no\n");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  const std::vector<std::string> lists = SaidLines(out, "read: 300 ");
  ASSERT_EQ(lists.size(), 3u) << out;
  EXPECT_NE(lists[0].find("[x] 1: TPD 1; [x] 2: TPD 2"), std::string::npos) << lists[0];
  EXPECT_EQ(lists[0].find("over"), std::string::npos) << lists[0];
  EXPECT_NE(lists[2].find("enabled"), std::string::npos) << lists[2];
  EXPECT_NE(lists[2].find("[x] main : 1: TPD 1; [x] main : 2: TPD 2; [x] over : 1: TPD 1"), std::string::npos)
      << lists[2];
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES")) Shell("cp '" + picture + "' '" + keep + "/'");

  // Ten overlays named; the page opened and the program closed at once.
  CloseWhileTenOverlaysAreRead(sample, overlay, "Heat of Adsorption");
}

// The stored text record of a path (marker, version 1, byte count with the
// closing NUL, UTF-16).
std::string StoredPath(const std::string& ascii) {
  std::string b("\xE0\x01\x00", 3);
  const uint32_t n = static_cast<uint32_t>(2 * ascii.size() + 2);
  for (int k = 0; k < 4; ++k) b += static_cast<char>((n >> (8 * k)) & 0xFF);
  for (char c : ascii) b += std::string{c, '\0'};
  return b + std::string(2, '\0');
}

// The Kissinger slope of points (Tm in K, rate), by least squares.
double KissingerEnergy(const std::vector<std::pair<double, double>>& points) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [t, b] : points) {
    const double x = 1 / t, y = std::log(t * t / b);
    sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  const double n = static_cast<double>(points.size());
  return (n * sxy - sx * sy) / (n * sxx - sx * sx) * 0.00831441;
}

// The heat report over overlays as a file names them: the sample itself
// listed among its overlays adds nothing (its peaks enter the fit once),
// and an overlay named by a path relative to the sample's folder is read.
// The activation energy is the fit of the three peaks of the two samples.
TEST_F(FlowChemHeatReportEndToEnd, OverlaysAreTheSamplesOwnOnceAndRelativePathsAreRead) {
  const std::string sample = NewSample("main.SMP"), overlay = NewSample("over.SMP");
  const std::vector<std::pair<double, double>> mainPeaks = {{600, 5}, {615, 10}}, overPeaks = {{640, 20}};
  ASSERT_TRUE(fc::AddFlowChemData(sample, TpdPeaks(mainPeaks)));
  ASSERT_TRUE(fc::AddFlowChemData(overlay, TpdPeaks(overPeaks)));
  // The overlays chosen on the page: the sample itself and the other one;
  // the heat report ticked with its overlays included.
  const std::string chosen = Run(
      OnReportOptions(sample) + "answer \"" + sample + "\" \"" + overlay + "\"\npress 1217\n"
      "check 1221 Detector Signal vs. Time off\ncheck 1221 Temperature vs. Time off\n"
      "check 1221 Heat of Adsorption on\nchoose 1221 Heat of Adsorption\npress 1220\ncheck 103 on\npress 1422\n"
      "command 1002\nclose\nreply no\n",
      "choose.out");
  // The file names the other sample relative to its own folder.
  std::string options = fc::ReadRecord(sample, 702);
  const std::string name = StoredPath("over.SMP").substr(7);
  const size_t end = options.find(name);
  const size_t at = end == std::string::npos ? end : options.rfind(std::string("\xE0\x01\x00", 3), end);
  ASSERT_NE(at, std::string::npos) << chosen << [&] {
    std::string shown;
    for (char ch : options) shown += (ch >= 32 && ch < 127) ? ch : '.';
    return shown;
  }();
  options.replace(at, end + name.size() - at, StoredPath("over.SMP"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    std::unique_ptr<CHrxHub> hub;
    if (!CHrxHub::Get()) hub = std::make_unique<CHrxHub>();
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset raw(702);
    raw.SetBytes(options);
    ASSERT_TRUE(f.WriteSubset(raw) && (f.Flush() != 0 || f.GetLastError() == 0));
  }

  const std::string shown = box.File("shown.txt");
  const std::string out = Run(OnReportOptions(sample) + "click 1428\nreporttext " + shown + "\nclose\nreply no\n");
  const std::string report = Slurp(shown);
  std::vector<std::pair<double, double>> all = mainPeaks;
  all.insert(all.end(), overPeaks.begin(), overPeaks.end());
  char energy[32];
  std::snprintf(energy, sizeof energy, "%.1f \xc2\xb1", KissingerEnergy(all));
  EXPECT_NE(report.find(energy), std::string::npos) << energy << "\n" << out << report;
  // Each sample's experiments once.
  size_t n = 0;
  for (size_t k = report.find("TPD 1"); k != std::string::npos; k = report.find("TPD 1", k + 1)) ++n;
  EXPECT_EQ(n, 2u) << report;
  EXPECT_NE(report.find("over"), std::string::npos) << report;
}

// Overlays chosen on the Report Options page while the heat report's page
// is open in its own window: back on the heat page, the overlay's
// experiments join its list over the idle passes, without reopening it.
TEST_F(FlowChemHeatReportEndToEnd, OverlaysChosenWhileThePageIsOpenJoinItsList) {
  const std::string sample = box.Data() + "/main.SMP", overlay = box.Data() + "/over.SMP";
  ASSERT_TRUE(MakeSampleAndOverlay(sample, 2, u"TPD ", overlay, 2, u"TPR "));

  // The heat page opened and overlays included while none is named; the
  // sample's window (the first of the Window menu) brought forward, an
  // overlay chosen there, and the heat page's window (the second) again.
  const std::string out = Run(
      OnReportOptions(sample) +
      "check 1221 Heat of Adsorption on\nchoose 1221 Heat of Adsorption\npress 1220\n"
      "check 103 on\nread 300\n" + ChooseOverlayInTheSampleWindow(overlay));
  ExpectOverlayJoined(out, "[x] 1: TPD 1; [x] 2: TPD 2",
                      "[x] main : 1: TPD 1; [x] main : 2: TPD 2; [x] over : 1: TPR 1; [x] over : 2: TPR 2");
}

// A graph's options page with the overlay samples as its trace: overlays
// chosen on the Report Options page while the page is open in its own
// window join its list over the idle passes, after the sample's own. Saved
// so, the page opened again starts reading its overlays (ten of them) at
// once; the program closed while it reads them ends cleanly.
TEST_F(FlowChemGraphReportEndToEnd, OverlayExperimentsJoinTheGraphPageOverIdlePasses) {
  const std::string sample = box.Data() + "/main.SMP", overlay = box.Data() + "/over.SMP";
  ASSERT_TRUE(MakeSampleAndOverlay(sample, 2, u"Pulse ", overlay, 2, u"TPR "));

  const std::string out = Run(
      OnReportOptions(sample) +
      "choose 1221 Detector Signal vs. Time\npress 1220\nchoose 200 Overlay Samples\n"
      "read 300\n" + ChooseOverlayInTheSampleWindow(overlay));
  ExpectOverlayJoined(out, "[x] 1: Pulse 1; [x] 2: Pulse 2",
                      "[x] main : 1: Pulse 1; [x] main : 2: Pulse 2; [x] over : 1: TPR 1; [x] over : 2: TPR 2");

  CloseWhileTenOverlaysAreRead(sample, overlay, "Detector Signal vs. Time");
}

// Overlay samples chosen on the Report Options page are drawn on the
// signal graph at once: its additional traces left as they are (none).
TEST_F(FlowChemGraphReportEndToEnd, OverlaysChosenForTheReportsAreDrawnOnTheGraph) {
  const std::string sample = NewSample("main.SMP"), overlay = NewSample("over.SMP");
  auto typed = [](fc::SExperiment& e, size_t) {
    e.type = 2;
    e.useFitPeaks = 0;
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, Experiments(1, 50, u"Pulse ", typed)));
  ASSERT_TRUE(fc::AddFlowChemData(overlay, Experiments(1, 50, u"TPR ", typed)));
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string out = Run(
      OnReportOptions(sample) + "choose 1221 Detector Signal vs. Time\n"
      "click 1428\nreporttext " + before + "\ncommand 1019\n"
      "answer \"" + overlay + "\"\npress 1217\ncommand 1002\nclick 1428\nreporttext " + after + "\ncommand 1019\nclose\nreply no\n");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  const std::string drawn = Slurp(before), redrawn = Slurp(after);
  EXPECT_NE(drawn.find("Pulse 1"), std::string::npos) << drawn.substr(0, 3000);
  EXPECT_EQ(drawn.find("TPR 1"), std::string::npos) << drawn.substr(0, 3000);
  EXPECT_NE(redrawn.find("main : 1: Pulse 1"), std::string::npos) << redrawn.substr(0, 3000);
  EXPECT_NE(redrawn.find("over : 1: TPR 1"), std::string::npos) << redrawn.substr(0, 3000);
}

// The program closed while the heat page's window is the active one: the
// question whether to save is asked and answered, and the program ends.
TEST_F(FlowChemHeatReportEndToEnd, ClosedWhileTheHeatPageIsActiveTheProgramEnds) {
  const std::string sample = NewSample("main.SMP");
  const std::string out = box.File("run.out");
  const int rc = CProgramSandbox::Wait(
      box.Start(OnReportOptions(sample) +
                "check 1221 Heat of Adsorption on\nchoose 1221 Heat of Adsorption\npress 1220\ncheck 102 off\n"
                "close\nreply no\n",
                out),
      60);
  const std::string said = Slurp(out) + Slurp(out + ".err");
  EXPECT_EQ(rc, 0) << said;
  EXPECT_NE(said.find("reply: no"), std::string::npos) << said;
}

}  // namespace

namespace {

// A graph's signal changed on its options page: the report options' list
// names the graph anew at once, where it kept the old name until the page
// was built again.
TEST_F(FlowChemGraphReportEndToEnd, OptionsListNamesTheGraphAfterItsSignalChanged) {
  const std::string sample = NewSample("main.SMP");
  ASSERT_TRUE(fc::AddFlowChemData(sample, Experiments(1, 50)));
  const std::string out = Run(
      OnReportOptions(sample) +
      "choose 1221 Detector Signal vs. Time\npress 1220\nread 108\n"
      "choose 108 Temperature\ncommand 65280\nread 1221\nclose\nreply no\n");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  const std::vector<std::string> lists = SaidLines(out, "read: 1221 ");
  ASSERT_EQ(lists.size(), 1u) << out;
  EXPECT_NE(lists[0].find("Temperature vs. Time"), std::string::npos) << lists[0];
}

// The signal changed and then cancelled in the graph's window: the list
// names the graphs as they were before, not numbered for the signal given up.
TEST_F(FlowChemGraphReportEndToEnd, OptionsListNamesTheGraphAsBeforeAfterCancel) {
  const std::string sample = NewSample("main.SMP");
  ASSERT_TRUE(fc::AddFlowChemData(sample, Experiments(1, 50)));
  const std::string out = Run(
      OnReportOptions(sample) +
      "choose 1221 Detector Signal vs. Time\npress 1220\n"
      "choose 108 Temperature\ncommand 65280\nread 1221\ncommand 65281\npress 2\nreply no\n"
      "command 65280\nread 1221\nclose\nreply no\n");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  const std::vector<std::string> lists = SaidLines(out, "read: 1221 ");
  ASSERT_EQ(lists.size(), 2u) << out;
  // Changed: two graphs alike, numbered.
  EXPECT_NE(lists[0].find("[x] Temperature vs. Time 2;"), std::string::npos) << lists[0];
  // Cancelled: the graph is its own again and the other needs no number.
  EXPECT_NE(lists[1].find("[x] Detector Signal vs. Time;"), std::string::npos) << lists[1];
  EXPECT_NE(lists[1].find("[x] Temperature vs. Time;"), std::string::npos) << lists[1];
  EXPECT_EQ(lists[1].find("Temperature vs. Time 2"), std::string::npos) << lists[1];
}

}  // namespace

namespace {

// The flow rate chosen on a graph's options page in the real program, with
// the first experiment's peaks shown: its fitted peak is drawn over its
// flow-rate curve as over the detector signal (the chosen interval, the
// fitted set's baseline and the fitted shape, on the flow rate's axis),
// the page's curves all on time against the flow rate.
TEST_F(FlowChemGraphReportEndToEnd, FittedPeaksFollowTheSignalChosenOnTheOptionsPage) {
  const std::string sample = NewSample("fit.SMP");
  // Five minutes each; the fitted set runs from 1 to 2.
  ASSERT_TRUE(fc::AddFlowChemData(sample, Experiments(2, 3000, std::u16string(), [](fc::SExperiment& e, size_t) {
                                    e.smoothing = 0;
                                    e.signalCorrection = 0;
                                  })));

  const std::string shown = box.File("shown.txt"), picture = box.File("flow-graph.png");
  const std::string out = Run(
      OnReportOptions(sample) +
      "check 1221 Temperature vs. Time off\n"
      "choose 1221 Detector Signal vs. Time\npress 1220\n"
      "choose 300 1: Pulse 1\ncheck 117 on\nchoose 108 Flow Rate\nread 108\n"
      "press 1422\ncommand 1002\nclick 1428\nreporttext " + shown + "\ngrab " + picture +
                                        "\nclose\nreply no\n");
  EXPECT_EQ(out.find("not offered"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 108 | enabled | text: Flow Rate"), std::string::npos) << out;
  const std::string report = Slurp(shown);
  ASSERT_NE(report.find("Flow Rate vs. Time"), std::string::npos) << out << report;
  // Every block of points names its axes: the two experiments' curves, the
  // first one's chosen interval, its fitted set's baseline and its shape.
  size_t blocks = 0;
  for (size_t at = report.find("Time (min)\tFlow Rate ("); at != std::string::npos;
       at = report.find("Time (min)\tFlow Rate (", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 5u) << report.substr(0, 3000);
  EXPECT_EQ(report.find("Detector Signal (mV) - "), std::string::npos) << "the signal chosen is drawn";
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES")) Shell("cp '" + picture + "' '" + keep + "/'");
}

}  // namespace
