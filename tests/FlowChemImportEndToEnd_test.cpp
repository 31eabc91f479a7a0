// Zolt instrument files imported in the real program through File > Import:
// each kind of analysis becomes a sample that opens in its window, takes an
// edit and a save, and opens again with the edit and the imported data; a
// file cut short leaves no sample and one line in the import's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "core/FormatText.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/MSExperiment.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

std::string ZoltFile(const std::string& analysis, int points) {
  std::string s =
      "Description:\tPt 1% on alumina\r\n"
      "Operator:\tAnna\r\n"
      "Mass:\t0,2500\r\n"
      "Analysis:\t" + analysis + "\r\n"
      "Date:\t2024-03-15\r\n"
      "Time:\t10:00:00\r\n"
      "Duration:\t00:10:00\r\n"
      "Amb. Temperature:\t22.5\r\n"
      "At. Pressure:\t1.01325\r\n"
      "\r\n"
      "No.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n"
      "1\t12.5\t20.0\t0\t0\t0\t0.5\r\n"
      "2\t30\t41\t1\t1.01325\t0\t0.75\r\n"
      "\r\n"
      "Time\tTCD\tSample T\tLoop T\tFlow\tx\r\n";
  for (int i = 0; i < points; ++i) {
    std::ostringstream row;
    row << i * 0.5 << "\t" << 250 + i << "\t" << 35 + 0.1 * i << "\t30\t20\t0\r\n";
    s += row.str();
  }
  return s;
}

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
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

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::string Utf16(const std::string& ascii) {
  std::string s;
  for (char c : ascii) s += std::string{c, '\0'};
  return s;
}

// The experiment the import made, read from the saved file.
bool ReadExperiment(const std::string& sample, CExperiment& e) {
  std::istringstream is(fc::ReadRecord(sample, 800), std::ios::binary);
  return e.Load(is);
}

TEST(FlowChemImportEndToEnd, ZoltFileOfEachKindImportsOpensTakesAnEditAndReopens) {
  // The report each kind ticks beside the summary (none for the others).
  struct SKind {
    const char* analysis;
    uint16_t type;
    const char* report;
  } const kinds[] = {{"PulseChem", 4, "Pulse Chemisorption"}, {"LoopCal", 8, "Loop Calibration"},
                     {"GasCal", 5, nullptr},                  {"TPR", 0, nullptr},
                     {"TPD", 1, nullptr},                     {"TPO", 2, nullptr}};
  for (const SKind& k : kinds) {
    SCOPED_TRACE(k.analysis);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/" + k.analysis + ".Zolt";
    plat::WriteFileAtomic(source, ZoltFile(k.analysis, 40));
    const std::string sample = box.Data() + "/" + k.analysis + ".SMP";
    // Imported, the sample opens in its window: the comment typed there is
    // saved into the imported file.
    const std::string out = RunScript(box,
                                "answer \"" + source +
                                    "\"\ncommand 1017\nwindow\ngrab " + box.File("imported.png") + "\nview 1\ntab Sample Information\ntype 1117 Checked by Ben"
                                    "\ncommand 1002\nview 1\ntab Report Options\nread 1221\ncommand 1003\nclose\n",
                                "import.out");
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    EXPECT_EQ(out.find("no control"), std::string::npos) << out;
    // The window shows the imported file, not a new untitled sample.
    const std::vector<std::string> window = zadtest::LinesStarting(out, "window: ");
    ASSERT_EQ(window.size(), 1u) << out;
    EXPECT_NE(window[0].find(std::string(k.analysis) + ".SMP"), std::string::npos) << window[0];
    ASSERT_TRUE(Exists(sample)) << out;
    // The report defaults of the kind: the summary, and the kind's own list.
    const std::vector<std::string> lists = zadtest::LinesStarting(out, "read: 1221");
    ASSERT_EQ(lists.size(), 1u) << out;
    EXPECT_NE(lists[0].find("[x] Summary"), std::string::npos) << lists[0];
    for (const char* other : {"Pulse Chemisorption", "Loop Calibration"}) {
      const bool ticked = k.report && std::string(k.report) == other;
      EXPECT_NE(lists[0].find(std::string(ticked ? "[x] " : "[ ] ") + other), std::string::npos) << lists[0];
    }
    // Kept for a look at the window by hand.
    if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
      plat::WriteFileAtomic(std::string(keep) + "/zolt-" + k.analysis + ".png", Slurp(box.File("imported.png")));
    EXPECT_NE(fc::ReadRecord(sample, 902).find(Utf16("Checked by Ben")), std::string::npos) << out;
    EXPECT_NE(fc::ReadRecord(sample, 902).find(Utf16("Anna")), std::string::npos);

    CChemLibCollectedData data(nullptr);
    {
      std::istringstream is(fc::ReadRecord(sample, 703), std::ios::binary);
      ASSERT_TRUE(data.Load(is));
    }
    EXPECT_EQ(data.GetExperimentList().GetStoredCount(), 1);
    CExperiment e;
    ASSERT_TRUE(ReadExperiment(sample, e));
    EXPECT_EQ(e.GetExperimentType(), k.type);
    EXPECT_EQ(e.GetChannelName(), CStr(u"Zolt"));
    EXPECT_EQ(e.GetInjectionStatus(), (std::vector<uint32_t>{1, 2}));
    EXPECT_NE(e.GetDataBlockId(), 0);

    // The import and the save are in the event log (the audit trail): the
    // sample that took the points, the file they came from.
    const std::string sampleShown = CFileSpec::FromNative(sample).GetDisplayPath().ToUtf8();
    const std::string sourceShown = CFileSpec::FromNative(source).GetDisplayPath().ToUtf8();
    int imported = 0, saved = 0;
    for (const std::string& m : box.LogMessages()) {
      imported += m.rfind(sampleShown + ": ", 0) == 0 && m.find(sourceShown) != std::string::npos;
      saved += m == CStr(FormatFromStringId(27411) % CStr::FromUtf8(sampleShown).ToWide()).ToUtf8();
    }
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(saved, 1);

    // Opened again from File > Open: no message, the data still there.
    const std::string again = RunScript(box, "open " + sample + "\ncommand 1003\nclose\n", "open.out");
    EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  }
}

TEST(FlowChemImportEndToEnd, TruncatedZoltFileLeavesNoSampleAndOneReportLine) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  std::string text = ZoltFile("PulseChem", 10);
  // Cut inside the last point, which then has too few numbers.
  text.resize(text.size() - 8);
  plat::WriteFileAtomic(src + "/cut.Zolt", text);
  // A header that stops in the middle.
  plat::WriteFileAtomic(src + "/head.Zolt", ZoltFile("TPD", 3).substr(0, 40));
  const std::string out =
      RunScript(box, "answer \"" + src + "/cut.Zolt\" \"" + src + "/head.Zolt\"\ncommand 1017\nclose\n", "cut.out");
  EXPECT_FALSE(Exists(box.Data() + "/cut.SMP")) << out;
  EXPECT_FALSE(Exists(box.Data() + "/head.SMP")) << out;
  std::vector<std::string> names;
  plat::ListDir(box.Data(), names);
  for (const std::string& n : names) EXPECT_EQ(n.find("~import"), std::string::npos) << n;
  std::vector<std::string> reports;
  for (const std::string& m : box.LogMessages())
    if (m.find("cut.Zolt") != std::string::npos) reports.push_back(m);
  ASSERT_EQ(reports.size(), 1u) << out;
  EXPECT_NE(reports[0].find("head.Zolt"), std::string::npos) << reports[0];
  // The line at fault is named: the header (10), the injections (4) and
  // the data heading come before the tenth point on line 25.
  EXPECT_NE(reports[0].find("25"), std::string::npos) << reports[0];
}

}  // namespace

namespace {

// An imported pulse names no gas: the Calibration dialog of the peak editor
// offers the gases of the adsorptive files, and the one chosen is saved as
// the experiment's loop gas, the gas whose uptake the pulse report counts.
TEST(FlowChemImportEndToEnd, ImportedPulseGetsItsGasInTheCalibrationDialog) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const std::string source = src + "/co.Zolt";
  plat::WriteFileAtomic(source, ZoltFile("PulseChem", 30));
  const std::string sample = box.Data() + "/co.SMP";
  RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
  ASSERT_TRUE(Exists(sample));
  const std::string out = RunScript(box,
                                    "open " + sample + "\nview 4\npress 117\nread 140\nchoose 140 Carbon monoxide\n"
                                    "read 121\ngrab " + box.File("gas.png") +
                                        "\npress 1\ncommand 1002\ncommand 1003\nclose\n",
                                    "gas.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 140 | enabled"), std::string::npos) << out;
  EXPECT_NE(out.find("entries: None; Argon; Carbon monoxide"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 121 | enabled | text: 100.000"), std::string::npos) << "the dose follows the gas\n" << out;
  // Kept for a look at the dialog by hand.
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/zolt-gas.png", Slurp(box.File("gas.png")));
  CExperiment e;
  std::istringstream is(fc::ReadRecord(sample, 800), std::ios::binary);
  ASSERT_TRUE(e.Load(is)) << out;
  EXPECT_EQ(e.GetGas2().GetName(), CStr(u"Carbon monoxide")) << out;
  EXPECT_EQ(e.GetGas2().GetMnemonic(), CStr(u"CO")) << out;
  // A pure gas: the whole dose is active.
  double carrier = 0, loop = 0;
  e.GetGasConcentrations(carrier, loop);
  EXPECT_DOUBLE_EQ(loop, 100.0) << out;
}

// Calibration... of the peak editor offers the plain kinds (temperature
// programmed, pulse, other) and the run's own kind where it is none of
// them, so the Type box shows it: a TPD, a TPO and a pulse keep their kinds
// through OK, Save and reopening.
TEST(FlowChemImportEndToEnd, CalibrationDialogKeepsTheExperimentsKind) {
  struct SKind {
    const char* analysis;
    uint16_t type;
    const char* selected;  // the entry shown
    const char* entries;
  } const kinds[] = {
      {"TPD", 1, "Temperature-programmed desorption",
       "entries: Temperature programmed; Temperature-programmed desorption; Pulse chemisorption; Other"},
      {"TPO", 2, "Temperature-programmed oxidation",
       "entries: Temperature programmed; Temperature-programmed oxidation; Pulse chemisorption; Other"},
      {"PulseChem", 4, "Pulse chemisorption", "entries: Temperature programmed; Pulse chemisorption; Other"}};
  for (const SKind& k : kinds) {
    SCOPED_TRACE(k.analysis);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/" + k.analysis + ".Zolt";
    plat::WriteFileAtomic(source, ZoltFile(k.analysis, 30));
    const std::string sample = box.Data() + "/" + k.analysis + ".SMP";
    RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_TRUE(Exists(sample));
    const std::string out = RunScript(
        box, "open " + sample + "\nview 4\npress 117\nread 118\npress 1\ncommand 1002\ncommand 1003\nclose\n", "cal.out");
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    EXPECT_NE(out.find(k.entries), std::string::npos) << out;
    const std::vector<std::string> reads = zadtest::LinesStarting(out, "read: 118");
    ASSERT_EQ(reads.size(), 1u) << out;
    EXPECT_NE(reads[0].find(std::string("text: ") + k.selected), std::string::npos) << reads[0];
    CExperiment e;
    ASSERT_TRUE(ReadExperiment(sample, e)) << out;
    EXPECT_EQ(e.GetExperimentType(), k.type) << out;
    // Opened again, the dialog still finds the kind.
    const std::string again =
        RunScript(box, "open " + sample + "\nview 4\npress 117\npress 1\ncommand 1002\ncommand 1003\nclose\n", "again.out");
    CExperiment reread;
    ASSERT_TRUE(ReadExperiment(sample, reread)) << again;
    EXPECT_EQ(reread.GetExperimentType(), k.type) << again;
  }
}

// The imported sample through File > Export, once to a text file and once to
// a spreadsheet: the recorded points of the experiment read back with the
// values of the Zolt file, the spreadsheet's as numbers.
TEST(FlowChemImportEndToEnd, ImportedSampleExportsToTextAndSpreadsheet) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const std::string source = src + "/pulse.Zolt";
  plat::WriteFileAtomic(source, ZoltFile("PulseChem", 30));
  const std::string sample = box.Data() + "/pulse.SMP";
  RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
  ASSERT_TRUE(Exists(sample));
  const std::string out = box.File("export");
  plat::MakeDirs(out);
  struct SKind {
    int type;
    const char* extension;
  } const kinds[] = {{4, ".TXT"}, {1, ".XLS"}};
  for (const SKind& k : kinds) {
    SCOPED_TRACE(k.extension);
    // Headings, peaks and recorded data; a file in the export folder.
    plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=25\nExportDest=2\nExportType=" + std::to_string(k.type) +
                                         "\nExportDirectory=" + out + "/\n");
    const std::string text =
        RunScript(box, "answer \"" + sample + "\"\nanswer ok\ncommand 1016\nclose\n", std::string("export") + k.extension);
    EXPECT_EQ(text.find("box:"), std::string::npos) << text;
    std::vector<std::string> names;
    plat::ListDir(out, names);
    std::string written;
    for (const std::string& n : names)
      if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(CStr::FromUtf8(k.extension)) == 0)
        written = out + "/" + n;
    ASSERT_FALSE(written.empty()) << text;
    if (k.type == 4) {
      // UTF-16 text: the first and the last point's signal, each a cell of
      // its own with its significant digits (no padding zeros).
      const std::string utf16 = Slurp(written);
      std::string narrow;
      for (size_t i = 0; i + 1 < utf16.size(); i += 2)
        if (utf16[i + 1] == 0) narrow += utf16[i];
      for (double mv : {250.0, 279.0}) {
        // The signal as the record keeps it (single precision), eight digits.
        char signal[40];
        std::snprintf(signal, sizeof signal, "%.8g", static_cast<double>(static_cast<float>(mv * 1e-3)));
        EXPECT_TRUE(std::regex_search(narrow, std::regex(std::string("(^|\\s)") + signal + "(\\s|$)")))
            << signal << "\n" << narrow.substr(0, 3000);
      }
      EXPECT_NE(utf16.find(Utf16("Pt 1% on alumina")), std::string::npos);
    } else {
      const std::string found = Shell(
          "/usr/bin/python3 -c \"import sys, xlrd\n"
          "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
          "cells = [(r, c) for r in range(s.nrows) for c in range(s.ncols) if s.cell(r, c).value == 'TCD signal (mV)']\n"
          "r0, c0 = cells[0]\n"
          "v = [s.cell(r, c0).value for r in range(r0 + 1, r0 + 31)]\n"
          "print(len(cells), sum(1 for i, x in enumerate(v) if isinstance(x, float) and abs(x - (250 + i) * 1e-3) < 1e-6))\" '" +
          written + "' 2>&1");
      int tables = 0, matches = 0;
      std::istringstream(found) >> tables >> matches;
      EXPECT_EQ(tables, 1) << found;
      EXPECT_EQ(matches, 30) << found;
    }
  }
}

// The export's time interval is kept in the settings as its number in
// seconds, the same under any locale: a value an earlier build kept under a
// decimal comma ("0,50") is read as 0.5 s by an English desktop (not as 50)
// and kept as "0.5" by File > Export; a German desktop keeps that "0.5" too.
TEST(FlowChemImportEndToEnd, ExportTimeIntervalIsKeptTheSameUnderEitherLocale) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const std::string source = src + "/pulse.Zolt";
  plat::WriteFileAtomic(source, ZoltFile("PulseChem", 30));
  const std::string sample = box.Data() + "/pulse.SMP";
  RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
  ASSERT_TRUE(Exists(sample));
  const std::string out = box.File("export");
  plat::MakeDirs(out);
  // Headings, peaks and recorded data thinned to the interval (base flag 4,
  // extra flag 2).
  const std::string flags = std::to_string(25 | (4 << 16));
  const struct {
    const char* locale;
    const char* stored;
  } kRuns[] = {{"en_US.UTF-8", "0,50"}, {"de_DE.UTF-8", "0.5"}, {"en_US.UTF-8", "0.5"}};
  for (const auto& r : kRuns) {
    SCOPED_TRACE(std::string(r.locale) + " " + r.stored);
    plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + flags + "\nExportDest=2\nExportType=4\n"
                                     "ExportDirectory=" + out + "/\nExportDynChemTimeIntvl=" + r.stored + "\n");
    setenv("LC_ALL", r.locale, 1);
    const std::string said =
        RunScript(box, "answer \"" + sample + "\"\nanswer ok\ncommand 1016\nclose\n", "interval.out");
    unsetenv("LC_ALL");
    std::string kept = zadtest::IniValue(box.Ini(), "ExportDynChemTimeIntvl");
    if (!kept.empty() && kept.back() == '\r') kept.pop_back();
    EXPECT_EQ(kept, "0.5") << Slurp(box.Ini()) << said;
  }
}

// The peak table of File > Export in the user's amount unit (µmol): with
// "per sample mass" ticked the calibrated peak quantities are per gram and
// their column says so, as the reports show them; without it they are the
// peaks' own amounts. By hand: 0.7 cm3 STP of a 0.25 g sample is 2.8 cm3/g,
// 124.92137 µmol/g, or 31.230342 µmol.
TEST(FlowChemImportEndToEnd, ExportedPeakQuantitiesCarryTheUnitTheyAreIn) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/peaks.SMP";
  RunScript(box,
            "family 901\ncommand 1293\nview 1\ntab Sample Information\ntype 4002 0.25\nsaveas " + sample +
                "\ncommand 1003\nclose\n",
            "new.out");
  fc::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  c.adjust = [](fc::SExperiment& e, size_t) {
    e.useFitPeaks = 0;
    e.fitSets.clear();
    fc::SPeak p;
    p.quantity = 0.7;
    e.peaks = {p};
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const struct {
    int flags;
    const char* title;
    const char* value;
  } kCases[] = {{25 | (2 << 16), "(\xb5mol/g)", "124.92137"}, {25, "(\xb5mol)", "31.230342"}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.title);
    const std::string out = box.File("export-" + std::to_string(k.flags));
    plat::MakeDirs(out);
    plat::WriteFileAtomic(box.Ini(), "[private]\nGasAdsorbed=\xc2\xb5mol\nCExportFlags=" + std::to_string(k.flags) +
                                         "\nExportDest=2\nExportType=4\nExportDirectory=" + out + "/\n");
    const std::string said = RunScript(box, "answer \"" + sample + "\"\nanswer ok\ncommand 1016\nclose\n", "export.out");
    std::vector<std::string> names;
    plat::ListDir(out, names);
    ASSERT_EQ(names.size(), 1u) << said;
    const std::string utf16 = Slurp(out + "/" + names[0]);
    std::string narrow;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2)
      if (utf16[i + 1] == 0) narrow += utf16[i];
    // The text writes the title over two lines: "Quantity" above its unit.
    EXPECT_NE(utf16.find(Utf16(k.title)), std::string::npos) << narrow.substr(0, 3000);
    EXPECT_EQ(narrow.find("cm\xb3 STP)"), std::string::npos) << narrow.substr(0, 3000);
    EXPECT_TRUE(std::regex_search(narrow, std::regex(std::string("(^|\\s)") + k.value + "(\\s|$)")))
        << k.value << "\n" << narrow.substr(0, 3000);
  }
}

// The export's text as the narrow characters of its UTF-16.
std::string Narrow(const std::string& utf16) {
  std::string narrow;
  for (size_t i = 0; i + 1 < utf16.size(); i += 2)
    if (utf16[i + 1] == 0) narrow += utf16[i];
  return narrow;
}

// The one file File > Export wrote into folder with the given export flags.
std::string ExportText(CProgramSandbox& box, const std::string& sample, int flags, const std::string& folder) {
  plat::MakeDirs(folder);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(flags) +
                                       "\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
  const std::string said = RunScript(box, "answer \"" + sample + "\"\nanswer ok\ncommand 1016\nclose\n", "export.out");
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  EXPECT_EQ(names.size(), 1u) << said;
  return names.empty() ? std::string() : Narrow(Slurp(folder + "/" + names[0]));
}

// The text of the line that holds label ("" when none).
std::string LineOf(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::string();
  const size_t end = text.find('\n', at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// File > Export names what each value is in: the flow at the start in the
// user's flow unit as the reports show it (20 cm3 STP/min is 0.892
// mmol/min), the detector's signal in mV, its peak areas in mV·min (per
// gram when divided by the mass), the saturation pressure with its unit
// once. A reduction that injected nothing and knows no active-gas share
// lists no injection volume and no concentration; a pulse run lists its
// loop's volumes.
TEST(FlowChemImportEndToEnd, ExportNamesTheUnitOfEveryValueAndOnlyValuesThatApply) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  // A TPR file without injections.
  std::string tpr = ZoltFile("TPR", 30);
  const size_t table = tpr.find("No.\t");
  tpr.erase(tpr.find("\r\n", table) + 2, tpr.find("\r\n\r\n", table) - tpr.find("\r\n", table));
  const struct {
    const char* name;
    std::string file;
    bool injections;
  } runs[] = {{"TPR", tpr, false}, {"PulseChem", ZoltFile("PulseChem", 30), true}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    const std::string source = src + "/" + r.name + ".Zolt";
    plat::WriteFileAtomic(source, r.file);
    const std::string sample = box.Data() + "/" + r.name + ".SMP";
    RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_TRUE(Exists(sample));
    const std::string text = ExportText(box, sample, 25, box.File(std::string("export-") + r.name));
    EXPECT_NE(LineOf(text, "Flow at start").find("0.892 mmol/min"), std::string::npos) << text.substr(0, 3000);
    EXPECT_EQ(text.find("cm\xb3 STP/min"), std::string::npos) << text.substr(0, 3000);
    // The text writes a column's title over lines, its unit last.
    EXPECT_NE(text.find("(mV)"), std::string::npos) << text.substr(0, 3000);
    const std::string saturation = LineOf(text, "Saturation pressure");
    ASSERT_FALSE(saturation.empty()) << text.substr(0, 3000);
    EXPECT_EQ(saturation.find('('), std::string::npos) << saturation;
    EXPECT_EQ(text.find("Injection volume") != std::string::npos, r.injections) << text.substr(0, 3000);
    if (r.injections) {
      EXPECT_NE(text.find("0.5000"), std::string::npos) << text.substr(0, 3000);
      EXPECT_NE(text.find("0.7500"), std::string::npos) << text.substr(0, 3000);
    } else {
      EXPECT_EQ(text.find("Active gas concentration"), std::string::npos) << text.substr(0, 3000);
    }
  }

  // Peak areas of an uncalibrated experiment, as they are and per gram.
  const std::string sample = box.Data() + "/peaks.SMP";
  RunScript(box,
            "family 901\ncommand 1293\nview 1\ntab Sample Information\ntype 4002 0.25\nsaveas " + sample +
                "\ncommand 1003\nclose\n",
            "new.out");
  fc::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  c.adjust = [](fc::SExperiment& e, size_t) {
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.useCalibration = 0;
    fc::SPeak p;
    p.area = 0.7;
    e.peaks = {p};
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const std::string plain = ExportText(box, sample, 25, box.File("export-area"));
  EXPECT_NE(plain.find("(mV\xb7min)"), std::string::npos) << plain.substr(0, 3000);
  const std::string perGram = ExportText(box, sample, 25 | (2 << 16), box.File("export-area-per-gram"));
  EXPECT_NE(perGram.find("(mV\xb7min/g)"), std::string::npos) << perGram.substr(0, 3000);
}

// File > Export of the files that are not samples: a step program (*.ANC)
// and a report-options file (*.RPO) each give their tables on their page.
TEST(FlowChemImportEndToEnd, StepProgramAndReportOptionsFilesExportTheirTables) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string anc = box.Data() + "/program.ANC", rpo = box.Data() + "/pulse.RPO",
                    sample = box.Data() + "/options.SMP";
  std::string made = RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "sample.out");
  made += RunScript(box, "open " + sample + "\nsaveas " + rpo + "\ncommand 1003\nclose\n", "rpo.out");
  made += RunScript(box, "command 50002\nchoose 100 Tvor\npress 1\nsaveas " + anc + "\nclose\n", "anc.out");
  ASSERT_TRUE(Exists(anc)) << made;
  ASSERT_TRUE(Exists(rpo)) << made;
  struct SFile {
    std::string path;
    std::vector<const char*> parts;
  } const files[] = {{anc, {"Instrument model", "Baseline", "Step program", "Closing settings"}},
                     {rpo, {"Summary: ", "Pulse Chemisorption: "}}};
  for (const SFile& f : files) {
    SCOPED_TRACE(f.path);
    const std::string out = box.File("export-" + std::to_string(&f - files));
    plat::MakeDirs(out);
    plat::WriteFileAtomic(box.Ini(),
                          "[private]\nCExportFlags=25\nExportDest=2\nExportType=4\nExportDirectory=" + out + "/\n");
    const std::string said = RunScript(box, "answer \"" + f.path + "\"\nanswer ok\ncommand 1016\nclose\n", "export.out");
    EXPECT_EQ(said.find("box:"), std::string::npos) << said;
    std::vector<std::string> names;
    plat::ListDir(out, names);
    ASSERT_EQ(names.size(), 1u) << said;
    const std::string utf16 = Slurp(out + "/" + names[0]);
    std::string text;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2)
      if (utf16[i + 1] == 0) text += utf16[i];
    for (const char* part : f.parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

}  // namespace

namespace {

// The program started under a German and an English locale imports the same
// Zolt file to the same numbers: "0,2500" and "1.01325" mean what they say
// on either desktop.
TEST(FlowChemImportEndToEnd, ZoltFileImportsTheSameUnderGermanAndEnglishLocales) {
  std::vector<std::vector<double>> seen;
  for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    plat::WriteFileAtomic(src + "/run.Zolt", ZoltFile("PulseChem", 12));
    setenv("LC_ALL", locale, 1);
    const std::string out = RunScript(box, "answer \"" + src + "/run.Zolt\"\ncommand 1017\ncommand 1003\nclose\n", "run.out");
    unsetenv("LC_ALL");
    CExperiment e;
    ASSERT_TRUE(ReadExperiment(box.Data() + "/run.SMP", e)) << out;
    std::vector<double> values = e.GetInjectionPressures();
    values.push_back(e.GetAmbientTemperature().GetValue());
    values.push_back(e.GetAmbientPressure().GetValue());
    for (double v : e.GetLoopVolumes()) values.push_back(v);
    values.push_back(static_cast<double>(e.GetDataBlockId() != 0));
    seen.push_back(values);
    EXPECT_DOUBLE_EQ(e.GetAmbientTemperature().GetValue(), 22.5);
    EXPECT_DOUBLE_EQ(e.GetInjectionPressures().at(1), 1520.0);
    // The mass as the sample information stores it: 0.25 g, not 0 or 2500.
    const std::string info = fc::ReadRecord(box.Data() + "/run.SMP", 902);
    double mass = 0;
    bool found = false;
    for (size_t at = 0; at + 8 <= info.size() && !found; ++at) {
      std::memcpy(&mass, info.data() + at, 8);
      found = mass == 0.25;
    }
    EXPECT_TRUE(found) << "no mass of 0.25 in the sample information";
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace

namespace {

// Mass-spectrometer data files taken into a sample named for them through
// the program's command: one parent experiment, one linked experiment per
// mass channel of each file (the temperature column with each, the
// detector none); the CSV kind offered only with the setting that asks
// for it.
TEST(FlowChemImportEndToEnd, MassSpecFilesBecomeLinkedExperimentsOfANamedSample) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  plat::WriteFileAtomic(src + "/run.DAT",
                        "Time Relative (sec)\tStep\tMass 28\tMass 44\tT inC\n0.0\t1\t1.5\t2.5\t30.0\n1.0\t1\t1.6\t2.6\t31.0\n"
                        "2.0\t1\t1.7\t2.7\t32.0\n");
  plat::WriteFileAtomic(src + "/run.txt",
                        "\"Spectra International Data File\"\nScan Data (Pressures in mbar)\n\"Scan\"\t\"Time\"\t\"Mass 18\"\t\"TCD\"\n"
                        "1\t11:59:58 PM\t0.5\t1.0\n2\t12:00:01 AM\t0.6\t1.0\n");
  const std::string sample = box.Data() + "/ms.SMP";
  const std::string out = RunScript(
      box, "answer " + sample + "\nanswer \"" + src + "/run.DAT\" \"" + src + "/run.txt\"\ncommand 50000\nwindow\nview 1\ntab Acquisition Settings\nread 118\nread 110\nread 104\ngrab " + box.File("ms-settings.png") + "\ncommand 1003\nclose\n",
      "ms.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  ASSERT_TRUE(Exists(sample)) << out;
  const std::vector<std::string> filters = zadtest::LinesStarting(out, "filters: ");
  ASSERT_EQ(filters.size(), 2u) << out;
  // Reports are offered at once, and the file dialog named the sample.
  const std::vector<std::string> windows = zadtest::LinesStarting(out, "window: ");
  ASSERT_EQ(windows.size(), 1u) << out;
  EXPECT_NE(windows[0].find("| report: on"), std::string::npos) << windows[0];
  EXPECT_EQ(filters[1].find("CSV"), std::string::npos) << filters[1];
  // The sample's acquisition settings stand in for a step program.
  EXPECT_NE(out.find("tab: Acquisition Settings"), std::string::npos) << out;
  const std::vector<std::string> reads = zadtest::LinesStarting(out, "read: ");
  ASSERT_EQ(reads.size(), 3u) << out;
  EXPECT_NE(reads[0].find("text: Mass spectrometer"), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find("Pulse chemisorption"), std::string::npos) << reads[1];
  EXPECT_NE(reads[2].find("greyed"), std::string::npos) << reads[2] << " (not the pulse type)";
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/ms-settings.png", Slurp(box.File("ms-settings.png")));
  EXPECT_NE(filters[1].find("MDC"), std::string::npos) << filters[1];
  CChemLibCollectedData data(nullptr);
  {
    std::istringstream is(fc::ReadRecord(sample, 703), std::ios::binary);
    ASSERT_TRUE(data.Load(is));
  }
  EXPECT_EQ(data.GetExperimentList().GetStoredCount(), 1);
  ASSERT_EQ(data.GetLinkTable().size(), 1u);
  EXPECT_EQ(data.GetLinkTable().begin()->second, 3) << "Mass 28, Mass 44 and Mass 18";
  EXPECT_EQ(data.GetOrigin(), CStr(u"MASS"));
  for (uint16_t id : {1700, 1701, 1702}) EXPECT_FALSE(fc::ReadRecord(sample, id).empty()) << id;
  EXPECT_TRUE(fc::ReadRecord(sample, 1703).empty());
}

}  // namespace

namespace {

std::string BreakthroughLog(const std::string& decimal) {
  std::string s =
      "ALIAS\tGC01 INJ\tFIC01 PV\tFIC02 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\n"
      "USER LABEL\tInject\tArgon 5.0\tCarbon dioxide 4.5\tOven\tLoop\tPressure\tValve\n";
  for (int i = 0; i < 12; ++i)
    s += "14:00:" + std::to_string(10 + i) + "\t" + (i == 2 ? "1" : "0") + "\t1" + decimal + "5\t20\t35" + decimal +
         "25\t30\t1" + decimal + "0\t" + (i >= 6 ? "1" : "0") + "\n";
  return s;
}

// A breakthrough log with the mass-spectrometer file of its run, imported
// from File > Import: the log cut at its injection, the valve switch, the
// mass-to-charge ratios from the channel names; the same numbers under a
// German and an English locale, whichever decimal mark the log uses.
TEST(FlowChemImportEndToEnd, BreakthroughLogWithItsMassSpecFileImportsTheSameUnderEitherLocale) {
  struct SRun {
    const char* locale;
    const char* decimal;
  } const runs[] = {{"de_DE.UTF-8", ","}, {"en_US.UTF-8", "."}};
  std::vector<std::vector<double>> pressures;
  for (const SRun& r : runs) {
    SCOPED_TRACE(r.locale);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    plat::WriteFileAtomic(src + "/run.MWelkar", BreakthroughLog(r.decimal));
    plat::WriteFileAtomic(src + "/run.DAT",
                          "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\tT inC\n0.0\t1\t1.5\t2.5\t30.0\n"
                          "1.0\t1\t1.6\t2.6\t31.0\n2.0\t1\t1.7\t2.7\t32.0\n");
    setenv("LC_ALL", r.locale, 1);
    const std::string out = RunScript(
        box, "answer \"" + src + "/run.MWelkar\"\nanswer \"" + src + "/run.DAT\"\ncommand 1017\nclose\n", "bt.out");
    unsetenv("LC_ALL");
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    const std::string sample = box.Data() + "/run.SMP";
    ASSERT_TRUE(Exists(sample)) << out;
    CChemLibCollectedData data(nullptr);
    {
      std::istringstream is(fc::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
      ASSERT_TRUE(data.Load(is)) << out;
    }
    ASSERT_EQ(data.GetLinkTable().size(), 1u);
    EXPECT_EQ(data.GetLinkTable().begin()->second, 2) << "m/z 44 and m/z 40";
    // The gases from the flow controllers' labels, without their grades.
    ASSERT_EQ(data.GetGasInfos().size(), 2u);
    EXPECT_EQ(data.GetGasInfos()[0].name, CStr(u"Argon"));
    EXPECT_EQ(data.GetGasInfos()[1].name, CStr(u"Carbon dioxide"));
    std::vector<double> p;
    for (uint16_t id : {1700, 1701}) {
      CMSExperiment e(nullptr, 0, id, 0);
      std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
      ASSERT_TRUE(e.Load(is)) << id;
      EXPECT_EQ(e.GetMassToCharge(), id == 1700 ? 44u : 40u);
      EXPECT_EQ(e.GetExperimentType(), 14);
      const std::vector<SStatusEvent> events = e.GetStatusEvents(true);
      ASSERT_EQ(events.size(), 1u) << "the valve opens 4 s after the injection";
      EXPECT_NEAR(events[0].minutes, 4.0 / 60, 1e-9);
      const CMSExperiment::SChannels c = e.GetChannelsAtSampleTimes();
      ASSERT_FALSE(c.carrierPressure.empty()) << id;
      p.push_back(c.carrierPressure.front());
      p.push_back(c.carrierFlow.front());
    }
    pressures.push_back(p);
  }
  ASSERT_EQ(pressures.size(), 2u);
  EXPECT_EQ(pressures[0], pressures[1]);
  EXPECT_NEAR(pressures[0][0], 14.5038, 1e-3) << "1 bar";
  EXPECT_DOUBLE_EQ(pressures[0][1], 1.5);
}

}  // namespace

namespace {

// A mass-spectrometer file is in the audit trail by both roads it takes
// into a sample, beside a breakthrough log from File > Import and by its own
// command into a sample the user names: the sample's log says how many
// points came from it, and the event log names the file that holds the
// sample and the file the points came from, once.
TEST(FlowChemImportEndToEnd, AMassSpecFileIsInTheSampleLogAndTheEventLogByEitherRoad) {
  struct SRoad {
    const char* name;
    bool withLog;
    const char* sample;
  };
  for (const SRoad& road : {SRoad{"beside a breakthrough log, File > Import", true, "run.SMP"},
                            SRoad{"its own command, into a named sample", false, "named.SMP"}}) {
    SCOPED_TRACE(road.name);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    plat::WriteFileAtomic(src + "/run.MWelkar", BreakthroughLog("."));
    // Four rows of two mass channels.
    plat::WriteFileAtomic(src + "/run.DAT",
                          "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\tT inC\n0.0\t1\t1.5\t2.5\t30.0\n"
                          "1.0\t1\t1.6\t2.6\t31.0\n2.0\t1\t1.7\t2.7\t32.0\n3.0\t1\t1.8\t2.8\t33.0\n");
    const std::string sample = box.Data() + "/" + road.sample;
    const std::string script =
        road.withLog ? "answer \"" + src + "/run.MWelkar\"\nanswer \"" + src + "/run.DAT\"\ncommand 1017\nclose\n"
                     : "answer " + sample + "\nanswer \"" + src + "/run.DAT\"\ncommand 50000\ncommand 1003\nclose\n";
    const std::string out = RunScript(box, script, "ms.out");
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    ASSERT_TRUE(Exists(sample)) << out;
    const std::string source = CFileSpec::FromNative(src + "/run.DAT").GetDisplayPath().ToUtf8();
    const std::string entry = "Imported 4 points from " + source;
    EXPECT_NE(fc::ReadRecord(sample, 705).find(Utf16(entry)), std::string::npos) << out;
    const std::string sampleShown = CFileSpec::FromNative(sample).GetDisplayPath().ToUtf8();
    int logged = 0, named = 0;
    for (const std::string& m : box.LogMessages()) {
      logged += m == sampleShown + ": " + entry;
      named += m.find(entry) != std::string::npos;
    }
    EXPECT_EQ(logged, 1) << ::testing::PrintToString(box.LogMessages());
    EXPECT_EQ(named, 1) << ::testing::PrintToString(box.LogMessages());
  }
}

}  // namespace

namespace {

// A binary MDC file of one group with three rows a second apart: header,
// the group, one 33-byte record per channel (12-byte name), then per row
// whole seconds, ten-thousandths and one float per channel.
std::string MdcFile(const std::vector<std::string>& names) {
  std::string b(200, '\0');
  auto put = [&b](size_t at, const void* p, size_t n) {
    if (b.size() < at + n) b.resize(at + n, '\0');
    std::memcpy(&b[at], p, n);
  };
  const int16_t id = 700, groups = 1;
  const uint32_t rows = 3;
  put(0, &id, 2);
  put(100, &rows, 4);
  put(112, &groups, 2);
  const uint16_t n = static_cast<uint16_t>(names.size());
  std::string group(117, '\0');
  std::memcpy(&group[3], &n, 2);
  std::memcpy(&group[5], "Group 1", 7);
  b += group;
  for (const std::string& name : names) {
    std::string record(33, '\0');
    std::memcpy(&record[0], name.data(), std::min<size_t>(12, name.size()));
    b += record;
  }
  for (int32_t t = 0; t < 3; ++t) {
    const size_t at = b.size();
    const int16_t fraction = 0;
    put(at, &t, 4);
    put(at + 4, &fraction, 2);
    for (size_t c = 0; c < names.size(); ++c) {
      const float v = 1.5f + static_cast<float>(c) + 0.1f * static_cast<float>(t);
      put(at + 6 + 4 * c, &v, 4);
    }
  }
  return b;
}

// The same log beside a mass-spectrometer file of each of the six formats
// (the CSV kind offered because the settings ask for it): every one gives
// the breakthrough sample its two channels with the mass-to-charge ratios
// of their names, the log's valve switch and the gases of its labels; a
// detector column beside them is no channel of its own.
TEST(FlowChemImportEndToEnd, BreakthroughLogWithAMassSpecFileOfEachFormat) {
  struct SFormat {
    const char* file;
    std::string bytes;
  };
  const std::vector<SFormat> formats = {
      {"run.MDC", MdcFile({"[CO2]:44", "[Ar]:40"})},
      {"run.asc",
       "Sourcefile run\n2\n3\n4\n5\n6\n[CO2]: m/z 44\t[Ar]: m/z 40\nheads\nx\t0.0\t1,5\tx\t0.0\t2,5\n"
       "x\t1\t1.6\tx\t1\t2.6\nx\t2\t1.7\tx\t2\t2.7"},
      {"run.XLS", "timestamp\t[CO2]: m/z 44\t[Ar]: m/z 40\r\n45000.5\t1.5\t2.5\r\n45000.50001157407\t1.6\t2.6\r\n"
                  "45000.50002314815\t1.7\t2.7\r\n"},
      {"run.CSV", "x\nElapsed Time,[CO2]: m/z 44,[Ar]: m/z 40,TCD\n0.0,1.5,2.5,9\n1.0,1.6,2.6,9\n2.0,1.7,2.7,9\n"},
      {"run.txt",
       "\"Spectra International Data File\"\nScan Data (Pressures in mbar)\n"
       "\"Scan\"\t\"Time\"\t\"[CO2]: m/z 44\"\t\"[Ar]: m/z 40\"\t\"TCD\"\n"
       "1\t11:59:59 PM\t1.5\t2.5\t1.0\n2\t12:00:00 AM\t1.6\t2.6\t1.0\n3\t12:00:01 AM\t1.7\t2.7\t1.0\n"},
      {"run.Dat",
       "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\tT inC\n0.0\t1\t1.5\t2.5\t30.0\n"
       "1.0\t1\t1.6\t2.6\t31.0\n2.0\t1\t1.7\t2.7\t32.0\n"},
  };
  for (const SFormat& f : formats) {
    SCOPED_TRACE(f.file);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    plat::WriteFileAtomic(box.Ini(), "[public]\nImportHiden=1\n");
    plat::WriteFileAtomic(src + "/run.MWelkar", BreakthroughLog(","));
    plat::WriteFileAtomic(src + "/" + f.file, f.bytes);
    const std::string out = RunScript(
        box, "answer \"" + src + "/run.MWelkar\"\nanswer \"" + src + "/" + f.file + "\"\ncommand 1017\nclose\n",
        "bt.out");
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    const std::vector<std::string> filters = zadtest::LinesStarting(out, "filters: ");
    ASSERT_FALSE(filters.empty()) << out;
    EXPECT_NE(filters.back().find("CSV"), std::string::npos) << filters.back();
    const std::string sample = box.Data() + "/run.SMP";
    ASSERT_TRUE(Exists(sample)) << out;
    CChemLibCollectedData data(nullptr);
    {
      std::istringstream is(fc::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
      ASSERT_TRUE(data.Load(is)) << out;
    }
    ASSERT_EQ(data.GetLinkTable().size(), 1u);
    EXPECT_EQ(data.GetLinkTable().begin()->second, 2) << "the two mass channels, no detector";
    ASSERT_EQ(data.GetGasInfos().size(), 2u);
    EXPECT_EQ(data.GetGasInfos()[0].name, CStr(u"Argon"));
    EXPECT_EQ(data.GetGasInfos()[1].name, CStr(u"Carbon dioxide"));
    for (uint16_t id : {1700, 1701}) {
      CMSExperiment e(nullptr, 0, id, 0);
      std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
      ASSERT_TRUE(e.Load(is)) << id;
      EXPECT_EQ(e.GetMassToCharge(), id == 1700 ? 44u : 40u);
      EXPECT_EQ(e.GetExperimentType(), 14);
      const std::vector<SStatusEvent> events = e.GetStatusEvents(true);
      ASSERT_EQ(events.size(), 1u);
      EXPECT_NEAR(events[0].minutes, 4.0 / 60, 1e-9) << "the valve opens 4 s after the injection";
      const CMSExperiment::SChannels c = e.GetChannelsAtSampleTimes();
      ASSERT_FALSE(c.carrierFlow.empty()) << id;
      EXPECT_DOUBLE_EQ(c.carrierFlow.front(), 1.5);
    }
    EXPECT_TRUE(fc::ReadRecord(sample, 1702).empty());
  }
}

}  // namespace

namespace {

// One log (decimal commas) imported into the same place under a German and
// an English locale gives the same records: the collected data, the parent
// experiment and each mass-spectrometer experiment byte for byte, but for
// the identities every import gives its new experiments.
TEST(FlowChemImportEndToEnd, BreakthroughLogGivesTheSameRecordsUnderEitherLocale) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  plat::WriteFileAtomic(src + "/run.MWelkar", BreakthroughLog(","));
  plat::WriteFileAtomic(src + "/run.DAT",
                        "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\tT inC\n0.0\t1\t1,5\t2,5\t30,0\n"
                        "1.0\t1\t1.6\t2.6\t31.0\n2.0\t1\t1.7\t2.7\t32.0\n");
  const std::string sample = box.Data() + "/run.SMP";
  std::vector<std::vector<std::string>> records;
  for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    plat::RemoveFile(sample);
    setenv("LC_ALL", locale, 1);
    const std::string out = RunScript(
        box, "answer \"" + src + "/run.MWelkar\"\nanswer \"" + src + "/run.DAT\"\ncommand 1017\nclose\n",
        std::string("bt-") + locale + ".out");
    unsetenv("LC_ALL");
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    ASSERT_TRUE(Exists(sample)) << out;
    // The experiments' identities, each blanked wherever a record holds it.
    std::vector<std::string> identities;
    {
      CExperiment parent;
      ASSERT_TRUE(ReadExperiment(sample, parent));
      identities.emplace_back(reinterpret_cast<const char*>(parent.GetGuid().data()), parent.GetGuid().size());
    }
    for (uint16_t id : {1700, 1701}) {
      CMSExperiment e(nullptr, 0, id, 0);
      std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
      ASSERT_TRUE(e.Load(is)) << id;
      identities.emplace_back(reinterpret_cast<const char*>(e.GetGuid().data()), e.GetGuid().size());
    }
    std::vector<std::string> r;
    for (uint16_t id : {static_cast<uint16_t>(CChemLibCollectedData::kTypeId), uint16_t{800}, uint16_t{1700},
                        uint16_t{1701}}) {
      std::string bytes = fc::ReadRecord(sample, id);
      EXPECT_FALSE(bytes.empty()) << id;
      for (const std::string& guid : identities)
        for (size_t at = 0; (at = bytes.find(guid, at)) != std::string::npos; at += guid.size())
          bytes.replace(at, guid.size(), std::string(guid.size(), '\0'));
      r.push_back(bytes);
    }
    records.push_back(r);
  }
  ASSERT_EQ(records.size(), 2u);
  for (size_t k = 0; k < records[0].size(); ++k) EXPECT_TRUE(records[0][k] == records[1][k]) << "record " << k;
}

}  // namespace
