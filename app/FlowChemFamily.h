// The flow-chemisorption family in the program: its model option sets,
// document types and default documents in the family services.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallFlowChemFamily();
// The family's SPC documents open on their own page in the document
// container (in every view); after the frame made its pages.
void InstallFlowChemSPCPages();
