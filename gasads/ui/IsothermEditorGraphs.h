// The isotherm graphs of the report editors, built and refilled for the
// isotherm report type: the interactive report pane's graph (two curves,
// the two branches, per data set) and the interactive isotherm editor's
// graphs (an adsorption and a desorption curve per series of each data
// set). Unlike the report pages they never divide by a surface area, always
// use the isotherm's own point exclusions (list id 102) and keep each
// branch as one curve. Values are stored in internal units; the axes carry
// the units they are shown in.
#pragma once
#include <cstdint>

#include "reports/framework/ReportType.h"

class CIsothermReportType;
class CReportGraphAxis;
class CReportGraphCurve;
class CReportGraphData;
class GAD;

namespace NIsothermEditorGraphs {

// x kinds: 0 relative pressure, 1 absolute pressure; other values plot
// relative pressure and leave the series axis untitled.
enum : int { kRelative = 0, kAbsolute = 1 };
enum : unsigned {
  IDS_GRAPH_TITLE = 5488, IDS_AXIS_RELATIVE = 5500, IDS_AXIS_ABSOLUTE = 8121, IDS_AXIS_QUANTITY = 5503,
  IDS_ADSORPTION = 5506, IDS_DESORPTION = 5507,
};

// Series k (0: the data set's own branches as its counts delimit them; k >= 1
// series k of a multi-series isotherm) of one branch. A desorption branch of
// a single point stays empty.
void FillEditorCurve(CReportGraphCurve& curve, const GAD& data, int xKind, unsigned series, bool adsorption);

void SetEditorAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool absolute);
void BuildEditorGraph(CIsothermReportType& report, CReportGraphData& graph, const GADList& data, bool firstIsAdsorption,
                      bool relative, bool allDataSets);
void FillEditorGraph(CReportGraphData& graph, const GADList& data, int xKind, uint16_t count, bool firstIsAdsorption);

// The axes of the editor's graphs: a new x kind (or scale) resets the x
// axis; an unchanged one keeps what the user did to it (a zoom).
void SetSeriesEditorAxes(CReportGraphAxis* x, CReportGraphAxis* y, int xKind, bool linear);
void BuildSeriesEditorGraph(CIsothermReportType& report, CReportGraphData& graph, const GADList& data, int xKind,
                            bool linear);
void FillSeriesEditorGraph(CIsothermReportType& report, CReportGraphData& graph, const GADList& data, int xKind,
                           bool linear);

}  // namespace NIsothermEditorGraphs
