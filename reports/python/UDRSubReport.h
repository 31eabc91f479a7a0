// The outputs of one script slot, in plain records that no longer depend on
// Python: graphs, tables, summaries and the texts of a failed run
// (CUDRSubReport with SUDRGraph, SUDRTable, SUDRSummary, SUDROutput), the
// titles of entries across the five slots of a report type, and the page
// items one entry becomes (MakeUDRReportItem and its helpers).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Str.h"

class CReport;
class CReportDataItemBase;
class CReportPageData;
class CReportGraphData;
class CReportStdTable;
class CReportOptionsTable;

// String ids of the entry kinds and of a failed run's output.
enum : unsigned {
  IDS_UDR_KIND_GRAPH = 3041,
  IDS_UDR_KIND_TABLE = 2099,
  IDS_UDR_KIND_SUMMARY = 2667,
  IDS_UDR_OUTPUT_TITLE = 3070,
  IDS_UDR_DEFAULT_SCRIPT = 3062,
  IDS_UDR_NUMBERED_SCRIPT = 3063,
  IDS_UDR_META_STATE = 3569,
  IDS_UDR_META_SCRIPTS = 3641,
};

struct SUDRRange {
  uint8_t minAuto = 1;
  uint8_t maxAuto = 1;
  double min = 0;
  double max = 0;
};

struct SUDRCurve {
  CStr name;
  std::vector<std::pair<double, double>> points;
  bool onYAxis = true;
  int32_t color = -1;
  int32_t penStyle = 0;
  int32_t symbol = 12;
  int32_t drawMode = 3;
  bool smooth = true;
};

struct SUDRGraph {
  CStr title, xLabel, yLabel, yyLabel;
  uint8_t xLinear = 1, yLinear = 1, yyLinear = 1;
  uint8_t xInverted = 0, yInverted = 0, yyInverted = 0;
  SUDRRange xRange, yRange, yyRange;
  std::vector<SUDRCurve> curves;
  CStr xBarsId;
};

struct SUDRTable {
  struct SSection {
    CStr name;
    std::vector<std::vector<CStr>> columns;  // cell 0 header, cell 1 alignment, then values
  };
  CStr title;
  std::vector<SSection> sections;
};

struct SUDRSummary {
  struct SSection {
    CStr name;
    std::vector<std::pair<CStr, CStr>> pairs;
  };
  CStr title;
  std::vector<SSection> sections;
};

struct SUDROutput {
  CStr title, stdOut, stdErr, message;
};

struct SUDREntry {
  enum EKind : int { kOutput = 0, kGraph = 1, kTable = 2, kSummary = 3, kNone = 4 };
  std::shared_ptr<SUDROutput> output;
  std::shared_ptr<SUDRGraph> graph;
  std::shared_ptr<SUDRTable> table;
  std::shared_ptr<SUDRSummary> summary;
  std::pair<CStr, int> GetTitleAndKind() const;
};

class CUDRSubReport {
 public:
  using Ptr = std::shared_ptr<CUDRSubReport>;
  void AddGraph(std::shared_ptr<SUDRGraph> g);
  void AddTable(std::shared_ptr<SUDRTable> t);
  void AddSummary(std::shared_ptr<SUDRSummary> s);
  void AddOutput(std::shared_ptr<SUDROutput> o);
  // Appends every entry of another sub-report (the task's private one).
  void Append(const CUDRSubReport& other);
  void Clear() { entries_.clear(); }
  int GetSize() const { return static_cast<int>(entries_.size()); }
  SUDREntry GetEntry(unsigned n) const;
  unsigned GetGraphCount() const;
  std::shared_ptr<SUDRGraph> GetGraph(int n) const;
  std::shared_ptr<SUDRSummary> GetSummary(int n) const;

 private:
  std::vector<SUDREntry> entries_;
};

// The five sub-reports of a report type, slot 1 first.
using UDRSubReportSet = std::array<CUDRSubReport::Ptr, 5>;

SUDREntry GetUDROutputEntry(const UDRSubReportSet& set, unsigned n);
int GetUDROutputCount(const UDRSubReportSet& set);
CStr GetUDROutputTitle(const UDRSubReportSet& set, int n);
CStr GetUDROutputKindName(int kind);

// Page items of one entry below `after`; the last item added, or `after`.
// `report` may be null. `pythonUsable` is the caller's IsPythonUsable().
CReportDataItemBase* MakeUDRReportItem(CReport* report, const SUDREntry& entry, CReportPageData* page,
                                       CReportDataItemBase* after, bool pythonUsable);
CReportDataItemBase* MakeUDRReportItem(CReport* report, const SUDREntry& entry, CReportPageData* page,
                                       CReportDataItemBase* after);
void BuildUDRGraph(const SUDRGraph& g, CReportGraphData& graph);
CReportGraphData* ApplyUDRGraphCurves(const SUDRGraph& g, CReportGraphData& graph);
CReportDataItemBase* FillUDRTable(const SUDRTable::SSection& section, CReportStdTable& table);
std::vector<int32_t> ComputeUDRColumnWidths(const std::vector<std::vector<CStr>>& columns, CReportStdTable& table);
CReportDataItemBase* FillUDRSummary(const SUDRSummary::SSection& section, CReportOptionsTable& table);

// The report framework's symbol code of a module marker code (12 = automatic).
int UDRSymbolOfMarker(int marker);
