#include "porosimetry/LPEvacuation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {
bool Load(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes);
  return c.Load(is);
}
}  // namespace

TEST(LPEvacuation, Version3RoundTripsAndOlderVersionsFillTheRest) {
  CRecordBytes v3;
  v3.U8(3).U16(2).F64(4.5).U16(1).F64(0.3).F64(12000).F64(1500).U16(7).F64(60);
  CLPEvacuation e;
  ASSERT_TRUE(Load(e, v3.Get()));
  EXPECT_EQ(e.CrossoverGauge, 1);
  EXPECT_DOUBLE_EQ(e.MediumCrossoverVacuum, 12000);
  EXPECT_EQ(e.EvacTime.GetValue(), 7);
  std::ostringstream os;
  ASSERT_TRUE(e.Save(os));
  EXPECT_EQ(os.str(), v3.Get());

  CRecordBytes v2;
  v2.U8(2).F64(4.5).F64(0.3).F64(1500).U16(7).F64(60);
  CLPEvacuation e2;
  e2.MediumCrossoverVacuum.SetValue(600);
  ASSERT_TRUE(Load(e2, v2.Get()));
  EXPECT_EQ(e2.SampleType, CLPEvacuation::kCustom);
  EXPECT_EQ(e2.CrossoverGauge, 0);
  EXPECT_DOUBLE_EQ(e2.MediumCrossoverVacuum, 10000);
  EXPECT_DOUBLE_EQ(e2.EvacPressure, 60);

  CRecordBytes v1;
  v1.U8(1).U16(9).F64(40).F64(0.9);  // a crossover pressure above its range
  CLPEvacuation e1;
  ASSERT_TRUE(Load(e1, v1.Get()));
  EXPECT_EQ(e1.SampleType, CLPEvacuation::kCustom);
  EXPECT_EQ(e1.EvacTime.GetValue(), 9);
  EXPECT_DOUBLE_EQ(e1.EvacRate, 5);
  EXPECT_DOUBLE_EQ(e1.MediumCrossoverPressure, 0.5);  // clamped

  for (const std::string& bad : {v3.Get().substr(0, 20), std::string("\x04") + v3.Get().substr(1)}) {
    CLPEvacuation b;
    EXPECT_FALSE(Load(b, bad));
  }
}

TEST(LPEvacuation, PresetTypesAnswerThePresetNotTheStoredValues) {
  CLPEvacuation e;
  e.EvacPressure.SetValue(200);
  e.EvacTime.SetValue(30);
  EXPECT_DOUBLE_EQ(e.GetEvacPressure(), 50);
  EXPECT_EQ(e.GetEvacTime().GetValue(), 5);
  EXPECT_DOUBLE_EQ(e.FastCrossover, 900);  // stored, not the preset 200
  for (uint16_t t : {0, 1}) {
    EXPECT_DOUBLE_EQ(CLPEvacuation::Preset(t).mediumCrossoverPressure, 0.2);
    EXPECT_DOUBLE_EQ(CLPEvacuation::Preset(t).mediumCrossoverVacuum, 10000);
  }
  e.SampleType = CLPEvacuation::kCustom;
  EXPECT_DOUBLE_EQ(e.GetEvacPressure(), 200);
}
