#include "services/IniSettings.h"

#include <locale>
#include <sstream>

#include "services/ProfileFile.h"

CIniSettings::CIniSettings(const CFileSpec& file) : file_(file), exists_(file.FileExists()) {}

CStr CIniSettings::SectionName(int index) {
  switch (index) {
    case 0:
      return CStr(u"public");
    case 1:
      return CStr(u"private");
    default:
      return CStr();
  }
}

void CIniSettings::ReadInt(const CStr& section, const CStr& key, int& out, int def) const {
  out = NProfile::GetInt(file_, section, key, def);
}

void CIniSettings::ReadSectionInt(int section, const CStr& key, int& out, int def) const {
  out = NProfile::GetInt(file_, SectionName(section), key, def);
}

void CIniSettings::ReadDouble(const CStr& section, const CStr& key, double& out, double def) const {
  CStr text;
  NProfile::GetString(file_, section, key, CStr(), text, 64);
  if (text.IsEmpty()) {
    out = def;
    return;
  }
  std::istringstream in(text.ToUtf8());
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value)) value = 0;
  out = value;
}

void CIniSettings::ReadString(const CStr& section, const CStr& key, CStr& out, int size, const CStr& def) const {
  NProfile::GetString(file_, section, key, def, out, size);
}

void CIniSettings::ReadSectionString(int section, const CStr& key, CStr& out, int size, const CStr& def) const {
  NProfile::GetString(file_, SectionName(section), key, def, out, size);
}

void CIniSettings::WriteString(const CStr& section, const CStr& key, const CStr& value) {
  NProfile::WriteString(file_, section, key, value);
}

void CIniSettings::WriteStrings(const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries) {
  NProfile::WriteStrings(file_, section, entries);
}

void CIniSettings::WriteSectionString(int section, const CStr& key, const CStr& value) {
  NProfile::WriteString(file_, SectionName(section), key, value);
}

bool CIniSettings::WriteInt(const CStr& section, const CStr& key, int value) {
  return NProfile::WriteString(file_, section, key, CStr::FromUtf8(std::to_string(value)));
}

void CIniSettings::WriteSectionInt(int section, const CStr& key, int value) {
  NProfile::WriteString(file_, SectionName(section), key, CStr::FromUtf8(std::to_string(value)));
}

int CIniSettings::ReadSectionInt(int section, const CStr& key, int def) {
  int v = def;
  static_cast<const CIniSettings*>(this)->ReadSectionInt(section, key, v, def);
  return v;
}

CStr CIniSettings::ReadSectionString(int section, const CStr& key, int size, const CStr& def) {
  CStr v;
  static_cast<const CIniSettings*>(this)->ReadSectionString(section, key, v, size, def);
  return v;
}
