// The particle-sizing entries of the main menu: the standard sieves of the
// sieve reports, the inverted size axis, the Reynolds number and the
// advanced options (baseline method and high-speed adjustment). Their
// settings live in the particle application data, which must be installed.
#pragma once
#include "forms/QdFormDialog.h"

class CParticleAppData;
class CQdMenu;

namespace NPartlib {

enum : int {
  ID_PARTICLE_STD_SIEVES = 3000,
  ID_PARTICLE_INVERT_SIZE_AXIS = 3001,
  ID_PARTICLE_REYNOLDS_NUMBER = 3002,
  ID_PARTICLE_ADVANCED_OPTIONS = 3004,
};

// The two switches of the data reduction, each in a dialog of its own
// behind a button: the baseline method and the high-speed adjustment.
class CAdvancedOptionsDlg : public CQdFormDialog {
 public:
  CAdvancedOptionsDlg(plat::Window* parent, CParticleAppData& app);
  void EditBaselineMethod();
  void EditHighSpeed();

 private:
  CParticleAppData& app_;
};

// The Reynolds-number command of the menu: greyed for restricted users; the
// value is edited in a small dialog and kept in the settings file.
// Its handlers live in the menu and refer to nothing of this object, which
// is only their owner key: the menu may go before it (at the program's end)
// without either touching the other.
class CReynoldsNumberMenu {
 public:
  explicit CReynoldsNumberMenu(CQdMenu& menu);
  CReynoldsNumberMenu(const CReynoldsNumberMenu&) = delete;
  CReynoldsNumberMenu& operator=(const CReynoldsNumberMenu&) = delete;
  // False when the user cancelled.
  static bool Edit();
  // Takes this object's handlers off a menu that is still there.
  void RemoveFrom(CQdMenu& menu);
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
