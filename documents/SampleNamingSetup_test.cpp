// Naming with the file subsystem around it: the folder new samples go to and
// what applying a method (setup) file does to a sample's numbering.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleNaming.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using samptest::CTestSample;

namespace {

// A family sample whose setup load can be refused and whose naming control
// for a new sample is the one stored in the setup file.
class CSetupSample : public CTestSample {
 public:
  using CTestSample::CTestSample;
  int LoadSetupFrom(const CFileSpec& path, int) override {
    loadedFrom = path;
    return refuseSetup ? 0 : 1;
  }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& spec, const CFileSpec& source) override {
    askedName = spec.GetFileName();
    CTestSample src(source, HRX_READER);
    out.CopySettings(src.GetNamingControl());
  }
  bool refuseSetup = false;
  CFileSpec loadedFrom;
  CStr askedName;
};

class CDefaults : public CDefaultDocumentSource {
 public:
  explicit CDefaults(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    return new CTestSample(path, HRX_EDIT);
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};

class SampleNamingSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
    InstallDocumentShell(shell);
    CFileManager::Create(CStr(u"Zadoravo"));
    fs = std::make_unique<CFileSubsystem>(u"Zadoravo");
    fs->InitDirectoryInfos();
    CDefaults src(Spec("default.smp"));
    ASSERT_TRUE(fs->CreateDefaultDocuments(src));
    def = fs->GetDefaultSample(300);
    ASSERT_NE(def, nullptr);
    def->GetNamingControl().SetSequencePattern(u"D-~~~~");
    def->GetNamingControl().SetSequence(7);
  }
  void TearDown() override {
    fs.reset();
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A method file with its own numbering and its sample id.
  CFileSpec MakeMethod(const char* name, bool ownDirectory, bool ownSequence, uint32_t number) {
    CFileSpec path = Spec(name);
    CTestSample m(path, HRX_EDIT);
    NewSampleIDControl& c = m.GetNamingControl();
    c.SetSequencePattern(u"BET-~~~");
    c.SetSequence(number);
    c.SetFileNameTemplate(u"Run $");
    c.SetOwnDirectory(ownDirectory);
    c.SetOwnSequence(ownSequence);
    c.SetDirectory(CFileSpec::FromNative(dir.Path()).GetFullPath());
    m.GetSampleInfo()->SetDescription(u"BET 5 point");
    EXPECT_TRUE(m.SaveAs(CFileSpec()));
    return path;
  }
  std::vector<std::u16string> Warnings() const {
    std::vector<std::u16string> out;
    for (const SLogEntry& e : LogStartupQueue())
      if (e.kind == 1) out.push_back(e.text.Std());
    return out;
  }

  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  CSampleBase* def = nullptr;
};

}  // namespace

TEST_F(SampleNamingSetupTest, TargetDirectoryFallsBackToTheSamplesFolderWithAWarning) {
  const CStr samples = GetSampleDirectory();
  ASSERT_FALSE(samples.IsEmpty());
  NewSampleIDControl c;
  c.SetDirectory(CFileSpec::FromNative(dir.Path()).GetFullPath() + u"\\elsewhere");
  EXPECT_EQ(c.GetTargetDirectory(), samples) << "own directory not set";
  EXPECT_TRUE(Warnings().empty());

  c.SetOwnDirectory(true);
  ASSERT_EQ(plat::MakeDirs(dir.File("methods/runs")), 0);
  CStr runs = CFileSpec::FromNative(dir.File("methods/runs")).GetFullPath();
  c.SetDirectory(runs);
  EXPECT_EQ(c.GetTargetDirectory(), runs);
  EXPECT_TRUE(Warnings().empty());

  CStr missing = CFileSpec::FromNative(dir.File("gone/with/a/rather/long/folder/name")).GetFullPath();
  c.SetDirectory(missing);
  EXPECT_EQ(c.GetTargetDirectory(), samples);
  auto w = Warnings();
  ASSERT_EQ(w.size(), 1u);
  CFileSpec m, s;
  m.SetFolder(missing);
  s.SetFolder(samples);
  EXPECT_EQ(w[0], FormatStringId(NewSampleIDControl::IDS_DIRECTORY_MISSING, {m.GetCompactPath(32), s.GetCompactPath(32)}).Std());
  EXPECT_LE(m.GetCompactPath(32).GetLength(), 32);
}

TEST_F(SampleNamingSetupTest, ARefusedSetupChangesNothing) {
  CFileSpec method = MakeMethod("bet.mth", true, true, 40);
  CSetupSample s(Spec("new.smp"), HRX_EDIT);
  s.GetNamingControl().SetSequencePattern(u"~~~");
  s.GetNamingControl().SetSequence(5);
  s.GetSampleInfo()->SetMethodName(u"before");
  s.refuseSetup = true;
  EXPECT_FALSE(s.ApplyMethod(method, true));
  EXPECT_EQ(s.loadedFrom, method);
  EXPECT_EQ(s.GetNamingControl().GetSequencePattern(), CStr(u"~~~"));
  EXPECT_EQ(s.GetNamingControl().GetSequence(), 5u);
  EXPECT_EQ(s.GetSampleInfo()->GetMethodName(), CStr(u"before"));
  EXPECT_FALSE(s.GetNamingControl().HasReservation(method));
}

TEST_F(SampleNamingSetupTest, AMethodWithItsOwnNumberingGivesItsNumberAndSampleId) {
  CFileSpec method = MakeMethod("bet.mth", true, true, 40);
  CSetupSample s(Spec("new.smp"), HRX_EDIT);
  s.GetSampleInfo()->SetUserText(1, u"Sample $");
  s.GetSampleInfo()->SetUserText(2, u"no dollar");
  EXPECT_TRUE(s.ApplyMethod(method, true));
  const NewSampleIDControl& c = s.GetNamingControl();
  EXPECT_EQ(s.askedName, CStr(u"*.SMP")) << "asked, and the method has no reservation yet";
  EXPECT_EQ(s.GetSampleInfo()->GetMethodName(), CStr(u"BET 5 point")) << "the method's sample id";
  EXPECT_EQ(c.GetSequencePattern(), CStr(u"BET-~~~"));
  EXPECT_EQ(c.GetFileNameTemplate(), CStr(u"Run $"));
  EXPECT_EQ(c.GetSequence(), 40u);
  EXPECT_TRUE(c.HasReservation(method));
  EXPECT_EQ(s.GetSampleInfo()->GetUserText(1), CStr(u"Sample BET-040"));
  EXPECT_EQ(s.GetSampleInfo()->GetUserText(2), CStr(u"no dollar"));

  // Applied again (the method's counter moved on meanwhile): the number the
  // method gave first stays for this program run, and nothing is asked.
  { CTestSample m(method, HRX_EDIT);
    m.GetNamingControl().SetSequence(55);
    ASSERT_TRUE(m.SaveAs(CFileSpec())); }
  EXPECT_TRUE(s.ApplyMethod(method, true));
  EXPECT_TRUE(s.askedName.IsEmpty());
  EXPECT_EQ(s.GetNamingControl().GetSequence(), 40u);
}

TEST_F(SampleNamingSetupTest, AMethodWithoutItsOwnNumberingCountsWithTheDefaultSample) {
  CFileSpec method = MakeMethod("shared.mth", true, false, 90);
  CSetupSample s(Spec("new.smp"), HRX_EDIT);
  EXPECT_TRUE(s.ApplyMethod(method, false));
  const NewSampleIDControl& c = s.GetNamingControl();
  EXPECT_TRUE(s.askedName.IsEmpty()) << "not asked";
  EXPECT_EQ(c.GetSequencePattern(), CStr(u"D-~~~~")) << "the default sample's pattern";
  EXPECT_TRUE(c.HasReservation(def->GetFileSpec()));
  EXPECT_FALSE(c.HasReservation(method));
  EXPECT_EQ(c.GetSequence(), 90u);

  // The default sample itself as the setup: the "no method" text, numbered
  // with the number the control holds.
  CSetupSample t(Spec("other.smp"), HRX_EDIT);
  t.GetNamingControl().SetSequence(12);
  EXPECT_TRUE(t.ApplyMethod(def->GetFileSpec(), true));
  EXPECT_EQ(t.GetSampleInfo()->GetMethodName(), CStr(1833u));
  EXPECT_TRUE(t.GetNamingControl().HasReservation(def->GetFileSpec()));
  EXPECT_EQ(t.GetNamingControl().GetSequence(), 12u);
  EXPECT_TRUE(t.askedName.IsEmpty()) << "the family builds no naming control for the default sample";
}
