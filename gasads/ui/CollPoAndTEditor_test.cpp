#include "gasads/ui/CollPoAndTEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "adsorptive/ui/PSatTableEditor.h"
#include "core/UnitSelectionChangeNotify.h"
#include "adsorptive/AdsorptiveQuantities.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsCollectedData.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Combined = CGasCollPoAndTEditor;
using Separate = CSeparateCollPoAndTEditor;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 500}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
  // Shows the form so that it takes clicks.
  template <class P>
  P* Shown(UiHarness& ui, P* page) {
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    return page;
  }
};

TEST(PoSelRadios, MappingsBetweenChoicesAndOptions) {
  // Every separate-editor index maps to its Po option and back; options 0
  // and 3 (no button of their own) and unknown values land on "entered".
  for (uint16_t i = 0; i < 8; ++i) EXPECT_EQ(i, NPoSel::PoToEPoOption(NPoSel::EPoOptionToPo(i))) << i;
  EXPECT_EQ(NPoSel::kOptEntered, NPoSel::PoToEPoOption(kPoMeasuredSeries3));
  EXPECT_EQ(NPoSel::kOptEntered, NPoSel::PoToEPoOption(99));
  EXPECT_EQ(kPoEntered, NPoSel::EPoOptionToPo(8));
  struct {
    EPoSel sel;
    uint16_t po, temp;
  } cases[] = {{0, 2, 1}, {1, 1, 1}, {2, 0, 1}, {3, 7, 0}, {4, 1, 0}, {5, 0, 0},
               {6, 4, 0}, {7, 3, 0}, {8, 5, 0}, {9, 6, 0}, {10, 2, 0}, {11, 0, 0}};
  for (const auto& c : cases) {
    const NPoSel::SOptions o = NPoSel::OptionsFromPoSel(c.sel);
    EXPECT_EQ(c.po, o.po) << c.sel;
    EXPECT_EQ(c.temp, o.temp) << c.sel;
  }
}

TEST(CollPoAndTEditor, CombinedEditorChoiceOnOpening) {
  UiHarness ui;
  struct SCase {
    int templ;
    std::vector<std::pair<int, bool>> options;
    uint16_t po, temp;
    bool enteredOnly;
    int checked;
    uint16_t storedPo, storedTemp;
  } cases[] = {
      // Entered-only: back to entered Po and temperature, choice 5.
      {Combined::IDD_COMBINED, {}, kPoMeasuredSeries5, kTempEntered, true, 5, kPoEntered, kTempEntered},
      // Measured during analysis without its button: shown as the sample tube.
      {Combined::IDD_COMBINED, {}, kPoMeasured, kTempEntered, false, 8, kPoMeasuredSeries5, kTempEntered},
      // Six buttons only: a choice past them is shown as choice 0.
      {Combined::IDD_COMBINED, {{1048, true}}, kPoSingleValue, kTempEntered, false, 0, kPoFromPsatGas,
       kTempFromPo},
      {Combined::IDD_COMBINED, {}, kPoFromTemperature, kTempEntered, false, 3, kPoFromTemperature, kTempEntered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "template " << c.templ << " po " << c.po);
    Desktop d;
    CRecord rec(c.options);
    CGasCollPoAndT pt(&rec);
    pt.PoOption = c.po;
    pt.TempOption = c.temp;
    auto* page = new Combined(c.templ, &pt, &d.frame, CFileSpec(), c.enteredOnly);
    ui.Process();
    EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Combined::IDC_CHOICE_FIRST + c.checked));
    EXPECT_EQ(c.storedPo, pt.PoOption);
    EXPECT_EQ(c.storedTemp, pt.TempOption);
  }
}

TEST(CollPoAndTEditor, CombinedEditorOffersOnlyChoicesWithData) {
  UiHarness ui;
  Desktop d;
  CRecord rec;
  CGasCollPoAndT pt(&rec);
  pt.Series1.Add({760.0, 1});
  auto* page = d.Shown(ui, new Combined(Combined::IDD_COMBINED, &pt, &d.frame, CFileSpec(), false));
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(*page, Combined::IDC_CHOICE_FIRST + 0));  // no Psat series
  EXPECT_TRUE(ui.IsEnabled(*page, Combined::IDC_CHOICE_FIRST + 1));   // series 1 measured
  EXPECT_FALSE(ui.IsEnabled(*page, Combined::IDC_CHOICE_FIRST + 8));  // no series 5
  EXPECT_TRUE(ui.IsEnabled(*page, Combined::IDC_CHOICE_FIRST + 5));
  // Choosing "measured during analysis, temperature from Po" stores both options.
  ui.Click(*page, Combined::IDC_CHOICE_FIRST + 1);
  ui.Process();
  EXPECT_EQ(kPoMeasured, pt.PoOption);
  EXPECT_EQ(kTempFromPo, pt.TempOption);
  // Cancel brings the record back.
  page->RevertData();
  EXPECT_EQ(kPoEntered, pt.PoOption);
  EXPECT_EQ(kTempEntered, pt.TempOption);
}

TEST(CollPoAndTEditor, SeparateEditorStoresItsChoices) {
  UiHarness ui;
  {
    // A Po option without a button of its own is stored as entered Po.
    Desktop d;
    CRecord rec;
    CGasCollPoAndT pt(&rec);
    pt.PoOption = kPoMeasuredSeries3;
    auto* page = new Separate(Separate::IDD_SEPARATE, &pt, nullptr, &d.frame, CFileSpec(), false);
    ui.Process();
    EXPECT_EQ(kPoEntered, pt.PoOption);
    EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Separate::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptEntered)));
  }
  {
    // Po from the bath temperature: the temperature is entered and cannot be derived.
    Desktop d;
    CRecord rec;
    CGasCollPoAndT pt(&rec);
    pt.TempOption = kTempFromPo;
    auto* page = d.Shown(ui, new Separate(Separate::IDD_SEPARATE, &pt, nullptr, &d.frame, CFileSpec(), false));
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(*page, Separate::IDC_TEMP_FROM_PO));
    ui.Click(*page, Separate::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptFromTemperature));
    ui.Process();
    EXPECT_EQ(kPoFromTemperature, pt.PoOption);
    EXPECT_EQ(kTempEntered, pt.TempOption);
    EXPECT_FALSE(ui.IsEnabled(*page, Separate::IDC_TEMP_FROM_PO));
    EXPECT_FALSE(ui.IsEnabled(*page, Separate::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptMeasuredSeries5)));
  }
  {
    // Entered-only: a measured option falls back to entered Po.
    Desktop d;
    CRecord rec;
    CGasCollPoAndT pt(&rec);
    pt.Series5.Add({760.0, 0});
    pt.PoOption = kPoMeasuredSeries5;
    auto* page = new Separate(Separate::IDD_SEPARATE, &pt, nullptr, &d.frame, CFileSpec(), false);
    ui.Process();
    EXPECT_EQ(kPoMeasuredSeries5, pt.PoOption);
    page->SetEnteredOnly(true);
    EXPECT_EQ(kPoEntered, pt.PoOption);
    EXPECT_EQ(NPoSel::kOptEntered, page->GetPoOptionIndex());
  }
}

}  // namespace

namespace {

// The measured-Po form: its buttons carry the choices' captions, measuring
// needs a measured series, and an entered-only page says so on its choice.
TEST(CollPoAndTEditor, MeasuredPoFormOffersItsChoicesByTheSeries) {
  struct SCase {
    bool series1, series5, enteredOnly;
    bool measured, series;  // 11766, 11770 enabled
  } cases[] = {
      {false, false, false, false, false},
      {true, false, false, true, false},
      {false, true, false, true, true},
      {true, true, true, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.series1 << c.series5 << c.enteredOnly);
    UiHarness ui;
    Desktop d;
    CRecord rec({{1032, true}});
    CGasCollPoAndT pt(&rec);
    if (c.series1) pt.Series1.Add({760.0, 1});
    if (c.series5) pt.Series5.Add({758.0, 2});
    auto* page = d.Shown(ui, new Combined(Combined::IDD_COMBINED_1032, &pt, &d.frame, CFileSpec(), c.enteredOnly));
    EXPECT_EQ(c.measured, ui.IsEnabled(*page, 11766));
    EXPECT_EQ(c.series, ui.IsEnabled(*page, 11770));
    EXPECT_TRUE(ui.IsEnabled(*page, 11767));
    EXPECT_EQ(GetPoSelLabel(static_cast<EPoSel>(4), false).Std(), ui.Text(*page, 11766));
    EXPECT_EQ(c.enteredOnly ? CStr(Combined::IDS_ENTERED_ONLY_CAPTION).Std()
                            : GetPoSelLabel(static_cast<EPoSel>(5), false).Std(),
              ui.Text(*page, 11767));
    // The entered-only caption names the entered Po it stands for, not the
    // Psat gas of another choice.
    if (c.enteredOnly) {
      EXPECT_EQ(ui.Text(*page, 11767).find(u"Psat"), std::u16string::npos);
      EXPECT_NE(ui.Text(*page, 11767).find(u"Entered Po"), std::u16string::npos);
    }
  }
}

}  // namespace

namespace {

// The collected Po pages in a document window, whose child windows take
// the Psat table and the Psat gas's editor.
struct DocumentDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CRecord rec;
  std::unique_ptr<CDocumentContainer> doc;
  explicit DocumentDesktop(std::vector<std::pair<int, bool>> options) : rec(std::move(options)) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider([](CDocumentContainer&, CCoordSubset&, int, int) { return true; });
    doc = std::make_unique<CDocumentContainer>(&rec, false);
    doc->Create({0, 0, 760, 600}, &main);
  }
  ~DocumentDesktop() {
    doc.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
  }
};

}  // namespace

// The Psat table button opens the collected record's own table once; the
// Psat gas combo is bound and, on these models, shown disabled beside it.
TEST(CollPoAndTEditor, PsatTableButtonOpensTheCollectedTable) {
  UiHarness ui;
  DocumentDesktop d({{1032, true}});
  CGasAdsCollectedData data(&d.rec);
  CGasCollPoAndT& po = data.GetPoAndT();
  po.PoOption = kPoFromPsatGas;
  po.TempOption = kTempFromPo;
  po.PsatTable.Clear();
  po.PsatTable.Add(700, 76);
  po.PsatTable.Add(800, 78);
  auto* page = new Combined(Combined::IDD_COMBINED_1032, &po, d.doc.get(), CFileSpec(), false, &data);
  ui.Show(d.main);
  d.doc->ShowWindow(true);
  page->ShowWindow(true);
  ui.Process();
  ASSERT_TRUE(ui.IsVisible(*page, Combined::IDC_PSAT_TABLE));
  EXPECT_TRUE(ui.IsEnabled(*page, Combined::IDC_PSAT_TABLE));
  EXPECT_TRUE(ui.IsVisible(*page, Combined::IDC_PSAT_GAS));
  EXPECT_FALSE(ui.IsEnabled(*page, Combined::IDC_PSAT_GAS));
  ui.Click(*page, Combined::IDC_PSAT_TABLE);
  ui.Process();
  ASSERT_EQ(1, d.doc->GetChildCount());
  auto* table = dynamic_cast<PSatTableEditor*>(d.doc->GetChild(0)->GetActivePage());
  ASSERT_NE(nullptr, table);
  // Typed in the user's pressure unit.
  table->GetTable()->StoreCellValue(0, 0, DPoPress(650).Format());
  EXPECT_NEAR(650, po.PsatTable.PsatTablePressure(0), 1) << "the collected record's own table";
  EXPECT_EQ(0, page->OnPsatTable());
  EXPECT_EQ(1, d.doc->GetChildCount()) << "a second click shows the open table";
}

// The separate page of the models that choose the Psat gas here: the combo
// follows the Psat choice, "Edit gas" opens the gas's own editor (the combo
// waits meanwhile), and the entered Po's unit names the Po symbol chosen.
TEST(CollPoAndTEditor, SeparatePageEditsThePsatGasAndFollowsThePoSymbol) {
  UiHarness ui;
  DocumentDesktop d({{1043, true}, {8207, true}});
  CGasAdsCollectedData data(&d.rec);
  CGasCollPoAndT& po = data.GetPoAndT();
  po.PoOption = kPoFromPsatGas;
  auto* page = new Separate(Separate::IDD_SEPARATE, &po, nullptr, d.doc.get(), CFileSpec(), false, &data);
  ui.Show(d.main);
  d.doc->ShowWindow(true);
  page->ShowWindow(true);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Separate::IDC_PSAT_GAS));
  EXPECT_TRUE(ui.IsEnabled(*page, Separate::IDC_EDIT_PSAT_GAS));
  // Without option 8196 the list offers "0" beside the gases.
  auto* combo = dynamic_cast<CLocalAdsorptiveCombo*>(page->FindField(Separate::IDC_PSAT_GAS));
  ASSERT_NE(nullptr, combo);
  EXPECT_GE(combo->FindStringExact(CStr(u"0")), 0);
  ui.Click(*page, Separate::IDC_EDIT_PSAT_GAS);
  ui.Process();
  ASSERT_EQ(1, d.doc->GetChildCount());
  ASSERT_NE(nullptr, page->GetPsatGasEditor());
  EXPECT_FALSE(ui.IsEnabled(*page, Separate::IDC_PSAT_GAS)) << "the combo waits for the gas's editor";
  d.doc->DestroyChild(0);
  ui.Process();
  EXPECT_EQ(nullptr, page->GetPsatGasEditor());
  EXPECT_TRUE(ui.IsEnabled(*page, Separate::IDC_PSAT_GAS));

  // Choosing an entered Po: the gas's controls go grey.
  ui.Click(*page, static_cast<int>(Separate::IDC_PO_FIRST) + static_cast<int>(NPoSel::kOptEntered));
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(*page, Separate::IDC_PSAT_GAS));
  EXPECT_FALSE(ui.IsEnabled(*page, Separate::IDC_EDIT_PSAT_GAS));

  auto symbol = UnitSelection_GasPressureSym();
  const int32_t was = symbol->GetCurrent();
  for (int32_t choice : {38, 39}) {
    symbol->Select(choice);
    NotifyUnitSelectionChange();
    ui.Process();
    const CStr expected(choice == 38 ? 10114u : 10118u);
    // The caption names Po by the symbol chosen; beside the field stands
    // the pressure unit the entered Po is in.
    EXPECT_NE(std::u16string::npos, ui.Text(*page, Separate::IDC_PO_LABEL).find(expected.Std())) << choice;
    EXPECT_EQ(DPoPress().GetUnits().GetLabel().Std(), ui.Text(*page, Separate::IDC_PO_UNIT)) << choice;
    EXPECT_NE(std::u16string::npos, page->GetTitle().Std().find(expected.Std())) << page->GetTitle().ToUtf8();
  }
  symbol->Select(was);
  NotifyUnitSelectionChange();
}
