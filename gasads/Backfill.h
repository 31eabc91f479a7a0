// CGasAdsAnalysisBackf: the backfill at the end of a gas-adsorption
// analysis — two switches and the name of the backfill gas, with a link to
// the conditions' backfill adsorptive (type 335).
//
// Body (version 3): u16 option, u16 enabled, string gas name. Version 1
// holds a u16 gas word (non-zero "N2", zero "He"), version 2 a 16-byte
// ANSI name.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsAdsorptiveData.h"

class CReportDataItemBase;
class CReportPageData;

// The backfill gas at the end of an analysis, as its own adsorptive record.
class CTermBackfillAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  CTermBackfillAdsorptiveData(CCoordSubset* parent, const CStr& defaultText = CStr(u"N2"))
      : CGasAdsAdsorptiveData(parent, SUBSET_TERM_BACKFILL_ADSORPTIVE, defaultText) {}
  CTermBackfillAdsorptiveData& operator=(const CAdsorptiveDataSubset& o) {
    CopyDataFrom(o);
    return *this;
  }
};

class CGasAdsAnalysisBackf : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum : unsigned { IDS_TITLE = 6711, IDS_TITLE_ADSORPTIVE = 8264, IDS_OPTION = 6712, IDS_ENABLED = 6713, IDS_GAS = 6714 };

  CGasAdsAnalysisBackf(CCoordSubset* link = nullptr, CTermBackfillAdsorptiveData* adsorptive = nullptr);
  CGasAdsAnalysisBackf(const CGasAdsAnalysisBackf&) = default;
  CGasAdsAnalysisBackf& operator=(const CGasAdsAnalysisBackf&) = default;

  void Reset() override { InitNew(); }
  void InitNew();
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;

  CTermBackfillAdsorptiveData* GetBackfillAdsorptive() const { return adsorptive_; }
  // The gas name of the older layouts' gas word.
  static CStr GasNameFromWord(uint16_t word) { return CStr(word ? u"N2" : u"He"); }

  uint16_t BackfillOption = 1;
  uint16_t BackfillEnabled = 1;
  CStr GasName{u"N2"};

 private:
  CTermBackfillAdsorptiveData* adsorptive_ = nullptr;
};
