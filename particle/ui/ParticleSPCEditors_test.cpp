// The variable-list dialog of the particle SPC documents refuses
// selections that make no variable: a statistic chosen without a scale, or
// without a distribution, names the statistic; a number-distribution
// variant stands in for both.
#include "particle/ui/ParticleSPCEditors.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"
#include "particle/reports/PartlibSPCVariable.h"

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
