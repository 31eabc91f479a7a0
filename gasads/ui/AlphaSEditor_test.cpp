#include "gasads/ui/AlphaSEditor.h"

#include <gtest/gtest.h>

#include "core/AdsorptionQuantities.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/AlsFile.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "core/Log.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

struct ChooserScope {
  explicit ChooserScope(CAlphaSBaseEditor::FileChooser c) { CAlphaSBaseEditor::SetFileChooserForTests(std::move(c)); }
  ~ChooserScope() { CAlphaSBaseEditor::SetFileChooserForTests({}); }
};

// The messages shown since the last call.
struct ShownMessages {
  ShownMessages() {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
  }
  ~ShownMessages() { ResetLogFrontEndForTests(); }
  bool TakeContaining(const std::string& part) {
    bool found = false;
    for (const auto& m : *log.shown) found = found || m.text.find(part) != std::string::npos;
    log.shown->clear();
    return found;
  }
  size_t Take() {
    const size_t n = log.shown->size();
    log.shown->clear();
    return n;
  }
  seltest::SLogHandles log;
};

}  // namespace

// The plot box opens its sub-options, each automatic scale closes its
// manual range; each range pair warns (yellow) while its minimum lies above
// its maximum.
TEST(AlphaSDlg, EnableRulesAndMinMaxPairs) {
  plat::EnsureGuiApplication();
  CAlphaSReportType report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  report.graphFlag = 1;
  report.plot.SetFlag(kPlotAutoX, 1);
  report.plot.SetFlag(kPlotAutoY, 0);
  report.referenceArea = 7.25;
  UiHarness ui;
  CAlphaSDlg dlg(nullptr, report);
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ran = true;
    ui.Show(d);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ALS_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ALS_X_MAX));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ALS_Y_MIN));
    EXPECT_TRUE(ui.Has(d, IDC_ALS_RANGE_LOW)) << "the options template holds the range";
    ui.Click(d, IDC_ALS_PLOT);
    for (int id : {IDC_ALS_OVERLAY, IDC_ALS_AUTO_X, IDC_ALS_AUTO_Y, IDC_ALS_X_MIN, IDC_ALS_X_MAX, IDC_ALS_Y_MIN,
                   IDC_ALS_Y_MAX})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, IDC_ALS_PLOT);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ALS_OVERLAY));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ALS_X_MIN)) << "automatic x still closes the x range";
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ALS_Y_MAX));
    ui.Click(d, IDC_ALS_AUTO_X);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ALS_X_MIN));
    ui.Click(d, IDC_ALS_AUTO_Y);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ALS_Y_MIN));
    ui.Click(d, IDC_ALS_AUTO_Y);

    const struct {
      int lo, hi;
      const char16_t *low, *high;
    } pairs[] = {{IDC_ALS_X_MIN, IDC_ALS_X_MAX, u"5", u"2"},
                 {IDC_ALS_Y_MIN, IDC_ALS_Y_MAX, u"50", u"10"},
                 {IDC_ALS_RANGE_LOW, IDC_ALS_RANGE_HIGH, u"0.9", u"0.5"}};
    for (const auto& p : pairs) {
      SCOPED_TRACE(p.lo);
      ui.ClearText(d, p.hi);
      ui.Type(d, p.hi, p.high);
      ui.ClearText(d, p.lo);
      ui.Type(d, p.lo, p.low);
      EXPECT_EQ(ui.Background(d, p.lo), plat::Rgb(255, 255, 0)) << CStr(ui.Text(d, p.lo)).ToUtf8();
      ui.ClearText(d, p.lo);
      ui.Type(d, p.lo, u"0.1");
      EXPECT_NE(ui.Background(d, p.lo), plat::Rgb(255, 255, 0));
    }
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("alphas-options.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  ASSERT_TRUE(ran);
  EXPECT_EQ(report.plot.GetFlag(kPlotAutoX), 0);
  EXPECT_DOUBLE_EQ(report.lowerLimit, 0.1);
  EXPECT_DOUBLE_EQ(report.upperLimit, 0.5);
  EXPECT_DOUBLE_EQ(report.referenceArea, 7.25) << "an area not typed over stays";
}

// Open reads the chosen *.ALS into the grid, the area field, the name
// static and the report; a file that cannot be opened is shown and changes
// nothing; Save writes what the grid holds; Cancel puts the options back.
TEST(AlphaSDlg, OpenAndSaveTheReferenceFile) {
  plat::EnsureGuiApplication();
  plat::testing::TempDir dir;
  const std::string source = dir.File("REF.ALS");
  ASSERT_EQ(plat::WriteFileAtomic(source, "Area=12.5\t3.25\r\n0.1\t0.5\r\n0.2\t0.75\r\n0.4\t1\r\n"), 0);
  CAlphaSReportType report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  std::string next = dir.File("MISSING.ALS");
  int saves = 0;
  ChooserScope scope([&](bool save, CFileSpec& file) {
    if (save) ++saves;
    file = CFileSpec::FromNative(next);
    return true;
  });
  ShownMessages shown;
  UiHarness ui;
  CAlphaSDlg dlg(nullptr, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    ui.Click(d, IDC_ALS_OPEN);
    EXPECT_TRUE(shown.TakeContaining("MISSING.ALS"));
    EXPECT_EQ(report.reference.size(), 1u) << "the minimum point an empty table gets";

    next = source;
    ui.Click(d, IDC_ALS_OPEN);
    EXPECT_EQ(shown.Take(), 0u);
    ASSERT_EQ(report.reference.size(), 3u);
    EXPECT_DOUBLE_EQ(report.reference[1].y, 0.75) << "the file's alpha-s values as they stand";
    EXPECT_DOUBLE_EQ(report.referenceArea, 12.5);
    EXPECT_DOUBLE_EQ(report.referenceAmount04, 3.25) << "the file's n(0.4) is the reference's";
    EXPECT_DOUBLE_EQ(report.GetReferenceAmountAt04(), 3.25);
    EXPECT_EQ(CStr(ui.Text(d, IDC_ALS_AREA)).Trim().ToUtf8(), "12.5000");
    // Shown in the user's quantity unit, as the area beside it is in its own.
    EXPECT_EQ(CStr(ui.Text(d, IDC_ALS_AMOUNT04)).Trim().ToUtf8(), CStr(VolumeAdsFmt().Format(3.25)).Trim().ToUtf8());
    EXPECT_NE(CStr(ui.Text(d, IDC_ALS_NAME)).ToUtf8().find("REF.ALS"), std::string::npos);

    next = dir.File("OUT.ALS");
    ui.Click(d, IDC_ALS_SAVE);
    EXPECT_EQ(saves, 1);
    NAlsFile::SReference back;
    ASSERT_EQ(NAlsFile::Read(next, back), NAlsFile::EResult::kOk);
    EXPECT_EQ(back.points.size(), 3u);
    EXPECT_DOUBLE_EQ(back.area, 12.5);
    EXPECT_DOUBLE_EQ(back.amountAt04, 3.25) << "the normalised values keep what they were divided by";

    // A write that fails is shown; the name stays the file last read.
    next = dir.File("no/folder/OUT.ALS");
    ui.Click(d, IDC_ALS_SAVE);
    EXPECT_TRUE(shown.TakeContaining("could not be written"));
    EXPECT_EQ(CStr(ui.Text(d, IDC_ALS_NAME)).ToUtf8().find("no/folder"), std::string::npos);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(report.reference.size(), 1u) << "Cancel restores the table";
  EXPECT_DOUBLE_EQ(report.referenceArea, 0);
  EXPECT_DOUBLE_EQ(report.GetReferenceAmountAt04(), 0) << "and the n(0.4) that came with the file";
}
