#include "reports/framework/FormattedText.h"

#include <string>

#include "core/FormatText.h"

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
  // Texts without a code are by far the most common: skip the map walks.
  if (text.Std().find(u"{%U") == std::u16string::npos) return text;
  CStr result = text;
  for (const auto& [key, selection] : selections_)
    result.ReplaceAll(Code(u"{%US:", key), selection ? selection->GetChoiceLabel() : CStr());
  for (const auto& [key, units] : units_) result.ReplaceAll(Code(u"{%UT:", key), units.GetLabel());
  return DropEmptyUnitBrackets(result);
}

CStr CUnitsContext::FormatText(const CFormattedText& text) const {
  // Every code and placeholder starts with "{%": a text without one (most
  // table cells) is shown as it stands, whatever values it carries.
  if (text.GetText().Std().find(u"{%") == std::u16string::npos) return text.GetText();
  CStr result = ExpandUnitCodes(text.GetText());
  bool emptyUnit = false;
  for (size_t i = 0; i < text.GetValueCount(); ++i) {
    const CFmtNum& fmt = text.GetValueFormat(i);
    const CStr v = fmt.Format(text.GetValueNumber(i));
    const CStr u = fmt.units.GetLabel();
    result.ReplaceAll(IndexCode(i, u"%}"), v + u" " + u);
    if (u.IsEmpty() && result.Find(IndexCode(i, u"-u%}")) >= 0) emptyUnit = true;
    result.ReplaceAll(IndexCode(i, u"-u%}"), u);
    result.ReplaceAll(IndexCode(i, u"-v%}"), v);
  }
  return emptyUnit ? DropEmptyUnitBrackets(result) : result;
}
