#include "particle/ParticleQuantities.h"

#include <algorithm>
#include <array>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"

namespace {

SNumFormatSpec Fixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }
SNumFormatSpec Sci(int width, int decimals) { return SNumFormatSpec{width, decimals, 1}; }
// Fixed below the upper bound, scientific with 4 decimals from it on.
SNumFormatSpec Auto(int width, int decimals, double upper) {
  return SNumFormatSpec{width, decimals, 2, upper, 0.0, 4};
}

CFmtNum Plain(double lo, double hi, double dflt, int w, int d, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, Fixed(w, d), Fixed(0, d), units);
}

}  // namespace

#define ZAD_PARTLIB_UNIT(Name, Label)          \
  const CUnits& Name() {                       \
    static const CUnits units(#Name, Label);   \
    return units;                              \
  }

ZAD_PARTLIB_UNIT(UT_ParticleSize, 15753)
ZAD_PARTLIB_UNIT(UT_AreaUnit, 15355)
ZAD_PARTLIB_UNIT(UT_GramsPerCC, 10331)
ZAD_PARTLIB_UNIT(UT_KiloCounts, 18189)
ZAD_PARTLIB_UNIT(UT_MilliGram, 15764)
ZAD_PARTLIB_UNIT(UT_PerGram, 15757)
ZAD_PARTLIB_UNIT(UT_MassUnit, 15359)
ZAD_PARTLIB_UNIT(UT_NumberUnit, 15357)
ZAD_PARTLIB_UNIT(UT_SpecificArea, 15755)
ZAD_PARTLIB_UNIT(UT_SpecificNumber, 15757)
ZAD_PARTLIB_UNIT(UT_PhiSize, 15759)
ZAD_PARTLIB_UNIT(UT_SettlingVelocity, 15761)

#undef ZAD_PARTLIB_UNIT

const CUnits& UT_ParticleCircleArea() {
  static const CUnits units("UT_ParticleCircleArea", GetParticleCircleAreaUnitType(),
                            std::vector<NBaseUnit::SUnitChoice>{{2, 10008, 1.0, 0.0}, {3, 10010, 0.5, 0.0}},
                            false);
  return units;
}

namespace NPartlib {

const CUnits& ParticleSizeUnits() {
  static const CUnits units = UT_ParticleSize().Combine(UT_ParticleCircleArea());
  return units;
}

#define ZAD_PARTLIB_FMT(Fn, ...)         \
  const CFmtNum& Fn() {                  \
    static const CFmtNum fmt(__VA_ARGS__); \
    return fmt;                          \
  }
#define ZAD_PARTLIB_PLAIN(Fn, lo, hi, dflt, w, d, units) ZAD_PARTLIB_FMT(Fn, Plain(lo, hi, dflt, w, d, units))

ZAD_PARTLIB_PLAIN(VedezeStartSizeFmt, 10.0, 300.0, 50.0, 7, 2, ParticleSizeUnits())
ZAD_PARTLIB_PLAIN(VedezeEndingSizeFmt, 0.1, 30.0, 0.18, 5, 2, ParticleSizeUnits())
ZAD_PARTLIB_PLAIN(VedezeCellTemperatureFmt, 0.0, 100.0, 35.0, 5, 1, UT_Temperature())
ZAD_PARTLIB_PLAIN(VedezeKiloCountsFmt, 0.0, 1000.0, 0.0, 4, 0, UT_KiloCounts())
ZAD_PARTLIB_PLAIN(VedezeLiquidDensityFmt, 0.0001, 10.0, 1.0, 7, 4, UT_GramsPerCC())
ZAD_PARTLIB_PLAIN(VedezeSampleDensityFmt, 0.6, 50.0, 3.88, 6, 3, UT_GramsPerCC())
ZAD_PARTLIB_PLAIN(VedezeViscosityFmt, 0.0001, 1000.0, 1.0, 9, 4, UT_Viscosity())
ZAD_PARTLIB_PLAIN(VedezeReynoldsNumberFmt, 0.01, 10.0, 0.1, 5, 2, NoUnits())
ZAD_PARTLIB_PLAIN(VedezeEndingPercentFmt, 0.0, 90.0, 0.0, 4, 1, NoUnits())
ZAD_PARTLIB_PLAIN(VedezeProbeTimeFmt, 0, 9999, 15, 4, 0, UT_Time_Seconds())
ZAD_PARTLIB_PLAIN(VedezeStirTimeFmt, 0, 9999, 30, 4, 0, UT_Time_Seconds())
ZAD_PARTLIB_PLAIN(VedezePumpSpeedFmt, 1, 5, 4, 1, 0, NoUnits())
ZAD_PARTLIB_PLAIN(VedezeRinseCyclesFmt, 1, 5, 3, 1, 0, NoUnits())
ZAD_PARTLIB_PLAIN(NumTestsFmt, 1, 8, 1, 1, 0, NoUnits())

ZAD_PARTLIB_PLAIN(ParticleSizeFmt, 0.009, 125000.0, 0.1, 11, 4, ParticleSizeUnits())
ZAD_PARTLIB_PLAIN(ParticleSizeGraphRangeFmt, 0.001, 125000.0, 1.0, 11, 4, ParticleSizeUnits())
ZAD_PARTLIB_PLAIN(PhiSizeFmt, -20.0, 20.0, 1.0, 7, 3, UT_PhiSize())
ZAD_PARTLIB_PLAIN(SettlingVelocityFmt, 1e-05, 1.0, 0.5, 7, 5, UT_SettlingVelocity())
ZAD_PARTLIB_PLAIN(CumulativeValueFmt, 0.0, 1.0, 0.0, 5, 3, UT_RelationValue())
ZAD_PARTLIB_PLAIN(FrequencyValueFmt, 0.0, 1.0, 0.0, 5, 3, UT_RelationValue())
ZAD_PARTLIB_PLAIN(PartPercentFmt, 0.0, 1.0, 0.0, 7, 3, UT_RelationValue())
ZAD_PARTLIB_PLAIN(PartPercentMinimumFmt, 0.0, 100.0, 5.0, 5, 1, UT_Percentage())
ZAD_PARTLIB_PLAIN(PartSpecificAreaFmt, 0.0, 1000.0, 0.0, 8, 3, UT_SpecificArea())
ZAD_PARTLIB_FMT(SpecificNumberFmt, 1.0, 9e+20, 0.0, Sci(9, 3), Sci(0, 3), UT_SpecificNumber())
ZAD_PARTLIB_PLAIN(ProbabilityFmt, -2.88, 2.88, 0.0, 5, 2, NoUnits())
ZAD_PARTLIB_PLAIN(StatisticFmt, -99.999, 99.999, 0.0, 6, 3, NoUnits())
ZAD_PARTLIB_PLAIN(PartUserParameterFmt, 0.0, 999.999, 0.0, 7, 3, NoUnits())
ZAD_PARTLIB_PLAIN(ConfidenceLevelFmt, 50.0, 99.9, 95.0, 4, 1, NoUnits())
ZAD_PARTLIB_PLAIN(PartNSigmaFmt, 0.1, 4.0, 3.0, 3, 1, NoUnits())

ZAD_PARTLIB_PLAIN(RowRelationAFmt, -0.1, 1.1, 0.0, 5, 3, UT_RelationValue())
ZAD_PARTLIB_PLAIN(RowRelationBFmt, -0.1, 1.1, 0.0, 5, 3, UT_RelationValue())
ZAD_PARTLIB_PLAIN(RowRelationCFmt, -1.0, 1.1, 0.0, 6, 4, UT_RelationValue())
ZAD_PARTLIB_PLAIN(SignedRelationFmt, -1.0, 1.0, 0.0, 5, 3, UT_RelationValue())
ZAD_PARTLIB_FMT(UnboundedNumberFmt, -1e+20, 1e+20, 0.0, Sci(5, 3), Sci(0, 3), NoUnits())

#undef ZAD_PARTLIB_PLAIN
#undef ZAD_PARTLIB_FMT

const CFmtNum& SizeAxisFmt(int kind) {
  static const CFmtNum diameter = Plain(0.01, 600.0, 1.0, 6, 2, ParticleSizeUnits());
  static const CFmtNum area = Plain(0.0, 249.999, 0.0, 7, 3, UT_Area());
  static const CFmtNum volume(0.001, 412529612.494, 1.0, Fixed(13, 3), Auto(0, 3, 10000000.0),
                              UT_VolumeAbsolute());
  switch (kind) {
    case 1: return area;
    case 2: return volume;
    case 3: return PhiSizeFmt();
    case 4: return SettlingVelocityFmt();
    default: return diameter;
  }
}

const CFmtNum& BasisLabelFmt(int basis) {
  static const CFmtNum volume = Plain(0, 0, 0, 0, 0, UT_AreaUnit());
  static const CFmtNum area = Plain(0, 0, 0, 0, 0, UT_AreaUnit());
  static const CFmtNum number = Plain(0, 0, 0, 0, 0, UT_NumberUnit());
  static const CFmtNum mass = Plain(0, 0, 0, 0, 0, UT_MassUnit());
  switch (basis) {
    case 1: return area;
    case 2: return number;
    case 3: return mass;
    default: return volume;
  }
}

namespace {

struct SAmountRow {
  CUnits units;
  CUnits alternateUnits;
  int width;
  int decimals;
  double maximum;
  double autoUpper;  // 0: always fixed
};

CFmtNum AmountDescriptor(const SAmountRow& row, bool alternate) {
  const SNumFormatSpec edit = Fixed(row.width, row.decimals);
  const SNumFormatSpec display = row.autoUpper > 0 ? Auto(0, row.decimals, row.autoUpper) : Fixed(0, row.decimals);
  // The alternate (signed) form shows differences: the range reaches as far
  // to the negative side as the normal one goes up.
  const double lo = alternate ? -row.maximum : 0.0;
  return CFmtNum(lo, row.maximum, 0.0, edit, display, alternate ? row.alternateUnits : row.units);
}

// [basis][kind 0, 2, 3 -> column 0, 1, 2][normal, alternate]
using CAmountTable = std::array<std::array<std::array<CFmtNum, 2>, 3>, 4>;

CAmountTable BuildAmountTable() {
  const CUnits& vol = UT_VolumeAbsolute();
  const CUnits& spec = UT_VolumeSpecific();
  const std::array<std::array<SAmountRow, 3>, 4> rows = {{
      {{{vol, vol, 9, 2, 999999.99, 1000000.0},
        {vol.Combine(UT_PerGram()), vol.Combine(UT_PerGram()), 9, 4, 9999.9999, 10000.0},
        {vol.Combine(spec), vol.Combine(spec), 9, 4, 9999.9999, 10000.0}}},
      {{{UT_SurfaceArea(), UT_Area(), 9, 1, 9999999.9, 10000000.0},
        {UT_Area().Combine(UT_PerGram()), UT_Area().Combine(UT_PerGram()), 9, 3, 99999.999, 100000.0},
        {UT_Area().Combine(spec), UT_Area().Combine(spec), 9, 3, 99999.999, 100000.0}}},
      {{{NoUnits(), NoUnits(), 7, 0, 9999999, 0},
        {UT_PerGram(), UT_PerGram(), 8, 0, 99999999, 0},
        {spec, spec, 8, 0, 99999999, 0}}},
      {{{UT_MilliGram(), UT_MilliGram(), 10, 8, 9.99999999, 0},
        {UT_MilliGram().Combine(UT_PerGram()), UT_MilliGram().Combine(UT_PerGram()), 10, 8, 9.99999999, 0},
        {UT_MilliGram().Combine(spec), UT_MilliGram().Combine(spec), 10, 8, 9.99999999, 0}}},
  }};
  auto make = [&](int b, int c) {
    return std::array<CFmtNum, 2>{AmountDescriptor(rows[b][c], false), AmountDescriptor(rows[b][c], true)};
  };
  return CAmountTable{{{{make(0, 0), make(0, 1), make(0, 2)}},
                       {{make(1, 0), make(1, 1), make(1, 2)}},
                       {{make(2, 0), make(2, 1), make(2, 2)}},
                       {{make(3, 0), make(3, 1), make(3, 2)}}}};
}

}  // namespace

const CFmtNum& AmountFmt(int basis, int amountKind, bool alternate) {
  static const CAmountTable table = BuildAmountTable();
  if (amountKind == 1) return alternate ? SignedRelationFmt() : CumulativeValueFmt();
  const int b = basis >= 0 && basis <= 3 ? basis : 3;
  const int column = amountKind == 2 ? 1 : amountKind == 3 ? 2 : 0;
  return table[b][column][alternate ? 1 : 0];
}

TFormattedNumeric<double> MakeSizeQuantity(int kind, double value) {
  if (kind < 0 || kind > 4) return DParticleSize(value);
  return MakeSizeAxisValue(kind, value);
}

TFormattedNumeric<double> MakeDistributionQuantity(int basis, int kind, double value, bool alternate) {
  const bool inTable = basis >= 0 && basis <= 3 && kind >= 0 && kind <= 3;
  const CFmtNum* fmt = &CumulativeValueFmt();
  if (inTable && kind == 1) fmt = alternate ? &SignedRelationFmt() : &CumulativeValueFmt();
  else if (inTable) fmt = &AmountFmt(basis, kind, alternate);
  return TFormattedNumeric<double>(fmt, value);
}

TFormattedNumeric<double> MakeSizeAxisValue(int kind, double value) {
  // Axis values are computed, not typed: they are held to the axis range.
  const CFmtNum& fmt = SizeAxisFmt(kind);
  return TFormattedNumeric<double>(&fmt, std::clamp(value, fmt.minimum, fmt.maximum));
}

}  // namespace NPartlib
