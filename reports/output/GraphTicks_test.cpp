#include "reports/output/GraphTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ProgramLocale.h"
#include "reports/output/GraphDrawTestSupport.h"

using namespace graphmath;

namespace {

struct CLocaleScope {
  explicit CLocaleScope(const std::locale& loc) : saved_(ProgramLocale()) { SetProgramLocale(loc); }
  ~CLocaleScope() { SetProgramLocale(saved_); }
  std::locale saved_;
};

std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

}  // namespace

TEST(GraphTicks, TolerantRoundingLandsOnNearbyMultiples) {
  struct {
    double a, b, floor, ceil;
  } cases[] = {
      {0.3, 0.2, 0.2, 0.4},
      {0.6000000000000001, 0.2, 0.6, 0.6},  // a hair above a multiple
      {0.5999999999999999, 0.2, 0.6, 0.6},  // a hair below
      {-0.3, 0.2, -0.4, -0.2},
      {7, 0.5, 7, 7},
      {0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.floor, FloorToMultiple(c.a, c.b)) << c.a << " / " << c.b;
    EXPECT_DOUBLE_EQ(c.ceil, CeilToMultiple(c.a, c.b)) << c.a << " / " << c.b;
  }
}

TEST(GraphTicks, DecadeRounding) {
  struct {
    double a, s, floor, ceil;
  } cases[] = {
      {1, 5, 1, 1},          // a mantissa of exactly 1 stays
      {1000, 1, 1000, 1000},
      {3, 5, 1, 5},          // below the first multiple floors to the decade
      {7, 5, 5, 10},
      {0.03, 2, 0.02, 0.04},
      {250, 1, 200, 300},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.floor, DecadeFloor(c.a, c.s), 1e-12 * c.floor) << c.a << " step " << c.s;
    EXPECT_NEAR(c.ceil, DecadeCeil(c.a, c.s), 1e-12 * c.ceil) << c.a << " step " << c.s;
  }
}

TEST(GraphTicks, GroupedNumbersRoundHalfUpAndKeepTheSign) {
  CLocaleScope c(std::locale::classic());
  struct {
    double v;
    int n;
    const char* text;
  } cases[] = {
      {1234567.25, 1, "1,234,567.3"}, {-0.004, 2, "-0.00"}, {999.96, 1, "1,000.0"}, {0, 0, "0"},
      {999, 0, "999"},               {1000, 0, "1,000"},   {-1234.5, 0, "-1,235"}, {0.125, 3, "0.125"},
      {1e6, -2, "1,000,000"},
  };
  for (const auto& t : cases) EXPECT_EQ(t.text, Utf8(FormatGroupedNumber(t.v, t.n))) << t.v;
  EXPECT_EQ("????", Utf8(FormatGroupedNumber(std::nan(""), 1)));
}

namespace {
// The grouping as it was written first (a group list, printf per group),
// kept to hold the direct digits to it.
std::u16string GroupedByPrintf(double value, int decimals) {
  if (!std::isfinite(value)) return u"????";
  auto ascii = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
  const int n = std::clamp(decimals, 0, 15);
  std::u16string out;
  if (value < 0) out += u'-';
  const double m = std::fabs(value) + 0.5 * std::pow(10.0, -n);
  const double ip = std::floor(m);
  if (ip >= 1e18) {
    char big[400];
    std::snprintf(big, sizeof big, "%.0f", ip);
    out += ascii(big);
  } else {
    unsigned long long whole = static_cast<unsigned long long>(ip);
    std::vector<unsigned> groups;
    do {
      groups.push_back(static_cast<unsigned>(whole % 1000));
      whole /= 1000;
    } while (whole > 0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", groups.back());
    out += ascii(buf);
    for (size_t i = groups.size() - 1; i-- > 0;) {
      std::snprintf(buf, sizeof buf, "%03u", groups[i]);
      out += u',';
      out += ascii(buf);
    }
  }
  if (n >= 1) {
    out += u'.';
    double frac = m - ip;
    for (int i = 0; i < n; ++i) {
      frac *= 10;
      int d = static_cast<int>(frac);
      d = std::clamp(d, 0, 9);
      frac -= d;
      out += static_cast<char16_t>(u'0' + d);
    }
  }
  return out;
}
}  // namespace

// Every magnitude from below the smallest decimal shown to past exact 64-bit
// integers, each group boundary and its neighbours, ties, both signs and
// negative zero, at every count of decimals (and beyond the clamp): the
// same text as the printf grouping.
TEST(GraphTicks, GroupedNumbersReadAsThePrintfGroupingWroteThem) {
  CLocaleScope c(std::locale::classic());
  std::vector<double> values = {0.0, -0.0, 0.5, 0.05, 0.005, 1e-300, 4.9e-324, 9.5, 99.5, 999.5, 1e17, 9.99e17,
                                1e18 - 64, 1e18, 1.5e18, 1.8446744073709552e19, 1e19, 1e25, 1.7976931348623157e308};
  for (double b = 1; b < 1e19; b *= 10)
    for (double v : {b, b - 1, b + 1, b * 0.999999, b * 1.000001, b * 0.5, b * 1.234567891, b * 9.87654321})
      values.push_back(v);
  std::mt19937_64 rng(140);
  std::uniform_real_distribution<double> mantissa(0.0, 10.0);
  std::uniform_int_distribution<int> exponent(-18, 20);
  for (int i = 0; i < 20000; ++i) values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
  for (int i = 0; i < 2000; ++i) {
    const int n = i % 16;
    // Ties at n decimals and the doubles either side of them.
    const double t = (std::floor(mantissa(rng) * 1e4) + 0.5) * std::pow(10.0, -n);
    values.insert(values.end(), {t, std::nextafter(t, 0.0), std::nextafter(t, 1e300)});
  }
  for (double v : values)
    for (double s : {v, -v})
      for (int n = -2; n <= 17; ++n) {
        ASSERT_EQ(Utf8(GroupedByPrintf(s, n)), Utf8(FormatGroupedNumber(s, n))) << s << " at " << n;
      }
  for (double v : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL}) EXPECT_EQ("????", Utf8(FormatGroupedNumber(v, 2)));
}

// Axis labels and readouts are written with the marks of the tables beside
// them: under a German desktop a decimal comma and points between groups,
// so that "1,000" never stands for one thousand next to "0,5000 g"; under an
// English one and under "C" as before. Also the exponent form's mantissa.
TEST(GraphTicks, LabelsWriteTheProgramLocalesMarks) {
  struct {
    const char* locale;
    const char* grouped;    // 1234567.25 with 1 decimal
    const char* negative;   // -0.004 with 2
    const char* carried;    // 999.96 with 1
    const char* thousands;  // the tick 12000 of step 2000
    const char* hundredths; // the tick 3 of step 0.01
    const char* mantissa;   // -2.5e9 in the exponent form
  } cases[] = {
      {"de_DE.UTF-8", "1.234.567,3", "-0,00", "1.000,0", "12.000", "3,00", "-2,5 x 10"},
      {"en_US.UTF-8", "1,234,567.3", "-0.00", "1,000.0", "12,000", "3.00", "-2.5 x 10"},
      {"C", "1,234,567.3", "-0.00", "1,000.0", "12,000", "3.00", "-2.5 x 10"},
  };
  for (const auto& c : cases) {
    std::locale loc;
    try {
      loc = std::locale(c.locale);
    } catch (const std::runtime_error&) {
      continue;
    }
    SCOPED_TRACE(c.locale);
    CLocaleScope scope(loc);
    EXPECT_EQ(c.grouped, Utf8(FormatGroupedNumber(1234567.25, 1)));
    EXPECT_EQ(c.negative, Utf8(FormatGroupedNumber(-0.004, 2)));
    EXPECT_EQ(c.carried, Utf8(FormatGroupedNumber(999.96, 1)));
    EXPECT_EQ(c.thousands, Utf8(FormatTickLabel(12000, 2000, true, false, true).text));
    EXPECT_EQ(c.hundredths, Utf8(FormatTickLabel(3, 0.01, true, false, true).text));
    const STickLabel l = FormatTickLabel(-2.5e9, 5e8, true, true, true);
    EXPECT_EQ(c.mantissa, Utf8(l.text));
    EXPECT_EQ("9", Utf8(l.exponent));
  }
  // A decimal comma with no grouping of its own groups nothing.
  EXPECT_EQ("1234567,3", Utf8(FormatGroupedNumber(1234567.25, 1, SNumberMarks{u',', 0})));
}

TEST(GraphTicks, TickLabelForms) {
  CLocaleScope c(std::locale::classic());
  struct {
    double v, step;
    bool linear, exponentForm, mantissaForm;
    const char* text;
    const char* exponent;
  } cases[] = {
      {2.5e9, 5e8, true, true, true, "2.5 x 10", "9"},
      {-2.5e9, 5e8, true, true, true, "-2.5 x 10", "9"},
      {0, 5e8, true, true, true, "0", ""},             // zero needs no exponent
      {0, 2e-10, true, true, true, "0", ""},
      {4e-10, 2e-10, true, true, true, "4 x 10", "-10"},
      {1e12, 10, false, true, false, "10", "12"},      // decade labels: a bare 10
      {1000, 10, false, false, false, "1,000", ""},    // decades in the plain form
      {0.02, 5, false, false, true, "0.02", ""},       // log step scaled to the decade
      {3.5, 0.5, true, false, true, "3.5", ""},
      {3, 0.01, true, false, true, "3.00", ""},
      {12000, 2000, true, false, true, "12,000", ""},
      {5, 0, true, false, true, "????", ""},
  };
  for (const auto& t : cases) {
    const STickLabel l = FormatTickLabel(t.v, t.step, t.linear, t.exponentForm, t.mantissaForm);
    EXPECT_EQ(t.text, Utf8(l.text)) << t.v;
    EXPECT_EQ(t.exponent, Utf8(l.exponent)) << t.v;
  }
}

TEST(GraphTicks, TitlesSplitAtHalfAndThirds) {
  // With blanks: the first blank at or after the cut position.
  auto two = SplitTitle(u"Isotherm linear plot", 2);  // length 20, cut from 10
  ASSERT_EQ(2u, two.size());
  EXPECT_EQ("Isotherm linear", Utf8(two[0]));
  EXPECT_EQ(" plot", Utf8(two[1]));
  // Without blanks: exactly at half and at the thirds.
  auto half = SplitTitle(u"abcdefghij", 2);
  EXPECT_EQ("abcde", Utf8(half[0]));
  EXPECT_EQ("fghij", Utf8(half[1]));
  auto thirds = SplitTitle(u"abcdefghi", 3);
  ASSERT_EQ(3u, thirds.size());
  EXPECT_EQ("abc", Utf8(thirds[0]));
  EXPECT_EQ("def", Utf8(thirds[1]));
  EXPECT_EQ("ghi", Utf8(thirds[2]));
  // Line counts against three quarters of the available width (limit 300).
  EXPECT_EQ(1, TitleLineCount(299, 400));
  EXPECT_EQ(2, TitleLineCount(300, 400));
  EXPECT_EQ(2, TitleLineCount(599, 400));
  EXPECT_EQ(3, TitleLineCount(600, 400));
}

TEST(GraphTicks, LegendGrid) {
  // 5 entries of 100 x 20 in 350 px: 3 columns; the height is
  // (5 + 3 - 1) x 20 / 3, multiplied before dividing.
  SLegendGrid g = LayoutLegendGrid(5, 100, 20, 350, 200);
  EXPECT_TRUE(g.shown);
  EXPECT_EQ(3, g.columns);
  EXPECT_EQ(46, g.height);
  EXPECT_EQ(300, g.width);
  // Never measured: one column.
  g = LayoutLegendGrid(3, 0, 0, 350, 200);
  EXPECT_EQ(1, g.columns);
  // Less than 50 px would remain: not shown at all.
  g = LayoutLegendGrid(5, 100, 20, 350, 95);
  EXPECT_FALSE(g.shown);
  EXPECT_EQ(0, g.width);
  EXPECT_EQ(0, g.height);
  g = LayoutLegendGrid(5, 100, 20, 350, 96);
  EXPECT_TRUE(g.shown);
  // Cells wider than the room still give one column.
  g = LayoutLegendGrid(2, 500, 20, 350, 200);
  EXPECT_EQ(1, g.columns);
  EXPECT_EQ(40, g.height);
}

TEST(GraphTicks, StackedPanels) {
  EXPECT_EQ(5 * 95 + 50, StackedGraphHeight(5));
  EXPECT_EQ(80, StackedPanelHeight(StackedGraphHeight(5), 5));
  EXPECT_EQ(80, StackedPanelHeight(100, 5));  // never below 80
  EXPECT_EQ(135, StackedPanelHeight(200, 0));  // no curves count as one
}

TEST(GraphTicks, DensityRamp) {
  const double lo = 2, hi = 10, r = hi - lo;
  struct {
    double v;
    plat::Color c;
  } cases[] = {
      {lo, plat::Rgb(0, 0, 255)},
      {lo + r / 8, plat::Rgb(0, 127, 255)},
      {lo + r / 4, plat::Rgb(0, 255, 255)},
      {lo + r / 2, plat::Rgb(0, 255, 0)},
      {lo + 3 * r / 4, plat::Rgb(255, 255, 0)},
      {hi, plat::Rgb(255, 0, 0)},
      {hi + 5, plat::Rgb(255, 0, 0)},  // clamped
      {lo - 5, plat::Rgb(0, 0, 255)},
  };
  for (const auto& t : cases) EXPECT_EQ(t.c, DensityColor(t.v, lo, hi)) << t.v;
  // No range (zmax = 0 in a map of no positive values): one colour, no NaN.
  EXPECT_EQ(DensityColor(0, 0, 0), DensityColor(5, 0, 0));
  EXPECT_EQ(plat::Rgb(0, 0, 255), DensityColor(-1, 0, 0));
}
