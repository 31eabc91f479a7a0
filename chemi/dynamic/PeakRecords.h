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

namespace NFlowChem {

class CPeak : public CDataContainer {
 public:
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
  static uint32_t MinutesToMs(double minutes) { return minutes <= 0 ? 0u : static_cast<uint32_t>(minutes * 60000.0); }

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

class CPeakTable : public NFlowChemRecords::TRecordList<NFlowChem::CPeak> {
 public:
  const NFlowChem::CPeak& GetPeak(size_t i) const { return GetAt(i); }
  NFlowChem::CPeak& GetPeak(size_t i) { return GetAt(i); }
  void AppendPeak(const NFlowChem::CPeak& p) { Append(p); }
};

class CFitPeak : public CDataContainer {
 public:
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
};

class CIntegrationOptions : public CDataContainer {
 public:
  CIntegrationOptions() = default;
  uint8_t GetVersion() const override { return 6; }
  void Reset() override { *this = CIntegrationOptions(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void CopyFrom(const CIntegrationOptions& o) { *this = o; }
  bool operator==(const CIntegrationOptions& o) const;

  DPeakHeight minimumHeight;
  uint16_t smoothingWidth = 0;
  DPeakSensitivity sensitivity;
  uint16_t skimPercent = 33;
  uint16_t clusterGapPercent = 33;
  DPeakMinArea minimumArea;
  DPeakBaselineSlope baselineSlope;
  uint16_t baselineMode = 0;
};
