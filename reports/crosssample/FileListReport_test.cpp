#include "reports/crosssample/FileListReport.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/FileSelectParams.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/OutputReportModel.h"

namespace {

CReportTableData* TableOf(const CReportModel& m) {
  CReportPageData* page = m.GetPagesBegin()->get();
  for (size_t i = 0; i < page->GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page->GetItem(i))) return t;
  return nullptr;
}

std::vector<CStr> Column(CReportTableData* t, size_t c) {
  std::vector<CStr> r;
  for (const auto& text : t->GetColumn(c)->GetData()->GetTexts()) r.push_back(text.GetText());
  return r;
}

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
    fm->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    SetStatusFilterTable({{1675, 0}, {2261, 3}, {0, -1}});
  }
  void TearDown() override {
    ResetStatusFilterTable();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // A record file with a sample id and a status, entered in its folder's cache.
  void Make(const std::string& name, const char* sampleId, const char* status) {
    CFileSpec p = CFileSpec::FromNative(dir.File(name));
    {
      CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
      f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
      f.SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(sampleId));
      f.SetAttribute(FATTR_STATUS, CStr::FromUtf8(status));
      doctest::CBlobRecord r(300, "x");
      f.WriteSubset(r);
      f.Flush();
    }
  }
  void Cache() {
    std::vector<SFileListEntry> rows;
    ASSERT_EQ(fm->ListFiles(CFileSpec::FromNative(dir.File("x")), rows, {}, {}), 0);
  }
  CStr Path(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)).GetFullPath(); }
  static bool IsSample(const CFileSpec& f) { return f.SameExtension(CFileSpec(u"*.SMP")); }

  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
};

}  // namespace

TEST_F(FileListTest, SamplesAndACalibrationFileShowTheStatusColumn) {
  Make("a.SMP", "S-1", "3");
  Make("b.smp", "S-2", "garbage");  // a sample extension in another case; no number counts as 0
  Make("c.SMP", "S-3", "77");       // a status without a name
  Make("cal.TCD", "T-1", "3");
  Cache();
  const std::vector<CStr> files{Path("cal.TCD"), Path("a.SMP"), Path("b.smp"), Path("c.SMP")};
  CFileListReport report(CStr(u"List Files"), files, nullptr, IsSample, false);
  CReportTableData* t = TableOf(*report.GetModel());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Column(t, 0), (std::vector<CStr>{CStr(u"1"), CStr(u"2"), CStr(u"3"), CStr(u"4")}));
  EXPECT_EQ(Column(t, 1), (std::vector<CStr>{CStr(u"cal.TCD"), CStr(u"a.SMP"), CStr(u"b.smp"), CStr(u"c.SMP")}));
  EXPECT_EQ(Column(t, 4), (std::vector<CStr>{CStr(u"T-1"), CStr(u"S-1"), CStr(u"S-2"), CStr(u"S-3")}));
  EXPECT_EQ(Column(t, 5), (std::vector<CStr>{CStr(), CStr(2261u), CStr(1675u), CStr()}));
  EXPECT_TRUE(t->GetColumn(5)->shown);
  const int widths[] = {40, 200, 80, 80, 200, 100};
  for (size_t c = 0; c < 6; ++c) EXPECT_EQ(t->GetColumn(c)->width, widths[c]) << c;
  EXPECT_EQ(t->GetColumn(0)->alignment, 2);
  EXPECT_EQ(t->GetColumn(1)->alignment, 0);

  // The date and time are the cache's time stamp, not the file's.
  int64_t stamp = GetCachedModifiedTime(CFileSpec(Path("a.SMP")));
  EXPECT_GT(stamp, 0);
  CReportDateTime when = CReportDateTime::FromTime(stamp);
  EXPECT_EQ(Column(t, 2)[1], when.FormatDate());
  EXPECT_EQ(Column(t, 3)[1], when.FormatTime());
  EXPECT_EQ(report.GetModel()->GetPagesBegin()->get()->GetHeader() != nullptr, true);
}

TEST_F(FileListTest, NonSampleFilesOnlyHideTheStatusAndWidenNameAndId) {
  Make("cal.TCD", "T-1", "3");
  Cache();
  // A file missing from its folder's cache: time 0 and an empty id.
  const std::vector<CStr> files{Path("cal.TCD"), Path("late.TCD")};
  CFileListReport report(CStr(u"List Files"), files, nullptr, IsSample, false);
  CReportTableData* t = TableOf(*report.GetModel());
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->GetColumn(5)->shown);
  EXPECT_EQ(t->GetColumn(1)->width, 250);
  EXPECT_EQ(t->GetColumn(4)->width, 250);
  EXPECT_EQ(Column(t, 4), (std::vector<CStr>{CStr(u"T-1"), CStr()}));
  EXPECT_EQ(Column(t, 2)[1], CReportDateTime::FromTime(0).FormatDate());

  CFileListReport empty(CStr(u"List Files"), {}, nullptr, IsSample, false);
  EXPECT_EQ(empty.GetModel()->GetPageCount(), 1u);
  EXPECT_TRUE(Column(TableOf(*empty.GetModel()), 1).empty());
}

TEST_F(FileListTest, TheHeaderNamesTheProgramAndTimesMatchTheNameExactly) {
  Make("A.SMP", "S-1", "3");
  Cache();
  // "a.smp" is another file here, not in the cache: no time of "A.SMP".
  EXPECT_GT(GetCachedModifiedTime(CFileSpec(Path("A.SMP"))), 0);
  EXPECT_EQ(GetCachedModifiedTime(CFileSpec(Path("a.smp"))), 0);
  const std::vector<CStr> files{Path("a.smp")};
  CFileListReport report(CStr(u"List Files"), files, nullptr, IsSample, false);
  CReportTableData* t = TableOf(*report.GetModel());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Column(t, 2)[0], CReportDateTime::FromTime(0).FormatDate());
  EXPECT_EQ(Column(t, 4)[0], CStr());
  CReportHeaderData* header = report.GetModel()->GetPagesBegin()->get()->GetHeader();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetTopLine()->GetColumn(0)->GetCellText(0), CStr(u"Zadoravo"));
}

TEST(FileListName, ListPdfInTheFirstFilesFolder) {
  EXPECT_EQ(CFileListReport::ReportName({CStr(u"/data/run/a.SMP"), CStr(u"/x/b.SMP")}).GetFullPath(),
            CFileSpec(u"/data/run/List.PDF").GetFullPath());
  const CFileSpec none = CFileListReport::ReportName({});
  EXPECT_EQ(none.GetFileName(), CStr(u"List.PDF"));
  EXPECT_TRUE(none.GetFolder().IsEmpty());

  // A file destination named "*" takes the stem List in its own folder.
  CReportDest dest;
  dest.kind = CReportDest::kFile;
  dest.exportType = 3;
  dest.SetFileSpec(CFileSpec(u"/out/*.PDF"));
  EXPECT_EQ(MakeExportFileSpec(dest, CFileListReport::ReportName({CStr(u"/data/run/a.SMP")})).GetFullPath(),
            CFileSpec(u"/out/List.PDF").GetFullPath());
}
