// The pore graph report: one quantity of the prepared data against
// pressure, pore diameter or particle diameter, every intrusion and
// extrusion run its own curve, with a second quantity on a right-hand axis
// or the curves of overlay samples. The list holds ten of them; the first
// (the primary graph) also shapes the data of the others.
#pragma once
#include <cstdint>

#include "porosimetry/reports/JaxtilReport.h"
#include "reports/output/GraphAxisOptions.h"

class CImportedPoreDataSet;
class CReportGraphCurve;
class CReportGraphData;
struct SImportedPlotOptions;

// The plotted quantity; each names a point column.
enum EPorosimetryDataType : uint16_t { kPoroDataTypeCount = 19, kPoroDataTypeNone = 19 };
// What is drawn besides the sample's own curves: 0-7 a quantity on a
// right-hand axis, 8 nothing, 9 the overlay samples, 10 imported data sets.
enum EOverlayDataType : uint16_t { kOverlayQuantityLast = 7, kOverlayNone = 8, kOverlaySamples = 9,
                                   kOverlayImported = 10, kOverlayTypeNone = 11 };
// Which runs of a kind are drawn: none, the first, every one.
enum EShowInExTrusion : uint16_t { kShowNoRun = 0, kShowFirstRun = 1, kShowEveryRun = 2 };

namespace NHgPoro {
// The lookups between point columns and the graph's data and overlay types.
unsigned CurveTypeToColumn(uint16_t yType);
unsigned OverlayTypeToColumn(uint16_t overlayType);
uint16_t ColumnToCurveType(unsigned column);
CStr YDataTypeText(uint16_t yType, bool title);
CStr OverlayTypeText(uint16_t overlayType, bool title);
// An imported pore data set on a curve of pore diameters: the plot's kind of
// distribution, its diameters stored as the sample's own.
void FillImportedSetCurve(CReportGraphCurve& curve, const CImportedPoreDataSet& set, const SImportedPlotOptions& plot,
                          bool smoothed);
}  // namespace NHgPoro

class CPorosimetryGraph : public CJaxtilReport {
 public:
  static constexpr uint8_t kVersion = 8;
  enum : unsigned {
    IDS_NAME_FORMAT = 19280, IDS_TITLE_JOIN = 19296, IDS_EXTRUSION_RUN = 19297, IDS_INTRUSION_RUN = 19298,
    IDS_X_NAME_FIRST = 19936, IDS_X_TITLE_FIRST = 19937, IDS_PRIMARY_TITLE = 20021, IDS_GRAPH_TITLE = 20026,
    IDS_NO_PARTICLE_SIZES = 20230, IDS_FILE_NOT_FOUND = 2629, IDS_FILE_NOT_USED = 19654,
    IDS_SHOW_POINTS = 19282, IDS_CONNECT = 19283, IDS_HISTOGRAM = 19284, IDS_X_SECTION = 19285, IDS_X_SCALE = 19286,
    IDS_Y_SECTION = 19287, IDS_OVERLAY = 19288, IDS_INTRUSION_CURVES = 19289, IDS_EXTRUSION_CURVES = 19290,
    IDS_DATA = 19291, IDS_AUTO = 19292, IDS_RANGE = 19293, IDS_SECOND_X = 20174,
  };

  CPorosimetryGraph(uint16_t xType, uint16_t secondXType, uint16_t yType, uint16_t graphIndex,
                    CPorosimetryGraph* primaryGraph, bool isPrimary);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;
  void UpdateName() override;
  bool UsesPrimaryGraphData() const override { return primaryGraph != nullptr; }
  CStr GetTitle(unsigned index) const override;
  unsigned GetInteractiveCount() const override { return isPrimary ? 1 : 0; }

  void SetDataTypes(uint16_t x, uint16_t secondX, uint16_t y);
  // The sample's imported pore data sets, one curve each in the series from
  // series on (advanced past them); how many were drawn. A damaged record
  // becomes the report's message.
  size_t AddImportedSetCurves(CReportGraphData& graph, const CJaxtilPreparedData& data, int drawMode, uint16_t& series);
  static CGraphAxisOptions DefaultXAxis(uint16_t xType);
  static CGraphAxisOptions DefaultSecondXAxis(uint16_t secondXType);
  static CGraphAxisOptions DefaultYAxis(uint16_t yType);

  uint16_t graphIndex;
  bool showPoints = true;
  bool connectPoints = true;
  bool histogram = false;
  uint16_t xScale = 1;
  bool isPrimary;
  uint16_t xType = 1;
  uint16_t secondXType = 0;
  uint16_t yType = 0;
  uint16_t overlayType = kOverlaySamples;
  uint16_t intrusionCurves = kShowFirstRun;
  uint16_t extrusionCurves = kShowFirstRun;
  CGraphAxisOptions xAxis, secondXAxis, yAxis;
  CPorosimetryGraph* primaryGraph;
};
