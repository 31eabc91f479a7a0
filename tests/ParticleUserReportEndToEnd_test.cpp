// The particle-sizing user-defined report in the real program, under a
// resource set whose texts are not the English ones: on a three-test
// sample's Report Options page the report's own page takes a script for
// its first slot; the report ticked and run gives the script's summary and
// graph as pages, on screen and in the PDF. The script sees the literal
// data type, the three tests and their average, and the empty slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "particle/ParticleReportDesc.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleTables.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/python/ScriptApproval.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The program's resource scripts copied, with the family's short name and
// the report's name in German.
std::string GermanParticleResources(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(plat::ProgramDir()) / "resources";
  fs::copy(from, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::pair<std::string, std::string> texts[] = {{"2921", "Partikel"}, {"18497", "Benutzerdefinierter Bericht"}};
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".rc") continue;
    std::string text = Slurp(entry.path().string());
    bool changed = false;
    for (const auto& [id, german] : texts) {
      const std::regex line("(\\n\\s+" + id + "\\s+)\"[^\"\\n]*\"");
      if (std::regex_search(text, line)) {
        text = std::regex_replace(text, line, "$1\"" + german + "\"");
        changed = true;
      }
    }
    if (changed) plat::WriteFileAtomic(entry.path().string(), text);
  }
  return "Benutzerdefinierter Bericht";
}

const char* kKeysScript =
    "import vqx\n"
    "m = vqx.particle_sizing_sample()\n"
    "c = m['CollectedData']\n"
    "t = c['analysis times']\n"
    "vqx.summary('Script keys').add('k', ['type', 'tests', 'rosin', 'empty', 'bases'],\n"
    "    [vqx._param['DataType'], '/'.join(c['cumulative'].keys()), '/'.join(c['rosinrammler'].keys()),\n"
    "     'slots ' + ','.join(k for k in sorted(t.keys()) if t[k] == 'No test available') + ' ' + t['8'],\n"
    "     '/'.join(c['cumulative']['avg'].keys())])\n"
    "g = vqx.graph('Cumulative of the first test', 'Size', 'Fraction')\n"
    "g.add('1', c['average diameter']['1']['mass'], c['cumulative']['1']['mass'])\n";

}  // namespace

TEST(ParticleUserReportEndToEnd, AScriptChosenOnTheReportOptionsPageGivesItsPagesOnScreenAndInThePdf) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 3"));
  const std::string script = box.Data() + "/keys.py";
  plat::WriteFileAtomic(script, kKeysScript);
  const std::string udr = GermanParticleResources(box.File("resources-de"));
  const std::string tab = zadtest::Text(15866);

  setenv("ZAD_RESOURCE_DIR", box.File("resources-de").c_str(), 1);
  // The report's page from the Edit button: the script added to the list,
  // chosen for the first slot and titled, saved with the sample.
  const std::string chosen = box.File("choose.out"), page = box.File("udr-page.png");
  const int chooseCode = CProgramSandbox::Wait(
      box.Start("open " + sample + "\nwindow\ntab " + tab + "\nchoose 1221 " + udr + "\npress 6026\nwindow\nanswer " +
                    script + "\npress 2591\nchoose 2565 keys\ntype 2550 Keys\ngrab " + page + "\nclose\nreply yes\n",
                chosen),
      120);
  // Opened again, the report ticked, saved and run.
  const std::string screen = box.File("udr.txt"), pdf = box.File("udr.PDF"), shot = box.File("udr.png");
  const std::string out = box.File("udr.out");
  const int code = chooseCode != 0 ? -1 : CProgramSandbox::Wait(
      box.Start("open " + sample + "\nwindow\ntab " + tab + "\ncheck 1221 " + udr +
                    " on\ncommand 1002\nclick 1428\nreportshown\ngrab " + shot + "\nreporttext " + screen +
                    "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                out),
      180);
  unsetenv("ZAD_RESOURCE_DIR");
  const std::string run = Slurp(chosen) + Slurp(out);
  ASSERT_EQ(chooseCode, 0) << Slurp(chosen) << Slurp(chosen + ".err");
  ASSERT_EQ(code, 0) << run << Slurp(out + ".err");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  EXPECT_EQ(Slurp(out).find("box:"), std::string::npos) << run;
  const std::string text = Slurp(screen);
  const std::string pdfText = RunShell("pdftotext -layout '" + pdf + "' -");
  // The data type is the literal whatever the resource set calls the
  // family; three tests and the average; no average among the Rosin-Rammler
  // coordinates; slots 4 to 8 empty.
  for (const std::string& want :
       {std::string("ParticleSizing"), std::string("1/2/3/avg"), std::string("mass/area/number"),
        std::string("slots 4,5,6,7,8 No test available"), std::string("Cumulative of the first test"),
        std::string("Keys")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << run << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  const std::regex rosin("\\b1/2/3\\b(?!/avg)");
  EXPECT_TRUE(std::regex_search(text, rosin)) << text;
  EXPECT_EQ(text.find("Partikel"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    plat::WriteFileAtomic(std::string(keep) + "/particle-udr-page.png", Slurp(page));
    plat::WriteFileAtomic(std::string(keep) + "/particle-udr-window.png", Slurp(shot));
    RunShell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/particle-udr'");
  }
}

// The combined report ticked on the Report Options page, and on its own
// page (from the Options button) the Rosin-Rammler graph added to the size
// table and cumulative graph it prints by default: the one combined page
// shows all three, on screen and in the PDF.
TEST(ParticleUserReportEndToEnd, TheCombinedReportPrintsTheReportsTickedOnItsOwnPageOnOnePage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 3"));
  NPartlib::CPartReportOpt options;
  CVedezeReportList list(options, nullptr);
  const std::string combined = list.FindReport(CVedezeReportList::kCombinedId)->GetDisplayName().ToUtf8();
  const std::string rosin = list.FindReport(9)->GetDisplayName().ToUtf8();
  const std::string tab = zadtest::Text(15866);

  const std::string chosen = box.File("combined.out"), page = box.File("combined-page.png");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ntab " + tab + "\ncheck 1221 " + combined +
                                                " on\nchoose 1221 " + combined + "\npress 6026\nwindow\ncheck 1221 " +
                                                rosin + " on\ngrab " + page + "\nclose\nreply yes\n",
                                            chosen),
                                  120),
            0)
      << Slurp(chosen) << Slurp(chosen + ".err");
  const std::string screen = box.File("combined.txt"), pdf = box.File("combined.PDF"), out = box.File("report.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                                "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                                            out),
                                  180),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(chosen) + Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  const std::string text = Slurp(screen);
  const std::string pdfText = RunShell("pdftotext -layout '" + pdf + "' -");
  for (const std::string& want : {combined, std::string("Rosin-Rammler Distribution by")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << run << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    plat::WriteFileAtomic(std::string(keep) + "/particle-combined-page.png", Slurp(page));
    RunShell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/particle-combined'");
  }
}

namespace {

// Entries put into the output lists directly, past every count the
// module's own functions allow: 12 graphs (the last of 12 curves), 11 tables
// (the last of 10 columns, one of them 8001 values long), 11 summaries (the
// last of 8001 pairs).
const char* kManyOutputsScript =
    "import vqx\n"
    "def curve(i):\n"
    "    return {'name': 'curve %d' % i, 'x': [1.0, 2.0, 3.0], 'y': [1.0, 4.0, 9.0 + i], 'yaxis': True,\n"
    "            'color': -1, 'linestyle': 0, 'marker': 10, 'graphtype': 3, 'lininterp': False}\n"
    "for g in range(12):\n"
    "    vqx._graph.append({'title': 'Graph %d' % g, 'xlabel': 'x', 'ylabel': 'y', 'yylabel': '', 'xbars_id': '',\n"
    "        'xlinear': True, 'ylinear': True, 'yylinear': True, 'xinvert': False, 'yinvert': False,\n"
    "        'yyinvert': False, 'xrange': (None, None), 'yrange': (None, None), 'yyrange': (None, None),\n"
    "        'graph': [curve(i) for i in range(12 if g == 11 else 1)]})\n"
    "for t in range(11):\n"
    "    cols = [['Col %d' % k, 'r'] + ['t%d c%d r%d' % (t, k, n) for n in range(8001 if t == 10 and k == 9 else 2)]\n"
    "            for k in range(10 if t == 10 else 1)]\n"
    "    vqx._table.append({'title': 'Table %d' % t, 'tables': [{'name': 'Section %d' % t, 'columns': cols}]})\n"
    "for s in range(11):\n"
    "    n = 8001 if s == 10 else 1\n"
    "    vqx._summary.append({'title': 'Summary %d' % s, 'summaries': [{'name': 'Part %d' % s,\n"
    "        'labels': ['label %d' % k for k in range(n)], 'values': ['value %d' % k for k in range(n)]}]})\n";

}  // namespace

// A script's outputs past the module's counts come to the report whole: a
// page for every graph, table and summary, the last curve, column, value
// and pair among them, and no note that anything was left out.
TEST(ParticleUserReportEndToEnd, OutputsPastTheModulesCountsAllBecomePages) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 3"));
  const std::string script = box.Data() + "/many.py";
  plat::WriteFileAtomic(script, kManyOutputsScript);
  const std::string udr = zadtest::Text(18497), tab = zadtest::Text(15866);

  const std::string chosen = box.File("choose.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ntab " + tab + "\nchoose 1221 " + udr +
                                                "\npress 6026\nwindow\nanswer " + script +
                                                "\npress 2591\nchoose 2565 many\ntype 2550 Many\nclose\nreply yes\n",
                                            chosen),
                                  120),
            0)
      << Slurp(chosen) << Slurp(chosen + ".err");
  const std::string screen = box.File("many.txt"), out = box.File("many.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ntab " + tab + "\ncheck 1221 " + udr +
                                                " on\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen +
                                                "\nclose\n",
                                            out),
                                  240),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(chosen) + Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  EXPECT_EQ(Slurp(out).find("box:"), std::string::npos) << run;
  const std::string text = Slurp(screen);
  // Graphs under the slot's title; each table and summary section titled
  // by its name.
  for (const char* want : {"Many: Graph 0", "Many: Graph 11", "curve 11", "Section 0", "Section 10", "Col 9",
                           "t10 c9 r8000", "Part 0", "Part 10", "label 8000", "value 8000"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << run;
  EXPECT_EQ(text.find("left out"), std::string::npos);
  // 34 outputs, each a page of its own.
  const size_t at = Slurp(out).find(" | pages: ");
  ASSERT_NE(at, std::string::npos) << run;
  EXPECT_GE(std::atoi(Slurp(out).c_str() + at + 10), 34) << run;
}

namespace {

// Every per-size list the script gets, written as JSON (floats as Python
// writes them back exactly): the class rows of every key, test and basis,
// and the log-probability and Rosin-Rammler series.
std::string SeriesDumpScript(const std::string& path) {
  return "import json, vqx\n"
         "c = vqx.particle_sizing_sample()['CollectedData']\n"
         "keys = ['low diameter', 'high diameter', 'average diameter', 'cumulative', 'frequency',\n"
         "        'rosin rammler', 'specific area', 'area in interval', 'specific number', 'number in interval',\n"
         "        'log probability', 'phi size', 'settling velocity', 'phi size low', 'settling velocity low',\n"
         "        'logprob', 'rosinrammler']\n"
         "with open(r'" + path + "', 'w') as f:\n"
         "    json.dump({k: c[k] for k in keys}, f, sort_keys=True)\n"
         "vqx.summary('Series').add('k', ['written'], ['yes'])\n";
}

// A three-test sample whose user-defined report runs the dump script in its
// first slot; adjust changes the sample's report options further.
bool WriteDumpingSample(const std::string& sample, const std::string& dump,
                        const std::function<void(NPartlib::CVedezeSample&)>& adjust = nullptr) {
  return zadtest::WriteParticleSample(sample, "Ground quartz 3", false, CStr(), [&](NPartlib::CVedezeSample& s) {
    for (const auto& r : s.GetReportList().Reports())
      if (r) r->SetEnabled(r->GetReportId() == 3 || r->GetReportId() == CVedezeReportList::kUserDefinedId);
    auto udr = std::dynamic_pointer_cast<NPartlib::CUDRType>(
        s.GetReportList().FindReport(CVedezeReportList::kUserDefinedId));
    if (!udr) return;
    auto state = udr->GetPartState();
    state->configs[0]->hasScript = 1;
    state->configs[0]->scriptId = state->scripts->Add(CStr(u"series"), CStr::FromUtf8(SeriesDumpScript(dump)));
    state->configs[0]->title = CStr(u"Series");
    if (adjust) adjust(s);
  });
}

// The report run in the program with the "Cumulative" choice given (133
// fractions coarser, 134 finer); the page text.
std::string RunDumpingReport(CProgramSandbox& box, const std::string& sample, const std::string& dump,
                             int cumulativeChoice, const std::string& name) {
  // Approved on this computer before, as "Always allow" leaves it.
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(SeriesDumpScript(dump))).ToUtf8() +
                                       "\n");
  const std::string screen = box.File(name + ".txt"), out = box.File(name + ".out");
  const int code = CProgramSandbox::Wait(
      box.Start("command 1100\nunitdialog check " + std::to_string(cumulativeChoice) +
                    " on\nunitdialog press 1\nopen " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " +
                    screen + "\nclose\n",
                out),
      240);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "box:"})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  return Slurp(screen);
}

// The dump read back through Python, one list a line: "key|test|basis|part",
// a tab, and the floats as Python writes them back exactly.
std::map<std::string, std::vector<double>> ReadDump(const std::string& path) {
  const std::string lines = RunShell(
      "python3 -c \"import json,sys\nd=json.load(open(sys.argv[1]))\n"
      "for k,t in d.items():\n"
      " for n,b in t.items():\n"
      "  for s,v in b.items():\n"
      "   if isinstance(v, dict):\n"
      "    for p,w in v.items(): print(k+'|'+n+'|'+s+'|'+p+chr(9)+' '.join(repr(x) for x in w))\n"
      "   else: print(k+'|'+n+'|'+s+'|'+chr(9)+' '.join(repr(x) for x in v))\n\" '" + path + "'");
  std::map<std::string, std::vector<double>> lists;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    std::istringstream values(tab == std::string::npos ? std::string() : line.substr(tab + 1));
    std::vector<double>& v = lists[line.substr(0, tab)];
    for (std::string x; values >> x;) v.push_back(std::strtod(x.c_str(), nullptr));
  }
  return lists;
}

}  // namespace

// With the options a sample starts with, every list the script gets is,
// to the bit, what the program gave before (the golden file), and on the
// curves of the sample's log-normal tests: the fraction coarser than each
// class's low diameter, the Rosin-Rammler line log10(log10(1/R)) and the
// log-probability line -ln(d/median)/ln 2.
TEST(ParticleUserReportEndToEnd, TheScriptsSeriesForTheDefaultOptionsAreTheValuesOfBefore) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/quartz.SMP", dump = box.File("series.json");
  ASSERT_TRUE(WriteDumpingSample(sample, dump));
  const std::string page = RunDumpingReport(box, sample, dump, 133, "default");
  const auto got = ReadDump(dump);
  ASSERT_FALSE(got.empty()) << page << Slurp(box.File("default.out"));
  // Each list as its count and the digest of its exact float texts.
  const std::string digests = RunShell(
      "python3 -c \"import json,sys,hashlib\nd=json.load(open(sys.argv[1]))\n"
      "for k in sorted(d):\n"
      " for n in sorted(d[k]):\n"
      "  for s in sorted(d[k][n]):\n"
      "   v=d[k][n][s]\n"
      "   for p in (sorted(v) if isinstance(v, dict) else ['']):\n"
      "    w=v[p] if p else v\n"
      "    print(k+'|'+n+'|'+s+'|'+p, len(w), hashlib.sha1(' '.join(repr(x) for x in w).encode()).hexdigest())\n\" '" +
      dump + "'");
  const std::string goldenPath = plat::testing::SourceDir() + "/tests/data/particle/udr-series-default.txt";
  const std::string golden = Slurp(goldenPath);
  if (golden.empty()) plat::WriteFileAtomic(box.File("../udr-series-default.txt"), digests);
  ASSERT_FALSE(golden.empty()) << "no values of before at " << goldenPath;
  EXPECT_EQ(digests, golden);
  size_t points = 0;
  for (const auto& [key, values] : got) points += values.size();
  EXPECT_GT(points, 20000u);
  // Hand values of test 2 (median 15 µm) by mass.
  const double median = zadtest::kParticleMedians[1], sigma = std::log(2.0);
  const auto& low = got.at("low diameter|2|mass|");
  const auto& cum = got.at("cumulative|2|mass|");
  ASSERT_EQ(low.size(), cum.size());
  ASSERT_GT(low.size(), 100u);
  for (size_t i = 0; i < low.size(); ++i)
    if (low[i] > 0) {
      EXPECT_NEAR(cum[i], zadtest::LogNormalCoarser(low[i], median, sigma), 1e-6) << low[i];
    }
  const auto& rx = got.at("rosinrammler|2|mass|X");
  const auto& ry = got.at("rosinrammler|2|mass|Y");
  ASSERT_EQ(rx.size(), ry.size());
  for (size_t i = 0; i < rx.size(); ++i) {
    const double r = zadtest::LogNormalCoarser(rx[i], median, sigma);
    if (r > 1e-3 && r < 0.999) {
      EXPECT_NEAR(ry[i], std::log10(std::log10(1.0 / r)), 2e-3) << rx[i];
    }
  }
  const auto& px = got.at("logprob|2|mass|X");
  const auto& py = got.at("logprob|2|mass|Y");
  ASSERT_EQ(px.size(), py.size());
  ASSERT_GT(px.size(), 20u);
  for (size_t i = 0; i < px.size(); ++i)
    if (std::fabs(py[i]) < 2.0) {
      EXPECT_NEAR(py[i], -std::log(px[i] / median) / sigma, 0.03) << px[i];
    }
}

// With fractions finer chosen in the Units dialog and the size table set to
// list from the coarse end on its own page, the script gets the values the
// report shows, in the order a script reads them: every list still runs from
// the finest class (the table's order is the table's), each cumulative value
// is the fraction finer than the class's high diameter (the table's rows, to
// their three decimals), the log-probability key is mirrored, the
// Rosin-Rammler series is still over the fraction coarser and the
// log-probability series is mirrored as its graph draws it.
TEST(ParticleUserReportEndToEnd, WithFractionsFinerTheScriptGetsWhatTheReportShowsInAscendingOrder) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/quartz.SMP", dump = box.File("series.json");
  // The size table at four sizes of the tests' own grid: its rows are then
  // classes the script also gets.
  const std::vector<double>& grid = CStdClasses40PerDecade::Shared().Values();
  std::vector<double> sizes;
  for (const double near : {8.0, 12.0, 18.0, 27.0})
    sizes.push_back(*std::min_element(grid.begin(), grid.end(), [&](double a, double b) {
      return std::fabs(std::log(a / near)) < std::fabs(std::log(b / near));
    }));
  ASSERT_TRUE(WriteDumpingSample(sample, dump, [&](NPartlib::CVedezeSample& s) {
    if (auto* table = dynamic_cast<NPartlib::CSizeTable*>(s.GetReportList().FindReport(3).get())) {
      table->GetSizes() = CParticleSizeList(sizes);
      table->GetColumns().Set({NPartlib::CRowVariable(1, 0), NPartlib::CRowVariable(2, 0), NPartlib::CRowVariable(4, 0)});
    }
  }));
  RunDumpingReport(box, sample, dump, 133, "ascending");
  const auto before = ReadDump(dump);
  ASSERT_FALSE(before.empty());

  // Descending, chosen on the size table's own page and saved.
  NPartlib::CPartReportOpt options;
  CVedezeReportList names(options, nullptr);
  const std::string table = names.FindReport(3)->GetDisplayName().ToUtf8();
  const std::string edited = box.File("edit.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ntab " + zadtest::Text(15866) + "\nchoose 1221 " +
                                                table + "\npress 6026\nwindow\ncheck 6062 on\nclose\nreply yes\n",
                                            edited),
                                  120),
            0)
      << Slurp(edited) << Slurp(edited + ".err");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(Slurp(edited).find(bad), std::string::npos) << bad << "\n" << Slurp(edited);
  plat::RemoveFile(dump);
  const std::string page = RunDumpingReport(box, sample, dump, 134, "descending");
  const auto after = ReadDump(dump);
  ASSERT_FALSE(after.empty()) << page;
  ASSERT_EQ(after.size(), before.size());

  for (const auto& [key, was] : before) {
    SCOPED_TRACE(key);
    const std::vector<double>& now = after.at(key);
    ASSERT_EQ(now.size(), was.size());
    const size_t n = was.size();
    const std::string kind = key.substr(0, key.find('|'));
    for (size_t k = 0; k < n; ++k) {
      const size_t up = std::min(k + 1, n - 1);  // the class's high diameter's row
      if (kind == "cumulative") {
        // Finer than the high diameter: one minus the fraction coarser
        // than it, the low diameter of the next class.
        EXPECT_EQ(now[k], 1.0 - was[up]) << k;
      } else if (kind == "log probability") {
        EXPECT_EQ(now[k], -was[up]) << k;
      } else if (kind == "rosinrammler" && key.back() == 'Y') {
        EXPECT_NEAR(now[k], was[k], 1e-12) << k;
      } else if (kind == "logprob" && key.back() == 'Y') {
        EXPECT_NEAR(now[k], -was[k], 1e-12) << k;
      } else if (std::isnan(was[k])) {
        EXPECT_TRUE(std::isnan(now[k])) << k;
      } else {
        EXPECT_EQ(now[k], was[k]) << k;
      }
    }
  }
  // The size table's rows on the page, coarsest first (the open class above
  // the largest size too): the script's classes of the reported test with
  // the same high diameter carry the same fraction finer.
  std::smatch reported;
  ASSERT_TRUE(std::regex_search(page, reported, std::regex("Reported\\s+Test (\\d)"))) << page;
  const std::string test = reported[1];
  std::vector<std::vector<double>> rows;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    std::vector<double> v;
    for (double x; cells >> x;) v.push_back(x);
    if (v.size() == 3 && v[0] > v[1] && v[2] >= 0 && v[2] <= 1) rows.push_back(v);
  }
  ASSERT_EQ(rows.size(), sizes.size()) << page;
  EXPECT_GT(rows.front()[0], rows.back()[0]) << page;
  const auto& high = after.at("high diameter|" + test + "|mass|");
  const auto& finer = after.at("cumulative|" + test + "|mass|");
  ASSERT_EQ(high.size(), finer.size());
  EXPECT_LT(high.front(), high.back());
  size_t matched = 0;
  for (const auto& row : rows) {
    const auto at = std::find_if(high.begin(), high.end(), [&](double d) { return std::fabs(d - row[0]) < 5e-5 * d; });
    if (at == high.end()) continue;
    ++matched;
    const double value = finer[static_cast<size_t>(at - high.begin())];
    EXPECT_NEAR(value, row[2], 6e-4) << row[0];
    // And on the log-normal curve of that test: the fraction finer than d.
    const double median = zadtest::kParticleMedians[std::stoi(test) - 1];
    EXPECT_NEAR(value, 1.0 - zadtest::LogNormalCoarser(*at, median, std::log(2.0)), 1e-6) << row[0];
  }
  EXPECT_GE(matched, sizes.size() - 1) << page;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    plat::WriteFileAtomic(std::string(keep) + "/particle-udr-descending.SMP", Slurp(sample));
    plat::WriteFileAtomic(std::string(keep) + "/particle-udr-descending.txt", page);
  }
}
