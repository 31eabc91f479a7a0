#include "forms/UnitText.h"

#include <gtest/gtest.h>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/testing/TestSupport.h"

using namespace formstest;
using plat::testing::UiHarness;

namespace {
enum : unsigned { kKpa = 10074, kMmHg = 10076, kKelvin = 10123 };
}

TEST(UnitTextTest, FollowsTheChoiceOfItsSelectionOrShowsFixedUnits) {
  UiHarness ui;
  Ids ids;
  auto pressure = CUnitSelection::Create(CStr(u"UnitTextPressure"), {{1, kKpa}, {2, kMmHg}, {3, kKelvin}});
  pressure->Select(2);
  FormDialog dlg;
  // Choice 3 has no pair: prefix and suffix only.
  auto* text = new CUnitText(ids.tempUnit, pressure, {{{1, kKpa}, {2, kMmHg}, {-1, 0}}}, u"(", u")");
  dlg.AddField(text);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_EQ(ui.Text(dlg, ids.tempUnit), u"(mmHg)") << "the template's own text is replaced";

  struct SCase {
    int choice;
    const char16_t* shown;
  } cases[] = {{1, u"(kPa)"}, {3, u"()"}, {2, u"(mmHg)"}};
  for (const SCase& c : cases) {
    pressure->Select(c.choice);
    NotifyUnitSelectionChange();  // what the unit dialog does when the user applies a choice
    EXPECT_EQ(ui.Text(dlg, ids.tempUnit), c.shown) << c.choice;
  }
  dlg.DestroyWindow();
}

TEST(UnitTextTest, FixedUnitsShowTheirLabelAndNothingBeforeAContainer) {
  UiHarness ui;
  Ids ids;
  CUnitText loose(ids.tempUnit, CUnits("UnitTextKelvin", kKelvin), u"in ");
  loose.Compose();
  EXPECT_TRUE(loose.GetText().IsEmpty()) << "no container yet: nothing composed";

  FormDialog dlg;
  dlg.AddField(new CUnitText(ids.tempUnit, CUnits("UnitTextKelvin", kKelvin), u"in "));
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_EQ(ui.Text(dlg, ids.tempUnit), u"in K");
  dlg.DestroyWindow();
}
