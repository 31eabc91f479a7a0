// The imported pore data sets of a gas-adsorption sample's report options:
// the options keep them as a stored record, the editors and the pore graphs
// work on a CImportedPoreDataSetList. These functions move between the two
// and lay the sets over a pore graph.
#pragma once
#include <cstdint>

#include "reports/framework/ReportType.h"
#include "reports/python/ImportedPoreDataSet.h"

class CReportOptionsSubset;
class CReportGraphData;
class CUnits;

enum : unsigned { IDS_IMPORTED_RECORD_DAMAGED = 3134 };

// Fills list from the options' record. A damaged record leaves the list
// empty and returns false; message (when given) then says so.
bool ReadImportedPoreData(const CReportOptionsSubset& options, CImportedPoreDataSetList& list,
                          CStr* message = nullptr);
// Stores list (at most 25 sets) as the options' record; false when the list
// cannot be written, the options then keep their old record.
bool WriteImportedPoreData(CReportOptionsSubset& options, CImportedPoreDataSetList& list);
// The gas-adsorption report options the data sets of a report run carry
// (those of the first data set), or null.
CReportOptionsSubset* ImportedPoreDataOptions(const GADList& data);

// Adds one curve per valid imported set to graph, drawn as the plot kind
// (SImportedPlotOptions) says, on the axes given. The widths are shown in
// widthUnit's display unit, or left stored (Å) when widthUnit is null.
// Returns how many curves were added; kNone or a damaged record add none.
// The curves take the series styles from firstSeries on, by default those
// after the data sets'; the drawn sets number on one after another.
size_t AddImportedPoreCurves(CReportGraphData& graph, const GADList& data, int plotKind, const CUnits* widthUnit,
                             bool forward, bool smoothed, int xAxis = 1, int yAxis = 2, int firstSeries = -1);
// Lays each imported set as one of report's sample curves named with the
// set's name, set j in series firstSeries + j, then fills it with the set's
// distribution as plotKind draws it, widths in widthUnit's display unit. A
// set that gives no points that way keeps its named, empty curve (and so its
// legend entry). Returns how many curves were added.
size_t AddImportedPoreSampleCurves(CReportType& report, CReportGraphData& graph, const GADList& data, int plotKind,
                                   const CUnits& widthUnit, int xAxis, int yAxis, int firstSeries);

// One of the two curves AddImportedPoreCurvePairs lays for each set.
struct SImportedCurveKind {
  int plotKind = 0;     // SImportedPlotOptions
  bool smoothed = false;
  int yAxis = 2;
  CStr titleSuffix;     // after the set's name
};
// Lays each imported set as two curves in turn (first, then second), both in
// the set's series style from firstSeries on, so that a set's cumulative and
// differential curves sit together. A kind that gives a set no points adds
// no curve for it. Returns how many curves were added.
size_t AddImportedPoreCurvePairs(CReportGraphData& graph, const GADList& data, const SImportedCurveKind& first,
                                 const SImportedCurveKind& second, const CUnits* widthUnit, bool forward, int xAxis,
                                 int firstSeries);
