// The typed pressure quantities: DPressureRel, a relative pressure p/p0
// (0 to 1), and DPressureAbsFull, an absolute pressure over the whole range
// of the instruments (0 to 380000 mmHg). Absolute pressures are stored in
// mmHg and shown in the user's pressure unit.
#pragma once
#include "core/FormattedNumeric.h"

const CFmtNum& PressureRelFmt();
const CFmtNum& PressureAbsFullFmt();

class DPressureRel : public TFormattedNumeric<double> {
 public:
  DPressureRel() : TFormattedNumeric<double>(&PressureRelFmt()) {}
  explicit DPressureRel(double v) : TFormattedNumeric<double>(&PressureRelFmt(), v) {}
};

class DPressureAbsFull : public TFormattedNumeric<double> {
 public:
  DPressureAbsFull() : TFormattedNumeric<double>(&PressureAbsFullFmt()) {}
  explicit DPressureAbsFull(double v) : TFormattedNumeric<double>(&PressureAbsFullFmt(), v) {}
};
