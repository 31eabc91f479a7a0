#include "pycnometry/PycAnalysisCond.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycDataContext.h"
#include "tests/PycRecordBytes.h"

using NPyc::CAnalysisCondZiri;
using NPyc::CreatePycAnalysisCond;
using NPyc::DeclaredRowTexts;
using NPyc::EAnalType;
using NPyc::SAnalCondZiriData;
using NPyc::kEquilByTime;
using NPyc::kStandardAnalysis;
using pyctest::ConditionsBytes;
using pyctest::SCondValues;

namespace {

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

class PycConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_ANALYSIS_CONDITIONS, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<doctest::CTestRecord> Sample(std::vector<std::pair<int, bool>> options = {}) {
    auto s = std::make_unique<doctest::CTestRecord>(Spec("s.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
    s->SetSubsetOptions(options);
    return s;
  }
  // A conditions file holding exactly these record bytes.
  std::string PutConditionsFile(const char* name, const std::string& record) {
    const CFileSpec spec = Spec(name);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    CRawSubset raw(SUBSET_PYC_ANALYSIS_CONDITIONS);
    raw.SetBytes(record);
    EXPECT_TRUE(f.WriteSubset(raw));
    f.Flush();
    return dir.File(name);
  }
  plat::testing::TempDir dir;
};

std::vector<std::string> Prompts(const CAnalysisCondZiri& c) {
  std::vector<std::string> out;
  for (const auto& [prompt, value] : DeclaredRowTexts(typeid(SAnalCondZiriData), &c.Data(), &c.GetSubsetOptions()))
    out.push_back(prompt.ToUtf8());
  return out;
}

}  // namespace

TEST_F(PycConditionsTest, EveryStoredVersionReadsAndRewritesAsTheCurrentOne) {
  auto sample = Sample();
  const SCondValues v;
  for (uint8_t version : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(int(version));
    CAnalysisCondZiri c(sample.get());
    c.Data().p1RecordEquilibration = false;
    c.Data().p1EquilibrationCycles = 9;
    c.Data().p1EquilibrationPoints = 99;
    ASSERT_TRUE(LoadFrom(c, ConditionsBytes(version)));
    const SAnalCondZiriData& d = c.Data();
    EXPECT_EQ(d.name, CStr(v.name));
    EXPECT_EQ(d.gas, CStr(v.gas));
    EXPECT_EQ(d.numPurges, v.numPurges);
    EXPECT_EQ(d.fillDirection, version >= 5 ? SAnalCondZiriData::kFillReverse : SAnalCondZiriData::kFillDefault);
    EXPECT_EQ(d.useVacuumPrep, version >= 5);
    EXPECT_EQ(d.doPrePurges, version >= 6);
    EXPECT_DOUBLE_EQ(d.purgeFillPressure, v.purgeFill);
    EXPECT_EQ(d.numCycles, v.numCycles);
    EXPECT_EQ(d.endBy, kEquilByTime);
    EXPECT_DOUBLE_EQ(d.intervalTime, v.interval);
    EXPECT_DOUBLE_EQ(d.runPrecisionTolerance, v.tolerance);
    if (version == 1) {
      // Not stored yet: what the record held stays.
      EXPECT_FALSE(d.p1RecordEquilibration);
      EXPECT_EQ(d.p1EquilibrationCycles, 9);
      EXPECT_EQ(d.p1EquilibrationPoints, 99);
    } else {
      EXPECT_TRUE(d.p1RecordEquilibration);
      EXPECT_EQ(d.p1EquilibrationPoints, v.p1Points);  // the second of version 2's pair
    }
    EXPECT_EQ(d.p2EquilibrationPoints, v.p2Points);
    EXPECT_DOUBLE_EQ(d.resinDensity, v.resin);
    EXPECT_DOUBLE_EQ(d.fracturePressure, v.fracture);

    // Written again in the current form; read back equal.
    SCondValues now = v;
    if (version < 5) now.fillDirection = now.useVacuumPrep = 0;
    if (version < 6) now.prePurges = 0;
    if (version == 1) now.p1Record = 0, now.p1Cycles = 9, now.p1Points = 99;
    const std::string current = Saved(c);
    EXPECT_EQ(current, ConditionsBytes(6, now));
    CAnalysisCondZiri again(sample.get());
    ASSERT_TRUE(LoadFrom(again, current));
    EXPECT_EQ(pyctest::MetaDump(again), pyctest::MetaDump(c));
  }
}

TEST_F(PycConditionsTest, TheCurrentFormIsTwoTextsAndOneHundredSixteenBytes) {
  auto sample = Sample();
  CAnalysisCondZiri c(sample.get());
  const std::string bytes = Saved(c);
  CStr a = c.Data().name, b = c.Data().gas;
  std::ostringstream texts;
  a.Write(texts);
  b.Write(texts);
  EXPECT_EQ(bytes.size(), 1 + texts.str().size() + 116);
  EXPECT_EQ(bytes[0], 6);
}

TEST_F(PycConditionsTest, AShortOrUnknownRecordFailsAndLeavesTheDefaults) {
  auto sample = Sample();
  const std::string good = ConditionsBytes(6);
  std::string newer = good;
  newer[0] = 7;
  std::string zero = good;
  zero[0] = 0;
  for (const std::string& bad : {good.substr(0, good.size() - 1), good.substr(0, 30), ConditionsBytes(2).substr(0, 120),
                                 newer, zero}) {
    CAnalysisCondZiri c(sample.get());
    EXPECT_FALSE(LoadFrom(c, bad));
    EXPECT_DOUBLE_EQ(c.Data().equilibrationRate, 0.005);
    EXPECT_EQ(c.Data().p1EquilibrationPoints, 500);
  }
}

TEST_F(PycConditionsTest, DefaultsAfterResetAndTheirRows) {
  auto sample = Sample({{CAnalysisCondZiri::kOptionFillDirection, true}, {CAnalysisCondZiri::kOptionVacuumPrep, true}});
  CAnalysisCondZiri c(sample.get());
  c.Data().numPurges = 3;
  c.Data().equilibrationRate = 1;
  c.Reset();
  const SAnalCondZiriData& d = c.Data();
  EXPECT_EQ(d.numPurges, 10);
  EXPECT_EQ(d.numCycles, 10);
  EXPECT_DOUBLE_EQ(d.purgeFillPressure, 19.5);
  EXPECT_DOUBLE_EQ(d.equilibrationRate, 0.005);
  EXPECT_DOUBLE_EQ(d.intervalTime, 10);
  EXPECT_DOUBLE_EQ(d.runPrecisionTolerance, 0.05);
  EXPECT_EQ(d.p1EquilibrationCycles, 5);
  EXPECT_EQ(d.p1EquilibrationPoints, 500);
  EXPECT_DOUBLE_EQ(d.resinDensity, 1);
  auto t = [](unsigned id) { return CStr(id).ToUtf8(); };
  // Name, gas, vacuum preparation, fill direction, purges, purge fill
  // pressure, pre-purges, cycles, cycle fill pressure, rate, run precision,
  // type and the two recording flags.
  const std::vector<std::string> expected = {t(23114), t(23125), t(23208), t(23209), t(23126), t(23180), t(23213),
                                             t(23181), t(23182), t(23127), t(23185), t(23195), t(23187), t(23188)};
  EXPECT_EQ(Prompts(c), expected);

  // The foam type with ramp pressures: no recording rows (even with the flag
  // on), the three pressures and the resin density at the end.
  c.Data().technique = static_cast<EAnalType>(4);
  c.Data().p1RecordEquilibration = true;
  std::vector<std::string> foam(expected.begin(), expected.end() - 2);
  for (unsigned id : {23202u, 23203u, 23204u, 23207u}) foam.push_back(t(id));
  EXPECT_EQ(Prompts(c), foam);

  // Ended by time: the interval row in place of the rate, none for the choice itself.
  c.Data().technique = kStandardAnalysis;
  c.Data().endBy = kEquilByTime;
  const std::vector<std::string> byTime = Prompts(c);
  EXPECT_EQ(std::count(byTime.begin(), byTime.end(), t(23128)), 1);
  EXPECT_EQ(std::count(byTime.begin(), byTime.end(), t(23127)), 0);
}

TEST_F(PycConditionsTest, OptionsOffLeaveTheirRowsOut) {
  auto sample = Sample({{CAnalysisCondZiri::kOptionVacuumPrep, false}, {CAnalysisCondZiri::kOptionFillDirection, false}});
  CAnalysisCondZiri c(sample.get());
  c.Data().useVacuumPrep = c.Data().doPrePurges = true;
  const std::vector<std::string> rows = Prompts(c);
  for (unsigned id : {23208u, 23213u, 23209u})
    EXPECT_EQ(std::count(rows.begin(), rows.end(), CStr(id).ToUtf8()), 0) << id;
}

TEST_F(PycConditionsTest, AConditionsFileOpensWritesItsAttributesAndADamagedOneIsLeftAlone) {
  const std::string path = PutConditionsFile("old.ANC", ConditionsBytes(4));
  {
    std::unique_ptr<CCoordSubset> doc(CreatePycAnalysisCond(CFileSpec::FromNative(path), HRX_EDIT));
    auto* c = dynamic_cast<CAnalysisCondZiri*>(doc.get());
    ASSERT_TRUE(c && c->IsValid());
    EXPECT_EQ(c->Data().name, CStr(u"He 10 runs"));
    EXPECT_FALSE(c->Data().doPrePurges);
    ASSERT_TRUE(c->SaveAs(Spec("new.ANC")));
  }
  {
    const CFileSpec spec = Spec("new.ANC");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
    EXPECT_EQ(f.GetAttribute(1), CStr(u"V01.00"));
    EXPECT_EQ(f.GetAttribute(2), CStr(u"AnlCond"));
    EXPECT_EQ(f.GetAttribute(4), CStr(u"He 10 runs"));
    CRawSubset raw(SUBSET_PYC_ANALYSIS_CONDITIONS);
    ASSERT_TRUE(f.ReadSubsetFromFile(raw));
    SCondValues now;
    now.fillDirection = now.useVacuumPrep = now.prePurges = 0;
    EXPECT_EQ(raw.Bytes(), ConditionsBytes(6, now));
  }
  // Truncated: one clear failure, the file as it was.
  const std::string bad = PutConditionsFile("bad.ANC", ConditionsBytes(6).substr(0, 40));
  const std::string before = doctest::FileBytes(bad);
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> doc(CreatePycAnalysisCond(CFileSpec::FromNative(bad), HRX_EDIT));
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->IsValid());
  }
  EXPECT_EQ(doctest::FileBytes(bad), before);
}

TEST_F(PycConditionsTest, NestedInASampleItWritesNoAttributes) {
  auto sample = Sample();
  CAnalysisCondZiri c(sample.get());
  c.Data().name = CStr(u"Nested");
  ASSERT_TRUE(sample->SaveAs(CFileSpec()));
  const CFileSpec spec = Spec("s.smp");
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  EXPECT_NE(f.GetAttribute(2), CStr(u"AnlCond"));
  EXPECT_NE(f.GetAttribute(4), CStr(u"Nested"));
}
