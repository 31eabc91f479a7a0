#include "chemi/dynamic/program/TvorTask.h"

#include <typeinfo>

#include "core/FormatText.h"

namespace NFlowTvor {

namespace {
enum : unsigned {
  IDS_STEP_HEADER = 22835,
  IDS_GAS_FLOW = 22836,
  IDS_ZONES = 22837,
  IDS_ZONES_RUVK = 22838,
  IDS_FILAMENT = 22848,
  IDS_FLAG = 22852,
  IDS_FLAG_ON = 22853,
  IDS_FLAG_OFF = 22854,
  IDS_NO_GAS = 21261,
};
}  // namespace

void CLoopFlow::Reset() {
  flow100 = DFlowRate100();
  flow20 = DFlowRate20();
}

bool CLoopFlow::Read(std::istream& is) {
  ReadQ(is, flow100);
  ReadQ(is, flow20);
  return is.good();
}

bool CLoopFlow::Write(std::ostream& os) {
  WriteQ(os, flow100);
  WriteQ(os, flow20);
  return os.good();
}

TStepQuantity<double>& CLoopFlow::ForModel(uint16_t model) {
  if (model == kNovk) return flow20;
  return flow100;
}

const TStepQuantity<double>& CLoopFlow::ForModel(uint16_t model) const {
  if (model == kNovk) return flow20;
  return flow100;
}

void CLoopFlow::MakeConsistent(uint16_t model) {
  if (model == kNovk) flow100 = DFlowRate100(flow20.GetValue());
  else flow20 = DFlowRate20(flow100.GetValue());
}

bool IsControllerAvailable(uint16_t model, int controller) {
  switch (controller) {
    case 0:
    case 3: return true;
    case 1:
    case 2: return model == kRuvk;
    case 4: return model != kNovk;
    case 5: return model == kTvor;
    default: return false;
  }
}

bool CTvorTask::CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const {
  if (&other == this) return false;
  if (other.GetTypeCode() == GetTypeCode() && typeid(other) == typeid(*this)) {
    other.AssignFrom(*this);
    return true;
  }
  if (sameTypeOnly) return false;
  if (auto* target = dynamic_cast<CTvorTask*>(&other)) PushSettings(*target);
  return false;
}

const CStr& LineFeed() {
  static const CStr lf(u"\n");
  return lf;
}

CStr FormatStepHeader(const CStr& ownName, const CStr& fallback) {
  return FormatTextWith(CStr(IDS_STEP_HEADER), ownName.IsEmpty() ? fallback : ownName);
}

CStr FormatGasFlow(const GasDescription& gas, const TFormattedNumeric<double>& flow, bool withUnit) {
  const CStr name = gas.IsDefault() ? CStr(IDS_NO_GAS) : gas.GetMnemonic();
  return FormatTextWith(CStr(IDS_GAS_FLOW), name, withUnit ? flow.GetTextWithUnit() : flow.Format());
}

CStr FormatGasLine(unsigned labelId, const GasDescription& gas, const TFormattedNumeric<double>& flow) {
  CStr s(labelId);
  s += FormatGasFlow(gas, flow, true);
  s += LineFeed();
  return s;
}

CStr FormatFilamentLine(uint16_t mode, const TFormattedNumeric<double>& temperature,
                        const TFormattedNumeric<double>& current) {
  return FormatTextWith(CStr(IDS_FILAMENT), mode == 1 ? temperature.GetTextWithUnit() : current.GetTextWithUnit());
}

CStr FormatZoneTemps(uint16_t model, const TFormattedNumeric<double>& zone, const TFormattedNumeric<double>& tcd) {
  if (model == kRuvk) return FormatTextWith(CStr(IDS_ZONES_RUVK), tcd.GetTextWithUnit());
  return FormatTextWith(CStr(IDS_ZONES), zone.GetTextWithUnit(), tcd.GetTextWithUnit());
}

CStr FormatFlagLine(bool flag) { return FormatTextWith(CStr(IDS_FLAG), CStr(flag ? IDS_FLAG_ON : IDS_FLAG_OFF)); }

CStr FormatValueAndLabel(const CFmtNum& fmt, double value) {
  CStr s = fmt.Format(value);
  s += u" ";
  s += fmt.units.GetLabel();
  return s;
}

bool IsCalibrationOrExperimentCode(uint16_t code) {
  switch (code) {
    case kCodeGasCal:
    case kCodeLoopCal:
    case kCodeExperiment:
    case kCodeVaporCal:
    case kCodeVaporCalFlow:
    case kCodeTrapRegeneration:
    case kCodeZeroMFC: return true;
    default: return false;
  }
}

bool IsOpenerPosition(const CChemLibTaskList& list, int index) {
  if (list.GetCount() == 1 || index == 0) return true;
  if (index < 0 || index >= list.GetCount()) return false;
  const uint16_t code = list.GetItem(index)->GetTypeCode();
  return IsCalibrationOrExperimentCode(code) || code == kCodeClosingSettings;
}

bool FollowsExperiment(const CChemLibTaskList& list, int index) {
  if (list.GetCount() == 1) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (IsCalibrationOrExperimentCode(code)) return code == kCodeExperiment;
  }
  return false;
}

}  // namespace NFlowTvor
