#include "reports/output/GraphTicks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <locale>

#include "core/ClassicNumber.h"
#include "core/ProgramLocale.h"

namespace graphmath {

double FloorToMultiple(double a, double b) {
  const double f = a > 0 ? 1.00000001 : 0.99999999;
  return b * std::floor(a / b * f);
}

double CeilToMultiple(double a, double b) {
  const double f = a > 0 ? 0.99999999 : 1.00000001;
  return b * std::ceil(a / b * f);
}

double DecadeFloor(double a, double s) {
  const double l = std::log10(a);
  const double p = std::floor(l);
  const double m = std::pow(10.0, l - p);
  const double f = m > 0 ? 1.00000001 : 0.99999999;
  const double k = std::floor(m / s * f);
  if (k * s < 1) return std::pow(10.0, p);
  return std::pow(10.0, p) * k * s;
}

double DecadeCeil(double a, double s) {
  const double l = std::log10(a);
  const double p = std::floor(l);
  const double m = std::pow(10.0, l - p);
  if (m == 1.0) return std::pow(10.0, p);
  const double f = m > 0 ? 0.99999999 : 1.00000001;
  return std::pow(10.0, p) * std::ceil(m / s * f) * s;
}

namespace {

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

}  // namespace

namespace {
// The rounding half-units 0.5 * 10^-n of FormatGroupedNumber, each the same
// double as std::pow gives for it.
struct SHalfUnits {
  double v[16];
  SHalfUnits() {
    for (int n = 0; n < 16; ++n) v[n] = 0.5 * std::pow(10.0, -n);
  }
};
}  // namespace

namespace {

SNumberMarks MarksOf(const std::locale& loc) {
  const auto& np = std::use_facet<std::numpunct<wchar_t>>(loc);
  const wchar_t point = np.decimal_point(), sep = np.thousands_sep();
  const std::string grouping = np.grouping();
  SNumberMarks marks;
  marks.point = point > 0 && point <= 0xFFFF ? static_cast<char16_t>(point) : u'.';
  const bool groups = !grouping.empty() && grouping[0] > 0 && grouping[0] != CHAR_MAX;
  if (groups && sep > 0 && sep <= 0xFFFF && static_cast<char16_t>(sep) != marks.point)
    marks.group = static_cast<char16_t>(sep);
  else
    marks.group = marks.point == u'.' ? u',' : 0;
  return marks;
}

}  // namespace

// Kept per thread while the program locale stays the same one: every label
// of every axis asks.
SNumberMarks ProgramNumberMarks() {
  struct SKept {
    bool ready = false;
    std::locale locale;
    SNumberMarks marks;
  };
  thread_local SKept kept;
  const std::locale& now = ProgramLocale();
  if (!kept.ready || !(kept.locale == now)) {
    kept.ready = true;
    kept.locale = now;
    kept.marks = MarksOf(now);
  }
  return kept.marks;
}

std::u16string FormatGroupedNumber(double value, int decimals) {
  return FormatGroupedNumber(value, decimals, ProgramNumberMarks());
}

std::u16string FormatGroupedNumber(double value, int decimals, SNumberMarks marks) {
  if (!std::isfinite(value)) return u"????";
  static const SHalfUnits kHalf;
  const int n = std::clamp(decimals, 0, 15);
  const double m = std::fabs(value) + kHalf.v[n];
  const double ip = std::floor(m);
  // The sign, at most 18 digits in six groups with their commas, the
  // point and 15 decimals.
  char16_t buf[48];
  char16_t* p = buf;
  if (value < 0) *p++ = u'-';
  std::u16string out;
  if (ip >= 1e18) {
    // Beyond exact 64-bit integers grouping means nothing; write it whole.
    out.assign(buf, p);
    out += Ascii(ClassicPrintf("%.0f", ip).c_str());
    p = buf;
  } else {
    // Digits from the right, the group mark before every third but the first.
    unsigned long long whole = static_cast<unsigned long long>(ip);
    char16_t digits[32];
    char16_t* d = digits + sizeof digits / sizeof digits[0];
    int k = 0;
    do {
      if (k > 0 && k % 3 == 0 && marks.group) *--d = marks.group;
      *--d = static_cast<char16_t>(u'0' + whole % 10);
      whole /= 10;
      ++k;
    } while (whole > 0);
    const char16_t* dend = digits + sizeof digits / sizeof digits[0];
    p = std::copy(static_cast<const char16_t*>(d), dend, p);
  }
  if (n >= 1) {
    *p++ = marks.point;
    double frac = m - ip;
    for (int i = 0; i < n; ++i) {
      frac *= 10;
      int dg = static_cast<int>(frac);
      dg = std::clamp(dg, 0, 9);
      frac -= dg;
      *p++ = static_cast<char16_t>(u'0' + dg);
    }
  }
  out.append(buf, p);
  return out;
}

STickLabel FormatTickLabel(double value, double step, bool linear, bool exponentForm, bool mantissaForm) {
  return FormatTickLabel(value, step, linear, exponentForm, mantissaForm, ProgramNumberMarks());
}

STickLabel FormatTickLabel(double value, double step, bool linear, bool exponentForm, bool mantissaForm,
                           SNumberMarks marks) {
  STickLabel label;
  if (!linear && value > 0) step = std::min(1.0, step) * std::pow(10.0, std::floor(std::log10(value)));
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(value)) {
    label.text = u"????";
    return label;
  }
  const int se = static_cast<int>(std::floor(std::log10(step)));
  int ve;
  double mantissa;
  if (value == 0) {
    mantissa = 0;
    ve = se;
  } else {
    const double l = std::log10(std::fabs(value));
    ve = static_cast<int>(std::floor(l));
    mantissa = std::pow(10.0, l - ve);
  }
  if (exponentForm) {
    // A zero tick is plainly 0: "0 x 10^-9" reads as a scale, not a value.
    if (value == 0 && mantissaForm) {
      label.text = u"0";
      return label;
    }
    if (mantissaForm) {
      const int decimals = std::min(15, std::max(0, ve - se));
      std::u16string m = Ascii(ClassicPrintf(("%." + std::to_string(decimals) + "f").c_str(), mantissa).c_str());
      std::replace(m.begin(), m.end(), u'.', marks.point);
      label.text = (value < 0 ? u"-" : u"") + m + u" x 10";
    } else {
      label.text = u"10";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", ve);
    label.exponent = Ascii(buf);
    return label;
  }
  // The small allowance keeps steps such as 0.01, which are a hair off their
  // decimal value in binary, from asking for one decimal too many.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(std::log10(1.0 / step) - 1e-9));
  label.text = FormatGroupedNumber(value, decimals, marks);
  return label;
}

std::vector<std::u16string> SplitTitle(const std::u16string& title, int lines) {
  const size_t len = title.size();
  auto cutAt = [&](size_t from) {
    size_t p = title.find(u' ', from);
    return p == std::u16string::npos ? std::min(from, len) : p;
  };
  if (lines <= 1) return {title};
  if (lines == 2) {
    const size_t c = cutAt(len / 2);
    return {title.substr(0, c), title.substr(c)};
  }
  const size_t c1 = cutAt(len / 3);
  const size_t c2 = std::max(c1, cutAt(2 * len / 3));
  return {title.substr(0, c1), title.substr(c1, c2 - c1), title.substr(c2)};
}

int TitleLineCount(int width, int availableWidth) {
  const int limit = static_cast<int>(0.75 * availableWidth);
  if (width < limit) return 1;
  if (width < 2 * limit) return 2;
  return 3;
}

SLegendGrid LayoutLegendGrid(int entries, int cellWidth, int cellHeight, int availableWidth, int availableHeight) {
  SLegendGrid g;
  const uint16_t cw = static_cast<uint16_t>(std::max(0, cellWidth));
  const uint16_t ch = static_cast<uint16_t>(std::max(0, cellHeight));
  uint16_t columns = cw == 0 ? 1 : static_cast<uint16_t>(static_cast<uint16_t>(availableWidth) / cw);
  if (columns < 1) columns = 1;
  g.columns = columns;
  const long n = std::max(0, entries);
  g.height = static_cast<int>((n + columns - 1) * ch / columns);
  if (availableHeight - g.height < 50) {
    g.shown = false;
    g.width = g.height = 0;
    return g;
  }
  g.width = columns * cw;
  return g;
}

int StackedPanelHeight(int clientHeight, int curves) {
  const int n = std::max(1, curves);
  return std::max(80, (clientHeight - 15 * n - 50) / n);
}

plat::Color DensityColor(double v, double lo, double hi) {
  const double r = hi - lo;
  if (!(r > 0) || !std::isfinite(r) || std::isnan(v)) return plat::Rgb(0, 0, 255);
  v = std::clamp(v, lo, hi);
  double red, green, blue;
  if (v < lo + r / 4) {
    red = 0;
    green = 4 * (v - lo) / r;
    blue = 1;
  } else if (v < lo + r / 2) {
    red = 0;
    green = 1;
    blue = 1 + 4 * (lo + r / 4 - v) / r;
  } else {
    const double q = lo + 3 * r / 4;
    blue = 0;
    if (v < q) {
      red = 4 * (v - lo - r / 2) / r;
      green = 1;
    } else {
      red = 1;
      green = 1 + 4 * (q - v) / r;
    }
  }
  auto byte = [](double c) { return static_cast<int>(std::floor(std::clamp(c, 0.0, 1.0) * 255.99)); };
  return plat::Rgb(byte(red), byte(green), byte(blue));
}

}  // namespace graphmath
