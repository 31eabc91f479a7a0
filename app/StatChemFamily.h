// The static-chemisorption family in the program: its model option sets,
// record factories and editor pages in the family services.
#pragma once

#include "app/MainFrameBase.h"

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallStatChemFamily();

namespace NStatChemFamily {
// The family's export: the shared export-options editor of its data kind,
// titled with the family's name.
ExportFunction GetExportFunction();
}  // namespace NStatChemFamily
