// CGasEOS: a reference equation of state of a pure gas in the Helmholtz form
// (ideal part left out: every property used here comes from the residual
// part), read from a coefficient file of models/gasdata, with the ancillary
// equations that start the phase-equilibrium solution, the sublimation
// pressure and the surface-tension correlation. Units are SI: Pa, K, mol/m3.
// CGasEOSCompressibility answers the data reduction's questions about a gas
// (Z at P and T, saturation pressure, liquid molar volume) from it, in mmHg,
// K and cm3/mol, as the tabulated data do.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "models/GasCompressibilityTable.h"

class CGasEOS {
 public:
  // The equation of a standard gas (N2, Ar, Kr, CO2, He) by mnemonic; null
  // for any other. The coefficient files are built into the program.
  static const CGasEOS* Find(std::string_view mnemonic);
  static const std::vector<std::string>& Mnemonics();
  // Reads a coefficient file; false with a message naming the line.
  bool Parse(std::string_view text, std::string& error);

  const std::string& GetName() const { return name_; }
  const std::string& GetMnemonic() const { return mnemonic_; }
  const std::string& GetSource() const { return source_; }
  double GetMolarMass() const { return molarMass_; }  // g/mol
  double GetGasConstant() const { return r_; }        // J/(mol K)
  int GetAtoms() const { return atoms_; }
  double GetTc() const { return tc_; }
  double GetPc() const { return pc_; }
  double GetRhoc() const { return rhoc_; }
  double GetTt() const { return tt_; }
  double GetPt() const { return pt_; }

  // The residual Helmholtz energy and its density derivative delta * dar/ddelta.
  double Alphar(double rho, double t) const;
  double DeltaAlpharDelta(double rho, double t) const;
  double Pressure(double rho, double t) const;   // Pa
  double Z(double rho, double t) const { return 1 + DeltaAlpharDelta(rho, t); }
  double DPressureDRho(double rho, double t) const;
  // Molar Gibbs energy less its ideal-gas part that depends on T only, J/mol.
  double Gibbs(double rho, double t) const;
  // Second virial coefficient, m3/mol.
  double SecondVirial(double t) const;

  // The gas (vapour) root at p and T; false where the gas phase has none.
  bool GasDensity(double p, double t, double& rho) const;
  // Z of the gas at p and T; 0 where the gas phase has none.
  double GasZ(double p, double t) const;
  // Vapour-liquid equilibrium at T (equal pressure and Gibbs energy). Below
  // the triple point it is that of the supercooled liquid.
  bool Saturation(double t, double& p, double& rhoL, double& rhoV) const;
  bool SaturationTemperature(double p, double& t) const;
  // Sublimation pressure below the triple point; 0 where there is none.
  double SublimationPressure(double t) const;
  bool HasSublimation() const { return !sublimation_.empty() || sublimationEnthalpy_ > 0; }
  // Surface tension of the saturated liquid, mN/m; 0 above Tc.
  double SurfaceTension(double t) const;

  double AncillaryPsat(double t) const;
  double AncillaryRhoL(double t) const;
  double AncillaryRhoV(double t) const;

 private:
  struct SPower { double n, t, d, l; };
  struct SGauss { double n, t, d, eta, eps, beta, gamma; };
  struct SNonAnalytic { double n, a, b, beta, A, B, C, D; };
  struct STerm { double n, t; };
  template <class N>
  N AlpharT(N delta, double tau) const;
  bool SolveSaturation(double t, double& rhoL, double& rhoV) const;

  std::string name_, mnemonic_, source_;
  double molarMass_ = 0, r_ = 8.314462618, tRed_ = 0, rhoRed_ = 0;
  double tc_ = 0, pc_ = 0, rhoc_ = 0, tt_ = 0, pt_ = 0;
  int atoms_ = 1;
  std::vector<SPower> power_;
  std::vector<SGauss> gauss_;
  std::vector<SNonAnalytic> nonAnalytic_;
  std::vector<STerm> psatAnc_, rhoLAnc_, rhoVAnc_, sublimation_, surface_;
  double sublimationEnthalpy_ = 0;
};

class CGasEOSCompressibility : public CGasCompressibilityBase {
 public:
  explicit CGasEOSCompressibility(const CGasEOS& eos) : eos_(eos) {}
  double LookupZ(double pressureMmHg, double temperature) override;
  bool GetSaturationPressure(double& pressureMmHg, double temperature, bool sublimation) override;
  bool GetSaturationTemperature(double& temperature, double pressureMmHg, bool sublimation) override;
  double GetLiquidMolarVolume(double temperature) override;
  int GetNumberOfAtoms() const override { return eos_.GetAtoms(); }
  double GetMolarMass() const override { return eos_.GetMolarMass(); }
  double GetCriticalTemperature() const override { return eos_.GetTc(); }
  double GetCriticalPressure() const override;
  double GetTriplePointTemperature() const override { return eos_.GetTt(); }

 private:
  const CGasEOS& eos_;
};

// Pascal per mmHg (101325 / 760).
inline constexpr double kPascalPerMmHg = 133.32236842105263;
