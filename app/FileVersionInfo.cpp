#include "app/FileVersionInfo.h"

#include <cstdio>

#include "platform/Locale.h"

namespace {

constexpr const char16_t* kStandardNames[] = {
    u"Comments",       u"CompanyName",  u"FileDescription", u"FileVersion",    u"InternalName",
    u"LegalCopyright", u"LegalTrademarks", u"OriginalFilename", u"PrivateBuild", u"ProductName",
    u"ProductVersion", u"SpecialBuild", u"OLESelfRegister"};

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (plat::ToUpper(a[i]) != plat::ToUpper(b[i])) return false;
  return true;
}

bool CopyOut(const std::u16string& value, char16_t* buffer, int maxChars) {
  size_t n = std::min(value.size(), static_cast<size_t>(maxChars - 1));
  value.copy(buffer, n);
  buffer[n] = 0;
  return true;
}

}  // namespace

const std::u16string* SVersionResource::QueryString(std::u16string_view subBlock) const {
  constexpr std::u16string_view prefix = u"\\StringFileInfo\\";
  if (subBlock.size() <= prefix.size() || !SameNoCase(subBlock.substr(0, prefix.size()), prefix)) return nullptr;
  std::u16string_view rest = subBlock.substr(prefix.size());
  size_t sep = rest.find(u'\\');
  if (sep == std::u16string_view::npos) return nullptr;
  std::u16string_view translation = rest.substr(0, sep), name = rest.substr(sep + 1);
  for (const auto& table : stringTables) {
    if (!SameNoCase(table.translation, translation)) continue;
    for (const auto& [n, v] : table.values)
      if (SameNoCase(n, name)) return &v;
  }
  return nullptr;
}

const char16_t* CFileVersionInfo::StandardName(unsigned index) {
  return index < std::size(kStandardNames) ? kStandardNames[index] : nullptr;
}

void CFileVersionInfo::Reset() {
  fixed_ = SFixedFileInfo();
  data_.reset();
  translations_ = nullptr;
  translationIndex_ = 0;
  translationCount_ = 0;
  valid_ = false;
}

bool CFileVersionInfo::Create(VersionModule module) {
  if (!module) return false;
  Reset();
  if (module->present) {
    data_ = std::make_unique<SVersionResource>(*module);
    fixed_ = data_->fixed;
    valid_ = fixed_.signature == kVersionSignature;
  }
  if (valid_ && data_->hasTranslationTable) {
    translations_ = data_->translations.data();
    translationCount_ = static_cast<uint32_t>(data_->translations.size());
    return true;
  }
  Reset();
  return false;
}

const std::u16string* CFileVersionInfo::Query(const char16_t* name) const {
  uint32_t lang = 0, codePage = 0;
  if (translationIndex_ < translationCount_) {
    lang = translations_[translationIndex_] & 0xFFFF;
    codePage = translations_[translationIndex_] >> 16;
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X%04X", static_cast<unsigned>(lang), static_cast<unsigned>(codePage));
  std::u16string path = u"\\StringFileInfo\\";
  for (const char* p = hex; *p; ++p) path += static_cast<char16_t>(*p);
  path += u'\\';
  path += name;
  return data_->QueryString(path);
}

bool CFileVersionInfo::GetValue(unsigned index, char16_t* buffer, int maxChars) const {
  if (index > 12 || !valid_) return false;
  return GetValueByName(kStandardNames[index], buffer, maxChars);
}

bool CFileVersionInfo::GetValueByName(const char16_t* name, char16_t* buffer, int maxChars) const {
  if (!valid_ || !name) return false;
  if (buffer && maxChars <= 0) return false;
  if (buffer) std::fill(buffer, buffer + maxChars, u'\0');
  const std::u16string* value = Query(name);
  if (!value) return false;
  return buffer ? CopyOut(*value, buffer, maxChars) : true;
}

bool CFileVersionInfo::GetValue(unsigned index, CStr& out) const {
  out.Empty();
  if (index > 12 || !valid_) return false;
  return GetValueByName(CStr(kStandardNames[index]), out);
}

bool CFileVersionInfo::GetValueByName(const CStr& name, CStr& out) const {
  out.Empty();
  if (!valid_) return false;
  const std::u16string* value = Query(name.GetString());
  if (!value) return false;
  out = CStr(*value);
  return true;
}
