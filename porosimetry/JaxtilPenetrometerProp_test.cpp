#include "porosimetry/JaxtilPenetrometerProp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

std::string BlankRun() {
  CRecordBytes b;
  b.U8(3).U16(1).U16(1).U16(0).F64(2).F64(-3).U16(0).U16(0).U32(0);
  return b.Get();
}

std::string Body(uint8_t v) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 3) b.Str(u"Powder 5 cc");
  else b.Ansi("Powder 5 cc", 41);
  b.U16(0);
  if (v >= 3) b.Str(u"Empty cell");
  else if (v == 2) b.Ansi("Empty cell", 51);
  if (v >= 2) b.U16(0);
  b.F64(11.117).F64(63.5).F64(6.0).F64(0.392).F64(4.45);
  b.U8(0xE0).U16(1).Str(u"");  // the file-name record around an empty text
  if (v >= 2) b.Raw(BlankRun());
  return b.Get();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

// Another holder editing the sample's collected data: it refuses every
// write of all collected data.
class CEditingHolder : public CBaseHrx {
 public:
  EHrxResponse OnCDWriteAllRequest(const CHrxKey&, EHrxState) override { return HRX_REFUSED; }
};

class PenetrometerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_HGPORO_PENETROMETER, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(PenetrometerTest, StoredVersions) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilPenetrometerProp p(&sample);
  ASSERT_TRUE(LoadFrom(p, Body(3)));
  EXPECT_EQ(CStr(u"Empty cell"), p.BlankDescription);
  EXPECT_EQ(1, p.BlankData.GetPointCount());
  EXPECT_FALSE(p.BlankAbsolute);
  std::ostringstream os;
  ASSERT_TRUE(p.Save(os));
  EXPECT_EQ(Body(3), os.str());

  ASSERT_TRUE(LoadFrom(p, Body(2)));
  EXPECT_EQ(CStr(u"Powder 5 cc"), p.Description);
  EXPECT_EQ(CStr(u"Empty cell"), p.BlankDescription);
  EXPECT_DOUBLE_EQ(0.392, p.StemVolume);
  EXPECT_EQ(1, p.BlankData.GetPointCount());

  ASSERT_TRUE(LoadFrom(p, Body(1)));
  EXPECT_EQ(CStr(static_cast<unsigned>(IDS_HGPORO_BLANK_NONE)), p.BlankDescription);
  EXPECT_EQ(0, p.BlankData.GetPointCount());
  EXPECT_TRUE(p.BlankAbsolute);
  EXPECT_DOUBLE_EQ(4.45, p.HeadPressure);

  std::string newer = Body(3);
  newer[0] = 4;
  for (const std::string& bad : {Body(3).substr(0, Body(3).size() - 10), newer}) {
    CJaxtilPenetrometerProp b(&sample);
    EXPECT_FALSE(LoadFrom(b, bad));
  }
}

// A penetrometer nobody chose is named after the volumes it holds (the
// bulb and the stem, in mL); a record stored under the older default name
// of a 0 cc bulb keeps that name, in a sample as in a penetrometer file.
TEST_F(PenetrometerTest, TheDefaultNameSaysWhatThePenetrometerHolds) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilPenetrometerProp p(&sample);
  const std::string name = p.Description.ToUtf8();
  double bulb = -1, stem = -1;
  ASSERT_EQ(std::sscanf(name.c_str(), "##### - %lf cc Bulb, %lf cc MMV, Solid", &bulb, &stem), 2) << name;
  EXPECT_DOUBLE_EQ(bulb, p.PenVolume.GetValue()) << name;
  EXPECT_DOUBLE_EQ(stem, p.StemVolume.GetValue()) << name;
  EXPECT_EQ(name, "##### - 1 cc Bulb, 0.412 cc MMV, Solid");
  p.Description = CStr(u"Cell 17");
  p.Reset();
  EXPECT_EQ(p.Description.ToUtf8(), name);

  const CStr older(u"##### - 0 cc Bulb, 0.000 cc MMV, Solid");
  std::string body = Body(3);
  const std::string stored = [] {
    CRecordBytes b;
    b.Str(u"Powder 5 cc");
    return b.Get();
  }();
  const std::string olderBytes = [&] {
    CRecordBytes b;
    b.Str(older.GetString());
    return b.Get();
  }();
  body.replace(body.find(stored), stored.size(), olderBytes);
  ASSERT_TRUE(LoadFrom(p, body));
  EXPECT_EQ(p.Description, older);
  std::ostringstream os;
  ASSERT_TRUE(p.Save(os));
  EXPECT_EQ(os.str(), body) << "saved again with its own name";
  {
    CJaxtilPenetrometerProp file(Spec("old.pen"), HRX_EDIT);
    ASSERT_TRUE(file.IsValid());
    file.Description = older;
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  std::unique_ptr<CJaxtilPenetrometerProp> back(CJaxtilPenetrometerProp::Create(Spec("old.pen"), HRX_READER));
  EXPECT_EQ(back->Description, older);
}

TEST_F(PenetrometerTest, APenetrometerFileCarriesTheHeader) {
  {
    CJaxtilPenetrometerProp p(Spec("a.pen"), HRX_EDIT);
    ASSERT_TRUE(p.IsValid());
    p.Description = CStr(u"Cell 17");
    p.PenConstant.SetValue(21.6);
    ASSERT_TRUE(p.SaveAs(CFileSpec()));
    CSubsetFile* f = p.GetSubsetFile();
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(FATTR_VERSION));
    EXPECT_EQ(CStr(u"PenProp"), f->GetAttribute(FATTR_KIND));
    EXPECT_EQ(CStr(u"Cell 17"), f->GetAttribute(FATTR_SAMPLE_ID));
  }
  std::unique_ptr<CJaxtilPenetrometerProp> back(CJaxtilPenetrometerProp::Create(Spec("a.pen"), HRX_READER));
  EXPECT_EQ(CStr(u"Cell 17"), back->Description);
  EXPECT_DOUBLE_EQ(21.6, back->PenConstant);
}

// A record another window edits is left to that window: the owner's save
// succeeds and writes nothing of it.
TEST_F(PenetrometerTest, AWriteRefusedByTheHubLeavesTheRecordToItsEditorAndTheSaveGoesOn) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CEditingHolder editor;
  CHrxHub::Get()->HubRegister(&editor, SUBSET_HGPORO_PENETROMETER, sample.GetSubsetFile()->GetPath(), HRX_HOLDER);
  CJaxtilPenetrometerProp p(&sample);
  ASSERT_TRUE(p.IsWriteBlocked());
  p.PenConstant.SetValue(30);
  EXPECT_NE(0, p.WriteToFile(sample.GetSubsetFile()));
  EXPECT_EQ(sample.GetSubsetFile()->GetSubsetLength(SUBSET_HGPORO_PENETROMETER), 0u);
  CHrxHub::Get()->UnregisterAll(&editor);

  CJaxtilPenetrometerProp free(&sample);
  EXPECT_FALSE(free.IsWriteBlocked());
  EXPECT_NE(0, free.WriteToFile(sample.GetSubsetFile()));
}

// The penetrometer's export table: every row labelled, the blank run's file
// among them when the correction comes from a blank run.
TEST_F(PenetrometerTest, TheExportTableLabelsEveryRowTheBlankFileToo) {
  CJaxtilPenetrometerProp p(Spec("b.pen"), HRX_EDIT);
  ASSERT_TRUE(p.IsValid());
  p.CorrectionType = CJaxtilPenetrometerProp::kBlankRun;
  p.BlankFile = Spec("blank.SMP");
  CReportPageData page(CStr(u"p"));
  p.AddExportTable(page, true, nullptr);
  auto* table = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->GetColumnCount(), 2u);
  const size_t rows = table->GetColumn(0)->GetData()->GetCount();
  ASSERT_EQ(rows, 8u);
  for (size_t i = 0; i < rows; ++i) EXPECT_FALSE(table->GetColumn(0)->GetCellText(i).IsEmpty()) << i;
  EXPECT_EQ(table->GetColumn(1)->GetCellText(rows - 1), p.BlankFile.GetFullPath());
}
