#include "chemi/static/ui/ChemStatConditionsEditor.h"

#include <gtest/gtest.h>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

// The pages of a conditions record nested in a record of the given model
// options, in a document window on the offscreen platform.
class ChemStatConditionsPages : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
  }
  void TearDown() override {
    container.reset();
    cond.reset();
    owner.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    anlcondtest::CRecordTest::TearDown();
  }
  CChemStatDosingEditor* OpenDosing(const anlcondtest::Options& options) {
    owner = Owner(options);
    cond = std::make_unique<CAnalysisConditions>(owner.get());
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      dosing = new CChemStatDosingEditor(*cond, &c, owner->GetFileSpec());
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    if (!container->Create({0, 0, 760, 640}, &main)) return nullptr;
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return dosing;
  }
  bool Shown(int id) const {
    plat::Window* w = dosing ? dosing->GetDlgItem(id) : nullptr;
    return w && w->IsWindowVisible();
  }

  plat::testing::UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CAnalysisConditions> cond;
  std::unique_ptr<CDocumentContainer> container;
  CChemStatDosingEditor* dosing = nullptr;
};

}  // namespace

// The dosing page by model group: the template and the fields each group
// records; a value tied to its switch is usable only while it is ticked.
TEST_F(ChemStatConditionsPages, DosingPageOfEachModelGroup) {
  struct {
    anlcondtest::Options options;
    int templateId;
    std::vector<int> shown, absent;
  } cases[] = {
      {{}, CChemStatDosingEditor::IDD_PLAIN, {11627, 11632}, {140, 148}},
      {{{4098, true}}, CChemStatDosingEditor::IDD_INCREMENT, {11627, 140, 141, 144, 145}, {148}},
      {{{4102, true}}, CChemStatDosingEditor::IDD_DELAY, {11627, 144, 145, 148}, {140}},
      {{{4102, true}, {4103, true}}, CChemStatDosingEditor::IDD_DELAY, {144, 11641, 11644}, {140}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    TearDown();
    SetUp();
    CChemStatDosingEditor* page = OpenDosing(c.options);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CChemStatDosingEditor::TemplateFor(*cond), c.templateId);
    for (int id : c.shown) EXPECT_TRUE(Shown(id)) << id;
    for (int id : c.absent) EXPECT_FALSE(Shown(id)) << id;
    if (plat::Window* dose = page->GetDlgItem(CChemStatDosingEditor::IDC_DOSE)) {
      // Low-pressure dosing is off in a new record.
      EXPECT_FALSE(dose->IsWindowEnabled());
    }
  }
}

// A sample being analysed (status 2) leaves the fields usable only on the
// models that keep them so (option 4109: mask 5); status 4 takes them on
// every model.
TEST_F(ChemStatConditionsPages, StatusMasksFollowTheModel) {
  struct {
    anlcondtest::Options options;
    unsigned status;
    bool enabled;
  } cases[] = {
      {{{4109, true}}, 2, true}, {{}, 2, false}, {{{4109, true}}, 4, false}, {{}, 4, false}, {{}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.options.size());
    TearDown();
    SetUp();
    CChemStatDosingEditor* page = OpenDosing(c.options);
    ASSERT_NE(page, nullptr);
    page->ApplySampleStatus(static_cast<SampleStatus>(c.status), false);
    for (int id : {CChemStatDosingEditor::IDC_ABS_TOLERANCE, CChemStatDosingEditor::IDC_REL_TOLERANCE}) {
      plat::Window* w = page->GetDlgItem(id);
      ASSERT_NE(w, nullptr) << id;
      EXPECT_EQ(w->IsWindowEnabled(), c.enabled) << id;
    }
  }
}
