#include "chemi/dynamic/PeakRecords.h"

#include <cmath>
#include <initializer_list>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace {

using QList = std::initializer_list<TFormattedNumeric<double>*>;

bool ReadF64(std::istream& is, TFormattedNumeric<double>& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = TFormattedNumeric<double>(&q.GetFmt(), v);
  return true;
}
void WriteF64(std::ostream& os, const TFormattedNumeric<double>& q) { zad::WriteLE(os, q.GetValue()); }

// A time of the current layout: a byte (ignored), then u32 milliseconds;
// older layouts: a bare u32 in hundredths of a second.
bool ReadPeakTime(std::istream& is, bool current, uint32_t& ms) {
  if (current) {
    uint8_t tag = 0;
    return zad::ReadLE(is, tag) && zad::ReadLE(is, ms);
  }
  uint32_t cs = 0;
  if (!zad::ReadLE(is, cs)) return false;
  ms = cs * 10u;
  return true;
}
void WritePeakTime(std::ostream& os, uint32_t ms) {
  zad::WriteLE(os, static_cast<uint8_t>(1));
  zad::WriteLE(os, ms);
}

}  // namespace

namespace NFlowChem {

uint32_t CPeak::MinutesToMs(double minutes) {
  const double ms = minutes * 60000.0;
  if (!(ms > 0)) return 0u;
  if (ms >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(ms);
}

bool CPeak::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!ReadPeakTime(is, v >= 5, startMs) || !ReadPeakTime(is, v >= 5, stopMs) || !ReadPeakTime(is, v >= 5, centerMs))
    return false;
  for (TFormattedNumeric<double>* q : QList{(&startBaseline), &endBaseline,
                                       &startTemperature, &stopTemperature, &retentionTemperature, &maxHeight,
                                       &area, &quantity, &maxHeightFlow})
    if (!ReadF64(is, *q)) return false;
  if (v >= 2 && !ReadF64(is, rampRate)) return false;
  if (v >= 3 && !zad::ReadLE(is, pointCount)) return false;
  if (!zad::ReadLE(is, flag1) || !zad::ReadLE(is, flag2) || !zad::ReadLE(is, flag3)) return false;
  if (v >= 4 && (!ReadF64(is, peakHeight) || !ReadF64(is, peakHeightFlow))) return false;
  return !is.fail();
}

bool CPeak::Write(std::ostream& os) {
  WritePeakTime(os, startMs);
  WritePeakTime(os, stopMs);
  WritePeakTime(os, centerMs);
  for (TFormattedNumeric<double>* q : QList{&startBaseline, &endBaseline, &startTemperature, &stopTemperature,
                                            &retentionTemperature, &maxHeight, &area, &quantity, &maxHeightFlow,
                                            &rampRate})
    WriteF64(os, *q);
  zad::WriteLE(os, pointCount);
  zad::WriteLE(os, flag1);
  zad::WriteLE(os, flag2);
  zad::WriteLE(os, flag3);
  WriteF64(os, peakHeight);
  WriteF64(os, peakHeightFlow);
  return os.good();
}

}  // namespace NFlowChem

bool CFitPeak::Read(std::istream& is) {
  if (!curve.Read(is)) return false;
  if (!ReadPeakTime(is, GetStoredVersion() >= 2, maxTimeMs)) return false;
  for (TFormattedNumeric<double>* q : QList{(&maxTemperature), &relativeHeight,
                                       &absoluteHeight, &area, &flowRelativeHeight, &flowAbsoluteHeight, &quantity})
    if (!ReadF64(is, *q)) return false;
  return !is.fail();
}

bool CFitPeak::Write(std::ostream& os) {
  curve.Write(os);
  WritePeakTime(os, maxTimeMs);
  for (TFormattedNumeric<double>* q : QList{(&maxTemperature), &relativeHeight,
                                       &absoluteHeight, &area, &flowRelativeHeight, &flowAbsoluteHeight, &quantity})
    WriteF64(os, *q);
  return os.good();
}

CFitPeakSet::CFitPeakSet(uint32_t start, uint32_t end, double t1, double t2, double b1, double b2, uint32_t count)
    : startMs(start), endMs(end), startTemperature(t1), endTemperature(t2), startBaseline(b1), endBaseline(b2),
      pointCount(count) {}

void CFitPeakSet::Reset() {
  startMs = endMs = 0;
  startTemperature = DMeasuredTemp();
  endTemperature = DMeasuredTemp();
  startBaseline = DTCDSignal();
  endBaseline = DTCDSignal();
  pointCount = 0;
  peaks.Reset();
}

bool CFitPeakSet::Read(std::istream& is) {
  const bool current = GetStoredVersion() >= 2;
  if (!ReadPeakTime(is, current, startMs) || !ReadPeakTime(is, current, endMs)) return false;
  for (TFormattedNumeric<double>* q : QList{(&startTemperature), &endTemperature,
                                       &startBaseline, &endBaseline})
    if (!ReadF64(is, *q)) return false;
  if (!zad::ReadLE(is, pointCount)) return false;
  return peaks.Load(is);
}

bool CFitPeakSet::Write(std::ostream& os) {
  WritePeakTime(os, startMs);
  WritePeakTime(os, endMs);
  for (TFormattedNumeric<double>* q : QList{(&startTemperature), &endTemperature,
                                       &startBaseline, &endBaseline})
    WriteF64(os, *q);
  zad::WriteLE(os, pointCount);
  return peaks.Save(os);
}

uint16_t CFitPeakSetTable::GetTotalPeakCount() const {
  size_t total = 0;
  for (const CFitPeakSet& s : Rows()) total += s.GetPeakCount();
  return static_cast<uint16_t>(total);
}

size_t CFitPeakSetTable::GetSetIndex(uint16_t n) const {
  size_t left = n;
  for (size_t i = 0; i < GetCount(); ++i) {
    const size_t c = Rows()[i].GetPeakCount();
    if (left < c) return i;
    left -= c;
  }
  return GetCount();
}

uint16_t CFitPeakSetTable::GetIndexInSet(uint16_t n) const {
  size_t left = n;
  for (size_t i = 0; i < GetCount(); ++i) {
    const size_t c = Rows()[i].GetPeakCount();
    if (left < c) return static_cast<uint16_t>(left);
    left -= c;
  }
  return static_cast<uint16_t>(left);
}

bool CIntegrationOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  // What an older layout does not hold takes its default, not whatever this
  // object held before (a record read into options in use).
  Reset();
  SetStoredVersion(v);
  if (v == 1) {
    // The first layout's values mean nothing today: read over, defaults kept.
    char skip[22];
    is.read(skip, sizeof skip);
    return true;
  }
  double dropped = 0;
  uint16_t droppedWord = 0;
  if (!ReadF64(is, minimumHeight) || !zad::ReadLE(is, smoothingWidth) || !ReadF64(is, sensitivity)) return false;
  if ((v < 4 || v == 5) && !zad::ReadLE(is, droppedWord)) return false;
  if (!zad::ReadLE(is, skimPercent) || !zad::ReadLE(is, clusterGapPercent)) return false;
  if ((v < 4 || v == 5) && !zad::ReadLE(is, dropped)) return false;
  if (!ReadF64(is, minimumArea)) return false;
  if (v > 2 && !ReadF64(is, baselineSlope)) return false;
  if (v > 5 && !zad::ReadLE(is, baselineMode)) return false;
  return !is.fail();
}

bool CIntegrationOptions::Write(std::ostream& os) {
  WriteF64(os, minimumHeight);
  zad::WriteLE(os, smoothingWidth);
  WriteF64(os, sensitivity);
  zad::WriteLE(os, skimPercent);
  zad::WriteLE(os, clusterGapPercent);
  WriteF64(os, minimumArea);
  WriteF64(os, baselineSlope);
  zad::WriteLE(os, baselineMode);
  return os.good();
}

bool IntegrationOptionsDiffer(const CIntegrationOptions& a, const CIntegrationOptions& o) {
  auto same = [](const TFormattedNumeric<double>& x, const TFormattedNumeric<double>& y) {
    return x.GetFmt().Format(x.GetValue()) == x.GetFmt().Format(y.GetValue());
  };
  return !(same(a.minimumHeight, o.minimumHeight) && a.smoothingWidth == o.smoothingWidth &&
           same(a.sensitivity, o.sensitivity) && a.skimPercent == o.skimPercent &&
           a.clusterGapPercent == o.clusterGapPercent && same(a.minimumArea, o.minimumArea) &&
           same(a.baselineSlope, o.baselineSlope) && a.baselineMode == o.baselineMode);
}

bool CIntegrationOptions::operator==(const CIntegrationOptions& o) const { return !IntegrationOptionsDiffer(*this, o); }

SIntegrationSettings CIntegrationOptions::ToSettings() const {
  SIntegrationSettings s;
  s.minHeight = minimumHeight.GetValue();
  s.smoothingWindow = static_cast<int16_t>(smoothingWidth);
  s.sensitivity = sensitivity.GetValue();
  s.shoulderPercent = static_cast<int16_t>(skimPercent);
  s.separationPercent = static_cast<int16_t>(clusterGapPercent);
  s.minArea = minimumArea.GetValue();
  s.baselineSlope = baselineSlope.GetValue();
  s.baselineMode = static_cast<int16_t>(baselineMode);
  return s;
}

void CIntegrationOptions::FromSettings(const SIntegrationSettings& s) {
  minimumHeight = DPeakHeight(s.minHeight);
  smoothingWidth = static_cast<uint16_t>(s.smoothingWindow);
  sensitivity = DPeakSensitivity(s.sensitivity);
  skimPercent = static_cast<uint16_t>(s.shoulderPercent);
  clusterGapPercent = static_cast<uint16_t>(s.separationPercent);
  minimumArea = DPeakMinArea(s.minArea);
  baselineSlope = DPeakBaselineSlope(s.baselineSlope);
  baselineMode = static_cast<uint16_t>(s.baselineMode);
}

DRampRate CFitPeakSetTable::GetRampRate(uint16_t n) const {
  const CFitPeakSet& s = GetSetOf(n);
  if (s.startMs == s.endMs) return DRampRate(0.0);
  const double minutes = (static_cast<double>(s.endMs) - static_cast<double>(s.startMs)) / 60000.0;
  return DRampRate((s.endTemperature.GetValue() - s.startTemperature.GetValue()) / minutes);
}

double CFitPeakSetTable::GetFittedSignal(uint16_t n, double t, double divisor) const {
  const CFitPeakSet& s = GetSetOf(n);
  double base = 0.0;
  if (s.startMs != s.endMs) {
    const double t1 = s.startMs / 60000.0, t2 = s.endMs / 60000.0;
    base = s.startBaseline.GetValue() + (s.endBaseline.GetValue() - s.startBaseline.GetValue()) * (t - t1) / (t2 - t1);
  }
  return base + GetFitPeak(n).curve.Evaluate(t) / divisor;
}

SPeakRecord PeakToRecord(const NFlowChem::CPeak& p) {
  SPeakRecord r;
  r.startTime = p.startMs / 60000.0;
  r.endTime = p.stopMs / 60000.0;
  r.maxTime = p.centerMs / 60000.0;
  r.baselineStart = p.startBaseline.GetValue();
  r.baselineEnd = p.endBaseline.GetValue();
  r.startTemperature = p.startTemperature.GetValue();
  r.endTemperature = p.stopTemperature.GetValue();
  r.maxTemperature = p.retentionTemperature.GetValue();
  r.height = p.maxHeight.GetValue();
  r.signalAtMax = p.peakHeight.GetValue();
  r.area = p.area.GetValue();
  r.absoluteArea = p.quantity.GetValue();
  r.height2 = p.maxHeightFlow.GetValue();
  r.signalAtMax2 = p.peakHeightFlow.GetValue();
  r.rampRate = p.rampRate.GetValue();
  r.pointCount = p.pointCount;
  r.flag1 = p.flag1 != 0;
  r.flag2 = p.flag2 != 0;
  r.flag3 = p.flag3 != 0;
  return r;
}

NFlowChem::CPeak RecordToPeak(const SPeakRecord& r, bool keepSign, bool firstFlagFromRecord) {
  NFlowChem::CPeak p;
  p.SetStartTime(r.startTime);
  p.SetStopTime(r.endTime);
  p.SetCenterTime(r.maxTime);
  p.startBaseline = DTCDSignal(r.baselineStart);
  p.endBaseline = DTCDSignal(r.baselineEnd);
  p.startTemperature = DMeasuredTemp(r.startTemperature);
  p.stopTemperature = DMeasuredTemp(r.endTemperature);
  p.retentionTemperature = DMeasuredTemp(r.maxTemperature);
  p.maxHeight = DTCDSignal(r.height);
  p.peakHeight = DTCDSignal(r.signalAtMax);
  p.area = DSpecificArea(keepSign ? r.area : std::fabs(r.area));
  p.SetQuantity(r.absoluteArea);
  p.maxHeightFlow = DFlowRateChemL(r.height2);
  p.peakHeightFlow = DFlowRateChemL(r.signalAtMax2);
  p.rampRate = DRampRate(r.rampRate);
  p.pointCount = r.pointCount <= 0 ? 0u : r.pointCount >= 4294967295.0 ? 0xFFFFFFFFu
                                                                        : static_cast<uint32_t>(r.pointCount);
  p.flag1 = firstFlagFromRecord && r.flag1 ? 1 : 0;
  p.flag2 = r.flag2 ? 1 : 0;
  p.flag3 = r.flag3 ? 1 : 0;
  return p;
}
