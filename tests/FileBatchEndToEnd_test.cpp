// The file commands over many files in the running program: text isotherms
// made from the reference isotherms are imported into the samples folder
// (one of them holding two isotherms, one target already there), the BET
// report is run over the imported samples to PDF files, the file list and
// the audit trail are reported over them. Damaged sources among good ones
// are named in the one closing report and the good ones are imported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "core/Str.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

// A text isotherm of a reference isotherm: the header names the pressure
// kind and unit and the quantity unit; absolute pressures go from bar to kPa.
std::string TextIsotherm(const std::string& csvName) {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + csvName));
  std::string line;
  std::getline(csv, line);
  const bool relative = line.rfind("pressure_relative", 0) == 0;
  std::string text = relative ? "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n"
                              : "Absolute pressure (kPa), Quantity adsorbed (mmol/g)\n";
  while (std::getline(csv, line)) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    double p = std::strtod(line.c_str(), nullptr);
    if (!relative) p *= 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", p);
    const size_t second = line.find(',', comma + 1);
    text += std::string(buf) + "," + line.substr(comma + 1, second == std::string::npos ? std::string::npos
                                                                                       : second - comma - 1) + "\n";
  }
  return text;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The number after a label (NaN when the label is missing).
double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

std::string Quoted(const std::vector<std::string>& paths) {
  std::string s;
  for (const std::string& p : paths) s += (s.empty() ? "\"" : " \"") + p + "\"";
  return s;
}

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class FileBatchEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    src = box.File("src");
    data = box.Data();
    plat::MakeDirs(src);
    plat::MakeDirs(data);
    plat::WriteFileAtomic(src + "/mcm41.txt", TextIsotherm("MCM-41_N2_77.355.csv"));
    plat::WriteFileAtomic(src + "/nay.txt", TextIsotherm("NaY_N2_77.355.csv"));
    // Two isotherms one after the other: two data sets.
    plat::WriteFileAtomic(src + "/pair.txt",
                          TextIsotherm("SiO2_N2_77.355.csv") + TextIsotherm("Takeda5A_N2_77.355.csv"));
    plat::WriteFileAtomic(src + "/empty.txt", "");
    // An older instrument's data file cut short, and a text cut inside its header.
    plat::WriteFileAtomic(src + "/cut.MGD", std::string(700, '\x01'));
    plat::WriteFileAtomic(src + "/cuttext.txt", "Relative pres");
    // A flow-chemisorption source that is no Zolt file at all.
    plat::WriteFileAtomic(src + "/flow.Zolt", "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n0.1,1\n");
    plat::WriteFileAtomic(data + "/nay.SMP", kOldTarget);
  }

  std::string Run(const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 60), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }

  // The event-log messages that carry the import's lines.
  std::vector<std::string> ImportReports() const {
    std::vector<std::string> out;
    for (const std::string& m : box.LogMessages())
      if (m.find(" -> ") != std::string::npos || m.find(zadtest::Text(1790).substr(3)) != std::string::npos)
        out.push_back(m);
    return out;
  }

  static constexpr const char* kOldTarget = "an older sample file that must survive a No\n";
  CProgramSandbox box;
  std::string src, data;
};

// No keeps the existing target byte for byte; the two isotherms of one
// source become "-0" and "-1"; the zero-byte and the truncated sources are
// named in the single closing report while the good ones are imported.
TEST_F(FileBatchEndToEnd, ImportPairsAsksOnceAndReportsEveryFailureInOneReport) {
  // Replacing is agreed for the truncated source's target: its failed
  // import must leave the old file as it was.
  plat::WriteFileAtomic(data + "/cut.SMP", kOldTarget);
  const std::string text = Run("reply no\nreply yes\nanswer " +
                                   Quoted({src + "/mcm41.txt", src + "/nay.txt", src + "/pair.txt",
                                           src + "/empty.txt", src + "/cut.MGD", src + "/cuttext.txt", src + "/flow.Zolt"}) +
                                   "\ncommand 1017\nclose\n",
                               "import1.out");
  EXPECT_TRUE(LinesStarting(text, "greyed: ").empty()) << text;
  const auto questions = LinesStarting(text, "reply: ");
  ASSERT_EQ(questions.size(), 2u) << text;
  EXPECT_EQ(Count(text, "nay.SMP already exists"), 1) << text;
  EXPECT_EQ(Slurp(data + "/nay.SMP"), kOldTarget);
  EXPECT_EQ(Slurp(data + "/cut.SMP"), kOldTarget);
  for (const char* made : {"mcm41.SMP", "pair-0.SMP", "pair-1.SMP"}) EXPECT_TRUE(Exists(data + "/" + made)) << made;
  for (const char* absent : {"pair.SMP", "empty.SMP", "cuttext.SMP", "flow.SMP"})
    EXPECT_FALSE(Exists(data + "/" + absent)) << absent;
  std::vector<std::string> names;
  plat::ListDir(data, names);
  for (const std::string& n : names) EXPECT_EQ(n.find("~import"), std::string::npos) << n;

  const auto reports = ImportReports();
  ASSERT_EQ(reports.size(), 1u) << text;
  const std::string& report = reports[0];
  for (const char* named : {"empty.txt", "cut.MGD", "cuttext.txt", "flow.Zolt", "mcm41.txt", "pair-0.SMP", "pair-1.SMP"})
    EXPECT_NE(report.find(named), std::string::npos) << named << "\n" << report;
  EXPECT_NE(report.find(zadtest::Text(1795)), std::string::npos) << report;
  EXPECT_NE(report.find(zadtest::Text(1794)), std::string::npos) << report;
  EXPECT_NE(report.find("flow.Zolt is not a complete Zolt data file"), std::string::npos) << report;
  // The file answered No is named too, with its sample kept.
  EXPECT_NE(report.find("nay.txt -> "), std::string::npos) << report;
  EXPECT_NE(report.find("nay.SMP: " + zadtest::Text(1800)), std::string::npos) << report;
}

// Yes replaces the old target with the imported sample; the BET report run
// over the imported samples writes one PDF per sample with its area; the
// file list and the audit trail report over them.
TEST_F(FileBatchEndToEnd, YesReplacesThenReportRunListAndAuditTrail) {
  // The two-isotherm source's own name is taken too: its data sets go
  // beside it as "-0" and "-1" and the file of that name is left alone.
  plat::WriteFileAtomic(data + "/pair.SMP", kOldTarget);
  std::string text = Run("reply yes\nreply yes\nanswer " + Quoted({src + "/nay.txt", src + "/mcm41.txt", src + "/pair.txt"}) +
                             "\ncommand 1017\nclose\n",
                         "import2.out");
  ASSERT_EQ(LinesStarting(text, "reply: yes").size(), 2u) << text;
  EXPECT_EQ(Slurp(data + "/pair.SMP"), kOldTarget);
  const std::string replaced = Slurp(data + "/nay.SMP");
  EXPECT_NE(replaced, kOldTarget) << text;
  EXPECT_GT(replaced.size(), 1000u);

  const std::vector<std::string> samples = {data + "/mcm41.SMP", data + "/nay.SMP", data + "/pair-0.SMP",
                                            data + "/pair-1.SMP"};
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=3\n");
  text = Run("answer " + Quoted(samples) + "\nanswer ok\ncommand 1018\nwait " + data + "/pair-1.PDF\nclose\n",
             "run.out");
  const std::string bet = zadtest::Text(5171);
  // MCM-41 as the BET report of its own sample gives it; the others as the
  // reference values give them within their tolerance.
  const std::map<std::string, std::pair<double, double>> expected = {
      {"mcm41", {359, 2}}, {"nay", {700, 0.25}}, {"pair-0", {200, 0.25}}, {"pair-1", {1075, 0.25}}};
  for (const auto& [stem, value] : expected) {
    const std::string pdf = data + "/" + stem + ".PDF";
    ASSERT_TRUE(Exists(pdf)) << stem << "\n" << text;
    const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
    const double area = NumberAfter(pdfText, bet);
    const double tolerance = value.second < 1 ? value.first * value.second : value.second;
    EXPECT_NEAR(area, value.first, tolerance) << stem << "\n" << Shell("pdftotext -layout '" + pdf + "' - | grep -i -n 'bet\\|m²/g\\|surface'");
  }

  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=0\n");
  const std::string list = box.File("list.txt"), audit = box.File("audit.txt");
  text = Run("answer " + Quoted(samples) + "\nanswer ok\ncommand 1011\nreporttext " + list +
                 "\nanswer ok\ncommand 1295\nreporttext " + audit + "\nclose\n",
             "list.out");
  const std::string rows = Slurp(list);
  for (const char* name : {"mcm41.SMP", "nay.SMP", "pair-0.SMP", "pair-1.SMP"})
    EXPECT_NE(rows.find(name), std::string::npos) << name << "\n" << rows << text;
  // The audit trail of the day holds the imports the event log recorded.
  const std::string trail = Slurp(audit);
  EXPECT_NE(trail.find("nay.SMP"), std::string::npos) << trail << text;
}

// A run over several files shows its progress, file by file, and Cancel in
// its progress dialog stops it between two files: the files done keep their
// PDFs, the rest get none. An import of several sources stopped the same way
// names the sources it did not begin in its closing report.
TEST_F(FileBatchEndToEnd, ProgressDialogsShowEachFileAndCancelStopsBetweenFiles) {
  std::string text = Run("answer " + Quoted({src + "/mcm41.txt", src + "/pair.txt"}) + "\ncommand 1017\nclose\n",
                         "import.out");
  EXPECT_NE(text.find("progress: " + zadtest::Text(1804) + " | 1 of 2 | "), std::string::npos) << text;
  const std::vector<std::string> samples = {data + "/mcm41.SMP", data + "/pair-0.SMP", data + "/pair-1.SMP"};
  for (const std::string& s : samples) ASSERT_TRUE(Exists(s)) << s << "\n" << text;

  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=3\n");
  text = Run("cancelprogress 2\nanswer " + Quoted(samples) + "\nanswer ok\ncommand 1018\nclose\n", "run.out");
  const std::string title = zadtest::Text(1802);
  for (int done = 0; done < 3; ++done)
    EXPECT_NE(text.find("progress: " + title + " | " + std::to_string(done) + " of 3 | "), std::string::npos)
        << done << "\n" << text;
  EXPECT_NE(text.find("pair-0.SMP"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "progress: cancel"), 1) << text;
  EXPECT_TRUE(Exists(data + "/mcm41.PDF")) << text;
  EXPECT_TRUE(Exists(data + "/pair-0.PDF")) << text;
  EXPECT_FALSE(Exists(data + "/pair-1.PDF")) << text;

  // Three sources, stopped after the first.
  text = Run("reply yes\ncancelprogress 1\nanswer " + Quoted({src + "/nay.txt", src + "/empty.txt", src + "/cuttext.txt"}) +
                 "\ncommand 1017\nclose\n",
             "import2.out");
  EXPECT_EQ(Count(text, "progress: cancel"), 1) << text;
  EXPECT_NE(Slurp(data + "/nay.SMP"), kOldTarget) << text;
  const auto reports = ImportReports();
  ASSERT_FALSE(reports.empty()) << text;
  for (const char* named : {"empty.txt", "cuttext.txt"})
    EXPECT_NE(reports.back().find(std::string(named) + " -> "), std::string::npos) << named << "\n" << reports.back();
  EXPECT_EQ(Count(reports.back(), zadtest::Text(1814)), 2) << reports.back();
}

// The question of an existing target left unanswered is a Cancel: the
// sources paired before it are imported, those after it are not.
TEST_F(FileBatchEndToEnd, CancelAtAnExistingTargetImportsOnlyThePairsBefore) {
  const std::string text =
      Run("answer " + Quoted({src + "/mcm41.txt", src + "/nay.txt", src + "/pair.txt"}) + "\ncommand 1017\nclose\n",
          "cancel.out");
  EXPECT_EQ(Count(text, "nay.SMP already exists"), 1) << text;
  EXPECT_TRUE(Exists(data + "/mcm41.SMP")) << text;
  EXPECT_EQ(Slurp(data + "/nay.SMP"), kOldTarget);
  EXPECT_FALSE(Exists(data + "/pair-0.SMP")) << text;
}

// The export hands the samples of the gas-adsorption family to its export
// function, whose options dialog the script cancels: the user stopped it,
// so nothing is said to have gone wrong; the file no family exports is
// named.
TEST_F(FileBatchEndToEnd, ExportGroupsByFamilyAndNamesWhatWasNotExported) {
  plat::WriteFileAtomic(data + "/notes.SMP", "not a sample of any family\n");
  const std::string text = Run("answer " + Quoted({src + "/mcm41.txt"}) + "\ncommand 1017\nanswer " +
                                   Quoted({data + "/mcm41.SMP", data + "/notes.SMP"}) + "\ncommand 1016\nclose\n",
                               "export.out");
  ASSERT_TRUE(Exists(data + "/mcm41.SMP")) << text;
  EXPECT_TRUE(LinesStarting(text, "greyed: ").empty()) << text;
  EXPECT_TRUE(LinesStarting(text, "box: The export stopped").empty()) << text;
  EXPECT_FALSE(LinesStarting(text, "dialog: Export Sample, Method and Condition Files").empty()) << "the options dialog was shown\n" << text;
  const auto dropped = LinesStarting(text, "box: These files were not exported");
  ASSERT_EQ(dropped.size(), 1u) << text;
  EXPECT_EQ(text.find("notes.SMP", text.find("box: These files")) != std::string::npos, true) << text;
  EXPECT_EQ(text.find("mcm41.SMP", text.find("box: These files")), std::string::npos) << text;
}

// Each imported sample takes the default sample's next number, and the
// number used up is kept in the default sample's file: a later run of the
// program goes on from there.
TEST_F(FileBatchEndToEnd, ImportedSamplesTakeTheNextNumbersAcrossRuns) {
  auto utf16 = [](const std::string& ascii) {
    std::string wide;
    for (char c : ascii) wide += std::string{c, '\0'};
    return wide;
  };
  plat::RemoveFile(data + "/nay.SMP");
  std::string text = Run("answer " + Quoted({src + "/mcm41.txt", src + "/nay.txt"}) + "\ncommand 1017\nclose\n",
                         "first.out");
  plat::WriteFileAtomic(src + "/silica.txt", TextIsotherm("SiO2_N2_77.355.csv"));
  text += Run("answer " + Quoted({src + "/silica.txt"}) + "\ncommand 1017\nclose\n", "second.out");
  const std::string first = Slurp(data + "/mcm41.SMP") + Slurp(data + "/nay.SMP"), later = Slurp(data + "/silica.SMP");
  ASSERT_GT(later.size(), 1000u) << text;
  EXPECT_NE(first.find(utf16("000-000")), std::string::npos) << text;
  EXPECT_NE(first.find(utf16("000-001")), std::string::npos) << text;
  EXPECT_NE(later.find(utf16("000-002")), std::string::npos) << text;
  EXPECT_EQ(later.find(utf16("000-000")), std::string::npos) << text;
}

}  // namespace

// Ten copies typed in the export's options dialog are what the settings keep
// and what the next export's dialog shows.
TEST_F(FileBatchEndToEnd, TenCopiesTypedForAnExportAreKept) {
  Run("answer " + Quoted({src + "/mcm41.txt"}) + "\ncommand 1017\nclose\n", "import.out");
  ASSERT_TRUE(Exists(data + "/mcm41.SMP"));
  const std::string exportOnce = "answer " + Quoted({data + "/mcm41.SMP"}) + "\ncommand 1016\n";
  std::string text =
      Run(exportOnce + "read 1443\ncheck 1361 on\ntype 2154 10\ncheck 1362 on\npress 1\nclose\n", "first.out");
  // The first export offers the folder of the files it exports.
  EXPECT_FALSE(LinesStarting(text, "read: 1443 | enabled | text: " + data).empty()) << text;
  EXPECT_TRUE(LinesStarting(text, "no control").empty()) << text;
  EXPECT_TRUE(LinesStarting(text, "greyed: ").empty()) << text;
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "ExportCopies"), "10") << Slurp(box.Ini()) << text;
  text = Run(exportOnce + "check 1361 on\nread 2154\npress 2\nclose\n", "second.out");
  EXPECT_FALSE(LinesStarting(text, "read: 2154 | enabled | text: 10").empty()) << text;
}

// A batch of reports sent to PDF files is a destination of its own: the
// kind new reports take from the settings stays what it was, so a new SPC
// document and the export open on their own destinations (not on "file"
// with an empty folder), and the next batch opens on the folder the user
// chose for the first.
TEST_F(FileBatchEndToEnd, ABatchToFilesKeepsItsDestinationToItself) {
  Run("answer " + Quoted({src + "/mcm41.txt"}) + "\ncommand 1017\nclose\n", "import.out");
  ASSERT_TRUE(Exists(data + "/mcm41.SMP"));
  const std::string out = box.File("reports");
  plat::MakeDirs(out);
  const std::string before = zadtest::IniValue(box.Ini(), "ReportDestination");
  std::string text = Run("answer " + Quoted({data + "/mcm41.SMP"}) + "\ncommand 1018\ncheck 1362 on\ntype 1443 " + out +
                             "/\npress 1\nwait " + out + "/mcm41.PDF\nanswer " + Quoted({data + "/mcm41.SMP"}) +
                             "\ncommand 1018\nread 1362\nread 1443\npress 2\nclose\n",
                         "batch.out");
  EXPECT_TRUE(Exists(out + "/mcm41.PDF")) << text;
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "ReportDestination"), before) << Slurp(box.Ini()) << text;
  EXPECT_FALSE(LinesStarting(text, "read: 1443 | enabled | text: " + out).empty()) << text;
  text = Run("answer " + data + "/Lots.SPC\nreply ok\nfamily 580\ncommand 1085\nread 1362\nread 1443\nreply no\nclose\n",
             "spc.out");
  EXPECT_TRUE(LinesStarting(text, "box: An entry is not valid").empty()) << text;
  EXPECT_TRUE(LinesStarting(text, "read: 1443 | enabled | text: " + out).empty()) << text;
  text = Run("answer " + Quoted({data + "/mcm41.SMP"}) + "\ncommand 1016\nread 1362\nread 1443\npress 2\nclose\n",
             "export.out");
  EXPECT_FALSE(LinesStarting(text, "read: 1443 | enabled | text: " + data).empty()) << text;
}

// List Files starts at the open sample's file, and a list of several files
// is one report whose name ("Reports") the user sees and may change.
TEST_F(FileBatchEndToEnd, ListFilesStartsAtTheActiveSampleAndNamesItsOneReport) {
  Run("answer " + Quoted({src + "/mcm41.txt"}) + "\ncommand 1017\nclose\n", "import.out");
  ASSERT_TRUE(Exists(data + "/mcm41.SMP"));
  std::string text = Run("open " + data + "/mcm41.SMP\ncommand 1011\nclose\n", "active.out");
  EXPECT_FALSE(LinesStarting(text, "dialog: List |").empty()) << text;
  EXPECT_NE(text.find("| name: mcm41.SMP |"), std::string::npos) << text;
  text = Run("answer " + Quoted({data + "/mcm41.SMP", data + "/nay.SMP"}) + "\ncommand 1011\ncheck 1362 on\nread 1430\nclose\n",
             "several.out");
  EXPECT_FALSE(LinesStarting(text, "read: 1430 | enabled | text: Reports").empty()) << text;
}

// Batch Reports to files while two samples are open: the window the user
// worked in stays in front, and the status bar and the event log say that
// the run ended and in which folder its files are.
TEST_F(FileBatchEndToEnd, ABatchKeepsTheFrontWindowAndSaysWhereItsFilesWent) {
  Run("reply yes\nanswer " + Quoted({src + "/mcm41.txt", src + "/nay.txt"}) + "\ncommand 1017\nclose\n", "import.out");
  ASSERT_TRUE(Exists(data + "/mcm41.SMP"));
  ASSERT_NE(Slurp(data + "/nay.SMP"), kOldTarget);
  const std::string out = box.File("reports");
  plat::MakeDirs(out);
  const std::string text =
      Run("open " + data + "/mcm41.SMP\nopen " + data + "/nay.SMP\nframes\nanswer " + Quoted({data + "/mcm41.SMP"}) +
              "\ncommand 1018\ncheck 1362 on\ntype 1443 " + out + "/\npress 1\nwait " + out +
              "/mcm41.PDF\nstatusbar\nframes\nclose\n",
          "batch.out");
  ASSERT_TRUE(Exists(out + "/mcm41.PDF")) << text;
  const std::vector<std::string> frames = LinesStarting(text, "frame: ");
  ASSERT_EQ(frames.size(), 4u) << text;
  // nay.SMP, opened last, is in front before the run and after it.
  auto activeIsNay = [](const std::string& line) {
    return line.find("nay.SMP") != std::string::npos && line.find("| active") != std::string::npos;
  };
  EXPECT_TRUE(activeIsNay(frames[0]) || activeIsNay(frames[1])) << text;
  EXPECT_TRUE(activeIsNay(frames[2]) || activeIsNay(frames[3])) << text;
  const std::string status = zadtest::ShownAfter(text, "statusbar: ");
  EXPECT_NE(status.find("1 of 1"), std::string::npos) << text;
  EXPECT_NE(status.find(out), std::string::npos) << text;
  bool logged = false;
  for (const std::string& m : box.LogMessages()) logged = logged || (m.find("1 of 1") != std::string::npos && m.find(out) != std::string::npos);
  EXPECT_TRUE(logged) << text;
}
