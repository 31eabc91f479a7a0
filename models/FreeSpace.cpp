#include "models/FreeSpace.h"

#include <cmath>

#include "models/PoAndT.h"

CCalculatedFreeSpace::CCalculatedFreeSpace(const CPoAndT& pt, double emptyWarm, double emptyCold,
                                           double mass, double density, double factor,
                                           double correction)
    : CFreeSpace(0, 0, factor, correction) {
  const double v = (density > 0 ? mass / density : 0) * 273.1499938964844;
  const double tAnalysis = pt.GetAnalysisTemperature();
  const double tAmbient = pt.GetAmbientTemperature();
  if (v == 0) {
    cold_ = emptyCold;
    warm_ = emptyWarm;
    return;
  }
  if (tAnalysis > 0 && std::isfinite(tAnalysis))
    cold_ = emptyCold - v / tAnalysis;
  else
    valid_ = false;
  if (tAmbient > 0 && std::isfinite(tAmbient))
    warm_ = emptyWarm - v / tAmbient;
  else
    valid_ = false;
}
