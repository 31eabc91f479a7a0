#include "gasads/ui/FreeSpaceOptionsEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsFreespaceEditor;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 500}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

TEST(FreeSpaceOptionsEditor, EachTypeEnablesItsOwnSettings) {
  UiHarness ui;
  struct SCase {
    int templ;
    std::vector<std::pair<int, bool>> options;
    uint16_t stored, type;
    bool outgas;
    std::vector<int> enabled, disabled;
  } cases[] = {
      // No button of the five-button form for type 6: it becomes 0.
      {Ed::IDD_FREESPACE, {}, 6, 0, false, {Ed::IDC_EVACUATION, Ed::IDC_TYPE0_OPTION, Ed::IDC_OUTGAS},
       {Ed::IDC_VOLUME1, Ed::IDC_VOLUME2, Ed::IDC_OUTGAS_DURATION}},
      {Ed::IDD_FREESPACE, {}, 0, 0, true, {Ed::IDC_OUTGAS_DURATION}, {Ed::IDC_VOLUME1}},
      {Ed::IDD_FREESPACE, {}, 2, 2, false, {Ed::IDC_VOLUME1, Ed::IDC_VOLUME2},
       {Ed::IDC_EVACUATION, Ed::IDC_TYPE0_OPTION, Ed::IDC_OUTGAS}},
      {Ed::IDD_FREESPACE, {}, 4, 4, false, {}, {Ed::IDC_VOLUME1, Ed::IDC_EVACUATION}},
      {Ed::IDD_FREESPACE_1042, {{1042, true}}, 7, 7, false, {}, {Ed::IDC_TYPE1_VOLUME1, Ed::IDC_VOLUME1}},
      {Ed::IDD_FREESPACE_1042, {{1042, true}}, 1, 1, false,
       {Ed::IDC_TYPE1_VOLUME1, Ed::IDC_TYPE1_VOLUME2, Ed::IDC_TYPE1_EVACUATION}, {Ed::IDC_VOLUME1, Ed::IDC_EVACUATION}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templ << " type " << c.stored);
    Desktop d;
    CRecord rec(c.options);
    CGasAdsFreespace fs(&rec);
    fs.FreeSpaceType = c.stored;
    fs.OutgasEnabled = c.outgas;
    auto* page = new Ed(c.templ, &fs, &d.frame, CFileSpec());
    ui.Process();
    EXPECT_EQ(c.type, fs.FreeSpaceType);
    EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Ed::IDC_TYPE_FIRST + c.type));
    for (int id : c.enabled) EXPECT_TRUE(ui.IsEnabled(*page, id)) << id;
    for (int id : c.disabled) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
    EXPECT_EQ(7, page->GetStatusMask());
  }
}

TEST(FreeSpaceOptionsEditor, NarrowModelsEditTheSecondVolumeAsAFactor) {
  UiHarness ui;
  struct SCase {
    double stored, shown;
  } cases[] = {{45.0, 0.0}, {-10.0, -10.0}, {9.5, 9.5}};
  for (const auto& c : cases) {
    Desktop d;
    CRecord rec({{1031, true}, {8206, true}});
    CGasAdsFreespace fs(&rec);
    fs.FreespaceVolume2 = DFreespaceVolume(c.stored);
    auto* page = new Ed(Ed::IDD_FREESPACE_1031, &fs, &d.frame, CFileSpec());
    EXPECT_EQ(c.shown, fs.FreespaceVolume2.GetValue()) << c.stored;
    EXPECT_EQ(5, page->GetStatusMask());
  }
}

// The factor is a bare number: no volume unit beside it and none of the
// volume's format, so what is typed is what is stored.
TEST(FreeSpaceOptionsEditor, TheFactorIsEditedAsABareNumber) {
  UiHarness ui;
  Desktop d;
  CRecord rec({{1031, true}});
  CGasAdsFreespace fs(&rec);
  fs.FreeSpaceType = 2;
  fs.FreespaceVolume2 = DFreespaceVolume(1.25);
  auto* page = new Ed(Ed::IDD_FREESPACE_1031, &fs, &d.frame, CFileSpec());
  ui.Process();
  auto* field = dynamic_cast<CQdNumericEditField<double>*>(page->FindField(Ed::IDC_VOLUME2));
  ASSERT_NE(nullptr, field);
  EXPECT_TRUE(field->GetFormat().units == NoUnits());
  EXPECT_EQ(8, field->GetFormat().editSpec.width);
  EXPECT_EQ(4, field->GetFormat().editSpec.decimals);
  EXPECT_EQ(u"1.2500", ui.Text(*page, Ed::IDC_VOLUME2));
  if (ui.Has(*page, Ed::IDC_VOLUME2_UNIT)) EXPECT_EQ(u"", ui.Text(*page, Ed::IDC_VOLUME2_UNIT));
  ui.ClearText(*page, Ed::IDC_VOLUME2);
  ui.Type(*page, Ed::IDC_VOLUME2, u"-7.5");
  EXPECT_TRUE(field->Save());
  EXPECT_DOUBLE_EQ(-7.5, fs.FreespaceVolume2.GetValue());
  ui.ClearText(*page, Ed::IDC_VOLUME2);
  ui.Type(*page, Ed::IDC_VOLUME2, u"11");
  EXPECT_NE(0, field->Validate());
  EXPECT_DOUBLE_EQ(-7.5, fs.FreespaceVolume2.GetValue());
}

}  // namespace
