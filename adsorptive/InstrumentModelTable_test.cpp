#include "adsorptive/InstrumentModelTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class InstrumentModelTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSubsetOptionsForTests(); }
  void TearDown() override { ResetSubsetOptionsForTests(); }
};

TEST_F(InstrumentModelTableTest, FortyDistinctIdsInTheTwoBlocks) {
  const auto& entries = GasAdsOptionEntries();
  ASSERT_EQ(entries.size(), 40u);
  std::set<int> ids;
  for (const auto& e : entries) {
    EXPECT_TRUE((e.id >= 1024 && e.id <= 1058) || (e.id >= 3072 && e.id <= 3076)) << e.id;
    ids.insert(e.id);
    for (uint8_t f : e.flags) EXPECT_LE(f, 1);
  }
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(GasAdsModelNames().size(), 16u);
}

TEST_F(InstrumentModelTableTest, EverySetHoldsAllFortyIdsWithItsColumn) {
  const auto sets = BuildModelSubsetOptions(GasAdsOptionEntries());
  ASSERT_EQ(sets.size(), 10u);
  for (size_t g = 0; g < sets.size(); ++g) {
    EXPECT_EQ(sets[g]->Flags().size(), 40u);
    for (const auto& e : GasAdsOptionEntries()) {
      EXPECT_TRUE(sets[g]->Contains(e.id));
      EXPECT_EQ(sets[g]->IsOn(e.id), e.flags[g] == 1) << "group " << g << " id " << e.id;
    }
  }
}

TEST_F(InstrumentModelTableTest, ProductNameSelectsGroupEight) {
  BuildInstrumentModelTable(CStr(u"Zadoravo"));
  auto cur = GetCurrentSubsetOptions();
  ASSERT_TRUE(cur);
  EXPECT_TRUE(cur->IsOn(1024));
  EXPECT_FALSE(cur->IsOn(1029));
  EXPECT_TRUE(cur->Contains(1052));
}

TEST_F(InstrumentModelTableTest, SpotChecksAcrossTheTable) {
  BuildInstrumentModelTable(CStr(u"Zadoravo"));
  struct SCase {
    const char16_t* name;
    int id;
    bool on;
  } cases[] = {
      {u"Pavrune", 1029, true},  {u"Rozb", 1055, true},   {u"Vorb", 1054, true},  {u"Felk", 1050, true},
      {u"Felk", 1051, false},    {u"Gorv", 3075, true},   {u"Gorv", 3076, true},  {u"Ostrelle", 3075, true},
      {u"Ostrelle", 1050, true}, {u"Ostrelle", 1025, false}, {u"Dobz", 1046, true}, {u"Cosp", 1057, true},
      {u"Jolm", 1056, true},     {u"Nolb", 1045, true},   {u"Rizadevo", 1044, true}, {u"Vorb", 1044, false},
  };
  for (const SCase& c : cases) {
    auto set = FindSubsetOptions(CStr(c.name));
    ASSERT_TRUE(set) << CStr(c.name).ToUtf8();
    EXPECT_EQ(set->IsOn(c.id), c.on) << CStr(c.name).ToUtf8() << " " << c.id;
  }
  // 1052 is off everywhere.
  for (const auto& n : GasAdsModelNames()) EXPECT_FALSE(FindSubsetOptions(CStr(n.name))->IsOn(1052));
}

TEST_F(InstrumentModelTableTest, NamesOfOneGroupAnswerAlike) {
  BuildInstrumentModelTable(CStr(u"Zadoravo"));
  const std::vector<std::vector<const char16_t*>> groups = {
      {u"Vorb", u"Drux"}, {u"Pavrune", u"Rozb"}, {u"Jolm", u"Murv"}, {u"Cosp", u"Hilp", u"Jorb"},
      {u"Rizadevo", u"Zadoravo"}};
  for (const auto& g : groups) {
    auto first = FindSubsetOptions(CStr(g[0]));
    for (const char16_t* n : g) EXPECT_EQ(FindSubsetOptions(CStr(n))->Flags(), first->Flags()) << CStr(n).ToUtf8();
  }
}

TEST_F(InstrumentModelTableTest, ExistingEntryKeepsItsIdsAndGainsTheMissingOnes) {
  RegisterSubsetOptions(CStr(u"Cosp"),
                        std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{1024, false}, {8192, true}})));
  BuildInstrumentModelTable(CStr(u"Zadoravo"));
  auto cosp = FindSubsetOptions(CStr(u"Cosp"));
  EXPECT_FALSE(cosp->IsOn(1024));  // kept, although group 6 has it on
  EXPECT_TRUE(cosp->IsOn(8192));
  EXPECT_TRUE(cosp->IsOn(1057));   // added from group 6
  EXPECT_EQ(cosp->Flags().size(), 41u);
}

TEST_F(InstrumentModelTableTest, UnknownNameLeavesTheCurrentSet) {
  BuildInstrumentModelTable(CStr(u"Zadoravo"));
  auto before = GetCurrentSubsetOptions();
  BuildInstrumentModelTable(CStr(u"No such model"));
  EXPECT_EQ(GetCurrentSubsetOptions(), before);
}

}  // namespace
