// The flow-chemisorption family in the program: its model option sets,
// document types and default documents in the family services.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallFlowChemFamily();
