// File > Export of a particle sample's descriptive tables in the real
// program, to PDF (read back with pdftotext) and to a spreadsheet (read back
// with xlrd): each of the three check boxes of the export dialog (row
// labels 125, sample log 124, analysis conditions and report descriptions
// 120) is unticked in turn, and the file holds exactly what stayed ticked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "documents/TimeDate.h"
#include "documents/SampleLog.h"
#include "gasads/GasAdsSampleInfo.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr const char* kLogEntry = "Dispersed for five minutes in the bath";
constexpr const char* kParameterName = "Sieve residue";

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string Cells(const std::string& xls) {
  return Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
               "for s in b.sheets():\n  for r in range(s.nrows):\n    print('|'.join(str(c.value) for c in s.row(r)))\" '" +
               xls + "'");
}

std::string WrittenFile(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(CStr::FromUtf8(extension)) == 0)
      return folder + "/" + n;
  return std::string();
}

struct SCase {
  const char* what;
  int untick;  // 0: none
  bool labels, log, setup;
};

}  // namespace

TEST(ParticleExportEndToEnd, TheDescriptiveTablesHoldWhatTheDialogLeftTicked) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/quartz.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 9", false, CStr(), [](NPartlib::CVedezeSample& s) {
    CUserParameter& p = s.GetParticleSampleInfo()->GetUserParameters()[0];
    p.Name = CStr::FromUtf8(kParameterName);
    p.Value = 4.25;
    p.DisplayFlag = 0;
    CTimeDate when;
    when.SetNow();
    s.GetSampleLog()->AddEntry(when, CStr::FromUtf8(kLogEntry));
  }));
  // What each check box brings: a row label of the sample information, the
  // log entry, and the analysis conditions and report descriptions (whose
  // description reads as their title) with the report settings and the
  // list of reports.
  const std::string setupTitle = zadtest::Text(15864), listTitle = zadtest::Text(3067);
  const SCase cases[] = {
      {"all ticked", 0, true, true, true},
      {"labels unticked", 125, false, true, true},
      {"sample log unticked", 124, true, false, true},
      {"set-up unticked", 120, true, true, false},
  };
  for (const SCase& c : cases) {
    for (const char* type : {"3", "1"}) {
      const bool pdf = std::string(type) == "3";
      SCOPED_TRACE(std::string(c.what) + (pdf ? " PDF" : " XLS"));
      const std::string folder = box.File(std::string("export-") + std::to_string(c.untick) + type);
      plat::MakeDirs(folder);
      // Every box ticked when the dialog opens; no text table.
      plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x07) + "\nExportDest=2\nExportType=" +
                                           type + "\nExportDirectory=" + folder + "/\n");
      std::string script = "answer \"" + sample + "\"\ncommand 1016\n";
      if (c.untick) script += "check " + std::to_string(c.untick) + " off\n";
      const char* keep = std::getenv("ZAD_KEEP_SHOTS");
      if (keep) script += "grab " + std::string(keep) + "/particle-export-dialog-" + std::to_string(c.untick) + ".png\n";
      script += "press 1\nclose\n";
      const std::string out = box.File("run.out");
      ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
      const std::string output = Slurp(out);
      for (const char* bad : {"box:", "greyed:", "no control"})
        EXPECT_EQ(output.find(bad), std::string::npos) << bad << "\n" << output;
      const std::string written = WrittenFile(folder, pdf ? ".PDF" : ".XLS");
      ASSERT_FALSE(written.empty()) << output;
      const std::string text = pdf ? Shell("pdftotext -layout '" + written + "' -") : Cells(written);
      const std::string shown = text.substr(0, 6000);
      if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
        plat::WriteFileAtomic(std::string(keep) + "/particle-export-" + std::to_string(c.untick) + (pdf ? ".txt" : ".cells"),
                              text);
      EXPECT_NE(text.find("Ground quartz 9"), std::string::npos) << shown;
      // The parameter as the page shows it; the sheet holds the number.
      EXPECT_NE(text.find(pdf ? "4.250" : "4.25"), std::string::npos) << shown;
      EXPECT_EQ(text.find(kParameterName) != std::string::npos, c.labels) << shown;
      EXPECT_EQ(text.find(kLogEntry) != std::string::npos, c.log) << shown;
      EXPECT_EQ(text.find("Sedimentation analysis") != std::string::npos, c.setup) << shown;
      EXPECT_EQ(text.find(setupTitle) != std::string::npos, c.setup) << shown;
      // Titles and the names of the reports are row labels of the list's
      // yes/no table.
      EXPECT_EQ(text.find(listTitle) != std::string::npos, c.setup && c.labels) << shown;
      EXPECT_EQ(text.find(zadtest::Text(15805)) != std::string::npos, c.setup && c.labels) << shown;
    }
  }
}

// An entered sample exported to PDF: its sample information says the data
// were entered, and only the user parameters whose flag is 0 are listed.
TEST(ParticleExportEndToEnd, AnEnteredSamplesHeaderListsOnlyItsShownParameters) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/entered.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Entered quartz", false, CStr(), [](NPartlib::CVedezeSample& s) {
    CUserParameterList& params = s.GetParticleSampleInfo()->GetUserParameters();
    const char* names[] = {"Shown residue", "Hidden moisture", "Hidden fines"};
    const int16_t flags[] = {0, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
      params[i].Name = CStr::FromUtf8(names[i]);
      params[i].Value = 1.5 + static_cast<double>(i);
      params[i].DisplayFlag = flags[i];
    }
    s.GetParticleSampleInfo()->SetEntryMode(1);
    s.SetStatus(4);
  }));
  const std::string folder = box.File("export-entered");
  plat::MakeDirs(folder);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x07) +
                                       "\nExportDest=2\nExportType=3\nExportDirectory=" + folder + "/\n");
  const std::string out = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + sample + "\"\ncommand 1016\npress 1\nclose\n", out), 180), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  for (const char* bad : {"box:", "greyed:", "no control"})
    EXPECT_EQ(output.find(bad), std::string::npos) << bad << "\n" << output;
  const std::string written = WrittenFile(folder, ".PDF");
  ASSERT_FALSE(written.empty()) << output;
  const std::string text = Shell("pdftotext -layout '" + written + "' -");
  EXPECT_NE(text.find("Shown residue"), std::string::npos) << text.substr(0, 4000);
  EXPECT_NE(text.find("1.500"), std::string::npos) << text.substr(0, 4000);
  EXPECT_EQ(text.find("Hidden moisture"), std::string::npos) << text.substr(0, 4000);
  EXPECT_EQ(text.find("Hidden fines"), std::string::npos) << text.substr(0, 4000);
  // The sample information's last row: the data were entered.
  bool enteredRow = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t label = line.find(zadtest::Text(1824) + " ");
    if (label == std::string::npos) continue;
    const size_t value = line.find_first_not_of(' ', label + zadtest::Text(1824).size());
    if (value != std::string::npos && line.compare(value, std::string::npos, zadtest::Text(1828)) == 0) enteredRow = true;
  }
  EXPECT_TRUE(enteredRow) << text.substr(0, 4000);
}

// The text tables of an entered-data sample: "Reduced data" holds its
// entered sizes, each with its fraction finer, and "Size/fraction pairs"
// each with the mass fraction of its class.
TEST(ParticleExportEndToEnd, AnEnteredSamplesTextTablesHoldItsSizes) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/typed.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Typed quartz", false, CStr(), [](NPartlib::CVedezeSample& s) {
    s.GetVedezeCollectedData()->Reset();
    s.GetParticleSampleInfo()->SetEntryMode(1);
    s.GetEnteredData()->GetTable().Assign(3, {1.0, 0.75, 0.25, 0.0}, {2.5, 12.5, 25.0, 125.0});
    s.SetStatus(SAMPLE_STATUS_ENTERED);
  }));
  // Bit 0 of the value: the text table; bit 2 reduced data, bit 3 pairs.
  for (unsigned kind : {4u, 8u}) {
    SCOPED_TRACE(kind);
    const std::string folder = box.File("text-" + std::to_string(kind));
    plat::MakeDirs(folder);
    plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x07 | ((1u | kind) << 16)) +
                                         "\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
    const std::string out = box.File("text.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + sample + "\"\ncommand 1016\npress 1\nclose\n", out), 180), 0)
        << Slurp(out) << Slurp(out + ".err");
    const std::string written = WrittenFile(folder, ".TXT");
    ASSERT_FALSE(written.empty()) << Slurp(out);
    // The text export writes UTF-16 with its byte-order mark; the rows are
    // plain ASCII.
    const std::string bytes = Slurp(written);
    ASSERT_GE(bytes.size(), 2u);
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
    EXPECT_NE(text.find("\"Typed quartz\""), std::string::npos) << text;
    // Reduced data: the fraction finer at each size. Pairs: the mass
    // fraction of each class, between the size and the next coarser one:
    // 25 % between 25 and 125 µm, 50 % between 12.5 and 25, 25 % below.
    const std::vector<const char*> rows =
        kind == 4u ? std::vector<const char*>{"125.000000000000,     1.000000000000",
                                              "25.000000000000,     0.750000000000",
                                              "12.500000000000,     0.250000000000",
                                              "2.500000000000,     0.000000000000"}
                   : std::vector<const char*>{"125.000000000000,     0.000000000000",
                                              "25.000000000000,     0.250000000000",
                                              "12.500000000000,     0.500000000000",
                                              "2.500000000000,     0.250000000000"};
    size_t at = 0;
    for (const char* row : rows) {
      const size_t found = text.find(row, at);
      EXPECT_NE(found, std::string::npos) << row << "\n" << text;
      if (found != std::string::npos) at = found;
    }
  }
}
