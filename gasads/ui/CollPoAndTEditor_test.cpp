#include "gasads/ui/CollPoAndTEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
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
      {Combined::IDD_COMBINED_1048, {{1048, true}}, kPoSingleValue, kTempEntered, false, 0, kPoFromPsatGas,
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
  }
}

}  // namespace
