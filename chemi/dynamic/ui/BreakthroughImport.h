// A breakthrough instrument's process log made into a breakthrough sample:
// the log read whole first, then the mass-spectrometer files of the run
// chosen and imported, and every mass-spectrometer experiment given the
// log's series and the mass-to-charge ratio its name carries.
#pragma once
#include <cstdint>

#include "core/FileSpec.h"
#include "core/Str.h"

class CFlowChemSample;

namespace NFlowChem {

// 1 when the sample was built; 0 with the reason appended to message.
uint16_t ImportBreakthroughLog(CFlowChemSample& sample, CStr& message, const CFileSpec& log);
// Makes the import the one breakthrough samples use.
void InstallBreakthroughImport();

}  // namespace NFlowChem
