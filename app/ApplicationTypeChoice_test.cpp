// The family choice: one icon button per document type, captioned and
// pictured after the type's family, on Qt's offscreen platform.
#include "app/ApplicationTypeChoice.h"

#include <gtest/gtest.h>

#include "app/RizadevoApp.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Styles.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// The families of the types come from the application names and the model list.
class CFamilies {
 public:
  CFamilies() {
    const std::pair<uint16_t, const char16_t*> names[] = {{300, u"Zadoravo"}, {501, u"Zadoravo Chemi"},
        {625, u"Zadoravo Hg Porosimetry"}, {901, u"Zadoravo Dynamic Chemi"}, {1401, u"Zadoravo Pycnometry"},
        {650, u"Zadoravo Particle Sizing"}};
    for (const auto& [id, name] : names) CFileManager::Get()->RegisterAppName(id, CStr(name));
    for (const SFileKind& k : CRizadevoApp::InstrumentModelList()) files_.RegisterFileKind(k);
  }
  ~CFamilies() { g_pFileSubsystem = nullptr; }

 private:
  CFileSubsystem files_{u"Zadoravo"};
};

plat::Button* ButtonOf(UiHarness& ui, plat::Dialog& d, int id) { return dynamic_cast<plat::Button*>(ui.Control(d, id)); }

}  // namespace

TEST(ApplicationTypeChoice, OneIconButtonPerTypeAndAClickChoosesIt) {
  UiHarness ui;
  CFamilies families;
  const std::vector<uint16_t> six{300, 501, 625, 901, 1401, 650};
  // type, caption, icon
  const std::tuple<uint16_t, unsigned, int> expected[] = {{300, 3104, 201}, {501, 3105, 202}, {625, 3106, 210},
                                                          {901, 3107, 219}, {1401, 3108, 221}, {650, 3109, 220}};
  plat::Size templateSize;
  ASSERT_TRUE(plat::GetDialogTemplateSize(CApplicationTypeChoice::IDD, templateSize));
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"Choose the default sample to edit");
    EXPECT_EQ(d.GetClientRect().Height(), templateSize.cy) << "six rows fill the template unchanged";
    for (int i = 0; i < 6; ++i) {
      const auto& [type, caption, icon] = expected[i];
      const int id = CApplicationTypeChoice::IDC_FIRST_CHOICE + i;
      plat::Button* b = ButtonOf(ui, d, id);
      ASSERT_NE(b, nullptr) << type;
      EXPECT_TRUE(ui.IsVisible(d, id)) << type;
      EXPECT_EQ(ui.Text(d, id), CStr(caption).Std()) << type;
      EXPECT_EQ(b->GetImage().GetResourceId(), icon) << type;
      EXPECT_FALSE(b->GetImage().IsNull()) << type;
      EXPECT_EQ(b->GetStyle() & plat::BS_CENTER, plat::BS_LEFT) << type;
      EXPECT_GT(b->MeasureText(u"Gas adsorption"), d.MeasureText(u"Gas adsorption")) << "the larger button font";
    }
    // The title is read whole, and Cancel stands below the rows.
    EXPECT_GT(d.GetClientRect().Width(), d.MeasureText(d.GetWindowText()));
    EXPECT_TRUE(ui.IsVisible(d, plat::IDCANCEL));
    EXPECT_GE(d.GetDlgItem(plat::IDCANCEL)->GetWindowRect().top, d.GetDlgItem(105)->GetWindowRect().bottom);
    EXPECT_LE(d.GetDlgItem(plat::IDCANCEL)->GetWindowRect().right, d.GetClientRect().right);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("family-choice.png")));
    ui.Click(d, 102);
  });
  EXPECT_EQ(CApplicationTypeChoice::Choose(six, u"Choose the default sample to edit"), 625);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(ApplicationTypeChoice, FewerTypesShrinkTheDialogToTheirRows) {
  UiHarness ui;
  CFamilies families;
  plat::Size templateSize;
  ASSERT_TRUE(plat::GetDialogTemplateSize(CApplicationTypeChoice::IDD, templateSize));
  for (const std::vector<uint16_t>& types : {std::vector<uint16_t>{501}, std::vector<uint16_t>{300, 625, 650}}) {
    const int count = static_cast<int>(types.size());
    ui.OnNextModal([&](plat::Dialog& d) {
      const int row = d.GetDlgItem(101)->GetWindowRect().top - d.GetDlgItem(100)->GetWindowRect().top;
      EXPECT_EQ(d.GetClientRect().Height(), templateSize.cy - (6 - count) * row) << count;
      // Cancel follows the last row.
      const plat::Rect cancel = d.GetDlgItem(plat::IDCANCEL)->GetWindowRect();
      EXPECT_TRUE(ui.IsVisible(d, plat::IDCANCEL));
      EXPECT_GE(cancel.top, d.GetDlgItem(100 + count - 1)->GetWindowRect().bottom);
      EXPECT_LE(cancel.bottom, d.GetClientRect().bottom);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(ui.IsVisible(d, 100 + i), i < count) << count << " " << i;
      EXPECT_TRUE(ui.IsVisible(d, 100 + count - 1));
      if (count == 1) ui.Grab(d, UiHarness::OutputPath("family-choice-one.png"));
      ui.Click(d, 100 + count - 1);
    });
    EXPECT_EQ(CApplicationTypeChoice::Choose(types, CStr()), types.back());
  }
}

TEST(ApplicationTypeChoice, ATypeOfNoListedFamilyHasAnEmptyButtonThatStillChoosesIt) {
  UiHarness ui;
  CFamilies families;
  // Breakthrough (family 8) has no row of the choice.
  CFileManager::Get()->RegisterAppName(907, CStr(u"Breakthrough"));
  const std::vector<uint16_t> types{907, 501};
  ui.OnNextModal([&](plat::Dialog& d) {
    plat::Button* b = ButtonOf(ui, d, 100);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ui.Text(d, 100).empty());
    EXPECT_TRUE(b->GetImage().IsNull());
    EXPECT_EQ(ButtonOf(ui, d, 101)->GetImage().GetResourceId(), 202);
    ui.Click(d, 100);
  });
  EXPECT_EQ(CApplicationTypeChoice::Choose(types, CStr()), 907);
}

TEST(ApplicationTypeChoice, CancellingChoosesNothingEvenWithAButtonFocused) {
  UiHarness ui;
  CFamilies families;
  const std::vector<uint16_t> six{300, 501, 625, 901, 1401, 650};
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Focus(d, 103);
    ASSERT_TRUE(ui.HasFocus(d, 103));
    ui.SendKeys(plat::VK_ESCAPE);
  });
  EXPECT_EQ(CApplicationTypeChoice::Choose(six, CStr()), 0);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(ApplicationTypeChoice, TheCancelButtonChoosesNothing) {
  UiHarness ui;
  CFamilies families;
  const std::vector<uint16_t> two{300, 501};
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDCANCEL); });
  EXPECT_EQ(CApplicationTypeChoice::Choose(two, CStr(u"Choose the default sample to edit")), 0);
  EXPECT_TRUE(ui.Unscripted().empty());
}
