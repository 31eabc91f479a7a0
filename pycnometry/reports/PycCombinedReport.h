// Three small entries of the pycnometry report lists: the combined report,
// which owns a list of its own and puts the pages of its selected reports
// one below the other on a single page; the options report (the sample's
// information, cup and conditions); and the sample log.
#pragma once
#include <memory>

#include "pycnometry/reports/PycReportEntries.h"

namespace NPyc {

class CCombinedReportListZiri;

class CCombinedReportDataEdit : public CReportZiri {
 public:
  CCombinedReportDataEdit();
  ~CCombinedReportDataEdit() override;

  CStr GetDisplayName() const override;
  int HasEditor() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                       CReportDataItemBase* after) override;

  CCombinedReportListZiri& GetList() const { return *list_; }

 private:
  std::unique_ptr<CCombinedReportListZiri> list_;
};

class COptionsReportDataEdit : public CReportZiri {
 public:
  CStr GetDisplayName() const override;
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
};

class CSampleLogReportDataEdit : public CReportZiri {
 public:
  CStr GetDisplayName() const override;
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
};

// A centred title line at the top of a page or below the given item.
CReportDataItemBase* AddPycTitleLine(CReportPageData& page, const CStr& text, CReportDataItemBase* after);

}  // namespace NPyc
