// The binding to the outside reference property library (loaded at run time
// from the data folder, its fluid files in "fluids" beside it): the
// process-wide CNISTRefProp, which loads the library once, lists the fluid
// files and makes a fluid current, and CNISTRefPropCompressibility, one gas
// answering the tabulated-data questions through the library. Without the
// library IsRefPropInstalled is false and nothing here is offered.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "models/GasCompressibilityTable.h"

// The data folder the binding looks in (the start-up sets it).
void SetRefPropDataDir(const CFileSpec& dataDir);
CFileSpec GetRefPropDllPath();
CFileSpec GetRefPropFluidsPath();
// The library file and the fluid folder both exist; nothing is loaded.
bool IsRefPropInstalled();

class CNISTRefProp {
 public:
  // Loads the library of the given folder (data folder layout) when present.
  explicit CNISTRefProp(const CFileSpec& dataDir);
  virtual ~CNISTRefProp();
  CNISTRefProp(const CNISTRefProp&) = delete;
  CNISTRefProp& operator=(const CNISTRefProp&) = delete;

  static CNISTRefProp& Instance();

  bool IsLoaded() const { return module_ != nullptr; }
  // Why an installed library could not be loaded (the loader's text), else empty.
  const CStr& GetLoadError() const { return loadError_; }
  // (chemical formula, fluid file stem) of every fluid file with a formula
  // line; true when the list is not empty. Folder errors are logged.
  bool LoadFluidList();
  const std::vector<std::pair<CStr, CStr>>& Fluids() const { return fluids_; }
  // The stem of the first fluid whose formula or stem is the text (any case).
  CStr FindFluid(const CStr& text) const;

  // Makes the fluid current; false when the library refused it (its error
  // code), the path does not fit the library's buffer or no library is loaded.
  bool SetFluid(const CStr& name);
  bool SaturationAtTemperature(const CStr& name, double t, double& pressure, double& volume, int kind);
  // Constants of the current fluid (molar mass, Ttrip, Tcrit, Pcrit in kPa).
  bool Info(double& molarMass, double& tTrip, double& tCrit, double& pCritKPa);
  bool Density(double t, double pKPa, double& density);
  bool SaturationAtPressure(double pKPa, int kind, double& t);
  // How many times the library was asked to set a fluid up (tests).
  int SetupCalls() const { return setupCalls_; }

 private:
  void* Entry(const char* name) const;

  CFileSpec dataDir_;
  CStr current_;
  bool currentOk_ = false;
  void* module_ = nullptr;
  CStr loadError_;
  int setupCalls_ = 0;
  std::vector<std::pair<CStr, CStr>> fluids_;
};

// The fluid stem of the process-wide list for the text, else empty.
CStr FindRefPropFluid(const CStr& text);

class CNISTRefPropCompressibility : public CGasCompressibilityBase {
 public:
  explicit CNISTRefPropCompressibility(const CStr& gasName);
  CNISTRefPropCompressibility(const CStr& gasName, CNISTRefProp& library);

  // Z at p (mmHg) and T (K); -1 on a library error or T not above 1e-9.
  double LookupZ(double pressure, double temperature) override;
  bool GetSaturationPressure(double& pressure, double temperature, bool sublimation) override;
  bool GetSaturationTemperature(double& temperature, double pressure, bool sublimation) override;
  double GetLiquidMolarVolume(double temperature) override;
  int GetNumberOfAtoms() const override { return 1; }
  double GetMolarMass() const override { return molarMass_; }
  double GetCriticalTemperature() const override { return tCrit_; }
  double GetCriticalPressure() const override { return pCrit_; }
  double GetTriplePointTemperature() const override { return tTrip_; }
  // The library knew the fluid and gave its constants.
  bool HasConstants() const { return constantsOk_; }
  const CStr& GetFluidName() const { return fluid_; }

 private:
  CNISTRefProp& lib_;
  CStr fluid_;
  double molarMass_ = 0, tCrit_ = 0, pCrit_ = 0, tTrip_ = 0;
  bool constantsOk_ = false;
};
