// Texts of the event log filled from string-table patterns. Internal to the
// event-log sources (Boost.Format stays out of their public header).
#pragma once
#include <boost/format.hpp>

#include "core/Str.h"
#include "platform/Text.h"

namespace NLogText {

// A pattern that does not fit its arguments gives the pattern itself, so a
// faulty text of the resource module still says something.
template <class... A>
CStr Format(const CStr& pattern, const A&... args) {
  try {
    boost::wformat f(pattern.ToWide());
    f.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
    (f % ... % args);
    return CStr(plat::WideToUtf16(f.str()));
  } catch (const std::exception&) {
    return pattern;
  }
}

template <class... A>
CStr FormatId(unsigned id, const A&... args) {
  return Format(CStr(id), args...);
}

}  // namespace NLogText
