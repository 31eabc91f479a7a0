// CChemStatAnalysisTask: the analysis step of the older combined task list
// (type code 5), read only. Its settings are taken over by the analysis
// conditions when they read an older record; a list that is written again
// holds preparation tasks only.
//
// Body after the common task body (stored version v, current 4):
// [v<4: u16 equilibration interval], f64 relative tolerance, f64 absolute
// tolerance, u16 flag, evacuation (v<4 inline, v4 a record), [v3-4: u16
// maximum-volume-increment flag, f64 increment, 160 bytes of equilibration
// rows, u16 row count], free-space record, low-pressure record, pressure
// table record. Versions 1-2 numbered the rows' reports 880 lower.
#pragma once
#include <array>
#include <cstdint>

#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatPressureTable.h"
#include "chemi/static/EvacuationOptions.h"
#include "chemi/static/TaskBase.h"

enum : unsigned {
  IDS_ANALYSIS_GAS_NAME = 3283,
  IDS_ANALYSIS_GAS_MNEMONIC = 3284,
  IDS_DESCR_ANALYSIS = 13354,
  IDS_DESCR_ANALYSIS_FLAG = 13356,
  IDS_DESCR_ANALYSIS_MAX_INCREMENT = 13357,
  IDS_DESCR_ANALYSIS_LOW_PRESSURE = 13358,
  IDS_DESCR_ANALYSIS_OFF = 13363,
};

class CChemStatAnalysisTask : public CTaskBase {
 public:
  static constexpr uint8_t kAnalysisVersion = 4;
  static constexpr uint16_t kOldReportIdOffset = 880;

  explicit CChemStatAnalysisTask(CCoordSubset* owner);
  CChemStatAnalysisTask(const CChemStatAnalysisTask& o, CCoordSubset* owner);

  uint8_t GetVersion() const override { return kAnalysisVersion; }
  void Reset() override;
  bool Read(std::istream& is) override;
  // Nothing after the version byte: the task is never kept in a list that
  // is written.
  bool Write(std::ostream&) override { return true; }

  uint16_t GetTypeCode() const override { return kTaskAnalysis; }
  uint16_t GetId() const override { return 1; }
  CStr GetName() const override;
  CStr GetShortName() const override;
  std::unique_ptr<CTaskBase> Clone(CCoordSubset* owner) const override;
  void AddListRow(CQdListBoxBase&, int) const override {}
  CStr GetListRow() const override { return CStr(); }
  CStr Describe() const override;

  // The evacuation time in whole minutes.
  uint32_t WholeEvacuationMinutes() const { return evacuation.GetTimeMs() / 60000; }

  NChemStat::CFreeSpaceOptions freeSpace;
  NChemStat::LowPressure lowPressure;
  CChemStatPressureTable pressureTable;
  double relativeTolerance = 5.0;
  double absoluteTolerance = 5.0;
  uint16_t maxVolumeIncrementFlag = 0;
  DMaxVolumeInc maxVolumeIncrement;
  std::array<NChemStat::SEquilibrationRow, NChemStat::CEquilibrationOptions::kMaxRows> rows{};
  uint16_t rowCount = 1;
  uint16_t flag = 0;
  CEvacuationOptions evacuation;

 protected:
  void AddReportRows(CReportOptionsTable&) const override {}
  CStr ReportRowGas() const override { return Gas().GetMnemonic(); }
  void ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const override;
};
