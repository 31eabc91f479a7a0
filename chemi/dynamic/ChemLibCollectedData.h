// CChemLibCollectedData: the collected data of a flow-chemisorption sample —
// the ambient conditions of the analysis, the experiments (each a record of
// its own), the mass-spectrometer experiments linked to experiments through
// their identities (the link table: identity -> number linked), and the gases
// of a breakthrough analysis. Record 703, version 10; versions 1 to 9 are
// read and brought to the current meaning (psi to mmHg, the older list form,
// gas names without components).
//
// The linked mass-spectrometer records (1700 + k) are carried exactly as
// stored: they are read and written back byte for byte, in link order.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CollectedDataBase.h"

class CExperiment;
class CExperimentList;
class CRawSubset;

namespace NFlowChem {

class CWelkarComponent : public CDataContainer {
 public:
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Reset() override {
    name = CStr();
    percentage = 100.0;
  }
  CStr name;
  double percentage = 100.0;
};

class CWelkarGasInfo : public CDataContainer {
 public:
  void Reset() override {
    name = CStr();
    components.clear();
  }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CStr name;
  std::vector<CWelkarComponent> components;
};

}  // namespace NFlowChem

class CChemLibCollectedData : public CollectedDataBase {
 public:
  using Guid = std::array<uint8_t, 16>;
  static constexpr uint16_t kTypeId = 703;
  static constexpr uint16_t kFirstMassSpecId = 1700;
  static constexpr size_t kMaxMassSpecRecords = 100;
  static constexpr double kPsiToMmHg = 51.71507;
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
  int WriteOwnPart(CSubsetFile* file) override;

  CExperimentList& GetExperimentList() { return *experiments_; }
  const CExperimentList& GetExperimentList() const { return *experiments_; }
  size_t GetExperimentCount() const;
  CExperiment* GetExperiment(size_t i) const;
  std::vector<NFlowChem::CWelkarGasInfo>& GetGasInfos() { return gases_; }
  const std::map<Guid, uint16_t>& GetLinkTable() const { return links_; }
  uint16_t GetLinkCount(const Guid& g) const;
  size_t GetMassSpecExperimentCount() const { return massSpec_.size(); }
  // The linked record at position k as stored (version byte and body).
  const std::string& GetMassSpecRecordBytes(size_t k) const;
  // Links a further mass-spectrometer record (version byte and body) to an
  // experiment; refused with a message once a hundred are linked, since only
  // those have a record of their own in the file.
  bool AddLinkedMassSpecRecord(const CExperiment& parent, std::string bytes);
  uint16_t GetLinkedInsertIndex(const Guid& parent, uint16_t n) const;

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

  DAmbTemp ambientTemperature_;
  DAmbPress ambientPressure_;
  DAmbSatPress ambientSaturationPressure_;
  uint32_t peakEditorSelection_ = 0;
  std::unique_ptr<CExperimentList> experiments_;
  std::map<Guid, uint16_t> links_;
  std::vector<std::unique_ptr<CRawSubset>> massSpec_;
  std::vector<NFlowChem::CWelkarGasInfo> gases_;
  double legacyInjectionVolume_ = 1.0;
};
