// Saves killed at random moments: a child process saves a growing sample in
// a loop (in place, or under another name onto an existing file) and is
// killed with SIGKILL after a random delay. Every file must open, and every
// sample must be the one of some whole save, never a mix of two: save n
// stores the description "save n", the origin "origin n" and a log of n
// entries. The kills are bounded in number and in time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using samptest::CTestSample;

namespace {

constexpr int kKills = 40;
constexpr auto kTimeBudget = std::chrono::seconds(8);

class SaveKillTest : public ::testing::Test {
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
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // Gives the sample the content of save n.
  static void MakeSave(CTestSample& s, int n) {
    s.GetSampleInfo()->SetUserText(1, CStr::FromUtf8("save " + std::to_string(n)));
    s.GetCollectedData()->SetOrigin(CStr::FromUtf8("origin " + std::to_string(n)));
    CTimeDate t;
    t.FromTime(1600000000 + n);
    s.AddLogEntry(t, CStr::FromUtf8("entry " + std::to_string(n) + std::string(200, '.')));
  }

  // The save the file holds, or -1 with a message when it holds no whole one.
  int SaveNumberOf(const std::string& name, std::string& why) {
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
    CTestSample s(Spec(name), HRX_READER);
    if (!s.IsValid() || !s.GetSubsetFile()) {
      why = name + " does not open";
      return -1;
    }
    const int n = static_cast<int>(s.GetSampleLog()->GetItems().size());
    const std::string desc = s.GetDescription().ToUtf8();
    const std::string origin = s.GetDataOrigin().ToUtf8();
    if (desc != "save " + std::to_string(n) || origin != "origin " + std::to_string(n)) {
      why = name + ": log of " + std::to_string(n) + " entries with \"" + desc + "\" and \"" + origin + "\"";
      return -1;
    }
    return n;
  }

  // Kills children that run body after a random delay, checking the files
  // after each kill; returns the number of kills.
  int KillRepeatedly(const std::function<void()>& body, const std::function<void()>& check) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(2000, 40000);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    while (kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget) {
      CFileManager::Destroy();
      pid_t pid = fork();
      if (pid < 0) break;
      if (pid == 0) {
        CFileManager::Create(CStr(u"Zadoravo"));
        body();
        _exit(0);
      }
      usleep(static_cast<useconds_t>(delayUs(rng)));
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      ++kills;
      CFileManager::Create(CStr(u"Zadoravo"));
      check();
      if (::testing::Test::HasFailure()) break;
    }
    return kills;
  }

  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(SaveKillTest, SaveInPlaceKilledAtRandomLeavesTheOldOrTheNewSample) {
  {
    CTestSample s(Spec("grow.smp"), HRX_EDIT);
    MakeSave(s, 1);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  int last = 1;
  int advanced = 0;
  const int kills = KillRepeatedly(
      [&] {
        CTestSample s(Spec("grow.smp"), HRX_EDIT);
        int n = static_cast<int>(s.GetSampleLog()->GetItems().size());
        for (;;) {
          MakeSave(s, ++n);
          if (!s.SaveAs(CFileSpec())) _exit(3);
        }
      },
      [&] {
        std::string why;
        int n = SaveNumberOf("grow.smp", why);
        ASSERT_GE(n, 0) << why;
        EXPECT_GE(n, last);  // a committed save is never lost
        if (n > last) ++advanced;
        last = n;
      });
  EXPECT_GE(kills, 10);
  EXPECT_GT(advanced, 0) << "no save completed before a kill";
}

TEST_F(SaveKillTest, SaveAsOntoAnExistingFileKilledAtRandomLeavesAWholeTargetAndNoTemporaries) {
  {
    CTestSample s(Spec("target.smp"), HRX_EDIT);
    MakeSave(s, 1);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  int round = 0;
  const int kills = KillRepeatedly(
      [&] {
        CTestSample s(Spec("src.smp"), HRX_EDIT);
        for (int n = static_cast<int>(s.GetSampleLog()->GetItems().size()) + 1;; ++n) {
          MakeSave(s, n);
          if (!s.SaveAs(Spec("target.smp"))) _exit(3);
          if (!s.SaveAs(Spec("src.smp"))) _exit(3);
        }
      },
      [&] {
        ++round;
        std::string why;
        ASSERT_GE(SaveNumberOf("target.smp", why), 0) << why;
      });
  EXPECT_GE(kills, 10);
  // The next save in the folder removes what the killed ones left behind.
  {
    CTestSample s(Spec("last.smp"), HRX_EDIT);
    MakeSave(s, 1);
    ASSERT_TRUE(s.SaveAs(Spec("target.smp")));
  }
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".zadnew-"), std::string::npos) << n;
}

namespace {

// The bytes of a growing segment: any prefix of this pattern.
char SegmentByte(uint64_t k) { return static_cast<char>('a' + k % 26); }

// The owner of a file's records and segments.
struct CKillOwner : doctest::CBlobRecord {
  CKillOwner() : doctest::CBlobRecord(303) {}
};

}  // namespace

// Saves that each move a growing segment: every save appends to the segment
// (which moves it past everything) and writes a record of a new size while
// the segment is open (which moves the segment again to make room), so the
// free list grows past what the directory on disk was written for. A kill at
// any moment leaves a file whose every segment and record reads back whole
// (a kill in the middle of a directory rewrite once left new entries beside
// the old free list: a free extent over a record just placed, error 1009).
TEST_F(SaveKillTest, KilledWhileSavesMoveASegmentLeavesEverySegmentReadable) {
  const CFileSpec path = Spec("moves.smp");
  constexpr uint16_t kSegment = 2000;
  constexpr int kRecords = 24;
  auto recordSize = [](int save) { return static_cast<uint32_t>(40 + (save * 7919) % 3000); };
  auto recordFill = [](uint16_t id) { return static_cast<char>('A' + id % 26); };
  {
    CKillOwner owner;
    CSubsetFile* f = CFileManager::Get()->OpenRecordFile(&owner, path, HRX_EDIT, false);
    ASSERT_NE(f, nullptr);
    auto w = f->OpenWriteSegment(&owner, 0);
    ASSERT_TRUE(w && w->IsOpen());
    ASSERT_EQ(w->GetId(), kSegment);
    std::string first(4000, ' ');
    for (size_t k = 0; k < first.size(); ++k) first[k] = SegmentByte(k);
    ASSERT_EQ(w->Write(first.data(), static_cast<uint32_t>(first.size())), SEG_OPEN);
  }
  auto saves = [&] {
    CKillOwner owner;
    CSubsetFile* f = CFileManager::Get()->OpenRecordFile(&owner, path, HRX_EDIT, false);
    if (!f) _exit(3);
    for (int save = 0; save < 200; ++save) {
      auto w = f->OpenAppendSegment(&owner, kSegment);
      if (!w || !w->IsOpen()) _exit(4);
      const uint64_t at = w->GetLength();  // the data so far
      std::string more(700, ' ');
      for (size_t k = 0; k < more.size(); ++k) more[k] = SegmentByte(at + k);
      if (w->Write(more.data(), static_cast<uint32_t>(more.size())) != SEG_OPEN) _exit(5);
      const uint16_t id = static_cast<uint16_t>(300 + save % kRecords);
      doctest::CBlobRecord record(id, doctest::BlobOfSize(recordSize(save), recordFill(id)));
      if (!f->WriteSubset(record)) _exit(6);
    }
  };
  int moved = 0;
  auto check = [&] {
    CKillOwner owner;
    CSubsetFile* f = CFileManager::Get()->OpenRecordFile(&owner, path, HRX_READER, false);
    ASSERT_NE(f, nullptr) << "the file does not open after a kill: error " << CFileManager::Get()->GetPendingError();
    auto r = f->OpenReadSegment(&owner, kSegment, false);
    ASSERT_TRUE(r && r->IsOpen());
    std::string got;
    char buf[4096];
    uint32_t n = 0;
    while (r->Read(buf, sizeof buf, &n) == SEG_OPEN && n) got.append(buf, n);
    ASSERT_GE(got.size(), 4000u);
    for (size_t k = 0; k < got.size(); ++k)
      ASSERT_EQ(got[k], SegmentByte(k)) << "segment byte " << k << " of " << got.size() << " is damaged";
    if (got.size() > 4000) ++moved;
    for (uint16_t id = 300; id < 300 + kRecords; ++id) {
      if (f->GetDirectory()->FindEntry(id).IsEmpty()) continue;
      doctest::CBlobRecord back(id);
      ASSERT_TRUE(f->ReadSubsetFromFile(back)) << "record " << id << " does not read back";
      ASSERT_FALSE(back.data_.empty());
      EXPECT_EQ(back.data_, std::string(back.data_.size(), recordFill(id))) << "record " << id;
    }
  };
  const int kills = KillRepeatedly(saves, check);
  EXPECT_GE(kills, 10);
  EXPECT_GT(moved, 0) << "no save reached the file before a kill";
}
