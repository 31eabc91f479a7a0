// CChemStatReportType: the base of every report type of the static
// chemisorption family. It adds to the report-type base the two absolute
// pressure ranges of a report (the points it uses, and the fit points among
// them), the choice of drawing all data sets while the report is edited, the
// family's page title and data-set count, the curve builder of its graphs,
// and the exclusions of measured points, which the report's record carries
// behind its body.
//
// Record: the version byte and the type's body; then, for a report of a
// sample with usable data, two flag lists (u32 n, n x u16: 1 excluded), the
// first over the rows of the collected first analysis, the second over the
// rows of the collected repeat analysis. The lists follow the collected rows,
// not the reduced ones, so that a dropped duplicate row or a pair without
// its first point cannot move a flag onto another point.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/PressureRange.h"
#include "core/Str.h"
#include "reports/framework/ReportTypeBase.h"

class CChemStatDataSet;
class CChemiIsothermReport;
class CChemStatReportGen;
class CChemStatReportOptions;
class CollectedData;
class CReportGraphData;
class CReportGraphCurve;
class CReportGraphAxis;
class CSampleBase;
class CChemStatPressureTable;

class CReportOptionsTable;

// Below the correlation row of a fitted line: when the points the fit took
// do not lie on a line (a correlation coefficient below 0.9975, as the
// gas-adsorption BET and Langmuir pages judge theirs), a row says so and
// how to choose the points. Nothing for a good line.
void AddChemStatLineCheckRow(CReportOptionsTable& table, double correlation);

class CChemStatReportType : public CReportTypeBase {
 public:
  enum : unsigned {
    IDS_FIRST_ANALYSIS = 13261, IDS_REPEAT_ANALYSIS = 13347, IDS_DIFFERENCE_ANALYSIS = 13270,
    IDS_OPTIONS_TITLE = 3039, IDS_LOG_TITLE = 13284, IDS_UDR_TITLE = 13452, IDS_MARKED_POINTS = 13412,
  };
  enum : uint16_t { kOptionsListId = 1002, kLogListId = 1003, kUdrListId = 1008 };
  static constexpr int kMaxDataSets = 26;
  static constexpr int kLastBit = 30;

  CChemStatReportType(const CFileSpec& file, EHrxState state, int32_t flagIndex = kChemStatFlag);
  explicit CChemStatReportType(CCoordSubset* owner, int32_t flagIndex = kChemStatFlag);
  ~CChemStatReportType() override;

  // The record with the point flags behind the body.
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CCoordSubset::Load;  // the file form stays reachable
  void SerializeWithSelections(SStreamRef& ref);

  uint16_t GetSelectedOutputCount() override { return GetOutputCount(); }
  // The family's types select measured points, except those that compute
  // nothing.
  bool UsesReportPressures() const override { return true; }
  virtual uint16_t GetOutputCount() { return 1; }
  virtual uint16_t GetEditorCount() { return 0; }

  // The report run.
  virtual bool UsesAllDataSets() { return false; }
  virtual bool DoPlotReport(CChemStatReportGen& gen) = 0;
  virtual CStr GetPageTitle(uint16_t output);
  virtual CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page,
                                         CChemStatReportGen* gen, CReportDataItemBase* after) = 0;
  virtual uint16_t GetDataSetCount(const CChemStatReportGen& gen);

  // The data set of the sample this report belongs to, or null outside a
  // sample or when its data cannot be used. The caller owns it.
  std::unique_ptr<CChemStatDataSet> GetAnalysisData() const;
  // The sample's collected data through the report options owning the type.
  CollectedData* GetOwnerCollectedData() const;
  // This report's bit in the point flags: its position among the report
  // types that select points; -1 outside a sample or for a type that
  // selects none.
  int GetReportBit() const;

  // The options page of a report type, opened in a document frame: the
  // family's user interface installs one per report-list id.
  using OptionsEditor = std::function<bool(CChemStatReportType&, plat::Window*)>;
  static void SetOptionsEditor(uint16_t listId, OptionsEditor editor);
  int EditWithDialogs(plat::Window* parent) override;

  // The interactive editor of a report type, opened in the sample's
  // document frame over a generator without report document; the family's
  // user interface installs one per report-list id. A type offers its
  // editors (GetEditorCount) as views only while one is installed.
  using InteractiveEditor = std::function<bool(CChemStatReportType& report, plat::Window* parent,
                                               CChemiIsothermReport* isotherm, std::shared_ptr<CChemStatReportGen> gen,
                                               uint16_t index)>;
  static void SetInteractiveEditor(uint16_t listId, InteractiveEditor editor);
  static bool HasInteractiveEditor(uint16_t listId);
  // 1 when an editor was opened; without one the generator is let go.
  virtual uint16_t OpenInteractiveEditor(plat::Window* parent, CChemiIsothermReport* isotherm,
                                         std::shared_ptr<CChemStatReportGen> gen, uint16_t index);
  uint16_t GetInteractiveViewCount() override;

  CReportGraphCurve* AddReportCurve(CReportGraphData& graph, const CStr& title, int xAxis, int yAxis,
                                    uint16_t dataSet, int markerKind, bool withLine, uint16_t kind);

  // The interactive editors' graphs. Reset: the graph emptied of its curves
  // and lines, its x axis 1 and y axis 2 added where missing, both scaling
  // themselves to the points. Groups: per data set of the run, one curve
  // per kind titled "<data set> : <name>" (names from firstNameId on), each
  // with its twin for the points left out, the sample's with the fit line;
  // curve perDataSet * i + k is data set i's kind k. ForEach: fill called
  // for each curve of the first dataSets groups that the graph holds.
  static void ResetInteractiveGraph(CReportGraphData& graph, CReportGraphAxis** x = nullptr,
                                    CReportGraphAxis** y = nullptr);
  void AddInteractiveCurveGroups(CReportGraphData& graph, CChemStatReportGen& gen, unsigned firstNameId,
                                 uint16_t perDataSet);
  static void ForEachInteractiveCurve(CReportGraphData& graph, size_t dataSets, uint16_t perDataSet,
                                      const std::function<void(CReportGraphCurve&, uint16_t, uint16_t)>& fill);

  // The two flag lists of a report over the collected tables, and their
  // application (surplus values ignored, missing ones leave their rows).
  static void CollectPointSelections(const CChemStatPressureTable& first, const CChemStatPressureTable& repeat,
                                     int bit, std::vector<bool>& firstFlags, std::vector<bool>& repeatFlags);
  static void ApplyPointSelections(CChemStatPressureTable& first, CChemStatPressureTable& repeat, int bit,
                                   const std::vector<bool>& firstFlags, const std::vector<bool>& repeatFlags);

  CChemStatPressureRange firstRange;
  CChemStatPressureRange secondRange;
  bool useAllDataSets = true;

 protected:
  void InstallSerializer();
  // Reads a range of a body and makes it absolute.
  static bool ReadRange(std::istream& is, CChemStatPressureRange& range);
};

CStr GetAnalysisKindName(uint16_t kind);
