// The dialogs of the first-generation family's steps. Each edits its step
// in place (put back as it was on cancel) and opens read-only for a step
// that may not be changed; a stored choice beyond its group starts at the
// first button. The pressure-change variant (document option 6147) has its
// own flow, valve and zone-temperature forms.
#pragma once

namespace NFlowNexil {

void InstallNexilStepEditors();

}  // namespace NFlowNexil
