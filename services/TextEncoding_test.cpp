#include "services/TextEncoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/TestSupport.h"
#include "services/testing/Utf16Bytes.h"
#include "services/DataImport.h"

using namespace NDataImport;
using zadtest::Utf16Bytes;

namespace {

struct SCase {
  const char* name;
  std::string bytes;
  int32_t encoding;
  int64_t markLength;
};

}  // namespace

TEST(TextEncoding, TellsEncodingFromTheFirstBytes) {
  std::string all1252;  // every byte 0x80..0x9F, which Windows-1252 prints
  for (int b = 0x80; b <= 0x9F; ++b) all1252.push_back(static_cast<char>(b));
  const SCase cases[] = {
      {"empty", "", kEncodingNone, 0},
      {"one byte", "a", kEncodingNone, 0},
      {"three bytes", "abc", kEncodingNone, 0},
      {"UTF-8 mark alone is too short", "\xEF\xBB\xBF", kEncodingNone, 0},
      {"UTF-8 mark", "\xEF\xBB\xBFx = 1\r\n", kEncodingUtf8, 3},
      {"UTF-16 LE mark", "\xFF\xFE" + Utf16Bytes(u"a b"), kEncodingUtf16Le, 2},
      {"UTF-16 LE mark before 00 00", std::string("\xFF\xFE\0\0", 4), kEncodingUtf16Le, 2},
      {"UTF-16 BE mark", "\xFE\xFF" + Utf16Bytes(u"ab", true), kEncodingUtf16Be, 2},
      {"UTF-32 BE mark", std::string("\0\0\xFE\xFF\0\0\0a", 8), kEncodingUtf32Be, 4},
      {"ASCII with CR LF and tabs", "Pressure\tVolume\r\n1.0\t2.0\r\n", kEncodingUtf8, 0},
      {"DEL counts as text", "abc\x7F", kEncodingUtf8, 0},
      {"UTF-8 non-ASCII", "Temperatur 25 \xC2\xB0" "C, Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", kEncodingUtf8, 0},
      {"Windows-1252 degree and micro", "25 \xB0" "C in \xB5m\r\n", kEncodingAnsi, 0},
      {"Windows-1252 0x80-0x9F", "x " + all1252, kEncodingAnsi, 0},
      {"UTF-8 overlong slash", "ab\xC0\xAF" "cd", kEncodingAnsi, 0},
      {"UTF-8 surrogate", "ab\xED\xA0\x80" "cd", kEncodingAnsi, 0},
      {"UTF-16 LE without mark", Utf16Bytes(u"P/P0 V\r\n"), kEncodingUtf16Le, 0},
      {"UTF-16 LE without mark, odd length", Utf16Bytes(u"a b") + "c", kEncodingUtf16Le, 0},
      {"UTF-16 BE without mark", Utf16Bytes(u"P/P0 V\r\n", true), kEncodingUtf16Be, 0},
      {"UTF-16 BE without mark, odd length", Utf16Bytes(u"a b", true) + "c", kEncodingUtf16Be, 0},
      {"UTF-16 without a space", Utf16Bytes(u"abcdef"), kEncodingNotText, 0},
      {"space at an odd offset", std::string("a \0b", 4), kEncodingNotText, 0},
      {"both space patterns", std::string(" \0\0 ", 4), kEncodingNotText, 0},
      {"control byte in 8-bit text", "ab\x01" "cd", kEncodingNotText, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream is(c.bytes);
    CTextEncoding enc(is);
    EXPECT_EQ(enc.GetEncoding(), c.encoding);
    EXPECT_EQ(enc.GetMarkLength(), c.markLength);
    EXPECT_EQ(enc.GetSize(), static_cast<int64_t>(c.bytes.size()));
    // A mark leaves the stream after the four bytes read; otherwise, short
    // input included, it is back at the start and usable.
    EXPECT_TRUE(is.good());
    EXPECT_EQ(static_cast<int64_t>(is.tellg()), c.markLength > 0 ? 4 : 0);
  }
}

TEST(TextEncoding, ExaminesOnlyTheFirst4000BytesFromThePosition) {
  // The only space of this UTF-16 text lies beyond the examined bytes.
  std::string late = Utf16Bytes(std::u16string(2000, u'a') + u" b");
  std::istringstream a(late);
  EXPECT_EQ(CTextEncoding(a).GetEncoding(), kEncodingNotText);

  // A UTF-8 sequence cut by the limit is still UTF-8; bytes past it are not looked at.
  std::string cut = std::string(3998, 'a') + "\xE2\x82\xAC" + "\xB0";
  std::istringstream b(cut);
  EXPECT_EQ(CTextEncoding(b).GetEncoding(), kEncodingUtf8);

  // Detection starts where the stream stands and measures from there.
  std::string prefixed = std::string("\x01\x02\x03", 3) + "\xFF\xFE" + Utf16Bytes(u"x");
  std::istringstream c(prefixed);
  c.seekg(3);
  CTextEncoding enc(c);
  EXPECT_EQ(enc.GetEncoding(), kEncodingUtf16Le);
  EXPECT_EQ(enc.GetSize(), 4);
  EXPECT_EQ(static_cast<int64_t>(c.tellg()), 7);
}

TEST(TextEncoding, StreamThatIsNotGoodGivesNothingToExamine) {
  std::istringstream is("plain text");
  is.setstate(std::ios::failbit);
  CTextEncoding enc(is);
  EXPECT_EQ(enc.GetEncoding(), kEncodingNone);
  EXPECT_EQ(enc.GetSize(), 0);

  std::ifstream missing("/nonexistent/zadoravo/no-such-file.txt", std::ios::binary);
  EXPECT_EQ(CTextEncoding(missing).GetEncoding(), kEncodingNone);
}

// The way importers use it: detect, skip the mark, turn the rest into text.
TEST(TextEncoding, FilesReadBackAsTheirText) {
  plat::testing::TempDir dir;
  const std::u16string expected = u"Druck \u00B5bar 1,5\r\n";
  struct SFile {
    const char* name;
    std::string bytes;
    int32_t encoding;
  } files[] = {
      {"utf8bom.txt", "\xEF\xBB\xBF" "Druck \xC2\xB5" "bar 1,5\r\n", kEncodingUtf8},
      {"utf8.txt", "Druck \xC2\xB5" "bar 1,5\r\n", kEncodingUtf8},
      {"ansi.txt", "Druck \xB5" "bar 1,5\r\n", kEncodingAnsi},
      {"utf16le.txt", "\xFF\xFE" + Utf16Bytes(expected), kEncodingUtf16Le},
      {"utf16le-nobom.txt", Utf16Bytes(expected), kEncodingUtf16Le},
  };
  for (const SFile& f : files) {
    SCOPED_TRACE(f.name);
    {
      std::ofstream os(dir.File(f.name), std::ios::binary);
      os << f.bytes;
    }
    std::ifstream is(dir.File(f.name), std::ios::binary);
    CTextEncoding enc(is);
    ASSERT_EQ(enc.GetEncoding(), f.encoding);
    is.seekg(enc.GetMarkLength());
    std::string rest((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    EXPECT_EQ(static_cast<int64_t>(rest.size()), enc.GetSize() - enc.GetMarkLength());
    CStr text;
    ASSERT_TRUE(TextBytesToString(text, rest, enc.GetEncoding()));
    EXPECT_EQ(std::u16string(text.GetString(), text.GetLength()), expected);
  }
}
