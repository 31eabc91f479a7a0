#include "chemi/dynamic/peakedit/EditPeaksListCtrl.h"

#include <gtest/gtest.h>

#include "core/UnitTypes.h"

namespace {

std::string Joined(const std::vector<CStr>& titles) {
  std::string out;
  for (size_t i = 0; i < titles.size(); ++i) out += (i ? "; " : "") + titles[i].ToUtf8();
  return out;
}

// The peak list names the unit of every column that has one: the limits in
// minutes on the time axis and in the user's temperature unit on the
// temperature axis, a detector's heights and areas in millivolts, heights
// as flow rates and amounts as gas volumes once a calibration converts
// them; a mass spectrometer's signal has none.
TEST(EditPeaksListCtrl, ColumnsCarryTheUnitsOfTheirValues) {
  const int before = UnitSelection_AbsTemp()->GetCurrent();
  struct {
    int temperature;  // unit choice, 0 for the time axis
    bool flow, calibrated, detector;
    const char* titles;
  } const cases[] = {
      {0, false, false, true, "Peak; Start (min); Stop (min); Centre (min); Height (mV); Area (mV·min); Change (%)"},
      {53, false, false, true, "Peak; Start (°C); Stop (°C); Centre (°C); Height (mV); Area (mV·min); Change (%)"},
      {54, false, false, false, "Peak; Start (K); Stop (K); Centre (K); Height; Area; Change (%)"},
  };
  for (const auto& c : cases) {
    if (c.temperature) UnitSelection_AbsTemp()->Select(c.temperature);
    EXPECT_EQ(Joined(CEditPeaksListCtrl::ColumnTitles(c.temperature == 0, c.flow, c.calibrated, c.detector)), c.titles);
  }
  // Converted by a calibration: the height a flow rate, the amount a
  // quantity, each in its unit.
  const std::string flowed = Joined(CEditPeaksListCtrl::ColumnTitles(true, true, true, true));
  EXPECT_NE(flowed.find("Height ("), std::string::npos) << flowed;
  EXPECT_EQ(flowed.find("Height (mV)"), std::string::npos) << flowed;
  EXPECT_NE(flowed.find("Quantity ("), std::string::npos) << flowed;
  UnitSelection_AbsTemp()->Select(before);
}

}  // namespace
