// The measured part of a pycnometer sample: cycle by cycle the pressures
// before filling (P0), after filling (P1) and after expanding (P2), the two
// block temperatures, the elapsed time and whether the cycle counts, for the
// expansion series and the repeat series of foam type 2; the chamber volumes
// (a table of up to three insert choices for older data, a calibration
// block with cup and insert for results of networked instruments); and the
// equilibration sets appended to a sequential segment of the same file.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Str.h"
#include "documents/CollectedDataBase.h"
#include "models/NumVector.h"
#include "pycnometry/PycQuantities.h"

class CReadSegment;

namespace NPyc {

// Chamber volumes for both fill directions, calibration temperature (°C)
// and the chambers' linear thermal expansion coefficient (per kelvin).
struct SPycCalibration {
  double cellVolumeForward = 10.0;
  double expansionVolumeForward = 10.0;
  double cellVolumeReverse = 10.0;
  double expansionVolumeReverse = 10.0;
  double temperature = 20.0;
  double thermalExpansion = 0.0;
  bool operator==(const SPycCalibration&) const = default;
};

// A cup or insert: volume (cm³) at its reference temperature (°C) and its
// linear thermal expansion coefficient (per kelvin).
struct SPycPartVolume {
  double volume = 0.0;
  double temperature = 20.0;
  double thermalExpansion = 0.0;
  CStr name;
  bool operator==(const SPycPartVolume&) const = default;
};

struct SPycInsert {
  CStr name;
  double cellVolume = 1.0;
  double expansionVolume = 1.0;
};

class CCollectedDataZiri;

// Told after every change of a cycle (stored by the instrument's data or a
// user's exclusion) while the record does not hold its notifications.
class CCollectedDataObserver {
 public:
  virtual ~CCollectedDataObserver() = default;
  virtual void OnCollectedDataChanged(const CCollectedDataZiri& data) = 0;
};

struct SEquilibrationSet {
  uint32_t time = 0;
  uint16_t cycle = 0;
  std::vector<float> pressures;
  bool valid = false;
};

class CCollectedDataZiri : public CollectedDataBase {
 public:
  static constexpr uint8_t kVersion = 9;
  static constexpr uint32_t kMaxCycles = 999;
  // The longest stored list read.
  static constexpr uint32_t kMaxStoredList = 10000000;
  static constexpr size_t kMaxEquilibrationPressures = 65535;
  // The highest cycle index an equilibration set is stored for.
  static constexpr uint16_t kMaxEquilibrationCycle = 999;

  explicit CCollectedDataZiri(CCoordSubset* sample);
  // A free-standing copy of the record of a file, registered with the hub
  // in the given state and read from the file.
  CCollectedDataZiri(const CFileSpec& path, EHrxState mode);
  // In memory only (the file's copy a merged write compares with).
  CCollectedDataZiri();
  ~CCollectedDataZiri() override;

  EFMDataID GetTypeId() const override { return SUBSET_PYC_COLLECTED_DATA; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // Another holder edits the file's data: the file's measured values are
  // taken over and this record's own exclusion choices kept.
  int WriteOwnPart(CSubsetFile* file) override { return WriteMerged(file); }
  // The write when writing the whole record was refused: by the hub state,
  // the other holder's data stored, this holder's announced, or the file's
  // copy merged with this one's decisions.
  int WriteMerged(CSubsetFile* file);
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  // The merge itself: the file's measured data with this record's user
  // exclusions where the two differ.
  void MergeFromFile(const CCollectedDataZiri& file);

  // Per-cycle data; an index of 999 or beyond the end is ignored.
  void SetExpansionCycle(float p1, float p2, float p0, float analysisTemp, float valveTemp, uint32_t seconds,
                         uint8_t instrumentExcluded, uint16_t index);
  void SetRepeatCycle(float p1, float p2, float p0, float analysisTemp, float valveTemp, uint32_t seconds,
                      uint8_t instrumentExcluded, uint16_t index);
  uint32_t GetCycleCount() const { return p1Pressures.GetCount(); }
  // The lists of the expansion series, one entry per cycle.
  const CNumVector<float>& GetP1Pressures() const { return p1Pressures; }
  const CNumVector<float>& GetP2Pressures() const { return p2Pressures; }
  const CNumVector<float>& GetP0Pressures() const { return p0Pressures; }
  const CNumVector<float>& GetAnalysisBlockTemps() const { return analysisBlockTemps; }
  const CNumVector<float>& GetValveBlockTemps() const { return valveBlockTemps; }
  const CNumVector<unsigned int>& GetCycleTimes() const { return cycleTimes; }
  const CNumVector<unsigned char>& GetExcludedFlags() const { return excludedFlags; }
  const CNumVector<EExcludeStateType>& GetExcludeStates() const { return excludeStates; }
  // The same lists of the repeat series.
  const CNumVector<float>& GetRepeatP1Pressures() const { return repeatP1Pressures; }
  const CNumVector<float>& GetRepeatP2Pressures() const { return repeatP2Pressures; }
  const CNumVector<float>& GetRepeatP0Pressures() const { return repeatP0Pressures; }
  const CNumVector<float>& GetRepeatAnalysisBlockTemps() const { return repeatAnalysisBlockTemps; }
  const CNumVector<float>& GetRepeatValveBlockTemps() const { return repeatValveBlockTemps; }
  const CNumVector<unsigned int>& GetRepeatCycleTimes() const { return repeatCycleTimes; }
  const CNumVector<unsigned char>& GetRepeatExcludedFlags() const { return repeatExcludedFlags; }
  const CNumVector<EExcludeStateType>& GetRepeatExcludeStates() const { return repeatExcludeStates; }
  // P1 and P2 as gauge pressures (less P0 for a network result).
  CNumVector<float> GetP1List() const { return Gauge(p1Pressures, p0Pressures); }
  CNumVector<float> GetP2List() const { return Gauge(p2Pressures, p0Pressures); }
  CNumVector<float> GetRepeatP1List() const { return Gauge(repeatP1Pressures, repeatP0Pressures); }
  CNumVector<float> GetRepeatP2List() const { return Gauge(repeatP2Pressures, repeatP0Pressures); }
  double GetMeanTemperature() const;

  // Up to five observers; false when all places are taken or the observer
  // is already attached. An observer detaches itself before it goes.
  static constexpr size_t kMaxObservers = 5;
  bool AttachObserver(CCollectedDataObserver* observer);
  void DetachObserver(CCollectedDataObserver* observer);
  // While held, changes of cycles are told to nobody (a whole result being
  // filled is told once, by NotifyChange after the hold is lifted).
  void SetHoldNotify(bool hold) { holdNotify = hold ? 1 : 0; }
  bool IsNotifyHeld() const { return holdNotify != 0; }
  void NotifyChange();
  // The user's decision on one cycle of the expansion series.
  void SetUserExclusion(uint32_t index, bool excluded);
  // The same for a cycle of the repeat series (the second run set of a
  // sectioned foam specimen).
  void SetUserRepeatExclusion(uint32_t index, bool excluded);

  // Chamber volumes in force.
  DPycCellVolume GetCellVolume() const;
  DPycExpansionVolume GetExpansionVolume() const;
  SPycInsert GetInsert(unsigned index) const;
  void SetInsert(unsigned index, const SPycInsert& entry);
  void SetInsertChoice(uint16_t index, uint16_t count);
  uint16_t GetInsertIndex() const { return insertIndex; }
  uint16_t GetInsertCount() const { return insertCount; }
  // (count, selected index) of the insert table.
  std::pair<uint16_t, uint16_t> GetInsertChoice() const { return {insertCount, insertIndex}; }
  CStr GetSelectedInsertName() const { return insertNames[insertIndex < 3 ? insertIndex : 0]; }
  void SetCalibration(const SPycCalibration& chambers, const SPycPartVolume& cupPart,
                      const SPycPartVolume& insertPart);
  const SPycCalibration& GetCalibration() const { return calibration; }
  const SPycPartVolume& GetCup() const { return cup; }
  const SPycPartVolume& GetInsertPart() const { return insert; }
  void SetNetworkResult() { isNetworkResult = 1; }
  bool IsNetworkResult() const { return isNetworkResult != 0; }
  bool IsReverseFill() const { return reverseFill != 0; }
  void SetReverseFill(bool on) { reverseFill = on ? 1 : 0; }
  float GetCellSize() const { return cellSize; }
  bool IsTemperatureControlled() const { return tempControlled != 0; }
  void SetCellSize(float size) { cellSize = size; }
  void SetTemperatureControlled(bool on) { tempControlled = on ? 1 : 0; }
  EAnalType GetTechnique() const { return technique; }
  void SetTechnique(EAnalType t) { technique = t; }

  // Sample volumes through the real-gas calculation of the calibration.
  CNumVector<double> ComputeCycleVolumes(const CStr& gas) const;
  CNumVector<double> ComputeRepeatVolumes(const CStr& gas) const;
  CNumVector<double> ComputeEquilibrationVolumes(const CStr& gas, unsigned cycle,
                                                 const CNumVector<float>& pressures) const;

  // The equilibration stream. A set of cycle above 999, an empty set, one of
  // more than 65,535 pressures or of a kind other than 1 (P1) and 2 (P2) is
  // refused (false) and changes nothing.
  bool AddEquilibrationSet(uint16_t cycle, uint32_t time, int16_t kind, const std::vector<float>& pressures);
  std::shared_ptr<CReadSegment> OpenEquilibrationStream() const;
  static SEquilibrationSet ReadNextEquilibrationSet(const std::shared_ptr<CReadSegment>& stream, uint16_t kind);
  bool HasEquilibrationStream() const { return equilSegmentId != 0; }
  bool HasEquilibrationKinds() const { return equilKindState != 0; }
  uint16_t GetEquilSegmentId() const { return equilSegmentId; }
  uint16_t GetP1EquilCount() const { return p1EquilCount; }
  uint16_t GetP2EquilCount() const { return p2EquilCount; }
  uint16_t GetEquilKindState() const { return equilKindState; }

  static void RegisterMeta();

 private:
  friend struct SCollectedDataMeta;
  // The eight lists of one series, for the code that treats both alike.
  struct SSeries {
    CNumVector<float>& p1;
    CNumVector<float>& p2;
    CNumVector<float>& p0;
    CNumVector<float>& analysisTemps;
    CNumVector<float>& valveTemps;
    CNumVector<unsigned int>& times;
    CNumVector<unsigned char>& excluded;
    CNumVector<EExcludeStateType>& states;
  };
  SSeries Expansion();
  SSeries Repeat();
  CNumVector<float> Gauge(const CNumVector<float>& raw, const CNumVector<float>& zero) const;
  static bool SetCycle(SSeries s, bool expansion, float p1, float p2, float p0, float at, float vt,
                       uint32_t seconds, uint8_t excluded, uint16_t index);
  static void SetUserDecision(SSeries s, uint32_t index, bool excluded);
  CNumVector<double> Volumes(const CStr& gas, const CNumVector<float>& p1, const CNumVector<float>& p2,
                              const CNumVector<float>& p0, const CNumVector<float>& temps) const;

  uint16_t isNetworkResult = 0;
  EAnalType technique = kStandardAnalysis;
  uint16_t equilSegmentId = 0;
  CNumVector<float> p1Pressures;  // psi, absolute in a network result, else gauge
  CNumVector<float> p2Pressures;
  CNumVector<float> p0Pressures;
  CNumVector<float> analysisBlockTemps;  // °C
  CNumVector<float> valveBlockTemps;
  CNumVector<unsigned int> cycleTimes;  // s
  CNumVector<unsigned char> excludedFlags;
  CNumVector<EExcludeStateType> excludeStates;  // who decided each exclusion
  CNumVector<float> repeatP1Pressures;
  CNumVector<float> repeatP2Pressures;
  CNumVector<float> repeatP0Pressures;
  CNumVector<float> repeatAnalysisBlockTemps;
  CNumVector<float> repeatValveBlockTemps;
  CNumVector<unsigned int> repeatCycleTimes;
  CNumVector<unsigned char> repeatExcludedFlags;
  CNumVector<EExcludeStateType> repeatExcludeStates;
  uint16_t insertIndex = 0;
  DPycCellVolume insertCellVolumes[3];
  DPycExpansionVolume insertExpansionVolumes[3];
  CStr insertNames[3];
  uint16_t insertCount = 0;
  int16_t reverseFill = 0;
  SPycCalibration calibration;
  SPycPartVolume cup;
  SPycPartVolume insert;
  float cellSize = 0;
  int16_t tempControlled = 0;
  uint16_t p1EquilCount = 0;
  uint16_t p2EquilCount = 0;
  uint16_t equilKindState = 2;
  CCollectedDataObserver* changeObservers[kMaxObservers] = {};
  uint16_t holdNotify = 0;
};

}  // namespace NPyc
