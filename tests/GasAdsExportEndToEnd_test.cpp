// Gas-adsorption and static-chemisorption samples in the real program: File >
// Export with the form's boxes clicked by the words they show brings each
// box's section alone (text files read back, the spreadsheet with xlrd); the
// Report button shows its report
// on screen after the batch reports were last sent to files; the page
// header lists the user texts from the first; two samples whose names
// differ only in case are two files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr const char* kLogEntry = "Outgassed overnight at 300 C";

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

struct SSampleText {
  std::string description, comment;
  std::vector<std::pair<std::string, std::string>> userTexts;  // label, text of texts 2, 3 and 4
};

// The record's setter leaves user text 4 alone; the information page
// reaches it as this does.
struct InfoMembers : CSampleInformationBase {
  static CStr& Text(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::userText_))[n - 1]; }
};

// Writes gas-adsorption samples as the program's records write them.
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

  bool Write(const std::string& path, const SSampleText& t) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    if (!s || !s->IsValid()) return false;
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    if (!info || !data || !options) return false;
    info->SetDescription(CStr::FromUtf8(t.description));
    info->SetUserTextLabel(1, CStr(u"Sample"));
    info->SetComment(CStr::FromUtf8(t.comment));
    for (size_t i = 0; i < t.userTexts.size(); ++i) {
      const int n = static_cast<int>(i) + 2;
      info->SetUserTextLabel(n, CStr::FromUtf8(t.userTexts[i].first));
      InfoMembers::Text(*info, n) = CStr::FromUtf8(t.userTexts[i].second);
      info->SetUserTextOption(n, 0);
    }
    std::istringstream in("Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
    CLogQuietScope quiet;
    if (data->ImportTextIsotherm(in, nullptr) != 4) return false;
    options->SelectReport(102);
    if (std::shared_ptr<CSampleLog> log = s->GetSampleLog()) {
      CTimeDate when;
      when.SetNow();
      log->AddEntry(when, CStr::FromUtf8(kLogEntry));
    }
    return s->SaveAs(CFileSpec()) != 0;
  }

 private:
  std::shared_ptr<CDataShell> shell_;
  std::unique_ptr<CFileSubsystem> files_;
  bool ok_ = false;
};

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

std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names, out;
  plat::ListDir(folder, names);
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(CStr::FromUtf8(extension)) == 0)
      out.push_back(folder + "/" + n);
  return out;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A click on a box of the export form, named by the words it shows.
struct SClick {
  std::string label;
  bool on;
};

// Stored flags, the boxes clicked, then what the exported file must and must
// not hold.
struct SCase {
  const char* what;
  int stored;
  std::vector<SClick> clicks;
  std::vector<std::string> present, absent;
};

class GasAdsExportEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    data = box.Data();
    plat::MakeDirs(data);
    sample = data + "/alumina.SMP";
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(sample, {"Alumina 7", "calcined", {{"Lot", "L-2231"}, {"Operator", "Ines"}, {"Bench", "B-04"}}}));
  }
  std::string Run(const std::string& script) {
    const std::string out = box.File("run.out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }
  // File > Export of one record with the form's boxes clicked as listed, sent
  // to a file of the type (1 spreadsheet, 4 text); the file read back.
  std::string ExportedText(const std::string& record, const SCase& c, const std::string& type) {
    const std::string folder = box.File("export-" + std::to_string(run_++));
    plat::MakeDirs(folder);
    plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(c.stored) +
                                         "\nExportDest=2\nExportType=" + type + "\nExportDirectory=" + folder + "/\n");
    std::string script = "answer \"" + record + "\"\ncommand 1016\n";
    for (const SClick& k : c.clicks) script += "check \"" + k.label + "\" " + (k.on ? "on" : "off") + "\n";
    script += "press 1\nclose\n";
    const std::string output = Run(script);
    for (const char* bad : {"box:", "greyed:", "no control"}) EXPECT_FALSE(Has(output, bad)) << bad << "\n" << output;
    const std::vector<std::string> written = FilesEndingIn(folder, type == "1" ? ".XLS" : ".TXT");
    if (written.size() != 1) {
      std::vector<std::string> names;
      plat::ListDir(folder, names);
      std::string listed;
      for (const std::string& n : names) listed += " " + n;
      ADD_FAILURE() << "written:" << listed << "\n" << output;
      return std::string();
    }
    if (type == "1") return Cells(written[0]);
    // The text file is UTF-16, little-endian, after its byte-order mark.
    const std::string bytes = Slurp(written[0]);
    std::u16string wide;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return CStr(std::move(wide)).ToUtf8();
  }
  void Check(const std::string& record, const SCase& c) {
    for (const char* type : {"4", "1"}) {
      SCOPED_TRACE(std::string(c.what) + (std::string(type) == "1" ? " XLS" : " TXT"));
      const std::string text = ExportedText(record, c, type);
      const std::string shown = text.substr(0, 8000);
      for (const std::string& p : c.present) EXPECT_TRUE(Has(text, p)) << "missing: " << p << "\n" << shown;
      for (const std::string& a : c.absent)
        EXPECT_FALSE(Has(text, a)) << "present: " << a << "\n" << text.substr(text.find(a) > 300 ? text.find(a) - 300 : 0, 600);
    }
  }
  CProgramSandbox box;
  std::string data, sample;
  int run_ = 0;
};

}  // namespace

namespace {
// The boxes of the export forms as the user reads them.
const char* const kHeadings = "Headings and labels of every record";
const char* const kLog = "Sample log";
const char* const kSetup = "Set-up: information, conditions, report options";
const char* const kOwnTables = "with the conditions' own tables";
}  // namespace

// Each box of the gas-adsorption export form, ticked by the user on its own
// (with the headings, so that the sections can be told apart), brings its
// section and no other; unticking the headings leaves them out.
TEST_F(GasAdsExportEndToEnd, EachTickedBoxBringsItsSection) {
  const std::string info = zadtest::Text(CGasAdsSample::IDS_HEAD_INFO);
  const std::string dataHeading = zadtest::Text(CGasAdsSample::IDS_HEAD_COLLECTED_DATA);
  // A column title of the points (the text file wraps it over lines), looked
  // for only where the set-up is left out.
  const std::string measured = "Analysis start", points = "Adsorbed";
  const char* const kMeasured = "Collected data: times, Po and temperature, free space";
  const char* const kPoints = "Collected data: points, reduced";
  const SCase cases[] = {
      {"set-up", 0, {{kHeadings, true}, {kSetup, true}}, {info, "Alumina 7"}, {kLogEntry, dataHeading, measured}},
      {"log", 0, {{kHeadings, true}, {kLog, true}}, {kLogEntry}, {"Alumina 7", dataHeading}},
      {"collected data", 0, {{kHeadings, true}, {kMeasured, true}}, {dataHeading, measured}, {points, "Alumina 7", kLogEntry}},
      {"points", 0, {{kHeadings, true}, {kPoints, true}}, {dataHeading, points}, {measured, "Alumina 7"}},
      {"all but headings", 0x3f, {{kHeadings, false}}, {"Alumina 7", kLogEntry}, {info, dataHeading}},
  };
  for (const SCase& c : cases) Check(sample, c);
  // The choices are kept for the next export.
  EXPECT_TRUE(Has(Slurp(box.Ini()), "CExportFlags=" + std::to_string(0x3f & ~1))) << Slurp(box.Ini());
}

TEST_F(GasAdsExportEndToEnd, ReportButtonShowsItsReportAfterBatchReportsWentToFiles) {
  // What File > Batch Reports leaves in the settings after a run to PDF.
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=3\n");
  const std::string text = box.File("report.txt");
  const std::string output = Run("open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + text)) << output;
  const std::string report = Slurp(text);
  EXPECT_TRUE(Has(report, "Alumina 7")) << report;
  EXPECT_TRUE(FilesEndingIn(data, ".PDF").empty()) << "the Report button wrote a file instead of showing the report";
  // The header lists the user texts from the first, each once, in order.
  const size_t first = report.find("Alumina 7"), lot = report.find("L-2231"), op = report.find("Ines"),
               bench = report.find("B-04");
  ASSERT_NE(lot, std::string::npos) << report;
  ASSERT_NE(op, std::string::npos) << report;
  ASSERT_NE(bench, std::string::npos) << "the fourth user text is printed" << report;
  EXPECT_LT(first, lot) << report;
  EXPECT_LT(lot, op) << report;
  EXPECT_LT(op, bench) << report;
}

TEST_F(GasAdsExportEndToEnd, NamesThatDifferOnlyInCaseAreTwoFiles) {
  const std::string upper = data + "/ALUMINA.SMP";
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(upper, {"Zirconia 3", "", {}}));
  }
  const std::string lowerText = box.File("lower.txt"), upperText = box.File("upper.txt");
  // Both open at once, and the one opened last reports its own record.
  std::string output = Run("open " + sample + "\nopen " + upper + "\nclick 1428\nreporttext " + upperText + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + upperText)) << output;
  output = Run("open " + upper + "\nopen " + sample + "\nclick 1428\nreporttext " + lowerText + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + lowerText)) << output;
  const std::string u = Slurp(upperText), l = Slurp(lowerText);
  EXPECT_TRUE(Has(u, "Zirconia 3")) << u;
  EXPECT_FALSE(Has(u, "Alumina 7")) << u;
  EXPECT_TRUE(Has(l, "Alumina 7")) << l;
  EXPECT_FALSE(Has(l, "Zirconia 3")) << l;
}

// Both case-distinct samples open at once, each edited and saved in its own
// window; each file keeps its own edit.
TEST_F(GasAdsExportEndToEnd, NamesThatDifferOnlyInCaseAreEditedAndSavedAsTwoFiles) {
  const std::string upper = data + "/ALUMINA.SMP";
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(upper, {"Zirconia 3", "", {}}));
  }
  // Opening a file already open brings its window forward.
  std::string output = Run("open " + sample + "\nopen " + upper + "\ntype 1012 Zirconia 3 edited\ncommand 1002\nopen " +
                           sample + "\ntype 1012 Alumina 7 edited\ncommand 1002\nframes\nclose\n");
  for (const char* bad : {"no control", "greyed:", "box:", "no document window"})
    EXPECT_FALSE(Has(output, bad)) << bad << "\n" << output;
  const std::string lowerText = box.File("lower.txt"), upperText = box.File("upper.txt");
  output = Run("open " + upper + "\nclick 1428\nreporttext " + upperText + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + upperText)) << output;
  output = Run("open " + sample + "\nclick 1428\nreporttext " + lowerText + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + lowerText)) << output;
  const std::string u = Slurp(upperText), l = Slurp(lowerText);
  EXPECT_TRUE(Has(u, "Zirconia 3 edited")) << u;
  EXPECT_FALSE(Has(u, "Alumina 7")) << u;
  EXPECT_TRUE(Has(l, "Alumina 7 edited")) << l;
  EXPECT_FALSE(Has(l, "Zirconia 3")) << l;
}

// The static-chemisorption form: the same boxes for headings, log and set-up;
// the set-up brings the degas conditions, whose labels go with the headings;
// the conditions' own tables bring the target pressures; the collected data
// come as measured (times, quantities dosed) or as reduced (volumes adsorbed).
TEST_F(GasAdsExportEndToEnd, StaticChemisorptionExportFollowsEachBox) {
  const std::string chemi = data + "/platinum.SMP";
  {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Chemi"));
    std::unique_ptr<CChemStatSample> s(
        static_cast<CChemStatSample*>(CreateChemStatSample(CFileSpec::FromNative(chemi), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->GetSampleInfo()->SetDescription(CStr(u"Platinum on alumina 3"));
    s->GetChemStatSampleInfo()->GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    std::istringstream in("Pressure (mmHg)\tQuantity (cm3/g STP)\n20\t0.41\n60\t0.52\n120\t0.58\n200\t0.61\n");
    {
      CLogQuietScope quiet;
      ASSERT_EQ(s->GetChemStatCollectedData()->ImportPointsText(in, CStr(u"points")), 0);
    }
    s->SetStatus(SampleStatus(1));
    if (std::shared_ptr<CSampleLog> log = s->GetSampleLog()) {
      CTimeDate when;
      when.SetNow();
      log->AddEntry(when, CStr::FromUtf8(kLogEntry));
    }
    ASSERT_NE(s->SaveAs(CFileSpec()), 0);
    s.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  const std::string info = zadtest::Text(1821), conditions = zadtest::Text(1835);
  // Column titles, which the text file wraps over lines.
  const std::string started = "Analysis started", dosed = "dosed", adsorbed = "adsorbed";
  const std::string targets = "Target Pressures";  // the target-pressure table's title
  // Labels of the analysis gas's and the report options' tables.
  const std::string manifold = zadtest::Text(3206), fillerRod = zadtest::Text(CChemStatReportOptions::IDS_FILLER_ROD);
  // The degas conditions' heading (also their new record's name, so it
  // stays without headings) and a label of their evacuation rows: the
  // program's model degasses, so the set-up brings them.
  const std::string degas = zadtest::Text(8323), evacuation = zadtest::Text(8341);
  const char* const kMeasured = "Collected data: times, free space, quantities dosed";
  const char* const kReduced = "Collected data: quantities adsorbed (reduced)";
  const SCase cases[] = {
      {"set-up", 0, {{kHeadings, true}, {kSetup, true}},
       {info, conditions, "Platinum on alumina 3", manifold, fillerRod, degas, evacuation},
       {targets, kLogEntry, started, adsorbed}},
      {"set-up with targets", 0, {{kHeadings, true}, {kSetup, true}, {kOwnTables, true}}, {conditions, targets}, {started}},
      {"log", 0, {{kHeadings, true}, {kLog, true}}, {kLogEntry}, {"Platinum on alumina 3", started}},
      {"measured", 0, {{kHeadings, true}, {kMeasured, true}}, {started, dosed}, {adsorbed, "Platinum on alumina 3"}},
      {"reduced", 0, {{kHeadings, true}, {kReduced, true}}, {adsorbed}, {started, dosed}},
      {"all but headings", 0x3f, {{kHeadings, false}}, {"Platinum on alumina 3", kLogEntry},
       {info, conditions, manifold, fillerRod, evacuation}},
  };
  for (const SCase& c : cases) Check(chemi, c);
}


// A static-chemisorption conditions file exported alone: the form opens with
// the headings and the conditions' own tables ticked; unticked, the headings
// box takes the labels of every table with it, the analysis gas's too, and
// the own-tables box the target pressures, while the values stay.
TEST_F(GasAdsExportEndToEnd, StaticChemisorptionConditionsAloneFollowTheirBoxes) {
  const std::string conditions = data + "/pulse.ANC";
  {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CAnalysisConditions::kTypeId, CStr(u"Zadoravo Chemi"));
    {
      CAnalysisConditions c(CFileSpec::FromNative(conditions), HRX_EDIT);
      c.Reset();
      c.description = CStr(u"Pulse at 35 C");
      ASSERT_TRUE(c.analysisAdsorptive);
      c.analysisAdsorptive->SetDescription(CStr(u"Carbon monoxide"));
      c.analysisAdsorptive->SetMnemonic(CStr(u"CO"));
      ASSERT_NE(c.SaveAs(CFileSpec()), 0);
    }
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  const std::string evacuation = zadtest::Text(CAnalysisConditions::IDS_REPORT_EVACUATION);
  const std::string gasLabel = zadtest::Text(3203), manifold = zadtest::Text(3206), area = zadtest::Text(3210);
  const std::string gas = "Carbon monoxide (CO)";
  const std::string targets = "Target Pressures";
  const SCase cases[] = {
      {"as the form opens", 0, {}, {"Pulse at 35 C", evacuation, gas, gasLabel, manifold, area, targets}, {}},
      {"without own tables", 0, {{kOwnTables, false}}, {"Pulse at 35 C", gas, manifold}, {targets}},
      {"without headings", 0x3f, {{kHeadings, false}}, {"Pulse at 35 C", gas}, {evacuation, gasLabel, manifold, area, targets}},
      {"neither", 0, {{kHeadings, false}, {kOwnTables, false}}, {"Pulse at 35 C", gas}, {evacuation, manifold, targets}},
  };
  for (const SCase& c : cases) Check(conditions, c);
}
