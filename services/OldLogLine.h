// SOldLogLine: one line of the plain text log of older versions, split into
// its stamp "M/D/Y h:m:s[ AM|PM] " and the entry text after it. The stamp may
// stand anywhere in the line; the first place where it reads wins. The text
// ends at the line's first carriage return (or U+2028/U+2029). Lines of any
// length are read in time linear in their length, without recursion.
#pragma once
#include <string>
#include <string_view>

struct SOldLogLine {
  std::u16string month, day, year, hour, minute, second;
  std::u16string mark;  // " AM", " pm"... or empty
  std::u16string text;

  // False when the line holds no stamp.
  bool Parse(std::u16string_view line);
};
