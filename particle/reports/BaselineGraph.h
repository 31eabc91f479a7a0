// The sedimentation baseline graph: the raw signal of an analysis, the
// count rate through the clear liquid (the baseline) and with the dispersed
// sample (a test's full scale) against the cell height, with the other
// tests or the overlay files' curves on request. A sample whose data were
// entered by hand has no signal and gets a one-line table instead.
#pragma once
#include <cstdint>

#include "particle/PartReportOptions.h"
#include "particle/ParticleReport.h"
#include "particle/TestData.h"

class CReportGraphCurve;
class CReportGraphData;

namespace NPartlib {

class CVedezeSample;

class CVedezeBaselineGraph : public CParticleReport {
 public:
  enum EOverlay : uint16_t { kSelectedOnly = 0, kOtherTests = 1, kOverlayFiles = 2, kListedBaselines = 3 };
  enum : unsigned {
    IDS_GRAPH_TITLE = 18231,
    IDS_HEIGHT_AXIS = 18236,
    IDS_RATE_AXIS = 18237,
    IDS_REPORT_TITLE = 18238,
    IDS_BASELINE_CURVE = 18240,
    IDS_FULL_SCALE_CURVE = 18241,
    IDS_NO_SIGNAL = 1929,
  };
  static constexpr uint8_t kVersion = 2;
  static constexpr int kId = 24071;
  static constexpr int kCompactPathChars = 54;

  CVedezeBaselineGraph(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CVedezeBaselineGraph"); }
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v == 1 || v == 2; }
  void SetDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int GetReportId() const override { return kId; }
  int GetEditorTemplateId() const override { return kId; }
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildSamplePage(CVedezeSample& sample, CReportPageData& page, CReportDataItemBase* after);

  uint16_t overlay = kSelectedOnly;

 private:
  CPartReportOpt& options_;
};

}  // namespace NPartlib
