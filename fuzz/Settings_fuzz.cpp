// Profile files and the registry file: every section, key and value they
// hold read back through the readers the program uses.
#include <string>

#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "services/ProfileFile.h"
#include "services/RegistryFile.h"

ZAD_FUZZ_TARGET(settings) {
  const std::string path = zadfuzz::PutScratchFile("settings.ini", data, size);
  const CFileSpec spec = CFileSpec::FromNative(path);
  int shown = 0;
  for (const CStr& section : NProfile::GetSectionNames(spec)) {
    for (const CStr& key : NProfile::GetKeyNames(spec, section)) {
      CStr out;
      NProfile::GetString(spec, section, key, CStr(u"default"), out, 256);
      (void)NProfile::GetInt(spec, section, key, -1);
      if (++shown > 200) break;
    }
  }
  CRegistryFile reg(path);
  // The keys as the registry file names them: its "[...]" lines.
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  for (int n = 0; n < 50 && (at = text.find('[', at)) != std::string::npos; ++n) {
    size_t end = text.find(']', at);
    if (end == std::string::npos) break;
    CStr key = CStr::FromUtf8(text.substr(at + 1, end - at - 1));
    if (reg.KeyExists(key)) (void)reg.GetValues(key).size();
    at = end;
  }
  ResetLogFrontEndForTests();
  return 0;
}
