// The records of one sedimentation test: the common part (two date-time
// records and the reduced distribution), the list of up to eight tests,
// the raw density profile, the full-scale and baseline curves and the test
// record that holds them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "particle/ParticleQuantities.h"
#include "particle/ReducedParticleData.h"
#include "reports/framework/ReportDateTime.h"

class CReportGraphCurve;
class CReportGraphData;

class CBaseTestData : public CDataContainer {
 public:
  CBaseTestData() = default;
  CBaseTestData(const CBaseTestData&) = default;
  CBaseTestData& operator=(const CBaseTestData&) = default;

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CReportDateTime& GetStart() { return start_; }
  CReportDateTime& GetEnd() { return end_; }
  CReducedParticleData& GetReduced() { return reduced_; }
  const CReducedParticleData& GetReduced() const { return reduced_; }

 private:
  CReportDateTime start_;
  CReportDateTime end_;
  CReducedParticleData reduced_;
};

// Slots 0-7 are tests 1-8; selector 8 the first test, 9 the last, 10 all.
class CTestDataList : public CDataContainer {
 public:
  using Entry = std::shared_ptr<CBaseTestData>;
  static constexpr size_t kMaxTests = 8;

  void Reset() override { entries_.clear(); }
  bool Write(std::ostream& os) override;

  unsigned GetCount() const { return static_cast<unsigned>(entries_.size()); }
  Entry GetTest(unsigned index) const;
  uint16_t ResolveIndex(uint16_t selector) const;
  bool SetTest(unsigned index, Entry test);
  // Takes slot index out of the list: the later slots move up one.
  bool RemoveSlot(unsigned index);
  unsigned CountPresent() const;
  std::vector<Entry> GetEntries() const { return entries_; }
  // The present tests among the first 8, in order.
  void AssignEntries(const std::vector<Entry>& entries);
  // Moves the dates and the reduced data of test a to position b and
  // empties a; an empty position b gets a copy of test a's record first.
  void CopyTest(unsigned a, unsigned b);

 protected:
  std::vector<Entry> entries_;
};

namespace NPartlib {

class CLiquidProperties;

struct SRawPoint {
  int64_t time = 0;  // hundredths of a second since the test began
  float height = 0;
  float period = 0;
  friend bool operator==(const SRawPoint&, const SRawPoint&) = default;
};

struct SCurvePoint {
  float height = 0;
  float period = 0;
  friend bool operator==(const SCurvePoint&, const SCurvePoint&) = default;
};

// The period shown as an intensity in kilo-counts: 0 below 1e-9.
double PeriodToKiloCounts(double period);
// A curve of intensity over height: heights below 1e-6 at 0.01 (a log axis
// can show them); a period up to 1e-6 is drawn at 0, or with carryLastRate
// at the intensity before it (0 for the first point), as the baseline
// graph draws it.
CReportGraphCurve* AddIntensityCurve(CReportGraphData& graph, const std::vector<SCurvePoint>& points, int xAxis,
                                     int yAxis, const CStr& title, bool carryLastRate = false);

class CRawDensityProfile : public CDataContainer {
 public:
  void Reset() override { points_.clear(); }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  size_t GetCount() const { return points_.size(); }
  const SRawPoint& GetPoint(size_t i) const { return points_[i]; }
  std::vector<SRawPoint>& Points() { return points_; }
  const std::vector<SRawPoint>& Points() const { return points_; }

 private:
  std::vector<SRawPoint> points_;
};

class CFullScale : public CDataContainer {
 public:
  void Reset() override { points_.clear(); }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  size_t GetCount() const { return points_.size(); }
  const SCurvePoint& GetPoint(size_t i) const { return points_[i]; }
  std::vector<SCurvePoint>& Points() { return points_; }
  const std::vector<SCurvePoint>& Points() const { return points_; }

 private:
  std::vector<SCurvePoint> points_;
};

class CBaseline : public CDataContainer {
 public:
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  const SCurvePoint& GetPoint(size_t i) const { return curve_.GetPoint(i); }
  CFullScale& GetCurve() { return curve_; }
  const CFullScale& GetCurve() const { return curve_; }
  CReportDateTime GetDateTime() const { return when_; }
  CReportDateTime& DateTime() { return when_; }
  // The baseline as intensity over height on a graph.
  CReportGraphCurve* AddCurve(CReportGraphData& graph, int xAxis, int yAxis, const CStr& title) const;

 private:
  CFullScale curve_;
  CReportDateTime when_;
};

class CVedezeTestData : public CBaseTestData {
 public:
  CVedezeTestData() = default;
  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DVedezeCellTemperature GetCellTemperature() const { return cellTemperature_; }
  DVedezeLiquidDensity GetLiquidDensity() const { return liquidDensity_; }
  DVedezeViscosity GetViscosity() const { return viscosity_; }
  DVedezeSampleDensity GetSampleDensity() const { return sampleDensity_; }
  void SetCellTemperature(double t) { cellTemperature_.SetValue(t); }
  void SetLiquid(double density, double viscosity);
  // The liquid's density and viscosity at this test's cell temperature;
  // clears the reduced flag.
  void SetLiquidFromProperties(const CLiquidProperties& liquid);
  void SetSampleDensity(const DVedezeSampleDensity& density);
  double GetFullScalePeriod() const { return fullScalePeriod_; }
  void SetFullScalePeriod(double period) { fullScalePeriod_ = period; }
  DVedezeKiloCounts GetFullScaleIntensity() const { return DVedezeKiloCounts(PeriodToKiloCounts(fullScalePeriod_)); }
  CRawDensityProfile& GetRawProfile() { return raw_; }
  const CRawDensityProfile& GetRawProfile() const { return raw_; }
  CFullScale& GetFullScale() { return fullScale_; }
  const CFullScale& GetFullScale() const { return fullScale_; }
  bool IsReduced() const { return reduced_ != 0; }
  void SetReduced(bool reduced) { reduced_ = reduced ? 1 : 0; }

 private:
  DVedezeCellTemperature cellTemperature_;
  uint16_t reduced_ = 0;
  DVedezeSampleDensity sampleDensity_;
  DVedezeLiquidDensity liquidDensity_;
  DVedezeViscosity viscosity_;
  double fullScalePeriod_ = 0;
  CFullScale fullScale_;
  CRawDensityProfile raw_;
};

class CVedezeTestDataList : public CTestDataList {
 public:
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;

  std::shared_ptr<CVedezeTestData> GetVedezeTest(unsigned slot) const;
  // The full scale of a selector; 10 averages the tests point by point,
  // each point over the tests that reach it.
  void GetFullScale(uint16_t selector, CFullScale& out) const;
  // The full scale of a selector as intensity over height; the style is
  // copied from copyFrom when one is given.
  CReportGraphCurve* AddFullScaleCurve(uint16_t selector, CReportGraphData& graph, int xAxis, int yAxis,
                                       const CReportGraphCurve* copyFrom, const CStr& title) const;
  DVedezeCellTemperature GetMeanCellTemperature() const;
  DVedezeKiloCounts GetMeanFullScaleIntensity() const;
  DVedezeLiquidDensity GetMeanLiquidDensity() const;
  DVedezeViscosity GetMeanViscosity() const;
  DVedezeSampleDensity GetMeanSampleDensity() const;
  int64_t GetMeanDurationMinutes() const;

 private:
  std::vector<std::shared_ptr<CVedezeTestData>> Tests() const;
};

}  // namespace NPartlib
