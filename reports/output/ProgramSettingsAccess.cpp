#include "reports/output/ProgramSettingsAccess.h"

#include "core/Str.h"
#include "documents/DocumentShell.h"
#include "services/IniSettings.h"

namespace {

// The program's profile file through the document shell, so that the size
// lands in the same file as every other private setting.
class CProfileSettings : public ISettingsAccess {
 public:
  int ReadSectionInt(int section, const CStr& key, int def) override {
    return ReadProfileInt(CIniSettings::SectionName(section), key, def);
  }
  CStr ReadSectionString(int section, const CStr& key, int size, const CStr& def) override {
    CStr s = GetDocumentShell().ReadProfileString(CIniSettings::SectionName(section), key, def);
    if (size > 0 && s.GetLength() > size - 1) s = s.Left(size - 1);
    return s;
  }
  void WriteSectionString(int section, const CStr& key, const CStr& value) override {
    GetDocumentShell().WriteProfileString(CIniSettings::SectionName(section), key, value);
  }
};

}  // namespace

ISettingsAccess* ProgramSettingsAccess() {
  static CProfileSettings settings;
  return &settings;
}
