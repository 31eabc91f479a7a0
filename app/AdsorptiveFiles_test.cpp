// The program's adsorptive files and DFT model in a new installation, and an
// "*.ADP" file opened with File > Open as its adsorptive record.
#include <gtest/gtest.h>

#include "app/testing/AppSandbox.h"
#include "core/Log.h"
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/DFTModelSpec.h"
#include "models/DFTModel.h"
#include "app/Defaults.h"
#include "app/DocumentsFile.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/StableFilesScope.h"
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
  const CFileSpec folder(g_pFileSubsystem->GetFileTypeFolder(0));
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

  // The gas file read for defaults follows its changes: records made after
  // the file was saved again take its new values, also when the file's time
  // is set back to an earlier one.
  {
    const CFileSpec ar = FindAdsorptiveFile(CStr(u"Ar"));
    ASSERT_FALSE(ar.IsEmpty());
    auto setTime = [&](time_t seconds) {
      const timespec times[2] = {{seconds, 0}, {seconds, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, ar.NativePath().c_str(), times, 0), 0);
    };
    setTime(1600000000);
    CAdsorptiveDataSubset first(CFileSpec::FromNative(box.dir.File("docs/first.ADP")), HRX_EDIT, 320, CStr(u"Ar"));
    CAdsorptiveDataSubset second(CFileSpec::FromNative(box.dir.File("docs/second.ADP")), HRX_EDIT, 320, CStr(u"Ar"));
    EXPECT_TRUE(first.Data() == second.Data());
    const double weight = first.Data().molecularWeight.GetValue();
    for (const time_t t : {time_t(0), time_t(1500000000)}) {
      SCOPED_TRACE(t);
      {
        CAdsorptiveDataSubset file(ar, HRX_EDIT);
        ASSERT_TRUE(file.IsValid());
        file.Data().molecularWeight.SetValue(file.Data().molecularWeight.GetValue() + 1.0);
        ASSERT_NE(file.SaveAs(CFileSpec()), 0);
      }
      if (t != 0) setTime(t);
      CAdsorptiveDataSubset after(CFileSpec::FromNative(box.dir.File("docs/after.ADP")), HRX_EDIT, 320, CStr(u"Ar"));
      EXPECT_DOUBLE_EQ(after.Data().molecularWeight.GetValue(), weight + (t == 0 ? 1.0 : 2.0));
    }
  }

  // The file found for a mnemonic is kept while the folder stays as it was
  // (its time set back here, as an old folder's is); a file added or
  // removed is seen at the next search.
  {
    const CFileSpec ar = FindAdsorptiveFile(CStr(u"Ar"));
    ASSERT_FALSE(ar.IsEmpty());
    const std::string dir = folder.NativePath();
    // Each time an older folder's, and each a different one (as a folder's
    // time moves on with every change).
    time_t folderTime = 1600000000;
    auto setFolderTime = [&] {
      ++folderTime;
      const timespec times[2] = {{folderTime, 0}, {folderTime, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
    };
    setFolderTime();
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    // The file moved out of the gas files and back.
    const std::string moved = ar.NativePath() + ".moved";
    ASSERT_EQ(plat::RenameFile(ar.NativePath(), moved), 0);
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Ar")).IsEmpty());
    setFolderTime();
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Ar")).IsEmpty());
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Ar")).IsEmpty());
    ASSERT_EQ(plat::RenameFile(moved, ar.NativePath()), 0);
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    setFolderTime();
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Xe")).IsEmpty());
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Xe")).IsEmpty());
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

// The shipped kernel reaches the models folder and the program's model list,
// and no message says the models are missing.
TEST(AdsorptiveFiles, NewInstallationGetsTheShippedDFTModel) {
  CAdsSandbox box;
  UiHarness ui;
  CDFTModelList::Instance().Clear();
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  std::vector<std::string> names;
  ASSERT_EQ(plat::ListDir(box.dir.File("docs/models"), names), 0);
  ASSERT_EQ(names.size(), 1u);
  for (const std::string& b : box.boxes) EXPECT_EQ(b.find("DFT"), std::string::npos) << b;
  const CDFTModelList& list = CDFTModelList::Instance();
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list[0].name, u"N2 at 77 K on carbon, slit pores");
  EXPECT_EQ(list[0].adsorptive, u"N2");
  EXPECT_EQ(list[0].geometry, DFTSlit);
  EXPECT_TRUE(list[0].MatchesTemperature(77.355));
  // The whole kernel: 177 pressures by 77 widths (4 to 92 angstrom).
  CDFTModel kernel(list[0].path);
  ASSERT_TRUE(kernel.IsValid()) << kernel.GetErrorText();
  EXPECT_EQ(kernel.rowPressures.GetCount(), 177u);
  ASSERT_EQ(kernel.columnValues.GetCount(), 77u);
  EXPECT_NEAR(kernel.columnValues[0], 4.0, 1e-9);
  EXPECT_NEAR(kernel.columnValues[76], 92.0, 1e-9);
  app.ExitInstance();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
  CDFTModelList::Instance().Clear();
}

// One computation over many samples (a run) takes each gas file as it was
// at the run's first ask: the same values as records made outside any run,
// a missing gas as missing, and a file saved again, removed or put back
// between two runs is seen by the next one.
TEST(AdsorptiveFiles, AGasFileIsReadOncePerRunAndAgainInTheNextRun) {
  CAdsSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  const apptest::CAppExit exit(app);
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  const CFileSpec ar = FindAdsorptiveFile(CStr(u"Ar"));
  ASSERT_FALSE(ar.IsEmpty());
  int made = 0;
  auto fresh = [&](const char16_t* mnemonic) {
    return std::make_unique<CAdsorptiveDataSubset>(
        CFileSpec::FromNative(box.dir.File("docs/fresh" + std::to_string(++made) + ".ADP")), HRX_EDIT, 320,
        CStr(mnemonic));
  };
  auto bump = [&] {
    CAdsorptiveDataSubset file(ar, HRX_EDIT);
    ASSERT_TRUE(file.IsValid());
    file.Data().molecularWeight.SetValue(file.Data().molecularWeight.GetValue() + 1.0);
    ASSERT_NE(file.SaveAs(CFileSpec()), 0);
  };
  const auto outside = fresh(u"Ar");
  const auto outsideN2 = fresh(u"N2");
  const double weight = outside->Data().molecularWeight.GetValue();
  {
    const CStableFilesScope run;
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(fresh(u"Ar")->Data() == outside->Data());
      EXPECT_TRUE(fresh(u"N2")->Data() == outsideN2->Data());
      EXPECT_EQ(fresh(u"Xe")->GetName(), CStr(IDS_NEW_ADSORPTIVE_NAME));
      EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Xe")).IsEmpty());
    }
    // Saved again within the run: the run keeps its first answer.
    bump();
    EXPECT_TRUE(fresh(u"Ar")->Data() == outside->Data());
  }
  // The next run, and a record outside any run, take the file as saved.
  {
    const CStableFilesScope run;
    EXPECT_DOUBLE_EQ(fresh(u"Ar")->Data().molecularWeight.GetValue(), weight + 1.0);
    bump();
    EXPECT_DOUBLE_EQ(fresh(u"Ar")->Data().molecularWeight.GetValue(), weight + 1.0);
  }
  EXPECT_DOUBLE_EQ(fresh(u"Ar")->Data().molecularWeight.GetValue(), weight + 2.0);
  // The file gone before a run: that run finds no file and leaves a fresh
  // record as new, as outside a run; back before the next one, it is found.
  const std::string moved = ar.NativePath() + ".moved";
  ASSERT_EQ(plat::RenameFile(ar.NativePath(), moved), 0);
  {
    const CStableFilesScope run;
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Ar")).IsEmpty());
    EXPECT_EQ(fresh(u"Ar")->GetName(), CStr(IDS_NEW_ADSORPTIVE_NAME));
    ASSERT_EQ(plat::RenameFile(moved, ar.NativePath()), 0);
    EXPECT_TRUE(FindAdsorptiveFile(CStr(u"Ar")).IsEmpty());
  }
  {
    const CStableFilesScope run;
    EXPECT_EQ(FindAdsorptiveFile(CStr(u"Ar")), ar);
    EXPECT_DOUBLE_EQ(fresh(u"Ar")->Data().molecularWeight.GetValue(), weight + 2.0);
  }
}

}  // namespace
