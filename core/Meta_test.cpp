#include "core/Meta.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <limits>
#include <locale>
#include <sstream>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "platform/Resources.h"

namespace {

using namespace NMeta;

enum class EShape : uint16_t { Round = 0, Square = 1, Odd = 7 };

CStr ShapeName(const EShape& s) {
  switch (s) {
    case EShape::Round: return CStr(u"round");
    case EShape::Square: return CStr(u"square");
    default: return CStr();
  }
}

const CFmtNum& PressureFmt() {
  static const CFmtNum f(0, 1e4, 0, SNumFormatSpec{0, 2}, SNumFormatSpec{0, 2}, UT_GasPressure());
  return f;
}
class DTestPressure : public TFormattedNumeric<double> {
 public:
  DTestPressure() : TFormattedNumeric(&PressureFmt()) {}
  explicit DTestPressure(double v) : TFormattedNumeric(&PressureFmt(), v) {}
};

struct SInner : CBaseDataContainer {
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }
  double depth = 2.5;
};

struct SOuter : CBaseDataContainer {
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }
  double third = 1.0 / 3;
  double tenth = 0.1;
  short count = -12;
  bool dry = true;
  CStr name = u"Sample 1";
  CStr note;
  EShape shape = EShape::Square;
  EShape odd = EShape::Odd;
  DTestPressure pressure{1.5e6};
  SInner inner;
  std::shared_ptr<SInner> missing;
  std::shared_ptr<SInner> present = std::make_shared<SInner>();
  double points[3] = {1, 2, 3};
  std::vector<SInner> layers = std::vector<SInner>(2);
};

void RegisterTestTypes() {
  Register<SInner>({MakeMemberMeta(SMemberLabel(u"Depth"), &SInner::depth)});
  Register<SOuter>({
      MakeMemberMeta(SMemberLabel(u"Third"), &SOuter::third),
      MakeMemberMeta(SMemberLabel(u"Tenth"), &SOuter::tenth),
      MakeMemberMeta(SMemberLabel(u"Count"), &SOuter::count),
      MakeMemberMeta<SOuter, bool>(SMemberLabel(u"Dry"), &SOuter::dry, [](const bool& b) { return YesNoText(b); }),
      MakeMemberMeta(SMemberLabel(u"Name"), &SOuter::name),
      MakeMemberMeta(SMemberLabel(u"Note"), &SOuter::note),
      MakeMemberMeta<SOuter, EShape>(SMemberLabel(u"Shape"), &SOuter::shape, ShapeName),
      MakeMemberMeta<SOuter, EShape>(SMemberLabel(u"Odd"), &SOuter::odd, ShapeName),
      MakeMemberMeta(ParenLabel(SMemberLabel(u"Pressure"), SMemberLabel(u"start")), &SOuter::pressure),
      MakeMemberMeta(SMemberLabel(u"Inner"), &SOuter::inner),
      MakeMemberMeta(SMemberLabel(u"Missing"), &SOuter::missing),
      MakeMemberMeta(SMemberLabel(u"Present"), &SOuter::present),
      MakeArrayMemberMeta(SMemberLabel(u"Points"), &SOuter::points,
                          [](int i) { return CStr(boost::wformat(L"%d") % (i + 1)); }),
      MakeVectorMemberMeta(SMemberLabel(u"Layers"), &SOuter::layers,
                           [](int i) { return CStr(boost::wformat(L"Layer %d ") % (i + 1)); }),
  });
}

class MetaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterTestTypes(); }
  void TearDown() override { UnitSelection_GasPressure()->Select(32); }
};

TEST_F(MetaTest, WalkProducesValueTextAndLabelPerMember) {
  UnitSelection_GasPressure()->Select(34);  // mmHg: shown as stored
  SOuter o;
  SMeta m = Walk(o);
  ASSERT_EQ(14u, m.members.size());
  struct {
    const char16_t* label;
    const char16_t* value;
    const char16_t* text;
  } cases[] = {
      {u"Third", u"0.33333333333333", u"0.33333333333333"},
      {u"Tenth", u"0.1", u"0.1"},
      {u"Count", u"-12", u"-12"},
      {u"Dry", u"1", u"Yes"},
      {u"Name", u"Sample 1", u"\"Sample 1\""},
      {u"Note", u"", u"\"\""},
      {u"Shape", u"1", u"square"},
      {u"Odd", u"7", u"Not available"},
      {u"Pressure (start)", u"1.5e+06", u"1500000.00 mmHg"},
      {u"Missing", u"Not available", u"Not available"},
  };
  for (auto c : cases) {
    const SMeta* r = m.Find(CStr(c.label));
    ASSERT_TRUE(r) << CStr(c.label);
    EXPECT_EQ(CStr(c.value), r->value) << CStr(c.label);
    EXPECT_EQ(CStr(c.text), r->text) << CStr(c.label);
    EXPECT_TRUE(r->entries.empty());
  }
}

TEST_F(MetaTest, NestedArraysAndVectors) {
  SOuter o;
  o.layers[1].depth = 9;
  SMeta m = Walk(o, SMemberLabel(u"Outer"));
  EXPECT_EQ(CStr(u"Outer"), m.label);
  const SMeta* inner = m.Find(CStr(u"Inner"));
  ASSERT_TRUE(inner);
  ASSERT_EQ(1u, inner->members.size());
  EXPECT_EQ(CStr(u"Depth"), inner->members[0].label);
  EXPECT_EQ(CStr(u"2.5"), inner->members[0].value);
  ASSERT_TRUE(m.Find(CStr(u"Present")));
  EXPECT_EQ(1u, m.Find(CStr(u"Present"))->members.size());

  const SMeta* points = m.Find(CStr(u"Points"));
  ASSERT_TRUE(points);
  ASSERT_EQ(3u, points->members.size());
  EXPECT_EQ(CStr(u"2"), points->members[1].label);
  EXPECT_EQ(CStr(u"2"), points->members[1].value);

  const SMeta* layers = m.Find(CStr(u"Layers"));
  ASSERT_TRUE(layers);
  ASSERT_EQ(2u, layers->members.size());
  EXPECT_EQ(CStr(u"Layer 2 "), layers->members[1].label);
  ASSERT_EQ(1u, layers->members[1].members.size());
  EXPECT_EQ(CStr(u"9"), layers->members[1].members[0].value);
}

TEST_F(MetaTest, UnregisteredTypeAddsNothing) {
  struct SLoose {
    int x = 1;
  } loose;
  SMeta m = Walk(loose);
  EXPECT_TRUE(m.members.empty());
  SMeta target;
  EmptyTypeValue(SMemberRef{}, target);
  EXPECT_TRUE(target.members.empty());
}

TEST_F(MetaTest, LabelBuilders) {
  SMemberLabel p(u"Pressure"), t(u"Temperature"), a(u"Area"), b(u"BET");
  EXPECT_EQ(CStr(u"Pressure, Temperature"), CommaLabel(p, t)());
  EXPECT_EQ(CStr(u"Pressure, Temperature, Area"), CommaLabel(p, t, a)());
  EXPECT_EQ(CStr(u"Area (BET)"), ParenLabel(a, b)());
  plat::Resources().SetString(64101, u"Point %d");
  EXPECT_EQ(CStr(u"Point 4"), NumberedLabel(64101, 4)());
  // A label from an id follows the module in use when it is evaluated.
  SMemberLabel fromId(static_cast<unsigned short>(64102));
  plat::Resources().SetString(64102, u"before");
  EXPECT_EQ(CStr(u"before"), fromId());
  plat::Resources().SetString(64102, u"after");
  EXPECT_EQ(CStr(u"after"), fromId());
  // Empty labels raise when evaluated, also inside a builder.
  EXPECT_THROW(SMemberLabel()(), std::bad_function_call);
  SMemberLabel joined = CommaLabel(p, SMemberLabel());
  EXPECT_THROW(joined(), std::bad_function_call);
  // A record made without a label function gets the empty default label.
  EXPECT_TRUE(SMeta(CStr(u"v"), CStr(u"t"), LabelFunc()).label.IsEmpty());
}

TEST_F(MetaTest, EnumerationWithoutNamesRaises) {
  struct SBad : CBaseDataContainer {
    void Reset() override {}
    bool Read(std::istream&) override { return true; }
    bool Write(std::ostream&) override { return true; }
    EShape shape = EShape::Round;
  };
  Register<SBad>({MakeMemberMeta<SBad, EShape>(SMemberLabel(u"Shape"), &SBad::shape)});
  SBad bad;
  EXPECT_THROW(Walk(bad), std::bad_function_call);
}

// The texts of numbers, strings and enumerations are those a classic-locale
// wide stream and boost::wformat write (the way they were made before).
TEST(MetaTexts, SameAsStreamAndFormat) {
  auto streamed = [](double v, int precision) {
    std::wostringstream os;
    os.imbue(std::locale::classic());
    if (precision >= 0) os.precision(precision);
    os << v;
    return CStr(os.str().c_str());
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0.0, -0.0, 1.0, -1.5, 1.0 / 3, 0.1, 2.0 / 3 * 1e-7, 123456789012345.0, 1e15, 1e16,
                           9.99999999999995e14, 1e-5, 1e-4, 0.000123456, 99999.95, 999999.5, 1e300, -2.5e-310,
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           nan, -nan};
  for (double v : values) {
    for (int precision : {0, 1, 2, 6, 14, 17, 40, -1}) {
      EXPECT_EQ(streamed(v, precision), detail::NumberText(v, precision)) << v << " at " << precision;
    }
    EXPECT_EQ(streamed(v, -1), detail::QuantityValueText(v)) << v;
  }
  for (long long v : {0LL, 7LL, -12LL, 65535LL, std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max()}) {
    std::wostringstream os;
    os.imbue(std::locale::classic());
    os << v;
    EXPECT_EQ(CStr(os.str().c_str()), detail::IntegerText(v));
    EXPECT_EQ(CStr(boost::wformat(L"%d") % v), detail::EnumValueText(v));
  }
  const CStr texts[] = {CStr(), CStr(u"Sample 1"), CStr(u"50% \"quoted\" %s"), CStr(u"\u00b5m\u00b2/g"),
                        CStr(u"\U0001F600 pair"), CStr(std::u16string(u"lone \xD800 high")),
                        CStr(std::u16string(u"lone \xDC00 low")), CStr(std::u16string(u"a\0b", 3))};
  for (const CStr& t : texts) EXPECT_EQ(CStr(boost::wformat(L"\"%s\"") % t.ToWide()), detail::QuotedText(t));
}

}  // namespace
