// The program locale: the one locale with which every number shown to the
// user is written and read (decimal separator, digit grouping). Built once
// from the user's default locale; the "C" locale when the system refuses it.
#pragma once
#include <locale>

void MakeUserLocale(std::locale& out);
const std::locale& ProgramLocale();
// Replaces the program locale (start-up with an explicit choice, tests).
void SetProgramLocale(const std::locale& loc);
