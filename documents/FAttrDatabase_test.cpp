#include "documents/FAttrDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"

using doctest::CBlobRecord;
using doctest::FileBytes;

namespace {

// An event log that answers every question with a fixed answer and counts them.
class CAnsweringLog : public CLogUIInterface {
 public:
  CAnsweringLog(int32_t answer, int* asked) : answer_(answer), asked_(asked) {}
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry&, plat::Window*) override {
    ++*asked_;
    return answer_;
  }

 private:
  int32_t answer_;
  int* asked_;
};

class AttrDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
    fm->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A record file with an application name and a sample id, written without
  // any attribute database (so the folder's cache does not know it yet).
  std::string MakeFileBytes(const char* app, const char* sampleId) {
    plat::testing::TempDir scratch;
    CFileSpec p = CFileSpec::FromNative(scratch.File("t.smp"));
    {
      CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
      f.SetAttribute(FATTR_APP_NAME, CStr::FromUtf8(app));
      f.SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(sampleId));
      f.SetAttribute(FATTR_STATUS, CStr(u"3"));
      CBlobRecord r(300, "x");
      f.WriteSubset(r);
      f.Flush();
    }
    return FileBytes(scratch.File("t.smp"));
  }
  void Put(const std::string& name, const std::string& bytes) { plat::WriteFileAtomic(dir.File(name), bytes); }
  int64_t QueryInt(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(dir.File("VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  }
  void ExecSql(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("VQXDIR.DB3").c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
};

}  // namespace

TEST_F(AttrDatabaseTest, FirstUseCreatesTheTablesAndListsTheFolder) {
  // Files copied in: the folder's cache has never seen them.
  std::string bytes = MakeFileBytes("Zadoravo", "S-1");
  Put("a.smp", bytes);
  Put("o'brien.smp", bytes);
  Put("other.txt", "not a record file");
  Put("noext", bytes);
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  EXPECT_EQ(QueryInt("SELECT count(*) FROM sqlite_master WHERE type='table'"), 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fileName, CStr(u"a.smp"));
  EXPECT_EQ(rows[1].fileName, CStr(u"o'brien.smp"));
  EXPECT_EQ(rows[1].sampleId, CStr(u"S-1"));
  EXPECT_EQ(rows[1].status, 3);
  EXPECT_EQ(rows[1].folder, Spec("x").GetFolder());
  EXPECT_EQ(QueryInt("SELECT count(*) FROM Attributes WHERE FileName='o*brien.smp'"), 3);
  EXPECT_EQ(QueryInt("SELECT count(*) FROM LastModified WHERE FileName='o*brien.smp'"), 1);
  EXPECT_EQ(fm->GetCachedAttribute(Spec("o'brien.smp"), FATTR_SAMPLE_ID), CStr(u"S-1"));
  // Another letter case names another file, here one that is not there.
  EXPECT_TRUE(fm->GetCachedAttributeTable(Spec("O'BRIEN.smp")).GetValue(FATTR_SAMPLE_ID).IsEmpty());

  // Inclusion and exclusion rows.
  rows.clear();
  fm->SetAttributeDescs({});
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {SFileKind(FATTR_SAMPLE_ID, CStr(u"S-1"))},
                          {SFileKind(FATTR_APP_NAME, CStr(u"Other"))}),
            0);
  EXPECT_EQ(rows.size(), 2u);
  rows.clear();
  fm->ListFiles(Spec("x"), rows, {SFileKind(FATTR_SAMPLE_ID, CStr(u"S-1"))}, {SFileKind(FATTR_STATUS, CStr(u"3"))});
  EXPECT_TRUE(rows.empty());
}

// Two record files whose names differ only in case are two entries, each
// with its own attributes.
TEST_F(AttrDatabaseTest, NamesThatDifferOnlyInCaseAreTwoFiles) {
  Put("alumina.smp", MakeFileBytes("Zadoravo", "lower"));
  Put("ALUMINA.smp", MakeFileBytes("Zadoravo", "upper"));
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(fm->GetCachedAttribute(Spec("alumina.smp"), FATTR_SAMPLE_ID), CStr(u"lower"));
  EXPECT_EQ(fm->GetCachedAttribute(Spec("ALUMINA.smp"), FATTR_SAMPLE_ID), CStr(u"upper"));
}

TEST_F(AttrDatabaseTest, AFolderOfOtherFilesGetsNoDatabaseUntilARecordFileIsThere) {
  // An export folder: reports and texts only, listed as the file dialog lists it.
  Put("Report.PDF", "%PDF-1.4 a report");
  Put("Report.TXT", "text");
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  EXPECT_EQ(fm->GetCachedAttribute(Spec("Report.PDF"), FATTR_APP_NAME), CStr());
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  for (const std::string& n : names) EXPECT_EQ(n.rfind("VQXDIR", 0), std::string::npos) << n;

  // A sample copied in: the next listing caches it.
  Put("a.smp", MakeFileBytes("Zadoravo", "S-1"));
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].sampleId, CStr(u"S-1"));
  EXPECT_EQ(QueryInt("SELECT count(*) FROM LastModified WHERE FileName='a.smp'"), 1);
}

TEST_F(AttrDatabaseTest, RefreshedByLastWriteTime) {
  Put("a.smp", MakeFileBytes("Zadoravo", "first"));
  Put("b.smp", MakeFileBytes("Zadoravo", "b"));
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  ASSERT_EQ(rows.size(), 2u);
  plat::FileStat st;
  plat::Stat(dir.File("a.smp"), st);
  // New content with the old time stamp: not opened again.
  Put("a.smp", MakeFileBytes("Zadoravo", "second"));
  plat::SetFileTime(dir.File("a.smp"), st.mtime);
  CFileManager::Create(CStr(u"Zadoravo"));  // a fresh state loads from the database
  fm = CFileManager::Get();
  fm->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
  rows.clear();
  fm->ListFiles(Spec("x"), rows, {}, {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sampleId, CStr(u"first"));
  // A new time stamp: read again.
  plat::SetFileTime(dir.File("a.smp"), st.mtime + 10);
  rows.clear();
  fm->ListFiles(Spec("x"), rows, {}, {});
  EXPECT_EQ(rows[0].sampleId, CStr(u"second"));
  // A deleted file loses its attribute rows at the next load.
  plat::RemoveFile(dir.File("b.smp"));
  CFileManager::Create(CStr(u"Zadoravo"));
  fm = CFileManager::Get();
  rows.clear();
  fm->ListFiles(Spec("x"), rows, {}, {});
  EXPECT_EQ(QueryInt("SELECT count(*) FROM Attributes WHERE FileName='b.smp'"), 0);
  EXPECT_EQ(QueryInt("SELECT count(*) FROM LastModified WHERE FileName='b.smp'"), 1);
}

TEST_F(AttrDatabaseTest, AScanTakesRecordFilesWithTheirTimesAndSkipsWhatIsNoFile) {
  const std::string bytes = MakeFileBytes("Zadoravo", "S-1");
  Put("a.smp", bytes);
  Put("b.smp", bytes);
  plat::SetFileTime(dir.File("a.smp"), 1700000000);
  plat::SetFileTime(dir.File("b.smp"), 1700000100);
  ASSERT_EQ(plat::MakeDir(dir.File("folder.smp")), 0);
  ASSERT_EQ(::symlink(dir.File("nowhere.smp").c_str(), dir.File("gone.smp").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("b.smp").c_str(), dir.File("link.smp").c_str()), 0);
  Put("noext", bytes);
  Put("wild*.smp", bytes);
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fileName, CStr(u"a.smp"));
  EXPECT_EQ(rows[0].timeStamp, 1700000000);
  EXPECT_EQ(rows[1].fileName, CStr(u"b.smp"));
  EXPECT_EQ(rows[2].fileName, CStr(u"link.smp"));
  EXPECT_EQ(rows[2].timeStamp, 1700000100) << "a link is the file it points to";
  EXPECT_EQ(QueryInt("SELECT TimeStamp FROM LastModified WHERE FileName='a.smp'"), 1700000000);

  // Listed again by a fresh file manager: the database made a moment ago is
  // loaded, a file written since is read again, the others are not.
  Put("b.smp", MakeFileBytes("Zadoravo", "S-2"));
  plat::SetFileTime(dir.File("b.smp"), 1700000200);
  CFileManager::Create(CStr(u"Zadoravo"));
  fm = CFileManager::Get();
  fm->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
  rows.clear();
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].sampleId, CStr(u"S-1"));
  EXPECT_EQ(rows[1].sampleId, CStr(u"S-2"));
  EXPECT_EQ(rows[1].timeStamp, 1700000200);
  EXPECT_EQ(rows[2].sampleId, CStr(u"S-2"));
}

TEST_F(AttrDatabaseTest, LoadingGathersEachFilesRowsUnderItsName) {
  Put("o'k.smp", MakeFileBytes("Zadoravo", "S-1"));
  Put("z.smp", MakeFileBytes("Zadoravo", "Z"));
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  // Another program stored a row under the name as written (apostrophe) and
  // one of id 5 between the rows of the file.
  ExecSql("INSERT INTO Attributes VALUES ('o''k.smp', 9, 'written by another program')");
  ExecSql("INSERT INTO LastModified VALUES ('o''k.smp', 1)");
  ExecSql("INSERT INTO Attributes VALUES ('o*k.smp', 5, 'skipped')");
  CFileManager::Create(CStr(u"Zadoravo"));
  fm = CFileManager::Get();
  CFAttrDatabase* db = fm->GetAttributeDatabase(Spec("z.smp"));
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->Records().size(), 2u);
  const CFAttrGroup& ok = db->Records().at(CStr(u"o'k.smp")).group;
  EXPECT_EQ(ok.GetValue(FATTR_SAMPLE_ID), CStr(u"S-1"));
  EXPECT_EQ(ok.GetValue(FATTR_INFO), CStr(u"written by another program"));
  EXPECT_EQ(ok.Find(5), 0xFFFF);
  EXPECT_EQ(db->Records().at(CStr(u"z.smp")).group.GetValue(FATTR_SAMPLE_ID), CStr(u"Z"));
}

TEST_F(AttrDatabaseTest, LookUpsFollowReloadsAndStores) {
  Put("a.smp", MakeFileBytes("Zadoravo", "A"));
  Put("b.smp", MakeFileBytes("Zadoravo", "B"));
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  EXPECT_EQ(fm->GetCachedAttribute(Spec("a.smp"), FATTR_SAMPLE_ID), CStr(u"A"));
  // Another program changed the cache, and the folder changed since: the
  // next listing loads it again and every look-up answers from what it read.
  ExecSql("UPDATE Attributes SET Value = 'A2' WHERE FileName = 'a.smp' AND AttributeID = 4");
  plat::FileStat st;
  plat::Stat(dir.Path(), st);
  plat::SetFileTime(dir.Path(), st.mtime + 100);
  rows.clear();
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sampleId, CStr(u"A2"));
  EXPECT_EQ(fm->GetCachedAttribute(Spec("a.smp"), FATTR_SAMPLE_ID), CStr(u"A2"));
  EXPECT_EQ(fm->GetCachedAttributeTable(Spec("a.smp")).GetValue(FATTR_SAMPLE_ID), CStr(u"A2"));
  EXPECT_TRUE(fm->GetCachedAttributeTable(Spec("A.SMP")).GetValue(FATTR_SAMPLE_ID).IsEmpty()) << "another file";
  // A stored attribute is what the next look-up gives.
  ASSERT_TRUE(fm->SetCachedAttribute(Spec("b.smp"), FATTR_INFO, CStr(u"checked")));
  EXPECT_EQ(fm->GetCachedAttribute(Spec("b.smp"), FATTR_INFO), CStr(u"checked"));
  EXPECT_EQ(fm->GetCachedAttribute(Spec("b.smp"), FATTR_SAMPLE_ID), CStr(u"B"));
  EXPECT_EQ(fm->GetCachedAttribute(Spec("c.smp"), FATTR_SAMPLE_ID), CStr());
}

TEST_F(AttrDatabaseTest, TimeStampsAreSixtyFourBitAndIdFiveIsIgnored) {
  Put("late.smp", MakeFileBytes("Zadoravo", "late"));
  const int64_t after2038 = 5000000000;
  plat::SetFileTime(dir.File("late.smp"), after2038);
  std::vector<SFileListEntry> rows;
  fm->ListFiles(Spec("x"), rows, {}, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].timeStamp, after2038);
  EXPECT_EQ(QueryInt("SELECT TimeStamp FROM LastModified WHERE FileName='late.smp'"), after2038);
  ExecSql("INSERT INTO Attributes VALUES ('late.smp', 5, 'stale')");
  CFileManager::Create(CStr(u"Zadoravo"));
  fm = CFileManager::Get();
  CFAttrDatabase* db = fm->GetAttributeDatabase(Spec("late.smp"));
  ASSERT_NE(db, nullptr);
  auto it = db->Records().find(CStr(u"late.smp"));
  ASSERT_NE(it, db->Records().end());
  EXPECT_EQ(it->second.timeStamp, after2038);  // loaded as 64-bit: the file is not read again
  EXPECT_EQ(it->second.group.Find(5), 0xFFFF);
}

TEST_F(AttrDatabaseTest, ManyChangedFilesAskOnce) {
  std::string bytes = MakeFileBytes("Zadoravo", "n");
  for (int i = 0; i < 150; ++i) Put("f" + std::to_string(1000 + i) + ".smp", bytes);
  int asked = 0;
  InstallLogUI(std::make_unique<CAnsweringLog>(1, &asked));  // answers No
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(rows.size(), 101u);
  EXPECT_EQ(QueryInt("SELECT count(*) FROM LastModified"), 101);
}

TEST_F(AttrDatabaseTest, WritesWaitForAnotherConnectionsLock) {
  Put("a.smp", MakeFileBytes("Zadoravo", "a"));
  CFAttrDatabase* db = fm->GetAttributeDatabase(Spec("a.smp"));
  ASSERT_NE(db, nullptr);
  // Another connection holds the write lock for a while, then commits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("VQXDIR.DB3").c_str(), &other), SQLITE_OK);
  // Its commit waits, as any writer of the folder's database does, while
  // the program reads: without that the commit can fail on a loaded machine
  // and the lock is never given back.
  sqlite3_busy_timeout(other, 20000);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread releaser([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  CFAttrGroup g;
  g.SetValue(FATTR_SAMPLE_ID, CStr(u"written"));
  // The time stored is the file's (as the save that updates it wrote it).
  plat::SetFileTime(dir.File("a.smp"), 123);
  EXPECT_TRUE(db->UpdateFromFile(Spec("a.smp"), g, 123));
  releaser.join();
  sqlite3_close(other);
  EXPECT_EQ(QueryInt("SELECT TimeStamp FROM LastModified WHERE FileName='a.smp'"), 123);

  // The same with another process holding the lock.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sqlite3* c = nullptr;
    sqlite3_open(dir.File("VQXDIR.DB3").c_str(), &c);
    sqlite3_busy_timeout(c, 20000);
    int rc = sqlite3_exec(c, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
    // Tell the parent the lock is held by creating a marker file.
    plat::WriteFileAtomic(dir.File("locked.flag"), "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(c);
    _exit(rc == SQLITE_OK ? 0 : 1);
  }
  plat::FileStat st;
  for (int i = 0; i < 200 && !(plat::Stat(dir.File("locked.flag"), st) == 0 && st.exists); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  g.SetValue(FATTR_SAMPLE_ID, CStr(u"again"));
  plat::SetFileTime(dir.File("a.smp"), 456);
  EXPECT_TRUE(db->UpdateFromFile(Spec("a.smp"), g, 456));
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(QueryInt("SELECT TimeStamp FROM LastModified WHERE FileName='a.smp'"), 456);
}

TEST_F(AttrDatabaseTest, ReadOnlyDatabaseIsLeftAlone) {
  Put("a.smp", MakeFileBytes("Zadoravo", "a"));
  std::vector<SFileListEntry> rows;
  fm->ListFiles(Spec("x"), rows, {}, {});
  CFileManager::Destroy();
  const std::string before = FileBytes(dir.File("VQXDIR.DB3"));
  chmod(dir.Path().c_str(), 0755);
  chmod(dir.File("VQXDIR.DB3").c_str(), 0444);
  // The child may not be allowed to read the build folder: it takes the
  // resource module (the warning's text) loaded here.
  plat::Resources();
  // Root may write any file; the check runs as an ordinary user where it can.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileSpec folderFile = CFileSpec::FromNative(dir.File("a.smp"));
    bool none = CFileManager::Get()->GetAttributeDatabase(folderFile) == nullptr;
    bool warned = !LogStartupQueue().empty() && LogStartupQueue()[0].kind == 1;
    CFileManager::Destroy();
    _exit(none && warned ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  chmod(dir.File("VQXDIR.DB3").c_str(), 0644);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no unprivileged user to test with";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileBytes(dir.File("VQXDIR.DB3")), before);
}

TEST_F(AttrDatabaseTest, SavingARootRecordUpdatesTheCache) {
  {
    doctest::CTestRecord r(Spec("saved.smp"), HRX_EDIT, 300, true);
    r.SetDescription(CStr(u"blank run"));
    ASSERT_TRUE(r.SaveAs(CFileSpec()));
  }
  EXPECT_EQ(QueryInt("SELECT count(*) FROM Attributes WHERE FileName='saved.smp'"), 4);
  EXPECT_EQ(fm->GetCachedAttribute(Spec("saved.smp"), FATTR_KIND), CStr(u"Sample"));
  EXPECT_EQ(fm->GetCachedAttribute(Spec("saved.smp"), FATTR_SAMPLE_ID), CStr(u"blank run"));
  // A file that is not on disk is answered by the main window's own table.
  CFAttrDatabase::SetMainFrameAttributeSource([](const CStr& path, uint16_t id) {
    return id == FATTR_KIND ? CStr(u"in memory") : CStr();
  });
  EXPECT_EQ(fm->GetCachedAttribute(Spec("unsaved.smp"), FATTR_KIND), CStr(u"in memory"));
  CFAttrDatabase::SetMainFrameAttributeSource(nullptr);
}

// A record file without an attribute record of its own is listed with what
// it has (no sample id, status or application name), not with the default
// file's, and it stays in the list that asks for the program's files.
TEST_F(AttrDatabaseTest, AFileWithoutAttributesIsListedWithNone) {
  plat::testing::TempDir elsewhere;
  const CFileSpec def = CFileSpec::FromNative(elsewhere.File("default.smp"));
  plat::WriteFileAtomic(elsewhere.File("default.smp"), MakeFileBytes("Zadoravo", "DEFAULT"));
  fm->SetDefaultSampleFile(def, 300);
  ASSERT_NE(fm->GetCurrentDefaultFile(), nullptr);
  {
    // Records only: the attribute record is never written.
    CSubsetFile f(Spec("bare.smp"), CHrxKey(0, Spec("bare.smp")), CSubsetFile::kCreate);
    CBlobRecord r(300, "x");
    ASSERT_TRUE(f.WriteSubset(r));
  }
  {
    CSubsetFile f(Spec("bare.smp"), CHrxKey(0, Spec("bare.smp")), CSubsetFile::kReadOnly);
    ASSERT_TRUE(f.IsValid());
    ASSERT_TRUE(f.GetDirectory()->FindEntry(100).IsEmpty()) << "the fixture holds attributes";
    EXPECT_FALSE(f.HasOwnAttributes());
  }
  Put("a.smp", MakeFileBytes("Zadoravo", "S-1"));
  std::vector<SFileListEntry> rows;
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {SFileKind(FATTR_APP_NAME, CStr(u"Zadoravo"))}, {}), 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fileName, CStr(u"a.smp"));
  EXPECT_EQ(rows[0].sampleId, CStr(u"S-1"));
  EXPECT_EQ(rows[1].fileName, CStr(u"bare.smp"));
  EXPECT_TRUE(rows[1].sampleId.IsEmpty());
  EXPECT_TRUE(rows[1].appName.IsEmpty());
  EXPECT_EQ(rows[1].status, 0);
  EXPECT_TRUE(fm->GetCachedAttribute(Spec("bare.smp"), FATTR_SAMPLE_ID).IsEmpty());
  // Listed again the same way once the folder's cache is there.
  rows.clear();
  ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {SFileKind(FATTR_APP_NAME, CStr(u"Zadoravo"))}, {}), 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[1].sampleId.IsEmpty());
  // Stored with attributes of its own, they are its own from then on.
  {
    CSubsetFile f(Spec("bare.smp"), CHrxKey(0, Spec("bare.smp")), CSubsetFile::kReadWrite);
    ASSERT_TRUE(f.IsValid());
    EXPECT_FALSE(f.HasOwnAttributes());
    f.SetAttribute(FATTR_SAMPLE_ID, CStr(u"mine"));
    ASSERT_TRUE(f.Store());
    EXPECT_TRUE(f.HasOwnAttributes());
  }
  CSubsetFile again(Spec("bare.smp"), CHrxKey(0, Spec("bare.smp")), CSubsetFile::kReadOnly);
  EXPECT_TRUE(again.HasOwnAttributes());
  EXPECT_EQ(again.GetAttribute(FATTR_SAMPLE_ID), CStr(u"mine"));
}

// An attribute set on a file the folder's cache has not listed yet (as Save
// As stamps the application name of the type saved as) is stored with the
// file's own last-write time: the next scan knows the file and does not read
// it again over what was set, also in a fresh state that loads the cache
// from its database.
TEST_F(AttrDatabaseTest, AnAttributeSetFirstKeepsTheFilesTime) {
  Put("a.smp", MakeFileBytes("Zadoravo Chemi", "S-1"));
  plat::SetFileTime(dir.File("a.smp"), 1700000000);
  ASSERT_TRUE(fm->SetCachedAttribute(Spec("a.smp"), FATTR_APP_NAME, CStr(u"Zadoravo")));
  EXPECT_EQ(QueryInt("SELECT TimeStamp FROM LastModified WHERE FileName='a.smp'"), 1700000000);
  for (int fresh = 0; fresh < 2; ++fresh) {
    if (fresh) {
      CFileManager::Create(CStr(u"Zadoravo"));
      fm = CFileManager::Get();
      fm->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    }
    std::vector<SFileListEntry> rows;
    ASSERT_EQ(fm->ListFiles(Spec("x"), rows, {}, {}), 0);
    ASSERT_EQ(rows.size(), 1u) << fresh;
    EXPECT_EQ(rows[0].timeStamp, 1700000000) << fresh;
    EXPECT_EQ(rows[0].appName, CStr(u"Zadoravo")) << fresh;
  }
}
