// Typed quantities of the gas-adsorption report types, their option
// editors and tables, beyond those the records below them already define
// (DSurfaceArea and DPoreWidth3 in GasAdsReportFormats.h, DPressureAbs and
// DVolumeAds in core, DLength with the adsorptive quantities,
// DVacuumLevel with the analysis preparation). Each class binds one
// descriptor built on first use and never changed; a new object holds the
// descriptor's default.
#pragma once
#include "core/FormattedNumeric.h"

// Defines Fmt(), one descriptor built on first use and never changed; the
// two format specs are given as parenthesised lists of their fields.
#define ZAD_FMT_SPEC_FIELDS(...) __VA_ARGS__
#define ZAD_REPORT_FMT(Fmt, minimum, maximum, defaultValue, editSpec, displaySpec, units)               \
  const CFmtNum& Fmt() {                                                                               \
    static const CFmtNum fmt(minimum, maximum, defaultValue, SNumFormatSpec{ZAD_FMT_SPEC_FIELDS editSpec}, \
                             SNumFormatSpec{ZAD_FMT_SPEC_FIELDS displaySpec}, units);                 \
    return fmt;                                                                                        \
  }

#define ZAD_REPORT_QUANTITY(Class, Fmt)                                            \
  const CFmtNum& Fmt();                                                           \
  class Class : public TFormattedNumeric<double> {                                \
   public:                                                                        \
    Class() : TFormattedNumeric<double>(&Fmt()) {}                                \
    explicit Class(double v) : TFormattedNumeric<double>(&Fmt(), v) {}            \
  };


// Molecular diameter (Å in the user's length unit).
ZAD_REPORT_QUANTITY(DMolecularDiameter, MolecularDiameterFmt)

// An entered interaction parameter, always scientific.
ZAD_REPORT_QUANTITY(DHKEnteredIP, HKEnteredIPFmt)

// Physical parameters of the micropore model, dimensionless and scientific.
ZAD_REPORT_QUANTITY(DHKParamDensity, HKParamDensityFmt)
ZAD_REPORT_QUANTITY(DHKParamMagSuscept, HKParamMagSusceptFmt)
ZAD_REPORT_QUANTITY(DHKParamPolar, HKParamPolarFmt)

// A temperature difference; width 6 also in reports.
ZAD_REPORT_QUANTITY(DTemperatureDifferenceCelcius, TemperatureDifferenceCelciusFmt)


// The alpha-s value of a reference isotherm.
ZAD_REPORT_QUANTITY(DAlphaS, AlphaSFmt)
ZAD_REPORT_QUANTITY(DPressureAlphaS, PressureAlphaSFmt)

// A relative error, the one quantity here that goes negative.
ZAD_REPORT_QUANTITY(DDFTVolRelError, DFTVolRelErrorFmt)

// A pore size: the length unit combined with the pore-dimension choice.
ZAD_REPORT_QUANTITY(DPoreSize, PoreSizeFmt)
ZAD_REPORT_QUANTITY(DPoreWidth, PoreWidthFmt)

// An absolute pressure up to the high-pressure line's maximum.
ZAD_REPORT_QUANTITY(DPressureAbsHigh, PressureAbsHighFmt)
ZAD_REPORT_QUANTITY(DSurfaceEnergy, SurfaceEnergyFmt)

// A room temperature (the report header's preparation table).
ZAD_REPORT_QUANTITY(DTemperature, TemperatureFmt)

// A statistical layer thickness.
ZAD_REPORT_QUANTITY(DThickness, ThicknessFmt)

#undef ZAD_REPORT_QUANTITY
