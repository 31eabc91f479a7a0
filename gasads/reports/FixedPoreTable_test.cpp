#include "gasads/reports/FixedPoreTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

void PutU16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
void PutF64(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }

// A record by hand: version, count, spare, default entry, entries.
std::string Fixture(uint16_t count, uint16_t spare, double def, const std::vector<double>& entries) {
  std::string s(1, '\x01');
  PutU16(s, count);
  PutU16(s, spare);
  PutF64(s, def);
  for (double e : entries) PutF64(s, e);
  return s;
}

using Widths = std::vector<double>;

}  // namespace

TEST(FixedPoreTable, RecordRoundTripAndLayout) {
  CFixedPoreTable t;
  EXPECT_EQ(t.widths, (Widths{10, 5}));
  t.widths = {300, 100, 40, 20};
  t.defaultEntry = 2.5;
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(t.Save(os));
  EXPECT_EQ(os.str(), Fixture(4, 0, 2.5, {300, 100, 40, 20}));

  CFixedPoreTable back;
  std::istringstream is(Fixture(3, 0x7777, 1.0, {50, 25, 12.5}), std::ios::binary);
  ASSERT_TRUE(back.Load(is));  // the spare word is ignored
  EXPECT_EQ(back.widths, (Widths{50, 25, 12.5}));
  EXPECT_EQ(back.defaultEntry, 1.0);
  EXPECT_EQ(back.GetAt(3), 1.0);  // past the end: the default entry
}

TEST(FixedPoreTable, ShortBodyKeepsEntriesReadSoFar) {
  // Through the body: the entries read so far stay and the failing one is 0.
  std::string body = Fixture(4, 0, 7.0, {40, 30}).substr(1);
  CFixedPoreTable t;
  std::istringstream is(body, std::ios::binary);
  EXPECT_FALSE(t.Read(is));
  EXPECT_EQ(t.widths, (Widths{40, 30, 0, 7}));
  // Through the record (also nested in a larger one) the same: the stream
  // fails and the entries read so far stay.
  {
    CFixedPoreTable r;
    r.widths = {9, 8, 7};
    std::istringstream in(Fixture(4, 0, 7.0, {40, 30}), std::ios::binary);
    EXPECT_FALSE(r.Load(in));
    EXPECT_EQ(r.widths, (Widths{40, 30, 0, 7}));
    EXPECT_EQ(r.defaultEntry, 7.0);
    // A later good read resets nothing it should not.
    std::istringstream good(Fixture(2, 0, 0, {6, 3}), std::ios::binary);
    EXPECT_TRUE(r.Load(good));
    EXPECT_EQ(r.widths, (Widths{6, 3}));
    r.Reset();
    EXPECT_EQ(r.widths, (Widths{10, 5}));
  }
  {
    // Cut inside the default entry: it is 0.0, the count matches so the
    // table is not resized, and the first entry fails.
    CFixedPoreTable r;
    std::istringstream in(std::string("\x01\x02\x00\x00\x00\x05", 6), std::ios::binary);
    EXPECT_FALSE(r.Load(in));
    EXPECT_EQ(r.widths, (Widths{0, 5}));
    EXPECT_EQ(r.defaultEntry, 0.0);
  }
  // A refused version byte or a missing record leaves the table untouched.
  for (const std::string& rec : {std::string("\x02") + body, std::string("\x00", 1) + body}) {
    CFixedPoreTable r;
    r.widths = {9, 8, 7};
    std::istringstream in(rec, std::ios::binary);
    EXPECT_FALSE(r.Load(in));
    EXPECT_EQ(r.widths, (Widths{9, 8, 7}));
  }
}

TEST(FixedPoreTable, TableOperations) {
  CFixedPoreTable t;
  EXPECT_EQ(t.InsertAt(3, 1.0), 0);
  EXPECT_EQ(t.InsertAt(2, 1.0), 1);
  EXPECT_EQ(t.widths, (Widths{10, 5, 1}));
  EXPECT_EQ(t.RemoveAt(3), 0);
  EXPECT_EQ(t.RemoveAt(0), 1);
  t.defaultEntry = 0.5;
  EXPECT_EQ(t.SetSize(4), 4u);
  EXPECT_EQ(t.widths, (Widths{5, 1, 0.5, 0.5}));
  CFixedPoreTable o;
  o.Assign(t);
  EXPECT_EQ(o.widths, t.widths);

  t.widths.clear();
  EXPECT_TRUE(t.FillUp());
  EXPECT_EQ(t.widths, (Widths{10, 5}));
  t.widths = {8};
  EXPECT_TRUE(t.FillUp());
  EXPECT_EQ(t.widths, (Widths{8, 4}));
  EXPECT_FALSE(t.FillUp());
}

TEST(FixedPoreTable, NewEntriesKeepTheOrderAndTheRange) {
  const struct {
    Widths before;
    bool append;
    size_t row;
    bool accepted;
    Widths after;
  } cases[] = {
      {{}, true, 0, true, {1.0}},
      {{8}, true, 0, true, {8, 4}},
      {{10, 5, 2.5}, true, 0, true, {10, 5, 2.5, 1.0}},    // 2 x 2.5 - 5 = 0: raised to the minimum
      {{10, 5}, true, 0, true, {10, 5, 1.0}},              // 2 x 5 - 10 = 0 is never stored
      {{10, 1}, true, 0, false, {10, 1}},                  // nothing fits below 1
      {{40, 30}, true, 0, true, {40, 30, 20}},
      {{10, 5}, false, 1, true, {10, 7.5, 5}},
      {{10, 5}, false, 0, true, {15, 10, 5}},
      {{99990, 10}, false, 0, true, {99999.999, 99990, 10}},  // lowered to the maximum
      {{99999.999, 10}, false, 0, false, {99999.999, 10}},
      {{8}, false, 0, true, {8, 4}},                       // never before the larger entry
      {{10, 5}, false, 65535, false, {10, 5}},
  };
  for (const auto& c : cases) {
    CFixedPoreTable t;
    t.widths = c.before;
    const bool ok = c.append ? t.AppendNew() : t.InsertNew(c.row);
    EXPECT_EQ(ok, c.accepted) << c.before.size() << (c.append ? " append" : " insert");
    EXPECT_EQ(t.widths, c.after) << c.before.size() << (c.append ? " append" : " insert");
  }
  CFixedPoreTable full;
  full.widths.clear();
  for (size_t i = 0; i < CFixedPoreTable::kMaxEntries; ++i) full.widths.push_back(5000.0 - i);
  EXPECT_FALSE(full.AppendNew());
  EXPECT_FALSE(full.InsertNew(1));
  EXPECT_EQ(full.widths.size(), CFixedPoreTable::kMaxEntries);
}

TEST(FixedPoreTable, TypedValuesMustKeepTheDecreasingOrder) {
  CFixedPoreTable t;
  t.widths = {10, 5, 2.5};
  const struct {
    size_t row;
    double value;
    bool fits;
  } cases[] = {{0, 5, false}, {0, 5.1, true}, {1, 4, true}, {1, 10, false}, {1, 2.5, false},
               {2, 4.9, true}, {2, 5, false}, {7, 2.0, true}, {65535, 100, true}};
  for (const auto& c : cases) EXPECT_EQ(t.FitsAt(c.row, c.value), c.fits) << c.row << " " << c.value;
  t.widths = {10};
  EXPECT_TRUE(t.FitsAt(0, 50));
}

TEST(FixedPoreTable, OptionsRowsNumberEntriesFromZeroWithTwoDecimals) {
  UnitSelection_BJHPoreDim()->Select(29);  // width: no factor
  CFixedPoreTable t;
  t.widths = {300, 100, 17.126};
  CReportOptionsTable table(nullptr, CFormattedText(CStr(u"BJH")), 75, 775);
  t.AddOptionsRows(table);
  std::unique_ptr<CReportTableData> item = table.TakeItem();
  ASSERT_TRUE(item);
  const CStr unit = UT_SmallLength().GetLabel();
  const struct {
    const char16_t* label;
    CStr value;
  } rows[] = {{u"0", CStr(u"300.00 ") + unit}, {u"1", CStr(u"100.00 ") + unit}, {u"2", CStr(u"17.13 ") + unit}};
  // Rows: title row, units row, three entries, blank row.
  ASSERT_EQ(item->GetColumnCount(), 2u);
  const CTableColumnInfo& labels = *item->GetColumn(0);
  const CTableColumnInfo& values = *item->GetColumn(1);
  ASSERT_EQ(labels.GetData()->GetCount(), 6u);
  EXPECT_EQ(labels.GetCellText(0), CStr(5520u));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(labels.GetCellText(i + 2), CStr(rows[i].label)) << i;
    EXPECT_EQ(values.GetCellText(i + 2), rows[i].value) << i;
  }
}
