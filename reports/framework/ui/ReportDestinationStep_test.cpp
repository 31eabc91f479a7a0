#include "reports/framework/ui/ReportDestinationStep.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ui/ReportFrameworkUi.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

using plat::testing::UiHarness;

TEST(ReportDestinationStep, TheSelectorCompletesItsDestination) {
  InstallReportFrameworkUi();
  SetPdfLibraryCheck([] { return true; });
  SFileSelectParams params = GetFileSelectParams(7);
  params.showDestination = 1;
  params.destinationPattern = CStr(u"*.RPT");
  CFileSelector sel(params, CStr(u"C:\\data\\*.SMP"), nullptr, 0);
  CReportDest* dest = GetSelectorReportDest(sel);
  ASSERT_NE(nullptr, dest);
  dest->kind = CReportDest::kFile;
  UiHarness ui;
  // Cancelled: the working destination is as before.
  const CReportDest before(*dest);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, 1360);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(sel.GetDestinationStep()->Run(sel, CFileSpec(CStr(u"C:\\out\\one.SMP")), false));
  EXPECT_TRUE(*dest == before);
  // Several files: accepted with the stem "*".
  plat::testing::TempDir dir;
  const CStr folder(plat::StoredPath(dir.File("")).c_str());
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, CReportDestSubEditor::IDC_FILE_NAME));
    ui.Click(d, plat::IDOK);
  });
  CFileSpec several(folder);
  several.SetFileName(CStr(u"Reports.SMP"));
  EXPECT_TRUE(sel.GetDestinationStep()->Run(sel, several, true));
  EXPECT_EQ(CStr(u"*"), dest->GetFileSpec().GetStem());
  EXPECT_EQ(several.GetFolder(), dest->GetFileSpec().GetFolder());
  // The next selector of the kind starts in the folder accepted last, with
  // its kind, wherever the chosen file is.
  {
    CFileSelector next(params, CStr(u"C:\\data\\*.SMP"), nullptr, 0);
    CReportDest* nextDest = GetSelectorReportDest(next);
    ASSERT_NE(nullptr, nextDest);
    EXPECT_EQ(CReportDest::kFile, nextDest->kind);
    ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDOK); });
    EXPECT_TRUE(next.GetDestinationStep()->Run(next, CFileSpec(CStr(u"C:\\out\\one.SMP")), false));
    EXPECT_EQ(several.GetFolder(), nextDest->GetFileSpec().GetFolder());
    EXPECT_EQ(CStr(u"one"), nextDest->GetFileSpec().GetStem());
  }

  // Kind 9: the export destination, whose types begin with each file's own.
  SFileSelectParams exportParams = GetFileSelectParams(9);
  exportParams.showDestination = 1;
  CFileSelector exporter(exportParams, CStr(u"C:\\data\\*.SMP"), nullptr, 0);
  std::u16string first;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* combo = dynamic_cast<plat::ComboBox*>(d.GetDlgItem(1448));
    ASSERT_NE(nullptr, combo);
    first = combo->GetLBText(0);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(exporter.GetDestinationStep()->Run(exporter, CFileSpec(CStr(u"C:\\out\\x.SMP")), false));
  EXPECT_EQ(CStr(1809u).Std(), first);
  SetPdfLibraryCheck(nullptr);
  CFileSelector::SetDestinationStepFactory(nullptr);
}
