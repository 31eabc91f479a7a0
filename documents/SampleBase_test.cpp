#include "documents/SampleBase.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "documents/testing/TestSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

// The report layer's types, as far as these tests hand them around.
class CReportModel {
 public:
  int pages = 0;
};
class CReportDest {
 public:
  int kind = 0;
};

using samptest::CTestSample;

namespace {

class CReportShell : public samptest::CTestShell {
 public:
  std::shared_ptr<CReportModel> CreateReportModel(const CStr& t, bool prelim) override {
    title = t;
    preliminary = prelim;
    auto m = std::make_shared<CReportModel>();
    m->pages = pages;
    return m;
  }
  bool ReportHasPages(const CReportModel& m) override { return m.pages > 0; }
  int GetDestinationKind(const CReportDest& d) override { return d.kind; }
  void OutputReportModel(unsigned id, std::shared_ptr<CReportModel>, CReportDest&, const CFileSpec& out) override {
    resourceId = id;
    output = out;
    ++outputs;
  }
  bool IsPythonInitialized() override { return python; }
  bool IsOpenDocumentModified(const CFileSpec&) override { return modified; }
  bool modified = false;
  CStr title;
  bool preliminary = false;
  int pages = 1;
  unsigned resourceId = 0;
  CFileSpec output;
  int outputs = 0;
  bool python = false;
};

class SampleBaseTest : public ::testing::Test {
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
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  void Reopen() {
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  // A saved sample with status 4.
  void MakeSample(const char* name) {
    CTestSample s(Spec(name), HRX_EDIT);
    ASSERT_TRUE(s.IsValid());
    s.GetSampleInfo()->SetUserText(1, u"S-1");
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  SampleStatus StatusOnDisk(const char* name) {
    // A copy of the file as it is on disk, opened on its own.
    std::string copy = std::string("copy-") + name;
    doctest::PutFileBytes(dir.File(copy.c_str()), doctest::FileBytes(dir.File(name)));
    CTestSample s(Spec(copy.c_str()), HRX_READER);
    return s.GetStatus();
  }
  int64_t MTime(const char* name) const {
    plat::FileStat st;
    return plat::Stat(dir.File(name), st) == 0 ? st.mtime : -1;
  }
  std::shared_ptr<CReportShell> shell = std::make_shared<CReportShell>();
  plat::testing::TempDir dir;
};

TEST_F(SampleBaseTest, SampleFileReopensWithStatusAttributesAndRecords) {
  {
    CTestSample s(Spec("a.smp"), HRX_EDIT);
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(s.GetStatus(), SAMPLE_STATUS_NEW);
    s.GetSampleInfo()->SetUserText(1, u"Alumina 7");
    s.GetSampleInfo()->SetMethodName(u"bet.mth");
    s.GetSampleInfo()->GetMass().SetSampleMass(0.2513);
    s.GetCollectedData()->SetOrigin(u"SN 1234");
    s.SetStartTime(1600000000);
    s.MarkDataCounted();
    s.GetNamingControl().SetSequence(42);
    CTimeDate t;
    t.FromTime(1600000500);
    s.AddLogEntry(t, u"analysis finished");
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  Reopen();
  RegisterSampleType(300, [](const CFileSpec& p, EHrxState m) { return new CTestSample(p, m); }, SAMPLE_KIND_SAMPLE);
  std::unique_ptr<CCoordSubset> opened = OpenSampleFile(Spec("a.smp"), HRX_READER, false);
  auto* s = dynamic_cast<CTestSample*>(opened.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
  CSubsetFile* f = s->GetSubsetFile();
  EXPECT_EQ(f->GetAttribute(FATTR_VERSION), CStr(u"V01.00"));
  EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"Sample"));
  EXPECT_EQ(f->GetAttribute(FATTR_STATUS), CStr(u"4"));
  EXPECT_EQ(f->GetAttribute(FATTR_SAMPLE_ID), CStr(u"Alumina 7"));
  EXPECT_EQ(f->GetAttribute(FATTR_INFO), CStr(u"bet.mth"));
  EXPECT_EQ(f->GetAttribute(FATTR_START_TIME), CStr(u"1600000000"));
  EXPECT_EQ(s->GetDescription(), CStr(u"Alumina 7"));
  EXPECT_DOUBLE_EQ(s->GetSampleInfo()->GetSampleMass().GetValue(), 0.2513);
  EXPECT_EQ(s->GetDataOrigin(), CStr(u"SN 1234"));
  EXPECT_EQ(s->GetDataCount(), 1);
  EXPECT_FALSE(s->GetStartTimeText().IsEmpty());
  EXPECT_EQ(s->GetNamingControl().GetSequence(), 42u);
  ASSERT_EQ(s->GetSampleLog()->GetItems().size(), 1u);
  EXPECT_EQ(s->GetSampleLog()->GetItems()[0].GetText(), CStr(u"analysis finished"));
}

TEST_F(SampleBaseTest, StatusAttributeThatIsNotANumberReadsAsNew) {
  MakeSample("st.smp");
  for (const char16_t* text : {u"0", u"", u"abc", u"16x"}) {
    {
      CTestSample s(Spec("st.smp"), HRX_EDIT);
      s.GetSubsetFile()->SetAttribute(FATTR_STATUS, text);
      s.GetSubsetFile()->Flush();
    }
    Reopen();
    CTestSample s(Spec("st.smp"), HRX_READER);
    EXPECT_EQ(s.GetStatus(), CStr(text) == CStr(u"16x") ? 16 : SAMPLE_STATUS_NEW) << CStr(text);
  }
}

TEST_F(SampleBaseTest, ProvisionalStatusIsUndoneWhenNotSaved) {
  MakeSample("p.smp");
  Reopen();
  const std::string before = doctest::FileBytes(dir.File("p.smp"));
  // An hour back, so that any write shows in the time.
  plat::SetFileTime(dir.File("p.smp"), MTime("p.smp") - 3600);
  const int64_t time = MTime("p.smp");
  {
    CTestSample s(Spec("p.smp"), HRX_EDIT);
    s.SetStatus(16);
    // The holders of the file see the change at once; the disk waits for a save.
    EXPECT_EQ(s.GetSubsetFile()->GetAttribute(FATTR_STATUS), CStr(u"16"));
    EXPECT_EQ(StatusOnDisk("p.smp"), 4);
    s.SetStatus(32);
    EXPECT_EQ(s.GetSubsetFile()->GetAttribute(FATTR_STATUS), CStr(u"32"));
    EXPECT_EQ(s.GetRestoreStatus(), 4);  // the value before the first change
  }
  // Closed without saving: the file was never written.
  EXPECT_EQ(StatusOnDisk("p.smp"), 4);
  EXPECT_EQ(doctest::FileBytes(dir.File("p.smp")), before);
  EXPECT_EQ(MTime("p.smp"), time);
  {
    CTestSample s(Spec("p.smp"), HRX_EDIT);
    s.SetStatus(16);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));  // saved in place: permanent
    EXPECT_FALSE(s.HasPendingStatusRestore());
  }
  EXPECT_EQ(StatusOnDisk("p.smp"), 16);
  {
    // Saved under its own name, as the window's Save does: permanent too.
    CTestSample s(Spec("p.smp"), HRX_EDIT);
    s.SetStatus(4);
    ASSERT_TRUE(s.SaveAs(Spec("p.smp")));
    EXPECT_FALSE(s.HasPendingStatusRestore());
  }
  EXPECT_EQ(StatusOnDisk("p.smp"), 4);
}

// A sample saved into another file (an import saved from its scratch file,
// a new sample saved with Save As) keeps its status there: what undoes a
// provisional change belongs to the file it left.
TEST_F(SampleBaseTest, StatusGoesWithTheSampleIntoTheFileItIsSavedAs) {
  MakeSample("left.smp");
  Reopen();
  const std::string before = doctest::FileBytes(dir.File("left.smp"));
  {
    CTestSample s(Spec("left.smp"), HRX_EDIT);
    s.SetStatus(1);
    ASSERT_TRUE(s.SaveAs(Spec("saved.smp")));
    EXPECT_FALSE(s.HasPendingStatusRestore());
  }
  EXPECT_EQ(StatusOnDisk("saved.smp"), 1);
  EXPECT_EQ(StatusOnDisk("left.smp"), 4);
  EXPECT_EQ(doctest::FileBytes(dir.File("left.smp")), before);
  {
    // A new file that was never saved: its status reaches the saved one.
    CTestSample s(Spec("scratch.smp"), HRX_EDIT);
    s.SetStatus(1);
    ASSERT_TRUE(s.SaveAs(Spec("imported.smp")));
  }
  Reopen();
  EXPECT_EQ(StatusOnDisk("imported.smp"), 1);
  CTestSample again(Spec("imported.smp"), HRX_READER);
  EXPECT_EQ(again.GetSubsetFile()->GetAttribute(FATTR_STATUS), CStr(u"1"));
}

TEST_F(SampleBaseTest, ProvisionalStatusOfAFileWithoutStatusIsUndoneToo) {
  MakeSample("n.smp");
  {
    CTestSample s(Spec("n.smp"), HRX_EDIT);
    s.GetSubsetFile()->SetAttribute(FATTR_STATUS, u"");
    s.GetSubsetFile()->Flush();
  }
  Reopen();
  {
    CTestSample s(Spec("n.smp"), HRX_EDIT);
    s.SetStatus(2);
  }
  // The attribute read as 0 before: the change must still not stick.
  EXPECT_EQ(StatusOnDisk("n.smp"), SAMPLE_STATUS_NEW);
}

TEST_F(SampleBaseTest, StatusChangeNeverWritesAHalfBuiltFile) {
  // A new sample that was never saved: the file on disk stays as it was.
  {
    CTestSample s(Spec("new.smp"), HRX_EDIT);
    std::string before = doctest::FileBytes(dir.File("new.smp"));
    s.SetStatus(4);
    EXPECT_EQ(doctest::FileBytes(dir.File("new.smp")), before);
  }
  // A file whose content is being replaced: the change waits for the
  // replacement and the old content stays readable.
  MakeSample("r.smp");
  Reopen();
  std::string before = doctest::FileBytes(dir.File("r.smp"));
  {
    CTestSample s(Spec("r.smp"), HRX_EDIT);
    CSubsetFile* f = s.GetSubsetFile();
    f->PurgeSubsets();
    ASSERT_TRUE(f->IsReplacing());
    s.SetStatus(16);
    EXPECT_EQ(doctest::FileBytes(dir.File("r.smp")), before);
    f->AbortReplace();
  }
  EXPECT_EQ(StatusOnDisk("r.smp"), 4);
}

TEST_F(SampleBaseTest, HubAnswers) {
  MakeSample("h.smp");
  Reopen();
  CTestSample s(Spec("h.smp"), HRX_EDIT);
  const CHrxKey key = s.GetFileKey();
  struct {
    EHrxState requested;
    bool shown;
    EHrxResponse answer;
  } cases[] = {{HRX_EDIT, false, HRX_REFUSED},        {HRX_DEGAS_ATTACH, false, HRX_REFUSED},
               {HRX_DEGAS_ATTACH, true, HRX_ACCEPTED}, {HRX_DEGAS_CREATE, false, HRX_REFUSED},
               {HRX_DEGAS_CREATE, true, HRX_ACCEPTED}, {HRX_READER, false, HRX_ACCEPTED}};
  for (auto c : cases) {
    s.SetShownInContainer(c.shown);
    EXPECT_EQ(s.OnHubRegister(key, c.requested), c.answer) << c.requested << " shown " << c.shown;
  }
  SampleStatus st = 0;
  EXPECT_EQ(s.OnGetStatusRequest(key, st), HRX_ACCEPTED);
  EXPECT_EQ(st, 4);
  CTestSample reader(Spec("h.smp"), HRX_READER);
  EXPECT_EQ(reader.OnGetStatusRequest(key, st), HRX_NO_OBJECTION);
  EXPECT_EQ(reader.OnSetStatusRequest(key, 2), HRX_NO_OBJECTION);
}

// A status change reaches the holders of the file (its editors and its
// window hold the file's key), not only those of the sample's record.
TEST_F(SampleBaseTest, StatusChangeIsAnnouncedUnderTheFileKey) {
  struct CHolder : CBaseHrx {
    void OnEditDisableNotify(const CHrxKey& k, SampleStatus st) override { heard.push_back({k.GetId(), st}); }
    std::vector<std::pair<EFMDataID, SampleStatus>> heard;
  };
  MakeSample("n.smp");
  Reopen();
  CTestSample s(Spec("n.smp"), HRX_EDIT);
  ASSERT_TRUE(s.IsValid());
  CHolder page, record;
  CHrxHub* hub = CHrxHub::Get();
  ASSERT_FALSE(hub->HubRegister(&page, 0, s.GetFileSpec(), HRX_HOLDER).IsNull());
  ASSERT_FALSE(hub->HubRegister(&record, s.GetTypeId(), s.GetFileSpec(), HRX_HOLDER).IsNull());
  s.SetStatus(SAMPLE_STATUS_NEW);
  s.SetStatus(SAMPLE_STATUS_ENTERED);
  EXPECT_EQ(page.heard, (std::vector<std::pair<EFMDataID, SampleStatus>>{{0, SAMPLE_STATUS_NEW}, {0, SAMPLE_STATUS_ENTERED}}));
  EXPECT_TRUE(record.heard.empty());
}

// Advancing the sample number saves the sample in place: what else changed
// in it is stored with the new number. While its window holds edits not yet
// saved, only the number goes to the file.
TEST_F(SampleBaseTest, AdvancingTheNumberSavesTheSampleInPlace) {
  {
    CTestSample s(Spec("d.smp"), HRX_EDIT);
    ASSERT_TRUE(s.IsValid());
    s.GetSampleInfo()->SetUserText(1, u"S-1");
    s.GetNamingControl().SetSequence(42);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  auto onDisk = [&](uint32_t& sequence) {
    doctest::PutFileBytes(dir.File("copy-d.smp"), doctest::FileBytes(dir.File("d.smp")));
    CTestSample copy(Spec("copy-d.smp"), HRX_READER);
    sequence = copy.GetNamingControl().GetSequence();
    return copy.GetSampleInfo()->GetUserText(2);
  };
  Reopen();
  CTestSample s(Spec("d.smp"), HRX_EDIT);
  ASSERT_TRUE(s.IsValid());
  s.GetSampleInfo()->SetUserText(2, u"weighed again");
  CStr name;
  s.RenameWithTemplate(name, true, CStr());
  uint32_t sequence = 0;
  EXPECT_EQ(onDisk(sequence), CStr(u"weighed again"));
  EXPECT_EQ(sequence, 43u);
  // Shown in a window that has unsaved edits: the number alone.
  s.SetShownInContainer(true);
  shell->modified = true;
  s.GetSampleInfo()->SetUserText(2, u"typed, not saved");
  s.RenameWithTemplate(name, true, CStr());
  EXPECT_EQ(onDisk(sequence), CStr(u"weighed again"));
  EXPECT_EQ(sequence, 44u);
}

TEST_F(SampleBaseTest, RefusedWriteAccessWithoutAFileGivesOpenStateFifty) {
  CFileManager::Destroy();  // no file manager: no record file
  CHrxHub hub;
  {
    CTestSample s(CFileSpec(u"Z:\\nowhere\\x.smp"), HRX_EDIT);
    EXPECT_EQ(s.GetOpenState(), CSampleBase::kOpenStateRefused);
    EXPECT_TRUE(s.HasOpenError());
    s.ReportError();
  }
  ASSERT_FALSE(LogStartupQueue().empty());
  EXPECT_NE(LogStartupQueue().back().text.Find(CStr(u"x.smp")), -1);
}

// The read state: nothing read for a sample without its file yet, read
// whole, and read with a damaged record set aside (the count of such records
// in the high bits).
TEST_F(SampleBaseTest, ReadStateTellsWhetherTheFileReadWhole) {
  {
    CTestSample fresh(Spec("r.smp"), HRX_EDIT);
    ASSERT_TRUE(fresh.IsValid());
    EXPECT_EQ(fresh.GetReadState() & 15, 0) << "no file on disk yet";
    EXPECT_FALSE(fresh.HasReadFailure());
  }
  MakeSample("r.smp");
  Reopen();
  {
    CTestSample whole(Spec("r.smp"), HRX_READER);
    EXPECT_EQ(whole.GetReadState(), 1);
    EXPECT_FALSE(whole.HasReadFailure());
  }
  Reopen();
  {
    // The sample information's record replaced by a version byte no reader
    // takes, behind the record file's back.
    CSubsetFile f(Spec("r.smp"), CHrxKey(0, Spec("r.smp")), CSubsetFile::kReadWrite);
    CRawSubset bad(301);
    bad.SetBytes(std::string("\xEE\x01\x02", 3));
    ASSERT_TRUE(f.WriteSubset(bad));
    f.Flush();
  }
  Reopen();
  CTestSample damaged(Spec("r.smp"), HRX_EDIT);
  ASSERT_TRUE(damaged.IsValid()) << "a damaged record does not keep the sample from opening";
  EXPECT_TRUE(damaged.HasReadFailure());
  EXPECT_EQ(damaged.GetReadState(), 3 | 1 << 4);
}

TEST(SampleStatusBits, PorosimetryConvention) {
  struct {
    const char16_t* app;
    const char16_t* status;
    int32_t bits;
  } cases[] = {{u"9500 Hg", u"16", 256},   {u"Zadoravo Hg Porosimetry", u"32", 512},
               {u"9500 Hg", u"016", 16},   {u"Gas Adsorption", u"16", 16},
               {u"", u"32", 32},           {u"9500 Hg", u"4", 4},
               {u"9500 Hg", u"", 0},       {u"x", u"12abc", 12}};
  for (auto c : cases) EXPECT_EQ(StatusBitsFromAttributes(c.app, c.status), c.bits) << CStr(c.app) << CStr(c.status);
  EXPECT_TRUE((StatusBitsFromAttributes(u"9500", u"16") & 774) != 0);
  EXPECT_FALSE((StatusBitsFromAttributes(u"9500", u"016") & 774) != 0);
  EXPECT_EQ(ReportFrameResourceId(1), 202u);
  EXPECT_EQ(ReportFrameResourceId(3), 200u);
}

TEST_F(SampleBaseTest, ReportRun) {
  MakeSample("rep.smp");
  Reopen();
  CReportDest dest;
  // Cancelled selection: nothing produced, nothing logged, the sample deleted.
  bool destroyed = false;
  auto* s = new CTestSample(Spec("rep.smp"), HRX_READER, &destroyed);
  s->selectAnswer = false;
  size_t logged = LogStartupQueue().size();
  GenerateSampleReport(s, dest, true);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(LogStartupQueue().size(), logged);
  EXPECT_EQ(shell->outputs, 0);
  // Nothing selected outside log-on mode: an error.
  s = new CTestSample(Spec("rep.smp"), HRX_READER);
  s->outputReports = 0;
  GenerateSampleReport(s, dest, false);
  EXPECT_EQ(LogStartupQueue().size(), logged + 1);
  // A report to a file gets the suffix.
  s = new CTestSample(Spec("rep.smp"), HRX_READER);
  dest.kind = 2;
  GenerateSampleReport(s, dest, false);
  EXPECT_EQ(shell->outputs, 1);
  EXPECT_FALSE(shell->preliminary);
  EXPECT_EQ(shell->output.GetStem(), CStr(u"rep") + CStr(3745u));
  EXPECT_EQ(shell->title.Find(CStr(2656u)), 0);
  // Log-on mode: status 4 is final, status 8 preliminary.
  shell->SetAppFlag(7);
  GenerateSampleReport(new CTestSample(Spec("rep.smp"), HRX_READER), dest, false);
  EXPECT_FALSE(shell->preliminary);
  {
    CTestSample w(Spec("rep.smp"), HRX_EDIT);
    w.SetStatus(SAMPLE_STATUS_NEW);
    ASSERT_TRUE(w.SaveAs(CFileSpec()));
  }
  GenerateSampleReport(new CTestSample(Spec("rep.smp"), HRX_READER), dest, false);
  EXPECT_TRUE(shell->preliminary);
  EXPECT_EQ(shell->title.Find(CStr(2657u)), 0);
  // No pages: a message, no output.
  shell->pages = 0;
  int outputs = shell->outputs;
  GenerateSampleReport(new CTestSample(Spec("rep.smp"), HRX_READER), dest, false);
  EXPECT_EQ(shell->outputs, outputs);
}

TEST_F(SampleBaseTest, FamilyFilterAndScriptParameters) {
  MakeSample("f.smp");
  Reopen();
  CTestSample s(Spec("f.smp"), HRX_READER);
  shell->fileTypeFlags = 7;
  EXPECT_TRUE(s.IsFamilyEnabled());
  shell->fileTypeFlags = 256;
  EXPECT_FALSE(s.IsFamilyEnabled());
  s.FillScriptParameters(nullptr);
  EXPECT_EQ(s.scriptCalls, 0);
  shell->python = true;
  s.FillScriptParameters(nullptr);
  EXPECT_EQ(s.scriptCalls, 1);
}

}  // namespace
