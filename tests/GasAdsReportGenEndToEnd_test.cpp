// The report of a gas-adsorption sample in the real program: a sample with
// imported points and three overlays (one missing, one that is not a sample,
// one good) is opened, its Report button pressed, and the report window's
// document read back as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/reports/GasAdsReportHeader.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// Writes sample files as the program's records write them, outside the
// program (it has no import command yet).
class CSampleWriter {
 public:
  explicit CSampleWriter(const std::string& folder) {
    ResetLogFrontEndForTests();
    shell_ = std::make_shared<CDataShell>();
    shell_->dataDir = CFileSpec::FromNative(folder + "/");
    shell_->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell_);
    files_ = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ok_ = RegisterGasAdsReportTypes(*files_, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  ~CSampleWriter() {
    ResetGasAdsRecordFactories();
    files_.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  bool Ready() const { return ok_; }

  // With start and end (seconds; 0 for none) the analysis times the
  // analyzer records.
  bool Write(const std::string& path, const std::string& comment, const std::vector<std::string>& overlays,
             int64_t start = 0, int64_t end = 0) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    if (!s || !s->IsValid()) return false;
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    if (!info || !data || !options) return false;
    info->SetDescription(CStr(u"Alumina"));
    info->SetComment(CStr::FromUtf8(comment));
    std::istringstream in("Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
    CLogQuietScope quiet;
    if (data->ImportTextIsotherm(in, nullptr) != 4) return false;
    options->SelectReport(102);
    if (start) data->SetStartTime(start);
    if (end) data->SetEndTime(end);
    for (size_t i = 0; i < overlays.size(); ++i)
      options->GetOverlayList()->SetFile(static_cast<int>(i), CStr::FromUtf8(overlays[i]));
    return s->SaveAs(CFileSpec()) != 0;
  }

 private:
  std::shared_ptr<CDataShell> shell_;
  std::unique_ptr<CFileSubsystem> files_;
  bool ok_ = false;
};

TEST(GasAdsReportGenEndToEnd, ReportButtonShowsTheErrorPageNamingBothBadOverlays) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/alumina.SMP";
  std::string missing, damaged;
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(data + "/silica.SMP", "", {}));
    ASSERT_TRUE(writer.Write(sample, "", {"missing.SMP", "damaged.SMP", "silica.SMP"}));
    missing = FormatStringId(CGasAdsReportGen::IDS_FILE_NOT_FOUND,
                             {CFileSpec::FromNative(data + "/missing.SMP").GetDisplayPath()})
                  .ToUtf8();
    damaged = FormatStringId(CGasAdsReportGen::IDS_OVERLAY_UNREADABLE,
                             {CFileSpec::FromNative(data + "/damaged.SMP").GetDisplayPath()})
                  .ToUtf8();
  }
  ASSERT_EQ(0, plat::WriteFileAtomic(data + "/damaged.SMP", std::string(400, '\x5a')));

  const std::string out = box.File("report.out");
  const std::string text = box.File("report.txt");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  ASSERT_NE(said.find("reporttext: " + text), std::string::npos) << said;

  const std::string report = Slurp(text);
  // The text of a report leaves page titles out: the error table's title marks the page.
  const size_t errorPage = report.find(CStr(CGasAdsReportGen::IDS_ERROR_TABLE).ToUtf8());
  ASSERT_NE(errorPage, std::string::npos) << report;
  EXPECT_NE(report.find(missing, errorPage), std::string::npos) << report;
  EXPECT_EQ(report.find("Z:\\"), std::string::npos) << "paths are shown as the system writes them: " << report;
  const size_t damagedAt = report.find(damaged, errorPage);
  ASSERT_NE(damagedAt, std::string::npos) << report;
  // The good overlay is a data set, not a problem: the error table (up to
  // the blank line after it) does not name it.
  const std::string errorTable = report.substr(errorPage, report.find("\n\n", damagedAt) - errorPage);
  EXPECT_EQ(errorTable.find("silica.SMP"), std::string::npos) << errorTable;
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

// The header's analysis start and end rows: a sample of entered points has
// no times and leaves both rows out on screen and in the PDF; a sample
// with its times prints them.
TEST(GasAdsReportGenEndToEnd, TheHeaderLeavesOutAnalysisTimesTheSampleNeverHad) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string untimed = data + "/untimed.SMP", timed = data + "/timed.SMP";
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(untimed, "", {}));
    // 14 Nov 2023, the analysis an hour long.
    ASSERT_TRUE(writer.Write(timed, "", {}, 1699956000, 1699959600));
  }
  std::string script;
  for (const std::string& path : {untimed, timed}) {
    const std::string stem = path.substr(0, path.size() - 4);
    script += "open " + path + "\nclick 1428\nreporttext " + stem + ".screen\nanswer " + stem +
              ".PDF\nreportbutton 100\nwait " + stem + ".PDF\n";
  }
  const std::string out = box.File("times.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script + "close\n", out)), 0) << Slurp(out) << Slurp(out + ".err");
  EXPECT_EQ(Slurp(out).find("greyed"), std::string::npos) << Slurp(out);
  const std::string started = CStr(static_cast<unsigned>(CGasAdsReportHeader::IDS_START)).ToUtf8();
  const std::string ended = CStr(static_cast<unsigned>(CGasAdsReportHeader::IDS_END)).ToUtf8();
  for (const std::string& path : {untimed, timed}) {
    SCOPED_TRACE(path);
    const bool hasTimes = path == timed;
    const std::string stem = path.substr(0, path.size() - 4);
    const std::string forms[] = {Slurp(stem + ".screen"), Shell("pdftotext -layout '" + stem + ".PDF' - 2>&1")};
    for (const std::string& text : forms) {
      ASSERT_NE(text.find("Alumina"), std::string::npos) << text;
      EXPECT_EQ(text.find(started) != std::string::npos, hasTimes) << text;
      EXPECT_EQ(text.find(ended) != std::string::npos, hasTimes) << text;
      EXPECT_EQ(text.find("2023") != std::string::npos, hasTimes) << text;
    }
  }
}

// The report leaves the program as files: the report window's PDF (100),
// spreadsheet (101) and text (103) buttons, each answered through the file
// selector as a person answers it, and the files read with a lab's tools.
TEST(GasAdsReportGenEndToEnd, TheReportWindowsButtonsWritePdfSpreadsheetAndText) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/alumina.SMP";
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(sample, "", {}));
  }
  const std::string pdf = box.File("Alumina report.PDF"), xls = box.File("alumina.XLS"), txt = box.File("alumina.TXT");
  const std::string out = box.File("files.out");
  const std::string script = "open " + sample + "\nclick 1428\n" +                          //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +  //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\n" +  //
                             "answer " + txt + "\nreportbutton 103\nwait " + txt + "\n" +  //
                             "command 1019\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  EXPECT_EQ(Slurp(out).find("greyed"), std::string::npos) << Slurp(out);

  const std::string info = Shell("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("alumina.SMP"), std::string::npos) << pdfText;

  const std::string text = Slurp(txt);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(0, 2), std::string("\xFF\xFE", 2)) << "a text report starts with its byte-order mark";

  const std::string sheets = Shell("/usr/bin/python3 -c \"import sys, xlrd; print(xlrd.open_workbook(sys.argv[1]).nsheets)\" '" +
                                   xls + "' 2>&1");
  EXPECT_GE(std::atoi(sheets.c_str()), 1) << sheets;
}

}  // namespace
