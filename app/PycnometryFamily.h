// The pycnometry family in the program: its conditions and cup files open
// from File > Open as their records, on the family's own pages.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallPycnometryFamily();
