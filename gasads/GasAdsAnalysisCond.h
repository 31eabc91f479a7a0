// CGasAdsAnalysisCond ("AnlCond", data id 302): how an isotherm is measured —
// the analysis gas and the three other gases of the analysis, the
// description, whether the isotherm is taken at target pressures or by
// dosing, and the option records (pressure, dose, evacuation, free space,
// equilibration, backfill, the target-pressure table, Po and temperature).
// Nested in a gas-adsorption sample or method, or the root record of an
// analysis-conditions file ("*.ANC").
//
// Body (version 11): string description, u16 collection type, then the
// evacuation, free-space, equilibration, backfill, target-pressure,
// pressure-options, dose-options and Po records (each a version byte and
// body), u16 switch 1, u16 switch 2. The four gases are records of their own
// in the same file (types 334, 336, 335, 320, written in that order) from
// version 10 on. Versions 1-4 hold the oldest layout with the settings that
// later moved into the option records; every version is read.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/AnalysisCondAdsorptive.h"
#include "gasads/Backfill.h"
#include "gasads/DoseOptions.h"
#include "gasads/EquilOptions.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/GasAdsAnalysisPrep.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/PoAndTDC.h"
#include "gasads/PressureOptions.h"
#include "gasads/PressureTable.h"

class CReportDataItemBase;
class CReportPageData;

// The settings that the generic older-data reader found in a data file.
struct SImportedConditions {
  double freeSpace1 = 0;
  double freeSpace2 = 0;
  double po = 0;
  double bathTemperature = 0;
  // Where the gas properties came from; empty: the program's own equations
  // of state.
  CStr propertySource;
};

class CGasAdsAnalysisCond : public CCoordSubset, public IGasAdsPoOption {
 public:
  enum EIsoCollectType : uint16_t { AtTargetPressures = 0, ByDosing = 1 };
  enum : unsigned {
    IDS_NEW_DESCRIPTION = 2628,
    IDS_DESCRIPTION = 3322,
    IDS_COLLECT_ROW = 6795,
    IDS_COLLECT_TARGETS = 6796,
    IDS_COLLECT_DOSING = 6797,
    IDS_SHORT_ROW = 6802,
    IDS_SWITCH1 = 6805,
    IDS_SWITCH2 = 6807,
    IDS_POINTS_DROPPED = 1791,
    IDS_IMPORTED_DESCRIPTION = 8621,
    IDS_OWN_EQUATIONS_OF_STATE = 8151,
  };
  static constexpr uint8_t kVersion = 11;
  // Most target points an older instrument's record is taken to hold.
  static constexpr uint16_t kMaxImportedPoints = 1000;

  // The root record of an analysis-conditions file.
  CGasAdsAnalysisCond(const CFileSpec& path, EHrxState state);
  // Nested in a sample or method.
  explicit CGasAdsAnalysisCond(CCoordSubset* parent);
  ~CGasAdsAnalysisCond() override;

  EFMDataID GetTypeId() const override { return GASADS_SUBSET_ANALYSIS; }
  void Reset() override { InitNew(); }
  void InitNew();
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The exported conditions: the full form, the target-pressure table only
  // when the options ask for it (flag 5), labels with the headings (flag 0).
  CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) override;
  // The conditions' table of a sample's description after the anchor: the
  // full form when the sample's data were measured (not entered by hand).
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor, bool withPressureTable, bool measured,
                              bool showLabels);

  // The conditions' tables after the given item; returns the last. The full
  // form lists the description and switches; withPressureTable adds the
  // printable target-pressure table when the isotherm is taken at targets.
  CReportDataItemBase* BuildReportTable(CReportPageData* page, CReportDataItemBase* after, bool full,
                                        bool withPressureTable, bool showLabels = true) const;
  // The editor template of the record's model options.
  unsigned GetEditorTemplateId() const;

  double GetLowPressureDose() const;
  void GetEquilibrationIntervalRange(uint16_t& shortest, uint16_t& longest) const;
  bool IsAbsoluteMode() const { return OptionSwitch1 != 0; }

  uint16_t GetPoOption() const override { return PoAndT.PoOption; }
  void SetPoOption(uint16_t option) override { PoAndT.PoOption = option; }

  // Settings taken from the data files of older instruments. Every count and
  // offset is bounded by the image: each answers false when the image was
  // damaged (a negative count, a count past the record's capacity, or
  // fields beyond the image's end), after taking what lies inside it.
  bool SetFromMgdImage(std::span<const uint8_t> image);
  void SetFromImportedRecord(const SImportedConditions& record);
  // po: the caller's Po; relative: the points are relative pressures (else
  // they are divided by the Po divisor). Each kind is also handed the
  // record's state byte (signed), and SI and SM their gas index and the
  // setting byte beside it; of these only an SI record's settings depend on
  // its state and setting byte, the SK and SM blocks carry their own.
  bool SetFromSkRecord(std::span<const uint8_t> image, double po, bool relative, int state);
  bool SetFromSmRecord(std::span<const uint8_t> image, double po, bool relative, int state, uint16_t gasIndex,
                       uint16_t setting);
  // Dropped points append string 1791 to message.
  bool SetFromSiRecord(std::span<const uint8_t> image, double po, bool relative, int dataKind, uint16_t gasIndex,
                       uint16_t secondSwitch, CStr& message);

  // The gases, in declaration order; the records are children of this one.
  std::unique_ptr<CAnalysisCondAdsorptiveData> AnalysisAdsorptive;
  std::unique_ptr<CPrepBackfillAdsorptiveData> PrepBackfillAdsorptive;
  std::unique_ptr<CPsatAdsorptiveData> PsatAdsorptive;
  std::unique_ptr<CTermBackfillAdsorptiveData> TermBackfillAdsorptive;
  CStr Description;
  uint16_t IsoCollectType = AtTargetPressures;
  CGasAdsPressureOpt PressureOptions;
  CGasAdsDoseOpt DoseOptions;
  CGasAdsAnalysisPrep Preparation;
  CGasAdsFreespace FreeSpace;
  CGasAdsAnalysisEquil Equilibration;
  CGasAdsAnalysisBackf Backfill;
  CPressureTable PressureTable;
  PoAndTDC PoAndT;
  uint16_t OptionSwitch1 = 0;
  uint16_t OptionSwitch2 = 0;

 private:
  void Construct();
  // The four gas records in the order they are stored.
  CGasAdsAdsorptiveData* StoredAdsorptive(int i) const;
  void ReadOldestLayout(std::istream& is, uint8_t v);
  void SetCommonLegacy(std::span<const uint8_t> image, bool bathFromImage);
  void ReplaceRows(const std::vector<double>& values);
};

// Factories of the record: nested in a sample, and as a file of its own.
CGasAdsAnalysisCond* NewGasAdsAnalysisCond(const CFileSpec& path, EHrxState state);
// Puts the record into the gas-adsorption sample's analysis-conditions slot
// and its creator for files of their own.
void UseGasAdsAnalysisCondRecord();
// The reflection descriptions of the record and its option records (made
// at start-up; again for tests that reset the registry).
void RegisterGasAdsAnalysisCondMeta();
