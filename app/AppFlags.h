// The application flags: 17 process-wide switches (indices 0..16) that the
// start-up sets for this edition and that editors, report selections and
// commands read. All false at load; an index outside 0..16 reads as false and
// is ignored when set or cleared (report types keep -1 for "no flag").
// UI thread only.
#pragma once

inline constexpr int kAppFlagCount = 17;

// The roles of the flags that the program names.
enum EAppFlag : int {
  kAppFlagGasAdsorption = 0,
  kAppFlagHorvathKawazoe = 1,
  kAppFlagServicePassword1 = 4,   // either of these two lets the service-password check pass
  kAppFlagServicePassword2 = 5,
  kAppFlagServiceMode = 6,
  kAppFlagLogOnMode = 7,
  kAppFlagStaticChemi = 9,
  kAppFlagDynamicChemi = 12,
  kAppFlagSpc = 13,
  kAppFlagCupProperties = 14,
  kAppFlagAsphaltOption = 15,
};

void SetAppFlag(int index);
void ClearAppFlag(int index);
bool GetAppFlag(int index);
// Test support: every flag back to false.
void ResetAppFlagsForTests();
