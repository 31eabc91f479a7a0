// Helpers the families' FillParams share to put their data into a script's
// parameter dictionary: report results ("ReportData" entries) and the metal
// dictionaries of the chemisorption families.
#pragma once
#include <vector>

#include "core/Str.h"
#include "reports/python/PyBridge.h"

struct SReportResults;

// target[key] = {value name: value, ...} and, when the record has an x
// vector, its distribution under "incremental distribution" as [x, y].
CPyDict MakeReportResultDict(CPyDict target, const CStr& key, const SReportResults& r);

// One metal of a chemisorption metal table as the scripts see it.
struct SUDRMetal {
  CStr name;
  double atomicWeight = 0, crossSectionalArea = 0, percentOfSampleMass = 0, percentReduced = 0, density = 0;
  int32_t metalAtoms = 0, oxygenAtoms = 0;
  // (gas description, stoichiometry factor); entries with an empty description are left out.
  std::vector<std::pair<CStr, double>> stoichiometry;
};

// target[metal name] = the metal's dictionary, for every metal.
bool AddMetalDicts(CPyDict target, const std::vector<SUDRMetal>& metals);
