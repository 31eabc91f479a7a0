#include "chemi/dynamic/MSExperiment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <regex>
#include <string>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/MetalTable.h"
#include "chemi/dynamic/RecordList.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"

namespace {

template <class T>
bool ReadCounted(std::istream& is, std::vector<T>& out) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n) || !NFlowChemRecords::CountFits(is, n, sizeof(T))) {
    is.setstate(std::ios::failbit);
    return false;
  }
  out.resize(n);
  for (T& x : out)
    if (!zad::ReadLE(is, x)) return false;
  return true;
}

template <class T>
void WriteCounted(std::ostream& os, const std::vector<T>& v) {
  zad::WriteLE(os, static_cast<uint32_t>(v.size()));
  for (const T& x : v) zad::WriteLE(os, x);
}

constexpr size_t kEventBytes = 32;

constexpr double kMaxMassSpecSeconds = 4294967.295;

}  // namespace

bool MassSpecTimesFit(const std::vector<double>& seconds) {
  for (double s : seconds)
    if (!std::isfinite(s) || s > kMaxMassSpecSeconds) return false;
  return true;
}

CMSExperiment::CMSExperiment(CCoordSubset* owner, uint16_t number, uint16_t recordTypeId, uint32_t sourceNumber)
    : CExperiment(owner, number, false), sourceNumber_(sourceNumber), recordTypeId_(recordTypeId) {
  RegisterKey();
}

CMSExperiment::CMSExperiment(CCoordSubset* owner, uint16_t number, uint16_t recordTypeId,
                             const std::vector<double>& seconds, const std::vector<double>& temperatures,
                             const std::vector<double>& signal, CExperiment* source)
    : CExperiment(owner, number, false), recordTypeId_(recordTypeId) {
  SRecordedData& r = Recorded();
  std::vector<uint32_t> ms;
  ms.reserve(seconds.size());
  // Times past the range are refused before an experiment is made; the
  // bound here only keeps the conversion defined.
  for (double s : seconds)
    ms.push_back(s > 0 ? (s < kMaxMassSpecSeconds ? static_cast<uint32_t>(s * 1000.0) : UINT32_MAX) : 0u);
  // The series are cut to their common length: a value missing at a time
  // is not read as 0.
  size_t n = std::min(ms.size(), signal.size());
  if (!temperatures.empty()) n = std::min(n, temperatures.size());
  ms.resize(n);
  if (n > 0) {
    r.channels[0] = {std::vector<double>(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(n)), ms};
    if (!temperatures.empty())
      r.channels[1] = {std::vector<double>(temperatures.begin(), temperatures.begin() + static_cast<std::ptrdiff_t>(n)),
                       ms};
  }
  // The base gave every experiment a new identity; one built without times
  // or signal holds nothing to identify and keeps it all zero.
  if (n == 0) SetGuid(Guid{});
  hasOwnTemperature_ = temperatures.empty() ? 0 : 1;
  sourceNumber_ = source ? source->GetNumber() : 0;
  SetChannelName(CStr(u"MASS"));
  RegisterKey();
  SetStoredVersion(GetStoredVersion() & 0x7F);
  if (n > 0) CheckHubWrite();
  if (!source) return;
  const SRecordedData& s = source->Recorded();
  SChannels c;
  if (!s.channels[0].values.empty()) {
    companionTimes_ = s.channels[0].times;
    const std::vector<double> T = MsToMinutes(companionTimes_);
    source->GetChannelAtTimes(107, c.loopTemperature, T);
    source->GetChannelAtTimes(103, c.carrierFlow, T);
    source->GetChannelAtTimes(112, c.gas4, T);
    source->GetChannelAtTimes(113, c.gas5, T);
    source->GetChannelAtTimes(114, c.gas6, T);
    source->GetChannelAtTimes(105, c.aux1, T);
    source->GetChannelAtTimes(111, c.carrierPressure, T);
    source->GetChannelAtTimes(102, c.loopFlow, T);
    source->GetChannelAtTimes(104, c.referenceFlow, T);
    source->GetValveStatesAt(c.valves, T);
    if (!hasOwnTemperature_) source->InterpolateChannelOne(c.temperature, T, source->GetInterpolateTemperature());
  } else {
    companionTimes_ = ms;
    const size_t n = r.channels[0].values.size();
    c.loopTemperature.assign(n, 0.0);
    c.loopFlow.assign(n, 0.0);
    c.carrierFlow.assign(n, 0.0);
    if (!hasOwnTemperature_) c.temperature.assign(n, 0.0);
    companionTimes_.resize(n, companionTimes_.empty() ? 0 : companionTimes_.back());
  }
  bool entered = false;
  const DActiveGasPctConc conc = source->GetStoredActiveGasConcentration(&entered);
  SetActiveGasConcentration(conc.GetValue(), entered);
  GetGas1() = source->GetGas1();
  GetGas2() = source->GetGas2();
  GetGas3() = source->GetGas3();
  SetFlowRate(source->GetFlowRate().GetValue());
  GetMetalTable() = source->GetMetalTable();
  SetExperimentType(source->GetExperimentType());
  std::vector<double> volumes = source->GetLoopVolumes();
  if (volumes.empty()) volumes.push_back(DPhysicalInjectionVol().GetValue());
  std::vector<uint32_t> status = source->GetInjectionStatus();
  if (status.empty()) status.push_back(0);
  const std::vector<double>& pressures = source->GetInjectionPressures();
  for (uint32_t i = 0; i < volumes.size(); ++i) {
    const uint32_t st = i < status.size() ? status[i] : 0;
    if (!pressures.empty() && pressures.size() == volumes.size())
      SetInjection(volumes[i], pressures[i], st, i);
    else
      SetInjectionVolume(volumes[i], st, i);
  }
  for (const SStatusEvent& e : source->GetStatusEvents(true)) {
    r.statusCodes.push_back(e.code);
    r.statusTimes.push_back(MinutesToMs(e.minutes));
  }
  auto put = [&](int k, const std::vector<double>& v) {
    if (!v.empty()) r.channels[static_cast<size_t>(k)] = {v, companionTimes_};
  };
  if (!hasOwnTemperature_) put(1, c.temperature);
  put(3, c.carrierFlow);
  put(2, c.loopFlow);
  put(7, c.loopTemperature);
  put(4, c.referenceFlow);
  put(12, c.gas4);
  put(13, c.gas5);
  put(14, c.gas6);
  put(5, c.aux1);
  put(11, c.carrierPressure);
  if (!c.valves.empty()) {
    r.valveStates = c.valves;
    r.valveTimes = companionTimes_;
  }
}

const CExperiment* CMSExperiment::FindSource() const {
  const auto* data = dynamic_cast<const CChemLibCollectedData*>(GetOwner());
  if (!data) return nullptr;
  for (size_t i = 0; i < data->GetExperimentCount(); ++i) {
    const CExperiment* e = data->GetExperiment(i);
    if (e && e->GetNumber() == sourceNumber_) return e;
  }
  return nullptr;
}

double CMSExperiment::GetRefluxTemperatureAt(double t) const {
  const CExperiment* s = FindSource();
  return s ? s->GetRefluxTemperatureAt(t) : CExperiment::GetRefluxTemperatureAt(t);
}

void CMSExperiment::GetRefluxTemperatureAtTimes(std::vector<double>& out, const std::vector<double>& T) const {
  const CExperiment* s = FindSource();
  if (s)
    s->GetRefluxTemperatureAtTimes(out, T);
  else
    CExperiment::GetRefluxTemperatureAtTimes(out, T);
}

void CMSExperiment::SetRecordTypeId(uint16_t id) {
  if (id == recordTypeId_) return;
  recordTypeId_ = id;
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || ownKey_.IsNull()) return;
  const CHrxKey old = ownKey_;
  const EHrxState state = hub->GetState(this, old);
  hub->HubUnregister(this, old);
  ownKey_ = id == 0 ? CHrxKey::Null() : hub->HubRegister(this, id, old.GetFile(), state == HRX_NONE ? HRX_HOLDER : state);
}

void CMSExperiment::GetRefluxTemperatureSeries(std::vector<double>& values, std::vector<double>& times, double from,
                                               double to) const {
  if (const CExperiment* s = FindSource())
    s->GetRefluxTemperatureSeries(values, times, from, to);
  else
    CExperiment::GetRefluxTemperatureSeries(values, times, from, to);
}

CMSExperiment::SChannels CMSExperiment::GetChannelsAtSampleTimes() {
  SChannels c;
  const SRecordedData& r = Recorded();
  c.signal = r.channels[0].values;
  c.signalTimes = r.channels[0].times;
  // A channel already stamped with the companion times is taken as stored;
  // any other is read at those times.
  auto at = [&](uint16_t id, std::vector<double>& out) {
    const SRecordedData::SChannel& ch = r.Channel(id);
    if (ch.times == companionTimes_)
      out = ch.values;
    else
      GetChannelAtTimes(id, out, MsToMinutes(companionTimes_));
  };
  const SRecordedData::SChannel& temp = r.channels[1];
  const std::vector<uint32_t>& tempBase = hasOwnTemperature_ ? c.signalTimes : companionTimes_;
  if (temp.times == tempBase && !GetInterpolateTemperature())
    c.temperature = temp.values;
  else
    InterpolateChannelOne(c.temperature, MsToMinutes(tempBase), GetInterpolateTemperature());
  at(107, c.loopTemperature);
  at(102, c.loopFlow);
  at(103, c.carrierFlow);
  at(104, c.referenceFlow);
  at(112, c.gas4);
  at(113, c.gas5);
  at(114, c.gas6);
  at(105, c.aux1);
  at(111, c.carrierPressure);
  if (r.valveTimes == companionTimes_)
    c.valves = r.valveStates;
  else
    GetValveStatesAt(c.valves, MsToMinutes(companionTimes_));
  c.events = GetStatusEvents(true);
  return c;
}

void CMSExperiment::SetChannels(const SChannels& c, const std::vector<uint32_t>& companion, bool ownTemperature) {
  // Each series is taken with the times it came with: a record padded by the
  // instrument, or one whose clock stepped back, is kept as it is, and the
  // readers of a series use the points that have both a value and a time.
  SRecordedData& r = Recorded();
  companionTimes_ = companion;
  hasOwnTemperature_ = ownTemperature ? 1 : 0;
  if (!c.signal.empty() && !c.signalTimes.empty()) r.channels[0] = {c.signal, c.signalTimes};
  if (!c.events.empty()) {
    r.statusCodes.clear();
    r.statusTimes.clear();
    for (const SStatusEvent& e : c.events) {
      r.statusCodes.push_back(e.code);
      r.statusTimes.push_back(MinutesToMs(e.minutes));
    }
  }
  if (!c.temperature.empty()) r.channels[1] = {c.temperature, ownTemperature ? c.signalTimes : companion};
  const std::pair<int, const std::vector<double>*> rest[] = {
      {3, &c.carrierFlow}, {2, &c.loopFlow}, {7, &c.loopTemperature}, {4, &c.referenceFlow}, {12, &c.gas4},
      {13, &c.gas5},       {14, &c.gas6},    {5, &c.aux1},            {11, &c.carrierPressure}};
  for (const auto& [k, v] : rest)
    if (!v->empty()) r.channels[static_cast<size_t>(k)] = {*v, companion};
  if (!c.valves.empty()) {
    r.valveStates = c.valves;
    r.valveTimes = companion;
  }
  ClearCaches();
}

void CMSExperiment::SetConstantLoopTemperature(double value) {
  SChannels c = GetChannelsAtSampleTimes();
  c.signalTimes.resize(c.signal.size(), c.signalTimes.empty() ? 0 : c.signalTimes.back());
  std::fill(c.loopTemperature.begin(), c.loopTemperature.end(), value);
  SetChannels(c, companionTimes_, hasOwnTemperature_ != 0);
}

bool CMSExperiment::Write(std::ostream& os) {
  if (!CExperiment::Write(os)) return false;
  SChannels c = GetChannelsAtSampleTimes();
  // The record keeps one signal time per signal value: a list that came
  // shorter is filled with zeros, a longer one cut, so every value is kept.
  c.signalTimes.resize(c.signal.size(), 0u);
  zad::WriteLE(os, kTailVersion);
  zad::WriteLE(os, hasOwnTemperature_);
  WriteCounted(os, companionTimes_);
  WriteCounted(os, c.signalTimes);
  for (const auto* v : {&c.signal, &c.temperature, &c.carrierFlow, &c.loopFlow, &c.referenceFlow, &c.gas4, &c.gas5,
                        &c.gas6, &c.aux1, &c.carrierPressure})
    WriteCounted(os, *v);
  zad::WriteLE(os, static_cast<uint32_t>(c.valves.size()));
  for (const auto& v : c.valves) os.write(reinterpret_cast<const char*>(v.data()), 6);
  WriteCounted(os, c.loopTemperature);
  zad::WriteLE(os, static_cast<uint32_t>(c.events.size()));
  const char open[20] = {};
  for (const SStatusEvent& e : c.events) {
    zad::WriteLE(os, e.code);
    os.write(open, sizeof open);
    zad::WriteLE(os, e.minutes);
  }
  return os.good();
}

bool CMSExperiment::Read(std::istream& is) {
  CExperiment::Read(is);
  uint8_t tail = 0;
  if (!zad::ReadLE(is, tail)) return false;
  if (tail == 0) tail = 1;
  SChannels c;
  std::vector<uint32_t> companion;
  uint16_t own = 0;
  bool ok = zad::ReadLE(is, own) && ReadCounted(is, companion);
  if (ok && (tail == 4 || tail == 5)) {
    uint32_t dropped = 0;
    double droppedValue = 0;
    ok = zad::ReadLE(is, dropped) && zad::ReadLE(is, droppedValue);
  }
  ok = ok && ReadCounted(is, c.signalTimes) && ReadCounted(is, c.signal) && ReadCounted(is, c.temperature) &&
       ReadCounted(is, c.carrierFlow) && ReadCounted(is, c.loopFlow);
  if (ok && tail >= 2) ok = ReadCounted(is, c.referenceFlow);
  if (ok && tail >= 3) ok = ReadCounted(is, c.gas4) && ReadCounted(is, c.gas5) && ReadCounted(is, c.gas6);
  if (ok && tail >= 2) ok = ReadCounted(is, c.aux1) && ReadCounted(is, c.carrierPressure);
  if (ok && tail >= 5) {
    uint32_t n = 0;
    ok = zad::ReadLE(is, n) && NFlowChemRecords::CountFits(is, n, 6);
    if (ok) c.valves.resize(n);
    for (auto& v : c.valves)
      if (ok) ok = static_cast<bool>(is.read(reinterpret_cast<char*>(v.data()), 6));
  }
  ok = ok && ReadCounted(is, c.loopTemperature);
  if (ok) {
    uint32_t n = 0;
    ok = zad::ReadLE(is, n) && NFlowChemRecords::CountFits(is, n, kEventBytes);
    for (uint32_t i = 0; ok && i < n; ++i) {
      SStatusEvent e;
      char open[20];
      ok = zad::ReadLE(is, e.code) && is.read(open, sizeof open) && zad::ReadLE(is, e.minutes);
      if (ok) c.events.push_back(e);
    }
  }
  // What was read is kept even when the record ends early; the caller
  // decides on the whole record from the result.
  SetChannels(c, companion, own != 0);
  if (!ok) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return is.good();
}

CStr CMSExperiment::GetDisplayName() const { return BuildDisplayName(GetDescription()); }

CStr CMSExperiment::BuildDisplayName(const CStr& text) const {
  const std::string narrow = text.GetAnsi();
  try {
    static const std::regex pattern(".MASS SPEC ([[:digit:]]+). ([[:digit:]]+)");
    std::smatch m;
    if (!std::regex_match(narrow, m, pattern)) return text;
    const std::wstring a = CStr::FromUtf8(m[1].str()).ToWide(), b = CStr::FromUtf8(m[2].str()).ToWide();
    return CStr(FormatFromStringId(IDS_MS_DISPLAY_NAME) % sourceNumber_ % a % b);
  } catch (const std::exception&) {
    LogMessageBox(CStr(u"Failed to obtain mass spec experiment's full ID."), nullptr, 2);
    return text;
  }
}
