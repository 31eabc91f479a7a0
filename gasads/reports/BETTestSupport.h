// Test support of the BET and t-plot reports (included by tests only): a
// sample whose report options hold a BET and a t-plot report type, data sets
// made from point lists or from the shared reference isotherms.
#pragma once
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/TPlotReportType.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace bettest {

constexpr double kNitrogenCrossSection = 0.162;   // nm2
constexpr double kNitrogenDensity = 0.0015468;     // cm3 liquid per cm3 STP
constexpr double kCm3PerMmol = 22.414;

struct SPoint {
  double relative;
  double quantity;  // cm3 STP/g
};

class CTestSample : public CGadSampleSource {
 public:
  explicit CTestSample(const std::string& name = "SAMPLE") : name_(name) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  CBETReportType& Bet() { return *dynamic_cast<CBETReportType*>(options_->GetReportList()->FindById(103)); }
  CTPlotReportType& TPlot() { return *dynamic_cast<CTPlotReportType*>(options_->GetReportList()->FindById(105)); }

  // A data set of these points (adsorption only, nitrogen at 77 K).
  std::shared_ptr<GAD> MakeData(const std::vector<SPoint>& points) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SPoint& p : points) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(points.size());
    gad->crossSectionalArea = kNitrogenCrossSection;
    gad->densityConversion = kNitrogenDensity;
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// The adsorption branch of a shared reference isotherm, quantities in cm3
// STP/g; absolute pressures (bar) are taken relative to p0 = 1.01325 bar.
inline std::vector<SPoint> ReferenceIsotherm(const std::string& file) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + file));
  std::string line;
  std::getline(in, line);
  const bool absolute = line.find("pressure_bar") != std::string::npos;
  std::vector<SPoint> out;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    if (branch.rfind("ads", 0) != 0) continue;
    const double x = std::stod(p) / (absolute ? 1.01325 : 1.0);
    out.push_back({x, std::stod(q) * kCm3PerMmol});
  }
  return out;
}

inline GADList DataSets(const std::shared_ptr<GAD>& gad) { return GADList{gad}; }

}  // namespace bettest
