#include "gasads/PoTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/Meta.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

void PutU16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
void PutF64(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }

std::string PoFixture(uint16_t count, std::initializer_list<std::pair<double, uint16_t>> rows, bool withVersion = true) {
  std::string s = withVersion ? std::string(1, '\x01') : std::string();
  PutU16(s, count);
  PutU16(s, 0x5555);  // ignored
  PutF64(s, 0.0);
  PutU16(s, 0);
  for (const auto& r : rows) {
    PutF64(s, r.first);
    PutU16(s, r.second);
  }
  return s;
}

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

CReportTableData* Table(CReportDataItemBase* item) { return dynamic_cast<CReportTableData*>(item); }

// The cells of column c of a report table, top to bottom.
std::vector<std::string> Column(CReportTableData& t, size_t c) {
  std::vector<std::string> out;
  const CTableColumnInfo& col = *t.GetColumn(c);
  for (size_t i = 0; i < col.GetData()->GetCount(); ++i) out.push_back(col.GetCellText(i).ToUtf8());
  return out;
}

using Texts = std::vector<std::string>;

// Pressures in mmHg and amounts in cm3 STP while a test runs.
class MmHg {
 public:
  MmHg() : pressure_(UnitSelection_GasPressure()->GetCurrent()), amount_(UnitSelection_GasAdsorbed()->GetCurrent()) {
    UnitSelection_GasPressure()->Select(34);
    UnitSelection_GasAdsorbed()->Select(27);
  }
  ~MmHg() {
    UnitSelection_GasPressure()->Select(pressure_);
    UnitSelection_GasAdsorbed()->Select(amount_);
  }

 private:
  int32_t pressure_, amount_;
};

}  // namespace

TEST(PoTable, RecordRoundTripAndShortBodies) {
  PoTable t;
  t.Add({745.25, 3});
  t.Add({746.5, 65535});
  std::string bytes = Saved(t);
  std::string expected = PoFixture(2, {{745.25, 3}, {746.5, 65535}});
  expected[3] = expected[4] = 0;  // written as 0
  EXPECT_EQ(bytes, expected);
  PoTable back;
  std::istringstream is(PoFixture(2, {{745.25, 3}, {746.5, 65535}}), std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_TRUE(back == t);

  // A body cut inside row 2: row 1 stays, row 2 is the reset row, failure.
  std::string cut = PoFixture(3, {{700, 1}, {710, 2}}, false);
  PutF64(cut, 720);  // the key of row 3 is missing
  PoTable part;
  std::istringstream in(cut, std::ios::binary);
  EXPECT_FALSE(part.Read(in));
  ASSERT_EQ(part.GetCount(), 3u);
  EXPECT_EQ(part.GetRow(1).po, 710);
  EXPECT_EQ(part.GetRow(2).po, 0);
  // Through the record a failure leaves an empty table, also for a count
  // far beyond the bytes.
  for (const std::string& rec : {PoFixture(3, {{700, 1}}), PoFixture(60000, {})}) {
    PoTable r;
    r.Add({1, 1});
    std::istringstream i2(rec, std::ios::binary);
    EXPECT_FALSE(r.Load(i2));
    EXPECT_TRUE(r.IsEmpty());
  }
}

TEST(PoTable, SetAtGrowsWithDefaultRows) {
  PoTable t;
  t.SetAt(3, 12.5, 7);
  ASSERT_EQ(t.GetCount(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(t.GetRow(i) == PoPoint(0.0, 0)) << i;
  EXPECT_TRUE(t.GetRow(3) == PoPoint(12.5, 7));
  t.SetAt(1, 5, 2);
  EXPECT_EQ(t.GetCount(), 4u);
  EXPECT_EQ(t.GetRow(1).po, 5);
  EXPECT_TRUE(t.GetRow(9) == PoPoint());  // past the end: the default row
  t.Reset();
  EXPECT_TRUE(t.IsEmpty());
}

TEST(PoTable, ReportTablesNumberTheirRows) {
  MmHg mmHg;
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Page"));

  PoTable po;
  CReportTableData* empty = Table(po.AddReportTable(page.get(), nullptr, true));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetTitleText(), CStr(6370u));
  EXPECT_EQ(empty->GetColumnCount(), 3u);
  EXPECT_TRUE(Column(*empty, 0).empty());

  po.Add({745.1234, 0});
  po.Add({746.0, 15});
  po.Add({747.5, 30});
  CReportTableData* t = Table(po.AddReportTable(page.get(), empty, true));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Column(*t, 0), (Texts{"1", "2", "3"}));
  EXPECT_EQ(Column(*t, 1), (Texts{"0", "15", "30"}));
  EXPECT_EQ(Column(*t, 2)[0], "745.123");
  // Number cells, so that exports carry numbers; the pressure is stored in
  // the internal unit and shown in the user's.
  for (size_t c = 0; c < 3; ++c)
    EXPECT_EQ(t->GetColumn(c)->GetData()->GetKind(), CDataSetColumn::kNumber) << c;
  EXPECT_EQ(t->GetColumn(1)->GetCellValue(2), 30.0);
  EXPECT_EQ(t->GetColumn(2)->GetCellValue(0), 745.1234);
  EXPECT_EQ(Column(*t, 2)[2], "747.500");
  // The pressure's unit once, from its format.
  EXPECT_EQ(t->GetColumn(2)->GetTitleText(true), CStr(u"Po \u0008(mmHg)"));
  // The page shows what the pressure's own format shows, with a decimal
  // comma too.
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(Column(*t, 2)[i], DPoPress(po.GetRow(i).po).Format().ToUtf8()) << locale << " " << i;
  }
  std::setlocale(LC_NUMERIC, "C");

  CQuasiPavruneTable q;
  EXPECT_EQ(q.AddReportTable(page.get(), t, true), t) << "an empty table adds nothing";
  q.Add({1.5, 700, 0});
  q.Add({2.25, 710, 10});
  CReportTableData* qt = Table(q.AddReportTable(page.get(), t, true));
  ASSERT_NE(qt, nullptr);
  EXPECT_EQ(qt->GetTitleText(), CStr(7129u));
  ASSERT_EQ(qt->GetColumnCount(), 4u);
  EXPECT_EQ(Column(*qt, 0), (Texts{"0", "1"}));
  EXPECT_EQ(Column(*qt, 1), (Texts{"0", "10"}));
  EXPECT_NE(Column(*qt, 2)[1].find("710.0"), std::string::npos);
  EXPECT_NE(Column(*qt, 3)[1].find("2.250"), std::string::npos) << Column(*qt, 3)[1];
}

TEST(QuasiPavruneTable, LookupsAndDefaults) {
  CQuasiPavruneTable t;
  EXPECT_EQ(t.GetPressureAt(5), 0.0);
  EXPECT_EQ(t.GetAmountAt(5), 0.0);
  t.Add({1, 100, 0});
  t.Add({2, 200, 10});
  t.Add({3, 300, 20});
  const struct {
    uint16_t key;
    double pressure;
  } cases[] = {{0, 100}, {5, 200}, {10, 200}, {20, 300}, {25, 300}, {65535, 300}};
  for (const auto& c : cases) {
    EXPECT_EQ(t.GetPressureAt(c.key), c.pressure) << c.key;
    EXPECT_EQ(t.GetAmountAt(c.key), c.pressure / 100) << c.key;
  }
  CQuasiPavrunePoint fresh;
  EXPECT_EQ(fresh.pressure, 760.0);
  t.Reset();  // the count stays, the points take their defaults
  ASSERT_EQ(t.GetCount(), 3u);
  EXPECT_TRUE(t.GetPoint(2) == CQuasiPavrunePoint());

  // Record: 18-byte points; a short body resets the failing point.
  CQuasiPavruneTable src;
  src.Add({1.5, 700, 3});
  const std::string bytes = Saved(src);
  EXPECT_EQ(bytes.size(), 1u + 4 + 18 + 18);
  CQuasiPavruneTable back;
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_TRUE(back == src);
  CQuasiPavruneTable part;
  std::istringstream cut(bytes.substr(1, bytes.size() - 2), std::ios::binary);
  EXPECT_FALSE(part.Read(cut));
  ASSERT_EQ(part.GetCount(), 1u);
  EXPECT_TRUE(part.GetPoint(0) == CQuasiPavrunePoint());
}

TEST(PoTable, RowsDescribeThemselves) {
  const NMeta::SMeta m = NMeta::Walk(PoPoint(745.5, 12));
  ASSERT_EQ(m.members.size(), 2u);
  EXPECT_EQ(m.members[0].label, CStr(3514u));
  EXPECT_EQ(m.members[1].label, CStr(3545u));
  EXPECT_EQ(m.members[1].value, CStr(u"12"));
}
