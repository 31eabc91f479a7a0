// The particle-sizing entries of the main menu: the standard sieves of the
// sieve reports, the inverted size axis, the Reynolds number and the
// advanced options (baseline method and high-speed adjustment). Their
// settings live in the particle application data, which must be installed.
#pragma once

class CQdMenu;

namespace NPartlib {

enum : int {
  ID_PARTICLE_STD_SIEVES = 3000,
  ID_PARTICLE_INVERT_SIZE_AXIS = 3001,
  ID_PARTICLE_REYNOLDS_NUMBER = 3002,
  ID_PARTICLE_ADVANCED_OPTIONS = 3004,
};

// Binds the commands and the greying of their items to the menu, once per
// menu made.
void RegisterParticleMenu(CQdMenu& menu);
void CreateReynoldsNumberMenu(CQdMenu& menu);

// The sieve command's work: the selection of the material file edited in the
// dialog and saved there. False when the file is held by another user or
// the user cancelled.
bool EditStandardSieves();

}  // namespace NPartlib
