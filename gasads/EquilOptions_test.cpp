#include "gasads/EquilOptions.h"

#include <gtest/gtest.h>

#include "gasads/GasAdsAnalysisCondTestSupport.h"

using namespace anlcondtest;
using samptest::Bytes;

namespace {

class EquilOptionsTest : public CRecordTest {};

// A stored version-3 body with count n and ten rows (interval 10 + i, end
// pressure 0.1 * (i + 1)).
std::string Version3(uint16_t n, uint16_t delay = 450) {
  Bytes b;
  b.U8(3).U16(n);
  for (int i = 0; i < 10; ++i) b.U16(static_cast<uint16_t>(10 + i)).F64(0.1 * (i + 1));
  b.U16(delay).U16(1).U16(25);
  return b.str();
}

}  // namespace

TEST_F(EquilOptionsTest, EveryStoredVersionReads) {
  struct Case {
    const char* name;
    std::string bytes;
    uint16_t count, interval0, delay, method, value;
  };
  const Case cases[] = {
      // Version 1: one interval and the delay; the method words stay.
      {"v1", Bytes().U8(1).U16(8).U16(300).str(), 1, 8, 300, 7, 70},
      {"v2", Bytes().U8(2).U16(9).U16(200).U16(1).U16(30).str(), 1, 9, 200, 1, 30},
      {"v3", Version3(2), 2, 10, 450, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGasAdsAnalysisEquil e;
    e.Reset();
    e.SetMethodWords(7, 70);
    ASSERT_TRUE(LoadFrom(e, c.bytes));
    EXPECT_EQ(c.count, e.RowCount);
    EXPECT_EQ(c.interval0, e.Rows[0].interval);
    EXPECT_DOUBLE_EQ(c.count == 1 ? 1.0 : 0.1, e.Rows[0].endPressure);
    EXPECT_EQ(c.delay, e.HighPressureDelay);
    EXPECT_EQ(c.method, e.AnalysisMethod);
    EXPECT_EQ(c.value, e.MethodValue);
  }
}

// All ten rows are stored whatever the count; a reset leaves rows 1-9.
TEST_F(EquilOptionsTest, UnusedRowsAreKeptThroughReadResetAndWrite) {
  CGasAdsAnalysisEquil e;
  const std::string stored = Version3(2);
  ASSERT_TRUE(LoadFrom(e, stored));
  EXPECT_EQ(stored, Saved(e));
  e.Reset();
  EXPECT_EQ(1, e.RowCount);
  EXPECT_EQ(5, e.Rows[0].interval);
  EXPECT_EQ(19, e.Rows[9].interval);
  EXPECT_DOUBLE_EQ(0.9, e.Rows[8].endPressure);
  EXPECT_EQ(3 + 2 + 100 + 6 - 2, static_cast<int>(Saved(e).size()));
}

// A count past the ten rows, or a short body, is refused and leaves the
// defaults.
TEST_F(EquilOptionsTest, ADamagedBodyIsRefused) {
  for (const std::string& bytes : {Version3(11), Version3(2).substr(0, 50)}) {
    CGasAdsAnalysisEquil e;
    e.Reset();
    e.HighPressureDelay = 77;
    EXPECT_FALSE(LoadFrom(e, bytes));
    EXPECT_EQ(1, e.RowCount);
    EXPECT_EQ(600, e.HighPressureDelay);
  }
  CGasAdsAnalysisEquil newer;
  EXPECT_FALSE(LoadFrom(newer, Bytes().U8(4).U16(1).str()));
}

TEST_F(EquilOptionsTest, ReportTablesByModelAndPressureMode) {
  auto plain = Owner({});
  CGasAdsAnalysisEquil e(plain.get());
  e.Reset();
  e.RowCount = 2;
  e.Rows[0] = {12, 0.76};
  e.Rows[1] = {15, 0.5};
  // Absolute mode: 0.76 stands for 760 mmHg, and there is no delay row.
  std::string text = ReportText([&](CReportPageData* p) { e.AddReportTables(p, nullptr, true, true); });
  EXPECT_TRUE(Has(text, "760.000000")) << text;
  EXPECT_TRUE(Has(text, "mmHg")) << text;
  EXPECT_FALSE(Has(text, "delay")) << text;
  SelectKPa();
  text = ReportText([&](CReportPageData* p) { e.AddReportTables(p, nullptr, true, true); });
  EXPECT_TRUE(Has(text, "101.32")) << text;
  // Relative mode shows the stored pressure and the delay.
  text = ReportText([&](CReportPageData* p) { e.AddReportTables(p, nullptr, false, true); });
  EXPECT_TRUE(Has(text, "0.760000000")) << text;
  EXPECT_TRUE(Has(text, "delay")) << text;
  EXPECT_TRUE(Has(text, "600")) << text;

  // The short form of option 1029: the method and the first interval only.
  auto short1029 = Owner({{1029, true}}, "short.smp");
  CGasAdsAnalysisEquil s(short1029.get());
  s.Reset();
  text = ReportText([&](CReportPageData* p) { s.AddReportTables(p, nullptr, false, true); });
  EXPECT_TRUE(HasId(text, 6924)) << text;
  EXPECT_TRUE(HasId(text, 6705)) << text;
  EXPECT_FALSE(Has(text, "delay")) << text;
  // Option 1046 drops the delay table.
  auto o1046 = Owner({{1046, true}}, "o1046.smp");
  CGasAdsAnalysisEquil m(o1046.get());
  m.Reset();
  text = ReportText([&](CReportPageData* p) { m.AddReportTables(p, nullptr, false, true); });
  EXPECT_FALSE(Has(text, "delay")) << text;
}
