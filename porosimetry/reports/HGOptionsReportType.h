// The options report: the sample's own settings, its sample information
// (with the material) and its analysis conditions, as option tables. It
// prints the records of the sample being reported, as they stand in the
// open document (edited and not yet saved, or never saved at all); only a
// report made without the document reads the file again.
//
// Record (version 2): the selected word, then a u16 option word that the
// report keeps and does not use.
#pragma once
#include <cstdint>

#include "porosimetry/reports/JaxtilReport.h"

class CJaxtilSample;

class CHGOptionsReportType : public CJaxtilReport {
 public:
  enum : unsigned { IDS_NAME = 19191, IDS_INFORMATION = 1821, IDS_CONDITIONS = 1835, IDS_NOT_READ = 19654 };
  CHGOptionsReportType();
  ~CHGOptionsReportType() override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;

  // The sections of a sample's settings after the anchor; the last item.
  static CReportDataItemBase* AddSampleSections(CJaxtilSample& sample, CReportPageData& page,
                                                CReportDataItemBase* anchor);

  uint16_t optionWord = 0;
};
