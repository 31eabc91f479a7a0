// Record files read within a read-once scope: the same records, the same
// errors, and what is written through the file read back at once.
#include "documents/ReadOnceScope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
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
