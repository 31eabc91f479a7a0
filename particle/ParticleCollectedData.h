// What a particle-sizing sample measured and how it is presented: the tests,
// the merge curve, the report settings of the measured data, and for the
// sedimentation sizer the sample material and liquid in force during the
// analysis and the two baselines with their periods.
//
// When another holder may write all of the collected data and this one is
// refused, this holder writes the file's measured data back with its own
// three report settings (report setting A, basis, table form): the measured
// data belong to the holder that writes all of them, while the report
// settings are what an editor of this holder changes and would otherwise
// lose. The same three settings survive a reload on another holder's write.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "documents/CollectedDataBase.h"
#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleQuantities.h"
#include "particle/SampleProperties.h"
#include "particle/TestData.h"

class CCumulativeTextImport;

inline constexpr EFMDataID SUBSET_VEDEZE_COLLECTED_DATA = SUBSET_PSIZE_COLLECTED_DATA;

// The merge curve: a cumulative table that can be merged into every test.
class CMergeData : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 1;
  CMergeData() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // At least two rows whose first and last values differ.
  bool HasData() const;
  // A valid import replaces the table (kind 3 number, 2 area, else mass).
  void LoadImport(const CCumulativeTextImport& import);
  CCumulativeVsSize& GetTable() { return table_; }
  const CCumulativeVsSize& GetTable() const { return table_; }

  uint16_t TableForm = 0;
  uint16_t MergeOption = 1;

 private:
  CCumulativeVsSize table_{3};
};

// A typed-in or imported distribution in place of measured tests.
class CEnteredData : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 1;
  explicit CEnteredData(CCoordSubset* sample);
  CEnteredData();
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  EFMDataID GetTypeId() const override { return SUBSET_PARTICLE_ENTERED_DATA; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // At least two rows whose first and last values print differently.
  bool HasData() const;
  void LoadImport(const CCumulativeTextImport& import);
  void SetDefaultTable() { table_.SetDefault(); }
  CCumulativeVsSize& GetTable() { return table_; }
  const CCumulativeVsSize& GetTable() const { return table_; }

  uint16_t TableForm = 0;

 private:
  CCumulativeVsSize table_{3};
};

class CParticleCollectedData : public CollectedDataBase {
 public:
  static constexpr uint8_t kVersion = 6;

  CParticleCollectedData(CCoordSubset* sample, std::unique_ptr<CTestDataList> tests);
  explicit CParticleCollectedData(std::unique_ptr<CTestDataList> tests);
  ~CParticleCollectedData() override;

  // The report text and origin, the merge table and one table per test;
  // nothing when there is neither a test nor a merge table.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  EFMDataID GetTypeId() const override { return SUBSET_PARTICLE_COLLECTED_DATA; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int WriteOwnPart(CSubsetFile* file) override;
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;

  CTestDataList& GetTestDataList() { return *tests_; }
  const CTestDataList& GetTestDataList() const { return *tests_; }
  CMergeData& GetMergeData() { return merge_; }
  const CMergeData& GetMergeData() const { return merge_; }
  uint16_t GetReportBasis() const { return reportBasis_; }
  void SetReportBasis(uint16_t basis) { reportBasis_ = basis; }
  uint16_t GetReportSettingA() const { return reportSettingA_; }
  void SetReportSettingA(uint16_t v) { reportSettingA_ = v; }
  uint16_t GetTableForm() const { return tableForm_; }
  void SetTableForm(uint16_t v) { tableForm_ = v; }
  DCumulativeValue GetFraction() const { return fraction_; }
  void SetFraction(double x) { fraction_.SetValue(x); }
  bool IsMergeEnabled() const { return mergeFlag_ != 0; }
  void SetMergeEnabled(bool on) { mergeFlag_ = on ? 1 : 0; }
  // Bound by the merge fields of the editors.
  uint16_t& MergeFlagRef() { return mergeFlag_; }
  DCumulativeValue& FractionRef() { return fraction_; }
  const CStr& GetReportText() const { return reportText_; }
  void SetReportText(const CStr& text) { reportText_ = text; }
  const CStr& GetParticleExtraText() const { return particleExtraText_; }

  // Empties slot n and moves every later test one slot down; false when
  // there is no slot n.
  bool RemoveTest(unsigned n);

 protected:
  // A record of the same kind, in memory only, to read the file's copy into.
  virtual std::unique_ptr<CParticleCollectedData> MakeDetached() const;
  bool CopyBodyFrom(CParticleCollectedData& other);

 private:
  struct SSettings {
    uint16_t a, basis, form;
  };
  SSettings KeepSettings() const { return {reportSettingA_, reportBasis_, tableForm_}; }
  void PutBack(const SSettings& s);

  std::unique_ptr<CTestDataList> tests_;
  CMergeData merge_;
  uint16_t reportSettingA_ = 0;
  uint16_t reportBasis_ = 3;
  uint16_t tableForm_ = 0;
  uint16_t mergeFlag_ = 0;
  DCumulativeValue fraction_;
  CStr particleExtraText_;
  CStr reportText_;
};

namespace NPartlib {

class CVedezeCollectedData : public CParticleCollectedData {
 public:
  explicit CVedezeCollectedData(CCoordSubset* sample);
  // In memory only.
  CVedezeCollectedData();
  ~CVedezeCollectedData() override;

  // The material, liquid and baseline, a row per test, then the tables above.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  EFMDataID GetTypeId() const override { return SUBSET_VEDEZE_COLLECTED_DATA; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CVedezeTestDataList& GetVedezeTests() { return static_cast<CVedezeTestDataList&>(GetTestDataList()); }
  const CVedezeTestDataList& GetVedezeTests() const {
    return static_cast<const CVedezeTestDataList&>(GetTestDataList());
  }
  CSampleProperties& GetSampleProperties() { return sample_; }
  const CSampleProperties& GetSampleProperties() const { return sample_; }
  CLiquidProperties& GetLiquidProperties() { return *liquid_; }
  const CLiquidProperties& GetLiquidProperties() const { return *liquid_; }

  CBaseline& GetAnalysisBaseline() { return analysisBaseline_; }
  CBaseline& GetSelectedBaseline() { return selectedBaseline_; }
  const CBaseline& GetActiveBaseline() const { return useSelected_ ? selectedBaseline_ : analysisBaseline_; }
  // The reducer keeps this address while it runs.
  const double* GetActiveBaselinePeriod() const { return useSelected_ ? &selectedPeriod_ : &analysisPeriod_; }
  double GetAnalysisBaselinePeriod() const { return analysisPeriod_; }
  void SetAnalysisBaselinePeriod(double period) { analysisPeriod_ = period; }
  DVedezeKiloCounts GetActiveBaselineIntensity() const;
  DVedezeKiloCounts GetSelectedBaselineIntensity() const;
  void SetSelectedBaseline(const CBaseline& baseline, double period);

  // The series of the user-defined report, one vector per slot of the test
  // list (empty for an empty slot): the raw readings of each test with their
  // mass fraction and settling diameter, and each test's reduced cumulative
  // curve as sizes falling from the last class that still changes, with the
  // fraction finer.
  using Series = std::vector<std::vector<double>>;
  void BuildRawSeries(const CSampleProperties& sample, const CLiquidProperties& liquid, Series& heights, Series& times,
                      Series& periods, Series& masses, Series& sizes) const;
  void BuildSmoothedSeries(const CSampleProperties& sample, const CLiquidProperties& liquid, Series& sizes,
                           Series& cumulatives) const;

  bool UsesSelectedBaseline() const { return useSelected_ != 0; }
  // A change clears every test's reduced flag, so each is reduced again.
  void SetUseSelectedBaseline(bool on);
  bool UsesMeanBaseFullScale() const { return meanBaseFullScale_ != 0; }
  void SetMeanBaseFullScale(bool on) { meanBaseFullScale_ = on ? 1 : 0; }
  bool IsMtrlPropUpdateLocked() const { return mtrlPropLock_ != 0; }
  bool HasAnalysisTypeNote() const { return analysisTypeNote_ != 0; }

  // Over the tests, the liquid at each test's cell temperature; the
  // quantity's default without tests.
  DVedezeLiquidDensity GetMeanLiquidDensity() const;
  DVedezeViscosity GetMeanViscosity() const;

 protected:
  std::unique_ptr<CParticleCollectedData> MakeDetached() const override;

 private:
  CSampleProperties sample_;
  std::unique_ptr<CLiquidProperties> liquid_;
  uint16_t useSelected_ = 0;
  CBaseline analysisBaseline_;
  double analysisPeriod_ = 0;
  CBaseline selectedBaseline_;
  double selectedPeriod_ = 0;
  uint16_t mtrlPropLock_ = 0;
  uint16_t meanBaseFullScale_ = 1;
  uint16_t analysisTypeNote_ = 1;
};

}  // namespace NPartlib
