// CAdsorptiveDataSubset: the adsorptive record of a record file — the root
// record of an adsorptive property file ("*.ADP", type id 320) or the
// adsorptive nested in a sample or method file. It owns one SAdsorptiveData,
// reads every stored version (1 to 16, with the split compressibility layout
// of versions 5 to 8), writes version 16, keeps the file attributes by which
// adsorptive files are found without opening them (4 name, 6 mnemonic,
// 10 blend flag, 11 dosing mode), and computes the density conversion factor,
// the saturation pressure and the usable manifold pressure.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "adsorptive/AdsorptiveData.h"
#include "documents/CoordSubset.h"

class CGasCompressibilityBase;

enum : uint16_t { SUBSET_ADSORPTIVE_FILE = 320 };

class CAdsorptiveDataSubset : public CCoordSubset {
 public:
  using ECompressibilityCorrection = EAdsCompressibilityCorrection;
  using EVaporPressureRelation = EAdsVaporPressureRelation;
  static constexpr uint8_t kVersion = 16;
  // The first stored version that keeps the molecular weight.
  static constexpr uint8_t kVersionWithMolecularWeight = 11;

  // Limits of the counts a stored record may give; larger ones fail the read
  // before anything is allocated.
  static constexpr uint32_t kMaxChannelFactors = 10'000'000;
  // The component lists on a stream whose length is unknown (each entry
  // needs bytes of its own, which bounds them on a file).
  static constexpr uint32_t kMaxListCount = 10'000'000;

  // Where a density conversion factor came from.
  enum EDCFSource {
    kDCFEntered,           // the stored factor (correction mode 1)
    kDCFFromSource,        // liquid molar volume / 22414 of the compressibility source
    kDCFNoLiquidVolume,    // the source has no liquid volume at T: the factor is 0
  };

  // Root record of its own file.
  CAdsorptiveDataSubset(const CFileSpec& path, EHrxState state, EFMDataID typeId = SUBSET_ADSORPTIVE_FILE,
                        const CStr& defaultMnemonic = CStr(u"N2"));
  // Nested in a sample or method record.
  CAdsorptiveDataSubset(CCoordSubset* parent, EFMDataID typeId, const CStr& defaultMnemonic = CStr(u"N2"));
  // In memory only.
  CAdsorptiveDataSubset();
  ~CAdsorptiveDataSubset() override;

  EFMDataID GetTypeId() const override { return typeId_; }
  void Reset() override { InitNew(); }
  uint8_t GetVersion() const override { return kVersion; }
  // False when the record last read was stored before the molecular weight
  // was kept (or none was read), so the weight it holds is only a default.
  bool StoresMolecularWeight() const { return GetStoredVersion() >= kVersionWithMolecularWeight; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return data_->name; }
  // The adsorptive's report table after the anchor (on a new page of the
  // model when there is no anchor).
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The same table with its labels shown or left out, as the record that
  // holds this gas prints its own.
  CReportItem* AddLabelledReportTable(CReportModel* model, CReportItem* anchor, bool showLabels);
  void SetDescription(const CStr& text) override { data_->name = text; }

  void InitNew();
  // Takes the data of the adsorptive file with this mnemonic while the record
  // still has the name of a new adsorptive.
  void LoadDefaultsForMnemonic(const CStr& mnemonic);
  void CopyDataFrom(const CAdsorptiveDataSubset& other) { *data_ = *other.data_; }

  SAdsorptiveData& Data() { return *data_; }
  const SAdsorptiveData& Data() const { return *data_; }

  const CStr& GetName() const { return data_->name; }
  using CCoordSubset::GetName;  // the indexed form of the records
  void SetName(const CStr& name) { data_->name = name; }
  const CStr& GetMnemonic() const { return data_->mnemonic; }
  void SetMnemonic(const CStr& m) { data_->mnemonic = m; }
  uint16_t GetDosingMode() const { return data_->dosingMode; }
  void SetDosingMode(uint16_t mode) { data_->dosingMode = static_cast<EDosingMode>(mode); }
  bool GetDosingFlag() const { return data_->psatFromTable != 0; }
  uint16_t& GetPsatFromTableRef() { return data_->psatFromTable; }
  const DAdsorbateMolWeight& GetMolecularWeight() const { return data_->molecularWeight; }
  void SetMolecularWeight(double v) { data_->molecularWeight = DAdsorbateMolWeight(v); }
  double GetCrossSectionalArea() const { return data_->crossSectionalArea.GetValue(); }
  DAdsorbateCSArea& GetCrossSectionalAreaRef() { return data_->crossSectionalArea; }
  double GetHardSphereDiameter() const { return data_->hardSphereDiameter; }
  double& GetHardSphereDiameterRef() { return data_->hardSphereDiameter; }
  double GetNonIdeality() const { return data_->nonIdeality.GetValue(); }
  DNonIdeality& GetNonIdealityRef() { return data_->nonIdeality; }
  DDCF& GetDensityConversionFactorRef() { return data_->densityConversionFactor; }
  EAdsCompressibilityCorrection& GetCompressibilityCorrectionRef() { return data_->compressibilityCorrection; }
  void SetCompressibilityCorrection(bool fixed) {
    data_->compressibilityCorrection = fixed ? kCorrectionFromFactors : kCorrectionFromData;
  }
  bool UsesFixedDensityFactor() const { return data_->compressibilityCorrection == kCorrectionFromFactors; }
  CPsatVsTDC& GetPsatVsT() { return data_->psatVsT; }
  const CStr& GetAuxText() const { return data_->referenceFluid; }
  CCompressibilityDataContainer& GetCompressibilityData() { return data_->compressibility; }
  CGasCompressibilityTable& GetCompressibilityTable() { return data_->compressibility.table; }
  void ResetCompressibilityTable();
  CMassSpecList& GetMassSpecChannels() { return data_->massSpecChannels; }
  IMSMZRatio GetMainMZRatio() const;
  bool IsBlend() const { return data_->isBlend != 0; }
  DActiveGasPctConc GetActiveGasConcentration() const;
  const CStr& GetBlendComponentName() const { return data_->activeGas; }
  const CStr& GetBalanceGasName() const { return data_->balanceGas; }
  bool IsComponentUsed(uint32_t i) const;
  const CStr& GetComponentName(uint32_t i) const;
  const DActiveGasPctConc& GetComponentConcentration(uint32_t i) const;

  // The stored maximum, or 97.5 % of the table's saturation pressure at T
  // when that is lower (compressibility data in use, T not 0).
  DManifoldPress GetMaxManifoldPressure(double t);
  // cm3 of liquid per cm3 STP of gas at T (K). A 0 that comes from a source
  // without liquid volume at T is told apart through sourceOut.
  double GetDensityConversionFactor(double t, CGasCompressibilityBase* source, EDCFSource* sourceOut = nullptr);
  // mmHg at T (K); 0 when the relation gives none.
  double GetSaturationPressure(double t);
  void CheckReferenceCompressibility(CGasCompressibilityBase* source, double t);
  bool HasLiveReference() const { return liveReference_ != 0; }

  // The record as compact JSON text (the interchange file's members).
  void WriteJson(std::string& out) const;

  // The form its editor page is made on.
  uint16_t GetEditorTemplateId() const { return GetAdsorptiveFormId(); }
  // A family with its own form for its gases answers that here (the
  // gas-adsorption record answers the form of its file's model).
  virtual uint16_t GetAdsorptiveFormId() const { return 1380; }
  // The sample states (status bits) that lock the editor's fields.
  virtual uint16_t GetStatusMask() const { return 7; }

  static int32_t DataMemberOffset();

 private:
  bool ReadName(std::istream& is, uint8_t v);
  bool ReadChannelData(std::istream& is);
  bool ReadSpectrum(std::istream& is);
  bool ReadComponents(std::istream& is);
  void ApplyOldModelRule();

  EFMDataID typeId_ = SUBSET_ADSORPTIVE_FILE;
  uint8_t liveReference_ = 0;
  std::unique_ptr<SAdsorptiveData> data_;
};

// The file of the adsorptive folder whose cached mnemonic (attribute 6) is
// the text, found without opening any file; empty when there is none.
CFileSpec FindAdsorptiveFile(const CStr& mnemonic);
// The adsorptive file whose cached mnemonic (attribute 6) is the text, read
// in reader state; null when there is none.
std::unique_ptr<CAdsorptiveDataSubset> OpenAdsorptiveFile(const CStr& mnemonic);
std::unique_ptr<CAdsorptiveDataSubset> MakeAdsorptiveFileSubset(const CFileSpec& path, EHrxState state);
CAdsorptiveDataSubset* CreateAdsorptiveFileSubset(const CFileSpec& path, EHrxState state);
