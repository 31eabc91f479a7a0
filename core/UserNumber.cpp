#include "core/UserNumber.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

#include "core/ClassicNumber.h"
#include "core/ProgramLocale.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether the grouping characters in s[from, to) (the whole part of a typed
// number, digits and grouping characters only) stand where the locale puts
// them: between digits, every group of the size the locale gives it counted
// from the decimal separator, the leftmost group no longer and not starting
// with 0. Under a German locale "1.234" is one thousand two hundred and
// thirty-four, but "0.35" or "12.5" is the English habit, not a grouping:
// such a text is refused rather than read as 35 or 125. bad receives the
// index of the first grouping character out of place.
bool GroupsWhereTheLocaleGroups(const char16_t* s, int from, int to, char16_t sep, const std::string& grouping,
                                int& bad) {
  std::vector<int> seps;
  for (int i = from; i < to; ++i)
    if (s[i] == sep) seps.push_back(i);
  if (seps.empty()) return true;
  // Group sizes from the right: each character of the grouping string in
  // turn, the last one repeated; a size of 0 or CHAR_MAX ends the grouping.
  size_t g = 0;
  int right = to;
  for (size_t k = seps.size(); k-- > 0;) {
    const int at = seps[k];
    const int size = static_cast<unsigned char>(grouping[std::min(g, grouping.size() - 1)]);
    if (g < grouping.size()) ++g;
    if (size <= 0 || size == CHAR_MAX || right - at - 1 != size) {
      bad = at;
      return false;
    }
    right = at;
  }
  const int first = seps.front();
  const int leftmost = first - from;
  const int size = static_cast<unsigned char>(grouping[std::min(g, grouping.size() - 1)]);
  const bool sizeOk = size <= 0 || size == CHAR_MAX || leftmost <= size;
  if (leftmost < 1 || !sizeOk || s[from] == u'0') {
    bad = first;
    return false;
  }
  return true;
}

// The typed text in the form the C conversions read: the program locale's
// digit grouping removed where it groups and its decimal separator made a
// point. Characters that cannot belong to a number there (a grouping
// character anywhere else among them) become a byte that stops conversion.
// pos maps each byte (and the terminator) back to its index in the text.
void Prepare(const CStr& text, std::string& narrow, std::vector<int>& pos) {
  const auto& np = std::use_facet<std::numpunct<wchar_t>>(ProgramLocale());
  const wchar_t dec = np.decimal_point();
  const wchar_t sep = np.thousands_sep();
  const std::string grouping = np.grouping();
  const bool grouped = !grouping.empty() && grouping[0] > 0 && grouping[0] != CHAR_MAX && sep != dec;
  const char16_t* s = text.GetString();
  const int n = text.GetLength();
  // The whole part: after blanks and a sign, the digits and grouping
  // characters before anything else. Its grouping characters are skipped
  // when they group as the locale does; otherwise conversion stops at the
  // first one out of place.
  int wholeFrom = 0, wholeTo = 0, stopAt = n;
  if (grouped) {
    int i = 0;
    while (i < n && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    wholeFrom = i;
    while (i < n && (IsDigit(s[i]) || static_cast<wchar_t>(s[i]) == sep)) ++i;
    wholeTo = i;
    int bad = -1;
    if (!GroupsWhereTheLocaleGroups(s, wholeFrom, wholeTo, static_cast<char16_t>(sep), grouping, bad)) stopAt = bad;
  }
  narrow.clear();
  pos.clear();
  for (int i = 0; i < n; ++i) {
    wchar_t c = s[i];
    const bool inWhole = i >= wholeFrom && i < wholeTo;
    if (grouped && c == sep && inWhole && i < stopAt) continue;
    char b;
    if (i == stopAt || (grouped && c == sep))
      b = '\x01';
    else if (c == dec)
      b = '.';
    else if (c == L'.' || c == 0 || c > 0x7F)
      b = '\x01';
    else
      b = static_cast<char>(c);
    narrow.push_back(b);
    pos.push_back(i);
  }
  pos.push_back(n);
}

}  // namespace

bool ParseUserNumber(const CStr& text, int* end, double& value) {
  std::string narrow;
  std::vector<int> pos;
  Prepare(text, narrow, pos);
  char* stop = nullptr;
  const double v = ClassicStrtod(narrow.c_str(), &stop);
  const size_t consumed = static_cast<size_t>(stop - narrow.c_str());
  if (end) *end = pos[consumed];
  // A number too large for a double (the conversion gives infinity), or not a
  // number at all, would be stored silently as a wrong value: refused like
  // any other bad text. A number too small for one is what the conversion
  // makes of it, the nearest double (0 or a subnormal), and is taken.
  if (consumed != narrow.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

CStr WithClassicNumbers(const CStr& text) {
  const auto& np = std::use_facet<std::numpunct<wchar_t>>(ProgramLocale());
  const char16_t dec = static_cast<char16_t>(np.decimal_point()), sep = static_cast<char16_t>(np.thousands_sep());
  // Only a mark that a classic number never holds tells a number of the
  // page's form: a comma, whether it is the decimal mark or the grouping.
  auto telling = [&](char16_t c) { return c != u'.' && (c == dec || c == sep); };
  std::u16string s = text.Std();
  bool any = false;
  for (char16_t c : s) any = any || telling(c);
  if (!any) return text;
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // A candidate: a run that starts with a sign or a digit and holds only
    // digits, marks, an exponent and its sign.
    const bool starts = isDigit(s[i]) || ((s[i] == u'-' || s[i] == u'+') && i + 1 < s.size() && isDigit(s[i + 1]));
    const bool boundary = i == 0 || !(isDigit(s[i - 1]) || s[i - 1] == u'.' || s[i - 1] == dec || s[i - 1] == sep ||
                                      (s[i - 1] >= u'A' && s[i - 1] <= u'z'));
    if (!starts || !boundary) {
      out += s[i++];
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && (isDigit(s[j]) || s[j] == dec || s[j] == sep || s[j] == u'.' ||
                            ((s[j] == u'e' || s[j] == u'E') && j + 1 < s.size() &&
                             (isDigit(s[j + 1]) || s[j + 1] == u'-' || s[j + 1] == u'+')) ||
                            ((s[j] == u'-' || s[j] == u'+') && (s[j - 1] == u'e' || s[j - 1] == u'E'))))
      ++j;
    // A mark that ends the run ("3," in a list) is no part of the number.
    size_t k = j;
    while (k > i + 1 && !isDigit(s[k - 1])) --k;
    const std::u16string token = s.substr(i, k - i);
    bool tells = false;
    for (char16_t c : token) tells = tells || telling(c);
    std::string narrow;
    std::vector<int> pos;
    double v = 0;
    if (tells && ParseUserNumber(CStr(token), nullptr, v)) {
      Prepare(CStr(token), narrow, pos);
      std::u16string classic(narrow.begin(), narrow.end());
      out += classic;
      for (size_t pad = classic.size(); pad < token.size(); ++pad) out += u' ';
    } else {
      out += token;
    }
    i = k;
  }
  return CStr(std::move(out));
}

bool ParseUserInteger(const CStr& text, int* end, long long& value) {
  std::string narrow;
  std::vector<int> pos;
  Prepare(text, narrow, pos);
  char* stop = nullptr;
  errno = 0;
  const long long v = strtoll_l(narrow.c_str(), &stop, 10, plat::ClassicLocale());
  const size_t consumed = static_cast<size_t>(stop - narrow.c_str());
  if (end) *end = pos[consumed];
  if (consumed != narrow.size() || errno == ERANGE) return false;
  value = v;
  return true;
}

CStr UserPrintf(const char* format, double v) {
  const std::string text = ClassicPrintf(format, v);
  const wchar_t mark = std::use_facet<std::numpunct<wchar_t>>(ProgramLocale()).decimal_point();
  const std::u16string point = plat::WideToUtf16(std::wstring_view(&mark, 1));
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '.') out += point;
    else out += static_cast<char16_t>(static_cast<unsigned char>(c));
  }
  return CStr(std::move(out));
}
