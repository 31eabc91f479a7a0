// The user-defined report of the porosimetry family: five script slots,
// each naming a script of the report's script list, with a title and a
// pressure range of its own; the enabled slots' scripts run on the sample's
// data reduced over that range, and their graphs, tables and summaries
// become the report's pages.
//
// Slot record (version 2): i32 enabled, u16 option word (kept), i32 script
// id, the title, then the low and high pressure (f64, psia); a version-1
// slot ends after the title and keeps the full pressure range. Entry body
// (version 1): the selected word, the five slot records, the script list
// record.
#pragma once
#include <array>
#include <memory>

#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/JaxtilReport.h"
#include "reports/python/UDRState.h"
#include "reports/python/UserDefReportType.h"

class CJaxtilSample;

namespace NHgPoro {

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig() { SUDRConfig::Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DJaxtilPressure low, high;
};

struct SUDRState : public TUDRState<SUDRConfig> {};

class CUDRType : public CJaxtilReport, public CUserDefReportType {
 public:
  enum : unsigned {
    IDS_NAME = 19179, IDS_SLOT_ROW = 20205, IDS_TITLE_ROW = 20206, IDS_NO_OUTPUT = 19178, IDS_NUMBERED = 3063,
  };

  CUDRType();

  std::shared_ptr<SUDRState> GetHgState() const { return std::dynamic_pointer_cast<SUDRState>(GetState()); }

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  unsigned GetDataSetCount() const override { return static_cast<unsigned>(GetOutputCount()); }
  CStr GetTitle(unsigned index) const override { return GetOutputTitle(static_cast<int>(index)); }
  // The output's title; the report's name for the page that says no script
  // gave one.
  CStr GetPageTitle(unsigned index) const override;
  unsigned GetInteractiveCount() const override { return 5; }
  bool Calculate(CJaxtilPreparedData&) override { return true; }
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;
  // The pressures of the slot open in an interactive editor; with none
  // open, the whole pressure range, and setting changes nothing: each slot
  // keeps its own range.
  std::pair<DJaxtilPressure, DJaxtilPressure> GetPressureRange() const override;
  void SetPressureRange(const DJaxtilPressure& low, const DJaxtilPressure& high) override;
  // The slot whose view is acting (its range is the one answered and set,
  // whichever other slots' views are open); -1 for none.
  void SetActingSlot(int slot) { actingSlot_ = slot; }
  int GetActingSlot() const { return actingSlot_; }

  // The title a slot's script runs under: the slot's title, or the
  // numbered slot name while the title is the default one, then " :".
  CStr RunTitle(int slot) const;
  // Runs the slots' scripts for the sample (only the slots open in an
  // interactive editor when onlyMarked); the outputs are the pages. Scripts
  // kept in the sample's file run once the user approved them.
  bool InitReport(CJaxtilSample& sample, bool onlyMarked = false);

 private:
  int actingSlot_ = -1;
};

}  // namespace NHgPoro
