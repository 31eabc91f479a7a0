#include "core/PressureRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "core/Meta.h"

namespace {

std::string Bytes(std::initializer_list<double> doubles, std::initializer_list<uint16_t> words, uint8_t version) {
  std::string s(1, static_cast<char>(version));
  for (double d : doubles) s.append(reinterpret_cast<const char*>(&d), 8);
  for (uint16_t w : words) s.append(reinterpret_cast<const char*>(&w), 2);
  return s;
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}

}  // namespace

TEST(PressureRange, ContainsAndSetters) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double big = std::numeric_limits<double>::max();
  struct Case {
    CPressureRange range;
    double p;
    bool in;
  } cases[] = {
      {{}, 0, true},
      {{}, 1.0, true},
      {{}, 1.0000001, false},
      {{}, -1e-300, false},
      {{}, nan, false},
      {{0.3, 0.05, 1}, 0.1, true},  // reversed bounds
      {{0.3, 0.05, 1}, 0.05, true},
      {{0.3, 0.05, 1}, 0.3, true},
      {{0.3, 0.05, 1}, 0.31, false},
      {{-big, big, 0}, 1e300, true},  // the unlimited absolute range
      {{-big, big, 0}, nan, false},
      {{nan, 1, 1}, 0.5, false},  // a damaged bound holds nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.range.GetLower() << ".." << c.range.GetUpper() << " p " << c.p);
    EXPECT_EQ(c.range.Contains(c.p), c.in);
  }

  CPressureRange r;
  EXPECT_EQ(r.GetLower(), 0);
  EXPECT_EQ(r.GetUpper(), 1.0);
  EXPECT_EQ(r.IsRelative(), 1);
  EXPECT_FALSE(r.IsAbsolute());
  r.Set(5, 760, 0);
  EXPECT_TRUE(r.IsAbsolute());
  r.SetRelative(3);
  EXPECT_EQ(r.IsRelative(), 3) << "the flag as stored";
  r.SetStoredVersion(1);
  CPressureRange copy;
  copy.Assign(r);
  EXPECT_EQ(copy.GetLower(), 5);
  EXPECT_EQ(copy.GetUpper(), 760);
  EXPECT_EQ(copy.IsRelative(), 3);
  EXPECT_EQ(copy.GetStoredVersion(), 0) << "Assign copies values, not record state";
  r.Reset();
  EXPECT_EQ(r.GetLower(), 0);
  EXPECT_EQ(r.GetUpper(), 1.0);
  EXPECT_EQ(r.IsRelative(), 1);
}

TEST(PressureRange, ChemStatRangeIsAlwaysAbsolute) {
  CChemStatPressureRange r;
  EXPECT_EQ(r.GetLower(), 0);
  EXPECT_EQ(r.GetUpper(), 1000);
  EXPECT_TRUE(r.IsAbsolute());
  r.Set(1, 2, 1);
  EXPECT_EQ(r.GetLower(), 1);
  EXPECT_EQ(r.GetUpper(), 2);
  EXPECT_EQ(r.IsRelative(), 0);
  CPressureRange& base = r;
  base.SetRelative(1);
  EXPECT_EQ(r.IsRelative(), 0);
  base.Reset();
  EXPECT_EQ(r.GetUpper(), 1000);
  EXPECT_TRUE(r.IsAbsolute());
  // A stored relative record read into it stays absolute.
  std::istringstream is(Bytes({0.1, 0.9}, {1}, 2), std::ios::binary);
  ASSERT_TRUE(r.Load(is));
  EXPECT_EQ(r.GetUpper(), 0.9);
  EXPECT_TRUE(r.IsAbsolute());
}

TEST(PressureRange, RecordVersions) {
  // The default range writes version 2 and 18 body bytes.
  CPressureRange def;
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(def.Save(os));
  EXPECT_EQ(Hex(os.str()), "02" "0000000000000000" "000000000000f03f" "0100");
  EXPECT_EQ(GetSerializedSize(def), 19u);

  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    double lower, upper;
    uint16_t relative;
  } cases[] = {
      {"version 2", Bytes({0.05, 760}, {0}, 2), true, 0.05, 760, 0},
      {"version 2, reversed", Bytes({0.3, 0.05}, {1}, 2), true, 0.3, 0.05, 1},
      {"version 1, upper 1.0", Bytes({0.05, 1.0}, {7, 9}, 1), true, 0.05, 1.0, 1},
      {"version 1, upper 760", Bytes({10, 760}, {1, 1}, 1), true, 10, 760, 0},
      {"version 1, upper 1.5", Bytes({0, 1.5}, {0, 0}, 1), true, 0, 1.5, 1},
      {"version 1, upper just above 1.5", Bytes({0, std::nextafter(1.5, 2.0)}, {0, 0}, 1), true, 0,
       std::nextafter(1.5, 2.0), 0},
      // Refused: a bad version byte leaves the range as it was, a bad body
      // (or no record at all) resets it.
      {"version 0", Bytes({0.1, 0.2}, {1}, 0), false, 0.25, 0.75, 1},
      {"version 3", Bytes({0.1, 0.2}, {1}, 3), false, 0.25, 0.75, 1},
      {"short version 2 body", Bytes({0.1, 0.2}, {}, 2), false, 0, 1.0, 1},
      {"version 2 body cut in a double", Bytes({0.1}, {}, 2).substr(0, 6), false, 0, 1.0, 1},
      {"version 1 without its second word", Bytes({0.1, 0.2}, {1}, 1), false, 0, 1.0, 1},
      {"nothing at all", "", false, 0, 1.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPressureRange r(0.25, 0.75, 1);
    std::istringstream is(c.bytes, std::ios::binary);
    EXPECT_EQ(r.Load(is), c.ok);
    EXPECT_EQ(r.GetLower(), c.lower);
    EXPECT_EQ(r.GetUpper(), c.upper);
    EXPECT_EQ(r.IsRelative(), c.relative);
  }

  // A version-1 record is written back as version 2.
  CPressureRange old;
  std::istringstream is(Bytes({10, 760}, {1, 1}, 1), std::ios::binary);
  ASSERT_TRUE(old.Load(is));
  std::ostringstream back(std::ios::binary);
  ASSERT_TRUE(old.Save(back));
  EXPECT_EQ(back.str(), Bytes({10, 760}, {0}, 2));
}

TEST(PressureRange, ReflectionRows) {
  const CStr pressure(3514u);
  ASSERT_FALSE(pressure.IsEmpty()) << "string 3514 is in the resource module";
  for (uint16_t flag : {uint16_t{1}, uint16_t{0}}) {
    CPressureRange r(0.05, 0.3, flag);
    NMeta::SMeta m = NMeta::Walk(r);
    ASSERT_EQ(m.members.size(), 3u);
    EXPECT_EQ(m.members[0].label, pressure + u" (" + CStr(3541u) + u")");
    EXPECT_EQ(m.members[1].label, pressure + u" (" + CStr(3542u) + u")");
    EXPECT_EQ(m.members[2].label, CStr(3543u));
    EXPECT_EQ(m.members[0].value, CStr(u"0.05"));
    EXPECT_EQ(m.members[1].value, CStr(u"0.3"));
    EXPECT_EQ(m.members[2].value, CStr(flag ? u"1" : u"0"));
    EXPECT_EQ(m.members[2].text, CStr(flag ? u"Yes" : u"No"));
  }
  CChemStatPressureRange chem;
  NMeta::SMeta m = NMeta::Walk(chem);
  ASSERT_EQ(m.members.size(), 3u);
  EXPECT_EQ(m.members[1].value, CStr(u"1000"));
  EXPECT_EQ(m.members[2].text, CStr(u"No"));
}
