// The transformed scales of the particle-size graphs and columns: the phi
// size, the standard-normal probability of a cumulative fraction (read
// from a fixed table of 99 points), and the Rosin-Rammler value.
#pragma once

#include "particle/ParticleQuantities.h"

namespace NPartlib {

// -log2(d / 1000 µm); -20 for a diameter at or below 0.
double PhiSize(double diameter);
// The standard-normal quantile of a fraction, from the table of 99 points
// between 0.2 % and 99.8 %; -2.88 below and 2.88 above.
DProbability FractionToProbability(double fraction);
double GetMinProbabilityFraction();
double GetMaxProbabilityFraction();
// log10(log10(1/F)) of a coarser fraction F, with 1/F at most 10000 and at
// least just above 1, so that no value is infinite.
double RosinRammlerValue(double fraction);

}  // namespace NPartlib
