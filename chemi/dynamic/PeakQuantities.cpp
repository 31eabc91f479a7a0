#include "chemi/dynamic/PeakQuantities.h"

#include "core/UnitTypes.h"
#include "services/SettingsAccess.h"

namespace {

SNumFormatSpec PeakFixedSpec(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

// Edit format width/decimals fixed, display format free width with the same
// decimals.
CFmtNum PeakFmt(double lo, double hi, double dflt, int width, int decimals, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, PeakFixedSpec(width, decimals), PeakFixedSpec(0, decimals), units);
}

}  // namespace

#define ZAD_PEAK_FMT(Fn, ...)                       \
  const CFmtNum& Fn() {                             \
    static const CFmtNum fmt = PeakFmt(__VA_ARGS__); \
    return fmt;                                     \
  }

ZAD_PEAK_FMT(BaselineAccelChangeFmt, 0.001, 10, 0.2, 6, 3, UT_PercentPerMinSquared())
ZAD_PEAK_FMT(BaselineAccelChangeZorpFmt, 0.001, 10, 1.0, 6, 3, UT_PercentPerMinSquared())
ZAD_PEAK_FMT(BaselineAccelReturnFmt, 0.001, 10, 0.05, 6, 3, UT_PercentPerMinSquared())
ZAD_PEAK_FMT(BaselineAccelReturnZorpFmt, 0.001, 10, 0.1, 6, 3, UT_PercentPerMinSquared())
ZAD_PEAK_FMT(BaselineDurationChangeFmt, 0.1, 19, 0.1, 5, 2, UT_Time_Minutes())
ZAD_PEAK_FMT(BaselineDurationChangeZorpFmt, 0.25, 10, 0.25, 5, 2, UT_Time_Minutes())
ZAD_PEAK_FMT(BaselineDurationReturnFmt, 0.1, 19, 1.0, 5, 2, UT_Time_Minutes())
ZAD_PEAK_FMT(BaselineDurationReturnZorpFmt, 0.25, 10, 1.0, 5, 2, UT_Time_Minutes())
ZAD_PEAK_FMT(BaselineDurationStableFmt, 0.1, 19, 5.0, 5, 2, UT_Time_Minutes())
ZAD_PEAK_FMT(BaselineDurationStableZorpFmt, 0.25, 10, 5.0, 5, 2, UT_Time_Minutes())
ZAD_PEAK_FMT(BaselineSlopeFmt, 0.001, 10, 0.01, 6, 3, UT_PercentPerMin())
ZAD_PEAK_FMT(BaselineSlopeZorpFmt, 0.001, 10, 0.01, 6, 3, UT_PercentPerMin())
ZAD_PEAK_FMT(SampleIntervalFastFmt, 0.02, 10, 1.0, 5, 2, UT_Time_Seconds())
ZAD_PEAK_FMT(Celsius0Fmt, 0, 1000, 0, 4, 0, UT_AbsTempInternalC())
ZAD_PEAK_FMT(Celsius2Fmt, 0, 1000, 0, 7, 2, UT_AbsTempInternalC())

#undef ZAD_PEAK_FMT

const CFmtNum& ArbitrarySignal6Fmt() {
  static const CFmtNum fmt(-20, 20, 0, SNumFormatSpec{9, 6, 2, 999, 0.1, 6}, SNumFormatSpec{0, 6, 2, 999, 0.1, 6},
                           NoUnits());
  return fmt;
}

const DCelsius0& Celsius0Converter() {
  static const DCelsius0 value;
  return value;
}

bool ReadPeakEditorFlag(ISettingsAccess& settings, const char16_t* key) {
  return settings.ReadSectionInt(1, CStr(key), 0) != 0;
}

void WritePeakEditorFlag(ISettingsAccess& settings, const char16_t* key, bool on) {
  settings.WriteSectionString(1, CStr(key), CStr(on ? u"1" : u"0"));
}
