#include "chemi/dynamic/CalibrationMatch.h"

#include "chemi/dynamic/Experiment.h"
#include "core/FormatText.h"
#include "core/Log.h"

namespace {

CStr Shown(const CStr& s) { return s.IsEmpty() ? CStr(static_cast<unsigned>(IDS_CAL_NO_GAS_NAME)) : s; }

void AppendGasAndFlowDifferences(CStr& text, const SCalibrationMatch& m, bool secondOnlyWhenNamed) {
  AppendTextDifference(text, m.experimentGas1, m.calibrationGas1, IDS_CAL_DIFF_GAS1);
  if (!secondOnlyWhenNamed || !m.experimentGas2.IsEmpty())
    AppendTextDifference(text, m.experimentGas2, m.calibrationGas2, IDS_CAL_DIFF_GAS2);
  AppendRangeDifference(text, m.experimentFlow, m.calibrationFlow, IDS_CAL_DIFF_FLOW);
}

}  // namespace

void AppendTextDifference(CStr& text, const CStr& a, const CStr& b, unsigned id) {
  if (a.Collate(b) == 0) return;
  text += CStr(FormatFromStringId(id) % Shown(a).ToWide() % Shown(b).ToWide());
  text += CStr(u"\n");
}

void AppendRangeDifference(CStr& text, double a, double b, unsigned id) {
  if (a == b) return;
  text += CStr(FormatFromStringId(id) % DFlowRateChemL(a).Format().ToWide() % DFlowRateChemL(b).Format().ToWide());
  text += CStr(u"\n");
}

bool ConfirmCalibrationDifferences(const SCalibrationMatch& m) {
  // The question names the gas the other side has: an H2 calibration that
  // names no gas, chosen for an NH3 run, says that the run uses NH3.
  if (m.experimentGas1.IsEmpty() || m.calibrationGas1.IsEmpty()) {
    CStr named;
    AppendTextDifference(named, m.experimentGas1, m.calibrationGas1, IDS_CAL_DIFF_GAS1);
    if (LogYesNo(named + CStr(static_cast<unsigned>(IDS_CAL_NO_GAS_ASK))).IsNo()) return false;
  }
  CStr text;
  AppendTextDifference(text, m.experimentVapor, m.calibrationVapor, IDS_CAL_DIFF_VAPOR);
  if (text.IsEmpty() || m.calibrationVapor.IsEmpty()) {
    AppendGasAndFlowDifferences(text, m, true);
    if (text.IsEmpty()) return true;
    text += CStr(static_cast<unsigned>(IDS_CAL_DIFF_TAIL));
    return LogOkCancel(text).IsYes();
  }
  // A calibration of another vapour is not used.
  text += CStr(static_cast<unsigned>(IDS_CAL_OTHER_VAPOR));
  LogMessageBox(text);
  return false;
}

CStr DescribeCalibrationDifferences(const SCalibrationMatch& m) {
  CStr text;
  if (m.experimentGas1.IsEmpty() || m.calibrationGas1.IsEmpty())
    text = CStr(static_cast<unsigned>(IDS_CAL_NO_GAS)) + CStr(u"\n");
  AppendGasAndFlowDifferences(text, m, false);
  if (!text.IsEmpty()) text += CStr(static_cast<unsigned>(IDS_CAL_DIFF_TAIL));
  return text;
}

CStr DescribeGasMismatch(const SCalibrationMatch& m) {
  CStr text;
  AppendTextDifference(text, m.experimentVapor, m.calibrationVapor, IDS_CAL_DIFF_VAPOR);
  return text;
}
