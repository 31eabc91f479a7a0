// Saves that fail or stop halfway: a record file's update in place, the
// sample's save in place and under another name on a full disk (a child
// process limited in file size), stale temporaries and a free list stored
// with a capacity below two.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/StableFilesScope.h"
#include "documents/SubsetFile.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "documents/testing/TestSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using doctest::BlobOfSize;
using doctest::CBlobRecord;
using doctest::FileBytes;
using samptest::CTestSample;

namespace {

// Runs body in a child whose files may not grow past limit bytes; the
// child's exit code is body's answer (0 = as expected).
int InChildWithFileLimit(uint64_t limit, const std::function<bool()>& body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class SubsetFileUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    InstallDocumentShell(shell);
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSampleTypesForTests();
  }
  void Reopen() {
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  std::string Native(const char* name) const { return dir.File(name); }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CSubsetFile> Open(const char* name, int kind = CSubsetFile::kReadWrite) const {
    return std::make_unique<CSubsetFile>(Spec(name), CHrxKey(0, Spec(name)), kind);
  }
  std::string Read(const char* name, EFMDataID id) const {
    auto f = Open(name, CSubsetFile::kReadOnly);
    if (!f->IsValid()) return "<invalid>";
    CBlobRecord r(id);
    return f->ReadSubsetFromFile(r) ? r.data_ : "<unreadable>";
  }
  // Records 300 and 301; 302 released, so that there is free space to reuse.
  void MakeFile(const char* name) {
    auto f = Open(name, CSubsetFile::kCreate);
    ASSERT_TRUE(f->IsValid());
    CBlobRecord a(300, BlobOfSize(1000, 'a')), b(301, BlobOfSize(200, 'b')), c(302, BlobOfSize(3000, 'c'));
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(c));
    ASSERT_TRUE(f->WriteSubset(b));
    c.data_ += std::string(1000, 'C');  // moves to the end: 3000 bytes free
    ASSERT_TRUE(f->WriteSubset(c));
  }
  // A saved sample with n log entries and the description text.
  void MakeSample(const char* name, int entries, const char16_t* text) {
    CTestSample s(Spec(name), HRX_EDIT);
    ASSERT_TRUE(s.IsValid());
    s.GetSampleInfo()->SetUserText(1, text);
    AddEntries(s, 0, entries);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  static void AddEntries(CTestSample& s, int from, int n) {
    CTimeDate t;
    t.FromTime(1600000000);
    for (int i = from; i < from + n; ++i)
      s.AddLogEntry(t, CStr::FromUtf8("entry " + std::to_string(i) + std::string(40, '.')));
  }
  size_t LogSizeOf(const char* name) {
    Reopen();
    CTestSample s(Spec(name), HRX_READER);
    return s.GetSampleLog()->GetItems().size();
  }

  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(SubsetFileUpdateTest, AbandonedUpdatePutsEveryByteBack) {
  MakeFile("u.smp");
  const std::string before = FileBytes(Native("u.smp"));
  {
    auto f = Open("u.smp");
    ASSERT_TRUE(f->BeginUpdate());
    EXPECT_FALSE(f->BeginUpdate());  // one at a time
    // Same size (once rewritten in place), smaller (into the free space) and
    // larger (past the end): none may touch what the file still uses.
    CBlobRecord a(300, BlobOfSize(1000, 'A')), b(301, BlobOfSize(150, 'B')), c(302, BlobOfSize(9000, 'X'));
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(b));
    ASSERT_TRUE(f->WriteSubset(c));
    EXPECT_EQ(Read("u.smp", 300), BlobOfSize(1000, 'a'));  // the disk still has the old content
    CBlobRecord back(301);
    ASSERT_TRUE(f->ReadSubsetFromFile(back));  // this file sees the new one
    EXPECT_EQ(back.data_, BlobOfSize(150, 'B'));
    f->AbortUpdate();
    EXPECT_FALSE(f->IsUpdating());
    ASSERT_TRUE(f->ReadSubsetFromFile(back));
    EXPECT_EQ(back.data_, BlobOfSize(200, 'b'));
  }
  EXPECT_EQ(FileBytes(Native("u.smp")), before);
}

TEST_F(SubsetFileUpdateTest, CommittedUpdateHoldsEveryRecordAndReusesTheOldPlacesLater) {
  MakeFile("c.smp");
  {
    auto f = Open("c.smp");
    ASSERT_TRUE(f->BeginUpdate());
    CBlobRecord a(300, BlobOfSize(1000, 'A')), b(301, BlobOfSize(150, 'B'));
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(b));
    ASSERT_TRUE(f->CommitUpdate());
  }
  EXPECT_EQ(Read("c.smp", 300), BlobOfSize(1000, 'A'));
  EXPECT_EQ(Read("c.smp", 301), BlobOfSize(150, 'B'));
  EXPECT_EQ(Read("c.smp", 302), BlobOfSize(3000, 'c') + std::string(1000, 'C'));
  // Saved again and again, the file stops growing: each save reuses what the
  // one before released.
  size_t sizes[6];
  for (int round = 0; round < 6; ++round) {
    auto f = Open("c.smp");
    ASSERT_TRUE(f->BeginUpdate());
    CBlobRecord a(300, BlobOfSize(1000, char('0' + round))), b(301, BlobOfSize(150, char('k' + round)));
    ASSERT_TRUE(f->WriteSubset(a));
    ASSERT_TRUE(f->WriteSubset(b));
    ASSERT_TRUE(f->CommitUpdate());
    sizes[round] = FileBytes(Native("c.smp")).size();
  }
  EXPECT_EQ(sizes[5], sizes[3]);
  EXPECT_EQ(Read("c.smp", 300), BlobOfSize(1000, '5'));
  EXPECT_EQ(Read("c.smp", 301), BlobOfSize(150, 'p'));
}

TEST_F(SubsetFileUpdateTest, ProcessEndingBeforeTheCommitLeavesTheOldContent) {
  MakeFile("k.smp");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto f = Open("k.smp");
    f->BeginUpdate();
    CBlobRecord a(300, BlobOfSize(1000, 'A')), b(301, BlobOfSize(5000, 'B'));
    f->WriteSubset(a);
    f->WriteSubset(b);
    _exit(0);  // as if killed: no commit, no destructor
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(Read("k.smp", 300), BlobOfSize(1000, 'a'));
  EXPECT_EQ(Read("k.smp", 301), BlobOfSize(200, 'b'));
}

TEST_F(SubsetFileUpdateTest, FullDiskDuringTheCommitLeavesTheFile) {
  MakeFile("fd.smp");
  const std::string before = FileBytes(Native("fd.smp"));
  // Room for the record in the free space, none for the new directory.
  int rc = InChildWithFileLimit(before.size() + 10, [&] {
    auto f = Open("fd.smp");
    if (!f->BeginUpdate()) return false;
    CBlobRecord a(301, BlobOfSize(1000, 'A'));
    if (!f->WriteSubset(a)) return false;
    return !f->CommitUpdate() && !f->IsUpdating();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileBytes(Native("fd.smp")), before);
}

TEST_F(SubsetFileUpdateTest, FailedLogWriteFailsTheSaveInPlaceAndLeavesTheFile) {
  MakeSample("log.smp", 200, u"old");
  const std::string before = FileBytes(Native("log.smp"));
  Reopen();
  int rc = InChildWithFileLimit(before.size() + 2000, [&] {
    CTestSample s(Spec("log.smp"), HRX_EDIT);
    s.GetSampleInfo()->SetUserText(1, u"new");
    AddEntries(s, 200, 2000);  // the grown log no longer fits
    return s.SaveAs(CFileSpec()) == 0;
  });
  EXPECT_EQ(rc, 0) << "the save reported success";
  EXPECT_EQ(FileBytes(Native("log.smp")), before);
  EXPECT_EQ(LogSizeOf("log.smp"), 200u);
}

TEST_F(SubsetFileUpdateTest, FailedLogWriteFailsSaveAsOntoAnExistingFile) {
  MakeSample("target.smp", 2000, u"target");
  const std::string before = FileBytes(Native("target.smp"));
  Reopen();
  // The new content is built in a temporary that may not reach half the size.
  int rc = InChildWithFileLimit(before.size() / 2, [&] {
    CTestSample s(Spec("source.smp"), HRX_EDIT);
    s.GetSampleInfo()->SetUserText(1, u"source");
    AddEntries(s, 0, 2000);
    return s.SaveAs(Spec("target.smp")) == 0;
  });
  EXPECT_EQ(rc, 0) << "the save reported success";
  EXPECT_EQ(FileBytes(Native("target.smp")), before);
  EXPECT_EQ(LogSizeOf("target.smp"), 2000u);
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".zadnew-"), std::string::npos) << n;
}

// Save As onto an existing sample on a small file system that has no block
// or no inode left: the temporary of the new content cannot even be
// started, and the target is not written at all (no falling back to
// editing it in place).
TEST_F(SubsetFileUpdateTest, SaveAsOntoAnExistingFileOfAFullDiskLeavesItUntouched) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  struct SCase {
    const char* what;
    const char* options;
    bool fillBlocks;
  } cases[] = {{"no block left", "size=2m", true}, {"no inode left", "size=2m,nr_inodes=16", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string disk = dir.File(std::string("disk-") + (c.fillBlocks ? "blocks" : "inodes"));
    ASSERT_EQ(plat::MakeDir(disk), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, c.options) != 0)
      GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
    struct SUnmount {
      std::string at;
      ~SUnmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const CFileSpec target = CFileSpec::FromNative(disk + "/target.smp");
    {
      CTestSample t(target, HRX_EDIT);
      t.GetSampleInfo()->SetUserText(1, u"target");
      AddEntries(t, 0, 2000);
      ASSERT_TRUE(t.SaveAs(CFileSpec()));
    }
    if (c.fillBlocks) {
      std::ofstream filler(disk + "/filler.bin", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size())) filler.flush();
    } else {
      for (int i = 0; i < 64; ++i) {
        const std::string name = disk + "/i" + std::to_string(i);
        if (plat::WriteFileAtomic(name, "") != 0 && !CFileSpec::FromNative(name).FileExists()) break;
      }
    }
    const std::string before = FileBytes(target.NativePath());
    Reopen();
    {
      CTestSample s(Spec("source.smp"), HRX_EDIT);
      s.GetSampleInfo()->SetUserText(1, u"source");
      AddEntries(s, 0, 10);
      EXPECT_EQ(s.SaveAs(target), 0) << "the save reported success";
    }
    EXPECT_TRUE(FileBytes(target.NativePath()) == before) << "the target was written";
    Reopen();
    {
      CTestSample back(target, HRX_READER);
      EXPECT_EQ(back.GetSampleInfo()->GetUserText(1), u"target");
      EXPECT_EQ(back.GetSampleLog()->GetItems().size(), 2000u);
    }
    std::vector<std::string> names;
    plat::ListDir(disk, names);
    for (const std::string& n : names) EXPECT_EQ(n.find(".zadnew-"), std::string::npos) << n;
    Reopen();
  }
}

TEST_F(SubsetFileUpdateTest, FailedCollectedDataWriteFailsTheSave) {
  MakeSample("cd.smp", 0, u"old");
  const std::string before = FileBytes(Native("cd.smp"));
  Reopen();
  int rc = InChildWithFileLimit(before.size() + 500, [&] {
    CTestSample s(Spec("cd.smp"), HRX_EDIT);
    s.GetCollectedData()->SetOrigin(CStr::FromUtf8(std::string(4000, 'o')));
    return s.SaveAs(CFileSpec()) == 0;
  });
  EXPECT_EQ(rc, 0) << "the save reported success";
  EXPECT_EQ(FileBytes(Native("cd.smp")), before);
}

TEST_F(SubsetFileUpdateTest, FailedSaveAsToANewNameLeavesNoFile) {
  MakeSample("other.smp", 1, u"other");  // the folder's attribute database exists
  Reopen();
  int rc = InChildWithFileLimit(40000, [&] {
    CTestSample s(Spec("src.smp"), HRX_EDIT);
    AddEntries(s, 0, 2000);
    return s.SaveAs(Spec("fresh.smp")) == 0;
  });
  EXPECT_EQ(rc, 0);
  CFileSpec fresh = Spec("fresh.smp");
  EXPECT_FALSE(fresh.FileExists());
}

TEST_F(SubsetFileUpdateTest, StaleTemporariesOfEndedProcessesGoWhenTheFolderIsWritten) {
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = "." + std::string("s.smp.zadnew-") + std::to_string(gone);
  const std::string live = ".s.smp.zadnew-" + std::to_string(getppid());
  const std::string other = ".s.smp.zadnew-12ab";
  for (const std::string& n : {stale, live, other}) doctest::PutFileBytes(dir.File(n), "partial");
  MakeSample("s.smp", 1, u"one");
  EXPECT_FALSE(CFileSpec::FromNative(dir.File(stale)).FileExists());
  EXPECT_TRUE(CFileSpec::FromNative(dir.File(live)).FileExists());   // its process still runs
  EXPECT_TRUE(CFileSpec::FromNative(dir.File(other)).FileExists());  // not one of ours
}

TEST_F(SubsetFileUpdateTest, StaleTemporariesOfEndedProcessesGoWhenAFileOfTheFolderIsOpened) {
  MakeSample("s.smp", 1, u"one");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = ".other.smp.zadnew-" + std::to_string(gone);
  const std::string live = ".other.smp.zadnew-" + std::to_string(getppid());
  for (const std::string& n : {stale, live}) doctest::PutFileBytes(dir.File(n), "partial");
  Reopen();
  {
    CTestSample s(Spec("s.smp"), HRX_READER);  // only read
    ASSERT_TRUE(s.IsValid());
  }
  EXPECT_FALSE(CFileSpec::FromNative(dir.File(stale)).FileExists());
  EXPECT_TRUE(CFileSpec::FromNative(dir.File(live)).FileExists());
}

// A folder is listed for stale temporaries again only once it has changed:
// a temporary that appears is always found, however many files of the
// folder were opened before.
TEST_F(SubsetFileUpdateTest, AFolderIsSweptAgainOnlyAfterItChanged) {
  const std::string folder = dir.File("swept");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = plat::JoinPath(folder, ".a.smp.zadnew-" + std::to_string(gone));
  auto setFolderTime = [&](time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
  };
  struct stat st {};
  setFolderTime(1600000000);
  EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
  // A temporary put there while the folder's time is set back as it was:
  // the folder counts as unchanged and is not listed again.
  doctest::PutFileBytes(stale, "partial");
  setFolderTime(1600000000);
  EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
  EXPECT_TRUE(CFileSpec::FromNative(stale).FileExists());
  // Any change of the folder (here its time) lists it again.
  setFolderTime(1600000100);
  EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 1);
  EXPECT_FALSE(CFileSpec::FromNative(stale).FileExists());
  // A folder changed within the last second (here by the removal itself)
  // may hide a file made in the same clock tick behind an unchanged time: it
  // is listed once more when that second has passed, even with its time put
  // back, but not at every open meanwhile.
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  doctest::PutFileBytes(stale, "partial");
  const timespec times[2] = {st.st_mtim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
  auto sinceChange = [&] {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (now.tv_sec - st.st_mtim.tv_sec) * 1000000000LL + (now.tv_nsec - st.st_mtim.tv_nsec);
  };
  if (sinceChange() < 900000000LL) {
    EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
    EXPECT_TRUE(CFileSpec::FromNative(stale).FileExists());
  }
  while (sinceChange() <= 1000000000LL) ::usleep(50000);
  EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 1);
  EXPECT_FALSE(CFileSpec::FromNative(stale).FileExists());
  EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
}

// Within one stable-files run a folder is looked at once: a temporary that
// appears during the run (its folder changed) waits for the first open after
// the run, which sweeps it; the next run looks again.
TEST_F(SubsetFileUpdateTest, AFolderIsLookedAtOncePerStableFilesRun) {
  const std::string folder = dir.File("run");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = plat::JoinPath(folder, ".a.smp.zadnew-" + std::to_string(gone));
  auto setFolderTime = [&](time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
  };
  setFolderTime(1600000000);
  {
    const CStableFilesScope run;
    EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
    doctest::PutFileBytes(stale, "partial");
    setFolderTime(1600000200);
    EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
    EXPECT_TRUE(CFileSpec::FromNative(stale).FileExists());
  }
  EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 1);
  EXPECT_FALSE(CFileSpec::FromNative(stale).FileExists());
  // A temporary already there when a run begins is swept at its first look.
  doctest::PutFileBytes(stale, "partial");
  setFolderTime(1600000400);
  {
    const CStableFilesScope run;
    EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 1);
    EXPECT_FALSE(CFileSpec::FromNative(stale).FileExists());
    EXPECT_EQ(NSubsetFile::RemoveStaleTemporaries(folder), 0);
  }
}

TEST_F(SubsetFileUpdateTest, FreeListStoredWithCapacityBelowTwoStaysReadableAfterWrites) {
  for (uint16_t capacity : {0, 1}) {
    SCOPED_TRACE(capacity);
    {
      auto f = Open("cap.smp", CSubsetFile::kCreate);
      CBlobRecord a(300, BlobOfSize(100, 'a'));
      ASSERT_TRUE(f->WriteSubset(a));
    }
    // The directory again at the end of the file, its free list stored with
    // the two framing pairs only and the capacity field below two.
    std::string bytes = FileBytes(Native("cap.smp"));
    uint32_t dirOffset, dirLength;
    std::memcpy(&dirOffset, bytes.data() + 24, 4);
    std::memcpy(&dirLength, bytes.data() + 28, 4);
    const uint32_t fixed = 1 + 2 + 10 * 1410;
    std::string body = bytes.substr(dirOffset + 18, fixed + 5 + 16);
    const uint16_t used = 0;
    std::memcpy(body.data() + fixed + 1, &capacity, 2);
    std::memcpy(body.data() + fixed + 3, &used, 2);
    const uint32_t newOffset = static_cast<uint32_t>(bytes.size());
    const uint32_t newLength = static_cast<uint32_t>(body.size());
    bytes += NSubsetFile::BlockHeader(true, 101, newLength) + body;
    std::memcpy(bytes.data() + 24, &newOffset, 4);
    std::memcpy(bytes.data() + 28, &newLength, 4);
    doctest::PutFileBytes(Native("cap.smp"), bytes);
    ASSERT_EQ(Read("cap.smp", 300), BlobOfSize(100, 'a'));  // the reader takes it
    {
      auto f = Open("cap.smp");
      ASSERT_TRUE(f->IsValid());
      CBlobRecord b(301, BlobOfSize(50, 'b'));  // the directory is rewritten in place
      ASSERT_TRUE(f->WriteSubset(b));
    }
    EXPECT_EQ(Read("cap.smp", 301), BlobOfSize(50, 'b'));
    {
      auto f = Open("cap.smp");
      CBlobRecord a(300, BlobOfSize(500, 'A'));  // moves: the free list grows
      ASSERT_TRUE(f->WriteSubset(a));
    }
    EXPECT_EQ(Read("cap.smp", 300), BlobOfSize(500, 'A'));
    plat::RemoveFile(Native("cap.smp"));
  }
}
