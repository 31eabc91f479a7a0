// The summary report of a particle-sizing sample: per ticked basis and
// scale a statistics table, the sizes at chosen cumulative fractions and
// the fractions at chosen sizes, with a note on a statistic that was asked
// for but cannot be shown. The sedimentation summary puts the analysis
// conditions, the comparison files and the results in front of it.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>

#include "particle/ParticleQuantities.h"
#include "particle/ParticleReport.h"
#include "particle/ParticleReportDesc.h"
#include "particle/PeakColumnTable.h"
#include "particle/StatVariableTable.h"

namespace NPartlib {

class CPartReportOpt;

}  // namespace NPartlib
class CQdEditor;
class CReportOptionsTable;

namespace NBaseSummaryDesc {
// The scale a summary's statistics are chosen on.
enum ESumStatType : int { kArithmetic = 0, kGeometric = 1, kHarmonic = 2 };
}  // namespace NBaseSummaryDesc

namespace NPartlib {

// Ten sizes or ten cumulative fractions with their check flags, and
// whether the table is wanted.
template <class Q>
class TSummaryEntries : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr unsigned kCount = 10;
  TSummaryEntries() { Reset(); }
  // A new or reset record uses none of its entries.
  void Reset() override {
    Enabled = 0;
    Values.fill(Q());
    Checked.fill(0);
  }
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsOn() const;
  // The check boxes firstId.. of an interactive editor captioned after the
  // first entries (percentiles "D50", sizes with their unit).
  void SetInteractiveLabels(CQdEditor& editor, int firstId, unsigned count) const;

  uint16_t Enabled = 0;
  std::array<Q, kCount> Values;
  std::array<uint16_t, kCount> Checked{};
};

using CSummaryParticleSizes = TSummaryEntries<DParticleSize>;
using CSummaryPercentiles = TSummaryEntries<DCumulativeValue>;
template <>
void CSummaryParticleSizes::SetInteractiveLabels(CQdEditor& editor, int firstId, unsigned count) const;
template <>
void CSummaryPercentiles::SetInteractiveLabels(CQdEditor& editor, int firstId, unsigned count) const;

// Binds the selected flag of the table's statistic of that type and option
// to a check box of a form (AddSelectedField).
CQdCheckField* AddStatisticField(CQdFieldContainerBase& editor, CStatVariableTable& table, int32_t type,
                                 uint16_t option, int controlId);

class CBaseSummaryDesc : public CParticleReport, public IParticlePeakSettings {
 public:
  static constexpr uint8_t kVersion = 6;
  enum : unsigned { IDS_NAME = 16664 };

  CBaseSummaryDesc(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CBaseSummaryDesc"); }
  int GetReportId() const override { return 19; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) override;

  bool IsPeakFindingOn() const override { return peaks_.IsShown(); }
  double GetPeakMinimum() const override { return peaks_.GetLegacyMinimumPercent(); }
  double GetPeakSecondValue() const override { return peaks_.GetLegacySecondValue(); }

  CStr BuildNote() const;
  // One basis and scale code; after when the table would have no column.
  CReportDataItemBase* AddStatisticsTable(uint16_t basis, uint16_t scale, CPreparedData& data, CReportPageData& page,
                                          CReportDataItemBase* after, int variant, bool full) const;
  CReportDataItemBase* AddPercentileTables(uint16_t basis, CPreparedData& data, CReportPageData& page,
                                           CReportDataItemBase* after) const;
  // The peaks of one basis and scale code, one row per peak and one column
  // per chosen peak quantity; after when the columns are not shown, full is
  // false or no peaks are found (or the averaged tests disagree on them).
  CReportDataItemBase* AddPeakTable(uint16_t basis, uint16_t scale, CPreparedData& data, CReportPageData& page,
                                    CReportDataItemBase* after, bool full) const;
  // The line on the smallest peak share counted, below after (at the top
  // without it).
  CReportDataItemBase* AddFindingNote(CReportPageData& page, CReportDataItemBase* after) const;
  // The live summary of the interactive editor, in one table: the mean,
  // median and mode of every ticked scale and basis (with their spread
  // over the tests when there are several), the first three percentiles and
  // the first six sizes, for the report options' own basis and test.
  void FillInteractivePage(CReportOptionsTable& table, CPreparedData& data) const;
  // The check boxes of the interactive editor: mean, mode and median, the
  // first three percentiles and the first six sizes; their captions follow
  // the entries (SetInteractiveLabels).
  enum : int { IDC_MEAN = 6101, IDC_MODE = 6103, IDC_MEDIAN = 6105, IDC_PERCENTILE0 = 6112, IDC_SIZE0 = 6212 };
  void AddInteractiveControls(CQdEditor& editor);
  void SetInteractiveLabels(CQdEditor& editor) const;
  // Arithmetic, geometric or harmonic; another value clears all three.
  void SetStatType(int type);
  bool IsStatType(int i) const { return i >= 0 && i < 3 && scale_[static_cast<size_t>(i)] != 0; }

  std::array<uint16_t, 3>& ScaleFlags() { return scale_; }
  std::array<uint16_t, 4>& BasisFlags() { return basis_; }
  std::array<uint16_t, 3>& NumberMeanFlags() { return numberMean_; }
  CPartReportOpt& GetReportOptions() const { return options_; }
  CStatVariableTable& GetStatistics() { return statistics_; }
  CPeakColumnTable& GetPeakColumns() { return peaks_; }
  CSummaryParticleSizes& GetSizes() { return sizes_; }
  CSummaryPercentiles& GetPercentiles() { return percentiles_; }

 protected:
  CPartReportOpt& options_;

 private:
  void OfferCommonPercentiles();
  std::array<uint16_t, 3> scale_{};
  std::array<uint16_t, 4> basis_{};
  std::array<uint16_t, 3> numberMean_{};
  CStatVariableTable statistics_;
  CPeakColumnTable peaks_;
  CSummaryParticleSizes sizes_;
  CSummaryPercentiles percentiles_;
};

class CVedezeSummaryDesc : public CBaseSummaryDesc {
 public:
  enum : unsigned { IDS_TITLE = 18328, IDS_NO_LIMITS = 18321, IDS_OUTSIDE = 18340, IDS_INSIDE = 18341 };
  // A larger excursion from the band of the two limit files fails it.
  static constexpr double kVerdictLimit = 4e-5;

  CVedezeSummaryDesc(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CVedezeSummaryDesc"); }
  int GetEditorTemplateId() const override { return 24064; }
  void SetDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  // The verdict row's text for the largest excursion.
  static unsigned VerdictTextId(double excursion) { return excursion > kVerdictLimit ? IDS_OUTSIDE : IDS_INSIDE; }

  uint16_t ShowConditions = 0, ShowFiles = 0, ShowSpecificArea = 0, ShowSpecificNumber = 0, ShowMaxDeviation = 0,
           ShowVerdict = 0;
};

// Makes the sedimentation summary the family's report type of id 19.
void RegisterSummaryReportType();

}  // namespace NPartlib
