// Numbers as the user types and sees them: in the program locale (its
// decimal mark and digit grouping), the one the edit fields of CFmtNum read
// and write. Numbers in files and from peers are read the classic way
// instead (ClassicNumber.h).
#pragma once
#include "core/Str.h"

// A typed number, no unit: false (value untouched) unless the whole text
// converts to a finite number. end receives where reading stopped.
bool ParseUserNumber(const CStr& text, int* end, double& value);
// The text with every number written in the program locale's form that a
// classic reader would misread ("1,0000", "1.234,5" under de_DE; "1,234.5"
// under en_US) rewritten in the classic form ("1.0000", "1234.5"), padded
// with blanks to its length so that columns stay in line; other words,
// dates and numbers already classic are left as they are. For files other
// programs read, where a text was made for the page.
CStr WithClassicNumbers(const CStr& text);
// A typed whole number; false unless the whole text converts and fits.
bool ParseUserInteger(const CStr& text, int* end, long long& value);

// One double written by printf's conversion format ("%.2f", "%8.2e"), with
// the program locale's decimal mark in place of the point: what a page or a
// report table shows in a fixed format rather than a quantity's own.
CStr UserPrintf(const char* format, double v);
