#include "particle/PeakColumnTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "tests/RecordBytes.h"

namespace {

using NPartlib::CPeakColumnTable;
using zadtest::CRecordBytes;

std::string Fixture(uint8_t v) {
  CRecordBytes b;
  b.U8(v);
  if (v <= 4) b.U16(8).U16(0).U8(0xE0).U32(99).U16(0);  // a column read and dropped
  for (int32_t type : {1, 3, 4, 14, 14, 14, 14, 14}) b.U8(0xE0).U32(static_cast<uint32_t>(type)).U16(type == 3 ? 2 : 0);
  if (v <= 3 || v == 6) b.F64(12.5);
  b.U16(1).F64(2.0).F64(1.0);
  if (v >= 2) b.F64(90.0);
  if (v == 3) b.F64(7.0);
  return b.Get();
}

TEST(PeakColumnTable, EveryVersionReadsAndTheLegacyValuesAreKept) {
  const struct {
    uint8_t v;
    double minimum, level, second;
  } cases[] = {{1, 12.5, 95.0, 0.0}, {2, 12.5, 90.0, 0.0}, {3, 12.5, 90.0, 7.0}, {4, 5.0, 90.0, 0.0},
               {5, 5.0, 90.0, 0.0},  {6, 12.5, 90.0, 0.0}, {7, 5.0, 90.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    CPeakColumnTable table;
    std::istringstream is(Fixture(c.v));
    ASSERT_TRUE(table.Load(is));
    EXPECT_EQ(table.Columns()[1].GetType(), 3);
    EXPECT_TRUE(table.Columns()[1].IsInterval());
    EXPECT_EQ(table.Columns()[7].GetType(), 14);
    EXPECT_TRUE(table.IsShown());
    EXPECT_DOUBLE_EQ(table.GetNSigma1(), 2.0);
    EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), c.level);
    EXPECT_DOUBLE_EQ(table.GetLegacyMinimumPercent(), c.minimum);
    EXPECT_DOUBLE_EQ(table.GetLegacySecondValue(), c.second);
    std::ostringstream os;
    ASSERT_TRUE(table.Save(os));
    CPeakColumnTable back;
    std::istringstream again(os.str());
    ASSERT_TRUE(back.Load(again));
    EXPECT_EQ(back.Columns()[2].GetType(), 4);
  }
  const std::string whole = Fixture(7);
  CPeakColumnTable table;
  std::istringstream cut(whole.substr(0, whole.size() - 3));
  EXPECT_FALSE(table.Load(cut));
}

TEST(PeakColumnTable, ResetAndCatalogue) {
  CPeakColumnTable table;
  EXPECT_DOUBLE_EQ(table.GetNSigma1(), 3.0);
  EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), 95.0);
  table.Reset();
  EXPECT_DOUBLE_EQ(table.GetNSigma1(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetNSigma2(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetConfidenceLevel(), 0.0);
  EXPECT_FALSE(table.IsShown());
  EXPECT_EQ(table.Columns()[3].GetType(), 3);
  EXPECT_TRUE(table.Columns()[3].IsFirstVariant());
  const auto& catalogue = NPartlib::PeakVariableCatalogue();
  ASSERT_EQ(catalogue.size(), 37u);
  EXPECT_EQ(catalogue[0].GetType(), 14);
  EXPECT_EQ(catalogue[36].GetType(), 13);
  EXPECT_EQ(catalogue[36].GetOption(), 2);
}

// The catalogue's record in both stored forms, a cut one refused with the
// list left whole; the shared catalogue lives exactly as long as a
// peak-columns record does, copies included.
TEST(PeakVariableDictionary, StoredFormsAndTheSharedCatalogue) {
  using NPartlib::CPeakVariableDictionary;
  const auto entry = [](CRecordBytes& b, uint32_t type, uint16_t option) { b.U8(0xE0).U32(type).U16(option); };
  CRecordBytes v1;
  v1.U8(1).U16(2).U16(0);
  entry(v1, 99, 0);  // read and dropped
  entry(v1, 5, 1);
  entry(v1, 14, 0);
  CRecordBytes v2;
  v2.U8(2).U32(3);
  entry(v2, 7, 2);
  entry(v2, 8, 0);
  entry(v2, 14, 0);
  const struct {
    std::string bytes;
    size_t count;
    int32_t firstType;
    uint16_t firstOption;
  } cases[] = {{v1.Get(), 2, 5, 1}, {v2.Get(), 3, 7, 2}};
  for (const auto& c : cases) {
    CPeakVariableDictionary d;
    std::istringstream is(c.bytes);
    ASSERT_TRUE(d.Load(is));
    ASSERT_EQ(d.GetEntries().size(), c.count);
    EXPECT_EQ(d.GetEntries()[0].GetType(), c.firstType);
    EXPECT_EQ(d.GetEntries()[0].GetOption(), c.firstOption);
    std::ostringstream os;
    ASSERT_TRUE(d.Save(os));
    EXPECT_EQ(static_cast<uint8_t>(os.str()[0]), 2);
    CPeakVariableDictionary back;
    std::istringstream again(os.str());
    ASSERT_TRUE(back.Load(again));
    EXPECT_EQ(back.GetEntries().size(), c.count);
  }
  CPeakVariableDictionary d;
  const std::string whole = v2.Get();
  std::istringstream cut(whole.substr(0, whole.size() - 4));
  EXPECT_FALSE(d.Load(cut));
  // A claimed count far past the bytes is refused without reserving it.
  CRecordBytes huge;
  huge.U8(2).U32(0xFFFFFFFFu);
  entry(huge, 3, 0);
  std::istringstream big(huge.Get());
  EXPECT_FALSE(d.Load(big));

  EXPECT_EQ(CPeakVariableDictionary::GetShared(), nullptr);
  EXPECT_TRUE(NPartlib::PeakVariableCatalogue().empty());
  {
    auto first = std::make_unique<CPeakColumnTable>();
    ASSERT_NE(CPeakVariableDictionary::GetShared(), nullptr);
    EXPECT_EQ(NPartlib::PeakVariableCatalogue().size(), 37u);
    CPeakColumnTable copy(*first);
    first.reset();
    EXPECT_NE(CPeakVariableDictionary::GetShared(), nullptr) << "the copy still uses it";
  }
  EXPECT_EQ(CPeakVariableDictionary::GetShared(), nullptr);
}

}  // namespace
