// CReportTypeBase: a report type that is a record of a sample file. One
// prototype of each report type lives in its family's report list; every
// report-options record owns clones of them (Clone), whose settings are
// records of their own in the same sample file. A report type counts as an
// output only while the application flag of its enabling index is set.
#pragma once
#include <cstdint>

#include "documents/CoordSubset.h"
#include "reports/framework/Report.h"

class CReportPageData;
class CReportDataItemBase;

class CReportTypeBase : public CCoordSubset, public CReport {
 public:
  // Enabling flag indexes of the families; kAlwaysEnabled (the notebook
  // reports) names no application flag.
  enum : int32_t { kGasAdsFlag = 0, kChemStatFlag = 9, kChemDynFlag = 12, kSpcFlag = 13, kAlwaysEnabled = -1 };

  CReportTypeBase(const CFileSpec& path, EHrxState mode, int32_t flagIndex);
  CReportTypeBase(CCoordSubset* owner, int32_t flagIndex);
  ~CReportTypeBase() override = default;

  // The CFileHrx name of the file would hide the report's own name.
  CStr GetDisplayName() const override = 0;
  bool HasOptions() const override { return true; }
  CStr GetInteractiveViewName(uint16_t index) override;

  // The report type's own rows of the report-options table, after the anchor.
  virtual CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
    return anchor;
  }
  using CCoordSubset::AddReportTable;

  // The template of the type's options page and of its modal options dialog
  // (0: the type has no options form). Every report type answers it.
  virtual uint32_t GetOptionsTemplateId() const = 0;
  // The same template, under the name the options dialogs of the report
  // types use for it.
  uint32_t GetOptionsDialogId() const { return GetOptionsTemplateId(); }
  virtual uint32_t GetOptionsPageId() const { return GetOptionsTemplateId(); }
  virtual uint16_t GetReportListId() const = 0;
  virtual CStr& GetListName(CStr& out) const = 0;
  CStr ListName() const {
    CStr s;
    return GetListName(s);
  }
  virtual bool UsesReportPressures() const { return false; }
  // A new object of the same class inside the owner, with default settings.
  virtual CReportTypeBase* Clone(CCoordSubset* owner) const = 0;

  bool IsOutputEnabled() const;
  int32_t GetFlagIndex() const { return flagIndex_; }

 private:
  int32_t flagIndex_;
};
