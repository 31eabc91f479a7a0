// The typed quantities of the step parameters: each type only binds its
// static format descriptor (unit, edit and display format, limits, default),
// so steps, editors and descriptions show and limit a value alike (the
// sampling interval and the baseline limits are the peak analysis's). A value
// set through SetLimited is clamped to the descriptor's range; a value read
// from a body or assigned by a step is kept as it stands.
#pragma once
#include <algorithm>
#include <cstdint>

#include "chemi/dynamic/PeakQuantities.h"
#include "core/FormattedNumeric.h"

template <class T>
class TStepQuantity : public TFormattedNumeric<T> {
 public:
  using TFormattedNumeric<T>::TFormattedNumeric;
  // Stores x clamped to [minimum, maximum] of the descriptor.
  T SetLimited(double x) {
    const CFmtNum& f = this->GetFmt();
    const double v = std::clamp(x, f.minimum, f.maximum);
    this->value_ = static_cast<T>(v);
    return this->value_;
  }
  // Same displayed text in the current unit and format.
  bool DisplaysEqual(const TFormattedNumeric<T>& o) const { return this->Format() == o.Format(); }
};

// The descriptors. Flow-rate descriptors change once at start-up
// (ApplyFlowRateLimits); all others are fixed.
#define ZAD_STEP_FMT(Fn) const CFmtNum& Fn();
ZAD_STEP_FMT(BathTemperatureFmt)
ZAD_STEP_FMT(FilamentCurrentFmt)
ZAD_STEP_FMT(FilamentTempFmt)
ZAD_STEP_FMT(FilamentTempTvorFmt)
ZAD_STEP_FMT(FlaskTempFmt)
ZAD_STEP_FMT(FlowRate100Fmt)
ZAD_STEP_FMT(FlowRate20Fmt)
ZAD_STEP_FMT(GasMixPercentFmt)
ZAD_STEP_FMT(HoldTimeFmt)
ZAD_STEP_FMT(SampleIntervalFmt)
ZAD_STEP_FMT(SampleTempTvorFmt)
ZAD_STEP_FMT(TrapTemperatureFmt)
ZAD_STEP_FMT(TrapTemperatureRateFmt)
ZAD_STEP_FMT(TrapTemperatureTimeFmt)
ZAD_STEP_FMT(ZoneTempFmt)
ZAD_STEP_FMT(ZoneTempTCDTvorFmt)
ZAD_STEP_FMT(RampEndTempFmt)
ZAD_STEP_FMT(UFlaskTempFmt)
ZAD_STEP_FMT(UFlowRateFmt)
ZAD_STEP_FMT(GasPercentFmt)
ZAD_STEP_FMT(InjectionCountFmt)
ZAD_STEP_FMT(RepeatMaxFmt)
ZAD_STEP_FMT(RepeatNbrFmt)
ZAD_STEP_FMT(ServiceFlowRateFmt)
ZAD_STEP_FMT(VaporGenTempFmt)
ZAD_STEP_FMT(VaporStepsFmt)
ZAD_STEP_FMT(WaitInputNbrFmt)
ZAD_STEP_FMT(UZoneTempFmt)
ZAD_STEP_FMT(MFCPressureFlowingFmt)
ZAD_STEP_FMT(RefluxTempFmt)
ZAD_STEP_FMT(UFilamentTempFmt)
ZAD_STEP_FMT(TaskDurationFmt)
ZAD_STEP_FMT(TaskHeatingRateFmt)
ZAD_STEP_FMT(TaskTemperatureFmt)
#undef ZAD_STEP_FMT

// The fixed unit of the instrument's volumetric flows.
const CUnits& CcPerMinuteUnit();

// Start-up: the flow-rate maxima from the profile ("MaxFlowRate",
// "MaxLoopFlowRate"). A negative value is refused with a warning and the
// built-in maximum stays; the default flow stays, held at the maximum.
enum : unsigned { IDS_FLOW_LIMIT_REFUSED = 22881 };
void ApplyFlowRateLimits(int64_t maxFlowRate, int64_t maxLoopFlowRate);

#define ZAD_STEP_QUANTITY(Name, Base, FmtFn)                                  \
  class Name : public TStepQuantity<Base> {                                   \
   public:                                                                    \
    Name() : TStepQuantity<Base>(&FmtFn()) {}                                 \
    explicit Name(Base v) : TStepQuantity<Base>(&FmtFn(), v) {}               \
  };

ZAD_STEP_QUANTITY(DBathTemperature, double, BathTemperatureFmt)
ZAD_STEP_QUANTITY(DFilamentCurrent, double, FilamentCurrentFmt)
ZAD_STEP_QUANTITY(DFilamentTemp, double, FilamentTempFmt)
ZAD_STEP_QUANTITY(DFilamentTempTvor, double, FilamentTempTvorFmt)
ZAD_STEP_QUANTITY(DFlaskTemp, double, FlaskTempFmt)
ZAD_STEP_QUANTITY(DFlowRate100, double, FlowRate100Fmt)
ZAD_STEP_QUANTITY(DFlowRate20, double, FlowRate20Fmt)
ZAD_STEP_QUANTITY(DGasMixPercent, double, GasMixPercentFmt)
ZAD_STEP_QUANTITY(DHoldTime, double, HoldTimeFmt)
ZAD_STEP_QUANTITY(DSampleInterval, double, SampleIntervalFmt)
ZAD_STEP_QUANTITY(DSampleTempTvor, double, SampleTempTvorFmt)
ZAD_STEP_QUANTITY(DTrapTemperature, double, TrapTemperatureFmt)
ZAD_STEP_QUANTITY(DTrapTemperatureRate, double, TrapTemperatureRateFmt)
ZAD_STEP_QUANTITY(DTrapTemperatureTime, double, TrapTemperatureTimeFmt)
ZAD_STEP_QUANTITY(DZoneTemp, double, ZoneTempFmt)
ZAD_STEP_QUANTITY(DZoneTempTCD_Tvor, double, ZoneTempTCDTvorFmt)
ZAD_STEP_QUANTITY(IRampEndTemp, short, RampEndTempFmt)
ZAD_STEP_QUANTITY(UFlaskTemp, unsigned short, UFlaskTempFmt)
ZAD_STEP_QUANTITY(UFlowRate, unsigned short, UFlowRateFmt)
ZAD_STEP_QUANTITY(UGasPercent, unsigned short, GasPercentFmt)
ZAD_STEP_QUANTITY(UInjectionCount, unsigned short, InjectionCountFmt)
ZAD_STEP_QUANTITY(URepeatMax, unsigned short, RepeatMaxFmt)
ZAD_STEP_QUANTITY(URepeatNbr, unsigned short, RepeatNbrFmt)
ZAD_STEP_QUANTITY(UServiceFlowRate, unsigned short, ServiceFlowRateFmt)
ZAD_STEP_QUANTITY(UVaporGenTemp, unsigned short, VaporGenTempFmt)
ZAD_STEP_QUANTITY(UVaporSteps, unsigned short, VaporStepsFmt)
ZAD_STEP_QUANTITY(UWaitInputNbr, unsigned short, WaitInputNbrFmt)
ZAD_STEP_QUANTITY(UZoneTemp, unsigned short, UZoneTempFmt)
ZAD_STEP_QUANTITY(DMFCPressureFlowing, double, MFCPressureFlowingFmt)
ZAD_STEP_QUANTITY(DRefluxTemp, double, RefluxTempFmt)
ZAD_STEP_QUANTITY(UFilamentTemp, unsigned short, UFilamentTempFmt)
ZAD_STEP_QUANTITY(DTaskDuration, double, TaskDurationFmt)
ZAD_STEP_QUANTITY(DTaskHeatingRate, double, TaskHeatingRateFmt)
ZAD_STEP_QUANTITY(DTaskTemperature, double, TaskTemperatureFmt)

#undef ZAD_STEP_QUANTITY
