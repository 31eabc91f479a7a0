#include "gasads/FreeSpaceFormulas.h"

#include <cmath>

namespace {

bool UsableDivisor(double x) { return x != 0 && std::isfinite(x); }

bool Fail(double& warm, double& cold) {
  warm = 0;
  cold = 0;
  return false;
}

}  // namespace

bool CFreeSpaceFormulas::ColdCorrection(double a, double b, double c, double d, double& warm, double& cold) {
  warm = 0;
  cold = UsableDivisor(b) && UsableDivisor(c) ? d - (a / b) * (kT0 / c) : d;
  return true;
}

bool CFreeSpaceFormulas::FromVolumes(double a, double b, double c, double& warm, double& cold) {
  if (!UsableDivisor(c)) return Fail(warm, cold);
  // The cold-zone term is referred to the analysis temperature and then
  // multiplied back, in this order, as the stored values were computed.
  const double coldTerm = b * kT0 / c;
  warm = coldTerm * c / kAmbient + a * kT0 / kAmbient;
  cold = coldTerm + a * kT0 / kAmbient;
  return true;
}

bool CFreeSpaceFormulas::FromVolumeDifference(double a, double b, double c, double d, double& warm, double& cold) {
  if (!UsableDivisor(d)) return Fail(warm, cold);
  warm = (b - c) * kT0 / kAmbient + a * kT0 / kAmbient;
  cold = (b - c) * kT0 / d + a * kT0 / kAmbient;
  return true;
}
