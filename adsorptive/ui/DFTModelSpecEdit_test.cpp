#include "adsorptive/ui/DFTModelSpecEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "adsorptive/ModelSpecChangeNotify.h"
#include "adsorptive/ui/DFTRegularizationEdit.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using formstest::Id;

struct Counter : CModelSpecChangeNotify {
  int model = 0, reg = 0, value = 0;
  void OnModelChanged() override { ++model; }
  void OnRegularizationChanged() override { ++reg; }
  void OnRegularizationValueChanged() override { ++value; }
};

void WriteModel(const std::string& path, const CStr& name, double t, int geometry, const char16_t* ads = u"N2") {
  CDFTModelSpecBase b;
  b.Set(0, 1, geometry, t, CStr(ads), name);
  std::ostringstream os(std::ios::binary);
  b.Write(os, 2);
  os << "kernel bytes";
  ASSERT_EQ(plat::WriteFileAtomic(path, os.str()), 0);
}

std::vector<std::u16string> Texts(CQdComboBoxField& c) {
  std::vector<std::u16string> out;
  for (int i = 0; i < c.GetCount(); ++i) out.push_back(c.GetText(i).Std());
  return out;
}

class DFTEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDFTModelList::Instance().Clear();
    WriteModel(dir.File("a.DF2"), CStr(u"N2 slit 77"), 77.3, 0);
    WriteModel(dir.File("b.DF2"), CStr(u"N2 slit 87"), 87.3, 0);
    WriteModel(dir.File("c.DF2"), CStr(u"Ar slit 87"), 87.3, 0, u"Ar");
    WriteModel(dir.File("d.DF2"), CStr(u"N2 cylinder 77"), 77.3, 1);
    ASSERT_TRUE(CDFTModelList::Instance().ScanFolder(CFileSpec::FromNative(dir.Path() + "/").GetFolder()));
  }
  void TearDown() override {
    CDFTModelList::Instance().Clear();
  }
  void Open() {
    ASSERT_TRUE(dlg.Create());
    ui.Show(dlg);
  }
  std::array<int, 4> Ids() const {
    return {Id("IDC_DCT_TYPE"), Id("IDC_DCT_GEOMETRY"), Id("IDC_DCT_GEOMETRY_LABEL"), Id("IDC_DCT_MODEL")};
  }
  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  formstest::FormDialog dlg{Id("IDD_DFT_CHOICE_TEST")};
  Counter counter;
};

TEST_F(DFTEditTest, ModelComboFollowsTheFiltersAndCopiesTheChoice) {
  CDFTModelSpec spec;
  spec.Set(0, 1, 0, 87.3, CStr(u"N2"), CStr(u"N2 slit 87"));
  Open();
  CDFTModelSpecEdit* edit = CreateDFTModelSpecEdit(spec, dlg, Ids(), &counter, true, 7);
  ASSERT_NE(edit, nullptr);
  dlg.InitFields();
  CQdComboBoxField& model = *edit->GetModelCombo();
  // No filter yet: every slit model (in the folder's order), the spec's own selected.
  auto texts = Texts(model);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Ar slit 87", u"N2 slit 77", u"N2 slit 87"}));
  ASSERT_GE(model.GetCurSel(), 0);
  EXPECT_EQ(model.GetText(model.GetCurSel()), u"N2 slit 87");
  // The sample at 77 K with nitrogen.
  edit->SetModelSpec(1, 77.35, CStr(u"n2"));
  EXPECT_EQ(Texts(model), (std::vector<std::u16string>{u"N2 slit 77"}));
  ui.SelectListItem(dlg, Ids()[3], 0);
  EXPECT_EQ(spec.name, u"N2 slit 77");
  EXPECT_DOUBLE_EQ(spec.temperature, 77.3);
  EXPECT_EQ(counter.model, 1);
  // Family 8 keeps the temperature filter: argon at 77 K has no model.
  edit->SetModelSpec(8, 300, CStr(u"Ar"));
  EXPECT_EQ(Texts(model), (std::vector<std::u16string>{CStr(IDS_DFT_NO_MODEL).Std()}));

  // Another geometry: the list is rebuilt for it and the form is modified.
  edit->SetModelSpec(1, 77.35, CStr(u"N2"));
  EXPECT_FALSE(dlg.IsModified());
  ui.SelectListItem(dlg, Ids()[1], 1);
  EXPECT_EQ(spec.geometry, 1);
  EXPECT_EQ(Texts(model), (std::vector<std::u16string>{u"N2 cylinder 77"}));
  // The new geometry's model is shown and taken at once, not a blank box.
  ASSERT_EQ(model.GetCurSel(), 0);
  EXPECT_EQ(spec.name, u"N2 cylinder 77");
  EXPECT_TRUE(dlg.IsModified());
  // And back: the slit model again.
  ui.SelectListItem(dlg, Ids()[1], 0);
  ASSERT_EQ(model.GetCurSel(), 0);
  EXPECT_EQ(spec.name, u"N2 slit 77");
  ui.SelectListItem(dlg, Ids()[1], 1);
  EXPECT_EQ(edit->GetFlag(), 7);

  edit->ShowGeometryChoice(false);
  EXPECT_FALSE(ui.IsVisible(dlg, Ids()[1]));
  EXPECT_FALSE(ui.IsVisible(dlg, Ids()[2]));
  edit->EnableModelChoice(false);
  EXPECT_FALSE(ui.IsEnabled(dlg, Ids()[3]));
  EXPECT_TRUE(ui.IsEnabled(dlg, Ids()[0]));  // the type stays choosable
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
  EXPECT_TRUE(ui.Grab(dlg, plat::testing::UiHarness::OutputPath("dft-choice.png")));
}

TEST_F(DFTEditTest, NoInstalledModelsIsSaidOnce) {
  CDFTModelList::Instance().Clear();
  CDFTModelSpec spec;
  Open();
  ui.AnswerNextMessageBox(plat::IDOK);
  CDFTModelSpecEdit* edit = CreateDFTModelSpecEdit(spec, dlg, Ids(), nullptr, false, 0);
  dlg.InitFields();
  EXPECT_EQ(ui.TakeMessageBoxTexts(), (std::vector<std::u16string>{CDFTModelList::Instance().EmptyListText().Std()}));
  EXPECT_EQ(Texts(*edit->GetModelCombo()), (std::vector<std::u16string>{CStr(IDS_DFT_NO_MODEL).Std()}));
  ui.SelectListItem(dlg, Ids()[3], 0);
  EXPECT_TRUE(spec.name.IsEmpty());  // the placeholder copies nothing
}

TEST_F(DFTEditTest, RegularizationChoiceUserValueAndLargestCheck) {
  CDFTRegularization reg;
  reg.selection = 3;
  Open();
  CDFTRegularizationEdit* edit = CreateDFTRegularizationEdit(reg, dlg, &counter, true);
  ASSERT_NE(edit, nullptr);
  dlg.InitFields();
  CQdComboBoxField& combo = *edit->GetChoiceCombo();
  EXPECT_EQ(combo.GetCount(), 16);
  EXPECT_EQ(combo.GetCurSel(), 3);
  EXPECT_EQ(combo.GetText(15), CStr(IDS_DFT_REG_LAST_CHOICE));
  EXPECT_FALSE(ui.IsEnabled(dlg, IDC_DFT_REG_VALUE));

  ui.SelectListItem(dlg, IDC_DFT_REG_CHOICE, 14);
  EXPECT_EQ(reg.selection, 14);
  EXPECT_TRUE(ui.IsEnabled(dlg, IDC_DFT_REG_VALUE));
  EXPECT_EQ(counter.reg, 1);
  EXPECT_TRUE(dlg.IsModified());
  // The user's value shows in choice 14's text at once.
  ui.ClearText(dlg, IDC_DFT_REG_VALUE);
  ui.Type(dlg, IDC_DFT_REG_VALUE, u"0.25");
  EXPECT_DOUBLE_EQ(reg.params[14].GetValue(), 0.25);
  EXPECT_GE(counter.value, 1);
  EXPECT_NE(combo.GetText(14).Find(CStr(u"0.25")), -1) << combo.GetText(14).ToUtf8();

  // The "largest" check stands for choice 15, and back to 14 when cleared.
  ui.Click(dlg, IDC_DFT_REG_LAST);
  EXPECT_EQ(reg.selection, 15);
  EXPECT_FALSE(ui.IsEnabled(dlg, IDC_DFT_REG_VALUE));
  ui.Click(dlg, IDC_DFT_REG_LAST);
  EXPECT_EQ(reg.selection, 14);
  edit->SetSelection(2);
  EXPECT_EQ(reg.selection, 2);
  EXPECT_EQ(ui.Check(dlg, IDC_DFT_REG_LAST), 0);
  edit->SetSelection(16);  // ignored
  EXPECT_EQ(reg.selection, 2);
  // The flag box edits the record's flag and tells the target.
  const int models = counter.model;
  const uint16_t flag = reg.flag;
  ui.Click(dlg, IDC_DFT_REG_FLAG);
  EXPECT_NE(reg.flag, flag);
  EXPECT_EQ(counter.model, models + 1);
}

}  // namespace
