// The record file's refusals and short writes, the type registry's messages
// for files it may not change, and moving records between hub states and
// files.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/DocText.h"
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

// A holder of the file that answers every read request with a set answer.
class CAnswering : public CBaseHrx {
 public:
  explicit CAnswering(EHrxResponse answer) : answer_(answer) {}
  EHrxResponse OnGetReadRequest(const CHrxKey&, std::stringstream*) override {
    ++asked;
    return answer_;
  }
  int asked = 0;

 private:
  EHrxResponse answer_;
};

// The event log's message boxes as the user answers them.
class CScriptedLog : public CLogUIInterface {
 public:
  std::function<int32_t(const SLogEntry&)> answer;
  std::vector<SLogEntry> shown;
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown.push_back(e);
    return answer ? answer(e) : 0;
  }
};

void SetWriteBits(const std::string& path, bool on) { ::chmod(path.c_str(), on ? 0644 : 0444); }

class FileErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CCoordSubset::SetMainFrameCheck(nullptr);
    CFileManager::Destroy();
    ResetSampleTypesForTests();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  void MakeRecord(const char* name, int32_t value) {
    CTestRecord r(Spec(name), HRX_EDIT);
    r.value = value;
    ASSERT_TRUE(r.SaveAs(CFileSpec()));
  }
  // The log entries of one kind (3 message box, 6 OK/Cancel) queued so far.
  static std::vector<CStr> Queued(int kind) {
    std::vector<CStr> out;
    for (const SLogEntry& e : LogStartupQueue())
      if (e.kind == kind) out.push_back(e.text);
    return out;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(FileErrorsTest, AReadAnotherHolderRefusesFailsWith1005) {
  MakeRecord("s.smp", 41);
  CTestRecord editor(Spec("s.smp"), HRX_EDIT);
  CTestRecord reader(Spec("s.smp"), HRX_READER);
  ASSERT_TRUE(editor.IsValid());
  ASSERT_EQ(editor.GetSubsetFile(), reader.GetSubsetFile()) << "one file, opened twice";
  CSubsetFile* f = reader.GetSubsetFile();
  ASSERT_GE(f->GetOpenCount(), 2);

  // The editing holder hands over its copy that is not yet saved.
  editor.value = 99;
  reader.value = 0;
  ASSERT_TRUE(f->ReadSubset(reader, true));
  EXPECT_EQ(reader.value, 99);
  ASSERT_TRUE(f->ReadSubset(reader, false));
  EXPECT_EQ(reader.value, 41) << "without asking the holders: the file";

  // One holder that refuses outvotes the one that offers its copy.
  CAnswering refuser(HRX_REFUSED);
  ASSERT_FALSE(CHrxHub::Get()->HubRegister(&refuser, 300, Spec("s.smp"), HRX_HOLDER).IsNull());
  reader.value = 7;
  EXPECT_FALSE(f->ReadSubset(reader, true));
  EXPECT_EQ(f->GetLastError(), SUBSET_ERR_READ_REFUSED);
  EXPECT_EQ(reader.value, 7) << "nothing read";
  EXPECT_EQ(refuser.asked, 1);
  CHrxHub::Get()->UnregisterAll(&refuser);
}

TEST_F(FileErrorsTest, ARecordWrittenShortFailsWith1007AndTheFileKeepsItsLastSave) {
  MakeRecord("s.smp", 41);
  {
    CTestRecord r(Spec("s.smp"), HRX_EDIT);
    ASSERT_TRUE(r.IsValid());
    CSubsetFile* f = r.GetSubsetFile();
    r.value = 42;
    r.text = CStr(std::u16string(6000, u'x'));  // does not fit its old place: goes to the end
    plat::FileStat st;
    ASSERT_EQ(plat::Stat(dir.File("s.smp"), st), 0);
    // The file may grow by a few bytes only: the block is written short.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(st.size + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = f->WriteSubset(r);
    const int32_t error = f->GetLastError();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, SUBSET_ERR_WRITE_SIZE);
    auto boxes = Queued(3);
    ASSERT_EQ(boxes.size(), 1u) << "the short write is shown once";
    EXPECT_NE(boxes[0].Find(CStr(u"300")), -1) << boxes[0].ToUtf8();
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CTestRecord again(Spec("s.smp"), HRX_READER);
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(again.value, 41) << "the last whole save";
  EXPECT_TRUE(again.text.IsEmpty());
}

TEST_F(FileErrorsTest, TheRegistryNamesAFileItMayNotChangeAndAsksAgainUntilItMay) {
  RegisterSampleType(300, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* { return new CTestRecord(p, m, 300); },
                     3);
  MakeRecord("locked.smp", 5);
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  const std::string native = dir.File("locked.smp");
  SetWriteBits(native, false);

  // Created for editing: the record is not valid and message 2647 names the file.
  auto rec = CreateSampleForType(300, Spec("locked.smp"), HRX_EDIT, true);
  ASSERT_NE(rec, nullptr);
  EXPECT_FALSE(rec->IsValid());
  auto boxes = Queued(3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], FormatStringId(IDS_OPEN_NOT_WRITABLE, {Spec("locked.smp").GetDisplayPath()}));
  rec.reset();

  // Opened: question 1405 with the shortened path; the user makes the file
  // writable and answers OK, and the second try opens it.
  auto log = std::make_unique<CScriptedLog>();
  CScriptedLog* seen = log.get();
  seen->answer = [&](const SLogEntry& e) {
    if (e.kind == 6) SetWriteBits(native, true);
    return 0;
  };
  ASSERT_EQ(SetLogUI(std::move(log)), 3);
  auto opened = OpenSampleFile(Spec("locked.smp"), HRX_EDIT, true);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->IsValid());
  ASSERT_EQ(seen->shown.size(), 1u);
  EXPECT_EQ(seen->shown[0].kind, 6);
  EXPECT_EQ(seen->shown[0].text, FormatStringId(IDS_OPEN_ACCESS_DENIED, {Spec("locked.smp").GetCompactPath(54)}));
  opened.reset();

  // Cancel gives nothing, asked once.
  SetWriteBits(native, false);
  seen->shown.clear();
  seen->answer = [](const SLogEntry&) { return 2; };
  EXPECT_EQ(OpenSampleFile(Spec("locked.smp"), HRX_EDIT, true), nullptr);
  EXPECT_EQ(seen->shown.size(), 1u);
  SetWriteBits(native, true);
}

TEST_F(FileErrorsTest, ChangingTheHubStateMovesEveryKeyUpTheChain) {
  MakeRecord("s.smp", 1);
  CTestRecord root(Spec("s.smp"), HRX_EDIT);
  CTestRecord info(&root, 301);
  CHrxHub* hub = CHrxHub::Get();
  const CHrxKey rootKey(300, Spec("s.smp")), infoKey(301, Spec("s.smp")), fileKey(0, Spec("s.smp"));
  EXPECT_EQ(hub->GetState(&root, fileKey), HRX_EDIT);
  info.ChangeHubState(HRX_REPORT);
  EXPECT_EQ(hub->GetState(&info, infoKey), HRX_REPORT);
  EXPECT_EQ(hub->GetState(&root, rootKey), HRX_REPORT) << "the parent follows";
  EXPECT_EQ(hub->GetState(&root, fileKey), HRX_REPORT) << "and the root's file registration";
  EXPECT_EQ(root.GetHubState(), HRX_REPORT);
  root.ChangeHubState(HRX_EDIT);
  EXPECT_EQ(hub->GetState(&root, rootKey), HRX_EDIT);
  EXPECT_EQ(hub->GetState(&info, infoKey), HRX_REPORT) << "children keep theirs";
}

TEST_F(FileErrorsTest, AttachMovesTheRecordAndItsKeysToAnotherFile) {
  MakeRecord("a.smp", 3);
  CTestRecord r(Spec("a.smp"), HRX_EDIT);
  CTestRecord info(&r, 301);
  CHrxHub* hub = CHrxHub::Get();
  ASSERT_EQ(r.Attach(Spec("b.smp"), HRX_EDIT), 1);
  EXPECT_EQ(r.GetFileSpec(), Spec("b.smp"));
  EXPECT_TRUE(hub->IsRegistered(&r, CHrxKey(300, Spec("b.smp"))));
  EXPECT_TRUE(hub->IsRegistered(&info, CHrxKey(301, Spec("b.smp")))) << "the children move too";
  EXPECT_FALSE(hub->IsRegistered(&r, CHrxKey(300, Spec("a.smp"))));
  EXPECT_EQ(CFileManager::Get()->FindOpenFile(Spec("a.smp")), nullptr) << "the old file is released";
  EXPECT_EQ(r.value, 3) << "nothing is read or written";
  // A folder that does not exist: the record stays where it is.
  EXPECT_EQ(r.Attach(CFileSpec::FromNative(dir.File("no/such/c.smp")), HRX_EDIT), 0);
  EXPECT_EQ(r.GetFileSpec(), Spec("b.smp"));
  ASSERT_TRUE(r.SaveAs(CFileSpec()));
  struct CDetached : CCoordSubset {
    EFMDataID GetTypeId() const override { return 300; }
    void Reset() override {}
  } detached;  // in memory only, never valid
  EXPECT_EQ(detached.Attach(Spec("d.smp"), HRX_EDIT), 0);
  EXPECT_FALSE(Spec("d.smp").FileExists());
}

TEST_F(FileErrorsTest, ImportsAreAcceptedOnlyInTheProgramsFrameAndByExtension) {
  CTestRecord r(Spec("s.smp"), HRX_EDIT);
  r.AddImportKind(1, CStr(u"*.CSV"));
  r.AddImportKind(2, CStr(u"txt"));
  struct Case {
    const char* file;
    bool expected;
  } cases[] = {{"run.csv", true}, {"RUN.CSV", true}, {"notes.TXT", true}, {"run.xls", false}, {"csv", false}};
  CCoordSubset::SetMainFrameCheck(nullptr);
  EXPECT_FALSE(r.AcceptsImport(Spec("run.csv"))) << "no frame check installed";
  CCoordSubset::SetMainFrameCheck([] { return false; });
  EXPECT_FALSE(r.AcceptsImport(Spec("run.csv"))) << "another main window";
  CCoordSubset::SetMainFrameCheck([] { return true; });
  for (const Case& c : cases) EXPECT_EQ(r.AcceptsImport(Spec(c.file)), c.expected) << c.file;
}

// An open file reads against its size as last seen: a file cut short by
// another holder since fails each read as a size asked anew would (a cut
// header the block's place, a cut body the input/output error), a longer
// one reads as before, and blocks written through the file are found.
TEST_F(FileErrorsTest, AnOpenFileReadsRightAfterItWasCutOrGrewBehindItsBack) {
  {
    CTestRecord root(Spec("cut.smp"), HRX_EDIT);
    root.value = 5;
    root.text = CStr(u"a text long enough to cut into");
    CTestRecord child(&root, 301);
    child.value = 9;
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  const std::string native = dir.File("cut.smp");
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(native, bytes), 0);
  CSubsetFile file(Spec("cut.smp"), CHrxKey(0, Spec("cut.smp")), CSubsetFile::kReadOnly);
  ASSERT_TRUE(file.IsValid());
  const SDirEntry entry = file.GetDirectory()->FindEntry(300);
  ASSERT_FALSE(entry.IsEmpty());
  CRawSubset whole(300);
  ASSERT_TRUE(file.ReadSubsetFromFile(whole));
  struct SCase {
    const char* what;
    uint64_t keep;  // bytes of the file left
    bool ok;
    int32_t error;
  };
  const SCase cases[] = {
      {"grown", bytes.size() + 100, true, 0},
      {"as it was", bytes.size(), true, 0},
      {"body cut", uint64_t{entry.offset} + kBlockHeaderSize + entry.length - 1, false, EIO},
      {"body gone", uint64_t{entry.offset} + kBlockHeaderSize, false, EIO},
      {"header cut", uint64_t{entry.offset} + 5, false, SUBSET_ERR_SEEK},
      {"as it was again", bytes.size(), true, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string now = bytes.substr(0, std::min<uint64_t>(c.keep, bytes.size()));
    now.resize(c.keep, '\0');
    {
      // In place: the open file's descriptor sees the change.
      std::ofstream out(native, std::ios::binary | std::ios::trunc);
      out.write(now.data(), static_cast<std::streamsize>(now.size()));
      ASSERT_TRUE(out.good());
    }
    CLogQuietScope quiet;
    CRawSubset raw(300);
    file.SetLastError(0);
    EXPECT_EQ(file.ReadSubsetFromFile(raw), c.ok);
    if (c.ok) {
      EXPECT_EQ(raw.Bytes(), whole.Bytes());
    } else {
      EXPECT_EQ(file.GetLastError(), c.error);
      ASSERT_TRUE(file.GetUnreadableRecords().count(300));
      EXPECT_EQ(file.GetUnreadableRecords().at(300), c.error);
    }
  }
}
