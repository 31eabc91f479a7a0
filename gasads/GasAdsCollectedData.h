// CGasAdsCollectedData: what the analyzer measured for one gas-adsorption
// sample (subset type 303): the collected pressure table, the collected Po
// and temperature, the collected free space, the scan data, the
// compressibility data of the analysis gas, the mass-spectrometer signals,
// and the free-space factor and non-ideality correction. It is the only
// source of points for data reduction: FillGAD reduces the rows (relative
// pressures, corrected pressures, quantities adsorbed) into a data set.
//
// The reduction works on the data set's copy of the rows: a report run never
// changes the stored columns, so neither smoothing nor a missing Po reaches
// the next save.
//
// Body (version 14): the common collected-data header, the pressure table,
// the Po and temperature, the free space (each version byte and body), f64
// free-space factor, f64 non-ideality correction, the compressibility note,
// u32 rows, u32 columns and the signal matrix by rows, u32 count and the
// masses, the compressibility data and the scan data (version byte and
// body). Older versions are read as far back as the layout of version 1.
//
// The text isotherm import, the points set by other code, the conversions
// of older instrument records and the upgrades on load are in
// IsothermImport.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

#include "adsorptive/CompressibilityDataContainer.h"
#include "documents/CollectedDataBase.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/ScanData.h"
#include "models/NumMatrix.h"

class CAdsorptiveDataSubset;
class CFreeSpace;
class CGasAdsReportOpt;
class CGasCompressibilityBase;
class CGasCompressibilityTable;
class CPoAndT;
class CReportDataItemBase;
class CReportPageData;
class CSampleInformationBase;
class GAD;
struct SQuantitiesAdsorbedInputs;
class PoAndTDC;
class CGasAdsFreespace;
class CCollPsatAdsorptiveData;

// Told when the saturation pressure of the collected data changes.
class CGasAdsCollectedDataObserver {
 public:
  virtual ~CGasAdsCollectedDataObserver() = default;
  virtual void OnSaturationPressureChanged(class CGasAdsCollectedData& data) = 0;
};

// What an older instrument record is handed over as: its bytes. The member
// records read their own fields from it; every read stays inside it.
using COldRecord = std::span<const uint8_t>;

class CGasAdsCollectedData : public CollectedDataBase {
 public:
  enum : unsigned {
    IDS_META_ROOT = 3438,
    IDS_ENTERED = 3460,
    IDS_CALCULATED = 3461,
    IDS_META_NOTE = 3476,
    IDS_META_NONIDEALITY_CORRECTION = 3484,
    IDS_META_COMPRESSIBILITY_NOTE = 3492,
    IDS_META_COMPRESSIBILITY = 3498,
    IDS_META_MASSES = 3522,
    IDS_META_SIGNALS = 3523,
    IDS_ERR_TEMPERATURE = 6255,
    IDS_ERR_PO = 6453,
    IDS_ERR_SMOOTHING = 6455,
    IDS_ERR_FREE_SPACE = 6457,
    IDS_COMPRESSIBILITY_DEFAULT = 6637,
    IDS_SPECIAL_INSTRUMENT = 8621,
    // Where the gas properties of a high-pressure import came from.
    IDS_OWN_EQUATIONS_OF_STATE = 8151,
    IDS_META_POANDT = 8680,
    IDS_META_PSAT_ADSORPTIVE = 8684,
    IDS_META_FREESPACE = 8692,
    IDS_META_PRESS_TABLE = 8695,
    IDS_META_FSFACTOR = 8764,
    IDS_UNKNOWN = 10400,
  };
  // The instrument-model options this record asks.
  enum : int {
    kOptionNonIdealDoses = 1031,
    kOptionInstrumentKind = 8208,
    kOptionAlphaReduction = 8209,
    kOptionPortVolume = 8210,
  };
  enum EFillCode : int { kFillOk = 0, kFillNoTemperature = 1, kFillSmoothing = 2, kFillNoPo = 3, kFillNoFreeSpace = 4 };
  static constexpr uint8_t kVersion = 14;
  static constexpr double kConstructedFSFactor = 0.0075;
  // Bounds of the stored mass-spectrometer data.
  static constexpr uint32_t kMaxSignalRows = 0x15555555u;     // 357913941
  static constexpr uint32_t kMaxSignalColumns = 0x1FFFFFFFu;  // 536870911
  static constexpr uint32_t kMaxMasses = 10000000u;
  static constexpr uint16_t kCompressibilitySubset = 1600;
  static constexpr int kObserverSlots = 5;
  // Columns of the composition: the components' weights from column 5, the
  // misfit in column 10.
  static constexpr uint16_t kFirstComponentColumn = 5;
  static constexpr uint16_t kMaxComponents = 5;
  static constexpr uint16_t kMisfitColumn = 10;

  // A record read alone from a file (the collected-data writer's copy).
  CGasAdsCollectedData(const CFileSpec& path, EHrxState mode);
  // Inside a sample.
  explicit CGasAdsCollectedData(CCoordSubset* parent);
  // In memory only (tools and tests).
  CGasAdsCollectedData();
  ~CGasAdsCollectedData() override;

  EFMDataID GetTypeId() const override { return 303; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  // The collected-data writer: merges with, takes over from or overwrites
  // the copy in the file by this record's hub state.
  int WriteOwnPart(CSubsetFile* file) override { return WriteCollected(file); }
  int WriteCollected(CSubsetFile* file);
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  bool IsNewOrEditable() override { return false; }

  // Members.
  CGasCollPressTable& GetPressTable() { return *pressTable_; }
  const CGasCollPressTable& GetPressTable() const { return *pressTable_; }
  CGasCollPoAndT& GetPoAndT() { return *poAndT_; }
  const CGasCollPoAndT& GetPoAndT() const { return *poAndT_; }
  CGasCollFreespace& GetFreespace() { return *freespace_; }
  const CGasCollFreespace& GetFreespace() const { return *freespace_; }
  CScanData& GetScanData() { return *scanData_; }
  std::vector<SScanRecord> GetScanRecords() const { return scanData_->GetScanRecords(); }
  CCompressibilityDataContainer& GetCompressibilityData() { return *compressibility_; }
  uint16_t GetAdsorptionPointCount() const { return pressTable_->GetAdsorptionCount(); }
  uint16_t GetRowCount() const { return pressTable_->Points().GetCount(); }
  DPortVolume GetPortVolume() const { return freespace_->portVolume; }
  CGasCompressibilityTable* GetAdsorptiveCompressibilityTable() { return &compressibility_->table; }
  const CStr& GetCompressibilityNote() const { return compressibilityNote_; }
  double GetFSFactor() const { return fsFactor_; }
  void SetFSFactor(double f) { fsFactor_ = f; }
  double GetNonidealityCorrection() const { return nonidealityCorrection_; }
  void SetNonidealityCorrection(double c) { nonidealityCorrection_ = c; }
  const std::vector<double>& GetMasses() const { return masses_; }
  const CNumMatrix<double>& GetSignals() const { return signals_; }
  // The signals of the mass spectrometer: one row per collected point, one
  // column per mass.
  void SetMassSpectrometerData(std::vector<double> masses, CNumMatrix<double> signals);
  CAdsorptiveDataSubset* GetAdsorptive() const { return adsorptive_; }
  CSampleInformationBase* GetSampleInfo() const { return sampleInfo_; }
  // The options set, else those of the sample that holds the record.
  CGasAdsReportOpt* GetReportOptions() const;

  // Set by the sample.
  void SetAdsorptive(CAdsorptiveDataSubset* adsorptive);
  void SetCompressibilityData(const CStr& note, const CCompressibilityDataContainer& data);
  void SetReportOptions(CGasAdsReportOpt* options) { reportOptions_ = options; }
  void SetSampleInfo(CSampleInformationBase* info) { sampleInfo_ = info; }
  void SetSampleTube(const CSampleTubeData* tube);
  // The Po and temperature options, the free-space options and the port
  // volume of the analysis conditions; the compressibility data of their
  // adsorptive.
  // nonIdealityMode: 1 when the adsorptive converts densities with its
  // fixed factor, so the reduction applies the non-ideality factor.
  void InitFromConditions(const PoAndTDC& poAndT, const CGasAdsFreespace& freeSpace, const DPortVolume& portVolume,
                          uint8_t nonIdealityMode, double nonIdealityFactor, const CStr& compressibilityNote,
                          const CCompressibilityDataContainer& compressibility);
  void SetAdjustedPo(double po, uint16_t minutes);

  double GetSaturationPressure() const;
  double GetAnalysisTemperature() const;
  // The points name no gas of their own: an isotherm imported from text or
  // typed in (its quantities are per gram as given), or an older file's
  // gas "Other".
  bool IsGasUnstated() const;
  // Sample mass (1.0 without sample information) and density (0 without).
  double GetSampleMass() const;
  // Rows set from quantities per gram (a text isotherm, a combined isotherm)
  // hold doses derived with the sample mass of that moment: the per-gram
  // quantities are what was measured, the doses are not. That mass is kept
  // (in the header's 64-bit value, as the bits of the double; 0 for measured
  // doses) and the reduction gives the doses back with it, so that a mass
  // typed later leaves every per-gram result as it was.
  double GetPerGramDoseMass() const;
  void SetPerGramDoseMass(double mass);
  // The mass the reduction divides the doses by: the one above for per-gram
  // rows, else the sample mass.
  double GetReductionMass() const;
  // Per-gram rows whose doses stand for another mass than the sample's (a
  // mass typed after the import) take doses for the sample's own mass that
  // give the same quantities with the free space as it is now. A free space
  // changed afterwards then moves the gas counted as free for the sample
  // that was weighed: per gram, that amount over its mass. False when
  // nothing was to be done or the quantities could not be reduced.
  bool RebasePerGramDoses();
  // Compressibility data for rows that came without any (the gas's, on
  // opening). Per-gram rows keep the quantities they were given: their
  // doses are made again for the new data, so the adsorbed-phase share of
  // the free space, say, does not move an imported or combined isotherm.
  void TakeCompressibilityData(const CStr& note, const CCompressibilityDataContainer& data);
  // Per-gram rows state their quantities: a change of what they are reduced
  // with (Po, temperatures, the gas), made by change, keeps them, and the
  // doses are derived again for the pressures as they are afterwards. False
  // when either state could not be reduced; the doses then stay as they were.
  bool KeepStatedQuantitiesThrough(const std::function<void()>& change);
  double GetSampleDensity() const;
  std::shared_ptr<CFreeSpace> GetFreeSpaceModel(const CPoAndT* source) const;
  void GetFreeSpaceVolumes(double& warm, double& cold, bool withCorrection) const;
  bool UseRefPropCompressibility(CAdsorptiveDataSubset& adsorptive);
  void SetOwnCompressibility(std::unique_ptr<CGasCompressibilityBase> table);
  bool HasNoPoints() const;
  // The table the quantities are computed with: the own one for the special
  // instrument line when it has one, else the compressibility data's.
  CGasCompressibilityBase* GetCompressibilityTable() const;
  CStr GetCompressibilitySourceText() const;
  double GetNonIdealityFactor() const;
  bool IsOptionOn(int id) const;
  bool IsSpecialInstrument() const;
  bool CheckInstrumentKind() const;
  CStr GetFillGADErrorText(int code) const;

  // Data reduction (GasAdsCollectedDataReduction.cpp).
  int FillGAD(GAD& gad);
  // Reduces the collected rows into the given copy of them (columns 1, 3, 4
  // and the composition columns).
  int ComputeRelativePressures(bool thermalTranspiration, CPressureTable& rows) const;
  int RecomputeFromOptions(CPressureTable& rows) const;
  // Column 2 (quantity dosed) of every row from its absolute pressure, its
  // quantity adsorbed and its time: the inverse of the reduction.
  void ComputeDosedQuantities(CPressureTable& table, double mass) const;
  // The quantities adsorbed of the reduction, from pressures, doses and
  // times; false (quantities untouched) without a source or a model. A
  // free space that could not be calculated (a zone without a temperature
  // above 0) is no model: *freeSpaceInvalid, when given, then says so.
  bool ComputeQuantities(std::vector<double>& quantities, const std::vector<double>& pressures,
                         const std::vector<double>& dosed, const std::vector<uint32_t>& timesMs,
                         const CPoAndT& source, bool* freeSpaceInvalid = nullptr) const;
  // What the computation of the quantities adsorbed takes from this record:
  // the form its options choose, the non-ideality, the compressibility table
  // and the adsorbed-phase term, with the given mass, model and source.
  SQuantitiesAdsorbedInputs QuantitiesInputs(double mass, const CFreeSpace& fs, const CPoAndT& source) const;
  // Its exact inverse: the doses that give the quantities back (with the
  // sample's mass, or the one given).
  bool ComputeDoses(std::vector<double>& dosed, const std::vector<double>& pressures,
                    const std::vector<double>& quantities, const std::vector<uint32_t>& timesMs,
                    const CPoAndT& source) const;
  bool ComputeDoses(std::vector<double>& dosed, const std::vector<double>& pressures,
                    const std::vector<double>& quantities, const std::vector<uint32_t>& timesMs,
                    const CPoAndT& source, double mass) const;
  // The recorded pressures whose thermal-transpiration correction (when the
  // report options ask for it) gives the corrected ones.
  std::vector<double> RecordedPressures(const std::vector<double>& corrected, const CPoAndT& source) const;
  int SmoothIsotherm(std::vector<double>& pressures, std::vector<double>& quantities) const;
  void ComputeComposition(CPressureTable& rows) const;
  // Non-negative weights of the references (masses x components) that fit
  // one row of signals, in percent of their sum, and the misfit
  // sum (fitted - measured)^2 / measured.
  static void FitComposition(const CNumMatrix<double>& reference, const std::vector<double>& signals,
                             std::vector<double>& weights, double& misfit);
  static void FindBranchTurns(const std::vector<double>& values, size_t start, bool peakFirst, size_t& peak,
                              size_t& valley);

  // Profile settings ("Testing" "DisableFSFactor", "OverrideFSFactor";
  // "Private" "FSFactor", "NonidealityCorrection"): read once, then kept,
  // from the file given (tools and tests) or else the program's profile
  // through the document shell.
  static void SetProfileFile(const CFileSpec& file);
  static void ForgetProfileValues();
  static bool IsFSFactorDisabled();
  static double GetProfileFSFactor();
  static double GetProfileNonidealityCorrection();
  static double EffectiveFSFactor(double stored);
  static double EffectiveNonidealityCorrection(double stored);
  double EffectiveFSFactor() const { return EffectiveFSFactor(fsFactor_); }
  double EffectiveNonidealityCorrection() const { return EffectiveNonidealityCorrection(nonidealityCorrection_); }

  // Observers of the saturation pressure.
  void AddObserver(CGasAdsCollectedDataObserver* o);
  void RemoveObserver(CGasAdsCollectedDataObserver* o);
  void NotifyObservers();
  void SetNotificationsOff(uint16_t off) { notificationsOff_ = off; }

  // Report rows of the options and sample-log reports; an export may leave
  // the points out.
  enum : uint16_t { kReportSummary = 1, kReportConditions = 2, kReportNoPoints = 4 };
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, uint16_t selection,
                                      bool showLabels);
  using CollectedDataBase::AddReportTable;
  CReportDataItemBase* AddFreeSpaceRows(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;

  // Import (IsothermImport.cpp).
  uint16_t ImportTextIsotherm(std::istream& text, const CFileSpec* source);
  // The rows from a list of points; false (rows unchanged) without a Po
  // source or a free-space model, or for lists of unequal length.
  bool SetIsothermPoints(bool relative, const std::vector<double>& pressures, const std::vector<double>& quantities);
  void ConvertOldRecord(const CStr& message, COldRecord record);
  void ConvertSpecialInstrumentRecord(const CStr& message, const SLegacyConditions& conditions,
                                      const std::vector<double>& pressures, const std::vector<double>& doses,
                                      uint16_t lastAdsorption, int64_t startTime,
                                      const CStr& propertySource = CStr());
  void ConvertVorbKwezRecord(const CStr& message, COldRecord record);
  void ConvertPembRecord(const CStr& message, COldRecord record);
  void ConvertVorbMRecord(const CStr& message, COldRecord record);
  void ConvertEnteredVorbKwezRecord(const CStr& message, COldRecord record);
  void ConvertEnteredVorbMRecord(const CStr& message, COldRecord record);
  void UpgradeQuantitiesFromDoses();
  void UpgradeDosesForFreeSpace(uint16_t conditionsFreeSpaceType);

  static void RegisterMeta();

 private:
  void Construct();
  bool ReadLegacyLayout(std::istream& is, uint8_t v);
  bool ReadSignals(std::istream& is);
  void ConvertKind2To4(COldRecord record, int kind, bool entered);
  void SetCommonImportFields();
  CGasCompressibilityTable* ZTable() const;

  CStr compressibilityNote_;
  std::unique_ptr<CGasCollPressTable> pressTable_;
  std::unique_ptr<CCollPsatAdsorptiveData> psatAdsorptive_;
  std::unique_ptr<CGasCollPoAndT> poAndT_;
  std::unique_ptr<CGasCollFreespace> freespace_;
  CSampleInformationBase* sampleInfo_ = nullptr;
  const CSampleTubeData* sampleTube_ = nullptr;
  CAdsorptiveDataSubset* adsorptive_ = nullptr;
  CGasAdsReportOpt* reportOptions_ = nullptr;
  std::unique_ptr<CGasCompressibilityBase> ownCompressibility_;
  double fsFactor_ = kConstructedFSFactor;
  double nonidealityCorrection_ = 0;
  std::array<CGasAdsCollectedDataObserver*, kObserverSlots> observers_{};
  uint16_t notificationsOff_ = 0;
  std::vector<double> masses_;
  CNumMatrix<double> signals_;
  std::unique_ptr<CCompressibilityDataContainer> compressibility_;
  std::unique_ptr<CScanData> scanData_;
};

// Makes the gas-adsorption sample hold this record as its collected data
// (the sample's record factory), wired to the sample's information and
// adsorptive.
void UseGasAdsCollectedDataRecord();

// The labels of the record's enumerations (10400 for others).
CStr PoOptionLabel(uint16_t option);
CStr TemperatureOptionLabel(uint16_t option);
