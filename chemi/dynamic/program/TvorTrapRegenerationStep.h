// The cold-trap regeneration step: an experiment during which the trap is
// heated through a table of at most five segments (temperature, heating
// rate, hold time) while a gas flows.
#pragma once
#include <array>

#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

class CTrapRegenerationTable : public CDataContainer {
 public:
  static constexpr uint16_t kMaxRows = 5;
  struct SRow {
    DTrapTemperature temperature;
    DTrapTemperatureRate rate;
    DTrapTemperatureTime time;
  };
  CTrapRegenerationTable() { Reset(); }
  CTrapRegenerationTable(const CTrapRegenerationTable& o) = default;
  CTrapRegenerationTable& operator=(const CTrapRegenerationTable& o) = default;
  uint8_t GetVersion() const override { return 1; }
  // The default program of three segments.
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetCount() const { return count_; }
  SRow& Row(int i) { return rows_[static_cast<size_t>(i)]; }
  const SRow& Row(int i) const { return rows_[static_cast<size_t>(i)]; }
  // Rows i.. move one down, row i keeps its values (a copy); false when full
  // or i is beyond the count.
  bool InsertCopyAt(int i);
  // Refused when it would leave no row.
  bool RemoveAt(int i);
  // Count 0 and every row 0.
  void Clear();

 private:
  uint16_t count_ = 0;
  std::array<SRow, kMaxRows> rows_;
};

class CTrapRegenerationStep : public TTvorStep<CTrapRegenerationStep> {
 public:
  enum : unsigned { IDS_NAME = 22812, IDS_GAS_NAME = 3274, IDS_GAS_MNEMONIC = 3275 };
  explicit CTrapRegenerationStep(CCoordSubset* owner);
  static const GasDescription& RegenerationGas();

  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeTrapRegeneration; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return name; }
  int GetExperimentType() const override { return 10; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsOpenerPosition(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override { set.Add(gas); }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CTrapRegenerationStep& o) {
    name = o.name;
    gas = o.gas;
    flow = o.flow;
    table = o.table;
  }

  CStr name;
  GasDescription gas;
  DFlowRate100 flow;
  CTrapRegenerationTable table;

 protected:
  void PushSettings(CTvorTask& t) const override;
};

}  // namespace NFlowTvor
