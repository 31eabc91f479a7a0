#include "gasads/PoAndTDC.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

std::string PsatRecord() {
  CPsatVsTDC t;
  std::ostringstream os;
  EXPECT_TRUE(t.Save(os));
  return os.str();
}

// A body of stored version v: Po option, temperature option, then the
// fields in that version's layout.
SBytes Body(uint8_t v, uint16_t po, uint16_t temp, double bath = 77.35, double manifold = 850) {
  SBytes b;
  b.U8(v).U16(po).U16(temp);
  if (v >= 7) {
    b.F64(60).F64(755).F64(bath).F64(701).F64(300).Str(CStr(u"Ar")).Str(CStr(u"Argon"));
  } else {
    b.U16(60).F64(755).F64(bath);
    if (v < 5) {
      b.Ansi("Ar", 4);
      if (v > 1) b.Ansi("Argon", 41);
    } else if (v == 5) {
      b.Ansi("Ar", 6).Ansi("Argon", 41);
    } else {
      b.Str(CStr(u"Ar")).Str(CStr(u"Argon"));
    }
  }
  b.Raw(PsatRecord());
  if (v >= 3) b.F64(manifold);
  if (v >= 4 && v <= 6) b.F64(300);
  if (v >= 9) b.F64(702);
  return b;
}

TEST(PoAndTDC, EveryStoredVersionReadsAndWritesBackAsVersion9) {
  const double ambientDefault = DAmbientTemperature().GetValue();
  struct SCase {
    uint8_t v;
    const char16_t* name;
    double option4Po, ambient, manifold, derived;
  } cases[] = {
      {1, u"Old Sample File", 760, ambientDefault, 900, 760},
      {2, u"Argon", 760, ambientDefault, 900, 760},
      {3, u"Argon", 760, ambientDefault, 850, 760},
      {4, u"Argon", 760, 300, 850, 760},
      {5, u"Argon", 760, 300, 850, 760},
      {6, u"Argon", 760, 300, 850, 760},
      {7, u"Argon", 701, 300, 850, 760},
      {8, u"Argon", 701, 300, 850, 760},
      {9, u"Argon", 701, 300, 850, 702},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.v));
    PoAndTDC p;
    auto in = Body(c.v, 1, 0).In();
    ASSERT_TRUE(p.Load(in));
    EXPECT_EQ(in.peek(), EOF);
    EXPECT_EQ(1, p.PoOption);
    EXPECT_EQ(60, p.PoMeasurementInterval.GetValue());
    EXPECT_EQ(755, p.EnteredPo.GetValue());
    EXPECT_EQ(77.35, p.BathTemperature.GetValue());
    EXPECT_EQ(CStr(u"Ar"), p.PsatGasFormula);
    EXPECT_EQ(CStr(c.name), p.PsatGasName);
    EXPECT_EQ(c.option4Po, p.Option4Po.GetValue());
    EXPECT_EQ(c.ambient, p.AmbientTemperature.GetValue());
    EXPECT_EQ(c.manifold, p.MaxManifoldPressure);
    EXPECT_EQ(c.derived, p.DerivedTemperaturePo.GetValue());
    std::ostringstream os;
    ASSERT_TRUE(p.Save(os));
    EXPECT_EQ(9, os.str()[0]);
    std::istringstream back(os.str());
    PoAndTDC again;
    ASSERT_TRUE(again.Load(back));
    EXPECT_TRUE(again.SameValues(p));
  }
}

TEST(PoAndTDC, RepairsOnReading) {
  struct SCase {
    uint8_t v;
    uint16_t po, temp;
    double bath, manifold;
    uint16_t wantPo;
    double wantBath, wantManifold;
  } cases[] = {
      {7, 2, 0, 77, 850, 7, 77, 850},  // before 8, Psat gas with an entered temperature is "from T"
      {8, 2, 0, 77, 850, 2, 77, 850},
      {9, 2, 0, 77, 850, 2, 77, 850},
      {7, 2, 1, 77, 850, 2, 77, 850},
      {9, 0, 0, 0.5, 0, 0, 1.0, 900},  // bath below 1 K and a manifold pressure below 1
      {3, 0, 0, 0.5, 0.9, 0, 1.0, 900},
  };
  for (const auto& c : cases) {
    PoAndTDC p;
    auto in = Body(c.v, c.po, c.temp, c.bath, c.manifold).In();
    ASSERT_TRUE(p.Load(in));
    EXPECT_EQ(c.wantPo, p.PoOption) << int(c.v);
    EXPECT_EQ(c.wantBath, p.BathTemperature.GetValue());
    EXPECT_EQ(c.wantManifold, p.MaxManifoldPressure);
  }
}

TEST(PoAndTDC, ShortBodiesFailAndTheRecordIsReset) {
  const std::string whole = Body(9, 4, 1).s;
  for (size_t n : {size_t(1), size_t(4), size_t(30), whole.size() - 9, whole.size() - 1}) {
    PoAndTDC p;
    p.PsatGasName = CStr(u"x");
    std::istringstream in(whole.substr(0, n));
    EXPECT_FALSE(p.Load(in)) << n;
    EXPECT_EQ(CStr(u"Nitrogen"), p.PsatGasName);
    EXPECT_EQ(0, p.PoOption);
  }
}

TEST(PoAndTDC, ThePoValueInUseAndTheAmbientTemperature) {
  struct SCase {
    uint16_t temp, po;
    double want;
  } cases[] = {
      {1, 3, 3}, {1, 1, 3}, {1, 2, 3}, {1, 5, 3}, {1, 6, 3}, {1, 8, 3},  // the derived-temperature Po
      {1, 4, 2}, {0, 4, 2},                                              // the option-4 Po
      {1, 0, 1}, {1, 7, 1}, {0, 3, 1}, {0, 0, 1},
  };
  for (const auto& c : cases) {
    PoAndTDC p;
    p.EnteredPo = DPoPress(1);
    p.Option4Po = DPoPress(2);
    p.DerivedTemperaturePo = DPoPress(3);
    p.TempOption = c.temp;
    p.PoOption = c.po;
    EXPECT_EQ(c.want, p.GetPoPress().GetValue()) << c.temp << "/" << c.po;
    p.SetPoPress(9);
    EXPECT_EQ(9, p.GetPoPress().GetValue());
  }
  CRecord with({{1050, true}}), without;
  PoAndTDC a(&with), b(&without);
  a.AmbientTemperature = b.AmbientTemperature = DAmbientTemperature(300);
  EXPECT_EQ(300, a.GetAmbientTemperature());
  EXPECT_EQ(298, b.GetAmbientTemperature());
  a.ClearPoOption(false);
  a.PoOption = 5;
  a.ClearPoOption(true);
  EXPECT_EQ(0, a.PoOption);
}

TEST(PoAndTDC, CombinedIndexMapsBothWays) {
  const uint16_t pairs[11][2] = {{2, 1}, {1, 1}, {0, 1}, {7, 0}, {1, 0}, {0, 0}, {4, 0}, {3, 0}, {5, 0}, {6, 0}, {2, 0}};
  for (EPoSel s = 0; s <= 10; ++s) {
    TempEnum t;
    PoEnum po;
    ASSERT_TRUE(PoSelToOptions(s, t, po));
    EXPECT_EQ(pairs[s][0], po);
    EXPECT_EQ(pairs[s][1], t);
    EXPECT_EQ(s, PoSelFromOptions(t, po));
  }
  TempEnum t;
  PoEnum po;
  EXPECT_FALSE(PoSelToOptions(11, t, po));
  // Pairs outside the table give 5.
  for (uint16_t p = 3; p <= 8; ++p) EXPECT_EQ(5, PoSelFromOptions(kTempFromPo, static_cast<PoEnum>(p))) << p;
  EXPECT_EQ(5, PoSelFromOptions(kTempEntered, kPoMeasuredSeries8));
  EXPECT_EQ(5, PoSelFromOptions(static_cast<TempEnum>(2), kPoEntered));
}

TEST(PoAndTDC, LabelsAndReportTexts) {
  EXPECT_EQ(CStr(3460u), PoEnumLabel(0));
  EXPECT_EQ(CStr(8757u), PoEnumLabel(8));
  EXPECT_EQ(CStr(10400u), PoEnumLabel(9));
  EXPECT_EQ(CStr(10400u), TempEnumLabel(2));
  EXPECT_EQ(6334u, PoOptionReportTextId(1, true));
  EXPECT_EQ(6330u, PoOptionReportTextId(1, false));
  EXPECT_EQ(8261u, PoOptionReportTextId(8, true));
}

}  // namespace
