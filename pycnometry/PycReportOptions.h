// The report options of a pycnometer sample or method, or the root record of
// a report-options file (*.RPO): the title, then the standard report list
// with each entry's own options and the overlay samples.
//
// The entries belong to the report layer, which installs the list this
// record owns (InstallPycReportLists); the selection is the selected word of
// each entry. Where no list is installed (the records used without the
// reports), the list and overlay records are kept as they were stored and
// written back unchanged, so nothing of a file's report settings is lost.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "reports/framework/OverlayList.h"

class CReportDataItemBase;
class CReportPageData;

namespace NPyc {

// What the record needs of its report list; the report layer's lists
// implement it.
class CPycReportList : public CDataContainer {
 public:
  // The pages the selected entries make together.
  virtual int CountSelectedPages() const = 0;
  // The entries switched on, whatever pages they make.
  virtual int CountEnabledEntries() const { return CountSelectedPages(); }
  // The places of the entries switched on, in list order.
  virtual std::vector<int> ListEnabledEntries() const = 0;
  // The last read stopped at entries this program has no reader for: the
  // stream after the list could not be reached.
  virtual bool StoppedEarly() const { return false; }
  virtual CReportDataItemBase* AddReportListTable(CReportPageData& page, bool exportOptions,
                                                  CReportDataItemBase* after) = 0;
};

class CReportOptionsZiri : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  static constexpr uint16_t kStandardEntries = 13;

  using ListFactory = std::function<std::unique_ptr<CPycReportList>()>;
  static void SetListFactory(ListFactory factory);
  // The report-list dialog (run by the report layer's windows); true when
  // the user accepted it.
  using Chooser = std::function<bool(CReportOptionsZiri& options)>;
  static void SetChooser(Chooser chooser);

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
  // The title, the overlays and the report list with each selected entry's
  // options; for a foam sample the title alone.
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions, CReportDataItemBase* after);

  // Null while no list is installed.
  CPycReportList* GetReportList() const { return list_.get(); }
  OverlayList& GetOverlayList() { return overlays_; }
  // Runs the report-list dialog; false when cancelled or none is installed.
  bool ChooseReports();
  // The stored list and overlay records as read, while no list is installed.
  const std::string& GetListBytes() const { return rawList_; }

  CStr title;

 private:
  void Construct();
  std::unique_ptr<CPycReportList> list_;
  OverlayList overlays_;
  std::string rawList_;
};

CCoordSubset* CreatePycReportOptions(const CFileSpec& path, EHrxState mode);

}  // namespace NPyc
