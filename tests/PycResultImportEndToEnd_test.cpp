// The result import of networked pycnometers in the real program, driven by
// its script: File > Import Instrument Results opens the dialog; the user
// picks the destination folder, adds two instrument addresses (the first
// unreachable, the second a server on 127.0.0.1 holding three results, one
// of them imported before) and starts the run. Two new samples appear in
// the folder (its attribute cache names them), the warnings dialog counts
// the one unreachable instrument, a second run imports nothing, and a new
// sample opens with File > Open and reports.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/FileSpec.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/SubsetTypeIds.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycEquilReport.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/netimport/ResultSample.h"
#include "pycnometry/netimport/StatusData.h"
#include "pycnometry/netimport/UpdateManager.h"
#include "tests/LoopbackHttpServer.h"
#include "tests/ProgramSandbox.h"

using zadtest::CLoopbackHttpServer;
using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string ResultAt(uint32_t start, const char* name) {
  std::string text;
  plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", text);
  rapidjson::Document d;
  d.Parse(text.c_str());
  rapidjson::Pointer("/start_time").Set(d, start);
  rapidjson::Pointer("/name").Set(d, name);
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

// file name -> (attribute id -> value) from the folder's attribute cache.
std::map<std::string, std::map<int, std::string>> CachedAttributes(const std::string& folder) {
  std::map<std::string, std::map<int, std::string>> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder + "/VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT FileName, AttributeID, Value FROM Attributes", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out[name ? name : ""][sqlite3_column_int(st, 1)] = value ? value : "";
      }
      sqlite3_finalize(st);
    }
  }
  sqlite3_close(db);
  return out;
}

std::vector<std::string> Samples(const std::string& folder) {
  std::vector<std::string> all, out;
  plat::ListDir(folder, all);
  for (const auto& n : all)
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".SMP") == 0) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectEveryStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "no dialog", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

void KeepPicture(CProgramSandbox& box, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
}

// One result served on 127.0.0.1 and imported by the program into the
// samples folder; the path of the sample written, empty when none was.
std::string ImportOneResult(CProgramSandbox& box, const std::string& document) {
  CLoopbackHttpServer server;
  server.Json("/rest/api-v1/instruments_with_results/",
              R"({"instruments":[{"model":"Zeze","serial":"5","first":1,"last":1}]})");
  server.Json("/rest/api-v1/get_results_between/?model=Zeze&serial=5&first_id=1&last_id=1",
              R"({"results":[{"id":1,"start_time":1700000000}]})");
  server.Json("/rest/api-v1/get_zadoravo_result/?model=Zeze&serial=5&result_id=1", document);
  const CStr folder = CFileSpec::FromNative(box.Data() + "/").GetFolder();
  const std::string importFile = box.File("import.out");
  const int code = CProgramSandbox::Wait(box.Start("command 50001\nimportdialog type 103 " + folder.ToUtf8() +
                                                       "\nimportdialog type 104 " + server.Address() +
                                                       "\nimportdialog press 105\nimportdialog press 108\nimportdone"
                                                       "\nimportdialog read 100\nimportdialog press 2\nclose\n",
                                                   importFile),
                                         120);
  EXPECT_EQ(code, 0) << Slurp(importFile);
  // The count reads right for a single analysis too.
  EXPECT_NE(Slurp(importFile).find("text: Import finished: new analyses imported: 1."), std::string::npos)
      << Slurp(importFile);
  const std::vector<std::string> samples = Samples(box.Data());
  EXPECT_EQ(samples.size(), 1u) << Slurp(importFile);
  return samples.size() == 1 ? box.Data() + "/" + samples.front() : std::string();
}

// The fixture result with no resin density, as an instrument sends it for a
// powder.
std::string PowderResult() {
  std::string text;
  EXPECT_EQ(plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", text), 0);
  rapidjson::Document d;
  d.Parse(text.c_str());
  rapidjson::Pointer("/parameters/resin_density").Set(d, 0.0);
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

}  // namespace

TEST(PycResultImportEndToEnd, NewResultsBecomeSamplesThatOpenAndASecondRunSkipsThem) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  CLoopbackHttpServer server;
  server.Json("/rest/api-v1/instruments_with_results/",
              R"({"instruments":[{"model":"Zeze","serial":"1042","first":1,"last":3}]})");
  server.Json("/rest/api-v1/get_results_between/?model=Zeze&serial=1042&first_id=1&last_id=3",
              R"({"results":[{"id":1,"start_time":1700000000},{"id":2,"start_time":1700003600},)"
              R"({"id":3,"start_time":1700007200}]})");
  const std::string result = "/rest/api-v1/get_zadoravo_result/?model=Zeze&serial=1042&result_id=";
  server.Json(result + "1", ResultAt(1700000000, "Quartz A"));
  server.Json(result + "2", ResultAt(1700003600, "Quartz B"));
  server.Json(result + "3", ResultAt(1700007200, "Quartz C"));
  int closedPort = 0;
  {
    CLoopbackHttpServer gone;
    closedPort = gone.Port();
  }
  // Result 1 came in with an earlier import.
  const CStr folder = CFileSpec::FromNative(box.Data() + "/").GetFolder();
  {
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo"));
    NRestImport::CStatusData s;
    s.folder = folder;
    const NRestImport::SResultPayload p{CStr(u"Zeze"), CStr(u"1042"), 1, ResultAt(1700000000, "Quartz A")};
    ASSERT_EQ(NRestImport::CreateSampleFromResult(s, p, NRestImport::SupportedModels()).outcome,
              NRestImport::ESampleOutcome::kWritten);
    CFileManager::Destroy();
  }
  ASSERT_EQ(Samples(box.Data()).size(), 1u);

  const std::string dialogPng = box.File("import.png"), warningsPng = box.File("import-warnings.png");
  const std::string script = "command 50001\nimportdialog type 103 " + folder.ToUtf8() +
                             "\nimportdialog type 104 127.0.0.1:" + std::to_string(closedPort) +
                             "\nimportdialog press 105\nimportdialog type 104 " + server.Address() +
                             "\nimportdialog press 105\nimportdialog read 106\nimportdialog press 108\nimportdone"
                             "\nimportdialog read 100\nimportdialog grab " + dialogPng +
                             "\nimportwarnings read 100\nimportwarnings grab " + warningsPng +
                             "\nimportwarnings press 2\nimportdialog press 108\nimportdone\nimportdialog read 100"
                             "\nimportdialog press 2\nclose\n";
  const std::string outFile = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, outFile), 120), 0) << Slurp(outFile) << Slurp(outFile + ".err");
  const std::string out = Slurp(outFile);
  ExpectEveryStepTaken(out);
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
  EXPECT_NE(out.find("entries: [ ] " + closed + "; [ ] " + server.Address()), std::string::npos) << out;
  // The first run says how many it imported; the second that nothing was new.
  EXPECT_NE(out.find("read: 100 | enabled | text: Import finished: new analyses imported: 2."), std::string::npos) << out;
  EXPECT_NE(out.find("read: 100 | enabled | text: " + zadtest::Text(24149)), std::string::npos) << out;
  EXPECT_NE(out.find("read: 100 | enabled | text: Warnings of the last import: 1"), std::string::npos) << out;
  KeepPicture(box, "import.png");
  KeepPicture(box, "import-warnings.png");

  // Two new samples, named by instrument, start time and sample name, and
  // marked in the folder's cache as the next run compares them.
  const std::vector<std::string> samples = Samples(box.Data());
  ASSERT_EQ(samples.size(), 3u) << out;
  const auto cache = CachedAttributes(box.Data());
  std::set<std::string> starts;
  for (const std::string& name : samples) {
    ASSERT_EQ(cache.count(name), 1u) << name;
    const auto& a = cache.at(name);
    EXPECT_EQ(a.at(13), "Zeze");
    EXPECT_EQ(a.at(14), "1042");
    EXPECT_EQ(a.at(8), "Zeze");
    starts.insert(a.at(12));
    EXPECT_EQ(name.rfind("Zeze - 1042 - ", 0), 0u) << name;
  }
  EXPECT_EQ(starts, (std::set<std::string>{"1700000000", "1700003600", "1700007200"}));
  // Result 1 was never fetched, the second run fetched nothing.
  EXPECT_EQ(server.CountRequests(result + "1"), 0u);
  EXPECT_EQ(server.CountRequests(result), 2u);
  EXPECT_EQ(server.CountRequests("/rest/api-v1/instruments_with_results/"), 2u);

  // A new sample opens from the folder and reports.
  std::string quartzB;
  for (const auto& n : samples)
    if (n.find("Quartz B") != std::string::npos) quartzB = box.Data() + "/" + n;
  ASSERT_FALSE(quartzB.empty());
  const std::string screen = box.File("report.txt");
  const std::string openFile = box.File("open.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + quartzB + "\nwindow\nread 1012\nclick 1428\nreportshown\nreporttext " +
                                                screen + "\nclose\n",
                                            openFile),
                                  120),
            0)
      << Slurp(openFile) << Slurp(openFile + ".err");
  const std::string opened = Slurp(openFile);
  ExpectEveryStepTaken(opened);
  EXPECT_NE(opened.find("read: 1012 | enabled | text: Quartz B"), std::string::npos) << opened;
  EXPECT_NE(opened.find("reportshown:"), std::string::npos) << opened;
  EXPECT_NE(Slurp(screen).find("Quartz B"), std::string::npos) << Slurp(screen);
}

// The conditions of an imported sample are the record of its analysis. The
// instrument sends values no new entry could take (no P2 cycles with P2
// recording off, run precision with three cycles, no resin density for a
// powder); opening the sample's pages, ticking a report and saving leaves
// them as sent, and the sample log names no change the user did not make.
TEST(PycResultImportEndToEnd, AnImportedSamplesConditionsStayAsTheInstrumentSentThem) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = ImportOneResult(box, PowderResult());
  ASSERT_FALSE(sample.empty());

  const std::string editFile = box.File("edit.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview Edit\ntab Analysis Conditions\nread 135\n"
                                                "read 138\nread 121\ntab Report Options\ncheck 1221 " +
                                                zadtest::Text(3313) + " on\ncommand 1002\nwindow\nclose\n",
                                            editFile),
                                  120),
            0)
      << Slurp(editFile) << Slurp(editFile + ".err");
  const std::string out = Slurp(editFile);
  ExpectEveryStepTaken(out);
  // Shown as stored, and locked.
  EXPECT_NE(out.find("read: 135 | greyed | text: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 138 | greyed | text: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 121 | greyed | on"), std::string::npos) << out;
  EXPECT_NE(out.find("save: off"), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const NPyc::SAnalCondZiriData& c = s->GetAnalysisCond()->Data();
    EXPECT_EQ(c.p2EquilibrationCycles, 0);
    EXPECT_EQ(c.p2EquilibrationPoints, 0);
    EXPECT_EQ(c.numCycles, 3);
    EXPECT_TRUE(c.useRunPrecision);
    EXPECT_DOUBLE_EQ(c.resinDensity, 0.0);
    // The tick was saved; nothing was logged as changed: the log holds the
    // import alone, with the cycles the instrument sent.
    std::vector<std::string> log;
    for (const auto& item : s->GetSampleLog()->GetItems()) log.push_back(item.GetText().ToUtf8());
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0].rfind("Imported 3 points from result ", 0), 0u) << log[0];
  }
  CFileManager::Destroy();
}

// A new sample takes its set-up over from an imported one. The values the
// instrument sent for what a new analysis does not use (no P2 cycles while
// P2 recording is off) are taken over as sent: the page shows them greyed,
// changes nothing the user did not touch, and the greyed fields do not stop
// the save; the user's new sample saves with them.
TEST(PycResultImportEndToEnd, ANewSampleTakingOverAnImportedSetUpKeepsItsUnusedValuesAsSent) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string imported = ImportOneResult(box, PowderResult());
  ASSERT_FALSE(imported.empty());
  const std::string mine = box.Data() + "/mine.SMP";
  const std::string editFile = box.File("take.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 1401\ncommand 1293\nwindow\nview Edit\nanswer " + imported +
                                                "\npress 1200\ntab Analysis Conditions\nread 135\nread 138\nread 131\n"
                                                "saveas " + mine + "\nclose\n",
                                            editFile),
                                  120),
            0)
      << Slurp(editFile) << Slurp(editFile + ".err");
  const std::string out = Slurp(editFile);
  ExpectEveryStepTaken(out);
  EXPECT_NE(out.find("read: 135 | greyed | text: 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 138 | greyed | text: 0\n"), std::string::npos) << out;
  // What the new analysis uses is taken as sent.
  EXPECT_NE(out.find("read: 131 | enabled | text: 4\n"), std::string::npos) << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(mine), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    const NPyc::SAnalCondZiriData& c = s->GetAnalysisCond()->Data();
    EXPECT_EQ(c.p2EquilibrationCycles, 0);
    EXPECT_EQ(c.p2EquilibrationPoints, 0);
    EXPECT_EQ(c.p1EquilibrationPoints, 4);
    EXPECT_FALSE(c.p2RecordEquilibration);
  }
  CFileManager::Destroy();
}

// What a lab reads of a network result: imported over HTTP, given a long
// comment and two user parameters, it reports them with its foam specimen's
// geometry on screen, in the PDF and in the spreadsheet; its fill-pressure
// page shows gauge pressures (the instrument's absolute readings less the
// run's starting pressure).
TEST(PycResultImportEndToEnd, ANetworkResultReportsItsCommentParametersGeometryAndGaugePressures) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = ImportOneResult(box, ResultAt(1700000000, "Foam block 9"));
  ASSERT_FALSE(sample.empty());
  std::string gauge0, gauge2;
  CFileManager::Create(CStr(u"Zadoravo"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    NPyc::CSampleInfoZiri& info = *s->GetPycSampleInfo();
    std::string comment = "Cut from the core of block 9.";
    for (int i = 1; i <= 7; ++i) comment += "\r\nNote " + std::to_string(i) + " of the operator on the specimen.";
    info.SetComment(CStr::FromUtf8(comment));
    info.UserParameters[0].Name = CStr(u"Sieve fraction");
    info.UserParameters[0].Value = 0.125;
    info.UserParameters[1].Name = CStr(u"Batch:");
    info.UserParameters[1].Value = 4711;
    info.UserParameters[0].DisplayFlag = info.UserParameters[1].DisplayFlag = 0;  // shown
    NPyc::CReportListStandard* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    for (uint16_t i = 0; i < list->GetCount(); ++i) {
      NPyc::CReportZiri* e = list->GetAt(i);
      if (!e) continue;
      if (i == NPyc::CReportListStandard::kOptions) e->SetEnabled(1);
      if (auto* equil = dynamic_cast<NPyc::CEquilReportDataEdit*>(e); equil && equil->quantity == 0) {
        equil->SetEnabled(1);
        equil->showTable = 1;
      }
    }
    // The fixture's first fill settled at 19.1, 19.3 and 19.5 with the run
    // starting at 0.01.
    const NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    ASSERT_TRUE(c.IsNetworkResult());
    gauge0 = NPyc::FillPressureFmt().Format(static_cast<double>(19.1f) - static_cast<double>(0.01f)).ToUtf8();
    gauge2 = NPyc::FillPressureFmt().Format(static_cast<double>(19.5f) - static_cast<double>(0.01f)).ToUtf8();
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();

  const std::string screen = box.File("network.txt"), pdf = box.File("network.PDF"), xls = box.File("network.XLS");
  const std::string runFile = box.File("network.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                                "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " +
                                                xls + "\nreportbutton 101\nwait " + xls + "\nclose\n",
                                            runFile),
                                  120),
            0)
      << Slurp(runFile) << Slurp(runFile + ".err");
  const std::string run = Slurp(runFile);
  ExpectEveryStepTaken(run);
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(c.value)\" '" + xls + "'");
  // The comment page, the user parameters, the material and the geometry
  // of the specimen (its volume and surface area as entered).
  for (const std::string& want :
       {zadtest::Text(3752), std::string("Note 7 of the operator on the specimen."), std::string("Sieve fraction:"),
        std::string("Batch:"), zadtest::Text(23151), zadtest::Text(23156), zadtest::Text(23161)}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
    EXPECT_NE(cells.find(want), std::string::npos) << "in the spreadsheet: " << want << "\n" << cells;
  }
  EXPECT_EQ(text.find("Batch::"), std::string::npos) << text;
  // Gauge pressures on the fill-pressure page.
  for (const std::string& want : {gauge0, gauge2}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  KeepPicture(box, "network.PDF");

  // The information page as the user sees it: the comment and the user
  // parameters of the result, kept as a picture for a look by hand.
  const std::string infoPng = box.File("network-info.png"), infoRun = box.File("network-info.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview 1\ngrab " + infoPng + "\nread 1117\nread 2184\nclose\n",
                                            infoRun),
                                  120),
            0)
      << Slurp(infoRun) << Slurp(infoRun + ".err");
  const std::string info = Slurp(infoRun);
  ExpectEveryStepTaken(info);
  EXPECT_NE(info.find("grab: saved " + infoPng), std::string::npos) << info;
  EXPECT_NE(info.find("Note 7 of the operator on the specimen."), std::string::npos) << info;
  EXPECT_NE(info.find("read: 2184 | enabled | text: Sieve fraction"), std::string::npos) << info;
  KeepPicture(box, "network-info.png");
}

// An instrument whose equilibration sets start at its second run: with First
// run left at 1 the page shows the runs it recorded, named after them, in
// the table and on the graph, whose x axis counts readings.
TEST(PycResultImportEndToEnd, EquilibrationSetsStartingAtTheSecondRunAreShown) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  rapidjson::Document d;
  d.Parse(ResultAt(1700000000, "Late sets").c_str());
  rapidjson::Document sets;
  sets.Parse(R"([{"cycle": 1, "which_equil": "1", "num_points": 3, "pressures": [19.21, 19.41, 19.61]},
                 {"cycle": 2, "which_equil": "1", "num_points": 3, "pressures": [19.23, 19.43, 19.63]}])");
  d["equilibration_set"].CopyFrom(sets, d.GetAllocator());
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  const std::string sample = ImportOneResult(box, b.GetString());
  ASSERT_FALSE(sample.empty());
  std::string first, last;
  CFileManager::Create(CStr(u"Zadoravo"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    NPyc::CReportListStandard* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    int equils = 0;
    for (uint16_t i = 0; i < list->GetCount(); ++i) {
      NPyc::CReportZiri* e = list->GetAt(i);
      if (!e) continue;
      e->SetEnabled(0);
      if (auto* equil = dynamic_cast<NPyc::CEquilReportDataEdit*>(e); equil && equil->quantity == 0) {
        equil->SetEnabled(1);
        equil->showTable = 1;
        equil->showGraph = 1;
        ASSERT_EQ(equil->firstCycle.GetValue(), 1);
        ++equils;
      }
    }
    ASSERT_EQ(equils, 1);
    // Gauge pressures: each reading less its run's starting pressure.
    first = NPyc::FillPressureFmt().Format(static_cast<double>(19.21f) - static_cast<double>(0.02f)).ToUtf8();
    last = NPyc::FillPressureFmt().Format(static_cast<double>(19.63f) - static_cast<double>(0.015f)).ToUtf8();
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();

  const std::string screen = box.File("late.txt"), runFile = box.File("late.out");
  ASSERT_EQ(CProgramSandbox::Wait(
                box.Start("open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n", runFile),
                120),
            0)
      << Slurp(runFile) << Slurp(runFile + ".err");
  ExpectEveryStepTaken(Slurp(runFile));
  const std::string text = Slurp(screen);
  EXPECT_EQ(text.find(zadtest::Text(1929)), std::string::npos) << text;
  EXPECT_EQ(text.find(zadtest::Text(23825)), std::string::npos) << text;
  for (const std::string& want : {first, last}) EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  // The graph: one curve per recorded run, named Run 2 and Run 3, plotted
  // against the reading index (no unit of time on that axis).
  const std::string run = zadtest::Text(23053);
  EXPECT_NE(text.find(run + " 2\n" + zadtest::Text(23839) + "\t"), std::string::npos) << text;
  EXPECT_NE(text.find(run + " 3\n" + zadtest::Text(23839) + "\t"), std::string::npos) << text;
  EXPECT_EQ(text.find(run + " 1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(zadtest::Text(23839) + " ("), std::string::npos) << text;
}

// The mass of an imported result corrected under a German locale and saved
// from the window's Save button: the sample's log has the change, with the
// instrument's mass and the corrected one.
TEST(PycResultImportEndToEnd, ACorrectedMassIsInTheSampleLogWithBothValues) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale on this system";
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = ImportOneResult(box, PowderResult());
  ASSERT_FALSE(sample.empty());
  box.SetLocale("de_DE.UTF-8");
  const std::string editFile = box.File("mass.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nread 1111\ntype 1111 0,6480\nclick 1422\nclose\n",
                                            editFile),
                                  120),
            0)
      << Slurp(editFile) << Slurp(editFile + ".err");
  const std::string out = Slurp(editFile);
  ExpectEveryStepTaken(out);
  const std::string shown = zadtest::ShownAfter(out, "read: 1111 | enabled | text: ");
  ASSERT_FALSE(shown.empty()) << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    std::vector<std::string> log;
    for (const auto& item : s->GetSampleLog()->GetItems()) log.push_back(item.GetText().ToUtf8());
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log) << out;
    EXPECT_NE(log[1].find(shown + " g"), std::string::npos) << log[1];
    EXPECT_NE(log[1].find("0,6480 g"), std::string::npos) << log[1];
  }
  CFileManager::Destroy();
}
