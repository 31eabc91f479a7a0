// A breakthrough instrument's process log made into a breakthrough sample:
// the log read whole first, then the mass-spectrometer files of the run
// chosen and imported, and every mass-spectrometer experiment given the
// log's series and the mass-to-charge ratio its name carries.
#pragma once
#include <cstdint>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CFlowChemSample;

namespace NFlowChem {

// 1 when the sample was built; 0 with the reason appended to message.
// Without a list of mass-spectrometer files the user picks them; the file
// dialog names the sample after the log (the import works on a scratch
// file whose name means nothing to the user).
uint16_t ImportBreakthroughLog(CFlowChemSample& sample, CStr& message, const CFileSpec& log,
                               const std::vector<CFileSpec>* massSpecFiles = nullptr);
// Makes the import the one breakthrough samples use.
void InstallBreakthroughImport();

}  // namespace NFlowChem
