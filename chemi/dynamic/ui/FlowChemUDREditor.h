// The options page of the family's user-defined reports (template 21095):
// the shared script-slot editor over the report's slots and script list.
#pragma once

void InstallFlowChemUDREditors();
