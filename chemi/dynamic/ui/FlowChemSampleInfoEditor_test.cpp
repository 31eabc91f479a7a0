#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "adsorptive/Material.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/ui/MetalTableEditor.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdGridField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Options = std::vector<std::pair<int, bool>>;

namespace {

class FlowChemSampleInfoPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 800});
    plat::SetMainWindow(&main);
    ASSERT_NE(CreateMaterialRecord(shell->dataDir), nullptr);
    InstallFlowChemEditors();
    CDocumentContainer::PageProvider metals = CDocumentContainer::GetPageProvider();
    CDocumentContainer::SetPageProvider([this, metals](CDocumentContainer& c, CCoordSubset& r, int op, int extra) {
      if (r.GetTypeId() != SUBSET_FLOWCHEM_SAMPLE) return metals ? metals(c, r, op, extra) : false;
      if (!info || !(makePage ? makePage(c, r) : info->CreateSampleEditor(&c, &r))) return false;
      shown = c.GetPages().back();
      page = dynamic_cast<NFlowChem::CSampleInfoEditor*>(shown);
      return shown != nullptr;
    });
    ui.Show(main);
  }
  void TearDown() override {
    container.reset();
    info.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    CMaterial::SetMetalTableEditor(nullptr);
    ResetMaterialRecordForTests();
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  void Open(const Options& options, const std::function<void(NFlowChem::CSampleInfo&)>& prepare = {}) {
    sample = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("catalyst.smp")), HRX_EDIT,
                                      SUBSET_FLOWCHEM_SAMPLE);
    sample->SetSubsetOptions(options);
    info = NFlowChem::CSampleInfo::CreateForSample(sample);
    if (prepare) prepare(*info);
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(makePage ? shown : page, nullptr);
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  doctest::CTestRecord* sample = nullptr;  // the container's
  std::unique_ptr<NFlowChem::CSampleInfo> info;
  std::unique_ptr<CDocumentContainer> container;
  NFlowChem::CSampleInfoEditor* page = nullptr;
  // Another page than the sample's, and the page shown.
  std::function<bool(CContainer&, CCoordSubset&)> makePage;
  CQdEditor* shown = nullptr;
};

// The sample page with its buttons; the metal-table button opens the
// metals of the sample information on a page of their own (once), where a
// metal of the library is picked by name and another row's name refused.
TEST_F(FlowChemSampleInfoPageTest, MetalTablePageOfTheSample) {
  Open({});
  EXPECT_TRUE(ui.IsVisible(*page, NFlowChem::CSampleSubEditor::IDC_METAL_TABLE));
  EXPECT_TRUE(ui.IsVisible(*page, NFlowChem::CSampleSubEditor::IDC_LOG_ENTRY));
  EXPECT_TRUE(ui.IsVisible(*page, NFlowChem::CSampleSubEditor::IDC_IMPORT_SAMPLE));
  EXPECT_FALSE(ui.IsVisible(*page, NFlowChem::CSampleInfoEditor::IDC_KIND_FIRST));
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-sample-information.png")));

  info->GetMetalTable()->Clear();
  ui.Click(*page, NFlowChem::CSampleSubEditor::IDC_METAL_TABLE);
  ui.Process();
  MetalTableEditor* metals = page->GetSampleSubEditor()->GetMetalPage();
  ASSERT_NE(metals, nullptr);
  MetalGrid& grid = *metals->GetGridEditor();
  EXPECT_EQ(grid.GetMode(), MetalGrid::kSample);
  EXPECT_EQ(grid.GetDataColumnCount(), 8);
  // An empty table offers the ten built-in metals.
  MetalTable& t = *info->GetMetalTable();
  ASSERT_EQ(t.GetCount(), 10);
  ASSERT_EQ(grid.GetDataRowCount(), 10);

  // A table of three: row 1 becomes the library's platinum with its
  // stoichiometry; a name the library lacks resets the metal to that name;
  // a name of another row is refused before it is stored.
  MetalTable& db = CMaterial::ProcessRecord()->Metals().table;
  MetalTable three;
  for (uint16_t i : {0, 1, 2}) three.Append(db.GetAt(i));
  t.Assign(three);
  grid.Refresh();
  ASSERT_EQ(grid.GetDataRowCount(), 3);
  db.At(6).sto.Item(0).factor = 4.0;
  grid.SetCellText(0, 0, CStr(3166u));
  grid.StoreCellValue(0, 0, CStr(3166u));
  ASSERT_TRUE(grid.ValidateCell(0, 0)) << "the first row's own new name";
  EXPECT_EQ(t.GetAt(0).name, CStr(3166u));
  EXPECT_EQ(t.GetAt(0).sto.GetItem(0).factor, 4.0);
  EXPECT_EQ(t.GetAt(0).atomicWeight.GetValue(), 195.09);
  EXPECT_EQ(CStr(grid.GetGrid()->GetItemText(1, 2)), CStr(u"195.090"));
  grid.SetCellText(1, 0, CStr(u"Gold"));
  grid.StoreCellValue(1, 0, CStr(u"Gold"));
  EXPECT_EQ(t.GetAt(1).name, CStr(u"Gold"));
  EXPECT_EQ(t.GetAt(1).atomicWeight.GetValue(), 1.0);
  grid.SetCellText(2, 0, CStr(u"GOLD"));
  grid.StoreCellValue(2, 0, CStr(u"GOLD"));
  EXPECT_FALSE(grid.ValidateCell(2, 0));
  EXPECT_EQ(t.GetAt(2).name, CStr(3162u)) << "copper kept its name";
  // Loading and oxide composition in the sample columns.
  grid.StoreCellValue(0, 4, CStr(u"1.5"));
  grid.StoreCellValue(0, 6, CStr(u"2"));
  EXPECT_EQ(t.GetAt(0).percentOfSample.GetValue(), 1.5);
  EXPECT_EQ(t.GetAt(0).metalAtoms.GetValue(), 2);
  EXPECT_TRUE(t.HasMetalLoading());
  grid.Refresh();
  ui.Process();
  CContainer* child = container->GetChild(container->FindChildWithPage(MetalTableEditor::IDD_SAMPLE_PAGE));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(ui.Grab(*child, UiHarness::OutputPath("chemi-sample-metal-table.png")));

  // A second click shows the same page.
  ui.Click(*page, NFlowChem::CSampleSubEditor::IDC_METAL_TABLE);
  EXPECT_EQ(page->GetSampleSubEditor()->GetMetalPage(), metals);
}

// The default sample's and the method's pages carry the same tab title as
// the sample's page, with the naming fields and the sample's buttons.
TEST_F(FlowChemSampleInfoPageTest, DefaultSampleAndMethodPagesHaveTheSampleTitle) {
  CStr title(static_cast<unsigned>(SmpInfoEditorBase::IDS_PAGE_TITLE));
  title.RemoveAll(CStr(u"&"));
  ASSERT_FALSE(title.IsEmpty());
  Open({});
  EXPECT_EQ(page->GetTitle(), title);
  for (bool method : {false, true}) {
    SCOPED_TRACE(method ? "method" : "default sample");
    container.reset();
    page = nullptr;
    shown = nullptr;
    makePage = [this, method](CContainer& c, CCoordSubset& r) {
      return method ? info->CreateMethodEditor(&c, &r) : info->CreateDefaultSampleEditor(&c, &r);
    };
    Open({});
    ASSERT_NE(dynamic_cast<NFlowChem::CDefSampleInfoEditor*>(shown), nullptr);
    EXPECT_EQ(shown->GetTitle(), title);
    EXPECT_TRUE(ui.IsVisible(*shown, NFlowChem::CSampleSubEditor::IDC_METAL_TABLE));
  }
}

TEST_F(FlowChemSampleInfoPageTest, BreakthroughModelHasNoMetalsAndNoLogButton) {
  Open({{NFlowChem::kOptionBreakthrough, true}});
  EXPECT_FALSE(ui.IsVisible(*page, NFlowChem::CSampleSubEditor::IDC_METAL_TABLE));
  EXPECT_FALSE(ui.IsVisible(*page, NFlowChem::CSampleSubEditor::IDC_LOG_ENTRY));
  EXPECT_TRUE(ui.IsVisible(*page, NFlowChem::CSampleSubEditor::IDC_IMPORT_SAMPLE));
}

// The page binds the collected-data kind as two choices: a stored kind
// beyond them starts as the first.
TEST_F(FlowChemSampleInfoPageTest, DataKindBeyondTheChoicesStartsAsTheFirst) {
  for (auto [stored, shown] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{7, 0}}) {
    container.reset();
    page = nullptr;
    Open({}, [stored = stored](NFlowChem::CSampleInfo& i) { i.SetDataKind(static_cast<uint16_t>(stored)); });
    EXPECT_EQ(info->GetDataKind(), shown) << stored;
  }
}

// Two metals in the stoichiometry dialog: a gas chosen in slot 3 that slot 7
// holds moves there with its factor; switching metals asks once; Cancel
// restores the map as it came in, also what the switch stored.
TEST_F(FlowChemSampleInfoPageTest, StoichiometryDialogMovesGasesAndCancelRestores) {
  MetalTable::StoMap map(&StoParamEditor::LessNoCase);
  GasDescription argon, krypton;
  argon.SetName(CStr(u"Argon"));
  krypton.SetName(CStr(u"Krypton"));
  map[CStr(u"Nickel")].Item(7) = StoichiometryItem{argon, 3.0};
  map[CStr(u"Cobalt")].Item(0) = StoichiometryItem{krypton, 1.5};
  const MetalTable::StoMap before = map;
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ran = true;
    auto& e = dynamic_cast<StoParamEditor&>(d);
    EXPECT_TRUE(ui.IsVisible(d, StoParamEditor::IDC_METAL));
    EXPECT_EQ(e.GetCurrentMetal(), CStr(u"Cobalt"));  // map order
    // Switch to nickel after an edit: asked once, answered yes.
    e.WorkingFactor(0) = 9.0;
    log.answers->push_back(0);  // yes
    const size_t asked = log.shown->size();
    ui.SelectListItem(d, StoParamEditor::IDC_METAL, 1);
    ui.Process();
    EXPECT_EQ(e.GetCurrentMetal(), CStr(u"Nickel"));
    EXPECT_EQ(map[CStr(u"Cobalt")].GetItem(0).factor, 9.0);
    ASSERT_EQ(log.shown->size(), asked + 1);
    EXPECT_NE(log.shown->back().text.find("Cobalt"), std::string::npos);
    // Slot 3 takes argon from slot 7, with slot 7's factor.
    e.WorkingFactor(3) = 1.0;
    e.WorkingGas(3).SetName(CStr(u"Argon"));
    e.OnGasChanged(3);
    EXPECT_TRUE(e.WorkingGas(7).IsDefault());
    EXPECT_EQ(e.WorkingFactor(3), 3.0);
    ui.Click(d, plat::IDCANCEL);
  });
  StoParamEditor dialog(nullptr, map, false);
  EXPECT_FALSE(dialog.RunModal());
  ASSERT_TRUE(ran);
  EXPECT_EQ(map[CStr(u"Cobalt")].GetItem(0).factor, before.at(CStr(u"Cobalt")).GetItem(0).factor);
  EXPECT_EQ(map[CStr(u"Nickel")].GetItem(7).gas.GetName(), CStr(u"Argon"));
}

}  // namespace
