// CPeakEditSettings: the program's profile file as the settings of the
// peak and graph editors' window sizes, through the document shell, so
// that the sizes land in the same file as every other private setting.
#pragma once
#include "services/SettingsAccess.h"

class CPeakEditSettings : public ISettingsAccess {
 public:
  int ReadSectionInt(int section, const CStr& key, int def) override;
  CStr ReadSectionString(int section, const CStr& key, int size, const CStr& def) override;
  void WriteSectionString(int section, const CStr& key, const CStr& value) override;

  // The one the editors share.
  static CPeakEditSettings* Get();
};
