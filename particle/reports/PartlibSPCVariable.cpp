#include "particle/reports/PartlibSPCVariable.h"

#include <algorithm>
#include <functional>
#include <istream>
#include <ostream>

#include "core/FileSpec.h"
#include "core/FormatText.h"
#include "core/GenericQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/TimeDate.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleAnalysisOptions.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PartReportOptions.h"
#include "particle/PreparedData.h"
#include "particle/TestData.h"
#include "particle/TestStatistics.h"
#include "particle/VedezeSample.h"
#include "particle/reports/TableRow.h"
#include "reports/spc/SPCData.h"

namespace NPartlib {

namespace {

constexpr uint16_t kPrimaryFirst[11] = {300, 315, 319, 323, 338, 353, 368, 383, 398, 413, 428};
constexpr uint16_t kGroupOffset[11] = {7, 22, 26, 30, 45, 60, 75, 90, 105, 120, 135};
constexpr int kStatCode[11] = {1, 3, 2, 4, 5, 12, 6, 7, 9, 8, 11};
constexpr uint16_t kFirstGroupId = 523, kGroupSize = 150, kLastGroupId = 2022;
constexpr unsigned kNameBase[4] = {17170, 16868, 17458, 17746};
constexpr unsigned IDS_AREA_WITH_UNIT = 27003;  // "%s (%s)"

bool IsShortPosition(int p) { return p == 1 || p == 2; }
unsigned PositionSpan(int p) { return IsShortPosition(p) ? 4 : 15; }

// The kind at position p of peak group g (1..10); group 6 holds its
// positions 4 and 5 the other way round.
uint16_t GroupKind(int g, int p) {
  const int base = 9 + 12 * g;
  if (g == 6 && p == 4) return static_cast<uint16_t>(base + 5);
  if (g == 6 && p == 5) return static_cast<uint16_t>(base + 4);
  return static_cast<uint16_t>(base + p);
}

// The position of a kind of a primary or group statistic; -1 otherwise.
int PositionOfKind(uint16_t kind) {
  if (kind >= 6 && kind <= 16) return kind - 6;
  if (kind < 21 || kind > 139 || CSPCIdTable::IsLeadKind(kind)) return -1;
  const int g = (kind - 9) / 12;
  for (int p = 0; p < 11; ++p)
    if (GroupKind(g, p) == kind) return p;
  return -1;
}

bool IsCumulativeFiner() { return UnitSelection_Cumulative()->GetCurrent() == 7; }
int RelationIndex() { return UnitSelection_Relation()->GetCurrent() == 4 ? 0 : 1; }

const CUserParameterList* DefaultUserParameters() {
  if (!g_pFileSubsystem) return nullptr;
  auto* sample = dynamic_cast<CVedezeSample*>(g_pFileSubsystem->GetDefaultSample(SUBSET_PSIZE_SAMPLE));
  const CParticleSampleInfo* info = sample ? sample->GetParticleSampleInfo() : nullptr;
  return info ? &info->GetUserParameters() : nullptr;
}

CStr W(unsigned id) { return CStr(id); }

CStr Join(const CStr& a, const CStr& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return FormatTextWith(CStr(u"%s %s"), a.ToWide(), b.ToWide());
}

CStr SizeText(double v) { return DParticleSize(v).Format(); }
CStr CumulativeText(double v) { return DCumulativeValue(v).Format(); }
std::wstring SizeUnit() { return ParticleSizeFmt().units.GetLabel().ToWide(); }
std::wstring CumulativeUnit() { return CumulativeValueFmt().units.GetLabel().ToWide(); }

void ReadU16s(std::istream& is, short* values, size_t n, bool& ok) {
  for (size_t i = 0; i < n; ++i) {
    uint16_t v = 0;
    if (!zad::ReadLE(is, v)) ok = false;
    else values[i] = static_cast<short>(v);
  }
}
void WriteU16s(std::ostream& os, const short* values, size_t n) {
  for (size_t i = 0; i < n; ++i) zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(values[i]));
}

// A u32 count and that many u16 entries; the list takes the stored count.
bool ReadFlagList(std::istream& is, std::vector<short>& list) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * 2 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<short> got(n, 0);
  bool ok = true;
  if (n) ReadU16s(is, got.data(), n, ok);
  if (!ok) return false;
  list = std::move(got);
  return true;
}
void WriteFlagList(std::ostream& os, const std::vector<short>& list) {
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(list.size()));
  WriteU16s(os, list.data(), list.size());
}

CVedezeSPCVarList::Editor& InstalledListEditor() {
  static CVedezeSPCVarList::Editor e;
  return e;
}

}  // namespace

// ---------------------------------------------------------------- id table

const CSPCIdTable& CSPCIdTable::Get() {
  static const CSPCIdTable table;
  return table;
}

CSPCIdTable::CSPCIdTable() {
  auto position = [this](uint16_t& id, uint16_t kind, int p) {
    if (IsShortPosition(p)) {
      for (uint16_t b = 0; b < 4; ++b) main_.push_back({id++, kind, b, 0, 0});
      return;
    }
    for (uint16_t a = 0; a < 3; ++a) main_.push_back({id++, kind, 2, a, 1});
    for (uint16_t a : {0, 3, 4})
      for (uint16_t b = 0; b < 4; ++b) main_.push_back({id++, kind, b, a, 0});
  };
  for (int p = 0; p < 11; ++p) {
    uint16_t id = kPrimaryFirst[p];
    position(id, static_cast<uint16_t>(6 + p), p);
  }
  for (uint16_t kind : {18, 19}) {
    uint16_t id = kind == 18 ? 443 : 483;
    for (uint16_t n = 0; n < 10; ++n)
      for (uint16_t b = 0; b < 4; ++b) slots_.push_back({id++, kind, b, n, 0});
  }
  for (int g = 1; g <= 10; ++g) {
    uint16_t id = static_cast<uint16_t>(kFirstGroupId + kGroupSize * (g - 1));
    const uint16_t lead = static_cast<uint16_t>(8 + 12 * g);
    for (uint16_t b = 0; b < 4; ++b) main_.push_back({id++, lead, b, 0, 0});
    for (uint16_t a = 0; a < 3; ++a) main_.push_back({id++, lead, 2, a, 1});
    for (int p = 0; p < 11; ++p) position(id, GroupKind(g, p), p);
  }
}

uint16_t CSPCIdTable::IdOf(uint16_t kind, uint16_t basis, uint16_t axis, uint16_t variant) const {
  for (const auto* list : {&main_, &slots_})
    for (const SSPCIdRecord& r : *list)
      if (r.kind == kind && r.basis == basis && r.axis == axis && r.variant == variant) return r.id;
  return kind;
}

const SSPCIdRecord* CSPCIdTable::Find(uint16_t id) const {
  for (const auto* list : {&main_, &slots_})
    for (const SSPCIdRecord& r : *list)
      if (r.id == id) return &r;
  return nullptr;
}

uint16_t CSPCIdTable::KindOf(uint16_t id) const {
  const SSPCIdRecord* r = Find(id);
  return r ? r->kind : id;
}

int CSPCIdTable::PositionOf(uint16_t id) {
  for (int p = 0; p < 11; ++p)
    if (id >= kPrimaryFirst[p] && id < kPrimaryFirst[p] + PositionSpan(p)) return p;
  if (id < kFirstGroupId || id > kLastGroupId) return -1;
  const unsigned inGroup = (id - kFirstGroupId) % kGroupSize;
  for (int p = 0; p < 11; ++p)
    if (inGroup >= kGroupOffset[p] && inGroup < kGroupOffset[p] + PositionSpan(p)) return p;
  return -1;
}

int CSPCIdTable::GroupOf(uint16_t id) {
  if (id < kFirstGroupId || id > kLastGroupId) return 0;
  return (id - kFirstGroupId) / kGroupSize + 1;
}

bool CSPCIdTable::IsLeadId(uint16_t id) {
  return GroupOf(id) != 0 && (id - kFirstGroupId) % kGroupSize < 7;
}

uint16_t CSPCIdTable::KindFlags(uint16_t kind) {
  static constexpr uint16_t kFirst[21] = {0, 0, 0, 0, 0, 0, 6, 2, 2, 6, 6, 6, 6, 6, 7, 7, 6, 6, 3, 3, 3};
  static constexpr uint16_t kBlock[12] = {6, 2, 2, 6, 6, 6, 6, 6, 7, 7, 6, 3};
  if (kind < 21) return kFirst[kind];
  if (kind > 139) return 0;
  return kBlock[(kind - 21) % 12];
}

// ---------------------------------------------------------------- variable

CPartlibSPCVariable::CPartlibSPCVariable() { CPartlibSPCVariable::Reset(); }

CPartlibSPCVariable::CPartlibSPCVariable(uint16_t kind, double parameter, uint16_t basis, uint16_t axis,
                                         uint16_t variant)
    : CBaseSPCVariable(CSPCIdTable::Get().IdOf(kind, basis, axis, variant), parameter, 0),
      basis_(basis),
      axis_(axis),
      variant_(variant) {}

void CPartlibSPCVariable::Reset() {
  CBaseSPCVariable::Reset();
  basis_ = 3;
  axis_ = 2;
  variant_ = 0;
}

bool CPartlibSPCVariable::Read(std::istream& is) {
  uint16_t id = 0, basis = 0, axis = 0, variant = 0;
  double p = 0;
  if (!zad::ReadLE(is, id) || !zad::ReadLE(is, p) || !zad::ReadLE(is, basis) || !zad::ReadLE(is, axis) ||
      !zad::ReadLE(is, variant)) {
    Reset();
    return false;
  }
  // The stored number is taken as a kind: a kind of the table becomes the
  // id the table gives for the stored keys; any other number stays the id.
  const uint16_t v = variant != 0 ? 1 : 0;
  SetId(CSPCIdTable::Get().IdOf(id, basis, axis, v));
  SetParameter(p);
  SetSecondParameter(0);
  basis_ = basis;
  axis_ = axis;
  variant_ = v;
  return true;
}

bool CPartlibSPCVariable::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, GetId());
  zad::WriteLE<double>(os, GetParameter());
  zad::WriteLE<uint16_t>(os, basis_);
  zad::WriteLE<uint16_t>(os, axis_);
  zad::WriteLE<uint16_t>(os, variant_);
  return static_cast<bool>(os);
}

bool CPartlibSPCVariable::HasParameter() const {
  bool flag = false;
  if (HasParameterOverride(flag) == -1) return flag;
  return (CSPCIdTable::KindFlags(CSPCIdTable::Get().KindOf(GetId())) & 1u) != 0;
}

bool CPartlibSPCVariable::UsesBasis() const {
  bool flag = false;
  if (UsesBasisOverride(flag) == -1) return flag;
  return (CSPCIdTable::KindFlags(CSPCIdTable::Get().KindOf(GetId())) & 2u) != 0;
}

bool CPartlibSPCVariable::UsesAxis() const {
  bool flag = false;
  if (UsesAxisOverride(flag) == -1) return flag;
  return (CSPCIdTable::KindFlags(CSPCIdTable::Get().KindOf(GetId())) & 4u) != 0;
}

TFormattedNumeric<double> CPartlibSPCVariable::GetQuantity() const {
  const uint16_t id = GetId();
  const int p = CSPCIdTable::PositionOf(id);
  const CFmtNum* fmt = &ParticleSizeFmt();
  if (p == 0 || p == 1 || p == 2 || p == 8 || p == 9) fmt = &ParticleSizeFmt();
  else if (p == 3) fmt = axis_ == 3 ? &StatisticFmt() : &ParticleSizeFmt();
  else if (p >= 4) fmt = &StatisticFmt();
  else if (id >= 443 && id <= 482) fmt = &ParticleSizeFmt();
  else if (id >= 483 && id <= 522) fmt = &CumulativeValueFmt();
  else if (CSPCIdTable::IsLeadId(id)) fmt = &FrequencyValueFmt();
  else if (id >= 1 && id <= 3) fmt = &PartUserParameterFmt();
  else if (id == 4) fmt = &PartSpecificAreaFmt();
  else if (id == 5) fmt = &SpecificNumberFmt();
  else if (id == 17) fmt = &SignedRelationFmt();
  else if (CSPCIdTable::IsLeadKind(id)) fmt = &FrequencyValueFmt();
  return TFormattedNumeric<double>(fmt, fmt->defaultValue);
}

CStr CPartlibSPCVariable::GetQualifier() const {
  const bool basis = UsesBasis(), axis = UsesAxis();
  if (!basis && !axis) return CStr();
  CStr axisPart, basisPart;
  if (axis && variant_ == 1) {
    axisPart = W(18023);
    basisPart = W(axis_ == 1 ? 18019 : axis_ == 2 ? 18020 : 18021);
  } else {
    if (axis) axisPart = W(axis_ == 3 ? 18025 : axis_ == 4 ? 18026 : 18024);
    if (basis && basis_ <= 3) {
      static constexpr unsigned kBasisText[4] = {18020, 18019, 18018, 18020};
      basisPart = W(kBasisText[basis_]);
    }
  }
  if (axis && basis) return Join(axisPart, basisPart);
  return axis ? axisPart : basisPart;
}

CStr CPartlibSPCVariable::GetName(int form) const {
  if (form < 0 || form > 3) return CStr();
  const CStr custom = GetCustomName(form);
  if (!custom.IsEmpty()) return custom;
  const uint16_t id = GetId();
  const uint16_t kind = CSPCIdTable::Get().KindOf(id);
  const int r = RelationIndex();
  const unsigned own = kNameBase[form] + kind;
  const double x = GetParameter();
  CStr base;
  if (id >= 1 && id <= 3) {
    // The user parameters carry the names the default sample gives them.
    const CUserParameterList* params = DefaultUserParameters();
    return params ? params->GetAt(static_cast<size_t>(id - 1)).Name : CStr();
  }
  const int p = PositionOfKind(kind);
  if (kind == 18) {
    if (form == 0 || form == 3)
      base = FormatTextWith(W(form == 0 ? 17188 : 17764), CumulativeText(x).ToWide(), CumulativeUnit(), SizeUnit());
    else if (form == 1)
      // Named by its fraction whatever the "Relation" choice: without it the
      // sizes at every fraction were all called by the basis alone.
      base = FormatTextWith(W(16886), CumulativeText(x).ToWide(), CumulativeUnit());
    else
      base = FormatTextWith(W(17476), CumulativeText(x).ToWide(), CumulativeUnit());
  } else if (kind == 19) {
    static constexpr unsigned kSizeNames[4] = {17168, 2315, 17456, 17744};
    base = form == 2 ? FormatTextWith(W(kSizeNames[form] + r), SizeText(x).ToWide())
                     : FormatTextWith(W(kSizeNames[form] + r), SizeText(x).ToWide(), SizeUnit());
  } else if (id == 17) {
    static constexpr unsigned kNames[4] = {17166, 16799, 17454, 17742};
    base = W(kNames[form] + r);
  } else if (CSPCIdTable::IsLeadKind(kind)) {
    base = FormatTextWith(W(16825 + r), (kind - 8) / 12);
  } else if (id == 4 && (form == 0 || form == 3)) {
    // The column and the axis name the unit of the area, as the sizes do.
    base = FormatTextWith(W(IDS_AREA_WITH_UNIT), W(own).ToWide(), PartSpecificAreaFmt().units.GetLabel().ToWide());
  } else if (p >= 0 && p <= 4) {
    base = form == 0 || form == 3 ? FormatTextWith(W(own), SizeUnit()) : W(own);
  } else if (p == 8 || p == 9) {
    base = form == 1 ? FormatTextWith(W(own), x) : FormatTextWith(W(own), x, SizeUnit());
  } else {
    base = W(own);
  }
  return Join(GetQualifier(), base);
}

int CPartlibSPCVariable::GetStatCode() const {
  const int p = CSPCIdTable::PositionOf(GetId());
  if (p >= 0) return kStatCode[p];
  if (CSPCIdTable::IsLeadId(GetId())) return 10;
  return 1;
}

// The particle sizer's own variables: the analysis conditions and test
// values have their own names and formats and use neither basis nor axis.

TFormattedNumeric<double> CVedezeSPCVariable::GetQuantity() const {
  const uint16_t id = GetId();
  if (!IsAnalysisConditionId(id)) return CPartlibSPCVariable::GetQuantity();
  const CFmtNum* fmt = &VedezeKiloCountsFmt();
  switch (id) {
    case 200: fmt = &VedezePumpSpeedFmt(); break;
    case 201: fmt = &Generic0Fmt(); break;
    case 202: fmt = &VedezeStirTimeFmt(); break;
    case 203: fmt = &VedezeSampleDensityFmt(); break;
    case 204: fmt = &VedezeLiquidDensityFmt(); break;
    case 205: fmt = &VedezeViscosityFmt(); break;
    case 206: fmt = &VedezeCellTemperatureFmt(); break;
    case 207: fmt = &VedezeProbeTimeFmt(); break;
    default: break;
  }
  return TFormattedNumeric<double>(fmt, fmt->defaultValue);
}

int CVedezeSPCVariable::HasParameterOverride(bool& flag) const {
  if (!IsAnalysisConditionId(GetId())) return 0;
  flag = false;
  return -1;
}
int CVedezeSPCVariable::UsesBasisOverride(bool& flag) const { return HasParameterOverride(flag); }
int CVedezeSPCVariable::UsesAxisOverride(bool& flag) const { return HasParameterOverride(flag); }

CStr CVedezeSPCVariable::GetCustomName(int form) const {
  const uint16_t id = GetId();
  if (!IsAnalysisConditionId(id) || form < 0 || form > 3) return CStr();
  static constexpr unsigned kFirst[4] = {IDS_CONDITION_NAME_0, IDS_CONDITION_NAME_1, IDS_CONDITION_NAME_2,
                                         IDS_CONDITION_NAME_3};
  const CStr text = W(kFirst[form] + (id - 200));
  // The densities and the viscosity name their own units.
  if (id == 203) return FormatTextWith(text, VedezeSampleDensityFmt().units.GetLabel().ToWide());
  if (id == 204) return FormatTextWith(text, VedezeLiquidDensityFmt().units.GetLabel().ToWide());
  if (id == 205) return FormatTextWith(text, VedezeViscosityFmt().units.GetLabel().ToWide());
  return text;
}

// ---------------------------------------------------------------- list

CPartlibSPCVarList::CPartlibSPCVarList(std::unique_ptr<CPartlibSPCVariable> prototype)
    : CBaseSPCVarList(std::move(prototype)) {
  ResetSelections();
}

CPartlibSPCVarList::~CPartlibSPCVarList() = default;

void CPartlibSPCVarList::ResetSelections() {
  testSelector = 9;
  unnamed1 = 3;
  unnamed2 = 0;
  axisChoices.fill(0);
  basisChoices.fill(0);
  variantChoices.fill(0);
  kindChoices.fill(0);
  firstParameter = 3.0;
  secondParameter = 3.0;
  groupChoices.fill(0);
  minimumPercent = DPartPercentMinimum();
  sizeChoices.fill(0);
  sizes.fill(DParticleSize());
  sizeBases.fill(0);
  cumulativeChoices.fill(0);
  cumulatives.fill(DCumulativeValue(0.0));
  cumulativeBases.fill(0);
}

void CPartlibSPCVarList::Reset() {
  CBaseSPCVarList::Reset();
  ResetSelections();
}

bool CPartlibSPCVarList::Read(std::istream& is) {
  // A cut or damaged list is dropped whole: half of it read over the
  // previous selections would make variables nobody chose.
  if (CBaseSPCVarList::Read(is) && ReadSelections(is)) return true;
  CPartlibSPCVarList::Reset();
  return false;
}

bool CPartlibSPCVarList::ReadSelections(std::istream& is) {
  uint8_t sub = 0;
  if (!zad::ReadLE(is, sub)) return false;
  bool ok = true;
  uint16_t words[3] = {0, 0, 0};
  for (uint16_t& w : words)
    if (!zad::ReadLE(is, w)) ok = false;
  ReadU16s(is, axisChoices.data(), 3, ok);
  ReadU16s(is, basisChoices.data(), 4, ok);
  ReadU16s(is, variantChoices.data(), 3, ok);
  ReadU16s(is, kindChoices.data(), 11, ok);
  double first = 0, second = 0, minimum = 0;
  if (!zad::ReadLE(is, first) || !zad::ReadLE(is, second)) ok = false;
  ReadU16s(is, groupChoices.data(), 10, ok);
  if (!zad::ReadLE(is, minimum)) ok = false;
  ReadU16s(is, sizeChoices.data(), 10, ok);
  for (DParticleSize& s : sizes) {
    double v = 0;
    if (!zad::ReadLE(is, v)) ok = false;
    s.SetValue(v);
  }
  ReadU16s(is, sizeBases.data(), 4, ok);
  ReadU16s(is, cumulativeChoices.data(), 10, ok);
  for (DCumulativeValue& c : cumulatives) {
    double v = 0;
    if (!zad::ReadLE(is, v)) ok = false;
    c.SetValue(v);
  }
  ReadU16s(is, cumulativeBases.data(), 4, ok);
  if (!ok) return false;
  testSelector = words[0];
  unnamed1 = words[1];
  unnamed2 = words[2];
  firstParameter = first;
  secondParameter = second;
  minimumPercent.SetValue(minimum);
  return true;
}

bool CPartlibSPCVarList::Write(std::ostream& os) {
  if (!CBaseSPCVarList::Write(os)) return false;
  return WriteSelections(os);
}

bool CPartlibSPCVarList::WriteSelections(std::ostream& os) const {
  zad::WriteLE<uint8_t>(os, 1);
  zad::WriteLE<uint16_t>(os, testSelector);
  zad::WriteLE<uint16_t>(os, unnamed1);
  zad::WriteLE<uint16_t>(os, unnamed2);
  WriteU16s(os, axisChoices.data(), 3);
  WriteU16s(os, basisChoices.data(), 4);
  WriteU16s(os, variantChoices.data(), 3);
  WriteU16s(os, kindChoices.data(), 11);
  zad::WriteLE<double>(os, firstParameter);
  zad::WriteLE<double>(os, secondParameter);
  WriteU16s(os, groupChoices.data(), 10);
  zad::WriteLE<double>(os, minimumPercent.GetValue());
  WriteU16s(os, sizeChoices.data(), 10);
  for (const DParticleSize& s : sizes) zad::WriteLE<double>(os, s.GetValue());
  WriteU16s(os, sizeBases.data(), 4);
  WriteU16s(os, cumulativeChoices.data(), 10);
  for (const DCumulativeValue& c : cumulatives) zad::WriteLE<double>(os, c.GetValue());
  WriteU16s(os, cumulativeBases.data(), 4);
  return static_cast<bool>(os);
}

void CPartlibSPCVarList::AddVariable(uint16_t kind, double parameter, uint16_t basis, uint16_t axis,
                                     uint16_t variant) {
  CBaseSPCVarList::AddVariable(CVedezeSPCVariable(kind, parameter, basis, axis, variant));
}

void CPartlibSPCVarList::AddKindVariables(uint16_t kind, double parameter) {
  for (uint16_t j = 0; j < 3; ++j)
    if (variantChoices[j]) AddVariable(kind, parameter, 2, j, 1);
  static constexpr uint16_t kAxes[3] = {0, 3, 4};
  for (int a = 0; a < 3; ++a) {
    if (!axisChoices[static_cast<size_t>(a)]) continue;
    for (uint16_t b = 0; b < 4; ++b)
      if (basisChoices[b]) AddVariable(kind, parameter, b, kAxes[a], 0);
  }
}

void CPartlibSPCVarList::RebuildVariables() {
  GetTable().Reset();
  auto positionVariables = [this](uint16_t kind, int p) {
    if (IsShortPosition(p)) {
      for (uint16_t b = 0; b < 4; ++b)
        if (basisChoices[b]) AddVariable(kind, 0, b, 0, 0);
      return;
    }
    AddKindVariables(kind, p == 9 ? firstParameter : p == 8 ? secondParameter : 0.0);
  };
  for (int p = 0; p < 11; ++p)
    if (kindChoices[static_cast<size_t>(p)]) positionVariables(static_cast<uint16_t>(6 + p), p);
  if (auto* vedeze = dynamic_cast<CVedezeSPCVarList*>(this)) {
    for (size_t i = 0; i < vedeze->sampleFlags.size() && i < 6; ++i)
      if (vedeze->sampleFlags[i]) AddVariable(CVedezeSPCVarList::kSampleFlagIds[i], 0, 3, 0, 0);
    for (size_t i = 0; i < vedeze->conditionFlags.size() && i < 10; ++i)
      if (vedeze->conditionFlags[i]) AddVariable(static_cast<uint16_t>(200 + i), 0, 0, 0, 0);
  }
  for (int g = 1; g <= 10; ++g) {
    if (!groupChoices[static_cast<size_t>(g - 1)]) continue;
    for (uint16_t b = 0; b < 4; ++b)
      if (basisChoices[b]) AddVariable(static_cast<uint16_t>(8 + 12 * g), minimumPercent.GetValue(), b, 0, 0);
    for (int p = 0; p < 11; ++p)
      if (kindChoices[static_cast<size_t>(p)]) positionVariables(GroupKind(g, p), p);
  }
  // Equal entries: the first one wins; each keeps its own index.
  std::vector<double> seen;
  for (uint16_t n = 0; n < 10; ++n) {
    if (!sizeChoices[n]) continue;
    const double v = sizes[n].GetValue();
    if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
    seen.push_back(v);
    for (uint16_t b = 0; b < 4; ++b)
      if (sizeBases[b]) AddVariable(19, v, b, n, 0);
  }
  seen.clear();
  for (uint16_t n = 0; n < 10; ++n) {
    if (!cumulativeChoices[n]) continue;
    const double v = cumulatives[n].GetValue();
    if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
    seen.push_back(v);
    for (uint16_t b = 0; b < 4; ++b)
      if (cumulativeBases[b]) AddVariable(18, v, b, n, 0);
  }
}

CVedezeSPCVarList::CVedezeSPCVarList() : CPartlibSPCVarList(std::make_unique<CVedezeSPCVariable>(0, 0, 2, 0, 0)) {}

CVedezeSPCVarList::~CVedezeSPCVarList() = default;

void CVedezeSPCVarList::Reset() {
  CPartlibSPCVarList::Reset();
  std::fill(conditionFlags.begin(), conditionFlags.end(), 0);
  std::fill(sampleFlags.begin(), sampleFlags.end(), 0);
}

bool CVedezeSPCVarList::Read(std::istream& is) {
  if (!CPartlibSPCVarList::Read(is)) {
    Reset();
    return false;
  }
  // A list of the first version has no flag lists: they stay as they are.
  if (GetStoredVersion() < 2) return true;
  if (ReadFlagList(is, conditionFlags) && ReadFlagList(is, sampleFlags)) return true;
  Reset();
  return false;
}

bool CVedezeSPCVarList::Write(std::ostream& os) {
  if (!CPartlibSPCVarList::Write(os)) return false;
  WriteFlagList(os, conditionFlags);
  WriteFlagList(os, sampleFlags);
  return static_cast<bool>(os);
}

bool CVedezeSPCVarList::EditVariables(plat::Window* parent) {
  return InstalledListEditor() ? InstalledListEditor()(*this, parent) : false;
}

void CVedezeSPCVarList::SetEditor(Editor editor) { InstalledListEditor() = std::move(editor); }

// ---------------------------------------------------------------- values

std::shared_ptr<CSPCData> ComputeSPCData(CVedezeSample& sample, CPreparedData& data,
                                         const std::vector<std::shared_ptr<CBaseSPCVariable>>& variables,
                                         const CPartlibSPCVarList& list, uint16_t t) {
  const CFileSpec file = sample.GetFileSpec();
  auto record = std::make_shared<CSPCData>(file);
  if (!file.FolderExists() || !file.FileExists()) return record;
  const CParticleSampleInfo* info = sample.GetParticleSampleInfo();
  const CVedezeCollectedData* collected = sample.GetVedezeCollectedData();
  if (info) record->AssignText(info->GetDescription());
  if (collected) {
    const int64_t end = collected->GetEndTime().ToTime();
    if (end > 0) record->ResetWithTime(end);
  }
  std::shared_ptr<CVedezeTestData> test;
  if (t != kSelectAverage && collected) {
    const CVedezeTestDataList& tests = collected->GetVedezeTests();
    const uint16_t slot = tests.ResolveIndex(t);
    if (slot < tests.GetCount()) test = tests.GetVedezeTest(slot);
  }
  CPeakFindingOptions peaks = sample.GetReportOptions().GetPeakFinding();
  peaks.SetMinimumPeakPercent(list.minimumPercent.GetValue());
  std::unique_ptr<CTestStatistics> whole[4][5], grouped[4][5];
  auto statistics = [&](bool group, uint16_t b, uint16_t a) -> CTestStatistics* {
    if (b > 3 || a > 4) return nullptr;
    std::unique_ptr<CTestStatistics>& slot = group ? grouped[b][a] : whole[b][a];
    if (!slot) {
      slot = std::make_unique<CTestStatistics>(data, b, a, t);
      if (group) slot->FindPeaks(peaks);
    }
    return slot.get();
  };
  const bool finer = IsCumulativeFiner();
  const CVedezeAnalysisCond* cond = sample.GetAnalysisCond();
  const CVedezeTestDataList* tests = collected ? &collected->GetVedezeTests() : nullptr;
  for (const auto& v : variables) {
    const auto* var = dynamic_cast<const CVedezeSPCVariable*>(v.get());
    if (!var) continue;
    const uint16_t id = var->GetId();
    const double p = var->GetParameter();
    const uint16_t b = var->GetBasis(), a = var->GetAxis();
    auto store = [&](double value) { record->SetVariableValue(*var, value); };
    if (id >= 443 && id <= 482) {
      store(data.SizeAtCumulative(t, b, finer ? 1.0 - p : p));
    } else if (id >= 483 && id <= 522) {
      const double c = data.InterpolateAtSize(t, b, p);
      store(finer ? 1.0 - c : c);
    } else if (id >= 300 && id <= 442) {
      if (CTestStatistics* s = statistics(false, b, a)) store(s->GetValue(var->GetStatCode(), false, p));
    } else if (id >= 523 && id <= 2022) {
      const int g = CSPCIdTable::GroupOf(id);
      CTestStatistics* s = statistics(true, b, a);
      if (!s || s->GetPeakCount() < static_cast<uint32_t>(g)) continue;
      s->SelectPeak(static_cast<uint32_t>(g - 1));
      store(s->GetValue(var->GetStatCode(), false, p));
    } else if (id >= 1 && id <= 3) {
      // A list shorter than the parameter gives no value, never the
      // value of a parameter the sample does not have.
      if (info && static_cast<size_t>(id) <= info->GetUserParameters().GetCount())
        store(info->GetUserParameters().GetAt(static_cast<size_t>(id - 1)).Value);
    } else if (id == 4) {
      DPartSpecificArea area;
      if (data.GetResult(t, area)) store(area.GetValue());
    } else if (id == 5) {
      DSpecificNumber number;
      if (data.GetResult(t, number)) store(number.GetValue());
    } else if (id == 17) {
      CPartReportOpt& options = sample.GetReportOptions();
      CRefFile upper = options.GetFirstSpecFile(), lower = options.GetSecondSpecFile();
      double m = 0;
      CMaxOutOfSpec band(lower, upper, t, b, &data, m);
      if (band.IsValid()) store(m);
    } else if (id == 200 || id == 201 || id == 202 || id == 207) {
      if (!cond) continue;
      const CVedezeAnalysisOptions& o = cond->GetOptions();
      const double value = id == 200   ? static_cast<double>(o.PumpSpeed.GetValue())
                           : id == 201 ? static_cast<double>(o.StirSpeed)
                           : id == 202 ? static_cast<double>(o.StirTime.GetValue())
                                       : static_cast<double>(o.ProbeTime.GetValue());
      store(value);
    } else if (id == 203 || id == 204 || id == 205 || id == 206 || id == 209) {
      if (id == 209 && sample.GetStatus() == 4) continue;
      if (t == kSelectAverage) {
        if (!tests || tests->CountPresent() == 0) continue;
        store(id == 203   ? tests->GetMeanSampleDensity().GetValue()
              : id == 204 ? tests->GetMeanLiquidDensity().GetValue()
              : id == 205 ? tests->GetMeanViscosity().GetValue()
              : id == 206 ? tests->GetMeanCellTemperature().GetValue()
                          : tests->GetMeanFullScaleIntensity().GetValue());
      } else {
        if (!test) continue;
        store(id == 203   ? test->GetSampleDensity().GetValue()
              : id == 204 ? test->GetLiquidDensity().GetValue()
              : id == 205 ? test->GetViscosity().GetValue()
              : id == 206 ? test->GetCellTemperature().GetValue()
                          : test->GetFullScaleIntensity().GetValue());
      }
    } else if (id == 208) {
      if (collected && sample.GetStatus() != 4) store(collected->GetActiveBaselineIntensity().GetValue());
    }
  }
  return record;
}

}  // namespace NPartlib
