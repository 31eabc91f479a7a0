#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/static/AnalysisOptions.h"

namespace {

using namespace NChemStat;

struct Bytes {
  std::string s;
  template <class T>
  Bytes& le(T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof(T));
    return *this;
  }
  Bytes& u8(uint8_t v) { return le(v); }
  Bytes& u16(uint16_t v) { return le(v); }
  Bytes& i16(int16_t v) { return le(v); }
  Bytes& f64(double v) { return le(v); }
  Bytes& pad(size_t n) {
    s.append(n, '\x5a');
    return *this;
  }
};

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
    b.u8(1).u16(1).f64(11).f64(33).u16(7).f64(99);
    ASSERT_TRUE(ReadRecord(f, b.s));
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
    b.u8(2).u16(0).f64(11).f64(33).f64(-1).u16(90).f64(-1).f64(-1);
    ASSERT_TRUE(ReadRecord(f, b.s));
    EXPECT_DOUBLE_EQ(1.5, f.time.GetValue());
  }
  {  // v3: evacuation settings of 90.5 minutes give whole seconds / 3600.
    CFreeSpaceOptions f;
    Bytes b;
    b.u8(3).u16(0).f64(11).f64(33).u8(4).f64(5).f64(5).f64(0.05).f64(90.5).i16(0).u16(0);
    ASSERT_TRUE(ReadRecord(f, b.s));
    EXPECT_NEAR(1.50833, f.time.GetValue(), 1e-5);
    EXPECT_DOUBLE_EQ(5430.0 / 3600.0, f.time.GetValue());
  }
  {  // v4 reads and writes the same bytes.
    CFreeSpaceOptions f;
    Bytes b;
    b.u8(4).u16(1).f64(1).f64(2).f64(3).f64(4).f64(2.25);
    ASSERT_TRUE(ReadRecord(f, b.s));
    EXPECT_EQ(b.s, Written(f));
    CFreeSpaceOptions copy;
    copy.CopyValues(f);
    EXPECT_EQ(b.s, Written(copy));
  }
  {  // Truncated and newer records fail once and reset.
    CFreeSpaceOptions f;
    Bytes b;
    b.u8(4).u16(1).f64(1).f64(2);
    EXPECT_FALSE(ReadRecord(f, b.s));
    EXPECT_DOUBLE_EQ(20, f.value1.GetValue());
    Bytes n;
    n.u8(5).u16(0);
    EXPECT_FALSE(ReadRecord(f, n.s));
  }
}

TEST(DosingOptions, BodyAndLowPressureTakeOver) {
  CDosingOptions d;
  Bytes b;
  b.u8(1).f64(2.5).f64(3).u16(1).f64(40).u16(0).f64(1.5).f64(20).f64(0.5).f64(1.25);
  ASSERT_TRUE(ReadRecord(d, b.s));
  EXPECT_DOUBLE_EQ(2.5, d.absoluteTolerance.GetValue());
  EXPECT_DOUBLE_EQ(40, d.maxVolumeIncrement.GetValue());
  EXPECT_DOUBLE_EQ(1.25, d.secondDelay.GetValue());
  EXPECT_EQ(b.s, Written(d));

  LowPressure lp;  // defaults 10, 0.001, 10
  d.SetFromLowPressure(lp);
  EXPECT_TRUE(d.IsLowPressureDosing());
  EXPECT_EQ(10, d.lowPressureDosing);
  EXPECT_DOUBLE_EQ(0.001, d.GetDoseIncrement().GetValue());
  EXPECT_DOUBLE_EQ(10, d.doseDelay.GetValue());

  Bytes l1, l2;
  l1.u8(1).u16(0).f64(0.5).u16(20);
  l2.u8(2).u16(3).f64(0.25).u16(30);
  ASSERT_TRUE(ReadRecord(lp, l1.s));
  EXPECT_DOUBLE_EQ(0.5, lp.doseAmount.GetValue());
  EXPECT_EQ(20, lp.secondWord);
  ASSERT_TRUE(ReadRecord(lp, l2.s));
  EXPECT_EQ(3, lp.firstWord);
  std::ostringstream os;
  EXPECT_FALSE(lp.Save(os));  // never written
}

TEST(EquilibrationOptions, TenRowsAlwaysWritten) {
  CEquilibrationOptions e;
  EXPECT_EQ(1, e.count);
  EXPECT_DOUBLE_EQ(900, e.rows[0].targetPressure);
  Bytes b;
  b.u8(1);
  for (int i = 0; i < 10; ++i) b.u16(static_cast<uint16_t>(i + 1)).pad(6).f64(10.0 * (i + 1));
  b.u16(3);
  ASSERT_TRUE(ReadRecord(e, b.s));
  EXPECT_EQ(3, e.count);
  EXPECT_EQ(2, e.rows[1].interval);
  EXPECT_DOUBLE_EQ(30, e.rows[2].targetPressure);
  const std::string w = Written(e);
  EXPECT_EQ(1u + 160u + 2u, w.size());
  CEquilibrationOptions again;
  ASSERT_TRUE(ReadRecord(again, w));
  EXPECT_EQ(w, Written(again));

  // A damaged count stops at ten rows.
  std::string damaged = b.s;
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

TEST(TemperatureOptions, ModeRules) {
  // No model link: option 4105 is off, a stored mode 1 reads as 0.
  CTemperatureOptions t;
  Bytes b;
  b.u8(1).u16(1).f64(120).f64(5).f64(300);
  ASSERT_TRUE(ReadRecord(t, b.s));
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
  tb.u8(1).u16(0).u16(1);
  ASSERT_TRUE(ReadRecord(term, tb.s));
  EXPECT_EQ(tb.s, Written(term));
}

}  // namespace
