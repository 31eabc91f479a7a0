#include "reports/python/UserDefReportType.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "core/Meta.h"
#include "documents/DocumentShell.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/Stopwatch.h"
#include "reports/python/PyTestSupport.h"
#include "reports/python/ScriptApproval.h"
#include "services/IniSettings.h"

namespace {

using NPyTest::CIsothermScript;
using NPyTest::CMessagesReport;

// ---------------------------------------------------------------------------
// The script list record

std::string Bytes(CUDRScripts& list) {
  std::ostringstream os;
  EXPECT_TRUE(list.Save(os));
  return os.str();
}

void PutU32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutStr(std::string& s, const CStr& t) {
  std::ostringstream os;
  t.Write(os);
  s += os.str();
}

TEST(UDRScripts, CrcIsXmodem) {
  EXPECT_EQ(CCrc16().Update("123456789", 9, 0), 0x31C3);
}

TEST(UDRScripts, VersionOneReadsEveryEntryEnabledAndWritesVersionTwo) {
  std::string v1(1, '\x01');
  PutU32(v1, 2);
  PutU32(v1, 7);
  PutU32(v1, 3);
  PutStr(v1, CStr(u"alpha"));
  PutStr(v1, CStr(u"print(1)"));
  PutU32(v1, 6);
  PutStr(v1, CStr(u"beta"));
  PutStr(v1, CStr(u"print(2)"));
  CUDRScripts list;
  std::istringstream is(v1);
  ASSERT_TRUE(list.Load(is));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetEntries()[0].enabled, 1);
  EXPECT_EQ(list.GetEntries()[1].enabled, 1);
  EXPECT_EQ(list.GetScriptText(6), CStr(u"print(2)"));
  EXPECT_EQ(list.GetNextId(), 7);
  const std::string v2 = Bytes(list);
  EXPECT_EQ(v2[0], '\x02');
  EXPECT_EQ(v2.size(), v1.size() + 8);  // the two enabled fields
  CUDRScripts back;
  std::istringstream is2(v2);
  ASSERT_TRUE(back.Load(is2));
  EXPECT_EQ(back.GetScriptName(3), CStr(u"alpha"));
}

TEST(UDRScripts, DamagedRecordsFailAndLeaveTheListEmpty) {
  CUDRScripts good;
  good.Add(CStr(u"a"), CStr(u"x = 1"));
  const std::string bytes = Bytes(good);

  std::string eleven(1, '\x02');
  PutU32(eleven, 11);
  PutU32(eleven, 12);
  std::string truncated = bytes.substr(0, bytes.size() - 10);  // inside the text's CStr
  std::string version3 = bytes;
  version3[0] = '\x03';
  for (const std::string& bad : {eleven, truncated, version3}) {
    CUDRScripts list;
    list.Add(CStr(u"old"), CStr(u"y = 2"));
    std::istringstream is(bad);
    EXPECT_FALSE(list.Load(is));
    EXPECT_EQ(list.GetCount(), 0);
  }
}

TEST(UDRScripts, AddRemoveIdsAndWords) {
  CUDRScripts list(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list.Add(CStr(u"s"), CStr(u"vqx.report('bet')")), i + 1);
  EXPECT_EQ(list.Add(CStr(u"eleventh"), CStr()), 0);
  EXPECT_TRUE(list.Remove(4));
  EXPECT_FALSE(list.Remove(4));
  EXPECT_FALSE(list.Remove(0));
  EXPECT_EQ(list.Add(CStr(u"new"), CStr()), 11);  // ids are never reused
  EXPECT_TRUE(list.MentionsWord(1, CStr(u"bet")));
  EXPECT_FALSE(list.MentionsWord(1, CStr(u"be")));
  EXPECT_FALSE(list.MentionsWord(4, CStr(u"bet")));
  EXPECT_TRUE(list.GetScriptName(0).IsEmpty());
  EXPECT_TRUE(list.GetScriptText(99).IsEmpty());
}

TEST(UDRScripts, ReflectionNamesEachEntryWithItsTextCrc) {
  CUDRScripts list;
  list.Add(CStr(u"first"), CStr(u"a = 1"));
  list.Add(CStr(u"second"), CStr());
  const std::vector<CStr> texts = list.GetReflectionTexts();
  ASSERT_EQ(texts.size(), 2u);
  char expected[64];
  snprintf(expected, sizeof expected, "[1] first (%X)", UDRScriptTextCrc(CStr(u"a = 1")));
  EXPECT_EQ(texts[0], CStr(expected));
  EXPECT_EQ(texts[1].Left(11), CStr(u"[2] second "));
}

// ---------------------------------------------------------------------------
// The five slots

struct STestState : public SUDRStateBase {
  STestState() : SUDRStateBase(10) {
    for (auto& c : configs) c = std::make_shared<SUDRConfigBase>();
  }
  std::array<std::shared_ptr<SUDRConfigBase>, 5> GetConfigs() const override { return configs; }
  std::array<std::shared_ptr<SUDRConfigBase>, 5> configs;
};

struct STestFactory : public CUserDefReportType::SCreateScript {
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& sub, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    ++created;
    auto state = owner->GetState();
    const int32_t id = state->GetConfigs()[static_cast<size_t>(slot)]->scriptId;
    CStr prefix(IDS_UDR_NUMBERED_SCRIPT);
    prefix.ReplaceAll(CStr(u"%1%"), CStr::FromUtf8(std::to_string(slot + 1)));
    return std::make_shared<CIsothermScript>(sub, prefix + CStr(u" : "), scripts->GetScriptText(id));
  }
  void Prepare() override { ++prepared; }
  CUserDefReportType* owner = nullptr;
  int created = 0, prepared = 0;
};

// The registered description reaches the script list through the state.
TEST(UDRScripts, TheReportTypeDescribesItsStateAndScriptList) {
  auto state = std::make_shared<STestState>();
  state->scripts->Add(CStr(u"first"), CStr(u"a = 1"));
  state->scripts->Add(CStr(u"second"), CStr(u"b = 2"));
  CUserDefReportType type{state};
  NMeta::SMeta root;
  NMeta::FindMetaData(typeid(CUserDefReportType)).accessor(NMeta::SMemberRef{&type, {}, nullptr}, root);
  ASSERT_EQ(root.members.size(), 1u);
  const NMeta::SMeta& st = root.members[0];
  EXPECT_EQ(st.label, CStr(static_cast<unsigned>(IDS_UDR_META_STATE)));
  ASSERT_EQ(st.members.size(), 1u);
  const NMeta::SMeta& scripts = st.members[0];
  EXPECT_EQ(scripts.label, CStr(static_cast<unsigned>(IDS_UDR_META_SCRIPTS)));
  ASSERT_EQ(scripts.members.size(), 2u);
  EXPECT_EQ(scripts.members[0].value, state->scripts->GetReflectionTexts()[0]);
  EXPECT_EQ(scripts.members[1].value.Left(11), CStr(u"[2] second "));
  EXPECT_EQ(scripts.members[1].label, CStr(u"2"));
}

std::string GoodScript(int n) {
  return "import vqx\np, q, n, a, b, m, d = vqx.isotherm()\n"
         "vqx.graph('G" + std::to_string(n) + "', 'p', 'q').add('c', p, q)\n"
         "vqx.summary('S').add('sec', ['n'], ['" + std::to_string(n) + "'])\n";
}

struct SFixture {
  std::shared_ptr<STestState> state = std::make_shared<STestState>();
  CUserDefReportType type{state};
  std::shared_ptr<STestFactory> factory = std::make_shared<STestFactory>();
  CMessagesReport report;
  std::vector<CStr> dialogs;
  SFixture() {
    factory->owner = &type;
    CUserDefReportType::SetErrorDialogHook([this](const CStr& t) { dialogs.push_back(t); });
  }
  ~SFixture() { CUserDefReportType::SetErrorDialogHook(nullptr); }
  void Slot(int n, const std::string& script) {
    const int32_t id = state->scripts->Add(CStr::FromUtf8("script " + std::to_string(n + 1)), CStr::FromUtf8(script));
    state->configs[static_cast<size_t>(n)]->hasScript = 1;
    state->configs[static_cast<size_t>(n)]->scriptId = id;
  }
};

TEST(UserDefReportType, FiveSlotsTwoFailingGiveOneDialogWithBothTextsAndTheOtherPages) {
  ASSERT_TRUE(IsPythonUsable());
  SFixture f;
  f.Slot(0, GoodScript(1));
  f.Slot(1, "import vqx\nx = 1 / 0\n");
  f.Slot(2, GoodScript(3));
  f.Slot(3, "import nosuchmodule\n");
  f.Slot(4, GoodScript(5));
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_EQ(f.factory->prepared, 1);
  ASSERT_EQ(f.dialogs.size(), 1u);
  EXPECT_NE(f.dialogs[0].Find(CStr(u"ZeroDivisionError")), -1);
  EXPECT_NE(f.dialogs[0].Find(CStr(u"ModuleNotFoundError")), -1);
  // Each error under the name of its script (no sample file here).
  const int second = f.dialogs[0].Find(CStr(u"Script script 2:\r\n")), fourth = f.dialogs[0].Find(CStr(u"Script script 4:\r\n"));
  EXPECT_EQ(second, 0) << f.dialogs[0].ToUtf8();
  EXPECT_GT(fourth, f.dialogs[0].Find(CStr(u"ZeroDivisionError"))) << f.dialogs[0].ToUtf8();
  EXPECT_LT(fourth, f.dialogs[0].Find(CStr(u"ModuleNotFoundError"))) << f.dialogs[0].ToUtf8();
  for (int n : {0, 2, 4}) EXPECT_EQ(f.state->subReports[static_cast<size_t>(n)]->GetSize(), 2) << n;
  for (int n : {1, 3}) EXPECT_EQ(f.state->subReports[static_cast<size_t>(n)]->GetSize(), 0) << n;
  EXPECT_EQ(f.type.GetOutputCount(), 6);
  // Slot-prefixed titles; three summaries of one title are numbered.
  EXPECT_EQ(f.type.GetOutputTitle(0), CStr(u"Script 1 : G1"));
  EXPECT_EQ(f.type.GetOutputTitle(1), CStr(u"Script 1 : S"));

  // Every entry becomes page items.
  CReportModel model(CStr(u"UDR"));
  auto page = model.AddPage(CStr(u"p"));
  CReportDataItemBase* after = nullptr;
  for (int i = 0; i < f.type.GetOutputCount(); ++i)
    after = MakeUDRReportItem(&f.report, GetUDROutputEntry(f.state->subReports, static_cast<unsigned>(i)), page.get(),
                              after, true);
  EXPECT_EQ(page->GetItemCount(), 6u);
}

// In a batch the error names the sample as well as the script.
TEST(UserDefReportType, AnErrorNamesTheSampleAndTheScript) {
  ASSERT_TRUE(IsPythonUsable());
  SFixture f;
  InstallDocumentShell(std::make_shared<CDocumentShell>());
  NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
  f.type.SetScriptSource(CFileSpec::FromNative("/data/lots/lot7.SMP"));
  f.Slot(0, "import vqx\nx = 1 / 0\n");
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  NScriptApproval::SetHandler(nullptr);
  InstallDocumentShell(nullptr);
  ASSERT_EQ(f.dialogs.size(), 1u);
  EXPECT_EQ(f.dialogs[0].Find(CStr(u"lot7.SMP, script script 1:\r\n")), 0) << f.dialogs[0].ToUtf8();
  EXPECT_NE(f.dialogs[0].Find(CStr(u"ZeroDivisionError")), -1) << f.dialogs[0].ToUtf8();
}

TEST(UserDefReportType, OnlyMarkedSlotsWithNoneMarkedRunsAndClearsNothing) {
  SFixture f;
  f.Slot(0, GoodScript(1));
  f.state->subReports[0]->AddSummary(std::make_shared<SUDRSummary>());
  EXPECT_TRUE(f.type.RunScripts(&f.report, true, f.factory));
  EXPECT_EQ(f.factory->created, 0);
  EXPECT_EQ(f.state->subReports[0]->GetSize(), 1);
}

TEST(UserDefReportType, RemovedScriptLeavesItsSlotEmptyWithoutError) {
  SFixture f;
  f.Slot(0, GoodScript(1));
  f.state->subReports[0]->AddSummary(std::make_shared<SUDRSummary>());
  f.state->scripts->Remove(f.state->configs[0]->scriptId);
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_EQ(f.factory->created, 0);
  EXPECT_EQ(f.state->subReports[0]->GetSize(), 0);
  EXPECT_TRUE(f.dialogs.empty());
  EXPECT_EQ(GetUDRScriptSlotName(*f.state, 5), CStr(IDS_UDR_DEFAULT_SCRIPT));
}

// ---------------------------------------------------------------------------
// Approval of scripts from files

struct SApprovalFixture : SFixture {
  std::vector<std::vector<SScriptApprovalItem>> asked;
  EScriptApproval answer = EScriptApproval::kDontRun;
  SApprovalFixture() {
    InstallDocumentShell(std::make_shared<CDocumentShell>());  // a fresh in-memory profile
    NScriptApproval::SetHandler([this](const std::vector<SScriptApprovalItem>& items) {
      asked.push_back(items);
      return answer;
    });
    type.SetScriptSource(CFileSpec(CStr(u"C:\\data\\sample.smp")));
    Slot(0, GoodScript(1));
    Slot(2, GoodScript(3));
  }
  ~SApprovalFixture() {
    NScriptApproval::SetHandler(nullptr);
    InstallDocumentShell(nullptr);
  }
};

TEST(ScriptApproval, AlwaysAllowAsksOnceForBothAndStoresTheirDigests) {
  SApprovalFixture f;
  f.answer = EScriptApproval::kAlwaysAllow;
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  ASSERT_EQ(f.asked.size(), 1u);
  ASSERT_EQ(f.asked[0].size(), 2u);
  EXPECT_EQ(f.asked[0][0].name, CStr(u"script 1"));
  EXPECT_EQ(f.asked[0][0].source.GetFullPath(), CStr(u"C:\\data\\sample.smp"));
  EXPECT_EQ(f.asked[0][0].size, GoodScript(1).size());
  EXPECT_EQ(f.asked[0][0].digest.GetLength(), 44);
  EXPECT_EQ(f.state->subReports[0]->GetSize(), 2);
  EXPECT_EQ(f.state->subReports[2]->GetSize(), 2);
  const CStr stored = GetDocumentShell().ReadProfileString(CStr(u"private"), CStr(NScriptApproval::kKeyAllowList), CStr());
  EXPECT_NE(stored.Find(f.asked[0][0].digest), -1);
  EXPECT_NE(stored.Find(f.asked[0][1].digest), -1);
  // The second run asks nothing and gives the same outputs.
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_EQ(f.asked.size(), 1u);
  EXPECT_EQ(f.state->subReports[0]->GetSize(), 2);
  // A digest the list does not hold: the changed script is asked about again.
  f.Slot(4, GoodScript(5));
  f.answer = EScriptApproval::kRunOnce;
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  ASSERT_EQ(f.asked.size(), 2u);
  EXPECT_EQ(f.asked[1].size(), 1u);
  EXPECT_EQ(f.state->subReports[4]->GetSize(), 2);
  EXPECT_FALSE(NScriptApproval::IsAllowed(f.asked[1][0].digest));  // run once is not remembered
}

TEST(ScriptApproval, DontRunLeavesTheSlotsEmptyWithOneMessage) {
  SApprovalFixture f;
  f.state->subReports[0]->AddSummary(std::make_shared<SUDRSummary>());
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_EQ(f.asked.size(), 1u);
  EXPECT_EQ(f.factory->created, 0);
  EXPECT_EQ(f.state->subReports[0]->GetSize(), 0);
  ASSERT_EQ(f.report.GetMessages().size(), 1u);
  EXPECT_EQ(f.report.GetMessages()[0], CStr(IDS_APPROVAL_NOT_RUN));
}

TEST(ScriptApproval, SettingSwitchesScriptsFromFilesOffWithoutAsking) {
  SApprovalFixture f;
  GetDocumentShell().WriteProfileString(CStr(u"private"), CStr(NScriptApproval::kKeyEnabled), CStr(u"0"));
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_TRUE(f.asked.empty());
  EXPECT_EQ(f.factory->created, 0);
  ASSERT_EQ(f.report.GetMessages().size(), 1u);
  EXPECT_EQ(f.report.GetMessages()[0], CStr(IDS_APPROVAL_DISABLED));
}

TEST(ScriptApproval, ProgramsOwnScriptsAreNotAskedAbout) {
  SApprovalFixture f;
  f.type.SetScriptSource(CFileSpec());
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_TRUE(f.asked.empty());
  EXPECT_EQ(f.factory->created, 2);
}

// The settings in a real file, as the program keeps them.
class CIniShell : public CDocumentShell {
 public:
  explicit CIniShell(const CFileSpec& file) : ini_(file) {}
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override {
    CStr out;
    ini_.ReadString(section, key, out, 65536, def);
    return out;
  }
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override {
    ini_.WriteString(section, key, value);
  }

 private:
  CIniSettings ini_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Scripts read from a file: Always allow stores both digests in the
// settings file; Don't run leaves the file byte for byte as it was.
TEST(ScriptApproval, ScriptsFromAFileWithTheSettingsFile) {
  plat::testing::TempDir dir;
  const std::string scriptsFile = dir.File("options.bin");
  {
    CUDRScripts list;
    list.Add(CStr(u"first"), CStr::FromUtf8(GoodScript(1)));
    list.Add(CStr(u"second"), CStr::FromUtf8(GoodScript(2)));
    std::ofstream os(scriptsFile, std::ios::binary);
    ASSERT_TRUE(list.Save(os));
  }
  const std::string before = ReadAll(scriptsFile);
  const CFileSpec ini = CFileSpec::FromNative(dir.File("zadoravo.INI"));
  auto run = [&](EScriptApproval answer, int& asked) {
    SFixture f;
    InstallDocumentShell(std::make_shared<CIniShell>(ini));
    NScriptApproval::SetHandler([&](const std::vector<SScriptApprovalItem>& items) {
      ++asked;
      EXPECT_EQ(items.size(), 2u);
      return answer;
    });
    std::ifstream is(scriptsFile, std::ios::binary);
    EXPECT_TRUE(f.state->scripts->Load(is));
    for (int n : {0, 1}) {
      f.state->configs[static_cast<size_t>(n)]->hasScript = 1;
      f.state->configs[static_cast<size_t>(n)]->scriptId = n + 1;
    }
    f.type.SetScriptSource(CFileSpec::FromNative(scriptsFile));
    f.type.RunScripts(&f.report, false, f.factory);
    NScriptApproval::SetHandler(nullptr);
    InstallDocumentShell(nullptr);
    return std::make_pair(f.state->subReports[0]->GetSize() + f.state->subReports[1]->GetSize(),
                          f.report.GetMessages().size());
  };
  int asked = 0;
  auto [pages, messages] = run(EScriptApproval::kDontRun, asked);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(pages, 0);
  EXPECT_EQ(messages, 1u);
  EXPECT_EQ(ReadAll(scriptsFile), before);

  std::tie(pages, messages) = run(EScriptApproval::kAlwaysAllow, asked);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(pages, 4);
  CIniSettings reread(ini);
  CStr stored;
  reread.ReadString(CStr(u"private"), CStr(NScriptApproval::kKeyAllowList), stored, 65536, CStr());
  EXPECT_NE(stored.Find(NScriptApproval::DigestOf(CStr::FromUtf8(GoodScript(1)))), -1) << stored;
  EXPECT_NE(stored.Find(NScriptApproval::DigestOf(CStr::FromUtf8(GoodScript(2)))), -1) << stored;

  std::tie(pages, messages) = run(EScriptApproval::kDontRun, asked);
  EXPECT_EQ(asked, 2);  // not asked again
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(ReadAll(scriptsFile), before);
}

// In a child process: this one may have a window system up already.
TEST(ScriptApprovalDeathTest, WithoutWindowsOrAHandlerTheAnswerIsDontRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        NScriptApproval::SetHandler(nullptr);
        const bool safe = !plat::HasGuiApplication() &&
                          NScriptApproval::Ask({NScriptApproval::MakeItem(CStr(u"a"), CStr(u"x"), CFileSpec())}) ==
                              EScriptApproval::kDontRun;
        fprintf(stderr, safe ? "safe answer\n" : "unsafe\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "safe answer");
}

// The question itself, offscreen: it names both scripts with their source,
// size and digest, shows their text, and Always allow runs them.
TEST(ScriptApprovalDialog, ShowsTheScriptsAndAlwaysAllowRunsThem) {
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  SApprovalFixture f;
  NScriptApproval::SetHandler(nullptr);  // the real dialog
  std::u16string question, details;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_EQ(dlg.GetTemplateId(), IDD_SCRIPT_APPROVAL);
    question = ui.Text(dlg, 100);
    details = ui.Text(dlg, 101);
    ui.Grab(dlg, plat::testing::UiHarness::OutputPath("script-approval.png"));
    ui.Click(dlg, 103);
  });
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  const CStr d(details);
  EXPECT_NE(CStr(question).Find(CStr(u"runs with your rights")), -1) << CStr(question);
  EXPECT_NE(d.Find(CStr(u"script 1")), -1) << d;
  EXPECT_NE(d.Find(CStr(u"script 3")), -1);
  EXPECT_NE(d.Find(CStr(u"C:\\data\\sample.smp")), -1);
  EXPECT_NE(d.Find(NScriptApproval::DigestOf(CStr::FromUtf8(GoodScript(1)))), -1);
  EXPECT_NE(d.Find(CStr(u"vqx.graph('G3'")), -1);
  EXPECT_EQ(f.state->subReports[0]->GetSize(), 2);
  EXPECT_TRUE(NScriptApproval::IsAllowed(NScriptApproval::DigestOf(CStr::FromUtf8(GoodScript(3)))));
}

TEST(ScriptApprovalDialog, CancelIsDontRun) {
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  SApprovalFixture f;
  NScriptApproval::SetHandler(nullptr);
  ui.OnNextModal([&](plat::Dialog& dlg) { ui.Click(dlg, plat::IDCANCEL); });
  EXPECT_TRUE(f.type.RunScripts(&f.report, false, f.factory));
  EXPECT_EQ(f.factory->created, 0);
  EXPECT_FALSE(NScriptApproval::IsAllowed(NScriptApproval::DigestOf(CStr::FromUtf8(GoodScript(1)))));
}

// Python unusable: a home folder without Python. In a child process, since
// the interpreter starts once per process.
TEST(UserDefReportTypeDeathTest, PythonUnusableGivesMessage1770AndTheMessagesTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::TempDir dir;
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        CPyManager::ResetForTests();
        CPyManager::SetPythonHome(CFileSpec::FromNative(dir.Path()));
        SFixture f;
        f.Slot(0, GoodScript(1));
        f.state->subReports[0]->AddSummary(std::make_shared<SUDRSummary>());
        const bool ran = f.type.RunScripts(&f.report, false, f.factory);
        CReportModel model(CStr(u"UDR"));
        auto page = model.AddPage(CStr(u"p"));
        SUDREntry entry = GetUDROutputEntry(f.state->subReports, 0);
        CReportDataItemBase* item = MakeUDRReportItem(&f.report, entry, page.get(), nullptr);
        bool ok = !ran && f.report.GetMessages().size() == 1 &&
                        f.report.GetMessages()[0] == CStr(IDS_PY_UNAVAILABLE) && item && page->GetItemCount() == 1 &&
                        f.state->subReports[0]->GetSize() == 1 && f.factory->created == 0;
        // The reason is in the event log (here its start-up queue).
        bool logged = false;
        for (const SLogEntry& e : LogStartupQueue())
          logged = logged || e.text.Find(CStr(u"could not be started")) != -1;
        ok = ok && logged;
        fprintf(stderr, ok ? "unusable as expected\n" : "unexpected\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "unusable as expected");
}

}  // namespace
