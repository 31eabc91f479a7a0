// Test support of the Dubinin report tests: a sample whose report options
// hold the Dubinin report type, its data sets from point lists, synthetic
// characteristic-curve isotherms and the shared isotherms (bar, mmol/g) as
// relative pressures with p0 = 1.01325 bar and cm3 STP/g.
#pragma once
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/reports/DubininReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"

namespace dubtest {

constexpr double kNitrogenDensity = 0.0015468;  // cm3 liquid per cm3 STP
constexpr double kP0Bar = 1.01325;
constexpr double kMmHgPerBar = 750.0616827;

struct SPoint {
  double relative;
  double quantity;  // cm3 STP/g
};

class CDubSample : public CGadSampleSource {
 public:
  explicit CDubSample(const std::string& name = "Takeda") : name_(name) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CDubininReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  CDubininReportType& Dubinin() {
    return *dynamic_cast<CDubininReportType*>(options_->GetReportList()->FindById(CDubininReportType::kListId));
  }

  std::shared_ptr<GAD> MakeData(const std::vector<SPoint>& ads, const char16_t* adsorptive = u"N2") {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SPoint& p : ads) rows.Add(CPressureData(p.relative * kP0Bar * kMmHgPerBar, p.relative, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(ads.size());
    gad->desorptionCount = 0;
    gad->densityConversion = kNitrogenDensity;
    gad->crossSectionalArea = 0.162;
    gad->analysisTemperature = 77.355;
    gad->mnemonic = CStr(adsorptive);
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// An isotherm on log10 V = log10 V0 - D log10^n(1/p) at the given relative
// pressures.
inline std::vector<SPoint> CharacteristicCurve(double V0, double D, double n, const std::vector<double>& pressures) {
  std::vector<SPoint> out;
  for (double p : pressures) out.push_back({p, V0 * std::pow(10.0, -D * std::pow(std::log10(1.0 / p), n))});
  return out;
}

// Relative pressures spread evenly in log10 from 10^a to 10^b.
inline std::vector<double> LogSpaced(double a, double b, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) out.push_back(std::pow(10.0, a + (b - a) * i / (count - 1)));
  return out;
}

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

}  // namespace dubtest
