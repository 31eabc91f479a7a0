// Binding an instrument-settings step to a schematic: the model's schematic
// made for a model code, the state records built from a step, and the one
// call the step dialog makes to show a step on a schematic.
#pragma once
#include <memory>

#include "chemi/dynamic/schematic/ModelSchematics.h"

namespace NFlowTvor {

class CInstrumentSettingsStep;

// The schematic of a model code (0 Novk, 1 Ruvk, 2 Tvor), with the extra
// tiles of the after-view or without; null for others.
std::unique_ptr<CModelSchematic> CreateSchematic(uint16_t model, bool afterView);

SSchematicStateNovk NovkStateOf(const CInstrumentSettingsStep& step);
SSchematicStateRuvk RuvkStateOf(const CInstrumentSettingsStep& step);
SSchematicStateTvor TvorStateOf(const CInstrumentSettingsStep& step);

// Shows the step on the schematic when the schematic is of the step's
// model; does nothing otherwise or when either is missing.
void BindStepToSchematic(CModelSchematic* schematic, const CInstrumentSettingsStep* step);

}  // namespace NFlowTvor
