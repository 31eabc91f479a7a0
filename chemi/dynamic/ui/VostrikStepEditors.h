// The dialogs of the "Dobz Dynamic Chemi" family's steps. Each edits its
// step in place (put back as it was on cancel); a step that may not be
// changed opens read-only, except the label of a calibration or experiment
// opened from a sample's conditions. The family shares its type codes with
// the three-model family: each dialog is installed in front of the one
// already there and hands a step of the other family on to it.
#pragma once

namespace NFlowVostrik {

void InstallVostrikStepEditors();

}  // namespace NFlowVostrik
