#include "core/FmtNum.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/ProgramLocale.h"
#include "core/UserNumber.h"
#include "platform/Locale.h"
#include "platform/Text.h"

std::wostream& operator<<(std::wostream& os, const SNumFormatSpec& spec) {
  if (spec.notation == 0)
    os.setf(std::ios::fixed, std::ios::floatfield);
  else if (spec.notation == 1)
    os.setf(std::ios::scientific, std::ios::floatfield);
  os.precision(spec.decimals);
  os.width(spec.width);
  return os;
}

CFmtNum::CFmtNum(double minimum_, double maximum_, double defaultValue_, SNumFormatSpec editSpec_,
                 SNumFormatSpec displaySpec_, CUnits units_)
    : units(std::move(units_)),
      editSpec(editSpec_),
      displaySpec(displaySpec_),
      minimum(minimum_),
      maximum(maximum_),
      defaultValue(defaultValue_) {}

CFmtNum::CFmtNum(CUnits units_, SNumFormatSpec editSpec_, SNumFormatSpec displaySpec_)
    : units(std::move(units_)), editSpec(editSpec_), displaySpec(displaySpec_) {}

namespace {

// The number as a wide stream imbued with the program locale writes it: the
// stream's own way, kept for what the writer below does not take on.
std::u16string WriteByStream(double displayed, const SNumFormatSpec& spec) {
  std::wostringstream os;
  os.imbue(ProgramLocale());
  os << spec << displayed;
  return CStr(os.str().c_str()).Std();
}

// The program locale's number punctuation as the stream applies it, kept per
// thread while the program locale stays the same one.
struct SNumPunct {
  bool ready = false;
  std::locale locale;
  bool usable = false;  // the writer below gives the stream's text in this locale
  std::u16string point;
  std::u16string separator;
  std::string grouping;
  bool group = false;
};

const SNumPunct& Punct() {
  thread_local SNumPunct p;
  const std::locale& current = ProgramLocale();
  if (p.ready && p.locale == current) return p;
  p.ready = true;
  p.locale = current;
  const auto& np = std::use_facet<std::numpunct<wchar_t>>(current);
  const auto& ct = std::use_facet<std::ctype<wchar_t>>(current);
  const wchar_t point = np.decimal_point();
  const wchar_t separator = np.thousands_sep();
  p.grouping = np.grouping();
  p.group = !p.grouping.empty() && static_cast<signed char>(p.grouping[0]) > 0 &&
            p.grouping[0] != std::numeric_limits<char>::max();
  p.point = plat::WideToUtf16(std::wstring_view(&point, 1));
  p.separator = plat::WideToUtf16(std::wstring_view(&separator, 1));
  // The stream's characters are its C conversion's widened; a locale that
  // widens them otherwise, or whose marks end the text (a null character
  // cuts the stream's text short), is left to the stream.
  bool plain = point != 0 && separator != 0;
  for (const char* c = " 0123456789+-.abcdefinptxyABCDEFINPTXY"; *c && plain; ++c)
    plain = ct.widen(*c) == static_cast<wchar_t>(*c);
  p.usable = plain;
  return p;
}

// The characters of one number, at most three units for each character of
// its C conversion (a digit and a group separator of two units before it).
// The stream pads to a width of wide characters, one of which (a mark
// outside the 16-bit range) may take two units here.
class CWideText {
 public:
  void Put(char c) {
    text_[size_++] = static_cast<char16_t>(c);
    ++chars_;
  }
  void Put(const std::u16string& mark) {
    for (char16_t c : mark) text_[size_++] = c;
    ++chars_;
  }
  size_t Size() const { return size_; }
  size_t Chars() const { return chars_; }
  const char16_t* Data() const { return text_; }

 private:
  char16_t text_[3 * 512 + 8];
  size_t size_ = 0;
  size_t chars_ = 0;
};

// Puts the digits [first, last) with the locale's group separators between
// them as the stream does: groups counted from the right, the last size of
// the grouping repeated.
void PutGrouped(CWideText& out, const SNumPunct& p, const char* first, const char* last) {
  const char* g = p.grouping.data();
  const size_t size = p.grouping.size();
  size_t idx = 0, repeats = 0;
  while (last - first > g[idx] && static_cast<signed char>(g[idx]) > 0 &&
         g[idx] != std::numeric_limits<char>::max()) {
    last -= g[idx];
    if (idx < size - 1) ++idx;
    else ++repeats;
  }
  const char* at = first;
  while (at != last) out.Put(*at++);
  auto group = [&](char n) {
    out.Put(p.separator);
    for (char k = n; k > 0; --k) out.Put(*at++);
  };
  while (repeats--) group(g[idx]);
  while (idx--) group(g[idx]);
}

// The number as the stream writes it (fixed, scientific or general notation
// by the spec, its precision, the locale's decimal point and grouping, padded
// on the left to the width), written without a stream: the digits are the C
// conversion's, which std::to_chars gives exactly. False where that does not
// apply; the text is then the stream's.
bool WriteWithoutStream(double displayed, const SNumFormatSpec& spec, std::u16string& out) {
  const SNumPunct& p = Punct();
  if (!p.usable) return false;
  char digits[512];
  const int precision = spec.decimals < 0 ? 6 : spec.decimals;
  const std::chars_format format = spec.notation == 0   ? std::chars_format::fixed
                                   : spec.notation == 1 ? std::chars_format::scientific
                                                        : std::chars_format::general;
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, displayed, format, precision);
  if (r.ec != std::errc()) return false;
  const char* end = r.ptr;
  const size_t len = static_cast<size_t>(end - digits);
  const char* dot = static_cast<const char*>(std::memchr(digits, '.', len));
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // As the stream: no grouping of a number without a point that is not all
  // digits ("1e+05", "inf").
  const bool group = p.group && (dot || len < 3 || (digit(digits[1]) && digit(digits[2])));
  CWideText w;
  const char* at = digits;
  if (group && (*at == '-' || *at == '+')) w.Put(*at++);
  const char* whole = dot ? dot : end;
  if (group) {
    PutGrouped(w, p, at, whole);
  } else {
    while (at != whole) w.Put(*at++);
  }
  if (dot) {
    w.Put(p.point);
    for (at = dot + 1; at != end; ++at) w.Put(*at);
  }
  const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  out.clear();
  if (width > w.Chars()) {
    out.reserve(width - w.Chars() + w.Size());
    out.append(width - w.Chars(), u' ');
  }
  out.append(w.Data(), w.Size());
  return true;
}

}  // namespace

CStr CFmtNum::Write(double internal, SNumFormatSpec spec, bool widenForSign) const {
  double displayed = units.ToDisplay(internal);
  spec = ResolveNotation(AdjustForUnits(spec), displayed);
  if (widenForSign && internal < 0) spec.width += 1;
  std::u16string text;
  if (!WriteWithoutStream(displayed, spec, text)) text = WriteByStream(displayed, spec);
  return CStr(std::move(text));
}

CStr CFmtNum::FormatField(double internal) const { return Write(internal, editSpec, true); }

// The display text is the stream's: a small negative value that rounds to
// zero keeps its minus ("-0.0000"), as the edit text does.
CStr CFmtNum::Format(double internal) const { return Write(internal, displaySpec, false); }

bool CFmtNum::ParseText(const CStr& text, int* end, double& internal) const {
  double v = 0;
  if (!ParseUserNumber(text, end, v)) return false;
  internal = units.FromDisplayWith(v, {});
  return true;
}

bool CFmtNum::ParseInteger(const CStr& text, int* end, long long lo, long long hi, double& internal) const {
  long long v = 0;
  if (!ParseUserInteger(text, end, v) || v < lo || v > hi) return false;
  internal = units.FromDisplayWith(static_cast<double>(v), {});
  return true;
}

namespace {

// The displayed value rounded to a fixed number of decimals, as the text of
// "%.*f" reads back through strtod, without writing the text: the printed
// digits are N / 10^d for the integer N nearest to value x 10^d, and strtod
// gives the double nearest to that, which is what dividing the two exact
// doubles gives. x 10^d is one rounding away from the exact product, so N
// is taken from it only where no midpoint lies within that rounding (and
// while N is exact); false leaves the rest to the text.
bool RoundFixedWithoutText(double displayed, int decimals, double& rounded) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (decimals < 0 || decimals > 22 || !std::isfinite(displayed)) return false;
  const double scale = kPow10[decimals];
  const double p = displayed * scale;
  const double a = std::fabs(p);
  if (!(a < 0x1p51)) return false;
  const double fraction = a - std::floor(a);
  if (std::fabs(fraction - 0.5) <= a * 0x1p-50) return false;
  rounded = std::nearbyint(p) / scale;
  return true;
}

}  // namespace

double CFmtNum::RoundToDisplay(double internal) const {
  double v = internal;
  const double displayed = units.ToDisplay(internal);
  const SNumFormatSpec spec = ResolveNotation(AdjustForUnits(editSpec), displayed);
  double rounded = 0;
  if (spec.notation == 0 && RoundFixedWithoutText(displayed, spec.decimals, rounded)) {
    v = units.FromDisplayWith(rounded, {});
    return units.ToDisplay(v);
  }
  // Scientific and general notation, and the values the shortcut leaves
  // alone: through the edit field's text.
  if (!ParseText(FormatField(internal), nullptr, v)) v = internal;
  return units.ToDisplay(v);
}

bool CFmtNum::IsInRange(double internal) const {
  double v = RoundToDisplay(internal);
  double lo = RoundToDisplay(minimum);
  double hi = RoundToDisplay(maximum);
  return lo <= v && v <= hi;
}

namespace {

// The fixed format fitted to a unit of the factor f: from the format's
// width and decimals and the factor alone.
SNumFormatSpec FixedForFactor(int width, int decimals, double f) {
  const double largest = std::pow(10.0, width - decimals - (decimals > 0 ? 1 : 0)) - 1.0;
  const double decade = f == 0 ? 0.0 : std::log10(std::fabs(f));
  const double scaled = std::fabs(largest) * f;
  const int digits = scaled == 0 ? 0 : static_cast<int>(std::ceil(std::log10(std::fabs(scaled))));
  // From 7 upwards a factor counts as the next decade, from 1/7 downwards as
  // the decade below. The tolerance keeps exactly 7 and 1/7 on their side of
  // the rule although log10 rounds.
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

// The last formats fitted, per thread: a table writes the cells of a few
// columns in turn, each column one format and one unit.
struct SFittedFormat {
  bool used = false;
  int width = 0, decimals = 0;
  double factor = 0;
  SNumFormatSpec fitted;
};

const CUnits& UnitlessUnits() {
  static const CUnits none = NoUnits();
  return none;
}

}  // namespace

SNumFormatSpec CFmtNum::AdjustForUnits(SNumFormatSpec spec) const {
  if (spec.notation != 0 || units == UnitlessUnits()) return spec;
  const double f = units.GetFactor();
  thread_local SFittedFormat fitted[8];
  SFittedFormat* slot = nullptr;
  for (SFittedFormat& e : fitted)
    if (e.used && e.width == spec.width && e.decimals == spec.decimals &&
        std::memcmp(&e.factor, &f, sizeof f) == 0)
      return e.fitted;
    else if (!slot && !e.used)
      slot = &e;
  thread_local size_t next = 0;
  if (!slot) slot = &fitted[next++ % 8];
  *slot = SFittedFormat{true, spec.width, spec.decimals, f, FixedForFactor(spec.width, spec.decimals, f)};
  return slot->fitted;
}

SNumFormatSpec CFmtNum::ResolveNotation(SNumFormatSpec spec, double displayed) {
  if (spec.notation != 2) return spec;
  const double v = std::fabs(displayed);
  SNumFormatSpec r;
  r.width = spec.width;
  if (v == 0 || (v < spec.fixedUpper && v > spec.fixedLower)) {
    r.notation = 0;
    r.decimals = spec.decimals;
  } else {
    r.notation = 1;
    r.decimals = spec.sciDecimals;
  }
  return r;
}

namespace {

bool In(char16_t ch, const char16_t* set) {
  for (; *set; ++set)
    if (*set == ch) return true;
  return false;
}

}  // namespace

bool IsCharAllowed(char16_t ch, unsigned flags) {
  if (flags == 0) return true;
  if (ch == u'"') return false;
  const auto& loc = ProgramLocale();
  const auto& ct = std::use_facet<std::ctype<wchar_t>>(loc);
  const wchar_t w = ch;
  const bool digit = ch >= u'0' && ch <= u'9';
  auto is = [&](std::ctype_base::mask m) { return ct.is(m, w); };
  auto numberChar = [&] {
    const auto& np = std::use_facet<std::numpunct<wchar_t>>(loc);
    return digit || w == np.thousands_sep() || w == np.decimal_point() || In(ch, u"+-eEdD");
  };
  if (flags & 0x1) return is(std::ctype_base::alpha) || is(std::ctype_base::space) || is(std::ctype_base::punct);
  if (flags & 0x2) return digit || ch == u'-' || ch == u'+';
  if (flags & 0x4) return digit;
  if (flags & 0x8) return numberChar();
  if (flags & 0x80) return numberChar() || ch == u'e' || ch == u'E';
  if (flags & 0x10) return digit || In(ch, u"abcdefABCDEF");
  if (flags & 0x20) return ch >= 256 || is(std::ctype_base::print) || is(std::ctype_base::blank);
  if (flags & 0x40)
    return ch != u'{' && ch != u'}' && (is(std::ctype_base::print) || In(ch, u"\n\r\t"));
  const char16_t* fileChars = u".\\/:_-+=$'{}~!#&^[]%(),";
  const char16_t* nameChars = u":_-+=$'{}~!#&^[]%(),";
  const bool alnum = is(std::ctype_base::alpha) || digit || is(std::ctype_base::space);
  if (flags & 0x100) return alnum || In(ch, fileChars);
  if (flags & 0x200) return alnum || In(ch, fileChars) || ch == u'*' || ch == u'?';
  if (flags & 0x400) return alnum || In(ch, nameChars);
  return false;
}
