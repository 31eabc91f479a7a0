#include "chemi/static/ChemStatPressureTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "tests/GasAdsRecordBytes.h"
#include "tests/RecordBytes.h"

namespace {

using zadtest::CRecordBytes;
using zadtest::SRowBytes;

std::vector<SRowBytes> TableRows(std::vector<uint16_t> ids) {
  SRowBytes a = zadtest::Row(12.5, 0, 3.0, 2);
  SRowBytes b = zadtest::Row(40.0, 0, 7.5, 4);
  b.ids = std::move(ids);
  return {a, b};
}

// The values of a point list as stored: n first values, then n second ones.
std::string PointValues(size_t n, const std::vector<std::pair<double, double>>& set) {
  CRecordBytes b;
  for (int which = 0; which < 2; ++which)
    for (size_t i = 0; i < n; ++i) {
      const double v = i < set.size() ? (which == 0 ? set[i].first : set[i].second) : 0.0;
      b.F64(v);
    }
  return b.Get();
}

// The table's older row layout (stored version 2): a byte before the rows
// and a selection byte after each.
std::string OlderLayoutBody(const std::vector<SRowBytes>& rows, uint16_t mode) {
  CRecordBytes b;
  b.U16(static_cast<uint16_t>(rows.size())).U16(0).Raw(zadtest::PressureRowBytes(SRowBytes())).U8(0);
  for (const SRowBytes& r : rows) b.Raw(zadtest::PressureRowBytes(r)).U8(0);
  return b.U16(mode).Get();
}

std::string Retired() { return CRecordBytes().U8(1).F64(2.0).F64(3.0).U16(4).U16(5).Get(); }

std::string Written(CChemStatPressureTable& t) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(t.Save(os));
  return os.str();
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) h += {digits[c >> 4], digits[c & 15]};
  return h;
}

}  // namespace

// Every stored version read from bytes put together from its layout, and
// written again as version 8, byte for byte: the body, 2000 first and 2000
// second values, the three constants. What a version lacks takes its
// default; version 4 kept b divided by c; versions 1 and 2 numbered their
// reports from zero, and version 1 is the table body alone. A stored relative
// pressure mode is read as absolute.
TEST(ChemStatPressureTable, EveryStoredVersionWritesAsVersionEight) {
  const std::vector<std::pair<double, double>> temps = {{77.35, 300.5}, {78.0, 301.0}};
  std::vector<std::pair<double, double>> far = temps;
  far.resize(1200, {0, 0});
  far[1199] = {90.0, 310.0};
  struct SCase {
    uint8_t version;
    std::string body;
    std::vector<std::pair<double, double>> values;  // as read back
    double a, b, c;
    uint16_t storedId;
  };
  const double dA = CChemStatPressureTable::kDefaultA, dB = CChemStatPressureTable::kDefaultB,
               dC = CChemStatPressureTable::kDefaultC;
  const std::string base = zadtest::PressureTableBodyBytes(TableRows({1007}), 0);
  const std::string consts = CRecordBytes().F64(1.5).F64(2.0).F64(4.0).Get();
  const std::vector<SCase> cases = {
      {1, zadtest::PressureTableBodyBytes(TableRows({127}), 0), {}, dA, dB, dC, 1007},
      {2, OlderLayoutBody(TableRows({127}), 0), {}, dA, dB, dC, 1007},
      {3, base + PointValues(500, temps), temps, dA, dB, dC, 1007},
      {4, base + PointValues(500, temps) + consts, temps, 1.5, 8.0, 4.0, 1007},
      {5, base + PointValues(500, temps) + consts, temps, 1.5, 2.0, 4.0, 1007},
      {6, base + PointValues(500, temps) + consts + Retired(), temps, 1.5, 2.0, 4.0, 1007},
      {7, base + PointValues(2000, far) + consts + Retired(), far, 1.5, 2.0, 4.0, 1007},
      {8, base + PointValues(2000, far) + consts, far, 1.5, 2.0, 4.0, 1007},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.version));
    CChemStatPressureTable t(nullptr);
    std::istringstream is(std::string(1, static_cast<char>(k.version)) + k.body, std::ios::binary);
    ASSERT_TRUE(t.Load(is));
    EXPECT_EQ(is.peek(), EOF) << "the whole record is read";
    ASSERT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.GetRow(1).GetReportId(0), k.storedId);
    EXPECT_EQ(t.GetPressureMode(), 1);
    EXPECT_TRUE(t.HasAbsolutePressures());
    EXPECT_FALSE(t.ShowsRelativePressures());
    EXPECT_EQ(t.GetScalar(), k.a);
    EXPECT_EQ(t.GetValues().first, k.b);
    EXPECT_EQ(t.GetValues().second, k.c);
    EXPECT_EQ(t.GetFirstTemperature(1), k.values.size() > 1 ? k.values[1].first : 0.0);
    // Past the 500 points the versions 3 to 6 kept, nothing.
    EXPECT_EQ(t.GetSecondTemperature(1199), k.values.size() > 1199 ? 310.0 : 0.0);
    const std::string expected = CRecordBytes()
                                     .U8(8)
                                     .Raw(zadtest::PressureTableBodyBytes(TableRows({k.storedId}), 1))
                                     .Raw(PointValues(2000, k.values))
                                     .F64(k.a)
                                     .F64(k.b)
                                     .F64(k.c)
                                     .Get();
    EXPECT_EQ(Hex(Written(t)), Hex(expected));
  }
  // The default b of the older versions is that exact double.
  EXPECT_EQ(CChemStatPressureTable::kDefaultB, 0.38339999999999996);
}

// A newer version is refused before its body is read (the table stays as
// it was); a body cut short or a record without its retired bytes fails,
// and the table holds no half-read rows or values.
TEST(ChemStatPressureTable, RefusedRecordsLeaveNothingHalfRead) {
  CLogQuietScope quiet;
  const std::string base = zadtest::PressureTableBodyBytes(TableRows({}), 1);
  const std::string consts = CRecordBytes().F64(1.5).F64(2.0).F64(4.0).Get();
  const std::string full = std::string(1, '\x08') + base + PointValues(2000, {{77, 300}}) + consts;
  const std::vector<std::string> bad = {
      std::string(1, '\x09') + base + PointValues(2000, {}) + consts,
      full.substr(0, full.size() - 100),
      full.substr(0, base.size() + 10),
      std::string(1, '\x07') + base + PointValues(2000, {}) + consts,
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    CChemStatPressureTable t(nullptr);
    t.Add(CPressureData(1, 0, 0, 1, 0));
    t.SetFirstTemperature(0, 5);
    std::istringstream is(bad[i], std::ios::binary);
    EXPECT_FALSE(t.Load(is)) << i;
    if (i == 0) {
      EXPECT_EQ(t.GetCount(), 1);
      continue;
    }
    EXPECT_EQ(t.GetCount(), 0) << i;
    EXPECT_EQ(t.GetFirstTemperature(0), 0.0) << i;
    EXPECT_EQ(t.GetScalar(), 0.0) << i;
  }
  // The whole record reads.
  CChemStatPressureTable t(nullptr);
  std::istringstream is(full, std::ios::binary);
  EXPECT_TRUE(t.Load(is));
  EXPECT_EQ(t.GetFirstTemperature(0), 77.0);
}
