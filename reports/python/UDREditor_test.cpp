#include "reports/python/UDREditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/python/PyTestSupport.h"
#include "reports/python/ScriptApproval.h"

using plat::testing::UiHarness;

namespace {

constexpr int kOptionsPage = 1351;
constexpr int kSlotDialog = 1352;

struct STestState : public SUDRStateBase {
  STestState() : SUDRStateBase(10) {
    for (auto& c : configs) c = std::make_shared<SUDRConfigBase>();
  }
  std::array<std::shared_ptr<SUDRConfigBase>, 5> GetConfigs() const override { return configs; }
  std::array<std::shared_ptr<SUDRConfigBase>, 5> configs;
};

struct SScriptFactory : public CUserDefReportType::SCreateScript {
  explicit SScriptFactory(std::shared_ptr<STestState> s) : state(std::move(s)) {}
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& sub, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    const int32_t id = state->configs[static_cast<size_t>(slot)]->scriptId;
    return std::make_shared<NPyTest::CIsothermScript>(sub, CStr(), scripts->GetScriptText(id));
  }
  std::shared_ptr<STestState> state;
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  plat::testing::TempDir dir;
  std::shared_ptr<STestState> state = std::make_shared<STestState>();
  CFileSpec sample;
  seltest::SLogHandles log;
  Desktop() {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    InstallDocumentShell(std::make_shared<CDocumentShell>());  // a fresh in-memory profile
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 820, 560}, &main);
    sample = CFileSpec::FromNative(dir.File("sample.smp"));
  }
  ~Desktop() {
    plat::SetMainWindow(nullptr);
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
  }
  CUDREditor* Open(UiHarness& ui) {
    auto* page = new CUDREditor(kOptionsPage, state, nullptr, nullptr, sample, &frame);
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    return page;
  }
  CFileSpec Script(const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return CFileSpec::FromNative(path);
  }
  void Use(int slot, int32_t id) {
    state->configs[static_cast<size_t>(slot)]->hasScript = id != 0;
    state->configs[static_cast<size_t>(slot)]->scriptId = id;
  }
};

std::string Script(int n) { return "import vqx\nvqx.summary('S" + std::to_string(n) + "').add('a', ['n'], ['1'])\n"; }

std::vector<std::string> Names(const CUDRScripts& s) {
  std::vector<std::string> out;
  for (const auto& e : s.GetEntries()) out.push_back(e.name.ToUtf8());
  return out;
}

void Drop(UiHarness& ui, CUDREditor& page, const std::vector<CFileSpec>& files) {
  std::vector<std::string> native;
  for (const CFileSpec& f : files) native.push_back(f.NativePath());
  ASSERT_TRUE(plat::SimulateFileDrop(*page.GetScriptsEditor()->GetListEdit().GetListField(), native));
  ui.Process();
}

TEST(UDREditor, DroppedFilesFillTheListUntilAddIsDisabled) {
  UiHarness ui;
  Desktop d;
  CUDREditor* page = d.Open(ui);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_UDR_ADD));
  for (int id : {IDC_UDR_REPLACE, IDC_UDR_EDIT, IDC_UDR_REMOVE}) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  // Only an option set from the slot's script: a slot without one has its
  // title and option disabled; the combo always works.
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_UDR_TITLE));
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_UDR_ALL_DATA));
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_UDR_COMBO));

  // Six files dropped: the first five load; a text file among them is no script.
  std::vector<CFileSpec> files;
  for (int i = 1; i <= 6; ++i) files.push_back(d.Script("s" + std::to_string(i) + ".py", Script(i)));
  files.insert(files.begin() + 1, d.Script("readme.txt", "no script"));
  Drop(ui, *page, files);
  EXPECT_EQ((std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}), Names(*d.state->scripts));
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(6, static_cast<int>(page->GetCombo(0)->GetCount()));  // "None" and the five
  for (int id : {IDC_UDR_REPLACE, IDC_UDR_EDIT, IDC_UDR_REMOVE}) EXPECT_TRUE(ui.IsEnabled(*page, id)) << id;

  // Five more fill the list of ten; then Add is disabled and a drop adds nothing.
  files.erase(files.begin() + 1);
  files.pop_back();
  Drop(ui, *page, files);
  EXPECT_EQ(10, d.state->scripts->GetCount());
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_UDR_ADD));
  Drop(ui, *page, {files[0]});
  EXPECT_EQ(10, d.state->scripts->GetCount());
  ui.Grab(*page, UiHarness::OutputPath("udr-options-page.png"));
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(UDREditor, ComboChoosesTheSlotScriptAndNormalisesAMissingOne) {
  UiHarness ui;
  Desktop d;
  const int32_t a = d.state->scripts->Add(CStr(u"a"), CStr::FromUtf8(Script(1)));
  const int32_t b = d.state->scripts->Add(CStr(u"b"), CStr::FromUtf8(Script(2)));
  d.Use(1, b);
  d.Use(3, 77);  // names no entry
  CUDREditor* page = d.Open(ui);
  EXPECT_EQ(2, page->GetCombo(1)->GetCurSel());
  EXPECT_EQ(0, page->GetCombo(3)->GetCurSel());
  EXPECT_EQ(0, d.state->configs[3]->hasScript);
  EXPECT_EQ(0, d.state->configs[3]->scriptId);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_UDR_TITLE + 1));
  EXPECT_FALSE(page->IsModified());

  ui.SelectListItem(*page, IDC_UDR_COMBO + 0, 1);
  EXPECT_EQ(1, d.state->configs[0]->hasScript);
  EXPECT_EQ(a, d.state->configs[0]->scriptId);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_UDR_TITLE));
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_UDR_ALL_DATA));
  EXPECT_TRUE(page->IsModified());
  ui.SelectListItem(*page, IDC_UDR_COMBO + 1, 0);
  EXPECT_EQ(0, d.state->configs[1]->hasScript);
  EXPECT_EQ(0, d.state->configs[1]->scriptId);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_UDR_TITLE + 1));
}

TEST(UDREditor, ReplaceMovesEverySlotAndRemoveClearsEveryUser) {
  UiHarness ui;
  Desktop d;
  const int32_t a = d.state->scripts->Add(CStr(u"first"), CStr::FromUtf8(Script(1)));
  const int32_t b = d.state->scripts->Add(CStr(u"second"), CStr::FromUtf8(Script(2)));
  d.Use(0, a);
  d.Use(2, a);
  d.Use(4, b);
  CUDREditor* page = d.Open(ui);

  // Replace the first entry by a newer file: the name stays, both of its
  // slots move to the new entry, whose id was never used.
  const CFileSpec newer = d.Script("newer.py", Script(9));
  ui.SelectListItem(*page, IDC_UDR_LIST, 0);
  ui.AnswerNextFileDialog(newer.GetFullPath().Std());
  ui.Click(*page, IDC_UDR_REPLACE);
  ASSERT_EQ((std::vector<std::string>{"second", "first"}), Names(*d.state->scripts));
  const int32_t replaced = d.state->scripts->GetEntries()[1].id;
  EXPECT_GT(replaced, b);
  EXPECT_EQ(CStr::FromUtf8(Script(9)), d.state->scripts->GetScriptText(replaced));
  for (int slot : {0, 2}) {
    EXPECT_EQ(replaced, d.state->configs[static_cast<size_t>(slot)]->scriptId) << slot;
    EXPECT_EQ(2, page->GetCombo(slot)->GetCurSel()) << slot;
  }

  // Remove it: both slots lose their script and show "None"; slot 4 keeps its own.
  ui.SelectListItem(*page, IDC_UDR_LIST, 1);
  ui.Click(*page, IDC_UDR_REMOVE);
  EXPECT_EQ((std::vector<std::string>{"second"}), Names(*d.state->scripts));
  for (int slot : {0, 2}) {
    EXPECT_EQ(0, d.state->configs[static_cast<size_t>(slot)]->hasScript) << slot;
    EXPECT_EQ(0, d.state->configs[static_cast<size_t>(slot)]->scriptId) << slot;
    EXPECT_EQ(0, page->GetCombo(slot)->GetCurSel()) << slot;
    EXPECT_FALSE(ui.IsEnabled(*page, IDC_UDR_TITLE + slot)) << slot;
  }
  EXPECT_EQ(b, d.state->configs[4]->scriptId);

  // A file that cannot be used replaces nothing and says why.
  const CFileSpec empty = d.Script("empty.py", "");
  ui.SelectListItem(*page, IDC_UDR_LIST, 0);
  ui.AnswerNextFileDialog(empty.GetFullPath().Std());
  ui.Click(*page, IDC_UDR_REPLACE);
  EXPECT_EQ((std::vector<std::string>{"second"}), Names(*d.state->scripts));
  // (The selector also notes that the test has no script folder.)
  ASSERT_FALSE(d.log.shown->empty());
  EXPECT_EQ(CStr(IDS_UDR_ENCODING).ToUtf8(), d.log.shown->back().text);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(UDREditor, EditStoresChangesAndAcceptingNoChangeMarksNothing) {
  UiHarness ui;
  Desktop d;
  const int32_t a = d.state->scripts->Add(CStr(u"mine"), CStr::FromUtf8(Script(1)));
  CUDREditor* page = d.Open(ui);
  ui.SelectListItem(*page, IDC_UDR_LIST, 0);

  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_EQ(u"mine", ui.Text(dlg, IDC_UDR_NAME));
    ui.Click(dlg, plat::IDOK);
  });
  ui.Click(*page, IDC_UDR_EDIT);
  EXPECT_FALSE(page->IsModified());

  // A blank name cannot be accepted; a new name and text are stored.
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.ClearText(dlg, IDC_UDR_NAME);
    ui.Type(dlg, IDC_UDR_NAME, u"   ");
    EXPECT_FALSE(ui.IsEnabled(dlg, plat::IDOK));
    ui.ClearText(dlg, IDC_UDR_NAME);
    ui.Type(dlg, IDC_UDR_NAME, u"renamed \"x\"");  // the double quote is refused
    ui.ClearText(dlg, IDC_UDR_TEXT);
    ui.Type(dlg, IDC_UDR_TEXT, u"print(\"edited\")");
    EXPECT_TRUE(ui.IsEnabled(dlg, plat::IDOK));
    ui.Grab(dlg, UiHarness::OutputPath("udr-script-editor.png"));
    ui.Click(dlg, plat::IDOK);
  });
  ui.Click(*page, IDC_UDR_EDIT);
  EXPECT_EQ(CStr(u"renamed x"), d.state->scripts->GetScriptName(a));
  EXPECT_EQ(CStr(u"print(\"edited\")"), d.state->scripts->GetScriptText(a));
  EXPECT_TRUE(page->IsModified());
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(UDREditor, ScriptsPutInHereRunUnaskedAndTheSameTextElsewhereIsAsked) {
  ASSERT_TRUE(IsPythonUsable());
  UiHarness ui;
  Desktop d;
  std::vector<std::vector<SScriptApprovalItem>> asked;
  NScriptApproval::SetHandler([&](const std::vector<SScriptApprovalItem>& items) {
    asked.push_back(items);
    return EScriptApproval::kDontRun;
  });
  // One script the user added here and one that came with the file.
  const int32_t came = d.state->scripts->Add(CStr(u"came"), CStr::FromUtf8(Script(2)));
  CUDREditor* page = d.Open(ui);
  Drop(ui, *page, {d.Script("added.py", Script(1))});
  ASSERT_EQ(2, d.state->scripts->GetCount());
  d.Use(0, d.state->scripts->GetEntries()[1].id);
  d.Use(1, came);

  CUserDefReportType type(d.state);
  type.SetScriptSource(d.sample);
  auto factory = std::make_shared<SScriptFactory>(d.state);
  NPyTest::CMessagesReport report;
  EXPECT_TRUE(type.RunScripts(&report, false, factory));
  ASSERT_EQ(1u, asked.size());
  ASSERT_EQ(1u, asked[0].size());
  EXPECT_EQ(CStr(u"came"), asked[0][0].name);
  EXPECT_EQ(1, d.state->subReports[0]->GetSize());  // ran unasked
  EXPECT_EQ(0, d.state->subReports[1]->GetSize());  // refused

  // The same text in another file is asked about.
  d.Use(1, 0);
  type.SetScriptSource(CFileSpec::FromNative(d.dir.File("other.smp")));
  EXPECT_TRUE(type.RunScripts(&report, false, factory));
  ASSERT_EQ(2u, asked.size());
  EXPECT_EQ(CStr(u"added"), asked[1][0].name);
  EXPECT_EQ(0, d.state->subReports[0]->GetSize());

  // A copy saved under a new name takes the approval along, and only that
  // one: the script that came with the file is still asked about there.
  d.Use(1, came);
  const CFileSpec copy = CFileSpec::FromNative(d.dir.File("copy.smp"));
  EXPECT_EQ(1, NScriptApproval::CarryApprovals(d.sample, copy));
  EXPECT_EQ(0, NScriptApproval::CarryApprovals(d.sample, copy));  // once is enough
  type.SetScriptSource(copy);
  EXPECT_TRUE(type.RunScripts(&report, false, factory));
  ASSERT_EQ(3u, asked.size());
  ASSERT_EQ(1u, asked[2].size());
  EXPECT_EQ(CStr(u"came"), asked[2][0].name);
  EXPECT_EQ(1, d.state->subReports[0]->GetSize());
  EXPECT_EQ(0, d.state->subReports[1]->GetSize());
  // The file it came from keeps its approval.
  type.SetScriptSource(d.sample);
  EXPECT_TRUE(type.RunScripts(&report, false, factory));
  EXPECT_EQ(1, d.state->subReports[0]->GetSize());
  NScriptApproval::SetHandler(nullptr);
}

TEST(UDRDlg, OneSlotWithItsScriptList) {
  UiHarness ui;
  Desktop d;
  d.state->scripts->Add(CStr(u"a"), CStr::FromUtf8(Script(1)));
  CUDREditor* page = d.Open(ui);
  CUDRDlg dlg(page, kSlotDialog, 2, d.state, nullptr, true);
  ui.OnNextModal([&](plat::Dialog& shown) {
    EXPECT_EQ(2, static_cast<int>(dlg.GetCombo()->GetCount()));
    EXPECT_FALSE(ui.IsEnabled(shown, IDC_UDR_TITLE));
    EXPECT_FALSE(ui.IsEnabled(shown, IDC_UDR_ALL_DATA));
    ui.SelectListItem(shown, IDC_UDR_COMBO, 1);
    EXPECT_TRUE(ui.IsEnabled(shown, IDC_UDR_TITLE));
    EXPECT_TRUE(ui.IsEnabled(shown, IDC_UDR_ALL_DATA));
    // A dropped script lands in the dialog's combo at once.
    std::vector<std::string> native{d.Script("b.py", Script(2)).NativePath()};
    ASSERT_TRUE(plat::SimulateFileDrop(*dlg.GetScriptsEditor()->GetListEdit().GetListField(), native));
    EXPECT_EQ(3, static_cast<int>(dlg.GetCombo()->GetCount()));
    ui.Grab(shown, UiHarness::OutputPath("udr-slot-dialog.png"));
    ui.Click(shown, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(1, d.state->configs[2]->hasScript);
  EXPECT_EQ(2, d.state->scripts->GetCount());
  EXPECT_TRUE(ui.Unscripted().empty());
}

}  // namespace
