// The members of the sample mass record in the data-context registries: the
// mass type, the sample, tare and gross masses and the density, each with
// its prompt and its value text; the tare and gross masses are relevant only
// while the mass is the gross minus the tare. Registered once, on the first
// call (any later call does nothing).
#pragma once
#include "core/DataContext.h"
#include "documents/SampleMass.h"

void InitSampleMassDataContext();

namespace NSampleMassContext {
NDataContext::SMemberKey MassTypeKey();
NDataContext::SMemberKey SampleMassKey();
NDataContext::SMemberKey TareMassKey();
NDataContext::SMemberKey GrossMassKey();
NDataContext::SMemberKey DensityKey();
}  // namespace NSampleMassContext
