// CBaselineOptionsSubset: the peak-baseline options of an analysis-conditions
// record, kept as its child record (905), with the formats of the record's
// instrument model.
#pragma once
#include <memory>

#include "chemi/dynamic/BaselineOptions.h"
#include "documents/CoordSubset.h"

class CReportPageData;
class CReportDataItemBase;

class CBaselineOptionsSubset : public CCoordSubset {
 public:
  enum : EFMDataID { kTypeId = 905 };
  explicit CBaselineOptionsSubset(CCoordSubset* parent);
  EFMDataID GetTypeId() const override { return kTypeId; }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { options_->Reset(); }
  bool Read(std::istream& is) override { return options_->Load(is); }
  bool Write(std::ostream& os) override { return options_->Save(os); }
  // The defaults and formats of the instrument model the parent now names
  // (a program whose model is set after construction takes its own).
  void UseModelDefaults() {
    if (GetParent()) CBaselineOptions::CreateForModel(*options_, *GetParent());
  }
  CBaselineOptions& GetOptions() { return *options_; }
  const CBaselineOptions& GetOptions() const { return *options_; }
  CReportDataItemBase* AddOptionsTable(CReportPageData* page, bool titles, CReportDataItemBase* last) const;

 private:
  std::unique_ptr<CBaselineOptions> options_;
};
