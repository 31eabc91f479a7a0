#include "chemi/dynamic/program/TvorMarkerSteps.h"

#include "core/FormatText.h"

namespace NFlowTvor {

namespace {

bool IsCalibrationCode(uint16_t code) { return code != kCodeExperiment && IsCalibrationOrExperimentCode(code); }
bool ClosesRecord(uint16_t code) { return IsCalibrationOrExperimentCode(code) || code == kCodeClosingSettings; }

const SMarkerPlacement kMarkerPlacement{kCodeExperiment, IsCalibrationCode, ClosesRecord};

}  // namespace

// ---------------------------------------------------------------- record

bool CStartRecordStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return IsValidRecordStart(list, index, kCodeStartRecord, kCodeStopRecord, kMarkerPlacement);
}

CStr CStartRecordStep::GetParameterText() const {
  CStr s = FormatStepHeader(GetNameId(), CStr());
  s += FormatTextWith(CStr(IDS_TEXT), interval.GetTextWithUnit(), CStr(recordFlag ? 10348u : 10349u));
  return s;
}

// ---------------------------------------------------------------- repeat

bool CStartRepeatStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return IsValidRepeatStart(list, index, kCodeStartRepeat, kCodeStopRepeat, kMarkerPlacement);
}

CStr CStartRepeatStep::GetParameterText() const {
  CStr rule;
  if (repeatType < 4)
    rule = FormatTextWith(CStr(IDS_RULE_FIRST + repeatType), static_cast<int>(counts[repeatType].GetValue()));
  CStr s = FormatStepHeader(GetNameId(), CStr());
  s += FormatTextWith(CStr(IDS_TEXT), rule);
  return s;
}

}  // namespace NFlowTvor
