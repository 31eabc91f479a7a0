#include "chemi/static/reports/ChemiModelCalc.h"

#include "chemi/static/reports/ChemStatReportGen.h"

void CChemiModelCalc::SelectPoints(const CChemStatDataSet& set, ReportID report, int kind, const CPressureRange& first,
                                   const CPressureRange& second) {
  all_ = set.GetReportPoints(report, kind, 0, first, second);
  fit_ = set.GetReportPoints(report, kind, 1, first, second);
  excluded_ = set.GetReportPoints(report, kind, 2, first, second);
}
