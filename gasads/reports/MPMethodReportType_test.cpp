#include "gasads/reports/MPMethodReportType.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/reports/MPReportTestSupport.h"
#include "gasads/reports/OldMPReportConverter.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using microtest::CMicroSample;
using microtest::Sets;
using microtest::SPoint;
using zad::WriteLE;

namespace {

// A Harkins-Jura equation with t = 1 / (0.001 - log10 p/p0): thicknesses up
// to 1000 Å, and each thickness reached by an exact relative pressure.
void SetLinearEquation(CMPMethodReportType& r) {
  r.thicknessEquation = CThicknessFunction::Harkins;
  CThicknessFunction& f = r.harkins.Function();
  f.SetCoefficient(CThicknessFunction::C0, 1.0);
  f.SetCoefficient(CThicknessFunction::C1, 0.001);
  f.SetCoefficient(CThicknessFunction::C2, 1.0);
}

double PressureOf(double t) { return std::pow(10.0, 0.001 - 1.0 / t); }

SMPDataSetInput TPlot(std::initializer_list<std::pair<double, double>> points, double density = 0.0015468) {
  SMPDataSetInput in;
  in.usable = 1;
  in.densityConversion = density;
  for (const auto& [t, q] : points) in.points.emplace_back(PressureOf(t), q);
  return in;
}

bool HasMessageText(const CReport& r, const CStr& text) {
  for (const CStr& m : r.GetMessages())
    if (m == text) return true;
  return false;
}

bool HasMessageStarting(const CReport& r, const char* prefix) {
  for (const CStr& m : r.GetMessages())
    if (m.ToUtf8().rfind(prefix, 0) == 0) return true;
  return false;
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

}  // namespace

// ---- computation -----------------------------------------------------------

TEST(MPMethodReportType, TwoVertexTPlotGridAndTotals) {
  // Envelope vertices (3.75 Å, 10) and (5.25 Å, 12): the grid is 0, 3.75,
  // then 3.8 .. 5.2 in steps of 0.2 ((5.25 - 3.75) / 0.2 + 3 = 10.5 -> 10
  // values), its last point just below the last vertex.
  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  SetLinearEquation(r);
  const double D = 0.0015468, f = D * 10000.0;
  r.ComputeDataSet(TPlot({{3.75, 10}, {5.25, 12}}, D), 0);
  const SMPTable* t = r.GetTable(0);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->d, 10);
  ASSERT_EQ(t->n, 9);
  const double grid[] = {3.75, 3.8, 4.0, 4.2, 4.4, 4.6, 4.8, 5.0, 5.2};
  for (int j = 0; j < 9; ++j) EXPECT_NEAR(t->upperT[j], grid[j], 1e-9) << j;
  EXPECT_NEAR(t->meanT[0], 3.75 / 2, 1e-12);
  EXPECT_NEAR(t->meanT[1], 3.775, 1e-9);
  const double S0 = 10 * f / 3.75, S1 = (2 / 1.5) * f;
  EXPECT_NEAR(t->S0, S0, 1e-9);
  // Interval 0 is empty; all of the area falls in interval 1.
  EXPECT_EQ(t->dS[0], 0);
  EXPECT_EQ(t->cumS[0], 0);
  EXPECT_NEAR(t->dS[1], S0 - S1, 1e-9);
  for (int j = 2; j < 9; ++j) EXPECT_NEAR(t->dS[j], 0, 1e-9) << j;
  EXPECT_NEAR(t->totalArea, S0 - S1, 1e-9);
  EXPECT_NEAR(t->dSdt[1], (S0 - S1) / 0.05, 1e-6);
  EXPECT_NEAR(t->totalVolume, (S0 - S1) * 1e-4 * 3.775, 1e-12);
  EXPECT_NEAR(t->upperRadius, 5.2, 1e-9);
  EXPECT_NEAR(t->lowerRadius, 3.75, 1e-12);
  EXPECT_NEAR(t->meanRadius, t->totalVolume * 10000 / t->totalArea, 1e-12);
  for (int j : {9, 10}) EXPECT_EQ(t->cumS[j], 0);  // entry n and the spare stay 0
}

TEST(MPMethodReportType, EnvelopeEdgeCases) {
  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  SetLinearEquation(r);
  // Equal thicknesses after a vertex are skipped, not divided by.
  r.ComputeDataSet(TPlot({{4.1, 12}, {4.1, 10}, {5.1, 13}}), 0);
  const SMPTable* t = r.GetTable(0);
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->lowerRadius, 4.1, 1e-9);
  EXPECT_NEAR(t->upperT[1], 4.2, 1e-9);
  for (double v : t->dS) EXPECT_TRUE(std::isfinite(v));
  // A tie of slopes keeps the earlier point: (2, 4) and (4, 8) lie on one
  // line from the origin, so the first vertex is at 2 Å.
  r.ComputeDataSet(TPlot({{2.0, 4}, {4.0, 8}}), 1);
  ASSERT_NE(r.GetTable(1), nullptr);
  EXPECT_NEAR(r.GetTable(1)->lowerRadius, 2.0, 1e-9);
  // The last vertex below the first multiple of 0.2 above the first: two
  // grid values, one interval, totals 0.
  r.ComputeDataSet(TPlot({{3.85, 10}, {3.95, 11}}), 2);
  ASSERT_NE(r.GetTable(2), nullptr);
  EXPECT_EQ(r.GetTable(2)->d, 2);
  EXPECT_EQ(r.GetTable(2)->n, 1);
  EXPECT_EQ(r.GetTable(2)->totalArea, 0);
  // A first vertex on a multiple of 0.2: the next grid point is 0.2 above.
  r.ComputeDataSet(TPlot({{3.5, 10}, {4.5, 11}}), 3);
  ASSERT_NE(r.GetTable(3), nullptr);
  EXPECT_NEAR(r.GetTable(3)->upperT[1], 3.6, 1e-9);
  // No positive slope from the origin: an empty table.
  r.ComputeDataSet(TPlot({{3.0, 0}, {4.0, 0}, {5.0, -1}}), 4);
  ASSERT_NE(r.GetTable(4), nullptr);
  EXPECT_EQ(r.GetTable(4)->d, 0);
  EXPECT_FALSE(CMPMethodReportType::HasResult(r.GetTable(4)));
  EXPECT_FALSE(r.HasFailed());
}

TEST(MPMethodReportType, GridLimit) {
  // C = (last - first) / 0.2 + 3: 1000.25 passes with 1000 grid values,
  // 1001.25 overruns.
  struct Case {
    double last;
    bool overrun;
  } cases[] = {{1.0 + 199.45, false}, {1.0 + 199.65, true}};
  for (const Case& c : cases) {
    CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
    SetLinearEquation(r);
    r.ComputeDataSet(TPlot({{1.0, 10}, {c.last, 20}}), 0);
    EXPECT_EQ(r.HasFailed(), c.overrun);
    EXPECT_EQ(HasMessageStarting(r, "1093-"), c.overrun);
    if (c.overrun) {
      EXPECT_EQ(r.GetTable(0), nullptr);
    } else {
      ASSERT_NE(r.GetTable(0), nullptr);
      EXPECT_EQ(r.GetTable(0)->d, 1000);
    }
  }
}

TEST(MPMethodReportType, DataSetsAndFailures) {
  CMicroSample sample("mp"), other("other");
  SetLinearEquation(sample.MP());
  SetLinearEquation(other.MP());
  auto good = sample.MakeData({{PressureOf(3.75), 10}, {PressureOf(5.25), 12}});
  auto zeros = other.MakeData({{PressureOf(3.0), 0}, {PressureOf(4.0), 0}});
  auto lonely = other.MakeData({{PressureOf(3.0), 5}});
  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  SetLinearEquation(r);
  const CStr noData(5966u);
  // The sample and a failing overlay: the overlay alone fails.
  ASSERT_TRUE(r.DoPlotReport(Sets({good, zeros, lonely}), 3));
  EXPECT_FALSE(r.IsDataSetFailed(0));
  EXPECT_TRUE(r.IsDataSetFailed(1));
  EXPECT_TRUE(r.IsDataSetFailed(2));
  EXPECT_TRUE(r.HasFailed());
  EXPECT_NEAR(r.GetSurfaceArea(), r.GetTable(0)->totalArea, 0);
  EXPECT_TRUE(HasMessageText(r, noData));
  // All-zero quantities for the sample: 5966, and nothing to report.
  r.ClearMessages();
  ASSERT_TRUE(r.DoPlotReport(Sets({zeros}), 1));
  EXPECT_TRUE(r.IsDataSetFailed(0));
  EXPECT_TRUE(HasMessageText(r, noData));
  EXPECT_TRUE(std::isnan(r.GetSurfaceArea()));
  EXPECT_TRUE(std::isnan(r.GetPoreVolume()));
  // Too few points in the sample: false before any overlay is prepared.
  const SMPDataSetInput* before = r.GetInput(1);
  EXPECT_FALSE(r.DoPlotReport(Sets({lonely, good}), 2));
  EXPECT_EQ(r.GetInput(1), before);
  // An overrun leaves the sample without a table: failed, never read.
  auto wide = sample.MakeData({{PressureOf(1.0), 10}, {PressureOf(250.0), 20}});
  r.ClearMessages();
  ASSERT_TRUE(r.DoPlotReport(Sets({wide}), 1));
  EXPECT_EQ(r.GetTable(0), nullptr);
  EXPECT_TRUE(r.IsDataSetFailed(0));
  EXPECT_TRUE(HasMessageText(r, noData));
  EXPECT_TRUE(std::isnan(r.GetMaxRadius()));
  CReportPageData page(CStr(u"p"));
  for (uint16_t p = 0; p < r.GetSelectedOutputCount(); ++p) EXPECT_NE(r.BuildPage(p, page, Sets({wide}), nullptr), nullptr);
  EXPECT_EQ(r.FillColumns(), 0);
  EXPECT_FALSE(r.DoPlotReport(GADList(), 0));
}

TEST(MPMethodReportType, NotesAreNotRepeated) {
  CMicroSample sample, other("other");
  auto a = sample.MakeData({{1e-3, 100}, {0.1, 150}, {0.3, 170}});
  auto b = other.MakeData({{1e-3, 90}, {0.1, 140}, {0.3, 160}});
  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(r.DoPlotReport(Sets({a, b}), 2));
  const size_t first = r.GetMessages().size();
  ASSERT_TRUE(r.DoPlotReport(Sets({a, b}), 2));
  EXPECT_EQ(r.GetMessages().size(), first);
}

// ---- record ----------------------------------------------------------------

TEST(MPMethodReportType, RecordRoundTripAndDefaults) {
  CMPMethodReportType a(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(a.thicknessEquation, 1);
  EXPECT_EQ(a.outputs, (std::array<int16_t, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(a.columns.kinds, (std::array<uint16_t, 6>{8, 9, 1, 2, 3, 4}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.plots[static_cast<size_t>(i)].quantity, i + 2);
  EXPECT_EQ(a.GetPressureRange().GetLower(), 0);
  EXPECT_EQ(a.GetPressureRange().GetUpper(), 1.0);
  a.thicknessEquation = 0;
  a.halsey.Function().SetCoefficient(CThicknessFunction::C0, -4.5);
  a.outputs = {0, 1, 0, 1, 0, 1};
  a.columns.kinds = {8, 9, 6, 5, 0, 0};
  a.plots[2].overlay = -1;
  a.plots[2].quantity = 3;
  a.GetPressureRange().Set(0.01, 0.5, 1);
  const std::string bytes = Saved(a);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 4);
  CMPMethodReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(bytes, b));
  EXPECT_EQ(b.thicknessEquation, 0);
  EXPECT_EQ(b.halsey.Function().GetCoefficient(CThicknessFunction::C0), -4.5);
  EXPECT_EQ(b.outputs, a.outputs);
  EXPECT_EQ(b.columns.kinds, a.columns.kinds);
  EXPECT_EQ(b.plots[2].overlay, -1);
  EXPECT_EQ(b.plots[2].quantity, 3);
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 0.5);
  EXPECT_TRUE(b.GetRecordSummaryFlag());
  EXPECT_EQ(Saved(b), bytes);
  for (size_t cut : {size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    CMPMethodReportType c(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(ReadRecord(bytes.substr(0, cut), c)) << cut;
  }
}

TEST(MPMethodReportType, OlderRecordVersions) {
  CMPMethodReportType from(static_cast<CCoordSubset*>(nullptr));
  from.outputs = {1, 1, 1, 1, 1, 0};
  from.GetPressureRange().Set(0.02, 0.4, 1);
  struct Case {
    uint8_t version;
    uint16_t equation;
    int32_t storedQuantity0;  // plot 0
    std::array<int16_t, 6> block;  // version 2 only
    int32_t q0, q1;
    double upper;
    int32_t equationRead;
  } cases[] = {
      {1, 0, 7, {}, 2, 3, 1.0, 0},                       // no range; 7 -> default
      {2, 6, 1, {0, 4, 2, 9, 0, 0}, 5, 3, 0.4, 5},       // old block; equation 6 keeps 5
      {3, 1, 6, {}, 6, 3, 0.4, 1},
  };
  for (const Case& c : cases) {
    std::ostringstream os;
    os.put(static_cast<char>(c.version));
    os << std::string(168, '\0');
    WriteLE(os, c.equation);
    // The two equations as their table lays out version 1: three f64.
    for (const auto& c : {std::array<double, 3>{-5.0, 3.54, 0.333}, std::array<double, 3>{13.99, 0.034, 0.5}}) {
      os.put(1);
      for (double v : c) WriteLE(os, v);
    }
    for (int16_t o : from.outputs) WriteLE(os, o);
    WriteRecord(os, from.columns);
    for (int i = 0; i < 4; ++i) {
      MPPlotData p = from.plots[static_cast<size_t>(i)];
      if (i == 0) p.quantity = c.storedQuantity0;
      WriteRecord(os, p);
    }
    if (c.version == 2)
      for (int16_t v : c.block) WriteLE(os, v);
    if (c.version >= 2) WriteRecord(os, from.GetPressureRange());
    CMPMethodReportType to(static_cast<CCoordSubset*>(nullptr));
    to.thicknessEquation = 5;
    ASSERT_TRUE(ReadRecord(os.str(), to)) << int(c.version);
    EXPECT_EQ(to.plots[0].quantity, c.q0) << int(c.version);
    EXPECT_EQ(to.plots[1].quantity, c.q1) << int(c.version);
    EXPECT_EQ(to.GetPressureRange().GetUpper(), c.upper) << int(c.version);
    EXPECT_EQ(to.thicknessEquation, c.equationRead) << int(c.version);
    EXPECT_EQ(to.outputs, from.outputs);
  }
}

TEST(MPMethodReportType, LegacyConverter) {
  std::vector<uint8_t> block(398, 0);
  auto f32 = [&](size_t at, float v) { std::memcpy(block.data() + at, &v, 4); };
  block[43] = 1;
  block[298] = 0;  // Halsey
  f32(299, -4.0f);
  f32(303, 3.0f);
  f32(307, 0.5f);
  block[311] = 1;
  block[314] = 6;
  block[315] = 5;
  block[316] = 0;
  block[317] = 0xFF;  // a signed byte: -1 widened
  block[318] = 1;
  f32(318 + 4, 2.0f);
  f32(318 + 8, 30.0f);
  block[358] = 1;
  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  std::unique_ptr<COldReportConverter> conv(r.CreateOldSettingsConverter());
  conv->ConvertLayout1(nullptr, block);
  conv->ConvertLayout3(nullptr, block, nullptr);
  EXPECT_EQ(r.thicknessEquation, 1);  // the first and third layouts do nothing
  conv->ConvertLayout2(nullptr, block, nullptr);
  EXPECT_EQ(r.thicknessEquation, 0);
  EXPECT_NEAR(r.halsey.Function().GetCoefficient(CThicknessFunction::C0), -4.0, 1e-6);
  EXPECT_NEAR(r.halsey.Function().GetCoefficient(CThicknessFunction::C2), 0.5, 1e-6);
  EXPECT_EQ(r.outputs, (std::array<int16_t, 6>{1, 1, 0, 1, 0, 1}));
  EXPECT_EQ(r.columns.kinds, (std::array<uint16_t, 6>{8, 9, 6, 5, 0, 0xFFFF}));
  EXPECT_EQ(r.plots[0].GetFlag(kPlotAutoX), 0);
  EXPECT_NEAR(r.plots[0].GetCorner(kPlotMaxCorner).x, 30.0, 1e-6);
  EXPECT_EQ(r.plots[0].quantity, 2);

  // A block ending inside the coefficients changes only what it holds.
  CMPMethodReportType s(static_cast<CCoordSubset*>(nullptr));
  std::unique_ptr<COldReportConverter> c2(s.CreateOldSettingsConverter());
  c2->ConvertLayout2(nullptr, std::span<const uint8_t>(block.data(), 305), nullptr);
  EXPECT_EQ(s.thicknessEquation, 0);
  EXPECT_NEAR(s.halsey.Function().GetCoefficient(CThicknessFunction::C0), -4.0, 1e-6);
  EXPECT_EQ(s.outputs, (std::array<int16_t, 6>{1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(s.columns.kinds, (std::array<uint16_t, 6>{8, 9, 1, 2, 3, 4}));
}

// ---- pages and columns -----------------------------------------------------

TEST(MPMethodReportType, ColumnChooserRules) {
  struct Case {
    int position, kind, answer;
    std::array<uint16_t, 6> after;
  } cases[] = {
      {2, 6, 6, {8, 9, 6, 2, 3, 4}},  {0, 3, 8, {8, 9, 1, 2, 3, 4}},  {1, 0, 9, {8, 9, 1, 2, 3, 4}},
      {3, 10, 10, {8, 9, 1, 2, 3, 4}}, {6, 2, 2, {8, 9, 1, 2, 3, 4}}, {5, 0, 0, {8, 9, 1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    MPColumnArray a;
    EXPECT_EQ(a.SetColumn(c.position, c.kind), c.answer) << c.position << " " << c.kind;
    EXPECT_EQ(a.kinds, c.after) << c.position << " " << c.kind;
  }
  MPColumnArray a;
  EXPECT_EQ(a.GetColumn(0), 0);
  EXPECT_EQ(a.GetColumn(3), 2);
  EXPECT_EQ(MPColumnArray::GetColumnChoices(0).size(), 1u);
  EXPECT_EQ(MPColumnArray::GetColumnChoices(4).size(), 7u);
}

TEST(MPMethodReportType, PageCountsAndTitles) {
  struct Case {
    std::array<int16_t, 6> outputs;
    std::array<int32_t, 4> quantities;
    bool failure;
    std::vector<int> kinds;  // page kinds in order
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 0, 0}, {2, 3, 4, 5}, false, {0}},
      {{1, 1, 1, 1, 1, 0}, {2, 3, 4, 5}, false, {0, 1, 2, 3, 4}},
      {{1, 1, 0, 0, 0, 0}, {2, 3, 4, 5}, true, {5, 0, 1}},
      {{0, 1, 1, 0, 0, 0}, {2, 2, 4, 5}, false, {1, 1}},
      {{0, 1, 0, 0, 0, 0}, {9, 3, 4, 5}, false, {1}},
      {{0, 0, 0, 0, 0, 1}, {2, 3, 4, 5}, false, {}},
  };
  for (const Case& c : cases) {
    CMicroSample sample;
    CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
    r.outputs = c.outputs;
    for (int i = 0; i < 4; ++i) r.plots[static_cast<size_t>(i)].quantity = c.quantities[static_cast<size_t>(i)];
    auto good = sample.MakeData({{1e-3, 100}, {0.1, 150}, {0.3, 170}});
    auto bad = sample.MakeData({{1e-3, 5}});
    ASSERT_TRUE(r.DoPlotReport(c.failure ? Sets({good, bad}) : Sets({good}), c.failure ? 2 : 1));
    ASSERT_EQ(r.GetSelectedOutputCount(), c.kinds.size());
    for (uint16_t p = 0; p < c.kinds.size(); ++p) {
      CStr expected = CMPMethodReportType::GetPageName(c.kinds[p]);
      if (p > 0 && c.kinds[p] == c.kinds[p - 1]) expected += CStr(u" 2");
      EXPECT_EQ(r.GetPageTitle(p), expected) << p;
    }
  }
  EXPECT_EQ(CMPMethodReportType::GetOverlayName(7), CStr(u"(Internal Error in MP::GetOverlayName)"));
}

TEST(MPMethodReportType, TabularColumnsAndGraphs) {
  CMicroSample sample;
  SetLinearEquation(sample.MP());
  auto good = sample.MakeData({{PressureOf(3.75), 10}, {PressureOf(5.25), 12}});
  const GADList run = Sets({good});
  struct Case {
    std::array<uint16_t, 6> kinds;
    size_t columns;
  } cases[] = {
      {{8, 9, 1, 2, 3, 4}, 6},
      {{8, 9, 0, 0, 0, 0}, 2},   // only the two fixed columns
      {{8, 9, 7, 8, 0, 12}, 5},  // stored kinds the chooser never offers
  };
  for (const Case& c : cases) {
    CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
    SetLinearEquation(r);
    r.outputs = {1, 1, 0, 0, 0, 0};
    r.columns.kinds = c.kinds;
    ASSERT_TRUE(r.DoPlotReport(run, 1));
    CReportPageData page(CStr(u"t"));
    auto* table = dynamic_cast<CReportTableData*>(r.BuildPage(0, page, run, nullptr));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumnCount(), c.columns);
    for (size_t k = 0; k < c.columns; ++k)
      EXPECT_EQ(table->GetColumn(k)->GetData()->GetCount(), r.GetTable(0)->n) << k;
    // Interval 0 runs from 0 to the first vertex, with nothing in it.
    EXPECT_EQ(table->GetColumn(0)->GetData()->GetTexts()[0].GetText().ToUtf8().substr(0, 5), "0.000");
    EXPECT_EQ(r.columns.values[0].size(), r.GetTable(0)->n + 1u);
  }

  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  SetLinearEquation(r);
  r.outputs = {0, 1, 1, 0, 0, 0};
  r.plots[0].overlay = MPOverlayAreaDeriv;
  r.plots[1].overlay = MPOverlayImportedData;
  r.plots[1].SetFlag(kPlotAutoX, 0);
  r.plots[1].Corner(kPlotMinCorner).x = 20;
  r.plots[1].Corner(kPlotMaxCorner).x = 5;
  ASSERT_TRUE(r.DoPlotReport(run, 1));
  CReportPageData page(CStr(u"g"));
  auto* g0 = dynamic_cast<CReportGraphData*>(r.BuildPage(0, page, run, nullptr));
  ASSERT_NE(g0, nullptr);
  EXPECT_TRUE(g0->HasAxis(3));
  ASSERT_EQ(g0->GetCurves().size(), 2u);
  EXPECT_EQ(g0->GetCurve(1)->GetYAxis(), 3);
  auto* g1 = dynamic_cast<CReportGraphData*>(r.BuildPage(1, page, run, nullptr));
  ASSERT_NE(g1, nullptr);
  EXPECT_EQ(g1->GetCurves().size(), 1u);
  EXPECT_TRUE(g1->GetAxis(1)->reversed);
  EXPECT_EQ(g1->GetAxis(1)->GetFixedMin(), 5);
  // The imported-data overlay titles the sample's curve with the page's name
  // (the sample holds no imported sets, so nothing is laid over it).
  EXPECT_EQ(g1->GetCurve(0)->GetTitle(), r.GetPageTitle(1));
  CReportPageData options(CStr(u"o"));
  EXPECT_NE(r.AddReportTable(options, true, nullptr), nullptr);
}

TEST(MPMethodReportType, ReflectionWalksEverySetting) {
  CMPMethodReportType r(static_cast<CCoordSubset*>(nullptr));
  r.columns.kinds[5] = 7;
  const NMeta::SMeta m = NMeta::Walk(r);
  ASSERT_EQ(m.members.size(), 7u);
  EXPECT_EQ(m.members[0].text, CStr(8771u));
  // The Halsey equation as its class: the equation's members, the
  // coefficients second among them.
  ASSERT_EQ(m.members[1].members.size(), 1u);
  ASSERT_EQ(m.members[1].members[0].members.size(), 5u);
  EXPECT_EQ(m.members[1].members[0].members[1].members.size(), 3u);
  EXPECT_EQ(m.members[3].members.size(), 6u);
  const NMeta::SMeta& columns = m.members[4];
  ASSERT_EQ(columns.members.size(), 1u);
  ASSERT_EQ(columns.members[0].members.size(), 6u);
  EXPECT_EQ(columns.members[0].members[5].text, CStr(10400u));
  EXPECT_EQ(m.members[5].members.size(), 4u);
}
