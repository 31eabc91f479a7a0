#include "core/UserNumber.h"

#include <gtest/gtest.h>

#include <locale>

#include "core/ProgramLocale.h"
#include "core/testing/ScopedProgramLocale.h"

namespace {

using coretest::HasLocale;
using coretest::ScopedProgramLocale;

struct STyped {
  const char* locale;
  const char16_t* text;
  bool ok;
  double value;
  int end;  // where reading stopped, when refused (-1: not checked)
};

// A grouping character is taken only where it groups: threes of digits
// counted from the decimal separator. Anywhere else the text is refused,
// never read with the character dropped (under a German locale "0.35" is
// no 35, "12.5" no 125).
TEST(UserNumber, GroupingCharacterOnlyWhereItGroups) {
  const STyped cases[] = {
      {"de_DE.UTF-8", u"0,35", true, 0.35, -1},
      {"de_DE.UTF-8", u"1.234,5", true, 1234.5, -1},
      {"de_DE.UTF-8", u"1234,5", true, 1234.5, -1},
      {"de_DE.UTF-8", u"-1.234.567,25", true, -1234567.25, -1},
      {"de_DE.UTF-8", u"  12.345", true, 12345, -1},
      {"de_DE.UTF-8", u"1.500", true, 1500, -1},
      {"de_DE.UTF-8", u"1.234e3", true, 1234e3, -1},
      {"de_DE.UTF-8", u"0.35", false, 0, 1},
      {"de_DE.UTF-8", u"0.001", false, 0, 1},
      {"de_DE.UTF-8", u"12.5", false, 0, 2},
      {"de_DE.UTF-8", u"1.5", false, 0, 1},
      {"de_DE.UTF-8", u"0.350", false, 0, 1},   // no grouped number begins with 0
      {"de_DE.UTF-8", u".350", false, 0, 0},
      {"de_DE.UTF-8", u"1234.567", false, 0, 4},  // a leftmost group of four
      {"de_DE.UTF-8", u"1.23.456", false, 0, 1},
      {"de_DE.UTF-8", u"1..234", false, 0, 1},
      {"de_DE.UTF-8", u"1.234.", false, 0, 5},
      {"de_DE.UTF-8", u"1,234.5", false, 0, 5},  // a grouping character among the decimals
      {"de_DE.UTF-8", u"1,5e.3", false, 0, 3},
      {"en_US.UTF-8", u"0.35", true, 0.35, -1},
      {"en_US.UTF-8", u"1,234.5", true, 1234.5, -1},
      {"en_US.UTF-8", u"-12,345,678", true, -12345678, -1},
      {"en_US.UTF-8", u"12,5", false, 0, 2},
      {"en_US.UTF-8", u"0,35", false, 0, 1},
      {"en_US.UTF-8", u"1,2345", false, 0, 1},
      {"en_US.UTF-8", u"1.234,5", false, 0, 5},
      {"C", u"1,234", false, 0, 1},  // "C" does not group
      {"C", u"0.35", true, 0.35, -1},
  };
  for (const STyped& c : cases) {
    if (!HasLocale(c.locale)) continue;
    ScopedProgramLocale loc(c.locale);
    double v = -7;
    int end = -1;
    const bool ok = ParseUserNumber(CStr(c.text), &end, v);
    EXPECT_EQ(c.ok, ok) << c.locale << " '" << CStr(c.text) << "' read as " << v;
    if (ok) {
      EXPECT_DOUBLE_EQ(c.value, v) << c.locale << " '" << CStr(c.text) << "'";
      EXPECT_EQ(CStr(c.text).GetLength(), end);
    } else {
      EXPECT_EQ(-7, v) << "output untouched";
      if (c.end >= 0) {
        EXPECT_EQ(c.end, end) << c.locale << " '" << CStr(c.text) << "'";
      }
    }
  }
}

// Whole numbers (counts, the short and unsigned short quantities) follow
// the same rule.
TEST(UserNumber, WholeNumbersGroupTheSameWay) {
  const struct {
    const char* locale;
    const char16_t* text;
    bool ok;
    long long value;
  } cases[] = {
      {"de_DE.UTF-8", u"32.767", true, 32767}, {"de_DE.UTF-8", u"3.2767", false, 0},
      {"de_DE.UTF-8", u"1.5", false, 0},       {"de_DE.UTF-8", u"-1.000", true, -1000},
      {"en_US.UTF-8", u"65,535", true, 65535}, {"en_US.UTF-8", u"6,5535", false, 0},
      {"en_US.UTF-8", u"15", true, 15},
  };
  for (const auto& c : cases) {
    if (!HasLocale(c.locale)) continue;
    ScopedProgramLocale loc(c.locale);
    long long v = -7;
    EXPECT_EQ(c.ok, ParseUserInteger(CStr(c.text), nullptr, v)) << c.locale << " '" << CStr(c.text) << "'";
    EXPECT_EQ(c.ok ? c.value : -7, v) << c.locale << " '" << CStr(c.text) << "'";
  }
}

}  // namespace
