// The equilibration report of a pycnometer sample: how the pressure
// settled in the chosen runs, as a table with one column per run.
#pragma once
#include <cstdint>
#include <vector>

#include "pycnometry/reports/PycReportEntries.h"

namespace NPyc {

// One run's readings, already converted into the report's quantity.
struct SEquilCurve {
  uint16_t run = 0;  // 0-based
  std::vector<double> values;
};

// The number format of a report quantity (the dimensionless range format
// for values outside the quantities).
const CFmtNum& EquilQuantityFmt(uint16_t q);

class CEquilReportDataEdit : public CEquilReportData {
 public:
  explicit CEquilReportDataEdit(uint16_t primaryQuantity);
  void Reset() override;
  CStr GetDisplayName() const override;
  int HasEditor() const override { return 1; }
  CStr GetInstanceTitle(int instance) const override;
  // The table first when both are shown.
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                       CReportDataItemBase* after) override;
  // One curve per run, or with the overlay choice the first run of the
  // sample and of each overlay sample.
  CReportDataItemBase* BuildGraph(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after);
  // Every record of the stream of the wanted kind, in the report's quantity.
  std::vector<SEquilCurve> ReadCurves(const CSampleZiri& sample) const;

  // The runs wanted from the records of a stream, in stream order: the
  // first run, then every step-th, at most the count.
  std::vector<SEquilCurve> ExtractCurves(const std::vector<SEquilCurve>& records) const;
  // One column per run; every point-step-th reading, empty cells where a
  // run has fewer readings than the longest.
  CReportDataItemBase* BuildTable(const std::vector<SEquilCurve>& curves, CReportPageData& page,
                                  CReportDataItemBase* after) const;
  // What the readings are and which of them are shown.
  CStr Subtitle() const;
  // A damaged record may hold a step of 0: every reading is then shown.
  uint16_t GetPointStep() const;

 private:
  uint16_t primary_;
};

}  // namespace NPyc
