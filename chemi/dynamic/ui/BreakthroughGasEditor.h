// The form a breakthrough gas's adsorptive record is edited on: the
// adsorptive form, in a window of the sample's, with no sample status
// locking its fields.
#pragma once

namespace NFlowChem {

// Makes this the form the gas records open.
void InstallBreakthroughGasEditor();

}  // namespace NFlowChem
