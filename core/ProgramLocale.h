// The program locale: the one locale with which every number shown to the
// user is written and read (decimal separator, digit grouping). Built once
// from the user's default locale; the "C" locale when the system refuses it.
#pragma once
#include <locale>

void MakeUserLocale(std::locale& out);
const std::locale& ProgramLocale();
// Replaces the program locale (start-up with an explicit choice, tests).
void SetProgramLocale(const std::locale& loc);

// For its life the program locale is the classic one (a point, no digit
// grouping): what is written then goes into a file other programs read,
// which keeps one form of numbers whatever the user's locale. UI thread.
class CClassicNumbersScope {
 public:
  CClassicNumbersScope() : saved_(ProgramLocale()) { SetProgramLocale(std::locale::classic()); }
  ~CClassicNumbersScope() { SetProgramLocale(saved_); }
  CClassicNumbersScope(const CClassicNumbersScope&) = delete;
  CClassicNumbersScope& operator=(const CClassicNumbersScope&) = delete;

 private:
  std::locale saved_;
};
