// The variable-list dialog of the particle SPC documents refuses
// selections that make no variable: a statistic chosen without a scale, or
// without a distribution, names the statistic; a number-distribution
// variant stands in for both.
#include "particle/ui/ParticleSPCEditors.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"
#include "documents/UserParameters.h"
#include "particle/reports/PartlibSPCVariable.h"
#include "platform/ui/testing/UiHarness.h"
#include "platform/ui/Window.h"

using NPartlib::CSPCVarListEditor;
using NPartlib::CVedezeSPCVarList;

TEST(ParticleSPCVarListEditor, RefusesAStatisticWithoutScaleOrDistribution) {
  struct SCase {
    int position;
    std::array<short, 3> axes, variants;
    std::array<short, 4> bases;
    unsigned message;  // 0: accepted
  } cases[] = {
      {3, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}, CSPCVarListEditor::IDS_NEEDS_SCALE},
      {3, {0, 0, 0}, {1, 0, 0}, {0, 0, 0, 0}, 0},
      {3, {0, 1, 0}, {0, 0, 0}, {0, 0, 0, 0}, CSPCVarListEditor::IDS_NEEDS_BASIS},
      {1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}, CSPCVarListEditor::IDS_NEEDS_BASIS},
      {1, {0, 0, 0}, {0, 0, 0}, {0, 1, 0, 0}, 0},
      {9, {1, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}, CSPCVarListEditor::IDS_NEEDS_BASIS},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.position);
    CVedezeSPCVarList list;
    list.kindChoices[static_cast<size_t>(c.position)] = 1;
    list.axisChoices = c.axes;
    list.variantChoices = c.variants;
    list.basisChoices = c.bases;
    list.firstParameter = 2.0;
    const CStr message = CSPCVarListEditor::Validate(list);
    if (c.message == 0) {
      EXPECT_TRUE(message.IsEmpty()) << message.ToUtf8();
      continue;
    }
    const CStr name = c.position == 9 ? FormatTextWith(CStr(static_cast<unsigned>(CSPCVarListEditor::IDS_POSITION_9)), 2.0)
                                      : CStr(static_cast<unsigned>(17458 + 6 + c.position));
    EXPECT_EQ(message, FormatTextWith(CStr(c.message), name.ToWide()));
  }
}

// The sample-variables dialog offers no variable of a parameter the samples
// hide, and clears its choice; the others show their names.
TEST(ParticleSPCVarListEditor, AHiddenUserParameterOffersNoVariable) {
  CUserParameterList params;
  params[0].DisplayFlag = 1;
  params[1].DisplayFlag = 0;
  params[1].Name = CStr(u"Moisture");
  params[2].DisplayFlag = 0;
  std::vector<short> flags = {0, 0, 0, 1, 1, 0};
  plat::testing::UiHarness ui;
  NPartlib::CSPCFlagsEditor dlg(nullptr, NPartlib::CSPCFlagsEditor::IDD_SAMPLE, flags, &params);
  ui.OnNextModal([&](plat::Dialog& d) {
    ASSERT_TRUE(d.GetDlgItem(6513) && d.GetDlgItem(6514));
    EXPECT_FALSE(d.GetDlgItem(6513)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(6514)->IsWindowVisible());
    EXPECT_EQ(CStr(d.GetDlgItem(6514)->GetWindowText()), CStr(u"Moisture"));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(flags, (std::vector<short>{0, 0, 0, 0, 1, 0}));
}
