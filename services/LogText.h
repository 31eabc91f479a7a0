// Texts of the event log filled from string-table patterns. Internal to the
// event-log sources (Boost.Format stays out of their public header).
#pragma once
#include "core/FormatText.h"
#include "core/Str.h"

namespace NLogText {

// A pattern that does not fit its arguments still says what it can.
template <class... A>
CStr Format(const CStr& pattern, const A&... args) {
  return FormatTextWith(pattern, args...);
}

template <class... A>
CStr FormatId(unsigned id, const A&... args) {
  return Format(CStr(id), args...);
}

}  // namespace NLogText
