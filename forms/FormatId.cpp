#include "forms/FormatId.h"

#include <boost/format.hpp>

CStr FormatPattern(const CStr& pattern, const std::vector<CStr>& args) {
  try {
    boost::wformat f(pattern.ToWide());
    f.exceptions(boost::io::no_error_bits);
    for (const CStr& a : args) f % a.ToWide();
    return CStr(f);
  } catch (const std::exception&) {
    return pattern;
  }
}

CStr FormatStringId(unsigned id, const std::vector<CStr>& args) { return FormatPattern(CStr(id), args); }
