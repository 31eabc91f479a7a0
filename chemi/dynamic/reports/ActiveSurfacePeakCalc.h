// CActiveSurfacePeakCalc: the gas uptake of one experiment and, through the
// sample's metal table, its metal dispersion, metallic surface area and
// crystallite size. Two forms: the pulse form books, for each injection, the
// gas the sample kept out of the dose (peaks compared with a saturated
// reference); the active-surface form sums the calibrated peak volumes of a
// temperature-programmed experiment. BuildUptakePages lays out the page body
// both report types share.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "core/Str.h"

class CActiveSurfaceCalc;
class CChemLibCollectedData;
class CExperiment;
class CReportOptionsTable;

struct SUptakePoint {
  double temperature = 0;  // °C at the peak's maximum
  double volume = 0;       // cm3 STP, the peak's gas
  double uptake = 0;       // cm3 STP/g of that injection
  double cumulative = 0;   // cm3 STP/g
  bool withoutPeak = false;  // an injection that gave no peak: its whole dose taken up
  double injectionVolume = 0;  // cm3, the loop volume of its injection
};

class CActiveSurfacePeakCalc {
 public:
  enum EStatus : int { kValid = 0, kNoPeaks = 1, kNoLoading = 2, kNoMetalAmount = 3, kNotCalibrated = 4 };
  // A first peak at least this much above the last one and no injection
  // before it: the surface gives gas back rather than taking it up.
  static constexpr double kDominantRatio = 1.15;

  // Pulse form.
  CActiveSurfacePeakCalc(CExperiment& experiment, int32_t index, const CChemLibCollectedData* data,
                         std::shared_ptr<const MetalTable> metals, const CStr& gasName, uint16_t referenceChoice,
                         uint16_t saturationPeaks, double sampleMass);
  // Active-surface form.
  CActiveSurfacePeakCalc(CExperiment& experiment, int32_t index, std::shared_ptr<const MetalTable> metals,
                         const CStr& gasName, double sampleMass);
  ~CActiveSurfacePeakCalc();

  // Builds the metal calculation for the experiment's stoichiometry;
  // answers the status (kValid, kNoLoading or kNoMetalAmount).
  int LinkMetals(CExperiment& experiment);

  std::shared_ptr<CActiveSurfaceCalc> GetActiveSurfaceCalc() const { return metalCalc_; }
  double GetTotalUptake() const { return totalUptake_; }
  double GetDispersion() const;
  double GetMetalAreaPerSample() const;
  double GetMetalAreaPerMetal() const;
  double GetCrystalliteSizeFactor6() const;
  double GetCrystalliteSizeFactor5() const;
  double GetPressure() const { return injectionPressure_; }
  double GetLoopTemperature() const { return loopTemperature_; }
  double GetInjectionVolumeStp() const { return injectionVolumeStp_; }
  // The active-gas concentration of the dose, percent.
  double GetActiveGasConcentration() const { return activeGasConcentration_; }
  uint16_t GetSaturationPeakCount() const { return saturationPeaks_; }
  // Its table, or one shared empty table when it has none.
  const MetalTable& GetMetalTable() const;

  // One row an injection (an injection without a peak among them), or one
  // a peak where the injections are not known or the first peak dominates.
  const std::vector<SUptakePoint>& GetPoints() const { return points_; }
  // Whether the rows are the injections' (else the peaks').
  bool HasInjectionRows() const { return injectionRows_; }
  // The rows of the peaks alone, in order.
  std::vector<SUptakePoint> GetPeakPoints() const;
  const SExperimentHeading& GetHeading() const { return heading_; }
  const CStr& GetGasName() const { return gasName_; }
  bool IsPulseForm() const { return pulseForm_; }
  bool IsFirstPeakDominant() const { return firstPeakDominant_; }
  bool UsesCalibration() const { return usesCalibration_; }
  bool IsVolumeReference() const { return volumeReference_; }
  int GetStatus() const { return status_; }
  uint32_t GetInjectionsBeforeFirstPeak() const { return beforeFirst_; }
  uint32_t GetUnmatchedInjections() const { return unmatched_; }
  double GetSampleMass() const { return sampleMass_; }
  double GetReferenceVolume() const { return referenceVolume_; }
  // What the page says of peaks the calibration converted beyond its
  // points; empty when there are none.
  const CStr& GetExtrapolationNote() const { return extrapolationNote_; }
  // What the page says of peaks the calibration cannot be used for (a
  // negative amount by its curve); empty when there are none.
  const CStr& GetNegativeAmountNote() const { return negativeNote_; }

 private:
  void Start(CExperiment& experiment, int32_t index, std::shared_ptr<const MetalTable> metals, const CStr& gasName,
             double sampleMass);

  std::vector<SUptakePoint> points_;
  SExperimentHeading heading_;
  std::shared_ptr<MetalTable> metals_;
  std::shared_ptr<CActiveSurfaceCalc> metalCalc_;
  CStr gasName_;
  CStr extrapolationNote_;
  CStr negativeNote_;
  bool pulseForm_ = false;
  bool firstPeakDominant_ = false;
  bool usesCalibration_ = false;
  bool volumeReference_ = true;
  bool injectionRows_ = false;
  int status_ = kNoPeaks;
  uint32_t beforeFirst_ = 0;
  uint32_t unmatched_ = 0;
  uint16_t saturationPeaks_ = 0;
  double sampleMass_ = 1;
  double injectionPressure_ = 760;
  double loopTemperature_ = 0;
  double injectionVolumeStp_ = 0;
  double activeGasConcentration_ = 0;
  double referenceVolume_ = 0;
  double totalUptake_ = 0;
};

using ActiveSurfaceCalcs = std::vector<std::shared_ptr<CActiveSurfacePeakCalc>>;

// The gas name a calculation uses: the blend's active component, else the
// gas's own name.
CStr UptakeGasName(const GasDescription& gas);

namespace NUptakePage {
enum : unsigned {
  IDS_EXPERIMENT = 21780, IDS_TYPE = 21752, IDS_CALIBRATION = 21751, IDS_FLOW = 21753, IDS_INITIAL = 21754,
  IDS_INVERTED = 21758, IDS_SATURATION_ROW = 21930, IDS_CALIBRATED = 21931, IDS_RESULTS = 21932,
  IDS_POINTS = 21903, IDS_COL_PEAK = 21996, IDS_COL_INJECTION = 21630, IDS_COL_TEMPERATURE = 21924, IDS_COL_UPTAKE = 21925,
  IDS_COL_CUMULATIVE = 21926, IDS_UNMATCHED_MANY = 21927, IDS_UNMATCHED_ONE = 21928, IDS_VOLUME_REFERENCE = 21929,
  IDS_INJECTION = 21912, IDS_TOTAL = 21913, IDS_DISPERSION = 21914, IDS_DISPERSION_FRACTION = 21920,
  IDS_AREA = 21915, IDS_PER_SAMPLE = 21916, IDS_PER_METAL = 21917, IDS_SIZE_6 = 21918, IDS_SIZE_5 = 21919,
  IDS_NOT_CALIBRATED = 21972, IDS_NO_EXPERIMENTS = 22015, IDS_NO_DETECTOR = 22017, IDS_NO_PEAKS = 22018,
  IDS_NO_LOADING = 22022, IDS_DOMINANT = 22874, IDS_DISPERSION_ABOVE_100 = 26000, IDS_NO_STOICHIOMETRY = 3158, IDS_ZERO_CONCENTRATION = 21933,
};
}  // namespace NUptakePage

// The page body of the pulse-chemisorption and active-surface reports after
// `after`; answers the last item placed.
CReportDataItemBase* BuildUptakePages(CReportPageData& page, CReportDataItemBase* after, ActiveSurfaceCalcs calcs,
                                      CNexilReport& report);
// The metal results of a total uptake (cm3 STP/g) as rows.
void AddMetalResultRows(CReportOptionsTable& table, const CActiveSurfaceCalc& calc, double totalUptake);
