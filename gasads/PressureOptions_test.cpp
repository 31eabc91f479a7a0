#include "gasads/PressureOptions.h"

#include <gtest/gtest.h>

#include "gasads/GasAdsAnalysisCondTestSupport.h"

using namespace anlcondtest;
using samptest::Bytes;

namespace {

class PressureOptionsTest : public CRecordTest {};

// The stored body of version v: every field its own value.
std::string Body(uint8_t v, double dose = 0.02) {
  Bytes b;
  b.U8(v).U16(1).F64(0.3).F64(1.5).F64(80);
  if (v >= 2) b.U16(1).F64(dose);
  if (v >= 3) b.U16(1).F64(12).F64(7).F64(3);
  if (v >= 5) b.F64(4);
  if (v >= 4) b.F64(900);
  return b.str();
}

}  // namespace

TEST_F(PressureOptionsTest, EveryStoredVersionReads) {
  struct Case {
    uint8_t v;
    size_t bodyBytes;
    uint16_t doseOn;
    double dose, volume, decants, delay;
  };
  // Fields a version lacks: the dose off at 0.01 (v1), the volume and
  // tolerances as they were (v1, v2), 6 decants (v1-4), 600 s (v1-3).
  const Case cases[] = {
      {1, 26, 0, 0.01, 99, 6, 600}, {2, 36, 1, 0.02, 99, 6, 600}, {3, 62, 1, 0.02, 12, 6, 600},
      {4, 70, 1, 0.02, 12, 6, 900}, {5, 78, 1, 0.02, 12, 4, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    const std::string bytes = Body(c.v);
    EXPECT_EQ(c.bodyBytes + 1, bytes.size());
    CGasAdsPressureOpt p;
    p.MaxVolumeIncrement = 99;
    ASSERT_TRUE(LoadFrom(p, bytes));
    EXPECT_EQ(1, p.LowPressureRangeOn);
    EXPECT_DOUBLE_EQ(80, p.RangeUpperBound);
    EXPECT_EQ(c.doseOn, p.LowPressureDoseOn);
    EXPECT_DOUBLE_EQ(c.dose, p.LowPressureDose);
    EXPECT_DOUBLE_EQ(c.volume, p.MaxVolumeIncrement);
    EXPECT_DOUBLE_EQ(c.decants, p.MaxDecants);
    EXPECT_DOUBLE_EQ(c.delay, p.HighPressureDelay);
    // Written again it is the current body with the same values.
    CGasAdsPressureOpt back;
    ASSERT_TRUE(LoadFrom(back, Saved(p)));
    EXPECT_EQ(Saved(p), Saved(back));
    EXPECT_EQ(79u, Saved(p).size());
  }
  // A stored dose of exactly 0 is the smallest dose.
  CGasAdsPressureOpt z;
  ASSERT_TRUE(LoadFrom(z, Body(2, 0.0)));
  EXPECT_DOUBLE_EQ(0.01, z.LowPressureDose);
  // Cut short: refused, defaults.
  EXPECT_FALSE(LoadFrom(z, Body(5).substr(0, 60)));
  EXPECT_DOUBLE_EQ(0.01, z.LowPressureDose);
  EXPECT_EQ(0, z.LowPressureRangeOn);
}

TEST_F(PressureOptionsTest, ReportRowsByModelOptions) {
  struct Case {
    const char* name;
    Options options;
    bool absolute;
    bool doseRows, rangeRows, delayRow, boundRows;
  };
  const Case cases[] = {
      {"plain", {}, false, true, false, false, false},
      {"1034", {{1034, true}}, false, true, true, false, false},
      {"1034 1046", {{1034, true}, {1046, true}}, false, false, false, true, true},
      {"1034 1046 absolute", {{1034, true}, {1046, true}}, true, false, false, false, true},
      {"1046", {{1046, true}}, false, false, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = Owner(c.options, ("o" + std::to_string(n++) + ".smp").c_str());
    CGasAdsPressureOpt p(owner.get());
    const std::string text = ReportText([&](CReportPageData* page) { p.AddReportTable(page, nullptr, c.absolute, true); });
    EXPECT_EQ(c.doseRows, HasId(text, 6652)) << text;
    EXPECT_EQ(c.doseRows, HasId(text, 6654)) << text;
    EXPECT_EQ(c.rangeRows, HasId(text, 6661)) << text;
    EXPECT_EQ(c.delayRow, Has(text, "delay")) << text;
    EXPECT_EQ(c.boundRows, HasId(text, 6663)) << text;
    EXPECT_FALSE(HasId(text, 6668)) << text;  // the range is off
    // Tolerances 5 and 5: "5.0% or " and the absolute one with its unit.
    EXPECT_TRUE(Has(text, "5.0% or 5.000 mmHg")) << text;
  }
  // The range on: its dose, bounds and decants.
  auto owner = Owner({{1034, true}}, "range.smp");
  CGasAdsPressureOpt p(owner.get());
  p.LowPressureRangeOn = 1;
  const std::string text = ReportText([&](CReportPageData* page) { p.AddReportTable(page, nullptr, false, true); });
  EXPECT_TRUE(HasId(text, 6662) && HasId(text, 6663) && HasId(text, 6664) && HasId(text, 6668)) << text;
}
