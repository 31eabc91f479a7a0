#include "chemi/static/reports/ui/ChemStatROEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/StatChemModels.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"

// The filler rod is offered on the models that have one: there the check
// box and the diameter carry the family's words and the diameter follows the
// box; elsewhere both are hidden and the stored values stay.
TEST(ChemStatROEditor, FillerRodFieldsFollowTheModel) {
  plat::testing::UiHarness ui;
  plat::testing::TempDir dir;
  const struct {
    const char16_t* model;
    bool offered;
  } cases[] = {{u"Zadoravo Chemi", true}, {u"VorbChemi", false}};
  for (const auto& c : cases) {
    CFileManager::Create(CStr(u"Zadoravo"));
    ResetSubsetOptionsForTests();
    RegisterChemStatModels(CStr(c.model));
    SelectSubsetOptions(CStr(c.model));
    {
      zadtest::PageDesktop desk;
      CChemStatReportOptions options(CFileSpec::FromNative(dir.File("o.RPO")), HRX_EDIT, nullptr);
      options.fillerRodDiameter.SetValue(4.5);
      ASSERT_TRUE(EditChemStatReportOptions(options, &desk.frame));
      desk.Show(ui);
      auto* page = dynamic_cast<CChemStatROEditor*>(desk.frame.GetActivePage());
      ASSERT_TRUE(page);
      for (int id :
           {CChemStatROEditor::IDC_FILLER_ROD, CChemStatROEditor::IDC_DIAMETER, CChemStatROEditor::IDC_DIAMETER_LABEL})
        EXPECT_EQ(ui.IsVisible(*page, id), c.offered) << id;
      EXPECT_EQ(CStr(ui.Text(*page, CChemStatROEditor::IDC_FILLER_ROD)), CStr(u"Filler rod"));
      EXPECT_EQ(CStr(ui.Text(*page, CChemStatROEditor::IDC_DIAMETER)), CStr(u"4.500"));
      if (c.offered) {
        EXPECT_TRUE(ui.IsEnabled(*page, CChemStatROEditor::IDC_DIAMETER));
        ui.Click(*page, CChemStatROEditor::IDC_FILLER_ROD);
        ui.Process();
        EXPECT_EQ(options.fillerRod, 0);
        EXPECT_FALSE(ui.IsEnabled(*page, CChemStatROEditor::IDC_DIAMETER));
        EXPECT_DOUBLE_EQ(options.fillerRodDiameter.GetValue(), 4.5);
      }
    }
    CFileManager::Destroy();
  }
  ResetSubsetOptionsForTests();
}

// The smoothing of the collected isotherms is the options' flag, which the
// analysis data read before reducing: the page's box sets and clears it, on
// every model.
TEST(ChemStatROEditor, SmoothingBoxSetsTheOptionsFlag) {
  plat::testing::UiHarness ui;
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  ResetSubsetOptionsForTests();
  RegisterChemStatModels(CStr(u"VorbChemi"));
  SelectSubsetOptions(CStr(u"VorbChemi"));
  {
    zadtest::PageDesktop desk;
    CChemStatReportOptions options(CFileSpec::FromNative(dir.File("o.RPO")), HRX_EDIT, nullptr);
    ASSERT_FALSE(options.HasExtraFlag());
    ASSERT_TRUE(EditChemStatReportOptions(options, &desk.frame));
    desk.Show(ui);
    auto* page = dynamic_cast<CChemStatROEditor*>(desk.frame.GetActivePage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(ui.IsVisible(*page, CChemStatROEditor::IDC_SMOOTHING));
    EXPECT_TRUE(ui.IsEnabled(*page, CChemStatROEditor::IDC_SMOOTHING));
    ui.Click(*page, CChemStatROEditor::IDC_SMOOTHING);
    ui.Process();
    EXPECT_TRUE(options.HasExtraFlag());
    ui.Click(*page, CChemStatROEditor::IDC_SMOOTHING);
    ui.Process();
    EXPECT_FALSE(options.HasExtraFlag());
  }
  CFileManager::Destroy();
  ResetSubsetOptionsForTests();
}
