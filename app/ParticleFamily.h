// The particle-sizing family in the program: its liquid files open from
// File > Open, its settings and material file are made for the program's
// settings file and data folder, and its menu entries are bound.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallParticleFamily();
