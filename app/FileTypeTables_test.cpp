#include "app/FileTypeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/ui/FileDialog.h"

namespace {

TEST(FileTypeTables, ImportTypesStartWithTheReferenceFluidsOnlyWhenInstalled) {
  const auto without = ProductImportFileTypes(false);
  ASSERT_EQ(without.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(without[static_cast<size_t>(i)].index, i);
  EXPECT_EQ(without[0].description, CStr(3734u));
  EXPECT_EQ(without[0].pattern, CStr(u"*.MWelkar"));
  const auto with = ProductImportFileTypes(true);
  ASSERT_EQ(with.size(), 7u);
  EXPECT_EQ(with[0].description, CStr(3145u));
  EXPECT_EQ(with[0].pattern, CStr(u"*.FLD"));
  EXPECT_EQ(with[6].index, 6);
  EXPECT_EQ(with[6].pattern, CStr(u"*.*"));
}

// Every kind the import reads stays reachable: under an entry of its own or
// under all files, the last entry.
TEST(FileTypeTables, EveryKindTheImportReadsIsOffered) {
  const auto types = ProductImportFileTypes(false);
  EXPECT_LE(types.size(), 10u) << "the dialog offers at most ten";
  auto offered = [&](std::u16string_view name, bool ownEntry) {
    for (size_t i = 0; i < types.size(); ++i) {
      if (ownEntry && types[i].pattern == CStr(u"*.*")) continue;
      if (plat::FileDialog::MatchName(name, types[i].pattern.View())) return true;
    }
    return false;
  };
  for (const char16_t* name : {u"MCM-41.txt", u"a.csv", u"run.MWelkar", u"TPR-3.Zolt", u"lower.zolt", u"data.xml"})
    EXPECT_TRUE(offered(name, true)) << CStr(name).ToUtf8();
  for (const char16_t* name : {u"old.MGD", u"run.hish", u"SI0042.DAT", u"sm7", u"SK1.X"})
    EXPECT_TRUE(offered(name, false)) << CStr(name).ToUtf8();
  EXPECT_EQ(types.back().pattern, CStr(u"*.*"));
}

TEST(FileTypeTables, CommandLabelsLoadTheirTextsUpToTheEndRow) {
  SetStatusFilterTable(ProductCommandLabelRows());
  const auto& table = GetStatusFilterTable();
  ASSERT_EQ(table.size(), 9u) << "the end row is not a label";
  EXPECT_EQ(GetStatusText(256), CStr(1512u));
  EXPECT_EQ(GetStatusText(512), CStr(1513u));
  EXPECT_FALSE(GetStatusText(512).IsEmpty());
  EXPECT_EQ(table[5].value, 256);
  EXPECT_EQ(table[8].value, 32);
  ResetStatusFilterTable();
}

TEST(FileTypeTables, ExportFunctionsOfTheCommonOptionsJoinTheFamiliesOwn) {
  bool familyCalled = false;
  std::map<int, ExportFunction> families = {
      {7, [&](const std::vector<CFileSpec>&, CReportDest*, CExportOptions*) { return familyCalled = true; }}};
  auto map = ProductExportFunctions(families);
  for (int code : {1, 2, 4, 7}) EXPECT_TRUE(map.count(code) && map.at(code)) << code;
  map.at(7)({}, nullptr, nullptr);
  EXPECT_TRUE(familyCalled);
  EXPECT_FALSE(map.at(2)({}, nullptr, nullptr)) << "no destination: nothing runs";
  EXPECT_EQ(ProductLibraryKinds().size(), 12u);
}

}  // namespace
