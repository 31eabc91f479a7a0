#include "adsorptive/ui/InterchangeCommands.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/StandardAdsorptives.h"
#include "documents/HrxHub.h"
#include "forms/QdFormDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/Digest.h"

using plat::testing::UiHarness;

namespace {

TEST(InterchangeCommands, RefusalAndExportShownInTheModelessDialog) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  UiHarness ui;
  plat::testing::TempDir dir;
  CAdsorptiveDataSubset record;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"N2"), record.Data()));
  const SAdsorptiveData before = record.Data();

  // A file whose version is wrong: refused, shown, record unchanged.
  const std::string salt = "Test-salt-0000000000";
  const std::string json = "{\"name\":\"x\",\"mnemonic\":\"x\",\"version\":\"7\",\"correct FS\":true,\"dosing\":{}}";
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("v7.FPI"), NSecurity::DigestText(salt + json) + "\n" + json), 0);
  CQdPostErrorDlg* shown = nullptr;
  EXPECT_FALSE(ImportInterchange(&main, record, CFileSpec::FromNative(dir.File("v7.FPI")), salt, true, &shown));
  ASSERT_TRUE(shown);
  ui.Process();
  EXPECT_NE(ui.Text(*shown, CQdPostErrorDlg::kMessageId).find(u"\"7\""), std::u16string::npos);
  EXPECT_TRUE(ui.Grab(*shown, UiHarness::OutputPath("fpi-refused.png")));
  ui.Click(*shown, plat::IDOK);
  ui.Process();
  EXPECT_TRUE(record.Data() == before);

  // A written export shows nothing.
  shown = reinterpret_cast<CQdPostErrorDlg*>(&main);
  EXPECT_TRUE(ExportInterchange(&main, record, CFileSpec::FromNative(dir.File("out.FPI")), &shown));
  EXPECT_EQ(shown, nullptr);
  std::string written;
  EXPECT_EQ(plat::ReadFile(dir.File("out.FPI"), written), 0);
  EXPECT_FALSE(written.empty());
  plat::SetMainWindow(nullptr);
}

}  // namespace
