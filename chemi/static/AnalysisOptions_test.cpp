#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/static/AnalysisOptions.h"
#include "core/AdsorptionQuantities.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "documents/testing/SampleTestSupport.h"

namespace {

using namespace NChemStat;

using samptest::Bytes;

template <class T>
bool ReadRecord(T& t, const std::string& bytes) {
  std::istringstream is(bytes);
  return t.Load(is);
}

template <class T>
std::string Written(T& t) {
  std::ostringstream os;
  EXPECT_TRUE(t.Save(os));
  return os.str();
}

TEST(FreeSpaceOptions, StoredVersions) {
  {  // v1: values 1 and 3; the rest keep their defaults, time 0.1 h.
    CFreeSpaceOptions f;
    Bytes b;
    b.U8(1).U16(1).F64(11).F64(33).U16(7).F64(99);
    ASSERT_TRUE(ReadRecord(f, b.str()));
    EXPECT_EQ(1, f.mode);
    EXPECT_DOUBLE_EQ(11, f.value1.GetValue());
    EXPECT_DOUBLE_EQ(33, f.value3.GetValue());
    EXPECT_DOUBLE_EQ(20, f.value2.GetValue());
    EXPECT_DOUBLE_EQ(20, f.value4.GetValue());
    EXPECT_DOUBLE_EQ(0.1, f.time.GetValue());
  }
  {  // v2: 90 minutes are 1.5 hours.
    CFreeSpaceOptions f;
    Bytes b;
    b.U8(2).U16(0).F64(11).F64(33).F64(-1).U16(90).F64(-1).F64(-1);
    ASSERT_TRUE(ReadRecord(f, b.str()));
    EXPECT_DOUBLE_EQ(1.5, f.time.GetValue());
  }
  {  // v3: evacuation settings of 90.5 minutes give whole seconds / 3600.
    CFreeSpaceOptions f;
    Bytes b;
    b.U8(3).U16(0).F64(11).F64(33).U8(4).F64(5).F64(5).F64(0.05).F64(90.5).I16(0).U16(0);
    ASSERT_TRUE(ReadRecord(f, b.str()));
    EXPECT_NEAR(1.50833, f.time.GetValue(), 1e-5);
    EXPECT_DOUBLE_EQ(5430.0 / 3600.0, f.time.GetValue());
  }
  {  // v4 reads and writes the same bytes.
    CFreeSpaceOptions f;
    Bytes b;
    b.U8(4).U16(1).F64(1).F64(2).F64(3).F64(4).F64(2.25);
    ASSERT_TRUE(ReadRecord(f, b.str()));
    EXPECT_EQ(b.str(), Written(f));
    CFreeSpaceOptions copy;
    copy.CopyValues(f);
    EXPECT_EQ(b.str(), Written(copy));
  }
  {  // Truncated and newer records fail once and reset.
    CFreeSpaceOptions f;
    Bytes b;
    b.U8(4).U16(1).F64(1).F64(2);
    EXPECT_FALSE(ReadRecord(f, b.str()));
    EXPECT_DOUBLE_EQ(20, f.value1.GetValue());
    Bytes n;
    n.U8(5).U16(0);
    EXPECT_FALSE(ReadRecord(f, n.str()));
  }
}

TEST(DosingOptions, BodyAndLowPressureTakeOver) {
  CDosingOptions d;
  Bytes b;
  b.U8(1).F64(2.5).F64(3).U16(1).F64(40).U16(0).F64(1.5).F64(20).F64(0.5).F64(1.25);
  ASSERT_TRUE(ReadRecord(d, b.str()));
  EXPECT_DOUBLE_EQ(2.5, d.absoluteTolerance.GetValue());
  EXPECT_DOUBLE_EQ(40, d.maxVolumeIncrement.GetValue());
  EXPECT_DOUBLE_EQ(1.25, d.secondDelay.GetValue());
  EXPECT_EQ(b.str(), Written(d));

  LowPressure lp;  // defaults 10, 0.001, 10
  d.SetFromLowPressure(lp);
  EXPECT_TRUE(d.IsLowPressureDosing());
  EXPECT_EQ(10, d.lowPressureDosing);
  EXPECT_DOUBLE_EQ(0.001, d.GetDoseIncrement().GetValue());
  EXPECT_DOUBLE_EQ(10, d.doseDelay.GetValue());

  Bytes l1, l2;
  l1.U8(1).U16(0).F64(0.5).U16(20);
  l2.U8(2).U16(3).F64(0.25).U16(30);
  ASSERT_TRUE(ReadRecord(lp, l1.str()));
  EXPECT_DOUBLE_EQ(0.5, lp.doseAmount.GetValue());
  EXPECT_EQ(20, lp.secondWord);
  ASSERT_TRUE(ReadRecord(lp, l2.str()));
  EXPECT_EQ(3, lp.firstWord);
  std::ostringstream os;
  EXPECT_FALSE(lp.Save(os));  // never written
}

TEST(EquilibrationOptions, TenRowsAlwaysWritten) {
  CEquilibrationOptions e;
  EXPECT_EQ(1, e.count);
  EXPECT_DOUBLE_EQ(900, e.rows[0].targetPressure);
  Bytes b;
  b.U8(1);
  for (int i = 0; i < 10; ++i) b.U16(static_cast<uint16_t>(i + 1)).Blob(std::string(6, '\x5a')).F64(10.0 * (i + 1));
  b.U16(3);
  ASSERT_TRUE(ReadRecord(e, b.str()));
  EXPECT_EQ(3, e.count);
  EXPECT_EQ(2, e.rows[1].interval);
  EXPECT_DOUBLE_EQ(30, e.rows[2].targetPressure);
  const std::string w = Written(e);
  EXPECT_EQ(1u + 160u + 2u, w.size());
  CEquilibrationOptions again;
  ASSERT_TRUE(ReadRecord(again, w));
  EXPECT_EQ(w, Written(again));

  // A damaged count stops at ten rows.
  std::string damaged = b.str();
  damaged[161] = 40;
  ASSERT_TRUE(ReadRecord(e, damaged));
  EXPECT_EQ(10, e.count);

  SEquilibrationRow twelve[12];
  for (int i = 0; i < 12; ++i) twelve[i] = SEquilibrationRow{static_cast<uint16_t>(i), 1.0 * i};
  e.SetTable(12, twelve);
  EXPECT_EQ(10, e.count);
  EXPECT_EQ(9, e.rows[9].interval);
  e.SetTable(0, twelve);
  EXPECT_EQ(0, e.count);
  EXPECT_EQ(9, e.rows[9].interval);  // rows kept
}

// The report table: one row per row in use, every column of numbers (the
// exports take them as values), shown as the row number, the target
// pressure in its format and the interval.
TEST(EquilibrationOptions, ReportTableOfNumbers) {
  CEquilibrationOptions e;
  const SEquilibrationRow rows[2] = {{5, 120.5}, {30, 640.0}};
  e.SetTable(2, rows);
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* table = dynamic_cast<CReportTableData*>(e.AddReportTable(*page, true, nullptr));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->GetColumnCount(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    ASSERT_EQ(table->GetColumn(c)->GetData()->GetKind(), CDataSetColumn::kNumber) << c;
    ASSERT_EQ(table->GetColumn(c)->GetData()->GetCount(), 2u) << c;
  }
  const char16_t* numbers[2] = {u"1", u"2"}, *intervals[2] = {u"5", u"30"};
  for (size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(table->GetColumn(0)->GetCellText(r), CStr(numbers[r])) << r;
    EXPECT_EQ(table->GetColumn(1)->GetCellText(r), DPressureAbs(rows[r].targetPressure).Format()) << r;
    EXPECT_EQ(table->GetColumn(2)->GetCellText(r), CStr(intervals[r])) << r;
  }
  // The pressure's unit once, from its format.
  EXPECT_EQ(table->GetColumn(1)->GetTitleText(true),
            CStr(u"Absolute Pressure \u0008(") + PressureAbsFmt().units.GetLabel() + u")");
}

TEST(TemperatureOptions, ModeRules) {
  // No model link: option 4105 is off, a stored mode 1 reads as 0.
  CTemperatureOptions t;
  Bytes b;
  b.U8(1).U16(1).F64(120).F64(5).F64(300);
  ASSERT_TRUE(ReadRecord(t, b.str()));
  EXPECT_EQ(0, t.mode);
  EXPECT_DOUBLE_EQ(120, t.GetTemperature().GetValue());

  t.mode = 1;
  t.SetTemperature(DTaskTemperature(250));
  EXPECT_DOUBLE_EQ(120, t.firstTemperature.GetValue());
  EXPECT_DOUBLE_EQ(250, t.GetTemperature().GetValue());
  t.mode = 2;  // damaged
  EXPECT_DOUBLE_EQ(0, t.GetTemperature().GetValue());
  t.SetTemperature(DTaskTemperature(99));
  EXPECT_DOUBLE_EQ(120, t.firstTemperature.GetValue());
  EXPECT_DOUBLE_EQ(250, t.secondTemperature.GetValue());

  CTerminationOptions term;
  EXPECT_EQ(1, term.backfill);
  Bytes tb;
  tb.U8(1).U16(0).U16(1);
  ASSERT_TRUE(ReadRecord(term, tb.str()));
  EXPECT_EQ(tb.str(), Written(term));
}

}  // namespace
