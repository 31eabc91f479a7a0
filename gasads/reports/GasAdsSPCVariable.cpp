#include "gasads/reports/GasAdsSPCVariable.h"

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleMass.h"
#include "gasads/GasAdsAnalysisPrep.h"
#include "gasads/GasAdsDefaultSample.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/GasAdsSampleInfo.h"

namespace {

// The first label id of each catalogue entry (the others follow it by 43
// for ids 100 to 142; the later ids have their own groups).
std::array<unsigned, 4> Labels(uint16_t id) {
  if (id >= 100 && id <= 142) {
    const unsigned first = 7630 + (id - 100);
    return {first, first + 43, first + 86, first + 129};
  }
  switch (id) {
    case 143: return {7820, 7813, 7816, 7802};
    case 144: return {7821, 7814, 7817, 7803};
    case 145: return {7822, 7815, 7818, 7804};
    case 146: return {8158, 7823, 8156, 8157};
    case 157: return {8824, 8825, 8826, 8827};
    default: break;
  }
  if (id >= 147 && id <= 152) {
    const unsigned first = 8070 + (id - 147);
    return {first, first + 6, first + 12, first + 18};
  }
  if (id >= 153 && id <= 156) {
    const unsigned first = 8094 + 4 * (id - 153);
    return {first, first + 1, first + 2, first + 3};
  }
  return {0, 0, 0, 0};
}

bool TwoPlaceholders(uint16_t id) {
  return id == 125 || id == 126 || id == 151 || id == 152 || id == 153 || id == 154;
}

SPCVariableChooser& Chooser() {
  static SPCVariableChooser chooser;
  return chooser;
}

}  // namespace

std::array<unsigned, 4> CGasLibSPCVariable::LabelIds(uint16_t id) { return Labels(id); }

const CFmtNum& CGasLibSPCVariable::FormatOf(uint16_t id) {
  switch (id) {
    case 100: return SampleMassFmt();
    case 101: case 134: case 135: return FreespaceVolumeFmt();
    case 102: return EquilibrationIntervalFmt();
    case 103: return EvacRateFmt();
    case 104: return EvacRateMinFmt();
    case 105: return BathTempFmt();
    case 106: return PressureAbsFmt();
    case 107: case 108: case 109: case 110: case 111: case 112: case 113: case 131: case 136: case 137:
    case 147: case 148:
      return SurfaceAreaFmt();
    case 114: case 115: case 116: case 117: case 118: case 128: case 141: case 149: case 150:
      return PoreVolumeFmt();
    case 119: case 122: return SpcConstantFmt();
    case 120: case 123: case 130: return MonolayerCapacityFmt();
    case 121: case 124: return SpcCorrelationFmt();
    case 125: case 126: case 151: case 152: return PoreSizeFmt();
    case 127: case 129: return SpcAreaFmt();
    case 132: return SpcMicroporeVolumeFmt();
    case 133: case 142: case 153: case 154: return LengthFmt();
    case 138: case 140: case 155: return DFTSurfaceAreaFmt();
    case 139: case 156: return DFTPoreVolumeFmt();
    case 143: case 144: case 145: return SpcUserParameterFmt();
    case 146: return NanoparticleSizeFmt();
    case 157: return PortVolumeFmt();
    default: return SpcGenericFmt();
  }
}

TFormattedNumeric<double> CGasLibSPCVariable::GetQuantity() const {
  const CFmtNum& fmt = FormatOf(GetId());
  return TFormattedNumeric<double>(&fmt, fmt.defaultValue);
}

const CGasAdsSmpInfo* DefaultGasAdsSampleInfo() {
  if (!g_pFileSubsystem) return nullptr;
  auto* sample = dynamic_cast<CGasAdsDefaultSample*>(g_pFileSubsystem->GetDefaultSample(0));
  return sample ? dynamic_cast<const CGasAdsSmpInfo*>(sample->GetSampleInfo()) : nullptr;
}

CStr CGasLibSPCVariable::GetLabel(int kind) const {
  const uint16_t id = GetId();
  if (id == 0) return CStr(IDS_NO_VARIABLE);
  if (!AcceptsId(id)) return CStr();
  if (id >= 143 && id <= 145) {
    const CGasAdsSmpInfo* info = DefaultGasAdsSampleInfo();
    if (!info) return CStr();
    const CUserParameterList& list = info->GetUserParameterList();
    const size_t row = static_cast<size_t>(id - 143);
    return list.GetAt(row).Name;  // past the list: the prototype row
  }
  const auto ids = Labels(id);
  const unsigned label = kind >= 1 && kind <= 3 ? ids[static_cast<size_t>(kind)] : ids[0];
  const CStr unit = FormatOf(id).units.GetLabel();
  if (TwoPlaceholders(id))
    return FormatUnitLabel(CStr(label), UnitSelection_BJHPoreDim()->GetChoiceLabel().ToWide(), unit.ToWide());
  return FormatUnitLabel(CStr(label), unit.ToWide());
}

uint16_t SPCChooserId(int entry) {
  if (entry < 0 || entry >= CGasLibSPCVariable::kCount) return 0;
  const uint16_t id = static_cast<uint16_t>(CGasLibSPCVariable::kFirstId + entry);
  if (id == 134) return 135;
  if (id == 135) return 134;
  return id;
}

int SPCChooserEntry(uint16_t id) {
  if (id < CGasLibSPCVariable::kFirstId || id > CGasLibSPCVariable::kLastId) return -1;
  if (id == 134) return 35;
  if (id == 135) return 34;
  return id - CGasLibSPCVariable::kFirstId;
}

void SetSPCVariableChooser(SPCVariableChooser chooser) { Chooser() = std::move(chooser); }

bool CGasLibSPCVarList::EditVariables(plat::Window* parent) {
  return Chooser() ? Chooser()(*this, parent) : false;
}
