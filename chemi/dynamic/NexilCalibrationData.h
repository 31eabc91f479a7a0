// CNexilCalibrationData: one calibration of the thermal-conductivity
// detector — a polynomial of degree 0 to 5 that turns a detector signal (or
// a peak area) into a gas quantity, with the conditions it was measured
// under (three gases, the flow rate) and the flags that say how it applies.
// Experiments, calibration files and calibration folders each hold copies.
//
// Stored body (version 8): u16 peak-area flag; name and title (CStr
// records); u16 degree; u16 through-origin flag; six f64 coefficients; f64
// flow rate; u16 calibration type; three gas descriptions; u16
// mass-spectrometer flag; u16 inversion flag; f64 inverted-mode scale.
// Older versions lack fields from the end (see Read); versions 1 to 3 keep
// name and title in narrow blocks of 9 and 51 bytes.
//
// The signal offset found by SolveSignalOffset is a cache of the
// concentration-mode conversion: never stored, never copied.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"

// What a series conversion needs of the experiment it converts: the active
// gas percentages of its carrier and loop gases, whether the loop flow
// joins the detector stream, its invert flag and baseline, and the
// reference signal and target percentage at 0 minutes.
struct SCalibrationSeriesContext {
  double carrierPercent = 0;
  double loopPercent = 0;
  bool usesLoopFlow = false;
  bool invertSignal = false;
  double baseline = 0;
  double referenceSignal = 0;
  double targetPercent = 0;
};

class CNexilCalibrationData : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 8;
  static constexpr int kMaxDegree = 5;
  static constexpr int kNarrowNameBytes = 9;
  static constexpr int kNarrowTitleBytes = 51;
  enum : unsigned { IDS_DEFAULT_TITLE = 21650, IDS_PLAIN_TITLE = 21684, IDS_OFFSET_NOT_SOLVED = 22880 };

  CNexilCalibrationData();
  CNexilCalibrationData(const CNexilCalibrationData& o);
  CNexilCalibrationData& operator=(const CNexilCalibrationData& o);
  ~CNexilCalibrationData() override = default;
  // Copies the stored members; the target keeps its own signal offset.
  void Assign(const CNexilCalibrationData& o);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  // A refused version leaves the defaults too, not what was there before.
  bool Load(std::istream& is) override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Members.
  uint16_t GetPeakAreaFlag() const { return peakArea_; }
  void SetPeakAreaFlag(uint16_t f) { peakArea_ = f; }
  bool IsPeakArea() const { return peakArea_ != 0; }
  const CStr& GetName() const { return name_; }
  void SetName(const CStr& n) { name_ = n; }
  const CStr& GetTitle() const { return title_; }
  void SetTitle(const CStr& t) { title_ = t; }
  uint16_t GetDegree() const { return degree_; }
  // Degrees past the six coefficients are held at 5.
  void SetDegree(uint16_t d) { degree_ = d > kMaxDegree ? kMaxDegree : d; }
  uint16_t GetThroughOrigin() const { return throughOrigin_; }
  void SetThroughOrigin(uint16_t f) { throughOrigin_ = f; }
  double GetCoefficient(int k) const { return k >= 0 && k <= kMaxDegree ? coeff_[k] : 0.0; }
  void SetCoefficient(int k, double c) {
    if (k >= 0 && k <= kMaxDegree) coeff_[k] = c;
  }
  const std::array<double, 6>& GetCoefficients() const { return coeff_; }
  double GetFlowRate() const { return flowRate_; }
  void SetFlowRate(double f) { flowRate_ = f; }
  uint16_t GetCalibrationType() const { return calType_; }
  void SetCalibrationType(uint16_t t) { calType_ = t; }
  const GasDescription& GetGasDescription1() const { return gas1_; }
  const GasDescription& GetGasDescription2() const { return gas2_; }
  const GasDescription& GetGasDescription3() const { return gas3_; }
  GasDescription& GetGasDescription1() { return gas1_; }
  GasDescription& GetGasDescription2() { return gas2_; }
  GasDescription& GetGasDescription3() { return gas3_; }
  void SetGasDescription1(const GasDescription& g) { gas1_ = g; }
  void SetGasDescription2(const GasDescription& g) { gas2_ = g; }
  void SetGasDescription3(const GasDescription& g) { gas3_ = g; }
  bool GetMassSpecFlag() const { return massSpec_ != 0; }
  void SetMassSpecFlag(bool on) { massSpec_ = on ? 1 : 0; }
  // Inverted mode: the polynomial of the signal above the baseline, times
  // the scale (given as a percentage, kept as a fraction).
  void SetInverted(double percent) {
    inverted_ = 1;
    scale_ = percent * 0.01;
  }
  void ClearInverted() { inverted_ = 0; }
  bool IsInverted() const { return inverted_ != 0; }
  double GetInvertedScale() const { return scale_; }
  bool IsPlainInverted() const;
  CStr GetDisplayName() const;

  // Conversions.
  double EvaluatePolynomial(double x) const;
  double ConvertSignal(double signal, bool negate, double baseline, bool useOffset) const;
  double ConvertToActiveGasFlow(double signal, double flow1, double flow2, double concentration1,
                                double concentration2, bool useSecondFlow, bool negate, double baseline);
  std::vector<double> ConvertSeries(bool rawOnly, const SCalibrationSeriesContext& experiment,
                                    const std::vector<double>& signals, const std::vector<double>& flows1,
                                    const std::vector<double>& flows2);
  void SolveSignalOffset(double referenceSignal, double targetPercent);
  void ClearSignalOffset() {
    offset_ = 0;
    offsetSolved_ = false;
  }
  bool IsSignalOffsetSolved() const { return offsetSolved_; }
  double GetSignalOffset() const { return offset_; }

  // Records older than version 6 carry no mass-spectrometer flag: it is
  // derived from the calibration file's source samples. isMassSpecSample
  // answers whether a sample file holds a mass-spectrometer experiment; the
  // flag is set at the first existing file for which it says so.
  template <class IsMassSpecSample>
  void DeriveMassSpecFlag(const std::vector<CFileSpec>& sourceFiles, IsMassSpecSample isMassSpecSample) {
    if (GetStoredVersion() >= 6 || GetStoredVersion() == 0) return;
    massSpec_ = 0;
    for (const CFileSpec& f : sourceFiles) {
      if (massSpec_) break;
      if (f.FileExists() && isMassSpecSample(f)) massSpec_ = 1;
    }
  }

  static void RegisterMeta();

 private:
  void SolveFromStep2(double referenceSignal, double targetPercent);
  double Polynomial(double x) const;

  double offset_ = 0;
  bool offsetSolved_ = false;
  uint16_t peakArea_ = 0;
  CStr name_;
  CStr title_;
  uint16_t degree_ = 1;
  uint16_t throughOrigin_ = 0;
  std::array<double, 6> coeff_{};
  double flowRate_ = -1.0;
  uint16_t calType_ = 2;
  GasDescription gas1_, gas2_, gas3_;
  uint16_t massSpec_ = 0;
  uint16_t inverted_ = 0;
  double scale_ = 0;
};
