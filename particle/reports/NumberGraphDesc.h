// The number distribution graphs: the specific number (particles per gram
// coarser than each size) or the number in each class, against particle
// size, phi size or settling velocity on logarithmic axes, with overlay
// files, the other tests or the other number quantity on a second axis.
#pragma once
#include <cstdint>

#include "particle/PartReportOptions.h"
#include "particle/ParticleReport.h"
#include "particle/ReportVariables.h"
#include "reports/output/GraphAxisOptions.h"

class CReportGraphCurve;
class CReportGraphData;

namespace NPartlib {

class CTableRow;

class CNumberGraphDesc : public CParticleReport {
 public:
  static constexpr uint8_t kVersion = 2;
  CNumberGraphDesc(CPartReportOpt& options, CCoordSubset* link, int type);
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v == 1 || v == 2; }
  void SetDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int GetEditorTemplateId() const override { return 24019; }
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildDataPage(CPreparedData& data, CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) override;

  uint16_t xKind = 0;
  uint16_t style = 0;
  uint16_t overlay = 1;
  CGraphAxisOptions& GetXAxisOptions();
  CGraphAxisOptions& GetYAxisOptions() { return yAxis_; }
  CGraphAxisOptions& GetXAxisOptionsOf(uint16_t kind) {
    return kind == 1 ? phiAxis_ : kind == 2 ? velocityAxis_ : sizeAxis_;
  }
  const CRowVariable& GetVariable() const { return variable_; }

 private:
  CReportGraphCurve* NumberCurve(CTableRow* rows, int type, uint16_t test, CReportGraphData& graph, int xAxis,
                                 int yAxis);

  CRowVariable variable_;
  CPartReportOpt& options_;
  CGraphAxisOptions sizeAxis_, phiAxis_, velocityAxis_, yAxis_;
};

class CSpecificNumber : public CNumberGraphDesc {
 public:
  CSpecificNumber(CPartReportOpt& options, CCoordSubset* link) : CNumberGraphDesc(options, link, 13) {}
  CStr GetClassName() const override { return CStr(u"CSpecificNumber"); }
  int GetReportId() const override { return 13; }
};

class CNumberInInterval : public CNumberGraphDesc {
 public:
  CNumberInInterval(CPartReportOpt& options, CCoordSubset* link) : CNumberGraphDesc(options, link, 14) {}
  CStr GetClassName() const override { return CStr(u"CNumberInInterval"); }
  int GetReportId() const override { return 14; }
};

}  // namespace NPartlib
