#include "pycnometry/netimport/ui/UpdateDlg.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/netimport/RestJson.h"
#include "pycnometry/netimport/ui/ResultImportCommand.h"
#include "pycnometry/netimport/ui/WarningsDlg.h"
#include "tests/LoopbackHttpServer.h"

using NRestImport::CUpdateDlg;
using plat::testing::UiHarness;
using zadtest::CLoopbackHttpServer;

namespace {

constexpr unsigned kCommand = 50001;
const char* kInstruments = "/rest/api-v1/instruments_with_results/";
const char* kResultList = "/rest/api-v1/get_results_between/*";
const char* kResult = "/rest/api-v1/get_zadoravo_result/?model=Zeze&serial=1042&result_id=";

std::string Fixture() {
  std::string s;
  plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", s);
  return s;
}

// The fixture started at another time (and another name).
std::string ResultAt(uint32_t start, const char* name) {
  rapidjson::Document d;
  d.Parse(Fixture().c_str());
  rapidjson::Pointer("/start_time").Set(d, start);
  rapidjson::Pointer("/name").Set(d, name);
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

std::string Listing(const char* serial) {
  return std::string(R"({"instruments":[{"model":"Zeze","serial":")") + serial + R"(","first":1,"last":3}]})";
}

const char* kThreeResults =
    R"({"results":[{"id":1,"start_time":1700000000},{"id":2,"start_time":1700003600},{"id":3,"start_time":1700007200}]})";

std::vector<std::string> SampleNames(const std::string& folder) {
  std::vector<std::string> all, out;
  plat::ListDir(folder, all);
  for (const auto& n : all)
    if (n.rfind("VQXDIR.DB3", 0) != 0) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

class UpdateDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo"));
    plat::MakeDirs(Imports());
    settingsFile = CFileSpec::FromNative(dir.File("import-instrument.dat"));
    NRestImport::SetupDownload(kCommand, settingsFile, NRestImport::SupportedModels(), menu, nullptr);
  }
  void TearDown() override {
    if (CUpdateDlg* d = NRestImport::GetOpenImportDialog()) d->DestroyWindow();
    for (int i = 0; i < 3; ++i) ui.Process();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  std::string Imports() const { return dir.File("imports"); }
  CStr ImportsFolder() const { return CFileSpec::FromNative(Imports() + "/").GetFolder(); }

  // The settings the user left last time: the folder and the addresses.
  void Settle(const std::vector<std::string>& addresses) {
    NRestImport::CStatusData s;
    s.folder = ImportsFolder();
    for (const auto& a : addresses) s.addresses.push_back(CStr::FromUtf8(a));
    ASSERT_TRUE(NRestImport::WriteStatusDataFile(settingsFile, s));
  }
  CUpdateDlg* Open() {
    menu.FireCommand(nullptr, kCommand);
    CUpdateDlg* d = NRestImport::GetOpenImportDialog();
    if (d) ui.Show(*d);
    return d;
  }
  // Start clicked; the events handled until the run's end has arrived.
  bool Run(CUpdateDlg& d, std::function<void()> whileRunning = nullptr) {
    ui.Click(d, NRestImport::IDC_IMPORT_START);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool once = false;
    while (d.IsRunning() && std::chrono::steady_clock::now() < until) {
      ui.Process();
      if (whileRunning && !once) {
        once = true;
        whileRunning();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ui.Process();
    return !d.IsRunning();
  }
  int Warnings(CUpdateDlg& d) {
    NRestImport::CWarningsDlg* w = d.GetWarningsDialog();
    if (!w || !w->Exists()) return 0;
    const std::u16string heading = ui.Text(*w, NRestImport::IDC_IMPORT_STATUS);
    return std::stoi(CStr(heading.substr(heading.rfind(u' ') + 1)).ToUtf8());
  }

  UiHarness ui;
  plat::testing::TempDir dir;
  CQdMenu menu;
  CFileSpec settingsFile;
};

}  // namespace

TEST_F(UpdateDlgTest, TwoAddressesOneUnreachableThreeResultsOneOnDisk) {
  CLoopbackHttpServer server;
  server.Json(kInstruments, Listing("1042"));
  server.Json(kResultList, kThreeResults);
  server.Json(std::string(kResult) + "1", ResultAt(1700000000, "first"));
  server.Json(std::string(kResult) + "2", ResultAt(1700003600, "second"));
  server.Json(std::string(kResult) + "3", ResultAt(1700007200, "third"));
  int closedPort = 0;
  {
    CLoopbackHttpServer gone;
    closedPort = gone.Port();
  }
  Settle({"127.0.0.1:" + std::to_string(closedPort), server.Address()});
  // Result 1 was imported by an earlier run.
  {
    NRestImport::CStatusData s;
    s.folder = ImportsFolder();
    NRestImport::SResultPayload p{CStr(u"Zeze"), CStr(u"1042"), 1, ResultAt(1700000000, "first")};
    ASSERT_EQ(NRestImport::CreateSampleFromResult(s, p, NRestImport::SupportedModels()).outcome,
              NRestImport::ESampleOutcome::kWritten);
  }
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  EXPECT_TRUE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  EXPECT_FALSE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_STOP));
  ASSERT_TRUE(Run(*d));
  // The two results not imported before, counted.
  EXPECT_EQ(ui.Text(*d, NRestImport::IDC_IMPORT_STATUS), FormatTextWith(CStr(24141u), 2).Std());
  EXPECT_EQ(SampleNames(Imports()).size(), 3u);
  EXPECT_EQ(server.CountRequests(std::string(kResult) + "1"), 0u);
  EXPECT_EQ(server.CountRequests(std::string(kResult) + "2"), 1u);
  EXPECT_EQ(Warnings(*d), 1);
  const std::string joined = d->GetWarningsDialog() ? d->GetWarningsDialog()->GetJoinedText().ToUtf8() : "";
  EXPECT_TRUE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  EXPECT_TRUE(ui.IsEnabled(*d, plat::IDCANCEL));
  if (NRestImport::CWarningsDlg* w = d->GetWarningsDialog()) {
    ui.Click(*w, plat::IDOK);
    EXPECT_NE(w->GetJoinedText().ToUtf8().find(std::to_string(closedPort)), std::string::npos)
        << w->GetJoinedText().ToUtf8();
  }
  // The new samples carry the instrument's identity and open whole.
  for (const std::string& name : SampleNames(Imports())) {
    const CFileSpec spec = CFileSpec::FromNative(Imports() + "/" + name);
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(spec, HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << name;
    EXPECT_EQ(s->GetPycCollectedData()->GetCycleCount(), 3u);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(13), CStr(u"Zeze"));
    EXPECT_EQ(f.GetAttribute(14), CStr(u"1042"));
  }

  // A second run asks only for the lists: everything is on disk.
  const size_t before = server.Requests().size();
  ASSERT_TRUE(Run(*d));
  EXPECT_EQ(SampleNames(Imports()).size(), 3u);
  EXPECT_EQ(server.CountRequests("/rest/api-v1/get_zadoravo_result/"), 2u);
  EXPECT_EQ(server.Requests().size(), before + 2);
}

TEST_F(UpdateDlgTest, BadPeersGiveOneWarningEachAndWriteNothingOutsideTheFolder) {
  std::string shortArrays = ResultAt(1700000000, "short");
  {
    rapidjson::Document doc;
    doc.Parse(shortArrays.c_str());
    rapidjson::Pointer("/expansion/num").Set(doc, 9);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    doc.Accept(w);
    shortArrays = b.GetString();
  }
  using Mode = CLoopbackHttpServer::EMode;
  struct Case {
    const char* what;
    const char* serial;
    CLoopbackHttpServer::SRoute result;
    int warnings;
    size_t files;
  } cases[] = {
      {"short arrays", "1042", {200, shortArrays}, 1, 0},
      {"a serial that climbs out", "../../x", {200, ResultAt(1700000000, "climb")}, 0, 1},
      {"a 404 page", "1042", {404, "<html><body>Not Found</body></html>", Mode::kNormal, 0, "text/html"}, 1, 0},
      {"a 500 with JSON", "1042", {500, R"({"state":"error"})"}, 1, 0},
      {"a body past the cap", "1042", {200, std::string(9u << 20, ' ')}, 1, 0},
      {"malformed JSON", "1042", {200, R"({"state": "finished", )"}, 1, 0},
      {"closed mid-body", "1042", {200, ResultAt(1700000000, "cut"), Mode::kCloseMidBody}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::TempDir clean;
    CLoopbackHttpServer server;
    server.Json(kInstruments, Listing(c.serial));
    server.Json(kResultList, R"({"results":[{"id":1,"start_time":1700000000}]})");
    server.Route("/rest/api-v1/get_zadoravo_result/*", c.result);
    Settle({server.Address()});
    CUpdateDlg* d = Open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(Run(*d));
    EXPECT_EQ(Warnings(*d), c.warnings);
    // A refused document names the instrument and the result; a failed
    // request names the address asked.
    if (c.warnings) {
      NRestImport::CWarningsDlg* w = d->GetWarningsDialog();
      ASSERT_TRUE(w);
      ui.Click(*w, plat::IDOK);
      const std::string text = w->GetJoinedText().ToUtf8();
      if (std::string(c.what) == "short arrays") EXPECT_NE(text.find("result 1 of instrument Zeze 1042"), std::string::npos) << text;
      else EXPECT_NE(text.find("http://" + server.Address()), std::string::npos) << text;
    }
    const auto names = SampleNames(Imports());
    EXPECT_EQ(names.size(), c.files);
    for (const auto& n : names) EXPECT_EQ(n.find(".partial"), std::string::npos) << n;
    std::vector<std::string> top;
    plat::ListDir(dir.Path(), top);
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"import-instrument.dat", "imports"}));
    // The serial went into the request encoded, never as a path.
    if (std::string(c.serial) == "../../x") {
      EXPECT_EQ(server.CountRequests("/rest/api-v1/get_zadoravo_result/?model=Zeze&serial=..%2F..%2Fx&result_id=1"), 1u);
    }
    d->DestroyWindow();
    for (int i = 0; i < 3; ++i) ui.Process();
    for (const auto& n : SampleNames(Imports())) plat::RemoveFile(Imports() + "/" + n);
  }
}

// Integers of a result beyond their fields (2^32 and more, below the
// field's range), served over HTTP: each result is refused with one warning
// naming it, and no sample is written; a count or cycle is never its low 32
// bits.
TEST_F(UpdateDlgTest, AResultWithAnIntegerPastItsFieldIsRefusedWithOneWarning) {
  struct Case {
    const char* pointer;
    const char* value;
  } cases[] = {
      {"/equilibration_set/0/cycle", "4294967296"},        // would be cycle 0
      {"/equilibration_set/0/cycle", "4294967297"},        // would be cycle 1
      {"/equilibration_set/1/num_points", "4294967298"},   // would keep 2 of 4
      {"/expansion/num", "4294967299"},                    // would be 3 cycles
      {"/equilibration_set/1/cycle", "-1"},
      {"/parameters/num_purges", "4294967301"},
  };
  CLoopbackHttpServer server;
  server.Json(kInstruments, R"({"instruments":[{"model":"Zeze","serial":"1042","first":1,"last":6}]})");
  std::string list = R"({"results":[)";
  int id = 0;
  for (const Case& c : cases) {
    ++id;
    rapidjson::Document d;
    d.Parse(ResultAt(1700000000 + 3600 * id, "wide").c_str());
    rapidjson::Document v(&d.GetAllocator());
    v.Parse(c.value);
    rapidjson::Pointer(c.pointer).Set(d, v);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    server.Json(std::string(kResult) + std::to_string(id), b.GetString());
    list += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
            R"(,"start_time":)" + std::to_string(1700000000 + 3600 * id) + "}";
  }
  server.Json(kResultList, list + "]}");
  Settle({server.Address()});
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  ASSERT_TRUE(Run(*d));
  EXPECT_EQ(server.CountRequests("/rest/api-v1/get_zadoravo_result/"), std::size(cases));
  EXPECT_EQ(Warnings(*d), static_cast<int>(std::size(cases)));
  NRestImport::CWarningsDlg* w = d->GetWarningsDialog();
  ASSERT_TRUE(w);
  ui.Click(*w, plat::IDOK);
  const std::string text = w->GetJoinedText().ToUtf8();
  for (size_t i = 1; i <= std::size(cases); ++i)
    EXPECT_NE(text.find("result " + std::to_string(i) + " of instrument Zeze 1042"), std::string::npos)
        << cases[i - 1].pointer << "\n" << text;
  EXPECT_TRUE(SampleNames(Imports()).empty());
}

// What the instrument cannot have sent is named and left; a second result
// that would take the file of the first is named too.
TEST_F(UpdateDlgTest, OutOfRangeEntriesAndASecondResultOfTheSameNameAreNamed) {
  CLoopbackHttpServer server;
  server.Json(kInstruments, Listing("1042"));
  server.Json(kResultList, R"({"results":[{"id":-7,"start_time":1700000000},{"id":5,"start_time":99999999999},)"
                           R"({"id":2,"start_time":1700003600},{"id":3,"start_time":1700003600}]})");
  server.Json(std::string(kResult) + "2", ResultAt(1700003600, "twin"));
  std::string other = ResultAt(1700003600, "twin");
  other.replace(other.find("\"mass\":2.5"), 10, "\"mass\":3.5");
  server.Json(std::string(kResult) + "3", other);
  Settle({server.Address()});
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  ASSERT_TRUE(Run(*d));
  EXPECT_EQ(SampleNames(Imports()).size(), 1u);
  EXPECT_EQ(server.CountRequests("/rest/api-v1/get_zadoravo_result/"), 2u);
  EXPECT_EQ(server.CountRequests(std::string(kResult) + "4294967289"), 0u);
  EXPECT_EQ(Warnings(*d), 3);
  NRestImport::CWarningsDlg* w = d->GetWarningsDialog();
  ASSERT_TRUE(w);
  ui.Click(*w, plat::IDOK);
  const std::string text = w->GetJoinedText().ToUtf8();
  EXPECT_NE(text.find("result -7 of instrument Zeze 1042"), std::string::npos) << text;
  EXPECT_NE(text.find("result 5 of instrument Zeze 1042"), std::string::npos) << text;
  EXPECT_NE(text.find("result 3 of instrument Zeze 1042"), std::string::npos) << text;
  EXPECT_NE(text.find("twin"), std::string::npos) << text;
}

// The folder the user typed is made by the import when it is new.
TEST_F(UpdateDlgTest, ANewDestinationFolderIsCreatedByTheImport) {
  CLoopbackHttpServer server;
  server.Json(kInstruments, Listing("1042"));
  server.Json(kResultList, R"({"results":[{"id":1,"start_time":1700000000}]})");
  server.Json(std::string(kResult) + "1", ResultAt(1700000000, "first"));
  const std::string fresh = dir.File("new");
  {
    NRestImport::CStatusData s;
    s.folder = CFileSpec::FromNative(fresh + "/").GetFolder();
    s.addresses.push_back(CStr::FromUtf8(server.Address()));
    ASSERT_TRUE(NRestImport::WriteStatusDataFile(settingsFile, s));
  }
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  EXPECT_TRUE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  ASSERT_TRUE(Run(*d));
  EXPECT_EQ(SampleNames(fresh).size(), 1u);
}

TEST_F(UpdateDlgTest, StopOnASilentInstrumentEndsTheRunWithoutWaiting) {
  CLoopbackHttpServer server;
  server.Route(kInstruments, {200, Listing("1042"), CLoopbackHttpServer::EMode::kSilent, 30000});
  Settle({server.Address()});
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  const auto t0 = std::chrono::steady_clock::now();
  bool stopGreyed = false;
  ASSERT_TRUE(Run(*d, [&] {
    // The request is in flight: the dialog answers, names the instrument
    // being asked, and Close waits for the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ui.Process();
    EXPECT_EQ(CStr(ui.Text(*d, NRestImport::IDC_IMPORT_STATUS)).ToUtf8(), "http://" + server.Address());
    EXPECT_FALSE(ui.IsEnabled(*d, plat::IDCANCEL));
    ui.Click(*d, NRestImport::IDC_IMPORT_STOP);
    stopGreyed = !ui.IsEnabled(*d, NRestImport::IDC_IMPORT_STOP);
  }));
  EXPECT_TRUE(stopGreyed);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  EXPECT_EQ(ui.Text(*d, NRestImport::IDC_IMPORT_STATUS), FormatTextWith(CStr(24142u), 0).Std());
  EXPECT_EQ(Warnings(*d), 0);
}

TEST_F(UpdateDlgTest, TheAddressListAndTheMenuCommand) {
  Settle({});
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  EXPECT_FALSE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  ui.Type(*d, NRestImport::IDC_IMPORT_ADDRESS, u"   ");
  ui.Click(*d, NRestImport::IDC_IMPORT_ADD);
  EXPECT_TRUE(d->GetSettings().addresses.empty());
  EXPECT_TRUE(ui.Text(*d, NRestImport::IDC_IMPORT_ADDRESS).empty());
  for (int i = 0; i < 2; ++i) {
    ui.Type(*d, NRestImport::IDC_IMPORT_ADDRESS, u"10.0.0.5:8080");
    ui.Click(*d, NRestImport::IDC_IMPORT_ADD);
  }
  EXPECT_EQ(d->GetSettings().addresses, (std::vector<CStr>{CStr(u"10.0.0.5:8080"), CStr(u"10.0.0.5:8080")}));
  EXPECT_TRUE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  EXPECT_FALSE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_REMOVE));
  for (int i = 0; i < 2; ++i) {
    ui.SelectListItem(*d, NRestImport::IDC_IMPORT_LIST, 0);
    EXPECT_TRUE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_REMOVE));
    ui.Click(*d, NRestImport::IDC_IMPORT_REMOVE);
  }
  EXPECT_TRUE(d->GetSettings().addresses.empty());
  EXPECT_FALSE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  // The command again raises the open dialog instead of a second one.
  EXPECT_EQ(Open(), d);
}

TEST_F(UpdateDlgTest, SettingsThatCannotBeSavedAreReported) {
  // A folder where the file should be: no one can write the file there.
  plat::MakeDirs(dir.File("taken.dat"));
  settingsFile = CFileSpec::FromNative(dir.File("taken.dat"));
  NRestImport::SetupDownload(kCommand, settingsFile, NRestImport::SupportedModels(), menu, nullptr);
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  ui.Type(*d, NRestImport::IDC_IMPORT_FOLDER, ImportsFolder().Std());
  ui.Type(*d, NRestImport::IDC_IMPORT_ADDRESS, u"127.0.0.1:1");
  ui.Click(*d, NRestImport::IDC_IMPORT_ADD);
  ASSERT_TRUE(ui.IsEnabled(*d, NRestImport::IDC_IMPORT_START));
  {
    CLogQuietScope quiet;
    ASSERT_TRUE(Run(*d));
  }
  bool reported = false;
  for (const SLogEntry& e : LogStartupQueue())
    if (e.text.Find(CStr(u"import settings")) >= 0) reported = true;
  EXPECT_TRUE(reported);
}

TEST_F(UpdateDlgTest, ARunKeepsTwoHundredWarningsAndCountsThemAll) {
  int closedPort = 0;
  {
    CLoopbackHttpServer gone;
    closedPort = gone.Port();
  }
  Settle(std::vector<std::string>(205, "127.0.0.1:" + std::to_string(closedPort)));
  CUpdateDlg* d = Open();
  ASSERT_TRUE(d);
  ASSERT_TRUE(Run(*d));
  EXPECT_EQ(Warnings(*d), 205);
  NRestImport::CWarningsDlg* w = d->GetWarningsDialog();
  ASSERT_TRUE(w);
  ui.Click(*w, plat::IDOK);
  const std::string text = w->GetJoinedText().ToUtf8();
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 201u);
  EXPECT_NE(text.rfind("...\r\n"), std::string::npos);
  EXPECT_EQ(text.rfind("...\r\n"), text.size() - 5);
  // The next run starts afresh.
  Settle({"127.0.0.1:" + std::to_string(closedPort)});
  d->DestroyWindow();
  for (int i = 0; i < 3; ++i) ui.Process();
  d = Open();
  ASSERT_TRUE(d);
  ASSERT_TRUE(Run(*d));
  EXPECT_EQ(Warnings(*d), 1);
}
