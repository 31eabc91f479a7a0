// NGasAds::CPyScript: what a gas-adsorption user-defined report script gets.
// On the UI thread the constructor copies everything out of the documents
// into plain records (one SData per data set, the requested standard
// results per data set); on the interpreter thread FillParams turns those
// records into the parameter dictionary, so the script never touches a
// document while it runs.
//
// params keys: "Isotherm" (the sample: [p/p0], [p], [V ads], [V dosed], [Z],
// adsorption count, warm and cold free space, sample mass, description),
// "Overlay" {1..: same}, "ReportData" {i: {name: results}}, "SampleInfo"
// {i: numbers then texts}, "ScanData" {i: the scan-record lists: values,
// then integers, then flags}, "AdsorptiveData" [json], "Import" {1..: {set
// name: [boundaries, values]}}. Numbers are in the stored base units (mmHg,
// K, cm3 STP/g).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/PressureRange.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportType.h"
#include "reports/python/UDRScriptBase.h"

class GAD;
class CCoordSubset;
struct SScanRecord;

namespace NGasAds {

class CPyScript : public CUDRScriptBase {
 public:
  struct SData {
    SData(const GAD& data, const CPressureRange& range);
    std::vector<double> relative, absolute, adsorbed, dosed, compressibility;
    int32_t adsorptionCount = 0;
    double warmFreeSpace = 0, coldFreeSpace = 0;
    std::string adsorptiveJson;
    std::map<std::string, double> numbers;
    std::map<std::string, CStr> texts;
    std::map<std::string, std::vector<double>> scanValues;
    std::map<std::string, std::vector<uint64_t>> scanIntegers;
    std::map<std::string, std::vector<bool>> scanFlags;

    // One entry per record in every scan list, in stored order; no
    // records, no scan keys.
    void TakeScanRecords(const std::vector<SScanRecord>& records);
  };

  CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const std::vector<SRequestedResult>& requested,
            const CPressureRange& range, const ::GADList& data, uint16_t count, const CStr& scriptText);

  CStr GetDataType() const override { return CStr(u"Physisorption"); }
  bool FillParams(CPyDict params) override;

  const std::vector<std::shared_ptr<SData>>& GetDataSets() const { return data_; }
  const std::vector<std::vector<std::shared_ptr<SReportResults>>>& GetResults() const { return results_; }
  const std::vector<std::shared_ptr<SReportResults>>& GetImported() const { return imported_; }
  // The imported pore data sets of a sample's report options (at most 25),
  // each as "imported data" with the set's name, its bin boundaries as x
  // and its values as y.
  static std::vector<std::shared_ptr<SReportResults>> TakeImportedPoreData(const CCoordSubset* reportOptions);

 private:
  std::vector<std::shared_ptr<SData>> data_;
  std::vector<std::vector<std::shared_ptr<SReportResults>>> results_;
  std::vector<std::shared_ptr<SReportResults>> imported_;
};

}  // namespace NGasAds
