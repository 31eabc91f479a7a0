#include "chemi/static/reports/ChemStatReportQuantities.h"

#include "core/UnitTypes.h"

namespace {

SNumFormatSpec ModelFixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

}  // namespace

#define ZAD_CHEMSTAT_REPORT_FMT(Fn, ...)   \
  const CFmtNum& Fn() {                    \
    static const CFmtNum fmt(__VA_ARGS__); \
    return fmt;                            \
  }

ZAD_CHEMSTAT_REPORT_FMT(ModelLangmuirTransformFmt, 0, 99999.999, 1.0, ModelFixed(9, 3), ModelFixed(0, 3),
                        UT_GasPressure().Combine(UT_GasAmountAdsorbedInv()))
ZAD_CHEMSTAT_REPORT_FMT(ModelDissociativeLangmuirTransformFmt, 0, 9999.9999, 1.0, ModelFixed(9, 4), ModelFixed(0, 4),
                        UT_GasSqrtPressure().Combine(UT_GasAmountAdsorbedInv()))
ZAD_CHEMSTAT_REPORT_FMT(ModelSqrtPressureAbsFmt, 0, 100.0, 1.0, ModelFixed(11, 7), ModelFixed(0, 7), UT_GasSqrtPressure())
ZAD_CHEMSTAT_REPORT_FMT(ModelInversePressureFmt, 0, 99.999999, 1.0, ModelFixed(9, 6), ModelFixed(0, 6), UT_GasPressureInv())
ZAD_CHEMSTAT_REPORT_FMT(ModelInverseVolumeFmt, 0, 99.999999, 1.0, ModelFixed(9, 6), ModelFixed(0, 6),
                        UT_GasAmountAdsorbedInv())
ZAD_CHEMSTAT_REPORT_FMT(ModelLnPressureAbsFmt, -12.0, 7.0, 0, ModelFixed(8, 5), ModelFixed(0, 5), UT_GasLnPressure())
ZAD_CHEMSTAT_REPORT_FMT(ModelLogPressureAbsFmt, -5.0, 3.0, 0, ModelFixed(7, 5), ModelFixed(7, 5), UT_GasLogPressure())
ZAD_CHEMSTAT_REPORT_FMT(ModelLogVolumeAdsFmt, -4.0, 4.0, -4.0, ModelFixed(6, 4), ModelFixed(0, 4),
                        UT_GasLogAmountAdsorbed())
ZAD_CHEMSTAT_REPORT_FMT(ModelMolarEnergyFmt, 0.001, 1000.0, 1.0, ModelFixed(9, 4), ModelFixed(0, 4), UT_MolarEnergy())
ZAD_CHEMSTAT_REPORT_FMT(CrystalliteGeometryFactorFmt, 0.001, 99.999, 1.0, ModelFixed(6, 3), ModelFixed(0, 3), NoUnits())
