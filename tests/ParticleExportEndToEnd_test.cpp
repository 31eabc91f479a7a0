// File > Export of a particle sample's descriptive tables in the real
// program, to PDF (read back with pdftotext) and to a spreadsheet (read back
// with xlrd): each of the three check boxes of the export dialog (row
// labels 125, sample log 124, analysis conditions and report descriptions
// 120) is unticked in turn, and the file holds exactly what stayed ticked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
      EXPECT_NE(text.find("4.250"), std::string::npos) << shown;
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
