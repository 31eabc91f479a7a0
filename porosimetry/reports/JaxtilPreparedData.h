// The reduced form of one porosimetry sample: its intrusion and extrusion
// runs cut to a report's range (end points interpolated), blank-corrected,
// re-zeroed, made specific and corrected for the sample's compressibility,
// then converted to Washburn pore diameters with cumulative, incremental and
// differential volumes and areas, percents, number-of-pores distribution,
// densities and particle sizes, and the sample's summary values. Every
// porosimetry report reads its numbers here. Internal units: psia,
// angstrom, mL (mL/g after Compute), m2/g, g/mL, percent, minutes.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "porosimetry/reports/DynamicTable.h"
#include "porosimetry/reports/ReductionQuantities.h"

class CJaxtilSample;
class CJaxtilReport;
class CJaxtilReportParams;
class CJaxtilAnalysisCond;
class CJaxtilMaterialProp;
class CJaxtilPenetrometerProp;
class CJaxtilCollectedData;
class CPointInterpolator;
class CMaterialCompressibility;
class CJaxtilPreparedData;
class CScriptParameters;
class CTabularDataSet;
class CSampleLog;
class CReportGraphData;
class CReportGraphAxis;

// One prepared point: 27 single floats in this order, nothing else.
struct CPorosityInfo {
  // The columns by the names the graphs, tables and scripts use.
  enum EColumn : unsigned {
    pressure, cumVolume, rawCumVolume, poreDiameter, meanDiameter, incVolume, diffVolume, logDiffVolume,
    cumArea, incArea, cumVolumePercent, incVolumePercent, diffVolumePercent, diffArea, refPercentDelta,
    refVolumeDelta, refAreaDelta, specPercentExcess, specVolumeExcess, specAreaExcess, particlePercent,
    particleSize, apparentDensity, cumPoreNumberPercent, incPoreNumberPercent, filledPorosity,
    elapsedMinutes, kColumnCount, kNoColumn = 27
  };
  float& At(unsigned column) { return values[column]; }
  float At(unsigned column) const { return values[column]; }
  // The value as the decimal number its single float stands for (0.52, not
  // 0.5199999809): what reports, tables and exports show and write.
  double Decimal(unsigned column) const { return Decimal(values[column]); }
  static double Decimal(float v);
  // The value as a quantity of the column's format; a column past the last
  // gives 0 as a pressure.
  TFormattedNumeric<double> GetColumn(unsigned column) const;
  static const CFmtNum& ColumnFormat(unsigned column);

  std::array<float, kColumnCount> values{};
};
static_assert(sizeof(CPorosityInfo) == 108);

// The computed data of the reference and limit samples, kept for
// the program's run: eight files, each read again only when it changed on
// disk, the least recently used one giving way.
class CJaxtilFileCache {
 public:
  static constexpr size_t kSlots = 8;
  static CJaxtilFileCache& Get();
  // The reference-pass data of the file; null when it is missing or does
  // not reduce.
  std::shared_ptr<const CJaxtilPreparedData> Find(const CFileSpec& file);
  size_t GetLoadCount() const { return loads_; }
  void Clear();

 private:
  struct SSlot {
    CStr path;
    int64_t mtime = 0, size = 0;
    uint64_t used = 0;
    std::shared_ptr<const CJaxtilPreparedData> data;
  };
  std::vector<SSlot> slots_;
  uint64_t clock_ = 0;
  size_t loads_ = 0;
};

// The point table: a default record (all zero) and the records; stored as
// a u16 count, the default record and the records, 108 bytes each: a
// point's 27 little-endian single floats in column order.
bool ReadTableRow(std::istream& is, CPorosityInfo& r);
void WriteTableRow(std::ostream& os, const CPorosityInfo& r);

using CPorosityInfoTable = TDynamicTable<CPorosityInfo, 0>;

// The packed-bed geometry that turns a pressure into the diameter of the
// particles whose voids fill at it (and back).
class CPackedBedGeometry {
 public:
  enum EState : int { kNotSetUp = 0, kZeroDensity = 1, kBulkNotBelowSkeletal = 2, kValid = 3 };
  void SetUp(double contactAngle, double surfaceTension, double bulkDensity, double skeletalDensity);
  bool IsValid() const { return m_state == kValid; }
  double UnfilledVoidFraction(double v) const { return 1.0 - v / m_voidVolume; }
  // Micrometres for psia, and psia for micrometres.
  double ParticleSizeAt(double p) const;

  int m_state = kNotSetUp;
  double m_contactAngle = 0, m_surfaceTension = 0, m_voidVolume = 0, m_porosity = 0, m_factor = 0;
  // The bed porosity as the densities give it, before the clamp into the
  // packings' range; the report says so when the two differ.
  double m_bedPorosity = 0;
  static constexpr double kLowestPorosity = 0.2595, kHighestPorosity = 0.4763;
};

// (1 - bulk / skeletal) x 100; 0 for a skeletal density of 0.
double PorosityPercent(double bulk, double skeletal);

class CJaxtilPreparedData {
 public:
  static constexpr unsigned kMaxSegments = 100;
  enum EState : uint16_t { kFailed = 1, kPrepared = 2, kComputed = 4 };
  enum : uint16_t { kStatusNoPoints = 17 };
  // Message texts of the status word; the no-data text is the family's own.
  enum : unsigned { IDS_NO_DATA = 19651, IDS_NO_TABLE_POINTS = 19652, IDS_RESAMPLE_1 = 19658, IDS_RESAMPLE_2 = 19660,
                    IDS_RUNS_DROPPED = 19653 };

  // Not owning the sample; rangeSource null: the full default range.
  CJaxtilPreparedData(CJaxtilSample* sample, const CJaxtilReport* rangeSource);
  // Loads and owns the sample of the file; a file that does not read gives
  // a failed object that never touches the sample's records.
  CJaxtilPreparedData(const CFileSpec& file, const CJaxtilReport* rangeSource);
  // The source's data at the values of the list in use (pressures, pore
  // diameters or cumulative-volume percents): pressure, volume, area and
  // time interpolated, every other column left to Compute. The status word
  // tells how the list met the data.
  CJaxtilPreparedData(const CJaxtilPreparedData& source, const CTabularDataSet& list);
  ~CJaxtilPreparedData();
  CJaxtilPreparedData(const CJaxtilPreparedData&) = delete;
  CJaxtilPreparedData& operator=(const CJaxtilPreparedData&) = delete;

  // The material-compressibility report of the sample's list, whose fit
  // gives the sample-compressibility correction when the report parameters
  // take it from there; without one there is no such correction.
  void SetCompressibilityReport(const CMaterialCompressibility* report) { m_compressibilityReport = report; }
  // The reduction; true once computed. referencePass leaves out the
  // threshold pressure and the filled porosity.
  bool Compute(bool referencePass);

  uint16_t GetStatus() const { return m_status; }
  unsigned GetState() const { return m_status & 15u; }
  CStr GetStatusText() const;
  // Runs past the hundredth are not reduced: how many were left out.
  unsigned GetDroppedRunCount() const { return m_droppedRuns; }

  uint16_t GetSegmentCount() const { return m_segmentCount; }
  uint16_t GetPointCount(unsigned segment) const;
  uint16_t GetTableSize() const { return static_cast<uint16_t>(m_points.GetCount()); }
  const CPorosityInfo& GetTableRecord(size_t i) const { return m_points.GetAt(i); }
  const CPorosityInfo& GetPoint(unsigned segment, unsigned index) const;
  TFormattedNumeric<double> GetValue(unsigned segment, unsigned index, unsigned column) const;
  bool IsInfinite(unsigned segment, unsigned index, unsigned column) const;
  bool IsColumnAvailable(unsigned column) const;
  bool InterpolateColumn(unsigned segment, unsigned xColumn, unsigned yColumn, double x, double& y) const;
  // The segment's (x, y) values as the graphs draw them: an extrusion run
  // starts from the intrusion's last point, and its increments are shown
  // with their sign turned.
  // asDecimals: each value as the decimal its float stands for, for what
  // is drawn and exported; the computations take the floats as they are.
  void GetCurve(std::vector<double>& x, unsigned xColumn, std::vector<double>& y, unsigned yColumn,
                unsigned segment, bool asDecimals = false) const;

  double GetBulkVolume() const;
  DJaxtilDensity GetApparentDensityAt(double pressure) const;
  DJaxtilPorosity GetPorosity() const;
  bool IsMercuryMassNegative() const;
  // Bulk and skeletal density (the material's entered ones when it says
  // so, else the measured) and the porosity they give; false unless both
  // are positive and bulk is below skeletal.
  bool GetPorosityForGeometry(DJaxtilPorosity& porosity, double& bulk, double& skeletal) const;
  // The porosity of the measured densities is not strictly inside 0..100.
  bool IsPorosityOutOfRange() const;
  std::pair<double, double> GetMedianVolumePoint() const { return {m_medianVolumePressure, m_medianVolume}; }
  std::pair<double, double> GetMedianAreaPoint() const { return {m_medianAreaPressure, m_medianArea}; }
  bool IsFirstPressureZero() const;
  bool IsDegenerate() const;
  bool IsRangeValid() const { return m_particleRangeValid || m_rangeKind != 2; }
  std::pair<DJaxtilPressure, DJaxtilPressure> GetPressureRange() const {
    return {DJaxtilPressure(m_pressureLow), DJaxtilPressure(m_pressureHigh)};
  }
  std::pair<DHGPoreSize, DHGPoreSize> GetPoreSizeRange() const;
  bool GetThresholdPressure(double& p) const;
  double PressureToDiameter(bool intrusion, double pressure) const;
  // The pressures at which a packed bed of particles d1 and d2 (angstrom)
  // fills; false when the material gives no valid bed.
  bool ParticleSizeRangeToPressure(bool advancing, double d1, double d2, double out[2]) const;

  CJaxtilSample* GetSample() const { return m_sample; }
  // The sample was loaded from the file for this object (no document).
  bool OwnsSample() const { return m_ownsSample; }
  // The file the data came from (the sample's own, when it has one).
  const CFileSpec& GetFileSpec() const { return m_fileSpec; }
  // The log of the reported sample; null without a sample or a log.
  std::shared_ptr<CSampleLog> GetSampleLog() const;
  const CJaxtilReportParams* GetDataOptions() const;
  const CJaxtilMaterialProp* GetMaterialProp() const;
  const CJaxtilPenetrometerProp* GetPenetrometerProp() const;
  const CJaxtilAnalysisCond* GetAnalysisConditions() const;
  const CStr& GetDescription() const { return m_description; }
  double GetSampleMass() const { return m_sampleMass; }
  double GetMercuryDensity() const { return m_mercuryDensity; }
  double GetAssemblyMass() const { return m_assemblyMass; }
  // The index of the segment's first point in the point table.
  uint32_t GetSegmentStart(unsigned segment) const { return segment < kMaxSegments ? m_segmentStart[segment] : 0; }
  // What a user script receives: the description, the three masses and the
  // table's pressure, diameter and volume columns with the run starts (as
  // whole numbers in a list of floats, the only list the parameters carry).
  void FillScriptParams(CScriptParameters& dict) const;

  // The x-axis kinds of the graphs: 0 pressure, 1 pore size, 2 particle size.
  static CStr GetAxisKindTitle(unsigned kind);
  static unsigned AxisKindToColumn(unsigned kind);
  static unsigned NormalizeAxisKind(unsigned kind);
  // A column's title; the intrusion word names the run kind where it has one.
  static CStr GetColumnTitle(unsigned column, bool intrusionWord);
  static void SetAxisTitle(CReportGraphAxis& axis, unsigned column, bool intrusionWord);
  // Axis 1 over the x kind, axis 2 over the y column and, for a y2 column
  // below 27, axis 3 over it; a particle-percent axis follows the
  // "Cumulative" choice (percent filled or unfilled).
  static void BuildGraphAxes(CReportGraphData& graph, unsigned xKind, unsigned yColumn, unsigned y2Column);
  // The titles, x format and direction of axes made by BuildGraphAxes,
  // their scales left as they are.
  static void UpdateGraphAxes(CReportGraphData& graph, unsigned xKind, unsigned yColumn, unsigned y2Column);

  // Summary values.
  double m_firstPressure = 0, m_finalPressure = 0, m_totalIntrusion = 0, m_totalPoreArea = 0;
  double m_medianVolume = 0, m_medianVolumePressure = 0, m_medianVolumeDiameter = 0;
  double m_medianArea = 0, m_medianAreaPressure = 0, m_medianAreaDiameter = 0;
  double m_averageDiameter = 0, m_bulkDensity = 0, m_apparentDensity = 0, m_percentStemUsed = 0;
  double m_mercuryDensity = 0;
  double m_pressureLow = 0.1, m_pressureHigh = 61000;
  bool m_particleSizesValid = false, m_particleRangeValid = false;
  bool m_referenceValid = false, m_specValid = false;
  double m_msPorosity = 0, m_msFactorIntrusion = 0, m_msFactorExtrusion = 0;
  // The bed porosity of the densities before the clamp (not stored).
  double m_msBedPorosity = 0;
  double m_thresholdPressure = 0;
  double m_washburnIntrusion = 0, m_washburnExtrusion = 0;
  double m_volumeOffset = 0;
  double m_compLinear = 0, m_compQuadratic = 0;
  bool m_firstPointInserted = false;
  bool m_blankScaledByMass = false;
  uint16_t m_rangeKind = 0;
  double m_particleLow = 10, m_particleHigh = 50000000;
  uint16_t m_firstHighPressureIndex = 0;

 private:
  void Init(const CJaxtilReport* rangeSource);
  uint16_t ResampleFrom(const CJaxtilPreparedData& source, const CTabularDataSet& list);
  void ResetResults();
  void Prepare(const CJaxtilReport* rangeSource);
  uint16_t BuildSegments(const CJaxtilCollectedData& data, double low, double high);
  std::pair<double, double> InterpolateAtPressure(uint16_t a, const CJaxtilCollectedData& data, double x) const;
  void BuildBlankCurves();
  void CorrectSegment(unsigned segment, uint16_t mode, bool keep);
  void ApplySampleCompressibility();
  void ComputeSegmentSizes(unsigned segment, bool firstPass);
  void ComputeSegmentPercents(unsigned segment);
  void ComputeDerivatives(unsigned segment);
  void ComputeSmoothedDerivatives(unsigned segment);
  void ComputeSummaryValues();
  void ComputeThresholdPressure();
  void ComputeFilledPorosity(unsigned segment);
  void CompareWithReferences();
  void CompareSegmentWithReference(unsigned segment, const CJaxtilPreparedData* reference);
  void CompareSegmentWithSpecification(unsigned segment, const CJaxtilPreparedData* upper,
                                       const CJaxtilPreparedData* lower);
  bool ComputeParticleSizes();
  double MercuryMass() const;
  double TotalIntrusion() const;

  int32_t m_origin = 0;
  uint16_t m_status = 0;
  bool m_ownsSample = false;
  CJaxtilSample* m_sample = nullptr;
  CFileSpec m_fileSpec;
  double m_assemblyMass = 0, m_sampleMass = 0;
  CStr m_description;
  CPorosityInfoTable m_points;
  uint16_t m_segmentCount = 0;
  std::array<uint32_t, kMaxSegments> m_segmentStart{}, m_segmentSize{};
  unsigned m_droppedRuns = 0;
  std::unique_ptr<CPointInterpolator> m_blankIntrusion, m_blankExtrusion;
  const CMaterialCompressibility* m_compressibilityReport = nullptr;
};
