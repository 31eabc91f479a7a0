#include "reports/spc/SPCAllData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "core/StreamUtil.h"

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/spc/testing/SPCTestOptions.h"

using spctest::CTestSPCOpt;
using spctest::CTestVariable;
using spctest::SSample;

namespace {

struct Bytes {
  std::ostringstream os{std::ios::binary};
  template <class T>
  Bytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  Bytes& u8(uint8_t v) { return put(v); }
  Bytes& u16(uint16_t v) { return put(v); }
  Bytes& i16(int16_t v) { return put(v); }
  Bytes& f64(double v) { return put(v); }
  Bytes& str(const CStr& s) {
    s.Write(os);
    return *this;
  }
  Bytes& spec(const char16_t* path) {
    CFileSpec(path).Write(os);
    return *this;
  }
  Bytes& date(const CReportDateTime& t) {
    t.Write(os);
    return *this;
  }
  std::string bytes() const { return os.str(); }
};

}  // namespace

TEST(SPCDataTest, RecordRoundTripRepeatedIdsAndValuesThatAreNotFinite) {
  CSPCData r(CFileSpec(u"C:\\lab\\a.smp"));
  r.AssignText(u"Alumina 12");
  r.ResetWithTime(1700000000);
  r.SetValue(130, 2.5);
  r.SetValue(101, 1000.0005);
  r.SetValue(0, 7.0);                                            // id 0 is never stored
  r.SetValue(140, std::numeric_limits<double>::quiet_NaN());     // nor a value that is not finite
  r.SetValue(141, std::numeric_limits<double>::infinity());
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  const std::string expected = Bytes()
                                   .u8(1)
                                   .date(r.GetDateTime())
                                   .str(u"Alumina 12")
                                   .spec(u"C:\\lab\\a.smp")
                                   .u16(2)
                                   .u16(101)
                                   .f64(1000.0005)
                                   .u16(130)
                                   .f64(2.5)
                                   .bytes();
  EXPECT_EQ(os.str(), expected) << "pairs in ascending id";

  CSPCData back;
  std::istringstream is(expected, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.GetTime(), 1700000000);
  EXPECT_EQ(back.GetText(), CStr(u"Alumina 12"));
  EXPECT_EQ(back.GetFileSpec().GetFullPath(), CStr(u"C:\\lab\\a.smp"));
  EXPECT_EQ(back.GetValue(101).second, 1000.0005);

  // A hand-built record: a repeated id keeps the last value; a stored NaN and id 0 are dropped.
  const std::string repeated = Bytes()
                                   .u8(1)
                                   .date(CReportDateTime())
                                   .str(u"")
                                   .spec(u"C:\\b.smp")
                                   .u16(4)
                                   .u16(120)
                                   .f64(1.0)
                                   .u16(120)
                                   .f64(3.0)
                                   .u16(121)
                                   .f64(std::nan(""))
                                   .u16(0)
                                   .f64(9.0)
                                   .bytes();
  CSPCData rep;
  std::istringstream ris(repeated, std::ios::binary);
  ASSERT_TRUE(rep.Load(ris));
  EXPECT_EQ(rep.GetValues(), (std::map<uint16_t, double>{{120, 3.0}}));
  EXPECT_EQ(rep.GetTime(), 0) << "no date";
}

TEST(SPCDataTest, DamagedRecordsFailTheRead) {
  const std::string body = Bytes().date(CReportDateTime()).str(u"x").spec(u"C:\\b.smp").u16(1).u16(120).f64(1).bytes();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 0", "\x00" + body},
      {"version 2", "\x02" + body},
      {"cut short", "\x01" + body.substr(0, body.size() - 3)},
      {"count beyond the bytes left",
       Bytes().u8(1).date(CReportDateTime()).str(u"x").spec(u"C:\\b.smp").u16(5000).u16(120).f64(1).bytes()},
  };
  for (const Case& c : cases) {
    CSPCData r;
    std::istringstream is(c.bytes, std::ios::binary);
    EXPECT_FALSE(r.Load(is)) << c.what;
  }
}

TEST(SPCDataTest, LinkedRecordAnswersFromItsBase) {
  auto base = std::make_shared<CSPCData>(CFileSpec(u"C:\\lab\\base.smp"));
  base->SetValue(101, 4.0);
  base->SetValue(102, 5.0);
  CSPCData exp(base);
  exp.SetValue(102, 6.0);
  EXPECT_EQ(exp.GetValue(CTestVariable(101)), std::make_pair(true, 4.0));
  EXPECT_EQ(exp.GetValue(CTestVariable(102)), std::make_pair(true, 6.0));
  EXPECT_FALSE(exp.GetValue(CTestVariable(103)).first);
  EXPECT_EQ(exp.GetFileSpec().GetFileName(), CStr(u"base.smp"));
  CSPCData bare(base);
  EXPECT_TRUE(bare.IsEmpty());
  EXPECT_EQ(bare.GetValue(CTestVariable(102)), std::make_pair(true, 5.0));
}

namespace {

class SPCDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    spctest::FillSPCPrototypes(prototypes);
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A sample of the tests' family in a sub-folder of the temporary folder.
  CFileSpec Sample(const std::string& folder, const std::string& name, const SSample& s) {
    plat::MakeDirs(dir.File(folder));
    const std::string path = dir.File(folder + "/" + name);
    spctest::WriteSample(path, s);
    return CFileSpec::FromNative(path);
  }
  std::unique_ptr<CTestSPCOpt> Options(const std::string& name = "t.SPC") {
    auto o = std::make_unique<CTestSPCOpt>(Spec(name), HRX_EDIT, &prototypes);
    o->GetVarList()->AddVariable(CTestVariable(101));
    o->GetVarList()->AddVariable(CTestVariable(102));
    return o;
  }
  static std::vector<std::string> Texts(const CSPCAllData& d, uint16_t order) {
    std::vector<std::string> out;
    for (size_t i = 0; i < d.GetCount(); ++i) out.push_back(d.GetText(i, order).ToUtf8());
    return out;
  }
  plat::testing::TempDir dir;
  CReportListBase prototypes;
};

}  // namespace

TEST_F(SPCDocumentTest, FileAndTimeOrdersOfARebuild) {
  constexpr long long T = 1700000000;
  struct SFile {
    std::string folder, name, id;
    long long time;
  };
  struct Case {
    const char* what;
    std::vector<SFile> files;
    std::vector<std::string> fileOrder, timeOrder;
    long long firstTime;
  } cases[] = {
      {"by stem, whatever the folder",
       {{"x", "b.smp", "B", T + 2}, {"x", "c.smp", "C", T + 1}, {"y", "a.smp", "A", T + 3}},
       {"A", "B", "C"},
       {"C", "B", "A"},
       T + 1},
      {"same stem in two folders: the later file first",
       {{"x", "s.smp", "first", T}, {"y", "s.smp", "second", T + 5}},
       {"second", "first"},
       {"first", "second"},
       T},
      {"equal times: the reverse of file order", {{"x", "a.smp", "A", T}, {"x", "b.smp", "B", T}, {"x", "c.smp", "C", T}},
       {"A", "B", "C"},
       {"C", "B", "A"},
       T},
      {"no date first, with time 0", {{"x", "a.smp", "A", T}, {"x", "b.smp", "B", -1}}, {"A", "B"}, {"B", "A"}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto o = Options("order" + std::to_string(n) + ".SPC");
    std::vector<CFileSpec> files;
    for (const SFile& f : c.files)
      files.push_back(Sample("case" + std::to_string(n) + "/" + f.folder, f.name, {f.id, f.time, 0, {{101, 1.0}}}));
    ++n;
    o->GetSampleList().SetFiles(files);
    ASSERT_TRUE(o->GetData().Recalculate()) << c.what;
    EXPECT_EQ(Texts(o->GetData(), NSPC::kSortFile), c.fileOrder) << c.what;
    EXPECT_EQ(Texts(o->GetData(), NSPC::kSortTime), c.timeOrder) << c.what;
    EXPECT_EQ(o->GetData().GetFirstTime(), c.firstTime) << c.what;
  }
}

TEST_F(SPCDocumentTest, XValuesIndexConversionAndOutOfRangeRecords) {
  auto o = Options();
  // 1 January 1972 00:00 UTC, a day and a half later, and a sample without a value.
  o->GetSampleList().SetFiles({Sample("d", "b.smp", {"B", 63072000 + 129600, 0, {{101, 2.0}}}),
                               Sample("d", "a.smp", {"A", 63072000, 0, {{101, 1.0}, {102, 5.0}}}),
                               Sample("d", "c.smp", {"C", 63072000 + 60, 0, {}}),
                               CFileSpec::FromNative(dir.File("d/missing.smp"))});
  CSPCAllData& d = o->GetData();
  ASSERT_TRUE(d.Recalculate());
  ASSERT_EQ(d.GetCount(), 3u) << "a missing file gives no record";
  EXPECT_EQ(Texts(d, NSPC::kSortTime), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_DOUBLE_EQ(d.GetXValue(0, NSPC::kSortYear), 1972.0);
  EXPECT_DOUBLE_EQ(d.GetXValue(0, NSPC::kSortDays), 1.0);
  EXPECT_DOUBLE_EQ(d.GetXValue(1, NSPC::kSortMinutes), 2.0);
  EXPECT_DOUBLE_EQ(d.GetXValue(2, NSPC::kSortDays), 2.5);
  EXPECT_DOUBLE_EQ(d.GetXValue(2, NSPC::kSortFile), 3.0);
  EXPECT_EQ(d.GetXValue(2, 9), 0.0);

  // File order A, B, C; time order A, C, B.
  EXPECT_EQ(d.ConvertIndex(1, NSPC::kSortFile, NSPC::kSortTime), 2u);
  EXPECT_EQ(d.ConvertIndex(1, NSPC::kSortTime, NSPC::kSortFile), 2u);
  EXPECT_EQ(d.ConvertIndex(0, NSPC::kSortDays, NSPC::kSortFile), 0u);
  EXPECT_EQ(d.ConvertIndex(17, NSPC::kSortFile, NSPC::kSortFile), 17u) << "equal orders: the index as it is";
  EXPECT_EQ(d.ConvertIndex(17, NSPC::kSortFile, NSPC::kSortTime), 0u);

  const CTestVariable v101(101), v102(102);
  EXPECT_EQ(d.CountWithValue(&v101), 2);
  EXPECT_EQ(d.CountWithValue(&v102), 1);
  EXPECT_EQ(d.CountWithValue(nullptr), 0);
  EXPECT_TRUE(d.HasValue(0, &v102, NSPC::kSortFile));
  EXPECT_FALSE(d.HasValue(0, nullptr, NSPC::kSortFile));
  EXPECT_DOUBLE_EQ(d.GetFormattedValue(1, &v101, NSPC::kSortFile).GetValue(), 2.0);
  EXPECT_EQ(d.GetFormattedValue(2, &v101, NSPC::kSortFile).GetValue(), 0.0);

  // An index equal to the count reads as the shared empty record.
  const auto& empty = d.GetRecord(3, NSPC::kSortFile);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetTime(), 0);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->GetText().IsEmpty());
  EXPECT_FALSE(d.HasValue(3, &v101, NSPC::kSortTime));
  EXPECT_EQ(d.GetRecord(9, NSPC::kSortTime).get(), empty.get());
}

TEST_F(SPCDocumentTest, RebuildKeepsUnreadableSamplesAsBareRecordsAndNeedsAValidOwner) {
  auto o = Options();
  o->GetSampleList().SetFiles({Sample("e", "never.smp", {"N", 1700000000, 8, {{101, 1.0}}}),
                               Sample("e", "done.smp", {"D", 1700000000, 0, {{101, 1.0}}})});
  ASSERT_TRUE(o->GetData().Recalculate());
  ASSERT_EQ(o->GetData().GetCount(), 2u);
  const auto& never = o->GetData().GetRecord(1, NSPC::kSortFile);
  EXPECT_EQ(never->GetFileSpec().GetFileName(), CStr(u"never.smp"));
  EXPECT_TRUE(never->IsEmpty());
  EXPECT_EQ(never->GetTime(), 0);

  CSPCAllData orphan;
  EXPECT_FALSE(orphan.Recalculate());
  std::istringstream is(std::string("\x01\x00\x00", 3), std::ios::binary);
  EXPECT_FALSE(orphan.Load(is)) << "a read without an owner fails";
}

TEST_F(SPCDocumentTest, DataSetRoundTripAndDamagedCounts) {
  auto o = Options();
  o->GetSampleList().SetFiles({Sample("f", "b.smp", {"B", 1700000100, 0, {{101, 2.0}}}),
                               Sample("f", "a.smp", {"A", 1700000200, 0, {{101, 1.0}}})});
  ASSERT_TRUE(o->GetData().Recalculate());
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(o->GetData().Save(os));

  auto p = Options("p.SPC");
  std::istringstream is(os.str(), std::ios::binary);
  ASSERT_TRUE(p->GetData().Load(is));
  EXPECT_EQ(Texts(p->GetData(), NSPC::kSortFile), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Texts(p->GetData(), NSPC::kSortTime), (std::vector<std::string>{"B", "A"})) << "time order rebuilt";
  EXPECT_EQ(p->GetData().GetLastTime(), 1700000200);

  std::string damaged = os.str();
  damaged[1] = '\xff';  // the count
  damaged[2] = '\x7f';
  std::istringstream dis(damaged, std::ios::binary);
  EXPECT_FALSE(p->GetData().Load(dis));
  EXPECT_EQ(p->GetData().GetCount(), 0u);
}
