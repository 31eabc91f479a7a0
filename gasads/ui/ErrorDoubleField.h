// CErrorDoubleField: a numeric edit field of a double whose range can change
// while the form is open (the vacuum level of the evacuation options, whose
// maximum rises with the extended range): a new range checks the value at
// once, so the field shows the range error, or drops it, without waiting
// for the user to type.
#pragma once
#include "forms/QdNumericEditField.h"

class CErrorDoubleField : public CQdNumericEditField<double> {
 public:
  using CQdNumericEditField<double>::CQdNumericEditField;
  ~CErrorDoubleField() override;

  // The range, then the value checked against it: out of range sets error
  // 2, in range clears error 2 (another error stays).
  void SetRange(double minimum, double maximum) override;
};
