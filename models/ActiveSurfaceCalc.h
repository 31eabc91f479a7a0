// Chemisorption results from measured uptakes: the active metal surface,
// dispersion and crystallite size of a supported catalyst
// (CActiveSurfaceCalc), the isosteric heat from isotherms at several
// temperatures (CIsostere, CIsostereCalc), and a heat from peak temperatures
// at several heating rates (CDynamicHeatCalc). Uptakes in cm3 STP per gram.
#pragma once
#include <utility>
#include <vector>

#include "core/Str.h"
#include "models/NumVector.h"

// One metal of the sample with its stoichiometry for the analysis gas.
struct SMetalData {
  double oxideMolecularWeight = 0;  // metal atoms x atomic weight + oxygen atoms x 15.9994
  double atomicWeight = 0;
  double reducedFraction = 0;  // percent reduced / 100
  int metalAtoms = 0;
  int oxygenAtoms = 0;
  double percentOfSample = 0;
  CStr name;
  double crossSection = 0;     // nm2 per surface atom
  double stoichiometry = 0;    // metal atoms per adsorbed molecule
  bool stoichiometryDefaulted = false;
  double density = 0;          // g/cm3
};

// The record of one metal from its table values (oxide weight computed).
SMetalData ComputeOxideData(const CStr& name, double atomicWeight, int metalAtoms, int oxygenAtoms,
                            double percentReduced, double percentOfSample, double crossSection,
                            double stoichiometry, bool defaulted, double density);

class CActiveSurfaceCalc {
 public:
  explicit CActiveSurfaceCalc(const std::vector<SMetalData>& metals = {});

  double MetalSurfaceArea(double uptake) const;
  double MetalSurfaceAreaPerMetal(double uptake) const;
  double Dispersion(double uptake) const;
  double CrystalliteSize(double uptake, double k) const;
  double CrystalliteSize1(double uptake) const { return CrystalliteSize(uptake, 1); }
  double CrystalliteSize5(double uptake) const { return CrystalliteSize(uptake, 5); }
  double CrystalliteSize6(double uptake) const { return CrystalliteSize(uptake, 6); }
  const std::vector<CStr>& MetalNames() const { return names_; }
  const std::vector<CStr>& DefaultedNames() const { return defaulted_; }
  bool IsMultiMetal() const { return names_.size() > 1; }

  double GetMetalAmount() const { return m_; }
  double GetWeightFraction() const { return w_; }
  double GetStoichiometry() const { return s_; }
  double GetCrossSection() const { return a_; }
  double GetDensity() const { return rho_; }
  bool AllDensitiesKnown() const { return allDensities_; }

 private:
  double m_ = 0, w_ = 0, s_ = 0, a_ = 0, rho_ = 0;
  bool allDensities_ = true;
  std::vector<CStr> names_, defaulted_;
};

// (pressure, temperature) pairs at one loading, collected from isotherms.
class CIsostere {
 public:
  explicit CIsostere(double loading = 0) : loading_(loading) {}
  // Adds the pressure at which this isotherm reaches the loading, when it does.
  void AddIsotherm(const CNumVector<double>& pressures, const CNumVector<double>& loadings,
                   double temperature);
  double GetLoading() const { return loading_; }
  const CNumVector<double>& GetPressures() const { return pressures_; }
  const CNumVector<double>& GetTemperatures() const { return temperatures_; }

 private:
  double loading_;
  CNumVector<double> pressures_, temperatures_;
};

class CIsostereCalc {
 public:
  explicit CIsostereCalc(const CIsostere& isostere);
  bool HasPoints() const { return points_.size() >= 2; }
  double IsostericHeat() const { return HasPoints() ? -0.00831441 * slope_ : 0; }  // kJ/mol
  double IsostericHeatError() const { return HasPoints() ? 0.00831441 * slopeError_ : 0; }
  double GetLoading() const { return loading_; }
  const std::vector<std::pair<double, double>>& GetPoints() const { return points_; }
  double GetSlope() const { return slope_; }
  double GetSlopeError() const { return slopeError_; }
  double GetIntercept() const { return intercept_; }

 private:
  double loading_;
  std::vector<std::pair<double, double>> points_;  // (1/T, ln p)
  double slope_ = 0, slopeError_ = 0, intercept_ = 0;
};

class CDynamicHeatCalc {
 public:
  // (peak temperature K, heating rate) pairs.
  explicit CDynamicHeatCalc(const std::vector<std::pair<double, double>>& peaks);
  bool HasPoints() const { return x_.GetCount() >= 2; }
  double GetHeat() const { return heat_; }  // kJ/mol
  double GetHeatError() const { return heatError_; }
  double GetSlope() const { return slope_; }
  double GetSlopeError() const { return slopeError_; }
  double GetIntercept() const { return intercept_; }
  double GetInterceptError() const { return interceptError_; }
  double GetCorrelationCoefficient() const { return r_; }
  const CNumVector<double>& GetX() const { return x_; }
  const CNumVector<double>& GetY() const { return y_; }

 private:
  CNumVector<double> x_, y_;
  double heat_ = 0, heatError_ = 0, slope_ = 0, slopeError_ = 0, intercept_ = 0,
         interceptError_ = 0, r_ = 0;
};
