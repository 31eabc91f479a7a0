#include "models/GasLaw.h"

#include <cmath>
#include <limits>

#include "models/FreeSpace.h"
#include "models/GasCompressibilityTable.h"
#include "models/NumInterpTable.h"
#include "models/PoAndT.h"

using NGasLaw::kMolarVolume;
using NGasLaw::kT0;

namespace {
// P / 760 formed as (P / T0)(T0 / 760), as the stored results were computed.
double Atm(double p) { return (p / kT0) * (kT0 / 760); }
// Per-gram amounts; a sample mass that is not positive gives 0, not infinity.
double PerGram(double v, double mass) { return mass > 0 ? v / mass : 0; }
double Ambient(const CPoAndT* t) { return t ? t->GetAmbientTemperature() : 0; }
double Analysis(const CPoAndT* t) { return t ? t->GetAnalysisTemperature() : 0; }
}  // namespace

double SPressureDependentVolume::VolumeAt(double p) const {
  if (p <= 0) return full - shrink;
  if (p >= limit) return full;
  const double r = (limit - p) / limit;
  return full - shrink * r * r * r;
}

double ZOrIdeal(CGasCompressibilityTable* table, double p, double t) {
  if (!table) return 1;
  const double z = table->GetZ(p, t);
  return z > 0 ? z : 1;
}

double StpVolumeFromPVT(double p, double v, double t, CGasCompressibilityTable* table) {
  return p * v / (ZOrIdeal(table, p, t) * t) * kT0 / 760;
}

double PhysicalVolumeFromStp(double n, double p, double t, CGasCompressibilityTable* table) {
  return ZOrIdeal(table, p, t) * n * t / p * 760 / kT0;
}

double ColdZoneFreeSpace(double vw, double vc, double tRef, double t) {
  if (std::fabs(t - tRef) < 1e-6) return vc;
  const double d = std::min(vc, (vc - vw) / (1 - t / tRef));
  return d < 0 ? 0 : d;
}

double SubtractFreeSpaceGas(double n, double vc, double p) { return n - Atm(p) * vc; }

double SubtractFreeSpaceGasNonIdeal(double n, double vc, double p, double alpha) {
  return n - (1 + alpha * p) * vc * Atm(p);
}

double AddFreeSpaceGasNonIdeal(double n, double vc, double p, double alpha) {
  return n + (1 + alpha * p) * vc * Atm(p);
}

double FreeSpaceGasAlpha(double vw, double vc, double p, double t, double alpha, double f,
                         double k) {
  const double d = ColdZoneFreeSpace(vw, vc, 298, t);
  if (t > 170) return Atm(p) * (vc + alpha * d * p);
  return Atm(p) * (vc - k * d + alpha * d * p * (1 - f));
}

double AddFreeSpaceGasAlpha(double n, double vw, double vc, double p, double t, double alpha,
                            double f, double k) {
  return n + FreeSpaceGasAlpha(vw, vc, p, t, alpha, f, k);
}

double SubtractFreeSpaceGasAlpha(double n, double vw, double vc, double p, double t, double alpha,
                                 double f, double k) {
  return n - FreeSpaceGasAlpha(vw, vc, p, t, alpha, f, k);
}

double FreeSpaceGasZ(double vw, double vc, double p, double tAmb, double tAn,
                     CGasCompressibilityTable* table) {
  const double d = ColdZoneFreeSpace(vw, vc, tAmb, tAn);
  return Atm(p) * ((vc - d) / ZOrIdeal(table, p, tAmb) + d / ZOrIdeal(table, p, tAn));
}

double AddFreeSpaceGasZ(double n, double vw, double vc, double p, double tAmb, double tAn,
                        CGasCompressibilityTable* table) {
  return n + FreeSpaceGasZ(vw, vc, p, tAmb, tAn, table);
}

double AdsorbedAmountZ(double n, double vw, double vc, double p, double tAmb, double tAn,
                       CGasCompressibilityTable* table, double h) {
  return (n - FreeSpaceGasZ(vw, vc, p, tAmb, tAn, table)) / AdsorbedPhaseDenominator(p, tAn, table, h);
}

double AdsorbedPhaseDenominator(double p, double tAn, CGasCompressibilityTable* table, double h) {
  const double z = table ? table->GetZ(p, tAn) : 1;
  if (z <= 0 || tAn <= 0) return 1;
  const double den = 1 - p * h * kT0 / (z * kMolarVolume * tAn * 760);
  return den != 0 ? den : 1;
}

double SubtractFreeSpaceGasVariableVolume(const SPressureDependentVolume& law, double n, double vc,
                                          double p, double t1, double t2,
                                          CGasCompressibilityTable* table) {
  const double g = law.VolumeAt(p);
  const double l = law.limit > 760 ? law.VolumeAt(760) : law.full;
  return n - ((vc - l) * p / (ZOrIdeal(table, p, t1) * t1) * kT0 / 760 +
              g * p / (ZOrIdeal(table, p, t2) * t2) * kT0 / 760);
}

double CorrectThermalTranspiration(double p, double a, double c, double tCold, double tWarm,
                                   double* ratio) {
  double r = 1;
  if (p > 0 && tCold > 0 && tWarm > 0) {
    const double x = c * c * p * a * 1000 / (2.33 * (tCold + tWarm) / 2);
    r = 1 - (1 - std::sqrt(tCold / tWarm)) / ((2.5 * x + 1) / (2 * x + 1) + 0.033 * x * x + 0.245 * x);
  }
  if (ratio) *ratio = r;
  return r * p;
}

bool RelativePressuresFromPo(CNumVector<double>& out, const CNumVector<double>& p,
                                   const CNumVector<uint32_t>& times, const CPoInfo& po) {
  out.SetSize(p.GetCount());
  for (uint32_t i = 0; i < p.GetCount(); ++i) {
    const uint32_t t = i < times.GetCount() ? times[i] : 0;
    const double p0 = po.GetPoAt(t);
    if (!(p0 > 0)) return false;
    out[i] = p[i] / p0;
  }
  return true;
}

bool AbsolutePressuresFromPo(CNumVector<double>& out, const CNumVector<double>& prel,
                                   const CNumVector<uint32_t>& times, const CPoInfo& po) {
  out.SetSize(prel.GetCount());
  for (uint32_t i = 0; i < prel.GetCount(); ++i) {
    const uint32_t t = i < times.GetCount() ? times[i] : 0;
    const double p0 = po.GetPoAt(t);
    if (!(p0 > 0)) return false;
    out[i] = p0 * prel[i];
  }
  return true;
}

void QuantityAdsorbedIdeal(CNumVector<double>& out, const CNumVector<double>& n,
                           const CNumVector<double>& p, double mass, const CFreeSpace& fs) {
  out.SetSize(n.GetCount());
  for (uint32_t i = 0; i < n.GetCount(); ++i)
    out[i] = PerGram(SubtractFreeSpaceGas(n[i], fs.GetCold(true), p[i]), mass);
}

uint32_t QuantityAdsorbedNonIdeal(CNumVector<double>& out, const CNumVector<double>& n,
                                  const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                                  double alpha) {
  out.SetSize(n.GetCount());
  for (uint32_t i = 0; i < n.GetCount(); ++i)
    out[i] = PerGram(SubtractFreeSpaceGasNonIdeal(n[i], fs.GetCold(true), p[i], alpha), mass);
  return n.GetCount();
}

void QuantityDosedNonIdeal(CNumVector<double>& out, const CNumVector<double>& q,
                           const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                           double alpha) {
  out.SetSize(q.GetCount());
  for (uint32_t i = 0; i < q.GetCount(); ++i)
    out[i] = AddFreeSpaceGasNonIdeal(mass * q[i], fs.GetCold(true), p[i], alpha);
}

uint32_t QuantityAdsorbedAlpha(CNumVector<double>& out, const CNumVector<double>& n,
                               const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                               const CPoAndT& temps, double alpha, double f) {
  out.SetSize(n.GetCount());
  const double tan = temps.GetAnalysisTemperature();
  for (uint32_t i = 0; i < n.GetCount(); ++i)
    out[i] = PerGram(SubtractFreeSpaceGasAlpha(n[i], fs.GetWarm(true), fs.GetCold(true), p[i], tan,
                                               alpha, f, fs.GetFactor()),
                     mass);
  return n.GetCount();
}

void QuantityDosedAlpha(CNumVector<double>& out, const CNumVector<double>& q,
                        const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                        const CPoAndT& temps, double alpha, double f) {
  out.SetSize(q.GetCount());
  const double tan = temps.GetAnalysisTemperature();
  for (uint32_t i = 0; i < q.GetCount(); ++i)
    out[i] = AddFreeSpaceGasAlpha(mass * q[i], fs.GetWarm(true), fs.GetCold(true), p[i], tan, alpha,
                                  f, fs.GetFactor());
}

uint32_t QuantityAdsorbedZ(CNumVector<double>& out, const CNumVector<double>& n,
                           const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                           const CPoAndT& temps, CGasCompressibilityTable* table, double h) {
  out.SetSize(n.GetCount());
  const double tan = temps.GetAnalysisTemperature();
  double t = temps.GetAmbientTemperature();
  const CGasCompressibilityTable::CLookupRun run(table);
  for (uint32_t i = 0; i < n.GetCount(); ++i) {
    // Once the table lacks the ambient temperature, the analysis temperature
    // serves for this point and every later one.
    if (t != tan && table && table->GetZ(p[i], t) <= 0) t = tan;
    out[i] = PerGram(AdsorbedAmountZ(n[i], fs.GetWarm(true), fs.GetCold(true), p[i], t, tan, table, h),
                     mass);
  }
  return n.GetCount();
}

uint32_t QuantityAdsorbedZPerPoint(CNumVector<double>& out, const CNumVector<double>& n,
                                   const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                                   const CPoAndT* const* temps, CGasCompressibilityTable* table) {
  out.SetSize(n.GetCount());
  for (uint32_t i = 0; i < n.GetCount(); ++i) {
    const double tan = Analysis(temps[i]);
    double t = Ambient(temps[i]);
    if (table && table->GetZ(p[i], t) <= 0) t = tan;
    out[i] = PerGram(AdsorbedAmountZ(n[i], fs.GetWarm(true), fs.GetCold(true), p[i], t, tan, table, 0),
                     mass);
  }
  return n.GetCount();
}

void QuantityDosedZ(CNumVector<double>& out, const CNumVector<double>& q,
                    const CNumVector<double>& p, double mass, const CFreeSpace& fs,
                    const CPoAndT& temps, CGasCompressibilityTable* table, double h) {
  out.SetSize(q.GetCount());
  const double tan = temps.GetAnalysisTemperature();
  double t = temps.GetAmbientTemperature();
  const CGasCompressibilityTable::CLookupRun run(table);
  for (uint32_t i = 0; i < q.GetCount(); ++i) {
    if (t != tan && table && table->GetZ(p[i], t) <= 0) t = tan;
    const double adsorbed = mass > 0 ? q[i] * mass : 0;
    out[i] = AddFreeSpaceGasZ(adsorbed * AdsorbedPhaseDenominator(p[i], tan, table, h), fs.GetWarm(true),
                              fs.GetCold(true), p[i], t, tan, table);
  }
}

namespace {
bool QuantitiesInputsUsable(const CNumVector<double>& values, const CNumVector<double>& p,
                            const SQuantitiesAdsorbedInputs& in) {
  if (!in.freeSpace || p.GetCount() < values.GetCount()) return false;
  return in.nonIdealDoses || in.temperatures;
}
}  // namespace

bool ComputeQuantitiesAdsorbed(CNumVector<double>& out, const CNumVector<double>& doses,
                               const CNumVector<double>& p, const SQuantitiesAdsorbedInputs& in) {
  if (!QuantitiesInputsUsable(doses, p, in)) {
    out.SetSize(0);
    return false;
  }
  if (in.nonIdealDoses)
    QuantityAdsorbedNonIdeal(out, doses, p, in.mass, *in.freeSpace, in.nonIdeality);
  else if (in.alphaRules)
    QuantityAdsorbedAlpha(out, doses, p, in.mass, *in.freeSpace, *in.temperatures, in.nonIdeality,
                          in.correction);
  else
    QuantityAdsorbedZ(out, doses, p, in.mass, *in.freeSpace, *in.temperatures, in.table, in.adsorbedPhase);
  return true;
}

bool ComputeQuantitiesDosed(CNumVector<double>& out, const CNumVector<double>& quantities,
                            const CNumVector<double>& p, const SQuantitiesAdsorbedInputs& in) {
  if (!QuantitiesInputsUsable(quantities, p, in)) {
    out.SetSize(0);
    return false;
  }
  if (in.nonIdealDoses)
    QuantityDosedNonIdeal(out, quantities, p, in.mass, *in.freeSpace, in.nonIdeality);
  else if (in.alphaRules)
    QuantityDosedAlpha(out, quantities, p, in.mass, *in.freeSpace, *in.temperatures, in.nonIdeality,
                       in.correction);
  else
    QuantityDosedZ(out, quantities, p, in.mass, *in.freeSpace, *in.temperatures, in.table, in.adsorbedPhase);
  return true;
}

void QuantityAdsorbedVariableVolume(CNumVector<double>& out, const SPressureDependentVolume& law,
                                    const CNumVector<double>& n, const CNumVector<double>& p,
                                    double mass, const CFreeSpace& fs,
                                    const CPoAndT* const* temps, CGasCompressibilityTable* table) {
  out.SetSize(n.GetCount());
  for (uint32_t i = 0; i < n.GetCount(); ++i)
    out[i] = PerGram(SubtractFreeSpaceGasVariableVolume(law, n[i], fs.GetCold(true), p[i],
                                                        Analysis(temps[i]), Ambient(temps[i]),
                                                        table),
                     mass);
}

void CorrectTranspirationUntil(CNumVector<double>& out, const CNumVector<double>& p, double a,
                               double c, const CPoAndT& temps, double limit) {
  out.SetSize(p.GetCount());
  double ratio = 0;
  bool reached = false;
  for (uint32_t i = 0; i < p.GetCount(); ++i) {
    if (!reached) {
      const double corrected = CorrectThermalTranspiration(
          p[i], a, c, temps.GetAnalysisTemperature(), temps.GetAmbientTemperature(), &ratio);
      if (ratio >= limit) reached = true;
      out[i] = reached ? p[i] : corrected;
    } else {
      out[i] = p[i];
    }
  }
}

void CorrectTranspirationPerPoint(CNumVector<double>& out, const CNumVector<double>& p, double a,
                                  double c, const CPoAndT* const* temps) {
  out.SetSize(p.GetCount());
  for (uint32_t i = 0; i < p.GetCount(); ++i) {
    const double tan = Analysis(temps[i]);
    double tw = Ambient(temps[i]);
    if (!(tw > 0)) tw = 298;
    out[i] = p[i] > 0 && tan > 0 && tw > 0 ? CorrectThermalTranspiration(p[i], a, c, tan, tw) : p[i];
  }
}

int NearestNonZeroIndex(double x, const CNumVector<double>& list) {
  int best = -1;
  double dist = 0;
  for (uint32_t j = 0; j < list.GetCount(); ++j) {
    if (list[j] == 0) continue;
    const double d = std::fabs(list[j] - x);
    if (best < 0 || d < dist) {
      best = static_cast<int>(j);
      dist = d;
    }
  }
  return best;
}

int MutualNearestIndex(const CNumVector<double>& list, const CNumVector<double>& other, int i) {
  if (i < 0 || static_cast<uint32_t>(i) >= list.GetCount() || other.IsEmpty()) return -1;
  const int j = NearestNonZeroIndex(list[i], other);
  if (j < 0) return -1;
  return NearestNonZeroIndex(other[j], list) == i ? j : -1;
}

void SubtractReference(CNumVector<double>& outP, CNumVector<double>& outX,
                       const CNumVector<double>& x, const CNumVector<double>& y,
                       const CNumVector<double>& refX, const CNumVector<double>& refY) {
  CNumVector<double> rx, ry;
  double lo = std::numeric_limits<double>::max(), hi = 0;
  const uint32_t nr = std::min(refX.GetCount(), refY.GetCount());
  for (uint32_t j = 0; j < nr; ++j) {
    if (refX[j] == 0 && refY[j] == 0) continue;
    rx.Append(refX[j]);
    ry.Append(refY[j]);
    lo = std::min(lo, refX[j]);
    hi = std::max(hi, refX[j]);
  }
  if (lo < 0) lo = 0;
  if (hi < 0) hi = 0;
  CNumInterpTable table(rx, ry, CNumInterpTable::kLinear);
  const uint32_t n = std::min(x.GetCount(), y.GetCount());
  outP.SetSize(n);
  outX.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const bool between = (x[i] >= lo && x[i] <= hi) || (x[i] >= hi && x[i] <= lo);
    if (between || MutualNearestIndex(x, rx, static_cast<int>(i)) >= 0) {
      outX[i] = x[i];
      outP[i] = y[i] - table.Evaluate(x[i]);
    } else {
      outX[i] = outP[i] = 0;
    }
  }
}
