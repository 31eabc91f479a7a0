#include "gasads/reports/GasAdsReportQuantities.h"

#include "core/UnitTypes.h"

namespace {

// The length unit followed by the pore-dimension choice (radius or diameter).
CUnits PoreSizeUnits() { return UT_SmallLength().Combine(UT_BJHPoreDim()); }

}  // namespace

// Limits, default, edit spec, display spec, units.
ZAD_REPORT_FMT(MolecularDiameterFmt, 1.0, 99999.999, 1.0, (9, 3, 0, 0, 0, 0), (0, 3, 0, 0, 0, 0), UT_SmallLength())
ZAD_REPORT_FMT(HKEnteredIPFmt, 1e-46, 9.99e-40, 1e-43, (10, 3, 1, -46, 0, 0), (10, 3, 1, -46, 0, 0), NoUnits())
ZAD_REPORT_FMT(HKParamDensityFmt, 1e13, 9.99e15, 1e14, (10, 3, 1, 13, 0, 0), (10, 3, 1, 13, 0, 0), NoUnits())
ZAD_REPORT_FMT(HKParamMagSusceptFmt, 1e-30, 9.99e-28, 1e-29, (10, 3, 1, -30, 0, 0), (10, 3, 1, -30, 0, 0), NoUnits())
ZAD_REPORT_FMT(HKParamPolarFmt, 1e-25, 9.99e-23, 1e-24, (10, 3, 1, -25, 0, 0), (10, 3, 1, -25, 0, 0), NoUnits())
ZAD_REPORT_FMT(TemperatureDifferenceCelciusFmt, -10.0, 10.0, 0.0, (6, 3, 0, 0, 0, 0), (6, 3, 0, 0, 0, 0), UT_RelTemp())

ZAD_REPORT_FMT(AlphaSFmt, 0, 1000, 1.0, (9, 4, 0, 0, 0, 0), (0, 4, 0, 0, 0, 0), NoUnits())
ZAD_REPORT_FMT(PressureAlphaSFmt, 1e-9, 1.0, 1.0, (11, 9, 0, 0, 0, 0), (0, 9, 0, 0, 0, 0), UT_RelativePressure())
ZAD_REPORT_FMT(DFTVolRelErrorFmt, -9.999999, 9.999999, 0, (10, 6, 0, 0, 0, 0), (10, 6, 0, 0, 0, 0), NoUnits())
ZAD_REPORT_FMT(PoreSizeFmt, 1.0, 99999.999, 1.0, (9, 3, 0, 0, 0, 0), (0, 3, 0, 0, 0, 0), PoreSizeUnits())
ZAD_REPORT_FMT(PoreWidthFmt, 0.01, 10000, 0.01, (8, 2, 0, 0, 0, 0), (8, 2, 0, 0, 0, 0), UT_SmallLength())
ZAD_REPORT_FMT(PressureAbsHighFmt, 0, 7500, 760, (11, 6, 0, 0, 0, 0), (0, 6, 0, 0, 0, 0), UT_GasPressure())
ZAD_REPORT_FMT(SurfaceEnergyFmt, 0, 1000, 0, (7, 2, 0, 0, 0, 0), (7, 2, 0, 0, 0, 0), UT_Energy())
ZAD_REPORT_FMT(TemperatureFmt, 10, 50, 25, (5, 2, 0, 0, 0, 0), (0, 2, 0, 0, 0, 0), UT_AbsTemp())
ZAD_REPORT_FMT(ThicknessFmt, 0, 100, 1.0, (8, 4, 0, 0, 0, 0), (0, 4, 0, 0, 0, 0), UT_SmallLength())
