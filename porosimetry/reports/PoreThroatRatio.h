// The pore-throat ratio report: the first extrusion against the first
// intrusion. For every intrusion point whose cumulative volume percent the
// extrusion also reaches, the extrusion's pore diameter at that percent
// divided by the intrusion's diameter, against the percent; a graph page and
// a table page.
//
// Record (version 3): the selected word, the two page switches as u16
// words, then the low and high end of the report's pressure range (f64).
#pragma once
#include <cstdint>
#include <vector>

#include "porosimetry/reports/JaxtilReport.h"

class CFmtNum;
class CReportStdTable;

class CPoreThroatRatio : public CJaxtilReport {
 public:
  enum : unsigned {
    IDS_NAME = 19881, IDS_PERCENT_COLUMN = 19883, IDS_RATIO_COLUMN = 19884, IDS_NOT_SHOWN = 19902,
    IDS_SHOW_GRAPH = 20194, IDS_SHOW_TABLE = 20196, IDS_GRAPH_SUFFIX = 3102, IDS_TABLE_SUFFIX = 3103,
  };
  enum EPageKind : unsigned { kGraphPage = 1, kTablePage = 2 };

  CPoreThroatRatio();
  CPoreThroatRatio(const CPoreThroatRatio& o);
  CPoreThroatRatio& operator=(const CPoreThroatRatio& o);
  ~CPoreThroatRatio() override;

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  unsigned GetDataSetCount() const override { return (m_showGraph ? 1u : 0u) + (m_showTable ? 1u : 0u); }
  CStr GetTitle(unsigned) const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  unsigned GetInteractiveCount() const override { return 1; }
  CStr GetPageTitle(unsigned index) const override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;

  // The ratios of the data; false without data or with fewer than two
  // extrusion points (and then no ratios).
  bool ComputeRatios(const CJaxtilPreparedData* data);
  void SetupTableColumns(CReportStdTable& table) const;
  void FillTable(CReportStdTable& table) const;
  // The page kind of a data-set index (0 for none).
  unsigned GetPageKind(unsigned index) const;
  static const CFmtNum& RatioColumnFormat();

  bool m_showGraph = true;
  bool m_showTable = false;
  std::vector<double> m_ratios;
  std::vector<double> m_percents;
  bool m_computed = false;
};
