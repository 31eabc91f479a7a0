#include "app/FileTypeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/ui/FileDialog.h"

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

// The import offers an entry for every kind it reads, the text isotherms
// first, and one for all of them together.
TEST(FileTypeTables, ImportTypesNameEveryKindTheImportReads) {
  const auto types = ProductImportFileTypes();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front().pattern, CStr(u"*.TXT"));
  std::vector<std::u16string> patterns;
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(types[i].index, static_cast<int>(i));
    EXPECT_FALSE(types[i].description.IsEmpty()) << i;
    patterns.push_back(types[i].pattern.Std());
  }
  EXPECT_LE(types.size(), 10u) << "the dialog offers at most ten";
  auto offered = [&](std::u16string_view name) {
    int n = 0;
    for (const auto& p : patterns)
      for (size_t at = 0; at <= p.size();) {
        const size_t semi = std::min(p.find(u';', at), p.size());
        if (plat::FileDialog::MatchName(name, std::u16string_view(p).substr(at, semi - at)) &&
            p != u"*.*")
          ++n;
        at = semi + 1;
      }
    return n;
  };
  // Each kind has its own entry and is among all the importable files.
  for (const char16_t* name : {u"MCM-41.txt", u"a.csv", u"old.MGD", u"run.hish", u"SI0042.DAT", u"sm7", u"SK1.X", u"run.MWelkar",
                               u"TPR-3.Zolt", u"lower.zolt"})
    EXPECT_EQ(offered(name), 2) << CStr(name).ToUtf8();
  EXPECT_EQ(offered(u"report.pdf"), 0);
  EXPECT_EQ(patterns.back(), u"*.*");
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
