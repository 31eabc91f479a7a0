#include "core/UserNumber.h"

#include <cerrno>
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

// The typed text in the form the C conversions read: the program locale's
// digit grouping removed and its decimal separator made a point. Characters
// that cannot belong to a number there become a byte that stops conversion.
// pos maps each byte (and the terminator) back to its index in the text.
void Prepare(const CStr& text, std::string& narrow, std::vector<int>& pos) {
  const auto& np = std::use_facet<std::numpunct<wchar_t>>(ProgramLocale());
  const wchar_t dec = np.decimal_point();
  const wchar_t sep = np.thousands_sep();
  const bool grouped = !np.grouping().empty() && sep != dec;
  const char16_t* s = text.GetString();
  const int n = text.GetLength();
  narrow.clear();
  pos.clear();
  for (int i = 0; i < n; ++i) {
    wchar_t c = s[i];
    if (grouped && c == sep) continue;
    char b;
    if (c == dec)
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
