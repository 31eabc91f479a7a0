#include "documents/ui/SmpInfoEditorBase.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/testing/TestSample.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using samptest::CTestSample;
using Ed = SmpInfoEditorBase;
using Mass = CMassFieldsSubEditor;

namespace {

class SmpInfoEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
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
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Path() const { return CFileSpec::FromNative(dir_.File("alumina.smp")); }
  // Runs the form on the sample's information; the script drives it and
  // ends it with OK or Cancel.
  bool Edit(CTestSample& s, std::function<void(Ed&)> script) {
    Ed* seen = nullptr;
    ui_.OnNextModal([&](plat::Dialog& d) {
      seen = dynamic_cast<Ed*>(&d);
      ASSERT_NE(seen, nullptr);
      ui_.Process();
      script(*seen);
    });
    Ed dlg(nullptr, s.GetSampleInfo());
    return dlg.RunModal();
  }
  void Retype(plat::Dialog& d, int id, std::u16string_view text) {
    ui_.ClearText(d, id);
    ui_.Type(d, id, text);
    ui_.Tab();
    ui_.Process();
  }

  UiHarness ui_;
  plat::testing::TempDir dir_;
};

TEST_F(SmpInfoEditorTest, LoadsTheRecordAndOkStoresTextsAndMasses) {
  {
    CTestSample s(Path(), HRX_EDIT);
    ASSERT_TRUE(s.IsValid());
    bool ok = Edit(s, [&](Ed& d) {
      EXPECT_EQ(ui_.Text(d, Ed::IDC_TEXT1), u"Alumina 7");
      EXPECT_EQ(ui_.Text(d, Ed::IDC_TEXT2), u"A. Okafor");
      EXPECT_EQ(ui_.Text(d, Ed::IDC_LABEL1), CStr(1678u).Std()) << "the record's caption";
      EXPECT_EQ(ui_.Text(d, Mass::IDC_SAMPLE_MASS), u"0.2513");
      EXPECT_EQ(ui_.Text(d, Mass::IDC_TARE_MASS), u"10.0000");
      EXPECT_EQ(ui_.Text(d, Mass::IDC_GROSS_MASS), u"10.2513");
      EXPECT_EQ(ui_.Text(d, Mass::IDC_SHOWN_MASS), u"0.2513");
      EXPECT_EQ(ui_.Text(d, Mass::IDC_DENSITY), u"2.500");
      EXPECT_EQ(ui_.Check(d, Mass::IDC_MASS_TYPE_DIRECT), plat::BST_CHECKED);
      EXPECT_TRUE(ui_.IsEnabled(d, Mass::IDC_SAMPLE_MASS));
      EXPECT_FALSE(ui_.IsEnabled(d, Mass::IDC_TARE_MASS));
      EXPECT_FALSE(ui_.IsEnabled(d, Mass::IDC_GROSS_MASS));
      EXPECT_FALSE(ui_.IsEnabled(d, Mass::IDC_SHOWN_MASS));
      EXPECT_FALSE(ui_.IsVisible(d, Ed::IDC_TEXT4)) << "text 4 is hidden by default";
      EXPECT_TRUE(ui_.Grab(d, UiHarness::OutputPath("sample-information-editor.png")));

      // Mass type 0: a typed net mass moves the gross mass at once.
      Retype(d, Mass::IDC_SAMPLE_MASS, u"0.3");
      EXPECT_EQ(ui_.Text(d, Mass::IDC_GROSS_MASS), u"10.3000");
      EXPECT_EQ(ui_.Text(d, Mass::IDC_SHOWN_MASS), u"0.3000");
      Retype(d, Ed::IDC_TEXT2, u"K. Ito");
      Retype(d, Mass::IDC_DENSITY, u"3.1");
      ui_.Click(d, plat::IDOK);
    });
    EXPECT_TRUE(ok);
    const CSampleInformationBase* info = s.GetSampleInfo();
    EXPECT_EQ(info->GetUserText(2), u"K. Ito");
    EXPECT_DOUBLE_EQ(info->GetMass().GetSampleMass().GetValue(), 0.3);
    EXPECT_DOUBLE_EQ(info->GetMass().GetGrossMass().GetValue(), 10.3);
    EXPECT_DOUBLE_EQ(info->GetMass().GetDensity().GetValue(), 3.1);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CTestSample again(Path(), HRX_READER);
  EXPECT_EQ(again.GetSampleInfo()->GetUserText(2), u"K. Ito");
  EXPECT_DOUBLE_EQ(again.GetSampleInfo()->GetMass().GetSampleMass().GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(again.GetSampleInfo()->GetMass().GetTareMass().GetValue(), 10.0);
}

TEST_F(SmpInfoEditorTest, GrossMinusTareComputesTheNetMass) {
  CTestSample s(Path(), HRX_EDIT);
  bool ok = Edit(s, [&](Ed& d) {
    ui_.Click(d, Mass::IDC_MASS_TYPE_DIFFERENCE);
    EXPECT_FALSE(ui_.IsEnabled(d, Mass::IDC_SAMPLE_MASS));
    EXPECT_TRUE(ui_.IsEnabled(d, Mass::IDC_TARE_MASS));
    EXPECT_TRUE(ui_.IsEnabled(d, Mass::IDC_GROSS_MASS));
    Retype(d, Mass::IDC_GROSS_MASS, u"10.5513");
    EXPECT_EQ(ui_.Text(d, Mass::IDC_SAMPLE_MASS), u"0.5513");
    EXPECT_EQ(ui_.Text(d, Mass::IDC_SHOWN_MASS), u"0.5513");
    Retype(d, Mass::IDC_TARE_MASS, u"10.5");
    EXPECT_EQ(ui_.Text(d, Mass::IDC_SAMPLE_MASS), u"0.0513");
    EXPECT_EQ(ui_.Text(d, Mass::IDC_GROSS_MASS), u"10.5513");
    // The last entry is stored by OK itself, without leaving the field.
    ui_.ClearText(d, Mass::IDC_GROSS_MASS);
    ui_.Type(d, Mass::IDC_GROSS_MASS, u"10.75");
    ui_.Click(d, plat::IDOK);
  });
  ASSERT_TRUE(ok);
  const CSampleMass& m = s.GetSampleInfo()->GetMass();
  EXPECT_EQ(m.GetMassType(), CSampleMass::kGrossMinusTare);
  EXPECT_DOUBLE_EQ(m.GetTareMass().GetValue(), 10.5);
  EXPECT_DOUBLE_EQ(m.GetGrossMass().GetValue(), 10.75);
  EXPECT_NEAR(m.GetSampleMass().GetValue(), 0.25, 1e-12) << "net = gross - tare";
}

TEST_F(SmpInfoEditorTest, CancelLeavesTheRecordAsItWas) {
  CTestSample s(Path(), HRX_EDIT);
  bool ok = Edit(s, [&](Ed& d) {
    Retype(d, Ed::IDC_TEXT1, u"changed");
    ui_.Click(d, Mass::IDC_MASS_TYPE_DIFFERENCE);
    Retype(d, Mass::IDC_TARE_MASS, u"9");
    ui_.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(ok);
  const CSampleInformationBase* info = s.GetSampleInfo();
  EXPECT_EQ(info->GetUserText(1), u"Alumina 7");
  EXPECT_EQ(info->GetMass().GetMassType(), CSampleMass::kDirect);
  EXPECT_DOUBLE_EQ(info->GetMass().GetTareMass().GetValue(), 10.0);
  EXPECT_DOUBLE_EQ(info->GetMass().GetSampleMass().GetValue(), 0.2513);
}

TEST_F(SmpInfoEditorTest, CaptionsFollowTheHideFlags) {
  CTestSample s(Path(), HRX_EDIT);
  s.GetSampleInfo()->SetUserTextLabel(2, u"Analyst");
  s.GetSampleInfo()->SetUserTextOption(3, 1);
  s.GetSampleInfo()->SetUserTextOption(4, 0);
  Edit(s, [&](Ed& d) {
    EXPECT_EQ(ui_.Text(d, Ed::IDC_LABEL2), u"Analyst");
    EXPECT_TRUE(ui_.IsVisible(d, Ed::IDC_LABEL2));
    EXPECT_TRUE(ui_.IsVisible(d, Ed::IDC_TEXT2));
    EXPECT_FALSE(ui_.IsVisible(d, Ed::IDC_LABEL3));
    EXPECT_FALSE(ui_.IsVisible(d, Ed::IDC_TEXT3));
    EXPECT_TRUE(ui_.IsVisible(d, Ed::IDC_TEXT4));
    Retype(d, Ed::IDC_TEXT4, u"lot 4711");
    ui_.Click(d, plat::IDOK);
  });
  EXPECT_EQ(s.GetSampleInfo()->GetUserText(4), u"lot 4711") << "the fourth text is stored too";
}

TEST_F(SmpInfoEditorTest, DataKindSwitchAsksTheSampleAndUndoesARefusal) {
  CTestSample s(Path(), HRX_EDIT);
  CSampleInformationBase* info = s.GetSampleInfo();
  s.SetStatus(SAMPLE_STATUS_NEW);
  Ed dlg(nullptr, info);
  ASSERT_TRUE(dlg.Create());
  ui_.Show(dlg);
  // A sample not analysed yet switches without a question; its status follows.
  info->SetDataKind(1);
  dlg.OnDataKindChanged();
  EXPECT_EQ(dlg.GetDataKindCopy(), 1);
  EXPECT_EQ(s.GetStatus(), SAMPLE_STATUS_ENTERED);
  // Now the user is asked; without an event log the question is answered no.
  info->SetDataKind(0);
  dlg.OnDataKindChanged();
  EXPECT_EQ(info->GetDataKind(), 1) << "the record is put back";
  EXPECT_EQ(dlg.GetDataKindCopy(), 1);
  EXPECT_EQ(s.GetStatus(), SAMPLE_STATUS_ENTERED);
  dlg.DestroyWindow();
}

}  // namespace
