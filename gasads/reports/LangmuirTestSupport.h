// Test support of the isotherm-model reports (included by tests only): a
// sample whose report options hold the Langmuir, Temkin and Freundlich
// report types (with BET, t-plot, f-plot and the validation report), data sets of (absolute pressure, quantity) points, the
// reference isotherms and the scipy goldens of their linearised fits.
#pragma once
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/reports/BETTestSupport.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/ValidationReportType.h"

namespace modeltest {

struct SAbsPoint {
  double pressure;  // mmHg
  double quantity;  // cm3 STP/g
};

class CModelSample : public CGadSampleSource {
 public:
  explicit CModelSample(const std::string& name = "SAMPLE") : name_(name) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CLangmuirReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CTemkinReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CFreundlichReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CValidationReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CFPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  template <class T>
  T& Report(ReportID id) {
    return *dynamic_cast<T*>(options_->GetReportList()->FindById(id));
  }
  CLangmuirReportType& Langmuir() { return Report<CLangmuirReportType>(104); }
  CTemkinReportType& Temkin() { return Report<CTemkinReportType>(114); }
  CFreundlichReportType& Freundlich() { return Report<CFreundlichReportType>(113); }
  CBETReportType& Bet() { return Report<CBETReportType>(103); }
  CTPlotReportType& TPlot() { return Report<CTPlotReportType>(105); }
  CValidationReportType& Validation() { return Report<CValidationReportType>(122); }
  CGasAdsReportOpt& Options() { return *options_; }

  std::shared_ptr<GAD> MakeData(const std::vector<SAbsPoint>& points, double temperature = 77.35) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SAbsPoint& p : points) rows.Add(CPressureData(p.pressure, p.pressure / 760.0, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(points.size());
    gad->crossSectionalArea = bettest::kNitrogenCrossSection;
    gad->densityConversion = bettest::kNitrogenDensity;
    gad->analysisTemperature = temperature;
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// The adsorption branch of a shared reference isotherm in mmHg.
inline std::vector<SAbsPoint> ReferencePoints(const std::string& file) {
  std::vector<SAbsPoint> out;
  for (const bettest::SPoint& p : bettest::ReferenceIsotherm(file)) out.push_back({p.relative * 760.0, p.quantity});
  return out;
}

struct SGolden {
  int n = 0;
  double slope = 0, intercept = 0, r = 0, slopeError = 0, interceptError = 0;
};

// model,file -> the scipy.stats.linregress numbers (tests/data/models).
inline std::map<std::string, SGolden> Goldens() {
  std::map<std::string, SGolden> out;
  std::ifstream in(plat::testing::SourceDir() + "/tests/data/models/model_goldens.csv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string model, file, cell;
    std::getline(s, model, ',');
    std::getline(s, file, ',');
    SGolden g;
    double* fields[] = {&g.slope, &g.intercept, &g.r, &g.slopeError, &g.interceptError};
    std::getline(s, cell, ',');
    g.n = std::stoi(cell);
    for (double* f : fields) {
      std::getline(s, cell, ',');
      *f = std::stod(cell);
    }
    out[model + "," + file] = g;
  }
  return out;
}

inline bool HasMessage(const CReport& r, unsigned id) {
  for (const CStr& m : r.GetMessages())
    if (m == CStr(id)) return true;
  return false;
}

}  // namespace modeltest
