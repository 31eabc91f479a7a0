// The program's adsorptive files in a new installation, and an "*.ADP" file
// opened with File > Open as its adsorptive record.
#include <gtest/gtest.h>

#include "app/testing/AppSandbox.h"
#include "core/Log.h"
#include <sys/stat.h>

#include <cstdlib>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "app/Defaults.h"
#include "app/DocumentsFile.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "forms/Container.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/RegistryFile.h"

using plat::testing::TempDir;
using plat::testing::UiHarness;

namespace {

using CAdsSandbox = apptest::CAppSandbox;

TEST(AdsorptiveFiles, NewInstallationGetsThemAndFileOpenShowsTheRecord) {
  CAdsSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  ASSERT_NE(g_pFileSubsystem, nullptr);
  const CFileSpec folder(g_pFileSubsystem->GetFileTypeDirectory(0));
  CFileManager* fm = CFileManager::Get();
  std::vector<std::string> names;
  ASSERT_EQ(plat::ListDir(folder.NativePath(), names), 0) << folder.NativePath();
  int found = 0;
  CFileSpec n2;
  for (const auto& n : names) {
    if (!n.ends_with(".ADP")) continue;
    const CFileSpec p = CFileSpec::FromNative(plat::JoinPath(folder.NativePath(), n));
    const CStr m = fm->GetCachedAttribute(p, 6);
    if (m == u"N2" || m == u"Ar" || m == u"Kr" || m == u"CO2" || m == u"He") ++found;
    if (m == u"N2") n2 = p;
  }
  EXPECT_EQ(found, 5);
  ASSERT_FALSE(n2.IsEmpty());

  // A new adsorptive record takes the data of the file with its default mnemonic.
  {
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"N2")), n2);
    CAdsorptiveDataSubset fresh(CFileSpec::FromNative(box.dir.File("docs/new.ADP")), HRX_EDIT, 320, CStr(u"Ar"));
    EXPECT_EQ(fresh.GetName(), u"Argon");
    EXPECT_EQ(fresh.GetMnemonic(), u"Ar");
    CAdsorptiveDataSubset none(CFileSpec::FromNative(box.dir.File("docs/none.ADP")), HRX_EDIT, 320, CStr(u"Xe"));
    EXPECT_EQ(none.GetName(), CStr(IDS_NEW_ADSORPTIVE_NAME));
  }

  CMainFrameBase* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  ui.Show(*frame);
  frame->OpenFiles({n2});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  auto* record = dynamic_cast<CAdsorptiveDataSubset*>(frame->GetContainers()[0]->GetDocument());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetMnemonic(), u"N2");
  EXPECT_FALSE(record->GetCompressibilityTable().IsEmpty());
  // Closed as the program closes, so the open record goes with its window.
  frame->SendClose();
  app.ExitInstance();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
}

}  // namespace
