#include "gasads/ui/ErrorDoubleField.h"

CErrorDoubleField::~CErrorDoubleField() = default;

void CErrorDoubleField::SetRange(double minimum, double maximum) {
  CQdNumericEditField<double>::SetRange(minimum, maximum);
  if (!RangeCheck(GetHolderValue()))
    errorCode_ = 2;
  else if (errorCode_ == 2)
    errorCode_ = 0;
  SetErrorText(errorCode_);
  CQdField::Invalidate(true);
  ShowStatusText();
}
