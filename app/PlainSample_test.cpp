#include "app/PlainSample.h"

#include <gtest/gtest.h>

#include <set>

#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

// A family's record that the plain sample does not know survives its save-as
// into an existing record file, which then holds the new content whole.
TEST(PlainSample, SaveAsCarriesRecordsItDoesNotKnowAndReplacesTheTargetWhole) {
  plat::testing::TempDir dir;
  CFileManager::Create(u"Zadoravo");
  const CFileSpec source = CFileSpec::FromNative(dir.File("family.SMP"));
  const CFileSpec target = CFileSpec::FromNative(dir.File("target.SMP"));
  std::string older;
  plat::ReadFile(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP", older);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("target.SMP"), older), 0);
  {
    CPlainSample s(source, HRX_EDIT);
    ASSERT_TRUE(s.IsValid());
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
    doctest::CBlobRecord family(1500, std::string(300, 'f'));
    ASSERT_TRUE(s.GetSubsetFile()->WriteSubset(family));
    s.GetSubsetFile()->Flush();
    ASSERT_TRUE(s.SaveAs(target));
  }
  CFileManager::Destroy();
  CSubsetFile copy(target, CHrxKey(0, target), CSubsetFile::kReadOnly);
  ASSERT_TRUE(copy.IsValid());
  std::set<uint16_t> ids;
  copy.GetSubsetIds(ids);
  EXPECT_TRUE(ids.count(301));  // its own records
  doctest::CBlobRecord back(1500);
  ASSERT_TRUE(copy.ReadSubsetFromFile(back));
  EXPECT_EQ(back.data_, std::string(300, 'f'));
  EXPECT_NE(doctest::FileBytes(dir.File("target.SMP")), older);
}

}  // namespace
