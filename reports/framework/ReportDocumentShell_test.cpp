#include "reports/framework/ReportDocumentShell.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportTables.h"

namespace {

class CInfo : public CSampleInformationBase {
 public:
  CInfo() { InitNew(); }
  EFMDataID GetTypeId() const override { return 301; }
};

class ReportDocumentShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    InstallDocumentShell(shell_);
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  std::shared_ptr<CReportDocumentShell> shell_ = std::make_shared<CReportDocumentShell>();
  plat::testing::TempDir dir_;
};

TEST_F(ReportDocumentShellTest, SampleTablesLandInRealPages) {
  CDocumentShell& shell = GetDocumentShell();
  std::shared_ptr<CReportModel> model = shell.CreateReportModel(CStr(u"Report of a.smp"), true);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->GetSourceFlag());
  EXPECT_FALSE(shell.ReportHasPages(*model));
  auto page = model->AddPage(CStr(u"Sample information"));
  EXPECT_TRUE(shell.ReportHasPages(*model));

  CReportItem* title = shell.AddReportText(page.get(), CStr(u"Sample"), 2, 30, 25, 775, 20, nullptr);
  auto* text = dynamic_cast<CReportTextData*>(title);
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(2, text->GetStyle());
  EXPECT_EQ((CRect4{30, 25, 775, 44}), text->GetRect());

  CInfo info;
  info.SetUserText(1, u"Silica gel");
  info.SetComment(u"dried overnight");
  CReportItem* infoItem = info.AddReportTable(page.get(), true, title);
  auto* infoTable = dynamic_cast<CReportTableData*>(infoItem);
  ASSERT_NE(nullptr, infoTable);
  EXPECT_EQ(page.get(), infoTable->GetPage());
  EXPECT_EQ(text, infoTable->GetAnchor());
  EXPECT_TRUE(infoTable->IsOptionTable());
  const auto& values = infoTable->GetColumn(1);
  bool sawText = false, sawComment = false;
  for (size_t r = 0; r < values->GetData()->GetCount(); ++r) {
    sawText = sawText || values->GetCellText(r) == CStr(u"Silica gel");
    sawComment = sawComment || values->GetCellText(r) == CStr(u"dried overnight");
  }
  EXPECT_TRUE(sawText);
  EXPECT_TRUE(sawComment);

  doctest::CTestRecord root(CFileSpec::FromNative(dir_.File("a.smp")), HRX_EDIT);
  CSampleLog log(&root);
  CReportItem* logItem = log.AddReportTable(infoItem);
  auto* logTable = dynamic_cast<CReportTableData*>(logItem);
  ASSERT_NE(nullptr, logTable);
  ASSERT_EQ(3u, logTable->GetColumnCount());
  EXPECT_EQ(500, logTable->GetColumn(2)->width);
  EXPECT_EQ(1, logTable->GetColumn(0)->alignment);
  EXPECT_EQ(1u, logTable->GetColumn(2)->GetData()->GetCount());  // one row of empty cells
  EXPECT_EQ(infoTable, logTable->GetAnchor());
  EXPECT_EQ(3u, page->GetItemCount());

  page->LayoutPage();
  EXPECT_EQ(text->GetRect().bottom + 1 + 12, infoTable->GetRect().top);
  EXPECT_EQ(infoTable->GetRect().bottom + 1 + 12, logTable->GetRect().top);
}

TEST_F(ReportDocumentShellTest, HandlesWithoutAPageGetNoTable) {
  CDocumentShell& shell = GetDocumentShell();
  EXPECT_EQ(nullptr, shell.CreateStdTable(nullptr, CStr(u"t"), 3));
  EXPECT_EQ(nullptr, shell.CreateOptionsTable(true, nullptr, CStr(), 75, 775));
  EXPECT_EQ(nullptr, shell.AddReportText(nullptr, CStr(u"x"), 1, 75, 0, 775, 20, nullptr));
  CReportTextData loose;  // not on a page
  EXPECT_EQ(nullptr, shell.CreateStdTable(&loose, CStr(u"t"), 3));
  // A document whose sample adds nothing reports no pages.
  CInfo info;
  EXPECT_EQ(nullptr, info.AddReportTable(nullptr, true, nullptr));
}

}  // namespace
