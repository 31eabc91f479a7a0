#include "chemi/static/PrepTasks.h"
#include "core/Log.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "documents/ui/FileSelector.h"

#include <algorithm>
#include <istream>
#include <map>
#include <ostream>

#include "core/FormatText.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"
#include "core/StreamUtil.h"

CStr CachedTaskName(unsigned stringId) {
  static std::map<unsigned, CStr> cache;
  CStr& text = cache[stringId];
  if (text.IsEmpty()) text = CStr(stringId);
  return text;
}

namespace {

// "number unit": a value as its format writes it, a space and the unit label.
CStr NumberAndUnit(const TFormattedNumeric<double>& q) {
  CStr r = q.Format();
  r += u' ';
  r += q.GetUnits().GetLabel();
  return r;
}

bool OptionOn(const CLinkSubsetOptions& link, int id) { return link.GetSubsetOptions().IsOn(id); }

}  // namespace

// ---- EvacuationTask

EvacuationTask::EvacuationTask(CCoordSubset* owner)
    : CTaskBase(owner), evacuation(owner, CEvacuationOptions::kMinutes) {
  EvacuationTask::Reset();
}

EvacuationTask::EvacuationTask(const EvacuationTask& o, CCoordSubset* owner)
    : CTaskBase(o, owner), evacuation(o.evacuation, owner) {}

void EvacuationTask::Reset() {
  CTaskBase::Reset();
  Gas().SetName(CStr(IDS_EVAC_GAS_NAME));
  Gas().SetMnemonic(CStr(IDS_EVAC_GAS_MNEMONIC));
  evacuation.Reset();
}

std::unique_ptr<CTaskBase> EvacuationTask::Clone(CCoordSubset* owner) const {
  return std::make_unique<EvacuationTask>(*this, owner);
}

bool ReadInlineEvacuation(std::istream& is, uint8_t v, CCoordSubset* owner, CEvacuationOptions& out) {
  uint16_t flag = 0, minutes = 0;
  double pressure = 0, setPoint = DVacSet().GetValue(), rate = DEvacRate().GetValue();
  if (v <= 2 && !zad::ReadLE(is, flag)) return false;
  if (!zad::ReadLE(is, pressure) || !zad::ReadLE(is, minutes)) return false;
  if (v >= 2 && !zad::ReadLE(is, setPoint)) return false;
  if (v == 3 && !zad::ReadLE(is, rate)) return false;
  CEvacuationOptions e(owner, CEvacuationOptions::kMinutes);
  e.rate = DEvacRate(rate);
  e.pressure = DEvacPress(pressure);
  e.SetLevelFromSetPoint(setPoint);
  e.time = minutes;
  e.flag = v == 3 ? 0 : flag;
  out = e;
  return is.good();
}

bool EvacuationTask::Read(std::istream& is) {
  if (!CTaskBase::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  if (v >= 4) {
    if (!ReadNestedRecord(is, evacuation)) return false;
    evacuation.SetTimeUnit(CEvacuationOptions::kMinutes);
    return is.good();
  }
  return ReadInlineEvacuation(is, v, GetOwner(), evacuation);
}

bool EvacuationTask::Write(std::ostream& os) {
  if (!CTaskBase::Write(os)) return false;
  return WriteNestedRecord(os, evacuation);
}

CStr EvacuationTask::GetListRow() const {
  return AddListRowWithValue(DTaskDuration(static_cast<double>(WholeMinutes())), OptionOn(*this, kOptEvacuationGas));
}

CStr EvacuationTask::Describe() const {
  const CStr vacuum = OptionOn(*this, kOptVacuumAsSetPoint) ? evacuation.vacuumSetPoint.GetTextWithUnit()
                                                            : evacuation.vacuumLevel.GetTextWithUnit();
  const unsigned minutes = WholeMinutes();
  if (OptionOn(*this, kOptEvacuationByRate))
    return CStr(FormatFromStringId(IDS_DESCR_EVAC_RATE) % evacuation.rate.GetTextWithUnit().ToWide() %
                evacuation.pressure.GetTextWithUnit().ToWide() % minutes % vacuum.ToWide());
  if (evacuation.flag) return CStr(FormatFromStringId(IDS_DESCR_EVAC_FLAG) % minutes % vacuum.ToWide());
  return CStr(FormatFromStringId(IDS_DESCR_EVAC_PRESSURE) % evacuation.pressure.GetTextWithUnit().ToWide() %
              minutes % vacuum.ToWide());
}

// ---- LeakTask

LeakTask::LeakTask(CCoordSubset* owner) : CTaskBase(owner) { LeakTask::Reset(); }
LeakTask::LeakTask(const LeakTask& o, CCoordSubset* owner) : CTaskBase(o, owner) { outgasRate = o.outgasRate; }

void LeakTask::Reset() {
  CTaskBase::Reset();
  outgasRate.SetValue(LeakOutgasRateFmt().defaultValue);
}

std::unique_ptr<CTaskBase> LeakTask::Clone(CCoordSubset* owner) const {
  return std::make_unique<LeakTask>(*this, owner);
}

bool LeakTask::Read(std::istream& is) {
  if (!CTaskBase::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  if (v >= 2) {
    double r = 0;
    if (!zad::ReadLE(is, r)) return false;
    outgasRate = DLeakOutgasRate(r);
  } else {
    int16_t r = 0;
    if (!zad::ReadLE(is, r)) return false;
    outgasRate.SetValue(r);
  }
  // The first two versions kept the rate a thousand times larger.
  if (v <= 2) outgasRate = DLeakOutgasRate(outgasRate.GetValue() / 1000.0);
  return is.good();
}

bool LeakTask::Write(std::ostream& os) {
  if (!CTaskBase::Write(os)) return false;
  zad::WriteLE(os, outgasRate.GetValue());
  return os.good();
}

CStr LeakTask::Describe() const {
  return CStr(FormatFromStringId(IDS_DESCR_LEAK) % NumberAndUnit(outgasRate).ToWide());
}

// ---- FlowTask

FlowTask::FlowTask(CCoordSubset* owner) : CTaskBase(owner) { FlowTask::Reset(); }
FlowTask::FlowTask(const FlowTask& o, CCoordSubset* owner) : CTaskBase(o, owner), flowOption(o.flowOption) {
  flowRate = o.flowRate;
  duration = o.duration;
}

void FlowTask::Reset() {
  CTaskBase::Reset();
  duration = DTaskDuration();
  flowRate = DFlowRate();
  flowOption = 0;
}

std::unique_ptr<CTaskBase> FlowTask::Clone(CCoordSubset* owner) const {
  return std::make_unique<FlowTask>(*this, owner);
}

bool FlowTask::Read(std::istream& is) {
  if (!CTaskBase::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  flowOption = 0;
  if (v <= 4) {
    uint16_t minutes = 0;
    if (!zad::ReadLE(is, minutes)) return false;
    duration = DTaskDuration(minutes);
    if (v >= 3) {
      double rate = 0;
      if (!zad::ReadLE(is, rate)) return false;
      flowRate = DFlowRate(rate);
    }
    return is.good();
  }
  double d = 0, rate = 0;
  uint16_t option = 0;
  if (!zad::ReadLE(is, d) || !zad::ReadLE(is, rate) || !zad::ReadLE(is, option)) return false;
  duration = DTaskDuration(d);
  flowRate = DFlowRate(rate);
  flowOption = option;
  return is.good();
}

bool FlowTask::Write(std::ostream& os) {
  if (!CTaskBase::Write(os)) return false;
  zad::WriteLE(os, duration.GetValue());
  zad::WriteLE(os, flowRate.GetValue());
  zad::WriteLE(os, flowOption);
  return os.good();
}

CStr FlowTask::Describe() const {
  CStr text(FormatFromStringId(IDS_DESCR_FLOW) % Gas().GetName().ToWide());
  if (OptionOn(*this, kOptFlowRateShown))
    text += CStr(FormatFromStringId(IDS_DESCR_FLOW_RATE) % NumberAndUnit(flowRate).ToWide());
  if (OptionOn(*this, kOptFlowOptionShown))
    text += CStr(FormatFromStringId(IDS_DESCR_FLOW_OPTION) %
                 CStr(flowOption ? IDS_TASK_ON : IDS_TASK_OFF).ToWide());
  return text;
}

bool FlowTask::AcceptGas(const CStr& gasName) const {
  // A gas that flows is metered through its compressibility: an adsorptive
  // file whose factor is not positive cannot be flowed.
  const CStr& mnemonic = Gas().GetMnemonic();
  if (!mnemonic.IsEmpty())
    if (const CFileSpec path = FindFileByAttribute(0, 6, mnemonic); !path.IsEmpty()) {
      CGasAdsAdsorptiveData found(path, HRX_READER, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
      if (found.IsValid() && !(found.GetCompressibilityTable().valueA_ > 0)) {
        LogMessageBox(CStr(FormatFromStringId(IDS_TASK_NO_COMPRESSIBILITY) % gasName.ToWide()), nullptr, 2);
        return false;
      }
    }
  return !CheckReservedGasName(gasName);
}

// ---- SoakTask

SoakTask::SoakTask(CCoordSubset* owner) : CTaskBase(owner) { SoakTask::Reset(); }
SoakTask::SoakTask(const SoakTask& o, CCoordSubset* owner) : CTaskBase(o, owner) {
  duration = o.duration;
  minimumPressure = o.minimumPressure;
}

void SoakTask::Reset() {
  CTaskBase::Reset();
  duration = DTaskDuration();
  minimumPressure = DPressureMin();
}

std::unique_ptr<CTaskBase> SoakTask::Clone(CCoordSubset* owner) const {
  return std::make_unique<SoakTask>(*this, owner);
}

bool SoakTask::Read(std::istream& is) {
  if (!CTaskBase::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  if (v == 1) {
    int16_t p = 0;
    if (!zad::ReadLE(is, p)) return false;
    minimumPressure = DPressureMin(p);
    return is.good();
  }
  if (v <= 3) {
    uint16_t minutes = 0;
    if (!zad::ReadLE(is, minutes)) return false;
    duration = DTaskDuration(minutes);
  } else {
    double d = 0;
    if (!zad::ReadLE(is, d)) return false;
    duration = DTaskDuration(d);
  }
  double p = 0;
  if (!zad::ReadLE(is, p)) return false;
  minimumPressure = DPressureMin(p);
  return is.good();
}

bool SoakTask::Write(std::ostream& os) {
  if (!CTaskBase::Write(os)) return false;
  zad::WriteLE(os, duration.GetValue());
  zad::WriteLE(os, minimumPressure.GetValue());
  return os.good();
}

CStr SoakTask::Describe() const {
  return CStr(FormatFromStringId(IDS_DESCR_SOAK) % Gas().GetName().ToWide() %
              NumberAndUnit(minimumPressure).ToWide());
}

// ---- report tables

void EvacuationTask::AddReportRows(CReportOptionsTable& table) const {
  if (OptionOn(*this, kOptEvacuationGas)) table.AddIdRow(IDS_REPORT_EVAC_GAS, Gas().GetName());
  evacuation.AddReportRows(table);
  AddTemperatureRows(table);
}

void LeakTask::AddReportRows(CReportOptionsTable& table) const {
  AddReportValueRowById(table, IDS_REPORT_LEAK_RATE, outgasRate, nullptr);
  AddTemperatureRows(table);
}

void FlowTask::AddReportRows(CReportOptionsTable& table) const {
  table.AddIdRow(IDS_REPORT_FLOW_GAS, Gas().GetName());
  if (OptionOn(*this, kOptFlowRateShown)) AddReportValueRowById(table, IDS_REPORT_FLOW_RATE, flowRate, nullptr);
  AddReportValueRowById(table, IDS_REPORT_FLOW_DURATION, duration, nullptr);
  AddTemperatureRows(table);
  if (OptionOn(*this, kOptFlowOptionShown)) table.AddBoolRow(IDS_REPORT_FLOW_OPTION, flowOption != 0);
}

void SoakTask::AddReportRows(CReportOptionsTable& table) const {
  table.AddIdRow(IDS_REPORT_SOAK_GAS, Gas().GetName());
  AddTemperatureRows(table);
  AddReportValueRowById(table, IDS_REPORT_SOAK_DURATION, duration, nullptr);
  AddReportValueRowById(table, IDS_REPORT_SOAK_PRESSURE, minimumPressure, nullptr);
}

// ---- report rows

CStr EvacuationTask::ReportRowGas() const {
  return OptionOn(*this, kOptEvacuationGas) ? Gas().GetMnemonic() : CStr();
}

void EvacuationTask::ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const {
  CTaskBase::ReportRowValues(c5, c6, c7, writeC7);
  c5 = static_cast<double>(WholeMinutes());  // whole minutes as they stand
}

void FlowTask::ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const {
  CTaskBase::ReportRowValues(c5, c6, c7, writeC7);
  c5 = duration.ToDisplay();
  writeC7 = OptionOn(*this, kOptFlowRateShown);
  if (writeC7) c7 = flowRate.ToDisplay();
}

void SoakTask::ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const {
  CTaskBase::ReportRowValues(c5, c6, c7, writeC7);
  c5 = duration.ToDisplay();
  c6 = minimumPressure.ToDisplay();
}
