#include "gasads/GasAdsAnalysisPrep.h"

#include <gtest/gtest.h>

#include "gasads/GasAdsAnalysisCondTestSupport.h"

using namespace anlcondtest;
using samptest::Bytes;

namespace {

class GasAdsAnalysisPrepTest : public CRecordTest {};

// A stored body of version v with distinct values; the step table holds
// one step.
std::string Body(uint8_t v) {
  Bytes b;
  b.U8(v).I16(1).F64(7.5).F64(12).F64(2.5);
  if (v >= 7) b.I16(1);
  b.I16(1).I16(300);
  if (v >= 3) b.I16(1);
  if (v >= 2) b.F64(50);
  if (v >= 6) b.F64(0.2);
  if (v >= 4) b.F64(450);
  if (v >= 5 && v <= 7) b.U16(0xBEEF);
  if (v >= 5) {
    CDegasTable steps(DegasUnitDravelt);
    CDegasTableEntry step;
    steps.Insert(step, 0);
    b.I16(1).F64(200).F64(5).F64(80).Blob(Saved(steps)).U32(2);
  }
  return b.str();
}

}  // namespace

TEST_F(GasAdsAnalysisPrepTest, EveryStoredVersionReads) {
  for (uint8_t v = 1; v <= 8; ++v) {
    SCOPED_TRACE(static_cast<int>(v));
    CGasAdsAnalysisPrep p;
    p.ExtendVacuumRange = 1;  // kept by versions before 7
    p.EvacuationRatePerMinute = 111;  // kept by versions before 4
    ASSERT_TRUE(LoadFrom(p, Body(v)));
    EXPECT_EQ(1, p.UnrestrictedEvacuation);
    EXPECT_DOUBLE_EQ(2.5, p.EvacuationTime);
    EXPECT_EQ(300, p.TimedTestDuration);
    EXPECT_EQ(1, p.ExtendVacuumRange);
    EXPECT_EQ(v >= 3 ? 1 : 0, p.AuxiliaryFlag);
    EXPECT_DOUBLE_EQ(v >= 2 ? 50 : 10, p.VacuumSetpoint);
    EXPECT_DOUBLE_EQ(v >= 6 ? 0.2 : 0.05, p.VacuumLevel);
    EXPECT_DOUBLE_EQ(v >= 4 ? 450 : 111, p.EvacuationRatePerMinute);
    EXPECT_EQ(v >= 5 ? 1 : 0, p.HeatDuringEvacuation);
    EXPECT_DOUBLE_EQ(v >= 5 ? 200 : DOvkTempTarget().GetValue(), p.TempTarget);
    EXPECT_EQ(v >= 5 ? 1 : 0, p.DegasSteps.GetCount());
    // Steps stored for another unit come back as the heating mantle's.
    EXPECT_EQ(DegasUnitHeatingMantle, p.DegasSteps.GetUnitType());
    EXPECT_EQ(v >= 5 ? 2 : 0, p.ElevatorOperation);
    // Written as version 8 and read back the same.
    const std::string saved = Saved(p);
    EXPECT_EQ(8, saved[0]);
    CGasAdsAnalysisPrep back;
    ASSERT_TRUE(LoadFrom(back, saved));
    EXPECT_EQ(saved, Saved(back));
  }
  CGasAdsAnalysisPrep p;
  EXPECT_FALSE(LoadFrom(p, Body(8).substr(0, 40)));
  EXPECT_FALSE(LoadFrom(p, Bytes().U8(9).str()));
  EXPECT_DOUBLE_EQ(300, p.EvacuationRatePerMinute);
}

TEST_F(GasAdsAnalysisPrepTest, TheVacuumFormatFollowsOption1058) {
  auto plain = Owner({});
  CGasAdsAnalysisPrep a(plain.get());
  auto alt = Owner({{1058, true}}, "alt.smp");
  CGasAdsAnalysisPrep b(alt.get());
  EXPECT_DOUBLE_EQ(0.05, a.VacuumLevel);
  EXPECT_DOUBLE_EQ(0.01, b.VacuumLevel);
  double lo = 0, hi = 0;
  b.GetVacuumRange(lo, hi);
  EXPECT_DOUBLE_EQ(0.001, lo);
  EXPECT_DOUBLE_EQ(1.0, hi);
  b.ExtendVacuumRange = 1;
  b.GetVacuumRange(lo, hi);
  EXPECT_DOUBLE_EQ(30.0, hi);
  // A copy takes the values, not the other format.
  b.VacuumLevel = TFormattedNumeric<double>(&b.VacuumLevel.GetFmt(), 0.5);
  a = b;
  EXPECT_DOUBLE_EQ(0.5, a.VacuumLevel);
  EXPECT_EQ(&VacuumLevelFmt(), &a.VacuumLevel.GetFmt());
  EXPECT_EQ(10400u, CGasAdsAnalysisPrep::ElevatorLabel(3));
  EXPECT_EQ(0u, CGasAdsAnalysisPrep::ElevatorReportText(3));
}

TEST_F(GasAdsAnalysisPrepTest, ReportRowsByModelOptions) {
  struct Case {
    const char* name;
    Options options;
    std::vector<unsigned> present, absent;
  };
  const Case cases[] = {
      {"plain", {}, {6665, 6666, 6671}, {6667, 6670, 6714, 6680, 8255}},
      {"1036 1039 1033 1037", {{1036, true}, {1039, true}, {1033, true}, {1037, true}},
       {6666, 6667, 6670, 6716, 6680, 6681, 6718}, {6717, 8255}},
      // With 1041 the evacuation mode is not reported, even when set; the
      // rate and pressure rows still follow their own options.
      {"1041 1030 1039", {{1041, true}, {1030, true}, {1039, true}},
       {6714, 6667, 6670, 6717, 8830, 8254, 8255}, {6666, 6716, 6718}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = Owner(c.options, ("p" + std::to_string(n++) + ".smp").c_str());
    CPrepBackfillAdsorptiveData gas(owner.get());
    gas.SetName(CStr(u"Nitrogen gas"));
    CGasAdsAnalysisPrep p(owner.get(), &gas);
    p.TimedTest = 1;
    const std::string text = ReportText([&](CReportPageData* page) { p.AddReportRows(page, nullptr, true); });
    for (unsigned id : c.present) EXPECT_TRUE(HasId(text, id)) << id << "\n" << text;
    for (unsigned id : c.absent) EXPECT_FALSE(HasId(text, id)) << id << "\n" << text;
  }
  // Unrestricted evacuation on a plain model skips the rate rows.
  auto owner = Owner({{1036, true}, {1039, true}}, "u.smp");
  CGasAdsAnalysisPrep p(owner.get());
  p.UnrestrictedEvacuation = 1;
  const std::string text = ReportText([&](CReportPageData* page) { p.AddReportRows(page, nullptr, true); });
  EXPECT_FALSE(HasId(text, 6667)) << text;
  EXPECT_TRUE(HasId(text, 6716)) << text;
}
