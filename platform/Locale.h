// Locale services behind CStr: collation, case mapping and white space of the
// C run-time's current locale. The program sets that locale to the user's
// default once at start-up (SetUserLocale); until then it is "C".
#pragma once
#include <locale.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// setlocale(LC_ALL, "") for every category; returns the locale name in effect.
std::string SetUserLocale();
// Sets a named locale (for tests); false when the system does not have it.
bool SetLocaleByName(const char* name);

int Collate(std::u16string_view a, std::u16string_view b);        // <0, 0, >0
int CollateNoCase(std::u16string_view a, std::u16string_view b);
// A hash of the text's collation key ignoring case: texts that CollateNoCase
// calls equal hash alike (different hashes: never equal), so a lookup
// compares only the texts whose hashes agree. Valid while the locale stays.
uint64_t CollateNoCaseHash(std::u16string_view text);
bool IsSpace(char16_t c);
void ToLowerInPlace(std::u16string& s);
void ToUpperInPlace(std::u16string& s);
char16_t ToUpper(char16_t c);

// The strftime pattern of a date in the current locale, with the year in
// four digits: "%x" gives two in many locales ("C", en_GB), and a date that
// outlives its century must not make 2026 and 1926 look alike.
std::string FullYearDatePattern();

// The "C" locale as a handle for the *_l conversions (strtod_l and so on):
// numbers in files and settings read the same whatever the user's locale.
locale_t ClassicLocale();

// The C library's text for an errno value, in the current locale.
std::u16string ErrorText(int errnum);

}  // namespace plat
