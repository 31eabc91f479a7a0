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

// One cycle series; the eight lists have one entry per cycle.
struct SPycCycleSeries {
  std::vector<float> p1, p2, p0, analysisBlockTemps, valveBlockTemps;
  std::vector<uint32_t> times;
  std::vector<uint8_t> excluded;
  std::vector<uint8_t> states;  // EExcludeStateType
  bool operator==(const SPycCycleSeries&) const = default;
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

  explicit CCollectedDataZiri(CCoordSubset* sample);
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
  uint32_t GetCycleCount() const { return static_cast<uint32_t>(expansion_.p1.size()); }
  const SPycCycleSeries& Expansion() const { return expansion_; }
  const SPycCycleSeries& Repeat() const { return repeat_; }
  // P1 and P2 as gauge pressures (less P0 for a network result).
  std::vector<float> GetP1List() const { return Gauge(expansion_.p1, expansion_.p0); }
  std::vector<float> GetP2List() const { return Gauge(expansion_.p2, expansion_.p0); }
  std::vector<float> GetRepeatP1List() const { return Gauge(repeat_.p1, repeat_.p0); }
  std::vector<float> GetRepeatP2List() const { return Gauge(repeat_.p2, repeat_.p0); }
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
  std::vector<double> ComputeCycleVolumes(const CStr& gas) const;
  std::vector<double> ComputeRepeatVolumes(const CStr& gas) const;
  std::vector<double> ComputeEquilibrationVolumes(const CStr& gas, unsigned cycle,
                                                  const std::vector<float>& pressures) const;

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
  std::vector<float> Gauge(const std::vector<float>& raw, const std::vector<float>& zero) const;
  bool SetCycle(SPycCycleSeries& s, bool expansion, float p1, float p2, float p0, float at, float vt,
                uint32_t seconds, uint8_t excluded, uint16_t index);
  std::vector<double> Volumes(const CStr& gas, const SPycCycleSeries& s) const;

  uint16_t isNetworkResult = 0;
  EAnalType technique = kStandardAnalysis;
  uint16_t equilSegmentId = 0;
  SPycCycleSeries expansion_;
  SPycCycleSeries repeat_;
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
