#include "documents/SeqFileSegment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::BlobOfSize;
using doctest::CBlobRecord;

namespace {

// The owner of segments: a record registered with the file's key.
struct COwnerRecord : CBlobRecord {
  COwnerRecord() : CBlobRecord(303) {}
};

class SegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
    file = fm->OpenRecordFile(&owner, Spec("seg.smp"), HRX_EDIT, false);
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::string ReadAll(CSubsetFile* f, uint16_t id, CBaseHrx* who) {
    auto r = f->OpenReadSegment(static_cast<CFileHrx*>(who), id, false);
    std::string out;
    char buf[4096];
    uint32_t got = 0;
    while (r->Read(buf, sizeof buf, &got) == SEG_OPEN && got) out.append(buf, got);
    return out;
  }
  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
  COwnerRecord owner;
  CSubsetFile* file = nullptr;
};

}  // namespace

TEST_F(SegmentTest, IdsAndExclusiveWriting) {
  auto w = file->OpenWriteSegment(&owner, 0);
  ASSERT_TRUE(w->IsOpen());
  EXPECT_EQ(w->GetId(), 2000);
  EXPECT_EQ(file->OpenWriteSegment(&owner, 0)->GetState(), SEG_OTHER_OPEN);
  w.reset();
  auto w2 = file->OpenWriteSegment(&owner, 0);
  EXPECT_EQ(w2->GetId(), 2001);
  w2.reset();
  EXPECT_EQ(file->OpenWriteSegment(&owner, 1410)->GetState(), SEG_NO_FREE_ID);
  EXPECT_EQ(file->OpenWriteSegmentId(&owner, 2500)->GetState(), SEG_NO_ID);
  COwnerRecord stranger;  // not registered under the file's key
  EXPECT_EQ(file->OpenWriteSegment(&stranger, 0)->GetState(), SEG_OWNER_GONE);
  auto reader = file->OpenReadSegment(&owner, 2000, true);
  EXPECT_EQ(file->OpenAppendSegment(&owner, 2000)->GetState(), SEG_OTHER_OPEN);
}

TEST_F(SegmentTest, ReadWhileTheSegmentGrows) {
  auto w = file->OpenWriteSegment(&owner, 0);
  ASSERT_EQ(w->Write("0123456789", 10), SEG_OPEN);
  auto r = file->OpenReadSegment(&owner, 2000, true);
  char buf[4096];
  uint32_t got = 0;
  EXPECT_EQ(r->Read(buf, sizeof buf, &got), SEG_OPEN);
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(std::string(buf, got), "0123456789");
  ASSERT_EQ(w->Write("abc", 3), SEG_OPEN);  // the reader sees what arrives
  EXPECT_EQ(r->Read(buf, sizeof buf, &got), SEG_OPEN);
  EXPECT_EQ(std::string(buf, got), "abc");
  EXPECT_EQ(r->Read(buf, sizeof buf, &got), SEG_SHORT_READ);
  EXPECT_EQ(r->Read(buf, 1, &got), SEG_SHORT_READ);  // closed stays closed
  // Without a count, a short read closes at once.
  auto r2 = file->OpenReadSegment(&owner, 2000, true);
  EXPECT_EQ(r2->Read(buf, 100), SEG_SHORT_READ);
}

TEST_F(SegmentTest, AnotherRecordTakesTheSegmentsPlace) {
  auto w = file->OpenWriteSegment(&owner, 0);
  std::string data(5000, 'd');
  ASSERT_EQ(w->Write(data.data(), 5000), SEG_OPEN);
  uint32_t oldPlace = file->GetDirectory()->GetEntryOffset(2000);
  CBlobRecord rec(300, BlobOfSize(1000, 'r'));
  ASSERT_TRUE(file->WriteSubset(rec));
  EXPECT_EQ(file->GetDirectory()->GetEntryOffset(300), oldPlace);
  EXPECT_EQ(file->UsedEnd(), uint64_t(file->GetDirectory()->GetEntryOffset(2000)) + 18 + 5000);  // still last
  ASSERT_EQ(w->Write("tail", 4), SEG_OPEN);
  EXPECT_EQ(ReadAll(file, 2000, &owner), data + "tail");
  w.reset();
  // A fresh open agrees.
  CFileManager::Destroy();
  fm = CFileManager::Create(CStr(u"Zadoravo"));
  COwnerRecord again;
  CSubsetFile* f = fm->OpenRecordFile(&again, Spec("seg.smp"), HRX_READER, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadAll(f, 2000, &again), data + "tail");
  CBlobRecord back(300);
  ASSERT_TRUE(f->ReadSubsetFromFile(back));
  EXPECT_EQ(back.data_, BlobOfSize(1000, 'r'));
}

TEST_F(SegmentTest, EmptySegmentBetweenReleasedBlocksSurvives) {
  // record A, an empty segment, record B: when A and B move away, the two
  // released extents lie exactly one block header apart, around the segment.
  CBlobRecord a(300, BlobOfSize(100, 'a')), b(301, BlobOfSize(100, 'b'));
  ASSERT_TRUE(file->WriteSubset(a));
  file->OpenWriteSegment(&owner, 0).reset();  // empty: 18 bytes
  ASSERT_TRUE(file->WriteSubset(b));
  uint32_t seg = file->GetDirectory()->GetEntryOffset(2000);
  ASSERT_EQ(file->GetDirectory()->GetEntryOffset(301), seg + 18);
  a.data_ += "grown";
  b.data_ += "grown";
  ASSERT_TRUE(file->WriteSubset(a));
  ASSERT_TRUE(file->WriteSubset(b));
  for (const auto& [off, len] : file->GetDirectory()->GetFreeList().Extents())
    EXPECT_FALSE(off <= seg && seg < off + len) << "the free list covers the segment";
  CBlobRecord big(302, BlobOfSize(200, 'c'));
  ASSERT_TRUE(file->WriteSubset(big));
  CFileManager::Destroy();
  fm = CFileManager::Create(CStr(u"Zadoravo"));
  COwnerRecord again;
  CSubsetFile* f = fm->OpenRecordFile(&again, Spec("seg.smp"), HRX_READER, false);
  ASSERT_NE(f, nullptr);  // no block overlaps another
  auto r = f->OpenReadSegment(&again, 2000, true);
  EXPECT_TRUE(r->IsOpen());
  EXPECT_EQ(r->GetLength(), 0u);
}

TEST_F(SegmentTest, LengthLimitKeepsTheLastByte) {
  auto w = file->OpenWriteSegment(&owner, 0);
  std::string chunk(1 << 20, 'z');
  uint32_t total = 0;
  while (total + chunk.size() <= kMaxSegmentData) {
    ASSERT_EQ(w->Write(chunk.data(), static_cast<uint32_t>(chunk.size())), SEG_OPEN);
    total += static_cast<uint32_t>(chunk.size());
  }
  std::string rest(kMaxSegmentData - total, 'y');
  ASSERT_EQ(w->Write(rest.data(), static_cast<uint32_t>(rest.size())), SEG_OPEN);
  EXPECT_EQ(w->Write("!", 1), SEG_TOO_LONG);
  EXPECT_EQ(file->GetDirectory()->GetEntryLength(2000), kMaxSegmentData + 1 + 18);
}

TEST_F(SegmentTest, CopySegmentsKeepsIds) {
  for (int i = 0; i < 3; ++i) {
    auto w = file->OpenWriteSegment(&owner, 0);
    std::string d(100 + i, char('a' + i));
    w->Write(d.data(), static_cast<uint32_t>(d.size()));
  }
  COwnerRecord other;
  CSubsetFile* dst = fm->OpenRecordFile(&other, Spec("copy.smp"), HRX_EDIT, false);
  ASSERT_NE(dst, nullptr);
  // The owner must hold both files.
  EXPECT_FALSE(file->CopySegments(&owner, dst));
  EXPECT_EQ(file->GetLastError(), SUBSET_ERR_SEGMENT_COPY);
  ASSERT_NE(fm->OpenRecordFile(&owner, Spec("copy.smp"), HRX_EDIT, false), nullptr);
  ASSERT_TRUE(file->CopySegments(&owner, dst));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadAll(dst, static_cast<uint16_t>(2000 + i), &owner), std::string(100 + i, char('a' + i)));
}

TEST_F(SegmentTest, ReadOnlyFileAndReleasedOwner) {
  auto w = file->OpenWriteSegment(&owner, 0);
  w->Write("x", 1);
  w.reset();
  CSubsetFile* ro = fm->OpenSubsetFile(nullptr, Spec("ro.smp"), HRX_NO_OWNER, false, CSubsetFile::kReadOnly);
  EXPECT_EQ(ro, nullptr);  // does not exist
  // A reader whose owner leaves the hub is closed when the file is released.
  COwnerRecord reader;
  ASSERT_EQ(fm->OpenRecordFile(&reader, Spec("seg.smp"), HRX_READER, false), file);
  auto r = file->OpenReadSegment(&reader, 2000, true);
  ASSERT_TRUE(r->IsOpen());
  fm->ReleaseSubsetFile(&reader, file);
  EXPECT_EQ(r->GetState(), SEG_OWNER_GONE);
}

TEST_F(SegmentTest, AppendingToAnOlderSegmentMovesItPastEverything) {
  {
    auto w = file->OpenWriteSegment(&owner, 0);
    w->Write("first", 5);
  }
  CBlobRecord rec(300, BlobOfSize(300, 'r'));
  ASSERT_TRUE(file->WriteSubset(rec));  // lies after the closed segment
  ASSERT_GT(file->GetDirectory()->GetEntryOffset(300), file->GetDirectory()->GetEntryOffset(2000));
  auto a = file->OpenAppendSegment(&owner, 2000);
  ASSERT_TRUE(a->IsOpen());
  EXPECT_GT(file->GetDirectory()->GetEntryOffset(2000), file->GetDirectory()->GetEntryOffset(300));
  ASSERT_EQ(a->Write("+more", 5), SEG_OPEN);
  a.reset();
  EXPECT_EQ(ReadAll(file, 2000, &owner), "first+more");
  CBlobRecord back(300);
  ASSERT_TRUE(file->ReadSubsetFromFile(back));
  EXPECT_EQ(back.data_, BlobOfSize(300, 'r'));
}

// A file cut short inside its last segment (a kill while it grew on a disk
// that lost the rest): the segment reads what the file still holds and the
// next block goes where the file now ends, not where the segment once did.
TEST_F(SegmentTest, ASegmentCutShortKeepsWhatTheFileHolds) {
  const std::string data(5000, 'd');
  {
    auto w = file->OpenWriteSegment(&owner, 0);
    ASSERT_EQ(w->Write(data.data(), 5000), SEG_OPEN);
  }
  const uint32_t at = file->GetDirectory()->GetEntryOffset(2000);
  ASSERT_EQ(file->UsedEnd(), uint64_t(at) + 18 + 5000) << "the segment is the file's last block";
  CFileManager::Destroy();
  const uint64_t cut = uint64_t(at) + 18 + 3000;
  ASSERT_EQ(::truncate(dir.File("seg.smp").c_str(), static_cast<off_t>(cut)), 0);

  fm = CFileManager::Create(CStr(u"Zadoravo"));
  COwnerRecord again;
  CSubsetFile* f = fm->OpenRecordFile(&again, Spec("seg.smp"), HRX_EDIT, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetDirectory()->GetEntryLength(2000), 18u + 3000u);
  EXPECT_EQ(ReadAll(f, 2000, &again), data.substr(0, 3000));
  CBlobRecord rec(300, BlobOfSize(400, 'r'));
  ASSERT_TRUE(f->WriteSubset(rec));
  EXPECT_EQ(f->GetDirectory()->GetEntryOffset(300), cut);
  EXPECT_EQ(ReadAll(f, 2000, &again), data.substr(0, 3000));
}
