#include "gasads/reports/DubininReportType.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/reports/DubininTestSupport.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/OldDubininReportConverter.h"
#include "models/ReportGraphLine.h"
#include "platform/Resources.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "tests/GasAdsRecordBytes.h"

using dubtest::CDubSample;
using dubtest::CharacteristicCurve;
using dubtest::LogSpaced;
using dubtest::Sets;
using dubtest::SPoint;
using zad::WriteLE;

namespace {

constexpr double kT = 77.355;
constexpr double kEnergyFactor = 0.01914808623;

// The slope D of log10 V against log10^n(1/p) that gives E0 (kJ/mol).
double SlopeFor(double E0, double beta, double n) { return std::pow(kT * kEnergyFactor / (E0 * beta), n) / 2.303; }

bool HasMessage(const CDubininReportType& r, const std::string& prefix) {
  for (const CStr& m : r.GetMessages())
    if (m.ToUtf8().rfind(prefix, 0) == 0) return true;
  return false;
}

int CountMessage(const CDubininReportType& r, unsigned id) {
  int n = 0;
  for (const CStr& m : r.GetMessages())
    if (m == CStr(id)) ++n;
  return n;
}

void WriteRecord(std::ostream& os, CDataContainer& c) {
  SStreamRef ref(&os);
  ::Serialize(ref, c);
}

bool ReadRecord(const std::string& bytes, CDataContainer& c) {
  std::istringstream is(bytes);
  SStreamRef ref(&is);
  ::Serialize(ref, c);
  return ref.IsGood();
}

std::string Saved(CDataContainer& c) {
  std::ostringstream os;
  WriteRecord(os, c);
  return os.str();
}

// Every fit range covers the whole branch.
void WholeRange(CDubininReportType& r) {
  r.SetFitRange(0, 1e-12, 1.0);
  r.SetFitRange(1, 1e-12, 1.0);
}

}  // namespace

// ---- the fits on measured and synthetic isotherms --------------------------

TEST(DubininReportType, RadushkevichOnTakeda5A) {
  CDubSample sample;
  CDubininReportType& own = sample.Dubinin();
  own.MethodFlags = {0, 1, 0};
  auto data = sample.MakeData(dubtest::SharedIsotherm("Takeda5A_N2_77.355.csv"));
  ASSERT_GT(data->adsorptionCount, 20);
  const GADList run = Sets({data});

  WholeRange(own);
  ASSERT_TRUE(own.DoPlotReport(run, 1));
  const SDubininResult* r = own.GetResult(0);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->RadushkevichVolume, 0.484, 0.0484);
  EXPECT_NEAR(r->RadushkevichE0 * own.GetInput(0)->Beta, 5.84, 0.584);
  EXPECT_GT(r->RadushkevichCount, 20);

  // The default range reads only the lowest points: a smaller volume.
  own.SetFitRange(0, 0.0001, 0.05);
  ASSERT_TRUE(own.DoPlotReport(run, 1));
  EXPECT_NEAR(own.GetResult(0)->RadushkevichVolume, 0.41, 0.041);
  EXPECT_DOUBLE_EQ(own.GetPoreVolumeAlt().GetValue(), own.GetResult(0)->RadushkevichCapacity);
}

TEST(DubininReportType, SyntheticIsothermsGiveTheirParametersBack) {
  const double V0 = 180.0, E0 = 20.0, beta = 0.33;
  const std::vector<double> p = LogSpaced(-5, -1.5, 25);

  // Radushkevich: W0 and E0 back; Astakhov with n = 2 gives the same line.
  {
    CDubSample sample;
    CDubininReportType& own = sample.Dubinin();
    own.MethodFlags = {1, 1, 0};
    own.FixedExponent[kDUBExponent] = 2.0;
    WholeRange(own);
    const GADList run = Sets({sample.MakeData(CharacteristicCurve(V0, SlopeFor(E0, beta, 2), 2, p))});
    ASSERT_TRUE(own.DoPlotReport(run, 1));
    const SDubininResult& r = *own.GetResult(0);
    EXPECT_NEAR(r.RadushkevichCapacity, V0, V0 * 1e-9);
    EXPECT_NEAR(r.RadushkevichVolume, V0 * dubtest::kNitrogenDensity, 1e-9);
    EXPECT_NEAR(r.RadushkevichE0, E0, E0 * 1e-9);
    EXPECT_NEAR(r.RadushkevichCorrelation, 1.0, 1e-12);
    EXPECT_NEAR(r.AstakhovSlope, r.RadushkevichSlope, 1e-12);
    EXPECT_NEAR(r.AstakhovIntercept, r.RadushkevichIntercept, 1e-12);
    EXPECT_NEAR(r.AstakhovE0, r.RadushkevichE0, 1e-9);
    EXPECT_NEAR(r.AstakhovVolume, r.RadushkevichVolume, 1e-12);
    EXPECT_EQ(r.AstakhovCount, r.RadushkevichCount);
    EXPECT_EQ(r.Exponent, 2.0);
    EXPECT_TRUE(r.AstakhovValid);
  }

  // Astakhov with the exponent searched: n = 3 found on the 2^-16 grid.
  {
    CDubSample sample;
    CDubininReportType& own = sample.Dubinin();
    own.MethodFlags = {1, 0, 1};
    WholeRange(own);
    const GADList run = Sets({sample.MakeData(CharacteristicCurve(V0, SlopeFor(E0, beta, 3), 3, p))});
    ASSERT_TRUE(own.DoPlotReport(run, 1));
    const SDubininResult& r = *own.GetResult(0);
    EXPECT_NEAR(r.Exponent, 3.0, std::ldexp(1.0, -16));
    EXPECT_EQ(std::fmod(r.Exponent * 65536.0, 1.0), 0.0);
    EXPECT_NEAR(r.AstakhovE0, E0, 1e-3 * E0);
    EXPECT_EQ(own.GetLastExponent(), r.Exponent);
    // The distribution: widths grow with filling, derivatives finite.
    for (size_t i = 0; i < r.PointCount; ++i) {
      EXPECT_TRUE(std::isfinite(r.PoreWidths[i])) << i;
      EXPECT_TRUE(std::isfinite(r.Distribution[i])) << i;
      if (i > 0) { EXPECT_GE(r.PoreWidths[i], r.PoreWidths[i - 1]) << i; }
    }
    EXPECT_GT(r.ModeWidth, 0);
    EXPECT_GT(r.MeanWidth, 0);
    EXPECT_GT(r.DistributionMax, 0);
  }
}

TEST(DubininReportType, GammaApproximation) {
  for (int k = 0; k <= 100; ++k) {
    const double z = k / 100.0;
    EXPECT_NEAR(CDubininReportType::GammaOnePlus(z), std::tgamma(1.0 + z), 3e-7) << z;
  }
}

// ---- faults mended ---------------------------------------------------------

TEST(DubininReportType, PointsWithoutLogarithmStayOutOfTheFits) {
  const std::vector<double> p = LogSpaced(-5, -2, 12);
  std::vector<SPoint> clean = CharacteristicCurve(150, SlopeFor(18, 0.33, 2), 2, p);
  std::vector<SPoint> dirty = clean;
  dirty.insert(dirty.begin() + 3, SPoint{3e-5, 0.0});   // no quantity
  CDubSample a, b;
  for (CDubSample* s : {&a, &b}) {
    s->Dubinin().MethodFlags = {1, 1, 0};
    WholeRange(s->Dubinin());
  }
  ASSERT_TRUE(a.Dubinin().DoPlotReport(Sets({a.MakeData(clean)}), 1));
  ASSERT_TRUE(b.Dubinin().DoPlotReport(Sets({b.MakeData(dirty)}), 1));
  const SDubininResult& ra = *a.Dubinin().GetResult(0);
  const SDubininResult& rb = *b.Dubinin().GetResult(0);
  EXPECT_EQ(rb.RadushkevichCount, ra.RadushkevichCount);
  EXPECT_EQ(rb.AstakhovCount, ra.AstakhovCount);
  EXPECT_NEAR(rb.RadushkevichSlope, ra.RadushkevichSlope, 1e-12);
  EXPECT_NEAR(rb.AstakhovIntercept, ra.AstakhovIntercept, 1e-12);
  EXPECT_EQ(rb.RadushkevichUsed[3], 0);
  // A quantity of 0 repeats the previous width with dW/dx 0.
  EXPECT_EQ(rb.Distribution[3], 0.0);
  EXPECT_EQ(rb.PoreWidths[3], rb.PoreWidths[2]);
  for (size_t i = 0; i < rb.PointCount; ++i) EXPECT_FALSE(std::isnan(rb.Distribution[i])) << i;

  // Pressures above saturation transform to 0, never to a non-number.
  CDubininReportType& r = a.Dubinin();
  EXPECT_EQ(r.RelativePressureToX(1.2, 1), 0.0);
  EXPECT_EQ(r.RelativePressureToX(1.2, 0), 0.0);
  for (double q : {1e-9, 1e-6, 0.01, 0.5, 1.0})
    for (int astakhov : {0, 1})
      EXPECT_NEAR(r.XToRelativePressure(r.RelativePressureToX(q, astakhov), astakhov), q, q * 1e-12) << q;
}

TEST(DubininReportType, AstakhovInterceptBoundedByTheDecimalExponent) {
  // log10 V = 400 - 1.5 x: every point is a finite quantity, but V0 = 10^400
  // is not a number a double holds.
  std::vector<SPoint> pts;
  for (double x = 64; x <= 100; x += 4) pts.push_back({std::pow(10.0, -std::sqrt(x)), std::pow(10.0, 400 - 1.5 * x)});
  CDubSample sample;
  CDubininReportType& own = sample.Dubinin();
  own.MethodFlags = {1, 0, 0};
  own.FixedExponent[kDUBExponent] = 2.0;
  WholeRange(own);
  EXPECT_FALSE(own.DoPlotReport(Sets({sample.MakeData(pts)}), 1));
  const SDubininResult& r = *own.GetResult(0);
  EXPECT_EQ(CountMessage(own, CDubininReportType::IDS_DA_LINE_BAD), 1);
  EXPECT_EQ(r.AstakhovIntercept, 0.0);
  EXPECT_FALSE(r.AstakhovValid);
  EXPECT_FALSE(std::isinf(r.AstakhovCapacity));
}

TEST(DubininReportType, SummaryFlagsBelongToEachInstance) {
  CDubininReportType a(static_cast<CCoordSubset*>(nullptr)), b(static_cast<CCoordSubset*>(nullptr));
  a.ReportFlags[kDUBSummary] = 1;
  a.MethodFlags = {1, 1, 1};
  const std::string withSummary = Saved(a);
  b.MethodFlags = {1, 1, 1};
  const std::string without = Saved(b);
  CDubininReportType x(static_cast<CCoordSubset*>(nullptr)), y(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(withSummary, x));
  ASSERT_TRUE(ReadRecord(without, y));  // read last: must not switch x off
  x.SetStaticOption(true);
  y.SetStaticOption(true);
  EXPECT_TRUE(x.ShowsRadushkevichSummary());
  EXPECT_TRUE(x.ShowsAstakhovSummary());
  EXPECT_FALSE(y.ShowsRadushkevichSummary());
  x.SetStaticOption(false);
  EXPECT_FALSE(x.ShowsAstakhovSummary());
}

// ---- data sets and messages ------------------------------------------------

TEST(DubininReportType, DataSetsAndFailures) {
  const std::vector<SPoint> good = CharacteristicCurve(150, SlopeFor(18, 0.33, 2), 2, LogSpaced(-4, -1.5, 10));
  {  // two points: prepared, refused by the computation
    CDubSample s;
    EXPECT_FALSE(s.Dubinin().DoPlotReport(Sets({s.MakeData({good[0], good[1]})}), 1));
    EXPECT_NE(s.Dubinin().GetResult(0), nullptr);
    EXPECT_TRUE(HasMessage(s.Dubinin(), "1011-"));
  }
  {  // one point in the sample: the run stops after the two messages
    CDubSample s;
    EXPECT_FALSE(s.Dubinin().DoPlotReport(Sets({s.MakeData({good[0]})}), 1));
    EXPECT_EQ(s.Dubinin().GetResult(0), nullptr);
    EXPECT_EQ(CountMessage(s.Dubinin(), CDubininReportType::IDS_TOO_FEW_POINTS), 1);
    EXPECT_EQ(CountMessage(s.Dubinin(), CDubininReportType::IDS_SAMPLE_FAILED), 1);
  }
  {  // one point in an overlay: that overlay fails alone
    CDubSample s, o("Overlay");
    CDubininReportType& r = s.Dubinin();
    r.MethodFlags = {1, 0, 1};
    WholeRange(r);
    WholeRange(o.Dubinin());
    EXPECT_TRUE(r.DoPlotReport(Sets({s.MakeData(good), o.MakeData({good[0]})}), 2));
    EXPECT_FALSE(r.IsDataSetFailed(0));
    EXPECT_TRUE(r.IsDataSetFailed(1));
    EXPECT_EQ(r.GetResult(1), nullptr);
    EXPECT_TRUE(r.HasFailed());
    EXPECT_EQ(r.GetOutputKind(0), kDUBPageErrors);
  }
  {  // an adsorptive without affinity coefficient: both fits refuse it
    CDubSample s;
    s.Dubinin().MethodFlags = {1, 1, 1};
    EXPECT_FALSE(s.Dubinin().DoPlotReport(Sets({s.MakeData(good, u"Kr")}), 1));
    EXPECT_EQ(CountMessage(s.Dubinin(), CDubininReportType::IDS_NO_AFFINITY), 2);
  }
  {  // CO2 has its own default coefficient
    CDubSample s;
    s.Dubinin().MethodFlags = {0, 1, 0};
    WholeRange(s.Dubinin());
    EXPECT_TRUE(s.Dubinin().DoPlotReport(Sets({s.MakeData(good, u"co2")}), 1));
    EXPECT_EQ(s.Dubinin().GetInput(0)->Beta, 0.461);
  }
  {  // exponent search with two points in range
    CDubSample s;
    s.Dubinin().MethodFlags = {1, 0, 1};
    s.Dubinin().SetFitRange(1, good[0].relative, good[1].relative);
    EXPECT_FALSE(s.Dubinin().DoPlotReport(Sets({s.MakeData(good)}), 1));
    EXPECT_EQ(CountMessage(s.Dubinin(), CDubininReportType::IDS_DA_RANGE_FEW), 1);
    EXPECT_EQ(CountMessage(s.Dubinin(), CDubininReportType::IDS_DA_LINE_BAD), 1);
  }
  {  // a Radushkevich range without points
    CDubSample s;
    s.Dubinin().MethodFlags = {0, 1, 0};
    s.Dubinin().SetFitRange(0, 0.5, 0.6);
    EXPECT_FALSE(s.Dubinin().DoPlotReport(Sets({s.MakeData(good)}), 1));
    EXPECT_TRUE(HasMessage(s.Dubinin(), "1017-"));
  }
  {  // no data sets
    CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.DoPlotReport(GADList(), 0));
    EXPECT_TRUE(HasMessage(r, "1001-"));
  }
}

// ---- settings record -------------------------------------------------------

TEST(DubininReportType, DefaultsAndRoundTrip) {
  CDubininReportType a(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(a.MethodFlags, (std::array<uint16_t, 3>{1, 0, 1}));
  EXPECT_EQ(a.ReportFlags, (std::array<uint16_t, 4>{1, 0, 0, 0}));
  EXPECT_EQ(a.RadushkevichMin, 0.0001);
  EXPECT_EQ(a.AstakhovMax, 0.05);
  EXPECT_EQ(a.Columns.kinds, (std::array<uint16_t, 6>{2, 1, 3, 4, 5, 6}));
  EXPECT_EQ(a.AdsorbateParameters.Find("N2"), 0.33);
  EXPECT_EQ(a.AdsorbateParameters.Find("Ar"), 0.267);
  EXPECT_FALSE(a.HasOutputSelected());
  EXPECT_FALSE(a.RangeCheckFails());

  a.MethodFlags = {0, 1, 0};
  a.ReportFlags = {1, 1, 1, 1};
  a.FixedExponent[kDUBExponent] = 2.5;
  a.SetFitRange(0, 1e-5, 0.1);
  a.SetFitRange(1, 2e-5, 0.2);
  a.Columns.kinds = {6, 7, 1, 2, 3, 4};
  a.IsothermPlot.SetFlag(kPlotAllDataSets, 1);
  a.GetPressureRange().Set(0.001, 0.5, 1);
  const std::string bytes = Saved(a);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 5);
  CDubininReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(bytes, b));
  EXPECT_EQ(Saved(b), bytes);
  EXPECT_EQ(b.AstakhovMin, 2e-5);
  EXPECT_EQ(b.Columns.kinds, a.Columns.kinds);
  EXPECT_TRUE(b.HasOutputSelected());

  // Any cut of the body fails and leaves the defaults; a later version is refused.
  for (size_t cut : {size_t(1), size_t(8), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
    CDubininReportType c(static_cast<CCoordSubset*>(nullptr));
    c.MethodFlags = {9, 9, 9};
    EXPECT_FALSE(ReadRecord(bytes.substr(0, cut), c)) << cut;
    EXPECT_EQ(c.MethodFlags, (std::array<uint16_t, 3>{1, 0, 1})) << cut;
  }
  std::string later = bytes;
  later[0] = 6;
  CDubininReportType d(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(ReadRecord(later, d));
}

// Every stored version, put together from the record's layout with its
// nested plot, column, adsorbate and range records: read field by field and
// written back in the current layout.
TEST(DubininReportType, EveryStoredVersionFromItsLayout) {
  using zadtest::CRecordBytes;
  zadtest::SPlotBytes distribution;
  distribution.flags[2] = 0;
  distribution.maxY = 50;
  zadtest::SPlotBytes isotherm;
  isotherm.flags[4] = 1;
  isotherm.minX = 0.001;
  zadtest::SPlotBytes resetPlot;
  const std::vector<zadtest::SAdsEntry> ads = {{u"N2", 0.33, 0}, {u"Kr", 0.37, 0}};
  struct Case {
    uint8_t version;
    double rMin, rMax, aMin, aMax;  // expected
  } cases[] = {
      {1, 7, 8, 9, 10},  // the ranges keep their values, the plot is reset
      {2, 1e-5, 0.2, 1e-5, 0.2},  // from the plot's legacy range
      {3, 3e-5, 0.3, 3e-5, 0.3},
      {4, 3e-5, 0.3, 4e-5, 0.4},
      {5, 3e-5, 0.3, 4e-5, 0.4},
  };
  for (const Case& c : cases) {
    const uint8_t v = c.version;
    SCOPED_TRACE(testing::Message() << "version " << int(v));
    CRecordBytes r;
    r.U8(v);
    if (v < 5) r.Raw(zadtest::LegacyTitlesBytes(v == 1));
    r.U16(0).U16(1).U16(0).U16(1).U16(1).U16(0).U16(1);
    r.F64(3.5);
    if (v == 1) r.F64(11).F64(12);  // discarded
    r.Raw(zadtest::PlotDataBytes(distribution));
    if (v == 2) r.U8(1).Raw(zadtest::PlotDataBodyBytes(isotherm)).F64(1e-5).F64(0.2);
    if (v >= 3) r.U8(2).Raw(zadtest::PlotDataBodyBytes(isotherm));
    if (v == 3) r.F64(3e-5).F64(0.3);
    if (v >= 4) r.F64(3e-5).F64(0.3).F64(4e-5).F64(0.4);
    r.U16(77);  // reserved
    r.U8(1);
    for (uint16_t k : {6, 5, 4, 3, 2, 1}) r.U16(k);
    r.Raw(zadtest::AdsParametersBytes(ads));
    if (v >= 3) r.Raw(zadtest::PressureRangeBytes(0.002, 0.3));

    CDubininReportType to(static_cast<CCoordSubset*>(nullptr));
    to.SetFitRange(0, 7, 8);
    to.SetFitRange(1, 9, 10);
    ASSERT_TRUE(ReadRecord(r.Get(), to));
    EXPECT_EQ(to.MethodFlags, (std::array<uint16_t, 3>{0, 1, 0}));
    EXPECT_EQ(to.ReportFlags, (std::array<uint16_t, 4>{1, 1, 0, 1}));
    EXPECT_EQ(to.FixedExponent[kDUBExponent], 3.5);
    EXPECT_EQ(to.DistributionPlot.GetFlag(2), 0);
    EXPECT_EQ(to.IsothermPlot.GetFlag(kPlotAllDataSets), v >= 2 ? 1 : 0);
    EXPECT_EQ(to.RadushkevichMin, c.rMin);
    EXPECT_EQ(to.RadushkevichMax, c.rMax);
    EXPECT_EQ(to.AstakhovMin, c.aMin);
    EXPECT_EQ(to.AstakhovMax, c.aMax);
    EXPECT_EQ(to.Columns.kinds, (std::array<uint16_t, 6>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(to.AdsorbateParameters.Find("Kr"), 0.37);
    EXPECT_EQ(to.AdsorbateParameters.Find("Ar"), 0) << "the stored table replaces the defaults";
    EXPECT_EQ(to.GetPressureRange().GetUpper(), v >= 3 ? 0.3 : 1.0);

    CRecordBytes w;
    w.U8(5).U16(0).U16(1).U16(0).U16(1).U16(1).U16(0).U16(1).F64(3.5);
    w.Raw(zadtest::PlotDataBytes(distribution));
    w.U8(2).Raw(zadtest::PlotDataBodyBytes(v >= 2 ? isotherm : resetPlot));
    w.F64(c.rMin).F64(c.rMax).F64(c.aMin).F64(c.aMax).U16(0);
    w.U8(1);
    for (uint16_t k : {6, 5, 4, 3, 2, 1}) w.U16(k);
    w.Raw(zadtest::AdsParametersBytes(ads));
    w.Raw(v >= 3 ? zadtest::PressureRangeBytes(0.002, 0.3) : zadtest::PressureRangeBytes(0, 1.0));
    EXPECT_EQ(Saved(to), w.Get());
  }
}

TEST(DubininReportType, LegacyConverter) {
  std::vector<uint8_t> block(300, 0);
  block[43] = 1;  // summary
  const float inverseBeta = 1.0f / 0.3f;
  std::memcpy(&block[232], &inverseBeta, 4);
  block[237] = 0xFF;  // -1: sign-extended
  const float exponent = 2.25f;
  std::memcpy(&block[238], &exponent, 4);
  block[242] = 1;
  const uint8_t columns[6] = {1, 2, 3, 7, 0, 5};
  std::memcpy(&block[243], columns, 6);
  block[249] = 1;
  block[269] = 1;
  const CStr kr(u"Kr");
  struct Case {
    uint8_t code;
    uint16_t astakhov, radushkevich;
  } codes[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 1}, {3, 0, 0}};
  for (const Case& c : codes) {
    block[236] = c.code;
    CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
    std::unique_ptr<COldReportConverter> conv(r.CreateOldSettingsConverter());
    conv->ConvertLayout2(nullptr, block, &kr);
    EXPECT_EQ(r.MethodFlags[kDUBAstakhov], c.astakhov) << int(c.code);
    EXPECT_EQ(r.MethodFlags[kDUBRadushkevich], c.radushkevich) << int(c.code);
    EXPECT_EQ(r.MethodFlags[kDUBFitExponent], 0xFFFF);
    EXPECT_EQ(r.FixedExponent[kDUBExponent], 2.25);
    EXPECT_EQ(r.ReportFlags, (std::array<uint16_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(r.Columns.kinds, (std::array<uint16_t, 6>{1, 2, 3, 7, 0, 5}));
    EXPECT_EQ(r.AdsorbateParameters.Find("Kr"), static_cast<double>(1.0f / inverseBeta));
    EXPECT_EQ(r.AdsorbateParameters.Find("N2"), 0.33);
  }
  // A block that ends early changes only what it holds.
  CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
  std::unique_ptr<COldReportConverter> conv(r.CreateOldSettingsConverter());
  conv->ConvertLayout2(nullptr, std::span<const uint8_t>(block.data(), 240), &kr);
  EXPECT_EQ(r.FixedExponent[kDUBExponent], 2.0);
  EXPECT_EQ(r.ReportFlags[kDUBTabular], 1);
  EXPECT_EQ(r.ReportFlags[kDUBPlot], 0);
  conv->ConvertLayout2(nullptr, std::span<const uint8_t>(), nullptr);
}

// ---- outputs, pages and columns --------------------------------------------

TEST(DubininReportType, PageCountsAndKinds) {
  struct Case {
    std::array<uint16_t, 3> method;
    std::array<uint16_t, 4> report;
    std::vector<int> kinds;
  } cases[] = {
      {{1, 0, 1}, {1, 0, 0, 0}, {1}},
      {{1, 1, 1}, {1, 1, 1, 0}, {0, 1, 2, 3, 4}},
      {{0, 1, 0}, {1, 1, 1, 0}, {0, 2}},  // no distribution without Astakhov
      {{1, 0, 0}, {0, 1, 1, 0}, {3, 4}},
      {{0, 0, 0}, {1, 1, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
    r.MethodFlags = c.method;
    r.ReportFlags = c.report;
    ASSERT_EQ(r.GetSelectedOutputCount(), c.kinds.size());
    for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(r.GetOutputKind(static_cast<uint16_t>(i)), c.kinds[i]) << i;
    EXPECT_EQ(r.GetOutputKind(static_cast<uint16_t>(c.kinds.size())), kDUBPageErrors);
  }
  // The range check: the defaults span 2.7 decades, 0.001 to 0.05 does not.
  CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(r.RangeCheckFails());
  r.SetFitRange(1, 0.001, 0.05);
  EXPECT_TRUE(r.RangeCheckFails());
}

TEST(DubininReportType, TabularColumns) {
  CDubSample sample;
  CDubininReportType& own = sample.Dubinin();
  WholeRange(own);
  const GADList run =
      Sets({sample.MakeData(CharacteristicCurve(150, SlopeFor(18, 0.33, 2), 2, LogSpaced(-5, -1.5, 12)))});
  struct Case {
    std::array<uint16_t, 6> columns;
    size_t astakhov;
    std::array<uint16_t, 6> radushkevich;  // the Radushkevich page's places
    size_t shown;
  } cases[] = {
      {{6, 7, 1, 2, 3, 4}, 6, {1, 2, 3, 4, 0, 0}, 4},
      {{1, 2, 3, 4, 5, 1}, 6, {1, 2, 3, 4, 5, 0}, 5},  // never a sixth column
      {{0, 3, 0, 5, 0, 0}, 2, {0, 3, 0, 5, 0, 0}, 2},  // empty places close up
  };
  for (const Case& c : cases) {
    CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
    r.MethodFlags = {1, 1, 0};
    r.Columns.kinds = c.columns;
    WholeRange(r);
    ASSERT_TRUE(r.DoPlotReport(run, 1));
    CReportPageData page(CStr(u"t"));
    // Both methods: Radushkevich page first, then Astakhov.
    auto* dr = dynamic_cast<CReportTableData*>(r.BuildPage(0, page, run, nullptr));
    auto* da = dynamic_cast<CReportTableData*>(r.BuildPage(1, page, run, nullptr));
    ASSERT_NE(dr, nullptr);
    ASSERT_NE(da, nullptr);
    EXPECT_EQ(da->GetColumnCount(), c.astakhov);
    EXPECT_EQ(r.RadushkevichColumns.kinds, c.radushkevich);
    ASSERT_EQ(dr->GetColumnCount(), c.shown);
    for (size_t k = 0; k < c.shown; ++k)
      EXPECT_EQ(dr->GetColumn(static_cast<uint16_t>(k))->GetData()->GetCount(), 12u) << k;
  }
}

TEST(DubininReportType, GraphPages) {
  CDubSample sample, overlay("Overlay");
  CDubininReportType& own = sample.Dubinin();
  for (CDubininReportType* r : {&own, &overlay.Dubinin()}) {
    r->MethodFlags = {1, 1, 1};
    WholeRange(*r);
  }
  const std::vector<double> p = LogSpaced(-5, -1.5, 12);
  const GADList run = Sets({sample.MakeData(CharacteristicCurve(150, SlopeFor(18, 0.33, 3), 3, p)),
                            overlay.MakeData(CharacteristicCurve(120, SlopeFor(16, 0.33, 3), 3, p))});
  own.ReportFlags = {0, 1, 1, 0};
  own.IsothermPlot.SetFlag(kPlotAutoX, 0);
  own.IsothermPlot.Corner(kPlotMinCorner).x = 5.0;
  own.IsothermPlot.Corner(kPlotMaxCorner).x = 1.0;
  own.DistributionPlot.SetFlag(kPlotAllDataSets, 1);  // overlays only on the distribution
  ASSERT_TRUE(own.HasOutputSelected());
  ASSERT_TRUE(own.DoPlotReport(run, 2));
  ASSERT_EQ(own.GetSelectedOutputCount(), 3);
  CReportPageData page(CStr(u"g"));
  auto* drGraph = dynamic_cast<CReportGraphData*>(own.BuildPage(0, page, run, nullptr));
  auto* daGraph = dynamic_cast<CReportGraphData*>(own.BuildPage(1, page, run, nullptr));
  auto* dist = dynamic_cast<CReportGraphData*>(own.BuildPage(2, page, run, nullptr));
  ASSERT_NE(drGraph, nullptr);
  ASSERT_NE(daGraph, nullptr);
  ASSERT_NE(dist, nullptr);
  EXPECT_TRUE(drGraph->GetAxis(1)->reversed);
  EXPECT_EQ(drGraph->GetAxis(1)->GetFixedMin(), 1.0);
  // An automatic axis finds both its ends (log V lies below 0).
  EXPECT_TRUE(drGraph->GetAxis(2)->IsAutoMin() && drGraph->GetAxis(2)->IsAutoMax());
  EXPECT_EQ(drGraph->GetCurves().size(), 1u);
  EXPECT_EQ(dist->GetCurves().size(), 2u);
  const CReportGraphCurve* c0 = daGraph->GetCurve(0);
  ASSERT_NE(c0->GetFitLine(), nullptr);
  EXPECT_EQ(c0->GetXData()->GetCount(), 12u);
  // The Astakhov axis names the fitted exponent.
  EXPECT_NE(daGraph->GetAxis(1)->GetTitle().GetText().ToUtf8().find("^3"), std::string::npos)
      << daGraph->GetAxis(1)->GetTitle().GetText().ToUtf8();

  // A fit that used no point: every point on the twin, no line.
  CDubSample lone;
  lone.Dubinin().MethodFlags = {0, 1, 0};
  lone.Dubinin().ReportFlags = {0, 1, 0, 0};
  lone.Dubinin().SetFitRange(0, 0.5, 0.6);
  const GADList single = Sets({lone.MakeData(CharacteristicCurve(150, SlopeFor(18, 0.33, 2), 2, p))});
  EXPECT_FALSE(lone.Dubinin().DoPlotReport(single, 1));
  CReportGraphData graph;
  lone.Dubinin().BuildEditorGraph(graph, single, 0);
  EXPECT_TRUE(graph.GetAxis(1)->IsAutoMin() && graph.GetAxis(2)->IsAutoMin());
  lone.Dubinin().FillEditorGraph(graph, single, 0);
  ASSERT_EQ(graph.GetCurves().size(), 1u);
  const CReportGraphCurve* c = graph.GetCurve(0);
  EXPECT_EQ(c->GetXData()->GetCount(), 0u);
  ASSERT_NE(c->GetTwin(), nullptr);
  EXPECT_EQ(c->GetTwin()->GetXData()->GetCount(), 12u);
  EXPECT_EQ(c->GetFitLine()->GetPolynomial().Terms().GetCount(), 0u);

  // Options listing and editor rows build without a failure.
  CReportPageData options(CStr(u"o"));
  own.ReportFlags = {1, 1, 1, 0};
  EXPECT_NE(own.AddReportTable(options, true, nullptr), nullptr);
  CReportOptionsTable rows(&options, CFormattedText(CStr()), 75, 775);
  own.AddEditorResultRows(rows, run, 1);
  EXPECT_NE(rows.GetItem(nullptr), nullptr);
}

TEST(DubininReportType, TextsExistInTheResources) {
  for (const auto& e : plat::Resources().Errors())
    EXPECT_EQ(e.find("gasads_dubinin.rc"), std::string::npos) << e;
  using R = CDubininReportType;
  for (unsigned id :
       {R::IDS_DISPLAY_NAME, R::IDS_REPORT_NAME, R::IDS_RADUSHKEVICH_RESULTS, R::IDS_ASTAKHOV_RESULTS, R::IDS_TOO_FEW_POINTS,
        R::IDS_SAMPLE_FAILED, R::IDS_DR_TOO_FEW, R::IDS_DA_RANGE_FEW, R::IDS_DA_RANGE, R::IDS_DA_LINE_BAD,
        R::IDS_NO_AFFINITY, R::IDS_PAGE_DR_TABLE, R::IDS_PAGE_DA_TABLE, R::IDS_PAGE_DR_GRAPH, R::IDS_PAGE_DA_GRAPH,
        R::IDS_PAGE_DISTRIBUTION, R::IDS_PAGE_ERRORS, R::IDS_AXIS_X, R::IDS_AXIS_Y, R::IDS_AXIS_WIDTH,
        R::IDS_AXIS_DERIVATIVE, R::IDS_OPT_COLUMNS, R::IDS_OPT_X_POWER_ALT, R::IDS_CHECK, R::IDS_CHECK_PASSED,
        R::IDS_CHECK_NARROW, R::IDS_CHECK_NARROW_NOTE, R::IDS_KJ_PER_MOL, R::IDS_LIQUID_VOLUME, R::IDS_NM2,
        R::IDS_NO_RESULT, R::IDS_NOT_COMPUTED})
    EXPECT_TRUE(plat::Resources().HasString(id)) << id;
  for (unsigned id = 5635; id <= 5642; ++id) EXPECT_TRUE(plat::Resources().HasString(id)) << id;
  for (unsigned id = 5680; id <= 5688; ++id) EXPECT_TRUE(plat::Resources().HasString(id)) << id;
  for (unsigned id = 5735; id <= 5743; ++id)
    if (id != 5738 && id != 5739) { EXPECT_TRUE(plat::Resources().HasString(id)) << id; }
}

TEST(DubininReportType, ReflectionWalksTheSettings) {
  CDubininReportType r(static_cast<CCoordSubset*>(nullptr));
  r.Columns.kinds[5] = 7;
  const NMeta::SMeta m = NMeta::Walk(r);
  ASSERT_EQ(m.members.size(), 12u);
  EXPECT_EQ(m.members[0].members.size(), 3u);  // method flags
  EXPECT_EQ(m.members[1].members.size(), 4u);  // report flags
  const NMeta::SMeta& columns = m.members[9];
  ASSERT_EQ(columns.members.size(), 1u);
  ASSERT_EQ(columns.members[0].members.size(), 6u);
  EXPECT_EQ(columns.members[0].members[5].text, CStr(8821u));
  // The affinity coefficients: the eight rows under one member, the
  // defaults first.
  EXPECT_EQ(m.members[10].label, CStr(3468u));
  ASSERT_EQ(m.members[10].members.size(), 1u);
  ASSERT_EQ(m.members[10].members[0].members.size(), 16u);
  EXPECT_EQ(m.members[10].members[0].members[4].value, CStr(u"CO2"));
  EXPECT_EQ(m.members[10].members[0].members[5].value, CStr(u"0.461"));
  EXPECT_EQ(m.members[11].members.size(), NMeta::Walk(r.GetPressureRange()).members.size());
}
