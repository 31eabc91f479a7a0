#include "reports/framework/ReportGraphAxis.h"

CStr CReportGraphAxis::FormatTitle(bool withUnit) const {
  CStr t = CUnitsContext::Or(context_).FormatText(title_);
  if (withUnit) {
    CStr label = units_.GetLabel();
    if (!label.IsEmpty()) t += CStr(u" (") + label + u")";
  }
  return t;
}

void CReportGraphAxis::SetRangeFromDisplay(double a, double b) {
  if (mirror_.Applies()) SetRange(FromDisplay(b), FromDisplay(a));
  else SetRange(FromDisplay(a), FromDisplay(b));
}

void CReportGraphAxis::SaveScale() {
  saved_ = true;
  savedMin_ = min_;
  savedMax_ = max_;
  savedAutoMin_ = autoMin_;
  savedAutoMax_ = autoMax_;
}

void CReportGraphAxis::RestoreScale() {
  if (!saved_) return;
  min_ = savedMin_;
  max_ = savedMax_;
  autoMin_ = savedAutoMin_;
  autoMax_ = savedAutoMax_;
}
