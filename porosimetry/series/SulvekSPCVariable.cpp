#include "porosimetry/series/SulvekSPCVariable.h"

#include <map>
#include <sstream>

#include "core/FmtNum.h"
#include "core/GenericQuantities.h"
#include "documents/DocText.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleMass.h"
#include "documents/UserParameters.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "porosimetry/reports/SummaryQuantities.h"

namespace NHgPoroSPC {

namespace {

using FmtFn = const CFmtNum& (*)();

const CFmtNum& UserParameterFmt() {
  static const CFmtNum fmt(-1e12, 1e12, 0, SNumFormatSpec{10, 3, 0}, SNumFormatSpec{10, 3, 0}, NoUnits());
  return fmt;
}

struct SRow {
  uint16_t id;
  unsigned n0, n1, n2, n3;
  FmtFn format;
  EStoreRule rule;
};

// Names of kinds 0..3, the format and the rule of every variable.
const SRow kRows[] = {
    {100, 19670, 19710, 19750, 19791, &SampleMassFmt, kAlways},
    {101, 19671, 19711, 19751, 19792, &NHgPoro::AssemblyMassFmt, kAlways},
    {102, 19672, 19712, 19752, 19793, &NHgPoro::SecondsFormat, kAlways},
    {103, 19673, 19713, 19753, 19794, &NHgPoro::EquilRateFmt, kAlways},
    {104, 19674, 19714, 19754, 19795, &NHgPoro::HGEvacPressureFmt, kAlways},
    {105, 19675, 19715, 19755, 19796, &NHgPoro::EvacTimeFmt, kAlways},
    {106, 19676, 19716, 19756, 19797, &NHgPoro::SecondsFormat, kAlways},
    {107, 19677, 19717, 19757, 19798, &NHgPoro::EquilRateFmt, kAlways},
    {108, 19678, 19718, 19758, 19799, &NHgPoro::HgDensityFmt, kAlways},
    {109, 19679, 19719, 19759, 19800, &NHgPoro::PenVolumeFmt, kAlways},
    {110, 19680, 19720, 19760, 19801, &NHgPoro::AssemblyMassFmt, kAlways},
    {111, 19696, 19736, 19776, 19817, &NHgPoro::LinearCompressibilityFmt, kNonZero},
    {112, 19697, 19737, 19777, 19818, &NHgPoro::QuadraticCompressibilityFmt, kNonZero},
    {113, 19681, 19721, 19761, 19802, &NHgPoro::IntrusionVolFmt, kAlways},
    {114, 19682, 19722, 19762, 19803, &NHgPoro::JaxtilPoreAreaFmt, kAlways},
    {115, 19683, 19723, 19763, 19804, &NHgPoro::HGPoreSizeFmt, kAlways},
    {116, 19684, 19724, 19764, 19805, &NHgPoro::HGPoreSizeFmt, kAlways},
    {117, 19685, 19725, 19765, 19806, &NHgPoro::HGPoreSizeFmt, kAlways},
    {118, 19686, 19726, 19766, 19807, &NHgPoro::JaxtilDensityFmt, kAlways},
    {119, 19687, 19727, 19767, 19808, &NHgPoro::JaxtilDensityFmt, kAlways},
    {120, 19688, 19728, 19768, 19809, &NHgPoro::JaxtilPorosityFmt, kOpenPercent},
    {121, 19689, 19729, 19769, 19810, &NHgPoro::PercentStemFmt, kAlways},
    {122, 19698, 19738, 19778, 19819, &NHgPoro::BreakthroughPressRatioFmt, kNonZero},
    {123, 19699, 19739, 19000, 19820, &NHgPoro::JaxtilPorosityFmt, kOpenPercent},
    {124, 19709, 19749, 19790, 19830, &NHgPoro::JaxtilPressureFmt, kAlways},
    {125, 19691, 19731, 19771, 19812, &NHgPoro::HGPoreSizeFmt, kAlways},
    {126, 19692, 19732, 19772, 19813, &NHgPoro::CondFormationFactFmt, kNonZero},
    {127, 19690, 19730, 19770, 19811, &NHgPoro::PermeabilityFmt, kNonZero},
    {128, 19694, 19734, 19774, 19815, &NHgPoro::TortuosityFmt, kAlways},
    {129, 19693, 19733, 19773, 19814, &NHgPoro::TortFactorFmt, kAlways},
    {130, 19695, 19735, 19775, 19816, &NHgPoro::FractalDimFmt, kNonZero},
    {131, 19708, 19748, 19009, 19829, &NHgPoro::FractalDimFmt, kNonZero},
    {132, 0, 0, 0, 0, &UserParameterFmt, kAlways},
    {133, 0, 0, 0, 0, &UserParameterFmt, kAlways},
    {134, 0, 0, 0, 0, &UserParameterFmt, kAlways},
};

const SRow* FindRow(uint16_t id) {
  for (const SRow& r : kRows)
    if (r.id == id) return &r;
  return nullptr;
}

const std::map<uint16_t, SVariableDef>& Defs() {
  static const std::map<uint16_t, SVariableDef> defs = [] {
    std::map<uint16_t, SVariableDef> d;
    for (const SRow& r : kRows) d[r.id] = SVariableDef{r.id, {r.n0, r.n1, r.n2, r.n3}, r.rule};
    return d;
  }();
  return defs;
}

CSulvekSPCVarList::Editor& InstalledVariablesEditor() {
  static CSulvekSPCVarList::Editor e;
  return e;
}

}  // namespace

const SVariableDef* FindVariableDef(uint16_t id) {
  auto it = Defs().find(id);
  return it == Defs().end() ? nullptr : &it->second;
}

const std::array<uint16_t, kVariableCount>& DialogOrder() {
  static const std::array<uint16_t, kVariableCount> order = {100, 101, 102, 103, 104, 105, 106, 107, 108,
                                                             109, 110, 113, 114, 115, 116, 117, 118, 119,
                                                             120, 121, 127, 125, 126, 129, 128, 130, 111,
                                                             112, 122, 123, 131, 124, 132, 133, 134};
  return order;
}

const CFmtNum& VariableFormat(uint16_t id) {
  const SRow* r = FindRow(id);
  return r ? r->format() : Generic4Fmt();
}

bool PassesStoreRule(uint16_t id, double value) {
  const SVariableDef* def = FindVariableDef(id);
  if (!def) return false;
  switch (def->rule) {
    case kNonZero: return value != 0;
    case kOpenPercent: return value > 0 && value < 100;
    default: return true;
  }
}

const CUserParameter* DefaultSampleUserParameter(size_t k) {
  if (!g_pFileSubsystem) return nullptr;
  auto* sample = dynamic_cast<CJaxtilSample*>(g_pFileSubsystem->GetDefaultSample(SUBSET_HGPORO_SAMPLE));
  const CJaxtilSampleInfo* info = sample ? sample->GetJaxtilSampleInfo() : nullptr;
  return info ? &info->UserParameters.GetAt(k) : nullptr;
}

}  // namespace NHgPoroSPC

using namespace NHgPoroSPC;

TFormattedNumeric<double> CSulvekSPCVariable::GetQuantity() const {
  const CFmtNum& fmt = VariableFormat(GetId());
  return TFormattedNumeric<double>(&fmt, fmt.defaultValue);
}

CStr CSulvekSPCVariable::GetName(int kind) const {
  const uint16_t id = GetId();
  if (id == 0) return CStr(static_cast<unsigned>(IDS_NO_VARIABLE));
  const SVariableDef* def = FindVariableDef(id);
  if (!def) return CStr();
  if (id >= 132) {
    // Named after the default sample's parameters, not the recorded sample's.
    const CUserParameter* p = DefaultSampleUserParameter(static_cast<size_t>(id - 132));
    return p ? p->Name : CStr();
  }
  const unsigned nameId = def->nameIds[static_cast<size_t>(kind >= 0 && kind <= 3 ? kind : 0)];
  if (id == kDensityAtPressureId) {
    const CFmtNum& pressure = NHgPoro::JaxtilPressureFmt();
    std::ostringstream number;
    number << pressure.units.ToDisplay(GetParameter());
    return FormatStringId(nameId, {CStr::FromUtf8(number.str()), pressure.units.GetLabel()});
  }
  // Names that show a unit take the current label (a name without one
  // ignores it).
  return FormatStringId(nameId, {VariableFormat(id).units.GetLabel()});
}

CSulvekSPCVarList::~CSulvekSPCVarList() = default;

bool CSulvekSPCVarList::EditVariables(plat::Window* parent) {
  return InstalledVariablesEditor() ? InstalledVariablesEditor()(*this, parent) : false;
}

void CSulvekSPCVarList::SetEditor(Editor editor) { InstalledVariablesEditor() = std::move(editor); }
