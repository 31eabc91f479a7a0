#include "gasads/reports/HKPhysicalParams.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

SBytes& Set(SBytes& b, uint8_t version, const std::string& name, double base) {
  b.U8(version);
  if (version >= 2)
    b.Str(CStr::FromUtf8(name));
  else
    b.Ansi(name, 41);
  for (int i = 0; i < 5; ++i) b.F64(base + i);
  return b;
}

// A table of eight rows whose first row is named, the others empty.
SBytes& Table(SBytes& b, uint8_t rowVersion, const std::string& firstName, double base, uint16_t count = 8) {
  b.U8(1).U16(count).U16(0);
  Set(b, rowVersion, "", 0);  // prototype
  Set(b, rowVersion, firstName, base);
  for (int i = 1; i < 8; ++i) Set(b, rowVersion, "", 100 + i);
  return b;
}

CHKPhysicalParams Fresh() {
  CHKPhysicalParams p;
  p.Reset();
  return p;
}

TEST(HKPhysicalParams, ResetHoldsTheBuiltInSetsAndTheLookUpsAnswerByName) {
  CHKPhysicalParams p = Fresh();
  EXPECT_EQ(CStr(u"Carbon-Graphite (Ross/Olivier)"), p.GetParameter(-1)->Name);
  EXPECT_EQ(3.845e15, p.GetParameter(-1)->Params.surfaceDensity);
  EXPECT_EQ(CStr(u"Zeolite"), p.GetParameter(4)->Name);
  EXPECT_TRUE(p.GetParameter(6)->Name.IsEmpty());
  // Outside the table: the prototype row, never null.
  EXPECT_EQ(&p.Adsorbents.GetPrototype(), p.GetParameter(8));
  EXPECT_EQ(&p.Adsorbates.GetPrototype(), p.GetAt(8));
  EXPECT_EQ(CStr(u"N2"), p.AdsorbateName);
  EXPECT_EQ(8, p.GetAdsorbateCount());

  struct {
    const char16_t* name;
    int found;
  } cases[] = {{u"N2", 0}, {u"n2", 0}, {u"ar", 1}, {u"CO2", 2}, {u"Kr", -1}, {u"", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CStr(c.name).ToUtf8());
    EXPECT_EQ(c.found, p.FindByName(CStr(c.name)));
  }
  EXPECT_EQ(p.GetAt(0), p.GetByName(CStr(u"n2")));
  // An unknown name gives the built-in nitrogen set even when row 0 was changed.
  p.GetAt(0)->Params.diameter = 9.9;
  const CPhysParameter* fallback = p.GetByName(CStr(u"Kr"));
  EXPECT_NE(p.GetAt(0), fallback);
  EXPECT_EQ(CStr(u"N2"), fallback->Name);
  EXPECT_EQ(3.0, fallback->Params.diameter);
}

TEST(HKPhysicalParams, StoringASetUsesItsNamedRowThenAFreeOneAndRefusesANinthName) {
  CHKPhysicalParams p = Fresh();
  CPhysParameter n2(CStr(u"N2"), 1, 2, 3, 4, 5);
  EXPECT_EQ(0, p.StoreParameter(n2));
  EXPECT_EQ(1.0, p.GetAt(0)->Params.diameter);
  EXPECT_EQ(3, p.StoreParameter(CPhysParameter(CStr(u"Kr"), 1, 2, 3, 4, 5)));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(i, p.StoreParameter(CPhysParameter(CStr(u"G") + CStr(std::to_wstring(i).c_str()), i, 0, 0, 0, 0)));
  const CPhysParameterTable before = p.Adsorbates;
  EXPECT_EQ(-1, p.StoreParameter(CPhysParameter(CStr(u"Xe"), 7, 7, 7, 7, 7)));
  for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(before[i].SameValues(p.Adsorbates[i])) << i;
  // The same name again overwrites its row.
  EXPECT_EQ(3, p.StoreParameter(CPhysParameter(CStr(u"kr"), 8, 8, 8, 8, 8)));
}

TEST(HKPhysicalParams, SelectTakesOnlyRowsOfTheTable) {
  CHKPhysicalParams p = Fresh();
  p.Select(7);
  EXPECT_EQ(7, p.SelectedAdsorbent);
  p.Select(8);
  EXPECT_EQ(7, p.SelectedAdsorbent);
  p.Select(-1);
  EXPECT_EQ(7, p.SelectedAdsorbent);
}

TEST(HKPhysicalParams, EveryStoredVersionReads) {
  struct SCase {
    uint8_t version, rowVersion;
    bool keepsBuiltInAdsorbents;
  } cases[] = {{1, 1, true}, {1, 2, true}, {2, 1, false}, {2, 2, false}, {3, 2, false}, {3, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " rows " << int(c.rowVersion));
    SBytes b;
    b.U8(c.version);
    if (c.version >= 3)
      b.Str(CStr(u"Kr"));
    else
      b.Ansi("Kr", 41);
    if (c.version == 1) {
      Set(b, c.rowVersion, "Dropped", 50);
    } else {
      b.U16(5);
      Table(b, c.rowVersion, "Mine", 10);
    }
    Table(b, c.rowVersion, "Kr", 20);
    CHKPhysicalParams p;  // empty tables: a version-1 file gets the built-in adsorbents by itself
    auto in = b.In();
    ASSERT_TRUE(p.Load(in));
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(CStr(u"Kr"), p.AdsorbateName);
    if (c.keepsBuiltInAdsorbents) {
      EXPECT_EQ(2, p.SelectedAdsorbent);
      EXPECT_EQ(CStr(u"Aluminophosphate"), p.GetParameter(0)->Name);
    } else {
      EXPECT_EQ(5, p.SelectedAdsorbent);
      EXPECT_EQ(CStr(u"Mine"), p.GetParameter(0)->Name);
      EXPECT_EQ(14.0, p.GetParameter(0)->Params.susceptibility);
    }
    EXPECT_EQ(0, p.FindByName(CStr(u"KR")));
    EXPECT_EQ(21.0, p.GetAt(0)->Params.zeroDistance);
    EXPECT_EQ(107.0, p.GetAt(7)->Params.diameter);

    // Written back: always the current versions, and read back the same.
    std::ostringstream os;
    ASSERT_TRUE(p.Save(os));
    std::istringstream again(os.str());
    CHKPhysicalParams q;
    ASSERT_TRUE(q.Load(again));
    EXPECT_EQ(3, q.GetStoredVersion());
    EXPECT_EQ(2, q.GetAt(0)->GetStoredVersion());
    EXPECT_EQ(p.SelectedAdsorbent, q.SelectedAdsorbent);
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_TRUE(p.Adsorbents[i].SameValues(q.Adsorbents[i])) << i;
      EXPECT_TRUE(p.Adsorbates[i].SameValues(q.Adsorbates[i])) << i;
    }
  }
}

TEST(HKPhysicalParams, AStoredCountOtherThanEightStillReadsEightRows) {
  for (uint16_t count : {0, 3, 9}) {
    SCOPED_TRACE(count);
    SBytes b;
    Table(b, 2, "Only", 1, count);
    CPhysParameterTable t;
    auto in = b.In();
    ASSERT_TRUE(t.Load(in));
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(8u, t.GetCount());
    EXPECT_EQ(CStr(u"Only"), t[0].Name);
  }
}

TEST(HKPhysicalParams, DamagedBodiesFail) {
  SBytes good;
  good.U8(3).Str(CStr(u"N2")).U16(2);
  Table(good, 2, "A", 1);
  Table(good, 2, "B", 2);
  const std::string bytes = good.s;
  for (size_t cut : {size_t(1), size_t(7), bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    std::istringstream in(bytes.substr(0, cut));
    CHKPhysicalParams p;
    EXPECT_FALSE(p.Load(in));
  }
  for (uint8_t badVersion : {0, 4}) {
    std::string b = bytes;
    b[0] = static_cast<char>(badVersion);
    std::istringstream in(b);
    CHKPhysicalParams p;
    EXPECT_FALSE(p.Load(in)) << int(badVersion);
  }
}

}  // namespace
