#include "app/FileTypeTables.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypeTables, SaveDialogTypesStartWithTheReferenceFluidsOnlyWhenInstalled) {
  const auto without = ProductSaveDialogTypes(false);
  ASSERT_EQ(without.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(without[static_cast<size_t>(i)].index, i);
  EXPECT_EQ(without[0].description, CStr(3734u));
  EXPECT_EQ(without[0].pattern, CStr(3735u));
  const auto with = ProductSaveDialogTypes(true);
  ASSERT_EQ(with.size(), 7u);
  EXPECT_EQ(with[0].description, CStr(3145u));
  EXPECT_EQ(with[0].pattern, CStr(u"*.FLD"));
  EXPECT_EQ(with[6].index, 6);
  EXPECT_EQ(with[6].pattern, CStr(u"*.*"));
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
