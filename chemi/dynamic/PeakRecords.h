// The stored forms of an experiment's peak results: the integrated peaks
// (NFlowChem::CPeak in CPeakTable), the fitted peaks grouped by fitted window
// (CFitPeak in CFitPeakSet in CFitPeakSetTable), and the settings of the peak
// integration (CIntegrationOptions). Times are whole milliseconds from the
// start of the recording; older records kept hundredths of a second.
#pragma once
#include <cstdint>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/RecordList.h"
#include "core/DataContainer.h"
#include "models/NumParamCurve.h"
#include "models/PeakGenerator.h"

// The integration settings as the peak generator reads them.
using SIntegrationSettings = SPeakSettings;

namespace NFlowChem {

class CPeak : public CDataContainer {
 public:
  // The shortest stored peak: version 1 (version byte, three times, nine
  // values, three flags).
  static constexpr uint64_t kMinStoredBytes = 1 + 3 * 4 + 9 * 8 + 3 * 2;
  CPeak() = default;
  uint8_t GetVersion() const override { return 5; }
  void Reset() override { *this = CPeak(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DSampleMinutes GetStartTime() const { return DSampleMinutes(startMs / 60000.0); }
  DSampleMinutes GetStopTime() const { return DSampleMinutes(stopMs / 60000.0); }
  DSampleMinutes GetCenterTime() const { return DSampleMinutes(centerMs / 60000.0); }
  void SetStartTime(double minutes) { startMs = MinutesToMs(minutes); }
  void SetStopTime(double minutes) { stopMs = MinutesToMs(minutes); }
  void SetCenterTime(double minutes) { centerMs = MinutesToMs(minutes); }
  // The quantity is kept as a magnitude.
  void SetQuantity(double v) { quantity = DChemiVolume(v < 0 ? -v : v); }
  // Minutes to whole milliseconds, truncated toward zero; times before the
  // start and beyond the u32 range are held at its ends.
  static uint32_t MinutesToMs(double minutes);

  DTCDSignal GetStartBaseline() const { return startBaseline; }
  DTCDSignal GetEndBaseline() const { return endBaseline; }
  DMeasuredTemp GetStartTemperature() const { return startTemperature; }
  DMeasuredTemp GetStopTemperature() const { return stopTemperature; }
  DMeasuredTemp GetRetentionTemperature() const { return retentionTemperature; }
  DTCDSignal GetMaxHeight() const { return maxHeight; }
  DTCDSignal GetPeakHeight() const { return peakHeight; }
  DSpecificArea GetArea() const { return area; }
  DChemiVolume GetQuantity() const { return quantity; }
  DFlowRateChemL GetMaxHeightFlow() const { return maxHeightFlow; }
  DFlowRateChemL GetPeakHeightFlow() const { return peakHeightFlow; }
  DRampRate GetRampRate() const { return rampRate; }
  uint32_t GetPointCount() const { return pointCount; }
  void SetPointCount(uint32_t n) { pointCount = n; }
  bool IsFlag(int k) const { return Flag(k) != 0; }
  void SetFlag(int k) { Flag(k) = 1; }
  void ClearFlag(int k) { Flag(k) = 0; }
  uint16_t& Flag(int k) { return k == 1 ? flag1 : k == 2 ? flag2 : flag3; }
  uint16_t Flag(int k) const { return k == 1 ? flag1 : k == 2 ? flag2 : flag3; }

  uint32_t startMs = 0, stopMs = 0, centerMs = 0;
  DTCDSignal startBaseline, endBaseline;
  DMeasuredTemp startTemperature, stopTemperature, retentionTemperature;
  DTCDSignal maxHeight, peakHeight;
  DSpecificArea area;
  DChemiVolume quantity;
  DFlowRateChemL maxHeightFlow, peakHeightFlow;
  DRampRate rampRate;
  uint32_t pointCount = 0;
  uint16_t flag1 = 0, flag2 = 0, flag3 = 0;
};

}  // namespace NFlowChem

// A stored peak as a working record: times in minutes, every value copied,
// the flags as 0 or 1.
SPeakRecord PeakToRecord(const NFlowChem::CPeak& p);
// A working record as a stored peak: times truncated to the millisecond,
// the area signed only when keepSign (document options 6144, 6145, 6147),
// the quantity a magnitude, the point count truncated, the flags 0 or 1.
// The generator's records keep the first flag clear (firstFlagFromRecord
// false); the editor's records carry all three.
NFlowChem::CPeak RecordToPeak(const SPeakRecord& r, bool keepSign, bool firstFlagFromRecord = true);

class CExperiment;

class CPeakTable : public NFlowChemRecords::TRecordList<NFlowChem::CPeak> {
 public:
  const NFlowChem::CPeak& GetPeak(size_t i) const { return GetAt(i); }
  NFlowChem::CPeak& GetPeak(size_t i) { return GetAt(i); }
  // The table counts its rows in 16 bits: a peak beyond that is dropped.
  bool AppendPeak(const NFlowChem::CPeak& p);

  // The peak finders (PeakFinding.cpp). Each appends to the table of an
  // experiment that has no peaks yet and leaves any other as it is.
  void FindPeaksBySearch(CExperiment& x);
  // With emptyWindows given the windows are peaks to be found: a window
  // that holds nothing above the baseline noise, also up to the next
  // window, is left out and its number (from 0) listed there. Without it
  // every window is kept, as the breakthrough intervals and the
  // calibration calculators take them.
  void FindPeaksByEvents(CExperiment& x, std::vector<size_t>* emptyWindows = nullptr);
  void FindCalibrationPlateaus(CExperiment& x);
  // The injection peaks of an experiment without peaks: one per window
  // that its status events open (an injection and the event after it).
  void CreateInjectionPeaks(CExperiment& x) { FindPeaksByEvents(x); }
};

class CFitPeak : public CDataContainer {
 public:
  // Version byte, the shortest curve record, the time and seven values.
  static constexpr uint64_t kMinStoredBytes = 1 + (2 + 3 * 8 + 3) + 4 + 7 * 8;
  CFitPeak() = default;
  uint8_t GetVersion() const override { return 2; }
  void Reset() override { *this = CFitPeak(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DSampleMinutes GetMaxTime() const { return DSampleMinutes(maxTimeMs / 60000.0); }
  // The amplitude and the absolute height, multiplied (older records kept
  // them in the detector's raw sign).
  void ScaleAmplitude(double factor) {
    curve.Parameter(0) *= factor;
    absoluteHeight = DTCDSignal(absoluteHeight.GetValue() * factor);
  }

  CNumParamCurve curve;
  uint32_t maxTimeMs = 0;
  DMeasuredTemp maxTemperature;
  DTCDSignal relativeHeight, absoluteHeight;
  DSpecificArea area;
  DFlowRateChemL flowRelativeHeight, flowAbsoluteHeight;
  DChemiVolume quantity;
};

class CFitPeakSet : public CDataContainer {
 public:
  // Version byte, two times, four values, the count, and a peak table of
  // its header and prototype peak.
  static constexpr uint64_t kMinStoredBytes = 1 + 2 * 4 + 4 * 8 + 4 + (1 + 2 + 2 + CFitPeak::kMinStoredBytes);
  CFitPeakSet() = default;
  CFitPeakSet(uint32_t startMs, uint32_t endMs, double startTemperature, double endTemperature, double startBaseline,
              double endBaseline, uint32_t pointCount);
  uint8_t GetVersion() const override { return 2; }
  // Times, temperatures, baselines and count to their defaults; the peaks
  // are reset in place (their number stays).
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const CFitPeak& GetPeak(uint16_t i) const { return peaks.GetAt(i); }
  void AddPeak(const CFitPeak& p) { peaks.Append(p); }
  size_t GetPeakCount() const { return peaks.GetCount(); }
  DSampleMinutes GetStartTime() const { return DSampleMinutes(startMs / 60000.0); }
  DSampleMinutes GetEndTime() const { return DSampleMinutes(endMs / 60000.0); }

  uint32_t startMs = 0, endMs = 0;
  DMeasuredTemp startTemperature, endTemperature;
  DTCDSignal startBaseline, endBaseline;
  uint32_t pointCount = 0;
  NFlowChemRecords::TRecordList<CFitPeak> peaks;
};

class CFitPeakSetTable : public NFlowChemRecords::TRecordList<CFitPeakSet> {
 public:
  uint16_t GetTotalPeakCount() const;
  // The set holding table-wide peak n (the set count when none) and the
  // position inside it.
  size_t GetSetIndex(uint16_t n) const;
  uint16_t GetIndexInSet(uint16_t n) const;
  const CFitPeak& GetFitPeak(uint16_t n) const { return GetAt(GetSetIndex(n)).GetPeak(GetIndexInSet(n)); }
  // The set holding peak n; the prototype set beyond the sets.
  const CFitPeakSet& GetSetOf(uint16_t n) const { return GetAt(GetSetIndex(n)); }

  DSpecificArea GetArea(uint16_t n) const { return GetFitPeak(n).area; }
  DTCDSignal GetRelativeHeight(uint16_t n) const { return GetFitPeak(n).relativeHeight; }
  DTCDSignal GetAbsoluteHeight(uint16_t n) const { return GetFitPeak(n).absoluteHeight; }
  DFlowRateChemL GetFlowRelativeHeight(uint16_t n) const { return GetFitPeak(n).flowRelativeHeight; }
  DMeasuredTemp GetMaxTemperature(uint16_t n) const { return GetFitPeak(n).maxTemperature; }
  DChemiVolume GetQuantity(uint16_t n) const { return GetFitPeak(n).quantity; }
  DSampleMinutes GetMaxTime(uint16_t n) const { return GetFitPeak(n).GetMaxTime(); }
  DSampleMinutes GetStartTime(uint16_t n) const { return GetSetOf(n).GetStartTime(); }
  DSampleMinutes GetEndTime(uint16_t n) const { return GetSetOf(n).GetEndTime(); }
  DMeasuredTemp GetStartTemperature(uint16_t n) const { return GetSetOf(n).startTemperature; }
  DMeasuredTemp GetEndTemperature(uint16_t n) const { return GetSetOf(n).endTemperature; }
  DTCDSignal GetStartBaseline(uint16_t n) const { return GetSetOf(n).startBaseline; }
  DTCDSignal GetEndBaseline(uint16_t n) const { return GetSetOf(n).endBaseline; }
  // Temperature rise per minute over the set of peak n, not clamped; 0 for
  // a set whose start and end times are equal.
  DRampRate GetRampRate(uint16_t n) const;
  // The set's straight baseline at t (minutes; 0 for a set without width)
  // plus peak n's curve at t divided by divisor.
  double GetFittedSignal(uint16_t n, double t, double divisor) const;
};

class CIntegrationOptions : public CDataContainer {
 public:
  CIntegrationOptions() = default;
  uint8_t GetVersion() const override { return 6; }
  void Reset() override { *this = CIntegrationOptions(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void CopyFrom(const CIntegrationOptions& o) { *this = o; }
  // Equal as displayed: IntegrationOptionsDiffer is false.
  bool operator==(const CIntegrationOptions& o) const;
  SIntegrationSettings ToSettings() const;
  void FromSettings(const SIntegrationSettings& s);

  DPeakHeight minimumHeight;
  uint16_t smoothingWidth = 0;
  DPeakSensitivity sensitivity;
  uint16_t skimPercent = 33;
  uint16_t clusterGapPercent = 33;
  DPeakMinArea minimumArea;
  DPeakBaselineSlope baselineSlope;
  uint16_t baselineMode = 0;
};

// True when any field differs: the quantities by their displayed text (both
// values written with a's format), the integers by value.
bool IntegrationOptionsDiffer(const CIntegrationOptions& a, const CIntegrationOptions& b);
