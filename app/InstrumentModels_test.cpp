#include "app/InstrumentModels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class InstrumentModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    RegisterInstrumentModels();
  }
  void TearDown() override { ResetSubsetOptionsForTests(); }
  // The ids that are on in a model's set.
  static std::set<int> On(const char16_t* model) {
    std::set<int> on;
    auto set = FindSubsetOptions(model);
    EXPECT_TRUE(set) << CStr(model);
    if (!set) return on;
    for (const auto& [id, flag] : set->Flags())
      if (flag) on.insert(id);
    return on;
  }
  static std::set<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> s;
    for (auto [a, b] : ranges)
      for (int i = a; i <= b; ++i) s.insert(i);
    return s;
  }
};

TEST_F(InstrumentModelsTest, EveryModelHoldsAllFlagIdsAndTheValueOption) {
  for (const char16_t* m : {u"Vorb", u"Drux", u"Felk", u"Gorv", u"Pavrune", u"Rozb", u"Jolm", u"Murv", u"Nolb",
                            u"Cosp", u"Hilp", u"Jorb", u"Dobz", u"Rizadevo", u"Zadoravo", u"Ostrelle", u"VorbChemi",
                            u"DruxChemi", u"Wruz", u"Gwup", u"Dobz Chemi", u"Zadoravo Chemi", u"Tizk", u"Yelk",
                            u"Zorp", u"Zorp Zadoravo", u"Jevk", u"Jevk Zadoravo", u"Tvor", u"Dobz Dynamic Chemi",
                            u"Breakthrough", u"Zadoravo Dynamic Chemi"}) {
    auto set = FindSubsetOptions(m);
    ASSERT_TRUE(set) << CStr(m);
    EXPECT_EQ(26u, set->Flags().size()) << CStr(m);
    for (int id = 8192; id <= 8217; ++id) EXPECT_TRUE(set->Contains(id)) << CStr(m) << " " << id;
  }
  // "Zorp Zadoravo" and "Jevk Zadoravo" are not in the value list.
  EXPECT_FALSE(FindSubsetOptions(u"Zorp Zadoravo")->Contains(8218));
  EXPECT_FALSE(FindSubsetOptions(u"Jevk Zadoravo")->Contains(8218));
  EXPECT_TRUE(FindSubsetOptions(u"Zorp")->Contains(8218));
}

TEST_F(InstrumentModelsTest, TablesAsRegistered) {
  EXPECT_TRUE(On(u"Ostrelle").empty());
  EXPECT_TRUE(FindSubsetOptions(u"Ostrelle")->Contains(8218));
  EXPECT_EQ(0, FindSubsetOptions(u"Ostrelle")->GetValue(8218));
  // A model named by two lists: flags from the first, option 8218 from the value list.
  EXPECT_EQ(Ids({{8192, 8195}, {8197, 8197}, {8199, 8204}, {8206, 8207}, {8212, 8213}, {8215, 8216}}), On(u"Dobz"));
  EXPECT_EQ(3, FindSubsetOptions(u"Dobz")->GetValue(8218));
  EXPECT_FALSE(FindSubsetOptions(u"Dobz")->IsOn(8218));  // a value, not a flag
  EXPECT_EQ(6, FindSubsetOptions(u"Nolb")->GetValue(8218));
  EXPECT_EQ(Ids({{8192, 8192}, {8194, 8200}, {8202, 8202}, {8204, 8204}, {8206, 8206}, {8209, 8209},
                 {8212, 8213}, {8215, 8216}}),
            On(u"Zadoravo"));
  EXPECT_EQ(On(u"Zadoravo"), On(u"Rizadevo"));
  EXPECT_EQ(Ids({{8196, 8197}, {8209, 8209}, {8216, 8217}}), On(u"Rozb"));
  EXPECT_EQ(Ids({{8192, 8192}, {8194, 8194}, {8196, 8197}, {8199, 8200}, {8202, 8202}, {8204, 8204},
                 {8206, 8206}, {8208, 8208}, {8212, 8213}, {8216, 8217}}),
            On(u"Felk"));
  EXPECT_EQ(Ids({{8193, 8197}, {8199, 8199}, {8202, 8204}, {8206, 8207}, {8212, 8213}, {8215, 8215}}),
            On(u"Zadoravo Chemi"));
  EXPECT_EQ(Ids({{8195, 8196}, {8199, 8199}, {8213, 8213}}), On(u"Breakthrough"));
  EXPECT_EQ(Ids({{8193, 8193}, {8195, 8197}, {8199, 8199}, {8202, 8204}, {8206, 8207}, {8211, 8215}}),
            On(u"Zadoravo Dynamic Chemi"));
  EXPECT_EQ(On(u"Tizk"), On(u"Zorp Zadoravo"));
  EXPECT_EQ(On(u"Jevk"), On(u"Tizk"));
}

TEST_F(InstrumentModelsTest, RegisteringAgainNeverChangesAFlag) {
  auto before = On(u"Dobz");
  std::vector<std::pair<int, bool>> allOff;
  for (int id = 8192; id <= 8217; ++id) allOff.emplace_back(id, false);
  allOff.emplace_back(9000, true);
  RegisterSubsetOptions(u"Dobz", std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(allOff)));
  auto after = On(u"Dobz");
  before.insert(9000);
  EXPECT_EQ(before, after);
  RegisterInstrumentModels();  // twice: nothing changes
  EXPECT_EQ(after, On(u"Dobz"));
}

TEST(BuildColumnSubsetOptions, OneSetPerColumnInRowOrder) {
  std::vector<SOptionRow<uint8_t, 4>> rows = {{1, {1, 0, 2, 1}}, {2, {0, 1, 1, 0}}};
  auto sets = BuildColumnSubsetOptions(rows);
  ASSERT_EQ(4u, sets.size());
  EXPECT_TRUE(sets[0]->IsOn(1));
  EXPECT_FALSE(sets[0]->IsOn(2));
  EXPECT_TRUE(sets[0]->Contains(2));
  EXPECT_FALSE(sets[2]->IsOn(1));  // only flag 1 is on
  EXPECT_TRUE(sets[2]->IsOn(2));
  std::vector<SOptionRow<uint32_t, 18>> values = {{8218, {}}};
  values[0].entries[17] = 5;
  auto v = BuildColumnSubsetOptions(values);
  ASSERT_EQ(18u, v.size());
  EXPECT_TRUE(v[0]->Contains(8218));
  EXPECT_EQ(0, v[0]->GetValue(8218));
  EXPECT_EQ(5, v[17]->GetValue(8218));
  EXPECT_TRUE(v[17]->Flags().empty());
}

}  // namespace
