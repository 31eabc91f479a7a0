// Point-by-point formulas of volumetric adsorption: STP conversions, gas held
// in the free space (ideal, linear non-ideality, the 298 K / 170 K rules, or
// compressibility factors from a table), thermal-transpiration correction of
// a gauge pressure, relative/absolute pressure conversion and the reference
// (blank) run subtraction. Pressures mmHg, temperatures K, amounts cm3 STP.
// STP is 760 mmHg and T0 = 273.1499938964844 K (273.15 in single precision),
// used as such everywhere.
#pragma once
#include <cstdint>

#include "models/NumVector.h"

class CGasCompressibilityTable;
class CFreeSpace;
class CPoInfo;
class CPoAndT;

namespace NGasLaw {
constexpr double kT0 = 273.1499938964844;
constexpr double kMolarVolume = 22414;
}  // namespace NGasLaw

// Volume of a pressure-dependent (shrinking) vessel.
struct SPressureDependentVolume {
  double shrink = 0;  // x
  double limit = 0;   // y, mmHg
  double full = 0;    // z
  double VolumeAt(double p) const;
};

// Z(P, T) from the table, 1 where it has no value (or no table is given).
double ZOrIdeal(CGasCompressibilityTable* table, double p, double t);

double StpVolumeFromPVT(double p, double v, double t, CGasCompressibilityTable* table);
double PhysicalVolumeFromStp(double n, double p, double t, CGasCompressibilityTable* table);
double ColdZoneFreeSpace(double vw, double vc, double tRef, double t);
double SubtractFreeSpaceGas(double n, double vc, double p);
double SubtractFreeSpaceGasNonIdeal(double n, double vc, double p, double alpha);
double AddFreeSpaceGasNonIdeal(double n, double vc, double p, double alpha);
double FreeSpaceGasAlpha(double vw, double vc, double p, double t, double alpha, double f, double k);
double AddFreeSpaceGasAlpha(double n, double vw, double vc, double p, double t, double alpha,
                            double f, double k);
double SubtractFreeSpaceGasAlpha(double n, double vw, double vc, double p, double t, double alpha,
                                 double f, double k);
double FreeSpaceGasZ(double vw, double vc, double p, double tAmb, double tAn,
                     CGasCompressibilityTable* table);
double AddFreeSpaceGasZ(double n, double vw, double vc, double p, double tAmb, double tAn,
                        CGasCompressibilityTable* table);
double AdsorbedAmountZ(double n, double vw, double vc, double p, double tAmb, double tAn,
                       CGasCompressibilityTable* table, double h);
// What the amount left over from the free space is divided by in
// AdsorbedAmountZ: 1 less the share of the cold free space that the adsorbed
// phase of density term h takes (1 where it cannot be formed).
double AdsorbedPhaseDenominator(double p, double tAn, CGasCompressibilityTable* table, double h);
double SubtractFreeSpaceGasVariableVolume(const SPressureDependentVolume& law, double n, double vc,
                                          double p, double t1, double t2,
                                          CGasCompressibilityTable* table);
double CorrectThermalTranspiration(double p, double a, double c, double tCold, double tWarm,
                                   double* ratio = nullptr);

// Array forms: out is sized to the input. The pressure conversions stop at
// the first Po that is not positive and return false.
bool RelativePressuresFromPo(CNumVector<double>& out, const CNumVector<double>& p,
                                   const CNumVector<uint32_t>& times, const CPoInfo& po);
bool AbsolutePressuresFromPo(CNumVector<double>& out, const CNumVector<double>& prel,
                                   const CNumVector<uint32_t>& times, const CPoInfo& po);
void QuantityAdsorbedIdeal(CNumVector<double>& out, const CNumVector<double>& n,
                           const CNumVector<double>& p, double mass, const CFreeSpace& fs);
uint32_t QuantityAdsorbedNonIdeal(CNumVector<double>& out, const CNumVector<double>& n,
                                  const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                                  double alpha);
void QuantityDosedNonIdeal(CNumVector<double>& out, const CNumVector<double>& q,
                           const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                           double alpha);
uint32_t QuantityAdsorbedAlpha(CNumVector<double>& out, const CNumVector<double>& n,
                               const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                               const CPoAndT& temps, double alpha, double f);
void QuantityDosedAlpha(CNumVector<double>& out, const CNumVector<double>& q,
                        const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                        const CPoAndT& temps, double alpha, double f);
uint32_t QuantityAdsorbedZ(CNumVector<double>& out, const CNumVector<double>& n,
                           const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                           const CPoAndT& temps, CGasCompressibilityTable* table, double h);
// Per-point temperatures: one CPoAndT per point.
uint32_t QuantityAdsorbedZPerPoint(CNumVector<double>& out, const CNumVector<double>& n,
                                   const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                                   const CPoAndT* const* temps, CGasCompressibilityTable* table);
// The exact inverse of QuantityAdsorbedZ: the same fall-back to the analysis
// temperature and the same adsorbed-phase term h.
void QuantityDosedZ(CNumVector<double>& out, const CNumVector<double>& q,
                    const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                    const CPoAndT& temps, CGasCompressibilityTable* table, double h = 0);
// The computation of a volumetric record's quantities adsorbed from its doses,
// and its inverse. Which form is used follows the record's settings, in this
// order: the linear non-ideality of the cold free space (nonIdealDoses), the
// 298 K / 170 K rules with their non-ideality correction (alphaRules), else
// compressibility factors from a table with the adsorbed-phase term.
struct SQuantitiesAdsorbedInputs {
  bool nonIdealDoses = false;
  bool alphaRules = false;
  double mass = 0;                             // g; not positive gives quantities of 0
  const CFreeSpace* freeSpace = nullptr;
  const CPoAndT* temperatures = nullptr;       // the rules and the compressibility form
  double nonIdeality = 0;                      // per mmHg
  double correction = 0;                       // the rules' non-ideality correction
  CGasCompressibilityTable* table = nullptr;   // the compressibility form
  double adsorbedPhase = 0;                    // its term h (0: none)
};
// One quantity per dose (out as long as doses). False, with out emptied,
// without a free-space model or the temperatures the chosen form needs, or
// when the pressures are fewer than the doses.
bool ComputeQuantitiesAdsorbed(CNumVector<double>& out, const CNumVector<double>& doses,
                               const CNumVector<double>& p, const SQuantitiesAdsorbedInputs& in);
// The doses from which ComputeQuantitiesAdsorbed gives these quantities back.
bool ComputeQuantitiesDosed(CNumVector<double>& out, const CNumVector<double>& quantities,
                            const CNumVector<double>& p, const SQuantitiesAdsorbedInputs& in);
void QuantityAdsorbedVariableVolume(CNumVector<double>& out, const SPressureDependentVolume& law,
                                    const CNumVector<double>& n, const CNumVector<double>& p,
                                    double mass, const CFreeSpace& fs,
                                    const CPoAndT* const* temps, CGasCompressibilityTable* table);
void CorrectTranspirationUntil(CNumVector<double>& out, const CNumVector<double>& p, double a,
                               double c, const CPoAndT& temps, double limit);
void CorrectTranspirationPerPoint(CNumVector<double>& out, const CNumVector<double>& p, double a,
                                  double c, const CPoAndT* const* temps);
void SubtractReference(CNumVector<double>& outP, CNumVector<double>& outX,
                       const CNumVector<double>& x, const CNumVector<double>& y,
                       const CNumVector<double>& refX, const CNumVector<double>& refY);
int NearestNonZeroIndex(double x, const CNumVector<double>& list);
int MutualNearestIndex(const CNumVector<double>& list, const CNumVector<double>& other, int i);
