#include "porosimetry/MercuryProperties.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

std::string Save(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool Load(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes);
  return c.Load(is);
}

CRecordBytes DensityTable(std::initializer_list<std::pair<double, double>> rows) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(rows.size())).U16(0).U8(1).F64(25).F64(13.5335);
  for (auto [t, d] : rows) b.U8(1).F64(t).F64(d);
  return b;
}

}  // namespace

TEST(MercuryDensityTable, BuiltInRowsInterpolateAndExtrapolate) {
  CMercuryDensityTable t;
  ASSERT_EQ(t.Rows.size(), 40u);
  struct Case {
    double t, d;
  };
  for (Case c : {Case{25.2, 13.5335}, Case{23.1, 13.53865}, Case{32.5, 13.5156}, Case{35, 13.5096},
                 Case{15, 13.5587}, Case{33, 13.5144}, Case{18, 13.5512}})
    EXPECT_NEAR(t.GetDensityAt(c.t).GetValue(), c.d, 1e-9) << c.t;
}

TEST(MercuryDensityTable, ResultOutsideLimitsGivesTheDefaultDensity) {
  CMercuryDensityTable t;
  t.Rows = {CMercuryDensityEntry(20, 13.99), CMercuryDensityEntry(21, 14.0)};
  EXPECT_NEAR(t.GetDensityAt(20.5).GetValue(), 13.995, 1e-12);
  {
    CLogQuietScope quiet;
    EXPECT_DOUBLE_EQ(t.GetDensityAt(23).GetValue(), 13.5335);  // 14.02 is out of range
    ASSERT_EQ(quiet.HeldBack().size(), 1u) << "the stand-in density is said";
    EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find("13.5335"), std::string::npos) << quiet.HeldBack()[0].ToUtf8();
    t.GetDensityAt(20.5);
    EXPECT_EQ(quiet.HeldBack().size(), 1u) << "a density within the limits says nothing";
  }
  t.Rows = {CMercuryDensityEntry(20, 13.01), CMercuryDensityEntry(21, 13.02)};
  EXPECT_DOUBLE_EQ(t.GetDensityAt(10).GetValue(), 13.5335);  // 12.92, far below the first row
  EXPECT_NEAR(t.GetDensityAt(19).GetValue(), 13.0, 1e-12);    // at the limit itself
  t.Rows.clear();
  EXPECT_DOUBLE_EQ(t.GetDensityAt(20).GetValue(), 13.5335);
  t.Rows = {CMercuryDensityEntry(20, 13.6)};
  EXPECT_DOUBLE_EQ(t.GetDensityAt(30).GetValue(), 13.6);
}

TEST(MercuryProperties, StoredVersionsRoundTrip) {
  CRecordBytes v3;
  v3.U8(3).F64(140).F64(120).F64(480).U32(1).F64(13.54).Raw(DensityTable({{20, 13.5462}, {30, 13.5217}}).Get());
  v3.F64(-3e-7).F64(1e-13);
  CMercuryProperties m;
  ASSERT_TRUE(Load(m, v3.Get()));
  EXPECT_DOUBLE_EQ(m.RecedingContactAngle, 120);
  EXPECT_EQ(m.DensityType, 1u);
  ASSERT_EQ(m.DensityTable.Rows.size(), 2u);
  EXPECT_EQ(Save(m), v3.Get());

  CRecordBytes v2;
  v2.U8(2).F64(140).F64(120).F64(480).F64(13.54).F64(-3e-7).F64(1e-13);
  CMercuryProperties m2(true);
  ASSERT_TRUE(Load(m2, v2.Get()));
  EXPECT_EQ(m2.DensityType, 0u);
  EXPECT_EQ(m2.DensityTable.Rows.size(), 40u);
  EXPECT_DOUBLE_EQ(m2.LinearCompressibility, -3e-7);

  CRecordBytes v1;
  v1.U8(1).F64(140).F64(120).F64(480).F64(13.54);
  CMercuryProperties m1;
  m1.LinearCompressibility.SetValue(-0.5);
  ASSERT_TRUE(Load(m1, v1.Get()));
  EXPECT_DOUBLE_EQ(m1.LinearCompressibility, -0.000000274);
  EXPECT_DOUBLE_EQ(m1.QuadraticCompressibility, 0.000000000000285);
  EXPECT_DOUBLE_EQ(m1.Density, 13.54);

  for (const std::string& bad : {v3.Get().substr(0, 40), std::string("\x04") + v3.Get().substr(1),
                                 CRecordBytes().U8(3).F64(140).F64(120).F64(480).U32(1).F64(13.5).U8(1).U16(999).U16(0)
                                     .U8(1).F64(25).F64(13.5).Get()}) {
    CMercuryProperties m3;
    EXPECT_FALSE(Load(m3, bad));
  }
}

TEST(MercuryProperties, DensityTypeFollowsTheModelAndGetDensityTheType) {
  CMercuryProperties plain;
  EXPECT_EQ(plain.DensityType, 0u);
  plain.Reset();
  EXPECT_EQ(plain.DensityType, 0u);
  CMercuryProperties table(true);
  EXPECT_EQ(table.DensityType, 1u);
  table.Density.SetValue(13.6);
  EXPECT_NEAR(table.GetDensity(23.1, false).GetValue(), 13.53865, 1e-9);
  EXPECT_NEAR(table.GetDensity(std::nullopt, true).GetValue(), 13.5340, 1e-9);
  EXPECT_DOUBLE_EQ(table.GetDensity(std::nullopt, false).GetValue(), 13.6);
  table.SetDensityType(0);
  EXPECT_DOUBLE_EQ(table.GetDensity(23.1, true).GetValue(), 13.6);
}
