// CChemLibCollectedData: the collected data of a flow-chemisorption sample —
// the ambient conditions of the analysis, the experiments (each a record of
// its own), the mass-spectrometer experiments linked to experiments through
// their identities (the link table: identity -> number linked), and the gases
// of a breakthrough analysis. Record 703, version 10; versions 1 to 9 are
// read and brought to the current meaning (psi to mmHg, the older list form,
// gas names without components).
//
// The linked mass-spectrometer experiments (records 1700 + k) follow their
// parents parent by parent, each parent's block in the order they were
// added; the experiment groups that reports and editors walk list every
// reportable experiment followed by its linked ones.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CollectedDataBase.h"

class CAdsorptiveDataSubset;
class CExperiment;
class CExperimentList;
class CMSExperiment;

namespace NFlowChem {

struct SAdsorptiveListEntry;
class CSelectiveAdsData;

class CWelkarComponent : public CDataContainer {
 public:
  CWelkarComponent() = default;
  // The placeholder of gas number index: "Gas n" at 100 %, seen at no ratio.
  explicit CWelkarComponent(unsigned index);
  CWelkarComponent(const CStr& n, double p, int16_t mz) : name(n), percentage(p), massToCharge(mz) {}
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Reset() override {
    name = CStr();
    percentage = 100.0;
    massToCharge = 0;
  }
  DActiveGasPctConc GetPercentage() const { return DActiveGasPctConc(percentage); }
  IMSMZRatio GetMassToCharge() const { return IMSMZRatio(massToCharge); }
  // A component made empty (the rest of a record that stopped early) has the
  // quantities' own defaults; a reset one is a whole gas seen at no ratio.
  CStr name;
  double percentage = 0.0;
  // The mass number at which the mass spectrometer sees the component; 0 none.
  int16_t massToCharge = 1;
};

class CWelkarGasInfo : public CDataContainer {
 public:
  CWelkarGasInfo() = default;
  CWelkarGasInfo(const CStr& n, unsigned index) : name(n), components{CWelkarComponent(index)} {}
  // A reset gas keeps one placeholder component.
  void Reset() override {
    name = CStr();
    components.assign(1, CWelkarComponent(0u));
  }
  // The gas of an adsorptive: a pure gas is one component at 100 %; a blend
  // gives its balance gas, active gas and further components, each found
  // in the listing by its name (one without a file is left out).
  static CWelkarGasInfo FromAdsorptive(const std::vector<SAdsorptiveListEntry>& listing,
                                       const CAdsorptiveDataSubset& adsorptive);
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CStr name;
  std::vector<CWelkarComponent> components;
};

}  // namespace NFlowChem

class GasDescription;

class CChemLibCollectedData : public CollectedDataBase {
 public:
  using Guid = std::array<uint8_t, 16>;
  static constexpr uint16_t kTypeId = 703;
  static constexpr uint16_t kFirstMassSpecId = 1700;
  static constexpr size_t kMaxMassSpecRecords = 100;
  static constexpr double kPsiToMmHg = 51.71507;
  // The per-gas records of a breakthrough sample: 970 + gas.
  static constexpr uint16_t kFirstGasRecordId = 970;
  static constexpr size_t kMaxGasRecords = 30;
  static constexpr int kBreakthroughOption = 6158;
  enum : unsigned { IDS_NEW_ADSORPTIVE = 3202 };
  enum : unsigned { IDS_TOO_MANY_MS_EXPERIMENTS = 21771, IDS_GAS_COMPONENT_NAME = 21772 };

  explicit CChemLibCollectedData(CCoordSubset* sample);
  ~CChemLibCollectedData() override;

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kTypeId); }
  uint8_t GetVersion() const override { return 10; }
  void Reset() override { InitNew(); }
  void InitNew();
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int WriteOwnPart(CSubsetFile* file) override { return WriteForHubState(file); }
  // When another holder refused the write, by the hub state of the record's
  // file: 5 writes what the file holds, 4 writes the record and tells the
  // others, 3 contributes only the ambient values to what the file holds and
  // tells the others; any other state writes nothing.
  int WriteForHubState(CSubsetFile* file);
  // Refused for another key while the record is held for editing.
  EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) override;
  // Another holder wrote the record: read again (keeping the ambient values
  // while edited, 3, or held by an analysis, 5; held at 4 only after the
  // editor's write).
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;

  CExperimentList& GetExperimentList() { return *experiments_; }
  const CExperimentList& GetExperimentList() const { return *experiments_; }
  size_t GetExperimentCount() const;
  CExperiment* GetExperiment(size_t i) const;
  std::vector<NFlowChem::CWelkarGasInfo>& GetGasInfos() { return gases_; }
  const std::vector<NFlowChem::CWelkarGasInfo>& GetGasInfos() const { return gases_; }
  // Every gas the sample uses: the three gases of each experiment in list
  // order, then a breakthrough sample's gases from their adsorptive files
  // (a gas no file names by its name alone). Set is the program's
  // gas-description set, which lives with the step programs.
  void ForEachGasDescription(const std::function<void(const GasDescription&)>& add) const;
  template <class Set>
  void CollectGasDescriptions(Set& set) const {
    ForEachGasDescription([&set](const GasDescription& g) { set.Add(g); });
  }
  // Rebuilds gas index from an adsorptive (nothing past the gases).
  void SetGasInfo(uint16_t index, const CAdsorptiveDataSubset& adsorptive);
  // Rebuilds every gas from its name: the adsorptive file named so (or of
  // that mnemonic); one whose strongest peak is at none of the allowed
  // ratios becomes the new adsorptive. The adsorptive records are dropped.
  void SetGases(const std::vector<CStr>& names, const std::vector<int>& allowedRatios);
  // Each linked experiment's share of every gas at its mass-to-charge ratio.
  void UpdateLinkedGasPercentages();
  // The adsorptive record of gas n (970 + n), made for every gas on first
  // use; null past the gases.
  std::shared_ptr<NFlowChem::CSelectiveAdsData> GetSelectiveAdsData(uint16_t n);
  const std::map<Guid, uint16_t>& GetLinkTable() const { return links_; }
  uint16_t GetLinkCount(const Guid& g) const;
  size_t GetMassSpecExperimentCount() const;
  CMSExperiment* GetMassSpecExperiment(size_t k) const;
  uint16_t GetLinkedInsertIndex(const Guid& parent, uint16_t n) const;
  // The parent's linked experiments (a view; empty for a mass-spectrometer
  // experiment or one without links).
  std::shared_ptr<CExperimentList> GetLinkedExperiments(const CExperiment* parent) const;
  // Creates a linked experiment from imported data (times in seconds) at the
  // end of the parent's block; refused with a message once a hundred are
  // linked, since only those have a record of their own in the file.
  CMSExperiment* AddLinkedMassSpecExperiment(const std::vector<double>& seconds,
                                             const std::vector<double>& temperatures,
                                             const std::vector<double>& signal, CExperiment* parent);
  void RemoveLinkedMassSpecExperiment(const CExperiment& parent, uint16_t n);
  // Removes an experiment of the list with its linked experiments and its
  // entry of the link table.
  void RemoveExperiment(size_t index);
  void SetLinkedExperimentType(uint16_t type);
  std::shared_ptr<CExperimentList> BuildExperimentGroups();
  std::shared_ptr<CExperimentList> GetExperimentGroups() const { return groups_; }
  uint16_t CountGroupedExperiments(const CExperiment& e) const;
  void AddToExperimentGroup(CExperimentList& group, CExperiment* e, bool includeSelf) const;

  // The analysis' own values; an experiment's entered or recorded ones take
  // precedence through the makers below.
  DAmbTemp GetAmbientTemperature() const { return ambientTemperature_; }
  DAmbPress GetAmbientPressure() const { return ambientPressure_; }
  DAmbSatPress GetAmbientSaturationPressure() const { return ambientSaturationPressure_; }
  void SetAmbientTemperature(double v) { ambientTemperature_ = DAmbTemp(v); }
  void SetAmbientPressure(double v) { ambientPressure_ = DAmbPress(v); }
  void SetAmbientSaturationPressure(double v) { ambientSaturationPressure_ = DAmbSatPress(v); }
  uint32_t GetPeakEditorSelection() const { return peakEditorSelection_; }
  void SetPeakEditorSelection(uint32_t s) { peakEditorSelection_ = s; }
  void LoadAllExperiments();

  static void RegisterMeta();

 private:
  bool ReadMassSpecRecords(CSubsetFile* file);
  bool WriteMassSpecRecords(CSubsetFile* file);
  void RenumberMassSpecRecords();
  // The per-gas adsorptive records are read when first asked for and
  // written back after the linked records (breakthrough samples).
  bool ReadGasRecords(CSubsetFile* file);
  bool WriteGasRecords(CSubsetFile* file);

  DAmbTemp ambientTemperature_;
  DAmbPress ambientPressure_;
  DAmbSatPress ambientSaturationPressure_;
  uint32_t peakEditorSelection_ = 0;
  std::unique_ptr<CExperimentList> experiments_;
  std::map<Guid, uint16_t> links_;
  std::unique_ptr<CExperimentList> massSpec_;
  std::shared_ptr<CExperimentList> groups_;
  std::vector<NFlowChem::CWelkarGasInfo> gases_;
  std::vector<std::shared_ptr<NFlowChem::CSelectiveAdsData>> selective_;
  double legacyInjectionVolume_ = 1.0;
};

// The ambient values of an experiment at t minutes: its entered value, else
// its recorded channel, else the collected data's (e may be null).
DAmbTemp MakeAmbientTemperature(double t, const CExperiment* e, const CChemLibCollectedData& cd);
DAmbPress MakeAmbientPressure(double t, const CExperiment* e, const CChemLibCollectedData& cd);
// Channel 7 when recorded (not under option 6144), else the ambient
// temperature of the collected data.
DMeasuredTemp MakeLoopTemperature(double t, const CExperiment* e, const CChemLibCollectedData& cd);
DAmbSatPress MakeAmbientSaturationPressure(const CExperiment* e, const CChemLibCollectedData& cd);
