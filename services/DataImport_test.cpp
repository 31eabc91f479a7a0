#include "services/DataImport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "services/testing/Utf16Bytes.h"

using namespace NDataImport;
using zadtest::Utf16Bytes;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream is(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
}

// Runs body in the locale the tests start in and again under a German one
// (comma as decimal mark, point as grouping), in both the C library and the
// C++ global locale; both are restored afterwards.
void InEachLocale(const std::function<void()>& body) {
  {
    SCOPED_TRACE("starting locale");
    body();
  }
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const std::locale savedCpp;
  std::locale german;
  try {
    german = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  std::locale::global(german);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(*std::localeconv()->decimal_point, ',');
  {
    SCOPED_TRACE("de_DE.UTF-8");
    body();
  }
  std::locale::global(savedCpp);
  std::setlocale(LC_ALL, savedC.c_str());
}

std::string Copy(std::string_view in, int32_t encoding, bool* ok = nullptr) {
  std::istringstream is{std::string(in)};
  std::ostringstream os;
  bool r = CopyWithCrLf(os, is, encoding);
  if (ok) *ok = r;
  return os.str();
}

}  // namespace

TEST(CopyWithCrLf, MakesEveryLineEndCrLfIn8BitText) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\rb\nc\r", "a\r\nb\r\nc\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"\n\r", "\r\n\r\n"},
      {"\r\r\n\n", "\r\n\r\n\r\n"},
      {"no line end", "no line end"},
      {"", ""},
      {"\xC2\xB0" "C\n\x80\n", "\xC2\xB0" "C\r\n\x80\r\n"},
  };
  for (int32_t code : {kEncodingAnsi, kEncodingUtf8})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.in);
      bool ok = false;
      EXPECT_EQ(Copy(c.in, code, &ok), c.out);
      EXPECT_TRUE(ok);
    }
}

TEST(CopyWithCrLf, WorksOnUnitsOfUtf16) {
  // Only units with a zero high byte are line ends: 0x0A0D and 0x0D0A are text.
  EXPECT_EQ(Copy(Utf16Bytes(u"a\rb\nc\r"), kEncodingUtf16Le), Utf16Bytes(u"a\r\nb\r\nc\r\n"));
  EXPECT_EQ(Copy(Utf16Bytes(u"\r\n\u0A0D\u0D0A"), kEncodingUtf16Le), Utf16Bytes(u"\r\n\u0A0D\u0D0A"));
  EXPECT_EQ(Copy(Utf16Bytes(u"x\n") + "y", kEncodingUtf16Le), Utf16Bytes(u"x\r\n"));  // odd byte dropped
  // Byte-wise the same input would get false line ends.
  EXPECT_NE(Copy(Utf16Bytes(u"\u0D0A"), kEncodingUtf8), Utf16Bytes(u"\u0D0A"));
}

TEST(CopyWithCrLf, OtherEncodingsCopyNothing) {
  for (int32_t code : {int32_t{kEncodingUtf16Be}, 4, int32_t{kEncodingUtf32Be}, int32_t{kEncodingNotText}, int32_t{kEncodingNone}, -1}) {
    bool ok = true;
    EXPECT_EQ(Copy("a\nb", code, &ok), "");
    EXPECT_FALSE(ok);
  }
}

// CR LF pairs that straddle the reading blocks of a large file stay one line end.
TEST(CopyWithCrLf, FileWithLineEndsAcrossBlocks) {
  plat::testing::TempDir dir;
  for (int32_t code : {kEncodingUtf8, kEncodingUtf16Le}) {
    SCOPED_TRACE(code);
    std::string in, expected;
    for (int i = 0; i < 12000; ++i) {
      // Lines of varying length put each kind of line end at every offset.
      std::string line(static_cast<size_t>(i % 23), 'v');
      const char* ends[] = {"\r\n", "\n", "\r"};
      std::string unit8 = line + ends[i % 3], fixed = line + "\r\n";
      if (code == kEncodingUtf8) {
        in += unit8;
        expected += fixed;
      } else {
        in += Utf16Bytes(std::u16string(unit8.begin(), unit8.end()));
        expected += Utf16Bytes(std::u16string(fixed.begin(), fixed.end()));
      }
    }
    ASSERT_GT(in.size(), 2u << 16);
    {
      std::ofstream os(dir.File("in.txt"), std::ios::binary);
      os << in;
    }
    std::ifstream is(dir.File("in.txt"), std::ios::binary);
    {
      std::ofstream os(dir.File("out.txt"), std::ios::binary);
      ASSERT_TRUE(CopyWithCrLf(os, is, code));
    }
    EXPECT_EQ(Slurp(dir.File("out.txt")), expected);
  }
}

TEST(TextBytesToString, DecodesTheThreeEncodings) {
  const struct {
    const char* name;
    std::string bytes;
    int32_t encoding;
    bool ok;
    std::u16string text;
  } cases[] = {
      {"ANSI 0x80-0x9F", "\x80\x81\x8A\x96\x9F", kEncodingAnsi, true, u"\u20AC\u0081\u0160\u2013\u0178"},
      {"ANSI Latin-1", "25 \xB0" "C \xB5m", kEncodingAnsi, true, u"25 \u00B0C \u00B5m"},
      {"ANSI empty", "", kEncodingAnsi, true, u""},
      {"UTF-8", "\xC2\xB5m\xC2\xB3 \xE2\x82\xAC \xF0\x9F\x98\x80", kEncodingUtf8, true, u"\u00B5m\u00B3 \u20AC \U0001F600"},
      {"UTF-8 invalid byte", "a\xB0" "b", kEncodingUtf8, true, u"a\uFFFDb"},
      {"UTF-8 empty", "", kEncodingUtf8, false, u"untouched"},
      {"UTF-16 LE", Utf16Bytes(u"a\u00B5\U0001F600"), kEncodingUtf16Le, true, u"a\u00B5\U0001F600"},
      {"UTF-16 LE odd length", Utf16Bytes(u"ab") + "c", kEncodingUtf16Le, true, u"ab"},
      {"UTF-16 LE one byte", "c", kEncodingUtf16Le, true, u""},
      {"UTF-16 BE", std::string("\0a", 2), kEncodingUtf16Be, false, u"untouched"},
      {"UTF-32", "abcd", kEncodingUtf32Be, false, u"untouched"},
      {"not text", "abcd", kEncodingNotText, false, u"untouched"},
      {"nothing", "abcd", kEncodingNone, false, u"untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStr text(u"untouched");
    EXPECT_EQ(TextBytesToString(text, c.bytes, c.encoding), c.ok);
    EXPECT_EQ(std::u16string(text.GetString(), text.GetLength()), c.text);
  }
  EXPECT_EQ(Utf16BytesToText(std::string("\x00\xB5\x00", 3), true), u"\u00B5");
}

TEST(FindInStream, FindsWordsAsTheImportersLookForThem) {
  const struct {
    const char* name;
    std::string stream, text;
    int64_t start, found;
  } cases[] = {
      {"lower case finds capital", "Sample Weight: 1.5", "weight", -1, 13},
      {"lower case finds all capitals", "SAMPLE WEIGHT: 1.5", "weight", -1, 13},
      {"lower case finds lower case", "sample weight", "weight", -1, 13},
      {"capital first letter needs a capital", "sample weight", "Weight", -1, -1},
      {"capital first letter, rest in any case", "WEIGHT", "Weight", -1, 6},
      {"first of two", "weight weight", "weight", -1, 6},
      {"start passes the first", "weight weight", "weight", 1, 13},
      {"start right at the second", "weight weight", "weight", 7, 13},
      {"candidate inside a failed candidate", "wweightt", "weight", -1, 7},
      {"cut off by the end", "sample weig", "weight", -1, -1},
      {"text at the very start", "Weight", "weight", -1, 6},
      {"one-byte text", "x=1", "=", -1, 2},
      {"digit first", "P0 760 mmHg", "760", -1, 6},
      {"not a letter: no case pair", "@@ [x]", "{x}", -1, -1},
      {"empty stream", "", "weight", -1, -1},
      {"empty text", "weight", "", -1, -1},
      {"start below -1", "weight", "weight", -2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream is(c.stream);
    EXPECT_EQ(FindInStream(is, c.text, c.start), c.found);
    EXPECT_TRUE(is.good());
    if (c.found >= 0) {
      EXPECT_EQ(static_cast<int64_t>(is.tellg()), c.found);
    }
  }
}

TEST(FindInStream, GoesOnFromWhereItStoppedAndBoundsTheText) {
  std::istringstream is("Mass 1\nMass 2\nmass 3\n");
  EXPECT_EQ(FindInStream(is, "mass"), 4);
  EXPECT_EQ(FindInStream(is, "mass"), 11);
  EXPECT_EQ(FindInStream(is, "mass"), 18);
  EXPECT_EQ(FindInStream(is, "mass"), -1);
  // After a miss the stream is usable again.
  EXPECT_EQ(FindInStream(is, "mass", 0), 4);

  // Bytes above 0x7F compare as they are, whatever the locale folds.
  std::istringstream latin("GR\xD6\xDF" "E gr\xF6\xDF" "e");
  EXPECT_EQ(FindInStream(latin, "gr\xF6\xDF" "e"), 11);

  std::string longest(kMaxFindText, 'q');
  std::istringstream big("x" + longest + "y");
  EXPECT_EQ(FindInStream(big, longest), static_cast<int64_t>(kMaxFindText) + 1);
  std::istringstream tooLong("x" + longest + "q");
  EXPECT_EQ(FindInStream(tooLong, longest + "q"), -1);
}

TEST(FindInStream, InAFile) {
  plat::testing::TempDir dir;
  {
    std::ofstream os(dir.File("data.txt"), std::ios::binary);
    os << std::string(100000, '.') << "\r\nSample WEIGHT (g)\t0.1234\r\n";
  }
  std::ifstream is(dir.File("data.txt"), std::ios::binary);
  int64_t at = FindInStream(is, "weight (g)");
  EXPECT_EQ(at, 100000 + 2 + 17);
  double w = 0;
  std::string rest;
  std::getline(is, rest);
  EXPECT_TRUE(ParseNumber(rest, w));
  EXPECT_DOUBLE_EQ(w, 0.1234);
}

TEST(ParseNumber, ReadsTheClassicFormOnly) {
  const double keep = -999;
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1", true, 1},
      {"-2.5", true, -2.5},
      {"+3", true, 3},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1e3", true, 1000},
      {"1E-3", true, 0.001},
      {"-1.5e+2", true, -150},
      {"  \r7", true, 7},            // leading white space
      {"2.5kg", true, 2.5},          // characters after the number are ignored
      {"1,5", true, 1},              // the comma is no decimal mark
      {"1.234,5", true, 1.234},      // nor is the point a grouping
      {"1.2.3", true, 1.2},
      {"1e5e3", true, 1e5},
      {"0x1A", true, 0},             // hexadecimal is not read
      {"-0", true, -0.0},
      {"1e-400", true, 0},           // too small for a double
      {"0.1000000000000000055511151231257827", true, 0.1},
      {"", false, keep},
      {"-", false, keep},
      {".", false, keep},
      {"+.e1", false, keep},
      {"e5", false, keep},
      {"1e", false, keep},           // an exponent mark without digits
      {"1e+", false, keep},
      {"2.5E-x", false, keep},
      {"--1", false, keep},
      {"+-1", false, keep},
      {"abc", false, keep},
      {"inf", false, keep},
      {"nan", false, keep},
      {"1e400", false, keep},        // too large for a double
      {"-1e400", false, keep},
  };
  InEachLocale([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      double v = keep;
      EXPECT_EQ(ParseNumber(c.text, v), c.ok);
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(std::signbit(v), std::signbit(c.value));
    }
  });
  double v = 0;
  ASSERT_TRUE(ParseNumber("4.9406564584124654e-324", v));
  EXPECT_EQ(v, std::numeric_limits<double>::denorm_min());
  ASSERT_TRUE(ParseNumber(std::string_view("12", 1), v));  // the view's end ends the number
  EXPECT_EQ(v, 1);
}

TEST(ParseNumberPair, FirstTwoPiecesAsNumbers) {
  const struct {
    const char* text;
    bool ok;
    double x, y;
  } cases[] = {
      {"1,2", true, 1, 2},
      {"1 2", true, 1, 2},
      {"1\t2", true, 1, 2},
      {"1\n2", true, 1, 2},
      {"  , 0.5 ,, -3e-1  9", true, 0.5, -0.3},
      {"1 2\r", true, 1, 2},
      {"1.5mm 2.5g", true, 1.5, 2.5},
      {"1;2", false, 0, 0},
      {"1", false, 0, 0},
      {"x 2", false, 0, 0},
      {"1 y", false, 0, 0},
      {"1 1e", false, 0, 0},
      {"", false, 0, 0},
  };
  InEachLocale([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      double x = 0, y = 0;
      EXPECT_EQ(ParseNumberPair(c.text, x, y), c.ok);
      EXPECT_EQ(x, c.x);  // untouched on failure, even when the first piece read
      EXPECT_EQ(y, c.y);
    }
  });
}

TEST(ReadNumberPairs, TakesLinesThatStartWithTwoNumbers) {
  InEachLocale([] {
    std::istringstream is("1,2\nx y\n3\t4\r\n5\n-1.5e1 2.25 comment\n\n0.1,0.2");
    std::vector<double> x, y;
    EXPECT_TRUE(ReadNumberPairs(is, x, y, 10));
    EXPECT_EQ(x, (std::vector<double>{1, 3, -15, 0.1}));
    EXPECT_EQ(y, (std::vector<double>{2, 4, 2.25, 0.2}));
    EXPECT_FALSE(is.good());
  });
}

TEST(ReadNumberPairs, StopsAtTheMaximumAndAppends) {
  std::istringstream is("1 1\n2 2\n3 3\n4 4\n");
  std::vector<double> x{0}, y{0};
  EXPECT_TRUE(ReadNumberPairs(is, x, y, 2));
  EXPECT_EQ(x, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(static_cast<int64_t>(is.tellg()), 8);  // the next pair is still to read
  EXPECT_TRUE(ReadNumberPairs(is, x, y, 0));
  EXPECT_EQ(x.size(), 3u);
  EXPECT_TRUE(ReadNumberPairs(is, x, y, 100));
  EXPECT_EQ(x, (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(y, (std::vector<double>{0, 1, 2, 3, 4}));
}

// Blocks of data sets: reading one block stops at the next block's title, and
// the stream returns to just after the last pair so that the title is read again.
TEST(ReadNumberPairs, EndPositionReturnsToTheLastPair) {
  const std::string text = "1 10\n2 20\n(set 2)\nmm g\n5 50\n";
  const int64_t title = static_cast<int64_t>(text.find('('));
  std::istringstream is(text);
  std::vector<double> x, y;
  EXPECT_TRUE(ReadNumberPairs(is, x, y, 100, title));
  EXPECT_EQ(x, (std::vector<double>{1, 2}));
  EXPECT_EQ(static_cast<int64_t>(is.tellg()), title);
  EXPECT_EQ(FindInStream(is, "(set"), title + 4);

  // A pair on the line that reaches past the end position is still taken.
  std::istringstream is2(text);
  x.clear();
  y.clear();
  EXPECT_TRUE(ReadNumberPairs(is2, x, y, 100, 6));
  EXPECT_EQ(x, (std::vector<double>{1, 2}));
  EXPECT_EQ(static_cast<int64_t>(is2.tellg()), 10);

  // Nothing read: back to where it started.
  std::istringstream is3("title\n1 2\n");
  x.clear();
  y.clear();
  EXPECT_TRUE(ReadNumberPairs(is3, x, y, 100, 2));
  EXPECT_TRUE(x.empty());
  EXPECT_EQ(static_cast<int64_t>(is3.tellg()), 0);
}

TEST(ReadNumberPairs, InvalidArgumentsAndFinishedStreams) {
  std::vector<double> x, y;
  std::istringstream a("1 2\n");
  EXPECT_FALSE(ReadNumberPairs(a, x, y, 10, -2));
  std::istringstream b("1 2\n");
  b.setstate(std::ios::eofbit);
  EXPECT_TRUE(ReadNumberPairs(b, x, y, 10));
  EXPECT_TRUE(x.empty());
  std::istringstream c("");
  EXPECT_TRUE(ReadNumberPairs(c, x, y, 10));
  EXPECT_TRUE(x.empty());
}

// A line past the length limit does not end the reading: its pair counts when
// both numbers lie within the limit, and the lines after it are read.
TEST(ReadNumberPairs, OverlongLines) {
  const std::string wide = "1 2 " + std::string(2000, '9') + "\n";
  const std::string cut = std::string(kMaxNumberLine - 5, ' ') + "3 45678\n";  // 4567 | 8
  const std::string justFits = std::string(kMaxNumberLine - 3, ' ') + "5 6\n";
  std::istringstream is(wide + cut + justFits + "7 8\n");
  std::vector<double> x, y;
  EXPECT_TRUE(ReadNumberPairs(is, x, y, 100));
  EXPECT_EQ(x, (std::vector<double>{1, 5, 7}));
  EXPECT_EQ(y, (std::vector<double>{2, 6, 8}));
}

TEST(ReadNumberPairs, FileWrittenAndReadBack) {
  plat::testing::TempDir dir;
  std::vector<double> xs, ys;
  {
    std::ofstream os(dir.File("isotherm.txt"), std::ios::binary);
    os << "Relative pressure, Quantity adsorbed (cm3/g STP)\r\n";
    for (int i = 1; i <= 500; ++i) {
      xs.push_back(i / 501.0);
      ys.push_back(std::exp(i * 0.01) * 1e-3);
      char line[80];
      std::snprintf(line, sizeof line, "%.17g,\t%.17g\r\n", xs.back(), ys.back());
      os << line;
    }
  }
  InEachLocale([&] {
    std::ifstream is(dir.File("isotherm.txt"), std::ios::binary);
    std::vector<double> x, y;
    EXPECT_TRUE(ReadNumberPairs(is, x, y, 100000));
    EXPECT_EQ(x, xs);  // every digit written comes back
    EXPECT_EQ(y, ys);
  });
}

namespace {

// Lines a decimal-comma desktop writes, and lines of the forms the readers
// take, which must stay readable.
TEST(IsDecimalCommaLine, TellsDecimalCommaLinesFromCommaSeparatedOnes) {
  const struct {
    const char* line;
    bool decimalComma;
  } kCases[] = {
      {"12,5\t3,2", true},       {"12,5;3,2", true},          {"  0,1\t7\t", true},
      {"-1,5e3; 2,25", true},    {"12,5\t3,2\tnote", true},   {"0,1;;0,2", true},
      {"0.1,2.3", false},        {"1,2", false},              {"3\t4", false},
      {"1.5\t2.5", false},       {"0.5,\t0.25", false},       {"1,2 3,4", false},
      {"x,5\t3,2", false},       {"12,5\tn/a", false},        {"Pressure;Quantity", false},
      {"", false},               {"1,\t2", false},
  };
  for (const auto& k : kCases) EXPECT_EQ(IsDecimalCommaLine(k.line), k.decimalComma) << k.line;
}

// A decimal-comma line ends the reading and is handed back; without the
// request the reading is as before.
TEST(ReadNumberPairs, HandsBackALineWrittenWithTheDecimalComma) {
  InEachLocale([] {
    const std::string text = "0.1,2.3\n0.2 4.5\n12,5\t3,2\n0.3,6.7\n";
    std::istringstream is(text);
    std::vector<double> x, y;
    std::string line = "stale";
    EXPECT_TRUE(ReadNumberPairs(is, x, y, 10, -1, &line));
    EXPECT_EQ(line, "12,5\t3,2");
    std::istringstream plain("0.1,2.3\r\n0.2 4.5\r\n");
    EXPECT_TRUE(ReadNumberPairs(plain, x, y, 10, -1, &line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(x, (std::vector<double>{0.1, 0.2, 0.1, 0.2}));
    // The message names the line and the decimal comma.
    const std::string said = DecimalCommaMessage("12,5\t3,2").ToUtf8();
    EXPECT_NE(said.find("decimal comma"), std::string::npos) << said;
    EXPECT_NE(said.find("12,5 3,2"), std::string::npos) << said;
  });
}

}  // namespace
