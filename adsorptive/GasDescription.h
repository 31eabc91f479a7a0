// GasDescription: the gas object of the chemisorption families, owning one
// SAdsorptiveData and stored in a record form of its own (a 0xE0 marker and a
// version byte, 1 to 7; files older than that hold a 41-byte name and a
// 4-byte mnemonic without a marker).
#pragma once
#include <memory>

#include "adsorptive/AdsorptiveData.h"
#include "core/DataContainer.h"

class CAdsorptiveDataSubset;
class CReportItem;
class CReportPageData;
class CSubsetOptions;

class GasDescription : public CBaseDataContainer {
 public:
  static constexpr uint8_t kVersion = 7;
  static constexpr uint8_t kMarker = 0xE0;

  GasDescription();
  GasDescription(const CStr& name, const CStr& mnemonic, double mfcConstant, double maxManifoldPressure);
  explicit GasDescription(const CAdsorptiveDataSubset& subset);
  GasDescription(const GasDescription& o);
  GasDescription& operator=(const GasDescription& o);
  ~GasDescription() override;

  // The process-wide "no gas" (name string 3358, no mnemonic).
  static const GasDescription& Default();

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  virtual DActiveGasPctConc GetActiveGasConcentration() const { return data_->activeGasConcentration; }

  bool IsDefault() const { return data_->name == Default().data_->name; }
  const CStr& GetName() const { return data_->name; }
  void SetName(const CStr& n) { data_->name = n; }
  const CStr& GetMnemonic() const { return data_->mnemonic; }
  void SetMnemonic(const CStr& m) { data_->mnemonic = m; }
  DMFCGasConstant GetMFCConstant() const { return data_->mfcConstant; }
  // The factor of the gas's mass-flow controller: flows scale with it.
  double GetMFCGasConstant() const { return data_->mfcConstant.GetValue(); }
  void SetMFCConstant(double v) { data_->mfcConstant = DMFCGasConstant(v); }
  void SetMaxManifoldPressure(double v) { data_->maxManifoldPressure = DManifoldPress(v); }
  void SetHardSphereDiameter(double v) { data_->hardSphereDiameter = v; }
  CGasCompressibilityTable& GetCompressibilityTable() { return data_->compressibility.table; }
  const CStr& GetBlendComponentName() const { return data_->activeGas; }
  const CStr& GetBalanceGasName() const { return data_->balanceGas; }
  void SetConcentration(const DActiveGasPctConc& c) { data_->activeGasConcentration = c; }
  // A blend only with two names and a concentration that shows as neither 0 nor 100.
  void SetBlend(const DActiveGasPctConc& concentration, const CStr& activeGasName, const CStr& balanceGasName);
  bool IsValidBlend() const;
  // The gas's report table; only its title row for the "no gas" choice or a
  // gas without its own saturation data.
  CReportItem* AddReportTable(CReportItem* anchor, CReportPageData* page, const CSubsetOptions& options) const;

  SAdsorptiveData& Data() { return *data_; }
  const SAdsorptiveData& Data() const { return *data_; }

 private:
  struct SDefaultTag {};
  explicit GasDescription(SDefaultTag);
  std::unique_ptr<SAdsorptiveData> data_;
};

// Empty, "None" or "-None-" (case-sensitive).
bool IsNoneGasName(const CStr& text);
