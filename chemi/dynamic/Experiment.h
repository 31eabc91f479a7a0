// CExperiment: one recorded run of a flow-chemisorption instrument inside the
// collected data of a sample. It keeps the settings with which its signal is
// reduced (calibration, inversion, smoothing, baseline, interpolation), its
// peaks and fitted peaks, its gases and metals, ambient values and the
// per-injection data. Its record is stored as record 800 + its number; the
// recorded channels live in a data block of the same file whose number the
// record keeps (SRecordedData below).
//
// Records of every stored layout are read (versions 1 to 28, the older list
// body, and the hand-over form an open older-generation experiment gives to
// another reader); files are always written in the current layout.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"

class CNexilCalibrationData;
class CPeakTable;
class CFitPeakSetTable;
class CIntegrationOptions;
class GasDescription;
class MetalTable;
class CFlowChemSample;

// The recorded series of an experiment; every time is u32 milliseconds from
// the start of the recording and every series is two equally long vectors.
struct SRecordedData {
  static constexpr int kChannels = 15;
  static constexpr uint16_t kFirstChannelId = 100;
  struct SChannel {
    std::vector<double> values;
    std::vector<uint32_t> times;
  };
  std::vector<uint32_t> statusCodes, statusTimes;
  std::array<SChannel, kChannels> channels;
  std::vector<std::array<uint8_t, 6>> valveStates;
  std::vector<uint32_t> valveTimes;

  // Ids 100 to 114; any other id reaches an always empty channel.
  SChannel& Channel(uint16_t id);
  const SChannel& Channel(uint16_t id) const;
  // Empties every series, keeping the capacities.
  void Clear();
  bool IsEmpty() const;
};

// The settings of the older instruments' acquisition (records of version 18
// and older, and the hand-over form).
// The batch a recorded-data block lost at its end: the last batch whose
// bytes stop before its end (its header's series and point count; both 0
// when the header itself is cut), and the bytes of it that are there.
struct SRecordedCut {
  bool cut = false;
  uint32_t id = 0;
  uint32_t points = 0;
  uint64_t bytes = 0;
};

// Reads a recorded-data block (format word, then sub-blocks of status
// events and channels 0 to 11) through `read`, which answers true when it
// gave exactly the bytes asked for; the block is `length` bytes long, which
// bounds every count. Points are appended to what `out` holds. A last batch
// that is not whole is left out and described in `cut`; every batch before
// it is read. False only when the block has no format word.
bool ParseRecordedBlock(const std::function<bool(void* destination, uint32_t n)>& read, uint64_t length,
                        SRecordedData& out, SRecordedCut* cut = nullptr);
// Writes `data` as a recorded-data block (format 2: the status events and
// channels 0 to 11 that hold points) through `put`; false when a write fails.
bool WriteRecordedBlock(const std::function<bool(const void* source, uint32_t n)>& put, const SRecordedData& data);
// One channel of the block: its point count and id, the values as f32, then
// their times; nothing for an empty channel.
bool WriteChannelBlock(const std::function<bool(const void* source, uint32_t n)>& put, const std::vector<double>& values,
                       const std::vector<uint32_t>& times, uint32_t id);

struct SLegacyAcquisition {
  double valueA = 0, valueB = 0, signalOffset = 0, valueC = 0, valueD = 0;
  uint16_t offsetFlag = 0, invertFlag = 0, auxFlag1 = 0, auxFlag2 = 0;
};

// The series of a breakthrough log, all on one time list (u32 ms).
struct SBreakthroughSeries {
  std::vector<uint32_t> times;
  // Channels 3, 4, 2, 12, 13, 14, 1, 7 and 11, in this order.
  std::vector<double> carrierFlow, referenceFlow, loopFlow, flow12, flow13, flow14, sampleTemperature,
      loopTemperature, carrierPressure;
  std::vector<std::array<uint8_t, 6>> valveStates;
  std::vector<uint32_t> switchTimes;
  uint32_t massToCharge = 0;
};

struct SStoredStatusEvent {
  uint32_t code = 0;
  double minutes = 0;
};
using SStatusEvent = SStoredStatusEvent;
struct SEventInterval;
struct SExperimentCaches;
class CWriteSegment;
class CReadSegment;

// The channel name and serial number of mass-spectrometer data and
// calibrations.
const CStr& GetMassChannelPrefix();

class CExperiment : public CCoordSubset {
 public:
  using Guid = std::array<uint8_t, 16>;
  static constexpr uint8_t kCurrentVersion = 28;
  static constexpr uint8_t kHandOverMark = 0x80;
  static constexpr uint16_t kFirstRecordId = 800;
  static constexpr uint16_t kDefaultType = 5;
  // Block status words (the scheme of the live recording).
  enum : uint16_t { kBlockGood = 4, kBlockNoOwner = 33, kBlockOpenFailed = 49, kBlockNoId = 81 };
  enum : unsigned {
    IDS_BLOCK_WRITE_FAILED_FIRST = 21764,
    IDS_DISPLAY_NAME_FORMAT = 0,
    IDS_RECORDED_DATA_LOST = 21775,    // %s experiment
    IDS_RECORDED_POINTS_LOST = 21776,  // %s experiment, %d points
    IDS_RECORDED_END_LOST = 21777,     // %s experiment
  };

  // A detached experiment (no owner, number 0): the list makes its new
  // elements so.
  CExperiment();
  // An experiment of a collected-data record; with registerNow it registers
  // with the hub and reads itself, and gets a new identity when it has none.
  CExperiment(CCoordSubset* owner, uint16_t number, bool registerNow, uint16_t signalCorrection = 0);
  ~CExperiment() override;

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kFirstRecordId + number_); }
  void Reset() override;
  uint8_t GetVersion() const override;
  // The stored version byte carries the mark of a copy handed to a hub
  // reader in the older form (every version test then passes).
  bool HasReadRequestMark() const;
  bool CanReadVersion(uint8_t v) const override { return v >= kHandOverMark; }
  // Files always get the current layout, also after a hand-over read.
  bool Save(std::ostream& os) override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The body of the older experiment list (its own version byte 1 to 12).
  bool ReadLegacyBody(std::istream& is);

  uint16_t ReadFromFile(CSubsetFile* file) override;
  // Asks the other holders of the record first; refused, the record is
  // written keeping the edits of its hub state (WriteKeepingEdits).
  int WriteToFile(CSubsetFile* file) override;
  EHrxResponse OnGetReadRequest(const CHrxKey& key, std::stringstream* stream) override;
  // Refused while the file is held for editing or by an analysis (3 to 5).
  EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) override;
  // Another holder wrote the record: read again from the file when edited
  // (3, 5) or, held by an analysis (4), when the writer was the editor.
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  // The hand-over form: the marked version byte, the 48 bytes of the legacy
  // block, the current body.
  bool WriteHandOver(std::ostream& os);
  const CStr& GetDescription() const override { return name_; }
  void SetDescription(const CStr& text) override { name_ = text; }
  virtual CStr GetDisplayName() const;

  // Recorded-data block. A block whose last batch is cut short loads the
  // batches before it (GetRecordedCut names the lost one).
  bool LoadRecordedData(CCoordSubset* root);
  const SRecordedCut& GetRecordedCut() const { return recordedCut_; }
  // The block loaded from the sample's file; true when it read whole. What
  // it lost is listed with the file as the experiment's (NotePartlyRead).
  bool ReadRecordedData();
  // The segment is opened in the name of `holder` (the record that holds the
  // file under the hub), the experiment itself when null.
  bool WriteRecordedData(CCoordSubset* holder, CSubsetFile& file);
  // The recorded data loaded from the sample's file and written into target
  // in the current form; the record then counts as of the current version.
  bool CopyRawDataBlock(CCoordSubset* sample, CSubsetFile& targetFile);
  // The owning sample (directly, or through the collected data), or null.
  CFlowChemSample* GetSample() const;
  // A save while an analysis holds the file, by the record's hub state: 5
  // writes the record as its file holds it, 4 writes it as it is, 3 writes
  // the file's record with the user's edits put back; 4 and 3 then tell the
  // other holders. Other states write nothing.
  void WriteKeepingEdits(CSubsetFile* targetFile);
  // The record's own report, then the kept failure of the last block write
  // (one of strings 21764 to 21770, naming the file).
  void ReportError() override;

  // The name-based identity of records that stored none.
  static Guid DeriveGuid(const CStr& appName, const CStr& channel, const CStr& sourcePath, unsigned number,
                         const CStr& name);
  void NewGuid();

  bool IsZorpJevkData() const;
  bool IsDetectorData() const { return !IsMassChannel(channelName_); }
  // Recorded by the mass spectrometer (channel name "MASS").
  bool IsMassSpecData() const { return !IsDetectorData(); }
  // The calibration dialogs' word for a detector experiment.
  bool IsTCDExperiment() const { return IsDetectorData(); }
  // The experiment groups' word for it: only a detector experiment has
  // linked mass-spectrometer experiments.
  bool IsTcdData() const { return IsDetectorData(); }
  static bool IsMassChannel(const CStr& channel) { return channel == GetMassChannelPrefix(); }
  bool IsPeakAnalysisOptionOn() const;

  // Accessors.
  uint16_t GetNumber() const { return number_; }
  void SetNumber(uint16_t n) { number_ = n; }
  CCoordSubset* GetOwner() const { return owner_; }
  void SetOwner(CCoordSubset* owner);
  uint16_t GetExperimentType() const { return type_; }
  // Types 7 and 11 take their temperatures from the reflux channel.
  bool IsTypeSevenOrEleven() const { return type_ == 7 || type_ == 11; }
  // The solved offset and the cached series depend on the type.
  void SetExperimentType(uint16_t t);
  const CStr& GetChannelName() const { return channelName_; }
  void SetChannelName(const CStr& c) { channelName_ = c; }
  const CFileSpec& GetSourceFile() const { return sourceFile_; }
  const Guid& GetGuid() const { return guid_; }
  void SetGuid(const Guid& g) { guid_ = g; }
  uint16_t GetDataBlockId() const { return dataBlockId_; }
  uint16_t GetFileStatus() const { return fileStatus_; }
  uint32_t GetGridInterval() const { return gridInterval_; }
  SRecordedData& Recorded() { return *recorded_; }
  const SRecordedData& Recorded() const { return *recorded_; }
  size_t GetPointCount() const { return recorded_->channels[0].values.size(); }
  CNexilCalibrationData& GetCalibration() { return *calibration_; }
  const CNexilCalibrationData& GetCalibration() const { return *calibration_; }
  CPeakTable& GetPeakTable() { return *peaks_; }
  const CPeakTable& GetPeakTable() const { return *peaks_; }
  CFitPeakSetTable& GetFitPeakSets() { return *fitPeakSets_; }
  const CFitPeakSetTable& GetFitPeakSets() const { return *fitPeakSets_; }
  CIntegrationOptions& GetIntegrationOptions() { return *integration_; }
  GasDescription& GetGas1() { return *gas1_; }
  const CIntegrationOptions& GetIntegrationOptions() const { return *integration_; }
  GasDescription& GetGas2() { return *gas2_; }
  GasDescription& GetGas3() { return *gas3_; }
  const GasDescription& GetGas1() const { return *gas1_; }
  const GasDescription& GetGas2() const { return *gas2_; }
  const GasDescription& GetGas3() const { return *gas3_; }
  MetalTable& GetMetalTable() { return *metals_; }
  const MetalTable& GetMetalTable() const { return *metals_; }
  const SLegacyAcquisition* GetLegacyAcquisition() const { return legacy_.get(); }
  const std::vector<SStoredStatusEvent>& GetStoredEvents() const { return storedEvents_; }
  std::vector<SStoredStatusEvent>& StoredEvents() { return storedEvents_; }
  const std::vector<double>& GetLoopVolumes() const { return loopVolumes_; }
  const std::vector<double>& GetInjectionPressures() const { return injectionPressures_; }
  // The ambient pressure stored for injection i (mmHg), or the default
  // when none is stored for it.
  double GetInjectionPressure(size_t i, double byDefault) const {
    return i < injectionPressures_.size() ? injectionPressures_[i] : byDefault;
  }
  const std::vector<uint32_t>& GetInjectionStatus() const { return injectionStatus_; }
  void SetLoopVolumes(std::vector<double> v);
  uint16_t UsesCalibration() const { return useCalibration_; }
  void SetUseCalibration(uint16_t on) { useCalibration_ = on; }
  uint16_t UsesFitPeaks() const { return useFitPeaks_; }
  void SetUseFitPeaks(uint16_t on) { useFitPeaks_ = on; }
  uint16_t GetSignalCorrection() const { return signalCorrection_; }
  uint16_t GetNewGeneration() const { return newGeneration_; }
  uint16_t GetInvertSignal() const { return invertSignal_; }
  uint16_t GetInitialValueBaseline() const { return initialValueBaseline_; }
  uint16_t GetSmoothing() const { return smoothing_; }
  uint16_t GetSmoothingWindow() const { return smoothingWindow_; }
  uint16_t GetSmoothingOrder() const { return smoothingOrder_; }
  uint16_t GetLoopFlowInUse() const { return loopFlowInUse_; }
  uint16_t GetInterpolateTemperature() const { return interpolateTemperature_; }
  double GetInterpolationStart() const { return interpolationStart_; }
  double GetInterpolationEnd() const { return interpolationEnd_; }
  const std::array<double, 6>& GetComponentPercent() const { return componentPercent_; }
  uint32_t GetMassToChargeRatio() const { return massToCharge_; }
  // The display name of the experiment's own copy of its calibration.
  CStr GetCalibrationName() const;
  // The same as a report shows it: "No calibration" where none was chosen
  // (its display name would be the bare title of a calibration).
  CStr GetShownCalibrationName() const;
  uint32_t GetMassToCharge() const { return GetMassToChargeRatio(); }
  DAmbTemp GetAmbientTemperature(bool* entered = nullptr) const;
  DAmbPress GetAmbientPressure(bool* entered = nullptr) const;
  DActiveGasPctConc GetActiveGasConcentration(bool* entered = nullptr) const;
  DAmbSatPress GetSaturationPressure(bool* entered = nullptr) const;
  void SetAmbientTemperature(double v, bool entered);
  void SetAmbientPressure(double v, bool entered);
  void SetActiveGasConcentration(double v, bool entered);
  void SetSaturationPressure(double v, bool entered);
  DAdsorbateCSArea GetAdsorbateCrossSection() const { return crossSectionArea_; }
  DFlowRateChemL GetFlowRate() const { return flowRate_; }
  void SetFlowRate(double v) { flowRate_ = DFlowRateChemL(v); }

  static void RegisterMeta();

  void SetAdsorbateCrossSection(double v) { crossSectionArea_ = DAdsorbateCSArea(v); }
  // Series, calibrated values, concentrations, setters, the older raw stream
  // and the live recording (ExperimentSignal.cpp). Times are minutes unless
  // a name says ms.
  std::vector<SStatusEvent> GetStatusEvents(bool every) const;
  static bool EqualStatusEvents(const SStatusEvent& a, const SStatusEvent& b);
  std::vector<std::pair<int32_t, int32_t>> GetMarkedIntervals(uint32_t endMs) const;
  size_t CountInjectionEvents() const;
  double GetStartMinutes() const;
  double GetEndMinutes() const;
  bool HasChannel(uint16_t id) const;
  std::vector<uint32_t> GetSeries(int kind, std::vector<double>& values, std::vector<double>& times, bool rebuild,
                                  bool correct);
  std::vector<uint32_t> GetSeriesMs(int kind, std::vector<double>& values, std::vector<uint32_t>& timesMs,
                                    bool rebuild, bool correct);
  double GetCalibratedValueAtTime(double t, bool asFlow);
  // The calibrated active-gas flow `flow` at time t (minutes) taken back
  // through the calibration: its concentration, or with `raw` the recorded
  // detector signal that gives it (the one nearest the signal recorded then).
  double FlowToSignalAtTime(double t, double flow, bool raw);
  void GetChannelAtTimes(uint16_t id, std::vector<double>& out, const std::vector<double>& T) const;
  void InterpolateChannelOne(std::vector<double>& out, const std::vector<double>& T, bool repair) const;
  // Channel 1 at the times, repaired over the interpolation range when the
  // experiment asks for it.
  void GetChannelOneAtTimes(std::vector<double>& out, const std::vector<double>& T) const {
    InterpolateChannelOne(out, T, interpolateTemperature_ != 0);
  }
  double GetSampleTemperatureAt(double t) const;
  virtual double GetRefluxTemperatureAt(double t) const;
  virtual void GetRefluxTemperatureAtTimes(std::vector<double>& out, const std::vector<double>& T) const;
  // Channel 8 within [from, to] (minutes), times in minutes.
  virtual void GetRefluxTemperatureSeries(std::vector<double>& values, std::vector<double>& times, double from,
                                          double to) const;
  virtual void GetActiveGasFlowSeries(std::vector<double>& out, const std::vector<double>& T,
                                      bool useBlendFlags) const;
  void GetValveStatesAt(std::vector<std::array<uint8_t, 6>>& out, const std::vector<double>& T) const;
  bool CalibrationApplies() const;
  // A mass-spectrometer experiment linked to another one.
  virtual bool IsLinkedMassSpec() const { return false; }
  // Only a mass-spectrometer experiment rebuilds itself around a constant
  // loop temperature.
  virtual void SetConstantLoopTemperature(double) {}
  double GetInjectionVolume(size_t i) const;
  std::vector<double> GetInjectionVolumes(bool raw) const;
  std::vector<uint32_t> GetInjectionValues3(bool raw) const;

  void GetGasConcentrations(double& carrier, double& loop);
  int GetGasSelection();
  DActiveGasPctConc GetStoredActiveGasConcentration(bool* entered);
  double ComputeActiveGasConcentration(double t);
  double InterpolateChannelAtTime(double t) const;
  double GetChannelValueAtTime(uint16_t id, double t) const;
  bool IsVaporExperiment() const;
  bool UsesLoopFlow() const;

  void SetCalibration(const CNexilCalibrationData& c);
  void SetInvertSignal(bool on);
  void SetInitialValueBaseline(bool on);
  void SetSignalCorrection(bool on);
  void SetSmoothing(bool on);
  void SetSmoothingParameters(uint16_t window, uint16_t order);
  void SetGridInterval(uint32_t ms);
  void SetTemperatureInterpolation(bool on);
  void SetInterpolationRange(double start, double end);
  void SetComponentPercentages(const std::vector<double>& p);
  void SetLoopFlowInUse(bool on) { loopFlowInUse_ = on ? 1 : 0; }
  void SetInjectionVolume(double volume, uint32_t status, uint32_t i);
  void SetInjection(double volume, double pressure, uint32_t status, uint32_t i);
  // Each injection was made at the ambient pressure plus its own
  // overpressure: an ambient pressure corrected by `by` mmHg moves every
  // stored injection pressure by as much.
  void ShiftInjectionPressures(double by) {
    for (double& p : injectionPressures_) p += by;
  }
  // Every non-empty series as long as the times becomes its channel (the
  // valve states their series); the switch times become the status events
  // (code 1), the ratio the mass-to-charge ratio.
  void SetBreakthroughData(const SBreakthroughSeries& s);
  // The gases as the adsorptive files of their mnemonics describe them
  // (gases 1 and 2 keep the given active-gas concentration); a copy of the
  // given gas when there is no such file.
  void SetGas1(const GasDescription& g);
  void SetGas2(const GasDescription& g);
  void SetGas3(const GasDescription& g);
  // Peaks: the fitted peaks of every set when fitted peaks are used, else
  // the rows of the peak table; beyond the count the quantities' defaults.
  uint16_t GetPeakCount() const;
  DSampleMinutes GetPeakStartTime(size_t i) const;
  DSampleMinutes GetPeakEndTime(size_t i) const;
  DFlowRateChemL GetPeakFlowQuantity(size_t i) const;
  DTCDSignal GetPeakSignal1(size_t i) const;  // at the maximum
  DTCDSignal GetPeakSignal2(size_t i) const;  // above the baseline
  // The height a user reads as the peak's height: the deviation from the
  // baseline at the apex, whether the peak was integrated (its max height)
  // or fitted (the curve's amplitude), as the peak editor lists it.
  DTCDSignal GetPeakHeightAboveBaseline(size_t i) const;
  DMeasuredTemp GetPeakMaxTemperature(size_t i) const;
  DRampRate GetPeakRampRate(size_t i) const;
  DTCDSignal GetPeakStartBaseline(size_t i) const;
  DMeasuredTemp GetPeakStartTemperature(size_t i) const;
  DTCDSignal GetPeakEndBaseline(size_t i) const;
  DMeasuredTemp GetPeakEndTemperature(size_t i) const;
  // The peak's amount; none (0) where its calibration's curve gives a
  // negative amount, which no gas can be (the stored quantity is only a
  // magnitude, the curve's sign lost).
  DChemiVolume GetPeakVolume(size_t i) const;
  // Whether the calibration in use gives peak i a negative amount; the
  // curve's value in curveAmount.
  bool CalibrationGivesNegativeAmount(size_t i, double* curveAmount = nullptr) const;
  DSpecificArea GetPeakAreaValue(size_t i) const;
  DSampleMinutes GetPeakMaxTime(size_t i) const;
  // The mean loop flow (channel 2) or carrier flow (channel 3) over peak i:
  // the points from the first at or after its start up to its end; the
  // value at that first point when none lies inside; 0 beyond the count or
  // for an empty channel.
  double GetPeakMeanLoopFlow(size_t i) const;
  double GetMeanCarrierFlowOverPeak(size_t i) const;
  void SetIntegrationOptions(const CIntegrationOptions& o);
  // A copy of the table (stored version, metals, stoichiometry map); its own
  // table changes nothing.
  void SetMetalTable(const MetalTable& table);
  double GetInitialValue() const;
  bool IsSmoothingPossible() const;
  void ApplySignalCorrection(std::vector<double>& values, const std::vector<uint32_t>& timesMs);
  const std::vector<SEventInterval>& GetEventIntervals() const;
  double GetTotalFlowAtTime(double t);
  // Drops what was derived from the recording and the settings; the next
  // query derives it again.
  void ClearCaches();

  // The older generation's raw stream (records of 16, 20 or 24 bytes, 4 less
  // when short); `read` answers true when it gave all n bytes.
  bool ImportLegacyRawStream(const std::function<bool(void* destination, uint32_t n)>& read, bool shortRecords);
  // The data block of an older-generation record, decoded through the raw
  // stream (records of stored version 17 are probed for the short form).
  bool ReadLegacyRawBlock(CSubsetFile& file, std::shared_ptr<CReadSegment>& segment);

  // Live recording into the owner's file; every answer is a status word
  // (4 good), failures are kept for ReportError.
  uint16_t OpenLiveSegment();
  uint16_t AppendStatusEvents(const std::vector<uint32_t>& codes, const std::vector<uint32_t>& timesMs);
  uint16_t AppendChannelData(uint16_t id, const std::vector<double>& values, const std::vector<uint32_t>& timesMs);
  void ReleaseLiveSegment();
  // The experiment's existing block opened again for further appends: 4,
  // or 81 without a block, 33 without an owner, 49 when it cannot be opened.
  uint16_t ReopenLiveSegment();
  // Whether another holder of the file refused the collected-data write when
  // the experiment was made: its saves then keep that holder's state.
  bool IsWriteRefused() const { return writeRefused_ != 0; }
  // Asks the other holders of the file whether the experiment may write;
  // a refusal only marks the experiment. Run once the experiment has its key.
  void CheckHubWrite();

 protected:
  SExperimentCaches& Caches() const;

 private:
  void CommonInit(CCoordSubset* owner);
  bool ReadCurrentLayout(std::istream& is, unsigned v);
  bool ReadOlderLayout(std::istream& is, unsigned v);
  bool ReadInjectionLists(std::istream& is, unsigned v);
  bool ReadOldMetalTable(std::istream& is, bool withLoopGas);
  void ConvertOlderPeaks();
  void ConvertListBodyPeaks();

  uint16_t number_ = 0;
  uint16_t writeRefused_ = 0;
  uint16_t fileStatus_ = kBlockGood;
  CCoordSubset* owner_ = nullptr;
  std::unique_ptr<SRecordedData> recorded_;
  SRecordedCut recordedCut_;
  CStr channelName_;
  CStr name_;
  uint16_t type_ = kDefaultType;
  CFileSpec sourceFile_;
  uint16_t useCalibration_ = 0;
  uint16_t interpolateTemperature_ = 0;
  double interpolationStart_ = 0.0;
  double interpolationEnd_ = 1.0;
  uint16_t signalCorrection_ = 0;
  uint16_t useFitPeaks_ = 0;
  uint16_t invertSignal_ = 0;
  uint16_t reserved1_ = 0;
  uint32_t gridInterval_ = 0xFFFFFFFFu;
  uint16_t dataBlockId_ = 0;
  uint16_t reserved2_ = 0;
  uint16_t initialValueBaseline_ = 0;
  uint16_t smoothing_ = 0;
  uint16_t smoothingWindow_ = 11;
  uint16_t smoothingOrder_ = 2;
  uint32_t reserved3_ = 0;
  uint16_t newGeneration_ = 1;
  DAmbTemp ambientTemperature_;
  uint16_t ambientTemperatureEntered_ = 0;
  DAmbPress ambientPressure_;
  uint16_t ambientPressureEntered_ = 0;
  DActiveGasPctConc activeGasConcentration_;
  uint16_t activeGasConcentrationEntered_ = 0;
  DAmbSatPress saturationPressure_;
  uint16_t saturationPressureEntered_ = 0;
  DAdsorbateCSArea crossSectionArea_;
  uint32_t reserved4_ = 0;
  DFlowRateChemL flowRate_;
  Guid guid_{};
  std::vector<double> loopVolumes_;
  std::vector<double> injectionPressures_;
  std::vector<uint32_t> injectionStatus_;
  std::unique_ptr<CNexilCalibrationData> calibration_;
  std::unique_ptr<CPeakTable> peaks_;
  std::unique_ptr<CFitPeakSetTable> fitPeakSets_;
  std::unique_ptr<CIntegrationOptions> integration_;
  std::unique_ptr<GasDescription> gas2_;
  std::unique_ptr<GasDescription> gas1_;
  uint16_t loopFlowInUse_ = 0;
  std::unique_ptr<GasDescription> gas3_;
  std::unique_ptr<MetalTable> metals_;
  std::unique_ptr<SLegacyAcquisition> legacy_;
  std::vector<SStoredStatusEvent> storedEvents_;
  std::array<double, 6> componentPercent_{};
  uint32_t massToCharge_ = 0;
  mutable std::shared_ptr<SExperimentCaches> caches_;
  std::shared_ptr<CWriteSegment> liveSegment_;
};

CExperiment* CreateExperiment(CCoordSubset* owner, uint16_t number, uint16_t signalCorrection);
