#include "documents/FAttrGroup.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"
#include "documents/FAttrSubset.h"

namespace {

std::string Stored(CFAttrGroup& g) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(g.Write(os));
  return os.str();
}

bool ReadBack(const std::string& bytes, CFAttrGroup& g) {
  std::istringstream is(bytes, std::ios::binary);
  return g.Load(is);
}

// The older narrow layout: 12 (id, length, offset) entries, a 128-byte pool,
// a spare word and the count.
std::string Narrow(const std::vector<std::tuple<uint16_t, std::string>>& rows, uint16_t count, uint16_t badLen = 0) {
  std::ostringstream os(std::ios::binary);
  std::string pool(128, '\0');
  uint16_t at = 0;
  for (size_t i = 0; i < 12; ++i) {
    uint16_t id = 0, len = 0, off = 0;
    if (i < rows.size()) {
      id = std::get<0>(rows[i]);
      const std::string& t = std::get<1>(rows[i]);
      len = static_cast<uint16_t>(t.size());
      off = at;
      pool.replace(at, t.size(), t);
      at = static_cast<uint16_t>(at + t.size());
      if (i == 0 && badLen) len = badLen;
    }
    zad::WriteLE(os, id), zad::WriteLE(os, len), zad::WriteLE(os, off);
  }
  os.write(pool.data(), 128);
  zad::WriteLE<uint16_t>(os, 0);
  zad::WriteLE(os, count);
  return os.str();
}

}  // namespace

TEST(FAttrGroup, ValuesLookupsAndRoundTrip) {
  CFAttrGroup g;
  g.SetValue(0, CStr(u"Zadoravo"));
  g.SetValue(3, CStr(u"5"));
  g.SetValue(0, CStr(u"Zadoravo Chemi"));  // keeps its place
  EXPECT_EQ(g.GetCount(), 2u);
  EXPECT_EQ(g.GetIdAt(0), 0);
  EXPECT_EQ(g.GetValueAt(0), CStr(u"Zadoravo Chemi"));
  EXPECT_EQ(g.GetIdAt(2), 0x7FFF);
  EXPECT_TRUE(g.GetValueAt(2).IsEmpty());
  EXPECT_EQ(g.Find(9), 0xFFFF);
  CFAttrGroup back;
  ASSERT_TRUE(ReadBack(Stored(g), back));
  EXPECT_EQ(back.GetCount(), 2u);
  EXPECT_EQ(back.GetValue(3), CStr(u"5"));
}

TEST(FAttrGroup, DuplicatesKeepTheFirst) {
  CFAttrGroup g;
  g.Table().InsertAt(0, CFAttrDesc(0, CStr(u"A")));
  g.Table().InsertAt(1, CFAttrDesc(3, CStr(u"5")));
  g.Table().InsertAt(2, CFAttrDesc(0, CStr(u"B")));
  CFAttrGroup back;
  ASSERT_TRUE(ReadBack(Stored(g), back));
  ASSERT_EQ(back.GetCount(), 2u);
  EXPECT_EQ(back.GetValueAt(0), CStr(u"A"));
  EXPECT_EQ(back.GetValueAt(1), CStr(u"5"));
}

TEST(FAttrGroup, Matching) {
  CFAttrGroup g;
  g.SetValue(0, CStr(u"Zadoravo"));
  g.SetValue(3, CStr(u"05"));
  EXPECT_TRUE(g.Matches(SFileKind(3, CStr(u"5")), false));
  EXPECT_TRUE(g.Matches(SFileKind(0, CStr()), false));  // empty text matches a present attribute
  EXPECT_FALSE(g.Matches(SFileKind(4, CStr()), false)); // absent never matches
  EXPECT_FALSE(g.Matches(SFileKind(0, CStr(u"zadoravo")), false));
  EXPECT_FALSE(g.HasValue(SFileKind(8, CStr())));
  CFAttrGroup poro;
  poro.SetValue(0, CStr(u"9620"));
  poro.SetValue(3, CStr(u"16"));
  EXPECT_TRUE(poro.Matches(SFileKind(3, CStr(u"256")), false));
  EXPECT_FALSE(poro.Matches(SFileKind(3, CStr(u"16")), false));
  EXPECT_TRUE(g.MatchesNone({}, false));
  EXPECT_TRUE(g.MatchesNone({SFileKind(3, CStr(u"5"))}, true));  // status rows skipped
  EXPECT_FALSE(g.MatchesNone({SFileKind(3, CStr(u"5"))}, false));
}

TEST(FAttrGroup, NarrowLayoutAndItsBounds) {
  CFAttrGroup g;
  ASSERT_TRUE(ReadBack(Narrow({{0, "Zadoravo"}, {2, "Sample"}}, 2), g));
  EXPECT_EQ(g.GetCount(), 2u);
  EXPECT_EQ(g.GetValue(2), CStr(u"Sample"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case bad[] = {
      {"count above 12", Narrow({{0, "A"}}, 13)},
      {"text longer than 127", Narrow({{0, "A"}}, 1, 128)},
      {"text past the pool", Narrow({{0, "A"}}, 1, 127 + 0)},
  };
  for (const auto& c : bad) {
    std::string b = c.bytes;
    if (std::string(c.what) == "text past the pool") b[4] = 100;  // offset 100 + 127 > 128
    CFAttrGroup d;
    EXPECT_FALSE(ReadBack(b, d)) << c.what;
    EXPECT_EQ(d.GetCount(), 0u) << c.what;
  }
}

TEST(FAttrSubset, WideVersionOneLayout) {
  std::ostringstream os(std::ios::binary);
  os.put(1);  // version byte
  const std::u16string texts[] = {u"Sample", u""};
  uint16_t at = 0;
  std::u16string pool(64, u'\0');
  for (int i = 0; i < 12; ++i) {
    uint16_t id = static_cast<uint16_t>(i == 0 ? 2 : i == 1 ? 4 : 0), len = 0, off = 0;
    if (i < 2) {
      len = static_cast<uint16_t>(texts[i].size());
      off = at;
      pool.replace(at, len, texts[i]);
      at = static_cast<uint16_t>(at + len);
    }
    zad::WriteLE(os, id), zad::WriteLE(os, len), zad::WriteLE(os, off);
  }
  for (char16_t c : pool) zad::WriteLE<uint16_t>(os, c);
  CFAttrSubset s;
  std::istringstream is(os.str(), std::ios::binary);
  ASSERT_TRUE(s.Load(is));
  ASSERT_EQ(s.Group().GetCount(), 1u);
  EXPECT_EQ(s.Group().GetValue(2), CStr(u"Sample"));
  // A live entry that reaches outside the pool is refused.
  std::string damaged = os.str();
  damaged[1 + 2] = 70;  // length of entry 0
  CFAttrSubset d;
  std::istringstream is2(damaged, std::ios::binary);
  EXPECT_FALSE(d.Load(is2));
}
