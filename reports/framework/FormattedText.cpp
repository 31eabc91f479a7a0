#include "reports/framework/FormattedText.h"

#include <cmath>
#include <string>

namespace {

CStr Code(const char16_t* prefix, const CStr& key) { return CStr(prefix) + key + u"%}"; }

CStr IndexCode(size_t i, const char16_t* suffix) {
  std::u16string s = u"{%";
  for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
  s += suffix;
  return CStr(s);
}

}  // namespace

CFormattedText CFormattedText::FromNumber(const TFormattedNumeric<double>& value) {
  CFormattedText t(CStr(u"{%0%}"));
  t.AddValue(value);
  return t;
}

CFormattedText CFormattedText::FromTextAndValues(const CStr& text, const CFormattedText& other) {
  CFormattedText t(text);
  t.values_ = other.values_;
  return t;
}

CUnitsContext::Ptr CUnitsContext::Create(const CStr& name, SelectionMap selections, UnitsMap units) {
  return Ptr(new CUnitsContext(name, std::move(selections), std::move(units)));
}

CUnitsContext::Ptr CUnitsContext::GetDefault() {
  static const Ptr def = Create(CStr(u"default"), {}, {});
  return def;
}

CStr CUnitsContext::ExpandUnitCodes(const CStr& text) const {
  CStr result = text;
  // Texts without a code are by far the most common: skip the map walks.
  if (result.Find(CStr(u"{%U")) < 0) return result;
  for (const auto& [key, selection] : selections_)
    result.ReplaceAll(Code(u"{%US:", key), selection ? selection->GetChoiceLabel() : CStr());
  for (const auto& [key, units] : units_) result.ReplaceAll(Code(u"{%UT:", key), units.GetLabel());
  return result;
}

CStr CUnitsContext::FormatText(const CFormattedText& text) const {
  CStr result = ExpandUnitCodes(text.GetText());
  for (size_t i = 0; i < text.GetValueCount(); ++i) {
    const CFmtNum& fmt = text.GetValueFormat(i);
    const CStr v = fmt.Format(text.GetValueNumber(i));
    const CStr u = fmt.units.GetLabel();
    result.ReplaceAll(IndexCode(i, u"%}"), v + u" " + u);
    result.ReplaceAll(IndexCode(i, u"-u%}"), u);
    result.ReplaceAll(IndexCode(i, u"-v%}"), v);
  }
  return result;
}

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

std::u16string Trimmed(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return std::u16string(s.substr(a, b - a));
}

// One piece of a text: a literal run, or a value placeholder (kind 'a' for
// "{%i%}", 'v' for "{%i-v%}", 'u' for "{%i-u%}").
struct SPiece {
  char kind = 0;  // 0 literal
  size_t index = 0;
  std::u16string literal;
};

std::vector<SPiece> Pieces(std::u16string_view s) {
  std::vector<SPiece> out;
  std::u16string run;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == u'{' && i + 2 < s.size() && s[i + 1] == u'%' && s[i + 2] >= u'0' && s[i + 2] <= u'9') {
      size_t j = i + 2;
      size_t index = 0;
      while (j < s.size() && s[j] >= u'0' && s[j] <= u'9' && index < 100000) index = index * 10 + (s[j++] - u'0');
      char kind = 0;
      size_t end = 0;
      if (s.substr(j, 2) == u"%}") kind = 'a', end = j + 2;
      else if (s.substr(j, 4) == u"-v%}") kind = 'v', end = j + 4;
      else if (s.substr(j, 4) == u"-u%}") kind = 'u', end = j + 4;
      if (kind) {
        if (!run.empty()) out.push_back({0, 0, std::move(run)});
        run.clear();
        out.push_back({kind, index, {}});
        i = end;
        continue;
      }
    }
    run += s[i++];
  }
  if (!run.empty()) out.push_back({0, 0, std::move(run)});
  // Runs of blanks only separate the pieces; they carry nothing.
  std::vector<SPiece> kept;
  for (auto& p : out) {
    if (p.kind == 0) {
      p.literal = Trimmed(p.literal);
      if (p.literal.empty()) continue;
    }
    kept.push_back(std::move(p));
  }
  return kept;
}

}  // namespace

bool CUnitsContext::SplitValues(const CFormattedText& text, std::vector<double>& displayed, CStr& unit) const {
  displayed.clear();
  unit = CStr();
  if (text.GetValueCount() == 0) return false;
  const std::u16string expanded = ExpandUnitCodes(text.GetText()).Std();
  const std::vector<SPiece> pieces = Pieces(expanded);
  size_t p = 0;
  const CFmtNum* unitOf = nullptr;
  auto value = [&]() {
    if (p >= pieces.size() || (pieces[p].kind != 'v' && pieces[p].kind != 'a')) return false;
    const size_t i = pieces[p].index;
    if (i >= text.GetValueCount()) return false;
    const CFmtNum& fmt = text.GetValueFormat(i);
    const double v = fmt.units.ToDisplay(text.GetValueNumber(i));
    if (!std::isfinite(v)) return false;
    displayed.push_back(v);
    if (pieces[p].kind == 'a' && !unitOf) unitOf = &fmt;
    ++p;
    return true;
  };
  if (!value()) return false;
  if (p < pieces.size() && pieces[p].kind == 0 && pieces[p].literal == u"\u00B1") {
    ++p;
    if (!value()) return false;
  }
  if (unitOf) unit = unitOf->units.GetLabel();
  if (p < pieces.size()) {
    if (unitOf) return false;  // a unit after a value that already brought one
    const SPiece& last = pieces[p];
    if (last.kind == 'u') {
      if (last.index >= text.GetValueCount()) return false;
      unit = text.GetValueFormat(last.index).units.GetLabel();
    } else if (last.kind == 0) {
      unit = CStr(last.literal);
    } else {
      return false;
    }
    ++p;
  }
  return p == pieces.size();
}
