#include "chemi/dynamic/calibration/CalibrationReport.h"

#include <gtest/gtest.h>

#include <string>

#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

std::string ReportText(CNexilCalibrationFile& f, bool massSpec = false) {
  auto model = BuildCalibrationReport(f, CStr(u"Zadoravo"), CStr(u"4321"), 2, massSpec);
  EXPECT_EQ(model->GetPageCount(), 1u);
  return CStr(BuildReportModelText(*model)).ToUtf8();
}

// The user's unit of gas quantities while a test runs, given back after.
struct SGasQuantityUnit {
  explicit SGasQuantityUnit(int32_t choice) : before(UnitSelection_GasAdsorbed()->GetCurrent()) {
    UnitSelection_GasAdsorbed()->Select(choice);
  }
  ~SGasQuantityUnit() { UnitSelection_GasAdsorbed()->Select(before); }
  int32_t before;
};
constexpr int32_t kCcStp = 27, kMicromol = 28;

// Three peak-area points, a straight line through them: the report names
// the calibration, gives the coefficients with seven digits, R² with six decimals
// and every point with its deviation from the line.
TEST(CalibrationReport, ShowsIdentityCoefficientsFitQualityPointsAndSources) {
  const SGasQuantityUnit cc(kCcStp);
  CNexilCalibrationFile f;
  f.SetCalibrationType(2);
  f.GetCalibration().SetName(CStr(u"U2-0007"));
  f.GetCalibration().SetTitle(CStr(u"Loop of 0.5 cc"));
  for (auto [x, y] : {std::pair{1.0, 3.0}, {2.0, 5.0}, {4.0, 9.5}}) {
    CNexilNewPeakInfo p;
    p.x = x;
    p.y = y;
    f.GetPoints().push_back(p);
  }
  f.SetOrder(1);
  f.FitCurve();
  f.AddSourceFile(CFileSpec(u"C:\\DATA\\LOOP.SMP"));
  const std::string text = ReportText(f);
  SCOPED_TRACE(text);
  for (const char* want : {"U2-0007", "Loop of 0.5 cc", "4321", "0.750000", "2.178571", "0.999194", "LOOP.SMP"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  // Deviations of the points from the line (numpy: 0.0714, -0.1071, 0.0357).
  EXPECT_NE(text.find("-0.1"), std::string::npos);
  // The points' gas quantities with their unit.
  EXPECT_NE(text.find("(cm³ STP)"), std::string::npos);
  // No gas table: the calibration's gases are the default gas.
  EXPECT_EQ(text.find(CStr(22883u).ToUtf8()), std::string::npos);
}

// A calibration without points or sources still reports its coefficients
// (the default line y = x) and leaves out the point and source tables.
TEST(CalibrationReport, EmptyCalibrationHasNoPointOrSourceTable) {
  CNexilCalibrationFile f;
  f.SetCalibrationType(0);
  const std::string text = ReportText(f);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("1.000"), std::string::npos);
  EXPECT_EQ(text.find(CStr(21676u).ToUtf8()), std::string::npos);
  EXPECT_EQ(text.find(CStr(21699u).ToUtf8()), std::string::npos);
}

}  // namespace

namespace {

// The coefficient row of a report's text: the line that begins with the
// row's label.
std::string CoefficientRow(const std::string& text) {
  const std::string label = CStr(21667u).ToUtf8();
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::string();
  return text.substr(at, text.find('\n', at) - at);
}

// A second-degree fit prints c0 to c2 only, each with seven significant
// digits: a small coefficient keeps its value (scientific notation), never
// "0.000" or "-0.000"; a coefficient of minus zero is shown as the stream
// writes it.
TEST(CalibrationReport, CoefficientsStopAtTheDegreeWithTheirDigits) {
  const SGasQuantityUnit cc(kCcStp);
  CNexilCalibrationFile f;
  f.SetCalibrationType(2);
  f.SetOrder(2);
  CNexilCalibrationData& c = f.GetCalibration();
  c.SetCoefficient(0, -1.2e-4);
  c.SetCoefficient(1, 123.4567891);
  c.SetCoefficient(2, 8.8e-05);
  c.SetCoefficient(3, 7.0);  // left over from an earlier, higher fit
  c.SetCoefficient(4, 8.0);
  c.SetCoefficient(5, 9.0);
  const std::string row = CoefficientRow(ReportText(f));
  SCOPED_TRACE(row);
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row.find("-0.000"), std::string::npos);
  EXPECT_NE(row.find("-1.200000e-04"), std::string::npos);
  EXPECT_NE(row.find("123.456789"), std::string::npos);
  EXPECT_NE(row.find("8.800000e-05"), std::string::npos);
  for (const char* stale : {"7.000", "8.000", "9.000"}) EXPECT_EQ(row.find(stale), std::string::npos) << stale;
  // Nor are the higher powers' columns titled.
  const std::string text = ReportText(f);
  EXPECT_NE(text.find("c2"), std::string::npos) << text;
  for (const char* title : {"c3", "c4", "c5"}) EXPECT_EQ(text.find(title), std::string::npos) << title << "\n" << text;
  c.SetCoefficient(0, -0.0);
  const std::string zero = CoefficientRow(ReportText(f));
  EXPECT_NE(zero.find("-0.000000"), std::string::npos) << zero;
  c.SetCoefficient(0, 0.0);
  const std::string plus = CoefficientRow(ReportText(f));
  EXPECT_EQ(plus.find("-0.0"), std::string::npos) << plus;
  EXPECT_NE(plus.find("0.000000"), std::string::npos) << plus;
}

// The point table names the unit of each value column: a user
// calibration's peak areas in mV·min, its gas quantities in the user's
// unit, in which the points, their deviations and the curve's coefficients
// are printed (so that the curve printed runs through the points printed);
// a gas calibration's signal levels in mV against concentrations in
// percent; a mass spectrometer's signal without a unit.
TEST(CalibrationReport, PointsAndCurveInTheUsersUnits) {
  const SGasQuantityUnit micromol(kMicromol);
  const double perCc = 44.614773736174996;
  CNexilCalibrationFile f;
  f.SetCalibrationType(2);
  f.SetOrder(1);
  for (auto [x, y] : {std::pair{1.0, 1.0}, {2.0, 2.0}}) {
    CNexilNewPeakInfo p;
    p.x = x;
    p.y = y;
    f.GetPoints().push_back(p);
  }
  f.FitCurve();
  const std::string text = ReportText(f);
  SCOPED_TRACE(text);
  // (The text export folds a title over lines: its unit stands alone.)
  auto unit = [](const CStr& label) { return "(" + label.ToUtf8() + ")"; };
  const CStr mV(21389u);
  EXPECT_NE(text.find(unit(mV + u"\u00B7" + CStr(10065u))), std::string::npos);
  EXPECT_NE(text.find(unit(CStr(10187u))), std::string::npos);
  EXPECT_EQ(text.find(CStr(10100u).ToUtf8()), std::string::npos) << "no cm³ STP";
  // y = x in cm³ STP is y = 44.61 x in µmol: the slope and the second
  // point as the user reads them.
  EXPECT_NE(CoefficientRow(text).find(CalibrationCoefficientText(perCc).ToUtf8()), std::string::npos)
      << CoefficientRow(text);
  EXPECT_NE(text.find(GetCalibrationAmountFormat(2).Format(2.0 * perCc).ToUtf8()), std::string::npos);

  CNexilCalibrationFile gas;
  gas.SetCalibrationType(0);
  CNexilNewPeakInfo p;
  p.x = 0.5;
  p.y = 10;
  gas.GetPoints().push_back(p);
  gas.FitCurve();
  const std::string levels = ReportText(gas);
  EXPECT_NE(levels.find(unit(mV)), std::string::npos) << levels;
  EXPECT_NE(levels.find(unit(CStr(10014u))), std::string::npos) << levels;
  const std::string spectrometer = ReportText(gas, true);
  EXPECT_EQ(spectrometer.find(unit(mV)), std::string::npos) << spectrometer;
  EXPECT_NE(spectrometer.find(unit(CStr(10014u))), std::string::npos) << spectrometer;
}

}  // namespace
