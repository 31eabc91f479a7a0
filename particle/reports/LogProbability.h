// The log-probability graph: the cumulative distribution of the shown test
// with the fraction as its standard-normal deviate over a logarithmic size
// axis, so that a log-normal distribution is a straight line, and the sizes
// at 10 % ... 90 % marked and labelled.
#pragma once
#include <vector>

#include "particle/PartReportOptions.h"
#include "particle/ParticleReport.h"

class CReportGraphData;

namespace NPartlib {

class CLogProbability : public CParticleReport {
 public:
  CLogProbability(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CLogProbability"); }
  bool HasOptions() const override { return false; }
  int GetReportId() const override { return 10; }
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildDataPage(CPreparedData& data, CReportPageData& page, CReportDataItemBase* after);

 private:
  CPartReportOpt& options_;
};

// The curve's points (sizes and deviates, in base units) of a test and basis
// between the sizes at 0.2 % and 99.8 %, those two ends included: the
// deviate of the fraction the "Cumulative" choice shows, from the fine end.
void LogProbabilityPoints(CPartReportOpt& options, CPreparedData& data, uint16_t test, uint16_t basis,
                          std::vector<double>& x, std::vector<double>& y);

}  // namespace NPartlib
