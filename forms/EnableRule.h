// The rule through which the value of one field (a check box, a radio group)
// enables or disables another. Evaluate answers 0 enable, 1 disable, and for
// the inverted form 2 disable, 3 enable.
#pragma once

namespace NQdActionField {

struct SEnableIf {
  virtual ~SEnableIf() = default;
  virtual int Evaluate() = 0;
};

}  // namespace NQdActionField
