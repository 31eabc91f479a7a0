// Records whose ids lie above the range of sequential segments are ordinary
// records: their blocks carry the 18-byte header like any other, and nothing
// written after them (the attributes, other records) may land inside them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/Log.h"
#include "documents/FAttrSubset.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::BlobOfSize;
using doctest::CBlobRecord;
using doctest::FileBytes;
using doctest::PutFileBytes;

namespace {

class SubsetFileRecordIdsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogFrontEndForTests(); }
  void TearDown() override { ResetLogFrontEndForTests(); }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CSubsetFile> Open(const char* name, int kind = CSubsetFile::kReadWrite) const {
    return std::make_unique<CSubsetFile>(Spec(name), CHrxKey(0, Spec(name)), kind);
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(SubsetFileRecordIdsTest, RecordsOfEveryIdReadBackAfterTheAttributes) {
  // 1999 is the last id below the segments; 3410 the first above them.
  for (uint16_t id : {950, 1999, 3410, 5000, 9001, 65535}) {
    SCOPED_TRACE(id);
    const std::string name = "r" + std::to_string(id) + ".smp";
    const std::string body = "record " + std::to_string(id) + " with a body of some length";
    {
      auto f = Open(name.c_str(), CSubsetFile::kCreate);
      ASSERT_TRUE(f->IsValid());
      CBlobRecord r(id, body), other(300, BlobOfSize(40, 'o'));
      ASSERT_TRUE(f->WriteSubset(r));
      f->SetAttribute(FATTR_KIND, CStr(u"Sample"));
      ASSERT_TRUE(f->Store());  // the attribute block goes after the record
      ASSERT_TRUE(f->WriteSubset(other));
    }
    auto f = Open(name.c_str(), CSubsetFile::kReadOnly);
    ASSERT_TRUE(f->IsValid());
    CBlobRecord back(id), other(300);
    ASSERT_TRUE(f->ReadSubsetFromFile(back));
    EXPECT_EQ(back.data_, body);
    ASSERT_TRUE(f->ReadSubsetFromFile(other));
    EXPECT_EQ(other.data_, BlobOfSize(40, 'o'));
    EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_TRUE(f->GetUnreadableRecords().empty());
  }
}

TEST_F(SubsetFileRecordIdsTest, TwoHighRecordsGrowingInTurnStayApart) {
  {
    auto f = Open("two.smp", CSubsetFile::kCreate);
    CBlobRecord a(5000, "a"), b(9001, "b");
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(b));
    // Each grows, so each moves to free space or past the end in turn.
    a.data_ = std::string(300, 'A');
    ASSERT_TRUE(f->WriteSubset(a));
    b.data_ = std::string(200, 'B');
    ASSERT_TRUE(f->WriteSubset(b));
    a.data_ = std::string(20, 'a');
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->Store());
  }
  auto f = Open("two.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(f->IsValid());
  CBlobRecord a(5000), b(9001);
  ASSERT_TRUE(f->ReadSubsetFromFile(a));
  ASSERT_TRUE(f->ReadSubsetFromFile(b));
  EXPECT_EQ(a.data_, std::string(20, 'a'));
  EXPECT_EQ(b.data_, std::string(200, 'B'));
}

// Files written while such a record's block was measured without its header:
// the attribute block that followed starts 18 bytes before the record's end.
// The file still opens with its other records and its attributes; the damaged
// record is listed as unreadable instead of reading back with foreign bytes.
TEST_F(SubsetFileRecordIdsTest, FileWithAnOverwrittenHighRecordStaysReadable) {
  const std::string body(40, 'h');
  {
    auto f = Open("old.smp", CSubsetFile::kCreate);
    CBlobRecord low(300, "kept"), high(3410, body);
    ASSERT_TRUE(f->WriteSubset(low));
    ASSERT_TRUE(f->WriteSubset(high));
    f->SetAttribute(FATTR_KIND, CStr(u"Sample"));
    ASSERT_TRUE(f->Store());
  }
  // Move the attribute block 18 bytes back, over the record's tail, as that
  // layout had it, and point the directory at the new place.
  std::string bytes = FileBytes(dir.File("old.smp"));
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  const uint32_t dirAt = u32(24);
  size_t highAt = 0, attrSlot = 0;
  uint32_t highLength = 0;
  for (size_t slot = dirAt + kBlockHeaderSize + 3; slot + 10 <= bytes.size(); slot += 10) {
    uint16_t id;
    std::memcpy(&id, bytes.data() + slot, 2);
    if (id == 3410) {
      highAt = u32(slot + 2);
      highLength = u32(slot + 6);
    }
    if (id == 100) attrSlot = slot;
    if (id == 0) break;
  }
  ASSERT_NE(highAt, 0u);
  ASSERT_NE(attrSlot, 0u);
  const uint32_t attrAt = u32(attrSlot + 2), attrLength = u32(attrSlot + 6);
  ASSERT_EQ(attrAt, highAt + kBlockHeaderSize + highLength) << "the attribute block follows the record";
  const std::string attrBlock = bytes.substr(attrAt, kBlockHeaderSize + attrLength);
  const uint32_t movedTo = attrAt - kBlockHeaderSize;
  bytes.replace(movedTo, attrBlock.size(), attrBlock);
  std::memcpy(bytes.data() + attrSlot + 2, &movedTo, 4);
  PutFileBytes(dir.File("old.smp"), bytes);

  auto f = Open("old.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(f->IsValid());
  CBlobRecord low(300), high(3410);
  ASSERT_TRUE(f->ReadSubsetFromFile(low));
  EXPECT_EQ(low.data_, "kept");
  EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"Sample"));
  EXPECT_FALSE(f->ReadSubsetFromFile(high));
  ASSERT_EQ(f->GetUnreadableRecords().count(3410), 1u);

  std::ifstream in(dir.File("old.smp"), std::ios::binary);
  CFAttrFileReader reader(in);
  ASSERT_TRUE(reader.IsOk());
  EXPECT_EQ(reader.Group().GetValue(FATTR_KIND), CStr(u"Sample"));
}
