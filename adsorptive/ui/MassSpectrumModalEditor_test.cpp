#include "adsorptive/ui/MassSpectrumModalEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "documents/HrxHub.h"
#include "forms/ShortGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

TEST(MassSpectrumDialog, ShowsEveryPeakReadOnly) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  UiHarness ui;
  CAdsorptiveDataSubset record;
  record.SetMnemonic(CStr(u"CO2"));
  SAdsorptiveData& d = record.Data();
  d.massSpectrumMZ = {IMSMZRatio(44), IMSMZRatio(28), IMSMZRatio(16), IMSMZRatio(12)};
  d.massSpectrumIntensity = {IMSIntensity(9999), IMSIntensity(1140), IMSIntensity(960)};  // one short
  const SAdsorptiveData before = d;
  bool checked = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    auto* editor = dynamic_cast<CMassSpectrumModalEditor*>(&dlg);
    CMassSpectrumTable* t = editor ? editor->GetTable() : nullptr;
    if (!t) {
      ADD_FAILURE() << "no spectrum table";
      ui.Click(dlg, plat::IDCANCEL);
      return;
    }
    EXPECT_EQ(t->GetDataRowCount(), 4);
    EXPECT_EQ(t->GetCellText(0, 0), u"44");
    EXPECT_EQ(t->GetCellText(0, 1), u"9999");
    EXPECT_EQ(t->GetCellText(2, 0), u"16");
    EXPECT_EQ(t->GetCellText(2, 1), u"960");
    EXPECT_TRUE(t->GetCellText(3, 1).IsEmpty());
    // Signed 16-bit cells, none marked: every stored value is in its range.
    EXPECT_NE(dynamic_cast<CQdShortGridCell*>(t->GetGrid()->GetProgramCell(1, 1)), nullptr);
    EXPECT_FALSE(t->GetGrid()->HasError());
    EXPECT_NE(std::u16string(dlg.GetWindowText()).find(u"CO2"), std::u16string::npos);
    EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("mass-spectrum-dialog.png")));
    checked = true;
    ui.Click(dlg, plat::IDOK);
    if (dlg.IsWindowVisible()) {
      ADD_FAILURE() << "OK did not close the dialog";
      ui.Click(dlg, plat::IDCANCEL);
    }
  });
  EXPECT_TRUE(ShowMassSpectrum(&main, record));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_TRUE(record.Data() == before);  // nothing changes
  plat::SetMainWindow(nullptr);
}

}  // namespace
