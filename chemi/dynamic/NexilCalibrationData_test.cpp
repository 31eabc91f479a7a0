#include "chemi/dynamic/NexilCalibrationData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "core/Meta.h"
#include "tests/ChemiTableRecords.h"

namespace {

using zadtest::CalibrationRecord;
using zadtest::SCalibrationFields;

std::string GasBytes(const char16_t* name) {
  GasDescription g;
  g.SetName(CStr(name));
  std::ostringstream os(std::ios::binary);
  g.Save(os);
  return os.str();
}

SCalibrationFields Fields() {
  SCalibrationFields f;
  f.gas1 = GasBytes(u"Helium");
  f.gas2 = GasBytes(u"Argon");
  f.gas3 = GasBytes(u"Water");
  return f;
}

bool LoadFrom(CNexilCalibrationData& c, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return c.Load(is);
}

std::string Saved(CNexilCalibrationData& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

// Every stored layout, read into a new record: what each version holds
// comes from the file, what it lacks is the reader's fill or the default;
// then saved as version 8 and read back the same.
TEST(NexilCalibrationData, EveryStoredVersionReadsAndSavesAsCurrent) {
  const SCalibrationFields f = Fields();
  for (uint8_t v = 1; v <= 8; ++v) {
    SCOPED_TRACE(static_cast<int>(v));
    CNexilCalibrationData c;
    ASSERT_TRUE(LoadFrom(c, CalibrationRecord(v, f)));
    EXPECT_EQ(c.GetStoredVersion(), v);
    EXPECT_EQ(c.GetPeakAreaFlag(), v >= 2 ? 1 : 0);
    EXPECT_EQ(c.GetName(), CStr(u"CAL7"));
    EXPECT_EQ(c.GetTitle(), CStr(u"Argon loop"));
    EXPECT_EQ(c.GetDegree(), 2);
    EXPECT_EQ(c.GetThroughOrigin(), v >= 3 ? 1 : 0);
    EXPECT_EQ(c.GetCoefficient(2), 0.25);
    EXPECT_EQ(c.GetFlowRate(), v >= 5 ? 25.0 : -1.0);
    EXPECT_EQ(c.GetCalibrationType(), v >= 5 ? 1 : 2);
    EXPECT_EQ(c.GetGasDescription1().GetName(), v >= 5 ? CStr(u"Helium") : GasDescription::Default().GetName());
    EXPECT_EQ(c.GetGasDescription2().GetName(), v >= 5 ? CStr(u"Argon") : GasDescription::Default().GetName());
    EXPECT_EQ(c.GetGasDescription3().GetName(), v >= 8 ? CStr(u"Water") : GasDescription::Default().GetName());
    EXPECT_EQ(c.GetMassSpecFlag(), v >= 6);
    EXPECT_EQ(c.IsInverted(), v >= 7);
    EXPECT_EQ(c.GetInvertedScale(), v >= 7 ? 0.75 : 0.0);

    const std::string saved = Saved(c);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(static_cast<uint8_t>(saved[0]), 8);
    CNexilCalibrationData back;
    ASSERT_TRUE(LoadFrom(back, saved));
    EXPECT_EQ(Saved(back), saved);
  }
  // The current layout is written back byte for byte.
  CNexilCalibrationData c;
  const std::string v8 = CalibrationRecord(8, f);
  ASSERT_TRUE(LoadFrom(c, v8));
  EXPECT_EQ(Saved(c), v8);
}

TEST(NexilCalibrationData, DamagedRecordsAreRefusedAndReset) {
  const std::string v8 = CalibrationRecord(8, Fields());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 0", std::string(1, '\0') + v8.substr(1)},
      {"version 9", std::string(1, '\x09') + v8.substr(1)},
      {"cut in the coefficients", v8.substr(0, 40)},
      {"cut before the scale", v8.substr(0, v8.size() - 3)},
      {"empty", std::string()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CNexilCalibrationData c;
    c.SetName(CStr(u"before"));
    EXPECT_FALSE(LoadFrom(c, k.bytes));
    EXPECT_TRUE(c.GetName().IsEmpty());
    EXPECT_EQ(c.GetDegree(), 1);
    EXPECT_EQ(c.GetFlowRate(), -1.0);
  }
}

// A degree past the six stored coefficients would index beyond them: it is
// held at 5 and the polynomial uses c0 to c5.
TEST(NexilCalibrationData, StoredDegreeAboveFiveIsClampedOnRead) {
  SCalibrationFields f = Fields();
  f.degree = 40000;
  f.coeff = {1, 1, 1, 1, 1, 1};
  f.inverted = 0;
  CNexilCalibrationData c;
  ASSERT_TRUE(LoadFrom(c, CalibrationRecord(8, f)));
  EXPECT_EQ(c.GetDegree(), 5);
  EXPECT_DOUBLE_EQ(c.EvaluatePolynomial(2.0), 1 + 2 + 4 + 8 + 16 + 32);
}

TEST(NexilCalibrationData, ConversionsInBothModes) {
  CNexilCalibrationData c;  // y = x
  EXPECT_DOUBLE_EQ(c.ConvertSignal(42.5, true, 10, true), 42.5);
  EXPECT_DOUBLE_EQ(c.ConvertToActiveGasFlow(100.0, 20, 5, 0, 0, true, false, 0), 25.0);
  EXPECT_DOUBLE_EQ(c.ConvertToActiveGasFlow(100.0, 20, 5, 0, 0, false, false, 0), 20.0);
  EXPECT_DOUBLE_EQ(c.ConvertToActiveGasFlow(0.0, 20, 5, 0, 0, true, false, 0), 0.0);
  // 10 % active gas in a stream of 20 (carrier 0 %) and 5 (loop 50 %):
  // (20 + 2.5) / (100/10 - 1) = 2.5.
  EXPECT_DOUBLE_EQ(c.ConvertToActiveGasFlow(10.0, 20, 5, 0, 50, true, false, 0), 2.5);
  // Concentration mode takes no absolute value in ConvertSignal, but the
  // polynomial evaluation does.
  c.SetCoefficient(2, 1.0);
  c.SetDegree(2);
  EXPECT_DOUBLE_EQ(c.EvaluatePolynomial(-2), c.EvaluatePolynomial(2));
  c.SetInverted(80);
  EXPECT_NE(c.EvaluatePolynomial(-2), c.EvaluatePolynomial(2));
  // Inverted: (signal - baseline), negated on request, times the scale.
  c.SetDegree(1);
  EXPECT_DOUBLE_EQ(c.ConvertSignal(5, true, 2, true), -3);
  EXPECT_DOUBLE_EQ(c.ConvertToActiveGasFlow(5, 20, 5, 0, 0, true, false, 2), 3 * 0.8);
  EXPECT_FALSE(c.IsPlainInverted());
  c.SetCalibrationType(0);
  c.SetInverted(100);
  EXPECT_TRUE(c.IsPlainInverted());
  c.SetInverted(99);
  EXPECT_FALSE(c.IsPlainInverted());
}

TEST(NexilCalibrationData, SignalOffsetSearch) {
  ResetLogFrontEndForTests();
  // y = 2 + x: the offset that gives 10 % at a signal of 3 is 5.
  CNexilCalibrationData c;
  c.SetCoefficient(0, 2.0);
  c.SolveSignalOffset(3.0, 10.0);
  // The first Newton step exceeds 1: warned, offset 0, solved.
  EXPECT_TRUE(c.IsSignalOffsetSolved());
  EXPECT_EQ(c.GetSignalOffset(), 0.0);
  // A target within reach converges.
  c.ClearSignalOffset();
  c.SolveSignalOffset(3.0, 5.5);
  EXPECT_TRUE(c.IsSignalOffsetSolved());
  EXPECT_NEAR(c.GetSignalOffset(), 0.5, 1e-4);
  EXPECT_NEAR(c.ConvertSignal(3.0, false, 0, true), 5.5, 1e-4);
  // A flat curve is solved at once with offset 0.
  CNexilCalibrationData flat;
  flat.SetCoefficient(1, 1e-9);
  flat.SolveSignalOffset(3.0, 50.0);
  EXPECT_TRUE(flat.IsSignalOffsetSolved());
  EXPECT_EQ(flat.GetSignalOffset(), 0.0);
  // Inverted records never solve.
  CNexilCalibrationData inv;
  inv.SetInverted(100);
  inv.SolveSignalOffset(3.0, 5.5);
  EXPECT_FALSE(inv.IsSignalOffsetSolved());
  // A copy starts unsolved.
  CNexilCalibrationData copy(c);
  EXPECT_FALSE(copy.IsSignalOffsetSolved());
  EXPECT_EQ(copy.GetSignalOffset(), 0.0);
}

TEST(NexilCalibrationData, SeriesConversion) {
  CNexilCalibrationData c;
  SCalibrationSeriesContext e;
  e.referenceSignal = 3.0;
  e.targetPercent = 3.5;
  e.usesLoopFlow = true;
  // The loop flows are shorter: the series has two values.
  std::vector<double> out = c.ConvertSeries(true, e, {3.0, 4.0, 5.0}, {10, 10, 10}, {1, 1});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(out[0], 3.5, 1e-4);
  EXPECT_NEAR(out[1], 4.5, 1e-4);
  EXPECT_TRUE(c.ConvertSeries(false, e, {}, {1}, {1}).empty());
  out = c.ConvertSeries(false, e, {3.0}, {10}, {1});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0], 11.0 / (100.0 / 3.5 - 1.0), 1e-4);
}

TEST(NexilCalibrationData, DisplayNameAndReflection) {
  CNexilCalibrationData c;
  c.SetName(CStr(u"CAL3"));
  c.SetTitle(CStr(CNexilCalibrationData::IDS_PLAIN_TITLE));
  EXPECT_EQ(c.GetDisplayName(), c.GetTitle());
  c.SetTitle(CStr(u"Loop"));
  EXPECT_EQ(c.GetDisplayName(), CStr(u"(CAL3) Loop"));
  // No calibration chosen: the title alone, no empty brackets.
  c.SetName(CStr());
  EXPECT_EQ(c.GetDisplayName(), CStr(u"Loop"));
  const NMeta::SMeta m = NMeta::Walk(c);
  ASSERT_FALSE(m.members.empty());
}

}  // namespace
