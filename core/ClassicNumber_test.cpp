// The classic readers and writers under a decimal-comma locale, set as the
// program sets it at start-up (the C library's locale and the program
// locale both the user's), against what the plain C functions do there.
#include "core/ClassicNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

#include "core/ProgramLocale.h"
#include "core/UserNumber.h"

namespace {

// The German locale for the C library and the program while it lives; the
// locales before it afterwards.
class CGermanLocale {
 public:
  CGermanLocale() : program_(ProgramLocale()) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    saved_ = before ? before : "C";
    try {
      SetProgramLocale(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
      return;
    }
    ready_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~CGermanLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    SetProgramLocale(program_);
  }
  bool Ready() const { return ready_; }

 private:
  std::locale program_;
  std::string saved_;
  bool ready_ = false;
};

TEST(ClassicNumber, ReadsAPointWhereTheCLibraryReadsAComma) {
  CGermanLocale german;
  if (!german.Ready()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // What the fault was: the C library follows the user's decimal comma.
  EXPECT_EQ(std::strtod("10.5", nullptr), 10.0);
  const struct {
    const char* text;
    bool reads;
    double value;
    size_t used;
  } cases[] = {
      {"10.5", true, 10.5, 4},       {"  -2.5e-3 um", true, -2.5e-3, 9}, {"0,95", true, 0.0, 1},
      {"+7.", true, 7.0, 3},         {"0x10", true, 16.0, 4},            {"abc", false, 0, 0},
      {"", false, 0, 0},             {"1e", true, 1.0, 1},               {"1.5e+300", true, 1.5e300, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -1;
    size_t used = 99;
    EXPECT_EQ(ReadClassicNumber(c.text, v, &used), c.reads);
    if (!c.reads) {
      EXPECT_EQ(v, -1);
      continue;
    }
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(used, c.used);
    char* end = nullptr;
    EXPECT_EQ(ClassicStrtod(c.text, &end), c.value);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
  }
  // A view is read to its end only, not to the terminator beyond it.
  double v = 0;
  size_t used = 0;
  ASSERT_TRUE(ReadClassicNumber(std::string_view("12.75", 4), v, &used));
  EXPECT_EQ(v, 12.7);
  EXPECT_EQ(used, 4u);
}

TEST(ClassicNumber, WritesAPointWhereTheCLibraryWritesAComma) {
  CGermanLocale german;
  if (!german.Ready()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  char plain[64];
  std::snprintf(plain, sizeof plain, "%.2f", 0.5);
  EXPECT_STREQ(plain, "0,50");
  EXPECT_EQ(ClassicPrintf("%.12f", 0.5), "0.500000000000");
  EXPECT_EQ(ClassicPrintf("%.10g", 1234.5678), "1234.5678");
  EXPECT_EQ(ClassicPrintf("%8.2e", 1.5e-7), "1.50e-07");
  EXPECT_EQ(ClassicPrintf("%f", 1e300).size(), 301u + 7u);  // longer than a small buffer
  // The thread's locale is the user's again afterwards.
  std::snprintf(plain, sizeof plain, "%.1f", 2.5);
  EXPECT_STREQ(plain, "2,5");
}

// The program's streams hold the classic locale (it never sets a global
// C++ locale): they read and write a point under the user's decimal comma.
TEST(ClassicNumber, StreamsKeepThePointUnderADecimalCommaLocale) {
  CGermanLocale german;
  if (!german.Ready()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  std::istringstream in("0.125 3");
  double a = 0;
  int b = 0;
  in >> a >> b;
  EXPECT_EQ(a, 0.125);
  EXPECT_EQ(b, 3);
  std::ostringstream out;
  out << 0.125;
  EXPECT_EQ(out.str(), "0.125");
}

// What the user types and sees: the program locale's comma and grouping.
TEST(ClassicNumber, UserNumbersFollowTheProgramLocale) {
  CGermanLocale german;
  if (!german.Ready()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const struct {
    const char16_t* text;
    bool reads;
    double value;
  } cases[] = {{u"0,1523", true, 0.1523}, {u"1.234,5", true, 1234.5}, {u"-2,5e-3", true, -2.5e-3},
               // The point groups threes of digits there; "0.5" is no grouping.
               {u"0.5", false, 0},        {u"12 g", false, 0},        {u"1e999", false, 0}};
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(ParseUserNumber(CStr(c.text), nullptr, v), c.reads) << CStr(c.text).ToUtf8();
    EXPECT_EQ(v, c.reads ? c.value : -1) << CStr(c.text).ToUtf8();
  }
  EXPECT_EQ(UserPrintf("%.2f", 0.5), CStr(u"0,50"));
  EXPECT_EQ(UserPrintf("%8.2e", 1.5e-7), CStr(u"1,50e-07"));
  SetProgramLocale(std::locale::classic());
  EXPECT_EQ(UserPrintf("%.2f", 0.5), CStr(u"0.50"));
  double v = 0;
  EXPECT_TRUE(ParseUserNumber(CStr(u"0.5"), nullptr, v));
  EXPECT_EQ(v, 0.5);
}

}  // namespace
