#include "services/OldLogLine.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits from at on (at least one), then the separator; at moves past both.
bool Digits(std::u16string_view s, size_t& at, char16_t separator, std::u16string& out) {
  size_t b = at;
  while (at < s.size() && IsDigit(s[at])) ++at;
  if (at == b || at >= s.size() || s[at] != separator) return false;
  out.assign(s.substr(b, at - b));
  ++at;
  return true;
}

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029; }

}  // namespace

bool SOldLogLine::Parse(std::u16string_view s) {
  for (size_t start = 0; start < s.size(); ++start) {
    if (!IsDigit(s[start])) continue;
    // A stamp that reads from inside a run of digits also reads from the
    // run's first digit, which came first.
    if (start > 0 && IsDigit(s[start - 1])) continue;
    size_t at = start;
    if (!Digits(s, at, u'/', month) || !Digits(s, at, u'/', day) || !Digits(s, at, u' ', year) ||
        !Digits(s, at, u':', hour) || !Digits(s, at, u':', minute))
      continue;
    size_t b = at;
    while (at < s.size() && IsDigit(s[at])) ++at;
    if (at == b) continue;
    second.assign(s.substr(b, at - b));
    // " AM " takes the mark; without the space after it the mark is text.
    if (at + 3 < s.size() && s[at] == u' ' && (s[at + 1] == u'A' || s[at + 1] == u'a' || s[at + 1] == u'P' || s[at + 1] == u'p') &&
        (s[at + 2] == u'M' || s[at + 2] == u'm') && s[at + 3] == u' ') {
      mark.assign(s.substr(at, 3));
      at += 4;
    } else if (at < s.size() && s[at] == u' ') {
      mark.clear();
      at += 1;
    } else {
      continue;
    }
    size_t e = at;
    while (e < s.size() && !IsLineEnd(s[e])) ++e;
    text.assign(s.substr(at, e - at));
    return true;
  }
  return false;
}
