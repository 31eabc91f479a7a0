// The typed quantities of the flow-chemisorption experiments and their peaks:
// each type only picks its format descriptor (unit, edit and display format,
// limits, default), so records, editors and reports show and limit a value
// the same way. Stored values are the internal value alone.
#pragma once
#include "core/FormattedNumeric.h"

const CUnits& UT_PercentFullScalePerSec();

const CFmtNum& AmbPressFmt();
const CFmtNum& AmbSatPressFmt();
const CFmtNum& AmbTempFmt();
const CFmtNum& ArbitrarySignal2Fmt();
const CFmtNum& ArbitrarySignal3Fmt();
const CFmtNum& ConcentrationFmt();
const CFmtNum& MetalCSAreaFmt();
const CFmtNum& PhysicalInjectionVolFmt();
const CFmtNum& SampleMinutesFmt();
const CFmtNum& SampleSecondsFmt();
const CFmtNum& StoFactorFmt();
const CFmtNum& ExportTimeFmt();
const CFmtNum& FlowRateChemLFmt();
const CFmtNum& TCDSignalFmt();
const CFmtNum& MeasuredTempFmt();
const CFmtNum& SpecificAreaFmt();
const CFmtNum& ChemiVolumeFmt();
const CFmtNum& RampRateFmt();
const CFmtNum& PeakHeightFmt();
const CFmtNum& PeakSensitivityFmt();
const CFmtNum& PeakMinAreaFmt();
const CFmtNum& PeakBaselineSlopeFmt();

#define ZAD_FLOWCHEM_QUANTITY(Name, FmtFn)                                  \
  class Name : public TFormattedNumeric<double> {                          \
   public:                                                                 \
    Name() : TFormattedNumeric<double>(&FmtFn()) {}                        \
    explicit Name(double v) : TFormattedNumeric<double>(&FmtFn(), v) {}    \
  };

ZAD_FLOWCHEM_QUANTITY(DAmbPress, AmbPressFmt)
ZAD_FLOWCHEM_QUANTITY(DAmbSatPress, AmbSatPressFmt)
ZAD_FLOWCHEM_QUANTITY(DAmbTemp, AmbTempFmt)
ZAD_FLOWCHEM_QUANTITY(DArbitrarySignal2, ArbitrarySignal2Fmt)
ZAD_FLOWCHEM_QUANTITY(DArbitrarySignal3, ArbitrarySignal3Fmt)
ZAD_FLOWCHEM_QUANTITY(DConcentration, ConcentrationFmt)
ZAD_FLOWCHEM_QUANTITY(DMetalCSArea, MetalCSAreaFmt)
ZAD_FLOWCHEM_QUANTITY(DPhysicalInjectionVol, PhysicalInjectionVolFmt)
ZAD_FLOWCHEM_QUANTITY(DSampleMinutes, SampleMinutesFmt)
ZAD_FLOWCHEM_QUANTITY(DSampleSeconds, SampleSecondsFmt)
ZAD_FLOWCHEM_QUANTITY(DStoFactor, StoFactorFmt)
ZAD_FLOWCHEM_QUANTITY(DExportTime, ExportTimeFmt)
ZAD_FLOWCHEM_QUANTITY(DFlowRateChemL, FlowRateChemLFmt)
ZAD_FLOWCHEM_QUANTITY(DTCDSignal, TCDSignalFmt)
ZAD_FLOWCHEM_QUANTITY(DMeasuredTemp, MeasuredTempFmt)
ZAD_FLOWCHEM_QUANTITY(DSpecificArea, SpecificAreaFmt)
ZAD_FLOWCHEM_QUANTITY(DChemiVolume, ChemiVolumeFmt)
ZAD_FLOWCHEM_QUANTITY(DRampRate, RampRateFmt)
ZAD_FLOWCHEM_QUANTITY(DPeakHeight, PeakHeightFmt)
ZAD_FLOWCHEM_QUANTITY(DPeakSensitivity, PeakSensitivityFmt)
ZAD_FLOWCHEM_QUANTITY(DPeakMinArea, PeakMinAreaFmt)
ZAD_FLOWCHEM_QUANTITY(DPeakBaselineSlope, PeakBaselineSlopeFmt)

#undef ZAD_FLOWCHEM_QUANTITY
