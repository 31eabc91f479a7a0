#include "documents/FileManager.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::CBlobRecord;
using doctest::CTestRecord;

namespace {

class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  struct COwner : CBaseHrx {};
  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
};

}  // namespace

TEST_F(FileManagerTest, OneSharedFilePerPath) {
  COwner a, b;
  CSubsetFile* fa = fm->OpenRecordFile(&a, Spec("x.smp"), HRX_HOLDER, false);
  ASSERT_NE(fa, nullptr);
  // A name in another case is another file, with a container of its own.
  CSubsetFile* other = fm->OpenRecordFile(&b, CFileSpec(Spec("x.smp").GetFullPath().Left(Spec("x.smp").GetFullPath().GetLength() - 5) + u"X.SMP"), HRX_HOLDER, false);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, fa);
  fm->ReleaseSubsetFile(&b, other);
  CSubsetFile* fb = fm->OpenRecordFile(&b, Spec("x.smp"), HRX_HOLDER, false);
  EXPECT_EQ(fa, fb);
  EXPECT_EQ(fa->GetOpenCount(), 2);
  // The same owner again does not count twice.
  EXPECT_EQ(fm->OpenRecordFile(&a, Spec("x.smp"), HRX_HOLDER, false), fa);
  EXPECT_EQ(fa->GetOpenCount(), 2);
  fm->ReleaseSubsetFile(&a, fa);
  EXPECT_EQ(fm->GetOpenFileCount(), 1u);
  fm->ReleaseSubsetFile(&a, fa);  // no longer registered: nothing happens
  EXPECT_EQ(fa->GetOpenCount(), 1);
  fm->ReleaseSubsetFile(&b, fa);
  EXPECT_EQ(fm->GetOpenFileCount(), 0u);
}

TEST_F(FileManagerTest, OwnerlessReadersAndReadOnlySharing) {
  {
    CSubsetFile* f = fm->OpenRecordFile(nullptr, Spec("r.smp"), HRX_HOLDER, false);
    ASSERT_NE(f, nullptr);
    CBlobRecord rec(300, "x");
    ASSERT_TRUE(f->WriteSubset(rec));
    fm->ReleaseSubsetFile(nullptr, f);
  }
  size_t regs = fm->GetCount();
  CSubsetFile* ro = fm->OpenSubsetFile(nullptr, Spec("r.smp"), HRX_NO_OWNER, false, CSubsetFile::kReadWrite);
  ASSERT_NE(ro, nullptr);
  EXPECT_TRUE(ro->IsReadOnly());
  EXPECT_EQ(fm->GetCount(), regs);
  COwner editor, reader;
  EXPECT_EQ(fm->OpenSubsetFile(&editor, Spec("r.smp"), HRX_EDIT, false, CSubsetFile::kCreate), nullptr);
  EXPECT_EQ(fm->GetPendingError(), 13);
  EXPECT_FALSE(fm->IsRegistered(&editor, CHrxKey(0, Spec("r.smp"))));
  EXPECT_EQ(fm->OpenSubsetFile(&reader, Spec("r.smp"), HRX_READER, false, CSubsetFile::kCreate), ro);
  // The reader is found under the file's key when it leaves.
  fm->ReleaseSubsetFile(&reader, ro);
  EXPECT_FALSE(fm->IsRegistered(&reader, CHrxKey(0, Spec("r.smp"))));
  fm->ReleaseSubsetFile(nullptr, ro);
  EXPECT_EQ(fm->GetOpenFileCount(), 0u);
}

TEST_F(FileManagerTest, UnwritablePlacesAndDamagedFiles) {
  COwner o;
  EXPECT_EQ(fm->OpenSubsetFile(&o, Spec("no/dir/x.smp"), HRX_HOLDER, false, CSubsetFile::kReadOnly), nullptr);
  EXPECT_EQ(fm->GetPendingError(), 13);
  EXPECT_EQ(fm->OpenSubsetFile(&o, Spec("no/dir/x.smp"), HRX_HOLDER, false, CSubsetFile::kCreate), nullptr);
  EXPECT_EQ(fm->GetPendingError(), 13);
  plat::WriteFileAtomic(dir.File("junk.smp"), std::string(64, 'j'));
  EXPECT_EQ(fm->OpenSubsetFile(&o, Spec("junk.smp"), HRX_HOLDER, false, CSubsetFile::kCreate), nullptr);
  EXPECT_EQ(fm->GetPendingError(), SUBSET_ERR_FILE_HEADER);
  EXPECT_EQ(fm->GetCount(), 0u);  // the owner's registration went with the failure
}

TEST_F(FileManagerTest, ApplicationNames) {
  EXPECT_EQ(fm->GetAppName(300), CStr(u"Zadoravo"));
  fm->RegisterAppName(300, CStr(u"Other Program"));
  fm->RegisterAppName(300, CStr(u"Zadoravo"));
  EXPECT_EQ(fm->GetAppName(300), CStr(u"Zadoravo"));  // the program's own name goes in front
  fm->RegisterAppName(625, CStr(u"Zadoravo Hg Porosimetry"));
  EXPECT_TRUE(fm->IsProductFileType(625));
  EXPECT_TRUE(fm->IsProductName(CStr(u"Other Program")));
  // A file of a type whose files carry a model text of their own is the
  // program's file under that text too, without the text becoming the
  // type's program name.
  fm->RegisterAppName(650, CStr(u"Zadoravo Particle Sizing"));
  EXPECT_FALSE(fm->IsOwnFileName(650, CStr(u"Vizi")));
  fm->AddOwnFileName(650, CStr(u"Vizi"));
  EXPECT_TRUE(fm->IsOwnFileName(650, CStr(u"Vizi")));
  EXPECT_TRUE(fm->IsOwnFileName(650, CStr(u"Zadoravo Particle Sizing")));
  EXPECT_FALSE(fm->IsOwnFileName(651, CStr(u"Vizi")));
  EXPECT_EQ(fm->GetAppName(650), CStr(u"Zadoravo Particle Sizing"));
  CFileManager::Create(CStr(u"Something"));
  EXPECT_FALSE(CFileManager::Get()->IsProductFileType(0));
  EXPECT_FALSE(CFileManager::Get()->IsKnownAppName(CStr(u"Zadoravo")));
}

TEST_F(FileManagerTest, RecordsFallBackOnTheDefaultFile) {
  {
    CTestRecord def(Spec("default.smp"), HRX_EDIT, 302);
    def.value = 77;
    ASSERT_TRUE(def.SaveAs(CFileSpec()));
  }
  fm->SetDefaultSampleFile(Spec("default.smp"), 300);
  EXPECT_TRUE(fm->IsDefaultSampleFile(Spec("default.smp")));
  EXPECT_FALSE(fm->IsDefaultSampleFile(Spec("DEFAULT.smp")));
  ASSERT_NE(fm->GetCurrentDefaultFile(), nullptr);
  CTestRecord r(Spec("new.smp"), HRX_EDIT, 302);  // a new file lacks 302
  EXPECT_EQ(r.value, 77);
  CTestRecord none(Spec("new2.smp"), HRX_EDIT, 303);  // neither has 303
  EXPECT_EQ(none.value, 0);
}
