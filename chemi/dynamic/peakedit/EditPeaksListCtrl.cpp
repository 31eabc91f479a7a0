#include "chemi/dynamic/peakedit/EditPeaksListCtrl.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "core/UserNumber.h"

namespace {

CStr Fixed2(double v) { return UserPrintf("%.2f", v); }

}  // namespace

void CEditPeaksListCtrl::Fill(int selectRow) {
  FillRows(static_cast<int>(owner_.GetCurrentPeakRecords().size()), selectRow);
}

std::vector<CStr> CEditPeaksListCtrl::GetColumnTitles() const {
  auto data = owner_.GetEditorData();
  const CExperiment* e = owner_.GetCurrentExperiment();
  return ColumnTitles(!data || data->GetXAxisType() == CPeakEditorData::TimeAxis,
                      data && data->CurrentUsesInvalidCalibration(),
                      data && (data->CurrentUsesValidCalibration() || data->CurrentUsesInvalidCalibration()),
                      e && e->IsDetectorData());
}

std::vector<CStr> CEditPeaksListCtrl::ColumnTitles(bool timeAxis, bool flow, bool calibrated, bool detector) {
  // Each column with the unit of its values where they have one: the limits
  // in minutes or in the user's temperature unit as the x axis shows them,
  // a height in millivolts or as a flow rate, an area in millivolt minutes,
  // a quantity as a gas volume. A mass spectrometer's signal has no unit.
  auto withUnit = [](unsigned id, const CStr& unit) {
    CStr u = unit;
    u.Trim();
    return u.IsEmpty() ? CStr(id) : CStr(id) + CStr(u" (") + u + CStr(u")");
  };
  const CStr x = timeAxis ? DSampleMinutes(0).GetUnits().GetLabel() : DCelsius2(0).GetUnits().GetLabel();
  CStr height(IDS_COL_HEIGHT), amount(IDS_COL_AREA);
  if (flow) height = withUnit(IDS_COL_HEIGHT, DFlowRateChemL(0).GetUnits().GetLabel());
  else if (detector) height = withUnit(IDS_COL_HEIGHT, GetCalibrationXUnits(0, false).GetLabel());
  if (calibrated) amount = withUnit(IDS_COL_QUANTITY, DChemiVolume(0).GetUnits().GetLabel());
  else if (detector) amount = withUnit(IDS_COL_AREA, GetCalibrationXUnits(1, false).GetLabel());
  return {CStr(IDS_COL_PEAK),          withUnit(IDS_COL_START, x), withUnit(IDS_COL_STOP, x),
          withUnit(IDS_COL_CENTRE, x), height, amount, CStr(IDS_COL_CHANGE)};
}

double CEditPeaksListCtrl::HeightValue(int row) const {
  const auto& records = owner_.GetCurrentPeakRecords();
  if (row < 0 || row >= static_cast<int>(records.size())) return 0.0;
  const SPeakRecord& r = records[static_cast<size_t>(row)];
  auto data = owner_.GetEditorData();
  double offset = owner_.GetSignalOffset(), maxHeight = r.height, peakHeight = r.signalAtMax;
  if (data && data->CurrentUsesInvalidCalibration()) {
    offset = DFlowRateChemL(offset).ToDisplay();
    maxHeight = DFlowRateChemL(maxHeight).ToDisplay();
    peakHeight = DFlowRateChemL(peakHeight).ToDisplay();
  }
  const double sign = owner_.GetSignalSign();
  const CExperiment* x = owner_.GetCurrentExperiment();
  return x && x->IsPeakAnalysisOptionOn() ? sign * peakHeight - offset : sign * maxHeight;
}

double CEditPeaksListCtrl::AreaValue(int row) const {
  const auto& records = owner_.GetCurrentPeakRecords();
  if (row < 0 || row >= static_cast<int>(records.size())) return 0.0;
  const SPeakRecord& r = records[static_cast<size_t>(row)];
  auto data = owner_.GetEditorData();
  const bool invalid = data && data->CurrentUsesInvalidCalibration();
  const bool calibrated = data && (invalid || data->CurrentUsesValidCalibration());
  // A quantity is held in cm3 STP whichever calibration made it; the column
  // shows it in the user's gas-amount unit, as its title and the reports do.
  if (calibrated) {
    // A peak to which the calibration's curve gives a negative amount has
    // none: the calibration cannot be used for it.
    if (!invalid && NPeakSource::ApplyCalibration(owner_.GetCurrentExperiment(), r.area) < 0)
      return std::numeric_limits<double>::quiet_NaN();
    return std::fabs(DChemiVolume(r.absoluteArea).ToDisplay());
  }
  const CExperiment* x = owner_.GetCurrentExperiment();
  const double area = owner_.GetSignalSign() * r.area;
  return x && x->IsPeakAnalysisOptionOn() ? area : std::fabs(area);
}

std::vector<CStr> CEditPeaksListCtrl::GetRowTexts(int row) const {
  const auto& records = owner_.GetCurrentPeakRecords();
  if (row < 0 || row >= static_cast<int>(records.size())) return {};
  const SPeakRecord& r = records[static_cast<size_t>(row)];
  const bool time = owner_.IsTimeAxis();
  std::vector<CStr> cells;
  cells.push_back(CStr::FromUtf8(std::to_string(row + 1)));
  for (int kind : {0, 1, 2}) cells.push_back(Fixed2(CPrepPeakData::GetRecordX(r, kind, time)));
  cells.push_back(DArbitrarySignal2(HeightValue(row)).Format());
  const double area = AreaValue(row);
  cells.push_back(std::isnan(area) ? CStr() : DArbitrarySignal6(area).Format());
  const double before = row > 0 ? AreaValue(row - 1) : 0.0;
  if (row > 0 && area != 0.0 && !std::isnan(area) && !std::isnan(before))
    cells.push_back(Fixed2(std::fabs(before / area - 1.0) * 100.0));
  else
    cells.push_back(CStr());
  return cells;
}
