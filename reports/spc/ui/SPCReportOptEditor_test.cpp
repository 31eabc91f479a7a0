#include "reports/spc/ui/SPCReportOptEditor.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportPrintTestSupport.h"
#include "reports/spc/testing/SPCReportFixture.h"
#include "reports/spc/ui/SPCGraphSetEditor.h"
#include "reports/spc/ui/SPCTabularEditor.h"
#include "services/ui/FileListSelector.h"

using plat::testing::UiHarness;
using spcreporttest::CTestSPCOpt;

namespace {

// The family's part of the editor: its variables dialog adds two variables.
class CTestSPCEditor : public CSPCReportOptEditor {
 public:
  using CSPCReportOptEditor::CSPCReportOptEditor;
  int OnEditVariables(zEvent*) override {
    auto* o = static_cast<CTestSPCOpt*>(GetSPCOptions());
    o->AddVariable(100);
    o->AddVariable(101);
    AfterVariablesEdited();
    return 0;
  }
};

class SPCEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    GetDocumentShell().SetAppFlag(CReportTypeBase::kSpcFlag);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));  // the family's samples
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    plat::MakeDir(dir.File("samples"));
    fs->GetDirectoryInfo(DIRKIND_SAMPLE).SetDirectory(Folder("samples"));
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    // The family's edit-options step.
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (!OpenSPCOptionsEditor<CTestSPCEditor>(*opt, &c)) return false;
      page = dynamic_cast<CTestSPCEditor*>(c.GetPages().back());
      return page && page->Exists();
    });
  }
  void Open() {
    opt = new CTestSPCOpt(CFileSpec::FromNative(dir.File("Quality.SPC")));
    container = std::make_unique<CDocumentContainer>(opt, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  void TearDown() override {
    CloseAllReportFrames();
    ui.Process();
    container.reset();
    CSPCGraphSetEditor::SetControlDataRunner(nullptr);
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CStr Folder(const std::string& rel) const {
    CFileSpec f;
    f.SetFolder(CFileSpec::FromNative(dir.File(rel)).GetFullPath());
    return f.GetFolder();
  }
  // An analysed sample file in the samples folder, with its SPC values.
  void Sample(const std::string& stem, int64_t time, double v100, double v101) {
    CFileSpec p = CFileSpec::FromNative(dir.File("samples/" + stem + ".SMP"));
    {
      CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
      f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
      f.SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(stem));
      f.SetAttribute(FATTR_STATUS, CStr(u"2"));
      doctest::CBlobRecord r(300, "x");
      f.WriteSubset(r);
      f.Flush();
    }
    samples[stem] = {CStr::FromUtf8("Batch " + stem), time, {{100, v100}, {101, v101}}};
  }
  // Answers the sample-file dialog: the named files added, then OK.
  void ChooseInNextDialog(const std::vector<std::u16string>& names) {
    ui.OnNextModal([this, names](plat::Dialog& d) {
      ui.Show(d);
      auto* sel = dynamic_cast<CFileListSelector*>(&d);
      ASSERT_TRUE(sel);
      // The chosen list shows while "several files" is ticked.
      if (ui.Check(d, IDC_FLIST_SEVERAL) != 1) ui.Click(d, IDC_FLIST_SEVERAL);
      plat::ListView& l = sel->GetList();
      for (int i = 0; i < l.GetItemCount(); ++i)
        l.SetItemSelected(i, std::find(names.begin(), names.end(), l.GetItemText(i, 0)) != names.end());
      ui.Click(d, IDC_FLIST_ADD);
      ui.Click(d, kAcceptButtonId);
    });
  }
  int LineOf(uint16_t listIndex) {
    auto* list = page->GetReportListField();
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItemData(i) == listIndex) return i;
    return -1;
  }
  // Opens the options page of report-list entry listIndex and answers it.
  template <class T>
  T* OpenReportOptions(uint16_t listIndex) {
    plat::SimulateListClick(*page->GetReportListField(), LineOf(listIndex));
    ui.Click(*page, CROBaseEditor::IDC_EDIT_REPORT);
    ui.Process();
    // The page that edits this report type.
    CDataContainer* report = opt->GetReports().GetAt(listIndex);
    for (int i = 0; i < container->GetChildCount(); ++i) {
      CContainer* c = container->GetChild(i);
      for (CQdEditor* p : c ? c->GetPages() : std::vector<CQdEditor*>())
        if (p->GetEditedObject() == report) return dynamic_cast<T*>(p);
    }
    return nullptr;
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  CTestSPCOpt* opt = nullptr;  // the container's
  std::unique_ptr<CDocumentContainer> container;
  CTestSPCEditor* page = nullptr;
  std::map<std::string, spcreporttest::SSample> samples;
};

}  // namespace

TEST_F(SPCEditorTest, ReportButtonFollowsTheSampleFiles) {
  Open();
  opt->samples = samples;
  EXPECT_EQ(page->GetReportListField()->GetCount(), 13);  // the table and twelve graph sets
  ASSERT_TRUE(page->GetReportButton());
  EXPECT_FALSE(ui.IsEnabled(*page, CSPCReportOptEditor::IDC_GENERATE));

  for (const char* s : {"a", "b", "c"}) Sample(s, 1700000000, 1, 2);
  ChooseInNextDialog({u"a.SMP", u"c.SMP"});
  container->SetModified(false);
  ui.Click(*page, CSPCReportOptEditor::IDC_SAMPLE_FILES);
  ui.Process();
  EXPECT_TRUE(ui.Unscripted().empty());
  ASSERT_FALSE(opt->GetSampleList().GetFiles().empty());
  EXPECT_TRUE(ui.IsEnabled(*page, CSPCReportOptEditor::IDC_GENERATE));
  EXPECT_TRUE(container->IsModified());
  // The report goes to the samples' folder.
  EXPECT_EQ(opt->GetDefaultDestination().GetFileSpec().GetFolder(), Folder("samples"));

  // Cancelled: nothing changes, not even the modified mark.
  container->SetModified(false);
  ui.OnNextModal([this](plat::Dialog& d) { ui.Click(d, plat::IDCANCEL); });
  ui.Click(*page, CSPCReportOptEditor::IDC_SAMPLE_FILES);
  ui.Process();
  EXPECT_FALSE(opt->GetSampleList().GetFiles().empty());
  EXPECT_FALSE(container->IsModified());
}

TEST_F(SPCEditorTest, PatternDestinationTakesTheDocumentsName) {
  CReportDest preset;
  preset.kind = CReportDest::kFile;
  preset.SetFileSpec(CFileSpec::FromNative(dir.File("out/*.PDF")));
  opt = nullptr;
  CDocumentContainer::SetPageProvider([this, preset](CDocumentContainer& c, CCoordSubset& r, int, int) {
    auto* o = static_cast<CTestSPCOpt*>(&r);
    o->GetDefaultDestination() = preset;
    page = new CTestSPCEditor(CSPCReportOptEditor::IDD_SPC_OPTIONS, o, &c);
    return page->Exists();
  });
  Open();
  const CFileSpec& spec = opt->GetDefaultDestination().GetFileSpec();
  EXPECT_EQ(spec.GetFileName().ToUtf8(), "Quality.PDF");
  EXPECT_EQ(spec.GetFolder(), CFileSpec::FromNative(dir.File("out/x")).GetFolder());
  // Opened as it was saved: a file destination, its folder field open.
  const CReportDestSubEditor::SIds& ids = CReportDestSubEditor::kReportIds;
  EXPECT_EQ(opt->GetDefaultDestination().kind, CReportDest::kFile);
  EXPECT_EQ(ui.Check(*page, ids.file), 1);
  EXPECT_EQ(ui.Check(*page, ids.screen), 0);
  EXPECT_TRUE(ui.IsEnabled(*page, ids.folder));
  EXPECT_FALSE(ui.IsEnabled(*page, ids.spin));
}

TEST_F(SPCEditorTest, SwitchesAndVariablesButton) {
  Open();
  ASSERT_TRUE(ui.Has(*page, CSPCReportOptEditor::IDC_RECALCULATE));
  EXPECT_EQ(ui.Check(*page, CSPCReportOptEditor::IDC_RECALCULATE), 1);
  ui.Click(*page, CSPCReportOptEditor::IDC_RECALCULATE);
  ui.Click(*page, CSPCReportOptEditor::IDC_LABEL_POINTS);
  page->SaveFields();
  EXPECT_FALSE(opt->IsRecalculateAlways());
  EXPECT_TRUE(opt->IsLabelPoints());
  container->SetModified(false);
  ui.Click(*page, CSPCReportOptEditor::IDC_EDIT_VARIABLES);
  EXPECT_EQ(opt->GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 100, 101}));
  EXPECT_TRUE(container->IsModified());
}

TEST_F(SPCEditorTest, GraphSetPageEnablesByCalculationAndKeepsItsControlData) {
  Open();
  ui.Click(*page, CSPCReportOptEditor::IDC_EDIT_VARIABLES);
  CSPCGraphSet* set = opt->GraphSet(1);
  auto* editor = OpenReportOptions<CSPCGraphSetEditor>(1);
  ASSERT_TRUE(editor);
  // Regression (the default): the x variable on, the sort off.
  EXPECT_TRUE(ui.IsEnabled(*editor, CSPCGraphSetEditor::IDC_X_VARIABLE));
  EXPECT_FALSE(ui.IsEnabled(*editor, CSPCGraphSetEditor::IDC_SORT_FIRST));
  ui.Click(*editor, CSPCGraphSetEditor::IDC_CONTROL_CHART);
  ui.Process();
  EXPECT_EQ(set->GetCalcType(), CSPCGraphSet::kControlChart);
  EXPECT_FALSE(ui.IsEnabled(*editor, CSPCGraphSetEditor::IDC_X_VARIABLE));
  EXPECT_FALSE(ui.IsEnabled(*editor, CSPCGraphSetEditor::IDC_X_MIN));
  EXPECT_TRUE(ui.IsEnabled(*editor, CSPCGraphSetEditor::IDC_SORT_FIRST));

  // Choosing a y variable renames the page.
  ui.SelectListItem(*editor, CSPCGraphSetEditor::kYVariable[0], 1);
  ui.Process();
  EXPECT_EQ(set->GetYVariable(0), 100);
  EXPECT_EQ(set->GetDisplayName().ToUtf8(), "Var 100");

  // The control-data dialog: cancel restores, OK keeps and marks modified.
  CSPCGraphSetEditor::SetControlDataRunner([](CSPCControlDataEdit& d) {
    d.GetData().SetCenterKind(2);
    return false;
  });
  editor->SetModified(false);
  ui.Click(*editor, CSPCGraphSetEditor::kControlButton[0]);
  EXPECT_EQ(set->GetControlData(0).GetCenterKind(), 0);
  EXPECT_FALSE(editor->IsModified());
  CSPCGraphSetEditor::SetControlDataRunner(nullptr);
  ui.OnNextModal([this](plat::Dialog& d) {
    ui.Show(d);
    EXPECT_FALSE(ui.IsEnabled(d, CSPCControlDataEdit::IDC_CENTER_VALUE));
    ui.Click(d, CSPCControlDataEdit::IDC_CENTER_VALUE_CHOICE);
    EXPECT_TRUE(ui.IsEnabled(d, CSPCControlDataEdit::IDC_CENTER_VALUE));
    ui.ClearText(d, CSPCControlDataEdit::IDC_CENTER_VALUE);
    ui.Type(d, CSPCControlDataEdit::IDC_CENTER_VALUE, u"50");
    ui.Click(d, CSPCControlDataEdit::IDC_LIMIT_SIGMA_CHOICE);
    EXPECT_TRUE(ui.IsEnabled(d, CSPCControlDataEdit::IDC_SIGMA));
    EXPECT_FALSE(ui.IsEnabled(d, CSPCControlDataEdit::IDC_LIMIT1));
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*editor, CSPCGraphSetEditor::kControlButton[0]);
  ui.Process();
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_EQ(set->GetControlData(0).GetCenterKind(), CSPCControlData::kCenterValue);
  EXPECT_EQ(set->GetControlData(0).GetCenterValue(), 50);
  EXPECT_EQ(set->GetControlData(0).GetLimitKind(), CSPCControlData::kLimitSigma);
  EXPECT_TRUE(editor->IsModified());

  // Asking again brings the open page forward: one child.
  const int children = container->GetChildCount();
  EXPECT_EQ(OpenReportOptions<CSPCGraphSetEditor>(1), editor);
  EXPECT_EQ(container->GetChildCount(), children);
  // Another graph set shares the template but gets a page of its own.
  auto* second = OpenReportOptions<CSPCGraphSetEditor>(2);
  ASSERT_TRUE(second);
  EXPECT_NE(second, editor);
  EXPECT_EQ(container->GetChildCount(), children + 1);
}

TEST_F(SPCEditorTest, TabularPageTicksTheSelectedVariables) {
  Open();
  ui.Click(*page, CSPCReportOptEditor::IDC_EDIT_VARIABLES);
  opt->Tabular()->AddVariableId(101);
  auto* editor = OpenReportOptions<CSPCTabularEditor>(0);
  ASSERT_TRUE(editor);
  plat::ListBox& list = *editor->GetVariableList();
  ASSERT_EQ(list.GetCount(), 2);  // the none entry is not offered
  EXPECT_EQ(plat::GetListCheck(list, 0), 0);
  EXPECT_EQ(plat::GetListCheck(list, 1), 1);
  plat::SimulateListClick(list, 1);
  plat::SimulateListCheckToggle(list, 1);
  EXPECT_TRUE(opt->Tabular()->GetSelectedIds().empty());
  plat::SimulateListCheckToggle(list, 1);
  EXPECT_EQ(opt->Tabular()->GetSelectedIds(), (std::set<uint16_t>{101}));
  plat::SimulateListClick(list, 0);
  plat::SimulateListCheckToggle(list, 0);
  EXPECT_EQ(opt->Tabular()->GetSelectedIds(), (std::set<uint16_t>{100, 101}));
  // A tick on a line other than the selected one counts as well.
  plat::SimulateListClick(list, 1);
  plat::SimulateListCheckToggle(list, 0);
  EXPECT_EQ(opt->Tabular()->GetSelectedIds(), (std::set<uint16_t>{101}));
  plat::SimulateListCheckToggle(list, 0);
  EXPECT_EQ(opt->Tabular()->GetSelectedIds(), (std::set<uint16_t>{100, 101}));
  ui.Click(*editor, CSPCTabularEditor::IDC_SORT_LAST);
  editor->SaveFields();
  EXPECT_EQ(opt->Tabular()->GetSort(), NSPC::kSortFile);
}

TEST_F(SPCEditorTest, SettingsOfAnotherFileAskWhileRecordsArePresentAndDropThem) {
  // Another SPC document with a title and variable 102.
  {
    CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
    CTestSPCOpt other(CFileSpec::FromNative(dir.File("Other.SPC")));
    other.AddVariable(102);
    other.SetDescription(CStr(u"Other settings"));
    ASSERT_TRUE(other.SaveAs(CFileSpec()));
    CSPCReportOpt::SetSaveQuestion(nullptr);
  }
  Open();
  opt->GetData().Assign({spcreporttest::MakeRecord(CFileSpec::FromNative(dir.File("a.SMP")), CStr(u"a"), 0, {})});
  int asked = 0;
  CSPCReportOpt::SetLoadQuestion([&] { return ++asked, false; });
  const CFileSpec other = CFileSpec::FromNative(dir.File("Other.SPC"));
  EXPECT_TRUE(page->LoadSettingsFile(other));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(opt->GetData().GetCount(), 1u);  // cancelled: unchanged
  EXPECT_EQ(opt->GetVarList()->FindVariable(102), nullptr);
  CSPCReportOpt::SetLoadQuestion([&] { return ++asked, true; });
  EXPECT_TRUE(page->LoadSettingsFile(other));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(opt->GetData().GetCount(), 0u);
  EXPECT_NE(opt->GetVarList()->FindVariable(102), nullptr);
  EXPECT_EQ(opt->GetDescription().ToUtf8(), "Other settings");
  CSPCReportOpt::SetLoadQuestion(nullptr);
}
