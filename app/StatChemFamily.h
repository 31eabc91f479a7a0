// The static-chemisorption family in the program: its model option sets,
// record factories and editor pages in the family services.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallStatChemFamily();
