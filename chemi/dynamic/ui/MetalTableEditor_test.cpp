#include "chemi/dynamic/ui/MetalTableEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "adsorptive/Material.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/FormatId.h"
#include "forms/QdFormView.h"
#include "forms/QdGridField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

class MetalTableEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_MATERIAL, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 700});
    plat::SetMainWindow(&main);
    ASSERT_NE(CreateMaterialRecord(shell->dataDir), nullptr);
    InstallMetalTableEditors();
    ui.Show(main);
  }
  void TearDown() override {
    CloseDatabase();
    CDocumentContainer::SetPageProvider(nullptr);
    CMaterial::SetMetalTableEditor(nullptr);
    ResetMaterialRecordForTests();
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  MetalTable& Database() { return CMaterial::ProcessRecord()->Metals().table; }
  // Closed as a person closes it: the window ends itself.
  void CloseDatabase() {
    if (!container) return;
    container->DestroyWindow();
    container = nullptr;
    ui.Process();
  }
  MetalTableEditor* OpenDatabase() {
    EXPECT_TRUE(CMaterial::CanEditMetalTable());
    EXPECT_TRUE(CMaterial::OpenMetalTableEditor());
    container = dynamic_cast<CDocumentContainer*>(OpenMetalDatabaseWindow());
    if (!container || container->GetPages().empty()) {
      ADD_FAILURE() << "no metal database page";
      return nullptr;
    }
    container->ShowWindow(true);
    ui.Process();
    return dynamic_cast<MetalTableEditor*>(container->GetPages().front());
  }
  // Types into a cell of the grid as the user does and ends the edit.
  void TypeCell(CQdGridField& g, int row, int col, std::u16string_view text) {
    g.TakeFocus();
    g.SetFocusCellTo(row, col);
    ASSERT_TRUE(g.EditCell(row, col));
    ui.TypeKeys(text);
    g.EndEditing(true);
    ui.Process();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  CDocumentContainer* container = nullptr;
};

// The metal library in its window: the ten built-in metals; a name that
// another row has is refused before it reaches the metal; a second open
// shows the same window.
TEST_F(MetalTableEditorTest, DatabaseWindowRefusesADuplicateNameBeforeStoringIt) {
  MetalTableEditor* editor = OpenDatabase();
  ASSERT_NE(editor, nullptr);
  MetalGrid* grid = editor->GetGridEditor();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetMode(), MetalGrid::kDatabase);
  EXPECT_EQ(grid->GetDataRowCount(), 10);
  EXPECT_EQ(grid->GetDataColumnCount(), 4);
  CQdGridField& g = *grid->GetGrid();
  EXPECT_EQ(CStr(g.GetItemText(7, 1)), CStr(3166u));
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-metal-database.png")));

  // "platinum" in the chromium row: marked invalid, chromium keeps its name.
  TypeCell(g, 1, 1, u"platinum");
  EXPECT_TRUE(g.IsCellInvalid(1, 1));
  EXPECT_EQ(Database().GetAt(0).name, CStr(3160u));
  EXPECT_EQ(Database().FindMetal(CStr(u"platinum")), MetalTable::kNotFound);
  // A free name is taken.
  TypeCell(g, 1, 1, u"Iridium");
  EXPECT_FALSE(g.IsCellInvalid(1, 1));
  EXPECT_EQ(Database().GetAt(0).name, CStr(u"Iridium"));
  // A number typed into the weight column lands in the metal.
  TypeCell(g, 1, 2, u"192.22");
  EXPECT_DOUBLE_EQ(Database().GetAt(0).atomicWeight.GetValue(), 192.22);

  CContainer* again = OpenMetalDatabaseWindow();
  EXPECT_EQ(again, container);
}

TEST_F(MetalTableEditorTest, RowCommandsKeepOneToTwentyMetals) {
  MetalTableEditor* editor = OpenDatabase();
  ASSERT_NE(editor, nullptr);
  MetalGrid& grid = *editor->GetGridEditor();
  MetalTable& t = Database();
  while (t.GetCount() < 20) ASSERT_TRUE(grid.AppendDataRow());
  EXPECT_FALSE(grid.AppendDataRow());
  EXPECT_FALSE(grid.InsertDataRow(0));
  EXPECT_EQ(t.GetAt(19).name, CStr(MetalGrid::IDS_NEW_METAL));
  // Clear on a full table keeps its first metal.
  grid.ClearRows();
  ASSERT_EQ(t.GetCount(), 1);
  EXPECT_EQ(t.GetAt(0).name, CStr(3160u));
  EXPECT_FALSE(grid.DeleteDataRow(0));
  ASSERT_TRUE(grid.InsertDataRow(0));
  EXPECT_EQ(t.GetAt(0).name, CStr(MetalGrid::IDS_NEW_METAL));
  EXPECT_EQ(t.GetAt(1).name, CStr(3160u));
  EXPECT_EQ(grid.GetDataRowCount(), 2);
  // Any other table keeps one new metal.
  grid.ClearRows();
  ASSERT_EQ(t.GetCount(), 1);
  EXPECT_EQ(t.GetAt(0).name, CStr(MetalGrid::IDS_NEW_METAL));
}

// The stoichiometry of platinum edited in its dialog, the window saved: the
// library file holds the new factor at the next start.
TEST_F(MetalTableEditorTest, StoichiometryEditIsSavedInTheMaterialFile) {
  MetalTableEditor* editor = OpenDatabase();
  ASSERT_NE(editor, nullptr);
  CQdGridField& g = *editor->GetGridEditor()->GetGrid();
  g.TakeFocus();
  g.SetFocusCellTo(7, 1);  // platinum
  ui.Process();
  ASSERT_EQ(editor->GetGridEditor()->GetCurrentRow(), 6);
  bool shown = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    shown = true;
    EXPECT_FALSE(ui.IsVisible(d, StoParamEditor::IDC_METAL)) << "one metal: no selector";
    EXPECT_EQ(d.GetWindowText(), FormatStringId(3159, {CStr(3166u)}).Std());
    EXPECT_EQ(ui.Text(d, StoParamEditor::IDC_FACTOR_FIRST), u"2.000");
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("chemi-stoichiometry.png")));
    ui.ClearText(d, StoParamEditor::IDC_FACTOR_FIRST);
    ui.Type(d, StoParamEditor::IDC_FACTOR_FIRST, u"3.5");
    ui.Tab();
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*editor, MetalTableEditor::IDC_STOICHIOMETRY);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Database().GetAt(6).sto.GetItem(0).factor, 3.5);
  EXPECT_TRUE(container->IsModified());
  ASSERT_TRUE(container->Save(0)) << (log.shown->empty() ? std::string("no message") : log.shown->back().text);

  CloseDatabase();
  ResetMaterialRecordForTests();
  CMaterial* again = CreateMaterialRecord(shell->dataDir);
  ASSERT_NE(again, nullptr);
  const Metal& pt = again->Metals().table.GetAt(6);
  EXPECT_EQ(pt.name, CStr(3166u));
  EXPECT_EQ(pt.sto.GetItem(0).factor, 3.5);
  EXPECT_EQ(pt.sto.GetItem(0).gas.GetName(), CStr(3277u));
  EXPECT_EQ(pt.sto.GetItem(1).factor, 2.0);
}

}  // namespace
