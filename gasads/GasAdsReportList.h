// The gas-adsorption report list (list 300) as the records see it: the
// registered list their report options clone from and the collected rows'
// exclusion bits refer to, and what the records ask of two of its report
// types. The report types themselves and the list's registration live in
// the report layer, which fills the list at start-up; the records know it
// only by id and by these interfaces.
#pragma once
#include <cstdint>

class CReportListBase;
class CStr;

enum : uint16_t { kGasAdsReportList = 300 };

// The registered list 300 (null before the registration).
CReportListBase* GetGasAdsReportList();

// What the report options ask of the summary report type in their list.
class IGasAdsSummaryOptions {
 public:
  virtual ~IGasAdsSummaryOptions() = default;
  // The single-point area's pressure back to automatic (a new adsorptive).
  virtual void ClearSinglePointPressure() = 0;
  // Item flags from the selection of the oldest records, read from the
  // list that holds the selected types.
  virtual void ApplyLegacySelection(const CReportListBase* list) = 0;
  // Whether the summary's record read last was of the oldest layout.
  virtual bool HoldsLegacyRecord() const = 0;
};

// What the report options ask of the report types that follow the
// analysis gas (Horvath-Kawazoe, user-defined) when the adsorptive changed.
class IGasAdsAdsorptiveFollower {
 public:
  virtual ~IGasAdsAdsorptiveFollower() = default;
  // mnemonic: the new gas's short name; dosed: its dosing flag;
  // highPressure: the instrument's high-pressure option (8208).
  virtual void FollowAdsorptive(const CStr& mnemonic, bool dosed, bool highPressure) = 0;
};

// What the import of a high-pressure analysis asks of the isotherm report
// type in the new sample's list.
class IGasAdsHighPressurePreset {
 public:
  virtual ~IGasAdsHighPressurePreset() = default;
  // poComputed: a saturation pressure could be computed for the adsorptive.
  virtual void PresetForHighPressureImport(bool poComputed) = 0;
};

// What the sample asks of the isotherm report type in its list when it reads
// its file: records of the older formats kept the adsorbate's molecular
// weight there, and it is the adsorptive's then.
class IGasAdsStoredMolecularWeight {
 public:
  virtual ~IGasAdsStoredMolecularWeight() = default;
  // True with the weight when the record read was of an older format and
  // carried one.
  virtual bool GetStoredMolecularWeight(double& weight) const = 0;
};
