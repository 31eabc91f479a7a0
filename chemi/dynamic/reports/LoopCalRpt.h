// CLoopCalRpt: the volume of the dosing loop of a flow-chemisorption
// instrument from its loop-calibration experiments (type 8): peaks of known
// calibration injections against peaks of loop injections give the loop
// volume at standard conditions and at the loop's own temperature and
// pressure. Every later pulse result depends on this volume.
//
// Two ways to tell the peaks apart:
// - peak analysis (documents with that option): three calibration peaks,
//   then three loop peaks, in order;
// - injection matching: each recorded injection owns the first peak that
//   starts before its window closes (the next injection's status event);
//   its recorded kind (1 calibration, anything else loop) says which group
//   the peak belongs to.
//
// Body (version 3): the report base only. A version 2 body carries one more
// f64 (a volume nobody reads any more), read and dropped.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/reports/NexilReport.h"

class CGasCompressibilityTable;
class CChemLibCollectedData;

struct SLoopCalPeak {
  uint16_t number = 0;
  double start = 0, end = 0;  // minutes
  double area = 0;            // absolute
};

// What the calculation reads of one experiment.
struct SLoopCalInput {
  struct SPeak {
    double start = 0, end = 0, area = 0;  // area signed
  };
  bool peakAnalysis = false;
  double ambientPressure = 760;  // mmHg
  double ambientTemperature = 0;  // K
  double loopTemperature = 0;     // K
  std::vector<SPeak> peaks;
  // Injection matching: per injection its kind, volume and pressure (the
  // ambient pressure where none was recorded); the status events.
  std::vector<uint32_t> kinds;
  std::vector<double> volumes;
  std::vector<double> pressures;
  std::vector<SStatusEvent> events;
  CGasCompressibilityTable* compressibility = nullptr;

  static SLoopCalInput FromExperiment(CExperiment& experiment, const CChemLibCollectedData* data);
};

class CLoopCalCalc {
 public:
  static constexpr double kZeroKelvin = 1.1920928955078125e-7;

  CLoopCalCalc(CExperiment& experiment, int32_t index, const CChemLibCollectedData* data);
  CLoopCalCalc(const SLoopCalInput& input, const SExperimentHeading& heading);

  bool IsPeakAnalysisMode() const { return peakAnalysis_; }
  const SExperimentHeading& GetHeading() const { return heading_; }
  const std::vector<SLoopCalPeak>& GetCalRows() const { return calRows_; }
  const std::vector<SLoopCalPeak>& GetLoopRows() const { return loopRows_; }
  double GetAmbientPressure() const { return ambientPressure_; }
  double GetAmbientTemperature() const;  // °C
  bool HasAmbientTemperature() const;
  double GetLoopTemperature() const;  // °C
  double GetLoopPressure() const { return loopPressure_; }
  double GetCalAreaMean() const { return calAreaMean_; }
  double GetLoopAreaMean() const { return loopAreaMean_; }
  double GetInjectionVolume() const { return injectionVolume_; }
  uint16_t GetCalCount() const { return calCount_; }
  uint16_t GetLoopCount() const { return loopCount_; }
  // Both groups have peaks and no divisor of the loop volume vanishes.
  bool HasVolumes() const;
  // Peak analysis: Vinj·(Aloop/Acal)·(Tloop/Tamb)·(Pamb/Ploop), 0 while a
  // divisor vanishes.
  double GetLoopVolume() const;
  double GetLoopVolumeStp() const;
  double GetCalInjectionVolumeStp() const;
  // Injection matching.
  double GetMeanLoopVolumeStp() const { return meanLoopVolumeStp_; }
  double GetMatchedLoopVolume() const { return loopVolume_; }
  const std::vector<double>& GetCalInjectionVolumes() const { return calVolumes_; }
  const std::vector<double>& GetCalInjectionVolumesStp() const { return calVolumesStp_; }

 private:
  void ComputePeakAnalysis(const SLoopCalInput& in);
  void ComputeMatching(const SLoopCalInput& in);

  bool peakAnalysis_ = false;
  SExperimentHeading heading_;
  std::vector<SLoopCalPeak> calRows_, loopRows_;
  double ambientPressure_ = 0, ambientTemperature_ = 0, loopPressure_ = 0, loopTemperature_ = 0;
  double calAreaMean_ = 0, loopAreaMean_ = 0, injectionVolume_ = 0;
  uint16_t calCount_ = 0, loopCount_ = 0;
  double meanLoopVolumeStp_ = 0, loopVolume_ = 0;
  std::vector<double> calVolumesStp_, calVolumes_;
};

class CLoopCalRpt : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 916 };
  enum : uint16_t { kListId = 2006, kExperimentType = 8 };
  enum : uint32_t { kOptionsDialog = 21028 };
  enum : unsigned {
    IDS_NAME = 21980, IDS_NO_EXPERIMENTS = 21981, IDS_HEADING = 21983, IDS_CAL_TABLE = 21986, IDS_LOOP_TABLE = 21987,
    IDS_AMBIENT_T = 21988, IDS_AMBIENT_P = 21989, IDS_INJECTION_VOLUME = 21990, IDS_INJECTION_STP = 21991,
    IDS_CAL_MEAN = 21992, IDS_LOOP_MEAN = 21993, IDS_LOOP_STP_AT = 21994, IDS_LOOP_T = 21995, IDS_COL_PEAK = 21996,
    IDS_COL_START = 21997, IDS_COL_END = 21998, IDS_COL_AREA = 22000, IDS_NO_AMBIENT_T = 22001,
    IDS_NO_AREAS = 22002, IDS_PEAK_COUNT = 22003, IDS_PEAK_NOTE = 22004, IDS_NO_PEAKS_NOTE = 22005,
    IDS_MATCHED_STP_AT = 22006, IDS_MATCHED_VOLUME = 22007, IDS_LOOP_VOLUME = 22008, IDS_NO_CALCS = 21982,
    IDS_NO_PEAKS = 22017, IDS_TYPE_ROW = 21752,
  };

  CLoopCalRpt(const CFileSpec& file, EHrxState state);
  explicit CLoopCalRpt(CCoordSubset* owner);
  ~CLoopCalRpt() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CLoopCalRpt"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  bool PrepareCalcs(CFlowChemSample& sample) override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;

  std::vector<std::shared_ptr<CLoopCalCalc>> GetCalcs() const { return calcs_; }

 private:
  std::vector<std::shared_ptr<CLoopCalCalc>> calcs_;
};
