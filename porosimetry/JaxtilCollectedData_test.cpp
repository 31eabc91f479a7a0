#include "porosimetry/JaxtilCollectedData.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

// The common collected-data header (marker, version 5), empty texts and times.
std::string Header() {
  CRecordBytes b;
  b.U8(0xE0).U16(5).U8(32).U16(0).U16(0).Str(u"Hg 2.0").Str(u"").Str(u"").Str(u"").U16(0);
  b.Ansi("", 18).Ansi("", 18).U32(0).U32(0).Ansi("", 18).Str(u"");
  return b.Get();
}

CRecordBytes& Time(CRecordBytes& b, int16_t hour, int16_t year) {
  return b.U16(0).U16(30).U16(static_cast<uint16_t>(hour)).U16(14).U16(5).U16(static_cast<uint16_t>(year)).U16(2)
      .U16(165).U16(0);
}

std::string Body(uint8_t v, uint32_t temperatureKnown = 1) {
  CRecordBytes b;
  b.U8(v).Raw(Header());
  if (v >= 3) b.Str(u"LP 101").Str(u"HP 202");
  else b.Ansi("LP 101", 32).Ansi("HP 202", 32);
  b.U16(2).U16(1);
  if (v >= 2) b.U16(3);
  Time(b, 9, 126);
  Time(b, 10, 126);
  Time(b, 11, 126);
  Time(b, 12, 126);
  b.U8(3).U16(2).U16(3).U16(0).U16(2);
  for (double p : {1.0, 5.0, 3.0}) b.F64(p).F64(-p).U16(0).U16(0).U32(0);
  if (v >= 4) b.U32(temperatureKnown).F64(23.5);
  return b.Get();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

class CollectedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  std::unique_ptr<doctest::CTestRecord> Sample(std::vector<std::pair<int, bool>> options, const char* name) {
    auto s = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File(name)), HRX_EDIT,
                                                    SUBSET_HGPORO_SAMPLE);
    s->SetSubsetOptions(options);
    return s;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(CollectedDataTest, StoredVersions) {
  auto sample = Sample({{kOptionMercuryDensityTable, true}}, "s.smp");
  CJaxtilCollectedData d(sample.get());
  ASSERT_TRUE(LoadFrom(d, Body(4)));
  EXPECT_EQ(CStr(u"HP 202"), d.HighPressureAnalyzerId);
  EXPECT_EQ(3, d.MarkedPointNumber);
  EXPECT_EQ(11, d.HighPressureStart.Get(CReportDateTime::kHour));
  EXPECT_EQ(3, d.IntrusionData.GetPointCount());
  EXPECT_TRUE(d.HasTemperature());
  EXPECT_DOUBLE_EQ(23.5, d.GetTemperature());
  std::ostringstream os;
  ASSERT_TRUE(d.Save(os));
  EXPECT_EQ(Body(4), os.str());

  ASSERT_TRUE(LoadFrom(d, Body(3)));
  EXPECT_FALSE(d.HasTemperature());
  EXPECT_DOUBLE_EQ(25, d.GetTemperature());
  ASSERT_TRUE(LoadFrom(d, Body(2)));
  EXPECT_EQ(CStr(u"LP 101"), d.LowPressureAnalyzerId);
  EXPECT_EQ(3, d.MarkedPointNumber);
  ASSERT_TRUE(LoadFrom(d, Body(1)));
  EXPECT_EQ(0, d.MarkedPointNumber);
  EXPECT_EQ(2, d.LowPressurePort);

  std::string newer = Body(4);
  newer[0] = 5;
  for (const std::string& bad : {Body(4).substr(0, Body(4).size() - 20), newer}) {
    CJaxtilCollectedData b(sample.get());
    EXPECT_FALSE(LoadFrom(b, bad));
  }
}

TEST_F(CollectedDataTest, TemperatureOnlyForDensityTableModels) {
  struct Case {
    std::vector<std::pair<int, bool>> options;
    const char* secondName;
    bool known;
  };
  int n = 0;
  for (const Case& c : {Case{{{kOptionMercuryDensityTable, true}}, nullptr, true}, Case{{}, nullptr, false},
                        Case{{{kOptionMercuryDensityTable, true}}, "SulvekXX", false}}) {
    const std::string name = "t" + std::to_string(n++) + ".smp";
    auto sample = Sample(c.options, name.c_str());
    if (c.secondName) sample->GetSubsetFile()->SetAttribute(FATTR_SECOND_NAME, CStr::FromUtf8(c.secondName));
    CJaxtilCollectedData d(sample.get());
    ASSERT_TRUE(LoadFrom(d, Body(4)));
    EXPECT_EQ(c.known, d.HasTemperature()) << name;
  }
}

TEST_F(CollectedDataTest, SavedWithTheSampleAndReadBackWithThePenetrometer) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("r.smp"));
  {
    doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_HGPORO_SAMPLE);
    CJaxtilCollectedData d(&sample);
    d.AddStartPoint();
    d.IntrusionData.AddPoint(1, 30, -2, 60000, true);
    d.PenetrometerProp->PenConstant.SetValue(21.5);
    d.LowPressureAnalyzerId = CStr(u"LP 7");
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilCollectedData d(&sample);
  EXPECT_EQ(CStr(u"LP 7"), d.LowPressureAnalyzerId);
  ASSERT_EQ(2, d.IntrusionData.GetPointCount());
  EXPECT_DOUBLE_EQ(21.5, d.PenetrometerProp->PenConstant);
  EXPECT_EQ((std::vector<uint16_t>{0}), d.IntrusionData.SegmentStarts);
  EXPECT_FLOAT_EQ(1.0f, d.IntrusionData.Points[1].Minutes);
}
