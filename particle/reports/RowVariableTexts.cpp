#include "particle/reports/RowVariableTexts.h"

#include <array>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/TableRow.h"

namespace NPartlib {

namespace {

using Codes = std::vector<int>;

// One item of a heading by its code.
CStr HeaderItem(int code, uint16_t basis, bool sieve, const CStr& extra) {
  switch (code) {
    case 1: return CStr(u"{%US:CircleArea%}");
    case 2: return BasisName(basis);
    case 3: return CStr(u"{%US:Relation%}");
    case 4: return CStr(sieve ? u"{%UT:CumulativeSieve%}" : u"{%UT:Cumulative%}");
    case 5: return extra;
    case 6: return CStr(GetRelationChoice() == 4 ? 18148u : 18147u);
    case 7: return CStr(static_cast<unsigned>(15352 + 2 * basis));
    default: return CStr();
  }
}

CStr BuildHeader(unsigned id, const Codes& codes, uint16_t basis, bool sieve, const CStr& extra) {
  std::array<CStr, 5> items;
  for (size_t i = 0; i < codes.size() && i < items.size(); ++i) items[i] = HeaderItem(codes[i], basis, sieve, extra);
  return FormatTextWith(CStr(id), items[0].ToWide(), items[1].ToWide(), items[2].ToWide(), items[3].ToWide(),
                        items[4].ToWide());
}

// A text carrying the quantity of the variable's values, for its unit code.
CFormattedText WithQuantity(const CStr& text, const CRowVariable& variable) {
  CFormattedText t(text);
  t.AddValue(TFormattedNumeric<double>(&RowValueFormat(variable.GetType()), 0.0));
  return t;
}

}  // namespace

CStr BasisName(uint16_t basis) { return CStr(static_cast<unsigned>(15353 + 2 * basis)); }

CFormattedText CRowVariable::GetColumnHeader(uint16_t basis, int number, bool sieve) const {
  const int type = GetType();
  const bool first = IsFirstVariant();
  Codes codes;
  if (first) {
    if (type >= 1 && type <= 3) codes = {5};
    else if (type == 4) codes = {7, 5};
  } else {
    if (type >= 1 && type <= 3) codes = {1};
    else if (type == 4) codes = {2, 4, 3};
    else if (type == 5) codes = {2, 3};
    else if (type == 6) codes = {6, 4};
    else if (type == 7) codes = {6, 6};
  }
  const unsigned id = static_cast<unsigned>((first ? 15928 : 15952) + type);
  return CFormattedText(BuildHeader(id, codes, basis, sieve, CStr(std::to_wstring(number).c_str())));
}

CFormattedText CVariable::GetColumnHeader(uint16_t basis) const {
  const int type = GetType();
  Codes codes;
  if (type >= 1 && type <= 3) codes = {1};
  else if (type == 4) codes = {2, 3, 4};
  else if (type == 5) codes = {2, 3};
  else if (type == 6) codes = {3, 4};
  else if (type == 7) codes = {6, 6};
  const unsigned id = static_cast<unsigned>((IsFirstVariant() ? 15976 : 16000) + type);
  return CFormattedText(BuildHeader(id, codes, basis, false, CStr()));
}

CStr CRowVariable::GetName() const {
  return CStr(static_cast<unsigned>((IsFirstVariant() ? 16072 : 16097) + GetType()));
}

CFormattedText CRowVariable::GetValueTitle(uint16_t basis) const {
  const int type = GetType();
  const bool second = type == 10 ? GetRelationChoice() == 5 : !IsFirstVariant();
  const CStr text = FormatTextWith(CStr(static_cast<unsigned>((second ? 16048 : 16024) + type)), BasisName(basis).ToWide());
  return WithQuantity(text, *this);
}

CFormattedText CNumRowVariable::GetValueTitle(uint16_t basis) const {
  if (IsFirstVariant()) return CRowVariable::GetValueTitle(basis);
  const CStr text = FormatTextWith(CStr(static_cast<unsigned>(16220 + GetType())), BasisName(basis).ToWide());
  return WithQuantity(text, *this);
}

CFormattedText CRowVariable::GetGraphTitle(uint16_t basis) const {
  const int type = GetType();
  const bool second = type == 10 ? GetRelationChoice() == 5 : !IsFirstVariant();
  const CStr text = FormatTextWith(CStr(static_cast<unsigned>((second ? 16192 : 16168) + type)), BasisName(basis).ToWide());
  return WithQuantity(text, *this);
}

namespace {

// String 16144 + type filled with the x quantity's text and the basis.
CFormattedText AxisTitle(const CRowVariable& variable, const CStr& x, uint16_t basis) {
  const CStr text =
      FormatTextWith(CStr(static_cast<unsigned>(16144 + variable.GetType())), x.ToWide(), BasisName(basis).ToWide());
  return WithQuantity(text, variable);
}

}  // namespace

CFormattedText CRowVariable::GetSizeAxisTitle(uint16_t basis) const {
  return AxisTitle(*this, CStr(u"{%US:CircleArea%}"), basis);
}

CFormattedText CRowVariable::GetPhiAxisTitle(uint16_t basis) const { return AxisTitle(*this, CStr(15818u), basis); }

CFormattedText CRowVariable::GetVelocityAxisTitle(uint16_t basis) const {
  return AxisTitle(*this, CStr(15819u), basis);
}

CFormattedText RowGraphAxisTitle(const CRowVariable& variable, int xKind, uint16_t basis) {
  if (xKind == 1) return variable.GetPhiAxisTitle(basis);
  if (xKind == 2) return variable.GetVelocityAxisTitle(basis);
  return variable.GetSizeAxisTitle(basis);
}

}  // namespace NPartlib
