#include "documents/ui/FileSelectParams.h"

#include <gtest/gtest.h>

#include "documents/ui/FileFilterList.h"
#include "documents/ui/testing/SelectorTestSupport.h"

namespace {

class SelectParamsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallDocumentShell(shell); }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    ResetStatusFilterTable();
    SetImportFileTypes({});
  }
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
};

TEST_F(SelectParamsTest, TableLookUp) {
  SFileSelectParams p13 = GetFileSelectParams(13);  // no row: the kind-1 row
  EXPECT_EQ(p13.kind, 1);
  EXPECT_TRUE(p13.IsMultiSelect());
  EXPECT_EQ(p13.filter.Std(), u"*.*");
  EXPECT_EQ(p13.destinationPattern.Std(), u"*.RPT");

  SFileSelectParams p7 = GetFileSelectParams(7);  // the first of the two kind-7 rows
  EXPECT_EQ(p7.templateId, 1076);
  EXPECT_EQ(p7.showDestination, 1);
  EXPECT_EQ(p7.mustExist, 1);

  SFileSelectParams p12 = GetFileSelectParams(12);
  EXPECT_EQ(p12.filter.Std(), u"*.*");
  EXPECT_EQ(p12.title, CStr(3098u));
  EXPECT_TRUE(p12.UsesShellDialog());
  EXPECT_FALSE(p12.UsesSaveDialog());

  SFileSelectParams p11 = GetFileSelectParams(11);
  EXPECT_FALSE(p11.UsesShellDialog());
  EXPECT_EQ(p11.templateId, 1090);
  EXPECT_TRUE(GetFileSelectParams(14).UsesSaveDialog());
  EXPECT_TRUE(GetFileSelectParams(2).UsesSaveDialog());
  EXPECT_EQ(BuildFileSelectTable().size(), 15u);
}

TEST_F(SelectParamsTest, LogOnModeOfAnAnalyst) {
  shell->SetAppFlag(7);
  shell->analyst = true;
  SFileSelectParams p4 = GetFileSelectParams(4);
  EXPECT_EQ(p4.mustExist, 1);
  EXPECT_EQ(p4.overwriteAllowed, 0);
  SFileSelectParams p14 = GetFileSelectParams(14);
  EXPECT_EQ(p14.mustExist, 0);
  EXPECT_EQ(p14.overwriteAllowed, 0);
  shell->analyst = false;
  EXPECT_EQ(GetFileSelectParams(15).mustExist, 0);
  shell->ClearAppFlag(7);
  EXPECT_EQ(GetFileSelectParams(14).overwriteAllowed, 1);
}

TEST_F(SelectParamsTest, StatusTableAndReplacement) {
  const auto& t = GetStatusFilterTable();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[0].value, 0);
  EXPECT_EQ(t[2].value, 16);
  EXPECT_EQ(GetStatusText(8), CStr(1509u));
  EXPECT_TRUE(GetStatusText(1000).IsEmpty());
  SetStatusFilterTable({{1505, 0}, {1507, 2}, {0, -1}, {1508, 4}});
  ASSERT_EQ(GetStatusFilterTable().size(), 2u);
  EXPECT_TRUE(GetStatusText(4).IsEmpty());  // after the end row
}

TEST_F(SelectParamsTest, ImportTypes) {
  EXPECT_TRUE(GetFirstImportPattern().IsEmpty());
  SetImportFileTypes({{0, CStr(u"Mass data"), CStr(u"*.MGD")}, {1, CStr(u"Text"), CStr(u"*.TXT")}});
  EXPECT_EQ(GetFirstImportPattern().Std(), u"*.MGD");
}

TEST(FileFilterList, CombinedFilterAndLookUps) {
  CFileFilterList l;
  l.AddFileKind(1);
  l.AddFileKind(2);
  l.AddFileKind(1);  // again: ignored
  ASSERT_EQ(l.GetCount(), 2u);
  l.AddCombined(CStr(u"X"));
  ASSERT_EQ(l.GetCount(), 3u);
  EXPECT_EQ(l.GetText(0, 0).Std(), u"X");
  EXPECT_EQ(l.GetPattern(0).Std(), u"*.SMP; *.MTH");
  EXPECT_EQ(l.GetPattern(1).Std(), u"*.SMP");
  EXPECT_EQ(l.GetPattern(2).Std(), u"*.MTH");
  EXPECT_TRUE(l.GetPattern(3).IsEmpty());
  // The combined first entry is skipped by the index look-up.
  EXPECT_EQ(l.IndexOf(CStr(u"*.smp")), 2);
  EXPECT_EQ(l.IndexOf(CStr(u"*.MTH")), 3);
  EXPECT_EQ(l.IndexOf(CStr(u"*.XYZ")), 1);
  EXPECT_TRUE(l.MatchesAny(CFileSpec(u"Z:\\a\\b.mth")));
  EXPECT_FALSE(l.MatchesAny(CFileSpec(u"Z:\\a\\b.txt")));

  CFileFilterList one;
  one.AddFileKind(1);
  one.AddCombined(CStr(u"X"));
  EXPECT_EQ(one.GetCount(), 1u);
  one.AddAllFiles();
  EXPECT_TRUE(one.MatchesAny(CFileSpec(u"Z:\\a\\b.txt")));
  EXPECT_EQ(one.GetText(1, 2), CStr(1378u) + u" *.*");
}

}  // namespace
