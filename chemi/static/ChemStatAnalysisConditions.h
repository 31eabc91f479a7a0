// CAnalysisConditions (data id 502, "AnlCond"): how a static-chemisorption
// analysis is run — the analysis gas, the evacuation before it, the target
// pressures, the preparation task list with its backfill gas and the free
// space, dosing, temperature, equilibration and termination settings. Nested
// in a sample or method, or the root record of an analysis-conditions file
// ("*.ANC").
//
// Body (version 5): string description, f64 pre-analysis evacuation hours,
// pressure-table record, u16 second-evacuation switch, f64 its hours, then
// the preparation, free-space, temperature, dosing, equilibration and
// termination records, the gas description, f64 task temperature. The three
// gases are records of their own in the same file (334, 335, 320).
// Versions 1-4 stored one combined task list whose analysis task carried
// the analysis settings; they are converted on reading. Versions 1-2 keep
// the description as a 41-byte narrow text.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <optional>

#include "adsorptive/GasDescription.h"
#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatPressureTable.h"
#include "chemi/static/PreparationOptions.h"
#include "chemi/static/StatChemQuantities.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/AnalysisCondAdsorptive.h"
#include "gasads/Backfill.h"
#include "gasads/GasAdsAnalysisPrep.h"

class CChemStatAnalysisTask;

class CAnalysisConditions : public CCoordSubset {
 public:
  static constexpr uint16_t kTypeId = 502;
  static constexpr uint8_t kVersion = 5;
  static constexpr uint8_t kOldDescriptionBytes = 41;
  enum : unsigned { IDS_NEW_DESCRIPTION = 2628 };
  // Model options the record asks.
  enum : int {
    kOptLowTemperatureLimit = 1045,
    kOptTableDosing = 1046,
    kOptEquilibrationRows = 4107,
    kOptStatusMask5 = 4109,
    kOptGridFlag = 4111,
  };
  static constexpr double kLowTemperatureLimit = 700.0;

  // The root record of an analysis-conditions file.
  CAnalysisConditions(const CFileSpec& path, EHrxState state);
  // Nested in a sample or method.
  explicit CAnalysisConditions(CCoordSubset* parent);
  ~CAnalysisConditions() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= kVersion; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return description; }
  void SetDescription(const CStr& text) override { description = text; }

  UIEquilibrationInterval GetEquilibrationInterval() const;
  DDoseIncrement GetDoseIncrement() const;
  // The manual free space of a record read from a version below 5.
  std::optional<double> GetLegacyManualFreeSpace() const;
  double GetMaxTaskTemperature() const;
  // The editor template of the record's model options.
  unsigned GetEditorTemplateId() const;
  unsigned GetDosingTemplateId() const;
  // Reading fails on a file without conditions (a file the user chose as
  // conditions); otherwise a nested record keeps its defaults there.
  void SetRequireOwnSubset(bool on) { requireOwnSubset_ = on; }
  // 5 when the model keeps fields usable while an analysis runs, else 7.
  uint16_t GetStatusMask() const;

  // The settings table of a report: description, evacuations, then the
  // adsorptive, target pressures and each option record's table. The
  // options report prints it without the description.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // A conditions file exported alone: flag 0 the labels, flag 5 the target
  // pressures.
  CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) override;
  CReportDataItemBase* BuildReportTable(CReportPageData* page, CReportDataItemBase* after, bool withDescription,
                                        bool showLabels, bool withTargets = true) const;
  enum : unsigned {
    IDS_REPORT_DESCRIPTION = 3322, IDS_REPORT_NO_DESCRIPTION = 6802, IDS_REPORT_EVACUATION = 13470,
    IDS_REPORT_SECOND = 13174, IDS_REPORT_SECOND_TIME = 13471, IDS_REPORT_INTERVAL = 6705,
  };

  CStr description;
  std::unique_ptr<CAnalysisCondAdsorptiveData> analysisAdsorptive;
  std::unique_ptr<CPrepBackfillAdsorptiveData> prepBackfillAdsorptive;
  std::unique_ptr<CTermBackfillAdsorptiveData> termBackfillAdsorptive;
  DPreAnalysisEvacTime preAnalysisEvacTime;
  CChemStatPressureTable pressureTable;
  uint16_t secondEvacuation = 1;
  DPreAnalysisEvacTime secondEvacuationTime;
  CPreparationOptions preparation;
  NChemStat::CFreeSpaceOptions freeSpace;
  NChemStat::CDosingOptions dosing;
  NChemStat::CTemperatureOptions temperature;
  NChemStat::CEquilibrationOptions equilibration;
  NChemStat::CTerminationOptions termination;
  GasDescription gas;
  DTaskTemperature taskTemperature;
  DManualFreespace manualFreeSpace;

 private:
  void Construct();
  bool ReadCombinedLayout(std::istream& is, uint8_t v);
  void TakeAnalysisTask(const CChemStatAnalysisTask& task);
  bool fromLegacy_ = false;
  bool requireOwnSubset_ = false;
};

// The task kinds of the older combined lists: the four preparation kinds
// and the analysis.
CTaskList& CombinedTaskPrototypeList();
// The adsorptive file of the default folder whose mnemonic attribute is the
// given one, loaded into the record; false when none is found or it does not
// read (the record is then unchanged).
bool LoadAdsorptiveByMnemonic(CAdsorptiveDataSubset& into, const CStr& mnemonic);

CAnalysisConditions* NewChemStatAnalysisConditions(const CFileSpec& path, EHrxState state);
