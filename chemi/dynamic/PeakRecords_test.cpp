#include "chemi/dynamic/PeakRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/FlowChemRecordBytes.h"

namespace {

namespace fc = zadtest::flowchem;

template <class T>
bool LoadFrom(T& record, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return record.Load(is);
}

template <class T>
std::string SavedBytes(T& record) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

TEST(PeakTimes, MinutesAreKeptAsTruncatedMilliseconds) {
  struct Case {
    double minutes;
    uint32_t ms;
  } cases[] = {{1.5, 90000}, {0.0000166, 0}, {2.5, 150000}, {-1.0, 0}, {1.0 / 60000 * 7.9, 7}, {1e9, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    NFlowChem::CPeak p;
    p.SetStartTime(c.minutes);
    EXPECT_EQ(p.startMs, c.ms) << c.minutes;
  }
  // Older peaks and fitted peaks kept hundredths of a second.
  fc::SPeak old;
  old.start = 12340;
  NFlowChem::CPeak p;
  ASSERT_TRUE(LoadFrom(p, fc::Peak(old, 4)));
  EXPECT_EQ(p.startMs, 12340u);
  EXPECT_NEAR(p.GetStartTime().GetValue(), 0.205666667, 1e-9);
}

TEST(PeakRecord, EveryVersionReadsItsFieldsAndLeavesTheRestAtDefaults) {
  const fc::SPeak src;
  for (uint8_t v = 1; v <= 5; ++v) {
    NFlowChem::CPeak p;
    ASSERT_TRUE(LoadFrom(p, fc::Peak(src, v))) << int(v);
    EXPECT_EQ(p.stopMs, 120000u);
    EXPECT_DOUBLE_EQ(p.area.GetValue(), 12.5);
    EXPECT_DOUBLE_EQ(p.maxHeightFlow.GetValue(), 1.0);
    EXPECT_EQ(p.flag2, 1);
    EXPECT_DOUBLE_EQ(p.rampRate.GetValue(), v >= 2 ? 10.0 : RampRateFmt().defaultValue) << int(v);
    EXPECT_EQ(p.pointCount, v >= 3 ? 100u : 0u);
    EXPECT_DOUBLE_EQ(p.peakHeight.GetValue(), v >= 4 ? 5.5 : 0.0);
    EXPECT_DOUBLE_EQ(p.peakHeightFlow.GetValue(), v >= 4 ? 1.5 : FlowRateChemLFmt().defaultValue);
  }
  NFlowChem::CPeak p;
  ASSERT_TRUE(LoadFrom(p, fc::Peak(src, 5)));
  EXPECT_EQ(SavedBytes(p), fc::Peak(src, 5));
}

TEST(PeakRecord, TruncatedAndLaterRecordsFail) {
  const std::string good = fc::Peak();
  for (size_t cut : {size_t(1), size_t(9), good.size() / 2, good.size() - 1}) {
    NFlowChem::CPeak p;
    EXPECT_FALSE(LoadFrom(p, good.substr(0, cut))) << cut;
  }
  std::string later = good;
  later[0] = 6;
  NFlowChem::CPeak p;
  EXPECT_FALSE(LoadFrom(p, later));
}

TEST(PeakRecord, QuantityIsAMagnitudeAndFlagsAreTested) {
  NFlowChem::CPeak p;
  p.SetQuantity(-3.2);
  EXPECT_DOUBLE_EQ(p.GetQuantity().GetValue(), 3.2);
  EXPECT_FALSE(p.IsFlag(3));
  p.SetFlag(3);
  EXPECT_TRUE(p.IsFlag(3));
  EXPECT_EQ(p.flag3, 1);
  p.ClearFlag(3);
  EXPECT_FALSE(p.IsFlag(3));
}

TEST(PeakTable, RoundTripsAndRefusesCountsTheBytesCannotHold) {
  fc::SPeak second;
  second.start = 300000;
  second.area = -2.0;
  const std::string bytes = fc::PeakTable({fc::SPeak{}, second});
  CPeakTable t;
  ASSERT_TRUE(LoadFrom(t, bytes));
  ASSERT_EQ(t.GetCount(), 2u);
  EXPECT_DOUBLE_EQ(t.GetPeak(1).area.GetValue(), -2.0);
  EXPECT_EQ(t.GetPeak(7).startMs, 0u);  // out of range: the default row
  EXPECT_EQ(SavedBytes(t), bytes);

  // 200 peaks claimed over the bytes of two fail before any row is made.
  std::string huge = bytes;
  huge[1] = char(200);
  huge[2] = 0;
  CPeakTable u;
  EXPECT_FALSE(LoadFrom(u, huge));
  EXPECT_EQ(u.GetCount(), 0u);
  // A damaged second peak fails the table.
  CPeakTable v;
  EXPECT_FALSE(LoadFrom(v, bytes.substr(0, bytes.size() - 3)));
}

TEST(PeakRecordConversion, AStoredPeakCommittedUnchangedIsTheSamePeak) {
  fc::SPeak src;
  src.start = 61234;  // not a whole number of hundredths
  src.stop = 123457;
  src.center = 99999;
  src.area = -4.25;
  src.f1 = 1;
  src.f3 = 1;
  NFlowChem::CPeak stored;
  ASSERT_TRUE(LoadFrom(stored, fc::Peak(src)));
  const SPeakRecord r = PeakToRecord(stored);
  EXPECT_DOUBLE_EQ(r.startTime, 61234 / 60000.0);
  NFlowChem::CPeak again = RecordToPeak(r, true);
  EXPECT_EQ(SavedBytes(again), fc::Peak(src));
  // Without the sign options the area is a magnitude.
  EXPECT_DOUBLE_EQ(RecordToPeak(r, false).area.GetValue(), 4.25);
  // The generator's records never set the first flag.
  EXPECT_EQ(RecordToPeak(r, true, false).flag1, 0);
  EXPECT_EQ(RecordToPeak(r, true, false).flag3, 1);
}

std::string IntegrationBytes(uint8_t v) {
  zadtest::CRecordBytes b;
  b.U8(v);
  if (v == 1) return b.F64(9).F64(9).U16(9).U16(9).U16(9).Get();
  b.F64(0.5).U16(7).F64(0.02);
  if (v < 4 || v == 5) b.U16(111);
  b.U16(20).U16(40);
  if (v < 4 || v == 5) b.F64(111.0);
  b.F64(2.0);
  if (v > 2) b.F64(0.3);
  if (v > 5) b.U16(1);
  return b.Get();
}

TEST(IntegrationOptions, EveryVersionReadsAsItsLayoutSays) {
  for (uint8_t v = 1; v <= 6; ++v) {
    std::string bytes = IntegrationBytes(v) + "X";
    std::istringstream is(bytes, std::ios::binary);
    CIntegrationOptions o;
    ASSERT_TRUE(o.Load(is)) << int(v);
    // Every byte of the record is consumed, and no more.
    EXPECT_EQ(is.get(), 'X') << int(v);
    if (v == 1) {
      EXPECT_FALSE(IntegrationOptionsDiffer(o, CIntegrationOptions()));
      EXPECT_EQ(bytes.size(), 1u + 22u + 1u);
      continue;
    }
    EXPECT_DOUBLE_EQ(o.minimumHeight.GetValue(), 0.5);
    EXPECT_EQ(o.smoothingWidth, 7);
    EXPECT_EQ(o.skimPercent, 20);
    EXPECT_EQ(o.clusterGapPercent, 40);
    EXPECT_DOUBLE_EQ(o.minimumArea.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(o.baselineSlope.GetValue(), v > 2 ? 0.3 : 0.1);
    EXPECT_EQ(o.baselineMode, v > 5 ? 1 : 0);
  }
  EXPECT_EQ(IntegrationBytes(5).size(), IntegrationBytes(4).size() + 10);
  CIntegrationOptions o;
  ASSERT_TRUE(LoadFrom(o, IntegrationBytes(6)));
  EXPECT_EQ(SavedBytes(o), IntegrationBytes(6));
  EXPECT_FALSE(LoadFrom(o, IntegrationBytes(6).substr(0, 20)));
  EXPECT_FALSE(LoadFrom(o, std::string(1, '\x07') + IntegrationBytes(6).substr(1)));
}

// Read into options already in use (another file's record loaded over
// them), an older record leaves what its layout lacks at the defaults:
// every field for version 1, the slope for version 2, the baseline mode
// below version 6.
TEST(IntegrationOptions, AnOlderRecordReadOverOptionsInUseLeavesTheDefaultsItLacks) {
  const CIntegrationOptions defaults;
  for (uint8_t v = 1; v <= 6; ++v) {
    CIntegrationOptions o;
    o.minimumHeight = DPeakHeight(9.0);
    o.smoothingWidth = 99;
    o.sensitivity = DPeakSensitivity(5.0);
    o.skimPercent = 1;
    o.clusterGapPercent = 2;
    o.minimumArea = DPeakMinArea(8.0);
    o.baselineSlope = DPeakBaselineSlope(7.0);
    o.baselineMode = 1;
    ASSERT_TRUE(LoadFrom(o, IntegrationBytes(v))) << int(v);
    if (v == 1) {
      EXPECT_FALSE(IntegrationOptionsDiffer(o, defaults)) << "version 1";
      continue;
    }
    EXPECT_DOUBLE_EQ(o.minimumHeight.GetValue(), 0.5) << int(v);
    EXPECT_EQ(o.smoothingWidth, 7) << int(v);
    EXPECT_DOUBLE_EQ(o.baselineSlope.GetValue(), v > 2 ? 0.3 : defaults.baselineSlope.GetValue()) << int(v);
    EXPECT_EQ(o.baselineMode, v > 5 ? 1 : 0) << int(v);
  }
}

TEST(IntegrationOptions, CompareByDisplayedTextAndConvertToSettings) {
  CIntegrationOptions a, b;
  b.minimumHeight.SetValue(0.25 + 1e-4);  // two decimals shown
  EXPECT_FALSE(IntegrationOptionsDiffer(a, b));
  EXPECT_TRUE(a == b);
  b.minimumHeight.SetValue(0.26);
  EXPECT_TRUE(IntegrationOptionsDiffer(a, b));
  b = a;
  b.baselineMode = 1;
  EXPECT_TRUE(IntegrationOptionsDiffer(a, b));

  b.smoothingWidth = 1000;
  b.skimPercent = 12;
  const SIntegrationSettings s = b.ToSettings();
  EXPECT_EQ(s.smoothingWindow, 1000);
  EXPECT_EQ(s.shoulderPercent, 12);
  EXPECT_EQ(s.baselineMode, 1);
  CIntegrationOptions c;
  c.FromSettings(s);
  EXPECT_FALSE(IntegrationOptionsDiffer(b, c));
}

TEST(FitPeakSetTable, NumbersPeaksAcrossSetsAndAnswersDefaultsBeyond) {
  const fc::SFitSet one;
  fc::SFitSet two = one, none = one, three = one;
  two.peaks.resize(2);
  two.peaks[1].area = 4;
  none.peaks.clear();
  three.peaks.resize(3);
  three.peaks[0].area = 7;
  three.start = 120000;
  three.end = 240000;
  three.t1 = 100;
  three.t2 = 140;
  const std::string bytes = fc::FitSetTable({two, none, three});
  CFitPeakSetTable t;
  ASSERT_TRUE(LoadFrom(t, bytes));
  EXPECT_EQ(t.GetTotalPeakCount(), 5);
  struct Case {
    uint16_t n;
    size_t set;
    uint16_t inSet;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 2, 0}, {4, 2, 2}, {5, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.GetSetIndex(c.n), c.set) << c.n;
    EXPECT_EQ(t.GetIndexInSet(c.n), c.inSet) << c.n;
  }
  EXPECT_DOUBLE_EQ(t.GetArea(1).GetValue(), 4);
  EXPECT_DOUBLE_EQ(t.GetArea(2).GetValue(), 7);
  EXPECT_DOUBLE_EQ(t.GetArea(5).GetValue(), 0);
  EXPECT_DOUBLE_EQ(t.GetStartTime(2).GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(t.GetRampRate(3).GetValue(), 20.0);  // 40 degrees over 2 minutes
  EXPECT_DOUBLE_EQ(t.GetStartTime(5).GetValue(), 0);
  EXPECT_EQ(SavedBytes(t), bytes);
}

TEST(FitPeakSetTable, FittedSignalIsBaselinePlusCurve) {
  fc::SFitSet s;  // 1 to 2 minutes, baseline 0.1 to 0.2, Gaussian 2 at 1.5, width 0.2
  fc::SFitSet flat = s;
  flat.end = flat.start;
  CFitPeakSetTable t;
  ASSERT_TRUE(LoadFrom(t, fc::FitSetTable({s, flat})));
  EXPECT_NEAR(t.GetFittedSignal(0, 1.5, 1.0), 0.15 + 2.0, 1e-12);
  EXPECT_NEAR(t.GetFittedSignal(0, 1.7, 2.0), 0.17 + std::exp(-0.5), 1e-12);
  // Without width: no baseline part and no ramp.
  EXPECT_NEAR(t.GetFittedSignal(1, 1.5, 1.0), 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(t.GetRampRate(1).GetValue(), 0.0);
}

std::string FitPeakV1(uint32_t hundredths) {
  zadtest::CRecordBytes b;
  b.U8(1).U8(2).U16(3).F64(2).F64(1.5).F64(0.2).U8(0).U8(1).U8(0).U32(hundredths);
  for (int i = 0; i < 7; ++i) b.F64(i);
  return b.Get();
}

TEST(FitPeakRecords, OlderFormsReadTheirTimesInHundredths) {
  CFitPeak p;
  ASSERT_TRUE(LoadFrom(p, FitPeakV1(1234)));
  EXPECT_EQ(p.maxTimeMs, 12340u);
  EXPECT_NEAR(p.GetMaxTime().GetValue(), 0.20567, 1e-5);
  EXPECT_EQ(p.curve.GetCurveType(), 3);
  EXPECT_TRUE(p.curve.Fixed(1));
  EXPECT_DOUBLE_EQ(p.quantity.GetValue(), 6);

  zadtest::CRecordBytes set;
  set.U8(1).U32(6000).U32(12000).F64(30).F64(40).F64(0.1).F64(0.2).U32(50);
  set.U8(1).U16(1).U16(0).Raw(FitPeakV1(0)).Raw(FitPeakV1(9000));
  CFitPeakSet s;
  ASSERT_TRUE(LoadFrom(s, set.Get()));
  EXPECT_EQ(s.startMs, 60000u);
  EXPECT_EQ(s.endMs, 120000u);
  EXPECT_EQ(s.GetPeak(0).maxTimeMs, 90000u);
  // Written in the current form: version 2 with its marker bytes.
  CFitPeakSet back;
  ASSERT_TRUE(LoadFrom(back, SavedBytes(s)));
  EXPECT_EQ(back.GetPeak(0).maxTimeMs, 90000u);
  EXPECT_EQ(SavedBytes(back)[0], 2);

  // A peak count the bytes cannot hold, and a refused table version.
  std::string bad = set.Get();
  bad[46] = char(0xFF);
  bad[47] = char(0xFF);
  CFitPeakSet u;
  EXPECT_FALSE(LoadFrom(u, bad));
  CFitPeakSetTable table;
  std::string later = fc::FitSetTable({fc::SFitSet{}});
  later[0] = 2;
  EXPECT_FALSE(LoadFrom(table, later));
}

}  // namespace
