#include "reports/spc/SPCVarList.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"
#include "reports/spc/testing/SPCTestFamily.h"

using spctest::CTestVariable;
using spctest::CTestVarList;

namespace {

std::vector<uint16_t> Ids(const CBaseSPCVarList& l) { return l.GetVariableIds(); }

struct Bytes {
  std::ostringstream os{std::ios::binary};
  Bytes& u8(uint8_t v) { return put(v); }
  Bytes& u16(uint16_t v) { return put(v); }
  Bytes& u32(uint32_t v) { return put(v); }
  Bytes& f64(double v) { return put(v); }
  Bytes& var(uint16_t id, double p, double q) { return u16(id).f64(p).f64(q); }
  template <class T>
  Bytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  std::string str() const { return os.str(); }
};

bool ReadList(CBaseSPCVarList& l, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return l.Load(is);
}

}  // namespace

TEST(SPCVarListTest, ResetListHoldsTheNoneEntryOnly) {
  CTestVarList l;
  EXPECT_EQ(Ids(l), std::vector<uint16_t>{0});
  ASSERT_NE(l.FindVariable(0), nullptr);
  EXPECT_EQ(l.FindVariable(0)->GetId(), 0);
  EXPECT_EQ(l.FindVariable(150), nullptr);
  l.AddVariable(CTestVariable(150));
  l.Reset();
  EXPECT_EQ(Ids(l), std::vector<uint16_t>{0});
}

TEST(SPCVarListTest, AddRefusesUnknownAndRepeatedIdsRemoveKeepsOrder) {
  CTestVarList l;
  EXPECT_TRUE(l.AddVariable(CTestVariable(140, 3.0, 4.0)));
  EXPECT_FALSE(l.AddVariable(CTestVariable(170))) << "not a gas-adsorption id";
  EXPECT_FALSE(l.AddVariable(CTestVariable(140, 9.0, 9.0)));
  EXPECT_DOUBLE_EQ(l.FindVariable(140)->GetParameter(), 3.0) << "the present entry keeps its parameters";
  EXPECT_DOUBLE_EQ(l.FindVariable(140)->GetSecondParameter(), 4.0);
  l.AddVariable(CTestVariable(101));
  l.AddVariable(CTestVariable(157));
  EXPECT_EQ(Ids(l), (std::vector<uint16_t>{0, 140, 101, 157}));
  l.RemoveVariable(CTestVariable(101, 7.0));
  l.RemoveVariable(CTestVariable(155));
  EXPECT_EQ(Ids(l), (std::vector<uint16_t>{0, 140, 157}));
  // The entries are clones of the family's class.
  EXPECT_NE(dynamic_cast<CTestVariable*>(l.FindVariable(157)), nullptr);
}

TEST(SPCVarListTest, Version2RoundTripKeepsOrderAndParameters) {
  CTestVarList a;
  a.AddVariable(CTestVariable(120, 3.0, -1.25));
  a.AddVariable(CTestVariable(100, 0.0, 1e-9));
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(a.Save(os));
  const std::string bytes = os.str();
  // List version 1, table version 2, u32 count 3, three 18-byte variables.
  const std::string expected = Bytes()
                                   .u8(1)
                                   .u8(2)
                                   .u32(3)
                                   .var(0, 0, 0)
                                   .var(120, 3.0, -1.25)
                                   .var(100, 0.0, 1e-9)
                                   .str();
  EXPECT_EQ(bytes, expected);

  CTestVarList b;
  b.AddVariable(CTestVariable(150));
  ASSERT_TRUE(ReadList(b, bytes));
  EXPECT_EQ(Ids(b), (std::vector<uint16_t>{0, 120, 100}));
  EXPECT_DOUBLE_EQ(b.FindVariable(120)->GetParameter(), 3.0);
  EXPECT_DOUBLE_EQ(b.FindVariable(120)->GetSecondParameter(), -1.25);
  EXPECT_DOUBLE_EQ(b.FindVariable(100)->GetSecondParameter(), 1e-9);
}

TEST(SPCVarListTest, Version1TableWithMarkersReads) {
  // Entries: (marker 0, id 101), (marker 1: the prototype, id 0), (marker 0, id 0: a
  // repeated none), (marker 0, id 0x8005: bit 15 reads as 0), (marker 0, id 170:
  // not accepted), (marker 0, id 101 again).
  const std::string bytes = Bytes()
                                .u8(1)
                                .u8(1)
                                .u16(6)
                                .u16(0)
                                .var(101, 2.0, 0)
                                .u16(1)
                                .u16(0)
                                .var(0, 0, 0)
                                .u16(0)
                                .var(0x8005, 1, 1)
                                .u16(0)
                                .var(170, 0, 0)
                                .u16(0)
                                .var(101, 5.0, 0)
                                .str();
  CTestVarList l;
  ASSERT_TRUE(ReadList(l, bytes));
  EXPECT_EQ(Ids(l), (std::vector<uint16_t>{101, 0}));
  EXPECT_DOUBLE_EQ(l.FindVariable(101)->GetParameter(), 2.0) << "the first of a repeated id stays";
}

TEST(SPCVarListTest, DamagedTablesFailTheRead) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"table version 0", Bytes().u8(1).u8(0).u32(0).str()},
      {"table version 3", Bytes().u8(1).u8(3).u32(0).str()},
      {"list version 2", Bytes().u8(2).u8(2).u32(0).str()},
      {"count beyond the bytes left", Bytes().u8(1).u8(2).u32(0x40000000u).var(100, 0, 0).str()},
      {"version-1 count beyond the bytes left", Bytes().u8(1).u8(1).u16(60000).u16(1).str()},
      {"variable cut short", Bytes().u8(1).u8(2).u32(1).u16(100).f64(1).str()},
  };
  for (const Case& c : cases) {
    CTestVarList l;
    EXPECT_FALSE(ReadList(l, c.bytes)) << c.what;
  }
}

TEST(SPCVarListTest, VariableCutShortIsReset) {
  CTestVariable v(130, 4.0, 5.0);
  std::istringstream is(Bytes().u16(110).f64(1.0).str(), std::ios::binary);
  EXPECT_FALSE(v.Load(is));
  EXPECT_EQ(v.GetId(), 0);
  EXPECT_EQ(v.GetParameter(), 0.0);
  EXPECT_EQ(v.GetSecondParameter(), 0.0);
}
