// The four preparation task kinds of a static-chemisorption protocol:
// evacuation (1), leak test (2), flow of a gas (3) and soak (4). Each keeps
// its own settings after the common task body, read by the task's stored
// version (current 7), and describes itself in a list row, a one-line
// description and a report row.
#pragma once
#include "chemi/static/EvacuationOptions.h"
#include "chemi/static/StatChemQuantities.h"
#include "chemi/static/TaskBase.h"

enum : unsigned {
  IDS_EVAC_GAS_NAME = 3274,
  IDS_EVAC_GAS_MNEMONIC = 3275,
  IDS_TASK_ON = 10348,
  IDS_TASK_OFF = 10349,
  IDS_SOAK_NAME = 13143,
  IDS_SOAK_SHORT = 13144,
  IDS_FLOW_NAME = 13151,
  IDS_FLOW_SHORT = 13152,
  IDS_LEAK_NAME = 13157,
  IDS_LEAK_SHORT = 13158,
  IDS_EVAC_NAME = 13160,
  IDS_EVAC_SHORT = 13161,
  IDS_ANALYSIS_TASK_NAME = 13169,
  IDS_ANALYSIS_TASK_SHORT = 13170,
  IDS_DESCR_EVAC_PRESSURE = 13350,
  IDS_DESCR_FLOW = 13351,
  IDS_DESCR_LEAK = 13352,
  IDS_DESCR_SOAK = 13353,
  IDS_DESCR_FLOW_OPTION = 13442,
  IDS_FLOW_GAS_UNUSABLE = 13467,
  IDS_DESCR_EVAC_RATE = 13547,
  IDS_DESCR_EVAC_FLAG = 13548,
  IDS_DESCR_FLOW_RATE = 13550,
  IDS_REPORT_SOAK_GAS = 13145,
  IDS_REPORT_SOAK_DURATION = 13146,
  IDS_REPORT_SOAK_PRESSURE = 13147,
  IDS_REPORT_FLOW_GAS = 13153,
  IDS_REPORT_FLOW_RATE = 13154,
  IDS_REPORT_FLOW_DURATION = 13155,
  IDS_REPORT_FLOW_OPTION = 13156,
  IDS_REPORT_LEAK_RATE = 13159,
  IDS_REPORT_EVAC_GAS = 13162,
};

// Model options the tasks ask through their owner.
enum : int {
  kOptEvacuationGas = 4106,
  kOptVacuumAsSetPoint = CEvacuationOptions::kOptVacuumAsSetPoint,
  kOptEvacuationByRate = CEvacuationOptions::kOptByRate,
  kOptFlowRateShown = 4101,
  kOptFlowOptionShown = 4110,
};

// A task-kind name loaded from the string table on first use and kept; a
// text that loads empty is tried again next time.
CStr CachedTaskName(unsigned stringId);

// The evacuation settings that tasks of versions 1-3 stored inline: (v1-2
// u16 flag), f64 pressure, u16 minutes, (v2-3 f64 set point), (v3 f64 rate).
bool ReadInlineEvacuation(std::istream& is, uint8_t v, CCoordSubset* owner, CEvacuationOptions& out);

class EvacuationTask : public CTaskBase {
 public:
  explicit EvacuationTask(CCoordSubset* owner);
  EvacuationTask(const EvacuationTask& o, CCoordSubset* owner);
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kTaskEvacuation; }
  CStr GetName() const override { return CachedTaskName(IDS_EVAC_NAME); }
  CStr GetShortName() const override { return CachedTaskName(IDS_EVAC_SHORT); }
  std::unique_ptr<CTaskBase> Clone(CCoordSubset* owner) const override;
  CStr GetListRow() const override;
  CStr Describe() const override;
  void AddReportRows(CReportOptionsTable& table) const override;
  CStr ReportRowGas() const override;
  void ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const override;
  // Whole minutes of the evacuation time.
  uint32_t WholeMinutes() const { return evacuation.GetTimeMs() / 60000; }

  CEvacuationOptions evacuation;
};

class LeakTask : public CTaskBase {
 public:
  explicit LeakTask(CCoordSubset* owner);
  LeakTask(const LeakTask& o, CCoordSubset* owner);
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kTaskLeakTest; }
  CStr GetName() const override { return CachedTaskName(IDS_LEAK_NAME); }
  CStr GetShortName() const override { return CachedTaskName(IDS_LEAK_SHORT); }
  std::unique_ptr<CTaskBase> Clone(CCoordSubset* owner) const override;
  CStr GetListRow() const override { return AddListRowBasic(); }
  CStr Describe() const override;
  void AddReportRows(CReportOptionsTable& table) const override;
  CStr ReportRowGas() const override { return CStr(); }

  DLeakOutgasRate outgasRate;
};

class FlowTask : public CTaskBase {
 public:
  explicit FlowTask(CCoordSubset* owner);
  FlowTask(const FlowTask& o, CCoordSubset* owner);
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kTaskFlow; }
  CStr GetName() const override { return CachedTaskName(IDS_FLOW_NAME); }
  CStr GetShortName() const override { return CachedTaskName(IDS_FLOW_SHORT); }
  std::unique_ptr<CTaskBase> Clone(CCoordSubset* owner) const override;
  CStr GetListRow() const override { return AddListRowWithValue(duration, true); }
  CStr Describe() const override;
  void AddReportRows(CReportOptionsTable& table) const override;
  void ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const override;
  // Refuses a gas whose adsorptive file has no usable compressibility
  // factor, and the reserved gases.
  bool AcceptGas(const CStr& gasName) const override;

  DFlowRate flowRate;
  DTaskDuration duration;
  uint16_t flowOption = 0;
};

class SoakTask : public CTaskBase {
 public:
  explicit SoakTask(CCoordSubset* owner);
  SoakTask(const SoakTask& o, CCoordSubset* owner);
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kTaskSoak; }
  CStr GetName() const override { return CachedTaskName(IDS_SOAK_NAME); }
  CStr GetShortName() const override { return CachedTaskName(IDS_SOAK_SHORT); }
  std::unique_ptr<CTaskBase> Clone(CCoordSubset* owner) const override;
  CStr GetListRow() const override { return AddListRowWithTwoValues(duration, minimumPressure); }
  CStr Describe() const override;
  void AddReportRows(CReportOptionsTable& table) const override;
  void ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const override;
  bool AcceptGas(const CStr& gasName) const override { return !CheckReservedGasName(gasName); }

  DTaskDuration duration;
  DPressureMin minimumPressure;
};
