#include "chemi/dynamic/calibration/CalibrationReport.h"

#include <gtest/gtest.h>

#include <string>

#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

std::string ReportText(CNexilCalibrationFile& f) {
  auto model = BuildCalibrationReport(f, CStr(u"Zadoravo"), CStr(u"4321"), 2);
  EXPECT_EQ(model->GetPageCount(), 1u);
  return CStr(BuildReportModelText(*model)).ToUtf8();
}

// Three peak-area points, a straight line through them: the report names
// the calibration, gives the coefficients with three decimals, R² with six
// and every point with its deviation from the line.
TEST(CalibrationReport, ShowsIdentityCoefficientsFitQualityPointsAndSources) {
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
  f.SetDegree(1);
  f.FitCurve();
  f.AddSourceFile(CFileSpec(u"C:\\DATA\\LOOP.SMP"));
  const std::string text = ReportText(f);
  SCOPED_TRACE(text);
  for (const char* want : {"U2-0007", "Loop of 0.5 cc", "4321", "0.750", "2.179", "0.999194", "LOOP.SMP"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  // Deviations of the points from the line (numpy: 0.0714, -0.1071, 0.0357).
  EXPECT_NE(text.find("-0.1"), std::string::npos);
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
