#include "documents/FileSubsystem.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/SampleNaming.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "documents/testing/TestSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using samptest::CTestSample;

namespace {

const CStr kPrivate(u"private");

class CMenu : public CMenuState {
 public:
  void Check(int id, bool c) override { checked[id] = c; }
  void Enable(int id, bool e) override { enabled[id] = e; }
  std::map<int, bool> checked, enabled;
};

class CSource : public CDefaultDocumentSource {
 public:
  CSource(std::vector<CFileSpec> paths) : paths_(std::move(paths)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override { return Next(path); }
  CSampleBase* CreateNextDefault(CFileSpec& path) override { return Next(path); }

 private:
  CSampleBase* Next(CFileSpec& path) {
    if (i_ >= paths_.size()) return nullptr;
    path = paths_[i_++];
    return new CTestSample(path, HRX_EDIT);
  }
  std::vector<CFileSpec> paths_;
  size_t i_ = 0;
};

class FileSubsystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
    InstallDocumentShell(shell);
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
};

TEST_F(FileSubsystemTest, OptionsOfAnEmptyProfileFile) {
  {
    CFileSubsystem fs(u"Zadoravo");
    EXPECT_EQ(g_pFileSubsystem, &fs);
    fs.InitDirectoryInfos();
    EXPECT_TRUE(fs.IsValid());
    EXPECT_EQ(fs.GetUserType(), 0);
    EXPECT_FALSE(fs.IsRestrictUser());
    EXPECT_TRUE(fs.ShowDegasConditions());
    EXPECT_TRUE(fs.WarnIfNoShield());
    EXPECT_FALSE(fs.AlwaysOpenEditView());
    EXPECT_FALSE(fs.ShowCupProperties().has_value());
    EXPECT_FALSE(fs.ShowAsphaltOption().has_value());
    EXPECT_EQ(fs.GetReportDest(), 0);
    EXPECT_EQ(fs.GetExportDest(), 2);
    EXPECT_FALSE(fs.WantsSplash());
  }
  EXPECT_EQ(g_pFileSubsystem, nullptr);
  // Absent optional options are not written back.
  EXPECT_EQ(ReadProfileInt(kPrivate, u"ShowCupProperties", -1), -1);
  EXPECT_EQ(ReadProfileInt(kPrivate, u"ExportDest", -1), 2);
  EXPECT_EQ(ReadProfileInt(kPrivate, u"WarnIfNoShield", -1), 1);
}

TEST_F(FileSubsystemTest, OptionValuesOutOfRange) {
  WriteProfileInt(kPrivate, u"ExportDest", 7);
  WriteProfileInt(kPrivate, u"UserType", 2);
  WriteProfileInt(kPrivate, u"ShowCupProperties", 0);
  WriteProfileInt(kPrivate, u"ShowAsphaltOption", 3);
  WriteProfileInt(kPrivate, u"ShowSplash", 1);
  {
    CFileSubsystem fs(u"Zadoravo");
    fs.InitDirectoryInfos();
    EXPECT_EQ(fs.GetExportDest(), 0);
    EXPECT_EQ(fs.GetUserType(), 0);
    ASSERT_TRUE(fs.ShowCupProperties().has_value());
    EXPECT_FALSE(*fs.ShowCupProperties());
    EXPECT_FALSE(shell->GetAppFlag(14));
    EXPECT_TRUE(shell->GetAppFlag(15));
    EXPECT_TRUE(fs.WantsSplash());
  }
  EXPECT_EQ(ReadProfileInt(kPrivate, u"ShowCupProperties", -1), 0);
  EXPECT_EQ(ReadProfileInt(kPrivate, u"ExportDest", -1), 0);
}

TEST_F(FileSubsystemTest, DirectoryKinds) {
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  EXPECT_EQ(fs.GetDirectoryInfo(1).GetSection(), CStr(u"SampleDirectoryInfo"));
  EXPECT_EQ(fs.GetDirectoryInfo(22).GetPath().GetFileName(), CStr(u"*.NBK"));
  EXPECT_TRUE(fs.GetDirectoryInfo(23).IsFallback());
  EXPECT_TRUE(fs.GetDirectoryInfoForKind(22).IsFallback());  // *.DV has no folder
  EXPECT_EQ(&fs.GetDirectoryInfoForKind(45), &fs.GetDirectoryInfo(7));
  EXPECT_EQ(&fs.GetFileTypeDirectoryInfo(FILETYPE_SAMPLE_TUBE), &fs.GetDirectoryInfo(7));
  EXPECT_EQ(&fs.GetFileTypeDirectoryInfo(FILETYPE_NOTEBOOK), &fs.GetDirectoryInfo(22));
  EXPECT_TRUE(fs.GetFileTypeDirectoryInfo(FILETYPE_NONE).IsFallback());
  // A missing remembered folder falls back to the documents root.
  EXPECT_EQ(fs.GetDirectoryInfo(1).GetPath().GetFolder(), shell->dataDir.GetFolder());
  EXPECT_EQ(shell->ReadProfileString(u"SampleDirectoryInfo", u"Directory", u"?"), shell->dataDir.GetFolder());
}

// Each family keeps the folder chosen for its samples; one with none kept
// yet starts in the shared samples folder only where that is the default or
// holds its samples, and a kept folder that has gone is passed over.
TEST_F(FileSubsystemTest, EachFamilyKeepsItsOwnSamplesFolder) {
  ASSERT_EQ(plat::MakeDirs(dir.File("data")), 0);
  ASSERT_EQ(plat::MakeDirs(dir.File("data/pyc")), 0);
  ASSERT_EQ(plat::MakeDirs(dir.File("gas")), 0);
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  auto folder = [](const std::string& native) { return CFileSpec::FromNative(native + "/").GetFolder(); };
  const CStr data = folder(dir.File("data")), pyc = folder(dir.File("data/pyc")), gas = folder(dir.File("gas"));
  ASSERT_EQ(fs.GetSampleDirectory(), data);
  EXPECT_EQ(fs.GetFamilySampleFolder(300), data);
  // The shared folder moves to where a pycnometry sample was saved.
  fs.GetDirectoryInfo(DIRKIND_SAMPLE).SetDirectory(pyc);
  fs.SetFamilySampleFolder(1401, pyc);
  EXPECT_EQ(fs.GetFamilySampleFolder(1401), pyc);
  EXPECT_EQ(fs.GetFamilySampleFolder(300), data);  // no sample of its own there
  EXPECT_EQ(fs.GetFamilySampleFolder(0), pyc);     // no family: the shared folder
  fs.SetFamilySampleFolder(300, gas);
  EXPECT_EQ(fs.GetFamilySampleFolder(300), gas);
  EXPECT_EQ(shell->ReadProfileString(u"SampleDirectoryInfo", u"Directory300", u"?"), gas);
  ASSERT_EQ(plat::RenameFile(dir.File("gas"), dir.File("gone")), 0);
  EXPECT_EQ(fs.GetFamilySampleFolder(300), data);
}

TEST_F(FileSubsystemTest, UserTypeCommandsAndPasswords) {
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  shell->passwordAccepted = false;
  fs.OnUserTypeCommand(ID_USERTYPE_RESTRICTED);  // not restricted: asks for a new password, refused
  EXPECT_FALSE(fs.IsRestrictUser());
  shell->passwordAccepted = true;
  fs.OnUserTypeCommand(ID_USERTYPE_RESTRICTED);
  EXPECT_TRUE(fs.IsRestrictUser());
  EXPECT_EQ(ReadProfileInt(kPrivate, u"RestrictUser", 0), 1);
  shell->passwordAsked.clear();
  fs.OnUserTypeCommand(ID_USERTYPE_RESTRICTED);  // already restricted: no question
  EXPECT_TRUE(shell->passwordAsked.empty());
  EXPECT_EQ(fs.GetUserType(), 0);
  shell->passwordAccepted = false;
  fs.OnUserTypeCommand(ID_USERTYPE_EXTENDED_OPEN);
  EXPECT_TRUE(fs.IsRestrictUser());
  EXPECT_EQ(shell->passwordAsked, std::vector<int>{1});
  shell->passwordAccepted = true;
  fs.OnUserTypeCommand(ID_USERTYPE_EXTENDED_OPEN);
  EXPECT_FALSE(fs.IsRestrictUser());
  EXPECT_EQ(fs.GetUserType(), 1);
  CMenu menu;
  fs.UpdateMenu(menu);
  EXPECT_TRUE(menu.checked[ID_USERTYPE_EXTENDED]);
  EXPECT_TRUE(menu.checked[ID_USERTYPE_EXTENDED_OPEN]);
  EXPECT_FALSE(menu.checked[ID_USERTYPE_STANDARD]);
  EXPECT_EQ(menu.checked.count(ID_TOGGLE_CUP), 0u);
  fs.OnToggle(ID_TOGGLE_CUP);
  EXPECT_TRUE(*fs.ShowCupProperties());
  EXPECT_TRUE(shell->GetAppFlag(14));
  fs.OnToggle(ID_TOGGLE_SHIELD);
  EXPECT_EQ(ReadProfileInt(kPrivate, u"WarnIfNoShield", -1), 0);
}

TEST_F(FileSubsystemTest, DefaultDocumentsAndNextSampleName) {
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  CSource src({Spec("default.smp")});
  ASSERT_TRUE(fs.CreateDefaultDocuments(src));
  CSampleBase* def = fs.GetDefaultSample(0);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(fs.GetDefaultSample(300), def);
  EXPECT_EQ(fs.GetDefaultSample(999), def);
  EXPECT_EQ(fs.GetDefaultDocumentType(Spec("default.smp")), 300);
  EXPECT_TRUE(Spec("default.smp").FileExists());

  def->GetNamingControl().SetSequence(42);
  plat::WriteFileAtomic(dir.File("000-042.SMP"), "x");
  plat::WriteFileAtomic(dir.File("000-043.SMP"), "x");
  CFileSpec next = Spec("any.SMP");
  EXPECT_EQ(NextSampleFileNameForType(next, 300), 44u);
  EXPECT_EQ(next.GetStem(), CStr(u"000-044"));
  // The counter was saved with every advance.
  plat::WriteFileAtomic(dir.File("copy.smp"), doctest::FileBytes(dir.File("default.smp")));
  CTestSample copy(Spec("copy.smp"), HRX_READER);
  EXPECT_EQ(copy.GetNamingControl().GetSequence(), 44u);
}

// A proposal for a file selector finds the same free name as the next sample
// would get, but leaves the counter and the default sample's file as they
// were: nothing was made.
TEST_F(FileSubsystemTest, AProposedNameTakesNoNumberFromTheCounter) {
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  CSource src({Spec("default.smp")});
  ASSERT_TRUE(fs.CreateDefaultDocuments(src));
  CSampleBase* def = fs.GetDefaultSample(0);
  ASSERT_NE(def, nullptr);
  def->GetNamingControl().SetSequence(42);
  ASSERT_TRUE(def->SaveAs(CFileSpec()));
  const std::string saved = doctest::FileBytes(dir.File("default.smp"));
  plat::WriteFileAtomic(dir.File("000-042.SMP"), "x");
  plat::WriteFileAtomic(dir.File("000-043.SMP"), "x");
  CFileSpec proposed = Spec("any.SMP");
  EXPECT_EQ(ProposeSampleFileName(proposed, 300), 44u);
  EXPECT_EQ(proposed.GetStem(), CStr(u"000-044"));
  EXPECT_EQ(def->GetNamingControl().GetSequence(), 42u);
  EXPECT_EQ(doctest::FileBytes(dir.File("default.smp")), saved);
  // Every name taken: the search ends on the counter's own name.
  def->GetNamingControl().SetSequencePattern(u"N~");
  def->GetNamingControl().SetSequence(3);
  for (int i = 0; i < 10; ++i) plat::WriteFileAtomic(dir.File("N" + std::to_string(i) + ".SMP"), "x");
  CFileSpec full = Spec("x.SMP");
  EXPECT_EQ(ProposeSampleFileName(full, 300), 3u);
  EXPECT_EQ(def->GetNamingControl().GetSequence(), 3u);
}

// The families' default samples each keep a counter, and their sample ids
// come from one range: a default sample that moves on gives its number to
// every default sample of the same id pattern, in their files too; at the
// start each group takes the highest number any of it holds. A family with a
// pattern of its own counts by itself, a wrap takes the whole range round,
// and a sample that is no default sample (a method with its own sequence) is
// left alone.
TEST_F(FileSubsystemTest, DefaultSamplesOfOnePatternShareTheirRange) {
  struct COtherFamily : CTestSample {
    using CTestSample::CTestSample;
    EFMDataID GetTypeId() const override { return 501; }
  };
  struct CTwoFamilies : CDefaultDocumentSource {
    explicit CTwoFamilies(CFileSpec a, CFileSpec b) : a_(std::move(a)), b_(std::move(b)) {}
    CSampleBase* CreateFirstDefault(CFileSpec& path) override {
      path = a_;
      return new CTestSample(path, HRX_EDIT);
    }
    CSampleBase* CreateNextDefault(CFileSpec& path) override {
      if (done_) return nullptr;
      done_ = true;
      path = b_;
      return new COtherFamily(path, HRX_EDIT);
    }
    CFileSpec a_, b_;
    bool done_ = false;
  };
  auto storedSequence = [&](const char* file) {
    plat::WriteFileAtomic(dir.File("copy.smp"), doctest::FileBytes(dir.File(file)));
    CTestSample copy(Spec("copy.smp"), HRX_READER);
    return copy.GetNamingControl().GetSequence();
  };
  {
    // Files of a program that counted each family by itself: gas at 7,
    // chemisorption at 3. The start takes both to 7.
    CFileSubsystem fs(u"Zadoravo");
    fs.InitDirectoryInfos();
    CTwoFamilies src(Spec("gas.smp"), Spec("chemi.smp"));
    ASSERT_TRUE(fs.CreateDefaultDocuments(src));
    fs.GetDefaultSample(300)->GetNamingControl().SetSequence(7);
    ASSERT_TRUE(fs.GetDefaultSample(300)->SaveAs(CFileSpec()));
    fs.GetDefaultSample(501)->GetNamingControl().SetSequence(3);
    ASSERT_TRUE(fs.GetDefaultSample(501)->SaveAs(CFileSpec()));
  }
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  CTwoFamilies src(Spec("gas.smp"), Spec("chemi.smp"));
  ASSERT_TRUE(fs.CreateDefaultDocuments(src));
  CSampleBase* gas = fs.GetDefaultSample(300);
  CSampleBase* chemi = fs.GetDefaultSample(501);
  ASSERT_NE(gas, chemi);
  EXPECT_TRUE(fs.IsDefaultDocument(chemi));
  EXPECT_EQ(gas->GetNamingControl().GetSequence(), 7u);
  EXPECT_EQ(chemi->GetNamingControl().GetSequence(), 7u);
  EXPECT_EQ(storedSequence("chemi.smp"), 7u);

  // Same pattern: the chemisorption sample's next id is 000-007; the
  // look-ahead leaves the counter as it was.
  CFileSpec proposed = Spec("any.SMP");
  EXPECT_EQ(ProposeSampleFileName(proposed, 501), 7u);
  CFileSpec next = Spec("any.SMP");
  EXPECT_EQ(NextSampleFileNameForType(next, 501), 7u);
  EXPECT_EQ(next.GetStem(), CStr(u"000-007"));
  // The sample takes it, its default moves on, and so does the gas one.
  CStr unused;
  chemi->RenameWithTemplate(unused, true, CStr());
  EXPECT_EQ(gas->GetNamingControl().GetSequence(), 8u);
  EXPECT_EQ(storedSequence("gas.smp"), 8u);
  // A taken name moves the range on from there too.
  plat::WriteFileAtomic(dir.File("000-008.SMP"), "x");
  next = Spec("any.SMP");
  EXPECT_EQ(NextSampleFileNameForType(next, 300), 9u);
  EXPECT_EQ(chemi->GetNamingControl().GetSequence(), 9u);
  EXPECT_EQ(storedSequence("chemi.smp"), 9u);

  // The range wraps as one: after 999-999 every family starts at 000-000.
  gas->GetNamingControl().SetSequence(999999);
  chemi->GetNamingControl().SetSequence(999999);
  gas->RenameWithTemplate(unused, true, CStr());
  EXPECT_EQ(gas->GetNamingControl().GetSequence(), 0u);
  EXPECT_EQ(chemi->GetNamingControl().GetSequence(), 0u);

  // A pattern of its own: its own count.
  chemi->GetNamingControl().SetSequencePattern(u"CH-~~~");
  chemi->GetNamingControl().SetSequence(2);
  gas->GetNamingControl().SetSequence(40);
  gas->RenameWithTemplate(unused, true, CStr());
  EXPECT_EQ(chemi->GetNamingControl().GetSequence(), 2u);
  next = Spec("any.SMP");
  EXPECT_EQ(NextSampleFileNameForType(next, 501), 2u);
  EXPECT_EQ(next.GetStem(), CStr(u"CH-002"));

  // A sample that is no default sample keeps its own sequence, and its
  // advance moves no default sample.
  CTestSample method(Spec("method.smp"), HRX_EDIT);
  method.GetNamingControl().SetSequence(1);
  EXPECT_FALSE(fs.IsDefaultDocument(&method));
  method.RenameWithTemplate(unused, true, CStr());
  EXPECT_EQ(method.GetNamingControl().GetSequence(), 2u);
  EXPECT_EQ(gas->GetNamingControl().GetSequence(), 41u);
}

TEST_F(FileSubsystemTest, NameSearchEndsWhenEveryNameIsTaken) {
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  CSource src({Spec("d.smp")});
  ASSERT_TRUE(fs.CreateDefaultDocuments(src));
  CSampleBase* def = fs.GetDefaultSample(0);
  def->GetNamingControl().SetSequencePattern(u"N~");
  def->GetNamingControl().SetSequence(3);
  for (int i = 0; i < 10; ++i) plat::WriteFileAtomic(dir.File("N" + std::to_string(i) + ".SMP"), "x");
  CFileSpec next = Spec("x.SMP");
  EXPECT_EQ(NextSampleFileName(next, def, def), 3u);
}

TEST_F(FileSubsystemTest, InvalidDefaultDocumentFailsTheStart) {
  CFileSubsystem fs(u"Zadoravo");
  fs.InitDirectoryInfos();
  CSource src({Spec("ok.smp"), CFileSpec::FromNative(dir.File("missing/sub/x.smp"))});
  EXPECT_FALSE(fs.CreateDefaultDocuments(src));
  EXPECT_NE(fs.GetDefaultSample(300), nullptr);  // the first one stays registered
}

TEST_F(FileSubsystemTest, ReportListsKeepTheFirstRegistration) {
  struct CList : CRegisteredReportList {
    explicit CList(int* resets) : resets_(resets) {}
    void SetListId(uint16_t id) override { lastId = id; }
    void Reset() override { ++*resets_; }
    uint16_t lastId = 0;
    int* resets_;
  };
  int resets = 0;
  {
    CFileSubsystem fs(u"Zadoravo");
    auto* a = new CList(&resets);
    EXPECT_EQ(fs.AddReportList(5, a), a);
    auto* b = new CList(&resets);
    EXPECT_EQ(fs.AddReportList(5, b), a);
    delete b;
    EXPECT_EQ(fs.GetReportList(5), a);
    EXPECT_EQ(fs.GetReportList(6), nullptr);
  }
  EXPECT_EQ(resets, 1);
}

}  // namespace
