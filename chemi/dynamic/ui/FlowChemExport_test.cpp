#include "chemi/dynamic/ui/FlowChemExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>

#include "adsorptive/GasDescription.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/ui/FlowChemExportOptions.h"
#include "chemi/dynamic/ui/ExperimentListField.h"
#include "chemi/dynamic/ui/FlowChemExportOptionsEditor.h"
#include "core/Log.h"
#include "core/ProgramLocale.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "forms/QdListField.h"
#include "forms/QdFormView.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportSpreadsheetExport.h"
#include "reports/framework/ReportTextExport.h"

namespace {

using namespace NFlowChem;

// A Zolt file whose points are i * step seconds with signal 250 + i (or
// the given signal of the point's index).
std::string Zolt(const std::string& name, int points, double step, const char* analysis = "PulseChem",
                 const std::function<double(int)>& signal = nullptr) {
  std::ostringstream s;
  s << "Description:\t" << name << "\nMass:\t0.5\nAnalysis:\t" << analysis << "\nDate:\t2024-03-15\nTime:\t10:00:00\n"
    << "Amb. Temperature:\t22.5\nAt. Pressure:\t1.01325\n\nh\n1 6 9 1 0.5 0 0.25\n\nh\n";
  for (int i = 0; i < points; ++i)
    s << i * step << " " << (signal ? signal(i) : 250.0 + i) << " " << 35 + 0.5 * i << " 30 20 0\n";
  return s.str();
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class FlowChemExportTest : public ::testing::Test {
 protected:
  int32_t savedTemperatureUnit = 0;
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    // Temperatures follow the user's unit: these read them in degrees Celsius.
    savedTemperatureUnit = UnitSelection_AbsTemp()->GetCurrent();
    UnitSelection_AbsTemp()->Select(53);
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
  }
  void TearDown() override {
    UnitSelection_AbsTemp()->Select(savedTemperatureUnit);
    sample.reset();
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A sample holding one imported experiment per entry of points.
  void MakeSample(const std::vector<int>& points, double step = 0.5, const char* analysis = "PulseChem",
                  const std::vector<std::function<double(int)>>& signals = {}) {
    sample.reset();
    zoltFiles.clear();
    ++made;
    sample.reset(CreateFlowChemSample(Spec("s" + std::to_string(made) + ".SMP"), HRX_EDIT, true));
    ASSERT_TRUE(sample && sample->IsValid());
    for (size_t k = 0; k < points.size(); ++k) {
      const std::string name = "run" + std::to_string(made) + "-" + std::to_string(k) + ".Zolt";
      zoltFiles.push_back(dir.File(name));
      plat::WriteFileAtomic(zoltFiles.back(), Zolt("Run " + std::to_string(k + 1), points[k], step, analysis,
                                                   k < signals.size() ? signals[k] : nullptr));
      CStr message;
      ASSERT_EQ(sample->ImportForeignFile(message, Spec(name), 0), 1) << message;
    }
  }
  std::vector<CExperiment*> Experiments() const {
    std::vector<CExperiment*> out;
    for (size_t i = 0; i < sample->GetChemCollectedData()->GetExperimentCount(); ++i)
      out.push_back(sample->GetChemCollectedData()->GetExperiment(i));
    return out;
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CFlowChemSample> sample;
  std::vector<std::string> zoltFiles;
  int made = 0;
};

TEST_F(FlowChemExportTest, OptionsKeepTheirFlagsTimesAndExperimentsInTheProfile) {
  const CStr privateSection(u"private");
  {
    CFlowChemExportOptions o;
    o.SaveFlags();
    EXPECT_EQ(ReadProfileInt(privateSection, CStr(u"CExportFlags"), -1), 37);
    EXPECT_EQ(ReadProfileInt(privateSection, CStr(u"ExportExperiments"), -1), 0);
    o.ExtraFlag(1) = o.ExtraFlag(3) = true;
    o.SetFlag(3, true);
    o.SetFlag(4, true);
    o.TimeStart().SetValue(2.5);
    o.SaveFlags();
    const int packed = ReadProfileInt(privateSection, CStr(u"CExportFlags"), 0);
    EXPECT_EQ(packed & ((1 << 17) | (1 << 19)), (1 << 17) | (1 << 19)) << packed;
    EXPECT_EQ(packed & ((1 << 16) | (1 << 18)), 0) << packed;
  }
  WriteProfileInt(privateSection, CStr(u"ExportExperiments"), 5);
  CFlowChemExportOptions back;
  back.LoadFlags();
  EXPECT_TRUE(back.GetExtraFlag(1) && back.GetExtraFlag(3));
  EXPECT_FALSE(back.GetExtraFlag(0) || back.GetExtraFlag(2));
  EXPECT_DOUBLE_EQ(back.GetTimeStart().GetValue(), 2.5);
  ASSERT_EQ(back.GetSelection()->GetCount(), 32u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(back.IsExperimentIncluded(i), i == 0 || i == 2) << i;
  // Effective values follow their enabling flags.
  back.SetSampleMass(DSampleMass(0.25));
  EXPECT_DOUBLE_EQ(back.GetSampleMass().GetValue(), 0.25);
  back.ExtraFlag(1) = false;
  EXPECT_DOUBLE_EQ(back.GetSampleMass().GetValue(), 1.0);
  back.SetFlag(4, false);
  EXPECT_DOUBLE_EQ(back.GetTimeStart().GetValue(), 0.0);
  // A copy shares the selection; a whole copy has its own.
  CFlowChemExportOptions shared;
  shared = back;
  shared.GetSelection()->GetAt(1).included = 1;
  EXPECT_TRUE(back.IsExperimentIncluded(1));
  CFlowChemExportOptions own;
  own.CopyWhole(back);
  own.GetSelection()->GetAt(1).included = 0;
  EXPECT_TRUE(back.IsExperimentIncluded(1));
}

// The times are kept whatever locale saved them or reads them back: a value
// saved under a decimal comma is the same value under a decimal point. The
// shown text earlier builds stored ("0,50", with grouping "1.234,50" or
// "1,234.50") is still read as the number it showed.
TEST_F(FlowChemExportTest, ExportTimesReadBackTheSameUnderEitherLocale) {
  std::locale german, english;
  try {
    german = std::locale("de_DE.UTF-8");
    english = std::locale("en_US.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "de_DE.UTF-8 or en_US.UTF-8 is not installed";
  }
  const std::locale saved = ProgramLocale();
  const CStr section(u"private"), interval(u"ExportDynChemTimeIntvl"), start(u"ExportDynChemTimeStart"),
      end(u"ExportDynChemTimeEnd");
  CDocumentShell& shell = GetDocumentShell();
  for (const std::locale* writer : {&german, &english}) {
    SetProgramLocale(*writer);
    CFlowChemExportOptions o;
    o.TimeInterval().SetValue(0.5);
    o.TimeStart().SetValue(2.5);
    o.TimeEnd().SetValue(1234.5);
    o.SaveFlags();
    EXPECT_EQ(shell.ReadProfileString(section, interval, CStr()).ToUtf8(), "0.5");
    EXPECT_EQ(shell.ReadProfileString(section, end, CStr()).ToUtf8(), "1234.5");
    for (const std::locale* reader : {&english, &german}) {
      SetProgramLocale(*reader);
      CFlowChemExportOptions back;
      back.LoadFlags();
      EXPECT_DOUBLE_EQ(back.TimeInterval().GetValue(), 0.5);
      EXPECT_DOUBLE_EQ(back.TimeStart().GetValue(), 2.5);
      EXPECT_DOUBLE_EQ(back.TimeEnd().GetValue(), 1234.5);
    }
  }
  const struct {
    const char* text;
    double value;
  } kOlder[] = {{"0,50", 0.5}, {"1.234,50", 1234.5}, {"1,234.50", 1234.5}, {"12.00", 12.0}, {" 3,25 ", 3.25}};
  for (const auto& k : kOlder)
    for (const std::locale* reader : {&english, &german}) {
      SCOPED_TRACE(k.text);
      SetProgramLocale(*reader);
      shell.WriteProfileString(section, start, CStr::FromUtf8(k.text));
      CFlowChemExportOptions back;
      back.TimeStart().SetValue(7.0);
      back.LoadFlags();
      EXPECT_DOUBLE_EQ(back.TimeStart().GetValue(), k.value);
    }
  // Text that is no number leaves the time as it was.
  shell.WriteProfileString(section, start, CStr(u"soon"));
  CFlowChemExportOptions back;
  back.TimeStart().SetValue(7.0);
  back.LoadFlags();
  EXPECT_DOUBLE_EQ(back.TimeStart().GetValue(), 7.0);
  SetProgramLocale(saved);
}

TEST_F(FlowChemExportTest, RowLimitOnTheScreenFollowsTheCounts) {
  struct SCase {
    const char* name;
    std::vector<int> points;
    uint32_t limit;
  } const cases[] = {{"three of 600", {600, 600, 600}, 350}, {"one of 900", {900}, 0}, {"one of 1001", {1001}, 1000}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSample(c.points);
    CFlowChemExportOptions o;
    o.SetRowLimit(true);
    EXPECT_EQ(ComputeExportRowLimit(Experiments(), &o), c.limit);
    o.SetRowLimit(false);
    EXPECT_EQ(ComputeExportRowLimit(Experiments(), &o), 0u);
  }
  // Thinned to 0.5 s, points every 0.2 s count one in three (0, 0.6, 1.2 s ...).
  MakeSample({3001}, 0.2);
  CFlowChemExportOptions o;
  o.SetRowLimit(true);
  EXPECT_EQ(ComputeExportRowLimit(Experiments(), &o), 1000u);
  o.SetFlag(4, true);
  o.ExtraFlag(2) = true;
  o.TimeInterval().SetValue(0.5);
  EXPECT_EQ(ComputeExportRowLimit(Experiments(), &o), 1000u);  // 1001 kept
  o.TimeInterval().SetValue(0.7);
  EXPECT_EQ(ComputeExportRowLimit(Experiments(), &o), 0u);  // 751 kept
}

// The gases the sample uses follow the analysis conditions under their
// heading: an experiment's gas named once however often it is used.
TEST_F(FlowChemExportTest, GasTableFollowsTheConditions) {
  MakeSample({10, 10});
  GasDescription h2(CStr(u"Hydrogen"), CStr(u"H2"), 1.0, 100);
  for (CExperiment* e : Experiments()) e->GetGas2() = h2;
  CFlowChemExportOptions o;
  for (int f : {0, 2, 5}) o.SetFlag(f, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  std::shared_ptr<CReportModel> model = BuildExportModel(*sample, o, file);
  ASSERT_TRUE(model);
  const std::string text = CStr(BuildReportModelText(*model)).ToUtf8();
  const size_t gas = text.find("Hydrogen (H2)");
  ASSERT_NE(gas, std::string::npos) << text;
  EXPECT_EQ(text.find("Hydrogen", gas + 1), std::string::npos) << "named once\n" << text;
  EXPECT_LT(gas, text.find("Report options")) << text;
  // Without the conditions' flag there is no gas table either.
  o.SetFlag(5, false);
  const std::string without = CStr(BuildReportModelText(*BuildExportModel(*sample, o, file))).ToUtf8();
  EXPECT_EQ(without.find("Hydrogen"), std::string::npos) << without;
}

// Two experiments exported to text and to a spreadsheet: every recorded
// point of both in its table, as numpy reads them from the Zolt files.
TEST_F(FlowChemExportTest, TwoExperimentsReadBackFromTextAndSpreadsheet) {
  MakeSample({40, 25});
  CFlowChemExportOptions o;
  o.SetFlag(3, true);
  o.SetFlag(4, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  std::shared_ptr<CReportModel> model = BuildExportModel(*sample, o, file);
  ASSERT_TRUE(model);
  const std::string text = CStr(BuildReportModelText(*model)).ToUtf8();
  for (const char* title : {"Run 1", "Run 2", "Collected Data", "signal", "Ambient pressure"})
    EXPECT_NE(text.find(title), std::string::npos) << title << "\n" << text.substr(0, 3000);
  EXPECT_NE(text.find(" 0.289 "), std::string::npos) << "the last point of the first run\n" << text.substr(0, 3000);
  EXPECT_EQ(text.find("..."), std::string::npos) << "no rows cut in a file";
  // The ambient temperature is the file's, not the record's default 25.
  const size_t ambient = text.find("Ambient temperature");
  ASSERT_NE(ambient, std::string::npos);
  const std::string line = text.substr(ambient, text.find('\n', ambient) - ambient);
  EXPECT_NE(line.find("22.5"), std::string::npos) << line;
  EXPECT_EQ(line.find("25.0"), std::string::npos) << line;

  const std::string xls = dir.File("s.XLS");
  ASSERT_TRUE(WriteReportModelWorkbook(*model, CStr::FromUtf8(xls)).written);
  // The oracle: numpy reads each Zolt data table; the workbook's columns
  // under "Time", "TCD signal (mV)" and the temperature follow each other per run.
  const std::string script =
      "import sys, xlrd, numpy as np\n"
      "b = xlrd.open_workbook(sys.argv[1]); s = b.sheet_by_index(0)\n"
      "starts = [(r, c) for r in range(s.nrows) for c in range(s.ncols) if s.cell(r, c).value == 'TCD signal (mV)']\n"
      "bad = 0\n"
      "for k, (r0, c0) in enumerate(starts):\n"
      "  z = np.loadtxt(sys.argv[2 + k], skiprows=12)\n"
      "  col = lambda c: [s.cell(r, c).value for r in range(r0 + 1, r0 + 1 + len(z))]\n"
      "  t, T, v = np.array(col(c0 - 2)), np.array(col(c0 - 1)), np.array(col(c0))\n"
      "  bad += int(not np.allclose(t, z[:, 0] / 60, atol=6e-5)) + int(not np.allclose(v, z[:, 1] * 1e-3, atol=6e-6))\n"
      "  bad += int(not np.allclose(T, z[:, 2], atol=0.06))\n"
      "  after = s.cell(r0 + 1 + len(z), c0).value if r0 + 1 + len(z) < s.nrows else ''\n"
      "  bad += int(isinstance(after, float))\n"
      "print(len(starts), bad)\n";
  plat::WriteFileAtomic(dir.File("oracle.py"), script);
  std::string zolt;
  for (const std::string& f : zoltFiles) zolt += " '" + f + "'";
  const std::string result =
      Shell("/usr/bin/python3 '" + dir.File("oracle.py") + "' '" + xls + "'" + zolt + " 2>&1");
  int tables = -1, bad = -1;
  std::istringstream(result) >> tables >> bad;
  EXPECT_EQ(tables, 2) << result;
  EXPECT_EQ(bad, 0) << result;

  // LibreOffice, as a lab opens the file (a profile of its own): converted
  // to CSV, the collected data's ambient pressure, each run's settings
  // (injection volume, flow at the start in the user's flow unit to its
  // shown three decimals, end time) and every recorded
  // signal read back with the values numpy takes from the Zolt files. The
  // settings are the texts the page shows, each value to its shown
  // decimals (an end at 0.325 min shows 0.33: half a unit off, no more).
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs LibreOffice";
  const std::string csvDir = dir.File("csv");
  plat::MakeDirs(csvDir);
  Shell("HOME='" + dir.File("lo-home") + "' soffice --headless --norestore -env:UserInstallation=file://" +
        dir.File("lo-profile") + " --convert-to csv --outdir '" + csvDir + "' '" + xls + "' >/dev/null 2>&1");
  ASSERT_TRUE(CFileSpec::FromNative(csvDir + "/s.csv").FileExists()) << "LibreOffice wrote no CSV";
  // The file's flows are cm³ STP/min; the page shows the user's unit.
  char flowFactor[32];
  std::snprintf(flowFactor, sizeof flowFactor, "%.17g", DFlowRateChemL(1.0).GetUnits().ToDisplay(1.0));
  std::string calc =
      "import sys, csv, re, numpy as np\n"
      "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', errors='replace')))\n"
      "def num(t):\n"
      "  m = re.match(r'\\s*(-?[0-9]+\\.?[0-9]*)(\\s|$)', t)\n"
      "  return float(m.group(1)) if m else None\n"
      "def after(label):\n"
      "  out = []\n"
      "  for r in rows:\n"
      "    for i, c in enumerate(r):\n"
      "      if c.strip() == label:\n"
      "        v = [num(x) for x in r[i + 1:] if num(x) is not None]\n"
      "        if v: out.append(v[0])\n"
      "  return out\n"
      "cells = set(round(v, 5) for r in rows for c in r for v in [num(c)] if v is not None)\n"
      "inj, flow, end = after('Injection volume'), after('Flow at start:'), after('Ended')[-2:]\n"
      "bad = int(len(inj) != 2 or len(flow) != 2 or len(end) != 2)\n"
      "amb = after('Ambient pressure')\n"
      "bad += int(len(amb) != 1 or abs(amb[0] - 760 * 101.325 / 760) > 0.05)\n"
      "for k, f in enumerate(sys.argv[2:]):\n"
      "  z = np.loadtxt(f, skiprows=12)\n"
      "  loop = float(open(f).read().split('\\n')[9].split()[6])\n"
      "  if k < len(inj): bad += int(abs(inj[k] - loop) > 5e-5)\n"
      "  if k < len(flow): bad += int(abs(flow[k] - z[0, 4] * FLOW_FACTOR) > 5e-4 + 1e-9)\n"
      "  if k < len(end): bad += int(abs(end[k] - z[-1, 0] / 60) > 5e-3 + 1e-9)\n"
      "  bad += sum(1 for v in z[:, 1] * 1e-3 if round(v, 5) not in cells)\n"
      "print(len(rows), bad)\n";
  calc.replace(calc.find("FLOW_FACTOR"), 11, flowFactor);
  plat::WriteFileAtomic(dir.File("calc.py"), calc);
  const std::string read = Shell("/usr/bin/python3 '" + dir.File("calc.py") + "' '" + csvDir + "/s.csv'" + zolt + " 2>&1");
  int rows = -1, wrong = -1;
  std::istringstream(read) >> rows >> wrong;
  EXPECT_GT(rows, 65) << read;
  EXPECT_EQ(wrong, 0) << read;
}

// A detector signal of a few microvolts keeps its eight significant digits
// in the text export, where a fixed number of decimals showed 0.00001.
TEST_F(FlowChemExportTest, SmallSignalsKeepTheirSignificantDigits) {
  MakeSample({10}, 0.5, "PulseChem", {[](int i) { return 0.012345 + 0.000001 * i; }});
  CFlowChemExportOptions o;
  o.SetFlag(4, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  std::shared_ptr<CReportModel> model = BuildExportModel(*sample, o, file);
  ASSERT_TRUE(model);
  const std::string text = CStr(BuildReportModelText(*model)).ToUtf8();
  for (int i = 0; i < 10; ++i) {
    // The stored single-precision value, as eight digits show it.
    char want[40];
    std::snprintf(want, sizeof want, " %.8g ", static_cast<double>(static_cast<float>((0.012345 + 0.000001 * i) * 1e-3)));
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text.substr(0, 3000);
  }
}

// Two temperature-programmed runs with the peaks their search found,
// exported to a spreadsheet: xlrd and LibreOffice read each run's peak
// table with the stored peaks' limits (minutes) and areas, and at each
// peak's maximum the temperature numpy takes from the Zolt file (within
// the 0.5 degrees the ramp climbs from one point to the next).
TEST_F(FlowChemExportTest, FoundPeaksReadBackFromTheSpreadsheet) {
  const auto gauss = [](double t, double c, double w) { return std::exp(-0.5 * (t - c) * (t - c) / (w * w)); };
  // 600 points 1.2 s apart (12 min), in mV over a 20 mV baseline.
  MakeSample({600, 600}, 1.2, "TPR",
             {[&](int i) { return 20 + 1000 * gauss(i * 0.02, 3.0, 0.3) + 500 * gauss(i * 0.02, 8.0, 0.4); },
              [&](int i) { return 20 + 800 * gauss(i * 0.02, 5.0, 0.5); }});
  std::ostringstream stored;
  stored.precision(17);
  size_t peaks = 0;
  const std::vector<CExperiment*> runs = Experiments();
  ASSERT_EQ(runs.size(), 2u);
  for (size_t k = 0; k < runs.size(); ++k) {
    ASSERT_TRUE(FindExperimentPeaks(*runs[k], false));
    ASSERT_GT(runs[k]->GetPeakTable().GetCount(), 0u) << k;
    for (const NFlowChem::CPeak& p : runs[k]->GetPeakTable().Rows()) {
      stored << k << ' ' << p.startMs / 60000.0 << ' ' << p.stopMs / 60000.0 << ' ' << p.GetArea().GetValue() << '\n';
      ++peaks;
    }
  }
  plat::WriteFileAtomic(dir.File("peaks.txt"), stored.str());
  CFlowChemExportOptions o;
  o.SetFlag(3, true);
  o.SetFlag(4, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  std::shared_ptr<CReportModel> model = BuildExportModel(*sample, o, file);
  ASSERT_TRUE(model);
  const std::string xls = dir.File("p.XLS");
  ASSERT_TRUE(WriteReportModelWorkbook(*model, CStr::FromUtf8(xls)).written);

  // One reader over both forms: the cells under each "Peak" heading, run
  // by run, against the stored peaks; a number after the last peak row
  // would be a peak too many.
  const std::string script =
      "import sys, csv, numpy as np\n"
      "kind, path, stored, zolt = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]\n"
      "if kind == 'xls':\n"
      "  import xlrd\n"
      "  s = xlrd.open_workbook(path).sheet_by_index(0)\n"
      "  grid = [[s.cell(r, c).value for c in range(s.ncols)] for r in range(s.nrows)]\n"
      "else:\n"
      "  grid = list(csv.reader(open(path, encoding='utf-8', errors='replace')))\n"
      "def num(v):\n"
      "  if isinstance(v, float): return v\n"
      "  try: return float(str(v).strip())\n"
      "  except ValueError: return None\n"
      "cell = lambda r, c: grid[r][c] if r < len(grid) and c < len(grid[r]) else ''\n"
      "heads = [(r, c) for r in range(len(grid)) for c in range(len(grid[r])) if str(grid[r][c]).strip() == 'Peak']\n"
      "want = np.loadtxt(stored, ndmin=2)\n"
      "bad = rows = 0\n"
      "said = []\n"
      "for k, (r0, c0) in enumerate(heads):\n"
      "  mine = want[want[:, 0] == k]\n"
      "  z = np.loadtxt(zolt[k], skiprows=12) if k < len(zolt) else None\n"
      "  for j, w in enumerate(mine):\n"
      "    v = [num(cell(r0 + 1 + j, c0 + i)) for i in range(5)]\n"
      "    if None in v or z is None:\n"
      "      bad += 1\n"
      "      continue\n"
      "    rows += 1\n"
      "    inside = z[(z[:, 0] / 60 >= w[1] - 1e-9) & (z[:, 0] / 60 <= w[2] + 1e-9)]\n"
      "    expect = [j + 1, w[1], w[2], inside[np.argmax(inside[:, 1]), 2], w[3]]\n"
      "    tolerance = [0, 5e-3, 5e-3, 0.5, 5e-6 + 1e-6 * abs(w[3])]\n"
      "    wrong = [i for i in range(5) if abs(v[i] - expect[i]) > tolerance[i]]\n"
      "    if wrong:\n"
      "      bad += 1\n"
      "      said.append('run %d peak %d: read %s, expected %s' % (k, j + 1, v, expect))\n"
      "  bad += int(num(cell(r0 + 1 + len(mine), c0)) is not None)\n"
      "print(len(heads), rows, bad)\n"
      "print('\\n'.join(said))\n";
  plat::WriteFileAtomic(dir.File("peaks.py"), script);
  std::string zolt;
  for (const std::string& f : zoltFiles) zolt += " '" + f + "'";
  const auto read = [&](const char* kind, const std::string& path) {
    const std::string out = Shell("/usr/bin/python3 '" + dir.File("peaks.py") + "' " + kind + " '" + path + "' '" +
                                  dir.File("peaks.txt") + "'" + zolt + " 2>&1");
    int tables = -1, rows = -1, bad = -1;
    std::istringstream(out) >> tables >> rows >> bad;
    EXPECT_EQ(tables, 2) << kind << ": " << out;
    EXPECT_EQ(rows, static_cast<int>(peaks)) << kind << ": " << out;
    EXPECT_EQ(bad, 0) << kind << ": " << out;
  };
  read("xls", xls);

  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs LibreOffice";
  const std::string csvDir = dir.File("csv");
  plat::MakeDirs(csvDir);
  Shell("HOME='" + dir.File("lo-home") + "' soffice --headless --norestore -env:UserInstallation=file://" +
        dir.File("lo-profile") + " --convert-to csv --outdir '" + csvDir + "' '" + xls + "' >/dev/null 2>&1");
  ASSERT_TRUE(CFileSpec::FromNative(csvDir + "/p.csv").FileExists()) << "LibreOffice wrote no CSV";
  read("csv", csvDir + "/p.csv");
}

// On the screen three runs of 1205 points in all are cut to 350 rows each,
// with a note; only the experiments the selection includes are exported.
TEST_F(FlowChemExportTest, ScreenShowsTheRowLimitNoteAndOnlyIncludedExperiments) {
  MakeSample({600, 600, 5});
  CFlowChemExportOptions o;
  o.SetFlag(4, true);
  CReportDest screen;
  screen.kind = CReportDest::kScreen;
  std::string text = CStr(BuildReportModelText(*BuildExportModel(*sample, o, screen))).ToUtf8();
  EXPECT_NE(text.find("350 rows"), std::string::npos) << text.substr(0, 2000);
  EXPECT_NE(text.find("..."), std::string::npos);
  o.GetSelection()->Append(CSelectExperiment());
  o.GetSelection()->Append(CSelectExperiment());
  o.GetSelection()->GetAt(1).included = 0;
  // Without the second run 605 points remain: no limit.
  text = CStr(BuildReportModelText(*BuildExportModel(*sample, o, screen))).ToUtf8();
  EXPECT_EQ(text.find(" rows per experiment"), std::string::npos) << text.substr(0, 2000);
  EXPECT_EQ(text.find("..."), std::string::npos);
  EXPECT_EQ(text.find("Run 2"), std::string::npos);
  EXPECT_NE(text.find("Run 3"), std::string::npos);
}

// A pulse chemisorption lists the metals loaded on the sample; another
// kind of experiment does not.
TEST_F(FlowChemExportTest, PulseChemisorptionExportsItsLoadedMetals) {
  MakeSample({5, 5});
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  for (size_t i = 0; i < 2; ++i) {
    CExperiment* e = data->GetExperimentList().GetAt(i);
    MetalTable& metals = e->GetMetalTable();
    Metal nickel(CStr(u"Nickelite"));
    nickel.percentOfSample.SetValue(5);
    metals.Append(nickel);
    e->SetExperimentType(i == 0 ? 4 : 0);
    e->SetDescription(CStr(i == 0 ? u"Pulses" : u"Ramp"));
  }
  CFlowChemExportOptions o;
  o.SetFlag(3, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  const std::string text = CStr(BuildReportModelText(*BuildExportModel(*sample, o, file))).ToUtf8();
  const size_t pulses = text.find("Pulses"), ramp = text.find("Ramp"), metal = text.find("Nickelite");
  ASSERT_NE(pulses, std::string::npos) << text.substr(0, 3000);
  ASSERT_NE(ramp, std::string::npos);
  ASSERT_NE(metal, std::string::npos) << text.substr(0, 3000);
  EXPECT_GT(metal, pulses);
  EXPECT_LT(metal, ramp) << "under the pulse experiment only";
  EXPECT_EQ(text.find("Nickelite", metal + 1), std::string::npos);
}

// The settings rows of an experiment: its display name under "Experiment",
// the flow at the start to five decimals in the instrument's flow unit (the
// decimal mark of the program's locale); a pulse chemisorption's metal table
// keeps its labels when the other tables hide theirs; the auxiliary inputs in
// their own format.
TEST_F(FlowChemExportTest, SettingsRowsMetalLabelsAndAuxiliaryInputs) {
  MakeSample({5});
  CExperiment* e = sample->GetChemCollectedData()->GetExperimentList().GetAt(0);
  ASSERT_TRUE(e);
  Metal nickel(CStr(u"Nickelite"));
  nickel.percentOfSample.SetValue(5);
  e->GetMetalTable().Append(nickel);
  e->SetExperimentType(4);
  e->Recorded().Channel(103) = {{12.3456789, 12.3456789}, {0, 60000}};
  const std::vector<uint32_t> times = e->Recorded().Channel(100).times;
  e->Recorded().Channel(105) = {std::vector<double>(times.size(), 1.23456), times};
  e->Recorded().Channel(106) = {std::vector<double>(times.size(), 2.34567), times};
  CFlowChemExportOptions o;
  o.SetFlag(4, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  std::locale german;
  bool haveGerman = true;
  try {
    german = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    haveGerman = false;
  }
  const std::locale saved = ProgramLocale();
  // The flow at the start as the reports show it: in the user's flow unit
  // with its decimals.
  const std::string flow = DFlowRateChemL(12.3456789).FormatWithUnit().ToUtf8();
  for (const bool labels : {true, false}) {
    SCOPED_TRACE(labels ? "labels shown" : "labels hidden");
    o.SetFlag(0, labels);
    const std::string text = CStr(BuildReportModelText(*BuildExportModel(*sample, o, file))).ToUtf8();
    EXPECT_NE(text.find(flow), std::string::npos) << text.substr(0, 3000);
    EXPECT_EQ(text.find("Experiment") != std::string::npos, labels) << text.substr(0, 3000);
    EXPECT_NE(text.find(CStr(3188u).ToUtf8()), std::string::npos) << "the metal table's own title";
    EXPECT_NE(text.find(" 1.23 "), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find(" 2.35"), std::string::npos) << text.substr(0, 3000);
    EXPECT_EQ(text.find("1.2346"), std::string::npos);
    EXPECT_EQ(text.find("2.3457"), std::string::npos);
  }
  if (haveGerman) {
    SetProgramLocale(german);
    o.SetFlag(0, true);
    const std::string text = CStr(BuildReportModelText(*BuildExportModel(*sample, o, file))).ToUtf8();
    const std::string germanFlow = DFlowRateChemL(12.3456789).FormatWithUnit().ToUtf8();
    SetProgramLocale(saved);
    EXPECT_NE(germanFlow.find(','), std::string::npos) << germanFlow;
    EXPECT_NE(text.find(germanFlow), std::string::npos) << text.substr(0, 3000);
  }
}

// The dialog lists every experiment whatever its type and, unless it shows
// the steps of a program, starts with all of them ticked; a sample without
// experiments gets the greyed note instead of the list.
TEST_F(FlowChemExportTest, OptionsDialogListsEveryTypeAndTicksThemAll) {
  MakeSample({5, 5, 5});
  std::vector<CExperiment*> e = Experiments();
  ASSERT_EQ(e.size(), 3u);
  e[0]->SetExperimentType(4);
  e[1]->SetExperimentType(3);
  e[2]->SetExperimentType(8);
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  CReportDest dest;
  for (const bool showSteps : {false, true}) {
    SCOPED_TRACE(showSteps);
    CFlowChemExportOptions o;
    // An earlier choice left the second experiment out.
    std::shared_ptr<CExperimentList> groups = sample->GetChemCollectedData()->BuildExperimentGroups();
    o.GetSelection()->SyncExperimentSelection(*groups, sample->GetFileSpec(), true);
    o.GetSelection()->GetAt(1).included = 0;
    o.GetSelection()->GetAt(1).isNew = 0;
    CFlowChemExportOptionsEditor dlg(sample.get(), &dest, o, showSteps);
    ASSERT_NE(dynamic_cast<CExperimentListField*>(dlg.GetList()), nullptr);
    ui.OnNextModal([&](plat::Dialog& d) {
      plat::ListBox& list = *dlg.GetList();
      EXPECT_EQ(list.GetCount(), 3);
      if (list.GetCount() == 3) {
        EXPECT_EQ(plat::GetListCheck(list, 0), 1);
        EXPECT_EQ(plat::GetListCheck(list, 1), showSteps ? 0 : 1);
        EXPECT_EQ(plat::GetListCheck(list, 2), 1);
      }
      ui.Click(d, plat::IDCANCEL);
    });
    EXPECT_FALSE(dlg.RunModal());
  }

  sample.reset(CreateFlowChemSample(Spec("empty.SMP"), HRX_EDIT, true));
  ASSERT_TRUE(sample && sample->IsValid());
  CFlowChemExportOptions o;
  CFlowChemExportOptionsEditor dlg(sample.get(), &dest, o, false);
  EXPECT_EQ(dlg.GetList(), nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    // The note stays readable: its field refuses the user, its window scrolls.
    auto* note = dynamic_cast<CQdListBoxField*>(dlg.FindField(CFlowChemExportOptionsEditor::IDC_NO_LIST));
    EXPECT_TRUE(note && !note->IsFieldEnabled());
    plat::Window* label = d.GetDlgItem(CFlowChemExportOptionsEditor::IDC_NO_LIST_LABEL);
    EXPECT_TRUE(label && !label->IsWindowEnabled());
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
}

// The form follows the destination and the sample's kind; each of the three
// is a form of its own, apart from the string of the same number.
TEST_F(FlowChemExportTest, ExportFormFollowsDestinationAndSampleKind) {
  MakeSample({5});
  std::unique_ptr<CFlowChemSample> breakthrough(CreateFlowChemSample(Spec("bt.SMP"), HRX_EDIT, true));
  ASSERT_TRUE(breakthrough && breakthrough->IsValid());
  breakthrough->SetSubsetOptions({{CFlowChemSample::kOptionSelective, true}});
  CReportDest dest;
  const struct {
    const CFlowChemSample* sample;
    const CReportDest* destination;
    int form;
  } cases[] = {
      {sample.get(), &dest, 21006},      {sample.get(), nullptr, 21116}, {breakthrough.get(), &dest, 21121},
      {breakthrough.get(), nullptr, 21116}, {nullptr, &dest, 21006},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CFlowChemExportOptionsEditor::TemplateFor(c.sample, c.destination), c.form);
    EXPECT_TRUE(GetDialogTemplateSize(c.form).created) << c.form;
  }
  EXPECT_EQ(plat::Resources().GetString(21006), u"Loop MFC");
}

// Cancel gives back the include flags ticked off in the list, not only the
// check boxes.
TEST_F(FlowChemExportTest, CancelledDialogPutsBackTheExperimentChoices) {
  MakeSample({5, 5});
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  CFlowChemExportOptions o;
  CReportDest dest;
  CFlowChemExportOptionsEditor dlg(sample.get(), &dest, o, false);
  ASSERT_NE(dlg.GetList(), nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    plat::ListBox& list = *dlg.GetList();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(plat::GetListCheck(list, 1), 1);
    plat::SimulateListClick(list, 1);
    plat::SimulateListCheckToggle(list, 1);
    EXPECT_FALSE(o.IsExperimentIncluded(1)) << "the tick reached the selection";
    EXPECT_TRUE(ui.Grab(d, plat::testing::UiHarness::OutputPath("flowchem-export-options.png")));
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_TRUE(o.IsExperimentIncluded(0));
  EXPECT_TRUE(o.IsExperimentIncluded(1));
}

}  // namespace

namespace {

// The options page lists the program's steps under their heading; for a
// sample that ran, each step that starts an experiment is followed by the
// events that experiment recorded, at their times, while a sample that has
// not run shows the steps alone.
TEST_F(FlowChemExportTest, OptionsPageMergesTheStepsWithTheRecordedEvents) {
  // Samples made from here on carry their step program.
  UseFlowChemAnalysisConditions();
  MakeSample({10, 10});
  auto* conditions = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
  ASSERT_NE(conditions, nullptr);
  // The steps of the three-model family.
  conditions->InstallPrototypes(CreatePrototypeListForCode(5, conditions, nullptr));
  CChemLibTaskList* steps = conditions->GetTaskList();
  ASSERT_NE(steps, nullptr);
  const CChemLibTaskBase* opener = nullptr;
  if (auto prototypes = steps->GetPrototypes()) {
    for (const auto& p : *prototypes) {
      if (p->StartsExperiment() && !opener) opener = p.get();
    }
  }
  ASSERT_NE(opener, nullptr);
  steps->Clear();
  for (int k = 0; k < 2; ++k) steps->Append(std::shared_ptr<CChemLibTaskBase>(opener->CreateNew(conditions)));
  std::vector<std::vector<SStatusEvent>> events;
  for (CExperiment* e : Experiments()) events.push_back(e->GetStatusEvents(true));
  ASSERT_EQ(events.size(), 2u);
  ASSERT_FALSE(events[0].empty());

  auto page = [&](SampleStatus status) {
    sample->SetStatus(status);
    CReportModel model(CStr(u"options"));
    auto p = model.AddPage(CStr(u"Options"));
    AddOptionsSections(*sample, p.get(), nullptr);
    return CStr(BuildReportModelText(model)).ToUtf8();
  };
  for (const SampleStatus ran : {SampleStatus(1), SampleStatus(2), SampleStatus(4)}) {
    const std::string text = page(ran);
    // The merged table follows the conditions' own step table.
    const size_t heading = text.find("1.01") + 1;
    ASSERT_NE(heading, std::string::npos + 1) << text;
    const size_t first = text.find("1.01", heading), second = text.find("2.01", first);
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // Every event of the first experiment lies between the two steps.
    size_t at = first;
    for (const SStatusEvent& e : events[0]) {
      char row[64];
      std::snprintf(row, sizeof row, "Event %u", e.code);
      at = text.find(row, at + 1);
      ASSERT_NE(at, std::string::npos) << row << "\n" << text;
      EXPECT_LT(at, second) << text;
      char minutes[32];
      std::snprintf(minutes, sizeof minutes, "%.2f", e.minutes);
      EXPECT_NE(text.find(minutes, at), std::string::npos) << text;
    }
    EXPECT_NE(text.find("Event", second), std::string::npos) << "the second experiment's events\n" << text;
  }
  // Not run: the steps alone, below the conditions' own table.
  const std::string idle = page(SampleStatus(8));
  const size_t own = idle.find("1.01");
  ASSERT_NE(own, std::string::npos) << idle;
  EXPECT_NE(idle.find("1.01", own + 1), std::string::npos) << idle;
  EXPECT_EQ(idle.find("Event "), std::string::npos) << idle;
  EXPECT_EQ(idle.find("(min)"), std::string::npos) << idle;
}

}  // namespace

namespace {

// The options page's report-options block lists every report type with
// whether it runs, then the integration settings.
TEST_F(FlowChemExportTest, OptionsPageListsEveryReportTypeWithItsChoice) {
  MakeSample({10});
  auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
  ASSERT_NE(options, nullptr);
  ASSERT_GT(options->GetReports().GetCount(), 2u);
  CReportModel model(CStr(u"options"));
  auto p = model.AddPage(CStr(u"Options"));
  AddOptionsSections(*sample, p.get(), nullptr);
  const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
  const size_t block = text.find(CStr(static_cast<unsigned>(1898)).ToUtf8());
  ASSERT_NE(block, std::string::npos) << text;
  size_t selected = 0;
  for (uint16_t i = 0; i < options->GetReports().GetCount(); ++i) {
    CReportTypeBase* t = options->GetReports().GetAt(i);
    const bool on = options->IsReportSelected(t->GetReportListId());
    selected += on ? 1 : 0;
    const std::string line = t->ListName().ToUtf8() + ": " +
                             CStr(on ? CReportOptionsBase::IDS_YES : CReportOptionsBase::IDS_NO).ToUtf8();
    EXPECT_NE(text.find(line, block), std::string::npos) << line << "\n" << text.substr(block);
  }
  EXPECT_GT(selected, 0u) << "the import chose its reports";
  EXPECT_NE(text.find(CStr(static_cast<unsigned>(CIntegrationOptionsSubset::IDS_TITLE)).ToUtf8(), block),
            std::string::npos)
      << text.substr(block);
}

}  // namespace

namespace {

// The program's shell as far as the export needs it: report models made and
// sent, or (refusing) none made.
class CReportingShell : public CDocumentShell {
 public:
  bool refuse = false;
  std::vector<CStr> sent;
  std::map<std::pair<CStr, CStr>, CStr> profile;
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override {
    auto it = profile.find({section, key});
    return it == profile.end() ? def : it->second;
  }
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override {
    profile[{section, key}] = value;
  }
  std::shared_ptr<CReportModel> CreateReportModel(const CStr& title, bool) override {
    return refuse ? nullptr : std::make_shared<CReportModel>(title);
  }
  void OutputReportModel(unsigned, std::shared_ptr<CReportModel> model, CReportDest&, const CFileSpec&) override {
    sent.push_back(model->GetTitle());
  }
};

// Programs, adsorptives, report and SPC options are exported after one
// dialog; a file among them that gives no report is named in one message
// that says why, and the files after it are still exported.
TEST_F(FlowChemExportTest, OtherFileWithoutAReportIsNamedAndTheExportGoesOn) {
  UseFlowChemAnalysisConditions();
  {
    auto program = NFlowChem::CAnalysisConditions::Create(Spec("good.ANC"), HRX_EDIT, CStr(u"Tvor"));
    ASSERT_TRUE(program && program->IsValid());
    ASSERT_TRUE(program->SaveAs(CFileSpec()));
  }
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("torn.ANC"), std::string("not a program file at all")), 0);
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 800, 600});
  plat::SetMainWindow(&main);
  auto shell = std::make_shared<CReportingShell>();
  shell->profile[{CStr(u"private"), CStr(u"ExportDirectory")}] = CFileSpec::FromNative(dir.Path()).GetFullPath();
  InstallDocumentShell(shell);
  struct SUninstall {
    ~SUninstall() {
      InstallDocumentShell(nullptr);
      plat::SetMainWindow(nullptr);
    }
  } uninstall;
  const CStr good = FormatStringId(2436, {CStr(u"good.ANC")});
  const struct {
    const char* what;
    std::vector<std::string> files;
    bool refuse;
    std::vector<CStr> messages, sent;
  } cases[] = {
      // The missing file's reason is what its opening says (the system's
      // text for the error), so only its start is fixed here.
      {"a file that does not open, one that is missing",
       {"torn.ANC", "gone.RPO", "good.ANC"},
       false,
       {FormatStringId(IDS_EXPORT_NOT_OPENED, {Spec("torn.ANC").GetDisplayPath()}),
        FormatStringId(IDS_EXPORT_NOT_READ, {Spec("gone.RPO").GetDisplayPath(), Spec("gone.RPO").GetDisplayPath()})},
       {good}},
      {"no report model to be had", {"good.ANC"}, true,
       {FormatStringId(IDS_EXPORT_NO_REPORT, {Spec("good.ANC").GetDisplayPath()})}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shell->refuse = c.refuse;
    shell->sent.clear();
    std::vector<CFileSpec> files;
    for (const std::string& f : c.files) files.push_back(Spec(f));
    CReportDest dest;
    CExportOptions unused;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Click(d, plat::IDOK);
      if (!d.IsEnded()) {
        ADD_FAILURE() << "the export options were not accepted";
        ui.Click(d, plat::IDCANCEL);
      }
    });
    CLogQuietScope quiet;
    EXPECT_TRUE(GetExportFn(CStr())(files, &dest, &unused));
    const std::vector<CStr>& shown = quiet.HeldBack();
    ASSERT_EQ(shown.size(), c.messages.size()) << "one message for each file left out";
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i].Left(c.messages[i].GetLength()), c.messages[i]) << shown[i];
    EXPECT_EQ(shell->sent, c.sent);
  }
}

}  // namespace

// Under kelvin the recorded temperature column follows the user's unit; the
// reflux temperature, set and drawn in degrees Celsius, is exported in
// degrees Celsius too, with its value as recorded.
TEST_F(FlowChemExportTest, RefluxTemperatureStaysInCelsiusUnderKelvin) {
  MakeSample({5});
  CExperiment* e = sample->GetChemCollectedData()->GetExperimentList().GetAt(0);
  ASSERT_TRUE(e);
  const std::vector<uint32_t> times = e->Recorded().Channel(100).times;
  e->Recorded().Channel(108) = {std::vector<double>(times.size(), 45.0), times};
  UnitSelection_AbsTemp()->Select(54);
  CFlowChemExportOptions o;
  o.SetFlag(0, true);
  o.SetFlag(3, true);
  o.SetFlag(4, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  const std::string text = CStr(BuildReportModelText(*BuildExportModel(*sample, o, file))).ToUtf8();
  const std::string tail = text.substr(text.size() > 1200 ? text.size() - 1200 : 0);
  const std::string celsius = CStr(10063u).ToUtf8(), kelvin = CStr(10122u).ToUtf8();
  // The recorded table's columns: the temperature (35 °C) in kelvin, the
  // reflux in degrees Celsius as recorded.
  const size_t table = text.find("Reflux");
  ASSERT_NE(table, std::string::npos) << tail;
  const std::string rows = text.substr(table);
  EXPECT_NE(rows.find("(" + kelvin + ")"), std::string::npos) << tail;
  EXPECT_NE(rows.find("(" + celsius + ")"), std::string::npos) << tail;
  EXPECT_NE(rows.find(" 308.1 "), std::string::npos) << tail;
  EXPECT_NE(rows.find(" 45.0"), std::string::npos) << tail;
  EXPECT_EQ(rows.find("318.1"), std::string::npos) << "the reflux converted to kelvin\n" << tail;
}
