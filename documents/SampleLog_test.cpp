#include "documents/SampleLog.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::CTestRecord;
using samptest::Bytes;

namespace {

// A record written as raw bytes after its version byte: the older layouts.
class CRaw : public CFileHrx {
 public:
  CRaw(EFMDataID id, uint8_t version, std::string body) : id_(id), version_(version), body_(std::move(body)) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return version_; }
  void Reset() override {}
  bool Write(std::ostream& os) override {
    os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
    return static_cast<bool>(os);
  }

 private:
  EFMDataID id_;
  uint8_t version_;
  std::string body_;
};

CTimeDate TimeOf(int64_t t) {
  CTimeDate d;
  d.FromTime(t);
  return d;
}

std::string Item(int64_t t, const CStr& text) { return Bytes().Time(TimeOf(t)).Str(text).str(); }

class Observer : public CSampleLogObserver {
 public:
  void OnSampleLogChanged() override { ++told; }
  int told = 0;
};

class SampleLogTest : public ::testing::Test {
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
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A sample file holding the given raw subsets.
  void MakeFile(const char* name, std::vector<CRaw> subsets) {
    CTestRecord root(Spec(name), HRX_EDIT);
    for (auto& r : subsets) ASSERT_TRUE(root.GetSubsetFile()->WriteSubset(r));
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  void Reopen() {
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
};

TEST(SampleLogItem, OlderNarrowTextForm) {
  CSampleLogItem item;
  auto s = samptest::Stream(Bytes().Time(TimeOf(1600000000)).U16(3).Blob("abc").str());
  ASSERT_TRUE(item.Load(s));
  EXPECT_EQ(item.GetText(), CStr(u"abc"));
  EXPECT_EQ(item.GetTime(), TimeOf(1600000000));
  CSampleLogItem empty;
  auto e = samptest::Stream(Bytes().Time(TimeOf(1600000000)).U16(0).str());
  ASSERT_TRUE(empty.Load(e));
  EXPECT_TRUE(empty.GetText().IsEmpty());
}

TEST_F(SampleLogTest, EntriesAreWrittenAsVersionThreeAndReadBack) {
  {
    CTestRecord root(Spec("a.smp"), HRX_EDIT);
    CSampleLog log(&root);
    Observer o;
    log.AddObserver(&o);
    log.AddEntry(TimeOf(1600000000), u"analysis started");
    log.AddEntry(TimeOf(1600000100), u"");  // ignored, nobody told
    log.AddEntry(TimeOf(1600000200), u"analysis finished");
    EXPECT_EQ(o.told, 2);
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  Reopen();
  CTestRecord root(Spec("a.smp"), HRX_READER);
  CSampleLog log(&root);
  ASSERT_EQ(log.GetItems().size(), 2u);
  EXPECT_EQ(log.GetItems()[1].GetText(), CStr(u"analysis finished"));
  EXPECT_EQ(log.GetStoredVersion(), 3);
}

TEST_F(SampleLogTest, VersionOneAndTwoLayouts) {
  MakeFile("v1.smp", {CRaw(705, 1, Bytes().U16(0).U16(2).Blob(Item(1, u"one")).Blob(Item(2, u"two")).str())});
  MakeFile("v2.smp", {CRaw(705, 2, Bytes().U16(0).U16(2).str()),
                      CRaw(1100, 1, Bytes().U16(2).Blob(Item(1, u"first")).Blob(Item(2, u"second")).str()),
                      CRaw(1101, 1, Bytes().U16(1).Blob(Item(3, u"third")).str())});
  Reopen();
  {
    CTestRecord root(Spec("v1.smp"), HRX_READER);
    CSampleLog log(&root);
    ASSERT_EQ(log.GetItems().size(), 2u);
    EXPECT_EQ(log.GetItems()[0].GetText(), CStr(u"one"));
  }
  {
    CTestRecord root(Spec("v2.smp"), HRX_EDIT);
    CSampleLog log(&root);
    ASSERT_EQ(log.GetItems().size(), 3u);
    EXPECT_EQ(log.GetItems()[0].GetText(), CStr(u"first"));
    EXPECT_EQ(log.GetItems()[2].GetText(), CStr(u"third"));
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  Reopen();
  // After a write all entries are in subset 705, version 3.
  CTestRecord root(Spec("v2.smp"), HRX_READER);
  CSampleLog log(&root);
  EXPECT_EQ(log.GetStoredVersion(), 3);
  EXPECT_EQ(log.GetItems().size(), 3u);
}

// In the oldest layout an item that fails to read is kept, reset (empty
// text, no time), and the failed stream ends the list.
TEST_F(SampleLogTest, VersionOneItemThatFailsIsResetAndStillAppended) {
  const std::string cut = Item(2, u"second").substr(0, 20);
  MakeFile("v1cut.smp", {CRaw(705, 1, Bytes().U16(0).U16(3).Blob(Item(1, u"first")).Blob(cut).str())});
  Reopen();
  CTestRecord root(Spec("v1cut.smp"), HRX_READER);
  CSampleLog log(&root);
  ASSERT_EQ(log.GetItems().size(), 2u);
  EXPECT_EQ(log.GetItems()[0].GetText(), CStr(u"first"));
  EXPECT_TRUE(log.GetItems()[1].GetText().IsEmpty());
}

TEST_F(SampleLogTest, DamagedLogKeepsTheEntriesBeforeTheDamage) {
  std::string body = Bytes().U16(0).U32(1000000).Blob(Item(1, u"kept")).Blob(Item(2, u"also")).str();
  MakeFile("d.smp", {CRaw(705, 3, body + "\x01\x02")});
  Reopen();
  CTestRecord root(Spec("d.smp"), HRX_READER);
  CSampleLog log(&root);
  ASSERT_EQ(log.GetItems().size(), 2u);
  EXPECT_EQ(log.GetItems()[1].GetText(), CStr(u"also"));
}

TEST_F(SampleLogTest, ReportTableShowsTheLastTwoThousandEntries) {
  CTestRecord root(Spec("r.smp"), HRX_EDIT);
  CSampleLog log(&root);
  log.AddReportTable(nullptr);
  ASSERT_EQ(shell->columns.size(), 3u);
  EXPECT_EQ(shell->columns[0], std::vector<std::string>{""});  // one row of empty cells
  EXPECT_EQ(shell->columns[2], std::vector<std::string>{""});
  for (int i = 1; i <= 2500; ++i) log.AppendItem(CSampleLogItem(TimeOf(1600000000 + i), CStr::FromUtf8(std::to_string(i))));
  log.AddReportTable(nullptr);
  ASSERT_EQ(shell->columns[2].size(), 2000u);
  EXPECT_EQ(shell->columns[2].front(), "501");
  EXPECT_EQ(shell->columns[2].back(), "2500");
  EXPECT_EQ(shell->tableTitle, CStr(3313u).ToUtf8());
  shell->SetAppFlag(7);
  log.AddReportTable(nullptr);
  EXPECT_EQ(shell->tableTitle, CStr(3724u).ToUtf8());
}

TEST_F(SampleLogTest, CommentDialog) {
  CTestRecord root(Spec("c.smp"), HRX_EDIT);
  CSampleLog log(&root);
  shell->commentAccepted = false;
  shell->commentText = u"x";
  EXPECT_FALSE(log.EditDialog(nullptr));
  shell->commentAccepted = true;
  shell->commentText = u"";
  EXPECT_FALSE(log.EditDialog(nullptr));
  shell->commentText = u"dried overnight";
  EXPECT_TRUE(log.EditDialog(nullptr));
  ASSERT_EQ(log.GetItems().size(), 1u);
  EXPECT_EQ(log.GetItems()[0].GetText(), FormatStringId(2035, {CStr(u"dried overnight")}));
}

TEST_F(SampleLogTest, AHolderInStateFiveRefusesOthersAndRereadsOnNotify) {
  CTestRecord degas(Spec("h.smp"), HRX_DEGAS_CREATE);
  ASSERT_TRUE(degas.IsValid());
  CSampleLog held(&degas);
  CTestRecord viewer(Spec("h.smp"), HRX_READER);
  CSampleLog other(&viewer);
  EXPECT_EQ(held.OnCDWriteAllRequest(other.GetOwnKey(), HRX_NONE), HRX_REFUSED);
  EXPECT_EQ(other.OnCDWriteAllRequest(held.GetOwnKey(), HRX_NONE), HRX_ACCEPTED);
  // The viewer's write is refused and, in state 2, writes nothing.
  other.AddEntry(TimeOf(5), u"from the viewer");
  EXPECT_EQ(other.WriteToFile(other.GetSubsetFile()), 1);
  EXPECT_EQ(viewer.GetSubsetFile()->GetSubsetLength(705), 0u);
  // The holder writes; the viewer, told, would re-read only in states 3 and 5.
  held.AddEntry(TimeOf(6), u"from the unit");
  EXPECT_EQ(held.WriteToFile(held.GetSubsetFile()), 1);
  EXPECT_GT(degas.GetSubsetFile()->GetSubsetLength(705), 0u);
  held.OnCDWriteAllNotify(held.GetOwnKey(), HRX_NONE);
  ASSERT_EQ(held.GetItems().size(), 1u);
  EXPECT_EQ(held.GetItems()[0].GetText(), CStr(u"from the unit"));
}

}  // namespace
