// CFmtNum: the numeric-format descriptor of one quantity type. It joins the
// quantity's unit with the format of edit fields and the format of display
// text, and the quantity's minimum, maximum and default (internal units).
// Values go in and come out in internal units; text is written and read in
// the user's display unit and with the program locale.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/Str.h"
#include "core/Units.h"

// One number format.
struct SNumFormatSpec {
  int32_t width = 0;     // minimum field width; padded on the left, never cut
  int32_t decimals = 0;  // digits after the point (fixed or scientific)
  int32_t notation = 0;  // 0 fixed, 1 scientific, 2 automatic; other: general
  double fixedUpper = 0;  // automatic: magnitudes at or above are scientific
  double fixedLower = 0;  // automatic: magnitudes at or below are scientific
  int32_t sciDecimals = 0;  // automatic: decimals when written scientific
};

// Applies a spec to a wide stream: float format, precision, width of the next item.
std::wostream& operator<<(std::wostream& os, const SNumFormatSpec& spec);

class CFmtNum {
 public:
  CFmtNum(double minimum, double maximum, double defaultValue, SNumFormatSpec editSpec,
          SNumFormatSpec displaySpec, CUnits units);
  CFmtNum(CUnits units, SNumFormatSpec editSpec, SNumFormatSpec displaySpec);

  CStr FormatField(double internal) const;  // edit-field text
  CStr Format(double internal) const;       // display text
  // Reads a typed number in display units; false (output untouched) unless the
  // whole text converts. end receives the position where reading stopped.
  bool ParseText(const CStr& text, int* end, double& internal) const;
  // A whole number in [lo, hi] (display units), as the integer quantities read it.
  bool ParseInteger(const CStr& text, int* end, long long lo, long long hi, double& internal) const;
  // The value as the edit field shows it, read back, in display units.
  double RoundToDisplay(double internal) const;
  // Range check at display precision.
  bool IsInRange(double internal) const;
  SNumFormatSpec AdjustForUnits(SNumFormatSpec spec) const;
  static SNumFormatSpec ResolveNotation(SNumFormatSpec spec, double displayed);

  CUnits units;
  SNumFormatSpec editSpec;
  SNumFormatSpec displaySpec;
  double minimum = 0;
  double maximum = 0;
  double defaultValue = 0;

 private:
  CStr Write(double internal, SNumFormatSpec spec, bool widenForSign) const;
};

// The input filter of edit fields: whether ch may be typed into a field of
// the kinds in flags (0x1 text, 0x2 signed, 0x4 unsigned, 0x8 decimal,
// 0x80 exponent, 0x10 hex, 0x20 printable, 0x40 printable without braces,
// 0x100 file name, 0x200 file pattern, 0x400 name).
bool IsCharAllowed(char16_t ch, unsigned flags);
