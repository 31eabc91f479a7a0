#include "gasads/ui/DegasCondEditor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>

#include "core/Log.h"
#include "core/ProgramLocale.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/testing/FormTestDialog.h"
#include "forms/QdComboField.h"
#include "gasads/ui/DegasStepGrid.h"
#include "forms/QdUShortGridCell.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/InitStartupType.h"

using plat::testing::UiHarness;
using Options = std::vector<std::pair<int, bool>>;

namespace {

constexpr plat::Color kRed = 0x0000FF;

// The user's locale writes a decimal comma and groups with a point.
class GermanLocale {
 public:
  GermanLocale() {
    ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (ok_) {
      saved_ = ProgramLocale();
      SetProgramLocale(std::locale("de_DE.UTF-8"));
    }
  }
  ~GermanLocale() {
    if (ok_) SetProgramLocale(saved_);
    std::setlocale(LC_ALL, "C");
  }
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  std::locale saved_;
};

// A combined degas unit with conditions stored for some of its ports.
class CTestCombinedUnit : public CInstrumentSystemIxmolt {
 public:
  void InsertMenu(int, int, int) override {}
  void RemoveMenu(int) override {}
  CStr GetName() const override { return CStr(u"Combined unit"); }
  void WriteLog(int, std::time_t, const CStr&, int) override {}
  void Store(int port, std::shared_ptr<CDegasCond> cond) { SetPortTableEntry(port, std::move(cond)); }
};

class DegasCondEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Degrees Celsius and mmHg on screen.
    savedTemp = UnitSelection_AbsTemp()->GetCurrent();
    savedPressure = UnitSelection_GasPressure()->GetCurrent();
    UnitSelection_AbsTemp()->Select(53);
    UnitSelection_GasPressure()->Select(34);
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(DEGAS_COND_TYPE_ID, CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, u"Zadoravo", 2));
    plat::MakeDirs(dir.File("deg"));
    fs->GetFileTypeDirectoryInfo(2).SetDirectory(CFileSpec::FromNative(dir.File("deg") + "/").GetFolder());
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    InstallDegasCondEditors();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (!degas || !degas->CreateEditorPage(&c)) return false;
      page = dynamic_cast<CDegasCondEditor*>(c.GetPages().back());
      return page != nullptr;
    });
  }
  void TearDown() override {
    container.reset();
    degas.reset();
    sample = nullptr;
    CInitStartupType& entry = GetInitStartupType(1);
    for (const auto& u : units) entry.RemoveUnit(u.get(), false);
    entry.SetSlotCount(0);
    CDocumentContainer::SetPageProvider(nullptr);
    CDegasCond::SetEditorPageFactory(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    UnitSelection_AbsTemp()->Select(savedTemp);
    UnitSelection_GasPressure()->Select(savedPressure);
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  void Open(const Options& options, const std::function<void(CDegasCond&)>& prepare = nullptr) {
    sample = new doctest::CTestRecord(Spec("zeolite.smp"), HRX_EDIT);
    sample->SetSubsetOptions(options);
    degas = std::make_unique<CDegasCond>(sample);
    if (prepare) prepare(*degas);
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  // A degas-conditions file in the folder of such files.
  void WriteFile(const std::string& name, const CStr& description, double soak) {
    CDegasCond f(Spec("deg/" + name), HRX_EDIT);
    f.Description = description;
    f.Steps->EntryAt(0).SoakTemp = DSoakTemp(soak);
    f.EvacTime = DOvkEvacTime(3);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  int Entry(CQdComboBoxField& combo, const CStr& text) {
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == text) return i;
    for (int i = 0; i < combo.GetCount(); ++i) ADD_FAILURE() << "entry " << combo.GetText(i).ToUtf8();
    return -1;
  }
  std::shared_ptr<CTestCombinedUnit> AddUnit(int slot) {
    auto unit = std::make_shared<CTestCombinedUnit>();
    CInitStartupType& entry = GetInitStartupType(1);
    entry.SetSlotCount(2);
    entry.AddUnit(slot, unit, 100);
    units.push_back(unit);
    return unit;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  doctest::CTestRecord* sample = nullptr;  // the container's
  std::unique_ptr<CDegasCond> degas;
  std::unique_ptr<CDocumentContainer> container;
  CDegasCondEditor* page = nullptr;
  std::vector<std::shared_ptr<CTestCombinedUnit>> units;
  std::unique_ptr<doctest::CTestRecord> unitSample;
  int32_t savedTemp = 0, savedPressure = 0;
};


// A start-up unit of another kind in a degas-unit slot.
class CTestOtherUnit : public CInstrumentSystemBase {
 public:
  void InsertMenu(int, int, int) override {}
  void RemoveMenu(int) override {}
  CStr GetName() const override { return CStr(u"Other unit"); }
  void WriteLog(int, std::time_t, const CStr&, int) override {}
};

TEST(CombinedDegasUnitLookup, OnlyACombinedUnitOfAnExistingSlotIsFound) {
  CInitStartupType& entry = GetInitStartupType(1);
  entry.SetSlotCount(3);
  auto combined = std::make_shared<CTestCombinedUnit>();
  entry.AddUnit(0, std::make_shared<CTestOtherUnit>(), 100);
  entry.AddUnit(1, combined, 100);
  EXPECT_EQ(GetIxmoltSystem(0), nullptr);
  EXPECT_EQ(GetIxmoltSystem(1), combined.get());
  EXPECT_EQ(GetIxmoltSystem(2), nullptr);
  EXPECT_EQ(GetIxmoltSystem(3), nullptr);
  EXPECT_EQ(GetIxmoltSystem(-1), nullptr);
  entry.RemoveUnit(entry.GetUnit(0).get(), false);
  entry.RemoveUnit(combined.get(), false);
  entry.SetSlotCount(0);
}

TEST(CombinedDegasUnitLookup, PortEntriesShareTheTableAndPastTheSixthGiveNone) {
  CTestCombinedUnit unit;
  auto cond = std::make_shared<CDegasCond>(static_cast<CCoordSubset*>(nullptr));
  unit.Store(5, cond);
  unit.Store(6, cond);  // past the table: not kept
  EXPECT_EQ(GetPortEntry(unit, 5), cond);
  EXPECT_EQ(GetPortEntry(unit, 0), nullptr);
  for (int port : {6, -1, 1000}) EXPECT_EQ(GetPortEntry(unit, port), nullptr) << port;
  EXPECT_EQ(cond.use_count(), 2);  // the caller's and port 5's
}

}  // namespace

// The model's options pick the layout and which settings have fields.
TEST_F(DegasCondEditorTest, LayoutsFollowTheModelOptions) {
  struct Case {
    const char* name;
    Options options;
    bool grid, heating, evacuation, radio, unitCombo;
  };
  const Case cases[] = {
      {"neither option", {}, false, false, false, false, false},
      {"3073 only", {{3073, true}}, false, true, true, false, false},
      {"3072 and 3073", {{3072, true}, {3073, true}}, true, false, true, true, false},
      {"3072 only", {{3072, true}}, true, false, true, true, true},
      {"3072 only, the other variant", {{3072, true}, {3076, true}}, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page = nullptr;
    Open(c.options);
    CDegasCondEditor& e = *page;
    EXPECT_NE(nullptr, e.FindField(IDC_DEGAS_FILE));
    EXPECT_EQ(c.grid, e.GetStepEditor() != nullptr);
    EXPECT_EQ(c.heating, e.FindField(IDC_DEGAS_HEAT_TEMP) != nullptr);
    EXPECT_EQ(c.heating, e.FindField(IDC_DEGAS_SOAK_TIME) != nullptr);
    EXPECT_EQ(c.evacuation, e.FindField(IDC_DEGAS_EVAC_RAMP) != nullptr);
    EXPECT_EQ(c.evacuation, e.FindField(IDC_DEGAS_BACKFILL) != nullptr);
    EXPECT_EQ(c.radio, e.FindField(IDC_DEGAS_GAS_FIRST) != nullptr);
    EXPECT_EQ(c.unitCombo, e.GetUnitCombo() != nullptr);
    if (c.name == std::string("3073 only")) {
      // The set point shows in set-point units.
      EXPECT_EQ(u"10", ui.Text(e, IDC_DEGAS_VAC_SET));
      EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("gasads-degas-single-step.png")));
    }
    if (c.name == std::string("3072 and 3073")) {
      EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("gasads-degas-steps.png")));
    }
    container.reset();
    degas.reset();
  }
}

TEST_F(DegasCondEditorTest, TheVacuumSetPointFieldStoresAThousandthInTheRecord) {
  Open({{3073, true}});
  ui.ClearText(*page, IDC_DEGAS_VAC_SET);
  ui.Type(*page, IDC_DEGAS_VAC_SET, u"20");
  ui.Tab();
  ui.Process();
  EXPECT_DOUBLE_EQ(20, page->GetVacuumSetPointField());
  EXPECT_NEAR(0.02, degas->VacuumSetPoint, 1e-12);
}

// Row commands change the table first and keep one to five steps.
TEST_F(DegasCondEditorTest, GridRowCommandsKeepOneToFiveSteps) {
  Open({{3072, true}, {3073, true}}, [](CDegasCond& d) {
    for (int i = 1; i < 4; ++i) {
      CDegasTableEntry e = d.Steps->EntryAt(0);
      e.SoakTemp = DSoakTemp(100 + i * 50);
      d.Steps->Insert(e, static_cast<uint16_t>(i));
    }
  });
  CDegasTableEditor& grid = *page->GetStepEditor();
  CDegasTable& t = *degas->Steps;
  ASSERT_EQ(4, grid.GetDataRowCount());
  EXPECT_EQ(u"150", grid.GetCellText(1, 0).View());

  // Insert at the current row 2: a default step there, steps 2 and 3 move up.
  grid.GetGrid()->TakeFocus();
  grid.GetGrid()->SetFocusCellTo(3, 1);
  ui.Process();
  ui.Click(*page, IDC_DEGAS_INSERT);
  ASSERT_EQ(5, t.GetCount());
  EXPECT_DOUBLE_EQ(30, t.EntryAt(2).SoakTemp);
  EXPECT_DOUBLE_EQ(200, t.EntryAt(3).SoakTemp);
  EXPECT_DOUBLE_EQ(250, t.EntryAt(4).SoakTemp);
  EXPECT_EQ(5, grid.GetDataRowCount());
  EXPECT_EQ(u"250", grid.GetCellText(4, 0).View());

  // Five steps: insert and append do nothing.
  ui.Click(*page, IDC_DEGAS_APPEND);
  EXPECT_FALSE(grid.InsertDataRow(0));
  EXPECT_FALSE(grid.AppendDataRow());
  EXPECT_EQ(5, t.GetCount());
  EXPECT_EQ(5, grid.GetDataRowCount());

  // Delete the current row; down to one step, which stays.
  grid.GetGrid()->SetFocusCellTo(1, 1);
  ui.Process();
  ui.Click(*page, IDC_DEGAS_DELETE);
  EXPECT_EQ(4, t.GetCount());
  EXPECT_DOUBLE_EQ(150, t.EntryAt(0).SoakTemp);
  for (int i = 0; i < 6; ++i) grid.DeleteDataRow(0);
  EXPECT_EQ(1, t.GetCount());
  EXPECT_EQ(1, grid.GetDataRowCount());

  // Append, then clear (after the question): one default step.
  grid.GetGrid()->SetFocusCellTo(1, 1);
  ui.Process();
  ui.Click(*page, IDC_DEGAS_APPEND);
  EXPECT_EQ(2, t.GetCount());
  ui.AnswerNextMessageBox(plat::IDYES);
  ui.Click(*page, IDC_DEGAS_CLEAR);
  ASSERT_EQ(1, t.GetCount());
  EXPECT_DOUBLE_EQ(30, t.EntryAt(0).SoakTemp);
  EXPECT_EQ(1, grid.GetDataRowCount());
}

// A soak time typed with a decimal comma is refused and leaves the step as
// it was, rather than being stored as the digits run together.
TEST_F(DegasCondEditorTest, ADecimalCommaInASoakTimeIsRefusedNotRunTogether) {
  GermanLocale de;
  if (!de.ok()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  Open({{3072, true}});
  CDegasTableEditor& grid = *page->GetStepEditor();
  CQdGridField& g = *grid.GetGrid();
  auto* cell = dynamic_cast<CQdUShortGridCell*>(g.GetProgramCell(1, 3));
  ASSERT_NE(nullptr, cell);
  grid.SetCellText(0, 2, CStr(u"1,5"));
  EXPECT_FALSE(grid.ValidateCell(0, 2));
  EXPECT_EQ(4, cell->GetState());
  EXPECT_TRUE(g.IsCellInvalid(1, 3));
  EXPECT_EQ(10, degas->Steps->EntryAt(0).SoakTime.GetValue());
  grid.SetCellText(0, 2, CStr(u"1.000"));
  EXPECT_TRUE(grid.ValidateCell(0, 2));
  grid.StoreCellValue(0, 2, CStr(u"1.000"));
  EXPECT_EQ(1000, degas->Steps->EntryAt(0).SoakTime.GetValue());
}

TEST_F(DegasCondEditorTest, AnEmptyTableOpensWithOneDefaultStep) {
  Open({{3072, true}}, [](CDegasCond& d) { d.Steps->RemoveAll(); });
  EXPECT_EQ(1, degas->Steps->GetCount());
  EXPECT_DOUBLE_EQ(30, degas->Steps->EntryAt(0).SoakTemp);
  ASSERT_EQ(1, page->GetStepEditor()->GetDataRowCount());
  EXPECT_EQ(u"30", page->GetStepEditor()->GetCellText(0, 0).View());
}

// A typed soak time that does not parse or lies outside the limits leaves
// the step as it was and marks the cell red.
TEST_F(DegasCondEditorTest, SoakTimeCellsAnswerTheirStateAndTurnRed) {
  Open({{3072, true}});
  CDegasTableEditor& grid = *page->GetStepEditor();
  CQdGridField& g = *grid.GetGrid();
  ASSERT_EQ(3, grid.GetDataColumnCount());
  auto* cell = dynamic_cast<CQdUShortGridCell*>(g.GetProgramCell(1, 3));
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(4, cell->GetNumberStyle());
  EXPECT_EQ(u"10", grid.GetCellText(0, 2).View());
  struct Case {
    const char16_t* text;
    int state;
  };
  const Case cases[] = {{u"12a", 4}, {u"70000", 4}, {u"-5", 4}, {u"20000", 2}, {u"", 1}, {u"90", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    grid.SetCellText(0, 2, CStr(c.text));
    const bool valid = grid.ValidateCell(0, 2);
    EXPECT_EQ(c.state, cell->GetState());
    EXPECT_EQ(c.state == 0, valid);
    EXPECT_EQ(c.state != 0, g.IsCellInvalid(1, 3));
    if (c.state != 0) {
      EXPECT_EQ(kRed, g.GetItemBkColour(1, 3));
    }
    EXPECT_EQ(10, degas->Steps->EntryAt(0).SoakTime.GetValue());
  }
  // A valid time goes into the step when the cell is stored.
  grid.StoreCellValue(0, 2, CStr(u"90"));
  EXPECT_EQ(90, degas->Steps->EntryAt(0).SoakTime.GetValue());
  grid.StoreCellValue(0, 0, CStr(u"300"));
  EXPECT_DOUBLE_EQ(300, degas->Steps->EntryAt(0).SoakTemp);
  // The soak-time column's unit text shows the limits.
  auto* info = dynamic_cast<CQdUShortColumnInfo*>(g.GetColumnInfo(3));
  ASSERT_NE(nullptr, info);
  info->status = CStr(u"%min..%max %Unit");
  EXPECT_EQ(CStr(u"0..10000 ") + SoakTimeFmt().units.GetLabel().Trim(), info->GetUnitText());
  // A 16-bit cell just past the last row adds exactly one row; on a row
  // that exists none.
  const int rows = grid.GetDataRowCount();
  EXPECT_TRUE(grid16::SetGridUShortCell(rows, 2, grid, 5, false));
  EXPECT_EQ(rows + 1, grid.GetDataRowCount());
  EXPECT_TRUE(grid16::SetGridUShortCell(0, 2, grid, 7, false));
  EXPECT_EQ(rows + 1, grid.GetDataRowCount());
}

// The ramp-rate column follows the table's unit type; a type above 4 has
// none and, as columns are only appended, no soak-time column either.
TEST_F(DegasCondEditorTest, TheRampRateColumnFollowsTheTablesUnitType) {
  struct Case {
    uint16_t type;
    int columns;
    const CFmtNum* ramp;
  };
  const Case cases[] = {{DegasUnitDravelt, 3, &DraveltRampRateFmt()},
                        {DegasUnitOvkSteps, 3, &OvkRampRateFmt()},
                        {DegasUnitHeatingMantle, 3, &HeatingMantleRampRateFmt()},
                        {DegasUnitPrep, 3, &PrepRampRateFmt()},
                        {7, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    page = nullptr;
    Open({{3072, true}}, [&](CDegasCond& d) { d.Steps->SetUnitType(c.type); });
    CDegasTableEditor& grid = *page->GetStepEditor();
    EXPECT_EQ(c.columns, grid.GetDataColumnCount());
    if (c.ramp) {
      const CFmtNum* f = grid.GetGrid()->GetColumnData(2);
      ASSERT_NE(nullptr, f);
      EXPECT_DOUBLE_EQ(c.ramp->minimum, f->minimum);
      EXPECT_DOUBLE_EQ(c.ramp->maximum, f->maximum);
    }
    container.reset();
    degas.reset();
  }
}

// Steps bound for a unit on a line that takes 5 to 20 only: the grid
// refuses a rate below or above what the unit takes, where the same
// conditions elsewhere take their own format's range (0.1 and up).
TEST_F(DegasCondEditorTest, ARampRateTheUnitWouldNotTakeIsRefusedAsItIsTyped) {
  struct Case {
    bool limited;
    const char16_t* text;
    bool taken;
  };
  const Case cases[] = {{false, u"0.1", true}, {true, u"0.1", false}, {true, u"4.9", false},
                        {true, u"5", true},    {true, u"20", true},   {true, u"20.5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8() + (c.limited ? " limited" : " free"));
    page = nullptr;
    Open({{3072, true}}, [&](CDegasCond& d) {
      if (c.limited) d.Steps->LimitRampRates(5, 20);
    });
    ASSERT_EQ(DegasUnitPrep, degas->Steps->GetUnitType());
    CDegasTableEditor& grid = *page->GetStepEditor();
    const CFmtNum* f = grid.GetGrid()->GetColumnData(2);
    ASSERT_NE(nullptr, f);
    EXPECT_DOUBLE_EQ(c.limited ? 5.0 : PrepRampRateFmt().minimum, f->minimum);
    EXPECT_DOUBLE_EQ(20.0, f->maximum);
    grid.SetCellText(0, 1, CStr(c.text));
    EXPECT_EQ(c.taken, grid.ValidateCell(0, 1));
    container.reset();
    degas.reset();
  }
}

// A chosen degas-conditions file is copied in whole; a damaged one says so
// and leaves the record as it was.
TEST_F(DegasCondEditorTest, TheFileChoiceCopiesAGoodFileAndKeepsTheRecordOnADamagedOne) {
  WriteFile("good.DEG", CStr(u"Zeolite 350"), 350);
  WriteFile("broken.DEG", CStr(u"Broken"), 200);
  {
    // Its record cut short inside the description.
    CDegasCond d(Spec("deg/broken.DEG"), HRX_EDIT);
    CSubsetFile* f = d.GetSubsetFile();
    CRawSubset cut(DEGAS_COND_TYPE_ID);
    cut.SetBytes(std::string("\x08\xE0\x01\x00\x10", 5));
    ASSERT_TRUE(f->WriteSubset(cut));
    ASSERT_EQ(1, f->Flush());
  }
  Open({{3072, true}, {3073, true}}, [](CDegasCond& d) {
    d.Description = CStr(u"Mine");
    d.Steps->EntryAt(0).SoakTemp = DSoakTemp(120);
  });
  CFileSelectComboField& combo = *page->GetFileCombo();
  combo.Load();
  const int broken = Entry(combo, CStr(u"broken"));
  const int good = Entry(combo, CStr(u"good"));
  ASSERT_GE(broken, 0);
  ASSERT_GE(good, 0);

  log.entries->clear();
  ui.SelectListItem(*page, IDC_DEGAS_FILE, broken);
  ASSERT_EQ(1u, log.entries->size()) << log.entries->front().text << " / " << log.entries->back().text;
  EXPECT_NE(std::string::npos, log.entries->back().text.find("broken.DEG")) << log.entries->back().text;
  EXPECT_EQ(CStr(u"Mine"), degas->Description);
  EXPECT_DOUBLE_EQ(120, degas->Steps->EntryAt(0).SoakTemp);
  EXPECT_EQ(u"120", page->GetStepEditor()->GetCellText(0, 0).View());

  container->SetModified(false);
  ui.SelectListItem(*page, IDC_DEGAS_FILE, good);
  EXPECT_EQ(1u, log.entries->size());
  EXPECT_EQ(CStr(u"Zeolite 350"), degas->Description);
  EXPECT_DOUBLE_EQ(350, degas->Steps->EntryAt(0).SoakTemp);
  EXPECT_DOUBLE_EQ(3, degas->EvacTime);
  EXPECT_EQ(u"350", page->GetStepEditor()->GetCellText(0, 0).View());
  EXPECT_TRUE(page->IsModified());
}

TEST_F(DegasCondEditorTest, APortOfAConfiguredCombinedUnitIsCopiedIn) {
  unitSample = std::make_unique<doctest::CTestRecord>(Spec("unit.smp"), HRX_EDIT);
  auto unit = AddUnit(0);
  auto stored = std::make_shared<CDegasCond>(unitSample.get());
  stored->Description = CStr(u"Port 3 conditions");
  stored->Steps->EntryAt(0).SoakTemp = DSoakTemp(275);
  stored->Backfill = 0;
  unit->Store(2, stored);
  Open({{3072, true}});
  CQdComboBoxField& units = *page->GetUnitCombo();
  CQdComboBoxField& ports = *page->GetPortCombo();
  ASSERT_EQ(1, units.GetCount());
  EXPECT_EQ(CStr(u"1"), units.GetText(0));
  EXPECT_EQ(0, units.GetItemData(0));
  ASSERT_EQ(7, ports.GetCount());
  EXPECT_EQ(CStr(IDS_DEGAS_NO_UNIT), ports.GetText(0));
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_UNIT));
  container->SetModified(false);

  // A port without stored conditions changes nothing.
  ui.SelectListItem(*page, IDC_DEGAS_PORT, 1);
  EXPECT_EQ(CStr(IDS_DEGAS_NEW_NAME), degas->Description);
  EXPECT_FALSE(page->IsModified());

  ui.SelectListItem(*page, IDC_DEGAS_PORT, 3);
  EXPECT_EQ(3, page->GetSelectedPort());
  EXPECT_EQ(CStr(u"Port 3 conditions"), degas->Description);
  EXPECT_DOUBLE_EQ(275, degas->Steps->EntryAt(0).SoakTemp);
  EXPECT_EQ(0, degas->Backfill);
  EXPECT_EQ(u"275", page->GetStepEditor()->GetCellText(0, 0).View());
  EXPECT_TRUE(page->IsModified());

  // The first entry changes only the selected port.
  ui.SelectListItem(*page, IDC_DEGAS_PORT, 0);
  EXPECT_EQ(0, page->GetSelectedPort());
  EXPECT_EQ(CStr(u"Port 3 conditions"), degas->Description);
}

TEST_F(DegasCondEditorTest, WithoutACombinedUnitTheUnitAndPortAreDisabled) {
  GetInitStartupType(1).SetSlotCount(2);  // slots, none holding a unit
  Open({{3072, true}});
  ASSERT_NE(nullptr, page->GetUnitCombo());
  EXPECT_EQ(CStr(IDS_DEGAS_NO_UNIT), page->GetUnitCombo()->GetText(0));
  for (int id : {IDC_DEGAS_UNIT, IDC_DEGAS_PORT, IDC_DEGAS_UNIT_LABEL, IDC_DEGAS_PORT_LABEL})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
}

TEST_F(DegasCondEditorTest, SampleStatusAndBackfillEnableTheFields) {
  Open({{3072, true}, {3073, true}}, [](CDegasCond& d) { d.Backfill = 0; });
  // Backfill off: the gas starts disabled, and follows the check box.
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_DEGAS_GAS_FIRST));
  ui.Click(*page, IDC_DEGAS_BACKFILL);
  ui.Process();
  EXPECT_EQ(1, degas->Backfill);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_GAS_FIRST));

  // Status 32: only the file choice stays; the grid is read-only.
  page->ApplyStatus(32);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_FILE));
  for (int id : {IDC_DEGAS_EVAC_RAMP, IDC_DEGAS_VAC_SET, IDC_DEGAS_HOLD_PRESS, IDC_DEGAS_BACKFILL, IDC_DEGAS_GAS_FIRST})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  EXPECT_TRUE(page->GetStepEditor()->IsCellsReadOnly());
  // Status 8 (new): everything.
  page->ApplyStatus(8);
  for (int id : {IDC_DEGAS_FILE, IDC_DEGAS_EVAC_RAMP, IDC_DEGAS_HOLD_PRESS, IDC_DEGAS_BACKFILL})
    EXPECT_TRUE(ui.IsEnabled(*page, id)) << id;
}

// A new sample whose data are entered by hand goes from status 8 to 4: the
// notice enables the fields again, and the backfill gas stays greyed while
// Backfill is off; it follows the box again once the box is clicked.
TEST_F(DegasCondEditorTest, AStatusNoticeKeepsTheBackfillGasGreyedWhileBackfillIsOff) {
  Open({{3072, true}, {3073, true}}, [](CDegasCond& d) { d.Backfill = 0; });
  CHrxHub* hub = CHrxHub::Get();
  ASSERT_NE(nullptr, hub);
  ASSERT_FALSE(page->GetKey().IsNull());
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_DEGAS_GAS_FIRST));
  // The notice the sample sends when its status changes.
  hub->EditDisableNotify(sample, page->GetKey(), SAMPLE_STATUS_ENTERED);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_BACKFILL));
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_HOLD_PRESS));
  for (int id : {IDC_DEGAS_GAS_FIRST, IDC_DEGAS_GAS_LAST}) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, IDC_DEGAS_BACKFILL);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_GAS_FIRST));
  // Reported, then back to entered with Backfill on: the gas is enabled again.
  hub->EditDisableNotify(sample, page->GetKey(), 32);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_DEGAS_GAS_FIRST));
  hub->EditDisableNotify(sample, page->GetKey(), SAMPLE_STATUS_ENTERED);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_DEGAS_GAS_FIRST));
}

// The simplified editor: the chosen file's conditions, or its error and the
// record unchanged.
TEST_F(DegasCondEditorTest, TheSimplifiedEditorLoadsTheChosenFile) {
  WriteFile("good.DEG", CStr(u"Carbon 200"), 200);
  WriteFile("broken.DEG", CStr(u"Broken"), 200);
  {
    CDegasCond d(Spec("deg/broken.DEG"), HRX_EDIT);
    CRawSubset cut(DEGAS_COND_TYPE_ID);
    cut.SetBytes(std::string("\x08\xE0\x01", 3));
    ASSERT_TRUE(d.GetSubsetFile()->WriteSubset(cut));
    ASSERT_EQ(1, d.GetSubsetFile()->Flush());
  }
  sample = new doctest::CTestRecord(Spec("s.smp"), HRX_EDIT);
  std::unique_ptr<doctest::CTestRecord> owner(sample);
  CDegasCond mine(sample);
  mine.Description = CStr(u"Mine");
  formstest::FormDialog dlg{formstest::Id("IDD_LISTS_TEST")};
  const int comboId = formstest::Id("IDC_LT_UNIT");
  CNoviceDegasCondEditor* novice = CreateNoviceDegasCondEditor(&mine, &dlg, comboId, 0);
  ASSERT_NE(nullptr, novice);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  CFileSelectComboField& combo = *novice->GetCombo();
  combo.Load();
  const int good = Entry(combo, CStr(u"good"));
  const int broken = Entry(combo, CStr(u"broken"));
  ASSERT_GE(good, 0);
  ASSERT_GE(broken, 0);
  log.entries->clear();
  ui.SelectListItem(dlg, comboId, broken);
  EXPECT_EQ(CStr(u"Mine"), mine.Description);
  ASSERT_EQ(1u, log.entries->size());
  EXPECT_NE(std::string::npos, log.entries->back().text.find("broken.DEG")) << log.entries->back().text;
  dlg.SetModified(false);
  ui.SelectListItem(dlg, comboId, good);
  EXPECT_EQ(CStr(u"Carbon 200"), mine.Description);
  EXPECT_DOUBLE_EQ(200, mine.Steps->EntryAt(0).SoakTemp);
  EXPECT_TRUE(dlg.IsModified());
  dlg.DestroyWindow();
  sample = nullptr;
}

struct UShortCase {
  const char16_t* text;
  bool ok;
  uint16_t value;
};

void ExpectParses(const std::vector<UShortCase>& cases) {
  for (const UShortCase& c : cases) {
    uint16_t v = 7;
    EXPECT_EQ(c.ok, ParseUnsignedShort(CStr(c.text), v)) << CStr(c.text).ToUtf8();
    EXPECT_EQ(c.ok ? c.value : 7, v) << CStr(c.text).ToUtf8();
  }
}

// The classic locale groups nothing: a comma is no part of a whole number.
TEST(Grid16, ParsesWholeNumbersUpTo65535) {
  ExpectParses({{u"0", true, 0},
                {u"65535", true, 65535},
                {u"1,000", false, 0},
                {u"65536", false, 0},
                {u"12a", false, 0},
                {u"-1", false, 0},
                {u"+1", false, 0},
                {u"1.5", false, 0},
                {u"", false, 0},
                {u"99999999", false, 0}});
}

// Under a decimal comma "1,5" is a fraction, refused, not fifteen; the
// point is the grouping mark there.
TEST(Grid16, ReadsTheProgramLocalesMarks) {
  GermanLocale de;
  if (!de.ok()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  ExpectParses({{u"15", true, 15},
                {u"1,5", false, 0},
                {u"1,0", false, 0},
                {u"1.000", true, 1000},
                {u"65.535", true, 65535},
                {u"65.536", false, 0},
                {u"1'5", false, 0}});
}

#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/GasAdsSimpleEditor.h"

namespace {

// A gas-adsorption sample with its degas conditions, on its simple editor.
class DegasInSampleTest : public DegasCondEditorTest {
 protected:
  void SetUp() override {
    DegasCondEditorTest::SetUp();
    InstallGasAdsRecords();
    InstallGasAdsEditorPages();
  }
  void TearDown() override {
    container.reset();
    CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
    GasAdsSimpleEditorParts().degas = nullptr;
    ResetGasAdsRecordFactories();
    DegasCondEditorTest::TearDown();
  }
};

}  // namespace

// The simple sample editor's degas combo loads a file into the sample's
// degas conditions, which the saved sample keeps.
TEST_F(DegasInSampleTest, TheSimpleSampleEditorChoosesTheDegasConditions) {
  WriteFile("mesoporous.DEG", CStr(u"Mesoporous silica"), 180);
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("silica.SMP"), HRX_EDIT));
    ASSERT_TRUE(s->IsValid());
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CDocumentContainer::SetPageProvider(nullptr);
  InstallGasAdsEditorPages();
  InstallDegasCondEditors();
  // Keep the part the simple editor makes.
  CNoviceDegasCondEditor* novice = nullptr;
  auto make = GasAdsSimpleEditorParts().degas;
  GasAdsSimpleEditorParts().degas = [&](CQdEditor& form, CGasAdsSample& sample, int id) -> CSubEditor* {
    CSubEditor* part = make(form, sample, id);
    novice = dynamic_cast<CNoviceDegasCondEditor*>(part);
    return part;
  };
  auto* s = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("silica.SMP"), HRX_EDIT));
  auto* d = dynamic_cast<CDegasCond*>(s->GetDegasConditions());
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(CStr(IDS_DEGAS_NEW_NAME), d->Description);
  container = std::make_unique<CDocumentContainer>(s, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 640}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();
  CGasAdsSimpleSampleEditor* simple = nullptr;
  for (CQdEditor* p : container->GetPages())
    if (auto* e = dynamic_cast<CGasAdsSimpleSampleEditor*>(p)) simple = e;
  ASSERT_NE(nullptr, simple);
  ASSERT_NE(nullptr, novice);
  EXPECT_TRUE(ui.IsVisible(*simple, CGasAdsSimpleSampleEditor::IDC_DEGAS));
  auto* field = dynamic_cast<CFileSelectComboField*>(simple->FindField(CGasAdsSimpleSampleEditor::IDC_DEGAS));
  ASSERT_NE(nullptr, field);
  EXPECT_EQ(field, novice->GetCombo());
  CFileSelectComboField& combo = *field;
  combo.Load();
  const int entry = Entry(combo, CStr(u"mesoporous"));
  ASSERT_GE(entry, 0);
  ui.SelectListItem(*simple, CGasAdsSimpleSampleEditor::IDC_DEGAS, entry);
  EXPECT_EQ(CStr(u"Mesoporous silica"), d->Description);
  EXPECT_DOUBLE_EQ(180, d->Steps->EntryAt(0).SoakTemp);
  ASSERT_TRUE(s->SaveAs(CFileSpec()));
  container.reset();
  std::unique_ptr<CCoordSubset> back(CreateGasAdsSample(Spec("silica.SMP"), HRX_READER));
  auto* stored = dynamic_cast<CDegasCond*>(static_cast<CGasAdsSample*>(back.get())->GetDegasConditions());
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(CStr(u"Mesoporous silica"), stored->Description);
  EXPECT_DOUBLE_EQ(180, stored->Steps->EntryAt(0).SoakTemp);
}
