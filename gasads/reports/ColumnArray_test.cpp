#include "gasads/reports/ColumnArray.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/PoreColumns.h"

namespace {

std::string Record(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

std::string Fixture(std::initializer_list<uint16_t> values) {
  std::string s(1, '\x01');
  for (uint16_t v : values) s.append(reinterpret_cast<const char*>(&v), 2);
  return s;
}

}  // namespace

TEST(ColumnArray, RecordIsThirteenBytesAndKeepsUnknownValues) {
  CPoreColumns pore;
  EXPECT_EQ(Record(pore), Fixture({1, 3, 2, 7, 6, 0}));
  BJHColumnArray bjh;
  EXPECT_EQ(Record(bjh), Fixture({11, 1, 2, 3, 6, 7}));
  EXPECT_EQ(Record(bjh).size(), 13u);

  // A value beyond the choice list is stored as read.
  CPoreColumns back;
  std::istringstream is(Fixture({9, 42, 0, 1, 2, 65535}), std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.GetColumn(1), 42);
  EXPECT_EQ(back.GetColumn(5), 65535);

  // Short bodies and other versions fail (the array then takes its reset).
  for (const std::string& bad : {Fixture({1, 2, 3}), std::string("\x02") + Fixture({1, 2, 3, 4, 5, 6}).substr(1),
                                 std::string("\x00", 1)}) {
    CPoreColumns c;
    c.SetColumn(0, 9);
    std::istringstream in(bad, std::ios::binary);
    EXPECT_FALSE(c.Load(in));
  }
}

TEST(ColumnArray, SetAndGetGuardTheirArguments) {
  CPoreColumns c;
  const auto before = c.kinds;
  c.SetColumn(6, 1);
  c.SetColumn(-1, 1);
  c.SetColumn(0, -1);
  EXPECT_EQ(c.kinds, before);
  EXPECT_EQ(c.GetColumn(6), 0);
  EXPECT_EQ(c.GetColumn(-1), 0);
  c.SetColumn(5, 200);  // outside the enumeration, yet accepted
  EXPECT_EQ(c.GetColumn(5), 200);
  EXPECT_EQ(c.GetKind(0), NPoreCols::kWidth);
}

TEST(ColumnArray, ChoiceListsHoldOneTextPerValue) {
  CPoreColumns pore;
  std::vector<CStr> texts;
  pore.GetColumnChoices(3, texts);
  ASSERT_EQ(texts.size(), static_cast<size_t>(NPoreCols::kCount));
  EXPECT_EQ(texts[0], CStr(5290u));
  EXPECT_EQ(texts[1], CStr(u"Pore Width"));
  EXPECT_EQ(texts[5], CStr(u"dV/dlog(width)"));

  BJHColumnArray bjh;
  std::vector<CStr> b;
  bjh.GetColumnChoices(0, b);
  ASSERT_EQ(b.size(), static_cast<size_t>(kBJHColCount));
  for (const CStr& t : b) EXPECT_FALSE(t.IsEmpty());
  EXPECT_EQ(b[kBJHColIncVolume], CStr(5292u));
}

TEST(ColumnArray, ReflectionLabelsOfThePoreColumns) {
  EXPECT_EQ(NPoreCols::EPoreColsLabel(10), CStr(10400u));
  EXPECT_EQ(NPoreCols::EPoreColsLabel(1000), CStr(10400u));
  EXPECT_NE(NPoreCols::EPoreColsLabel(NPoreCols::kCumArea), NPoreCols::EPoreColsLabel(NPoreCols::kIncArea));
}
