#include "documents/ui/FileSelectorList.h"

#include <gtest/gtest.h>

#include "documents/ui/FileSelectParams.h"

namespace {

SFileSelectorEntry Entry(const char16_t* name, const char16_t* id, int64_t t, int32_t status) {
  SFileSelectorEntry e;
  e.fileName = CStr(name);
  e.sampleId = CStr(id);
  e.timeStamp = t;
  e.status = status;
  return e;
}

TEST(FileSelectorList, StatusFilter) {
  struct Case {
    int32_t status, filter;
    bool shown;
  } cases[] = {
      {128, 0, false}, {128, 128, true}, {2, 2, true}, {3, 2, true}, {4, 2, false},
      {8, 0, true},    {0, 0, true},     {0, 4, false}, {16, 16, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PassesStatusFilter(c.status, c.filter), c.shown) << c.status << " under " << c.filter;
}

TEST(FileSelectorList, PorosimetryStatus) {
  EXPECT_EQ(MapPorosimetryStatus(256), 16);
  EXPECT_EQ(MapPorosimetryStatus(512), 32);
  EXPECT_EQ(MapPorosimetryStatus(64), 64);
  EXPECT_EQ(WideStatusOf(CStr(u"16"), CStr(u"9620 Hg")), 256);
  EXPECT_EQ(WideStatusOf(CStr(u"32"), CStr(u"Zadoravo Hg Porosimetry")), 512);
  EXPECT_EQ(WideStatusOf(CStr(u"16"), CStr(u"Zadoravo")), 16);
  EXPECT_EQ(WideStatusOf(CStr(u"99999999999"), CStr()), WideStatusOf(CStr(u"99999999999"), CStr()));
  // 256 and 512 are 16 and 32 only in a porosimetry file.
  EXPECT_EQ(StatusTextOf(256, CStr(u"9620 Hg")), GetStatusText(16));
  EXPECT_EQ(StatusTextOf(512, CStr(u"Zadoravo Hg Porosimetry")), GetStatusText(32));
  EXPECT_EQ(StatusTextOf(16, CStr(u"9620 Hg")), GetStatusText(16));
  EXPECT_TRUE(StatusTextOf(256, CStr(u"Zadoravo")).IsEmpty());
  EXPECT_TRUE(StatusTextOf(512, CStr()).IsEmpty());
  EXPECT_EQ(StatusTextOf(16, CStr(u"Zadoravo")), GetStatusText(16));
}

TEST(FileSelectorList, StatusChoicesOfAMask) {
  SStatusChoices all = BuildStatusChoices(0);
  ASSERT_EQ(all.items.size(), 8u);
  EXPECT_EQ(all.items[0].second, 0);
  EXPECT_EQ(all.preselect, 0);
  EXPECT_TRUE(all.exclusions.empty());

  SStatusChoices two = BuildStatusChoices(2);
  ASSERT_EQ(two.items.size(), 2u);
  EXPECT_EQ(two.items[0].second, 0);
  EXPECT_EQ(two.items[1].second, 2);
  std::vector<std::u16string> hidden;
  for (const auto& k : two.exclusions) {
    EXPECT_EQ(k.id, FATTR_STATUS);
    hidden.push_back(k.text.Std());
  }
  EXPECT_EQ(hidden, (std::vector<std::u16string>{u"1", u"16", u"4", u"32", u"64", u"8"}));

  // A mask that allows nothing of the table: no any-status row either.
  SStatusChoices none = BuildStatusChoices(0x1000);
  EXPECT_TRUE(none.items.empty());
  EXPECT_EQ(none.preselect, -1);
}

TEST(FileSelectorList, SortingByEveryColumn) {
  std::vector<SFileSelectorEntry> store = {Entry(u"b.SMP", u"Beta", 30, 4), Entry(u"a.SMP", u"Gamma", 10, 2),
                                           Entry(u"c.SMP", u"Alpha", 20, 4)};
  auto order = [&](int key) {
    std::vector<const SFileSelectorEntry*> v;
    for (const auto& e : store) v.push_back(&e);
    SortFileEntries(v, key);
    std::u16string s;
    for (auto* e : v) s += e->fileName.Std().substr(0, 1);
    return s;
  };
  EXPECT_EQ(order(1), u"abc");
  EXPECT_EQ(order(-1), u"cba");
  EXPECT_EQ(order(2), u"cba");
  EXPECT_EQ(order(3), u"acb");
  EXPECT_EQ(order(-3), u"bca");
  EXPECT_EQ(order(4), u"abc");   // equal statuses keep the listing order
  EXPECT_EQ(order(-4), u"bca");  // and descending does too
  EXPECT_EQ(order(9), u"bac");   // unknown key: unchanged
  EXPECT_FALSE(FileEntryBefore(store[0], store[0], -1));
}

TEST(FileSelectorList, ColumnsShown) {
  auto c = GetFileColumns(false, true, false);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[3].key, FILECOL_APPLICATION);  // position 3 sorts by application name
  EXPECT_EQ(GetFileColumns(true, true, true).size(), 6u);
}

}  // namespace
