#include "documents/DocText.h"

#include "core/FormatText.h"

CStr FormatText(const CStr& pattern, std::initializer_list<SDocTextArg> args) {
  boost::wformat f = FormatFromText(pattern);
  for (const auto& a : args) {
    if (const CStr* s = std::get_if<CStr>(&a)) f % *s;
    else f % std::get<int64_t>(a);
  }
  return CStr(f);
}

CStr FormatStringId(unsigned id, std::initializer_list<SDocTextArg> args) { return FormatText(CStr(id), args); }
