#include "services/OldLogLine.h"

#include <gtest/gtest.h>

TEST(OldLogLine, StampsAsTheOldLogWroteThem) {
  struct Case {
    std::u16string line;
    bool stamped;
    std::u16string month, year, second, mark, text;
  } cases[] = {
      {u"3/5/19 1:02:03 PM Started\r", true, u"3", u"19", u"03", u" PM", u"Started"},
      {u"12/31/2020 11:59:58 am x y", true, u"12", u"2020", u"58", u" am", u"x y"},
      {u"1/2/2021 7:08:09 plain", true, u"1", u"2021", u"09", u"", u"plain"},
      {u"1/2/2021 7:08:09 PMtext", true, u"1", u"2021", u"09", u"", u"PMtext"},  // no space: text
      {u"1/2/2021 7:08:09 PM", true, u"1", u"2021", u"09", u"", u"PM"},
      {u"1/2/2021 7:08:09 ", true, u"1", u"2021", u"09", u"", u""},
      {u"note 11/2/2021 7:08:09 later", true, u"11", u"2021", u"09", u"", u"later"},
      {u"9/9 1/2/3 4:5:6 t", true, u"1", u"3", u"6", u"", u"t"},  // the first place that reads
      {u"1/2/2021 7:08:09", false},
      {u"1/2/2021 7:08 x", false},
      {u"just text", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    SOldLogLine l;
    ASSERT_EQ(l.Parse(c.line), c.stamped) << std::string(c.line.begin(), c.line.end());
    if (!c.stamped) continue;
    EXPECT_EQ(l.month, c.month);
    EXPECT_EQ(l.year, c.year);
    EXPECT_EQ(l.second, c.second);
    EXPECT_EQ(l.mark, c.mark);
    EXPECT_EQ(l.text, c.text);
  }
}

TEST(OldLogLine, VeryLongLinesAreReadWithoutRecursion) {
  // A regular expression's matcher overflowed the stack on these.
  SOldLogLine l;
  std::u16string text(200000, u'x');
  ASSERT_TRUE(l.Parse(u"1/2/2021 7:08:09 " + text));
  EXPECT_EQ(l.text.size(), text.size());
  std::u16string digits;
  for (int i = 0; i < 50000; ++i) digits += u"1/";
  EXPECT_FALSE(l.Parse(digits));
  EXPECT_FALSE(l.Parse(std::u16string(200000, u'7')));
}
