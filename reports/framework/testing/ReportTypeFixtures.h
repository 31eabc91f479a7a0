// Report types and options of no family, for the framework's tests: a report
// type whose settings are one stored number, and options of the current
// record version over a prototype list of them.
#pragma once
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportType.h"

namespace reporttest {

class CNumberReportType : public CReportTypeBase {
 public:
  CNumberReportType(CCoordSubset* owner, ReportID id, int32_t flagIndex = kGasAdsFlag, uint16_t views = 0)
      : CReportTypeBase(owner, flagIndex), id_(id), views_(views) {
    CNumberReportType::Reset();
  }
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(1700 + id_ % 100); }
  CStr GetClassName() const override { return CStr(u"CNumberReportType"); }
  CStr GetDisplayName() const override { return CStr(u"Report ") + CStr(std::to_wstring(id_).c_str()); }
  uint16_t GetSelectedOutputCount() override { return 1; }
  uint16_t GetInteractiveViewCount() override { return views_; }
  uint32_t GetOptionsTemplateId() const override { return 5112; }
  uint16_t GetReportListId() const override { return id_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override {
    return new CNumberReportType(owner, id_, GetFlagIndex(), views_);
  }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { value = 7; }
  bool Read(std::istream& is) override { return zad::ReadLE(is, value); }
  bool Write(std::ostream& os) override {
    zad::WriteLE(os, value);
    return static_cast<bool>(os);
  }
  int32_t value = 7;

 private:
  ReportID id_;
  uint16_t views_;
};

// Options of record version 4 (as the gas-adsorption options), nested in a
// sample or detached.
class CTestOptions : public CReportOptionsBase {
 public:
  CTestOptions(CCoordSubset* owner, const CReportListBase& prototypes, bool registerNow = true)
      : CReportOptionsBase(owner) {
    CreateReports(prototypes, this);
    CTestOptions::Reset();
    if (owner) {
      if (registerNow) Register();
      else SetValid(true);
    }
  }
  EFMDataID GetTypeId() const override { return 304; }
  uint8_t GetVersion() const override { return 4; }
  void ConvertOldIds() override { ++convertCalls; }
  int convertCalls = 0;
};

// A prototype list of number report types with the given ids.
inline void FillPrototypes(CReportListBase& list, std::initializer_list<ReportID> ids) {
  list.SetOwnsItems(1);
  list.Reset();
  for (ReportID id : ids) list.Add(new CNumberReportType(nullptr, id));
}

}  // namespace reporttest
