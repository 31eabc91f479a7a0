// The step source of the experiments' decisions (vapour, loop flow, the
// governing step) as the program runs it: the views of the steps of a
// sample's analysis conditions.
#pragma once
#include <string>
#include <vector>

#include "chemi/dynamic/ExperimentSteps.h"

class CCoordSubset;
class CFlowChemSample;

// One view per step of the conditions' program; none for another record.
std::vector<SExperimentStepView> ReadProgramStepViews(const CCoordSubset& analysisConditions);
// The JSON texts of the adsorptive files of the gases the sample uses.
std::vector<std::string> ReadSampleAdsorptiveJson(CFlowChemSample& sample);
// Installs ReadProgramStepViews as the experiments' step source, and
// ReadSampleAdsorptiveJson as the user reports' adsorptive source.
void InstallProgramExperimentStepSource();
