// The report records that nest thickness-equation records (t-plot, MP,
// BJH), read from bytes laid out from their tables and written back in the
// current layout; and the records this program wrote before the equations
// followed the instruments' layout, read once and written anew.
#include <gtest/gtest.h>

#include <sstream>

#include "core/Meta.h"
#include "core/PressureRange.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/TPlotReportType.h"
#include "tests/RecordBytes.h"

namespace {

using TF = CThicknessFunction;
using zadtest::CRecordBytes;

// The nested records that are not under test come from their own writers.
std::string SavedOf(CDataContainer& c) {
  std::ostringstream os;
  SStreamRef ref(&os);
  ::Serialize(ref, c);
  return os.str();
}

std::string Formula(uint16_t type, double a, double b, double c, const std::u16string& name) {
  return CRecordBytes().U8(4).F64(a).F64(b).F64(c).U16(type).Str(name).Get();
}

std::string UserCurve(const std::u16string& name) {
  return CRecordBytes().U8(4).U16(3).Point(0.1, 3.5).Point(0.4, 5.25).Point(0.8, 9.0).Str(name).Get();
}

// A t-plot record of version 5: the body items in their order.
std::string TPlotBytes(const std::string& user) {
  CPlotData plot;
  plot.SetDefaults();
  plot.SetFlag(kPlotAllDataSets, 0);
  CPressureRange range(0.05, 0.70, 1);
  return CRecordBytes()
      .U8(5)
      .U16(4)
      .Raw(Formula(0, -5.5, 3.6, 0.34, u"Halsey"))
      .Raw(Formula(1, 13.9, 0.035, 0.51, u"Harkins and Jura"))
      .Raw(SavedOf(plot))
      .F64(3.8)
      .F64(6.1)
      .F64(1.1)
      .U16(1)
      .U16(0)
      .Raw(Formula(2, 0.9, 6.4, 2.9, u"Carbon"))
      .Raw(SavedOf(range))
      .Raw(Formula(3, -16.2, 0.17, -0.12, u"BdB"))
      .Raw(user)
      .Raw(Formula(5, 60.7, 0.031, 0.397, u"KJS"))
      .U16(2)
      .F64(250.0)
      .Get();
}

TEST(ThicknessEquationRecords, TPlotRecordNestsVersion4EquationsAndWritesThemBack) {
  const std::string bytes = TPlotBytes(UserCurve(u"Silica curve"));
  CTPlotReportType t(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(bytes);
  ASSERT_TRUE(t.Load(is));
  EXPECT_EQ(t.equationType, TF::UserDefined);
  EXPECT_EQ(t.GetEquation(TF::Halsey).GetA(), -5.5);
  EXPECT_EQ(t.GetEquation(TF::KrukJaroniecSayari).GetC(), 0.397);
  EXPECT_EQ(t.GetEquation(TF::UserDefined).GetName(), CStr(u"Silica curve"));
  EXPECT_EQ(t.GetEquation(TF::UserDefined).GetTablePressures().GetCount(), 3u);
  EXPECT_NEAR(t.CurrentEquation().GetThickness(0.4), 5.25, 1e-12);
  EXPECT_EQ(t.lowerThickness, 3.8);
  EXPECT_EQ(t.upperThickness, 6.1);
  EXPECT_EQ(t.totalAreaSource, CTPlotReportType::kTotalEntered);
  EXPECT_EQ(t.enteredArea, 250.0);
  std::ostringstream os;
  ASSERT_TRUE(t.Save(os));
  EXPECT_EQ(os.str(), bytes);
}

TEST(ThicknessEquationRecords, TPlotRecordOfThisProgramsEarlierLayoutIsReadAndWrittenAnew) {
  // The earlier user curve: version 1, three f64, u16-counted UTF-16 name,
  // u16 count of f64 pairs.
  CRecordBytes user;
  user.U8(1).F64(0).F64(0).F64(0).U16(5);
  for (char16_t c : std::u16string(u"Older")) user.U16(c);
  user.U16(2).F64(0.2).F64(4.0).F64(0.6).F64(7.5);
  const std::string earlier = TPlotBytes(user.Get());
  CTPlotReportType t(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(earlier);
  ASSERT_TRUE(t.Load(is));
  const Equation& curve = t.GetEquation(TF::UserDefined);
  EXPECT_EQ(curve.GetName(), CStr(u"Older"));
  ASSERT_EQ(curve.GetTablePressures().GetCount(), 2u);
  EXPECT_EQ(curve.GetTableThicknesses()[1], 7.5);
  EXPECT_EQ(t.GetEquation(TF::KrukJaroniecSayari).GetA(), 60.7);
  EXPECT_EQ(t.enteredArea, 250.0);
  std::ostringstream os;
  ASSERT_TRUE(t.Save(os));
  const std::string current = CRecordBytes().U8(4).U16(2).Point(0.2, 4.0).Point(0.6, 7.5).Str(u"Older").Get();
  EXPECT_EQ(os.str(), TPlotBytes(current));
}

TEST(ThicknessEquationRecords, MPRecordNestsVersion4Equations) {
  CMPMethodReportType mp(static_cast<CCoordSubset*>(nullptr));
  CRecordBytes b;
  b.U8(4).U16(0).Raw(Formula(0, -4.5, 3.2, 0.35, u"Halsey")).Raw(Formula(1, 14.1, 0.036, 0.49, u"HJ"));
  for (int16_t o : {1, 1, 0, 0, 0, 1}) b.U16(static_cast<uint16_t>(o));
  b.U8(1);
  for (uint16_t k : {1, 2, 3, 4, 5, 6}) b.U16(k);
  for (int i = 0; i < MPPlotCount; ++i) {
    MPPlotData p;
    p.Reset();
    p.quantity = i + 2;
    b.Raw(SavedOf(p));
  }
  CPressureRange range;
  b.Raw(SavedOf(range));
  std::istringstream is(b.Get());
  ASSERT_TRUE(mp.Load(is));
  EXPECT_EQ(mp.thicknessEquation, 0);
  EXPECT_EQ(&mp.GetThicknessEquation(), &static_cast<Equation&>(mp.halsey));
  EXPECT_EQ(mp.halsey.GetA(), -4.5);
  EXPECT_EQ(mp.harkins.GetName(), CStr(u"HJ"));
  EXPECT_EQ(mp.harkins.GetType(), TF::Harkins);
  std::ostringstream os;
  ASSERT_TRUE(mp.Save(os));
  EXPECT_EQ(os.str(), b.Get());
}

// A BJH record of version 8 with the given six curve records.
std::string BJHBytes(const std::vector<std::string>& curves) {
  CBJHAdReportType defaults(static_cast<CCoordSubset*>(nullptr));
  defaults.Reset();
  CRecordBytes b;
  b.U8(8).U16(4);
  for (const std::string& c : curves) b.Raw(c);
  b.F64(20.0).F64(2500.0).F64(0.5);
  for (int i = 0; i < 8; ++i) b.U16(i == 1 ? 1 : 0);
  b.U16(1).U16(0).U16(2).U16(0);
  b.Raw(SavedOf(defaults.FixedPores)).Raw(SavedOf(defaults.adsorbateParameters)).Raw(SavedOf(defaults.columns));
  for (int i = 0; i < CBJHBaseReportType::kPlotCount; ++i) b.Raw(SavedOf(defaults.Plots[static_cast<size_t>(i)]));
  return b.Raw(SavedOf(defaults.GetPressureRange())).Get();
}

TEST(ThicknessEquationRecords, BJHRecordOfThisProgramsEarlierLayoutIsReadAndWrittenAnew) {
  std::vector<std::string> earlier, current;
  for (int i = 0; i < 6; ++i) {
    CRecordBytes e;
    e.U8(1).F64(i + 0.5).F64(i + 1.5).F64(i + 2.5);
    if (i == TF::UserDefined) e.U32(2).F64(0.2).F64(4.0).F64(0.6).F64(7.5);
    else e.U32(0);
    earlier.push_back(e.Get());
    std::unique_ptr<Equation> made = MakeThicknessEquation(static_cast<TF::EType>(i));
    current.push_back(i == TF::UserDefined
                          ? CRecordBytes().U8(4).U16(2).Point(0.2, 4.0).Point(0.6, 7.5).Str(CStr(5049u).Std()).Get()
                          : Formula(static_cast<uint16_t>(i), i + 0.5, i + 1.5, i + 2.5, made->GetName().Std()));
  }
  CBJHAdReportType bjh(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(BJHBytes(earlier));
  ASSERT_TRUE(bjh.Load(is));
  EXPECT_EQ(bjh.ThicknessType, 4);
  EXPECT_EQ(bjh.Curve(TF::Carbon).GetB(), 3.5);
  ASSERT_NE(bjh.GetCurrentThicknessCurve(), nullptr);
  EXPECT_NEAR(bjh.GetCurrentThicknessCurve()->GetThickness(0.6), 7.5, 1e-12);
  EXPECT_EQ(bjh.MinPoreWidth, 20.0);
  std::ostringstream os;
  ASSERT_TRUE(bjh.Save(os));
  EXPECT_EQ(os.str(), BJHBytes(current));
  // And the current layout reads as itself.
  CBJHAdReportType again(static_cast<CCoordSubset*>(nullptr));
  std::istringstream back(os.str());
  ASSERT_TRUE(again.Load(back));
  EXPECT_EQ(again.Curve(TF::KrukJaroniecSayari).GetC(), 7.5);
}

TEST(ThicknessEquationRecords, TPlotReflectionListsTheRecordsMembersInOrder) {
  CTPlotReportType t(static_cast<CCoordSubset*>(nullptr));
  t.GetEquation(TF::Harkins).SetCoefficient(TF::C0, 14.5);
  const NMeta::SMeta walked = NMeta::Walk(t);
  ASSERT_EQ(walked.members.size(), 14u);
  EXPECT_EQ(walked.members[0].label, CStr(8776u));
  EXPECT_EQ(walked.members[0].text, CStr(8771u));  // Harkins and Jura by default
  const NMeta::SMeta& harkins = walked.members[2];
  EXPECT_EQ(harkins.label, CStr(8771u));
  ASSERT_FALSE(harkins.members.empty());
  const NMeta::SMeta& base = harkins.members[0];
  ASSERT_EQ(base.members.size(), 5u);
  EXPECT_EQ(base.members[1].members[0].value, CStr(u"14.5"));
  EXPECT_EQ(walked.members[4].members.size(), 3u);
  EXPECT_EQ(walked.members[11].label, CStr(8774u));
}

}  // namespace
