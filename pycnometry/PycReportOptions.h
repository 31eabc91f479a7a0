// The report options of a pycnometer sample or method, or the root record of
// a report-options file (*.RPO): the title, then the standard report list
// with each entry's own options and the overlay samples.
//
// The report entries are not built yet: the list and the overlay record are
// kept as they were stored and written back unchanged, so a file opened and
// saved loses none of its report settings. A new record stores the standard
// list's thirteen entries as absent (the list format allows it) and an empty
// overlay list.
#pragma once
#include <cstdint>
#include <string>

#include "core/Str.h"
#include "documents/CoordSubset.h"

namespace NPyc {

class CReportOptionsZiri : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  static constexpr uint16_t kStandardEntries = 13;

  explicit CReportOptionsZiri(CCoordSubset* owner);
  CReportOptionsZiri(const CFileSpec& path, EHrxState mode);

  EFMDataID GetTypeId() const override { return SUBSET_PYC_REPORT_OPTIONS; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return title; }
  void SetDescription(const CStr& text) override { title = text; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The stored report list and overlay records, as read.
  const std::string& GetListBytes() const { return list_; }

  CStr title;

 private:
  void Construct();
  std::string list_;
};

CCoordSubset* CreatePycReportOptions(const CFileSpec& path, EHrxState mode);

}  // namespace NPyc
