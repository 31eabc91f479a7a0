#include "reports/output/ExportToFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "reports/output/ReportPrintTestSupport.h"

using printtest::OutputFixture;

TEST(ExportFileType, TheExtensionAloneAndWithoutCasePicksTheWriter) {
  struct SCase {
    const char16_t* path;
    EReportFileType type;
  };
  const SCase cases[] = {
      {u"C:\\Out\\Rep.pdf", EReportFileType::kPdf},        {u"C:\\Out\\Rep.PDF", EReportFileType::kPdf},
      {u"C:\\Out\\Rep.Xls", EReportFileType::kSpreadsheet}, {u"C:\\Out\\Rep.xml", EReportFileType::kXml},
      {u"C:\\Out\\Rep.txt", EReportFileType::kText},       {u"C:\\Out\\Rep.ecd", EReportFileType::kPageStream},
      {u"C:\\Out\\Rep.CSV", EReportFileType::kUnknown},    {u"C:\\Out\\Rep.DOC", EReportFileType::kUnknown},
      {u"C:\\Out\\pdf", EReportFileType::kUnknown},        {u"C:\\Out.pdf\\Rep", EReportFileType::kUnknown},
  };
  for (const SCase& c : cases) EXPECT_EQ(ReportFileTypeOf(CFileSpec(c.path)), c.type) << CStr(c.path).ToUtf8();
}

TEST(ExportFileType, TheProposedFileKeepsTheStemAndMovesOutOfAFolderThatIsGone) {
  const CFileSpec there = ProposeSaveFile(CFileSpec(u"Z:\\tmp\\Sample 7.SMP"), kSaveKindPdf, CStr(u"Z:\\data\\"));
  EXPECT_EQ(there.GetFullPath(), CStr(u"Z:\\tmp\\Sample 7.PDF"));
  const CFileSpec moved =
      ProposeSaveFile(CFileSpec(u"Z:\\no\\such\\folder\\Sample 7.SMP"), kSaveKindSpreadsheet, CStr(u"Z:\\tmp\\"));
  EXPECT_EQ(moved.GetFullPath(), CStr(u"Z:\\tmp\\Sample 7.XLS"));
  EXPECT_EQ(ProposeSaveFile(CFileSpec(u"Z:\\tmp\\Run.SMP"), kSaveKindText, CStr()).GetExtension(), CStr(u".TXT"));
}

class ExportToFileTest : public OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    printtest::AddTablePage(model, CStr(u"Isotherm"), 12);
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  CReportModel model{CStr(u"Report")};
};

TEST_F(ExportToFileTest, EachKnownExtensionWritesItsKindOfFile) {
  ASSERT_TRUE(ExportReportToFile(model, Spec("rep.pdf"), frame));
  EXPECT_EQ(printtest::ReadAll(dir.File("rep.pdf")).substr(0, 5), "%PDF-");
  ASSERT_TRUE(ExportReportToFile(model, Spec("rep.TXT"), frame));
  // UTF-16LE with its byte-order mark.
  EXPECT_EQ(printtest::ReadAll(dir.File("rep.TXT")).substr(0, 2), "\xFF\xFE");
  EXPECT_NE(printtest::ReadAll(dir.File("rep.TXT")).find(std::string("r\0" "1\0" "1\0", 6)), std::string::npos);
  ASSERT_TRUE(ExportReportToFile(model, Spec("rep.XML"), frame));
  EXPECT_EQ(printtest::RunTool("xmllint --noout " + printtest::Quoted(dir.File("rep.XML"))).status, 0);
  ASSERT_TRUE(ExportReportToFile(model, Spec("rep.XLS"), frame));
  EXPECT_GT(printtest::ReadAll(dir.File("rep.XLS")).size(), 512u);
  ASSERT_TRUE(ExportReportToFile(model, Spec("rep.ECD"), frame));
  EXPECT_EQ(printtest::ReadAll(dir.File("rep.ECD")).substr(0, 8), "r0\t0.0\r\n");
}

TEST_F(ExportToFileTest, UnknownExtensionsAndLockedDocumentsAreRefusedAndWriteNothing) {
  for (const char* name : {"rep.CSV", "rep.DOC"}) {
    log.shown->clear();
    EXPECT_FALSE(ExportReportToFile(model, Spec(name), frame));
    EXPECT_FALSE(printtest::Exists(dir.File(name)));
    EXPECT_TRUE(Said(std::string(name) + ": reports can be written as")) << name;
  }
  model.SetSourceFlag();
  for (const char* name : {"locked.PDF", "locked.TXT", "locked.ECD"}) {
    log.shown->clear();
    EXPECT_FALSE(ExportReportToFile(model, Spec(name), frame));
    EXPECT_FALSE(printtest::Exists(dir.File(name)));
    EXPECT_TRUE(Said("may not be printed or saved"));
  }
}

TEST_F(ExportToFileTest, AReadOnlyFolderAsksUntilCancelledAndWritesNothing) {
  const std::string ro = dir.File("ro");
  ASSERT_EQ(plat::MakeDir(ro), 0);
  ASSERT_EQ(::chmod(ro.c_str(), 0555), 0);
  const CFileSpec target = Spec("ro/rep.PDF");
  EXPECT_FALSE(IsWritableForExport(target));
  log.answers->push_back(0);  // try again: still not writable
  log.answers->push_back(2);  // Cancel
  EXPECT_FALSE(ExportReportToFile(model, target, frame));
  int asked = 0;
  for (const auto& s : *log.shown) asked += s.text.find("Access to") == 0 && s.text.find("is denied") != std::string::npos;
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(printtest::Exists(dir.File("ro/rep.PDF")));
  // A read-only file in a writable folder is refused the same way.
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("old.TXT"), "old", 0444), 0);
  EXPECT_FALSE(IsWritableForExport(Spec("old.TXT")));
  log.answers->push_back(2);
  EXPECT_FALSE(ExportReportToFile(model, Spec("old.TXT"), frame));
  EXPECT_EQ(printtest::ReadAll(dir.File("old.TXT")), "old");
  ::chmod(ro.c_str(), 0755);
}
