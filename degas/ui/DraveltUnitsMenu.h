// The degas units in the program: at start-up the gas-adsorption family's
// chain (first command id 1500) is made with the line from the settings
// file; a "Degas" popup goes into the main menu bar at position 1 with one
// submenu per unit (status window, start of a degas run, unit information)
// whose items are enabled while the unit is identified. The unit's
// windows and dialogs are installed here too.
#pragma once
#include <memory>

class CDraveltChain;
class CDraveltChainControl;
class CDravelt;
class CQdMenu;

enum : unsigned {
  IDS_DRAVELT_INFO_TITLE = 8363,
  IDS_DRAVELT_MENU = 8372,
  IDS_DRAVELT_MENU_STATUS = 8373,
  IDS_DRAVELT_MENU_START = 8374,
  IDS_DRAVELT_MENU_INFO = 8375,
  IDS_DRAVELT_MENU_UNIT = 8376,
  IDS_DRAVELT_INFO_TCP = 8404,
  IDS_DRAVELT_INFO_SERIAL = 8405,
};
enum : int { IDD_DRAVELT_INFO = 5057, kDraveltFirstCommand = 1500, kDraveltMenuPosition = 1 };

// Makes the program's chain and its menu on the main menu; once.
void InstallDegasUnits(CQdMenu& menu);
// Ends the units (their handlers leave the menu) before the menu goes.
void ShutdownDegasUnits();
// The running units, or null.
CDraveltChainControl* GetDegasUnits();
// The unit information dialog.
void ShowDraveltUnitInfo(CDravelt& unit);
