// The family's report types in the registry of the report descriptions:
// each type this layer builds is made for its report id.
#pragma once

namespace NPartlib {

void InstallParticleReportTypes();

}  // namespace NPartlib
