// The mass-spectrometer data of a flow-chemisorption run taken into its
// sample: the files are chosen, all of them read, and only then one new
// parent experiment gets one linked mass-spectrometer experiment per mass
// channel of every file (the temperature column goes with each, the
// detector column with none). The sample is then saved in place. A file
// that cannot be read, or an import that makes no experiment, leaves the
// sample as it was.
#pragma once
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CExperiment;
class CFlowChemSample;

namespace NFlowChem {

struct CNexilMassSpecInfo;

// The file selector for the data files of the sample's run (CSV files only
// offered with "ImportHiden" set); none when cancelled.
std::vector<CFileSpec> SelectMassSpecFiles(const CFileSpec& sampleFile);
// The new parent experiment, or none (nothing chosen, a file unusable, no
// experiment made: nothing of the sample changes).
CExperiment* ImportMassSpecData(CFlowChemSample* sample);
// The import is in the sample's log at once; its event-log entry waits for
// the caller to name the file that keeps the sample (LogImportedPointsEvents).
CExperiment* ImportMassSpecFiles(CFlowChemSample& sample, const std::vector<CFileSpec>& files);
// The files' channels linked to an experiment the sample already holds (no
// parent is made, the sample is not saved); for a recorded experiment the
// user is asked whether its own temperature is kept. False when a file
// cannot be used (nothing changes) or none was chosen.
bool ImportMassSpecFilesIntoExperiment(CFlowChemSample& sample, CExperiment& parent,
                                       const std::vector<CFileSpec>& files);
bool ImportMassSpecDataIntoExperiment(CFlowChemSample& sample, CExperiment& parent);
// The linked experiments of one read file under parent; how many were made.
int CreateExperiments(const CNexilMassSpecInfo& file, CExperiment& parent, CFlowChemSample& sample);

}  // namespace NFlowChem
