// CDegasCond ("DgCond", data id 725): how a sample is prepared (heated and
// evacuated) before its analysis. Nested in a gas-adsorption or
// static-chemisorption sample, or the root record of a degas-conditions
// file ("*.DEG"). The instrument model's options 3072 and 3073 decide which
// settings apply (the degas-unit type); the record always holds them all.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "documents/CoordSubset.h"
#include "gasads/DegasStep.h"

class CReportPageData;
class CReportDataItemBase;

enum : EFMDataID { DEGAS_COND_TYPE_ID = 725 };

enum : int {
  kOptionDegasSteps = 3072,
  kOptionDegasOvk = 3073,
  kOptionDegasCoarsePressure = 3074,
  kOptionDegasCosp = 3076,
};

enum : unsigned {
  IDD_DEGAS_COMBINED = 5050,
  IDD_DEGAS_SINGLE_STEP = 5051,
  IDD_DEGAS_STEPS_EVAC = 5052,
  IDD_DEGAS_STEPS_ONLY = 5053,
  IDS_DEGAS_DESCRIPTION_LABEL = 8321,
  IDS_DEGAS_NEW_NAME = 8323,
  IDS_DEGAS_COMBINED_TITLE = 8337,
  IDS_DEGAS_EVAC_RAMP = 8338,
  IDS_DEGAS_EVAC_TEMP = 8339,
  IDS_DEGAS_EVAC_RATE = 8340,
  IDS_DEGAS_UNRES_EVAC = 8341,
  IDS_DEGAS_VAC_SET = 8342,
  IDS_DEGAS_EVAC_TIME = 8343,
  IDS_DEGAS_HEAT_RAMP = 8344,
  IDS_DEGAS_HEAT_TEMP = 8345,
  IDS_DEGAS_SOAK_TIME = 8346,
  IDS_DEGAS_HOLD_PRESS = 8347,
  IDS_DEGAS_BACKFILL = 8348,
  IDS_DEGAS_EVAC_TITLE = 8349,
  IDS_DEGAS_HEAT_TITLE = 8350,
  IDS_DEGAS_HOLD_TITLE = 8351,
  IDS_DEGAS_BACKFILL_GAS0 = 8354,
  IDS_DEGAS_BACKFILL_GAS1 = 8355,
  IDS_DEGAS_BACKFILL_TITLE = 8474,
  IDS_DEGAS_GAS_NAME0 = 3457,
  IDS_DEGAS_GAS_NAME1 = 3456,
  IDS_DEGAS_DEFAULT_LABEL = 10400,
};

namespace NDegasCond {
enum EBackfillType : uint16_t { BackfillGas0 = 0, BackfillGas1 = 1 };
unsigned BackfillTypeLabel(uint16_t type);
}  // namespace NDegasCond

// The layouts of the editor and the report.
enum class EDegasLayout { SingleStep, StepsWithEvacuation, StepsCombinedEvacuation, StepsOnly };

class CSubsetOptions;
uint16_t UnitTypeFromOptions(const CSubsetOptions& options);
TFormattedNumeric<double> MakeEvacRampRate(const CSubsetOptions& options);

class CDegasCond : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 8;

  // The root record of a degas-conditions file.
  CDegasCond(const CFileSpec& spec, EHrxState state, EFMDataID typeId = DEGAS_COND_TYPE_ID);
  // Nested in a sample (no file of its own).
  CDegasCond(CCoordSubset* parent, EFMDataID typeId = DEGAS_COND_TYPE_ID);
  ~CDegasCond() override;

  // Copies the settings with their descriptors; the type id, parent and file stay.
  CDegasCond& operator=(const CDegasCond& o);

  EFMDataID GetTypeId() const override { return typeId_; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The tables of the record on a report page after the given item; returns the last.
  CReportDataItemBase* AddReportTables(CReportPageData* page, CReportDataItemBase* after, bool showLabels);

  TFormattedNumeric<double> GetStepSetting(uint16_t n) const;
  // The degas-unit type whose ramp column the steps are read by, for the
  // record and its step table together.
  void SetUnitType(uint16_t type) {
    UnitType = type;
    Steps->SetUnitType(type);
  }
  uint16_t GetBackfillTextId() const;
  bool IsCospVariant() const;
  EDegasLayout GetLayout() const;
  unsigned GetDialogTemplate() const;
  bool IsOptionOn(int id) const;
  // Whether the last read from a file found the record and read it whole
  // (false for a file without degas conditions or with damaged ones).
  bool WasReadFromFile() const { return readFromFile_; }

  // The editor view of the record in a parent window, through the factory
  // that the window layer installs; false when none could be made.
  using EditorPageFactory = std::function<bool(CDegasCond& record, unsigned templateId, plat::Window* parent)>;
  static void SetEditorPageFactory(EditorPageFactory factory);
  bool CreateEditorPage(plat::Window* parent);

  static void RegisterMeta();

  CStr Description;
  uint16_t UnitType = DegasUnitDravelt;
  std::unique_ptr<CDegasTable> Steps;
  TFormattedNumeric<double> EvacRampRate;
  DOvkTempTarget EvacTempTarget;
  DOvkEvacRate EvacRate;
  DOvkUnresEvac UnrestrictedEvacPressure;
  TFormattedNumeric<double> VacuumSetPoint;
  DOvkEvacTime EvacTime;
  DPrepRampRate HeatRampRate;
  DOvkTempTarget HeatTempTarget;
  UISoakTime SoakTime;
  DOvkHoldPress HoldPressure;
  uint16_t Backfill = 0;
  uint16_t BackfillGas = 0;

 private:
  void Construct();
  void ResetQuantities();
  EFMDataID typeId_;
  bool readFromFile_ = false;
};

// The factory of data id 725 for files of their own.
CDegasCond* NewDegasCond(const CFileSpec& spec, EHrxState state);
// Puts the record into the gas-adsorption sample's degas slot and registers
// the file factory.
void UseDegasCondRecord();
