// Record files read within a read-once scope: the same records, the same
// errors, and what is written through the file read back at once.
#include "documents/ReadOnceScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SeqFileSegment.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using doctest::CTestRecord;

namespace {

class ReadOnceScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSampleTypesForTests();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A root record (300) with a child (301) and a third record (302).
  void MakeFile(const char* name) {
    CTestRecord root(Spec(name), HRX_EDIT);
    root.value = 5;
    root.text = CStr(u"a text long enough to cut into");
    CTestRecord child(&root, 301);
    child.value = 9;
    CTestRecord third(&root, 302);
    third.text = CStr(u"third");
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  void Overwrite(const char* name, const std::string& bytes) {
    std::ofstream out(dir.File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }
  plat::testing::TempDir dir;
};

// What one read gives: whether it succeeded, the bytes, the file's error.
struct SRead {
  bool ok;
  std::string bytes;
  int32_t error;
  bool operator==(const SRead&) const = default;
};

SRead ReadRecord(CSubsetFile& file, EFMDataID id) {
  CLogQuietScope quiet;
  CRawSubset raw(id);
  file.SetLastError(0);
  const bool ok = file.ReadSubsetFromFile(raw);
  return {ok, raw.Bytes(), file.GetLastError()};
}

// Reads, writes through the file (records longer and shorter, a new one, a
// removed one, the store), reading every record after each step: within a
// scope each read gives what it gives without one.
std::vector<SRead> ReadsAndWrites(const CFileSpec& path, bool inScope) {
  std::optional<CReadOnceScope> scope;
  if (inScope) scope.emplace();
  std::vector<SRead> got;
  CSubsetFile file(path, CHrxKey(0, path), CSubsetFile::kReadWrite);
  if (!file.IsValid()) return got;
  auto readAll = [&] {
    for (EFMDataID id : {300, 301, 302, 303}) got.push_back(ReadRecord(file, id));
  };
  auto write = [&](EFMDataID id, std::string bytes) {
    CRawSubset raw(id);
    raw.SetBytes(std::move(bytes));
    got.push_back({file.WriteSubset(raw), std::string(), 0});
  };
  readAll();
  readAll();
  write(301, std::string("\x01") + std::string(200, 'L'));
  readAll();
  write(300, "\x01" "abc");
  readAll();
  write(303, std::string("\x01") + "new record");
  readAll();
  got.push_back({file.Store(), std::string(), 0});
  readAll();
  if (CDirectory* d = file.GetDirectory()) d->RemoveEntry(302);
  readAll();
  return got;
}

}  // namespace

TEST_F(ReadOnceScopeTest, ReadsWithinAScopeGiveWhatTheyGiveWithout) {
  MakeFile("a.smp");
  MakeFile("b.smp");
  const std::vector<SRead> without = ReadsAndWrites(Spec("a.smp"), false);
  const std::vector<SRead> within = ReadsAndWrites(Spec("b.smp"), true);
  ASSERT_FALSE(without.empty());
  ASSERT_EQ(within.size(), without.size());
  for (size_t i = 0; i < without.size(); ++i) EXPECT_EQ(within[i], without[i]) << "step " << i;
  // The writes were read back: the longer child, the shorter root, the new one.
  EXPECT_EQ(without[10].bytes, std::string("\x01") + std::string(200, 'L'));
  EXPECT_EQ(without[14].bytes, "\x01" "abc");
  EXPECT_EQ(without[22].bytes, std::string("\x01") + "new record");
}

// A file cut or grown by another holder before a scope reads it fails each
// read, or reads, as it does without a scope; a change made while a scope
// holds the file's bytes is seen by the next scope.
TEST_F(ReadOnceScopeTest, AFileCutOrGrownBehindItsBackReadsAsWithoutAScope) {
  MakeFile("cut.smp");
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(dir.File("cut.smp"), bytes), 0);
  CSubsetFile file(Spec("cut.smp"), CHrxKey(0, Spec("cut.smp")), CSubsetFile::kReadOnly);
  ASSERT_TRUE(file.IsValid());
  const SDirEntry entry = file.GetDirectory()->FindEntry(300);
  ASSERT_FALSE(entry.IsEmpty());
  const SRead whole = ReadRecord(file, 300);
  ASSERT_TRUE(whole.ok);
  const uint64_t end = uint64_t{entry.offset} + kBlockHeaderSize + entry.length;
  struct SCase {
    const char* what;
    uint64_t keep;  // bytes of the file left
  } cases[] = {
      {"grown", bytes.size() + 100},  {"as it was", bytes.size()},
      {"body cut", end - 1},          {"body gone", uint64_t{entry.offset} + kBlockHeaderSize},
      {"header cut", entry.offset + 5u}, {"nothing left", 0},
      {"as it was again", bytes.size()},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string now = bytes.substr(0, std::min<uint64_t>(c.keep, bytes.size()));
    now.resize(c.keep, '\0');
    Overwrite("cut.smp", now);
    const SRead plain = ReadRecord(file, 300);
    CReadOnceScope scope;
    EXPECT_EQ(ReadRecord(file, 300), plain);
    EXPECT_EQ(ReadRecord(file, 300), plain) << "read again from the kept bytes";
    EXPECT_EQ(plain.ok, c.keep >= end);
    if (plain.ok) {
      EXPECT_EQ(plain.bytes, whole.bytes);
    }
  }
  {
    // Cut while a scope holds the bytes: that scope reads them, the next one
    // the file as it now is.
    Overwrite("cut.smp", bytes);
    {
      CReadOnceScope scope;
      ASSERT_TRUE(ReadRecord(file, 300).ok);
      Overwrite("cut.smp", bytes.substr(0, entry.offset + 5u));
      EXPECT_TRUE(ReadRecord(file, 300).ok);
    }
    CReadOnceScope next;
    const SRead after = ReadRecord(file, 300);
    EXPECT_FALSE(after.ok);
    EXPECT_EQ(after.error, SUBSET_ERR_SEEK);
  }
}

TEST(ReadOnceScope, NestedScopesAreTheOutermostsRunAndEachRunHasItsOwnNumber) {
  EXPECT_EQ(CReadOnceScope::Current(), 0u);
  uint64_t first = 0;
  {
    CReadOnceScope outer;
    first = CReadOnceScope::Current();
    EXPECT_NE(first, 0u);
    {
      CReadOnceScope inner;
      EXPECT_EQ(CReadOnceScope::Current(), first);
    }
    EXPECT_EQ(CReadOnceScope::Current(), first);
  }
  EXPECT_EQ(CReadOnceScope::Current(), 0u);
  CReadOnceScope again;
  EXPECT_NE(CReadOnceScope::Current(), first);
}

// A file another holder puts on the path of an open file: a reopen outside a
// scope takes it up at once; within a scope the file the scope began with is
// read to its end, and the next scope, or a change made through the file
// itself, takes up the one on the path.
TEST_F(ReadOnceScopeTest, AFilePutOnThePathIsTakenUpByTheReopenOfTheNextScope) {
  auto makeWith = [&](const char* name, const std::string& bytes) {
    MakeFile(name);
    CSubsetFile f(Spec(name), CHrxKey(0, Spec(name)), CSubsetFile::kReadWrite);
    ASSERT_TRUE(f.IsValid());
    CRawSubset raw(300);
    raw.SetBytes(bytes);
    ASSERT_TRUE(f.WriteSubset(raw));
    ASSERT_TRUE(f.Store());
  };
  // Every file is laid out alike (records of one length): the open file's
  // directory finds the record in the one put in its place.
  auto putOnPath = [&](const std::string& bytes) {
    makeWith("next.smp", bytes);
    ASSERT_EQ(plat::RenameFile(dir.File("next.smp"), dir.File("a.smp")), 0);
  };
  makeWith("a.smp", "\x01" "first ");
  CSubsetFile file(Spec("a.smp"), CHrxKey(0, Spec("a.smp")), CSubsetFile::kReadWrite);
  ASSERT_TRUE(file.IsValid());

  putOnPath("\x01" "second");
  ASSERT_TRUE(file.Reopen());
  EXPECT_EQ(ReadRecord(file, 300).bytes, "\x01" "second") << "without a scope";

  {
    CReadOnceScope scope;
    ASSERT_TRUE(file.Reopen());
    EXPECT_EQ(ReadRecord(file, 300).bytes, "\x01" "second");
    putOnPath("\x01" "third ");
    ASSERT_TRUE(file.Reopen());
    EXPECT_EQ(ReadRecord(file, 300).bytes, "\x01" "second") << "within the scope";
    ASSERT_TRUE(file.Reopen());
    EXPECT_EQ(ReadRecord(file, 300).bytes, "\x01" "second") << "asked again within the scope";
  }
  {
    CReadOnceScope next;
    ASSERT_TRUE(file.Reopen());
    EXPECT_EQ(ReadRecord(file, 300).bytes, "\x01" "third ") << "in the next scope";

    // Written through the file: the path is looked at again.
    CRawSubset child(301);
    child.SetBytes("\x01" "child");
    ASSERT_TRUE(file.WriteSubset(child));
    putOnPath("\x01" "fourth");
    ASSERT_TRUE(file.Reopen());
    EXPECT_EQ(ReadRecord(file, 300).bytes, "\x01" "fourth") << "after a write within the scope";
  }
  {
    // A file opened within a scope is the one on its path for that scope.
    CReadOnceScope scope;
    CSubsetFile opened(Spec("a.smp"), CHrxKey(0, Spec("a.smp")), CSubsetFile::kReadOnly);
    ASSERT_TRUE(opened.IsValid());
    putOnPath("\x01" "fifth ");
    ASSERT_TRUE(opened.Reopen());
    EXPECT_EQ(ReadRecord(opened, 300).bytes, "\x01" "fourth");
  }
}

namespace {

// Everything a file gives a reader of its blocks: whether it opened, its
// error then, the records it lists, and each read as stored bytes and as a
// reader of lengths and fields (directory included).
std::vector<SRead> ReadEveryBlock(const CFileSpec& path, bool inScope) {
  std::optional<CReadOnceScope> scope;
  if (inScope) scope.emplace();
  CLogQuietScope quiet;
  std::vector<SRead> got;
  CSubsetFile file(path, CHrxKey(0, path), CSubsetFile::kReadOnly);
  got.push_back({file.IsValid(), std::string(), file.GetLastError()});
  if (!file.IsValid()) return got;
  std::set<uint16_t> ids;
  file.GetSubsetIds(ids);
  ids.insert(101);
  std::string listed;
  for (uint16_t id : ids) listed += std::to_string(id) + " ";
  got.push_back({true, listed, 0});
  for (uint16_t id : ids) {
    got.push_back(ReadRecord(file, id));
    doctest::CBlobRecord blob(id);
    file.SetLastError(0);
    const bool ok = file.ReadSubsetFromFile(blob);
    got.push_back({ok, blob.data_, file.GetLastError()});
  }
  got.push_back({true, file.GetAttribute(FATTR_KIND).ToUtf8(), 0});
  return got;
}

void ExpectAlike(const std::vector<SRead>& within, const std::vector<SRead>& without) {
  ASSERT_EQ(within.size(), without.size());
  for (size_t i = 0; i < without.size(); ++i) {
    EXPECT_EQ(within[i].ok, without[i].ok) << "read " << i;
    EXPECT_EQ(within[i].error, without[i].error) << "read " << i;
    EXPECT_TRUE(within[i].bytes == without[i].bytes) << "read " << i;
  }
}

}  // namespace

// Records of every size (none, small, larger than any block before), nested
// records, a sequential segment, the attributes and the directory, and the
// sample files kept as fixtures: read from the bytes a scope keeps they give
// what they give read from the disk.
TEST_F(ReadOnceScopeTest, EveryKindOfBlockReadsAlikeWithinAScopeAndWithout) {
  MakeFile("kinds.smp");
  {
    doctest::CBlobRecord owner(303);
    CSubsetFile* file = CFileManager::Get()->OpenRecordFile(&owner, Spec("kinds.smp"), HRX_EDIT, false);
    ASSERT_NE(file, nullptr);
    for (auto [id, size] : {std::pair<EFMDataID, uint32_t>{310, 5}, {311, 1 << 18}, {312, 77}}) {
      doctest::CBlobRecord blob(id, doctest::BlobOfSize(size, static_cast<char>('a' + id % 26)));
      ASSERT_TRUE(file->WriteSubset(blob));
    }
    CRawSubset empty(313);
    ASSERT_TRUE(file->WriteSubset(empty));
    auto segment = file->OpenWriteSegment(&owner, 0);
    ASSERT_TRUE(segment->IsOpen());
    ASSERT_EQ(segment->Write("segment bytes", 13), SEG_OPEN);
    segment.reset();
    ASSERT_TRUE(file->Store());
    CFileManager::Get()->ReleaseRecordFiles(&owner);
  }
  std::vector<CFileSpec> files = {Spec("kinds.smp")};
  for (const char* fixture : {"tests/data/plain-sample.SMP", "fuzz/corpus/gasads_sample_file/mcm41-all-reports.SMP",
                              "fuzz/corpus/pycnometry_sample_file/analysed.SMP", "fuzz/corpus/record_file/two.smp"}) {
    const std::string copy = dir.File(std::string(fixture).substr(std::string(fixture).rfind('/') + 1).c_str());
    std::string bytes;
    ASSERT_EQ(plat::ReadFile(plat::testing::SourceDir() + "/" + fixture, bytes), 0) << fixture;
    Overwrite(copy.substr(copy.rfind('/') + 1).c_str(), bytes);
    files.push_back(CFileSpec::FromNative(copy));
  }
  for (const CFileSpec& path : files) {
    SCOPED_TRACE(path.NativePath());
    const std::vector<SRead> without = ReadEveryBlock(path, false);
    ASSERT_GT(without.size(), 8u);
    EXPECT_TRUE(without[0].ok);
    ExpectAlike(ReadEveryBlock(path, true), without);
  }
  const std::vector<SRead> kinds = ReadEveryBlock(Spec("kinds.smp"), true);
  EXPECT_EQ(kinds[1].bytes, "100 101 300 301 302 310 311 312 313 2000 ");
  // 311 read as a blob, 313 stored empty; the segment is no record block:
  // read as one it fails on its header either way.
  EXPECT_EQ(kinds[2 + 2 * 6 + 1].bytes, doctest::BlobOfSize(1 << 18, 'a' + 311 % 26));
  EXPECT_TRUE(kinds[2 + 2 * 8].ok);
  EXPECT_EQ(kinds[2 + 2 * 8].bytes, "");
  EXPECT_FALSE(kinds[2 + 2 * 9].ok);
  EXPECT_EQ(kinds[2 + 2 * 9].error, SUBSET_ERR_BLOCK_HEADER);
}

// A block the directory, its header or its body contradicts fails with the
// error it fails with read from the disk, and the other records still read.
TEST_F(ReadOnceScopeTest, ADamagedBlockFailsWithTheSameErrorWithinAScope) {
  MakeFile("good.smp");
  std::string good;
  ASSERT_EQ(plat::ReadFile(dir.File("good.smp"), good), 0);
  SDirEntry entry, third;
  uint32_t dirAt = 0;
  {
    CSubsetFile file(Spec("good.smp"), CHrxKey(0, Spec("good.smp")), CSubsetFile::kReadOnly);
    ASSERT_TRUE(file.IsValid());
    entry = file.GetDirectory()->FindEntry(300);
    third = file.GetDirectory()->FindEntry(302);
    dirAt = file.GetHeader().dirOffset;
  }
  ASSERT_FALSE(entry.IsEmpty());
  ASSERT_FALSE(third.IsEmpty());
  // The directory slot of a record: found by its id in the directory's body.
  auto slotOf = [&](uint16_t id) {
    const size_t table = dirAt + kBlockHeaderSize + 1 + 2;
    for (size_t at = table; at + 10 <= good.size(); at += 10)
      if (static_cast<uint8_t>(good[at]) == (id & 0xFF) && static_cast<uint8_t>(good[at + 1]) == (id >> 8)) return at;
    ADD_FAILURE() << "no slot " << id;
    return size_t{0};
  };
  auto put32 = [](std::string& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  auto put16 = [](std::string& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
  auto cutTo = [](uint64_t n) { return [n](std::string& b) { b.resize(n); }; };
  const uint64_t thirdEnd = uint64_t{third.offset} + kBlockHeaderSize + third.length;
  struct SCase {
    const char* what;
    std::function<void(std::string&)> damage;
    // Opened on the damaged bytes: whether it opens, and the reads of
    // records 300 and 302 (a record the directory cannot hold is set aside
    // as it opens, and not read).
    bool valid;
    SRead root, last;
  } cases[] = {
      {"length past the end", [&](std::string& b) { put32(b, slotOf(300) + 6, uint32_t(b.size())); }, false},
      {"offset past the end", [&](std::string& b) { put32(b, slotOf(300) + 2, uint32_t(b.size()) + 4); }, true,
       {false, "", 0}, {true, "", 0}},
      {"header names another id", [&](std::string& b) { put16(b, entry.offset + 12, 399); }, true,
       {false, "", SUBSET_ERR_BLOCK_HEADER}, {true, "", 0}},
      {"header of another length", [&](std::string& b) { put32(b, entry.offset + 14, entry.length + 1); }, true,
       {false, "", SUBSET_ERR_BLOCK_HEADER}, {true, "", 0}},
      {"body cut at the file's end", cutTo(thirdEnd - 1), true, {true, "", 0}, {false, "", 0}},
      {"directory header damaged", [&](std::string& b) { put16(b, dirAt + 12, 7); }, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    Overwrite("bad.smp", bytes);
    const std::vector<SRead> without = ReadEveryBlock(Spec("bad.smp"), false);
    ExpectAlike(ReadEveryBlock(Spec("bad.smp"), true), without);
    CLogQuietScope quiet;
    CReadOnceScope scope;
    CSubsetFile file(Spec("bad.smp"), CHrxKey(0, Spec("bad.smp")), CSubsetFile::kReadOnly);
    ASSERT_EQ(file.IsValid(), c.valid);
    if (!c.valid) continue;
    SRead root = ReadRecord(file, 300), last = ReadRecord(file, 302);
    root.bytes.clear();
    last.bytes.clear();
    EXPECT_EQ(root, c.root);
    EXPECT_EQ(last, c.last);
  }
  // The same damage done behind the back of a file open on the good bytes:
  // the blocks the directory names are read and fail on what they hold.
  struct SBehind {
    const char* what;
    std::function<void(std::string&)> damage;
    EFMDataID id;
    int32_t error;
  } behind[] = {
      {"header names another id", [&](std::string& b) { put16(b, entry.offset + 12, 399); }, 300,
       SUBSET_ERR_BLOCK_HEADER},
      {"header of another length", [&](std::string& b) { put32(b, entry.offset + 14, entry.length + 1); }, 300,
       SUBSET_ERR_BLOCK_HEADER},
      {"body past the end", cutTo(thirdEnd - 1), 302, EIO},
      {"header past the end", cutTo(uint64_t{third.offset} + 4), 302, SUBSET_ERR_SEEK},
  };
  for (const SBehind& c : behind) {
    SCOPED_TRACE(c.what);
    Overwrite("open.smp", good);
    CSubsetFile file(Spec("open.smp"), CHrxKey(0, Spec("open.smp")), CSubsetFile::kReadOnly);
    ASSERT_TRUE(file.IsValid());
    std::string bytes = good;
    c.damage(bytes);
    Overwrite("open.smp", bytes);
    const SRead plain = ReadRecord(file, c.id);
    CReadOnceScope scope;
    EXPECT_EQ(ReadRecord(file, c.id), plain);
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.error, c.error);
    EXPECT_TRUE(ReadRecord(file, 301).ok);
  }
  // A body shorter than its reader wants: the stored bytes read, the blob
  // reader fails as it does from the disk.
  {
    CSubsetFile file(Spec("good.smp"), CHrxKey(0, Spec("good.smp")), CSubsetFile::kReadWrite);
    CRawSubset raw(320);
    raw.SetBytes(std::string("\x01\xff\x00\x00\x00" "short", 10));
    ASSERT_TRUE(file.WriteSubset(raw));
    ASSERT_TRUE(file.Store());
  }
  const std::vector<SRead> without = ReadEveryBlock(Spec("good.smp"), false);
  ExpectAlike(ReadEveryBlock(Spec("good.smp"), true), without);
  ASSERT_EQ(without.size(), 2u + 2 * 6 + 1);
  EXPECT_TRUE(without[2 + 2 * 5].ok);
  EXPECT_FALSE(without[2 + 2 * 5 + 1].ok);
  EXPECT_EQ(without[2 + 2 * 5 + 1].error, EIO);
}

namespace {

// A record that moves about its body: every position and every read noted.
class CSeekingRecord : public CFileHrx {
 public:
  explicit CSeekingRecord(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override {
    seen = Seek(is);
    return true;
  }
  bool Save(std::ostream&) override { return false; }
  static std::vector<std::string> Seek(std::istream& is) {
    std::vector<std::string> s;
    auto at = [&] { s.push_back(std::to_string(static_cast<long long>(is.tellg())) + "/" + std::to_string(is.rdstate())); };
    char b[16] = {};
    at();
    is.seekg(0, std::ios::end);
    at();
    is.seekg(-4, std::ios::end);
    is.read(b, 4);
    s.emplace_back(b, 4);
    at();
    is.seekg(2);
    is.read(b, 3);
    s.emplace_back(b, 3);
    is.seekg(1, std::ios::cur);
    at();
    s.push_back(std::to_string(zad::RemainingBytes(is)));
    is.seekg(-2, std::ios::cur);
    uint16_t field = 0;
    s.push_back(std::to_string(zad::ReadLE(is, field)) + ":" + std::to_string(field));
    is.seekg(1, std::ios::end);
    at();
    is.clear();
    is.seekg(-1);
    at();
    is.clear();
    is.seekg(0);
    std::string rest;
    zad::ReadRest(is, rest);
    s.push_back(rest);
    is.read(b, 1);
    at();
    return s;
  }
  std::vector<std::string> seen;

 private:
  EFMDataID id_;
};

}  // namespace

// A reader that seeks within its record (to its end, back, past it) finds
// the same positions and bytes within a scope as without, and as in a
// stream over a copy of the record.
TEST_F(ReadOnceScopeTest, ARecordWhoseReaderSeeksWithinItsBodyReadsTheSame) {
  MakeFile("seek.smp");
  for (EFMDataID id : {300, 301, 302}) {
    SCOPED_TRACE(id);
    std::vector<std::string> without, within;
    std::string stored;
    {
      CSubsetFile file(Spec("seek.smp"), CHrxKey(0, Spec("seek.smp")), CSubsetFile::kReadOnly);
      CSeekingRecord r(id);
      ASSERT_TRUE(file.ReadSubsetFromFile(r));
      without = r.seen;
      stored = ReadRecord(file, id).bytes;
    }
    {
      CReadOnceScope scope;
      CSubsetFile file(Spec("seek.smp"), CHrxKey(0, Spec("seek.smp")), CSubsetFile::kReadOnly);
      CSeekingRecord r(id);
      ASSERT_TRUE(file.ReadSubsetFromFile(r));
      within = r.seen;
      CSeekingRecord again(id);
      ASSERT_TRUE(file.ReadSubsetFromFile(again));
      EXPECT_EQ(again.seen, within) << "read again from the kept bytes";
    }
    std::istringstream copy(stored, std::ios::binary);
    EXPECT_EQ(without, CSeekingRecord::Seek(copy));
    EXPECT_EQ(within, without);
    EXPECT_EQ(within[1], std::to_string(stored.size()) + "/0");
  }
}

namespace {

// A record whose read writes through its file and reads another record
// before it reads the rest of its own body.
class CWritingReader : public CFileHrx {
 public:
  CWritingReader(EFMDataID id, CSubsetFile& file) : id_(id), file_(file) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override {
    char head[3] = {};
    is.read(head, 3);
    bytes.assign(head, 3);
    // Itself rewritten in place (of the same length), another record moved.
    CRawSubset self(id_), other(301);
    self.SetBytes(std::string(rewrite.size(), 'r'));
    other.SetBytes(std::string("\x01") + std::string(5000, 'w'));
    wrote = file_.WriteSubset(self) && file_.WriteSubset(other) && file_.Store();
    CRawSubset reread(302);
    rereadOk = file_.ReadSubsetFromFile(reread);
    std::string rest;
    zad::ReadRest(is, rest);
    bytes += rest;
    return true;
  }
  bool Save(std::ostream&) override { return false; }
  std::string bytes, rewrite;
  bool wrote = false, rereadOk = false;

 private:
  EFMDataID id_;
  CSubsetFile& file_;
};

}  // namespace

// The bytes a record reads in place stay its own while its read changes the
// file (the kept bytes given up and read anew): it reads what the block
// held when its read began, as it does from the disk.
TEST_F(ReadOnceScopeTest, ARecordReadInPlaceKeepsItsBytesWhileItsReadChangesTheFile) {
  for (bool inScope : {false, true}) {
    SCOPED_TRACE(inScope ? "within a scope" : "without");
    MakeFile("w.smp");
    std::string stored;
    std::optional<CReadOnceScope> scope;
    if (inScope) scope.emplace();
    CSubsetFile file(Spec("w.smp"), CHrxKey(0, Spec("w.smp")), CSubsetFile::kReadWrite);
    ASSERT_TRUE(file.IsValid());
    stored = ReadRecord(file, 300).bytes;
    ASSERT_GT(stored.size(), 3u);
    CWritingReader r(300, file);
    r.rewrite = stored;
    ASSERT_TRUE(file.ReadSubsetFromFile(r));
    EXPECT_TRUE(r.wrote);
    EXPECT_TRUE(r.rereadOk);
    EXPECT_EQ(r.bytes, stored);
    EXPECT_EQ(ReadRecord(file, 300).bytes, std::string(stored.size(), 'r'));
    EXPECT_EQ(ReadRecord(file, 301).bytes, std::string("\x01") + std::string(5000, 'w'));
  }
}
