// The base of every porosimetry report type: the data ranges that limit
// which measured points a report uses (pressure, pore size, particle size,
// and which of them applies) and the operations through which the sample's
// report run drives a report: Calculate on the prepared data, one page per
// data set built by BuildPage.
#pragma once
#include <cstdint>
#include <utility>

#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/BaseReport.h"

class CJaxtilPreparedData;
class CQdEditor;
class CQdEditorBase;
class CReportDataItemBase;
class CReportPageData;

// Which range limits a report's data.
enum EHgDataSel : uint16_t { kHgRangePressure = 0, kHgRangePoreSize = 1, kHgRangeParticleSize = 2 };

class CJaxtilReport : public CBaseReport {
 public:
  CJaxtilReport();

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }

  virtual CStr GetPageTitle(unsigned index) const { return GetName(); }
  // Opens the type's options editor inside the sample's report-options
  // editor; false where the type has no options editor yet.
  virtual bool EditOptions(CQdEditor* editor) { return false; }
  virtual bool Calculate(CJaxtilPreparedData& data) { return true; }
  virtual CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                         CReportDataItemBase* anchor) {
    return nullptr;
  }
  virtual CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) {
    return anchor;
  }
  virtual void UpdateName() {}
  // The modal pressure-range dialog over editor (its button 3160): false
  // without a change, and always for a report that takes the primary
  // graph's data.
  bool EditPressureRange(CQdEditorBase* editor);
  // The type's options as a modal dialog over an interactive editor's view;
  // true when the user accepted. context: the interactive editor's own value.
  using CBaseReport::EditOptionsModal;
  bool EditOptionsModal(CQdEditor* view, int context);
  virtual bool UsesPrimaryGraphData() const { return false; }
  virtual unsigned GetDataSetCount() const { return 1; }
  virtual CStr GetTitle(unsigned index) const { return CStr(); }
  virtual unsigned GetInteractiveCount() const { return 0; }
  void SetShowOverlays(bool on) { showOverlays_ = on; }
  bool GetShowOverlays() const { return showOverlays_; }

  // The range a type takes its points over; a type whose range lives
  // elsewhere (per script slot) answers for itself.
  virtual std::pair<DJaxtilPressure, DJaxtilPressure> GetPressureRange() const {
    return {pressureLow_, pressureHigh_};
  }
  virtual void SetPressureRange(const DJaxtilPressure& low, const DJaxtilPressure& high);
  std::pair<DHGPoreSize, DHGPoreSize> GetPoreSizeRange() const { return {poreLow_, poreHigh_}; }
  void SetPoreSizeRange(const DHGPoreSize& low, const DHGPoreSize& high);
  std::pair<DJaxtilParticleSize, DJaxtilParticleSize> GetParticleSizeRange() const {
    return {particleLow_, particleHigh_};
  }
  void SetSecondPoreSizeRange(const DJaxtilParticleSize& low, const DJaxtilParticleSize& high);
  EHgDataSel GetRangeKind() const { return static_cast<EHgDataSel>(rangeKind_); }
  void SetRangeKind(uint16_t kind) { rangeKind_ = kind; }
  bool IsPressureRangeKind() const { return rangeKind_ == kHgRangePressure; }
  // The members themselves, for the fields that edit them in place.
  std::pair<DJaxtilPressure*, DJaxtilPressure*> GetPressureRangeFields() { return {&pressureLow_, &pressureHigh_}; }
  std::pair<DHGPoreSize*, DHGPoreSize*> GetPoreSizeRangeFields() { return {&poreLow_, &poreHigh_}; }
  std::pair<DJaxtilParticleSize*, DJaxtilParticleSize*> GetParticleSizeRangeFields() {
    return {&particleLow_, &particleHigh_};
  }
  uint16_t& GetRangeKindField() { return rangeKind_; }
  void SetInstanceSuffix(const CStr& s) { instanceSuffix_ = s; }
  const CStr& GetInstanceSuffix() const { return instanceSuffix_; }
  bool IsSelected() const { return GetEnabled() != 0; }

 private:
  DJaxtilPressure pressureLow_, pressureHigh_;
  DHGPoreSize poreLow_, poreHigh_;
  DJaxtilParticleSize particleLow_, particleHigh_;
  uint16_t rangeKind_ = kHgRangePressure;
  CStr instanceSuffix_;
  bool showOverlays_ = true;
};
