// The typed quantities of static chemisorption that no other family defines
// (the evacuation, dosing-tolerance and task quantities shared with gas
// adsorption and the step programs live with those). Each class binds one
// fixed numeric format: unit, edit and display format, limits, default.
#pragma once
#include "chemi/dynamic/program/StepQuantities.h"  // TStepQuantity

#define ZAD_STATCHEM_QUANTITY(NAME, BASE, FMT)                                    \
  const CFmtNum& FMT();                                                           \
  class NAME : public TStepQuantity<BASE> {                                      \
   public:                                                                        \
    NAME() : TStepQuantity<BASE>(&FMT()) {}                                      \
    explicit NAME(BASE v) : TStepQuantity<BASE>(&FMT(), v) {}                     \
  };
ZAD_STATCHEM_QUANTITY(DDoseAmount, double, DoseAmountFmt)
ZAD_STATCHEM_QUANTITY(DEquilibrationDelay, double, EquilibrationDelayFmt)
ZAD_STATCHEM_QUANTITY(DRelPressTolerance, double, RelPressToleranceFmt)
ZAD_STATCHEM_QUANTITY(DDoseDelay, double, DoseDelayFmt)
ZAD_STATCHEM_QUANTITY(DFlowRate, double, StatFlowRateFmt)
ZAD_STATCHEM_QUANTITY(DInsideDiameterOfFillerRod, double, FillerRodDiameterFmt)
ZAD_STATCHEM_QUANTITY(DManualFreespace, double, ManualFreespaceFmt)
ZAD_STATCHEM_QUANTITY(DPreAnalysisEvacTime, double, PreAnalysisEvacTimeFmt)
ZAD_STATCHEM_QUANTITY(DPressureMin, double, PressureMinFmt)
ZAD_STATCHEM_QUANTITY(DTargetPressure, double, TargetPressureFmt)
ZAD_STATCHEM_QUANTITY(DLeakOutgasRate, double, LeakOutgasRateFmt)
ZAD_STATCHEM_QUANTITY(UEvacuationTime, unsigned short, UEvacuationTimeFmt)
ZAD_STATCHEM_QUANTITY(UTaskDuration, unsigned short, UTaskDurationFmt)
#undef ZAD_STATCHEM_QUANTITY

// A plain seconds value (1 to 10000, default 5) that the option-value lookup
// hands out without a class of its own.
const CFmtNum& OptionSecondsFmt();
