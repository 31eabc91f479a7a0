#include "chemi/dynamic/reports/CalibrationInUse.h"

#include <algorithm>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "chemi/dynamic/calibration/CalibrationReport.h"
#include "core/FmtNum.h"
#include "chemi/dynamic/calibration/SavedCalibration.h"
#include "core/FormatText.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned {
  IDS_ROW_CAL_ORDER = 27800,
  IDS_ROW_CAL_DATE = 27802,
  IDS_CAL_NOT_DATED = 27803,
  IDS_ROW_CAL_SAVED = 27804,
  IDS_CAL_NOW_SAVED = 27809,
  IDS_ROW_CAL_THROUGH_ZERO = 28501,
  IDS_ROW_CAL_COEFFICIENT = 28502,
};

}  // namespace

void AddCalibrationCurveRows(CReportOptionsTable& table, const CExperiment& e) {
  if (!NPeakSource::UsesValidCalibration(e)) return;
  const CNexilCalibrationData& c = e.GetCalibration();
  const int order = std::max<int>(c.GetDegree(), 1);
  // Numbers stay numbers, so that a spreadsheet of the page holds them.
  table.AddIntRow(IDS_ROW_CAL_ORDER, order, nullptr);
  table.AddBoolRow(IDS_ROW_CAL_THROUGH_ZERO, c.GetThroughOrigin() != 0);
  for (int k = 0; k <= order; ++k)
    AddReportValueRow(table, FormatTextWith(CStr(IDS_ROW_CAL_COEFFICIENT), k),
                      TFormattedNumeric<double>(&CalibrationCoefficientFormat(), c.GetCoefficient(k)), nullptr);
  SSavedCalibrationState s = FindSavedCalibration(e.GetChannelName().IsEmpty() ? CStr(u"MASS") : e.GetChannelName(), c);
  // The file's date belongs to the curve only while the file holds it.
  table.AddIdRow(IDS_ROW_CAL_DATE, s.found && !s.differs ? DescribeSavedCalibrationDate(s) : CStr(IDS_CAL_NOT_DATED));
  if (s.found && s.differs)
    table.AddIdRow(IDS_ROW_CAL_SAVED, FormatTextWith(CStr(IDS_CAL_NOW_SAVED), DescribeSavedCalibrationDate(s).ToWide(),
                                                     DescribeCalibrationCurve(s.saved).ToWide()));
}
