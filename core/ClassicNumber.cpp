#include "core/ClassicNumber.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdio>

#include "platform/Locale.h"

double ClassicStrtod(const char* text, char** end) { return strtod_l(text, end, plat::ClassicLocale()); }

bool ReadClassicNumber(std::string_view text, double& value, size_t* used) {
  // A copy with its terminator: a view need not end in one, and strtod reads
  // up to the first character that cannot continue the number.
  const std::string s(text);
  char* stop = nullptr;
  const double v = ClassicStrtod(s.c_str(), &stop);
  if (stop == s.c_str()) return false;
  value = v;
  if (used) *used = static_cast<size_t>(stop - s.c_str());
  return true;
}

std::string ClassicPrintf(const char* format, double v) {
  // The calling thread alone switches to the "C" locale for the conversion;
  // other threads keep theirs.
  const locale_t before = uselocale(plat::ClassicLocale());
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, format, v);
  std::string out;
  if (n >= static_cast<int>(sizeof buffer)) {
    out.resize(static_cast<size_t>(n) + 1);
    n = std::snprintf(out.data(), out.size(), format, v);
  } else if (n >= 0) {
    out.assign(buffer, static_cast<size_t>(n));
  }
  uselocale(before);
  if (n < 0) return std::string();
  out.resize(static_cast<size_t>(n));
  return out;
}
