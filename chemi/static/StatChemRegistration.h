// The static-chemisorption family's record factories, registered at
// start-up: which record class opens each of its data ids.
#pragma once
#include "documents/SampleTypeRegistry.h"

// The analysis conditions (502, "*.ANC"), the adsorptive records (320, the
// given factory or the gas-adsorption one) and the report options (503,
// "*.RPO").
void RegisterChemStatTypes(const SampleFactory& adsorptive);
