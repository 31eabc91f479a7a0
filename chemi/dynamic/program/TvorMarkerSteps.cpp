#include "chemi/dynamic/program/TvorMarkerSteps.h"

#include "core/FormatText.h"

namespace NFlowTvor {

namespace {

bool IsCalibrationCode(uint16_t code) { return code != kCodeExperiment && IsCalibrationOrExperimentCode(code); }

}  // namespace

// ---------------------------------------------------------------- record

void CStartRecordStep::Reset() {
  interval = DSampleIntervalFast();
  recordFlag = 0;
}

bool CStartRecordStep::Read(std::istream& is) {
  ReadQ(is, interval);
  ReadV(is, recordFlag);
  return is.good();
}

bool CStartRecordStep::Write(std::ostream& os) {
  WriteQ(os, interval);
  WriteV(os, recordFlag);
  return os.good();
}

bool CStartRecordStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  if (list.GetCount() == 1 || index == 0) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeExperiment) break;
    if (IsCalibrationCode(code) || code == kCodeStartRecord || code == kCodeStopRecord) return false;
  }
  for (int k = std::max(index, 0); k < list.GetCount(); ++k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeStartRecord || code == kCodeStopRecord) return false;
    if (IsCalibrationOrExperimentCode(code) || code == kCodeClosingSettings) return true;
  }
  return false;
}

CStr CStartRecordStep::GetParameterText() const {
  CStr s = FormatStepHeader(GetNameId(), CStr());
  s += FormatTextWith(CStr(IDS_TEXT), interval.GetTextWithUnit(), CStr(recordFlag ? 10348u : 10349u));
  return s;
}

// ---------------------------------------------------------------- repeat

void CStartRepeatStep::Reset() {
  repeatType = 2;
  counts = {};
}

bool CStartRepeatStep::Read(std::istream& is) {
  ReadV(is, repeatType);
  for (URepeatMax& c : counts) ReadQ(is, c);
  return is.good();
}

bool CStartRepeatStep::Write(std::ostream& os) {
  WriteV(os, repeatType);
  for (const URepeatMax& c : counts) WriteQ(os, c);
  return os.good();
}

bool CStartRepeatStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  if (list.GetCount() == 1 || index == 0) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeStartRepeat) return false;
    if (code == kCodeExperiment || code == kCodeStopRepeat) return true;
    if (IsCalibrationCode(code)) return false;
  }
  return false;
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
