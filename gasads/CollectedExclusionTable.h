// CCollectedExclusionTable: the collected pressure table of a gas-adsorption
// sample as the report types' point exclusions see it, and the family's
// hooks of the report-type base (the exclusion table, a data set of the
// sample, the exclusions stored back), installed at start-up.
#pragma once
#include "reports/framework/ReportType.h"

class CPressureTable;
class CGasAdsSample;

class CCollectedExclusionTable : public CPointExclusionTable {
 public:
  explicit CCollectedExclusionTable(CPressureTable& rows) : rows_(rows) {}
  uint32_t GetRowCount() const override;
  bool GetExclusionBit(uint32_t row, int bit) const override;
  void SetExclusionBit(uint32_t row, int bit, bool on) override;
  void SetExclusionColumn(int bit, const std::vector<bool>& bits) override;
  const CReportListBase* GetReportList() const override;

 private:
  CPressureTable& rows_;
};

// The sample whose gas-adsorption report options hold the report type (null
// when the options belong to a method or to nothing).
CGasAdsSample* ReportOwnerSample(const CReportType& report);
// Applies the exclusions that the sample's report types read with their
// records, once the collected data are read.
void ApplyStoredReportExclusions(CGasAdsSample& sample);
void InstallGasAdsExclusionHooks();
