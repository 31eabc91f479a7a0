// Test support of the micropore report tests: a sample whose report options
// hold the Horvath-Kawazoe and MP-method report types, its data sets from
// point lists, and the shared isotherms with absolute pressures in bar.
#pragma once
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"

namespace microtest {

constexpr double kNitrogenDensity = 0.0015468;  // cm3 liquid per cm3 STP
constexpr double kP0Bar = 1.01325;
constexpr double kMmHgPerBar = 750.0616827;

struct SPoint {
  double relative;
  double quantity;  // cm3 STP/g
};

class CMicroSample : public CGadSampleSource {
 public:
  explicit CMicroSample(const std::string& name = "Takeda") : name_(name) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CHKReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CMPMethodReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  CHKReportType& HK() { return *dynamic_cast<CHKReportType*>(options_->GetReportList()->FindById(108)); }
  CMPMethodReportType& MP() { return *dynamic_cast<CMPMethodReportType*>(options_->GetReportList()->FindById(110)); }

  std::shared_ptr<GAD> MakeData(const std::vector<SPoint>& ads, double temperature = 77.355) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SPoint& p : ads) rows.Add(CPressureData(p.relative * kP0Bar * kMmHgPerBar, p.relative, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(ads.size());
    gad->desorptionCount = 0;
    gad->densityConversion = kNitrogenDensity;
    gad->analysisTemperature = temperature;
    gad->mnemonic = CStr(u"N2");
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// The adsorption branch of a shared isotherm (bar, mmol/g) as relative
// pressures with p0 = 1.01325 bar and cm3 STP/g.
inline std::vector<SPoint> SharedIsotherm(const std::string& file) {
  std::vector<SPoint> out;
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + file));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    if (branch.rfind("ads", 0) != 0) continue;
    out.push_back({std::stod(p) / kP0Bar, std::stod(q) * 22.414});
  }
  return out;
}

inline GADList Sets(std::initializer_list<std::shared_ptr<GAD>> sets) {
  GADList list;
  for (const auto& s : sets) list.push_back(s);
  return list;
}

}  // namespace microtest
