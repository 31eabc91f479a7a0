#include "porosimetry/ui/MaterialEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/ui/NovicePenPropSubEditor.h"

using plat::testing::UiHarness;
using Ed = CMaterialEditor;

namespace {

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 560}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
  void Show(UiHarness& ui) {
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    for (int i = 0; i < 3; ++i) ui.Process();
  }
};

void Retype(UiHarness& ui, plat::Window& page, int id, std::u16string_view text) {
  ui.ClearText(page, id);
  ui.Type(page, id, text);
  ui.Tab();
  ui.Process();
}

}  // namespace

// The known-value boxes unlock their values; a bulk density typed above
// the true density is marked until it is at most the true density.
TEST(MaterialEditor, KnownFlagsUnlockTheirValuesAndTheBulkDensityStaysAtMostTheTrueDensity) {
  Desktop d;
  UiHarness ui;
  CJaxtilMaterialProp material(static_cast<CCoordSubset*>(nullptr));
  material.Reset();
  auto* page = new Ed(&d.frame, &material);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  for (int id : {Ed::IDC_BULK_DENSITY, Ed::IDC_TRUE_DENSITY, Ed::IDC_PARTICLE_DENSITY, Ed::IDC_FACTOR, Ed::IDC_THRESHOLD})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, Ed::IDC_HAS_DENSITIES);
  ui.Click(*page, Ed::IDC_HAS_THRESHOLD);
  ui.Process();
  EXPECT_TRUE(material.HasDensities);
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_BULK_DENSITY));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_THRESHOLD));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_FACTOR));

  Retype(ui, *page, Ed::IDC_TRUE_DENSITY, u"2.5");
  Retype(ui, *page, Ed::IDC_BULK_DENSITY, u"3.5");
  EXPECT_TRUE(page->HasFieldErrors()) << "a bulk density above the true density is marked";
  Retype(ui, *page, Ed::IDC_BULK_DENSITY, u"2.5");
  EXPECT_FALSE(page->HasFieldErrors()) << "the two may be equal";
  EXPECT_DOUBLE_EQ(material.BulkDensity.GetValue(), 2.5);
  EXPECT_TRUE(page->IsModified());
}

// The penetrometer panel says how the blank is corrected, in words, for
// each correction.
TEST(NovicePenPropSubEditor, TheCorrectionTextNamesTheBlankCorrection) {
  CJaxtilPenetrometerProp pen(static_cast<CCoordSubset*>(nullptr));
  pen.Reset();
  struct SCase {
    uint16_t type;
    unsigned word;
  } cases[] = {{0, CNovicePenPropSubEditor::IDS_BLANK_RUN},
               {1, CNovicePenPropSubEditor::IDS_COMPUTED},
               {2, CNovicePenPropSubEditor::IDS_NONE}};
  for (const SCase& c : cases) {
    pen.CorrectionType = c.type;
    const CStr text = CNovicePenPropSubEditor::CorrectionText(pen);
    EXPECT_NE(text.Find(CStr(c.word)), -1) << c.type << " " << text.ToUtf8();
  }
}
