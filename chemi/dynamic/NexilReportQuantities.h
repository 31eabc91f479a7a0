// The typed quantities of the flow-chemisorption reports: each picks its
// format descriptor (unit, edit and display format, limits, default), so the
// report pages, their editors and the statistics show a value alike.
#pragma once
#include "core/FormattedNumeric.h"

const CFmtNum& ChemiSpecificVolumeFmt();
const CFmtNum& SpecificVolumeFmt();
// The breakthrough interval count (1 to 99, whole numbers).
const CFmtNum& BTIntervalFmt();
const CFmtNum& ChemiPoreVolumeFmt();
const CFmtNum& LangmuirTransformFlowingFmt();
const CFmtNum& MetalDispersionFmt();
const CFmtNum& MetalPercentFmt();
const CFmtNum& MetalSurfaceAreaFmt();
const CFmtNum& MonolayerVolumeFmt();
const CFmtNum& CrystalliteSizeFmt();
const CFmtNum& AdsDenConvFactorFmt();
const CFmtNum& ChemiBETTransformFmt();
const CFmtNum& PhysicalVolumeFmt();
const CFmtNum& ReportHeatingRateFmt();
const CFmtNum& ChemiHeatOfAdsorptionFmt();
const CFmtNum& SaturationPeaksFmt();
const CFmtNum& ArbitrarySignalFmt();
const CFmtNum& AuxInputSignalFmt();
const CFmtNum& VoltageFmt();
const CFmtNum& FrequencyFmt();
const CFmtNum& MassSpecSignalFmt();
const CFmtNum& MetalWeightFmt();
const CFmtNum& ChemiTemperature16Fmt();
const CFmtNum& FlowChemVacuumLevelFmt();
// A plain number of this family's reports and statistics with one decimal,
// edited and shown twelve wide (the Kissinger results, their statistics).
const CFmtNum& NexilGeneric1Fmt();
const CFmtNum& NexilGeneric2Fmt();
const CFmtNum& NexilGeneric3Fmt();

// Units of the instrument's electrical readings: volts and hertz.
const CUnits& UT_Volts();
const CUnits& UT_Hertz();

#define ZAD_NEXIL_QUANTITY(Name, FmtFn)                                  \
  class Name : public TFormattedNumeric<double> {                       \
   public:                                                              \
    Name() : TFormattedNumeric<double>(&FmtFn()) {}                     \
    explicit Name(double v) : TFormattedNumeric<double>(&FmtFn(), v) {} \
  };

// Quantity adsorbed per gram (the BET and Langmuir points).
ZAD_NEXIL_QUANTITY(DChemiSpecificVolume, ChemiSpecificVolumeFmt)
ZAD_NEXIL_QUANTITY(DSpecificVolume, SpecificVolumeFmt)
ZAD_NEXIL_QUANTITY(DChemiPoreVolume, ChemiPoreVolumeFmt)
ZAD_NEXIL_QUANTITY(DLangmuirTransformFlowing, LangmuirTransformFlowingFmt)
ZAD_NEXIL_QUANTITY(DMetalDispersion, MetalDispersionFmt)
ZAD_NEXIL_QUANTITY(DMetalPercent, MetalPercentFmt)
ZAD_NEXIL_QUANTITY(DMetalSurfaceArea, MetalSurfaceAreaFmt)
ZAD_NEXIL_QUANTITY(DMonolayerVolume, MonolayerVolumeFmt)
ZAD_NEXIL_QUANTITY(DCrystalliteSize, CrystalliteSizeFmt)
ZAD_NEXIL_QUANTITY(DAdsDenConvFactor, AdsDenConvFactorFmt)
// x / ((1 - x) V): reciprocal quantity adsorbed.
ZAD_NEXIL_QUANTITY(DChemiBETTransform, ChemiBETTransformFmt)
// A gas volume at the conditions it was measured at (a loop, an injection).
ZAD_NEXIL_QUANTITY(DPhysicalVolume, PhysicalVolumeFmt)
// The heating rate of a temperature-programmed peak on a report.
ZAD_NEXIL_QUANTITY(DReportHeatingRate, ReportHeatingRateFmt)
// An activation energy or heat of adsorption, per mole.
ZAD_NEXIL_QUANTITY(DHeatOfAdsorption, ChemiHeatOfAdsorptionFmt)

// A detector or mass-spectrometer signal without a calibration.
ZAD_NEXIL_QUANTITY(DArbitrarySignal, ArbitrarySignalFmt)
// An auxiliary input channel's reading.
ZAD_NEXIL_QUANTITY(DAuxInputSignal, AuxInputSignalFmt)
ZAD_NEXIL_QUANTITY(DVoltage, VoltageFmt)
ZAD_NEXIL_QUANTITY(DFrequency, FrequencyFmt)
ZAD_NEXIL_QUANTITY(DMassSpecSignal, MassSpecSignalFmt)
// A metal's atomic weight (g/mol).
ZAD_NEXIL_QUANTITY(DMetalWeight, MetalWeightFmt)
// The level the instrument's vacuum is taken down to (1 to 30).
ZAD_NEXIL_QUANTITY(DFlowChemVacuumLevel, FlowChemVacuumLevelFmt)

namespace NFlowChem {
// The family's own plain numbers of one, two and three decimals: unlike the
// shared ones of the other families, they keep their twelve places on the
// page as well.
ZAD_NEXIL_QUANTITY(DGeneric1, NexilGeneric1Fmt)
ZAD_NEXIL_QUANTITY(DGeneric2, NexilGeneric2Fmt)
ZAD_NEXIL_QUANTITY(DGeneric3, NexilGeneric3Fmt)
}  // namespace NFlowChem

#undef ZAD_NEXIL_QUANTITY

// How many saturated pulse peaks are averaged into the reference peak.
class ISaturationPeaks : public TFormattedNumeric<short> {
 public:
  ISaturationPeaks() : TFormattedNumeric<short>(&SaturationPeaksFmt(), 1) {}
  explicit ISaturationPeaks(short v) : TFormattedNumeric<short>(&SaturationPeaksFmt(), v) {}
};

// The breakthrough interval count.
class IBTInterval : public TFormattedNumeric<short> {
 public:
  IBTInterval() : TFormattedNumeric<short>(&BTIntervalFmt(), 1) {}
  explicit IBTInterval(short v) : TFormattedNumeric<short>(&BTIntervalFmt(), v) {}
};

// A whole-degree temperature setting (20 to 275, 245 by default).
class UChemiTemperature : public TFormattedNumeric<uint16_t> {
 public:
  UChemiTemperature() : TFormattedNumeric<uint16_t>(&ChemiTemperature16Fmt(), 245) {}
  explicit UChemiTemperature(uint16_t v) : TFormattedNumeric<uint16_t>(&ChemiTemperature16Fmt(), v) {}
};
