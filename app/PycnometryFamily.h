// The pycnometry family in the program: its models' option sets, its
// samples, methods, default sample and option files (conditions, cup,
// report options) opening from File > Open and File > New on the family's
// own pages.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallPycnometryFamily();
