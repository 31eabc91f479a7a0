#include "chemi/dynamic/peakedit/PeakEditSettings.h"

#include "documents/DocumentShell.h"
#include "services/IniSettings.h"

int CPeakEditSettings::ReadSectionInt(int section, const CStr& key, int def) {
  return ReadProfileInt(CIniSettings::SectionName(section), key, def);
}

CStr CPeakEditSettings::ReadSectionString(int section, const CStr& key, int size, const CStr& def) {
  CStr s = GetDocumentShell().ReadProfileString(CIniSettings::SectionName(section), key, def);
  if (size > 0 && s.GetLength() > size - 1) s = s.Left(size - 1);
  return s;
}

void CPeakEditSettings::WriteSectionString(int section, const CStr& key, const CStr& value) {
  GetDocumentShell().WriteProfileString(CIniSettings::SectionName(section), key, value);
}

CPeakEditSettings* CPeakEditSettings::Get() {
  static CPeakEditSettings settings;
  return &settings;
}
