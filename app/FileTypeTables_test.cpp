#include "app/FileTypeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ui/FileDialog.h"

namespace {

// Whether a name matches one of the patterns of a type ("SI*;SM*;SK*").
bool ImportTypeMatches(const SImportFileType& type, std::u16string_view name) {
  const std::u16string p = type.pattern.Std();
  for (size_t at = 0; at <= p.size();) {
    const size_t semi = std::min(p.find(u';', at), p.size());
    if (plat::FileDialog::MatchName(name, std::u16string_view(p).substr(at, semi - at))) return true;
    at = semi + 1;
  }
  return false;
}

// The import offers what it reads, each kind under an entry of its own and
// all of them together, then all files; a kind nothing reads (reference
// fluid files, XML files) has no entry but all files.
TEST(FileTypeTables, ImportTypesNameEachKindTheImportReadsAndNoOther) {
  const auto types = ProductImportFileTypes();
  EXPECT_LE(types.size(), 10u) << "the dialog offers at most ten";
  ASSERT_GE(types.size(), 2u);
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(types[i].index, static_cast<int>(i));
    EXPECT_FALSE(types[i].description.IsEmpty()) << i;
  }
  EXPECT_EQ(types.front().description, CStr(3734u));
  EXPECT_EQ(types.back().pattern, CStr(u"*.*"));
  const SImportFileType& together = types[types.size() - 2];
  EXPECT_EQ(together.description, CStr(unsigned(IDS_IMPORT_TYPE_ALL_IMPORTABLE)));
  // The entries of one kind each: all but the last two.
  auto ownEntries = [&](std::u16string_view name) {
    int n = 0;
    for (size_t i = 0; i + 2 < types.size(); ++i) n += ImportTypeMatches(types[i], name) ? 1 : 0;
    return n;
  };
  const struct {
    const char16_t* name;
    bool read;
  } kCases[] = {{u"MCM-41.txt", true}, {u"a.csv", true},      {u"run.MWelkar", true}, {u"TPR-3.Zolt", true},
                {u"lower.zolt", true}, {u"old.MGD", true},    {u"run.hish", true},    {u"SI0042.DAT", true},
                {u"sm7", true},        {u"SK1.X", true},      {u"fluid.FLD", false},  {u"data.xml", false},
                {u"report.pdf", false}};
  for (const auto& c : kCases) {
    const CStr name(c.name);
    EXPECT_EQ(ownEntries(c.name), c.read ? 1 : 0) << name.ToUtf8();
    EXPECT_EQ(ImportTypeMatches(together, c.name), c.read) << name.ToUtf8();
    EXPECT_TRUE(ImportTypeMatches(types.back(), c.name)) << name.ToUtf8();
  }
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
