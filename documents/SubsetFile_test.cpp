#include "documents/SubsetFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <cstring>
#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FAttrSubset.h"
#include "documents/FileManager.h"
#include "documents/ReadOnceScope.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::BlobOfSize;
using doctest::CBlobRecord;
using doctest::FileBytes;
using doctest::PutFileBytes;

namespace {

class SubsetFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogFrontEndForTests(); }
  void TearDown() override { ResetLogFrontEndForTests(); }
  std::string Native(const char* name) const { return dir.File(name); }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CSubsetFile> Open(const char* name, int kind = CSubsetFile::kReadWrite) const {
    return std::make_unique<CSubsetFile>(Spec(name), CHrxKey(0, Spec(name)), kind);
  }
  uint32_t U32(const std::string& b, size_t at) const {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  uint16_t U16(const std::string& b, size_t at) const {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  }
  // A file with records 300 (1000 bytes) and 301 (200 bytes), closed.
  void MakeTwoRecordFile(const char* name) {
    auto f = Open(name, CSubsetFile::kCreate);
    ASSERT_TRUE(f->IsValid());
    CBlobRecord a(300, BlobOfSize(1000, 'a')), b(301, BlobOfSize(200, 'b'));
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(b));
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(SubsetFileTest, NewFileAndFirstRecordLayout) {
  {
    auto f = Open("a.smp", CSubsetFile::kCreate);
    ASSERT_TRUE(f->IsValid());
    EXPECT_FALSE(f->HasStream());  // nothing on disk before the first write
    ASSERT_TRUE(f->Create());
  }
  std::string b = FileBytes(Native("a.smp"));
  ASSERT_EQ(b.size(), 14558u);
  EXPECT_EQ(b.substr(0, 16), std::string("^vVQX##&&FS\0" "0200", 16));
  EXPECT_EQ(U32(b, 24), 32u);
  EXPECT_EQ(U32(b, 28), 14508u);
  EXPECT_EQ(b.substr(32, 12), std::string("SUBSET101\0\0\0", 12));

  {
    auto f = Open("a.smp");
    ASSERT_TRUE(f->IsValid());
    CBlobRecord r(300, BlobOfSize(1000));
    ASSERT_TRUE(f->WriteSubset(r));
  }
  b = FileBytes(Native("a.smp"));
  ASSERT_EQ(b.size(), 15576u);
  EXPECT_EQ(b.substr(14558, 12), std::string("SUBSET300\0\0\0", 12));
  const unsigned char idLen[] = {0x2C, 0x01, 0xE8, 0x03, 0x00, 0x00};
  EXPECT_EQ(b.substr(14570, 6), std::string(reinterpret_cast<const char*>(idLen), 6));
  EXPECT_EQ(U32(b, 24), 32u);  // the directory was rewritten in place
  const unsigned char entry[] = {0x2C, 0x01, 0xDE, 0x38, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00};
  EXPECT_EQ(b.substr(32 + 18 + 3, 10), std::string(reinterpret_cast<const char*>(entry), 10));

  // Same size again: nothing moves.
  {
    auto f = Open("a.smp");
    CBlobRecord r(300, BlobOfSize(1000, 'z'));
    ASSERT_TRUE(f->WriteSubset(r));
  }
  std::string again = FileBytes(Native("a.smp"));
  EXPECT_EQ(again.size(), b.size());
  EXPECT_EQ(again.substr(32, 14526).substr(30), b.substr(32, 14526).substr(30));  // directory body unchanged
}

TEST_F(SubsetFileTest, RecordsSurviveReopenAndMovesReuseReleasedSpace) {
  MakeTwoRecordFile("m.smp");
  {
    auto f = Open("m.smp");
    // Growing 300 by one byte moves it to the end and releases its old block.
    CBlobRecord a(300, BlobOfSize(1001, 'A'));
    ASSERT_TRUE(f->WriteSubset(a));
    EXPECT_EQ(f->GetDirectory()->GetEntryOffset(300), 15576u + 218u);
    std::string b = FileBytes(Native("m.smp"));
    EXPECT_EQ(b.substr(14558, 6), "FREE  ");
    EXPECT_EQ(U16(b, 14558 + 12), 1);
    EXPECT_EQ(U32(b, 14558 + 14), 1000u);
    // A smaller record takes the released extent, first fit.
    CBlobRecord c(302, BlobOfSize(500, 'c'));
    ASSERT_TRUE(f->WriteSubset(c));
    EXPECT_EQ(f->GetDirectory()->GetEntryOffset(302), 14558u);
  }
  // A fresh open reads what was written.
  auto f = Open("m.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(f->IsValid());
  std::set<uint16_t> ids;
  f->GetSubsetIds(ids);
  EXPECT_EQ(ids, (std::set<uint16_t>{300, 301, 302}));
  CBlobRecord a(300), b(301), c(302);
  ASSERT_TRUE(f->ReadSubsetFromFile(a));
  ASSERT_TRUE(f->ReadSubsetFromFile(b));
  ASSERT_TRUE(f->ReadSubsetFromFile(c));
  EXPECT_EQ(a.data_, BlobOfSize(1001, 'A'));
  EXPECT_EQ(b.data_, BlobOfSize(200, 'b'));
  EXPECT_EQ(c.data_, BlobOfSize(500, 'c'));
  EXPECT_EQ(f->GetDirectory()->GetFreeList().Extents(), (std::vector<CFreeList::Extent>{{15076, 500}}));
}

TEST_F(SubsetFileTest, DamagedFilesFailWithTheirCodeAndStayUntouched) {
  MakeTwoRecordFile("good.smp");
  const std::string good = FileBytes(Native("good.smp"));
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    int32_t code;
  };
  auto put32 = [](std::string& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  auto put16 = [](std::string& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
  const size_t dirBody = 32 + 18 + 1;  // after the directory's version byte
  const size_t freeList = dirBody + 2 + 14100 + 1;
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }, SUBSET_ERR_FILE_HEADER},
      {"header cut", [](std::string& b) { b.resize(20); }, SUBSET_ERR_FILE_HEADER},
      {"wrong signature", [](std::string& b) { b[3] = 'x'; }, SUBSET_ERR_FILE_HEADER},
      {"version 03", [](std::string& b) { b[13] = '3'; }, SUBSET_ERR_FILE_HEADER},
      {"bytes 14-15 not 00", [](std::string& b) { b[15] = '1'; }, SUBSET_ERR_FILE_HEADER},
      {"truncated in the directory", [](std::string& b) { b.resize(5000); }, SUBSET_ERR_DIRECTORY_DAMAGED},
      {"truncated before the directory", [](std::string& b) { b.resize(40); }, SUBSET_ERR_SEEK},
      {"directory outside the file", [&](std::string& b) { put32(b, 24, 0x7FFFFF00); }, SUBSET_ERR_SEEK},
      {"directory length wrong", [&](std::string& b) { put32(b, 28, 14000); }, SUBSET_ERR_BLOCK_HEADER},
      {"directory count too large", [&](std::string& b) { put16(b, dirBody, 1411); }, SUBSET_ERR_DIRECTORY_DAMAGED},
      {"entries overlap", [&](std::string& b) { put32(b, dirBody + 2 + 10 + 2, 14600); }, SUBSET_ERR_DIRECTORY_DAMAGED},
      {"free list used above capacity", [&](std::string& b) { put16(b, freeList + 2, 51); },
       SUBSET_ERR_DIRECTORY_DAMAGED},
      {"free extent over a live block",
       [&](std::string& b) {
         put16(b, freeList + 2, 3);
         put32(b, freeList + 4 + 8, 14600);  // the first extent slot
         put32(b, freeList + 4 + 12, 100);
         put32(b, freeList + 4 + 16, 0x7FFFFFFF);
       },
       SUBSET_ERR_DIRECTORY_DAMAGED},
      {"free extents overlapping each other",
       [&](std::string& b) {
         put16(b, freeList + 2, 4);
         put32(b, freeList + 4 + 8, 20000), put32(b, freeList + 4 + 12, 100);
         put32(b, freeList + 4 + 16, 20050), put32(b, freeList + 4 + 20, 100);
         put32(b, freeList + 4 + 24, 0x7FFFFFFF);
       },
       SUBSET_ERR_DIRECTORY_DAMAGED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    PutFileBytes(Native("bad.smp"), bytes);
    for (int kind : {CSubsetFile::kReadWrite, CSubsetFile::kCreate, CSubsetFile::kReadOnly}) {
      auto f = Open("bad.smp", kind);
      EXPECT_FALSE(f->IsValid());
      EXPECT_EQ(f->GetLastError(), c.code);
      CBlobRecord r(300, "new");
      EXPECT_FALSE(f->WriteSubset(r));
    }
    EXPECT_EQ(FileBytes(Native("bad.smp")), bytes);
  }
}

TEST_F(SubsetFileTest, BlockHeaderChecksAndAcceptedVariants) {
  MakeTwoRecordFile("v.smp");
  std::string good = FileBytes(Native("v.smp"));
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    bool opens;
    bool reads300;
  };
  const Case cases[] = {
      {"old signature", [](std::string& b) { std::memcpy(b.data(), "C++ IS GOOD\0", 12); }, true, true},
      {"wrong kind text", [](std::string& b) { std::memcpy(b.data() + 14558, "BANANA", 6); }, true, true},
      {"wrong id in block", [](std::string& b) { b[14558 + 12] = 0x2D; }, true, false},
      {"wrong length in block", [](std::string& b) { b[14558 + 14] = 0x01; }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.change(bytes);
    PutFileBytes(Native("w.smp"), bytes);
    auto f = Open("w.smp", CSubsetFile::kReadOnly);
    ASSERT_EQ(f->IsValid(), c.opens);
    CBlobRecord r(300);
    EXPECT_EQ(f->ReadSubsetFromFile(r), c.reads300);
    if (!c.reads300) {
      EXPECT_EQ(f->GetLastError(), SUBSET_ERR_BLOCK_HEADER);
    }
  }
}

TEST_F(SubsetFileTest, LegacyVersionOneFile) {
  // A version "01" file stores a 60-slot directory (version byte 1) and no free list.
  std::string b(32, '\0');
  std::memcpy(b.data(), "^vVQX##&&FS\0" "0100", 16);
  std::string dir;
  dir.push_back(1);  // version byte
  dir.push_back(1), dir.push_back(0);  // one entry
  std::string slots(600, '\0');
  uint16_t id = 300;
  uint32_t off = 32 + 18 + 603, len = 9;
  std::memcpy(slots.data(), &id, 2), std::memcpy(slots.data() + 2, &off, 4), std::memcpy(slots.data() + 6, &len, 4);
  dir += slots;
  uint32_t dirOff = 32, dirLen = static_cast<uint32_t>(dir.size());
  std::memcpy(b.data() + 24, &dirOff, 4), std::memcpy(b.data() + 28, &dirLen, 4);
  b += NSubsetFile::BlockHeader(true, 101, dirLen) + dir;
  b += NSubsetFile::BlockHeader(true, 300, 9) + std::string("\x01\x04\0\0\0abcd", 9);
  PutFileBytes(Native("old.smp"), b);
  {
    auto f = Open("old.smp");
    ASSERT_TRUE(f->IsValid());
    CBlobRecord r(300);
    ASSERT_TRUE(f->ReadSubsetFromFile(r));
    EXPECT_EQ(r.data_, "abcd");
    CBlobRecord n(301, "new");
    ASSERT_TRUE(f->WriteSubset(n));  // the directory grows to the current form
  }
  std::string now = FileBytes(Native("old.smp"));
  uint32_t newLen;
  std::memcpy(&newLen, now.data() + 28, 4);
  EXPECT_EQ(newLen, 14508u);
  auto f = Open("old.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(f->IsValid());
  CBlobRecord r(300), n(301);
  EXPECT_TRUE(f->ReadSubsetFromFile(r));
  EXPECT_TRUE(f->ReadSubsetFromFile(n));
  EXPECT_EQ(n.data_, "new");
}

TEST_F(SubsetFileTest, ReadOnlyKindsRefuseWrites) {
  MakeTwoRecordFile("ro.smp");
  const std::string before = FileBytes(Native("ro.smp"));
  for (int kind : {CSubsetFile::kReadOnly, CSubsetFile::kReadOnlyAlways}) {
    auto f = Open("ro.smp", kind);
    ASSERT_TRUE(f->IsValid());
    EXPECT_TRUE(f->IsReadOnly());
    CBlobRecord r(300, "x");
    EXPECT_FALSE(f->WriteSubset(r));
    EXPECT_EQ(f->GetLastError(), 13);
    EXPECT_EQ(f->Flush(), 0);
  }
  EXPECT_EQ(FileBytes(Native("ro.smp")), before);
}

TEST_F(SubsetFileTest, MissingFileAndFolder) {
  auto f = Open("none.smp", CSubsetFile::kReadWrite);
  EXPECT_FALSE(f->IsValid());
  EXPECT_EQ(f->GetLastError(), 2);
  CFileSpec nowhere = CFileSpec::FromNative(dir.File("no/such/x.smp"));
  CSubsetFile g(nowhere, CHrxKey(0, nowhere), CSubsetFile::kCreate);
  EXPECT_FALSE(g.IsValid());
  EXPECT_EQ(g.GetLastError(), 2);
}

TEST_F(SubsetFileTest, FailedSaveOfARecordLeavesTheFile) {
  MakeTwoRecordFile("f.smp");
  const std::string before = FileBytes(Native("f.smp"));
  {
    auto f = Open("f.smp");
    CBlobRecord r(300, BlobOfSize(3000));
    r.failWrite = true;
    EXPECT_FALSE(f->WriteSubset(r));
    EXPECT_NE(f->GetLastError(), 0);
  }
  EXPECT_EQ(FileBytes(Native("f.smp")), before);
}

TEST_F(SubsetFileTest, WriteThatRunsOutOfSpaceLeavesTheFileAsItWas) {
  // A child process limited in file size cannot append the moved record: the
  // directory must still point at the old copy and the file keep its bytes.
  MakeTwoRecordFile("full.smp");
  const std::string before = FileBytes(Native("full.smp"));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{static_cast<rlim_t>(before.size() + 100), static_cast<rlim_t>(before.size() + 100)};
    setrlimit(RLIMIT_FSIZE, &lim);
    auto f = Open("full.smp");
    CBlobRecord grown(300, BlobOfSize(4000, 'G'));
    bool wrote = f->WriteSubset(grown);
    CBlobRecord back(300);
    bool reads = f->ReadSubsetFromFile(back) && back.data_ == BlobOfSize(1000, 'a');
    _exit(!wrote && reads ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileBytes(Native("full.smp")), before);
  auto f = Open("full.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(f->IsValid());
  CBlobRecord r(300);
  ASSERT_TRUE(f->ReadSubsetFromFile(r));
  EXPECT_EQ(r.data_, BlobOfSize(1000, 'a'));
}

TEST_F(SubsetFileTest, DirectoryMovesWhenItsFreeListGrows) {
  auto f = Open("d.smp", CSubsetFile::kCreate);
  // Growing every other one of 120 records leaves 60 released extents apart
  // from each other: more than a free list of capacity 50 holds.
  std::vector<std::unique_ptr<CBlobRecord>> recs;
  for (uint16_t i = 0; i < 120; ++i) {
    recs.push_back(std::make_unique<CBlobRecord>(static_cast<EFMDataID>(300 + i), BlobOfSize(100)));
    ASSERT_TRUE(f->WriteSubset(*recs.back()));
  }
  for (size_t i = 0; i < recs.size(); i += 2) {
    recs[i]->data_ += std::string(100, 'g');
    ASSERT_TRUE(f->WriteSubset(*recs[i]));
  }
  // The old directory block joins the released block of the first record.
  EXPECT_EQ(f->GetDirectory()->GetFreeList().Extents().size(), 60u);
  EXPECT_NE(f->GetHeader().dirOffset, 32u);
  EXPECT_GT(f->GetHeader().dirLength, 14508u);
  f.reset();
  auto g = Open("d.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(g->IsValid());
  for (uint16_t i = 0; i < 120; ++i) {
    CBlobRecord r(static_cast<EFMDataID>(300 + i));
    ASSERT_TRUE(g->ReadSubsetFromFile(r)) << i;
    EXPECT_EQ(r.data_, i % 2 ? BlobOfSize(100) : BlobOfSize(100) + std::string(100, 'g'));
  }
}

TEST_F(SubsetFileTest, AttributesAreStoredAndReadAlone) {
  {
    auto f = Open("at.smp", CSubsetFile::kCreate);
    f->SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
    f->SetAttribute(FATTR_KIND, CStr(u"Sample"));
    f->SetTypeNumberAttribute(5);
    CBlobRecord r(300, "body");
    ASSERT_TRUE(f->WriteSubset(r));
    EXPECT_EQ(f->Flush(), 0);  // stored, but there is no attribute database here
    EXPECT_TRUE(f->HasSubset(SFileKind(FATTR_KIND, CStr())));
    EXPECT_FALSE(f->HasSubset(SFileKind(FATTR_SAMPLE_ID, CStr())));
  }
  auto f = Open("at.smp", CSubsetFile::kReadOnly);
  EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"Sample"));
  EXPECT_EQ(f->GetAttribute(FATTR_STATUS), CStr(u"5"));

  std::ifstream in(Native("at.smp"), std::ios::binary);
  CFAttrFileReader reader(in);
  ASSERT_TRUE(reader.IsOk());
  EXPECT_EQ(reader.Group().GetValue(FATTR_APP_NAME), CStr(u"Zadoravo"));
  EXPECT_EQ(reader.Group().GetCount(), 3u);

  // Not a record file: no success, no log entry.
  PutFileBytes(Native("junk.smp"), std::string(100, 'j'));
  std::ifstream junk(Native("junk.smp"), std::ios::binary);
  CFAttrFileReader none(junk);
  EXPECT_FALSE(none.IsOk());
  EXPECT_EQ(none.Group().GetCount(), 0u);
  EXPECT_TRUE(LogStartupQueue().empty());
}

TEST(SubsetFileTexts, ErrorAndMessageTexts) {
  for (int32_t code = 1001; code <= 1010; ++code) EXPECT_FALSE(ErrorCodeText(code).IsEmpty()) << code;
  for (unsigned id : {1394u, 1395u, 1396u, 1399u, 1405u, 2492u, 2493u, 2646u, 2647u})
    EXPECT_FALSE(CStr(id).IsEmpty()) << id;
  CStr text = FormatStringId(IDS_SUBSET_SIZE_MISMATCH, {CStr(u"Z:\\a.smp"), int64_t(300), int64_t(10), int64_t(1000)});
  EXPECT_NE(text.Find(CStr(u"Z:\\a.smp")), -1);
  EXPECT_NE(text.Find(CStr(u"1000")), -1);
}

namespace {

// What a record's read finds of the stream it is given, as it begins.
struct SStreamState {
  std::ios::fmtflags flags;
  std::streamsize precision, width, gcount, avail;
  char fill;
  std::ios::iostate state, exceptions;
  const std::ostream* tie;
  bool classicLocale;
  std::streamoff at;
  bool operator==(const SStreamState&) const = default;
};

SStreamState StateOf(std::istream& is) {
  return {is.flags(), is.precision(),  is.width(),      is.gcount(),
          is.rdbuf()->in_avail(),      is.fill(),       is.rdstate(),
          is.exceptions(),             is.tie(),        is.getloc() == std::locale::classic(),
          static_cast<std::streamoff>(is.tellg())};
}

// A record that notes the stream's state and its bytes, then leaves the
// stream changed every way a read could change it, reads another record of
// its file meanwhile, or throws.
class CStreamProbe : public CFileHrx {
 public:
  CStreamProbe(EFMDataID id, CSubsetFile* nestedFrom = nullptr, bool mess = false, bool fail = false)
      : id_(id), nestedFrom_(nestedFrom), mess_(mess), fail_(fail) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override {
    seen = StateOf(is);
    zad::ReadRest(is, bytes);
    if (nestedFrom_) {
      CBlobRecord other(301);
      nestedOk = nestedFrom_->ReadSubsetFromFile(other);
      nested = other.data_;
    }
    if (mess_) {
      is.setf(std::ios::hex | std::ios::left | std::ios::showbase);
      is.unsetf(std::ios::skipws);
      is.precision(17);
      is.width(9);
      is.fill('*');
      is.tie(&std::cout);
      is.imbue(std::locale(std::locale::classic(), new std::numpunct<char>));
      char c[4];
      is.read(c, 2);
      is.exceptions(std::ios::badbit);
    }
    if (fail_) throw std::runtime_error("read failed");
    return true;
  }
  SStreamState seen {};
  std::string bytes, nested;
  bool nestedOk = false;

 private:
  EFMDataID id_;
  CSubsetFile* nestedFrom_;
  bool mess_, fail_;
};

}  // namespace

// Every record's read begins on a stream in the state of a stream just made
// over its bytes, whatever the reads before it did to theirs, a read that
// reads another record meanwhile and one that throws included.
TEST_F(SubsetFileTest, EachRecordReadBeginsOnAStreamAsNewWhateverTheReadsBeforeDid) {
  MakeTwoRecordFile("a.smp");
  auto f = Open("a.smp", CSubsetFile::kReadOnly);
  ASSERT_TRUE(f->IsValid());
  CBlobRecord a(300);
  ASSERT_TRUE(f->ReadSubsetFromFile(a));
  std::string stored;
  {
    CStreamProbe p(300);
    ASSERT_TRUE(f->ReadSubsetFromFile(p));
    stored = p.bytes;
  }
  ASSERT_FALSE(stored.empty());
  std::istringstream fresh(stored, std::ios::binary);
  const SStreamState asNew = StateOf(fresh);
  for (bool inScope : {false, true}) {
    SCOPED_TRACE(inScope ? "within a read-once scope" : "without a scope");
    std::optional<CReadOnceScope> scope;
    if (inScope) scope.emplace();
    CStreamProbe messing(300, f.get(), true);
    ASSERT_TRUE(f->ReadSubsetFromFile(messing));
    EXPECT_EQ(messing.seen, asNew);
    EXPECT_EQ(messing.bytes, stored);
    EXPECT_TRUE(messing.nestedOk);
    EXPECT_EQ(messing.nested, BlobOfSize(200, 'b'));
    CStreamProbe after(300);
    ASSERT_TRUE(f->ReadSubsetFromFile(after));
    EXPECT_EQ(after.seen, asNew) << "after a read that changed its stream";
    EXPECT_EQ(after.bytes, stored);
    CStreamProbe throwing(300, nullptr, true, true);
    EXPECT_THROW(f->ReadSubsetFromFile(throwing), std::runtime_error);
    EXPECT_EQ(throwing.seen, asNew) << "after a read that kept its stream as it was";
    CStreamProbe afterThrow(300);
    ASSERT_TRUE(f->ReadSubsetFromFile(afterThrow));
    EXPECT_EQ(afterThrow.seen, asNew) << "after a read that threw";
    EXPECT_EQ(afterThrow.bytes, stored);
    CBlobRecord b(301);
    ASSERT_TRUE(f->ReadSubsetFromFile(b));
    EXPECT_EQ(b.data_, BlobOfSize(200, 'b'));
  }
}

// A directory entry the file cannot hold (a length or offset damaged, a file
// cut short) is not trusted: the record is listed as unreadable, the other
// records read, and the next block goes where the file really ends.
TEST_F(SubsetFileTest, AnEntryPastTheFileEndIsSetAsideAndNeverMovesTheFileEnd) {
  {
    auto f = Open("g.smp", CSubsetFile::kCreate);
    CBlobRecord a(300, BlobOfSize(1000, 'a')), b(301, BlobOfSize(200, 'b'));
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(b));
    f->SetAttribute(FATTR_KIND, CStr(u"Sample"));
    ASSERT_TRUE(f->Store());
  }
  const std::string good = FileBytes(Native("g.smp"));
  const size_t dirBody = U32(good, 24) + kBlockHeaderSize + 1;  // after the version byte
  const size_t freeList = dirBody + 2 + 14100 + 1;
  auto slotOf = [&](uint16_t id) {
    for (size_t slot = dirBody + 2; slot + 10 <= freeList; slot += 10)
      if (U16(good, slot) == id) return slot;
    ADD_FAILURE() << "no entry " << id;
    return size_t{0};
  };
  auto put32 = [](std::string& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  auto put16 = [](std::string& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
  struct SCase {
    const char* what;
    std::function<void(std::string&)> damage;
    uint16_t setAside;  // 0: every record is still listed
  };
  const SCase cases[] = {
      {"attribute length past the end", [&](std::string& b) { put32(b, slotOf(100) + 6, 4294901760u); }, 100},
      {"record offset past the end", [&](std::string& b) { put32(b, slotOf(301) + 2, 0x7FFFFF00u); }, 301},
      {"free extent past the end",
       [&](std::string& b) {
         put16(b, freeList + 2, 3);
         put32(b, freeList + 4 + 8, 0x7FFF0000u);
         put32(b, freeList + 4 + 12, 0x10000u);
         put32(b, freeList + 4 + 16, 0x7FFFFFFF);
       },
       0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    PutFileBytes(Native("bad.smp"), bytes);
    {
      CLogQuietScope quiet;
      auto f = Open("bad.smp");
      ASSERT_TRUE(f->IsValid());
      CBlobRecord a(300);
      ASSERT_TRUE(f->ReadSubsetFromFile(a));
      EXPECT_EQ(a.data_, BlobOfSize(1000, 'a'));
      if (c.setAside) EXPECT_EQ(f->GetUnreadableRecords().count(c.setAside), 1u);
      else EXPECT_TRUE(f->GetUnreadableRecords().empty());
      CBlobRecord added(302, BlobOfSize(1189, 'n'));
      ASSERT_TRUE(f->WriteSubset(added));
      ASSERT_TRUE(f->Store());
    }
    // One record and the directory's moves at most: never the phantom end.
    const uint64_t grown = FileBytes(Native("bad.smp")).size();
    EXPECT_LE(grown, bytes.size() + 64 * 1024);
    auto g = Open("bad.smp", CSubsetFile::kReadOnly);
    ASSERT_TRUE(g->IsValid());
    CBlobRecord a(300), added(302), b(301);
    ASSERT_TRUE(g->ReadSubsetFromFile(a));
    EXPECT_EQ(a.data_, BlobOfSize(1000, 'a'));
    ASSERT_TRUE(g->ReadSubsetFromFile(added));
    EXPECT_EQ(added.data_, BlobOfSize(1189, 'n'));
    EXPECT_EQ(g->ReadSubsetFromFile(b), c.setAside != 301);
    if (c.setAside != 301) { EXPECT_EQ(b.data_, BlobOfSize(200, 'b')); }
    EXPECT_TRUE(g->GetUnreadableRecords().empty());
  }
}
