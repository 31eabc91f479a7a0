// The flow-chemisorption SPC document in the real program: two samples the
// program made, with their experiments and peaks written in, feed an SPC
// document that follows the peak areas on a control chart and lists sample
// mass and peak areas in its table; File > Open SPC Files opens it on its
// page, its Report button reports it, and the report goes to PDF and to a
// spreadsheet. Every peak row reads its sample's mass through its links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/reports/FlowChemSPCOpt.h"
#include "chemi/dynamic/reports/FlowChemSPCVarList.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"
#include "tests/SPCDocumentRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::spc::ChartValues;
using zadtest::spc::Shell;

namespace {

namespace fc = zadtest::flowchem;

constexpr uint16_t kMass = 100, kPeakArea = 113, kDispersion = 139, kBETAmbient = 148;
const char* const kLots[] = {"lotA", "lotB"};
const double kMasses[] = {0.25, 0.5};

// Peak k of experiment i of sample s: an area no other peak has.
double AreaOf(size_t s, size_t i, size_t k) { return 100.0 * static_cast<double>(s + 1) + 10.0 * static_cast<double>(i) + static_cast<double>(k); }

// The SPC document over the samples, as the program's records write it,
// made outside the program: a control chart of the peak areas, the ids in
// its table.
bool WriteDocument(const std::string& folder, const std::string& spcPath, const std::vector<CFileSpec>& samples,
                   const std::vector<uint16_t>& ids = {kMass, kPeakArea, kDispersion, kBETAmbient},
                   uint16_t charted = kPeakArea) {
  return zadtest::spc::WriteSPCDocument(
      folder, samples,
      [&spcPath](CFileSubsystem& files) -> std::unique_ptr<CCoordSubset> {
        // The name the program gives its flow-chemisorption documents: the
        // program saves the file as its own.
        CFileManager::Get()->RegisterAppName(CFlowChemSPCOpt::kTypeId, CStr(u"Zadoravo Dynamic Chemi"));
        if (!CreateFlowChemSPCPrototypes(&files)) return nullptr;
        return std::unique_ptr<CCoordSubset>(CreateFlowChemSPCOpt(CFileSpec::FromNative(spcPath), HRX_EDIT));
      },
      [&ids](CSPCReportOpt& opt) {
        for (uint16_t id : ids) opt.GetVarList()->AddVariable(CFlowChemSPCVariable(id));
      },
      charted, ids);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(FlowChemSPCEndToEnd, PeakAreasOnAControlChartAndEveryRecordInTheTable) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  // The program makes the two samples: File > New sample of the family,
  // its description and mass typed on its information page, saved.
  std::string make;
  for (size_t s = 0; s < 2; ++s) {
    std::ostringstream mass;
    mass << kMasses[s];
    make += "family 901\ncommand 1293\nview 1\ntab Sample Information\ntype 1117 Pt on alumina " + std::string(kLots[s]) + "\ntype 4002 " +
            mass.str() + "\nsaveas " + data + "/" + kLots[s] + ".SMP\ncommand 1003\n";
  }
  make += "close\n";
  const std::string made = box.File("make.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(make, made), 120), 0) << Slurp(made) << Slurp(made + ".err");
  // The instrument's experiments: two pulse experiments of three peaks each.
  std::vector<CFileSpec> samples;
  for (size_t s = 0; s < 2; ++s) {
    fc::SSampleContent c;
    c.experiments = 2;
    c.points = 100;
    c.linkedToFirst = 0;
    c.adjust = [s](fc::SExperiment& e, size_t i) {
      e.useFitPeaks = 0;
      e.fitSets.clear();
      e.peaks.clear();
      for (size_t k = 0; k < 3; ++k) {
        fc::SPeak p;
        p.start = static_cast<uint32_t>(60000 * (2 * k + 1));
        p.stop = p.start + 30000;
        p.center = p.start + 15000;
        p.area = AreaOf(s, i, k);
        e.peaks.push_back(p);
      }
    };
    const std::string path = data + "/" + kLots[s] + ".SMP";
    ASSERT_TRUE(fc::AddFlowChemData(path, c)) << path << Slurp(made);
    samples.push_back(CFileSpec::FromNative(path));
  }
  const std::string spc = data + "/Pulses.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, samples));

  const std::string pdf = box.File("chart.PDF"), xls = box.File("chart.XLS");
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +  //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +                 //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  EXPECT_EQ(output.find("greyed: 1343"), std::string::npos) << output;
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << output;

  // Twelve peak records among the eighteen (the sample and experiment
  // records hold no peak area), in file order.
  // The chart counts samples: two, each peak at its sample's number.
  std::vector<double> xs;
  const std::vector<double> values = ChartValues(report, 2, &xs);
  ASSERT_EQ(values.size(), 12u) << report;
  EXPECT_EQ(xs, std::vector<double>({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2})) << report;
  std::vector<double> want;
  for (size_t s = 0; s < 2; ++s)
    for (size_t i = 0; i < 2; ++i)
      for (size_t k = 0; k < 3; ++k) want.push_back(AreaOf(s, i, k));
  // Each sample's records in the order they were made: its experiments
  // and their peaks in order.
  EXPECT_EQ(values, want) << report;
  EXPECT_NE(report.find("N: 12"), std::string::npos) << report;

  // The table: a row per record, two sample rows, four experiment rows and
  // twelve peak rows; no metal was loaded on the information page, so the
  // pulse results give the dispersion 0, which the experiment rows and their
  // peaks' rows show. The peak rows name their experiment and show their
  // sample's mass.
  EXPECT_EQ(Count(report, "1: Pulse 1"), 8u) << report;
  EXPECT_EQ(Count(report, "2: Pulse 2"), 8u) << report;
  // The sample rows carry the sample's identification.
  EXPECT_EQ(Count(report, "000-000 "), 1u) << report;
  EXPECT_EQ(Count(report, "000-001 "), 1u) << report;
  EXPECT_GE(Count(report, "0.2500"), 7u) << report;
  EXPECT_GE(Count(report, "0.5000"), 7u) << report;
  EXPECT_EQ(Count(report, " 0.0000 "), 16u) << report;

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("N: 12"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("2: Pulse 2"), std::string::npos) << pdfText;
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(c.value)\" '" + xls + "' 2>&1");
  EXPECT_NE(cells.find("N: 12"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_NE(cells.find(std::to_string(static_cast<int>(AreaOf(1, 1, 2)))), std::string::npos) << cells.substr(0, 3000);
}

// The variables dialog behind the page's variables button, in the real
// program: the user ticks the peak-count variable with its number of peaks
// and unticks the dispersion, saves, and finds the choice again when the
// document is opened anew; Cancel changes nothing.
TEST(FlowChemSPCEndToEnd, VariablesTickedInTheirDialogAreSavedWithTheDocument) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string made = box.File("make.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + data + "/lot.SMP\ncommand 1003\nclose\n",
                                            made),
                                  120),
            0)
      << Slurp(made) << Slurp(made + ".err");
  const std::string spc = data + "/Vars.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, {CFileSpec::FromNative(data + "/lot.SMP")}));

  // Boxes 508 + (id - 100): 110 the peak count, 139 the dispersion.
  const std::string out = box.File("edit.out");
  const std::string edit = "answer " + spc + "\ncommand 1085\n"
                           "press 1218\nread 518\nread 570\ncheck 518 on\ntype 570 3\ncheck 547 off\npress 1\n"
                           "press 1218\ncheck 508 off\npress 2\n"
                           "command 1002\nreply no\nclose\n";
  // The records are written without the question whether to.
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(edit, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_NE(said.find("read: 518 | enabled | off"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 570 | greyed | text: 10"), std::string::npos) << said;
  EXPECT_EQ(said.find("not available"), std::string::npos) << said;

  const std::string again = box.File("again.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer " + spc + "\ncommand 1085\npress 1218\n"
                                            "read 508\nread 518\nread 521\nread 547\nread 556\nread 570\npress 2\nclose\n",
                                            again),
                                  120),
            0)
      << Slurp(again) << Slurp(again + ".err");
  const std::string reopened = Slurp(again);
  EXPECT_NE(reopened.find("read: 508 | enabled | on"), std::string::npos) << "Cancel kept the sample mass: " << reopened;
  EXPECT_NE(reopened.find("read: 518 | enabled | on"), std::string::npos) << reopened << said;
  EXPECT_NE(reopened.find("read: 521 | enabled | on"), std::string::npos) << reopened << said;
  EXPECT_NE(reopened.find("read: 547 | enabled | off"), std::string::npos) << reopened << said;
  EXPECT_NE(reopened.find("read: 556 | enabled | on"), std::string::npos) << reopened << said;
  EXPECT_NE(reopened.find("read: 570 | enabled | text: 3"), std::string::npos) << reopened << said;
}

// ---- the values against an oracle

// A calibrated pulse experiment on 1 % platinum, saturated from its third
// pulse, and a loop calibration the program's own instrument matched by its
// status events: each SPC value, in the user's units, against
// tests/flow_spc_oracle.py.
struct SSpcPeak {
  double start, end, area, volume;  // minutes, minutes, area, cm3 STP
};
const std::vector<SSpcPeak> kPulsePeaks = {
    {1.4, 1.6, 0.2, 0.02}, {2.4, 2.6, 0.5, 0.05}, {3.4, 3.6, 0.8, 0.08}, {4.4, 4.6, 0.8, 0.08}};
const std::vector<SSpcPeak> kLoopPeaks = {
    {1.5, 2.5, 2.0, 0.011}, {3.5, 4.5, 2.2, 0.012}, {5.5, 6.5, 9.5, 0.05}, {7.5, 8.5, 10.1, 0.052}};
const std::vector<uint32_t> kLoopKinds = {1, 1, 0, 0};
const std::vector<double> kLoopVolumes = {0.1, 0.1, 0.5, 0.5}, kLoopPressures = {745, 745, 770, 766};
const fc::StatusEvents kLoopEvents = {{2, 60000}, {2, 180000}, {3, 300000}, {3, 420000}, {5, 600000}};
constexpr double kSpcMass = 0.25;

std::vector<fc::SPeak> PeakRecords(const std::vector<SSpcPeak>& peaks) {
  std::vector<fc::SPeak> out;
  for (const SSpcPeak& p : peaks) {
    fc::SPeak k;
    k.start = static_cast<uint32_t>(std::lround(p.start * 60000));
    k.stop = static_cast<uint32_t>(std::lround(p.end * 60000));
    k.center = (k.start + k.stop) / 2;
    k.area = p.area;
    k.quantity = p.volume;
    out.push_back(k);
  }
  return out;
}

std::string Numbers(const std::vector<double>& v) {
  std::ostringstream o;
  o.precision(17);
  o << '[';
  for (size_t i = 0; i < v.size(); ++i) o << (i ? "," : "") << v[i];
  return o.str() + ']';
}

std::string SpcOracleInput() {
  std::ostringstream o;
  o.precision(17);
  auto peaks = [&o](const std::vector<SSpcPeak>& list) {
    o << '[';
    for (size_t i = 0; i < list.size(); ++i)
      o << (i ? "," : "") << '[' << list[i].start << ',' << list[i].end << ',' << list[i].area << ',' << list[i].volume
        << ']';
    o << ']';
  };
  o << "{\"mass\": " << kSpcMass << ", \"units\": {\"pressure\": \"kPa\", \"amount\": \"mmol\"}, \"pulse\": {\"peaks\": ";
  peaks(kPulsePeaks);
  o << ", \"metal\": {\"fraction\": 0.01, \"weight\": 195.09, \"area\": 0.08, \"density\": 21.45, "
       "\"stoichiometry\": 2, \"atoms\": 1, \"oxygen\": 0}}, \"loop\": {\"mode\": \"matching\", "
       "\"ambient_pressure\": 745, \"ambient_c\": 22.5, \"loop_c\": 107, \"volumes\": "
    << Numbers(kLoopVolumes) << ", \"pressures\": " << Numbers(kLoopPressures) << ", \"kinds\": [";
  for (size_t i = 0; i < kLoopKinds.size(); ++i) o << (i ? "," : "") << kLoopKinds[i];
  o << "], \"events\": [";
  for (size_t i = 0; i < kLoopEvents.size(); ++i)
    o << (i ? "," : "") << '[' << kLoopEvents[i].first << ',' << kLoopEvents[i].second / 60000.0 << ']';
  o << "], \"peaks\": ";
  peaks(kLoopPeaks);
  o << "}}\n";
  return o.str();
}

TEST(FlowChemSPCEndToEnd, RecordValuesOfPulseAndLoopExperimentsAgainstTheOracle) {
  if (std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xlrd";
  CProgramSandbox box;
  // A lab that reads its temperatures in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string path = data + "/pt.SMP", made = box.File("make.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nview 1\ntab Sample Information\n"
                                            "type 1117 Pt on alumina\ntype 4002 0.25\nsaveas " + path +
                                                "\ncommand 1003\nclose\n",
                                            made),
                                  120),
            0)
      << Slurp(made) << Slurp(made + ".err");
  fc::SSampleContent c;
  c.experiments = 2;
  c.points = 6000;  // 10 minutes
  c.linkedToFirst = 0;
  c.extraChannels = {107};
  c.events = [](size_t i) -> fc::StatusEvents {
    if (i == 1) return kLoopEvents;
    return {{1, 60000}, {1, 120000}, {1, 180000}, {1, 240000}, {5, 300000}};
  };
  c.adjust = [](fc::SExperiment& e, size_t i) {
    e.gas1Name = e.gas2Name = "Hydrogen";
    e.gas1Mnemonic = e.gas2Mnemonic = "H2";
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.ambT = 22.5;
    e.ambP = 745;
    if (i == 0) {
      e.type = 4;
      e.name = u"Pulse";
      e.peaks = PeakRecords(kPulsePeaks);
    } else {
      e.type = 8;
      e.name = u"Loop";
      e.peaks = PeakRecords(kLoopPeaks);
      e.loopVolumes = kLoopVolumes;
      e.injectionPressures = kLoopPressures;
      e.injectionStatus = kLoopKinds;
    }
  };
  ASSERT_TRUE(fc::AddFlowChemData(path, c));
  ASSERT_TRUE(fc::LoadPlatinum(path));

  const std::vector<uint16_t> ids = {100, 103, 104, 105, 106, 107, 108, 109, 111, 113, 115, 116, 117, 122, 123, 124,
                                     125, 126, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
                                     143, 160};
  const std::string spc = data + "/Values.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, {CFileSpec::FromNative(path)}, ids));
  const std::string input = box.File("spc.json");
  plat::WriteFileAtomic(input, SpcOracleInput());
  const fc::OracleValues want = fc::RunOracle("flow_spc_oracle.py", input);
  ASSERT_TRUE(want.count("pulse.139")) << "python3 oracle did not answer";

  const std::string xls = box.File("values.XLS"), shown = box.File("values.txt"), out = box.File("values.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string rows = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                 "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                 "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  if (std::getenv("FCORACLE_DUMP")) std::cerr << Slurp(out) << Slurp(shown) << rows;

  // The table's pages side by side: per record (its file number) the name
  // in the sample-id column and the cells of every variable column in the
  // order of the pages, which is the order the variables were added in.
  struct SRow {
    std::string name;
    std::vector<std::string> cells;
  };
  std::map<std::string, SRow> records;
  size_t columns = 0;
  bool inPage = false;
  std::istringstream lines(rows);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 6) continue;
    if (cells[0] == "'File No.'") {
      inPage = true;
      columns += cells.size() - 5;
      continue;
    }
    // The file number: a number cell (its repr, "1.0"), or a text of digits.
    const bool number = (cells[0].size() > 2 && cells[0].find_first_not_of("'0123456789") == std::string::npos) ||
                        (cells[0].size() > 2 && cells[0].find_first_not_of("0123456789.") == std::string::npos);
    if (!inPage || !number) {
      inPage = inPage && cells[0] == "''" ? false : inPage && number;
      continue;
    }
    SRow& r = records[cells[0]];
    r.name = cells[3];
    r.cells.insert(r.cells.end(), cells.begin() + 5, cells.end());
  }
  ASSERT_GE(columns, ids.size()) << rows.substr(0, 4000);
  // The pulse report's loop temperature and its dose at STP, named as what
  // they are and the dose in the amount unit the report gives it in.
  EXPECT_NE(rows.find("'Injection loop temperature (\xC2\xB0" "C)'"), std::string::npos) << rows.substr(0, 4000);
  EXPECT_NE(rows.find("'Injection volume at STP (mmol)'"), std::string::npos) << rows.substr(0, 4000);
  EXPECT_EQ(rows.find("Injection loop volume"), std::string::npos) << rows.substr(0, 4000);
  auto column = [&ids](uint16_t id) {
    return static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  };
  // The oracle's name of each record: sample, pulse, pulse.<peak>, loop, loop.<peak>.
  std::map<std::string, const SRow*> named;
  for (const auto& [number, r] : records) {
    std::string name = r.name == "'000-000'" ? "sample" : r.name == "'1: Pulse'" ? "pulse" : r.name == "'2: Loop'" ? "loop" : "";
    ASSERT_FALSE(name.empty()) << r.name;
    const std::string& peak = r.cells.size() > column(111) ? r.cells[column(111)] : std::string();
    if (name != "sample" && !peak.empty() && peak != "''") name += "." + std::to_string(std::atoi(peak.c_str()));
    EXPECT_EQ(named.count(name), 0u) << name << " twice";
    named[name] = &r;
  }
  EXPECT_EQ(named.size(), 11u) << "the sample, two experiments and eight peaks";
  size_t checked = 0;
  for (const auto& [key, values] : want) {
    const size_t dot = key.rfind('.');
    const std::string record = key.substr(0, dot);
    const uint16_t id = static_cast<uint16_t>(std::atoi(key.c_str() + dot + 1));
    ASSERT_TRUE(named.count(record)) << record;
    ASSERT_LT(column(id), named[record]->cells.size()) << key;
    const std::string& cell = named[record]->cells[column(id)];
    char* end = nullptr;
    const double shown = std::strtod(cell.c_str(), &end);
    ASSERT_TRUE(end && *end == '\0' && end != cell.c_str()) << key << " holds " << cell;
    // The cell holds the value as the page shows it: the oracle's value to
    // the cell's own decimals.
    fc::SPrinted printed;
    size_t at = 0;
    ASSERT_TRUE(fc::NextNumber(cell, at, cell.size(), printed)) << key << " holds " << cell;
    EXPECT_NEAR(shown, values[0], 0.5 * std::pow(10.0, -printed.decimals) * (1 + 1e-9) + 1e-12 * std::fabs(values[0]))
        << key << " holds " << cell;
    ++checked;
  }
  EXPECT_GT(checked, 60u);
  // Each pulse's injection volume: the experiment's loop volumes, 0.5 and
  // 0.25 cm3 for the first two injections and the default 1 cm3 after them.
  const double volumes[] = {0.5, 0.25, 1.0, 1.0};
  for (int k = 1; k <= 4; ++k) {
    const std::string record = "pulse." + std::to_string(k);
    ASSERT_TRUE(named.count(record)) << record;
    const std::string& cell = named[record]->cells[column(124)];
    char* end = nullptr;
    const double shown = std::strtod(cell.c_str(), &end);
    ASSERT_TRUE(end && *end == '\0' && end != cell.c_str()) << record << " holds " << cell;
    EXPECT_NEAR(shown, volumes[k - 1], 1e-9) << record;
  }
}

// Three pulse samples of 1 % platinum, 0.25, 0.5 and 1 g, each saturated
// from its third pulse: the dispersion's control chart counts the three
// samples (N 3, at sample numbers 1 to 3) however many peak rows read the
// dispersion through their links, and the table lists each sample's
// uptakes per injection and cumulative, peak by peak in order.
TEST(FlowChemSPCEndToEnd, ControlChartCountsSamplesAndTheCumulativeUptakeAccumulates) {
  if (std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xlrd";
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const double masses[3] = {0.25, 0.5, 1.0};
  std::string make;
  for (size_t s = 0; s < 3; ++s) {
    std::ostringstream mass;
    mass << masses[s];
    make += "family 901\ncommand 1293\nview 1\ntab Sample Information\ntype 1117 Pt lot " + std::to_string(s + 1) +
            "\ntype 4002 " + mass.str() + "\nsaveas " + data + "/pt" + std::to_string(s + 1) + ".SMP\ncommand 1003\n";
  }
  make += "close\n";
  const std::string made = box.File("make.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(make, made), 120), 0) << Slurp(made) << Slurp(made + ".err");
  std::vector<CFileSpec> samples;
  for (size_t s = 0; s < 3; ++s) {
    fc::SSampleContent c;
    c.experiments = 1;
    c.points = 6000;
    c.linkedToFirst = 0;
    c.events = [](size_t) -> fc::StatusEvents { return {{1, 60000}, {1, 120000}, {1, 180000}, {1, 240000}, {5, 300000}}; };
    c.adjust = [](fc::SExperiment& e, size_t) {
      e.gas1Name = e.gas2Name = "Hydrogen";
      e.gas1Mnemonic = e.gas2Mnemonic = "H2";
      e.vapourName = "None";
      e.vapourMnemonic = "";
      e.useFitPeaks = 0;
      e.fitSets.clear();
      e.type = 4;
      e.name = u"Pulse";
      e.peaks = PeakRecords(kPulsePeaks);
    };
    const std::string path = data + "/pt" + std::to_string(s + 1) + ".SMP";
    ASSERT_TRUE(fc::AddFlowChemData(path, c)) << path;
    ASSERT_TRUE(fc::LoadPlatinum(path)) << path;
    samples.push_back(CFileSpec::FromNative(path));
  }
  const std::vector<uint16_t> ids = {100, 111, 116, 117, kDispersion};
  const std::string spc = data + "/Dispersion.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, samples, ids, kDispersion));
  // The amounts in cm3 STP per gram, as stored.
  plat::WriteFileAtomic(box.Ini(), "[private]\nGasAdsorbed=cm\xc2\xb3 STP\n");

  const std::string xls = box.File("dispersion.XLS"), shown = box.File("dispersion.txt"), out = box.File("d.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);

  // By hand: the last pulse (0.08 cm3) is saturated; a pulse takes up
  // 0.08 less its own peak, per gram. The metal: 1 % of 195.09 g/mol,
  // one H2 molecule for two surface atoms.
  std::vector<double> dispersion;
  for (double m : masses) dispersion.push_back(0.09 / m / 22414.0 * 2.0 * 100.0 / (0.01 / 195.09));
  std::vector<double> xs;
  const std::vector<double> points = ChartValues(report, 3, &xs);
  ASSERT_EQ(points.size(), 3u) << report;
  EXPECT_EQ(xs, std::vector<double>({1, 2, 3})) << report;
  for (size_t s = 0; s < 3; ++s) EXPECT_NEAR(points[s], dispersion[s], 1e-3 * dispersion[s]) << s << report;
  EXPECT_NE(report.find("N: 3"), std::string::npos) << report;
  const double mean = (dispersion[0] + dispersion[1] + dispersion[2]) / 3;
  double ss = 0;
  for (double d : dispersion) ss += (d - mean) * (d - mean);
  const double sd = std::sqrt(ss / 2);
  char want[64];
  std::snprintf(want, sizeof want, "%g", sd);
  EXPECT_NE(report.find(want), std::string::npos) << want << "\n" << report;

  // The table's peak rows in file order: per sample the four pulses with
  // their uptake and the cumulative uptake.
  const std::string rows = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                 "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                 "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  std::vector<std::vector<double>> peakRows;  // 111, 116, 117
  std::istringstream lines(rows);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    // The first page's columns: the mass, 111, 116 and 117.
    if (cells.size() < 9 || cells[3] != "'1: Pulse'") continue;
    std::vector<double> v;
    for (size_t k = 1; k <= 3; ++k) v.push_back(std::atof(cells[5 + k].c_str()));
    if (v[0] >= 1) peakRows.push_back(v);
  }
  ASSERT_EQ(peakRows.size(), 12u) << rows.substr(0, 4000);
  const double uptake[4] = {0.06, 0.03, 0, 0}, cumulative[4] = {0.06, 0.09, 0.09, 0.09};
  for (size_t r = 0; r < 12; ++r) {
    const double m = masses[r / 4];
    SCOPED_TRACE(r);
    EXPECT_EQ(peakRows[r][0], static_cast<double>(r % 4 + 1));
    EXPECT_NEAR(peakRows[r][1], uptake[r % 4] / m, 1e-9);
    EXPECT_NEAR(peakRows[r][2], cumulative[r % 4] / m, 1e-9);
  }
  EXPECT_NE(rows.find("Cumulative quantity adsorbed"), std::string::npos) << rows.substr(0, 2000);
}

}  // namespace
