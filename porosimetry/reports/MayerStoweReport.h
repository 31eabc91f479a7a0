// The Mayer-Stowe report: the particle-size distribution of the first
// intrusion that the reduction's packed-bed treatment gives (particle
// percent against particle diameter), headed by the porosity and the
// break-through pressure ratio of that treatment; a graph page and a table
// page. It computes nothing beyond a check that the data can be shown.
#pragma once
#include <cstdint>

#include "porosimetry/reports/JaxtilReport.h"

class CReportOptionsTable;

class CMayerStoweReport : public CJaxtilReport {
 public:
  enum : unsigned {
    IDS_NAME = 20036, IDS_RESULTS = 20037, IDS_NOT_SHOWN = 20041, IDS_RUN = 20020, IDS_POROSITY = 19246,
    IDS_RATIO = 19247, IDS_SIZE_COLUMN = 19942, IDS_PERCENT_COLUMN = 19467, IDS_GRAPH_SUFFIX = 3102,
    IDS_TABLE_SUFFIX = 3103, IDS_NOTE = 20300, IDS_POROSITY_CLAMPED = 20301,
  };

  CMayerStoweReport();
  CMayerStoweReport(const CMayerStoweReport& o);
  CMayerStoweReport& operator=(const CMayerStoweReport& o);

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  unsigned GetDataSetCount() const override { return (m_showGraph ? 1u : 0u) + (m_showTable ? 1u : 0u); }
  CStr GetTitle(unsigned) const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  unsigned GetInteractiveCount() const override { return 1; }
  CStr GetPageTitle(unsigned index) const override;
  bool Calculate(CJaxtilPreparedData& data) override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;

  static void AddResultRows(CReportOptionsTable& table, const CJaxtilPreparedData& data);

  bool m_showGraph = true;
  bool m_showTable = false;

 private:
  bool IsGraphPage(unsigned index) const { return m_showGraph && index == 0; }
};
