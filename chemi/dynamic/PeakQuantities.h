// The typed quantities of the peak and breakthrough analysis that the
// experiments themselves do not hold: the detector-baseline limits of the
// dose and wait steps (one set for most instrument models, one for the Zorp
// models), the editors' temperatures and signals, the fast sampling
// interval; and the editors' profile keys. The peaks' own quantities live
// with the experiment's (FlowChemQuantities.h).
#pragma once
#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/Str.h"

class ISettingsAccess;

const CFmtNum& ArbitrarySignal6Fmt();
const CFmtNum& BaselineAccelChangeFmt();
const CFmtNum& BaselineAccelChangeZorpFmt();
const CFmtNum& BaselineAccelReturnFmt();
const CFmtNum& BaselineAccelReturnZorpFmt();
const CFmtNum& BaselineDurationChangeFmt();
const CFmtNum& BaselineDurationChangeZorpFmt();
const CFmtNum& BaselineDurationReturnFmt();
const CFmtNum& BaselineDurationReturnZorpFmt();
const CFmtNum& BaselineDurationStableFmt();
const CFmtNum& BaselineDurationStableZorpFmt();
const CFmtNum& BaselineSlopeFmt();
const CFmtNum& BaselineSlopeZorpFmt();
const CFmtNum& SampleIntervalFastFmt();
const CFmtNum& Celsius0Fmt();
const CFmtNum& Celsius2Fmt();

#define ZAD_PEAK_QUANTITY(Name, FmtFn)                                  \
  class Name : public TFormattedNumeric<double> {                       \
   public:                                                              \
    Name() : TFormattedNumeric<double>(&FmtFn()) {}                     \
    explicit Name(double v) : TFormattedNumeric<double>(&FmtFn(), v) {} \
  };

ZAD_PEAK_QUANTITY(DArbitrarySignal6, ArbitrarySignal6Fmt)
ZAD_PEAK_QUANTITY(DBaselineAccelChange, BaselineAccelChangeFmt)
ZAD_PEAK_QUANTITY(DBaselineAccelChangeZorp, BaselineAccelChangeZorpFmt)
ZAD_PEAK_QUANTITY(DBaselineAccelReturn, BaselineAccelReturnFmt)
ZAD_PEAK_QUANTITY(DBaselineAccelReturnZorp, BaselineAccelReturnZorpFmt)
ZAD_PEAK_QUANTITY(DBaselineDurationChange, BaselineDurationChangeFmt)
ZAD_PEAK_QUANTITY(DBaselineDurationChangeZorp, BaselineDurationChangeZorpFmt)
ZAD_PEAK_QUANTITY(DBaselineDurationReturn, BaselineDurationReturnFmt)
ZAD_PEAK_QUANTITY(DBaselineDurationReturnZorp, BaselineDurationReturnZorpFmt)
ZAD_PEAK_QUANTITY(DBaselineDurationStable, BaselineDurationStableFmt)
ZAD_PEAK_QUANTITY(DBaselineDurationStableZorp, BaselineDurationStableZorpFmt)
ZAD_PEAK_QUANTITY(DBaselineSlope, BaselineSlopeFmt)
ZAD_PEAK_QUANTITY(DBaselineSlopeZorp, BaselineSlopeZorpFmt)
ZAD_PEAK_QUANTITY(DSampleIntervalFast, SampleIntervalFastFmt)
ZAD_PEAK_QUANTITY(DCelsius0, Celsius0Fmt)
ZAD_PEAK_QUANTITY(DCelsius2, Celsius2Fmt)

#undef ZAD_PEAK_QUANTITY

// The one DCelsius0 value that the quantity's text conversions start from.
const DCelsius0& Celsius0Converter();

// The injection status codes of the peak finding, in this order.
inline constexpr uint32_t kInjectionStatusCodes[3] = {1, 2, 3};

// Keys of the "private" section of the profile file: each 0 or 1, read with
// default 0 when an editor's panel is built and written when it is toggled.
inline constexpr char16_t kKeyHidePeakMarks[] = u"HidePeakMarks";
inline constexpr char16_t kKeyBreakthroughZero[] = u"BreakthroughZero";
inline constexpr char16_t kKeyBreakthroughNormalize[] = u"BreakthroughNormalize";

// The flag under one of those keys (a missing key is off; any non-zero
// number is on) and its writing as 0 or 1.
bool ReadPeakEditorFlag(ISettingsAccess& settings, const char16_t* key);
void WritePeakEditorFlag(ISettingsAccess& settings, const char16_t* key, bool on);
