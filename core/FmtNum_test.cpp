#include "core/FmtNum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/ProgramLocale.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "core/testing/ScopedProgramLocale.h"

namespace {

SNumFormatSpec Fixed(int width, int decimals) {
  SNumFormatSpec s;
  s.width = width;
  s.decimals = decimals;
  return s;
}

SNumFormatSpec Auto(int width, int decimals, double upper, double lower, int sciDecimals) {
  SNumFormatSpec s = Fixed(width, decimals);
  s.notation = 2;
  s.fixedUpper = upper;
  s.fixedLower = lower;
  s.sciDecimals = sciDecimals;
  return s;
}

using coretest::ScopedProgramLocale;

class FmtNumTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UnitSelection_AbsTemp()->Select(54);
    UnitSelection_GasPressure()->Select(32);
  }
  ScopedProgramLocale classic_{"C"};
};

TEST_F(FmtNumTest, GroupingAndDecimalCommaRoundTrip) {
  CFmtNum fmt(0, 1e9, 0, Fixed(0, 2), Fixed(0, 2), NoUnits());
  struct {
    const char* locale;
    const char16_t* text;
  } cases[] = {
      {"en_US.UTF-8", u"1,250,000.00"},
      {"de_DE.UTF-8", u"1.250.000,00"},
      {"C", u"1250000.00"},
  };
  for (const auto& c : cases) {
    ScopedProgramLocale loc(c.locale);
    EXPECT_EQ(CStr(c.text), fmt.Format(1250000.0)) << c.locale;
    double v = 0;
    int end = -1;
    ASSERT_TRUE(fmt.ParseText(CStr(c.text), &end, v)) << c.locale;
    EXPECT_EQ(1250000.0, v);
    EXPECT_EQ(CStr(c.text).GetLength(), end);
  }
}

TEST_F(FmtNumTest, ParseRefusesIncompleteText) {
  CFmtNum fmt(0, 100, 0, Fixed(8, 2), Fixed(8, 2), NoUnits());
  struct {
    const char* locale;
    const char16_t* text;
    bool ok;
    double value;
  } cases[] = {
      {"en_US.UTF-8", u"12.5", true, 12.5},
      {"en_US.UTF-8", u"12.5 ", false, 0},
      {"en_US.UTF-8", u"  12.5", true, 12.5},
      {"en_US.UTF-8", u"12,5", false, 0},  // no grouping: a slip of the decimal comma, refused
      {"en_US.UTF-8", u"12.5x", false, 0},
      {"en_US.UTF-8", u"-1e3", true, -1000},
      {"en_US.UTF-8", u"1e999", false, 0},
      {"en_US.UTF-8", u"-1e999", false, 0},
      {"en_US.UTF-8", u"1e-400", true, 0},  // too small for a double: its nearest one
      {"en_US.UTF-8", u"4e-320", true, 4e-320},
      {"de_DE.UTF-8", u"-1,5e-400", true, -0.0},
      {"en_US.UTF-8", u"nan", false, 0},
      {"en_US.UTF-8", u"inf", false, 0},
      {"en_US.UTF-8", u"", true, 0},
      {"en_US.UTF-8", u"   ", false, 0},
      {"en_US.UTF-8", u"12\u00B75", false, 0},
      {"de_DE.UTF-8", u"12,5", true, 12.5},
      {"de_DE.UTF-8", u"12,5 ", false, 0},
      {"de_DE.UTF-8", u"-0,001", true, -0.001},
      {"C", u"12,5", false, 0},  // no grouping in "C": a comma is not part of a number
  };
  for (const auto& c : cases) {
    ScopedProgramLocale loc(c.locale);
    double v = -7;
    bool ok = fmt.ParseText(CStr(c.text), nullptr, v);
    EXPECT_EQ(c.ok, ok) << c.locale << " '" << CStr(c.text) << "'";
    if (ok)
      EXPECT_DOUBLE_EQ(c.value, v) << c.locale << " '" << CStr(c.text) << "'";
    else
      EXPECT_EQ(-7, v) << "output untouched";
  }
  int end = -1;
  double v;
  ScopedProgramLocale loc("en_US.UTF-8");
  EXPECT_FALSE(fmt.ParseText(CStr(u"1,234.5 kg"), &end, v));
  EXPECT_EQ(7, end);  // position in the text as typed, grouping mark included
}

TEST_F(FmtNumTest, FormatsAndParsesInDisplayUnits) {
  CFmtNum temp(0, 1000, 300, Fixed(8, 2), Fixed(0, 1), UT_AbsTemp());
  UnitSelection_AbsTemp()->Select(53);  // Celsius
  EXPECT_EQ(CStr(u"26.9"), temp.Format(300.0));
  double k = -1;
  ASSERT_TRUE(temp.ParseText(CStr(), nullptr, k));  // empty text: 0 degrees Celsius
  EXPECT_EQ(kCelsiusOffset, k);
  // Positive internal value shown negative: no extra width.
  EXPECT_EQ(CStr(u"  -73.15"), temp.FormatField(200.0));

  CFmtNum pressure(0, 1e4, 0, Fixed(0, 3), Fixed(0, 3), UT_GasPressure());
  UnitSelection_GasPressure()->Select(34);
  EXPECT_EQ(CStr(u"760.000"), pressure.Format(760.0));
  UnitSelection_GasPressure()->Select(32);  // kPa: a factor below 1/7 earns one more decimal
  EXPECT_EQ(CStr(u"101.3250"), pressure.Format(760.0));
  ScopedProgramLocale de("de_DE.UTF-8");
  double p = 0;
  ASSERT_TRUE(pressure.ParseText(CStr(u"101,325024"), nullptr, p));
  EXPECT_NEAR(760.0, p, 1e-9);
}

TEST_F(FmtNumTest, FieldWidthLeavesRoomForTheSign) {
  CFmtNum fmt(-10, 10, 0, Fixed(6, 2), Fixed(6, 2), NoUnits());
  EXPECT_EQ(CStr(u"  -1.50"), fmt.FormatField(-1.5));  // width 7
  EXPECT_EQ(CStr(u"  1.50"), fmt.FormatField(1.5));
  EXPECT_EQ(CStr(u" -1.50"), fmt.Format(-1.5));  // display text: width as given
}

TEST_F(FmtNumTest, ValueRoundingToZeroKeepsItsMinus) {
  SNumFormatSpec sci = Fixed(0, 2);
  sci.notation = 1;
  const CFmtNum free(-10, 10, 0, Fixed(0, 4), Fixed(0, 4), NoUnits()), wide(-10, 10, 0, Fixed(8, 4), Fixed(8, 4), NoUnits()),
      scientific(-10, 10, 0, sci, sci, NoUnits());
  struct {
    const CFmtNum& fmt;
    double v;
    const char16_t* text;
  } cases[] = {{free, -0.00004, u"-0.0000"},       {free, -0.0, u"0.0000"},         {free, -0.00006, u"-0.0001"},
               {free, 0.00004, u"0.0000"},         {free, -12.5, u"-12.5000"},       {wide, -0.00004, u" -0.0000"},
               {wide, -1.5, u" -1.5000"},          {scientific, -1e-5, u"-1.00e-05"}, {scientific, 1e-5, u"1.00e-05"}};
  for (const auto& c : cases) EXPECT_EQ(CStr(c.text), c.fmt.Format(c.v)) << c.v;
  // The display text and the edit text agree.
  EXPECT_EQ(free.FormatField(-0.00004), free.Format(-0.00004));
  ScopedProgramLocale de("de_DE.UTF-8");
  EXPECT_EQ(CStr(u"-0,0000"), free.Format(-0.00004));
}

TEST_F(FmtNumTest, AutomaticNotation) {
  CFmtNum fmt(0, 1e9, 0, Auto(0, 2, 1e5, 1e-3, 3), Auto(0, 2, 1e5, 1e-3, 3), NoUnits());
  struct {
    double v;
    const char16_t* text;
  } cases[] = {{12.5, u"12.50"},          {123456, u"1.235e+05"}, {0.0001, u"1.000e-04"},
               {0, u"0.00"},              {1e5, u"1.000e+05"},    {1e-3, u"1.000e-03"},
               {-12.5, u"-12.50"},        {99999, u"99999.00"}};
  for (auto c : cases) EXPECT_EQ(CStr(c.text), fmt.Format(c.v)) << c.v;
  SNumFormatSpec r = CFmtNum::ResolveNotation(Auto(9, 2, 1e5, 1e-3, 3), 5e6);
  EXPECT_EQ(9, r.width);
  EXPECT_EQ(1, r.notation);
  EXPECT_EQ(3, r.decimals);
  EXPECT_EQ(0, r.fixedUpper);
}

TEST_F(FmtNumTest, AdjustForUnitsKeepsIntegerDigits) {
  auto sel = CUnitSelection::Create(CStr(u"FactorTest"), {{1, 0}});
  struct {
    double factor;
    int width, decimals;
    int newWidth, newDecimals;
  } cases[] = {
      {1, 8, 2, 8, 2},        // unchanged in practice
      {1000, 8, 2, 8, 0},     // shift 3, digits 8
      {7, 8, 2, 8, 1},        // 7 counts as the next decade
      {6.9, 8, 2, 9, 2},      // 6.9 does not
      {0.14, 8, 4, 9, 5},     // 0.14 counts as the decade below: decimals + 1 ...
      {0.143, 8, 4, 8, 4},    // ... 0.143 does not
      {1.0 / 7, 8, 4, 9, 5},
      {0.001, 8, 2, 8, 5},    // fewer integer digits, more decimals
      {0.00001, 8, 2, 7, 6},  // decimals are capped at width - 2
      {1000, 0, 3, 0, 0},     // no width: none is made up
  };
  for (auto c : cases) {
    CUnits u("Scaled", sel, {{1, 0, c.factor, 0}}, true);
    CFmtNum fmt(u, Fixed(c.width, c.decimals), Fixed(c.width, c.decimals));
    SNumFormatSpec r = fmt.AdjustForUnits(Fixed(c.width, c.decimals));
    EXPECT_EQ(c.newDecimals, r.decimals) << c.factor;
    EXPECT_EQ(c.newWidth, r.width) << c.factor;
  }
  // Dimensionless and non-fixed specs come back as they are.
  CFmtNum none(NoUnits(), Fixed(8, 2), Fixed(8, 2));
  EXPECT_EQ(2, none.AdjustForUnits(Fixed(8, 2)).decimals);
  CUnits big("Big", sel, {{1, 0, 1000, 0}}, true);
  CFmtNum sci(big, Fixed(8, 2), Fixed(8, 2));
  SNumFormatSpec s = Auto(8, 2, 1e5, 1e-3, 3);
  EXPECT_EQ(2, sci.AdjustForUnits(s).decimals);
}

TEST_F(FmtNumTest, RangeIsCheckedAtDisplayPrecision) {
  CFmtNum fmt(1.0, 5.0, 2.0, Fixed(0, 2), Fixed(0, 2), NoUnits());
  EXPECT_TRUE(fmt.IsInRange(1.0));
  EXPECT_TRUE(fmt.IsInRange(0.996));   // shows as 1.00
  EXPECT_FALSE(fmt.IsInRange(0.994));  // shows as 0.99
  EXPECT_TRUE(fmt.IsInRange(5.004));
  EXPECT_FALSE(fmt.IsInRange(5.006));
  // In display units: a Celsius field with a kelvin minimum.
  CFmtNum temp(kCelsiusOffset, 500, 300, Fixed(0, 1), Fixed(0, 1), UT_AbsTemp());
  UnitSelection_AbsTemp()->Select(53);
  EXPECT_TRUE(temp.IsInRange(kCelsiusOffset - 0.04));
  EXPECT_FALSE(temp.IsInRange(kCelsiusOffset - 0.06));
  ScopedProgramLocale de("de_DE.UTF-8");  // the round trip goes through the locale's text
  EXPECT_TRUE(fmt.IsInRange(0.996));
  EXPECT_FALSE(fmt.IsInRange(0.994));
}

// Concrete quantity types of these tests.
const CFmtNum& MassFmt() {
  static const CFmtNum f(0.0, 100.0, 1.5, Fixed(8, 4), Fixed(0, 4), UT_Mass());
  return f;
}
class DTestMass : public TFormattedNumeric<double> {
 public:
  DTestMass() : TFormattedNumeric(&MassFmt()) {}
  explicit DTestMass(double v) : TFormattedNumeric(&MassFmt(), v) {}
};
const CFmtNum& CountFmt() {
  static const CFmtNum f(NoUnits(), Fixed(0, 0), Fixed(0, 0));
  return f;
}

// The edit field's text read back, in display units: what RoundToDisplay
// gives without writing the text.
double ThroughText(const CFmtNum& fmt, double internal) {
  double v = internal;
  if (!fmt.ParseText(fmt.FormatField(internal), nullptr, v)) v = internal;
  return fmt.units.ToDisplay(v);
}

TEST_F(FmtNumTest, RoundingToTheDisplayEqualsTheTextReadBack) {
  // Halves in binary and in decimal, values a rounding away from a half,
  // negatives and negative zero, large and small magnitudes, every count of
  // decimals, the automatic notation on both sides of its bounds, and a unit
  // with an offset (kelvin shown as Celsius). Compared bit for bit.
  std::vector<double> values{0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375, -0.625, 1.005, 2.675, 0.045,
                             1.0000000000000002, 0.49999999999999994, 0.5000000000000001, 123456.785, -99.995,
                             1e-7, -3e-9, 5e-5, 1e15, -4.5e15, 2.5e16, 1e22, 1e300, -1e-300, 4.9e-324,
                             std::nextafter(0.5, 1.0), std::nextafter(0.5, 0.0), 1234567.8912345, 0.1, 0.7,
                             -273.15, 77.35, 300.0};
  for (int k = 1; k < 400; ++k) {
    values.push_back(k * 0.0025);
    values.push_back(-k * 0.0125 + 1e-3);
    values.push_back(std::ldexp(1.0, k - 200) * (k % 2 ? 1.5 : -1.25));
  }
  std::vector<CFmtNum> formats;
  for (int d = 0; d <= 24; d += (d < 8 ? 1 : 4)) formats.emplace_back(-1e9, 1e9, 0, Fixed(10, d), Fixed(0, 2), NoUnits());
  formats.emplace_back(-1e9, 1e9, 0, Auto(0, 3, 1e4, 1e-3, 4), Fixed(0, 2), NoUnits());
  SNumFormatSpec sci = Fixed(0, 5);
  sci.notation = 1;
  formats.emplace_back(-1e9, 1e9, 0, sci, Fixed(0, 2), NoUnits());
  formats.emplace_back(0, 1000, 300, Fixed(8, 2), Fixed(0, 1), UT_AbsTemp());
  UnitSelection_AbsTemp()->Select(53);  // Celsius
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ScopedProgramLocale loc(locale);
    for (size_t f = 0; f < formats.size(); ++f)
      for (double x : values) {
        const double fast = formats[f].RoundToDisplay(x), text = ThroughText(formats[f], x);
        ASSERT_EQ(std::memcmp(&fast, &text, sizeof(double)), 0)
            << locale << " format " << f << " value " << x << ": " << fast << " against " << text;
      }
  }
}

TEST_F(FmtNumTest, QuantitiesSnapOnlyWhatDisplaysAsTheBound) {
  DTestMass m;
  EXPECT_EQ(1.5, m.GetValue());
  DTestMass outside(-3.0);
  EXPECT_EQ(-3.0, outside.GetValue());  // made from a value: not snapped
  EXPECT_FALSE(outside.IsInRange());
  EXPECT_EQ(0.0, m.SetValue(-1e-9));    // displays as the minimum: snapped exactly
  EXPECT_EQ(-0.001, m.SetValue(-0.001));  // displays below it: kept
  EXPECT_EQ(100.0, m.SetValue(100.00001));
  EXPECT_EQ(42.0, m.SetFromText(CStr(u"42")));
  EXPECT_EQ(42.0, m.SetFromText(CStr(u"42 g")));  // refused: value kept
  EXPECT_EQ(CStr(u"42.0000 g"), m.FormatWithUnit());
  DTestMass copy = m;
  EXPECT_EQ(&m.GetFmt(), &copy.GetFmt());
}

TEST_F(FmtNumTest, IntegerQuantitiesParseWholeNumbersInTheirRange) {
  ScopedProgramLocale en("en_US.UTF-8");
  TFormattedNumeric<unsigned short> u(&CountFmt(), 5);
  struct {
    const char16_t* text;
    bool ok;
  } ucases[] = {{u"65535", true}, {u"70000", false}, {u"-1", false}, {u"1,000", true}, {u"1.5", false}, {u"", true}};
  for (auto c : ucases) {
    unsigned short v = 9;
    EXPECT_EQ(c.ok, u.Parse(CStr(c.text), nullptr, v)) << CStr(c.text);
  }
  TFormattedNumeric<short> s(&CountFmt(), 0);
  short v = 0;
  EXPECT_TRUE(s.Parse(CStr(u"-32768"), nullptr, v));
  EXPECT_EQ(-32768, v);
  EXPECT_FALSE(s.Parse(CStr(u"32768"), nullptr, v));
  EXPECT_EQ(1000, u.SetFromText(CStr(u"1,000")));
  EXPECT_EQ(CStr(u"1,000 "), u.FormatWithUnit());  // the blank also without a label
}

TEST_F(FmtNumTest, CharacterFilter) {
  ScopedProgramLocale de("de_DE.UTF-8");
  struct {
    char16_t ch;
    unsigned flags;
    bool allowed;
  } cases[] = {
      {u'x', 0, true},      {u'"', 0x1, false},   {u'"', 0x20, false},  {u'a', 0x1, true},
      {u'5', 0x1, false},   {u'.', 0x1, true},    {u'-', 0x2, true},    {u'-', 0x4, false},
      {u'7', 0x4, true},    {u',', 0x8, true},    {u'.', 0x8, true},    {u'E', 0x8, true},
      {u'd', 0x8, true},    {u'x', 0x8, false},   {u'e', 0x80, true},   {u'f', 0x10, true},
      {u'g', 0x10, false},  {u'\u20AC', 0x20, true}, {u'{', 0x40, false}, {u'\t', 0x40, true},
      {u'\\', 0x100, true}, {u'*', 0x100, false}, {u'*', 0x200, true},  {u'?', 0x200, true},
      {u'/', 0x400, false}, {u'~', 0x400, true},  {u'x', 0x800, false}, {u'\u00E9', 0x1, true},
      // The first flag that is set decides.
      {u'a', 0x4 | 0x1, true}, {u'a', 0x2 | 0x1, true}, {u'5', 0x2 | 0x4, true},
  };
  for (auto c : cases) EXPECT_EQ(c.allowed, IsCharAllowed(c.ch, c.flags)) << int(c.ch) << " " << c.flags;
}

}  // namespace

namespace {

TEST_F(FmtNumTest, ShortQuantitiesCompareTheirRangeAsDisplayed) {
  ScopedProgramLocale en("en_US.UTF-8");
  // Kelvin inside, Celsius shown: 273 K shows as 0 like the minimum 274 K.
  CFmtNum temp(274, 373, 300, Fixed(0, 0), Fixed(0, 0), UT_AbsTemp());
  UnitSelection_AbsTemp()->Select(53);
  EXPECT_EQ(0, ShortDisplayValue(temp, 273));
  EXPECT_EQ(-1, ShortDisplayValue(temp, 272));
  EXPECT_TRUE(IsShortInRange(temp, 273));
  EXPECT_FALSE(IsShortInRange(temp, 272));
  TFormattedNumeric<short> t(&temp, 300);
  EXPECT_EQ(274, t.SetClamped(273));  // in range as displayed: onto the bound
  EXPECT_EQ(272, t.SetClamped(272));  // out of range as displayed: kept
  EXPECT_EQ(373, t.SetClamped(373));
  // SetValue snaps by the same integer text: 273 K shows as 0 like the
  // minimum (the rounding of a double would show 0 against 1 and keep it).
  EXPECT_EQ(274, t.SetValue(273));
  EXPECT_EQ(272, t.SetValue(272));
  TFormattedNumeric<unsigned short> ut(&temp, 300);
  EXPECT_EQ(274, ut.SetValue(273));
  EXPECT_EQ(272, ut.SetValue(272));
  EXPECT_EQ(274, ut.SetClamped(273));

  struct {
    const char16_t* text;
    bool ok;
    short value;  // internal, after the Celsius offset is added and cut toward zero
  } cases[] = {{u"26", true, 299}, {u"-1", true, 272},   {u"32768", false, 0}, {u"1,000", true, 1273},
               {u"2x", false, 0},  {u"1.5", false, 0}, {u"-32769", false, 0}};
  for (const auto& c : cases) {
    short v = 7;
    EXPECT_EQ(c.ok, ParseShortQuantity(temp, CStr(c.text), nullptr, v)) << CStr(c.text);
    EXPECT_EQ(c.ok ? c.value : 7, v) << CStr(c.text);
  }
  // The whole signed range, with the locale's grouping, in a dimensionless format.
  short big = 0;
  EXPECT_TRUE(ParseShortQuantity(CountFmt(), CStr(u"32,767"), nullptr, big));
  EXPECT_EQ(32767, big);
  EXPECT_FALSE(ParseShortQuantity(CountFmt(), CStr(u"32768"), nullptr, big));

  t = TFormattedNumeric<short>(&temp, 300);
  EXPECT_EQ(274, t.SetText(CStr(u"0")));   // 273.15 K cut to 273, then onto the minimum
  EXPECT_EQ(274, t.SetText(CStr(u"abc")));  // refused: kept
}

TEST_F(FmtNumTest, DisplayValuesAndLabelledTexts) {
  CFmtNum temp(0, 1000, 300, Fixed(8, 2), Fixed(0, 1), UT_AbsTemp());
  UnitSelection_AbsTemp()->Select(53);
  TFormattedNumeric<double> t(&temp, 0);
  EXPECT_DOUBLE_EQ(kCelsiusOffset + 25, t.SetFromDisplayValue(25));
  EXPECT_DOUBLE_EQ(0, t.SetFromDisplayValue(-kCelsiusOffset - 0.001));  // shows as the minimum: snapped
  EXPECT_EQ(t.GetTextWithUnit(), t.GetTextWithLabel(0));
  EXPECT_EQ(t.Format() + CStr(u" ") + CStr(1703u), t.GetTextWithLabel(1703));
}

}  // namespace

namespace {

// The text as the program wrote it through a wide stream imbued with the
// program locale, before numbers were written without one: the oracle of
// the writer.
// The fixed format fitted to the unit, worked out afresh for every number.
SNumFormatSpec FittedAfresh(const CFmtNum& fmt, SNumFormatSpec spec) {
  if (spec.notation != 0 || fmt.units == NoUnits()) return spec;
  const int width = spec.width;
  const int decimals = spec.decimals;
  const double largest = std::pow(10.0, width - decimals - (decimals > 0 ? 1 : 0)) - 1.0;
  const double f = fmt.units.GetFactor();
  const double decade = f == 0 ? 0.0 : std::log10(std::fabs(f));
  const double scaled = std::fabs(largest) * f;
  const int digits = scaled == 0 ? 0 : static_cast<int>(std::ceil(std::log10(std::fabs(scaled))));
  const double bias = 1.0 - std::log10(7.0);
  const double eps = 1e-12;
  const int shift = decade < 0 ? static_cast<int>(std::ceil(decade - bias - eps))
                               : static_cast<int>(std::floor(decade + bias + eps));
  int newDecimals = std::max(0, decimals - shift);
  int newWidth;
  if (width > 0 && newDecimals > width - 2) {
    newDecimals = std::max(0, width - 2);
    newWidth = newDecimals + digits + (newDecimals > 0 ? 1 : 0);
  } else if (width <= 0) {
    newWidth = width;
  } else {
    newWidth = newDecimals + digits + (newDecimals > 0 ? 1 : 0);
  }
  SNumFormatSpec r;
  r.width = newWidth;
  r.decimals = newDecimals;
  r.notation = 0;
  return r;
}

CStr StreamWrite(const CFmtNum& f, double internal, SNumFormatSpec spec, bool widenForSign) {
  const double displayed = f.units.ToDisplay(internal);
  spec = CFmtNum::ResolveNotation(FittedAfresh(f, spec), displayed);
  if (widenForSign && internal < 0) spec.width += 1;
  std::wostringstream os;
  os.imbue(ProgramLocale());
  os << spec << displayed;
  return CStr(os.str().c_str());
}

// The display text: the stream's, a minus on a value rounding to zero too.
CStr StreamFormat(const CFmtNum& f, double internal) { return StreamWrite(f, internal, f.displaySpec, false); }

// Punctuation no installed locale has: a grouping of changing sizes, marks
// outside ASCII (one outside the 16-bit range).
class CTestPunct : public std::numpunct<wchar_t> {
 public:
  CTestPunct(wchar_t point, wchar_t separator, std::string grouping)
      : point_(point), separator_(separator), grouping_(std::move(grouping)) {}

 protected:
  wchar_t do_decimal_point() const override { return point_; }
  wchar_t do_thousands_sep() const override { return separator_; }
  std::string do_grouping() const override { return grouping_; }

 private:
  wchar_t point_, separator_;
  std::string grouping_;
};

std::vector<std::locale> OracleLocales() {
  std::vector<std::locale> v{std::locale("C"), std::locale("en_US.UTF-8"), std::locale("de_DE.UTF-8")};
  v.emplace_back(std::locale::classic(), new CTestPunct(L'\u00B7', L'\u202F', "\1\2"));
  v.emplace_back(std::locale::classic(), new CTestPunct(L',', L'\U0001F600', "\3\2"));
  v.emplace_back(std::locale::classic(), new CTestPunct(L'.', L'\'', "\2\x7F"));
  v.emplace_back(std::locale::classic(), new CTestPunct(L'.', L',', std::string("\0", 1)));
  return v;
}

std::string Describe(double v, const SNumFormatSpec& s) {
  char b[160];
  std::snprintf(b, sizeof b, "value %.17g (%a) width %d decimals %d notation %d", v, v, s.width, s.decimals,
                s.notation);
  return b;
}

void ExpectStreamText(const CFmtNum& f, double v) {
  ASSERT_EQ(StreamFormat(f, v), f.Format(v)) << Describe(v, f.displaySpec);
  ASSERT_EQ(StreamWrite(f, v, f.editSpec, true), f.FormatField(v)) << Describe(v, f.editSpec);
}

TEST_F(FmtNumTest, NumbersReadAsTheStreamWroteThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.05, 0.15, 0.25, 0.35,
                                2.675, 1.005, 9.9995, 99.995, 999999.5, 1e15 + 0.5, 4503599627370495.5,
                                9007199254740993.0, 1e21, 1e22, 1e23, 123456789012345678.0, 1234567.891,
                                -1234567.891, 12345.0, 1e-5, 1e-300, 5e-324, -5e-324, 2.2250738585072014e-308,
                                std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), inf,
                                -inf, nan, -nan, 77.35, -273.15, 0.0999999, 0.95, 9.5, 99.5, 1e100, 1e-100};
  // The values one unit in the last place either side of a decimal midpoint,
  // and the midpoints as the nearest double holds them.
  for (int d = 0; d <= 6; ++d)
    for (double k : {0.0, 1.0, 2.0, 7.0, 12.0, 99.0, 12345.0}) {
      const double tie = (k + 0.5) / std::pow(10.0, d);
      for (double t : {tie, -tie}) {
        values.push_back(t);
        values.push_back(std::nextafter(t, inf));
        values.push_back(std::nextafter(t, -inf));
      }
    }
  std::vector<SNumFormatSpec> specs;
  for (int notation : {0, 1, 3})
    for (int decimals : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 25, 40})
      for (int width : {0, 6, 14, 40}) {
        SNumFormatSpec s = Fixed(width, decimals);
        s.notation = notation;
        specs.push_back(s);
      }
  specs.push_back(Auto(0, 3, 1e4, 1e-3, 4));
  specs.push_back(Auto(12, 6, 1e6, 1e-6, 2));
  specs.push_back(Fixed(0, 600));  // past the writer's room: the stream's text
  for (const std::locale& locale : OracleLocales()) {
    SetProgramLocale(locale);
    for (const SNumFormatSpec& s : specs) {
      const CFmtNum f(NoUnits(), s, s);
      for (double v : values) ExpectStreamText(f, v);
    }
    // Through a unit whose factor changes the decimals, and one with an offset.
    // Formats of several widths and decimals in turn, more of them than
    // are kept fitted, the selection changed between rounds.
    std::vector<CFmtNum> united;
    for (int w : {0, 8, 12})
      for (int d : {0, 1, 3, 4, 6}) united.emplace_back(0, 1e4, 0, Fixed(w, d), Fixed(w, d), UT_GasPressure());
    united.emplace_back(0, 1000, 300, Fixed(8, 2), Fixed(0, 1), UT_AbsTemp());
    for (int selection : {32, 34, 32}) {
      UnitSelection_GasPressure()->Select(selection);
      UnitSelection_AbsTemp()->Select(selection == 32 ? 53 : 54);
      for (double v : values)
        for (const CFmtNum& f : united) ExpectStreamText(f, v);
    }
  }
}

TEST_F(FmtNumTest, AMillionRandomNumbersReadAsTheStreamWroteThem) {
  std::mt19937_64 random(20261229);
  const std::vector<std::locale> locales = OracleLocales();
  std::uniform_int_distribution<int> decimals(-1, 17), width(0, 16), notation(0, 4), scale(-12, 12);
  for (int i = 0; i < 1000000; ++i) {
    if (i % 125000 == 0) SetProgramLocale(locales[static_cast<size_t>(i / 125000) % locales.size()]);
    double v;
    if (i % 3 == 0) {
      // Any double at all: every exponent, NaNs and infinities among them.
      const uint64_t bits = random();
      std::memcpy(&v, &bits, sizeof v);
    } else {
      // Numbers as measured: few significant digits at a random scale, and
      // one of them on a decimal midpoint now and then.
      const double mantissa = static_cast<double>(random() % 2000001) - 1000000.0;
      v = mantissa * std::pow(10.0, scale(random)) + (i % 5 == 0 ? 0.5 : 0.0);
      if (i % 7 == 0) v = std::nextafter(v, (i % 2) ? 1e308 : -1e308);
    }
    SNumFormatSpec s = Fixed(width(random), decimals(random));
    s.notation = notation(random);
    s.fixedUpper = 1e5;
    s.fixedLower = 1e-4;
    s.sciDecimals = decimals(random);
    const CFmtNum f(NoUnits(), s, s);
    ExpectStreamText(f, v);
  }
}

}  // namespace
