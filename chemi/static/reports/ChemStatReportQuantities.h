// The typed quantities that the adsorption-model reports of both adsorption
// families plot and tabulate (the Langmuir, Freundlich and Temkin
// transforms, molar energies) and the crystallite geometry factor of
// the dispersion reports: each only picks its format (unit, edit and
// display format, limits, default).
#pragma once
#include "core/FormattedNumeric.h"

const CFmtNum& ModelLangmuirTransformFmt();
const CFmtNum& ModelDissociativeLangmuirTransformFmt();
const CFmtNum& ModelSqrtPressureAbsFmt();
const CFmtNum& ModelInversePressureFmt();
const CFmtNum& ModelInverseVolumeFmt();
const CFmtNum& ModelLnPressureAbsFmt();
const CFmtNum& ModelLogPressureAbsFmt();
const CFmtNum& ModelLogVolumeAdsFmt();
const CFmtNum& ModelMolarEnergyFmt();
const CFmtNum& CrystalliteGeometryFactorFmt();

#define ZAD_CHEMSTAT_REPORT_QUANTITY(Name, FmtFn)                        \
  class Name : public TFormattedNumeric<double> {                       \
   public:                                                              \
    Name() : TFormattedNumeric<double>(&FmtFn(), FmtFn().defaultValue) {} \
    explicit Name(double v) : TFormattedNumeric<double>(&FmtFn(), v) {} \
  };

ZAD_CHEMSTAT_REPORT_QUANTITY(DLangmuirTransform, ModelLangmuirTransformFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DDissociativeLangmuirTransform, ModelDissociativeLangmuirTransformFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DSqrtPressureAbs, ModelSqrtPressureAbsFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DInversePressure, ModelInversePressureFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DInverseVolume, ModelInverseVolumeFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DLnPressureAbs, ModelLnPressureAbsFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DLogPressureAbs, ModelLogPressureAbsFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DLogVolumeAds, ModelLogVolumeAdsFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DMolarEnergy, ModelMolarEnergyFmt)
ZAD_CHEMSTAT_REPORT_QUANTITY(DCrystalliteGeometryFactor, CrystalliteGeometryFactorFmt)
