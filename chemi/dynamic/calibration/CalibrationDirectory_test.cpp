#include "chemi/dynamic/calibration/CalibrationDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/TcdCalibrationBytes.h"

namespace {

namespace tcd = zadtest::tcd;

// A profile kept in memory for the run of one test.
class CProfileShell : public CDocumentShell {};

class CalibrationFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    InstallDocumentShell(std::make_shared<CProfileShell>());
    if (!CHrxHub::Get()) hub_ = std::make_unique<CHrxHub>();
    CFileManager::Create(CStr(u"Zadoravo"));
    params_ = dir_.File("param");
    plat::MakeDirs(params_);
  }
  void TearDown() override {
    mgr_.reset();
    CTCDCalDirMgr::Clear();
    CFileManager::Destroy();
    hub_.reset();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
  }
  void Start() { mgr_ = CTCDCalDirMgr::Create(CStr(u"Zadoravo"), CFileSpec::FromNative(params_ + "/")); }
  void Folder(const std::string& name) { plat::MakeDirs(plat::JoinPath(params_, name)); }
  // A current calibration file of that serial number, from its layout.
  void CalibrationFile(const std::string& folder, const std::string& name, const std::u16string& serial,
                       const std::u16string& calName = u"Cal") {
    // The record file itself is written by the program; its record body
    // comes from the layout, read back through the record.
    tcd::SFile f;
    f.serial = serial;
    f.calibration.name = calName;
    CNexilCalibrationFile record;
    std::istringstream is(tcd::File(f), std::ios::binary);
    ASSERT_TRUE(record.Load(is));
    CNexilCalibrationFile file(CFileSpec::FromNative(plat::JoinPath(plat::JoinPath(params_, folder), name)), HRX_EDIT,
                               0, false, CStr(serial));
    file.GetCalibration().Assign(record.GetCalibration());
    ASSERT_TRUE(file.SaveToOwnFile());
  }
  plat::testing::TempDir dir_;
  std::string params_;
  std::unique_ptr<CHrxHub> hub_;
  std::unique_ptr<CTCDCalDirMgr> mgr_;
};

TEST(CalibrationFolderNames, SerialNumberForms) {
  struct SCase {
    const char16_t* name;
    bool ok;
    const char16_t *model, *serial;
  };
  const SCase cases[] = {
      {u"Dobz-1234", true, u"Dobz", u"1234"},         {u"Zorp-DEMO2", true, u"Zorp", u"DEMO2"},
      {u"Zorp-MASS", true, u"Zorp", u"MASS"},         {u"zorp-mass", true, u"zorp", u"mass"},
      {u"Old-Unit-99999", true, u"Old-Unit", u"99999"}, {u"Zorp-12", false, u"", u""},
      {u"Zorp-123456", false, u"", u""},              {u"-1234", false, u"", u""},
      {u"Zadoravo-Zolt", true, u"Zadoravo", u"Zolt"}, {u"Zadoravo-Zoltan", false, u"", u""},
  };
  for (const SCase& k : cases) {
    CStr model, serial;
    EXPECT_EQ(ParseUnitFolderName(CStr(k.name), model, serial), k.ok) << CStr(k.name).ToUtf8();
    if (k.ok) {
      EXPECT_EQ(model, CStr(k.model));
      EXPECT_EQ(serial, CStr(k.serial));
    }
  }
}

TEST_F(CalibrationFolders, UnitFoldersAreFoundByTheirNamesInAnyCase) {
  for (const char* f : {"Dobz-1234", "Zorp-DEMO2", "zorp-mass", "Zorp-12", "Old-Unit-99999"}) Folder(f);
  plat::WriteFileAtomic(plat::JoinPath(params_, "Zorp-1234.TCD"), "x");
  WriteProfileInt(CStr(u"private"), CStr(u"Units"), 2);
  GetDocumentShell().WriteProfileString(CStr(u"TCD Unit 1"), CStr(u"Serial"), CStr(u"DEMO2"));
  GetDocumentShell().WriteProfileString(CStr(u"TCD Unit 2"), CStr(u"Serial"), CStr(u"1234"));
  Start();
  std::vector<std::pair<std::string, std::string>> found;
  for (auto* d : CTCDCalDirMgr::GetDirectories()) found.emplace_back(d->GetModel().ToUtf8(), d->GetSerial().ToUtf8());
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Dobz", "1234"}, {"Old-Unit", "99999"}, {"Zorp", "DEMO2"}, {"zorp", "mass"}};
  EXPECT_EQ(found, expected);
  ASSERT_NE(CTCDCalDirMgr::FindDirectory(CStr(u"MASS")), nullptr);
  EXPECT_EQ(CTCDCalDirMgr::FindDirectory(CStr(u"MASS"))->GetSerial(), CStr(u"mass"));
  EXPECT_FALSE(CTCDCalDirMgr::FindDirectory(CStr(u"MASS"))->IsNotMassSpec());
  EXPECT_EQ(CTCDCalDirMgr::FindDirectory(CStr(u"1234"))->GetUnitIndex(), 2);
  EXPECT_EQ(CTCDCalDirMgr::FindDirectory(CStr(u"99999"))->GetUnitIndex(), 0);
  EXPECT_EQ(CTCDCalDirMgr::FindDirectory(CStr(u"99999"))->GetSection(), CStr(u"TCD Unit 0"));
  // The existing folder is used as it is spelled, not made again in another case.
  EXPECT_NE(CTCDCalDirMgr::FindDirectory(CStr(u"MASS"))->GetFolder().GetFullPath().Find(CStr(u"zorp-mass")), -1);
  EXPECT_FALSE(std::filesystem::exists(params_ + "/Zadoravo-MASS"));
}

TEST_F(CalibrationFolders, FilesOfAnotherSerialAreLeftOutAndScansHappenOnlyAfterAWrite) {
  Folder("Dobz-1234");
  CalibrationFile("Dobz-1234", "A.TCD", u"1234", u"A");
  CalibrationFile("Dobz-1234", "B.TCD", u"1235", u"B");
  Start();
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"1234"));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->GetRecords().size(), 1u);
  EXPECT_EQ(d->GetRecords()[0].GetName(), CStr(u"A"));
  EXPECT_EQ(d->FindRecordByName(CStr(u"A")).GetName(), CStr(u"A"));
  EXPECT_EQ(&d->FindRecordByName(CStr(u"B")), &d->GetDefaultRecord());
  EXPECT_EQ(CTCDCalDirMgr::GetDirectoriesWithCalibrations().size(), 1u);

  // Removing a file that is not the newest causes no rescan.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  CalibrationFile("Dobz-1234", "C.TCD", u"1234", u"C");
  std::filesystem::remove(params_ + "/Dobz-1234/A.TCD");
  d->Refresh();
  ASSERT_EQ(d->GetRecords().size(), 1u);
  EXPECT_EQ(d->GetRecords()[0].GetName(), CStr(u"C"));
  std::filesystem::remove(params_ + "/Dobz-1234/B.TCD");
  d->Refresh();
  EXPECT_EQ(d->GetRecords().size(), 1u);
}

// A calibration made from data imported from Zolt files lives in the unit
// folder of the serial "Zolt": after a restart the folder is found again
// with its calibration, so the calibration commands have it to list.
TEST_F(CalibrationFolders, TheZoltUnitsCalibrationsAreFoundAfterARestart) {
  Folder("Zadoravo-Zolt");
  CalibrationFile("Zadoravo-Zolt", "0001.TCD", u"Zolt", u"Imported pulses");
  Start();
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"Zolt"));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->GetRecords().size(), 1u);
  EXPECT_EQ(d->GetRecords()[0].GetName(), CStr(u"Imported pulses"));
  EXPECT_EQ(CTCDCalDirMgr::GetDirectoriesWithCalibrations().size(), 1u);
}

TEST_F(CalibrationFolders, NewFilesAreNamedFromTheCounterWhichWrapsAndIsKept) {
  Folder("Dobz-1234");
  WriteProfileInt(CStr(u"TCD Unit 0"), CStr(u"NextTCDCalID"), 9999);
  Start();
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"1234"));
  CFileSpec spec;
  ASSERT_TRUE(d->MakeNewFileName(spec));
  EXPECT_EQ(spec.GetFileName(), CStr(u"Dobz9999.TCD"));
  EXPECT_EQ(ReadProfileInt(CStr(u"TCD Unit 0"), CStr(u"NextTCDCalID"), -1), 0);
  // A name that is taken is skipped.
  plat::WriteFileAtomic(params_ + "/Dobz-1234/Dobz0000.TCD", "x");
  ASSERT_TRUE(d->MakeNewFileName(spec));
  EXPECT_EQ(spec.GetFileName(), CStr(u"Dobz0001.TCD"));
  auto file = d->CreateCalibrationFile(2, false);
  ASSERT_TRUE(file);
  EXPECT_TRUE(d->IsEditing());
  EXPECT_EQ(file->GetPath().GetFileName(), CStr(u"Dobz0002.TCD"));
  EXPECT_EQ(file->GetSerial(), CStr(u"1234"));
  d->OnEditorClosed();
  EXPECT_FALSE(d->IsEditing());
}

// The counter read from the settings file may be anything a hand put there:
// outside the four digits of a name it starts again at 0, and a folder with
// every name taken gives no name (and no endless search).
TEST_F(CalibrationFolders, ACounterOutOfRangeStartsAtZeroAndAFullFolderGivesNoName) {
  Folder("Dobz-1234");
  for (int stored : {-5, 10000, 123456}) {
    WriteProfileInt(CStr(u"TCD Unit 0"), CStr(u"NextTCDCalID"), stored);
    mgr_.reset();
    CTCDCalDirMgr::Clear();
    Start();
    CFileSpec spec;
    ASSERT_TRUE(CTCDCalDirMgr::FindDirectory(CStr(u"1234"))->MakeNewFileName(spec)) << stored;
    EXPECT_EQ(spec.GetFileName(), CStr(u"Dobz0000.TCD")) << stored;
    EXPECT_EQ(ReadProfileInt(CStr(u"TCD Unit 0"), CStr(u"NextTCDCalID"), -1), 1) << stored;
  }
  WriteProfileInt(CStr(u"TCD Unit 0"), CStr(u"NextTCDCalID"), 20000);
  mgr_.reset();
  CTCDCalDirMgr::Clear();
  Start();
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"1234"));
  // Every name taken after the folder was read.
  const std::string folder = params_ + "/Dobz-1234";
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/Dobz%04d.TCD", i);
    std::ofstream(folder + name).put('x');
  }
  CFileSpec spec;
  EXPECT_FALSE(d->MakeNewFileName(spec));
  EXPECT_EQ(d->CreateCalibrationFile(0, false), nullptr);
  EXPECT_FALSE(d->IsEditing());
}

// A damaged older file is reported once, not again at every rescan that
// another file's change brings about.
TEST_F(CalibrationFolders, ADamagedOlderFileIsReportedOnce) {
  const seltest::SLogHandles log = seltest::InstallRecordingLog();
  Folder("Dobz-1234");
  tcd::SLegacy l;
  l.points = {tcd::SPoint{}};
  const std::string bytes = tcd::Legacy(l);
  plat::WriteFileAtomic(params_ + "/Dobz-1234/Cut.TCD", bytes.substr(0, bytes.size() - 30));
  Start();
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"1234"));
  ASSERT_NE(d, nullptr);
  for (const char* name : {"A.TCD", "B.TCD"}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CalibrationFile("Dobz-1234", name, u"1234", u"X");
    d->Refresh();
  }
  EXPECT_EQ(d->GetRecords().size(), 2u);
  // Once, shown or kept in the event log (or both, once each).
  size_t most = 0;
  for (const auto* v : {log.shown.get(), log.entries.get()}) {
    size_t reports = 0;
    for (const seltest::SShown& e : *v)
      if (e.text.find("Cut.TCD") != std::string::npos) ++reports;
    most = std::max(most, reports);
  }
  EXPECT_EQ(most, 1u);
}

TEST_F(CalibrationFolders, UnitWithoutFolderAndDefaultsKeptAcrossARestart) {
  Start();
  // A unit not seen before gets its folder below the params folder, named
  // after the mass-spectrometer folder's model.
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::GetDirectory(CStr(u"4711"), true);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(params_ + "/Zadoravo-4711"));
  d->GetDefaults().Names()[0] = CStr(u"Zadoravo0003");
  d->GetDefaults().Save();
  mgr_.reset();
  CTCDCalDirMgr::Clear();
  Start();
  CNexilCalibrationDirectory* again = CTCDCalDirMgr::FindDirectory(CStr(u"4711"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetDefaults().Names()[0], CStr(u"Zadoravo0003"));
  EXPECT_EQ(again->GetDefaults().GetSection(), CStr(u"TCD Defaults 4711"));
  // A unit of the "Dobz" model keeps its defaults in its unit section.
  Folder("Dobz-1234");
  mgr_.reset();
  Start();
  EXPECT_EQ(CTCDCalDirMgr::FindDirectory(CStr(u"1234"))->GetDefaults().GetSection(), CStr(u"TCD Unit 0"));
}

}  // namespace

namespace {

// Edit opens the chosen calibration of the folder for editing in the
// editor; a name the folder does not hold opens nothing.
TEST_F(CalibrationFolders, EditOpensTheChosenFileForEditing) {
  Folder("Dobz-1234");
  CalibrationFile("Dobz-1234", "Dobz0004.TCD", u"1234", u"Dobz0004");
  Start();
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"1234"));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->GetRecords().size(), 1u);
  std::vector<CStr> opened;
  CNexilCalibrationDirectory::SetEditorOpener(
      [&](CNexilCalibrationDirectory&, std::shared_ptr<CNexilCalibrationFile> f) {
        opened.push_back(f->GetPath().GetFileName());
        return true;
      });
  d->EditCalibration(d->GetRecords()[0]);
  CNexilCalibrationData other;
  other.SetName(CStr(u"Dobz0009"));
  d->EditCalibration(other);
  CNexilCalibrationDirectory::SetEditorOpener({});
  EXPECT_EQ(opened, std::vector<CStr>{CStr(u"Dobz0004.TCD")});
}

}  // namespace
