// Numbers in files, settings, scripts and peers' messages: read and written
// the classic "C" way (a point as the decimal mark, no digit grouping)
// whatever locale the program runs under. The program sets the C library's
// locale to the user's at start-up, so the plain strtod, atof and printf
// would follow the user's decimal comma. Numbers the user types or sees go
// through the program locale instead (FmtNum.h).
#pragma once
#include <string>
#include <string_view>

// strtod in the "C" locale: leading white space, a sign, decimal or
// hexadecimal digits with a point, an exponent, "inf" and "nan". end (when
// given) receives where the reading stopped: text itself when nothing was read.
double ClassicStrtod(const char* text, char** end);

// The number at the start of text read as ClassicStrtod reads it, text
// needing no terminator; used (when given) receives the bytes the number
// took. False, value untouched, when text starts with no number.
bool ReadClassicNumber(std::string_view text, double& value, size_t* used = nullptr);

// One double written by printf's conversion format ("%.12f", "%.10g",
// "%8.2e": one conversion and nothing after it that takes an argument) in
// the "C" locale.
std::string ClassicPrintf(const char* format, double v);
