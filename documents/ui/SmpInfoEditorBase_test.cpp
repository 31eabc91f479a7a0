#include "documents/ui/SmpInfoEditorBase.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/testing/TestSample.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdComboField.h"
#include "forms/SubEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using samptest::CTestSample;
using Ed = SmpInfoEditorBase;
using Mass = CMassFieldsSubEditor;

namespace {

// A method combo over a fixed list of files, as the program's lists a folder.
class CListCombo : public CQdComboBoxField {
 public:
  CListCombo(int id, CStr* bound, std::vector<CFileSpec> files) : CQdComboBoxField(id), bound_(bound), files_(std::move(files)) {
    AddItem(CStr(u"(none)"), -1, true);
    for (size_t i = 0; i < files_.size(); ++i) AddItem(files_[i].GetFileName(), static_cast<int>(i), false);
  }
  const void* GetDataAddress() const override { return bound_; }
  // The choice stays as the user made it; the bound name is the record's.
  void Load() override {}
  bool Selected(CFileSpec& out) {
    const int sel = GetCurSel();
    const int data = sel >= 0 ? GetItemData(sel) : -1;
    if (data < 0 || static_cast<size_t>(data) >= files_.size()) return false;
    out = files_[static_cast<size_t>(data)];
    return true;
  }

 private:
  CStr* bound_;
  std::vector<CFileSpec> files_;
};

// A sample that takes the captions of the method it is set up from.
class CSetupSample : public CTestSample {
 public:
  using CTestSample::CTestSample;
  int LoadSetupFrom(const CFileSpec& path, int) override {
    if (!path.FileExists()) return 0;
    CTestSample method(path, HRX_READER);
    for (int n = 1; n <= 4; ++n) GetSampleInfo()->SetUserTextLabel(n, method.GetSampleInfo()->GetUserTextLabel(n));
    return 1;
  }
  void MakeNamingControl(NewSampleIDControl&, CFileSpec&, const CFileSpec&) override {}
};

class SmpInfoPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    {
      CTestSample s(Path(), HRX_EDIT);
      ASSERT_TRUE(s.IsValid());
      CSampleInformationBase* info = s.GetSampleInfo();
      info->SetUserText(1, u"Alumina 7");
      info->SetUserText(2, u"A. Okafor");
      info->GetMass().SetTareMass(10.0);
      info->GetMass().SetSampleMass(0.2513);
      info->GetMass().SetDensity(2.5);
      s.SetStatus(SAMPLE_STATUS_ENTERED);
      ASSERT_TRUE(s.SaveAs(CFileSpec()));
    }
    templateId = Ed::IDD_SAMPLE_INFORMATION;
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset& record, int, int) {
      auto* sample = dynamic_cast<CSampleBase*>(&record);
      if (!sample) return false;
      page = new Ed(&c, sample->GetSampleInfo(), templateId);
      return page->Exists();
    });
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    SetMethodComboHooks({});
    plat::SetMainWindow(nullptr);
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Path() const { return CFileSpec::FromNative(dir_.File("alumina.smp")); }
  CTestSample& Open() {
    auto* s = new CSetupSample(Path(), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(s, true);
    EXPECT_TRUE(container->Create({0, 0, 640, 620}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return *s;
  }
  void Retype(int id, std::u16string_view text) {
    ui.ClearText(*page, id);
    ui.Type(*page, id, text);
    ui.Tab();
    ui.Process();
  }
  // The record as the file holds it now.
  std::unique_ptr<CTestSample> Reread() {
    container.reset();
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
    return std::make_unique<CTestSample>(Path(), HRX_READER);
  }

  plat::testing::TempDir dir_;
  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
  int templateId = 0;
};

TEST_F(SmpInfoPageTest, ThePageEditsTheRecordThatTheContainerSaves) {
  std::vector<CFileSpec> methods;
  SetMethodComboHooks({[&](int id, CStr* bound, uint16_t, const CStr&) -> CQdComboBoxField* {
                         return new CListCombo(id, bound, methods);
                       },
                       nullptr});
  Open();
  ASSERT_NE(page, nullptr);
  Ed& d = *page;
  EXPECT_EQ(ui.Text(d, Ed::IDC_TEXT1), u"Alumina 7");
  EXPECT_EQ(ui.Text(d, Ed::IDC_TEXT2), u"A. Okafor");
  EXPECT_EQ(ui.Text(d, Ed::IDC_LABEL1), CStr(1678u).Std()) << "the record's caption";
  EXPECT_EQ(ui.Text(d, Mass::IDC_SAMPLE_MASS), u"0.2513");
  EXPECT_EQ(ui.Text(d, Mass::IDC_GROSS_MASS), u"10.2513");
  EXPECT_EQ(ui.Text(d, Mass::IDC_SHOWN_MASS), u"0.2513");
  EXPECT_EQ(ui.Text(d, Mass::IDC_DENSITY), u"2.500");
  EXPECT_EQ(ui.Check(d, Mass::IDC_MASS_TYPE_DIRECT), plat::BST_CHECKED);
  EXPECT_FALSE(ui.IsEnabled(d, Mass::IDC_TARE_MASS));
  EXPECT_FALSE(ui.IsEnabled(d, Mass::IDC_SHOWN_MASS));
  EXPECT_FALSE(ui.IsVisible(d, Ed::IDC_TEXT4)) << "text 4 is hidden by default";
  ASSERT_NE(d.GetMethodCombo(), nullptr);
  EXPECT_FALSE(ui.IsEnabled(d, Ed::IDC_METHOD)) << "an entered sample keeps its method";
  EXPECT_EQ(container->GetPages().size(), 1u);
  EXPECT_FALSE(container->IsModified());
  EXPECT_FALSE(container->GetSaveButton().IsWindowEnabled());

  // Mass type 0: a typed net mass moves the gross mass at once, and the record with it.
  Retype(Mass::IDC_SAMPLE_MASS, u"0.3");
  EXPECT_EQ(ui.Text(d, Mass::IDC_GROSS_MASS), u"10.3000");
  EXPECT_EQ(ui.Text(d, Mass::IDC_SHOWN_MASS), u"0.3000");
  Retype(Ed::IDC_TEXT2, u"K. Ito");
  Retype(Mass::IDC_DENSITY, u"3.1");
  EXPECT_TRUE(container->IsModified());
  EXPECT_TRUE(container->GetSaveButton().IsWindowEnabled()) << "the window offers Save";
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("sample-information-page.png")));
  ASSERT_TRUE(container->Save(1));

  auto again = Reread();
  EXPECT_EQ(again->GetSampleInfo()->GetUserText(2), u"K. Ito");
  EXPECT_DOUBLE_EQ(again->GetSampleInfo()->GetMass().GetSampleMass().GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(again->GetSampleInfo()->GetMass().GetTareMass().GetValue(), 10.0);
  EXPECT_DOUBLE_EQ(again->GetSampleInfo()->GetMass().GetDensity().GetValue(), 3.1);
}

TEST_F(SmpInfoPageTest, GrossMinusTareComputesTheNetMass) {
  CTestSample& s = Open();
  Ed& d = *page;
  ui.Click(d, Mass::IDC_MASS_TYPE_DIFFERENCE);
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(d, Mass::IDC_SAMPLE_MASS));
  EXPECT_TRUE(ui.IsEnabled(d, Mass::IDC_TARE_MASS));
  EXPECT_TRUE(ui.IsEnabled(d, Mass::IDC_GROSS_MASS));
  Retype(Mass::IDC_GROSS_MASS, u"10.5513");
  EXPECT_EQ(ui.Text(d, Mass::IDC_SAMPLE_MASS), u"0.5513");
  Retype(Mass::IDC_TARE_MASS, u"10.5");
  EXPECT_EQ(ui.Text(d, Mass::IDC_SAMPLE_MASS), u"0.0513");
  const CSampleMass& m = s.GetSampleInfo()->GetMass();
  EXPECT_EQ(m.GetMassType(), CSampleMass::kGrossMinusTare);
  EXPECT_DOUBLE_EQ(m.GetTareMass().GetValue(), 10.5);
  EXPECT_NEAR(m.GetSampleMass().GetValue(), 0.0513, 1e-12) << "net = gross - tare, in the record at once";
}

TEST_F(SmpInfoPageTest, EditsThatAreNotSavedNeverReachTheFile) {
  Open();
  Retype(Ed::IDC_TEXT1, u"changed");
  Retype(Mass::IDC_SAMPLE_MASS, u"0.9");
  container->SetModified(false);  // as a close that drops the edits leaves it
  auto again = Reread();
  EXPECT_EQ(again->GetSampleInfo()->GetUserText(1), u"Alumina 7");
  EXPECT_DOUBLE_EQ(again->GetSampleInfo()->GetMass().GetSampleMass().GetValue(), 0.2513);
}

TEST_F(SmpInfoPageTest, CaptionsFollowTheHideFlags) {
  {
    CTestSample s(Path(), HRX_EDIT);
    s.GetSampleInfo()->SetUserTextLabel(2, u"Analyst");
    s.GetSampleInfo()->SetUserTextOption(3, 1);
    s.GetSampleInfo()->SetUserTextOption(4, 0);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  CTestSample& s = Open();
  Ed& d = *page;
  EXPECT_EQ(ui.Text(d, Ed::IDC_LABEL2), u"Analyst");
  EXPECT_TRUE(ui.IsVisible(d, Ed::IDC_LABEL2));
  EXPECT_TRUE(ui.IsVisible(d, Ed::IDC_TEXT2));
  EXPECT_FALSE(ui.IsVisible(d, Ed::IDC_LABEL3));
  EXPECT_FALSE(ui.IsVisible(d, Ed::IDC_TEXT3));
  EXPECT_TRUE(ui.IsVisible(d, Ed::IDC_TEXT4));
  Retype(Ed::IDC_TEXT4, u"lot 4711");
  EXPECT_EQ(s.GetSampleInfo()->GetUserText(4), u"lot 4711") << "the fourth text is edited too";
}

TEST_F(SmpInfoPageTest, DataKindSwitchAsksTheSampleAndUndoesARefusal) {
  {
    CTestSample s(Path(), HRX_EDIT);
    s.SetStatus(SAMPLE_STATUS_NEW);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  CTestSample& s = Open();
  CSampleInformationBase* info = s.GetSampleInfo();
  // A sample not analysed yet switches without a question; its status follows.
  info->SetDataKind(1);
  page->OnDataKindChanged();
  EXPECT_EQ(page->GetDataKindCopy(), 1);
  EXPECT_EQ(s.GetStatus(), SAMPLE_STATUS_ENTERED);
  // Now the user is asked, and says no.
  log.answers->push_back(1);
  info->SetDataKind(0);
  page->OnDataKindChanged();
  EXPECT_EQ(info->GetDataKind(), 1) << "the record is put back";
  EXPECT_EQ(page->GetDataKindCopy(), 1);
  EXPECT_EQ(s.GetStatus(), SAMPLE_STATUS_ENTERED);
}

// Another holder of the sample file (an analysis running on it) that refuses
// every change of its status.
class CRefusingHolder : public CBaseHrx {
 public:
  EHrxResponse OnSetStatusRequest(const CHrxKey&, SampleStatus) override { return HRX_REFUSED; }
};

TEST_F(SmpInfoPageTest, AStatusChangeRefusedElsewhereIsUndoneWithItsMessage) {
  {
    CTestSample s(Path(), HRX_EDIT);
    s.SetStatus(SAMPLE_STATUS_NEW);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  // The analysis held the file before the window opened it.
  CRefusingHolder holder;
  CHrxHub::Get()->HubRegister(&holder, 0, Path(), HRX_HOLDER);
  CTestSample& s = Open();
  const size_t shown = log.shown->size();
  s.GetSampleInfo()->SetDataKind(1);
  page->OnDataKindChanged();
  EXPECT_EQ(s.GetSampleInfo()->GetDataKind(), 0) << "the record is put back";
  EXPECT_EQ(page->GetDataKindCopy(), 0);
  EXPECT_EQ(s.GetStatus(), SAMPLE_STATUS_NEW);
  ASSERT_EQ(log.shown->size(), shown + 1);
  EXPECT_EQ(log.shown->back().text, CStr(Ed::IDS_DATA_KIND_REFUSED).ToUtf8());
  CHrxHub::Get()->UnregisterAll(&holder);
}

TEST_F(SmpInfoPageTest, ChoosingAMethodMergesItIntoTheSample) {
  const CFileSpec method = CFileSpec::FromNative(dir_.File("bet.mth"));
  {
    CTestSample m(method, HRX_EDIT);
    m.GetSampleInfo()->SetUserText(1, u"BET 5 point");
    m.GetSampleInfo()->SetUserTextLabel(2, u"Lab");
    ASSERT_TRUE(m.SaveAs(CFileSpec()));
  }
  {
    CTestSample s(Path(), HRX_EDIT);
    s.SetStatus(SAMPLE_STATUS_NEW);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  const CFileSpec missing = CFileSpec::FromNative(dir_.File("gone.mth"));
  SetMethodComboHooks({[&](int id, CStr* bound, uint16_t dataId, const CStr&) -> CQdComboBoxField* {
                         EXPECT_EQ(dataId, 300) << "the methods of the record the container shows";
                         return new CListCombo(id, bound, {missing, method});
                       },
                       [](CQdComboBoxField& c, CFileSpec& out) { return static_cast<CListCombo&>(c).Selected(out); }});
  CTestSample& s = Open();
  Ed& d = *page;
  ASSERT_TRUE(ui.IsEnabled(d, Ed::IDC_METHOD)) << "a new sample may take a method";
  const size_t logged = log.entries->size();
  ui.Focus(d, Ed::IDC_METHOD);
  ui.PressKey(d, Ed::IDC_METHOD, plat::VK_DOWN);  // the file that is gone
  ui.Process();
  EXPECT_EQ(s.GetSampleInfo()->GetUserTextLabel(2), CStr(1679u)) << "a method that cannot be applied changes nothing";
  EXPECT_GT(log.entries->size(), logged) << "its file error is logged";
  ui.PressKey(d, Ed::IDC_METHOD, plat::VK_DOWN);
  ui.Process();
  EXPECT_TRUE(container->IsModified());
  const CStr methodId = CFileManager::Get()->GetCachedAttribute(method, FATTR_SAMPLE_ID);
  EXPECT_FALSE(methodId.IsEmpty());
  EXPECT_EQ(s.GetSampleInfo()->GetMethodName(), methodId) << "the sample names the method it was set up from";
  EXPECT_EQ(ui.Text(d, Ed::IDC_LABEL2), u"Lab") << "the page shows the captions the method brought";

  // Once entered, the method is locked.
  page->ApplySampleStatus(SAMPLE_STATUS_ENTERED, false);
  EXPECT_FALSE(ui.IsEnabled(d, Ed::IDC_METHOD));
}

TEST_F(SmpInfoPageTest, WithoutAMethodControlOrComboThereIsNoMethodChoice) {
  templateId = Ed::IDD_SAMPLE_INFORMATION_SHORT;
  Open();
  EXPECT_EQ(page->GetMethodCombo(), nullptr);
  EXPECT_EQ(page->OnMerge(nullptr), 1);
  EXPECT_FALSE(container->IsModified());
  EXPECT_EQ(ui.Text(*page, Mass::IDC_SAMPLE_MASS), u"0.2513");
  const size_t logged = log.entries->size();

  // A form with the control but a program without the combo: said aloud.
  container.reset();
  templateId = Ed::IDD_SAMPLE_INFORMATION;
  Open();
  EXPECT_EQ(page->GetMethodCombo(), nullptr);
  EXPECT_GT(log.entries->size(), logged);
}

TEST_F(SmpInfoPageTest, StaticCaptionsOfAFamilyPageShowTheRecordsLabels) {
  CTestSample& s = Open();
  s.GetSampleInfo()->SetUserTextLabel(1, u"Lot");
  auto* sub = new CSubEditor(page);
  page->AddSubEditor(sub);
  // The page's captions 1000 and 1031 are statics: two static fields.
  EXPECT_EQ(LayoutStaticLabels(s.GetSampleInfo(), Ed::IDD_SAMPLE_INFORMATION, sub), 2);
  EXPECT_EQ(LayoutStaticLabels(nullptr, Ed::IDD_SAMPLE_INFORMATION, sub), 0);
  EXPECT_EQ(LayoutStaticLabels(s.GetSampleInfo(), 1, sub), 0) << "no such form";
}

}  // namespace
