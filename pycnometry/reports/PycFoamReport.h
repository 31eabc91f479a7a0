// The foam report of a pycnometer sample: one page whose tables follow the
// foam analysis type of the collected data (1 corrected for cut cells,
// 2 sectioned specimen, 3 uncorrected, 4 slope, 5 run difference): the
// results, the runs and, for the first three, the run statistics.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "pycnometry/reports/PycReportEntries.h"

class CReportOptionsTable;
class CReportStdTable;

namespace NPyc {

struct SPycCycleData;
class CFoamGeometryCalc;

// The tables of one page, by key: 0 the results, 1 the runs, 2 their
// statistics, 3 and 4 the sectioned specimen's runs and statistics.
struct SFoamTables {
  std::shared_ptr<CReportOptionsTable> results;
  std::map<int, std::shared_ptr<CReportStdTable>> tables;
  CReportDataItemBase* last = nullptr;
};

class CReportVezavu : public CReportZiri {
 public:
  CStr GetDisplayName() const override;
  int GetInteractiveCount() const override { return 1; }
  CStr GetInteractiveTitle(int) const override { return GetDisplayName(); }
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;

  static void BuildFoamTables(SFoamTables& t, uint16_t type, CReportPageData& page, CReportDataItemBase* after);
  // The fill of the type, when every table it needs is there.
  static void FillFoamTables(SFoamTables& t, uint16_t type, const CFoamGeometryCalc& full,
                             const CFoamGeometryCalc& volumeOnly, const SPycCycleData& first,
                             const SPycCycleData& second);
};

}  // namespace NPyc
