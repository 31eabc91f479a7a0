#include "gasads/reports/GasAdsSPCVariable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/GasAdsAnalysisPrep.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/spc/SPCControlData.h"

namespace {

TEST(GasAdsSPCVariable, IdsFormatsAndLabelsOfTheCatalogue) {
  struct SCase {
    uint16_t id;
    bool accepted;
    const CFmtNum* format;
  };
  const SCase cases[] = {
      {0, true, &SpcGenericFmt()},       {100, true, nullptr},
      {104, true, &EvacRateMinFmt()},    {130, true, &MonolayerCapacityFmt()},
      {157, true, &PortVolumeFmt()},     {99, false, &SpcGenericFmt()},
      {158, false, &SpcGenericFmt()},    {200, false, &SpcGenericFmt()},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    const CGasLibSPCVariable v(c.id, 760, 0);
    EXPECT_EQ(v.AcceptsId(c.id), c.accepted);
    if (c.format) { EXPECT_EQ(&v.GetQuantity().GetFmt(), c.format); }
    if (!c.accepted) { EXPECT_TRUE(v.GetLabel(0).IsEmpty()); }
  }
  EXPECT_EQ(CGasLibSPCVariable(0).GetLabel(2), CStr(CGasLibSPCVariable::IDS_NO_VARIABLE));

  // Every catalogue id has four distinct, non-empty label texts, and no
  // label string serves two ids (the user parameters take the sample's names).
  std::set<unsigned> used;
  for (uint16_t id = 100; id <= 157; ++id) {
    if (id >= 143 && id <= 145) continue;
    SCOPED_TRACE(id);
    for (int kind = 0; kind < 4; ++kind) {
      EXPECT_FALSE(CGasLibSPCVariable(id).GetLabel(kind).IsEmpty());
      EXPECT_TRUE(used.insert(CGasLibSPCVariable::LabelIds(id)[static_cast<size_t>(kind)]).second);
    }
  }
  // The unit follows the format: the label names it.
  const CStr mass = CGasLibSPCVariable(100).GetLabel(0);
  EXPECT_NE(mass.ToUtf8().find(CGasLibSPCVariable(100).GetQuantity().GetFmt().units.GetLabel().ToUtf8()),
            std::string::npos);
  // Variable 104 is the per-minute rate: its label says so and its format is that rate's.
  EXPECT_NE(CGasLibSPCVariable(104).GetLabel(0).ToUtf8().find("per Minute"), std::string::npos);
  // The MP method's pore volume is a volume per gram, like every other pore
  // volume the list offers: its unit is theirs, not a plain volume.
  EXPECT_EQ(CGasLibSPCVariable(132).GetQuantity().GetFmt().units.GetLabel(),
            CGasLibSPCVariable(116).GetQuantity().GetFmt().units.GetLabel());
  EXPECT_NE(CGasLibSPCVariable(132).GetLabel(0).ToUtf8().find("/g"), std::string::npos)
      << CGasLibSPCVariable(132).GetLabel(0).ToUtf8();
}

TEST(GasAdsSPCVariable, PoreWidthLabelsFollowThePoreDimensionChoice) {
  auto sel = UnitSelection_BJHPoreDim();
  const int32_t before = sel->GetCurrent();
  for (const auto& choice : sel->GetChoices()) {
    sel->Select(choice.id);
    const std::string word = sel->GetChoiceLabel().ToUtf8();
    for (uint16_t id : {125, 126, 151, 152, 153, 154})
      EXPECT_NE(CGasLibSPCVariable(id).GetLabel(1).ToUtf8().find(word), std::string::npos) << id << " " << word;
  }
  sel->Select(before);
}

TEST(GasAdsSPCVariable, ChooserOrderSwapsTheTwoFreeSpaces) {
  EXPECT_EQ(SPCChooserId(34), 135);
  EXPECT_EQ(SPCChooserId(35), 134);
  EXPECT_EQ(SPCChooserEntry(135), 34);
  EXPECT_EQ(SPCChooserEntry(134), 35);
  for (int i = 0; i < CGasLibSPCVariable::kCount; ++i) EXPECT_EQ(SPCChooserEntry(SPCChooserId(i)), i);
  EXPECT_EQ(SPCChooserId(58), 0);
  EXPECT_EQ(SPCChooserEntry(99), -1);
}

TEST(GasAdsSPCVarList, RefusesForeignIdsAndHasNoChooserUntilOneIsInstalled) {
  CGasLibSPCVarList list;
  EXPECT_EQ(list.GetFamilyCode(), 2);
  EXPECT_TRUE(list.AddVariable(CGasLibSPCVariable(108, 760, 0)));
  EXPECT_FALSE(list.AddVariable(CGasLibSPCVariable(108, 1, 1))) << "duplicate";
  EXPECT_FALSE(list.AddVariable(CGasLibSPCVariable(200, 760, 0)));
  EXPECT_FALSE(list.EditVariables(nullptr));
  bool asked = false;
  SetSPCVariableChooser([&](CGasLibSPCVarList&, plat::Window*) { return asked = true; });
  EXPECT_TRUE(list.EditVariables(nullptr));
  EXPECT_TRUE(asked);
  SetSPCVariableChooser(nullptr);
}

}  // namespace
