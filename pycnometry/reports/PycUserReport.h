// The user-defined report of the pycnometry family: five script slots whose
// scripts' graphs, tables and summaries become the report's pages.
//
// Slot record (version 1): i32 run flag, u16 (kept, unused), i32 script id,
// the title. Entry body: the selected word, the five slot records, then the
// script list record.
#pragma once
#include <array>
#include <memory>

#include "pycnometry/reports/PycReportEntries.h"
#include "reports/python/UDRState.h"
#include "reports/python/UserDefReportType.h"

namespace NPyc {

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig() { SUDRConfig::Reset(); }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
};

struct SUDRState : public TUDRState<SUDRConfig> {};

class CUDRType : public CReportZiri, public CUserDefReportType {
 public:
  CUDRType();

  std::shared_ptr<SUDRState> GetPycState() const { return std::dynamic_pointer_cast<SUDRState>(GetState()); }

  CStr GetDisplayName() const override;
  int HasEditor() const override { return 1; }
  int GetPageCount() const override { return CUserDefReportType::GetOutputCount(); }
  CStr GetInstanceTitle(int instance) const override;
  int GetInteractiveCount() const override { return 5; }
  CStr GetInteractiveTitle(int index) const override;
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                       CReportDataItemBase* after) override;
  // The title a slot's script runs under.
  CStr RunTitle(int slot) const;
  // Runs the enabled slots' scripts for the sample; their outputs are the
  // pages. Scripts kept in the sample's file run once the user approved them.
  bool InitReport(CSampleZiri& sample);
  // The slots whose scripts are to run.
  int CountEnabledSlots() const;
};

}  // namespace NPyc
