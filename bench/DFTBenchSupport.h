// The DFT benchmarks' shared set-up: the reference nitrogen/carbon slit
// kernel (177 pressures x 77 widths) written as a model file in a folder of
// its own and registered, the isotherm of a two-mode area distribution at
// every kernel pressure, and a bench sample whose report options hold the
// DFT pore-size report.
#pragma once
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adsorptive/DFTModelSpec.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"
#include "reports/framework/ReportListBase.h"

namespace dftbench {

inline std::string DFTReferenceDir() {
  if (const char* s = std::getenv("ZAD_SOURCE_DIR"); s && *s) return std::string(s) + "/tests/data/reference";
  std::string here = __FILE__;
  const size_t cut = here.rfind("/bench/");
  return (cut == std::string::npos ? std::string(".") : here.substr(0, cut)) + "/tests/data/reference";
}

class CDFTBenchSample : public CGadSampleSource {
 public:
  CDFTBenchSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CDFTPoreSizeReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
    Type().Reset();
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/DFT.SMP"); }
  CStr GetDescription() const override { return CStr(u"bench"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CDFTReportType& Type() { return *dynamic_cast<CDFTReportType*>(options_->GetReportList()->FindById(118)); }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

struct SDFTBenchSetup {
  bool ok = false;
  SDFTKernelTable table;
  std::string folder;
  CDFTModelSpecBase spec;
  std::vector<double> p, q;

  explicit SDFTBenchSetup(const char* folderName) {
    if (!ReadDFTKernelTable(DFTReferenceDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, table)) return;
    folder = (std::filesystem::temp_directory_path() / folderName).string();
    std::filesystem::create_directories(folder);
    spec.Set(0, 1, 0, 77.35, u"N2", u"N2 carbon slit");
    if (!CDFTModel::WriteFile(folder + "/carbon.DF3", spec, 0.0148, table.pressures, table.widths, table.kernel))
      return;
    CDFTModelList::Instance().Clear();
    CDFTModelList::Instance().ScanFolder(CStr::FromUtf8(folder));
    // The isotherm of a two-mode area distribution at every kernel pressure.
    for (uint32_t i = 0; i < table.pressures.GetCount(); ++i) {
      double n = 0;
      for (uint32_t j = 0; j < table.widths.GetCount(); ++j) {
        const double w = table.widths[j];
        const double area = 300 * std::exp(-std::pow(std::log(w / 12.0), 2) / (2 * 0.25 * 0.25)) +
                            80 * std::exp(-std::pow(std::log(w / 40.0), 2) / (2 * 0.2 * 0.2));
        n += table.kernel(i, j) * area;
      }
      p.push_back(table.pressures[i]);
      q.push_back(n * (1 + 0.002 * std::sin(7.3 * i)));
    }
    ok = CDFTModelList::Instance().Size() == 1;
  }
};

}  // namespace dftbench
