// The step source of the experiments' decisions (vapour, loop flow, the
// governing step) as the program runs it: the views of the steps of a
// sample's analysis conditions.
#pragma once
#include <vector>

#include "chemi/dynamic/ExperimentSteps.h"

class CCoordSubset;

// One view per step of the conditions' program; none for another record.
std::vector<SExperimentStepView> ReadProgramStepViews(const CCoordSubset& analysisConditions);
// Installs ReadProgramStepViews as the experiments' step source.
void InstallProgramExperimentStepSource();
