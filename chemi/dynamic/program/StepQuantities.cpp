#include "chemi/dynamic/program/StepQuantities.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"

namespace {

SNumFormatSpec StepFixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

CFmtNum StepFmt(const CUnits& units, int editWidth, int displayWidth, int decimals, double lo, double hi,
                double dflt) {
  return CFmtNum(lo, hi, dflt, StepFixed(editWidth, decimals), StepFixed(displayWidth, decimals), units);
}

CFmtNum& MutableFlowRate100() {
  static CFmtNum fmt = StepFmt(CcPerMinuteUnit(), 6, 0, 2, 0, 100, 10);
  return fmt;
}

CFmtNum& MutableFlowRate20() {
  static CFmtNum fmt = StepFmt(CcPerMinuteUnit(), 5, 0, 2, 0, 20, 10);
  return fmt;
}

}  // namespace

const CUnits& CcPerMinuteUnit() {
  static const CUnits units("UT_cc_per_minute", 21391);
  return units;
}

const CFmtNum& FlowRate100Fmt() { return MutableFlowRate100(); }
const CFmtNum& FlowRate20Fmt() { return MutableFlowRate20(); }

void ApplyFlowRateLimits(int64_t maxFlowRate, int64_t maxLoopFlowRate) {
  struct SLimit {
    CFmtNum* fmt;
    int64_t max;
    const char16_t* key;
  };
  for (const SLimit& l : {SLimit{&MutableFlowRate100(), maxFlowRate, u"MaxFlowRate"},
                          SLimit{&MutableFlowRate20(), maxLoopFlowRate, u"MaxLoopFlowRate"}}) {
    // A negative setting is no flow rate (read as unsigned it would allow
    // some four billion): the built-in maximum stays.
    if (l.max < 0) {
      LogWarning(CStr(FormatFromStringId(IDS_FLOW_LIMIT_REFUSED) % CStr(l.key).ToWide() % l.max %
                      l.fmt->maximum),
                 2);
      continue;
    }
    // New steps start at the built-in full flow (100 and 20), never above
    // the maximum the profile sets.
    const double builtInMaximum = l.fmt->maximum;
    l.fmt->maximum = static_cast<double>(l.max);
    l.fmt->minimum = 0;
    l.fmt->defaultValue = std::min(builtInMaximum, l.fmt->maximum);
  }
}

// Edit width, display width (0 free), decimals, minimum, maximum, default.
#define ZAD_STEP_FMT_DEF(Fn, ...)                 \
  const CFmtNum& Fn() {                           \
    static const CFmtNum fmt = StepFmt(__VA_ARGS__); \
    return fmt;                                   \
  }

ZAD_STEP_FMT_DEF(BathTemperatureFmt, UT_AbsAnlTemp(), 7, 0, 3, 0, 999, 77.3)
ZAD_STEP_FMT_DEF(FilamentCurrentFmt, UT_Current(), 3, 0, 0, 0, 100, 30)
ZAD_STEP_FMT_DEF(FilamentTempFmt, UT_Temperature(), 5, 0, 1, 20, 250, 175)
ZAD_STEP_FMT_DEF(FilamentTempTvorFmt, UT_Temperature(), 5, 0, 1, 20, 275, 245)
ZAD_STEP_FMT_DEF(FlaskTempFmt, UT_Temperature(), 4, 0, 1, 20, 120, 20)
ZAD_STEP_FMT_DEF(GasMixPercentFmt, UT_Percentage(), 3, 3, 0, 1, 99, 50)
ZAD_STEP_FMT_DEF(HoldTimeFmt, UT_Time_Minutes(), 7, 0, 2, 0, 720, 2)
ZAD_STEP_FMT_DEF(SampleIntervalFmt, UT_Time_Seconds(), 4, 4, 1, 0.1, 10, 1)
ZAD_STEP_FMT_DEF(SampleTempTvorFmt, UT_Temperature(), 6, 0, 1, -100, 1200, 20)
ZAD_STEP_FMT_DEF(TrapTemperatureFmt, UT_Temperature(), 4, 0, 1, 20, 400, 20)
ZAD_STEP_FMT_DEF(TrapTemperatureRateFmt, UT_AbsTempRate(), 4, 0, 0, 1, 20, 10)
ZAD_STEP_FMT_DEF(TrapTemperatureTimeFmt, UT_Time_Minutes(), 5, 0, 0, 0, 10000, 100)
ZAD_STEP_FMT_DEF(ZoneTempFmt, UT_Temperature(), 4, 0, 1, 20, 150, 110)
ZAD_STEP_FMT_DEF(ZoneTempTCDTvorFmt, UT_Temperature(), 4, 0, 1, 20, 150, 100)
ZAD_STEP_FMT_DEF(RampEndTempFmt, UT_Temperature(), 4, 4, 0, -120, 1100, 35)
ZAD_STEP_FMT_DEF(UFlaskTempFmt, UT_Temperature(), 3, 3, 0, 20, 120, 20)
ZAD_STEP_FMT_DEF(UFlowRateFmt, CcPerMinuteUnit(), 3, 3, 0, 0, 175, 10)
ZAD_STEP_FMT_DEF(GasPercentFmt, NoUnits(), 3, 3, 0, 1, 99, 50)
ZAD_STEP_FMT_DEF(InjectionCountFmt, NoUnits(), 2, 0, 0, 3, 10, 3)
ZAD_STEP_FMT_DEF(RepeatMaxFmt, NoUnits(), 3, 0, 0, 1, 200, 20)
ZAD_STEP_FMT_DEF(RepeatNbrFmt, NoUnits(), 3, 3, 0, 1, 200, 1)
// The service test sets its rates as flows in cm3 STP per minute, whatever
// unit the user reads gas amounts in: the stored whole number followed into
// mmol/min takes only whole mmol/min (multiples of 22.4 cm3/min, so 10
// cannot be set), and in umol/min the shown 446 typed back stores 9.
ZAD_STEP_FMT_DEF(ServiceFlowRateFmt, UT_GasFlowRate(), 3, 3, 0, 0, 100, 10)
ZAD_STEP_FMT_DEF(VaporGenTempFmt, UT_Temperature(), 3, 3, 0, 20, 100, 20)
ZAD_STEP_FMT_DEF(VaporStepsFmt, NoUnits(), 1, 0, 0, 3, 7, 3)
ZAD_STEP_FMT_DEF(WaitInputNbrFmt, NoUnits(), 1, 1, 0, 1, 2, 1)
ZAD_STEP_FMT_DEF(UZoneTempFmt, UT_Temperature(), 3, 3, 0, 20, 150, 20)
// A flow controller's pressure is stored in psi absolute, the instrument's own.
ZAD_STEP_FMT_DEF(MFCPressureFlowingFmt, UT_GasPressureFlowChem(), 6, 0, 1, 10, 1000, 14.696)
ZAD_STEP_FMT_DEF(RefluxTempFmt, UT_Temperature(), 4, 0, 1, 20, 100, 20)
ZAD_STEP_FMT_DEF(UFilamentTempFmt, UT_Temperature(), 3, 3, 0, 20, 250, 100)
ZAD_STEP_FMT_DEF(TaskDurationFmt, UT_Time_Minutes(), 4, 0, 0, 1, 1000, 60)
ZAD_STEP_FMT_DEF(TaskHeatingRateFmt, UT_AbsTempRate(), 5, 0, 1, 0.1, 100, 10)
// Shared with the static-chemisorption tasks, whose temperatures follow the
// user's temperature unit.
ZAD_STEP_FMT_DEF(TaskTemperatureFmt, UT_AbsTempInternalC(), 6, 0, 1, -200, 1100, 50)

#undef ZAD_STEP_FMT_DEF
