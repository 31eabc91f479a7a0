#include "gasads/reports/AdsParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "tests/RecordBytes.h"

namespace {

std::string Record(AdsParameters& t) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(t.Save(os));
  return os.str();
}

bool Load(const std::string& bytes, AdsParameters& t) {
  std::istringstream is(bytes, std::ios::binary);
  return t.Load(is);
}

void PutDouble(std::string& s, double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  s.append(b, 8);
}

// A row in the older layout: 8 bytes of narrow text, then the two values.
std::string LegacyRow(const char* name8, double v0, double v1) {
  std::string s(name8, 8);
  PutDouble(s, v0);
  PutDouble(s, v1);
  return s;
}

}  // namespace

TEST(AdsParameters, FreshTableIsEightEmptyRowsIn193Bytes) {
  AdsParameters t;
  const std::string bytes = Record(t);
  ASSERT_EQ(bytes.size(), 193u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 1);
  // Each row: marker, the empty name record (0xE0, u16 1, u32 0), two doubles.
  const unsigned char row0[] = {0xE0, 0xE0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data() + 1, row0, sizeof row0), 0);

  t.SetEntry(CStr(u"N2"), 9.53, 0.25);
  t.SetEntry(CStr(u"Ar"), 10.44, 0);
  const std::string filled = Record(t);
  EXPECT_EQ(filled.size(), 193u + 2 * 6);  // "N2"/"Ar": 2 chars and a NUL, UTF-16
  AdsParameters back;
  back.SetEntry(CStr(u"Kr"), 1, 1);  // replaced by the read
  ASSERT_TRUE(Load(filled, back));
  for (size_t i = 0; i < AdsParameters::kRows; ++i) EXPECT_TRUE(back[i].Equals(t[i])) << i;
  EXPECT_EQ(back[0].values[1], 0.25);
}

TEST(AdsParameters, SetEntryMatchesIgnoringCaseAndFillsTheFirstFreeRow) {
  AdsParameters t;
  for (int i = 0; i < 4; ++i) t.SetEntry(CStr(std::to_wstring(i).c_str()), i + 1, 0);
  t.entries[3] = AdsData(CStr(u"N2"), 9.53, 0);
  AdsData& r = t.SetEntry(CStr(u"n2"), 5, 0);
  EXPECT_EQ(&r, &t.entries[3]);
  EXPECT_EQ(t[3].name, CStr(u"n2"));  // the call's spelling is kept
  EXPECT_EQ(t[3].values[0], 5);

  // A cleared row in the middle is filled again before the end.
  t.entries[2].Assign(AdsData::Empty());
  EXPECT_EQ(&t.SetEntry(CStr(u"Kr"), 7, 0), &t.entries[2]);

  // An empty name with a value is not free: skipped, yet found by name "".
  t.entries[4] = AdsData(CStr(), 3, 0);
  EXPECT_EQ(&t.SetEntry(CStr(u"CO2"), 0.461, 0), &t.entries[5]);
  EXPECT_EQ(&t.FindEntry(CStr()), &t.entries[4]);

  EXPECT_EQ(t.IndexOfName(CStr(u"kr")), 2);
  EXPECT_EQ(t.IndexOfName(CStr(u"Xe")), AdsParameters::kNotFound);
  EXPECT_EQ(t.FindEntry(CStr(u"Xe")).values[0], 0.0);
  EXPECT_EQ(&t.FindEntry(CStr(u"Xe")), &AdsData::Empty());
}

TEST(AdsParameters, FullTableStoresNothingAndSaysSo) {
  ResetLogFrontEndForTests();
  AdsParameters t;
  for (int i = 0; i < 8; ++i) t.SetEntry(CStr((u"G" + std::u16string(1, char16_t(u'0' + i))).c_str()), i + 1, 0);
  const std::string before = Record(t);
  EXPECT_FALSE(t.CanSetEntry(CStr(u"Xe")));
  EXPECT_TRUE(t.CanSetEntry(CStr(u"g3")));
  const size_t queued = LogStartupQueue().size();
  AdsData& sink = t.SetEntry(CStr(u"Xe"), 4, 4);
  ASSERT_EQ(LogStartupQueue().size(), queued + 1);
  EXPECT_NE(LogStartupQueue().back().text.Find(CStr(u"Xe")), -1);
  EXPECT_EQ(Record(t), before);
  EXPECT_EQ(t.FindEntry(CStr(u"Xe")).values[0], 0.0);
  // A caller writing into the answer changes neither the table nor the
  // empty row that every lookup relies on.
  sink.values[0] = 99;
  sink.name = CStr(u"junk");
  EXPECT_TRUE(AdsData::Empty().name.IsEmpty());
  EXPECT_EQ(AdsData::Empty().values[0], 0.0);
  EXPECT_EQ(Record(t), before);
  ResetLogFrontEndForTests();
}

TEST(AdsParameters, RowValuesEqualityAndNaN) {
  AdsData r(CStr(u"N2"), 1, 2);
  EXPECT_EQ(&r.Value(3), &r.values[1]);
  EXPECT_EQ(&r.Value(2), &r.values[0]);
  EXPECT_TRUE(r.Equals(AdsData(CStr(u"n2"), 1, 2)));
  EXPECT_FALSE(r.Equals(AdsData(CStr(u"N2"), 1, 2.5)));
  AdsData nan(CStr(), std::numeric_limits<double>::quiet_NaN(), 0);
  EXPECT_FALSE(nan.Equals(nan));
  EXPECT_FALSE(nan.IsFree());
}

TEST(AdsParameters, LegacyRowsReadTheirNameFromEightBytes) {
  std::string rec(1, '\x01');
  rec += LegacyRow("CO2\0\0\0\0\0", 0.461, 0);
  rec += LegacyRow("ABCDEFGH", 1.5, 2.5);  // no NUL: all eight characters
  // Later rows in the current layout.
  AdsParameters fresh;
  const std::string tail = Record(fresh).substr(1 + 2 * 24);
  rec += tail;
  AdsParameters t;
  ASSERT_TRUE(Load(rec, t));
  EXPECT_EQ(t[0].name, CStr(u"CO2"));
  EXPECT_EQ(t[0].values[0], 0.461);
  EXPECT_EQ(t[1].name, CStr(u"ABCDEFGH"));
  EXPECT_EQ(t[1].values[1], 2.5);
  for (size_t i = 2; i < 8; ++i) EXPECT_TRUE(t[i].IsFree()) << i;
}

TEST(AdsParameters, BadVersionsAndShortRecordsLeaveEightEmptyRows) {
  AdsParameters src;
  src.SetEntry(CStr(u"N2"), 9.53, 0);
  const std::string good = Record(src);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 0", std::string(1, '\0') + good.substr(1)},
      {"version 2", std::string(1, '\x02') + good.substr(1)},
      {"cut in row 0", good.substr(0, 10)},
      {"cut in row 7", good.substr(0, good.size() - 3)},
      {"version only", good.substr(0, 1)},
  };
  for (const auto& c : cases) {
    AdsParameters t;
    t.SetEntry(CStr(u"Ar"), 10.44, 0);
    EXPECT_FALSE(Load(c.bytes, t)) << c.what;
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(t[i].IsFree()) << c.what << " row " << i;
  }
}

TEST(AdsParameters, RowLoadResetsOnFailure) {
  AdsData r(CStr(u"N2"), 1, 2);
  std::string bytes("\xE0\xE0\x01\x00\x06\x00\x00\x00N\x00" "2\x00\x00\x00", 14);
  PutDouble(bytes, 3.0);  // the second value is missing
  std::istringstream is(bytes, std::ios::binary);
  EXPECT_FALSE(r.Load(is));
  EXPECT_TRUE(r.IsFree());
}

// The stored table put together from its layout, not by the table's writer:
// version 1, then eight rows of marker 0xE0, the name record and two doubles.
TEST(AdsParameters, AStoredTableOfTheLayoutReadsAndIsWrittenAsItIs) {
  zadtest::CRecordBytes b;
  b.U8(1);
  b.U8(0xE0).Str(u"N2").F64(9.53).F64(0.25);
  b.U8(0xE0).Str(u"Ar").F64(10.44).F64(0);
  for (int i = 2; i < 8; ++i) b.U8(0xE0).Str(u"").F64(0).F64(0);
  AdsParameters t;
  ASSERT_TRUE(Load(b.Get(), t));
  EXPECT_EQ(t[0].name, CStr(u"N2"));
  EXPECT_EQ(t[0].values[0], 9.53);
  EXPECT_EQ(t[0].values[1], 0.25);
  EXPECT_EQ(t[1].name, CStr(u"Ar"));
  EXPECT_EQ(t[1].values[0], 10.44);
  for (size_t i = 2; i < 8; ++i) EXPECT_TRUE(t[i].IsFree()) << i;
  EXPECT_EQ(Record(t), b.Get());
}
