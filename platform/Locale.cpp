#include "platform/Locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <cwctype>
#include <cwchar>
#include <string.h>

#include <string>
#include <vector>

#include "platform/Text.h"

namespace plat {

std::string SetUserLocale() {
  const char* r = std::setlocale(LC_ALL, "");
  if (!r) r = std::setlocale(LC_ALL, "C.UTF-8");
  if (!r) r = std::setlocale(LC_ALL, "C");
  return r ? r : "C";
}

bool SetLocaleByName(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

locale_t ClassicLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

int Collate(std::u16string_view a, std::u16string_view b) {
  // wcscoll stops at the first zero; our texts never hold embedded zeros
  // that matter for ordering (the stored form ends a text at its first zero).
  std::wstring wa = Utf16ToWide(a), wb = Utf16ToWide(b);
  int r = std::wcscoll(wa.c_str(), wb.c_str());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CollateNoCase(std::u16string_view a, std::u16string_view b) {
  // The same text collates equal in every locale; record paths are compared
  // with themselves many times a file.
  if (a == b) return 0;
  std::wstring wa = Utf16ToWide(a), wb = Utf16ToWide(b);
  for (auto& c : wa) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  for (auto& c : wb) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  int r = std::wcscoll(wa.c_str(), wb.c_str());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

uint64_t WorkOutCollateNoCaseHash(std::u16string_view text) {
  std::wstring w = Utf16ToWide(text);
  for (auto& c : w) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  std::wstring key(w.size() * 4 + 16, L'\0');
  size_t n = std::wcsxfrm(key.data(), w.c_str(), key.size());
  if (n >= key.size()) {
    key.assign(n + 1, L'\0');
    n = std::wcsxfrm(key.data(), w.c_str(), key.size());
  }
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (size_t i = 0; i < n && i < key.size(); ++i) {
    h ^= static_cast<uint32_t>(key[i]);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

uint64_t CollateNoCaseHash(std::u16string_view text) {
  // The collation key (wcsxfrm) of the lowered text: two texts collate equal
  // exactly when their keys are the same (POSIX), which is what makes the
  // hash safe to tell them apart. The key depends on the text and the
  // locale's character and collation categories alone: the last texts
  // hashed are kept per thread with the names of the categories they were
  // hashed under (every record of a file hashes the file's path).
  struct SKept {
    std::u16string text;
    std::string ctype, collate;
    uint64_t hash;
  };
  thread_local std::vector<SKept> kept;
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  const char* collate = std::setlocale(LC_COLLATE, nullptr);
  if (!ctype || !collate) return WorkOutCollateNoCaseHash(text);
  // Newest first, the texts compared as bytes: the texts hashed are mostly
  // paths of one folder, the same length and alike up to their last
  // characters, and the one asked again is nearly always the last one hashed.
  for (auto k = kept.rbegin(); k != kept.rend(); ++k)
    if (k->text.size() == text.size() &&
        std::memcmp(k->text.data(), text.data(), text.size() * sizeof(char16_t)) == 0 && k->ctype == ctype &&
        k->collate == collate)
      return k->hash;
  const uint64_t h = WorkOutCollateNoCaseHash(text);
  if (kept.size() >= 8) kept.erase(kept.begin());
  kept.push_back({std::u16string(text), ctype, collate, h});
  return h;
}

bool IsSpace(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

void ToLowerInPlace(std::u16string& s) {
  for (auto& c : s)
    if (c < 0xD800 || c > 0xDFFF) c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

void ToUpperInPlace(std::u16string& s) {
  for (auto& c : s) c = ToUpper(c);
}

char16_t ToUpper(char16_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  wint_t u = std::towupper(static_cast<wint_t>(c));
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

std::u16string ErrorText(int errnum) {
  char buf[256];
  // GNU strerror_r returns a pointer that may or may not be buf.
  const char* t = strerror_r(errnum, buf, sizeof buf);
  return Utf8ToUtf16(t ? t : "");
}

std::string FullYearDatePattern() {
  const char* fmt = nl_langinfo(D_FMT);
  std::string pattern = fmt && *fmt ? fmt : "%m/%d/%y";
  // "%y" is the year without its century; "%Ey" and "%Oy" are its era and
  // alternative-digit forms, which the plain four digits replace as well.
  for (size_t at = 0; (at = pattern.find('%', at)) != std::string::npos;) {
    size_t conv = at + 1;
    if (conv < pattern.size() && (pattern[conv] == 'E' || pattern[conv] == 'O')) ++conv;
    if (conv < pattern.size() && pattern[conv] == 'y') {
      pattern.replace(at, conv - at + 1, "%Y");
      at += 2;
    } else {
      at = conv + 1;
    }
  }
  return pattern;
}

}  // namespace plat
