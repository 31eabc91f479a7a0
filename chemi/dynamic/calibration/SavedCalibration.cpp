#include "chemi/dynamic/calibration/SavedCalibration.h"

#include <algorithm>

#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "core/FormatText.h"
#include "core/UserNumber.h"

namespace {

enum : unsigned {
  IDS_CAL_NOT_DATED = 27803,
  IDS_CAL_TAKE_SAVED = 27805,
  IDS_CAL_CURVE = 27806,
  IDS_CAL_THROUGH_ZERO = 27807,
  IDS_CAL_SAVED_NOT_TAKEN = 27808,
};

}  // namespace

CStr DescribeCalibrationCoefficients(const CNexilCalibrationData& c) {
  CStr out;
  for (int k = 0; k <= std::max<int>(c.GetDegree(), 1); ++k) {
    if (!out.IsEmpty()) out += CStr(u", ");
    out += FormatTextWith(CStr(u"c%1% = %2%"), k, UserPrintf("%.6e", c.GetCoefficient(k)).ToWide());
  }
  return out;
}

CStr DescribeCalibrationCurve(const CNexilCalibrationData& c) {
  return FormatTextWith(CStr(IDS_CAL_CURVE), std::max<int>(c.GetDegree(), 1),
                        DescribeCalibrationCoefficients(c).ToWide(),
                        c.GetThroughOrigin() != 0 ? CStr(IDS_CAL_THROUGH_ZERO).ToWide() : std::wstring());
}

CStr DescribeSavedCalibrationDate(SSavedCalibrationState& s) {
  return s.date.IsUnset() ? CStr(IDS_CAL_NOT_DATED) : s.date.Format();
}

CStr SavedCalibrationQuestion(const CStr& experiment, const CStr& shownName, const CNexilCalibrationData& copy,
                              SSavedCalibrationState& s) {
  return FormatTextWith(CStr(IDS_CAL_TAKE_SAVED), experiment.ToWide(), shownName.ToWide(),
                        DescribeCalibrationCurve(copy).ToWide(), DescribeSavedCalibrationDate(s).ToWide(),
                        DescribeCalibrationCurve(s.saved).ToWide());
}

CStr SavedCalibrationNotTaken(const CStr& experiment, const CStr& shownName, const CNexilCalibrationData& copy,
                              SSavedCalibrationState& s) {
  return FormatTextWith(CStr(IDS_CAL_SAVED_NOT_TAKEN), experiment.ToWide(), shownName.ToWide(),
                        DescribeCalibrationCurve(copy).ToWide(), DescribeSavedCalibrationDate(s).ToWide(),
                        DescribeCalibrationCurve(s.saved).ToWide());
}
