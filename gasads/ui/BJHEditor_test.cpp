#include "gasads/ui/BJHEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/EditorBase.h"
#include "forms/QdListField.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/ui/AdsParamEditor.h"
#include "gasads/ui/BJHPlotEditor.h"
#include "gasads/ui/BJHPoreTableEditor.h"
#include "gasads/ui/BJHTabularEditor.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;
using TF = CThicknessFunction;

namespace {

class OwnerEditor : public CQdEditorBase {
 public:
  OwnerEditor() : CQdEditorBase(0) {}
  plat::Window* GetWnd() override { return nullptr; }
};

// Angstroms and the pore width shown while it lives.
class StoredUnits {
 public:
  StoredUnits() : length_(UnitSelection_Length()->GetCurrent()), dim_(UnitSelection_BJHPoreDim()->GetCurrent()) {
    UnitSelection_Length()->Select(1);
    UnitSelection_BJHPoreDim()->Select(29);
    NotifyUnitSelectionChange();
  }
  ~StoredUnits() {
    UnitSelection_Length()->Select(length_);
    UnitSelection_BJHPoreDim()->Select(dim_);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t length_, dim_;
};

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

std::unique_ptr<CBJHBaseReportType> MakeReport(int listId) {
  auto* owner = static_cast<CCoordSubset*>(nullptr);
  switch (listId) {
    case 106: return std::make_unique<CBJHAdReportType>(owner);
    case 107: return std::make_unique<CBJHDesReportType>(owner);
    case 120: return std::make_unique<CDHAdReportType>(owner);
    default: return std::make_unique<CDHDesReportType>(owner);
  }
}

}  // namespace

// Which fields each of the four reports offers: the Kelvin fraction only on
// the BJH adsorption branch, the correction on both BJH branches.
TEST(BJHDlg, FieldsOfEachReport) {
  plat::EnsureGuiApplication();
  const struct {
    int listId;
    bool kelvin, correction;
    int templateId;
  } cases[] = {{106, true, true, IDD_BJH_OPTIONS},
               {107, false, true, IDD_BJH_OPTIONS},
               {120, false, false, IDD_DH_OPTIONS},
               {121, false, false, IDD_DH_OPTIONS}};
  for (const auto& c : cases) {
    auto report = MakeReport(c.listId);
    UiHarness ui;
    CBJHDlg dlg(nullptr, *report);
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_EQ(d.GetTemplateId(), c.templateId) << c.listId;
      EXPECT_EQ(ui.Has(d, IDC_BJH_KELVIN) && ui.IsVisible(d, IDC_BJH_KELVIN), c.kelvin) << c.listId;
      EXPECT_EQ(ui.Has(d, IDC_BJH_KELVIN_LABEL) && ui.IsVisible(d, IDC_BJH_KELVIN_LABEL), c.kelvin) << c.listId;
      for (int id = IDC_BJH_CORRECTION_FIRST; id <= IDC_BJH_CORRECTION_LAST; ++id)
        EXPECT_EQ(ui.Has(d, id), c.correction) << c.listId << " " << id;
      EXPECT_NE(CStr(d.GetWindowText()).Find(CStr(report->GetLongNameId())), -1) << "the title names the report";
      ui.Click(d, plat::IDCANCEL);
    });
    dlg.RunModal();
  }
}

// The pore-size limits and order, the output list's check marks and names,
// Cancel putting everything back.
TEST(BJHDlg, PoreSizesOutputsAndCancel) {
  plat::EnsureGuiApplication();
  StoredUnits units;
  CBJHAdReportType report(static_cast<CCoordSubset*>(nullptr));
  report.GetPlotData(2).yData = CBJHPlotData::AreaDerivative;
  // Every output cleared, so that Cancel is seen to clear the mark again.
  report.reportFlags.fill(0);
  UiHarness ui;
  OwnerEditor owner;
  CBJHDlg dlg(&owner, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    const struct {
      int id;
      const char16_t* typed;
      double minimum, maximum;
    } sizes[] = {
        {IDC_BJH_MIN_SIZE, u"1.0", 1.0, 3000},    {IDC_BJH_MIN_SIZE, u"0.5", 1.0, 3000},
        {IDC_BJH_MAX_SIZE, u"11.1", 1.0, 11.1},   {IDC_BJH_MAX_SIZE, u"11.0", 1.0, 11.1},
        {IDC_BJH_MIN_SIZE, u"50", 50, 50},        // pushes the maximum up
        {IDC_BJH_MAX_SIZE, u"20", 20, 20},        // pulls the minimum down
        {IDC_BJH_MAX_SIZE, u"500", 20, 500},
    };
    for (const auto& s : sizes) {
      Retype(ui, d, s.id, s.typed);
      EXPECT_DOUBLE_EQ(report.MinPoreWidth, s.minimum) << CStr(s.typed).ToUtf8();
      EXPECT_DOUBLE_EQ(report.MaxPoreWidth, s.maximum) << CStr(s.typed).ToUtf8();
    }
    EXPECT_EQ(CStr(ui.Text(d, IDC_BJH_MIN_LABEL)), CStr(static_cast<unsigned>(IDS_BJH_MIN_RADIUS + 2)))
        << "the label names the width choice";

    CQdCheckListBoxField* list = dlg.GetOutputList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 7);
    EXPECT_EQ(list->GetText(0), CStr(static_cast<unsigned>(IDS_BJH_TABULAR_ROW)));
    EXPECT_EQ(list->GetText(3), NBJHPlot::GetOverlayName(CBJHPlotData::AreaDerivative)) << "a row is named by its plot's kind";
    list->SetCurSel(3, true);
    list->SetCheckNotify(3, true);
    EXPECT_EQ(report.reportFlags[3], 1);
    list->SetCheckNotify(3, false);
    EXPECT_EQ(report.reportFlags[3], 0);
    list->SetCheckNotify(3, true);

    Retype(ui, d, IDC_BJH_KELVIN, u"1.5");
    EXPECT_LE(report.kelvinFraction, 1.0) << "the Kelvin fraction stays within 0 to 1";
    Retype(ui, d, IDC_BJH_KELVIN, u"0.25");
    EXPECT_DOUBLE_EQ(report.kelvinFraction, 0.25);
    ui.Click(d, IDC_BJH_CURVE_FIRST + static_cast<int>(TF::KrukJaroniecSayari));
    EXPECT_EQ(report.ThicknessType, TF::KrukJaroniecSayari);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_DOUBLE_EQ(report.MinPoreWidth, 17.0);
  EXPECT_DOUBLE_EQ(report.MaxPoreWidth, 3000.0);
  EXPECT_EQ(report.reportFlags[3], 0);
  EXPECT_DOUBLE_EQ(report.kelvinFraction, 0);
  EXPECT_NE(report.ThicknessType, TF::KrukJaroniecSayari);
  EXPECT_FALSE(owner.IsModified());
}

// The equation button of the dialog edits the report's own curve: OK keeps
// the typed coefficient, a curve table longer than the report keeps is
// refused and the report keeps its curve.
TEST(BJHDlg, ThicknessCurveIsTheReportsOwn) {
  plat::EnsureGuiApplication();
  CBJHAdReportType report(static_cast<CCoordSubset*>(nullptr));
  report.ThicknessType = TF::Halsey;
  UiHarness ui;
  OwnerEditor owner;
  CBJHDlg dlg(&owner, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.OnNextModal([&](plat::Dialog& eq) {
      const auto& coefficients = NThicknessEq::Coefficients(TF::Halsey);
      ASSERT_FALSE(coefficients.empty());
      Retype(ui, eq, coefficients[0].controlId, u"4");
      ui.Click(eq, plat::IDOK);
    });
    ui.Click(d, IDC_BJH_EDIT_CURVE);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_DOUBLE_EQ(report.curves[TF::Halsey]->GetCoefficient(NThicknessEq::Coefficients(TF::Halsey)[0].field), 4);

  UserDefinedEquation longCurve;
  CNumVector<double> p, t;
  for (uint32_t i = 0; i <= UserDefinedEquation::kMaxPoints; ++i) {
    p.Append(0.01 + i * 0.0009);
    t.Append(3.0 + i * 0.01);
  }
  longCurve.Function().SetTable(p, t);
  Equation& user = report.Curve(TF::UserDefined);
  const uint32_t before = user.GetTablePressures().GetCount();
  EXPECT_FALSE(CopyEquationToCurve(longCurve, user));
  EXPECT_EQ(user.GetTablePressures().GetCount(), before);
}

// The report pressures button edits the report's pressure range in the
// report type's dialog, without an interpolation table.
TEST(BJHDlg, ReportPressuresButtonEditsTheReportsRange) {
  plat::EnsureGuiApplication();
  const SGasAdsReportHooks saved = CReportType::GetFamilyHooks();
  SGasAdsReportHooks hooks = saved;
  int shown = 0;
  hooks.pressuresDialog = [&](CReportType&, plat::Window* parent, const std::shared_ptr<CReportDataSet>&,
                              CPressureRange& range, void* betSettings, uint16_t* value) {
    ++shown;
    EXPECT_NE(parent, nullptr);
    EXPECT_EQ(betSettings, nullptr);
    EXPECT_EQ(value, nullptr);
    range.Set(0.35, 0.99, 1);
    return true;
  };
  CReportType::SetFamilyHooks(hooks);
  CBJHDesReportType report(static_cast<CCoordSubset*>(nullptr));
  UiHarness ui;
  CBJHDlg dlg(nullptr, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_BJH_PRESSURES);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  CReportType::SetFamilyHooks(saved);
  EXPECT_EQ(shown, 1);
  EXPECT_DOUBLE_EQ(report.GetPressureRange().GetLower(), 0.35);
  EXPECT_DOUBLE_EQ(report.GetPressureRange().GetUpper(), 0.99);
}

// ---------------------------------------------------------------- form view

namespace {

// A sample window with the BJH (or Dollimore-Heal) options page in it, as
// the report options' Edit button opens it.
struct SampleWindow {
  CHrxHub hub;
  plat::testing::TempDir dir;
  plat::MainFrame main;
  std::unique_ptr<CDocumentContainer> container;
  std::unique_ptr<CBJHBaseReportType> report;
  CBJHEditor* page = nullptr;
  SampleWindow(UiHarness& ui, int listId) : report(MakeReport(listId)) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    InstallBJHEditors();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (report->EditWithDialogs(&c) != 1 || c.GetPages().empty()) return false;
      page = dynamic_cast<CBJHEditor*>(c.GetPages().back());
      return page != nullptr;
    });
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("bjh.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    EXPECT_TRUE(container->Create({0, 0, 760, 600}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  ~SampleWindow() {
    container.reset();
    for (uint16_t id : {106, 107, 120, 121}) CReportType::SetEditors(id, {});
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
  }
  int ChildTemplate(int index) const {
    CContainer* child = container->GetChild(index);
    return child && child->GetActivePage() ? static_cast<int>(child->GetActivePage()->GetTemplateId()) : 0;
  }
};

}  // namespace

// Every sub-editor of the form view opens once as a page of the sample's
// window; a second request shows the open one.
TEST(BJHEditor, SubEditorsOpenOncePerPage) {
  UiHarness ui;
  SampleWindow w(ui, 120);
  ASSERT_NE(w.page, nullptr);
  CBJHEditor& page = *w.page;
  EXPECT_EQ(page.GetTemplateId(), IDD_DH_OPTIONS);
  EXPECT_FALSE(ui.Has(page, IDC_BJH_KELVIN));
  EXPECT_TRUE(ui.Grab(*w.container, UiHarness::OutputPath("dh-options.png")));

  // The adsorbate parameters of a Dollimore-Heal report: template 5326.
  ui.Click(page, IDC_BJH_ADSORBATE);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 1);
  EXPECT_EQ(w.ChildTemplate(0), IDD_DH_ADS_PARAMS);
  ui.Click(page, IDC_BJH_ADSORBATE);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 1) << "a second press shows the open page";

  // Plot row 2 on page 5131, twice.
  CQdCheckListBoxField* list = page.GetOutputList();
  ASSERT_NE(list, nullptr);
  list->SetCurSel(2, true);
  ui.Click(page, IDC_BJH_EDIT_OUTPUT);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 2);
  auto* plot = dynamic_cast<CBJHPlotEditor*>(w.container->GetChild(1)->GetActivePage());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetPageId(), 5131);
  EXPECT_EQ(&plot->GetPlot(), &w.report->GetPlotData(1));
  list->SetCurSel(2, true);
  ui.Click(page, IDC_BJH_EDIT_OUTPUT);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 2);
  EXPECT_EQ(page.GetLastChild(), 1);

  // A kind chosen on the plot page renames its row in the options' list.
  ui.SelectListItem(*plot, IDC_BJH_PLOT_KIND, 3);  // kind 5
  EXPECT_EQ(w.report->GetPlotData(1).yData, CBJHPlotData::CumulativeArea);
  EXPECT_EQ(list->GetText(2), NBJHPlot::GetOverlayName(CBJHPlotData::CumulativeArea));
  // The page's revert puts the kind back and the row is named again.
  plot->RevertData();
  EXPECT_EQ(w.report->GetPlotData(1).yData, CBJHPlotData::VolumeDerivative);
  EXPECT_EQ(list->GetText(2), NBJHPlot::GetOverlayName(CBJHPlotData::VolumeDerivative));
  EXPECT_EQ(CStr(ui.Text(*plot, IDC_BJH_PLOT_KIND)), NBJHPlot::GetOverlayName(CBJHPlotData::VolumeDerivative));

  // The tabular row opens page 5129; its pore-table button page 5119, once.
  list->SetCurSel(0, true);
  ui.Click(page, IDC_BJH_EDIT_OUTPUT);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 3);
  auto* tabular = dynamic_cast<BJHTabularEditor*>(w.container->GetChild(2)->GetActivePage());
  ASSERT_NE(tabular, nullptr);
  ui.Click(*tabular, IDC_BJH_TAB_FIXED);
  ui.Click(*tabular, IDC_BJH_TAB_PORE_TABLE);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 4);
  EXPECT_EQ(w.ChildTemplate(3), IDD_BJH_PORE_TABLE);
  ui.Click(*tabular, IDC_BJH_TAB_PORE_TABLE);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 4);

  // Thickness kind 4 opens the curve editor, the others their formula.
  ui.Click(page, IDC_BJH_CURVE_FIRST + static_cast<int>(TF::UserDefined));
  ui.Click(page, IDC_BJH_EDIT_CURVE);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 5);
  EXPECT_EQ(w.ChildTemplate(4), IDD_THICKNESS_CURVE);
  ui.Click(page, IDC_BJH_CURVE_FIRST + static_cast<int>(TF::Halsey));
  ui.Click(page, IDC_BJH_EDIT_CURVE);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 6);
  EXPECT_EQ(w.ChildTemplate(5), IDD_THICKNESS_HALSEY);

  // Another report of the sample gets its own pages on the same templates.
  CDHDesReportType other(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(OpenBJHAdsorbatePage(page, other, {}), 6);
  EXPECT_EQ(OpenBJHTabularPage(page, other), 7);
  EXPECT_EQ(OpenBJHTabularPage(page, other), 7) << "and a second request shows its own";
  EXPECT_EQ(OpenBJHTabularPage(page, *w.report), 2);
  other.ThicknessType = TF::Halsey;
  EXPECT_EQ(OpenBJHThicknessPage(page, other, CStr(), {}), 8);
  EXPECT_EQ(w.container->GetChildCount(), 9);
}

// Checking an output row in the form marks it modified.
TEST(BJHEditor, OutputRowMarksModified) {
  UiHarness ui;
  SampleWindow w(ui, 107);
  ASSERT_NE(w.page, nullptr);
  EXPECT_FALSE(ui.IsVisible(*w.page, IDC_BJH_KELVIN)) << "no Kelvin fraction on the desorption branch";
  CQdCheckListBoxField* list = w.page->GetOutputList();
  ASSERT_NE(list, nullptr);
  list->SetCurSel(1, true);
  list->SetCheckNotify(1, true);
  EXPECT_EQ(w.report->reportFlags[1], 1);
  EXPECT_TRUE(w.page->IsModified());
  EXPECT_NE(w.page->GetStoredTitle().Find(CStr(w.report->GetLongNameId())), -1) << "the title names the report";

  // The plot names carry the pore-dimension label: a new choice renames them.
  const int32_t saved = UnitSelection_BJHPoreDim()->GetCurrent();
  for (int32_t choice : {29, 30}) {
    UnitSelection_BJHPoreDim()->Select(choice);
    NotifyUnitSelectionChange();
    EXPECT_EQ(list->GetText(2), NBJHPlot::GetOverlayName(CBJHPlotData::VolumeDerivative)) << choice;
    EXPECT_NE(list->GetText(2).Find(UT_BJHPoreDim().GetLabel()), -1) << choice;
  }
  UnitSelection_BJHPoreDim()->Select(saved);
  NotifyUnitSelectionChange();
}

// ---------------------------------------------------------------- interactive

namespace {

struct McmEditor {
  bettest::CTestSample sample{"MCM41"};
  CIsothermReportType isotherm{static_cast<CCoordSubset*>(nullptr)};
  CBJHAdReportType bjh{static_cast<CCoordSubset*>(nullptr)};
  std::shared_ptr<GADList> data;
  McmEditor() {
    auto gad = sample.MakeData(bettest::ReferenceIsotherm("MCM-41_N2_77.355.csv"));
    gad->mnemonic = CStr(u"N2");
    data = std::make_shared<GADList>(GADList{gad});
    bjh.MinPoreWidth = 17.0;
    bjh.MaxPoreWidth = 3000.0;
  }
};

std::vector<double> Column(const CBJHBaseReportType& r, int kind) {
  std::vector<double> v;
  r.GetColumnData(kind, 0, v);
  return v;
}

}  // namespace

// Dragging either end of the range on graph 0 moves graph 2's range,
// stores the pore sizes (held in 1 to 99,999.999), marks the editor
// modified and recalculates once; the result is that of the same range
// typed in the dialog.
TEST(BJHInteractiveEditor, DraggedRangeMovesBothGraphsAndIsStored) {
  plat::EnsureGuiApplication();
  StoredUnits units;
  UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"bjh", {0, 0, 1000, 700}));
  McmEditor m;
  int modified = 0;
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++modified; };
  {
    // The host page: a plain form view on the interactive template.
    CQdEditor page(IDD_BJH_INTERACTIVE, nullptr, &m.bjh, CFileSpec());
    CBJHInteractiveEditor editor(page, m.bjh, &m.isotherm, m.data, nullptr, hooks);
    editor.BuildFields(page, false);
    page.InitFields();
    EXPECT_EQ(editor.GetOutputList(), nullptr) << "the range is dragged, the outputs are not edited here";
    editor.Start();
    ASSERT_EQ(m.bjh.GetResult(0).GetStatus(), CBJHCalc::kDone) << m.bjh.GetErrorText(0).ToUtf8();
    auto* g0 = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    auto* g2 = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(2));
    ASSERT_NE(g0, nullptr);
    ASSERT_NE(g2, nullptr);
    EXPECT_DOUBLE_EQ(g2->GetLow(), 17.0);
    EXPECT_DOUBLE_EQ(g2->GetHigh(), 3000.0);

    const struct {
      int pane;
      double low, high, storedLow, storedHigh;
    } drags[] = {
        {0, 25.0, 3000.0, 25.0, 3000.0},
        {2, 25.0, 400.0, 25.0, 400.0},
        {0, 0.5, 150000.0, 1.0, 99999.999},  // held in the pore-size limits
        {0, 500.0, 20.0, 20.0, 500.0},       // ends dragged past each other
    };
    for (const auto& d : drags) {
      const int before = editor.GetRecalculations();
      const int marks = modified;
      editor.OnRangeChanged(d.pane, true, d.low, d.high);
      EXPECT_DOUBLE_EQ(m.bjh.MinPoreWidth, d.storedLow) << d.low;
      EXPECT_DOUBLE_EQ(m.bjh.MaxPoreWidth, d.storedHigh) << d.high;
      const int other = d.pane == 0 ? 2 : 0;
      auto* moved = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(other));
      EXPECT_DOUBLE_EQ(moved->GetLow(), d.storedLow) << "the other graph shows the range";
      EXPECT_DOUBLE_EQ(moved->GetHigh(), d.storedHigh);
      EXPECT_EQ(editor.GetRecalculations(), before + 1);
      EXPECT_GT(modified, marks);
    }

  }
  const std::vector<double> dragged = Column(m.bjh, kBJHColCumVolume);
  ASSERT_FALSE(dragged.empty());

  // The same range typed in the dialog of a second report.
  McmEditor typed;
  OwnerEditor owner;
  CBJHDlg dlg(&owner, typed.bjh);
  ui.OnNextModal([&](plat::Dialog& d) {
    Retype(ui, d, IDC_BJH_MIN_SIZE, u"20");
    Retype(ui, d, IDC_BJH_MAX_SIZE, u"500");
    ui.Click(d, plat::IDOK);
  });
  ASSERT_TRUE(dlg.RunModal());
  EXPECT_DOUBLE_EQ(typed.bjh.MinPoreWidth, 20.0);
  EXPECT_DOUBLE_EQ(typed.bjh.MaxPoreWidth, 500.0);
  typed.bjh.DoPlotReport(*typed.data, 1);
  EXPECT_EQ(Column(typed.bjh, kBJHColCumVolume), dragged);
  EXPECT_EQ(Column(typed.bjh, kBJHColAverageWidth), Column(m.bjh, kBJHColAverageWidth));
  frame.DestroyWindow();
}

// A sample whose adsorptive has no row in the adsorbate parameters gets the
// report's message, not a distribution.
TEST(BJHInteractiveEditor, MissingAdsorbateEntryReportsItsMessage) {
  plat::EnsureGuiApplication();
  McmEditor m;
  static_cast<GAD&>(*(*m.data)[0]).mnemonic = CStr(u"Kr");
  EXPECT_FALSE(m.bjh.DoPlotReport(*m.data, 1));
  EXPECT_EQ(m.bjh.GetResult(0).GetStatus(), CBJHCalc::kKelvinConstantNotPositive);
  EXPECT_NE(m.bjh.GetErrorText(0).Find(CStr(static_cast<unsigned>(CBJHBaseReportType::IDS_NO_KELVIN_FACTOR))), -1);
}
