#include "gasads/ui/HKEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdListField.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/MPReportTestSupport.h"
#include "gasads/ui/HKAdsOptionsEditor.h"
#include "gasads/ui/HKPlotEditor.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/PlotData.h"

using plat::testing::UiHarness;

namespace {

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

std::vector<int> ComboData(CQdComboBoxField& combo) {
  std::vector<int> out;
  for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetItemData(i));
  return out;
}

}  // namespace

TEST(HKPlotKinds, OverlaysNeverRepeatThePlotAndImportedDataOnlyBesideVolumes) {
  const SMicroPlotKinds& k = HKPlotKinds();
  EXPECT_EQ(k.OverlayKinds(2), (std::vector<int>{0, 1, 7, 3, 4, 5, 6}));
  EXPECT_EQ(k.OverlayKinds(3), (std::vector<int>{0, 1, 7, 2, 4, 5, 6}));
  EXPECT_EQ(k.OverlayKinds(5), (std::vector<int>{0, 1, 2, 3, 4, 6}));
}

// The interaction source and the geometry by control id: the spherical
// geometry disables the source group; the entered value only while it is
// the source, within its limits; the calculated value shown beside.
TEST(HKDlg, InteractionSourceAndGeometry) {
  plat::EnsureGuiApplication();
  CHKReportType hk(static_cast<CCoordSubset*>(nullptr));
  hk.ipChoice = EHK_IPCalculated;
  hk.poreModel = 0;
  UiHarness ui;
  CHKDlg dlg(nullptr, hk);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.Text(d, IDC_HK_IP_SHOWN).empty()) << "the calculated parameter is shown";
    EXPECT_NE(ui.Text(d, IDC_HK_IP_SHOWN).find(u"e-"), std::u16string::npos);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_HK_IP_SHOWN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_HK_IP_VALUE));

    const struct {
      int click;
      bool sourceEnabled;
    } geometries[] = {{IDC_HK_SPHERE, false}, {IDC_HK_SLIT, true}, {IDC_HK_SPHERE, false}, {IDC_HK_CYLINDER, true}};
    for (const auto& g : geometries) {
      ui.Click(d, g.click);
      for (int id : {IDC_HK_IP_CALCULATED, IDC_HK_IP_ENTERED})
        EXPECT_EQ(ui.IsEnabled(d, id), g.sourceEnabled) << g.click << " " << id;
    }
    EXPECT_EQ(hk.poreModel, 1);

    const std::u16string shown = ui.Text(d, IDC_HK_IP_SHOWN);
    ui.Click(d, IDC_HK_IP_ENTERED);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_HK_IP_VALUE));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_HK_IP_SHOWN));
    EXPECT_EQ(ui.Text(d, IDC_HK_IP_SHOWN), shown) << "an entered source keeps the last calculated text";
    // 1e-46 to 9.99e-40.
    Retype(ui, d, IDC_HK_IP_VALUE, u"5e-42");
    EXPECT_DOUBLE_EQ(hk.enteredIP, 5e-42);
    Retype(ui, d, IDC_HK_IP_VALUE, u"1e-38");
    EXPECT_DOUBLE_EQ(hk.enteredIP, 5e-42);
    // OK waits for a valid value.
    Retype(ui, d, IDC_HK_IP_VALUE, u"6e-42");
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(hk.ipChoice, EHK_IPEntered);
  EXPECT_DOUBLE_EQ(hk.enteredIP, 6e-42);
}

// The output list follows the plots' kinds; the plot dialog keeps one of
// lines and symbols on and, for a plot turned to kind 3, renames its row
// and drops kind 3 from its overlays.
TEST(HKDlg, OutputListAndPlotDialog) {
  plat::EnsureGuiApplication();
  CHKReportType hk(static_cast<CCoordSubset*>(nullptr));
  hk.plots[0].quantity = 2;
  hk.plots[0].overlay = 3;
  hk.plots[0].SetFlag(kPlotFirstBranch, 1);
  hk.plots[0].SetFlag(kPlotSecondBranch, 0);
  hk.plots[1].quantity = 3;
  UiHarness ui;
  CHKDlg dlg(nullptr, hk);
  ui.OnNextModal([&](plat::Dialog& d) {
    CQdCheckListBoxField* list = dlg.GetOutputList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetText(1), CStr(static_cast<unsigned>(IDS_HK_VOLUME_ROW)));
    ui.OnNextModal([&](plat::Dialog& p) {
      ui.Click(p, IDC_MPLOT_LINES);
      EXPECT_EQ(hk.plots[0].GetFlag(kPlotSecondBranch), 1) << "symbols take over";
      EXPECT_EQ(ui.Check(p, IDC_MPLOT_SYMBOLS), plat::BST_CHECKED);
      ui.SelectListItem(p, IDC_MPLOT_KIND, 1);
      ui.Process();
      EXPECT_EQ(hk.plots[0].quantity, 3);
      EXPECT_EQ(hk.plots[0].overlay, 0) << "an overlay equal to the new kind is cleared";
      auto* overlays = dynamic_cast<CQdComboBoxField*>(ui.Control(p, IDC_MPLOT_OVERLAY));
      ASSERT_NE(overlays, nullptr);
      EXPECT_EQ(ComboData(*overlays), (std::vector<int>{0, 1, 7, 2, 4, 5, 6}));
      ui.Click(p, plat::IDOK);
    });
    ui.SelectListItem(d, IDC_HK_OUTPUTS, 1);
    ui.Click(d, IDC_HK_EDIT_OUTPUT);
    EXPECT_EQ(list->GetText(1), CStr(static_cast<unsigned>(IDS_HK_DIFFERENTIAL_ROW)));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
}

// A y minimum typed above the maximum is flagged; the maximum keeps its
// value (it is not pushed up to the minimum), and so the other way round.
TEST(HKDlg, PlotYRangeOutOfOrderIsFlaggedNotOverwritten) {
  plat::EnsureGuiApplication();
  const plat::Color kWarning = plat::Rgb(255, 255, 0);
  CHKReportType hk(static_cast<CCoordSubset*>(nullptr));
  hk.plots[0].SetFlag(kPlotAutoY, 0);
  hk.plots[0].Corner(kPlotMinCorner).y = 0;
  hk.plots[0].Corner(kPlotMaxCorner).y = 2;
  UiHarness ui;
  CHKDlg dlg(nullptr, hk);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.OnNextModal([&](plat::Dialog& p) {
      ui.Show(p);
      ASSERT_TRUE(ui.IsEnabled(p, IDC_MPLOT_Y_MIN));
      ui.ClearText(p, IDC_MPLOT_Y_MIN);
      ui.Type(p, IDC_MPLOT_Y_MIN, u"5");
      ui.Tab();
      EXPECT_EQ(ui.Background(p, IDC_MPLOT_Y_MIN), kWarning);
      EXPECT_EQ(ui.Text(p, IDC_MPLOT_Y_MAX), u"2.0000");
      EXPECT_DOUBLE_EQ(hk.plots[0].Corner(kPlotMaxCorner).y, 2);
      ui.ClearText(p, IDC_MPLOT_Y_MIN);
      ui.Type(p, IDC_MPLOT_Y_MIN, u"1");
      ui.Tab();
      EXPECT_NE(ui.Background(p, IDC_MPLOT_Y_MIN), kWarning);
      ui.ClearText(p, IDC_MPLOT_Y_MAX);
      ui.Type(p, IDC_MPLOT_Y_MAX, u"0.5");
      ui.Tab();
      EXPECT_EQ(ui.Background(p, IDC_MPLOT_Y_MAX), kWarning);
      EXPECT_EQ(ui.Text(p, IDC_MPLOT_Y_MIN), u"1.0000");
      ui.Click(p, plat::IDCANCEL);
    });
    ui.SelectListItem(d, IDC_HK_OUTPUTS, 1);
    ui.Click(d, IDC_HK_EDIT_OUTPUT);
    ui.Click(d, plat::IDCANCEL);
  });
  dlg.RunModal();
}

// The physical parameters: a new adsorbate name typed and accepted takes
// the first free row and becomes the selected adsorbate; with an entered
// interaction parameter the values behind it are not edited; Cancel keeps
// the table.
TEST(HKAdsOptionsEditor, NewAdsorbateAndEditableValues) {
  plat::EnsureGuiApplication();
  CHKPhysicalParams table;
  table.Reset();
  const CStr selected = table.AdsorbateName;
  const int firstFree = [&] {
    for (int i = 0; i < table.GetAdsorbateCount(); ++i)
      if (table.GetAt(static_cast<uint16_t>(i))->Name.IsEmpty()) return i;
    return -1;
  }();
  ASSERT_GE(firstFree, 0);
  UiHarness ui;
  {
    HKAdsOptionsEditor dlg(nullptr, table, true, SAdsAttributeFilter{});
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_TRUE(ui.IsEnabled(d, IDC_HKADS_ADSORBATE_POLAR));
      ui.Control(d, IDC_HKADS_ADSORBATE)->SetWindowText(u"");
      ui.Type(d, IDC_HKADS_ADSORBATE, u"Kr");
      Retype(ui, d, IDC_HKADS_ADSORBATE_DIAMETER, u"3.6");
      ui.Click(d, plat::IDOK);
    });
    EXPECT_TRUE(dlg.RunModal());
  }
  EXPECT_EQ(table.AdsorbateName, CStr(u"Kr"));
  EXPECT_EQ(table.FindByName(CStr(u"Kr")), firstFree);

  {
    HKAdsOptionsEditor dlg(nullptr, table, false, SAdsAttributeFilter{});
    ui.OnNextModal([&](plat::Dialog& d) {
      for (int id : {IDC_HKADS_ADSORBENT_POLAR, IDC_HKADS_ADSORBENT_SUSCEPT, IDC_HKADS_ADSORBENT_DENSITY,
                     IDC_HKADS_ADSORBATE_POLAR, IDC_HKADS_ADSORBATE_SUSCEPT, IDC_HKADS_ADSORBATE_DENSITY})
        EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
      for (int id : {IDC_HKADS_ADSORBENT_DIAMETER, IDC_HKADS_ADSORBATE_ZERO, IDC_HKADS_ADSORBATE})
        EXPECT_TRUE(ui.IsEnabled(d, id)) << id;
      ui.Control(d, IDC_HKADS_ADSORBATE)->SetWindowText(u"");
      ui.Type(d, IDC_HKADS_ADSORBATE, u"Xe");
      ui.Click(d, plat::IDCANCEL);
    });
    EXPECT_FALSE(dlg.RunModal());
  }
  EXPECT_EQ(table.AdsorbateName, CStr(u"Kr"));
  EXPECT_EQ(table.FindByName(CStr(u"Xe")), -1);
  (void)selected;
}

// The adsorbate combo offers the adsorptives of the catalogue and the
// browse entry beside the table's sets: an adsorptive chosen there that no
// set bears becomes a new set of that name.
TEST(HKAdsOptionsEditor, AdsorbateComboOffersTheCatalogue) {
  plat::EnsureGuiApplication();
  ResetSubsetOptionsForTests();
  AdsorptiveFileCatalog::Instance().Clear();
  plat::testing::TempDir dir;
  {
    CFileSubsystem files(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files.GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    CAdsorptiveDataSubset kr(CFileSpec::FromNative(dir.File("ads/KR.ADP")), HRX_EDIT);
    kr.SetName(CStr(u"Kr"));
    kr.SetMnemonic(CStr(u"Kr"));
    ASSERT_TRUE(kr.SaveAs(CFileSpec()));
    CHKPhysicalParams table;
    table.Reset();
    ASSERT_EQ(table.FindByName(CStr(u"Kr")), -1);
    UiHarness ui;
    {
      HKAdsOptionsEditor dlg(nullptr, table, true, SAdsAttributeFilter{});
      ui.OnNextModal([&](plat::Dialog& d) {
        auto* combo = dynamic_cast<CGasMnemonicComboBox*>(dlg.FindFieldByKey(true, IDC_HKADS_ADSORBATE));
        ASSERT_TRUE(combo);
        EXPECT_GE(combo->FindStringExact(combo->GetBrowseEntryText()), 0);
        for (int i = 0; i < table.GetAdsorbateCount(); ++i) {
          const CStr& name = table.GetAt(static_cast<uint16_t>(i))->Name;
          if (!name.IsEmpty()) {
            EXPECT_GE(combo->FindStringExact(name), 0) << name.ToUtf8();
          }
        }
        const int kr = combo->FindStringExact(CStr(u"Kr"));
        ASSERT_GE(kr, 0);
        ui.SelectListItem(d, IDC_HKADS_ADSORBATE, kr);
        ui.Click(d, plat::IDOK);
      });
      EXPECT_TRUE(dlg.RunModal());
    }
    EXPECT_EQ(table.AdsorbateName, CStr(u"Kr"));
    EXPECT_GE(table.FindByName(CStr(u"Kr")), 0);
  }
  AdsorptiveFileCatalog::Instance().Clear();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
}

namespace {

struct SampleWindow {
  CHrxHub hub;
  plat::testing::TempDir dir;
  plat::MainFrame main;
  std::unique_ptr<CDocumentContainer> container;
  explicit SampleWindow(UiHarness& ui) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("hk.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    EXPECT_TRUE(container->Create({0, 0, 1000, 700}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  ~SampleWindow() {
    container.reset();
    plat::SetMainWindow(nullptr);
  }
};

class HostPage : public CQdEditor {
 public:
  explicit HostPage(CContainer* frame) : CQdEditor(IDD_HK_INTERACTIVE, frame, nullptr, CFileSpec()) {}
};

}  // namespace

// The form view opens each plot's page once (found again by its page id).
TEST(HKEditor, PlotPagesOpenOncePerPlot) {
  UiHarness ui;
  SampleWindow w(ui);
  CHKReportType hk(static_cast<CCoordSubset*>(nullptr));
  auto* page = new CHKEditor(hk, w.container.get());
  w.container->ShowPage(static_cast<int>(w.container->GetPages().size()) - 1, true);
  ui.Process();
  for (int row : {1, 2, 1}) {
    ui.SelectListItem(*page, IDC_HK_OUTPUTS, row);
    ui.Click(*page, IDC_HK_EDIT_OUTPUT);
    ui.Process();
  }
  EXPECT_EQ(w.container->GetChildCount(), 2) << "one page per plot";
}

// The interactive editor on the Takeda isotherm: no output list, no output
// or pressures buttons; a geometry change recalculates.
TEST(HKInteractive, OptionsRecalculateTheGraph) {
  UiHarness ui;
  SampleWindow w(ui);
  microtest::CMicroSample sample("Takeda5A_N2_77.355.csv");
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  auto data = std::make_shared<GADList>(GADList{sample.MakeData(microtest::SharedIsotherm("Takeda5A_N2_77.355.csv"))});
  CHKReportType& hk = sample.HK();
  auto* page = new HostPage(w.container.get());
  w.container->ShowPage(static_cast<int>(w.container->GetPages().size()) - 1, true);
  int modified = 0;
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++modified; };
  {
    CHKInteractiveEditor editor(*page, hk, &isotherm, data, nullptr, hooks);
    editor.Start();
    page->InitFields();
    ui.Process();
    EXPECT_EQ(editor.GetOutputList(), nullptr);
    for (int id : {IDC_HK_OUTPUTS, IDC_HK_EDIT_OUTPUT, IDC_HK_PRESSURES}) EXPECT_FALSE(ui.Has(*page, id)) << id;
    ASSERT_NE(editor.GetGraphWin(0), nullptr);
    EXPECT_EQ(hk.GetCalc(0).GetStatus(), CHKCalc::Done);
    const int before = editor.GetRecalculations();
    ui.Click(*page, IDC_HK_CYLINDER);
    EXPECT_EQ(hk.poreModel, 1);
    EXPECT_GT(editor.GetRecalculations(), before);
    EXPECT_TRUE(ui.Grab(w.main, UiHarness::OutputPath("hk-interactive.png")));
  }
}
