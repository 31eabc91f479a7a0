// The document layer's hooks answered by the program's own shell.
#include "app/AppDocumentShell.h"

#include <gtest/gtest.h>

#include "documents/ui/FileSelectCombo.h"
#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/SampleLogCommentDlg.h"
#include "forms/EditField.h"
#include "forms/QdFormDialog.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportDest.h"
#include "services/AccountInfo.h"

using doctest::CTestRecord;
using plat::testing::UiHarness;
using Dlg = CSampleLogCommentDlg;

namespace {

class AppShellCommentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    InstallDocumentShell(std::make_shared<CAppDocumentShell>());
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }

  UiHarness ui;
  plat::testing::TempDir dir;
};

// A report handed over without a document makes no window and says nothing
// (the report frames themselves: ReportOutput_test.cpp).
TEST_F(AppShellCommentTest, AReportWithoutADocumentMakesNoWindow) {
  CReportDest dest;
  const size_t logged = LogStartupQueue().size();
  GetDocumentShell().OutputReportModel(201, nullptr, dest, CFileSpec());
  EXPECT_EQ(logged, LogStartupQueue().size());
}

}  // namespace

TEST_F(AppShellCommentTest, TheSampleLogOpensTheCommentDialogAndLogsTheTypedText) {
  CTestRecord root(Spec("c.smp"), HRX_EDIT);
  CSampleLog log(&root);
  std::string shot;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    auto* dlg = dynamic_cast<Dlg*>(&d);
    ASSERT_NE(dlg, nullptr) << "the program's shell runs the comment dialog";
    EXPECT_EQ(d.GetTemplateId(), 1109);
    ASSERT_TRUE(ui.Has(d, Dlg::IDC_COMMENT_TEXT));
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK)) << "OK is enabled before anything is typed";
    ui.Type(d, Dlg::IDC_COMMENT_TEXT, u"Dried overnight at 120 \u00B0C");
    ui.Process();
    shot = UiHarness::OutputPath("sample_log_comment.png");
    EXPECT_TRUE(ui.Grab(d, shot));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(log.EditDialog(nullptr));
  ASSERT_EQ(log.GetItems().size(), 1u);
  EXPECT_EQ(log.GetItems()[0].GetText(), FormatStringId(2035, {CStr(u"Dried overnight at 120 \u00B0C")}));
  EXPECT_FALSE(log.GetItems()[0].GetTime().GetDateText().IsEmpty()) << "stamped with the current time";
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(AppShellCommentTest, CancelOrAnEmptyCommentAddsNothing) {
  CTestRecord root(Spec("c.smp"), HRX_EDIT);
  CSampleLog log(&root);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ui.Type(d, Dlg::IDC_COMMENT_TEXT, u"not kept");
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(log.EditDialog(nullptr));
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ui.Click(d, plat::IDOK);
  });
  EXPECT_FALSE(log.EditDialog(nullptr)) << "accepted without text";
  EXPECT_TRUE(log.GetItems().empty());
}

TEST_F(AppShellCommentTest, TheShellRegistersTheFileSelectionComboForForms) {
  EXPECT_TRUE(HasFileSelectComboFactory());
  CStr bound(u"BET.MTH");
  CQdFormDialog dlg(nullptr, Dlg::IDD_SAMPLE_LOG_COMMENT);
  CQdComboBoxField* combo = dlg.AddFileSelectComboField(1017, nullptr, bound, CStr(u"*.MTH"), true, CStr());
  ASSERT_NE(combo, nullptr);
  auto* file = dynamic_cast<CFileSelectComboField*>(combo);
  ASSERT_NE(file, nullptr) << "the program's own combo";
  EXPECT_EQ(file->GetDataAddress(), &bound);
  EXPECT_EQ(dlg.FindField(1017), combo);
  EXPECT_EQ(dlg.AddFileSelectComboField(1017, nullptr, bound, CStr(u"*.MTH"), true, CStr()), nullptr)
      << "a taken control id is refused";
}

TEST_F(AppShellCommentTest, TheShellAnswersTheLogOnsRepositoryFolder) {
  CDocumentShell& shell = GetDocumentShell();
  CAccountInfo::Instance().Reset();
  EXPECT_TRUE(shell.GetCustomRepositoryDir().IsEmpty()) << "no log-on: no repository";
  CAccountInfo::Instance().Assign(u"ann", u"LAB", u"svc", u"LAB", u"dev", u"ana", u"Z:\\lab\\repository");
  EXPECT_EQ(shell.GetCustomRepositoryDir(), CStr(u"Z:\\lab\\repository"));
  CAccountInfo::Instance().Reset();
}
