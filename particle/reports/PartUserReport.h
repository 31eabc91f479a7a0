// The user-defined report of the particle-sizing family: five script slots
// whose scripts' graphs, tables and summaries become the report's pages.
//
// Record (version 1): the enabled word, the five slot records (version byte
// and body: u32 run flag, u16 of the base configuration, u32 script id, the
// title), then the family's script list record.
#pragma once
#include <array>
#include <memory>

#include "core/DataContainer.h"
#include "particle/ParticleReport.h"
#include "reports/python/UDRState.h"
#include "reports/python/UserDefReportType.h"

namespace NPartlib {

class CVedezeSample;

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig() { SUDRConfig::Reset(); }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
};

struct SUDRState : public TUDRState<SUDRConfig> {};

class CUDRType : public CUserDefReportType, public CParticleReport {
 public:
  enum : unsigned { IDS_NAME = 18497 };
  enum : int { kEditorTemplate = 24075 };
  CUDRType();

  std::shared_ptr<SUDRState> GetPartState() const { return std::dynamic_pointer_cast<SUDRState>(GetState()); }

  CStr GetClassName() const override { return CStr(u"CUDRType"); }
  int GetReportId() const override { return 21; }
  // The slots and the script list are set on the report's own page.
  int GetEditorTemplateId() const override { return kEditorTemplate; }
  void SetDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetInstanceCount() const override;
  CStr GetPageTitle(uint16_t instance) const override;
  // One interactive view per script slot, named as the slot.
  uint16_t GetInteractiveViewCount() override { return 5; }
  CStr GetInteractiveViewName(uint16_t view) override;
  // Runs the enabled slots' scripts for the sample; their outputs are the
  // pages. Scripts kept in the sample's file run once the user approved them.
  bool InitReport(CVedezeSample& sample);
  void PrepareRun(CSampleBase& sample) override;
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels,
                                         CReportDataItemBase* after) override;
  // The title a slot's script runs under.
  CStr RunTitle(int slot) const;

  // Set by an interactive view while it runs the scripts: only the slots
  // shown in a view run.
  bool shownSlotsOnly = false;
};

}  // namespace NPartlib
