#include "forms/CharFilter.h"

#include <clocale>
#include <cstring>
#include <cwctype>

namespace {

bool In(char32_t c, const char* set) {
  return c < 128 && c != 0 && std::strchr(set, static_cast<char>(c)) != nullptr;
}

bool LocaleNumberChar(char32_t c) {
  const std::lconv* lc = std::localeconv();
  auto has = [c](const char* s) {
    // single-byte separators and signs only; multi-byte ones are compared as text elsewhere
    return s && s[0] && !s[1] && static_cast<unsigned char>(s[0]) == c;
  };
  return has(lc->thousands_sep) || has(lc->decimal_point) || has(lc->positive_sign) || has(lc->negative_sign);
}

bool Digit(char32_t c) { return std::iswdigit(static_cast<wint_t>(c)); }
bool Alpha(char32_t c) { return std::iswalpha(static_cast<wint_t>(c)); }
bool Space(char32_t c) { return std::iswspace(static_cast<wint_t>(c)); }
bool Print(char32_t c) { return std::iswprint(static_cast<wint_t>(c)); }

}  // namespace

bool IsCharAllowed(char32_t c, uint32_t style) {
  if (style == 0) return true;
  if (c == U'"') return false;
  if (style & 0x1) return Alpha(c) || Space(c) || std::iswpunct(static_cast<wint_t>(c));
  if (style & 0x2) return Digit(c) || c == U'-' || c == U'+';
  if (style & 0x4) return Digit(c);
  if (style & 0x8) return Digit(c) || LocaleNumberChar(c) || In(c, "+eEdD");
  if (style & 0x80) return Digit(c) || LocaleNumberChar(c) || In(c, "+eEdD");
  if (style & 0x10) return std::iswxdigit(static_cast<wint_t>(c));
  if (style & 0x20) return c >= 256 || Print(c) || std::iswblank(static_cast<wint_t>(c));
  if (style & 0x40) return c != U'{' && c != U'}' && (Print(c) || c == U'\n' || c == U'\r' || c == U'\t');
  if (style & 0x100) return Alpha(c) || Digit(c) || Space(c) || In(c, ".\\/:_-+=$'{}~!#&^[]%(),");
  if (style & 0x200) return Alpha(c) || Digit(c) || Space(c) || In(c, ".\\/:_-+=$'{}~!#&^[]%(),*?");
  if (style & 0x400) return Alpha(c) || Digit(c) || Space(c) || In(c, ":_-+=$'{}~!#&^[]%(),");
  return false;
}
