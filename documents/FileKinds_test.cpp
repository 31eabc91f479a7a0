#include "documents/FileKinds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FileKinds, TableHasSixtyFiveRowsAndUniqueKinds) {
  const auto& t = GetFileKindTable();
  EXPECT_EQ(t.size(), 65u);
  std::set<int32_t> kinds;
  for (const auto& r : t) EXPECT_TRUE(kinds.insert(r.kind).second) << r.kind;
  EXPECT_EQ(kinds.count(23), 0u);
  EXPECT_EQ(kinds.count(30), 0u);
  EXPECT_EQ(t[8].kind, 64);  // the notebooks stand ninth
}

TEST(FileKinds, LookupsByKindAndFileType) {
  struct {
    int32_t kind;
    const char16_t* pattern;
    int32_t textId;
    int32_t fileType;
  } byKind[] = {{5, u"*.ADP", 1332, 0}, {23, u"", -1, 13}, {64, u"*.NBK", 1391, 12}, {15, u"LIST.LST", 1342, 13},
                {65, u"*.*", 1378, 13}, {99, u"", -1, 13}};
  for (auto c : byKind) {
    const auto& r = FindFileKindRowByKind(c.kind);
    EXPECT_EQ(r.pattern, CStr(c.pattern)) << c.kind;
    EXPECT_EQ(r.textId, c.textId) << c.kind;
    EXPECT_EQ(r.fileType, c.fileType) << c.kind;
  }
  const int32_t typeKinds[] = {5, 4, 9, 2, 6, 1, 45, 12, 8, 7, 16, 17, 64};
  for (int32_t t = 0; t < 13; ++t) EXPECT_EQ(FindFileKindRow(t).kind, typeKinds[t]) << t;
  EXPECT_EQ(FindFileKindRow(13).kind, 0);
  EXPECT_EQ(FindFileKindRow(99).kind, 0);
}

TEST(FileKinds, LookupByPathTakesTheFirstRowOfAnExtension) {
  struct {
    const char16_t* path;
    int32_t kind;
  } cases[] = {{u"Z:\\data\\a.txt", 29}, {u"Z:\\data\\a.XLS", 31}, {u"Z:\\data\\a.dat", 48},
               {u"Z:\\data\\s.smp", 1},  {u"Z:\\data\\a.qwe", 0},  {u"Z:\\data\\noext", 0}};
  for (auto c : cases) EXPECT_EQ(FindFileKindByPath(CFileSpec(c.path)).kind, c.kind) << CStr(c.path);
}

TEST(FileKinds, FiltersForKindsOneToSixtyFive) {
  std::vector<std::pair<CStr, CStr>> filters;
  FileFilterAdder add = [&](const CStr& d, const CStr& p) {
    for (const auto& f : filters)
      if (f.first == d && f.second == p) return;
    filters.emplace_back(d, p);
  };
  AddFileKindFilter(add, 65);
  AddFileKindFilter(add, 66);
  AddFileKindFilter(add, 0);
  AddFileKindFilter(add, 1);
  AddFileKindFilter(add, 1);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].second, CStr(u"*.*"));
  EXPECT_EQ(filters[0].first, CStr(1378u));
  EXPECT_EQ(filters[1].second, CStr(u"*.SMP"));
}

TEST(FileKinds, DefaultFoldersOfFileKinds) {
  struct {
    int32_t kind;
    int32_t dir;
  } cases[] = {{1, 1},   {2, 2},   {19, 3},  {26, 3},  {4, 7},   {45, 7},  {13, 7}, {14, 10},
               {32, 10}, {53, 11}, {35, 16}, {36, 16}, {57, 18}, {62, 18}, {7, 21}, {44, 22},
               {64, 22}, {22, 0},  {3, 0},   {66, 0}};
  for (auto c : cases) EXPECT_EQ(DirectoryKindOfFileKind(c.kind), c.dir) << c.kind;
}

TEST(FileKinds, StatusChoicesEndWithMinusOne) {
  const auto& rows = GetStatusChoiceRows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[2].textId, 1514u);
  EXPECT_EQ(rows[2].bit, 16);
  EXPECT_EQ(rows.back().bit, -1);
}

}  // namespace
