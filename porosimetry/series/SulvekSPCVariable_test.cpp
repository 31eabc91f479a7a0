#include "porosimetry/series/SulvekSPCVariable.h"

#include <gtest/gtest.h>

#include <set>

#include "core/FmtNum.h"
#include "porosimetry/PoroQuantities.h"

using namespace NHgPoroSPC;

TEST(SulvekSPCVariable, IdsNamesAndFormats) {
  std::set<uint16_t> ordered(DialogOrder().begin(), DialogOrder().end());
  EXPECT_EQ(ordered.size(), kVariableCount) << "each id once in the dialog";
  EXPECT_EQ(*ordered.begin(), 100);
  EXPECT_EQ(*ordered.rbegin(), 134);
  EXPECT_EQ(DialogOrder()[16], 118) << "the pressure's box";

  CSulvekSPCVariable none(0, 0, 0);
  EXPECT_EQ(none.GetName(1), CStr(2101u));
  for (uint16_t id : {99, 135, 200}) {
    CSulvekSPCVariable v(id, 0, 0);
    EXPECT_FALSE(v.AcceptsId(id));
    EXPECT_TRUE(v.GetName(1).IsEmpty());
  }
  // A name with its unit shows the current label; 118 shows its pressure.
  const CStr volumeUnit = NHgPoro::IntrusionVolFmt().units.GetLabel();
  const CStr name113 = CSulvekSPCVariable(113, 0, 0).GetName(3);
  EXPECT_NE(name113.ToUtf8().find(volumeUnit.ToUtf8()), std::string::npos) << name113.ToUtf8();
  CSulvekSPCVariable density(118, 250, 0);
  EXPECT_TRUE(density.HasParameter());
  EXPECT_FALSE(CSulvekSPCVariable(119, 0, 0).HasParameter());
  const std::string name118 = density.GetName(2).ToUtf8();
  EXPECT_NE(name118.find("250"), std::string::npos) << name118;
  // Without a default sample the user parameters have no names.
  EXPECT_TRUE(CSulvekSPCVariable(132, 0, 0).GetName(1).IsEmpty());
  EXPECT_EQ(&CSulvekSPCVariable(115, 0, 0).GetQuantity().GetFmt(), &NHgPoro::HGPoreSizeFmt());
  EXPECT_EQ(CSulvekSPCVarList().GetFamilyCode(), 4);
}

TEST(SulvekSPCVariable, WhichValuesAreKept) {
  struct Case {
    uint16_t id;
    double value;
    bool kept;
  } cases[] = {
      {120, 0, false}, {120, 100, false}, {120, 42, true}, {123, 100, false}, {123, 0.5, true},
      {111, 0, false}, {111, -2e-7, true}, {127, 0, false}, {131, 0, false}, {130, 2.1, true},
      {113, 0, true},  {128, 0, true},     {124, 0, true},  {135, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PassesStoreRule(c.id, c.value), c.kept) << c.id << " " << c.value;
}
