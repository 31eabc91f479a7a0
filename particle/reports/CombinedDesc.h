// The combined description of a particle-sizing sample: a report list of
// its own (every type but itself) whose selected reports are printed one
// after the other on one page, graphs drawn lower in that mode.
//
// Record version 2: the enabled word, then the combined list's record.
// Version 1 held the list in the old form after one skipped byte and had
// no user-defined report. Every type the old list did not hold (the
// user-defined report, positions past its count, absent ones) comes back at
// its place, reset and deselected: the list is written back to back without
// lengths, so only the whole list reads again.
#pragma once
#include <memory>
#include <vector>

#include "particle/ParticleReportDesc.h"

namespace NPartlib {

class CRowGraphDesc;
class CVedezeSummaryDesc;

class CVedezeCombinedDesc : public CParticleReport, public IParticleCombinedList {
 public:
  enum : unsigned { IDS_NAME = 15867, IDS_INTERACTIVE_NAME = 18430 };
  enum : int { kEditorTemplate = 24010 };

  CVedezeCombinedDesc(CPartReportOpt& options, CCoordSubset* link);

  CStr GetClassName() const override { return CStr(u"CVedezeCombinedDesc"); }
  int GetReportId() const override { return CVedezeReportList::kCombinedId; }
  int GetEditorTemplateId() const override { return kEditorTemplate; }
  uint8_t GetVersion() const override { return 2; }
  // The combined list's defaults: its reports at their combined defaults,
  // the size table and the cumulative graph selected.
  void SetDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels,
                                         CReportDataItemBase* after) override;

  // One interactive view: the editor of the sample's graphs and summary.
  uint16_t GetInteractiveViewCount() override { return 1; }
  CStr GetInteractiveViewName(uint16_t view) override {
    return view == 0 ? CStr(static_cast<unsigned>(IDS_INTERACTIVE_NAME)) : CStr();
  }

  CVedezeReportList& GetCombinedList() { return *list_; }
  const CParticleReportList* GetCombinedReports() const override { return list_.get(); }
  CRowGraphDesc* GetCumulativeGraph() const;
  CRowGraphDesc* GetFrequencyGraph() const;
  CVedezeSummaryDesc* GetSummary() const;

 private:
  void CompleteList();

  CPartReportOpt& options_;
  CCoordSubset* link_;
  std::shared_ptr<CVedezeReportList> list_;
};

}  // namespace NPartlib
