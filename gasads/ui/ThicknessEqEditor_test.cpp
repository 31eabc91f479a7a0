#include "gasads/ui/ThicknessEqEditor.h"

#include <gtest/gtest.h>

#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/reports/TPlotReportType.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using TF = CThicknessFunction;

namespace {

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

}  // namespace

// Each kind's limits in its dialog: a value outside them is refused (the
// coefficient keeps its last valid value), one at the limit is stored; OK
// keeps what was typed, Cancel restores the equation as it was.
TEST(ThicknessEqDlg, LimitsOfEachKindAndCancel) {
  plat::EnsureGuiApplication();
  const struct {
    TF::EType kind;
    int id;
    TF::EField field;
    const char16_t* refused;
    const char16_t* accepted;
    double stored;
  } cases[] = {
      {TF::Halsey, 11262, TF::C2, u"2", u"1", 1.0},
      {TF::Halsey, 11261, TF::C0, u"0", u"-0.01", -0.01},
      {TF::Halsey, 11260, TF::C1, u"-2", u"99999", 99999},
      {TF::Harkins, 11271, TF::C2, u"-2", u"10", 10},
      {TF::KrukJaroniecSayari, 11271, TF::C2, u"-0.5", u"0.9", 0.9},
      {TF::KrukJaroniecSayari, 11272, TF::C1, u"0", u"0.00001", 0.00001},
      {TF::Carbon, 11202, TF::C0, u"0", u"9999.9999", 9999.9999},
      {TF::BroekhoffDeBoer, 100, TF::C0, u"0", u"-0.0001", -0.0001},
      {TF::BroekhoffDeBoer, 102, TF::C2, u"5", u"0.0001", 0.0001},
  };
  for (const auto& c : cases) {
    for (bool ok : {true, false}) {
      std::unique_ptr<Equation> made = MakeThicknessEquation(c.kind);
      Equation& eq = *made;
      const double before = eq.Function().GetCoefficient(c.field);
      UiHarness ui;
      CThicknessEqDlg dlg(nullptr, nullptr, eq);
      ui.OnNextModal([&](plat::Dialog& d) {
        Retype(ui, d, c.id, c.refused);
        EXPECT_DOUBLE_EQ(eq.Function().GetCoefficient(c.field), before) << c.id << " refuses " << CStr(c.refused).ToUtf8();
        Retype(ui, d, c.id, c.accepted);
        EXPECT_DOUBLE_EQ(eq.Function().GetCoefficient(c.field), c.stored) << c.id;
        // The dialog leaves the formula statics as the template has them.
        for (const auto& s : NThicknessEq::FormulaStatics(c.kind)) EXPECT_EQ(ui.Text(d, s.controlId), u"");
        ui.Click(d, ok ? plat::IDOK : plat::IDCANCEL);
      });
      EXPECT_EQ(dlg.RunModal(), ok);
      EXPECT_DOUBLE_EQ(eq.Function().GetCoefficient(c.field), ok ? c.stored : before) << c.id;
      EXPECT_EQ(eq.Function().GetType(), c.kind);
    }
  }
}

// The form view writes its formula statics in the relative-pressure unit;
// reverting tells the owner, which recalculates.
TEST(EquationEditor, FormulaStaticsAndRevert) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 500, 300}, &main);
    UiHarness ui;
    CCarbonEquation eq;
    int owner = 0;
    auto* page = new EquationEditor(eq, &frame, CFileSpec(), [&] { ++owner; });
    ui.Show(frame);
    const std::u16string unit = UT_RelativePressure().GetLabel().Std();
    for (int id : {11203, 11204}) EXPECT_NE(ui.Text(*page, id).find(unit), std::u16string::npos) << id;
    ui.ClearText(*page, 11200);
    ui.Type(*page, 11200, u"3.5");
    EXPECT_DOUBLE_EQ(eq.Function().GetCoefficient(TF::C2), 3.5) << "stored at the keystroke";
    page->RevertData();
    EXPECT_DOUBLE_EQ(eq.Function().GetCoefficient(TF::C2), 2.98);
    EXPECT_EQ(ui.Text(*page, 11200).find(u"2.98"), ui.Text(*page, 11200).find_first_not_of(u' '));
    EXPECT_GE(owner, 1);
  }
  plat::SetMainWindow(nullptr);
}
