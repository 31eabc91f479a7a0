// The summary report of a pycnometer sample: per result the mean, standard
// deviation and relative standard deviation over the included runs, and the
// mean checked against the user's limits.
#pragma once
#include <cstdint>
#include <vector>

#include "pycnometry/PycCalculations.h"
#include "pycnometry/reports/PycReportEntries.h"

class CReportOptionsTable;

namespace NPyc {

// The per-run inputs of the statistics.
struct SPycRunInputs {
  CDensityCalc density;
  std::vector<double> volumes;
  std::vector<double> temperatures;  // °C
  std::vector<double> p1, p2;        // psig
  std::vector<uint32_t> times;       // elapsed seconds
  std::vector<uint8_t> excluded;     // 0 or 1 per run
  bool porosityInRange = true;
  int densityType = 0;  // non-zero: the reference density is the bulk density

  static SPycRunInputs FromSample(const CSampleZiri& sample);
  // A run whose sample volume is not positive has failed: no density or
  // result from it exists. 1 per such run.
  std::vector<uint8_t> FailedRuns() const;
  // The runs the statistics leave out: excluded by the user or failed.
  std::vector<uint8_t> LeftOutOfStatistics() const;
  // The note that names the failed runs; empty when none failed.
  CStr FailedRunsNote() const;
};

// Whether a result slot is computed from the sample volume (the volume
// itself and the temperature are measured).
bool IsPycResultFromVolume(int slot);

// The results the reports offer: ten while the 60 °F results are shown, else seven.
int GetPycResultCount();
// The per-run series of a result slot.
std::vector<double> ResultSeries(int slot, const SPycRunInputs& in);

class CSummaryReportDataEdit : public CSummaryReportData {
 public:
  CStr GetDisplayName() const override;
  int HasEditor() const override { return 1; }
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                       CReportDataItemBase* after) override;
  // The statistics rows of every result with a flag set; true when the pore
  // volume or porosity was among them (their density basis wants a note).
  bool AddStatisticsRows(const SPycRunInputs& in, CReportOptionsTable& table);
  CReportDataItemBase* BuildPage(const SPycRunInputs& in, CReportPageData& page, CReportDataItemBase* after);
};

}  // namespace NPyc
