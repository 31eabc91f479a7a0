// Formatted texts whose format string is a string-table text (or any text):
// FormatFromStringId(3353) % path builds message 3353 with its placeholders
// filled ("%s", "%d", "%1%" ... as Boost.Format reads them). A format whose
// arguments do not match its placeholders never throws: missing arguments
// leave their places empty and extra ones are dropped, so a changed text in
// the resource module cannot end the program. Includes boost/format.hpp:
// keep it out of widely included headers.
#pragma once
#include <boost/format.hpp>

#include "core/Str.h"

boost::wformat FormatFromStringId(unsigned int id);
boost::wformat FormatFromText(const CStr& text);
// A null text gives an empty format.
boost::wformat FormatFromText(const char16_t* text);

// The filled text in one call: FormatTextWith(pattern, a, b) is
// CStr(FormatFromText(pattern) % a % b).
template <class... A>
CStr FormatTextWith(const CStr& pattern, const A&... args) {
  boost::wformat f = FormatFromText(pattern);
  (f % ... % args);
  return CStr(f);
}

// A label whose unit places are filled: a place that a quantity without a
// unit left empty takes its brackets and the blanks before them along, so
// "BET Constant (%1%)" reads "BET Constant", never "BET Constant ()".
CStr DropEmptyUnitBrackets(const CStr& text);

// FormatTextWith for a label with unit places (see DropEmptyUnitBrackets).
template <class... A>
CStr FormatUnitLabel(const CStr& pattern, const A&... args) {
  return DropEmptyUnitBrackets(FormatTextWith(pattern, args...));
}
