// The naming page of default samples and methods inside a document frame:
// the typed sequence and template, the method-file switches and the hide
// switches of the user texts.
#include "documents/ui/SampleIDEditor.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleNaming.h"
#include "documents/testing/TestSample.h"
#include "documents/ui/SampleNamingFields.h"
#include "forms/Container.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using samptest::CTestSample;
using Ed = SampleIDEditor;

namespace {

class NamingFrame : public CContainer {
 public:
  explicit NamingFrame(CTestSample& s) : sample_(s) {}
  SampleIDEditor* page = nullptr;
  bool CreateContents() override {
    CContainer::CreateContents();
    page = new SampleIDEditor(this, &sample_.GetNamingControl(), sample_.GetSampleInfo());
    page->SetTitle(u"Sample ID");
    ShowPage(0);
    SetWindowText(u"Default method");
    return true;
  }

 private:
  CTestSample& sample_;
};

class SampleIDEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    sample = std::make_unique<CTestSample>(CFileSpec::FromNative(dir.File("default.mth")), HRX_EDIT);
    NewSampleIDControl& c = sample->GetNamingControl();
    c.SetSequencePattern(u"~~~-~~~");
    c.SetSequence(42);
    c.SetDirectory(CFileSpec::FromNative(dir.Path()).GetFullPath());
    CSampleInformationBase* info = sample->GetSampleInfo();
    info->SetUserTextLabel(1, u"Sample:");
    info->SetUserText(1, u"Alumina $");
    frame = std::make_unique<NamingFrame>(*sample);
    ASSERT_TRUE(frame->CreateFrame({0, 0, 720, 560}, &main));
    frame->ShowFrame(true);
    ui.Show(main);
    frame->ActivateFrame();
    ui.Process();
    ASSERT_NE(frame->page, nullptr);
  }
  void TearDown() override {
    frame.reset();
    sample.reset();
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  Ed& Page() { return *frame->page; }
  void Retype(int id, std::u16string_view text) {
    ui.ClearText(Page(), id);
    ui.Type(Page(), id, text);
    ui.Tab();
    ui.Process();
  }

  UiHarness ui;
  plat::testing::TempDir dir;
  plat::MainFrame main;
  std::unique_ptr<CTestSample> sample;
  std::unique_ptr<NamingFrame> frame;
};

}  // namespace

TEST_F(SampleIDEditorTest, ShowsTheNumberingAndTheTexts) {
  Ed& p = Page();
  EXPECT_EQ(ui.Text(p, IDC_NAMING_SEQUENCE), u"000-042");
  EXPECT_EQ(ui.Text(p, IDC_NAMING_TEMPLATE), u"$");
  EXPECT_EQ(ui.Text(p, Ed::IDC_LABEL1), u"Sample:");
  EXPECT_EQ(ui.Text(p, Ed::IDC_TEXT1), u"Alumina $");
  // Method switches off: the folder, its numbering switch and the sequence
  // (numbered with the default sample) wait for them.
  EXPECT_EQ(ui.Check(p, IDC_NAMING_OWN_DIRECTORY), plat::BST_UNCHECKED);
  EXPECT_FALSE(ui.IsEnabled(p, IDC_NAMING_DIRECTORY));
  EXPECT_FALSE(ui.IsEnabled(p, IDC_NAMING_OWN_SEQUENCE));
  EXPECT_FALSE(ui.IsEnabled(p, IDC_NAMING_SEQUENCE));
  // Texts 2 and 3 shown, text 4 hidden by default.
  EXPECT_TRUE(ui.IsEnabled(p, Ed::IDC_TEXT2));
  EXPECT_TRUE(ui.IsEnabled(p, Ed::IDC_LABEL3));
  EXPECT_EQ(ui.Check(p, Ed::IDC_HIDE4), plat::BST_CHECKED);
  EXPECT_FALSE(ui.IsEnabled(p, Ed::IDC_TEXT4));
  EXPECT_FALSE(ui.IsEnabled(p, Ed::IDC_LABEL4));
  EXPECT_FALSE(p.IsModified()) << "loading marks nothing";
}

TEST_F(SampleIDEditorTest, TheMethodSwitchesEnableFolderAndOwnNumbering) {
  Ed& p = Page();
  NewSampleIDControl& c = sample->GetNamingControl();
  ui.Click(p, IDC_NAMING_OWN_DIRECTORY);
  ui.Process();
  EXPECT_TRUE(c.HasOwnDirectory());
  EXPECT_TRUE(ui.IsEnabled(p, IDC_NAMING_DIRECTORY));
  EXPECT_TRUE(ui.IsEnabled(p, IDC_NAMING_OWN_SEQUENCE));
  EXPECT_FALSE(ui.IsEnabled(p, IDC_NAMING_SEQUENCE)) << "own numbering is still off";
  ui.Click(p, IDC_NAMING_OWN_SEQUENCE);
  ui.Process();
  EXPECT_TRUE(c.HasOwnSequence());
  EXPECT_TRUE(ui.IsEnabled(p, IDC_NAMING_SEQUENCE));
  ui.Click(p, IDC_NAMING_OWN_DIRECTORY);
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(p, IDC_NAMING_OWN_SEQUENCE));
  EXPECT_FALSE(ui.IsEnabled(p, IDC_NAMING_SEQUENCE)) << "the sequence follows its switch when that is disabled";
  EXPECT_TRUE(p.IsModified());
}

TEST_F(SampleIDEditorTest, TypedSequenceAndTemplateAreCheckedAndStored) {
  Ed& p = Page();
  NewSampleIDControl& c = sample->GetNamingControl();
  ui.Click(p, IDC_NAMING_OWN_DIRECTORY);
  ui.Click(p, IDC_NAMING_OWN_SEQUENCE);
  ui.Process();
  auto* seq = dynamic_cast<CSampleSeqEditField*>(p.FindField(IDC_NAMING_SEQUENCE));
  ASSERT_NE(seq, nullptr);

  Retype(IDC_NAMING_SEQUENCE, u"AB-12");
  EXPECT_EQ(seq->GetErrorCode(), 2);
  EXPECT_EQ(seq->GetErrorText(), CStr(NewSampleIDControl::IDS_SEQUENCE_TOO_SHORT));
  EXPECT_EQ(c.GetSequencePattern(), CStr(u"~~~-~~~")) << "a refused text derives nothing";
  EXPECT_EQ(c.GetSequence(), 42u);
  EXPECT_TRUE(p.HasFieldErrors());

  Retype(IDC_NAMING_SEQUENCE, u"A1B2C3");
  EXPECT_EQ(seq->GetErrorCode(), 0);
  EXPECT_EQ(c.GetSequencePattern(), CStr(u"A~B~C~"));
  EXPECT_EQ(c.GetSequence(), 123u);

  auto* templ = p.FindField(IDC_NAMING_TEMPLATE);
  ASSERT_NE(templ, nullptr);
  Retype(IDC_NAMING_TEMPLATE, u"Run");
  EXPECT_EQ(templ->GetErrorCode(), 7);
  EXPECT_EQ(templ->GetErrorText(), CStr(NewSampleIDControl::IDS_TEMPLATE_NO_DOLLAR));
  EXPECT_EQ(c.GetFileNameTemplate(), CStr(u"$"));
  Retype(IDC_NAMING_TEMPLATE, u"Run $ of $");
  EXPECT_EQ(templ->GetErrorCode(), 0);
  EXPECT_TRUE(templ->GetErrorText().IsEmpty());
  EXPECT_EQ(c.GetFileNameTemplate(), CStr(u"Run $ of $"));
  EXPECT_EQ(c.ExpandFileNameTemplate(), CStr(u"Run A1B2C3 of A1B2C3"));
  EXPECT_FALSE(p.HasFieldErrors());

  // The frame's cancel puts the naming control back as the page found it.
  p.RevertData();
  EXPECT_EQ(c.GetSequence(), 42u);
  EXPECT_EQ(c.GetSequencePattern(), CStr(u"~~~-~~~"));
  EXPECT_EQ(c.GetFileNameTemplate(), CStr(u"$"));
  EXPECT_EQ(ui.Text(p, IDC_NAMING_SEQUENCE), u"000-042");
}

TEST_F(SampleIDEditorTest, HideSwitchesDisableTheirCaptionAndTextAndAreStored) {
  Ed& p = Page();
  CSampleInformationBase* info = sample->GetSampleInfo();
  Retype(Ed::IDC_LABEL2, u"Operator:");
  EXPECT_EQ(info->GetUserTextLabel(2), CStr(u"Operator:"));
  ui.Click(p, Ed::IDC_HIDE2);
  ui.Process();
  EXPECT_EQ(info->GetUserTextOption(2), 1);
  EXPECT_FALSE(ui.IsEnabled(p, Ed::IDC_LABEL2));
  EXPECT_FALSE(ui.IsEnabled(p, Ed::IDC_TEXT2));
  EXPECT_TRUE(ui.IsEnabled(p, Ed::IDC_TEXT3)) << "text 3 has its own switch";
  ui.Click(p, Ed::IDC_HIDE4);
  ui.Process();
  EXPECT_EQ(info->GetUserTextOption(4), 0);
  EXPECT_TRUE(ui.IsEnabled(p, Ed::IDC_TEXT4));
  EXPECT_TRUE(ui.IsEnabled(p, Ed::IDC_LABEL4));
  Retype(Ed::IDC_TEXT4, u"Lot 7");
  EXPECT_EQ(info->GetUserText(4), CStr(u"Lot 7"));
  Retype(Ed::IDC_COMMENT, u"Outgassed at 300 \u00B0C");
  EXPECT_EQ(info->GetComment(), CStr(u"Outgassed at 300 \u00B0C"));
  ui.Click(p, IDC_NAMING_OWN_DIRECTORY);
  ui.Process();
  frame->MoveWindow({0, 0, 640, 520});
  ui.Process();
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("sample-id-page.png")));
}
