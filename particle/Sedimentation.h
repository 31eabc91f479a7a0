// The settling arithmetic of a sedimentation test.
#pragma once
#include <cstdint>
#include <optional>

#include "core/Str.h"

namespace NPartlib {

// The Stokes diameter in micrometres of a particle that settles h cm in t
// hundredths of a second through a liquid of density rhoLiquid (g/cm³) and
// viscosity eta (centipoise), at sample density rhoSample: 0 when the time
// or the density difference is 0; no value (never NaN) when the sample is
// lighter than the liquid or an input is not finite.
std::optional<double> StokesDiameter(double h, int64_t t, double rhoLiquid, double eta, double rhoSample);

}  // namespace NPartlib

// A signed number of seconds from its low and high 32-bit halves.
struct SElapsedSeconds {
  int64_t seconds = 0;
  static SElapsedSeconds FromHalves(uint32_t low, int32_t high) {
    return SElapsedSeconds{static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low)};
  }
  // Whole minutes and remaining seconds through the text of string 15013.
  CStr Format() const;
};
