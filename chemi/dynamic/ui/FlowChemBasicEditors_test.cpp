#include "chemi/dynamic/ui/FlowChemBasicEditors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "adsorptive/ui/AdsorptiveEditorPages.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/ui/AnalysisCondEditor.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "chemi/dynamic/ui/NexilReportOptsEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdComboField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using NFlowChem::CBasicSampleEditor;
using plat::testing::UiHarness;

// A method combo over a fixed list of files: entry 0 none, entry i + 1 file i.
class CListCombo : public CQdComboBoxField {
 public:
  CListCombo(int id, CStr* bound, std::vector<CFileSpec> files) : CQdComboBoxField(id), bound_(bound), files_(std::move(files)) {
    AddItem(CStr(u"(none)"), -1, true);
    for (size_t i = 0; i < files_.size(); ++i) AddItem(files_[i].GetFileName(), static_cast<int>(i), false);
  }
  const void* GetDataAddress() const override { return bound_; }
  void Load() override {}
  bool Selected(CFileSpec& out) {
    const int sel = GetCurSel();
    const int data = sel >= 0 ? GetItemData(sel) : -1;
    if (data < 0 || static_cast<size_t>(data) >= files_.size()) return false;
    out = files_[static_cast<size_t>(data)];
    return true;
  }

 private:
  CStr* bound_;
  std::vector<CFileSpec> files_;
};

class FlowChemBasicEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    log = seltest::InstallRecordingLog();
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_METHOD, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    UseFlowChemAnalysisConditions();
    InstallFlowChemEditors();
    SetMethodComboHooks({[this](int id, CStr* bound, uint16_t, const CStr&) -> CQdComboBoxField* {
                           return new CListCombo(id, bound, methods);
                         },
                         [](CQdComboBoxField& combo, CFileSpec& out) {
                           auto* list = dynamic_cast<CListCombo*>(&combo);
                           return list && list->Selected(out);
                         }});
    ui.Show(main);
  }
  void TearDown() override {
    container.reset();
    SetMethodComboHooks({});
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  // A method file with texts, a mass and its report settings' title.
  CFileSpec MakeMethod() {
    const CFileSpec path = CFileSpec::FromNative(dir.File("Platinum.MTH"));
    std::unique_ptr<CFlowChemSample> m(CreateFlowChemSample(CFileSpec::FromNative(dir.File("m.SMP")), HRX_EDIT, true));
    m->GetSampleInfo()->SetUserText(1, CStr(u"Pt on alumina"));
    m->GetSampleInfo()->SetUserText(2, CStr(u"R. Vance"));
    m->GetSampleInfo()->SetUserTextLabel(1, CStr(u"Catalyst"));
    EXPECT_TRUE(m->SaveAs(path));
    return path;
  }
  CBasicSampleEditor* Open(CFlowChemSample* sample) {
    container = std::make_unique<CDocumentContainer>(sample, true);
    EXPECT_TRUE(container->Create({0, 0, 700, 560}, &main));
    container->ShowWindow(true);
    ui.Process();
    return container->GetPages().empty() ? nullptr : dynamic_cast<CBasicSampleEditor*>(container->GetPages().front());
  }
  CFlowChemSample* NewSample(const std::vector<std::pair<int, bool>>& options = {}) {
    auto* s = CreateFlowChemSample(CFileSpec::FromNative(dir.File("new.SMP")), HRX_EDIT, true);
    if (!options.empty()) s->SetSubsetOptions(options);
    return s;
  }

  plat::testing::TempDir dir;
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::vector<CFileSpec> methods;
  std::unique_ptr<CDocumentContainer> container;
};

// The edit view is the sample's settings in their sequence: information,
// step program, report options; the breakthrough instrument has no step
// program, and a method shows its naming with its information.
TEST_F(FlowChemBasicEditorTest, TheEditViewShowsTheSettingsInTheirSequence) {
  InstallAnalysisCondEditor();
  enum Kind { kInfo, kProgram, kReports, kOther };
  auto kinds = [this] {
    std::vector<Kind> out;
    for (CQdEditor* p : container->GetPages()) {
      if (dynamic_cast<NFlowChem::CSampleInfoEditor*>(p) || dynamic_cast<NFlowChem::CDefSampleInfoEditor*>(p))
        out.push_back(kInfo);
      else if (dynamic_cast<CChemLibAnalysisCondEditor*>(p)) out.push_back(kProgram);
      else if (dynamic_cast<CNexilReportOptsEditor*>(p)) out.push_back(kReports);
      else out.push_back(kOther);
    }
    return out;
  };
  for (bool breakthrough : {false, true}) {
    SCOPED_TRACE(breakthrough);
    CFlowChemSample* sample = NewSample({{NFlowChem::kOptionBreakthrough, breakthrough}});
    Open(sample);
    ASSERT_TRUE(container->SelectView(1));
    ui.Process();
    const std::vector<Kind> expected =
        breakthrough ? std::vector<Kind>{kInfo, kReports} : std::vector<Kind>{kInfo, kProgram, kReports};
    EXPECT_EQ(kinds(), expected);
    // The sequence as the record's editing operation: every page made.
    CDocumentContainer other(sample, false);
    ASSERT_TRUE(other.Create({0, 0, 700, 560}, &main));
    const size_t before = other.GetPages().size();
    EXPECT_EQ(static_cast<CCoordSubset*>(sample)->EditWithDialogs(&other), 1);
    EXPECT_EQ(other.GetPages().size() - before, breakthrough ? 2u : 3u);
    // Without a window nothing can be shown.
    EXPECT_EQ(sample->EditSettings(nullptr), 0);
  }
}

// The overview is the one page of the window; on the breakthrough model it
// has no analysis-conditions files, no metal table and no sample log.
TEST_F(FlowChemBasicEditorTest, TheOverviewShowsWhatTheModelHas) {
  struct Case {
    bool breakthrough;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.breakthrough);
    CBasicSampleEditor* page = Open(NewSample({{NFlowChem::kOptionBreakthrough, c.breakthrough}}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(container->GetPages().size(), 1u);
    EXPECT_NE(page->GetMethodCombo(), nullptr);
    EXPECT_FALSE(page->GetConditionsKey().IsNull());
    for (int id : {1012, 1043, 4002, 10009, 500}) EXPECT_TRUE(ui.IsVisible(*page, id)) << id;
    for (int id : {10005, 10004, 502, 501}) EXPECT_EQ(ui.IsVisible(*page, id), !c.breakthrough) << id;
    if (!c.breakthrough) {
      EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("flowchem-basic-sample.png")));
    }
    container.reset();
  }
}

// A conditions file of the given instrument holding the named steps.
void WriteConditionsFile(const std::string& path, const char16_t* instrument,
                         std::initializer_list<const char16_t*> names) {
  auto doc = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(path), HRX_EDIT, CStr(instrument));
  ASSERT_TRUE(doc && doc->IsValid());
  CChemLibTaskList& list = *doc->GetTaskList();
  for (const char16_t* name : names)
    for (const auto& p : *doc->GetPrototypeList())
      if (p->GetNameId() == CStr(name)) {
        list.InsertAt(std::shared_ptr<CChemLibTaskBase>(p->CreateNew(doc.get())), list.GetCount() - 1);
        break;
      }
  ASSERT_TRUE(doc->SaveAs(CFileSpec()));
}

// The conditions file chosen on a new sample's overview gives the sample
// its steps, and the combo goes on showing that file, also after the page
// reloads its fields.
TEST_F(FlowChemBasicEditorTest, ChosenConditionsFileStaysShown) {
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 1));
  fs->GetFileTypeDirectoryInfo(1).SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  WriteConditionsFile(dir.File("pulse.ANC"), u"Tvor", {u"Experiment", u"Wait"});
  CFlowChemSample* sample = NewSample();
  CBasicSampleEditor* page = Open(sample);
  ASSERT_NE(page, nullptr);
  const auto entries = plat::GetControlEntries(*page->GetDlgItem(NFlowChem::CNoviceAnalysisCondSubEditor::IDC_CONDITIONS));
  int at = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == u"pulse") at = static_cast<int>(i);
  ASSERT_GE(at, 0) << "the conditions file is not offered";
  ui.SelectListItem(*page, NFlowChem::CNoviceAnalysisCondSubEditor::IDC_CONDITIONS, at);
  ui.Process();
  auto* conditions = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
  ASSERT_NE(conditions, nullptr);
  EXPECT_EQ(conditions->GetTaskList()->GetCount(), 3) << "the file's two steps and the closing one";
  EXPECT_EQ(ui.Text(*page, NFlowChem::CNoviceAnalysisCondSubEditor::IDC_CONDITIONS), u"pulse");
  page->UpdateFields();
  ui.Process();
  EXPECT_EQ(ui.Text(*page, NFlowChem::CNoviceAnalysisCondSubEditor::IDC_CONDITIONS), u"pulse");
  // The file kept the placeholder description: the program is known by the
  // file's name, also in the saved sample opened again.
  EXPECT_EQ(conditions->GetDescription(), CStr(u"pulse"));
  ASSERT_TRUE(sample->SaveAs(CFileSpec()));
  container.reset();
  CFlowChemSample* reopened = CreateFlowChemSample(CFileSpec::FromNative(dir.File("new.SMP")), HRX_EDIT, true);
  ASSERT_TRUE(reopened && reopened->IsValid());
  page = Open(reopened);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ui.Text(*page, NFlowChem::CNoviceAnalysisCondSubEditor::IDC_CONDITIONS), u"pulse");
  for (const auto& m : *log.shown) ADD_FAILURE() << "unexpected message: " << m.text;
  container.reset();
}

// A method chosen on a new sample gives its texts and captions. A sample
// that holds data has its method locked; a method file that cannot be read
// is reported and leaves the sample's texts and captions as they were.
TEST_F(FlowChemBasicEditorTest, ChoosingAMethodTakesItsSetUpOnlyWhenItCan) {
  methods = {MakeMethod(), CFileSpec::FromNative(dir.File("Broken.MTH"))};
  // The method cut inside its records.
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(dir.File("Platinum.MTH"), bytes), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("Broken.MTH"), bytes.substr(0, bytes.size() * 2 / 3)), 0);
  enum Kind { kNew, kHasData, kBrokenFile };
  for (const Kind kind : {kNew, kHasData, kBrokenFile}) {
    SCOPED_TRACE(kind);
    CFlowChemSample* sample = NewSample();
    if (kind == kHasData) sample->SetStatus(SampleStatus(1));  // analysis complete
    sample->GetSampleInfo()->SetUserText(1, CStr(u"Own text"));
    sample->GetSampleInfo()->SetUserTextLabel(1, CStr(u"Own caption"));
    CBasicSampleEditor* page = Open(sample);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui.IsEnabled(*page, CBasicSampleEditor::IDC_METHOD), kind != kHasData);
    log.entries->clear();
    if (kind != kHasData) ui.SelectListItem(*page, CBasicSampleEditor::IDC_METHOD, kind == kNew ? 1 : 2);
    ui.Process();
    if (kind == kNew) {
      EXPECT_EQ(ui.Text(*page, CBasicSampleEditor::IDC_TEXT1), u"Pt on alumina");
      EXPECT_EQ(ui.Text(*page, CBasicSampleEditor::IDC_TEXT2), u"R. Vance");
      EXPECT_EQ(ui.Text(*page, CBasicSampleEditor::IDC_LABEL1), u"Catalyst");
      EXPECT_TRUE(container->IsModified());
    } else {
      EXPECT_EQ(ui.Text(*page, CBasicSampleEditor::IDC_TEXT1), u"Own text");
      EXPECT_EQ(ui.Text(*page, CBasicSampleEditor::IDC_LABEL1), u"Own caption");
      EXPECT_EQ(sample->GetSampleInfo()->GetUserText(1), CStr(u"Own text"));
      ASSERT_EQ(log.entries->empty(), kind == kHasData) << "a file that cannot be read is reported";
      if (kind == kBrokenFile) {
        EXPECT_NE(log.entries->back().text.find("Broken.MTH"), std::string::npos);
      }
    }
    container.reset();
  }
}

// The method's page names where its samples go; the default sample's how
// new samples are numbered and named.
TEST_F(FlowChemBasicEditorTest, MethodAndDefaultPagesCarryTheNaming) {
  auto* method = new CFlowChemMethod(CFileSpec::FromNative(dir.File("own.MTH")), HRX_EDIT);
  method->InitDocument(false);
  container = std::make_unique<CDocumentContainer>(method, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 640}, &main));
  container->ShowWindow(true);
  ui.Process();
  ASSERT_FALSE(container->GetPages().empty());
  auto* page = dynamic_cast<NFlowChem::CBasicMethodEditor*>(container->GetPages().front());
  ASSERT_NE(page, nullptr);
  for (int id : {1164, 2400, 2401, 1012, 10005, 10009}) EXPECT_NE(page->FindField(id), nullptr) << id;
  container.reset();

  const CFileSpec defaultPath = CFileSpec::FromNative(dir.File("default.SMP"));
  CCoordSubset::SetDefaultSampleQuery([defaultPath](EFMDataID, const CFileSpec& f) { return f == defaultPath; });
  auto* def = new CFlowChemDefaultSample(defaultPath, HRX_EDIT);
  CQdEditor* shown = nullptr;
  container = std::make_unique<CDocumentContainer>(def, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 640}, &main));
  ui.Process();
  ASSERT_FALSE(container->GetPages().empty());
  shown = container->GetPages().front();
  ASSERT_NE(dynamic_cast<NFlowChem::CBasicDefaultEditor*>(shown), nullptr);
  for (int id : {1164, 1165, 1012, 4002}) EXPECT_NE(shown->FindField(id), nullptr) << id;
  container.reset();
  CCoordSubset::SetDefaultSampleQuery(nullptr);
}

// The family's adsorptive documents are its own records and open on its
// adsorptive form, where a gas's properties are typed, saved and read back.
TEST_F(FlowChemBasicEditorTest, AdsorptiveDocumentOpensOnTheFamilysForm) {
  const CFileSpec path = CFileSpec::FromNative(dir.File("H2.ADP"));
  {
    CAdsorptiveDataSubset gas(path, HRX_EDIT);
    gas.SetName(CStr(u"Hydrogen"));
    gas.SetMnemonic(CStr(u"H2"));
    ASSERT_TRUE(gas.SaveAs(CFileSpec()));
  }
  RegisterFlowChemDocumentTypes(&CFlowChemAdsorptiveData::Create);
  InstallAdsorptiveEditorPages();
  std::unique_ptr<CCoordSubset> opened = CreateSampleForType(SUBSET_ADSORPTIVE_FILE, path, HRX_EDIT, false);
  auto* record = dynamic_cast<CFlowChemAdsorptiveData*>(opened.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetEditorTemplateId(), 21117);
  container = std::make_unique<CDocumentContainer>(opened.release(), true);
  ASSERT_TRUE(container->Create({0, 0, 1060, 680}, &main));
  container->ShowWindow(true);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_EQ(container->GetPages().size(), 1u);
  auto* page = dynamic_cast<CAdsorptiveDataEditor*>(container->GetPages().front());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTemplateId(), 21117);
  EXPECT_NE(page->FindField(IDC_ADS_SELECTOR), nullptr);
  EXPECT_EQ(ui.Text(*page, 114), u"H2");
  for (auto [id, text] : {std::pair<int, std::u16string_view>{114, u"H2x"}, {132, u"2.02"}}) {
    ui.ClearText(*page, id);
    ui.Type(*page, id, text);
    ui.Tab();
    ui.Process();
  }
  EXPECT_TRUE(container->IsModified());
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("flowchem-adsorptive-form.png")));
  ASSERT_TRUE(container->Save(1));
  container.reset();
  CAdsorptiveDataSubset back(path, HRX_READER);
  EXPECT_EQ(back.GetMnemonic(), u"H2x");
  EXPECT_DOUBLE_EQ(back.Data().molecularWeight.GetValue(), 2.02);
}

}  // namespace
