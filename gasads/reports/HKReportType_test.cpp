#include "gasads/reports/HKReportType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/MPReportTestSupport.h"
#include "gasads/reports/OldHKReportConverter.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/GasAdsRecordBytes.h"

using microtest::CMicroSample;
using microtest::Sets;
using microtest::SharedIsotherm;
using microtest::SPoint;
using zad::WriteLE;

namespace {

constexpr int kCarbonGraphiteHK = 3;

bool HasMessage(const CReport& r, unsigned id) {
  const CStr text(id);
  const auto& m = r.GetMessages();
  return std::find(m.begin(), m.end(), text) != m.end();
}

size_t CountMessage(const CReport& r, const CStr& text) {
  const auto& m = r.GetMessages();
  return static_cast<size_t>(std::count(m.begin(), m.end(), text));
}

// The width (Å) of the largest dV/dw of a calculation.
double PeakWidth(const CHKCalc& c) {
  CNumVector<double> w, d;
  c.GetPoreWidths(w);
  c.GetDerivative(d);
  uint32_t best = 0;
  for (uint32_t i = 1; i < d.GetCount(); ++i)
    if (d[i] > d[best]) best = i;
  return w[best];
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

size_t RowCount(const CReportTableData* t) {
  return t && t->GetColumnCount() ? t->GetColumn(0)->GetData()->GetCount() : 0;
}

}  // namespace

// ---- computation on the shared isotherms -----------------------------------

TEST(HKReportType, SlitPeaksOfTheSharedMicroporousIsotherms) {
  struct Case {
    const char* file;
    double peak;  // Å
  } cases[] = {{"Takeda5A_N2_77.355.csv", 6.0}, {"UiO-66Zr_N2_77.355.csv", 7.0}};
  for (const Case& c : cases) {
    CMicroSample sample(c.file);
    sample.HK().physParams->Select(kCarbonGraphiteHK);
    auto data = sample.MakeData(SharedIsotherm(c.file));
    CHKReportType report(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1)) << c.file;
    const CHKCalc& calc = report.GetCalc(0);
    EXPECT_EQ(calc.GetStatus(), CHKCalc::Done) << c.file;
    EXPECT_NEAR(PeakWidth(calc), c.peak, c.peak * 0.05) << c.file;
    // The points used are those of 1e-9 to 0.18, and the absolute pressures
    // of the table belong to the same points.
    const CHKReportType::SRun& run = report.GetRun(0);
    ASSERT_EQ(report.GetAbsolutePressures().size(), run.input.relativePressures.GetCount());
    for (uint32_t i = 0; i < run.input.relativePressures.GetCount(); ++i) {
      EXPECT_LE(run.input.relativePressures[i], 0.18);
      EXPECT_NEAR(report.GetAbsolutePressures()[i],
                  run.input.relativePressures[i] * microtest::kP0Bar * microtest::kMmHgPerBar, 1e-6);
    }
    EXPECT_GT(report.GetPoreVolume(), 0.1);
    EXPECT_GT(report.GetPoreWidth(), 3.0);
  }
}

TEST(HKReportType, ModelOverlaysMakeOneExtraCalculationEach) {
  CMicroSample sample;
  CHKReportType& own = sample.HK();
  own.physParams->Select(kCarbonGraphiteHK);
  own.chengYang = 1;
  auto data = sample.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  report.plots[HKPlot1].overlay = HKOverlayCylinderModel;
  report.plots[HKPlot2].overlay = HKOverlaySphereModel;
  ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1));
  EXPECT_EQ(report.GetExtraCalculationCount(), 2);
  EXPECT_EQ(report.GetModelRun(CHKCalc::Slit), nullptr);
  ASSERT_NE(report.GetModelRun(CHKCalc::Cylinder), nullptr);
  ASSERT_NE(report.GetModelRun(CHKCalc::Sphere), nullptr);
  EXPECT_EQ(report.GetModelRun(CHKCalc::Cylinder)->input.geometry, CHKCalc::Cylinder);
  EXPECT_EQ(report.GetModelRun(CHKCalc::Sphere)->input.geometry, CHKCalc::Sphere);
  EXPECT_EQ(report.GetModelRun(CHKCalc::Sphere)->input.chengYang, 1);
  // A cylinder is wider than a slit of the same potential.
  EXPECT_GT(PeakWidth(report.GetModelRun(CHKCalc::Cylinder)->calc), PeakWidth(report.GetCalc(0)));

  // Without model overlays no extra calculation is made.
  report.plots[HKPlot1].overlay = HKOverlayNone;
  report.plots[HKPlot2].overlay = HKOverlaySamples;
  ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1));
  EXPECT_EQ(report.GetExtraCalculationCount(), 0);
}

TEST(HKReportType, FailuresOfSampleAndOverlays) {
  CMicroSample sample("one");
  CMicroSample other("other");
  auto good = other.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  // A single point inside 1e-9 .. 0.18: status 4, message, and false.
  auto lonely = sample.MakeData({{1e-4, 50}, {0.5, 200}});
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(report.DoPlotReport(Sets({lonely, good}), 2));
  EXPECT_EQ(report.GetCalc(0).GetStatus(), CHKCalc::TooFewPoints);
  EXPECT_TRUE(HasMessage(report, CHKReportType::IDS_TOO_FEW_POINTS));
  EXPECT_TRUE(report.IsDataSetFailed(0));

  // An overlay whose sample has no Horvath-Kawazoe options fails alone.
  class CNoOptions : public CMicroSample {
   public:
    CNoOptions() : CMicroSample("bare") { bare_.SetOwnsItems(1); }
    CReportOptionsBase* GetReportOptions() const override { return nullptr; }
    CReportListBase bare_;
  } bare;
  auto orphan = bare.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  report.ClearMessages();
  EXPECT_TRUE(report.DoPlotReport(Sets({good, orphan}), 2));
  EXPECT_EQ(report.GetCalc(0).GetStatus(), CHKCalc::Done);
  EXPECT_EQ(report.GetCalc(1).GetStatus(), CHKCalc::TooFewPoints);
  EXPECT_FALSE(report.IsDataSetFailed(0));
  EXPECT_TRUE(report.IsDataSetFailed(1));
  EXPECT_TRUE(report.HasMessagesPage());

  // A zero analysis temperature.
  auto cold = other.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"), 0.0);
  EXPECT_FALSE(report.DoPlotReport(Sets({cold}), 1));
  EXPECT_TRUE(HasMessage(report, CHKReportType::IDS_ZERO_TEMPERATURE));

  // Nothing to compute.
  report.ClearMessages();
  EXPECT_FALSE(report.DoPlotReport(GADList(), 0));
  EXPECT_TRUE(report.HasMessages());
}

TEST(HKReportType, AGivenUpWidthSearchLeavesTheDataSetOut) {
  CMicroSample sample;
  CHKReportType& own = sample.HK();
  own.physParams->Select(kCarbonGraphiteHK);
  own.GetPressureRange().Set(0, 1, 1);
  own.ipChoice = EHK_IPEntered;
  const SHKParameters carbon = own.physParams->GetParameter(-1)->Params;
  const SHKParameters nitrogen = own.physParams->GetByName(CStr(u"N2"))->Params;
  own.enteredIP = 10 * HKInteractionParameter(carbon, nitrogen);
  auto data = sample.MakeData({{0.9999998, 1}, {0.9999998, 2}});
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(report.DoPlotReport(Sets({data}), 1));
  EXPECT_EQ(report.GetCalc(0).GetStatus(), CHKCalc::SearchAborted);
  EXPECT_TRUE(report.IsDataSetFailed(0));
  EXPECT_TRUE(HasMessage(report, CHKReportType::IDS_SEARCH_ABORTED));
  // Its distribution is one point that is not a number, under "hk".
  SReportResults results(CStr(u"hk"));
  report.GetResultValues(results, 0);
  ASSERT_EQ(results.x.size(), 1u);
  EXPECT_TRUE(std::isnan(results.x[0]));
  EXPECT_EQ(results.name, CStr(u"hk"));
}

TEST(HKReportType, HeadingsAreAnnouncedOnce) {
  CMicroSample sample;
  auto data = sample.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1));
  ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1));
  const CStr heading(static_cast<unsigned>(CHKReportType::IDS_SAMPLE_NOTE));
  EXPECT_EQ(CountMessage(report, heading), 1u);
  // A failing sample repeats it with its error.
  auto lonely = sample.MakeData({{1e-4, 50}});
  EXPECT_FALSE(report.DoPlotReport(Sets({lonely}), 1));
  EXPECT_EQ(CountMessage(report, heading), 2u);
}

TEST(HKReportType, IncrementalDistributionAndCheck) {
  // The cumulative volumes 0.01, 0.03, 0.06 at 4, 5, 6 Å.
  CHKCalc::SInput in;
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  CMicroSample sample;
  auto data = sample.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1));
  SReportResults results{CStr(u"hk")};
  report.GetResultValues(results, 0);
  EXPECT_EQ(results.name, CStr(u"hk"));
  EXPECT_EQ(results.description, CStr(u"incremental distribution"));
  const CHKCalc& c = report.GetCalc(0);
  CNumVector<double> w, v;
  c.GetPoreWidths(w);
  c.GetCumulativeVolumes(v);
  ASSERT_EQ(results.x.size(), w.GetCount());
  ASSERT_EQ(results.y.size(), w.GetCount());
  double sum = 0;
  for (double y : results.y) sum += y;
  EXPECT_NEAR(sum, v[v.GetCount() - 1], 1e-12);
  EXPECT_DOUBLE_EQ(results.y[0], v[0]);
  // Past the 26 data sets nothing is touched.
  SReportResults untouched(CStr(u"x"));
  report.GetResultValues(untouched, 26);
  EXPECT_EQ(untouched.name, CStr(u"x"));
  EXPECT_TRUE(untouched.x.empty());
  // A data set that was not computed is one point that is not a number.
  SReportResults missing(CStr(u"hk"));
  report.GetResultValues(missing, 3);
  ASSERT_EQ(missing.x.size(), 1u);
  EXPECT_TRUE(std::isnan(missing.x[0]) && std::isnan(missing.y[0]));

  // The check flags a sample that reaches P/P0 0.1, exactly 0.1 included.
  CMicroSample low, edge;
  EXPECT_FALSE(report.RunChecks(Sets({low.MakeData({{1e-5, 10}, {0.05, 20}})})));
  EXPECT_TRUE(report.RunChecks(Sets({edge.MakeData({{1e-5, 10}, {0.1, 20}})})));
  EXPECT_FALSE(report.RunChecks(GADList()));
}

// ---- record ----------------------------------------------------------------

TEST(HKReportType, RecordRoundTripAndDefaults) {
  CHKReportType a(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(a.GetPressureRange().GetLower(), 1e-9);
  EXPECT_EQ(a.GetPressureRange().GetUpper(), 0.18);
  EXPECT_EQ(a.plots[HKPlot1].quantity, HKOverlayCumulative);
  EXPECT_EQ(a.plots[HKPlot2].quantity, HKOverlayDifferential);
  EXPECT_EQ((std::array<uint16_t, 6>{2, 1, 3, 4, 5, 6}), a.columns.kinds);
  a.reportFlags = {0, 1, 0, 1};
  a.ipChoice = EHK_IPEntered;
  a.enteredIP = 2.5e-43;
  a.poreModel = CHKCalc::Sphere;
  a.chengYang = 1;
  a.smoothed = 1;
  a.physParams->Select(4);
  a.columns.kinds = {6, 5, 4, 3, 2, 1};
  a.plots[HKPlot2].overlay = -1;
  a.plots[HKPlot2].quantity = 5;
  a.GetPressureRange().Set(1e-7, 0.1, 1);
  const std::string bytes = Saved(a);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 6);
  CHKReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(bytes, b));
  EXPECT_EQ(b.reportFlags, a.reportFlags);
  EXPECT_EQ(b.ipChoice, EHK_IPEntered);
  EXPECT_EQ(b.enteredIP, 2.5e-43);
  EXPECT_EQ(b.poreModel, CHKCalc::Sphere);
  EXPECT_EQ(b.chengYang, 1);
  EXPECT_EQ(b.smoothed, 1);
  EXPECT_EQ(b.physParams->SelectedAdsorbent, 4);
  EXPECT_EQ(b.columns.kinds, a.columns.kinds);
  EXPECT_EQ(b.plots[HKPlot2].overlay, -1);
  EXPECT_EQ(b.plots[HKPlot2].quantity, 5);
  EXPECT_EQ(b.GetPressureRange().GetLower(), 1e-7);
  EXPECT_TRUE(b.GetRecordSummaryFlag());
  EXPECT_EQ(Saved(b), bytes);
}

// Every stored version, put together from the record's layout with its
// nested parameter sets, columns, plots and range: read field by field and
// written back in the current layout.
TEST(HKReportType, EveryStoredVersionFromItsLayout) {
  using zadtest::CRecordBytes;
  const std::vector<zadtest::SPhysBytes> adsorbents = {{u"Silica", {3.1, 2.6, 1.2e15, 2e-24, 1.1e-29}},
                                                       {u"Titania", {3.2, 2.7, 1.3e15, 2.1e-24, 1.2e-29}}};
  const std::vector<zadtest::SPhysBytes> adsorbates = {{u"Ar", {2.95, 2.53, 7.608e14, 1.63e-24, 3.22e-29}},
                                                       {u"Kr", {3.6, 3.1, 6e14, 2.5e-24, 4e-29}}};
  const std::string physical = zadtest::PhysicalParamsBytes(u"Kr", 1, adsorbents, adsorbates);
  const std::string columns = zadtest::ColumnArrayBytes({6, 5, 4, 3, 2, 1});
  zadtest::SPlotBytes plot;
  plot.flags[2] = 0;
  plot.maxX = 20;
  struct Case {
    uint8_t version;
    int32_t q1, q2;        // stored plotted quantities
    uint16_t old1, old2;   // versions 3 and 4: the old quantity block
    int32_t wantQ1, wantQ2;
    bool range;            // the range is stored
    uint16_t smoothed;     // after reading; 7 when the flag is not stored
  } cases[] = {
      {2, 2, 3, 0, 0, 2, 3, false, 7},  // no range: reset to 0..1; the flag kept
      {3, 2, 3, 2, 7, 3, 2, true, 7},   // old block: 2 -> 3, 7 -> 2
      {4, 2, 3, 1, 2, 2, 3, true, 1},   // old block and the smoothing flag
      {5, 5, 9, 0, 0, 5, 3, true, 1},   // a stored 9 is clamped, 5 stays
      {6, 4, 1, 0, 0, 4, 3, true, 1},
  };
  for (const Case& c : cases) {
    const uint8_t v = c.version;
    SCOPED_TRACE(testing::Message() << "version " << int(v));
    CRecordBytes r;
    r.U8(v);
    if (v < 6) r.Raw(zadtest::LegacyTitlesBytes(v == 2));
    r.U16(1).U16(0).U16(1).U16(1).U16(0x5A5A);  // selections, then the unused word
    r.U16(EHK_IPEntered).F64(2.5e-43).U16(CHKCalc::Cylinder).U16(1);
    r.Raw(physical).Raw(columns);
    r.Raw(zadtest::OverlayPlotBytes(plot, -1, c.q1)).Raw(zadtest::OverlayPlotBytes(plot, 1, c.q2));
    if (v == 3 || v == 4) r.U16(0).U16(c.old1).U16(c.old2).U16(0);
    if (c.range) r.Raw(zadtest::PressureRangeBytes(1e-6, 0.1));
    if (v >= 4) r.U16(1);

    CHKReportType to(static_cast<CCoordSubset*>(nullptr));
    to.smoothed = 7;
    ASSERT_TRUE(ReadRecord(r.Get(), to));
    EXPECT_EQ(to.reportFlags, (std::array<uint16_t, 4>{1, 0, 1, 1}));
    EXPECT_TRUE(to.GetRecordSummaryFlag());
    EXPECT_EQ(to.ipChoice, EHK_IPEntered);
    EXPECT_EQ(to.enteredIP, 2.5e-43);
    EXPECT_EQ(to.poreModel, CHKCalc::Cylinder);
    EXPECT_EQ(to.chengYang, 1);
    EXPECT_EQ(to.physParams->SelectedAdsorbent, 1);
    EXPECT_EQ(to.physParams->AdsorbateName, CStr(u"Kr"));
    EXPECT_EQ(to.physParams->GetParameter(-1)->Name, CStr(u"Titania"));
    EXPECT_EQ(to.physParams->GetByName(CStr(u"Kr"))->Params.diameter, 3.6);
    EXPECT_EQ(to.columns.kinds, (std::array<uint16_t, 6>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(to.plots[0].overlay, -1);
    EXPECT_EQ(to.plots[1].overlay, 1);
    EXPECT_EQ(to.plots[0].GetFlag(2), 0);
    EXPECT_EQ(to.plots[0].quantity, c.wantQ1);
    EXPECT_EQ(to.plots[1].quantity, c.wantQ2);
    EXPECT_EQ(to.GetPressureRange().GetLower(), c.range ? 1e-6 : 0);
    EXPECT_EQ(to.GetPressureRange().GetUpper(), c.range ? 0.1 : 1.0);
    EXPECT_EQ(to.smoothed, c.smoothed);

    CRecordBytes w;
    w.U8(6).U16(1).U16(0).U16(1).U16(1).U16(0);
    w.U16(EHK_IPEntered).F64(2.5e-43).U16(CHKCalc::Cylinder).U16(1);
    w.Raw(physical).Raw(columns);
    w.Raw(zadtest::OverlayPlotBytes(plot, -1, c.wantQ1)).Raw(zadtest::OverlayPlotBytes(plot, 1, c.wantQ2));
    w.Raw(c.range ? zadtest::PressureRangeBytes(1e-6, 0.1) : zadtest::PressureRangeBytes(0, 1.0));
    w.U16(c.smoothed);
    EXPECT_EQ(Saved(to), w.Get());
  }
}

// Version 1: the old diameters and interaction parameter, the adsorbate
// table of the older layout; the adsorbates it names take its values.
TEST(HKReportType, VersionOneRecord) {
  zadtest::CRecordBytes r;
  r.U8(1).Raw(zadtest::LegacyTitlesBytes(true));
  r.F64(2.9).F64(2.5).F64(3.49);
  r.U16(1).U16(1).U16(0).U16(0).U16(0);
  r.Raw(zadtest::ColumnArrayBytes({2, 1, 3, 4, 5, 6}));
  // No adsorbate row is named "Xe": it is not added.
  r.Raw(zadtest::AdsParametersBytes({{u"Ar", 3.1, 2.7}, {u"Xe", 4.0, 3.5}}));
  zadtest::SPlotBytes plot;
  r.Raw(zadtest::OverlayPlotBytes(plot, 0, 2)).Raw(zadtest::OverlayPlotBytes(plot, 0, 3));
  CHKReportType to(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(r.Get(), to));
  EXPECT_EQ(to.ipChoice, EHK_IPEntered);
  EXPECT_DOUBLE_EQ(to.enteredIP, 3.49e-43);
  EXPECT_EQ(to.poreModel, CHKCalc::Slit);
  EXPECT_EQ(to.reportFlags, (std::array<uint16_t, 4>{1, 1, 0, 0}));
  EXPECT_EQ(to.physParams->SelectedAdsorbent, 5);
  EXPECT_EQ(to.physParams->GetParameter(-1)->Params.diameter, 2.9);
  EXPECT_EQ(to.physParams->GetParameter(-1)->Params.zeroDistance, 2.5);
  const CPhysParameter* ar = to.physParams->GetByName(CStr(u"Ar"));
  EXPECT_EQ(ar->Params.diameter, 3.1);
  EXPECT_EQ(ar->Params.zeroDistance, 2.7);
  EXPECT_LT(to.physParams->FindByName(CStr(u"Xe")), 0);
  EXPECT_EQ(to.GetPressureRange().GetUpper(), 1.0);
  EXPECT_EQ(static_cast<uint8_t>(Saved(to)[0]), 6);
}

TEST(HKReportType, TruncatedBodiesFail) {
  CHKReportType from(static_cast<CCoordSubset*>(nullptr));
  from.plots[0].quantity = 3;
  const std::string bytes = Saved(from);
  for (size_t cut : {size_t{5}, size_t{30}, bytes.size() / 2, bytes.size() - 1}) {
    CHKReportType to(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(ReadRecord(bytes.substr(0, cut), to)) << cut;
    EXPECT_GE(to.plots[0].quantity, 2);
    EXPECT_LE(to.plots[0].quantity, 7);
  }
}

TEST(HKReportType, SummaryFlagsBelongToTheInstance) {
  CHKReportType on(static_cast<CCoordSubset*>(nullptr)), off(static_cast<CCoordSubset*>(nullptr));
  on.reportFlags[HKReportSummary] = 1;
  CHKReportType a(static_cast<CCoordSubset*>(nullptr)), b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(Saved(on), a));
  ASSERT_TRUE(ReadRecord(Saved(off), b));
  a.SetStaticOption(true);
  b.SetStaticOption(true);
  // The record read last does not decide the first one's summary.
  EXPECT_TRUE(a.ShowsSummaryValues());
  EXPECT_FALSE(b.ShowsSummaryValues());
}

TEST(HKReportType, LegacyConverter) {
  std::vector<uint8_t> block(223, 0);
  auto f32 = [&](size_t at, float v) { std::memcpy(block.data() + at, &v, 4); };
  block[43] = 1;
  f32(156, 3.3f);
  f32(160, 2.9f);
  f32(164, 3.1f);
  f32(168, 2.7f);
  f32(172, 2.0f);
  block[176] = 1;
  for (int k = 0; k < 6; ++k) block[177 + k] = static_cast<uint8_t>(k + 1);
  block[183] = 0;
  f32(183 + 4, 4.0f);
  f32(183 + 8, 20.0f);
  block[203] = 1;
  CHKReportType r(static_cast<CCoordSubset*>(nullptr));
  std::unique_ptr<COldReportConverter> conv(r.CreateOldSettingsConverter());
  const CStr kr(u"Kr");
  conv->ConvertLayout2(nullptr, block, &kr);
  EXPECT_EQ(r.reportFlags, (std::array<uint16_t, 4>{1, 0, 1, 1}));
  EXPECT_EQ(r.columns.kinds, (std::array<uint16_t, 6>{2, 1, 3, 4, 5, 6}));
  EXPECT_EQ(r.ipChoice, EHK_IPEntered);
  EXPECT_NEAR(r.enteredIP, 2.0e-43, 1e-50);
  EXPECT_EQ(r.physParams->SelectedAdsorbent, 5);
  EXPECT_NEAR(r.physParams->GetParameter(-1)->Params.diameter, 3.1, 1e-6);
  const int row = r.physParams->FindByName(kr);
  ASSERT_GE(row, 0);
  EXPECT_NEAR(r.physParams->GetAt(static_cast<uint16_t>(row))->Params.diameter, 3.3, 1e-6);
  EXPECT_EQ(r.plots[0].GetFlag(kPlotAutoX), 0);
  EXPECT_NEAR(r.plots[0].GetCorner(kPlotMaxCorner).x, 20.0, 1e-6);
  EXPECT_EQ(r.plots[0].quantity, HKOverlayCumulative);

  // A known adsorptive keeps its row; a short block changes only what it holds.
  CHKReportType s(static_cast<CCoordSubset*>(nullptr));
  const double n2 = s.physParams->GetByName(CStr(u"N2"))->Params.diameter;
  const CStr nitrogen(u"N2");
  std::unique_ptr<COldReportConverter> c2(s.CreateOldSettingsConverter());
  c2->ConvertLayout2(nullptr, std::span<const uint8_t>(block.data(), 170), &nitrogen);
  EXPECT_EQ(s.physParams->GetByName(nitrogen)->Params.diameter, n2);
  EXPECT_EQ(s.enteredIP, 3.49e-43);
  EXPECT_EQ(s.reportFlags, (std::array<uint16_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(s.columns.kinds, (std::array<uint16_t, 6>{2, 1, 3, 4, 5, 6}));
  c2->ConvertLayout2(nullptr, std::span<const uint8_t>(), nullptr);
}

// ---- pages -----------------------------------------------------------------

TEST(HKReportType, PageListsAndTitles) {
  struct Case {
    std::array<uint16_t, 4> flags;
    int32_t q1, q2;
    bool warning;
    std::vector<CStr> titles;
  };
  const CStr tab(5870u), cum(5920u), diff(5921u), messages = CStr(5791u) + CStr(3070u);
  const Case cases[] = {
      {{1, 1, 1, 0}, 2, 3, false, {tab, cum, diff}},
      {{0, 1, 1, 0}, 2, 3, true, {messages, cum, diff}},
      {{0, 1, 1, 0}, 2, 2, false, {cum, cum + CStr(u" 2")}},
      {{1, 0, 0, 0}, 2, 3, true, {messages, tab}},
      {{0, 0, 0, 0}, 2, 3, false, {}},
  };
  for (const Case& c : cases) {
    CMicroSample sample;
    sample.HK().chengYang = c.warning ? 1 : 0;  // the fit of these points is too short: status 1
    auto data = c.warning ? sample.MakeData({{1e-5, 50}, {1e-4, 80}, {1e-3, 100}})
                          : sample.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
    CHKReportType report(static_cast<CCoordSubset*>(nullptr));
    report.reportFlags = c.flags;
    report.plots[0].quantity = c.q1;
    report.plots[1].quantity = c.q2;
    ASSERT_TRUE(report.DoPlotReport(Sets({data}), 1));
    ASSERT_EQ(report.GetSelectedOutputCount(), c.titles.size());
    for (uint16_t p = 0; p < c.titles.size(); ++p) EXPECT_EQ(report.GetPageTitle(p), c.titles[p]) << p;
  }
}

TEST(HKReportType, TabularAndGraphPages) {
  CMicroSample sample;
  sample.HK().physParams->Select(kCarbonGraphiteHK);
  auto data = sample.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  report.plots[0].overlay = HKOverlayDifferential;
  report.plots[1].SetFlag(kPlotAutoX, 0);
  report.plots[1].Corner(kPlotMinCorner).x = 20;
  report.plots[1].Corner(kPlotMaxCorner).x = 5;
  report.plots[1].overlay = HKOverlaySlitModel;
  const GADList run = Sets({data});
  ASSERT_TRUE(report.DoPlotReport(run, 1));
  ASSERT_EQ(report.GetSelectedOutputCount(), 3);
  CReportPageData page(CStr(u"page"));
  CReportDataItemBase* table = report.BuildPage(0, page, run, nullptr);
  auto* data6 = dynamic_cast<CReportTableData*>(table);
  ASSERT_NE(data6, nullptr);
  EXPECT_EQ(RowCount(data6), report.GetRun(0).input.relativePressures.GetCount());

  CReportPageData graphPage(CStr(u"graphPage"));
  auto* cumulative = dynamic_cast<CReportGraphData*>(report.BuildPage(1, graphPage, run, nullptr));
  ASSERT_NE(cumulative, nullptr);
  ASSERT_TRUE(cumulative->HasAxis(3));  // the differential on its own axis
  ASSERT_EQ(cumulative->GetCurves().size(), 2u);
  EXPECT_EQ(cumulative->GetCurve(1)->GetYAxis(), 3);
  EXPECT_FALSE(cumulative->GetCurve(1)->HasNoPoints(false));

  CReportPageData second(CStr(u"second"));
  auto* diff = dynamic_cast<CReportGraphData*>(report.BuildPage(2, second, run, nullptr));
  ASSERT_NE(diff, nullptr);
  EXPECT_TRUE(diff->GetAxis(1)->reversed);
  EXPECT_EQ(diff->GetAxis(1)->GetFixedMin(), 5);
  EXPECT_EQ(diff->GetAxis(1)->GetFixedMax(), 20);
  ASSERT_EQ(diff->GetCurves().size(), 2u);  // the slit model's curve
  EXPECT_FALSE(diff->GetCurve(1)->HasNoPoints(false));

  // A column code the program does not know ends the page after its first
  // table; one column holding fewer values bounds every row.
  report.columns.kinds[3] = 9;
  CReportPageData bad(CStr(u"bad"));
  auto* first = dynamic_cast<CReportTableData*>(report.BuildPage(0, bad, run, nullptr));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(RowCount(first), 1u);
}

TEST(HKReportType, OptionsListingAndYUnits) {
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  report.ipChoice = EHK_IPEntered;
  report.plots[1].quantity = 5;
  CReportPageData page(CStr(u"page"));
  ASSERT_NE(report.AddReportTable(page, true, nullptr), nullptr);
  EXPECT_EQ(CHKReportType::GetYUnits(report.plots[0]), UT_VolumeSpecific());
  EXPECT_EQ(CHKReportType::GetYUnits(report.plots[1]), UT_InvalidUnits());
  report.plots[1].quantity = 3;
  EXPECT_EQ(CHKReportType::GetYUnits(report.plots[1]), UT_DifferentialVolume());
}

TEST(HKReportType, ReflectionWalksEverySetting) {
  CHKReportType r(static_cast<CCoordSubset*>(nullptr));
  r.poreModel = CHKCalc::Cylinder;
  r.plots[HKPlot2].overlay = 42;  // a value the enumeration does not know
  const NMeta::SMeta m = NMeta::Walk(r);
  ASSERT_EQ(m.members.size(), 10u);
  EXPECT_EQ(m.members[3].text, CStr(3624u));
  EXPECT_EQ(m.members[0].members.size(), 4u);  // one record per report selection
  const NMeta::SMeta& plots = m.members[7];
  ASSERT_EQ(plots.members.size(), 2u);
  const NMeta::SMeta& second = plots.members[1];
  ASSERT_GE(second.members.size(), 2u);
  EXPECT_EQ(second.members.back().text, CStr(10400u));
  EXPECT_EQ(m.members[5].members.size(), 4u);  // adsorbate name, selected adsorbent, both tables
  EXPECT_EQ(m.members[8].members.size(), NMeta::Walk(r.GetPressureRange()).members.size());
}

// The parameter record shows the adsorbate, the selection and both tables
// of sets (eight numbered rows of six members each), with labels such as
// "Name (Adsorbate)"; a set's second value reads "8812 (3527)".
TEST(HKReportType, ReflectionShowsBothParameterTables) {
  using NMeta::SMemberLabel;
  auto paren = [](unsigned short a, unsigned short b) {
    return NMeta::ParenLabel(SMemberLabel(a), SMemberLabel(b))();
  };
  CHKPhysicalParams p;
  p.Reset();
  p.Select(4);
  const NMeta::SMeta m = NMeta::Walk(p);
  ASSERT_EQ(4u, m.members.size());
  EXPECT_EQ(paren(3464, 3468), m.members[0].label);
  EXPECT_EQ(paren(3632, 3468), m.members[1].label);
  EXPECT_EQ(CStr(u"4"), m.members[1].value);
  EXPECT_EQ(CStr(3634u), m.members[2].label);
  EXPECT_EQ(CStr(3468u), m.members[3].label);
  for (int t = 2; t <= 3; ++t) {
    const NMeta::SMeta& table = m.members[t];
    ASSERT_EQ(8u, table.members.size()) << t;
    for (size_t i = 0; i < 8; ++i) {
      const NMeta::SMeta& row = table.members[i];
      EXPECT_EQ(CStr(std::to_string(i + 1).c_str()), row.label) << t << " " << i;
      ASSERT_EQ(6u, row.members.size());
      EXPECT_EQ(paren(8812, 3527), row.members[2].label);
    }
  }
  const CPhysParameterTable& adsorbents = p.Adsorbents;
  EXPECT_EQ(adsorbents[0].Name, m.members[2].members[0].members[0].value);
}

// The interactive graph: each y axis in its series' colour, title and
// labels alike.
TEST(HKReportType, EditorGraphAxesTakeTheirSeriesColours) {
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  CReportGraphData graph;
  report.BuildEditorGraph(graph, GADList());
  const CReportGraphAxis* y = graph.GetAxis(2);
  const CReportGraphAxis* y2 = graph.GetAxis(3);
  ASSERT_TRUE(y && y2);
  EXPECT_EQ(y->titleColour, static_cast<uint32_t>(GetSeriesColor(0)));
  EXPECT_EQ(y->labelColour, static_cast<uint32_t>(GetSeriesColor(0)));
  EXPECT_EQ(y2->titleColour, static_cast<uint32_t>(GetSeriesColor(1)));
  EXPECT_EQ(y2->labelColour, static_cast<uint32_t>(GetSeriesColor(1)));
  EXPECT_NE(GetSeriesColor(0), GetSeriesColor(1));
}

// Points below the pressure of the narrowest pore the model has get no
// width: the graphs leave them out instead of drawing them at width 0.
TEST(HKReportType, PointsWithoutAWidthAreNotDrawnAtZero) {
  CMicroSample sample;
  sample.HK().physParams->Select(5);  // a set whose narrowest slit lies above the first points
  auto data = sample.MakeData(SharedIsotherm("Takeda5A_N2_77.355.csv"));
  CHKReportType& report = sample.HK();
  const GADList run = Sets({data});
  ASSERT_TRUE(report.DoPlotReport(run, 1));
  CNumVector<double> widths;
  report.GetCalc(0).GetPoreWidths(widths);
  size_t unsolved = 0;
  for (uint32_t i = 0; i < widths.GetCount(); ++i) unsolved += widths[i] == 0 ? 1 : 0;
  ASSERT_GT(unsolved, 0u);
  for (uint16_t p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    CReportPageData page(CStr(u"graph"));
    auto* graph = dynamic_cast<CReportGraphData*>(report.BuildPage(p, page, run, nullptr));
    ASSERT_NE(graph, nullptr);
    const std::vector<double>& drawn = graph->GetCurve(0)->GetXData()->GetNumbers();
    EXPECT_EQ(drawn.size(), widths.GetCount() - unsolved);
    for (double w : drawn) EXPECT_NE(w, 0);
  }
}
