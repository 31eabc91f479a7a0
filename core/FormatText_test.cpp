#include "core/FormatText.h"

#include <gtest/gtest.h>

#include <locale>
#include <stdexcept>

#include "core/ProgramLocale.h"

namespace {

// A message's numbers are shown with the program locale's decimal mark; a
// count in it is not grouped into thousands; a malformed pattern is shown
// as it stands.
TEST(FormatText, NumbersInAMessageFollowTheProgramLocalesMark) {
  const std::locale saved = ProgramLocale();
  SetProgramLocale(std::locale::classic());
  EXPECT_EQ(FormatTextWith(CStr(u"Peaks below %.1f %% of %d points"), 0.5, 12345),
            CStr(u"Peaks below 0.5 % of 12345 points"));
  std::locale german;
  try {
    german = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    SetProgramLocale(saved);
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  SetProgramLocale(german);
  EXPECT_EQ(FormatTextWith(CStr(u"Peaks below %.1f %% of %d points"), 0.5, 12345),
            CStr(u"Peaks below 0,5 % of 12345 points"));
  EXPECT_EQ(FormatTextWith(CStr(u"Log(%s)^%.4g"), std::wstring(L"W/W0"), 2.25), CStr(u"Log(W/W0)^2,25"));
  EXPECT_EQ(FormatTextWith(CStr(u"%1% to %2%"), 1.5, 1234567.0), CStr(u"1,5 to 1,23457e+06"));
  EXPECT_EQ(FormatTextWith(CStr(u"broken %"), 1.5), CStr(u"broken %"));
  SetProgramLocale(saved);
}

// A unit place left empty by a quantity without a unit goes with its
// brackets; a filled one and the rest of the text stay as they are.
TEST(FormatText, AnEmptyUnitPlaceTakesItsBracketsAlong) {
  const struct {
    const char16_t* pattern;
    const char16_t* unit;
    const char16_t* label;
  } cases[] = {
      {u"BET Constant (%1%)", u"", u"BET Constant"},
      {u"BET Constant (%1%)", u"cm\u00B3/g", u"BET Constant (cm\u00B3/g)"},
      {u"(%1%) first", u"", u" first"},
      {u"Slope  (%1%) of the line", u"", u"Slope of the line"},
      {u"Ratio (%1%) (%1%)", u"", u"Ratio"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatUnitLabel(CStr(c.pattern), CStr(c.unit).ToWide()), CStr(c.label)) << CStr(c.pattern).ToUtf8();
  EXPECT_EQ(DropEmptyUnitBrackets(CStr(u"No brackets here")), CStr(u"No brackets here"));
}

}  // namespace
