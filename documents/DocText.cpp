#include "documents/DocText.h"

#include <boost/format.hpp>

#include "platform/Text.h"

CStr FormatText(const CStr& pattern, std::initializer_list<SDocTextArg> args) {
  try {
    boost::wformat f(pattern.ToWide());
    f.exceptions(boost::io::all_error_bits);
    for (const auto& a : args) {
      if (const CStr* s = std::get_if<CStr>(&a)) f % s->ToWide();
      else f % std::get<int64_t>(a);
    }
    return CStr(plat::WideToUtf16(f.str()));
  } catch (const std::exception&) {
    return pattern;
  }
}

CStr FormatStringId(unsigned id, std::initializer_list<SDocTextArg> args) { return FormatText(CStr(id), args); }
