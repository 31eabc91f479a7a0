#include "gasads/reports/ThicknessEquation.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/ReportMetaLabels.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// The earlier layouts of this program bounded their counts so.
constexpr uint16_t kEarlierMaxName = 1000;
constexpr uint16_t kEarlierMaxPoints = 10000;
constexpr uint32_t kEarlierMaxBJHRows = 1000;

std::wstring UnitText() { return UT_RelativePressure().GetLabel().ToWide(); }

CNumVector<double> ToNum(const std::vector<double>& v) {
  CNumVector<double> out(static_cast<uint32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) out[static_cast<uint32_t>(i)] = v[i];
  return out;
}

std::vector<double> FromNum(const CNumVector<double>& v) {
  std::vector<double> out(v.GetCount());
  for (uint32_t i = 0; i < v.GetCount(); ++i) out[i] = v[i];
  return out;
}

}  // namespace

// ---- Equation ---------------------------------------------------------------

Equation::Equation(EType type, unsigned nameId) : CThicknessFunction(type) {
  if (nameId) name = CStr(nameId);
}

bool Equation::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  double c[3];
  for (double& x : c)
    if (!ReadLE(is, x)) return false;
  for (int i = 0; i < 3; ++i) SetCoefficient(static_cast<EField>(i), c[i]);
  if (v >= 2) {
    uint16_t type = 0;
    if (!ReadLE(is, type)) return false;
    CStr stored;
    stored.Read(is);
    if (!is) return false;
    name = stored;
  }
  ApplyTypeCode();
  return static_cast<bool>(is);
}

bool Equation::Write(std::ostream& os) {
  for (int i = 0; i < 3; ++i) WriteLE(os, GetCoefficient(static_cast<EField>(i)));
  WriteLE(os, static_cast<uint16_t>(GetType()));
  name.Write(os);
  return os.good();
}

CStr Equation::GetFormulaText() const {
  std::wostringstream os;
  WriteFormulaText(os);
  std::wstring text = os.str();
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  return CStr(text.c_str());
}

void Equation::CopyFrom(const Equation& other) {
  for (int i = 0; i < 3; ++i) SetCoefficient(static_cast<EField>(i), other.GetCoefficient(static_cast<EField>(i)));
  SetTable(other.GetTablePressures(), other.GetTableThicknesses());
  name = other.name;
}

void Equation::AddFormulaRows(CReportOptionsTable& table, unsigned heading, const std::array<SRow, 3>& rows) const {
  table.AddIdRow(heading, CStr(u" "));
  for (const SRow& r : rows) table.AddNumberRow(r.label, r.decimals, GetCoefficient(r.field), nullptr);
}

// ---- the five formulas ------------------------------------------------------

std::wostream& HalseyEquation::WriteFormula(std::wostream& os, const HalseyEquation& e) {
  os.precision(3);
  os << L"t = " << e.GetB() << L" [ " << e.GetA() << L" / ln(" << UnitText() << L") ] ^ " << e.GetC() << L'\0';
  return os;
}

std::wostream& HarkinsEquation::WriteFormula(std::wostream& os, const HarkinsEquation& e) {
  os.precision(4);
  os << L"t = [ " << e.GetA() << L" / ( " << e.GetB() << L" - log(" << UnitText() << L") ) ] ^ ";
  os.precision(3);
  os << e.GetC() << L'\0';
  return os;
}

std::wostream& KrukJaroniecSayariEquation::WriteFormula(std::wostream& os, const KrukJaroniecSayariEquation& e) {
  os.precision(4);
  os << L"t = [ " << e.GetA() << L" / ( ";
  os.precision(5);
  os << e.GetB() << L" - log(" << UnitText() << L") ) ] ^ ";
  os.precision(4);
  os << e.GetC() << L'\0';
  return os;
}

std::wostream& CCarbonEquation::WriteFormula(std::wostream& os, const CCarbonEquation& e) {
  os.precision(4);
  const std::wstring u = UnitText();
  os << L"t = " << e.GetC() << L" + " << e.GetB() << L" (" << u << L") + " << e.GetA() << L" (" << u << L")\u00B2"
     << L'\0';
  return os;
}

std::wostream& BroekhoffDeBoerEquation::WriteFormula(std::wostream& os, const BroekhoffDeBoerEquation& e) {
  os.precision(4);
  os << L"log(" << UnitText() << L") = " << e.GetA() << L" / t\u00B2 + " << e.GetB() << L" exp{ " << e.GetC()
     << L" t }" << L'\0';
  return os;
}

std::wostream& UserDefinedEquation::WriteFormula(std::wostream& os, const UserDefinedEquation& e) {
  os << CStr(static_cast<unsigned>(IDS_USER_FORMULA)).ToWide() << e.name.ToWide() << L'\0';
  return os;
}

void HalseyEquation::AddOptionRows(CReportOptionsTable& t) const {
  AddFormulaRows(t, IDS_HEAD_HALSEY, {{{IDS_ROW_A, C0, 3}, {IDS_ROW_B_FACTOR, C1, 3}, {IDS_ROW_C, C2, 3}}});
}

void HarkinsEquation::AddOptionRows(CReportOptionsTable& t) const {
  AddFormulaRows(t, IDS_HEAD_HARKINS, {{{IDS_ROW_A, C0, 4}, {IDS_ROW_B, C1, 4}, {IDS_ROW_C, C2, 3}}});
}

void CCarbonEquation::AddOptionRows(CReportOptionsTable& t) const {
  AddFormulaRows(t, IDS_HEAD_CARBON,
                 {{{IDS_ROW_C_CONSTANT, C2, 3}, {IDS_ROW_B_LINEAR, C1, 4}, {IDS_ROW_A_SQUARE, C0, 4}}});
}

void BroekhoffDeBoerEquation::AddOptionRows(CReportOptionsTable& t) const {
  AddFormulaRows(t, IDS_HEAD_BROEKHOFF, {{{IDS_ROW_A, C0, 3}, {IDS_ROW_B_FACTOR, C1, 3}, {IDS_ROW_C, C2, 3}}});
}

void KrukJaroniecSayariEquation::AddOptionRows(CReportOptionsTable& t) const {
  AddFormulaRows(t, IDS_HEAD_KJS, {{{IDS_ROW_A, C0, 4}, {IDS_ROW_B, C1, 3}, {IDS_ROW_C, C2, 3}}});
}

// ---- the user's curve -------------------------------------------------------

void UserDefinedEquation::Reset() {
  name = CStr(static_cast<unsigned>(IDS_USER_RESET_NAME));
  ResetDefaults();
  std::vector<double> x = FromNum(GetTablePressures()), t = FromNum(GetTableThicknesses());
  x.push_back(DPressureRel().GetFmt().minimum);
  t.push_back(ThicknessFmt().minimum);
  SetPoints(std::move(x), std::move(t));
}

bool UserDefinedEquation::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  uint16_t count = 0;
  if (!ReadLE(is, count)) return false;
  std::vector<double> x, t;
  for (uint16_t i = 0; i < count; ++i) {
    CQdPoint p;
    if (!p.Read(is) || !is) break;
    x.push_back(p.x);
    t.push_back(p.y);
  }
  SetPoints(std::move(x), std::move(t));
  if (!is) return false;
  if (v <= 2) {
    name = CStr(static_cast<unsigned>(IDS_USER_RESET_NAME));
  } else if (v == 3) {
    CStr stored;
    stored.ReadAnsi(is, kAnsiNameBytes);
    if (!is) return false;
    name = stored;
  } else {
    CStr stored;
    stored.Read(is);
    if (!is) return false;
    name = stored;
  }
  ApplyTypeCode();
  return true;
}

bool UserDefinedEquation::Write(std::ostream& os) {
  const CNumVector<double>& x = GetTablePressures();
  const CNumVector<double>& t = GetTableThicknesses();
  const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>({x.GetCount(), t.GetCount(), kMaxPoints}));
  WriteLE(os, n);
  for (uint16_t i = 0; i < n; ++i) {
    CQdPoint p(x[i], t[i]);
    p.Write(os);
  }
  name.Write(os);
  return os.good();
}

void UserDefinedEquation::AddOptionRows(CReportOptionsTable& table) const {
  table.AddTextRow(CStr(static_cast<unsigned>(IDS_HEAD_USER)), CStr(u" "));
  const CFmtNum& pf = DPressureRel().GetFmt();
  const CFmtNum& tf = ThicknessFmt();
  const std::wstring pu = pf.units.GetLabel().ToWide(), tu = tf.units.GetLabel().ToWide();
  const CNumVector<double>& x = GetTablePressures();
  const CNumVector<double>& t = GetTableThicknesses();
  for (uint32_t i = 0; i < std::min(x.GetCount(), t.GetCount()); ++i) {
    const CStr pressure = FormatTextWith(CStr(u"%s %s"), pf.Format(x[i]).ToWide(), pu);
    table.AddTextRow(FormatTextWith(CStr(u"%d: %s"), static_cast<int>(i + 1), pressure.ToWide()),
                     FormatTextWith(CStr(u"%s %s"), tf.Format(t[i]).ToWide(), tu));
  }
}

void UserDefinedEquation::SetPoints(std::vector<double> x, std::vector<double> t) { SetTable(ToNum(x), ToNum(t)); }

void UserDefinedEquation::AddPoint(double pressure, double thickness) {
  std::vector<double> x = FromNum(GetTablePressures()), t = FromNum(GetTableThicknesses());
  x.push_back(pressure);
  t.push_back(thickness);
  SetPoints(std::move(x), std::move(t));
}

void UserDefinedEquation::InsertPoint(double pressure, double thickness, int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= GetPointCount()) return;
  std::vector<double> x = FromNum(GetTablePressures()), t = FromNum(GetTableThicknesses());
  x.insert(x.begin() + index, pressure);
  t.insert(t.begin() + index, thickness);
  SetPoints(std::move(x), std::move(t));
}

void UserDefinedEquation::RemovePoint(int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= GetPointCount()) return;
  std::vector<double> x = FromNum(GetTablePressures()), t = FromNum(GetTableThicknesses());
  x.erase(x.begin() + index);
  t.erase(t.begin() + index);
  SetPoints(std::move(x), std::move(t));
}

void UserDefinedEquation::SetPointPressure(double pressure, int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= GetPointCount()) return;
  std::vector<double> x = FromNum(GetTablePressures());
  x[static_cast<size_t>(index)] = pressure;
  SetPoints(std::move(x), FromNum(GetTableThicknesses()));
}

void UserDefinedEquation::SetPointThickness(double thickness, int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= GetPointCount()) return;
  std::vector<double> t = FromNum(GetTableThicknesses());
  t[static_cast<size_t>(index)] = thickness;
  SetPoints(FromNum(GetTablePressures()), std::move(t));
}

void UserDefinedEquation::ClearPoints() { SetPoints({}, {}); }

void UserDefinedEquation::GetPoints(std::vector<CQdPoint>& out) const {
  const CNumVector<double>& x = GetTablePressures();
  const CNumVector<double>& t = GetTableThicknesses();
  for (uint32_t i = 0; i < std::min(x.GetCount(), t.GetCount()); ++i) out.emplace_back(x[i], t[i]);
}

// ---- selector, factory ------------------------------------------------------

bool ReadThicknessType(std::istream& is, CThicknessFunction::EType& type) {
  uint16_t v = 0;
  if (!ReadLE(is, v)) return false;
  if (v <= CThicknessFunction::KrukJaroniecSayari) type = static_cast<CThicknessFunction::EType>(v);
  return true;
}

void WriteThicknessType(std::ostream& os, CThicknessFunction::EType type) {
  WriteLE(os, static_cast<uint16_t>(type));
}

std::unique_ptr<Equation> MakeThicknessEquation(CThicknessFunction::EType type) {
  switch (type) {
    case CThicknessFunction::Halsey: return std::make_unique<HalseyEquation>();
    case CThicknessFunction::Harkins: return std::make_unique<HarkinsEquation>();
    case CThicknessFunction::Carbon: return std::make_unique<CCarbonEquation>();
    case CThicknessFunction::BroekhoffDeBoer: return std::make_unique<BroekhoffDeBoerEquation>();
    case CThicknessFunction::UserDefined: return std::make_unique<UserDefinedEquation>();
    case CThicknessFunction::KrukJaroniecSayari: return std::make_unique<KrukJaroniecSayariEquation>();
  }
  return nullptr;
}

ThicknessEquationSet MakeThicknessEquationSet() {
  ThicknessEquationSet set;
  for (int i = 0; i < 6; ++i) set[static_cast<size_t>(i)] = MakeThicknessEquation(static_cast<CThicknessFunction::EType>(i));
  return set;
}

// ---- earlier layouts of this program ----------------------------------------

namespace {

bool ReadEarlierCoefficients(std::istream& is, double (&c)[3]) {
  uint8_t version = 0;
  if (!ReadLE(is, version) || version != 1) return false;
  for (double& v : c)
    if (!ReadLE(is, v)) return false;
  return true;
}

void SetCoefficients(Equation& e, const double (&c)[3]) {
  for (int i = 0; i < 3; ++i) e.SetCoefficient(static_cast<CThicknessFunction::EField>(i), c[i]);
}

}  // namespace

bool ReadEarlierTPlotEquation(std::istream& is, Equation& e) {
  double c[3];
  if (!ReadEarlierCoefficients(is, c)) return false;
  if (e.GetType() != CThicknessFunction::UserDefined) {
    SetCoefficients(e, c);
    return true;
  }
  uint16_t length = 0;
  if (!ReadLE(is, length) || length > kEarlierMaxName) return false;
  std::u16string text(length, u'\0');
  for (char16_t& ch : text) {
    uint16_t u = 0;
    if (!ReadLE(is, u)) return false;
    ch = static_cast<char16_t>(u);
  }
  uint16_t count = 0;
  if (!ReadLE(is, count) || count > kEarlierMaxPoints) return false;
  CNumVector<double> x(count), t(count);
  for (uint16_t i = 0; i < count; ++i)
    if (!ReadLE(is, x[i]) || !ReadLE(is, t[i])) return false;
  e.name = CStr(text);
  e.SetTable(x, t);
  return true;
}

bool ReadEarlierBJHCurve(std::istream& is, Equation& e) {
  double c[3];
  if (!ReadEarlierCoefficients(is, c)) return false;
  uint32_t n = 0;
  if (!ReadLE(is, n) || n > kEarlierMaxBJHRows) return false;
  CNumVector<double> x(n), t(n);
  for (uint32_t i = 0; i < n; ++i)
    if (!ReadLE(is, x[i]) || !ReadLE(is, t[i])) return false;
  SetCoefficients(e, c);
  e.SetTable(x, t);
  return true;
}

bool EndsAtExclusionTrailer(std::istream& is) {
  if (!is) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left < 0) return true;  // a stream that cannot tell: take the first reading
  if (left == 0) return true;
  if (left < 4) return false;
  const auto at = is.tellg();
  uint32_t n = 0;
  const bool ok = static_cast<bool>(ReadLE(is, n));
  is.clear();
  is.seekg(at);
  return ok && 4 + 2 * static_cast<int64_t>(n) == left;
}

// ---- reflection ---------------------------------------------------------------

namespace {

using namespace NReportMeta;

const std::vector<L>& TypeLabels() {
  static const std::vector<L> l = {Id(8770), Id(8771), Id(8772), Id(8773), Id(3615), Id(8774)};
  return l;
}

NMeta::SMemberDesc Computed(const L& label, std::function<void(const Equation&, const NMeta::LabelFunc&,
                                                                NMeta::STypeValue&)> add) {
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.offset = 0;
  d.accessor = [add](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    add(*static_cast<const Equation*>(ref.address), ref.label, target);
    return target;
  };
  return d;
}

NMeta::SMeta VectorRecord(const CNumVector<double>& v, const NMeta::LabelFunc& label) {
  NMeta::SMeta record(CStr(), CStr(), label);
  for (uint32_t i = 0; i < v.GetCount(); ++i) {
    const int n = static_cast<int>(i);
    record.AddMember(NMeta::SMeta(NMeta::detail::NumberText(v[i], 14), NMeta::detail::NumberText(v[i], 6),
                                  [n] { return FormatTextWith(CStr(u"%d"), n); }));
  }
  return record;
}

template <class T>
void RegisterKind(unsigned short classLabel) {
  NMeta::SMemberDesc base;
  base.label = NMeta::DefaultLabel();
  base.offset = 0;
  base.accessor = [classLabel](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) return target;
    const Equation& e = *static_cast<const T*>(ref.address);
    NMeta::SMeta record(CStr(), CStr(), L(classLabel).func);
    NMeta::FindMetaData(typeid(Equation)).accessor(NMeta::SMemberRef{&e, NMeta::DefaultLabel(), nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  NMeta::Register<T>({base});
}

}  // namespace

void Equation::RegisterMeta() {
  NMeta::Register<Equation>({
      Computed(Id(3450),
               [](const Equation& e, const NMeta::LabelFunc& label, NMeta::STypeValue& t) {
                 t.AddMember(NMeta::SMeta(e.name, NMeta::detail::QuotedText(e.name), label));
               }),
      Computed(Id(3475),
               [](const Equation& e, const NMeta::LabelFunc& label, NMeta::STypeValue& t) {
                 NMeta::SMeta record(CStr(), CStr(), label);
                 for (int i = 0; i < 3; ++i) {
                   const double v = e.GetCoefficient(static_cast<EField>(i));
                   record.AddMember(NMeta::SMeta(NMeta::detail::NumberText(v, 14), NMeta::detail::NumberText(v, 6),
                                                 [i] { return EquationCoefficientLabel(i); }));
                 }
                 t.AddMember(std::move(record));
               }),
      Computed(Id(3465),
               [](const Equation& e, const NMeta::LabelFunc& label, NMeta::STypeValue& t) {
                 t.AddMember(NMeta::SMeta(NMeta::detail::EnumValueText(e.GetType()), EquationTypeLabel(e.GetType()),
                                          label));
               }),
      Computed(Paren(3514, 3543),
               [](const Equation& e, const NMeta::LabelFunc& label, NMeta::STypeValue& t) {
                 t.AddMember(VectorRecord(e.GetTablePressures(), label));
               }),
      Computed(Id(8782),
               [](const Equation& e, const NMeta::LabelFunc& label, NMeta::STypeValue& t) {
                 t.AddMember(VectorRecord(e.GetTableThicknesses(), label));
               }),
  });
  RegisterKind<HalseyEquation>(8770);
  RegisterKind<HarkinsEquation>(8771);
  RegisterKind<CCarbonEquation>(8772);
  RegisterKind<BroekhoffDeBoerEquation>(8773);
  RegisterKind<KrukJaroniecSayariEquation>(8774);
  RegisterKind<UserDefinedEquation>(3615);
}

CStr EquationCoefficientLabel(int index) {
  if (index < 0 || index > 2) return CStr(static_cast<unsigned>(kOutsideTable));
  return CStr(3475u) + FormatTextWith(CStr(u" %d"), index);
}

CStr EquationTypeLabel(long long type) { return EnumText(TypeLabels(), type); }

namespace {
[[maybe_unused]] const bool g_thicknessEquationMeta = (Equation::RegisterMeta(), true);
}
