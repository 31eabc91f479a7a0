// The report options of a porosimetry sample, method or default sample, or
// the root record of a report-options file (*.RPO): the options' name, the
// report parameters and the list of report types with their options.
//
// The report types themselves come with the data reduction. Until then the
// list keeps the bytes it was read with (it and the imported pore data sets
// that follow it in the body), so a file read and written again keeps every
// report's options; a new record holds an empty list.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "porosimetry/JaxtilReportParams.h"

class CReportDataItemBase;
class CReportPageData;

// The positions of the porosimetry report list: a report is addressed by
// its position.
namespace NHgReportList {
enum EPosition : unsigned {
  kSummary = 0, kTable = 1, kPrimaryGraph = 2, kGraph3 = 3, kGraph4 = 4, kGraph5 = 5, kGraph6 = 6,
  kGraph7 = 7, kGraph8 = 8, kGraph9 = 9, kGraph10 = 10, kGraph11 = 11, kMayerStowe = 12,
  kPoreStructure = 13, kMaterialCompressibility = 14, kPoreThroatRatio = 15, kFractalDimension = 16,
  kReverberi = 17, kUserDefined = 18, kOptions = 19, kSampleLog = 20,
};
constexpr unsigned kCount = 21;
// The list's record version.
constexpr uint8_t kVersion = 6;
}  // namespace NHgReportList

class CJaxtilReportOptions : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  enum : unsigned { IDS_DEFAULT_DESCRIPTION = 1898, IDS_DESCRIPTION = 19171, IDS_OVERLAYS = 1896,
                    IDS_REFERENCE = 19184, IDS_SPECIFICATION = 19183, IDS_NONE = 20032 };

  // The root record of a report-options file.
  CJaxtilReportOptions(const CFileSpec& spec, EHrxState mode);
  // Nested in a sample, method or default sample.
  explicit CJaxtilReportOptions(CCoordSubset* parent);
  static CJaxtilReportOptions* CreateAndLoad(const CFileSpec& spec, EHrxState mode) {
    return new CJaxtilReportOptions(spec, mode);
  }

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_REPORT_OPTIONS; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The options' settings table (name, overlays, reference and limit
  // files) and the report parameters' rows, after anchor; the last item.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* anchor) const;

  // Whether the stored list came from a file (its reports kept as read).
  bool HasStoredReportList() const { return !storedTail_.empty(); }

  CStr Description;
  CJaxtilReportParams ReportParams;

 private:
  void Construct();
  // The stored report list and imported data sets, as read; and whether
  // the imported data sets were part of it (version 3 and later).
  std::string storedTail_;
  bool tailHasImported_ = false;
};
