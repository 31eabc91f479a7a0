// The document layer's hooks answered by the program's own shell.
#include "app/AppDocumentShell.h"

#include <gtest/gtest.h>

#include "documents/ui/FileSelectCombo.h"
#include "app/AppFlags.h"
#include "app/FamilyServices.h"
#include "app/GasAdsFamily.h"
#include "app/PycnometryFamily.h"
#include "documents/SampleTypeRegistry.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "core/FormatText.h"
#include "documents/ui/DocumentContainer.h"
#include "platform/FileSystem.h"
#include "reports/python/PyManager.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportRun.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportTableData.h"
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

namespace {

// A person of the log-on session: a member of the developers' group
// (administrators) or of the analysts' one, never a local administrator.
void AssignLogOnPerson(const char* group) {
  CAccountInfo::Environment accounts;
  const std::string g = group;
  accounts.isGroupMember = [g](const CStr& who, const CStr& in) { return who == u"ann" && in.ToUtf8() == g; };
  accounts.isSuperUser = [](const CStr&) { return false; };
  CAccountInfo::Instance().SetEnvironment(accounts);
  CAccountInfo::Instance().Assign(u"ann", u"LAB", u"zadsvc", u"LAB", u"lab-developers", u"lab-analysts", CStr());
}

}  // namespace

// The program's own shell tells the document layer who is logged on and
// which open files hold unsaved changes: in log-on mode an administrator
// saves a sample, an analyst is refused by name, and an open file with
// changes is known as such (the comparison cache and the "preliminary"
// report title ask that).
TEST(AppShellLogOn, AnAdministratorSavesAnAnalystIsRefusedByNameAndOpenChangesAreKnown) {
  apptest::CAppSandbox box;
  UiHarness ui;
  ResetFamilyServicesForTests();
  CRizadevoApp::ResetDefaultSampleCounterForTests();
  ResetSampleTypesForTests();
  InstallGasAdsFamily();
  InstallPycnometryFamily();
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  const std::string data = box.dir.File("docs/data");
  // A pycnometer sample, a type only an administrator may store in log-on
  // mode, written by the family's own class.
  const CFileSpec a = CFileSpec::FromNative(data + "/a.SMP");
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(a, HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Glass beads"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  ui.Show(*frame);
  frame->OpenFiles({a});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u) << (box.boxes.empty() ? "" : box.boxes.back());
  auto* container = dynamic_cast<CDocumentContainer*>(frame->GetContainers()[0]);
  ASSERT_NE(container, nullptr);
  auto* sample = dynamic_cast<NPyc::CSampleZiri*>(container->GetRecord());
  ASSERT_NE(sample, nullptr);

  CDocumentShell& shell = GetDocumentShell();
  EXPECT_FALSE(shell.IsOpenDocumentModified(a)) << "just opened";
  container->SetModified(true);
  EXPECT_TRUE(shell.IsOpenDocumentModified(a));
  EXPECT_FALSE(shell.IsOpenDocumentModified(CFileSpec::FromNative(data + "/b.SMP"))) << "not open";

  SetAppFlag(kAppFlagLogOnMode);
  struct SRole {
    const char* group;
    int type;
    unsigned typeText;
    bool saves;
  };
  for (const SRole& role : {SRole{"lab-developers", 1, IDS_ACCOUNT_TYPE_ADMINISTRATOR, true},
                            SRole{"lab-analysts", 0, IDS_ACCOUNT_TYPE_ANALYST, false}}) {
    SCOPED_TRACE(role.group);
    AssignLogOnPerson(role.group);
    const CStr name = CStr(u"ann (") + CStr(role.typeText) + CStr(u")");
    EXPECT_EQ(shell.GetAccountType(), role.type);
    EXPECT_EQ(shell.GetUserDisplayName().ToUtf8(), name.ToUtf8()) << "what the sample log and report headers show";
    {
      CReportHeaderData header;
      NPyc::FillPycReportHeader(header, *sample, false);
      bool userRow = false;
      for (const CReportTableData* t : {header.GetLabelTable(), header.GetPairsTable()})
        for (size_t col = 0; t && col < t->GetColumnCount(); ++col)
          for (const CFormattedText& x : t->GetColumn(col)->GetData()->GetTexts())
            userRow = userRow || x.GetText() == name;
      EXPECT_TRUE(userRow) << "the report header names the person";
    }
    box.boxes.clear();
    const CStr description = CStr(u"Glass beads, ") + CStr(role.typeText);
    sample->GetPycSampleInfo()->SetDescription(description);
    container->SetModified(true);
    EXPECT_EQ(container->Save(0), role.saves);
    if (role.saves) {
      EXPECT_TRUE(box.boxes.empty()) << box.boxes.front();
      EXPECT_FALSE(shell.IsOpenDocumentModified(a)) << "nothing left unsaved";
      std::unique_ptr<CCoordSubset> back(NPyc::CreatePycSample(a, HRX_READER));
      auto* read = dynamic_cast<NPyc::CSampleZiri*>(back.get());
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->GetPycSampleInfo()->GetDescription().ToUtf8(), description.ToUtf8()) << "the sample was written";
    } else {
      ASSERT_FALSE(box.boxes.empty());
      EXPECT_EQ(box.boxes.back(), FormatStringId(3662, {a.GetFileName(), name}).ToUtf8());
      EXPECT_TRUE(shell.IsOpenDocumentModified(a)) << "the changes stay unsaved";
    }
  }
  ClearAppFlag(kAppFlagLogOnMode);
  CAccountInfo::Instance().SetEnvironment({});
  CAccountInfo::Instance().Reset();
  container->SetModified(false);
  frame->SendClose();
  app.ExitInstance();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
  ResetAppFlagsForTests();
  ResetFamilyServicesForTests();
  ResetSampleTypesForTests();
}

// The shell passes the embedded interpreter's state on, and asking does not
// start it (a fresh process, as no interpreter has started there).
TEST(AppShellPython, TheInterpreterStateIsPassedOnWithoutStartingIt) {
  CAppDocumentShell shell;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        CAppDocumentShell fresh;
        const bool before = fresh.IsPythonInitialized();
        std::exit(before ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  EXPECT_TRUE(shell.IsPythonInitialized());
}
