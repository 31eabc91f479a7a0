#include <gtest/gtest.h>

#include "chemi/static/StatChemModels.h"
#include "documents/SubsetOptions.h"

namespace {

TEST(StatChemModels, GroupsOfTheOptionTable) {
  ResetSubsetOptionsForTests();
  RegisterChemStatModels(CStr(u"Zadoravo Chemi"));
  struct Case {
    const char16_t* model;
    bool degas, lowLimit, equilibrationRows, mask5, tableDosing;
  };
  const Case cases[] = {
      {u"VorbChemi", true, false, false, true, false},  {u"DruxChemi", true, false, false, true, false},
      {u"Wruz", false, true, true, false, false},       {u"Gwup", false, true, true, false, false},
      {u"Dobz Chemi", false, false, false, true, true}, {u"Zadoravo Chemi", true, false, false, true, true},
  };
  for (const Case& c : cases) {
    const auto o = FindSubsetOptions(CStr(c.model));
    ASSERT_TRUE(o) << CStr(c.model).ToUtf8();
    EXPECT_EQ(c.degas, o->IsOn(4096)) << CStr(c.model).ToUtf8();
    EXPECT_EQ(c.lowLimit, o->IsOn(1045)) << CStr(c.model).ToUtf8();
    EXPECT_EQ(c.equilibrationRows, o->IsOn(4107)) << CStr(c.model).ToUtf8();
    EXPECT_EQ(c.mask5, o->IsOn(4109)) << CStr(c.model).ToUtf8();
    EXPECT_EQ(c.tableDosing, o->IsOn(1046)) << CStr(c.model).ToUtf8();
    EXPECT_TRUE(o->Contains(3076));
  }
  ASSERT_TRUE(GetCurrentSubsetOptions());
  EXPECT_TRUE(GetCurrentSubsetOptions()->IsOn(4096));

  // A second registration keeps every value; a set of another family under
  // the same name keeps its own ids too.
  RegisterSubsetOptions(CStr(u"Wruz"),
                        std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{8196, true}, {4096, true}})));
  RegisterChemStatModels(CStr(u"Wruz"));
  const auto wruz = FindSubsetOptions(CStr(u"Wruz"));
  EXPECT_FALSE(wruz->IsOn(4096));
  EXPECT_TRUE(wruz->IsOn(8196));
  EXPECT_TRUE(wruz->IsOn(1045));
  // Registering one model's options does not reach the other of its group.
  EXPECT_FALSE(FindSubsetOptions(CStr(u"Gwup"))->IsOn(8196));
  ResetSubsetOptionsForTests();
}

}  // namespace
