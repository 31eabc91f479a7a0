// The mercury porosimetry family in the program: its model option sets,
// the records that open as documents, the default sample and the pages.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallHgPoroFamily();
