// The porosimetry summary: the one page a laboratory signs. The headline
// values of the reduced data (total intrusion, pore area, medians, 4V/A,
// bulk and apparent density, porosity, ranges), the secondary results of
// the list's other reports (fractal dimensions, Mayer-Stowe porosity and
// break-through ratio, compressibility, permeability, formation factor,
// tortuosity), an embedded pore graph and tables, the intrusion peak table
// and up to four pass/fail verdicts against the customer's limits.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "porosimetry/reports/HGSummaryPassFail.h"
#include "porosimetry/reports/HgPeakTable.h"
#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "porosimetry/reports/SummaryQuantities.h"

class CQdEditor;
class CReportOptionsTable;

class CPorosimetrySummary : public CJaxtilReport {
 public:
  static constexpr uint8_t kVersion = 11;
  // The report at a position of the sample's report list (null when the
  // list holds none there); the report run that owns the list sets it.
  using ReportLookup = std::function<CJaxtilReport*(unsigned position)>;
  enum : unsigned {
    IDS_NAME = 19190, IDS_TITLE = 19192, IDS_PHYSICAL = 19219, IDS_RANGE_PAIR = 19220, IDS_TOTAL_INTRUSION = 19224,
    IDS_TOTAL_AREA = 19225, IDS_MEDIAN_VOLUME = 19226, IDS_MEDIAN_AREA = 19227, IDS_AVERAGE = 19228,
    IDS_BULK = 19232, IDS_APPARENT = 19233, IDS_POROSITY = 19234, IDS_PERMEABILITY = 19235,
    IDS_FORMATION = 19236, IDS_THRESHOLD_P = 19237, IDS_THRESHOLD_D = 19238, IDS_TORT_FACTOR = 19239,
    IDS_TORTUOSITY = 19240, IDS_FRACTAL1 = 19242, IDS_FRACTAL2 = 19243, IDS_LINEAR = 19244, IDS_QUADRATIC = 19245,
    IDS_MS_POROSITY = 19246, IDS_MS_RATIO = 19247, IDS_PORE_STRUCTURE = 19251, IDS_PHYSICAL2 = 19252,
    IDS_PEAK_TABLE = 19264, IDS_PEAK_NUMBER = 19265, IDS_PEAK_END = 19266, IDS_PEAK_START = 19267,
    IDS_PEAK_PERCENT = 19268, IDS_PEAK_HALF = 19269, IDS_PEAK_MAX = 19270, IDS_PEAK_VOLUME = 19271,
    IDS_PEAK_SETTINGS = 19272, IDS_VALLEY = 19273, IDS_MIN_PEAK = 19274, IDS_RANGE_ROW = 19638,
    IDS_NOTE_MASS = 19661, IDS_NOTE_TEMPERATURE = 19657, IDS_NOTE_RANGE = 19659, IDS_NOTE = 20300,
    IDS_ENTERED = 3099, IDS_COMPUTED = 3100, IDS_MISSING_REPORTS = 19662,
    IDS_NOT_AVAILABLE = 19656, IDS_VARIABLE_FIRST = 19960, IDS_PASS_FAIL = 19979, IDS_NOT_TESTED = 19980,
    IDS_LOW = 19981, IDS_HIGH = 19982, IDS_PASSED = 19983, IDS_STATED_POROSITY = 20179, IDS_PRESSURE_RANGE = 20238,
    IDS_PARTICLE_RANGE = 20239, IDS_PORE_RANGE = 20240,
  };

  // Opens the summary's options editor beside the report-options editor;
  // the program's editors install it.
  using OptionsEditorOpener = std::function<bool(CPorosimetrySummary& summary, CQdEditor& opener)>;
  static void SetOptionsEditorOpener(OptionsEditorOpener opener);

  CPorosimetrySummary();

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool UsesPrimaryGraphData() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  bool Calculate(CJaxtilPreparedData& data) override { return ComputeResults(data, false); }
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;

  void SetReportLookup(ReportLookup lookup) { lookup_ = std::move(lookup); }
  // Every result of the last run is cleared first, so that a run that
  // stops early never shows values of the one before.
  bool ComputeResults(CJaxtilPreparedData& prepared, bool all);
  bool NeedsFractalDimension() const;
  bool NeedsMayerStowe() const;
  bool NeedsPoreStructure() const;
  bool NeedsSecondPhysicalTable() const;
  void FillResultMap(std::map<std::string, double>& map) const;
  // The value a pass/fail test of this variable code compares.
  double GetTestedValue(uint32_t variable, const CJaxtilPreparedData& prepared) const;
  void AddPhysicalPropertyRows(CJaxtilPreparedData& prepared, CReportOptionsTable& table, bool allRows) const;
  CReportDataItemBase* AddPeakTable(CJaxtilPreparedData& prepared, CReportPageData& page,
                                    CReportDataItemBase* anchor) const;
  void AddPassFailRows(const CJaxtilPreparedData& prepared, CReportOptionsTable& table) const;
  const DPoreShapeExp& GetPoreShapeExpOption() const { return m_PoreShapeExp; }
  const DPermConstant& GetPermConstantOption() const { return m_PermConstant; }

  // Options.
  std::array<CHGSummaryPassFail, 4> m_PassFail;
  bool m_ShowTotalIntrusion = true, m_ShowTotalPoreArea = true, m_ShowMedianDiameters = true,
       m_ShowAverageDiameter = true, m_ShowBulkDensity = true;
  DJaxtilPressure m_BulkDensityPressure;
  bool m_ShowApparentDensity = true;
  DJaxtilPressure m_ApparentDensityPressure;
  bool m_ShowPorosity = true;
  bool m_Reserved1 = false, m_Reserved2 = false;
  CHGSummaryPercentiles m_Percentiles;
  bool m_ShowGraph = false, m_ShowTable1 = false, m_ShowTable2 = false, m_ShowTable3 = false,
       m_ShowPeakTable = false;
  CPoreStructSummary m_PoreStructRows;
  CPhyPropSummary m_PhyPropRows;
  CHgPeakTable m_PeakTable;
  CPorosimetryGraph m_Graph;
  std::array<CHGSummaryPorosimetryTable, 3> m_Tables;
  DPoreShapeExp m_PoreShapeExp;
  DPermConstant m_PermConstant;

  // Results.
  DIntrusionVol m_TotalIntrusion;
  DJaxtilPoreArea m_TotalPoreArea;
  DJaxtilDensity m_BulkDensity, m_ApparentDensity;
  DJaxtilPressure m_BulkDensityPressureUsed, m_ApparentDensityPressureUsed;
  DHGPoreSize m_MedianDiameterByVolume, m_MedianDiameterByArea, m_AverageDiameter;
  DJaxtilPorosity m_Porosity;
  DJaxtilPressure m_PressureRangeLow, m_PressureRangeHigh;
  DHGPoreSize m_PoreRangeLow, m_PoreRangeHigh;
  double m_FractalDimension1 = 0, m_FractalDimension2 = 0;
  DJaxtilPorosity m_MayerStowePorosity;
  DBreakthroughPressRatio m_BreakthroughRatio;
  DLinearCompressibility m_LinearCompressibility;
  DQuadraticCompressibility m_QuadraticCompressibility;
  DJaxtilPressure m_PoreStructPressureLow, m_PoreStructPressureHigh;
  DJaxtilPressure m_ThresholdPressure;
  DHGPoreSize m_ThresholdPoreSize;
  DPermeability m_Permeability;
  DPermConstant m_PermConstantUsed;
  DCondFormationFact m_FormationFactor;
  DTortFactor m_TortuosityFactor;
  DTortuosity m_Tortuosity;
  bool m_ThresholdEntered = false, m_FormationFactorEntered = false;
  // Which secondary results the last run computed: the page shows the
  // not-available text for the others.
  bool m_SecondaryComputed = false;

 private:
  void ResetResults();
  bool AnyPhysicalRow() const;
  bool TestUses(uint32_t low, uint32_t high) const;
  ReportLookup lookup_;
};
