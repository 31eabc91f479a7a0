#include "chemi/dynamic/reports/FlowChemSPCVarList.h"

#include "adsorptive/AdsorptiveQuantities.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/FormatText.h"
#include "core/GenericQuantities.h"
#include "core/Log.h"
#include "core/PressureQuantities.h"
#include "core/Units.h"
#include "documents/SampleMass.h"

namespace {

enum : unsigned { IDS_NO_EDITOR = 22979 };

FlowChemSPCVariableEditor& Editor() {
  static FlowChemSPCVariableEditor editor;
  return editor;
}

const CFmtNum& PlainFmt(int decimals) {
  static const CFmtNum three(NoUnits(), SNumFormatSpec{12, 3, 0}, SNumFormatSpec{12, 3, 0});
  static const CFmtNum nine(NoUnits(), SNumFormatSpec{12, 9, 0}, SNumFormatSpec{12, 9, 0});
  return decimals == 3 ? three : nine;
}

}  // namespace

const CFmtNum& FirstNPeaksFmt() {
  static const CFmtNum fmt(1, 99, 10, SNumFormatSpec{2, 0, 0}, SNumFormatSpec{0, 0, 0}, NoUnits());
  return fmt;
}

const std::array<CFlowChemSPCVariable::SEntry, CFlowChemSPCVariable::kCount>& CFlowChemSPCVariable::Table() {
  // Names run 22901 upwards with the gaps of the catalogue; the sample mass
  // shares the documents' text, and variable 110 has a format of its own.
  static const std::array<SEntry, kCount> table = [] {
    std::array<SEntry, kCount> t{};
    static constexpr unsigned names[kCount] = {
        2327,  22901, 22902, 22903, 22907, 22908, 22909, 22910, 22912, 22913, 22964, 22915, 22916, 22917, 22918, 22919,
        22920, 22921, 22922, 22923, 22924, 22925, 22926, 22927, 22928, 22929, 22930, 22931, 22932, 22933, 22934, 22935,
        22936, 22937, 22938, 22939, 22940, 22941, 22942, 22943, 22944, 22945, 22946, 22947, 22948, 22949, 22950, 22951,
        22952, 22953, 22954, 22955, 22956, 22957, 22958, 22959, 22960, 22961, 22962, 22963, 22978};
    for (int i = 0; i < kCount; ++i) t[i] = SEntry{static_cast<uint16_t>(kFirstId + i), names[i]};
    return t;
  }();
  return table;
}

unsigned CFlowChemSPCVariable::NameIdOf(uint16_t id) {
  if (id < kFirstId || id > kLastId) return 0;
  return Table()[id - kFirstId].nameId;
}

const CFmtNum& CFlowChemSPCVariable::FormatOf(uint16_t id) {
  switch (id) {
    case 100: return SampleMassFmt();
    case 101: case 118: return FlowRateChemLFmt();
    case 102: case 114: return TCDSignalFmt();
    case 103: case 112: case 119: case 120: case 135: return MeasuredTempFmt();
    case 104: return AmbTempFmt();
    case 105: case 136: case 148: return AmbPressFmt();
    case 106: case 107: case 113: return SpecificAreaFmt();
    // The pulse report's dose at STP (137) is a gas amount, shown in the
    // user's amount unit as the report shows it.
    case 108: case 125: case 137: return ChemiVolumeFmt();
    case 109: return PhysicalVolumeFmt();
    case 110: case 111: case 126: case 129: case 130: return Generic0Fmt();
    case 115: case 116: case 117: return ChemiSpecificVolumeFmt();
    case 121: return ReportHeatingRateFmt();
    case 122: case 123: return SampleMinutesFmt();
    case 124: return PhysicalInjectionVolFmt();
    case 127: return PercentOfSampleFmt();
    case 128: return PercentReducedFmt();
    case 131: return Generic4Fmt();
    case 132: return StoichiometryFactorFmt();
    case 133: return MetalCrossSectAreaFmt();
    case 134: return MetalDensityFmt();
    case 138: case 146: return SpecificVolumeFmt();
    case 139: return MetalDispersionFmt();
    case 140: case 141: case 152: return MetalSurfaceAreaFmt();
    case 142: case 143: return CrystalliteSizeFmt();
    case 144: return ActiveGasPctConcFmt();
    case 145: return PressureRelFmt();
    case 147: return ChemiBETTransformFmt();
    case 149: return AmbSatPressFmt();
    case 150: return AdsorbateCSAreaFmt();
    case 151: return MonolayerVolumeFmt();
    case 153: case 154: return ChemiHeatOfAdsorptionFmt();
    case 155: case 156: case 157: case 158: return NexilGeneric1Fmt();
    case 159: return PlainFmt(3);
    case 160: return Generic6Fmt();
    default: return PlainFmt(9);
  }
}

TFormattedNumeric<double> CFlowChemSPCVariable::GetQuantity() const {
  const CFmtNum& fmt = FormatOf(GetId());
  return TFormattedNumeric<double>(&fmt, fmt.defaultValue);
}

CStr CFlowChemSPCVariable::GetName(int form) const {
  if (form < 0 || form > 3) return CStr();
  const uint16_t id = GetId();
  if (id == 0) return CStr(static_cast<unsigned>(IDS_NO_VARIABLE));
  const unsigned nameId = NameIdOf(id);
  if (nameId == 0) return CStr();
  CStr name(nameId);
  if (HasParameter()) name = FormatTextWith(name, static_cast<unsigned>(GetParameter()));
  if (form == 1 || form == 2) return name;
  const CUnits& units = FormatOf(id).units;
  if (units == NoUnits()) return name;
  return FormatTextWith(CStr(u"%s (%s)"), name.ToWide(), units.GetLabel().ToWide());
}

CFlowChemSPCVarList::~CFlowChemSPCVarList() = default;

bool CFlowChemSPCVarList::EditVariables(plat::Window* parent) {
  if (!Editor()) {
    LogErrorId(IDS_NO_EDITOR);
    return false;
  }
  return Editor()(*this, parent);
}

CFlowChemSPCVarList::SChoice CFlowChemSPCVarList::GetChoice() const {
  SChoice c;
  c.peaks = FirstNPeaksFmt().defaultValue;
  const auto& table = CFlowChemSPCVariable::Table();
  for (size_t i = 0; i < table.size(); ++i) c.ticked[i] = FindVariable(table[i].id) != nullptr;
  if (const CBaseSPCVariable* v = FindVariable(CFlowChemSPCVariable::kFirstPeaksId))
    c.peaks = static_cast<uint16_t>(v->GetParameter());
  return c;
}

void CFlowChemSPCVarList::ApplyChoice(const SChoice& choice) {
  Reset();
  const auto& table = CFlowChemSPCVariable::Table();
  for (size_t i = 0; i < table.size(); ++i) {
    if (!choice.ticked[i]) continue;
    const bool peaks = table[i].id == CFlowChemSPCVariable::kFirstPeaksId;
    AddVariable(CFlowChemSPCVariable(table[i].id, peaks ? choice.peaks : 0, 0));
  }
}

void SetFlowChemSPCVariableEditor(FlowChemSPCVariableEditor editor) { Editor() = std::move(editor); }
