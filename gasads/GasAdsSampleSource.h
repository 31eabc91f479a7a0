// CGasAdsSampleSource: a gas-adsorption sample document as the source of a
// data set (GAD). Every place that reduces a loaded sample into a data set
// (a report run, the exclusion hooks, control-chart values, isotherm sets,
// curve exports, the windows that compute from a chosen sample) reads the
// sample through this one adapter, so that all of them see the same file,
// description, report options, collected pressure table and compressibility
// table. The sample must outlive the source, and the source the data set.
#pragma once
#include "gasads/GAD.h"

class CGasAdsSample;

class CGasAdsSampleSource : public CGadSampleSource {
 public:
  explicit CGasAdsSampleSource(CGasAdsSample& sample) : sample_(sample) {}

  CFileSpec GetFileSpec() const override;
  CStr GetDescription() const override;
  CReportOptionsBase* GetReportOptions() const override;
  const CReportListBase* GetReportList() const override;
  CGasCollPressTable* GetCollectedPressTable() override;
  CGasCompressibilityTable* GetCompressibilityTable() override;
  CSampleBase* GetSampleDocument() const override;

 private:
  CGasAdsSample& sample_;
};
