#include "pycnometry/netimport/ExistingResults.h"

#include <gtest/gtest.h>

TEST(ExistingResults, OnlyALeadingDecimalNumberInThirtyTwoBitsIsAStartTime) {
  struct Case {
    const char16_t* text;
    bool read;
    int32_t value;
  } cases[] = {
      {u"1700000000", true, 1700000000}, {u"  42 seconds", true, 42}, {u"+7", true, 7},  {u"-5", true, -5},
      {u"0", true, 0},                   {u"", false, 0},              {u"abc", false, 0}, {u"x12", false, 0},
      {u"2147483648", false, 0},         {u"-2147483649", false, 0},   {u"2147483647", true, 2147483647},
  };
  for (const Case& c : cases) {
    int32_t v = -99;
    EXPECT_EQ(NRestImport::ParseStartTime(CStr(c.text), v), c.read) << CStr(c.text).ToUtf8();
    if (c.read) {
      EXPECT_EQ(v, c.value) << CStr(c.text).ToUtf8();
    }
  }
}
