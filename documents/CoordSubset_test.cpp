#include "documents/CoordSubset.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::CTestRecord;
using doctest::FileBytes;

namespace {

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  // Writes a sample with a value and a nested record into a new file.
  void MakeSample(const char* name, int32_t value) {
    CTestRecord root(Spec(name), HRX_EDIT);
    CTestRecord info(&root, 301);
    root.value = value;
    info.value = value + 1;
    root.SetDescription(CStr(u"blank"));
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(RecordTest, WrittenRecordsReadBackInAFreshManager) {
  MakeSample("s.smp", 41);
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CTestRecord root(Spec("s.smp"), HRX_READER);
  CTestRecord info(&root, 301);
  EXPECT_TRUE(root.IsValid());
  EXPECT_EQ(root.value, 41);
  EXPECT_EQ(info.value, 42);
  CSubsetFile* f = root.GetSubsetFile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
  EXPECT_EQ(f->GetAttribute(FATTR_VERSION), CStr(u"V01.00"));
  EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"Sample"));
  EXPECT_EQ(f->GetAttribute(FATTR_SAMPLE_ID), CStr(u"blank"));
  EXPECT_EQ(root.GetDisplayName(), CStr(u"Zadoravo"));
  EXPECT_EQ(root.FindChild(301), &info);
  EXPECT_EQ(info.FindChild(301), nullptr);
  EXPECT_TRUE(root.MatchesType(338));
}

TEST_F(RecordTest, RecordsMadeUnderTheirRootsScopeLeaveTheirReadToTheRoot) {
  MakeSample("s.smp", 41);
  MakeSample("t.smp", 7);
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CTestRecord root(Spec("s.smp"), HRX_READER);
  CTestRecord other(Spec("t.smp"), HRX_READER);
  {
    const CCoordSubset::CReadFollowsScope scope(&root);
    CTestRecord info(&root, 301);
    // Registered, in the hub and valid, but not read: the root reads it.
    EXPECT_TRUE(info.ReadFollows());
    EXPECT_TRUE(info.IsValid());
    EXPECT_EQ(info.value, 0);
    EXPECT_EQ(root.FindChild(301), &info);
    EXPECT_EQ(info.ReadFromFile(root.GetSubsetFile()), 1);
    EXPECT_EQ(info.value, 42);
    // A record of another root made meanwhile reads itself, and so does one
    // under a scope of no root nested inside.
    CTestRecord otherInfo(&other, 301);
    EXPECT_FALSE(otherInfo.ReadFollows());
    EXPECT_EQ(otherInfo.value, 8);
    const CCoordSubset::CReadFollowsScope none(nullptr);
    CTestRecord again(&root, 302);
    EXPECT_FALSE(again.ReadFollows());
    EXPECT_FALSE(root.ReadFollows());
  }
  // After the scope a record reads itself when made.
  CTestRecord info(&root, 301);
  EXPECT_FALSE(info.ReadFollows());
  EXPECT_EQ(info.value, 42);
}

TEST_F(RecordTest, VotingOfHoldersOfOneFile) {
  MakeSample("v.smp", 1);
  CTestRecord editor(Spec("v.smp"), HRX_EDIT);
  ASSERT_TRUE(editor.IsValid());
  // A second editing copy is refused by the first; a reader is welcome.
  CTestRecord second(Spec("v.smp"), HRX_EDIT);
  EXPECT_FALSE(second.IsValid());
  EXPECT_EQ(CFileManager::Get()->GetPendingError(), SUBSET_ERR_REFUSED);
  // The editor's unsaved value reaches a reader through the hub.
  editor.value = 99;
  CTestRecord reader(Spec("v.smp"), HRX_READER);
  ASSERT_TRUE(reader.IsValid());
  EXPECT_EQ(reader.value, 99);
  EXPECT_EQ(editor.GetSubsetFile(), reader.GetSubsetFile());
  EXPECT_EQ(editor.GetSubsetFile()->GetOpenCount(), 2);
  EXPECT_TRUE(editor.IsNewOrEditable());
  EXPECT_FALSE(reader.IsNewOrEditable());
}

TEST_F(RecordTest, FailedReadGivesDefaultsAndAValidRecord) {
  MakeSample("d.smp", 7);
  CTestRecord other(Spec("d.smp"), HRX_READER, 302);  // no subset 302 in the file
  EXPECT_TRUE(other.IsValid());
  EXPECT_EQ(other.value, 0);
}

TEST_F(RecordTest, SaveOntoOwnFileNeedsAnEditingState) {
  MakeSample("o.smp", 3);
  for (EHrxState st : {HRX_READER, HRX_DEGAS_ATTACH, HRX_DEGAS_CREATE, HRX_REPORT}) {
    std::string before = FileBytes(dir.File("o.smp"));
    CTestRecord r(Spec("o.smp"), st);
    ASSERT_TRUE(r.IsValid());
    r.value = 1000;
    EXPECT_EQ(r.SaveAs(CFileSpec()), 0) << st;
    EXPECT_EQ(r.SaveAs(Spec("o.smp")), 0) << st;
    EXPECT_EQ(FileBytes(dir.File("o.smp")), before);
  }
}

TEST_F(RecordTest, SaveAsIntoAnotherFile) {
  MakeSample("src.smp", 5);
  {  // a target that holds other subsets
    CTestRecord t(Spec("dst.smp"), HRX_EDIT, 400);
    t.value = 8;
    ASSERT_TRUE(t.SaveAs(CFileSpec()));
  }
  CTestRecord r(Spec("src.smp"), HRX_REPORT);
  CTestRecord info(&r, 301);
  r.GetSubsetFile()->SetAttribute(FATTR_SECOND_NAME, CStr(u"Zadoravo"));
  ASSERT_TRUE(r.SaveAs(Spec("dst.smp")));
  // The root moved; its report state became the editing state of the new file.
  EXPECT_EQ(r.GetFileSpec(), Spec("dst.smp"));
  EXPECT_EQ(r.GetHubState(), HRX_EDIT);
  std::set<uint16_t> ids;
  r.GetSubsetFile()->GetSubsetIds(ids);
  EXPECT_EQ(ids, (std::set<uint16_t>{100, 300, 301}));
  EXPECT_EQ(r.GetSubsetFile()->GetAttribute(FATTR_SECOND_NAME), CStr(u"Zadoravo"));

  // A nested record saved elsewhere stays with its old file and parent.
  ASSERT_TRUE(info.SaveAs(Spec("info.smp")));
  EXPECT_EQ(info.GetParent(), &r);
  EXPECT_EQ(info.GetFileSpec(), Spec("dst.smp"));
  CTestRecord back(Spec("info.smp"), HRX_READER, 301);
  EXPECT_EQ(back.value, 6);
}

TEST_F(RecordTest, FailedSaveAsLeavesTheTargetAsItWas) {
  MakeSample("keep.smp", 11);
  MakeSample("new.smp", 22);
  const std::string before = FileBytes(dir.File("keep.smp"));
  {
    CTestRecord r(Spec("new.smp"), HRX_EDIT);
    CTestRecord info(&r, 301);
    info.failWrite = true;  // the second record of the save fails
    EXPECT_EQ(r.SaveAs(Spec("keep.smp")), 0);
    EXPECT_EQ(r.GetFileSpec(), Spec("new.smp"));  // still bound to its own file
  }
  EXPECT_EQ(FileBytes(dir.File("keep.smp")), before);
  CTestRecord check(Spec("keep.smp"), HRX_READER);
  EXPECT_EQ(check.value, 11);
  // No temporary is left beside it.
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  for (const auto& n : names) EXPECT_EQ(n.find("zadnew"), std::string::npos) << n;
}

TEST_F(RecordTest, LoadFromAnotherFileKeepsOwnAttributes) {
  MakeSample("a.smp", 1);
  MakeSample("b.smp", 2);
  CTestRecord r(Spec("a.smp"), HRX_EDIT);
  r.GetSubsetFile()->SetAttribute(FATTR_SECOND_NAME, CStr(u"mine"));
  EXPECT_EQ(r.Load(Spec("b.smp"), HRX_READER), 1);
  EXPECT_EQ(r.value, 2);
  EXPECT_EQ(r.GetSubsetFile()->GetAttribute(FATTR_SECOND_NAME), CStr(u"mine"));
  EXPECT_EQ(CFileManager::Get()->FindOpenFile(Spec("b.smp")), nullptr);  // released again
}

TEST_F(RecordTest, OptionsFollowTheFileAttributes) {
  auto gas = std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{1031, true}}));
  RegisterSubsetOptions(CStr(u"Zadoravo"), gas);
  MakeSample("opt.smp", 1);
  CTestRecord r(Spec("opt.smp"), HRX_READER);
  EXPECT_TRUE(r.GetSubsetOptions().IsOn(1031));
  CTestRecord info(&r, 301);
  EXPECT_TRUE(info.GetSubsetOptions().IsOn(1031));  // nested records ask their root
  CLinkSubsetOptions link(&info);
  EXPECT_TRUE(link.GetSubsetOptions().IsOn(1031));
  EXPECT_EQ(link.GetSubsetFile(), r.GetSubsetFile());
}

TEST_F(RecordTest, EditorSeam) {
  MakeSample("e.smp", 1);
  CCoordSubset* handed = nullptr;
  CCoordSubset::SetEditorFactory([&](CCoordSubset* rec) {
    handed = rec;
    return reinterpret_cast<plat::Window*>(rec);
  });
  CTestRecord reader(Spec("e.smp"), HRX_READER);
  EXPECT_EQ(reader.OpenEditor(), nullptr);  // not editable
  CTestRecord editor(Spec("e.smp"), HRX_EDIT);
  EXPECT_NE(editor.OpenEditor(), nullptr);
  EXPECT_EQ(handed, &editor);
  CCoordSubset::SetEditorFactory(nullptr);
}
