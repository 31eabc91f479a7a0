// The start-up of the program object with the gas-adsorption report list:
// a report type that cannot be set up stops it, with the message that names
// the type.
#include <gtest/gtest.h>

#include "app/FamilyServices.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

bool Shown(const std::vector<std::string>& boxes, const CStr& text) {
  for (const auto& b : boxes)
    if (b.find(text.ToUtf8()) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(GasAdsReportStartUp, APrototypeThatCannotBeCreatedStopsTheStartUpWithItsName) {
  apptest::CAppSandbox box;
  plat::testing::UiHarness ui;
  ResetFamilyServicesForTests();
  std::vector<SGasAdsReportRow> rows = GasAdsReportRows();
  rows[6].make = [](const CFileSpec&, EHrxState) -> CReportTypeBase* { return nullptr; };  // the t-plot
  FamilyServices().registerGasAdsReportTypes = [&rows](CFileSubsystem& files) {
    return RegisterGasAdsReportTypes(files, rows, GasAdsPrototypeFile());
  };
  {
    CRizadevoApp app;
    EXPECT_EQ(0, app.InitInstance());
    app.ExitInstance();
  }
  const CStr named(FormatFromStringId(IDS_GASADS_PROTOTYPE_FAILED) % CStr(5607u).ToWide());
  EXPECT_TRUE(Shown(box.boxes, named) || [&] {
    for (const SLogEntry& e : LogStartupQueue())
      if (e.text == named) return true;
    return false;
  }()) << named.ToUtf8();
  EXPECT_TRUE(Shown(box.boxes, CStr(1559u)));
  ResetFamilyServicesForTests();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
}
