#include "particle/StdSieveTable.h"

#include <gtest/gtest.h>

TEST(StdSieveTable, LoadsUntilTheEndMarkerAndStopsAtAFallingSize) {
  const CStdSieveTable rising({CStr(u"20"), CStr(u"45um"), CStr(u"***"), CStr(u"90")},
                              {CStr(u"No. 635"), CStr(u"No. 325"), CStr(u"x")});
  EXPECT_EQ(rising.Values(), (std::vector<double>{20, 45}));
  EXPECT_EQ(rising.GetName(45.0), CStr(u"No. 325"));
  EXPECT_EQ(rising.GetName(46.0), CStr(u"***"));

  const CStdSieveTable falling({CStr(u"45"), CStr(u"38"), CStr(u"32")}, {CStr(u"a"), CStr(u"b"), CStr(u"c")});
  EXPECT_EQ(falling.Values(), std::vector<double>{45});
  EXPECT_FALSE(falling.HasNames());
  EXPECT_EQ(falling.GetName(45.0), CStr(u"***"));
}

TEST(SelectedSieves, SharedTableLivesWithTheSelectionsAndDefaultsToEveryFifth) {
  EXPECT_EQ(CSelectedSieves::GetStdSieveTable(), nullptr);
  {
    CSelectedSieves selection;
    const CStdSieveTable* table = CSelectedSieves::GetStdSieveTable();
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->GetCount(), 10u);
    EXPECT_TRUE(table->HasNames());
    selection.Reset();
    EXPECT_EQ(selection.GetValue(0), table->GetValue(0));
    EXPECT_EQ(selection.GetValue(1), table->GetValue(5));
    EXPECT_EQ(selection.GetCount(), (table->GetCount() + 4) / 5);
    EXPECT_EQ(selection.AddStdSieve(5), -1);
    EXPECT_EQ(selection.AddStdSieve(table->GetCount()), -1);
    EXPECT_EQ(selection.AddStdSieve(1), 1);
    EXPECT_EQ(selection.GetName(1), table->GetName(table->GetValue(1)));
    EXPECT_EQ(selection.GetName(99), CStr(u"***"));
    {
      const CSelectedSieves copy(selection);
      EXPECT_EQ(copy.Values(), selection.Values());
    }
    EXPECT_EQ(CSelectedSieves::GetStdSieveTable(), table);
  }
  EXPECT_EQ(CSelectedSieves::GetStdSieveTable(), nullptr);
}
