// The instrument models of the particle-sizing family and their option sets.
#pragma once
#include "core/Str.h"

// Registers the option sets of "Viva", "Vizi" and the family display name,
// then makes the set of the display name the current model options.
void RegisterParticleSizingModels(const CStr& displayName);
