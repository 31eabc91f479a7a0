// Installs the report types of this folder in the family's report registry
// (one maker per report id) and the reader of comparison files that the
// shared cache uses. Called once by the shell at start-up.
#pragma once

namespace NPartlib {

void RegisterParticleReportTypes();

}  // namespace NPartlib
