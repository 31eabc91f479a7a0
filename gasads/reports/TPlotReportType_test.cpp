#include "gasads/reports/TPlotReportType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using namespace bettest;

namespace {

// Relative pressure of a Harkins-Jura thickness t (default coefficients).
double HarkinsPressure(double t) { return std::pow(10.0, 0.034 - 13.99 / (t * t)); }

// Points whose quantity is intercept + slope·t on the Harkins-Jura curve.
std::vector<SPoint> LinearTPlot(double slope, double intercept, const std::vector<double>& thicknesses) {
  std::vector<SPoint> out;
  for (double t : thicknesses) out.push_back({HarkinsPressure(t), intercept + slope * t});
  return out;
}

bool HasMessage(const CReport& r, unsigned id) {
  for (const CStr& m : r.GetMessages())
    if (m == CStr(id)) return true;
  return false;
}

}  // namespace

// External areas of the reference isotherms; for the microporous samples the
// linear region lies above 3.5-5 angstrom.
TEST(TPlotReportType, ReferenceIsothermsGiveThePublishedExternalAreas) {
  struct Case {
    const char* file;
    double lower, upper;
    double area, tolerance;
  } cases[] = {
      {"MCM-41_N2_77.355.csv", 3.5, 5.0, 340, 340 * 0.03},
      {"NaY_N2_77.355.csv", 3.5, 8.5, 200, 20},
      {"SiO2_N2_77.355.csv", 4.5, 6.0, 250, 25},
      {"Takeda5A_N2_77.355.csv", 8.0, 9.5, 110, 11},
      {"UiO-66Zr_N2_77.355.csv", 4.5, 6.5, 17, 1.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CTestSample sample;
    auto gad = sample.MakeData(ReferenceIsotherm(c.file));
    CTPlotReportType& t = sample.TPlot();
    t.SetThicknessRange(c.lower, c.upper);
    ASSERT_TRUE(t.DoPlotReport(DataSets(gad), 1));
    EXPECT_NEAR(t.GetCalc(0).GetExternalArea(), c.area, c.tolerance);
  }
  // MCM-41's total area is its BET area.
  CTestSample sample;
  auto gad = sample.MakeData(ReferenceIsotherm("MCM-41_N2_77.355.csv"));
  ASSERT_TRUE(sample.TPlot().DoPlotReport(DataSets(gad), 1));
  EXPECT_NEAR(sample.TPlot().GetCalc(0).GetReferenceArea(), 359, 1);
}

TEST(TPlotReportType, LinearIsothermAndCorrectionFactor) {
  const std::vector<SPoint> points = LinearTPlot(20, 30, {3.0, 3.6, 4.0, 4.4, 4.8, 5.5, 6.0});
  CTestSample sample;
  auto gad = sample.MakeData(points);
  CTPlotReportType& t = sample.TPlot();
  t.GetPressureRange().Set(0, 1, 1);
  ASSERT_TRUE(t.DoPlotReport(DataSets(gad), 1));
  const CTPlotCalc& c = t.GetCalc(0);
  EXPECT_EQ(c.GetStatus(), CTPlotCalc::kDone);
  EXPECT_NEAR(c.GetSlope(), 20, 1e-6);
  EXPECT_NEAR(c.GetExternalArea(), 20 * kNitrogenDensity * 1e4, 1e-4);
  EXPECT_NEAR(c.GetMicroporeVolume(), 30 * kNitrogenDensity, 1e-9);
  SReportResults r(CStr(u"t"));
  t.GetResultValues(r, 0);
  EXPECT_NEAR(r.values.at("external surface area"), c.GetExternalArea(), 1e-12);
  SReportResults none(CStr(u"t"));
  t.GetResultValues(none, 26);
  EXPECT_TRUE(none.values.empty());

  t.correctionFactor = 2.0;
  ASSERT_TRUE(t.DoPlotReport(DataSets(gad), 1));
  EXPECT_NEAR(t.GetCalc(0).GetExternalArea(), 10 * kNitrogenDensity * 1e4, 1e-4);
  EXPECT_NEAR(t.GetCalc(0).GetMicroporeVolume(), 30 * kNitrogenDensity, 1e-9);
  // The notes are given once per report object.
  const size_t messages = t.GetMessages().size();
  ASSERT_TRUE(t.DoPlotReport(DataSets(gad), 1));
  EXPECT_EQ(t.GetMessages().size(), messages);
}

TEST(TPlotReportType, FailuresAndTheirMessages) {
  struct Case {
    const char* what;
    std::vector<double> thicknesses;
    uint16_t source;
    double entered;
    int status;
    unsigned message;
    bool produced;
  } cases[] = {
      {"entered area 0", {3.6, 4.0, 4.4, 4.8}, CTPlotReportType::kTotalEntered, 0, CTPlotCalc::kNoReferenceArea,
       CTPlotReportType::IDS_NO_TOTAL_AREA, true},
      {"one point in range", {3.0, 4.0, 6.0}, CTPlotReportType::kTotalEntered, 100, CTPlotCalc::kTooFewInRange,
       CTPlotReportType::IDS_TOO_FEW_IN_RANGE, true},
      {"one point", {4.0}, CTPlotReportType::kTotalEntered, 100, CTPlotCalc::kTooFewPoints,
       CTPlotReportType::IDS_TOO_FEW_POINTS, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestSample sample;
    auto gad = sample.MakeData(LinearTPlot(20, 30, c.thicknesses));
    CTPlotReportType& t = sample.TPlot();
    t.GetPressureRange().Set(0, 1, 1);
    t.totalAreaSource = c.source;
    t.enteredArea = c.entered;
    EXPECT_EQ(t.DoPlotReport(DataSets(gad), 1), c.produced);
    EXPECT_EQ(t.GetCalc(0).GetStatus(), c.status);
    EXPECT_TRUE(HasMessage(t, c.message));
    EXPECT_TRUE(t.HasFailed());
    if (!c.produced) continue;
    // Messages, results and graph pages.
    ASSERT_EQ(t.GetSelectedOutputCount(), 3);
    EXPECT_EQ(t.GetPageTitle(0), CStr(5607u) + CStr(3070u));
    CReportPageData page(CStr(u"p"));
    EXPECT_NE(dynamic_cast<CReportTableData*>(t.BuildPage(0, page, DataSets(gad), nullptr)), nullptr);
    CReportPageData graph(CStr(u"g"));
    EXPECT_NE(dynamic_cast<CReportGraphData*>(t.BuildPage(2, graph, DataSets(gad), nullptr)), nullptr);
  }
  // A data set whose sample holds no t-plot options has no thickness curve.
  struct CBare : CGadSampleSource {
    CFileSpec GetFileSpec() const override { return CFileSpec(); }
    CStr GetDescription() const override { return CStr(); }
    CReportOptionsBase* GetReportOptions() const override { return nullptr; }
    const CReportListBase* GetReportList() const override { return nullptr; }
    CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  } bare;
  CTPlotReportType alone(static_cast<CCoordSubset*>(nullptr));
  auto orphan = std::make_shared<GAD>(bare);
  EXPECT_FALSE(alone.DoPlotReport(GADList{orphan}, 1));
  EXPECT_EQ(alone.GetCalc(0).GetStatus(), CTPlotCalc::kNoThicknessCurve);
  EXPECT_TRUE(HasMessage(alone, CTPlotReportType::IDS_NO_EQUATION));
}

TEST(TPlotReportType, ResultsPageAndGraph) {
  // A point below thickness 0 (relative pressure 0) shows nowhere.
  std::vector<SPoint> points = LinearTPlot(20, 0, {3.0, 3.6, 4.0, 4.4, 4.8, 5.5});
  points.insert(points.begin(), SPoint{0, 0});
  CTestSample sample;
  auto gad = sample.MakeData(points);
  CTPlotReportType& t = sample.TPlot();
  t.GetPressureRange().Set(0, 1, 1);
  t.plot.SetFlag(kPlotAutoX, 0);
  t.plot.Corner(kPlotMinCorner) = CQdPoint(10, 0);
  t.plot.Corner(kPlotMaxCorner) = CQdPoint(2, 500);
  ASSERT_TRUE(t.DoPlotReport(DataSets(gad), 1));
  ASSERT_EQ(t.GetSelectedOutputCount(), 2);

  CReportPageData page(CStr(u"r"));
  t.BuildPage(0, page, DataSets(gad), nullptr);
  // Results, equation, data table, the footnote (micropore volume 0), the
  // closing text.
  ASSERT_EQ(page.GetItemCount(), 5u);
  // The micropore volume in the pore-volume format with its unit.
  auto* results = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(results, nullptr);
  bool volume = false;
  for (size_t r = 0; r < results->GetColumn(0)->GetData()->GetCount(); ++r)
    if (results->GetColumn(0)->GetCellText(r) == CStr(static_cast<unsigned>(CTPlotReportType::IDS_MICRO_VOLUME))) {
      volume = true;
      // Zero to the shown digits; a volume a little below zero keeps its
      // minus, as the stream writes it.
      CStr shown = results->GetColumn(1)->GetCellText(r).Trim();
      shown.RemoveFirst(CStr(u"-"));
      EXPECT_EQ(shown, DPoreVolume(0).FormatWithUnit().Trim());
    }
  EXPECT_TRUE(volume);
  auto* data = dynamic_cast<CReportTableData*>(page.GetItem(2));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetColumnCount(), 4u);
  EXPECT_EQ(data->GetColumn(0)->GetData()->GetCount(), 6u);

  CReportPageData graphPage(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(t.BuildPage(1, graphPage, DataSets(gad), nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(graph->GetAxis(1)->reversed);
  EXPECT_EQ(graph->GetAxis(1)->GetFixedMin(), 2);
  EXPECT_EQ(graph->GetAxis(1)->GetFixedMax(), 10);
  const CReportGraphCurve* inside = graph->GetCurve(0);
  EXPECT_EQ(inside->GetXData()->GetCount(), 4u);
  EXPECT_EQ(inside->GetTwin()->GetXData()->GetCount(), 2u);
  ASSERT_NE(inside->GetFitLine(), nullptr);
}

namespace {

void PutEquation(std::ostream& os, double a, double b, double c) {
  os.put(1);
  zad::WriteLE(os, a);
  zad::WriteLE(os, b);
  zad::WriteLE(os, c);
}

}  // namespace

TEST(TPlotReportType, RecordVersions) {
  CTestSample sample;
  CTPlotReportType& a = sample.TPlot();
  a.equationType = CThicknessFunction::UserDefined;
  a.GetEquation(CThicknessFunction::UserDefined).name = CStr(u"my curve");
  a.GetEquation(CThicknessFunction::UserDefined).Function().SetTable(CNumVector<double>{0.1, 0.5}, CNumVector<double>{3, 6});
  a.SetThicknessRange(4, 7);
  a.totalAreaSource = CTPlotReportType::kTotalEntered;
  a.enteredArea = 123;
  a.graphFlag = 0;
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CTPlotReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.equationType, CThicknessFunction::UserDefined);
  EXPECT_EQ(b.GetEquation(CThicknessFunction::UserDefined).name, CStr(u"my curve"));
  EXPECT_EQ(b.GetEquation(CThicknessFunction::UserDefined).Function().GetTablePressures().GetCount(), 2u);
  EXPECT_EQ(b.upperThickness, 7);
  EXPECT_EQ(b.enteredArea, 123);
  EXPECT_EQ(b.graphFlag, 0);
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 0.70);

  // Version 2: the flags in their 10-byte block, the carbon-black equation
  // and the range read, the later equations and the area source reset.
  // Version 1 also resets the carbon-black equation and gives the range its
  // own defaults (0 to 1).
  for (uint8_t v : {2, 1}) {
    SCOPED_TRACE(static_cast<int>(v));
    std::stringstream old;
    old.put(static_cast<char>(v));
    old << std::string(168, '\0');
    zad::WriteLE<uint16_t>(old, 0);  // Halsey
    PutEquation(old, -4, 3, 0.3);
    PutEquation(old, 13.99, 0.034, 0.5);
    CPlotData plot;
    SStreamRef ref(static_cast<std::ostream*>(&old));
    ::Serialize(ref, static_cast<CDataContainer&>(plot));
    for (double d : {3.0, 6.0, 1.5}) zad::WriteLE(old, d);
    const uint8_t block[10] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    old.write(reinterpret_cast<const char*>(block), 10);
    if (v == 2) {
      PutEquation(old, 1, 2, 3);
      CPressureRange range(0.1, 0.6, 1);
      ::Serialize(ref, static_cast<CDataContainer&>(range));
    }
    NLegacyReportSelection::Clear();
    CTPlotReportType r(static_cast<CCoordSubset*>(nullptr));
    r.totalAreaSource = CTPlotReportType::kTotalEntered;
    ASSERT_TRUE(r.Load(old));
    EXPECT_EQ(r.equationType, CThicknessFunction::Halsey);
    EXPECT_EQ(r.GetEquation(CThicknessFunction::Halsey).Function().GetCoefficient(CThicknessFunction::C0), -4);
    EXPECT_EQ(r.tableFlag, 0);
    EXPECT_EQ(r.graphFlag, 1);
    EXPECT_EQ(r.correctionFactor, 1.5);
    EXPECT_EQ(NLegacyReportSelection::GetRecordFlag(NLegacyReportSelection::kTPlot), 1);
    EXPECT_EQ(r.totalAreaSource, CTPlotReportType::kTotalBET);
    EXPECT_EQ(r.enteredArea, 1.0);
    EXPECT_EQ(r.GetEquation(CThicknessFunction::Carbon).Function().GetCoefficient(CThicknessFunction::C0),
              v == 2 ? 1.0 : 0.88);
    EXPECT_EQ(r.GetPressureRange().GetUpper(), v == 2 ? 0.6 : 1.0);
  }
  // Cut records fail cleanly; an oversized user curve is refused.
  const std::string whole = bytes.str();
  for (size_t n = 0; n < whole.size(); n += 5) {
    std::stringstream cut(whole.substr(0, n));
    CTPlotReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}

TEST(TPlotReportType, OldSettingsConverter) {
  auto put = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); };
  CTestSample sample;
  CTPlotReportType& t = sample.TPlot();
  t.totalAreaSource = CTPlotReportType::kTotalEntered;
  std::unique_ptr<COldReportConverter> converter(t.CreateOldSettingsConverter());
  EXPECT_EQ(t.totalAreaSource, CTPlotReportType::kTotalBET);
  // Layout 1, code 1 with (3.54, 5.0, 0.333): the Halsey defaults.
  std::vector<uint8_t> l1(8472, 0);
  l1[COldTPlotReportConverter::kLayout1.code] = 1;
  put(l1, COldTPlotReportConverter::kLayout1.c1, 3.54f);
  put(l1, COldTPlotReportConverter::kLayout1.c2, 5.0f);
  put(l1, COldTPlotReportConverter::kLayout1.c3, 0.333f);
  put(l1, COldTPlotReportConverter::kLayout1.upper, 6.0f);
  t.tableFlag = 0;
  t.plot.SetFlag(kPlotAutoX, 0);
  converter->ConvertLayout1(nullptr, l1);
  const CThicknessFunction& h = t.GetEquation(CThicknessFunction::Halsey).Function();
  EXPECT_EQ(t.equationType, CThicknessFunction::Halsey);
  EXPECT_FLOAT_EQ(static_cast<float>(h.GetCoefficient(CThicknessFunction::C0)), -5.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(h.GetCoefficient(CThicknessFunction::C1)), 3.54f);
  EXPECT_EQ(t.tableFlag, 1);
  EXPECT_EQ(t.graphFlag, 0);
  EXPECT_EQ(t.plot.GetFlag(kPlotAutoX), 1);
  EXPECT_EQ(t.upperThickness, 6.0);
  // Layout 2, code 0 and code 3: Halsey with the first value unchanged.
  for (uint8_t code : {0, 3}) {
    std::vector<uint8_t> l2(200, 0);
    l2[COldTPlotReportConverter::kLayout2.code] = code;
    put(l2, COldTPlotReportConverter::kLayout2.c1, -4.5f);
    l2[COldTPlotReportConverter::kLayout2.tableFlag] = 1;
    converter->ConvertLayout2(nullptr, l2, nullptr);
    EXPECT_EQ(t.equationType, CThicknessFunction::Halsey);
    EXPECT_FLOAT_EQ(static_cast<float>(h.GetCoefficient(CThicknessFunction::C0)), -4.5f);
  }
  // Layout 3, code 1: Harkins-Jura; a block too short reads zeros.
  std::vector<uint8_t> l3(140, 0);
  l3[COldTPlotReportConverter::kLayout3.code] = 1;
  put(l3, COldTPlotReportConverter::kLayout3.c1, 14.0f);
  put(l3, COldTPlotReportConverter::kLayout3.lower, 3.0f);
  converter->ConvertLayout3(nullptr, l3, nullptr);
  EXPECT_EQ(t.equationType, CThicknessFunction::Harkins);
  EXPECT_EQ(t.GetEquation(CThicknessFunction::Harkins).Function().GetCoefficient(CThicknessFunction::C0), 14.0);
  EXPECT_EQ(t.lowerThickness, 3.0);
  converter->ConvertLayout3(nullptr, std::span<const uint8_t>(l3.data(), 10), nullptr);
  EXPECT_EQ(t.lowerThickness, 0);
}

// The graph of a layout-3 block is the 20-byte record at 116: the draw-mode
// byte, then the axis limits as f32 at +4, +8, +12 and +16; a zero pair
// leaves that axis automatic.
TEST(TPlotReportType, Layout3TakesItsGraphFromTheTwentyByteRecord) {
  CTPlotReportType t(static_cast<CCoordSubset*>(nullptr));
  std::unique_ptr<COldReportConverter> converter(t.CreateOldSettingsConverter());
  ASSERT_TRUE(converter);
  auto put = [](std::vector<uint8_t>& b, size_t at, float f) { std::memcpy(b.data() + at, &f, 4); };
  struct SCase {
    const char* name;
    uint8_t mode;
    float xMin, xMax, yMin, yMax;
    uint16_t first, second, autoX, autoY;
  } cases[] = {
      {"first branch, both axes fixed", 2, 3.5f, 10.0f, 5.0f, 250.0f, 1, 0, 0, 0},
      {"second branch, y automatic", 1, 4.0f, 8.0f, 0.0f, 0.0f, 0, 1, 0, 1},
      {"both branches, x automatic", 0, 0.0f, 0.0f, 1.0f, 90.0f, 1, 1, 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    t.plot.SetDefaults();
    std::vector<uint8_t> b(300, 0);
    const size_t at = COldTPlotReportConverter::kLayout3.plot;
    ASSERT_EQ(at, 116u);
    b[at] = c.mode;
    put(b, at + 4, c.xMin);
    put(b, at + 8, c.xMax);
    put(b, at + 12, c.yMin);
    put(b, at + 16, c.yMax);
    converter->ConvertLayout3(nullptr, b, nullptr);
    EXPECT_EQ(t.plot.GetFlag(kPlotFirstBranch), c.first);
    EXPECT_EQ(t.plot.GetFlag(kPlotSecondBranch), c.second);
    EXPECT_EQ(t.plot.GetFlag(kPlotAutoX), c.autoX);
    EXPECT_EQ(t.plot.GetFlag(kPlotAutoY), c.autoY);
    if (!c.autoX) {
      EXPECT_DOUBLE_EQ(t.plot.GetCorner(kPlotMinCorner).x, c.xMin);
      EXPECT_DOUBLE_EQ(t.plot.GetCorner(kPlotMaxCorner).x, c.xMax);
    }
    if (!c.autoY) {
      EXPECT_DOUBLE_EQ(t.plot.GetCorner(kPlotMinCorner).y, c.yMin);
      EXPECT_DOUBLE_EQ(t.plot.GetCorner(kPlotMaxCorner).y, c.yMax);
    }
  }
}

// The thickness range of the settings listing follows the user's length
// unit: 3.5 and 5 angstrom read 0.350 and 0.500 nm with nanometres chosen
// (one decimal more for the tenfold smaller number).
TEST(TPlotReportType, SettingsListingGivesTheThicknessRangeInTheUsersLengthUnit) {
  CTPlotReportType t(static_cast<CCoordSubset*>(nullptr));
  t.lowerThickness = 3.5;
  t.upperThickness = 5.0;
  const int32_t saved = UnitSelection_Length()->GetCurrent();
  auto rowText = [&](unsigned label) {
    CReportPageData page{CStr(u"p")};
    t.AddReportTable(page, true, nullptr);
    auto* table = dynamic_cast<CReportTableData*>(page.GetItem(0));
    if (!table || table->GetColumnCount() < 2) return std::string();
    for (size_t r = 0; r < table->GetColumn(0)->GetData()->GetCount(); ++r)
      if (table->GetColumn(0)->GetCellText(r) == CStr(label)) return table->GetColumn(1)->GetCellText(r).ToUtf8();
    return std::string();
  };
  UnitSelection_Length()->Select(0);
  EXPECT_EQ(rowText(CTPlotReportType::IDS_OPT_LOWER), "0.350 " + CStr(10002u).ToUtf8());
  EXPECT_EQ(rowText(CTPlotReportType::IDS_OPT_UPPER), "0.500 " + CStr(10002u).ToUtf8());
  UnitSelection_Length()->Select(1);
  EXPECT_EQ(rowText(CTPlotReportType::IDS_OPT_LOWER), "3.50 " + CStr(10005u).ToUtf8());
  UnitSelection_Length()->Select(saved);
}

// The slope is quantity adsorbed per thickness: shown in the user's units
// with the quantity's label times the inverse length, "STP" at the end.
TEST(TPlotReportType, SlopeInTheUsersUnitsPerLength) {
  CTestSample sample;
  auto gad = sample.MakeData(LinearTPlot(20, 0, {3.0, 3.6, 4.0, 4.4, 4.8, 5.5}));
  CTPlotReportType& t = sample.TPlot();
  t.GetPressureRange().Set(0, 1, 1);
  ASSERT_TRUE(t.DoPlotReport(DataSets(gad), 1));
  struct SRestore {
    int32_t amount = UnitSelection_GasAdsorbed()->GetCurrent(), length = UnitSelection_Length()->GetCurrent();
    ~SRestore() {
      UnitSelection_GasAdsorbed()->Select(amount);
      UnitSelection_Length()->Select(length);
    }
  } restore;
  const struct {
    int32_t amount, length;
    double slope;  // 20 cm³/g STP per Å in the chosen units
    const char16_t* unit;
  } cases[] = {
      {27, 1, 20.0, u"cm³/g·1/Å STP"},
      {26, 0, 20.0 * 0.04461477373617499 * 10, u"mmol/g·1/nm"},
      {28, 1, 20.0 * 44.614773736174996, u"µmol/g·1/Å"},
  };
  for (const auto& c : cases) {
    UnitSelection_GasAdsorbed()->Select(c.amount);
    UnitSelection_Length()->Select(c.length);
    CReportPageData page(CStr(u"r"));
    t.BuildPage(0, page, DataSets(gad), nullptr);
    auto* results = dynamic_cast<CReportTableData*>(page.GetItem(0));
    ASSERT_NE(results, nullptr);
    std::u16string cell;
    for (size_t r = 0; r < results->GetColumn(0)->GetData()->GetCount(); ++r)
      if (results->GetColumn(0)->GetCellText(r) == CStr(static_cast<unsigned>(CTPlotReportType::IDS_SLOPE)))
        cell = results->GetColumn(1)->GetCellText(r).Trim().Std();
    ASSERT_FALSE(cell.empty()) << c.amount;
    const std::u16string unit(c.unit);
    ASSERT_GE(cell.size(), unit.size());
    EXPECT_EQ(cell.substr(cell.size() - unit.size()), unit) << CStr(cell).ToUtf8();
    const double shown = std::stod(CStr(cell.substr(0, cell.find(u' '))).ToUtf8());
    EXPECT_NEAR(shown, c.slope, 1e-5 * c.slope) << CStr(cell).ToUtf8();
  }
}
