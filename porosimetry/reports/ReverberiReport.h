// The Reverberi report of analyses with several intrusion-extrusion
// cycles: every re-intrusion (the end of an extrusion with the intrusion
// after it) becomes a curve of cumulative volume over pore size, and each
// such curve is compared with the next one (CReverberiCalc). Data sets: the
// tables of the compared volumes (kind 3), the cumulative-volume graph
// (kind 0), the log-differential graph (kind 1) and the log-differential
// map over a common pore-size grid (kind 2). Each graph kind shows the
// pairs whose largest pore size lies in its segment range, on a pore-size
// axis of its own range.
//
// Record (version 2): the selected word, the tables switch, the three kind
// switches, the three all-segments and three automatic-axis switches (u16
// words), per kind the segment range and the axis range (4 x f64,
// interleaved per kind), then the pressure range (2 x f64, from version 2).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "models/DiffHysteresisCalc.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/JaxtilReport.h"

class CReportGraphData;
class CFmtNum;
class CDataSetColumn;

// The report's names for what the comparison gives: one segment per pair
// of curves, Dmax the earlier curve's largest pore size, its rows (pore
// size, Dmax / d, cumulative, incremental, dV/dD, dV/dlog D) from Dmax down.
using SReverberiSegment = CReverberiCalc::SPair;
using SReverberiRow = SReverberiPoint;

class CReverberiReport : public CJaxtilReport {
 public:
  enum : unsigned {
    IDS_NAME = 19181, IDS_TABLES = 20195, IDS_KIND_FIRST = 20200, IDS_ALL_SEGMENTS = 20203, IDS_AUTO_AXIS = 20204,
    IDS_RANGE = 19293, IDS_DMAX = 20216, IDS_SIZE = 20217, IDS_RATIO = 20218, IDS_CUMULATIVE = 20219,
    IDS_INCREMENTAL = 20220, IDS_DIFF = 19459, IDS_LOG_DIFF = 19461, IDS_PAGE = 20221, IDS_PAGE_TABLES = 20222,
    IDS_PAGE_CUMULATIVE = 20223, IDS_PAGE_LOG_DIFF = 20224, IDS_PAGE_MAP = 20225, IDS_GRAPH_CUMULATIVE = 20226,
    IDS_GRAPH_LOG_DIFF = 20227, IDS_TOO_FEW_CYCLES = 20229, IDS_INSIDE_PREVIOUS = 20241, IDS_DIAMETER = 10009,
    IDS_RADIUS = 10011,
  };
  enum EKind : unsigned { kCumulativeGraph = 0, kLogDiffGraph = 1, kMapGraph = 2, kTables = 3 };
  static constexpr unsigned kGridSize = 200;

  CReverberiReport();
  CReverberiReport(const CReverberiReport& o);
  CReverberiReport& operator=(const CReverberiReport& o);
  ~CReverberiReport() override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  unsigned GetDataSetCount() const override;
  CStr GetTitle(unsigned) const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  unsigned GetInteractiveCount() const override { return 1; }
  CStr GetPageTitle(unsigned index) const override;
  bool Calculate(CJaxtilPreparedData& data) override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;

  unsigned GetDataSetKind(unsigned index) const;
  bool HasValidCalc() const;
  // The last calculation; null before the first and after one that
  // stopped at a re-intrusion inside the earlier ones.
  const std::shared_ptr<CReverberiCalc>& GetCalc() const { return m_Calc; }
  // Whether the pair of largest pore size dmax is shown by kind k.
  bool PassesFilter(unsigned kind, double dmax) const;

  CReportDataItemBase* BuildTablePages(CReportPageData& page, CReportDataItemBase* anchor) const;
  void SetupKindGraph(CReportGraphData& graph, unsigned kind) const;
  void FillKindGraph(CReportGraphData& graph, unsigned kind) const;
  void SetupMapGraph(CReportGraphData& graph) const;
  void FillMapGraph(CReportGraphData& graph) const;
  // The 200 sizes of the map, largest first, over the pairs' rows.
  std::vector<double> BuildLogSizeGrid() const;
  static CStr GetKindAxisTitle(unsigned kind);
  static const CFmtNum& RatioFormat();

  // Set while an interactive editor shows the report: every pair is shown
  // and the pore-size axes scale themselves.
  bool m_inInteractiveEditor = false;

  bool m_ShowTables = false;
  std::array<uint16_t, 3> m_ShowKind{};
  std::array<uint16_t, 3> m_AllSegments{};
  std::array<uint16_t, 3> m_AutoAxis{};
  std::array<DHGPoreSize, 3> m_SegmentFrom, m_SegmentTo, m_AxisFrom, m_AxisTo;

 private:
  void AddKindCurves(CReportGraphData& graph, unsigned kind) const;
  std::shared_ptr<CReverberiCalc> m_Calc;
};
