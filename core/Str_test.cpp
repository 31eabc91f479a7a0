#include "core/Str.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <clocale>
#include <sstream>

#include "core/DataContainer.h"

namespace {

std::string Bytes(const CStr& s) {
  std::ostringstream os(std::ios::binary);
  s.Write(os);
  return os.str();
}

std::string Hex(const std::string& b) {
  std::string r;
  char buf[4];
  for (unsigned char c : b) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    r += buf;
  }
  if (!r.empty()) r.pop_back();
  return r;
}

CStr ReadFrom(const std::string& bytes, std::istringstream** keep = nullptr) {
  std::istringstream is(bytes, std::ios::binary);
  CStr s(u"prev");
  s.Read(is);
  return s;
}

}  // namespace

TEST(Str, StoredFormMatchesTheRecordLayout) {
  EXPECT_EQ(Hex(Bytes(CStr())), "E0 01 00 00 00 00 00");
  EXPECT_EQ(Hex(Bytes(CStr(u"AB"))), "E0 01 00 06 00 00 00 41 00 42 00 00 00");
  EXPECT_EQ(CStr().GetStoredSize(), 7);
  EXPECT_EQ(CStr(u"AB").GetStoredSize(), 13);
  // A character outside the BMP is two code units and stored as a pair.
  CStr clef(u"\U0001D11E");
  EXPECT_EQ(clef.GetLength(), 2);
  EXPECT_EQ(static_cast<int>(Bytes(clef).size()), clef.GetStoredSize());
}

TEST(Str, ReadsBothFormsAndLeavesOtherBytesAlone) {
  EXPECT_EQ(ReadFrom(Bytes(CStr(u"Probe 1"))), CStr(u"Probe 1"));
  EXPECT_TRUE(ReadFrom(Bytes(CStr())).IsEmpty());
  // version field 7 reads like 1
  EXPECT_EQ(ReadFrom(std::string("\xE0\x07\x00\x06\x00\x00\x00" "A\0B\0\0\0", 13)), CStr(u"AB"));
  // legacy narrow record
  {
    std::string legacy("\x68\x57\x76\x05\x03\x00\x00\x00" "abc\0" "Z", 13);
    std::istringstream is(legacy, std::ios::binary);
    CStr s;
    s.Read(is);
    EXPECT_EQ(s, CStr(u"abc"));
    EXPECT_EQ(is.get(), 'Z');
  }
  // neither form: nothing consumed, text kept
  {
    std::istringstream is(std::string("\x01\x02\x03\x04\x05", 5), std::ios::binary);
    CStr s(u"keep");
    s.Read(is);
    EXPECT_EQ(s, CStr(u"keep"));
    EXPECT_EQ(is.tellg(), 0);
  }
  // Windows-1252 bytes of the legacy form
  {
    std::string legacy("\x68\x57\x76\x05\x02\x00\x00\x00" "\xB5\x80\0", 11);
    std::istringstream is(legacy, std::ios::binary);
    CStr s;
    s.Read(is);
    EXPECT_EQ(s, CStr(u"\u00B5\u20AC"));
  }
}

TEST(Str, ATextWithANulIsStoredWholeAndReadsBackToTheNul) {
  // The record holds every code unit of the text, the NUL and what follows
  // it, then the closing zero; readers stop at the first NUL.
  const CStr withNul(std::u16string(u"pores A\0B", 9));
  ASSERT_EQ(withNul.GetLength(), 9);
  EXPECT_EQ(Bytes(withNul), std::string("\xE0\x01\x00\x14\x00\x00\x00"
                                        "p\0o\0r\0e\0s\0 \0A\0\0\0B\0\0\0",
                                        27));
  EXPECT_EQ(withNul.GetStoredSize(), 27);
  const CStr back = ReadFrom(Bytes(withNul));
  EXPECT_EQ(back, CStr(u"pores A"));
  EXPECT_EQ(back.GetLength(), 7);
  // A text that starts with a NUL is not empty: it is stored with its count
  // and reads back empty.
  const CStr leading(std::u16string(u"\0x", 2));
  EXPECT_EQ(Bytes(leading), std::string("\xE0\x01\x00\x06\x00\x00\x00\0\0x\0\0\0", 13));
  EXPECT_EQ(leading.GetStoredSize(), 13);
  EXPECT_EQ(ReadFrom(Bytes(leading)), CStr());
  // The stream goes on after the whole record: the next text reads.
  {
    std::istringstream is(Bytes(withNul) + Bytes(CStr(u"next")), std::ios::binary);
    CStr a, b;
    a.Read(is);
    b.Read(is);
    EXPECT_FALSE(is.fail());
    EXPECT_EQ(b, CStr(u"next"));
  }
  // What older files hold reads as before: up to the NUL.
  EXPECT_EQ(ReadFrom(std::string("\xE0\x01\x00\x08\x00\x00\x00" "A\0\0\0Z\0\0\0", 15)), CStr(u"A"));
  // The fixed narrow field: text, then zeros, never the bytes after a NUL.
  std::ostringstream os(std::ios::binary);
  withNul.WriteAnsiFixed(os, 12);
  EXPECT_EQ(os.str(), std::string("pores A\0\0\0\0\0", 12));
}

TEST(Str, DamagedCountsFailWithoutAllocating) {
  // A byte count of 4 GB with 4 bytes behind it, and a legacy length likewise.
  for (std::string bad : {std::string("\xE0\x01\x00\xFF\xFF\xFF\xFF" "A\0B\0", 11),
                          std::string("\x68\x57\x76\x05\xF0\xFF\xFF\x7F" "ab", 10)}) {
    std::istringstream is(bad, std::ios::binary);
    CStr s(u"old");
    s.Read(is);
    EXPECT_TRUE(is.fail());
    EXPECT_EQ(s, CStr(u"old"));
  }
  // short read inside the text: the stream fails
  std::istringstream is(std::string("\xE0\x01\x00\x06\x00\x00\x00" "A\0", 9), std::ios::binary);
  CStr s;
  s.Read(is);
  EXPECT_TRUE(is.fail());
}

TEST(Str, ComparisonUsesCollation) {
  EXPECT_NE(CStr(u"abc"), CStr(u"ABC"));
  EXPECT_EQ(CStr(u"abc").CollateNoCase(CStr(u"ABC")), 0);
  const char16_t* null16 = nullptr;
  EXPECT_FALSE(CStr(u"") == null16);
  EXPECT_TRUE(CStr(u"") != null16);
  EXPECT_EQ(CStr(u"x").Collate(null16), -1);
  EXPECT_EQ(CStr(u"").CollateNoCase(null16), 0);
  EXPECT_TRUE(CStr(u"a") < CStr(u"b"));
  EXPECT_TRUE(CStr(L"wide") == u"wide");
}

TEST(Str, CollationFollowsTheUserLocale) {
  if (!std::setlocale(LC_ALL, "en_US.UTF-8") && !std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP();
  bool en = std::string(std::setlocale(LC_ALL, nullptr)).rfind("en_US", 0) == 0;
  if (en) {
    // dictionary order, not code units: "a" < "B" < "c"
    EXPECT_TRUE(CStr(u"a") < CStr(u"B"));
    EXPECT_TRUE(CStr(u"B") < CStr(u"c"));
  }
  EXPECT_EQ(CStr(u"\u00C4rger").CollateNoCase(CStr(u"\u00E4RGER")), 0);
  std::setlocale(LC_ALL, "C");
}

TEST(Str, EditingOperations) {
  CStr s(u"x \r\n\r\n");
  s.TrimRightNewlines();
  EXPECT_EQ(s, CStr(u"x "));
  CStr t(u"x\t");
  t.TrimRightNewlines();
  EXPECT_EQ(t, CStr(u"x\t"));

  CStr r(u"aXa");
  EXPECT_EQ(r.Replace(CStr(u"a"), CStr(u"b"), 1), 2);
  EXPECT_EQ(r, CStr(u"aXb"));
  CStr r0(u"aXa");
  EXPECT_EQ(r0.Replace(CStr(u"a"), CStr(u"b"), 0), 2);
  EXPECT_EQ(r0, CStr(u"bXb"));
  CStr none(u"abc");
  EXPECT_EQ(none.Replace(CStr(u"z"), CStr(u"y")), -1);

  CStr slashes(u"a////b");
  slashes.ReplaceAll(CStr(u"//"), CStr(u"/"));
  EXPECT_EQ(slashes, CStr(u"a/b"));
  // A replacement that contains its pattern stops after one pass.
  CStr grow(u"a.b");
  EXPECT_EQ(grow.ReplaceAll(CStr(u"."), CStr(u"..")), 1);
  EXPECT_EQ(grow, CStr(u"a..b"));
  CStr same(u"aaa");
  EXPECT_EQ(same.ReplaceAll(u'a', u'a'), 3);
  // A replacement that rebuilds its pattern with the text around it stops
  // too: a longer one after its first pass, one of the same length once
  // the text is stable or after as many passes as it has characters.
  CStr rebuilt(u"aab");
  EXPECT_GE(rebuilt.ReplaceAll(CStr(u"ab"), CStr(u"bbaa")), 0);
  EXPECT_EQ(rebuilt, CStr(u"abbaa"));
  CStr swapped(u"aab");
  swapped.ReplaceAll(CStr(u"ab"), CStr(u"ba"));
  EXPECT_EQ(swapped, CStr(u"baa"));
  CStr cycle(u"ab");
  cycle.ReplaceAll(CStr(u"ab"), CStr(u"ba"));
  EXPECT_EQ(cycle, CStr(u"ba"));

  CStr rem(u"aabb");
  rem.RemoveAll(CStr(u"ab"));  // removing "ab" creates another "ab"
  EXPECT_TRUE(rem.IsEmpty());
  CStr rf(u"one two two");
  EXPECT_EQ(rf.RemoveFirst(CStr(u"two"), 0), 8);
  EXPECT_EQ(rf.RemoveFirst(CStr(u"zzz"), 0), 0);

  CStr sep;
  sep.AppendWithSeparator(CStr(), CStr(u", "));
  EXPECT_TRUE(sep.IsEmpty());
  sep.AppendWithSeparator(CStr(u"a"), CStr(u", "));
  sep.AppendWithSeparator(CStr(u"b"), CStr(u", "));
  EXPECT_EQ(sep, CStr(u"a, b"));

  CStr g(u"ab");
  EXPECT_EQ(g.GetAt(-1), 0);
  EXPECT_EQ(g.GetAt(2), 0);
  EXPECT_EQ(g.ReverseFind(u'a', 1), -1);
  EXPECT_EQ(g.FindLast(CStr(u"b"), 0), 1);
  EXPECT_EQ(g.FindLast(CStr(u"b"), 2), -1);
  EXPECT_EQ(g.Insert(1, u"--"), 4);
  EXPECT_EQ(g.Insert(0, static_cast<const char16_t*>(nullptr)), -1);
  EXPECT_EQ(g.Mid(1, 2), CStr(u"--"));
  EXPECT_EQ(g.Right(1), CStr(u"b"));
  EXPECT_TRUE(CStr(u" \t ").IsBlank());
  EXPECT_EQ(CStr(u"  a b  ").Trim(), CStr(u"a b"));
  EXPECT_EQ(CStr(u"mmHg").MakeUpper(), CStr(u"MMHG"));
}

TEST(Str, AnsiFieldsAndFormats) {
  auto fixed = [](const CStr& s, int len) {
    std::ostringstream os(std::ios::binary);
    s.WriteAnsiFixed(os, len);
    return Hex(os.str());
  };
  EXPECT_EQ(fixed(CStr(u"abc"), 8), "61 62 63 00 00 00 00 00");
  EXPECT_EQ(fixed(CStr(u"abc"), 2), "61 62");
  EXPECT_EQ(fixed(CStr(u"abc"), 0), "");

  char buf[3];
  EXPECT_EQ(CStr(u"abcdef").CopyToAnsi(buf, 3), 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_STREQ(CStr(u"\u20AC5").GetAnsi(), "\x80" "5");

  // Boost.Format: a pattern that wants more arguments than it got gives "".
  EXPECT_EQ(CStr(boost::wformat(L"%1% of %2%") % 3 % CStr(u"five")), CStr(u"3 of five"));
  EXPECT_TRUE(CStr(boost::wformat(L"%1% %2%") % 1).IsEmpty());
  CStr keep(u"keep");
  keep = boost::wformat(L"%1% %2%") % 1;
  EXPECT_EQ(keep, CStr(u"keep"));
  keep += boost::wformat(L"%1% %2%") % 1;
  EXPECT_EQ(keep, CStr(u"keep"));
}

TEST(Str, StringTableIds) {
  EXPECT_EQ(CStr(10348u), CStr(u"Yes"));
  EXPECT_TRUE(CStr(4000000000u).IsEmpty());
  CStr s(u"kept");
  s.LoadString(4000000000u);
  EXPECT_EQ(s, CStr(u"kept"));
}

TEST(Str, SerializeThroughTheDirectionObject) {
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  CStr a(u"Sample 42"), b;
  SStreamRef w(static_cast<std::ostream*>(&ss));
  Serialize(w, a);
  SStreamRef r(static_cast<std::istream*>(&ss));
  Serialize(r, b);
  EXPECT_EQ(a, b);
  // a failed stream moves nothing
  SStreamRef r2(static_cast<std::istream*>(&ss));
  r2.SetFail();
  CStr c(u"c");
  Serialize(r2, c);
  EXPECT_EQ(c, CStr(u"c"));
}
