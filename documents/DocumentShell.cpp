#include "documents/DocumentShell.h"

#include <climits>

namespace {

std::shared_ptr<CDocumentShell>& InstalledShell() {
  static std::shared_ptr<CDocumentShell> shell;
  return shell;
}

// Profile-file keys and sections compare without regard to case.
std::u16string Folded(const CStr& s) {
  CStr c(s);
  c.MakeUpper();
  return c.Std();
}

}  // namespace

bool CDocumentShell::GetAppFlag(int index) { return index >= 0 && index < 32 && (flags_ >> index) & 1u; }
void CDocumentShell::SetAppFlag(int index) {
  if (index >= 0 && index < 32) flags_ |= 1u << index;
}
void CDocumentShell::ClearAppFlag(int index) {
  if (index >= 0 && index < 32) flags_ &= ~(1u << index);
}

CStr CDocumentShell::ReadProfileString(const CStr& section, const CStr& key, const CStr& def) {
  auto it = profile_.find({Folded(section), Folded(key)});
  return it == profile_.end() ? def : it->second;
}

void CDocumentShell::WriteProfileString(const CStr& section, const CStr& key, const CStr& value) {
  profile_[{Folded(section), Folded(key)}] = value;
}

void CDocumentShell::WriteProfileStrings(const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries) {
  for (const auto& [key, value] : entries) WriteProfileString(section, key, value);
}

void InstallDocumentShell(std::shared_ptr<CDocumentShell> shell) { InstalledShell() = std::move(shell); }

CDocumentShell& GetDocumentShell() {
  static CDocumentShell fallback;
  auto& s = InstalledShell();
  return s ? *s : fallback;
}

int ReadProfileInt(const CStr& section, const CStr& key, int def) {
  static const CStr absent(u"\x01absent");
  CStr text = GetDocumentShell().ReadProfileString(section, key, absent);
  if (text.Std() == absent.Std()) return def;
  const std::u16string& s = text.Std();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  long long v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > INT_MAX) {
      v = INT_MAX;
      break;
    }
  }
  return static_cast<int>(negative ? -v : v);
}

void WriteProfileInt(const CStr& section, const CStr& key, int value) {
  GetDocumentShell().WriteProfileString(section, key, CStr::FromUtf8(std::to_string(value)));
}

bool GetDocAppFlag(int index) { return GetDocumentShell().GetAppFlag(index); }
