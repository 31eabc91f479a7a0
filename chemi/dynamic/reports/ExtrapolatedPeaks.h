// The peaks of an experiment whose areas lie outside the span of the
// points its calibration was fitted to: their quantities come from the
// curve beyond its data, which nothing measured, and the reports say so
// beside them.
#pragma once
#include <cstddef>
#include <vector>

#include "core/Str.h"

class CExperiment;

struct SExtrapolatedPeaks {
  // Peak indices (from 0) outside [low, high].
  std::vector<size_t> peaks;
  double low = 0, high = 0;
};

// Nothing for an experiment without a calibration that converts peak
// areas, or whose calibration's points are not known here.
SExtrapolatedPeaks FindExtrapolatedPeaks(const CExperiment& e);
// The report's note on them; empty when there are none.
CStr ExtrapolatedPeaksNote(const CExperiment& e, const SExtrapolatedPeaks& p);

// The peaks to which the calibration's curve gives a negative amount: the
// calibration cannot be used for them. The report's note naming them and
// the curve's amounts; empty when there are none.
std::vector<size_t> FindNegativeAmountPeaks(const CExperiment& e);
CStr NegativeAmountPeaksNote(const CExperiment& e);
