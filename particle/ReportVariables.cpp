#include "particle/ReportVariables.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Str.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/ParticleQuantities.h"

namespace NPartlib {

namespace {
constexpr uint8_t kMarker = 0xE0;
}  // namespace

bool CVariable::Read(std::istream& is) {
  int32_t type = 0;
  if (IsStrRecordNext(is)) {
    is.get();
    if (!zad::ReadLE(is, type)) return false;
  } else {
    int16_t old = 0;
    if (!zad::ReadLE(is, old)) return false;
    type = old;
  }
  uint16_t option = 0;
  if (!zad::ReadLE(is, option)) return false;
  type_ = type;
  option_ = option;
  return true;
}

bool CVariable::Write(std::ostream& os) {
  zad::WriteLE<uint8_t>(os, kMarker);
  zad::WriteLE(os, type_);
  zad::WriteLE(os, option_);
  return os.good();
}

bool CStatVariable::Read(std::istream& is) {
  CVariable got;
  uint16_t flag = 0;
  if (!got.Read(is) || !zad::ReadLE(is, flag)) return false;
  Assign(got);
  selected_ = flag;
  return true;
}

bool CStatVariable::Write(std::ostream& os) {
  if (!CVariable::Write(os)) return false;
  zad::WriteLE(os, selected_);
  return os.good();
}

namespace {

// A label with a type argument: the text at base + type, or for the two
// n-sigma types the text at their own ids filled with the multiplier.
CStr StatText(int32_t type, unsigned base, unsigned plus, unsigned minus, double x1, double x2) {
  if (type == 8) return FormatTextWith(CStr(plus), DPartNSigma(x1).Format().ToWide());
  if (type == 9) return FormatTextWith(CStr(minus), DPartNSigma(x2).Format().ToWide());
  return CStr(static_cast<unsigned>(static_cast<int32_t>(base) + type));
}

}  // namespace

CStr CStatVariable::GetLabel(double x1, double x2) const {
  if (GetOption() == kSpread) return CStr();
  return StatText(GetType(), 16448, 16456, 16457, x1, x2);
}

CStr CStatVariable::GetOptionsLabel(double x1, double x2) const {
  if (GetOption() == kSpread) return CStr();
  return StatText(GetType(), 16461, 16469, 16470, x1, x2);
}

CStr CPeakVariable::GetOptionsLabel(double x1, double x2, double level) const {
  const int32_t type = GetType();
  if (type < 0 || type > kNone) return CStr();
  CStr name;
  if (type == kNone) {
    name = CStr(16531u + 14u);
  } else {
    const CStr pattern(static_cast<unsigned>(16561 + type));
    if (type == 2) {
      auto relation = UnitSelection_Relation();
      name = FormatTextWith(pattern, (relation ? relation->GetChoiceLabel() : CStr()).ToWide());
    } else if (type == 10) {
      name = FormatTextWith(pattern, DPartNSigma(x1).Format().ToWide());
    } else if (type == 11) {
      name = FormatTextWith(pattern, DPartNSigma(x2).Format().ToWide());
    } else {
      name = pattern;
    }
  }
  CStr prefix;
  if (GetOption() == kSpread) prefix = CStr(16512u);
  else if (GetOption() == kInterval) prefix = FormatTextWith(CStr(16515u), DConfidenceLevel(level).Format().ToWide());
  return prefix.IsEmpty() ? name : prefix + CStr(u" ") + name;
}

TFormattedNumeric<double> CVariable::GetQuantity() const { return TFormattedNumeric<double>(&CumulativeValueFmt(), 0.0); }

TFormattedNumeric<double> CRowVariable::GetQuantity() const {
  switch (GetType()) {
    case 1:
    case 2:
    case 3: return TFormattedNumeric<double>(&ParticleSizeFmt(), 0.1);
    case 4:
    case 10:
    case 15: return TFormattedNumeric<double>(&RowRelationAFmt(), 0.0);
    case 5: return TFormattedNumeric<double>(&RowRelationBFmt());
    case 6:
    case 7: return TFormattedNumeric<double>(&RowRelationCFmt());
    case 11:
    case 12: return TFormattedNumeric<double>(&PartSpecificAreaFmt(), 0.0);
    case 13:
    case 14: return TFormattedNumeric<double>(&SpecificNumberFmt(), 0.0);
    case 16:
    case 18: return TFormattedNumeric<double>(&PhiSizeFmt(), 1.0);
    case 17:
    case 19: return TFormattedNumeric<double>(&SettlingVelocityFmt(), 0.5);
    default: return TFormattedNumeric<double>(&CumulativeValueFmt(), 0.0);
  }
}

}  // namespace NPartlib
