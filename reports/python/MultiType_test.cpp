#include "reports/python/MultiType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ScriptParameters.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/ButtonField.h"
#include "forms/QdFormDialog.h"
#include "forms/Container.h"
#include "forms/QdNumericEditField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/python/MultiTypeEditor.h"
#include "reports/python/ScriptApproval.h"

using plat::testing::UiHarness;
using NMultiType::CUDRInteractiveEdit;
using NMultiType::CUDRType;

namespace {

// A unified method with the six kinds of control a lab's script uses, two
// graphs (the first bound to the x-range) and a summary of what it saw.
const char* const kMethodScript = R"PY(import vqx
vqx.control('main')
vqx.control.add_sample(id='s', type='physisorption', label='Sample...', default_description='no sample')
vqx.control.add_numeric(id='n', label='Factor', value=2.0, minval=0.0, maxval=10.0)
vqx.control.add_checkbox(id='c', value=True)
vqx.control.add_fileselect(id='f', label='File...', default_description='no file')
vqx.control.add_subdialog(id='d', label='More...', controls='more')
vqx.control.add_xbars(id='x', value=(0.1, 0.3))
vqx.control('more')
vqx.control.add_numeric(id='m', label='More', value=5.0, minval=0.0, maxval=10.0)
vqx.control.done()
n = vqx.control.getvalue('n')
lo, hi = vqx.control.getvalue('x')
s = vqx.control.getvalue('s')
if s.ok():
    a = s.adsorption()
    p, q = a['relative pressure'], a['quantity adsorbed']
else:
    p = [0.05 * i for i in range(1, 11)]
    q = [10.0 * v for v in p]
g = vqx.graph('Isotherm', 'p', 'q', xbars_id='x')
g.add('scaled', p, [v * n for v in q])
h = vqx.graph('Points', 'p', 'q')
h.add('two', [0.1, 0.2], [1.0, 2.0])
notify = vqx._param['notify']
vqx.summary('Seen').add('values', ['factor', 'low', 'high', 'points', 'print', 'write', 'read'],
    [str(n), str(lo), str(hi), str(len(p)), str(notify['do print']), str(notify['do write state']),
     str(notify['do read state'])])
)PY";

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

class MultiTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell = std::make_shared<CDataShell>();
    shell->dataDir = CFileSpec::FromNative(dir.File("docs") + "/");
    std::filesystem::create_directories(dir.File("docs"));
    InstallDocumentShell(shell);
    CFileManager::Create(CStr(u"Zadoravo"));
    NScriptApproval::SetHandler([this](const std::vector<SScriptApprovalItem>& items) {
      asked.push_back(items.front().digest.ToUtf8());
      return answer;
    });
    WriteScript(kMethodScript);
  }
  void TearDown() override {
    NScriptApproval::SetHandler(nullptr);
    CUDRControlSet::SetChoosersForTests(nullptr, nullptr);
    CUDRSample::SetFileOpenerForTests(nullptr);
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
  }
  void WriteScript(const std::string& text) {
    std::ofstream(dir.File("docs/report-unified-method.py"), std::ios::binary) << text;
  }
  CFileSpec Method(const char* name = "method.PYRPT") { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CUDRType> Open(const char* name = "method.PYRPT") {
    return std::unique_ptr<CUDRType>(static_cast<CUDRType*>(NMultiType::NewUnifiedMethodDocument(Method(name), HRX_EDIT)));
  }
  // The pairs of the "Seen" summary.
  static std::map<std::string, std::string> Seen(const CUDRType& doc) {
    std::map<std::string, std::string> out;
    auto s = doc.GetSubReport()->GetSummary(0);
    if (!s || s->sections.empty()) return out;
    for (const auto& [k, v] : s->sections[0].pairs) out[k.ToUtf8()] = v.ToUtf8();
    return out;
  }

  plat::testing::TempDir dir;
  seltest::SLogHandles log;
  std::shared_ptr<CDataShell> shell;
  std::vector<std::string> asked;
  EScriptApproval answer = EScriptApproval::kRunOnce;
};

TEST(UnifiedMethodName, YearMonthDayHourMinuteWithLeadingZeros) {
  struct {
    int year, month, day, hour, minute;
    const char* name;
  } cases[] = {
      {2027, 2, 3, 9, 5, "UnifiedMethod-20270203-0905"},
      {2026, 12, 17, 23, 59, "UnifiedMethod-20261217-2359"},
      {2030, 1, 1, 0, 0, "UnifiedMethod-20300101-0000"},
  };
  for (const auto& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    EXPECT_EQ(CStr::FromUtf8(c.name), NMultiType::MakeUnifiedMethodName(t)) << c.name;
  }
  EXPECT_EQ(27, NMultiType::MakeUnifiedMethodName().GetLength());
}

TEST_F(MultiTypeTest, PageTitlesTellOutputsOfOneTitleApart) {
  auto doc = Open();
  ASSERT_TRUE(doc);
  auto graph = [](const char16_t* t) {
    auto g = std::make_shared<SUDRGraph>();
    g->title = CStr(t);
    return g;
  };
  auto& sub = *doc->GetSubReport();
  sub.AddGraph(graph(u"Pores"));
  sub.AddGraph(graph(u"Pores"));
  sub.AddGraph(graph(u"Mixed"));
  auto table = std::make_shared<SUDRTable>();
  table->title = CStr(u"Mixed");
  sub.AddTable(table);
  sub.AddGraph(graph(u"Alone"));
  const std::string kindGraph = CStr(IDS_UDR_KIND_GRAPH).ToUtf8(), kindTable = CStr(IDS_UDR_KIND_TABLE).ToUtf8();
  const std::string expected[] = {"Pores (" + kindGraph + " 1)", "Pores (" + kindGraph + " 2)",
                                  "Mixed (" + kindGraph + ")", "Mixed (" + kindTable + ")", "Alone"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], doc->GetOutputPageTitle(i).ToUtf8()) << i;
  EXPECT_EQ(CStr(), doc->GetOutputPageTitle(5));
}

TEST_F(MultiTypeTest, ModesReachTheScriptOnlyForTheirRunAndTheRecordHasNoBody) {
  auto doc = Open();
  ASSERT_TRUE(doc);
  EXPECT_EQ(251, doc->GetTypeId());
  EXPECT_EQ(CStr(u".PYRT"), doc->GetFileSpec().GetExtension());
  EXPECT_EQ(CStr(u"method.pyrpt"), doc->GetMethodFile().GetFileName());
  std::ostringstream os;
  ASSERT_TRUE(doc->Save(os));
  EXPECT_EQ(std::string("\x01", 1), os.str());

  struct {
    CUDRType::EMode mode;
    const char *print, *write, *read;
  } cases[] = {
      {CUDRType::EMode::kNone, "False", "False", "False"},
      {CUDRType::EMode::kPrint, "True", "False", "False"},
      {CUDRType::EMode::kWriteState, "False", "True", "False"},
      {CUDRType::EMode::kReadState, "False", "False", "True"},
      {CUDRType::EMode::kNone, "False", "False", "False"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(doc->Run(c.mode));
    auto seen = Seen(*doc);
    EXPECT_EQ(c.print, seen["print"]);
    EXPECT_EQ(c.write, seen["write"]);
    EXPECT_EQ(c.read, seen["read"]);
    EXPECT_EQ(3, doc->GetSubReport()->GetSize());  // each run starts from no outputs
  }
  // Save As is a write-state run that writes the script's state file.
  EXPECT_EQ(1, doc->SaveAs(Method()));
  EXPECT_EQ("True", Seen(*doc)["write"]);
  EXPECT_TRUE(std::filesystem::exists(dir.File("method.pyrpt")));
  EXPECT_EQ(1u, asked.size());  // asked once for the document's script
  EXPECT_EQ(CStr(u"unified method"), doc->GetDisplayName());
  EXPECT_EQ(3, doc->GetSelectedOutputCount());
}

TEST_F(MultiTypeTest, ApprovalIsAskedAgainWhenTheScriptChanges) {
  {
    auto doc = Open();
    ASSERT_TRUE(doc->Run(CUDRType::EMode::kNone));
    ASSERT_TRUE(doc->Run(CUDRType::EMode::kNone));
  }
  ASSERT_EQ(1u, asked.size());
  // Always allow: a new document of the same text runs unasked.
  answer = EScriptApproval::kAlwaysAllow;
  { ASSERT_TRUE(Open()->Run(CUDRType::EMode::kNone)); }
  { ASSERT_TRUE(Open()->Run(CUDRType::EMode::kNone)); }
  ASSERT_EQ(2u, asked.size());
  EXPECT_EQ(asked[0], asked[1]);
  // A changed script is asked about again; refused, it shows nothing.
  WriteScript(std::string(kMethodScript) + "# changed\n");
  answer = EScriptApproval::kDontRun;
  auto doc = Open();
  EXPECT_FALSE(doc->Run(CUDRType::EMode::kNone));
  ASSERT_EQ(3u, asked.size());
  EXPECT_NE(asked[1], asked[2]);
  EXPECT_EQ(0, doc->GetSubReport()->GetSize());
  ASSERT_FALSE(doc->GetMessages().empty());
  EXPECT_EQ(CStr(IDS_APPROVAL_NOT_RUN), doc->GetMessages().back());
  // The report of a script that did not run is one placeholder page.
  auto model = doc->BuildReportModel();
  ASSERT_TRUE(model);
  EXPECT_EQ(1u, model->GetPageCount());
}

TEST_F(MultiTypeTest, ScriptFileRulesDecideWhetherADocumentIsMade) {
  struct {
    const char* name;
    std::string bytes;
    bool made;
  } cases[] = {
      {"utf-16", std::string("\xFF\xFE", 2) + std::string("#\0\n\0", 4), true},
      {"empty", "", false},
      {"too large", std::string(1048577, '#'), false},
  };
  for (const auto& c : cases) {
    log.shown->clear();
    WriteScript(c.bytes);
    auto doc = Open();
    EXPECT_EQ(c.made, doc != nullptr) << c.name;
    if (!c.made) {
      ASSERT_EQ(1u, log.shown->size()) << c.name;
      EXPECT_EQ(CStr(NMultiType::IDS_UM_SCRIPT_MISSING).ToUtf8(), log.shown->at(0).text) << c.name;
    }
  }
  std::filesystem::remove(dir.File("docs/report-unified-method.py"));
  EXPECT_FALSE(Open());
}

TEST_F(MultiTypeTest, ReportHasOnePagePerOutputAndARaisingScriptShowsItsTraceback) {
  auto doc = Open();
  auto model = doc->BuildReportModel();
  ASSERT_TRUE(model);
  ASSERT_EQ(3u, model->GetPageCount());
  EXPECT_EQ("Isotherm", (*model->GetPagesBegin())->GetTitle().ToUtf8());
  EXPECT_EQ("True", Seen(*doc)["print"]);

  // A script that raises on its first run only: the traceback is shown once
  // and the next run, which succeeds, shows no stale error.
  const std::string flag = dir.File("ran-once");
  WriteScript("import os, vqx\nif not os.path.exists(r'" + flag +
              "'):\n    open(r'" + flag + "', 'w').close()\n    raise ValueError('no such sample')\n"
              "vqx.summary('Fine').add('s', ['a'], ['1'])\n");
  auto broken = Open("broken.PYRPT");
  log.shown->clear();
  EXPECT_TRUE(broken->Run(CUDRType::EMode::kNone));
  EXPECT_EQ(0, broken->GetSubReport()->GetSize());
  ASSERT_EQ(1u, log.shown->size());
  EXPECT_NE(std::string::npos, log.shown->at(0).text.find("ValueError: no such sample"));
  EXPECT_TRUE(broken->Run(CUDRType::EMode::kNone));
  EXPECT_EQ(1, broken->GetSubReport()->GetSize());
  EXPECT_EQ(1u, log.shown->size());
}

TEST_F(MultiTypeTest, SavedStateIsReadAsALiteralOnlyUpToTheSizeLimit) {
  {
    auto doc = Open();
    ASSERT_TRUE(doc->Run(CUDRType::EMode::kNone));
    doc->GetScript()->GetMainSet().numericFields[0].value = 7.0;
    doc->SaveAs(Method());
  }
  const std::string state = dir.File("method.pyrpt");
  std::string text;
  ASSERT_EQ(0, plat::ReadFile(state, text));
  struct {
    const char* name;
    std::string contents;
    const char* factor;
  } cases[] = {
      {"as saved", text, "7.0"},
      // Code in the state file is never run: the file reads as no state.
      {"code", "__import__('os').system('touch " + dir.File("ran") + "')", "2.0"},
      {"over the limit", text + std::string(1048577, ' '), "2.0"},
  };
  for (const auto& c : cases) {
    plat::WriteFileAtomic(state, c.contents);
    auto doc = Open();
    ASSERT_TRUE(doc->Run(CUDRType::EMode::kReadState)) << c.name;
    EXPECT_EQ(c.factor, Seen(*doc)["factor"]) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

TEST_F(MultiTypeTest, CommandActivatesTheWindowOfAnOpenMethod) {
  UiHarness ui;
  std::vector<std::string> asked;
  ui.AnswerNextFileDialog(Method("open.PYRPT").GetFullPath().Std());
  EXPECT_EQ(0, NMultiType::RunUnifiedMethodCommand([&](const CFileSpec& record) {
    asked.push_back(record.GetFileName().ToUtf8());
    return true;
  }));
  EXPECT_EQ(std::vector<std::string>{"open.PYRT"}, asked);
  EXPECT_FALSE(std::filesystem::exists(dir.File("open.PYRT")));
  // Cancelled: nothing happens.
  ui.AnswerNextFileDialog(u"");
  EXPECT_EQ(0, NMultiType::RunUnifiedMethodCommand([&](const CFileSpec&) { return true; }));
  EXPECT_EQ(1u, asked.size());
  EXPECT_TRUE(ui.Unscripted().empty());
}

class MultiTypeDeathTest : public MultiTypeTest {};

TEST_F(MultiTypeDeathTest, PythonUnusableGivesOnePlaceholderPageAndAsksNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        CPyManager::ResetForTests();
        CPyManager::SetPythonHome(CFileSpec::FromNative(dir.File("no-python")));
        auto doc = Open();
        auto model = doc ? doc->BuildReportModel() : nullptr;
        const bool ok = model && model->GetPageCount() == 1 && asked.empty() && !doc->GetMessages().empty() &&
                        doc->GetMessages().front() == CStr(IDS_PY_UNAVAILABLE) &&
                        (*model->GetPagesBegin())->GetItemCount() >= 2;  // header and placeholder
        fprintf(stderr, ok ? "placeholder as expected\n" : "unexpected\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "placeholder as expected");
}

// ---------------------------------------------------------------------------
// The interactive editor

struct SDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  SDesktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1300, 860});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 1200, 800}, &main);
  }
  ~SDesktop() { plat::SetMainWindow(nullptr); }
};

TEST_F(MultiTypeTest, EditorShowsControlsAndGraphsAndRerunsOnEveryChange) {
  UiHarness ui;
  SDesktop d;
  // The sample button picks a gas-adsorption sample, read through the opener.
  const CFileSpec sampleFile = CFileSpec::FromNative(dir.File("mcm41.SMP"));
  std::ofstream(sampleFile.NativePath()) << "x";
  CUDRControlSet::SetChoosersForTests(
      [&](const CStr&, CFileSpec& chosen) {
        chosen = sampleFile;
        return true;
      },
      nullptr);
  CUDRSample::SetFileOpenerForTests([](const CFileSpec&, CScriptParameters& into) {
    into.SetList("relative pressure", {0.1, 0.2, 0.3, 0.4});
    into.SetList("quantity adsorbed", {100.0, 150.0, 180.0, 190.0});
    return true;
  });

  auto doc = Open();
  ASSERT_TRUE(doc);
  ASSERT_TRUE(doc->EditOptions(&d.frame));
  ASSERT_EQ(1u, d.frame.GetPages().size());
  auto* editor = dynamic_cast<CUDRInteractiveEdit*>(d.frame.GetPages()[0]);
  ASSERT_NE(nullptr, editor);
  ui.Show(d.main);
  d.frame.ShowWindow(true);
  d.frame.ShowPage(0);
  ui.Process();
  EXPECT_TRUE(doc->IsInteractive());
  EXPECT_TRUE(doc->IsBeingEdited());

  // The controls are on the form: the numeric edit 2550, buttons 2570 on.
  auto& main = doc->GetScript()->GetMainSet();
  ASSERT_EQ(6u, main.GetOrder().size());
  EXPECT_EQ(CStr(u"more"), doc->GetScript()->GetSecondSet().GetSetId());
  EXPECT_TRUE(ui.Has(*editor, 2550));
  EXPECT_EQ("2.0", Seen(*doc)["factor"]);
  // Panes 3 and 2 show graphs 0 and 1; graph 0 has the x-range of control "x".
  EXPECT_NE(nullptr, dynamic_cast<CReportGraphRangeWin*>(editor->GetGraphWin(3)));
  EXPECT_NE(nullptr, editor->GetGraphWin(2));
  EXPECT_EQ(nullptr, editor->GetGraphWin(0));  // the script draws no third graph
  // Graph 1 has only two points: its pane says so instead of drawing.
  EXPECT_TRUE(editor->IsTableShown(2));
  EXPECT_FALSE(editor->IsTableShown(3));

  // Typing a number runs the script with it once the field is left.
  ui.ClearText(*editor, 2550);
  ui.Type(*editor, 2550, u"3");
  ui.Focus(*editor, 2580);
  ui.Process();
  EXPECT_EQ("3.0", Seen(*doc)["factor"]);

  // Dragging the range runs it with the new range and marks the editor
  // modified; a range on pane 0 changes no control.
  editor->SetModified(false);
  editor->OnRangeChanged(3, true, 0.15, 0.35);
  EXPECT_EQ("0.15", Seen(*doc)["low"]);
  EXPECT_EQ("0.35", Seen(*doc)["high"]);
  EXPECT_DOUBLE_EQ(0.15, dynamic_cast<CReportGraphRangeWin*>(editor->GetGraphWin(3))->GetLow());
  EXPECT_TRUE(editor->IsModified());
  editor->RangeChanged(0, 0.5, 0.6);
  EXPECT_EQ("0.15", Seen(*doc)["low"]);

  // The sample button reads the chosen sample into the next run.
  ui.Click(*editor, 2570);
  ui.Process();


  EXPECT_EQ("4", Seen(*doc)["points"]);
  ui.Grab(*editor, UiHarness::OutputPath("unified-method-editor.png"));

  // The sub-dialog shows the second set; Cancel gives every value back,
  // OK keeps the typed one for the next run.
  auto& more = doc->GetScript()->GetSecondSet().numericFields.at(0);
  for (const auto& [button, typed, kept] : {std::tuple{int(plat::IDCANCEL), u"9", 5.0}, std::tuple{int(kAcceptButtonId), u"8", 8.0}}) {
    ui.OnNextModal([&, button = button, typed = typed](plat::Dialog& sub) {
      ui.ClearText(sub, 2550);
      ui.Type(sub, 2550, typed);
      ui.Click(sub, button);
    });
    ui.Click(*editor, 2572);
    EXPECT_DOUBLE_EQ(kept, more.value) << button;
  }


  // Save As keeps the values in the script's state; a new document of the
  // file opens with them.
  doc->SaveAs(doc->GetMethodFile());
  EXPECT_TRUE(ui.Unscripted().empty());
  delete editor;
  EXPECT_FALSE(doc->IsInteractive());
  EXPECT_FALSE(doc->IsBeingEdited());
  auto again = Open();
  ASSERT_TRUE(again->EditOptions(&d.frame));
  EXPECT_EQ("3.0", Seen(*again)["factor"]);
  EXPECT_EQ("0.15", Seen(*again)["low"]);
  ui.Process();
  for (CQdEditor* p : std::vector<CQdEditor*>(d.frame.GetPages())) delete p;
  again.reset();

  // A script that raises: the traceback is shown and the editor stays open.
  WriteScript("import vqx\nraise RuntimeError('bad method')\n");
  auto broken = Open("broken.PYRPT");
  log.shown->clear();
  ASSERT_TRUE(broken->EditOptions(&d.frame));
  ASSERT_EQ(1u, d.frame.GetPages().size());
  EXPECT_TRUE(d.frame.GetPages()[0]->Exists());
  ASSERT_FALSE(log.shown->empty());
  EXPECT_NE(std::string::npos, log.shown->back().text.find("RuntimeError: bad method"));
  for (CQdEditor* p : std::vector<CQdEditor*>(d.frame.GetPages())) delete p;
  EXPECT_TRUE(ui.Unscripted().empty());
}

}  // namespace
