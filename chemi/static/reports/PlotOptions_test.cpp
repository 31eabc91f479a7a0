#include "chemi/static/reports/PlotOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "chemi/static/reports/ChemStatReportQuantities.h"
#include "core/AdsorptionQuantities.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

// The body is stored in its own order (overlay, points, lines, x auto,
// y auto, x max, x min, y max, y min), not in the order of the members.
TEST(StatChemPlotOptions, StorageOrderAndDrawModes) {
  CPlotOptions<DPressureAbs, DVolumeAds> a;
  a.overlay = 1;
  a.showPoints = 0;
  a.showLines = 1;
  a.xAutoScale = 0;
  a.yAutoScale = 1;
  a.xMax.SetValue(400);
  a.xMin.SetValue(2);
  a.yMax.SetValue(9);
  a.yMin.SetValue(1);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(a.Save(os));
  const std::string bytes = os.str();
  ASSERT_EQ(bytes.size(), 1u + 10 + 32);
  const uint16_t words[] = {1, 0, 1, 0, 1};
  EXPECT_EQ(bytes.substr(1, 10), std::string(reinterpret_cast<const char*>(words), 10));
  double values[4];
  std::memcpy(values, bytes.data() + 11, 32);
  EXPECT_EQ(values[0], 400);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 9);
  EXPECT_EQ(values[3], 1);
  CPlotOptions<DPressureAbs, DVolumeAds> b;
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(b.Load(is));
  EXPECT_EQ(b.xMin.GetValue(), 2);
  EXPECT_EQ(b.yMax.GetValue(), 9);
  EXPECT_EQ(b.showPoints, 0);
  EXPECT_EQ(b.GetDrawMode(), 1);
  b.showLines = 0;
  EXPECT_EQ(b.GetDrawMode(), 3);  // neither: lines and symbols
  b.showPoints = 1;
  EXPECT_EQ(b.GetDrawMode(), 2);
  // Defaults: both axes automatic, the formats' ranges kept.
  CPlotOptions<DPressureAbs, DVolumeAds> c;
  EXPECT_EQ(c.xMax.GetValue(), PressureAbsFmt().maximum);
  EXPECT_EQ(c.yMin.GetValue(), VolumeAdsFmt().minimum);
  // A cut body or a newer version is refused.
  std::istringstream cut(bytes.substr(0, 20), std::ios::binary);
  EXPECT_FALSE(b.Load(cut));
  std::string newer = bytes;
  newer[0] = 2;
  std::istringstream n(newer, std::ios::binary);
  EXPECT_FALSE(b.Load(n));
}

// An automatic axis shows no range row, though its range is kept.
TEST(StatChemPlotOptions, OptionRowsLeaveOutTheRangeOfAnAutomaticAxis) {
  CPlotOptions<DPressureAbs, DVolumeAds> a;
  a.xAutoScale = 0;
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"p"));
  a.AddOptionRows(*page, nullptr, 13224, true, true, true);
  const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
  EXPECT_NE(text.find("X range"), std::string::npos) << text;
  EXPECT_EQ(text.find("Y range"), std::string::npos) << text;
  EXPECT_NE(text.find("Show all data sets"), std::string::npos);
}

// The model quantities' limits and defaults.
TEST(StatChemReportQuantities, LimitsAndDefaults) {
  EXPECT_EQ(ModelLangmuirTransformFmt().maximum, 99999.999);
  EXPECT_EQ(ModelLangmuirTransformFmt().minimum, 0);
  EXPECT_EQ(DLangmuirTransform().GetValue(), 1.0);
  EXPECT_EQ(DLogVolumeAds().GetValue(), -4.0);
  EXPECT_EQ(DLogPressureAbs().GetValue(), 0);
  EXPECT_EQ(DCrystalliteGeometryFactor().GetValue(), 1.0);
}
