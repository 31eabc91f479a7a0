// The thickness-equation records read from bytes laid out field by field as
// the instruments store them (never made by the classes' own writers), and
// written back in the current layout; the formula texts, option rows,
// point table, selector and reflection.
#include "gasads/reports/ThicknessEquation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Meta.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "tests/RecordBytes.h"

namespace {

using TF = CThicknessFunction;
using zadtest::CRecordBytes;

bool LoadFrom(Equation& e, const std::string& bytes) {
  std::istringstream is(bytes);
  return e.Load(is);
}

std::string Saved(Equation& e) {
  std::ostringstream os;
  EXPECT_TRUE(e.Save(os));
  return os.str();
}

struct SKind {
  TF::EType type;
  unsigned nameId;
};
const SKind kFormulaKinds[] = {{TF::Halsey, 5041},          {TF::Harkins, 5040},
                               {TF::Carbon, 5047},          {TF::BroekhoffDeBoer, 5048},
                               {TF::KrukJaroniecSayari, 5050}};

TEST(ThicknessEquationRecord, FormulaRecordsOfEveryVersionReadAndComeBackAsVersion4) {
  for (const SKind& k : kFormulaKinds) {
    for (uint8_t v = 1; v <= 4; ++v) {
      SCOPED_TRACE(testing::Message() << "type " << k.type << " version " << int(v));
      CRecordBytes b;
      b.U8(v).F64(1.25).F64(-2.5).F64(0.75);
      // A stored type of another kind is ignored: the class knows its own.
      if (v >= 2) b.U16(3).Str(u"Stored name");
      std::unique_ptr<Equation> e = MakeThicknessEquation(k.type);
      ASSERT_TRUE(LoadFrom(*e, b.Get()));
      EXPECT_EQ(e->GetA(), 1.25);
      EXPECT_EQ(e->GetB(), -2.5);
      EXPECT_EQ(e->GetC(), 0.75);
      EXPECT_EQ(e->GetType(), k.type);
      EXPECT_EQ(e->GetName(), v == 1 ? CStr(k.nameId) : CStr(u"Stored name"));
      CRecordBytes current;
      current.U8(4).F64(1.25).F64(-2.5).F64(0.75).U16(static_cast<uint16_t>(k.type)).Str(
          v == 1 ? CStr(k.nameId).Std() : u"Stored name");
      EXPECT_EQ(Saved(*e), current.Get());
    }
  }
}

TEST(ThicknessEquationRecord, UserCurveRecordsOfEveryVersion) {
  CRecordBytes points;
  points.U16(3).Point(0.1, 3.5).Point(0.4, 5.25).Point(0.8, 9.0);
  struct {
    uint8_t version;
    std::string name;
    std::u16string expected;
  } cases[] = {
      {1, "", CStr(5049u).Std()},
      {2, "", CStr(5049u).Std()},
      {3, CRecordBytes().Ansi("Carbon ref \xE9", 40).Get(), u"Carbon ref \u00E9"},
      {4, CRecordBytes().Str(u"My curve").Get(), u"My curve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.version));
    const std::string bytes = CRecordBytes().U8(c.version).Raw(points.Get()).Raw(c.name).Get();
    UserDefinedEquation e;
    ASSERT_TRUE(LoadFrom(e, bytes));
    std::vector<CQdPoint> got;
    e.GetPoints(got);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], CQdPoint(0.4, 5.25));
    EXPECT_EQ(e.GetName().Std(), c.expected);
    EXPECT_EQ(e.GetType(), TF::UserDefined);
    EXPECT_TRUE(e.IsValid());
    EXPECT_NEAR(e.GetThickness(0.4), 5.25, 1e-12);
    EXPECT_EQ(Saved(e), CRecordBytes().U8(4).Raw(points.Get()).Str(c.expected).Get());
  }
}

TEST(ThicknessEquationRecord, RefusedVersionsAndShortRecords) {
  HalseyEquation e;
  e.SetCoefficient(TF::C0, -7);
  // Version 5 and 0 are refused before the body: nothing changes.
  for (uint8_t v : {uint8_t{5}, uint8_t{0}}) {
    EXPECT_FALSE(LoadFrom(e, CRecordBytes().U8(v).F64(1).F64(2).F64(3).Get()));
    EXPECT_EQ(e.GetA(), -7);
  }
  // Cut short inside the coefficients: the record driver resets to the kind's defaults.
  EXPECT_FALSE(LoadFrom(e, CRecordBytes().U8(4).F64(1).F64(2).Get()));
  EXPECT_EQ(e.GetA(), -5.0);
  EXPECT_EQ(e.GetB(), 3.54);
  EXPECT_EQ(e.GetC(), 0.333);
  // A user curve that ends inside its points keeps the points read and,
  // through the reset, gains (0, 0).
  UserDefinedEquation u;
  EXPECT_FALSE(LoadFrom(u, CRecordBytes().U8(4).U16(3).Point(0.1, 3).Point(0.2, 4).U16(2).Get()));
  std::vector<CQdPoint> got;
  u.GetPoints(got);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], CQdPoint(0.1, 3));
  EXPECT_EQ(got[2], CQdPoint(0, 0));
  EXPECT_EQ(u.GetName(), CStr(5049u));
}

TEST(ThicknessEquationText, FormulasOfTheDefaultsEndWithOneNul) {
  const std::wstring u = UT_RelativePressure().GetLabel().ToWide();
  const struct {
    TF::EType type;
    std::wstring text;
  } cases[] = {
      {TF::Halsey, L"t = 3.54 [ -5 / ln(" + u + L") ] ^ 0.333"},
      {TF::Harkins, L"t = [ 13.99 / ( 0.034 - log(" + u + L") ) ] ^ 0.5"},
      {TF::KrukJaroniecSayari, L"t = [ 60.65 / ( 0.03071 - log(" + u + L") ) ] ^ 0.3968"},
      {TF::Carbon, L"t = 2.98 + 6.45 (" + u + L") + 0.88 (" + u + L")\u00B2"},
      {TF::BroekhoffDeBoer, L"log(" + u + L") = -16.11 / t\u00B2 + 0.1682 exp{ -0.1137 t }"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Equation> e = MakeThicknessEquation(c.type);
    std::wostringstream os;
    e->WriteFormulaText(os);
    EXPECT_EQ(os.str(), c.text + L'\0') << c.type;
    EXPECT_EQ(e->GetFormulaText().ToWide(), c.text);
  }
  UserDefinedEquation user;
  user.name = CStr(u"Silica");
  std::wostringstream os;
  UserDefinedEquation::WriteFormula(os, user);
  EXPECT_EQ(os.str(), CStr(5051u).ToWide() + L"Silica" + L'\0');
}

TEST(ThicknessEquationText, OptionRowsInTheirOrderAndDecimals) {
  auto rows = [](const Equation& e) {
    CReportOptionsTable table(nullptr, CFormattedText(CStr()), 75, 775);
    e.AddOptionRows(table);
    std::unique_ptr<CReportTableData> item = table.TakeItem();
    std::vector<std::pair<CStr, CStr>> out;
    for (size_t r = 0; r < item->GetColumn(0)->GetData()->GetCount(); ++r)
    {
      // A value without a unit keeps the blank the unit would take.
      std::u16string value = item->GetColumn(1)->GetCellText(r).Std();
      while (!value.empty() && value.back() == u' ') value.pop_back();
      out.emplace_back(item->GetColumn(0)->GetCellText(r), CStr(value));
    }
    return out;
  };
  const auto kjs = rows(KrukJaroniecSayariEquation());
  ASSERT_EQ(kjs.size(), 4u);
  EXPECT_EQ(kjs[0].first, CStr(6395u));
  EXPECT_EQ(kjs[1], std::make_pair(CStr(6400u), CStr(u"60.6500")));
  EXPECT_EQ(kjs[2], std::make_pair(CStr(6401u), CStr(u"0.031")));
  EXPECT_EQ(kjs[3], std::make_pair(CStr(6402u), CStr(u"0.397")));
  const auto carbon = rows(CCarbonEquation());
  ASSERT_EQ(carbon.size(), 4u);
  EXPECT_EQ(carbon[1], std::make_pair(CStr(6406u), CStr(u"2.980")));
  EXPECT_EQ(carbon[2], std::make_pair(CStr(6405u), CStr(u"6.4500")));
  EXPECT_EQ(carbon[3], std::make_pair(CStr(6404u), CStr(u"0.8800")));
  EXPECT_EQ(rows(HalseyEquation())[2].first, CStr(6403u));
  UserDefinedEquation user;
  user.AddPoint(0.1, 3.5);
  user.AddPoint(0.5, 6.0);
  const auto curve = rows(user);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_EQ(curve[0].first, CStr(6394u));
  EXPECT_EQ(curve[1].first.Std().substr(0, 3), u"1: ");
  EXPECT_EQ(curve[2].first.Std().substr(0, 3), u"2: ");
}

TEST(ThicknessEquationTable, PointOperationsResetAndSelector) {
  UserDefinedEquation e;
  EXPECT_TRUE(e.GetName().IsEmpty());
  EXPECT_EQ(e.GetPointCount(), 0u);
  e.Reset();
  ASSERT_EQ(e.GetPointCount(), 1u);
  e.AddPoint(0.5, 6);
  e.InsertPoint(0.2, 4, 1);
  e.InsertPoint(9, 9, 3);  // not below the count: nothing
  e.InsertPoint(9, 9, -1);
  e.SetPointThickness(4.5, 1);
  e.SetPointPressure(7, 5);
  e.RemovePoint(7);
  std::vector<CQdPoint> got;
  e.GetPoints(got);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1], CQdPoint(0.2, 4.5));
  EXPECT_NEAR(e.GetThickness(0.2), 4.5, 1e-12);
  e.Reset();  // keeps the points and appends (0, 0)
  EXPECT_EQ(e.GetPointCount(), 4u);
  e.ClearPoints();
  EXPECT_EQ(e.GetPointCount(), 0u);

  BroekhoffDeBoerEquation bdb;
  bdb.SetCoefficient(TF::C0, 2);
  for (double x : {0.05, 0.3, 0.9}) EXPECT_EQ(bdb.GetThickness(x), -1);

  TF::EType type = TF::Carbon;
  std::istringstream six(CRecordBytes().U16(6).U16(4).Get());
  ASSERT_TRUE(ReadThicknessType(six, type));
  EXPECT_EQ(type, TF::Carbon);
  ASSERT_TRUE(ReadThicknessType(six, type));
  EXPECT_EQ(type, TF::UserDefined);
}

TEST(ThicknessEquationMeta, KindsWalkTheirEquationMembers) {
  HarkinsEquation e;
  const NMeta::SMeta walked = NMeta::Walk(e);
  ASSERT_EQ(walked.members.size(), 1u);
  const NMeta::SMeta& base = walked.members[0];
  EXPECT_EQ(base.label, CStr(8771u));
  ASSERT_EQ(base.members.size(), 5u);
  EXPECT_EQ(base.members[0].value, CStr(5040u));
  ASSERT_EQ(base.members[1].members.size(), 3u);
  EXPECT_EQ(base.members[1].members[2].label, CStr(3475u) + CStr(u" 2"));
  EXPECT_EQ(base.members[2].text, CStr(8771u));
  EXPECT_EQ(EquationTypeLabel(4), CStr(3615u));
  EXPECT_EQ(EquationTypeLabel(9), CStr(10400u));
}

}  // namespace
