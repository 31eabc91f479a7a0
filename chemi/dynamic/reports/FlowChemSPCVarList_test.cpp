#include "chemi/dynamic/reports/FlowChemSPCVarList.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/Units.h"

namespace {

// The stored list as the SPC options file holds it: list version 1, table
// version 2, u32 count, then per variable u16 id, f64 parameter, f64 second.
std::string ListBytes(const std::vector<std::tuple<uint16_t, double, double>>& vars) {
  std::ostringstream os(std::ios::binary);
  zad::WriteLE(os, uint8_t{1});
  zad::WriteLE(os, uint8_t{2});
  zad::WriteLE(os, static_cast<uint32_t>(vars.size()));
  for (const auto& [id, p, q] : vars) {
    zad::WriteLE(os, id);
    zad::WriteLE(os, p);
    zad::WriteLE(os, q);
  }
  return os.str();
}

bool Read(CFlowChemSPCVarList& l, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return l.Load(is);
}

}  // namespace

TEST(FlowChemSPCVarListTest, TableHoldsIdsInOrderWithTheirNamesAndQuantities) {
  const auto& t = CFlowChemSPCVariable::Table();
  ASSERT_EQ(t.size(), 61u);
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].id, 100 + i);
  struct Row {
    uint16_t id;
    unsigned name;
    const CFmtNum* fmt;
  };
  const CFmtNum& none = CFlowChemSPCVariable::FormatOf(161);
  const Row rows[] = {
      {100, 2327, &CFlowChemSPCVariable::FormatOf(100)},
      {110, 22964, &CFlowChemSPCVariable::FormatOf(111)},  // both DGeneric0
      {111, 22915, &CFlowChemSPCVariable::FormatOf(126)},
      {121, 22925, &CFlowChemSPCVariable::FormatOf(121)},
      {153, 22957, &CFlowChemSPCVariable::FormatOf(154)},
      {159, 22963, &CFlowChemSPCVariable::FormatOf(159)},
      {160, 22978, &CFlowChemSPCVariable::FormatOf(160)},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CFlowChemSPCVariable::NameIdOf(r.id), r.name) << r.id;
    EXPECT_EQ(&CFlowChemSPCVariable::FormatOf(r.id), r.fmt) << r.id;
  }
  EXPECT_EQ(CFlowChemSPCVariable::NameIdOf(99), 0u);
  EXPECT_EQ(CFlowChemSPCVariable::NameIdOf(161), 0u);
  // A plain number with 3 decimals for 159, with 9 for anything outside the table.
  EXPECT_EQ(CFlowChemSPCVariable::FormatOf(159).displaySpec.decimals, 3);
  EXPECT_EQ(none.displaySpec.decimals, 9);
  EXPECT_EQ(none.displaySpec.width, 12);
  EXPECT_NE(CFlowChemSPCVariable::FormatOf(121).units, NoUnits());
  EXPECT_EQ(CFlowChemSPCVariable::FormatOf(110).units, NoUnits());
}

TEST(FlowChemSPCVarListTest, NamesByFormWithUnitOnlyWhereTheQuantityHasOne) {
  const CFlowChemSPCVariable peaks(110, 3);
  const CStr n110 = FormatTextWith(CStr(22964u), 3u);
  EXPECT_EQ(peaks.GetName(0), n110) << "dimensionless: no unit added";
  EXPECT_EQ(peaks.GetName(1), n110);
  EXPECT_TRUE(peaks.HasParameter());
  const CFlowChemSPCVariable temp(104);
  EXPECT_FALSE(temp.HasParameter());
  const CStr unit = CFlowChemSPCVariable::FormatOf(104).units.GetLabel();
  EXPECT_EQ(temp.GetName(0), CStr(22907u) + CStr(u" (") + unit + CStr(u")"));
  EXPECT_EQ(temp.GetName(3), temp.GetName(0));
  EXPECT_EQ(temp.GetName(2), CStr(22907u));
  EXPECT_EQ(temp.GetName(4), CStr());
  EXPECT_EQ(CFlowChemSPCVariable(0).GetName(0), CStr(2101u));
  EXPECT_EQ(CFlowChemSPCVariable(170).GetName(1), CStr());
  EXPECT_TRUE(CFlowChemSPCVariable::IsValidId(0));
  EXPECT_FALSE(CFlowChemSPCVariable::IsValidId(99));
  EXPECT_FALSE(CFlowChemSPCVariable(170, 5).HasParameter());
}

// The names say what the builder stores under each id: the peak's own
// number and values, the metal's atoms, the crystallite shape of the factor.
TEST(FlowChemSPCVarListTest, NamesDescribeTheValuesStored) {
  const std::pair<uint16_t, const char*> cases[] = {
      {111, "Peak number"},  {112, "Peak maximum temperature"}, {113, "Peak area"},
      {114, "Peak height"},  {129, "Metal atoms"},              {130, "Oxygen atoms"},
      {142, "Active particle size (sphere or hemisphere)"}, {143, "Active particle size (cube on the support)"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(CFlowChemSPCVariable(id).GetName(2).ToUtf8(), name) << id;
}

TEST(FlowChemSPCVarListTest, StoredListReadsItsIdsAHighBitIdAsNoneAndRoundTrips) {
  CFlowChemSPCVarList l;
  ASSERT_TRUE(Read(l, ListBytes({{0, 0, 0}, {110, 5, 0}, {153, 0, 0}})));
  EXPECT_EQ(l.GetVariableIds(), (std::vector<uint16_t>{0, 110, 153}));
  EXPECT_EQ(l.GetChoice().peaks, 5) << "the peak-count field shows the stored parameter";
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(l.Save(os));
  EXPECT_EQ(os.str(), ListBytes({{0, 0, 0}, {110, 5, 0}, {153, 0, 0}}));

  CFlowChemSPCVarList high;
  ASSERT_TRUE(Read(high, ListBytes({{0x8000, 0, 0}, {104, 0, 0}})));
  ASSERT_NE(high.FindVariable(0), nullptr);
  EXPECT_EQ(high.FindVariable(0)->GetName(1), CStr(2101u));
  EXPECT_EQ(high.GetChoice().peaks, 10) << "without variable 110 the default";

  CFlowChemSPCVarList cut;
  const std::string bytes = ListBytes({{104, 0, 0}});
  EXPECT_FALSE(Read(cut, bytes.substr(0, bytes.size() - 3)));
}

TEST(FlowChemSPCVarListTest, ChoiceRebuildsTheListInTableOrder) {
  CFlowChemSPCVarList l;
  l.AddVariable(CFlowChemSPCVariable(150));
  CFlowChemSPCVarList::SChoice c = l.GetChoice();
  EXPECT_TRUE(c.ticked[50]);
  c.ticked[50] = false;
  c.ticked[60] = true;
  c.ticked[10] = true;
  c.ticked[0] = true;
  c.peaks = 7;
  l.ApplyChoice(c);
  EXPECT_EQ(l.GetVariableIds(), (std::vector<uint16_t>{0, 100, 110, 160}));
  EXPECT_DOUBLE_EQ(l.FindVariable(110)->GetParameter(), 7);
  EXPECT_DOUBLE_EQ(l.FindVariable(160)->GetParameter(), 0);
  l.ApplyChoice(CFlowChemSPCVarList::SChoice{});
  EXPECT_EQ(l.GetVariableIds(), (std::vector<uint16_t>{0})) << "nothing ticked leaves only the none entry";
  EXPECT_EQ(l.GetFamilyCode(), 5);
  EXPECT_FALSE(l.EditVariables(nullptr)) << "no editor installed here";
}
