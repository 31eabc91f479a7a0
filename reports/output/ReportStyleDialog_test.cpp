#include "reports/output/ReportStyleDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "core/UnitTypes.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportStyles.h"

using plat::testing::UiHarness;

namespace {

struct CCounter : CReportDefaultsNotify {
  void OnDefaultsChanged() override { ++count; }
  int count = 0;
};

class ReportStyleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir.File("reportstyle.dta");
    SetStyleFilePath(CStr(plat::StoredPath(file).c_str()));
    ResetReportStyleDataForTest();
    GetReportStyleData();
  }
  void TearDown() override {
    plat::SetFontDialogScript(nullptr);
    ResetReportStyleDataForTest();
    SetStyleFilePath(CStr());
  }
  NRSDefaults::SReportStyleData& Style() { return GetReportStyleData(); }
  plat::testing::TempDir dir;
  std::string file;
  UiHarness ui;
  CCounter notified;
};

}  // namespace

TEST_F(ReportStyleDialogTest, FontsChangeLiveAndCancelPutsThemBack) {
  Style().styles[2].size = 13;
  Style().styles[2].bold = 1;
  Style().styles[3].italic = 1;
  Style().styles[3].bold = 0;
  const CStr banner = Style().header.bannerText;
  std::u16string styleAsked;
  plat::SetFontDialogScript([&](plat::FontChoice& c, std::u16string_view style) {
    styleAsked = std::u16string(style);
    EXPECT_EQ(c.pixelHeight, 96 * 13 / 100) << "starts from the record's height";
    c.pixelHeight = 16;
    c.weight = 600;
    c.face = u"DejaVu Serif";
    return true;
  });
  CReportStyleDialog dlg(nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    const int before = notified.count;
    // Row 0 edits style 2.
    ui.Click(d, IDC_STYLE_FONT0);
    EXPECT_EQ(u"Bold", styleAsked);
    EXPECT_EQ(17, Style().styles[2].size);
    EXPECT_EQ(0, Style().styles[2].bold) << "weight 600 is not bold";
    EXPECT_EQ(CStr(u"DejaVu Serif"), Style().styles[2].face);
    EXPECT_EQ(u"DejaVu Serif", dlg.GetPreviewFont(0).face);
    EXPECT_GT(notified.count, before) << "open report windows hear of it at once";
    // Row 1 edits style 3: a non-bold italic record opens as "Italic";
    // a cancelled font dialog leaves it and still tells the windows.
    plat::SetFontDialogScript([&](plat::FontChoice&, std::u16string_view style) {
      styleAsked = std::u16string(style);
      return false;
    });
    const int mid = notified.count;
    ui.Click(d, IDC_STYLE_FONT0 + 1);
    EXPECT_EQ(u"Italic", styleAsked);
    EXPECT_EQ(1, Style().styles[3].italic);
    EXPECT_GT(notified.count, mid);

    // The logo switch enables its path, browse button and sizes.
    ASSERT_EQ(plat::BST_CHECKED, ui.Check(d, IDC_STYLE_LOGO_SHOWN));
    ui.Click(d, IDC_STYLE_LOGO_SHOWN);
    for (int id : {IDC_STYLE_LOGO_FILE, IDC_STYLE_LOGO_BROWSE, IDC_STYLE_LOGO_HEIGHT, IDC_STYLE_LOGO_WIDTH})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    EXPECT_FALSE(Style().header.showLogo);
    ui.ClearText(d, IDC_STYLE_TEXT);
    ui.Type(d, IDC_STYLE_TEXT, u"Lab 3");
    ui.Tab();
    EXPECT_EQ(CStr(u"Lab 3"), Style().header.bannerText);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("report-style.png")));
    ui.Click(d, plat::IDCANCEL);
  });
  const int beforeCancel = notified.count;
  dlg.RunModal();
  EXPECT_EQ(13, Style().styles[2].size);
  EXPECT_EQ(1, Style().styles[2].bold);
  EXPECT_TRUE(Style().header.showLogo);
  EXPECT_EQ(banner, Style().header.bannerText);
  EXPECT_GT(notified.count, beforeCancel) << "the restored style is broadcast too";
  EXPECT_FALSE(std::filesystem::exists(file)) << "a cancel writes nothing";
}

TEST_F(ReportStyleDialogTest, AcceptWritesTheStyleFile) {
  CReportStyleDialog dlg(nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, IDC_STYLE_CURVE_WIDTH);
    ui.Type(d, IDC_STYLE_CURVE_WIDTH, u"5");
    ui.Tab();
    // The curve line style combo stores the hatch value of its entry.
    ui.SelectListItem(d, IDC_STYLE_CURVE_STYLE, 2);
    // Minor grid on log y; major grid dotted -> solid.
    ui.Click(d, 1120);
    ui.Click(d, IDC_STYLE_GRID1_STYLE);
    ui.Click(d, plat::IDOK);
  });
  dlg.RunModal();
  ASSERT_TRUE(std::filesystem::exists(file));
  ResetReportStyleDataForTest();
  EXPECT_EQ(5, Style().curveLineWidth);
  EXPECT_EQ(4, Style().curveFill);
  EXPECT_TRUE(Style().grid[7]);
  EXPECT_EQ(2, GetGridLineStyle2(true, false));
  EXPECT_EQ(NRSDefaults::kGridSolid, Style().gridStyle1);
  EXPECT_EQ(1, GetGridLineStyle(false, true));
}

TEST_F(ReportStyleDialogTest, AStyleFileThatCannotBeWrittenIsSaidAndTheDialogCloses) {
  SetStyleFilePath(CStr(plat::StoredPath(dir.File("missing/folder/reportstyle.dta")).c_str()));
  CReportStyleDialog dlg(nullptr);
  ui.AnswerNextMessageBox(plat::IDOK);
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDOK); });
  EXPECT_TRUE(dlg.RunModal());
  bool said = false;
  for (const SLogEntry& e : LogStartupQueue())
    if (e.text == TrimmedCopy(CStr(static_cast<unsigned>(IDS_STYLE_FILE_NOT_WRITTEN)))) said = true;
  std::vector<std::u16string> boxes = ui.TakeMessageBoxTexts();
  for (const auto& t : boxes)
    if (t == TrimmedCopy(CStr(static_cast<unsigned>(IDS_STYLE_FILE_NOT_WRITTEN))).Std()) said = true;
  EXPECT_TRUE(said);
}

TEST(ReportStyleDialogTable, GridControlsAndCurveStyles) {
  // Kind 1 on linear x, log x, linear y, log y, then kind 2 likewise.
  const int ids[] = {1111, 1110, 1119, 1118, 1113, 1112, 1121, 1120};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(i, GridSwitchOfControl(ids[i]));
  EXPECT_EQ(-1, GridSwitchOfControl(1114));
  EXPECT_EQ(1, kStyleRows[8]);
}

TEST_F(ReportStyleDialogTest, LogoSizesAreInchesFromATenthToSevenAndAHalf) {
  CReportStyleDialog dlg(nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    // Three decimals, the graphic-size unit beside each field, labels bound.
    EXPECT_EQ(u"0.250", ui.Text(d, IDC_STYLE_LOGO_HEIGHT));
    EXPECT_EQ(u"2.000", ui.Text(d, IDC_STYLE_LOGO_WIDTH));
    EXPECT_EQ(UT_GraphicSize().GetLabel().Std(), ui.Text(d, IDC_STYLE_LOGO_HEIGHT_UNIT));
    EXPECT_EQ(UT_GraphicSize().GetLabel().Std(), ui.Text(d, IDC_STYLE_LOGO_WIDTH_UNIT));
    struct {
      int id;
      const char16_t* text;
      bool accepted;
    } cases[] = {{IDC_STYLE_LOGO_HEIGHT, u"0", false},      {IDC_STYLE_LOGO_HEIGHT, u"-1", false},
                 {IDC_STYLE_LOGO_WIDTH, u"7.6", false},     {IDC_STYLE_LOGO_HEIGHT, u"0.1", true},
                 {IDC_STYLE_LOGO_WIDTH, u"7.5", true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(CStr(c.text).ToUtf8()));
      ui.ClearText(d, c.id);
      ui.Type(d, c.id, c.text);
      ui.Tab();
      ui.Click(d, plat::IDOK);
      EXPECT_EQ(d.IsEnded(), c.accepted);
      if (d.IsEnded()) return;
      ui.ClearText(d, c.id);
      ui.Type(d, c.id, c.id == IDC_STYLE_LOGO_HEIGHT ? u"0.25" : u"2");
      ui.Tab();
    }
  });
  dlg.RunModal();
  EXPECT_DOUBLE_EQ(0.1, Style().header.logoHeight);
  EXPECT_DOUBLE_EQ(2.0, Style().header.logoWidth);

  // Unticking the logo greys the sizes' labels and units with them.
  CReportStyleDialog again(nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_STYLE_LOGO_SHOWN);
    for (int id : {IDC_STYLE_LOGO_HEIGHT_LABEL, IDC_STYLE_LOGO_HEIGHT_UNIT, IDC_STYLE_LOGO_WIDTH_LABEL,
                   IDC_STYLE_LOGO_WIDTH_UNIT})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, plat::IDCANCEL);
  });
  again.RunModal();
}
